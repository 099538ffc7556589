// HTTP answers: any header text gives a charset without separators, and any body decodes, or is
// refused, without a fault. A plain body declared UTF-8 that decodes is the same bytes again; a
// compressed one never yields more text than the decompression limit allows.
#include "panels/HttpRequest.h"
#include "platform/base/textcodec.h"
#include "tests/fuzz/FuzzSupport.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t selector = data[0];
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    // The bytes as header text, one character a byte, as the raw headers arrive.
    const std::wstring headers(bytes.begin(), bytes.end());
    const std::wstring charset = FindHttpCharset(headers);
    FUZZ_CHECK(charset.find_first_of(L" ;\r\n") == std::wstring::npos);

    static const wchar_t* const kCharsets[] = {L"utf-8", L"gbk", L""};
    const std::wstring declared = kCharsets[(selector >> 1) % 3];
    const bool bCompressed = (selector & 1) != 0;
    std::wstring text = L"stale";
    const bool bOk = DecodeHttpBody(bytes, declared, bCompressed, &text);
    if (!bOk)
        FUZZ_CHECK(text.empty());
    if (bOk && !bCompressed && declared == L"utf-8")
        FUZZ_CHECK(plat::WideToUtf8(text) == bytes);
    if (bOk && bCompressed)
        FUZZ_CHECK(text.size() <= CHttpRequest::kMaxDecompressed);
    return 0;
}
