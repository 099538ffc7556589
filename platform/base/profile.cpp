#include "platform/base/profile.h"

#include "platform/base/cstring.h"
#include "platform/base/files.h"
#include "platform/base/textcodec.h"

#include <cwchar>
#include <cwctype>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace {

enum class Encoding { Ansi, Utf16Le, Utf8 };

// An INI file as its lines, with the encoding it came in.
struct IniText {
    Encoding encoding = Encoding::Ansi;
    std::vector<std::wstring> lines;
};

// Serialises every profile access: readers and writers of one process never see a half-written
// file, and read-modify-write cycles do not interleave.
std::mutex& ProfileLock()
{
    static std::mutex lock;
    return lock;
}

// The parsed files, so that a reader asking for many keys of one file (a colour table reads
// some 150) parses it once: the file is read on every call, and parsed again only when its bytes
// changed. Guarded by ProfileLock.
struct CachedIni {
    std::string bytes;
    std::shared_ptr<const IniText> pIni;
};
std::map<std::string, CachedIni>& Cache()
{
    static std::map<std::string, CachedIni> cache;
    return cache;
}
constexpr std::size_t kCachedFiles = 16;

IniText Parse(const std::string& bytes)
{
    IniText ini;
    std::wstring text;
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xFE) {
        ini.encoding = Encoding::Utf16Le;
        text = plat::Utf16LeToWide(std::string_view(bytes).substr(2));
    } else if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        ini.encoding = Encoding::Utf8;
        text = plat::Utf8ToWide(std::string_view(bytes).substr(3));
    } else {
        text = plat::GbkToWide(bytes);
    }
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t j = text.find(L'\n', i);
        if (j == std::wstring::npos)
            j = text.size();
        std::wstring line = text.substr(i, j - i);
        if (!line.empty() && line.back() == L'\r')
            line.pop_back();
        ini.lines.push_back(std::move(line));
        i = j + 1;
    }
    return ini;
}

// The parsed file, shared with the cache; NULL when it cannot be read.
std::shared_ptr<const IniText> Load(LPCWSTR file)
{
    const std::string native = plat::ToNativePath(file);
    auto bytes = plat::ReadNativeFileBytes(native);
    if (!bytes) {
        Cache().erase(native);
        return nullptr;
    }
    if (const auto it = Cache().find(native); it != Cache().end() && it->second.bytes == *bytes)
        return it->second.pIni;
    auto pIni = std::make_shared<const IniText>(Parse(*bytes));
    if (Cache().size() >= kCachedFiles)
        Cache().clear();
    Cache()[native] = CachedIni{std::move(*bytes), pIni};
    return pIni;
}

BOOL Save(LPCWSTR file, const IniText& ini)
{
    std::wstring text;
    for (const auto& line : ini.lines)
        text += line + L"\r\n";
    std::string bytes;
    switch (ini.encoding) {
    case Encoding::Utf16Le:
        bytes = "\xFF\xFE" + plat::WideToUtf16Le(text);
        break;
    case Encoding::Utf8:
        bytes = "\xEF\xBB\xBF" + plat::WideToUtf8(text);
        break;
    case Encoding::Ansi:
        bytes = plat::WideToGbk(text);
        break;
    }
    return plat::WriteFileBytes(file, bytes);
}

std::wstring Trim(std::wstring_view s)
{
    std::size_t a = 0, b = s.size();
    while (a < b && std::iswspace(static_cast<wint_t>(s[a])))
        ++a;
    while (b > a && std::iswspace(static_cast<wint_t>(s[b - 1])))
        --b;
    return std::wstring(s.substr(a, b - a));
}

bool SameName(const std::wstring& a, LPCWSTR b)
{
    std::size_t i = 0;
    for (; i < a.size(); ++i)
        if (!b[i] || std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i])))
            return false;
    return b[i] == L'\0';
}

// The section name of a "[name]" line.
std::optional<std::wstring> SectionOf(const std::wstring& line)
{
    const std::wstring t = Trim(line);
    if (t.size() < 2 || t.front() != L'[')
        return std::nullopt;
    const std::size_t close = t.find(L']');
    if (close == std::wstring::npos)
        return std::nullopt;
    return Trim(std::wstring_view(t).substr(1, close - 1));
}

// Key and value of a "key=value" line; nothing for comments and lines without '='.
bool KeyValueOf(const std::wstring& line, std::wstring& key, std::wstring& value)
{
    const std::wstring t = Trim(line);
    if (t.empty() || t[0] == L';')
        return false;
    const std::size_t eq = t.find(L'=');
    if (eq == std::wstring::npos)
        return false;
    key = Trim(std::wstring_view(t).substr(0, eq));
    value = Trim(std::wstring_view(t).substr(eq + 1));
    if (value.size() >= 2 && (value.front() == L'"' || value.front() == L'\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return true;
}

// Lines [begin, end) of a section's body; begin = end = npos when the section is absent.
struct SectionSpan {
    std::size_t header = std::wstring::npos;
    std::size_t end = std::wstring::npos;
};

SectionSpan FindSection(const IniText& ini, LPCWSTR app)
{
    SectionSpan span;
    for (std::size_t i = 0; i < ini.lines.size(); ++i) {
        const auto name = SectionOf(ini.lines[i]);
        if (!name)
            continue;
        if (span.header != std::wstring::npos) {
            span.end = i;
            return span;
        }
        if (SameName(*name, app))
            span.header = i;
    }
    if (span.header != std::wstring::npos)
        span.end = ini.lines.size();
    return span;
}

std::optional<std::wstring> FindValue(const IniText& ini, LPCWSTR app, LPCWSTR key)
{
    const SectionSpan span = FindSection(ini, app);
    if (span.header == std::wstring::npos)
        return std::nullopt;
    std::wstring k, v;
    for (std::size_t i = span.header + 1; i < span.end; ++i)
        if (KeyValueOf(ini.lines[i], k, v) && SameName(k, key))
            return v;
    return std::nullopt;
}

// Copies a list of terminated names followed by a final terminator, Windows-style.
DWORD CopyList(const std::vector<std::wstring>& names, LPWSTR out, DWORD nSize)
{
    if (nSize < 2) {
        if (nSize == 1)
            out[0] = L'\0';
        return 0;
    }
    DWORD pos = 0;
    for (const auto& name : names) {
        if (pos + name.size() + 2 > nSize) {
            // Truncated like Windows: what fits, then the double terminator; answers nSize − 2.
            const DWORD room = nSize - 2 - pos;
            std::wmemcpy(out + pos, name.data(), room);
            out[nSize - 2] = L'\0';
            out[nSize - 1] = L'\0';
            return nSize - 2;
        }
        std::wmemcpy(out + pos, name.data(), name.size());
        pos += static_cast<DWORD>(name.size());
        out[pos++] = L'\0';
    }
    out[pos] = L'\0';
    return pos;
}

} // namespace

UINT GetPrivateProfileIntW(LPCWSTR lpAppName, LPCWSTR lpKeyName, INT nDefault, LPCWSTR lpFileName)
{
    if (!lpAppName || !lpKeyName || !lpFileName)
        return static_cast<UINT>(nDefault);
    std::optional<std::wstring> value;
    {
        std::lock_guard guard(ProfileLock());
        const auto ini = Load(lpFileName);
        if (ini)
            value = FindValue(*ini, lpAppName, lpKeyName);
    }
    if (!value)
        return static_cast<UINT>(nDefault);
    const wchar_t* p = value->c_str();
    bool negative = false;
    if (*p == L'-' || *p == L'+')
        negative = *p++ == L'-';
    unsigned long long n = 0;
    if (p[0] == L'0' && (p[1] == L'x' || p[1] == L'X')) {
        for (p += 2; std::iswxdigit(static_cast<wint_t>(*p)); ++p)
            n = (n * 16 + static_cast<unsigned>(std::iswdigit(static_cast<wint_t>(*p)) ? *p - L'0'
                                                                                       : (std::towlower(*p) - L'a' + 10))) &
                0xFFFFFFFFull;
    } else {
        for (; std::iswdigit(static_cast<wint_t>(*p)); ++p)
            n = (n * 10 + static_cast<unsigned>(*p - L'0')) & 0xFFFFFFFFull;
    }
    const UINT u = static_cast<UINT>(n);
    return negative ? 0u - u : u;
}

DWORD GetPrivateProfileStringW(LPCWSTR lpAppName, LPCWSTR lpKeyName, LPCWSTR lpDefault, LPWSTR lpReturnedString,
                               DWORD nSize, LPCWSTR lpFileName)
{
    if (!lpReturnedString || nSize == 0)
        return 0;
    std::shared_ptr<const IniText> ini;
    if (lpFileName) {
        std::lock_guard guard(ProfileLock());
        ini = Load(lpFileName);
    }
    if (!lpAppName || !lpKeyName) {
        std::vector<std::wstring> names;
        if (ini && !lpAppName) {
            for (const auto& line : ini->lines)
                if (auto name = SectionOf(line))
                    names.push_back(*name);
        } else if (ini) {
            const SectionSpan span = FindSection(*ini, lpAppName);
            std::wstring k, v;
            if (span.header != std::wstring::npos)
                for (std::size_t i = span.header + 1; i < span.end; ++i)
                    if (KeyValueOf(ini->lines[i], k, v))
                        names.push_back(k);
        }
        return CopyList(names, lpReturnedString, nSize);
    }
    std::wstring value;
    if (auto found = ini ? FindValue(*ini, lpAppName, lpKeyName) : std::nullopt)
        value = *found;
    else
        value = Trim(lpDefault ? lpDefault : L"");
    const DWORD n = value.size() < nSize ? static_cast<DWORD>(value.size()) : nSize - 1;
    std::wmemcpy(lpReturnedString, value.data(), n);
    lpReturnedString[n] = L'\0';
    return n;
}

BOOL WritePrivateProfileStringW(LPCWSTR lpAppName, LPCWSTR lpKeyName, LPCWSTR lpString, LPCWSTR lpFileName)
{
    if (!lpAppName || !lpFileName)
        return FALSE;
    std::lock_guard guard(ProfileLock());
    const auto pLoaded = Load(lpFileName);
    IniText ini = pLoaded ? *pLoaded : IniText{};
    SectionSpan span = FindSection(ini, lpAppName);

    if (!lpKeyName) {
        if (span.header == std::wstring::npos)
            return TRUE;
        ini.lines.erase(ini.lines.begin() + static_cast<std::ptrdiff_t>(span.header),
                        ini.lines.begin() + static_cast<std::ptrdiff_t>(span.end));
        return Save(lpFileName, ini);
    }

    std::size_t keyLine = std::wstring::npos;
    if (span.header != std::wstring::npos) {
        std::wstring k, v;
        for (std::size_t i = span.header + 1; i < span.end; ++i)
            if (KeyValueOf(ini.lines[i], k, v) && SameName(k, lpKeyName)) {
                keyLine = i;
                break;
            }
    }
    if (!lpString) {
        if (keyLine == std::wstring::npos)
            return TRUE;
        ini.lines.erase(ini.lines.begin() + static_cast<std::ptrdiff_t>(keyLine));
        return Save(lpFileName, ini);
    }

    const std::wstring entry = std::wstring(lpKeyName) + L"=" + lpString;
    if (keyLine != std::wstring::npos) {
        ini.lines[keyLine] = entry;
    } else if (span.header != std::wstring::npos) {
        // After the section's last non-blank line, so that blank separators stay between sections.
        std::size_t at = span.end;
        while (at > span.header + 1 && Trim(ini.lines[at - 1]).empty())
            --at;
        ini.lines.insert(ini.lines.begin() + static_cast<std::ptrdiff_t>(at), entry);
    } else {
        ini.lines.push_back(L"[" + std::wstring(lpAppName) + L"]");
        ini.lines.push_back(entry);
    }
    return Save(lpFileName, ini);
}
