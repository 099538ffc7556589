// Web pages: any bytes give a page, cut where they nest too deep, without a fault, a deep
// recursion or a parse that grows faster than the page.
#include "platform/base/debug.h"
#include "platform/browser/HtmlPage.h"
#include "platform/browser/PageNesting.h"
#include "tests/fuzz/FuzzSupport.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool s_bQuiet = [] {
        plat::SetDebugOutputToStderr(false);
        return true;
    }();
    (void)s_bQuiet;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t nCut = plat::html::FirstTooDeepTag(bytes);
    FUZZ_CHECK(nCut == std::string::npos || nCut < size);
    const plat::html::Page page = plat::html::ParsePage(bytes);
    FUZZ_CHECK(page.bCut == (nCut != std::string::npos));
    // A small bound cuts no later than the full one.
    const std::size_t nSmall = plat::html::FirstTooDeepTag(bytes, 8);
    FUZZ_CHECK(nCut == std::string::npos || (nSmall != std::string::npos && nSmall <= nCut));
    return 0;
}
