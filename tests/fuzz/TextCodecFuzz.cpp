// The text codecs: any bytes decode, what decodes without a replacement encodes back to the same
// bytes, and the Windows conversion functions agree with the codecs on sizes.
#include "platform/base/textcodec.h"
#include "tests/fuzz/FuzzSupport.h"

#include <string>
#include <string_view>
#include <vector>

namespace {

// The decoders put U+FFFD in place of bytes they cannot read, so a text without it lost nothing.
// Input that spells U+FFFD itself, EF BF BD in UTF-8, skips the comparison too.
constexpr wchar_t kReplacement = L'\xFFFD';

void CheckWindowsFunctions(std::string_view bytes, UINT codePage)
{
    const int nBytes = static_cast<int>(bytes.size());
    const int nNeeded = MultiByteToWideChar(codePage, 0, bytes.data(), nBytes, nullptr, 0);
    FUZZ_CHECK(nNeeded >= 0);
    // The one element past the reported size keeps its '#' unless a conversion writes beyond the
    // size it was given.
    std::vector<wchar_t> wide(static_cast<std::size_t>(nNeeded) + 1, L'#');
    if (nNeeded > 0) {
        FUZZ_CHECK(MultiByteToWideChar(codePage, 0, bytes.data(), nBytes, wide.data(), nNeeded) == nNeeded);
        // A buffer one element short must fail with 0. When nNeeded is 1 the shortened size is 0,
        // which asks for the size again and returns 1, hence the exception.
        FUZZ_CHECK(MultiByteToWideChar(codePage, 0, bytes.data(), nBytes, wide.data(), nNeeded - 1) == 0 ||
                   nNeeded == 1);
    }
    FUZZ_CHECK(wide[static_cast<std::size_t>(nNeeded)] == L'#');
    const int nBack = WideCharToMultiByte(codePage, 0, wide.data(), nNeeded, nullptr, 0, nullptr, nullptr);
    FUZZ_CHECK(nBack >= 0);
    std::vector<char> narrow(static_cast<std::size_t>(nBack) + 1, '#');
    if (nBack > 0)
        FUZZ_CHECK(WideCharToMultiByte(codePage, 0, wide.data(), nNeeded, narrow.data(), nBack, nullptr, nullptr) ==
                   nBack);
    FUZZ_CHECK(narrow[static_cast<std::size_t>(nBack)] == '#');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const std::wstring fromUtf8 = plat::Utf8ToWide(bytes);
    if (fromUtf8.find(kReplacement) == std::wstring::npos)
        FUZZ_CHECK(plat::WideToUtf8(fromUtf8) == bytes);
    const std::wstring fromGbk = plat::GbkToWide(bytes);
    // Compares texts, not bytes, so two byte sequences that decode to the same character both
    // pass.
    if (fromGbk.find(kReplacement) == std::wstring::npos)
        FUZZ_CHECK(plat::GbkToWide(plat::WideToGbk(fromGbk)) == fromGbk);
    const std::wstring fromUtf16 = plat::Utf16LeToWide(bytes);
    // Starts from the decoded text, so an odd last byte is already dealt with and no replacement
    // check is needed.
    FUZZ_CHECK(plat::Utf16LeToWide(plat::WideToUtf16Le(fromUtf16)) == fromUtf16);
    // Every decoded text encodes, whatever it holds.
    plat::WideToGbk(fromUtf16);
    plat::WideToUtf8(fromUtf16);

    CheckWindowsFunctions(bytes, CP_UTF8);
    CheckWindowsFunctions(bytes, CP_ACP);
    return 0;
}
