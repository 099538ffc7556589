// The profile functions over any file: section and key lists at every buffer size stay inside
// their buffers and end in two terminators, every value reads, and a value written reads back.
#include "platform/base/profile.h"
#include "platform/base/files.h"
#include "tests/fuzz/FuzzSupport.h"

#include <string>
#include <vector>

namespace {

constexpr wchar_t kGuard = L'\x7F7F';

// The list with a buffer of nSize characters, checked: nothing past the buffer, and the answer
// a list of terminated names ended by a second terminator, or, when the list did not fit, what
// fit (its last name cut) followed by two terminators and the answer nSize - 2.
std::vector<std::wstring> List(LPCWSTR section, DWORD nSize, LPCWSTR path)
{
    std::vector<wchar_t> buf(nSize + 4, kGuard);
    const DWORD n = GetPrivateProfileStringW(section, nullptr, nullptr, buf.data(), nSize, path);
    for (std::size_t i = nSize; i < buf.size(); ++i)
        FUZZ_CHECK(buf[i] == kGuard);
    std::vector<std::wstring> names;
    if (nSize < 2)
        return names;
    FUZZ_CHECK(n < nSize);
    const bool bCut = n == nSize - 2 && buf[n + 1] == L'\0';
    FUZZ_CHECK(buf[n] == L'\0' && (n == 0 || buf[n - 1] == L'\0' || bCut));
    for (std::size_t i = 0; i < n;) {
        std::wstring name(buf.data() + i);
        i += name.size() + 1;
        names.push_back(std::move(name));
    }
    return names;
}

// Letters, digits and '_' only: what every encoding keeps and no line syntax takes apart.
bool PlainName(const std::wstring& name)
{
    if (name.empty())
        return false;
    for (wchar_t c : name)
        if (!((c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'_'))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::wstring path = plat::FromNativePath(fuzzsupport::WriteFile("fuzz.ini", data, size)).GetString();
    const LPCWSTR file = path.c_str();
    const auto sections = List(nullptr, 4096, file);
    for (DWORD nSize : {1u, 2u, 3u, 5u, 9u})
        List(nullptr, nSize, file);
    std::wstring firstKey;
    for (std::size_t s = 0; s < sections.size() && s < 8; ++s) {
        const auto keys = List(sections[s].c_str(), 4096, file);
        List(sections[s].c_str(), 3, file);
        for (std::size_t k = 0; k < keys.size() && k < 16; ++k) {
            wchar_t value[64];
            const DWORD n = GetPrivateProfileStringW(sections[s].c_str(), keys[k].c_str(), L"", value, 64, file);
            FUZZ_CHECK(n < 64 && value[n] == L'\0');
            GetPrivateProfileIntW(sections[s].c_str(), keys[k].c_str(), 0, file);
            if (s == 0 && k == 0)
                firstKey = keys[k];
        }
    }
    // A value written reads back, for names that a file can hold as they read.
    if (!sections.empty() && PlainName(firstKey) && PlainName(sections[0])) {
        if (WritePrivateProfileStringW(sections[0].c_str(), firstKey.c_str(), L"written", file)) {
            wchar_t value[16];
            GetPrivateProfileStringW(sections[0].c_str(), firstKey.c_str(), L"", value, 16, file);
            FUZZ_CHECK(std::wstring(value) == L"written");
        }
    }
    return 0;
}
