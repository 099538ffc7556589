// The host's tour scripts: any text parses into steps or one error naming a line of the text.
#include "host/app/HostScript.h"
#include "tests/fuzz/FuzzSupport.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto steps = ParseHostScript(text, "fuzz.tour", &error);
    if (!steps) {
        FUZZ_CHECK(error.rfind("fuzz.tour:", 0) == 0);
        return 0;
    }
    int nLines = 1;
    for (char c : text)
        nLines += c == '\n';
    for (const auto& step : *steps)
        FUZZ_CHECK(step.nLine >= 1 && step.nLine <= nLines);
    return 0;
}
