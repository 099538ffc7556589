#include "platform/base/profile.h"

#include "platform/base/cstring.h"
#include "platform/base/files.h"
#include "platform/base/textcodec.h"

#include <cstdint>
#include <ctime>
#include <cwchar>
#include <cwctype>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <unordered_map>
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

std::wstring Trim(std::wstring_view s)
{
    std::size_t a = 0, b = s.size();
    while (a < b && std::iswspace(static_cast<wint_t>(s[a])))
        ++a;
    while (b > a && std::iswspace(static_cast<wint_t>(s[b - 1])))
        --b;
    return std::wstring(s.substr(a, b - a));
}

// Names compare without regard to case: both sides are folded the same way.
std::wstring Folded(std::wstring_view s)
{
    std::wstring f(s);
    for (auto& c : f)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return f;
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

// Lines [header + 1, end) are a section's body; both npos when the section is absent.
struct SectionSpan {
    std::size_t header = std::wstring::npos;
    std::size_t end = std::wstring::npos;
};

// A parsed file with what lookups need: every section in file order (a name that repeats
// appears each time), its body's keys and values in order, and the first section and key of
// each folded name. Readers ask one file for many keys (a colour table reads some 160), so each
// lookup is a search of the maps, not a walk over the lines.
struct IniFile {
    struct Section {
        std::wstring name;
        SectionSpan span;
        std::vector<std::pair<std::wstring, std::wstring>> entries; // key, value
        std::unordered_map<std::wstring, std::size_t> firstEntry;   // folded key -> entries index
    };
    IniText text;
    std::vector<Section> sections;
    std::unordered_map<std::wstring, std::size_t> firstSection; // folded name -> sections index

    const Section* Find(LPCWSTR app) const
    {
        const auto it = firstSection.find(Folded(app));
        return it == firstSection.end() ? nullptr : &sections[it->second];
    }
    std::optional<std::wstring> Value(LPCWSTR app, LPCWSTR key) const
    {
        const Section* pSection = Find(app);
        if (!pSection)
            return std::nullopt;
        const auto it = pSection->firstEntry.find(Folded(key));
        if (it == pSection->firstEntry.end())
            return std::nullopt;
        return pSection->entries[it->second].second;
    }
};

IniText ParseText(const std::string& bytes)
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

IniFile Parse(const std::string& bytes)
{
    IniFile ini;
    ini.text = ParseText(bytes);
    const auto& lines = ini.text.lines;
    std::wstring k, v;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (auto name = SectionOf(lines[i])) {
            if (!ini.sections.empty())
                ini.sections.back().span.end = i;
            ini.firstSection.try_emplace(Folded(*name), ini.sections.size());
            ini.sections.push_back({std::move(*name), {i, lines.size()}, {}, {}});
        } else if (!ini.sections.empty() && KeyValueOf(lines[i], k, v)) {
            auto& section = ini.sections.back();
            section.firstEntry.try_emplace(Folded(k), section.entries.size());
            section.entries.emplace_back(std::move(k), std::move(v));
        }
    }
    return ini;
}

// When a file last changed, as far as stat tells.
struct FileStamp {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec mtime{}, ctime{};

    bool operator==(const FileStamp& o) const
    {
        return dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
               mtime.tv_nsec == o.mtime.tv_nsec && ctime.tv_sec == o.ctime.tv_sec && ctime.tv_nsec == o.ctime.tv_nsec;
    }
};

std::optional<FileStamp> StampOf(const std::string& native)
{
    struct stat st{};
    if (::stat(native.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return FileStamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

bool Before(const timespec& a, const timespec& b)
{
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// The parsed files, each read and parsed once per change. A change is seen in the file's stamp,
// except within the clock tick of the last change: the kernel stamps files from a coarse clock,
// so a second change in the same tick can leave size and times as they were. An entry read in
// the tick of its file's change is therefore "racy" and checked against the file's bytes on
// every use until a read of it finds the change older than the tick. Guarded by ProfileLock.
struct CachedIni {
    FileStamp stamp;
    bool bRacy = true;
    std::string bytes;
    std::shared_ptr<const IniFile> pIni;
};
std::map<std::string, CachedIni>& Cache()
{
    static std::map<std::string, CachedIni> cache;
    return cache;
}
constexpr std::size_t kCachedFiles = 16;

// The parsed file, shared with the cache; NULL when it cannot be read.
std::shared_ptr<const IniFile> Load(LPCWSTR file)
{
    const std::string native = plat::ToNativePath(file);
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    const auto stamp = StampOf(native);
    const auto it = Cache().find(native);
    if (!stamp) {
        if (it != Cache().end())
            Cache().erase(it);
        return nullptr;
    }
    if (it != Cache().end() && !it->second.bRacy && it->second.stamp == *stamp)
        return it->second.pIni;
    auto bytes = plat::ReadNativeFileBytes(native);
    if (!bytes) {
        if (it != Cache().end())
            Cache().erase(it);
        return nullptr;
    }
    // Taken before the stamp and the read, so that a later change carries a later time.
    const bool bRacy = !Before(stamp->ctime, now) || !Before(stamp->mtime, now);
    if (it != Cache().end() && it->second.bytes == *bytes) {
        it->second.stamp = *stamp;
        it->second.bRacy = bRacy;
        return it->second.pIni;
    }
    auto pIni = std::make_shared<const IniFile>(Parse(*bytes));
    if (Cache().size() >= kCachedFiles && it == Cache().end())
        Cache().clear();
    Cache()[native] = CachedIni{*stamp, bRacy, std::move(*bytes), pIni};
    return pIni;
}

// Forgets the parse of a file this process has just written.
void Forget(LPCWSTR file) { Cache().erase(plat::ToNativePath(file)); }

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

// Copies a list of terminated names followed by a final terminator, Windows-style: when the list
// does not fit, what fits and the double terminator, answering nSize − 2.
DWORD CopyList(const std::vector<std::wstring>& names, LPWSTR out, DWORD nSize)
{
    if (nSize < 2) {
        if (nSize == 1)
            out[0] = L'\0';
        return 0;
    }
    const std::size_t nRoom = nSize - 2; // characters before the final two terminators
    std::size_t pos = 0;
    for (const auto& name : names) {
        if (pos + name.size() + 2 > nSize) {
            // pos can be nSize − 1 here, a name that ended one character before the end.
            if (pos < nRoom)
                std::wmemcpy(out + pos, name.data(), nRoom - pos);
            out[nSize - 2] = L'\0';
            out[nSize - 1] = L'\0';
            return nSize - 2;
        }
        std::wmemcpy(out + pos, name.data(), name.size());
        pos += name.size();
        out[pos++] = L'\0';
    }
    out[pos] = L'\0';
    return static_cast<DWORD>(pos);
}

// The integer rule of GetPrivateProfileInt: an optional sign, then decimal digits or "0x" and
// hexadecimal ones, up to the first other character, modulo 2^32.
UINT ProfileInt(const std::wstring& value)
{
    const wchar_t* p = value.c_str();
    bool negative = false;
    if (*p == L'-' || *p == L'+')
        negative = *p++ == L'-';
    std::uint32_t n = 0;
    if (p[0] == L'0' && (p[1] == L'x' || p[1] == L'X')) {
        for (p += 2; std::iswxdigit(static_cast<wint_t>(*p)); ++p)
            n = n * 16 + static_cast<std::uint32_t>(std::iswdigit(static_cast<wint_t>(*p)) ? *p - L'0'
                                                                                        : std::towlower(*p) - L'a' + 10);
    } else {
        for (; std::iswdigit(static_cast<wint_t>(*p)); ++p)
            n = n * 10 + static_cast<std::uint32_t>(*p - L'0');
    }
    return negative ? 0u - n : n;
}

} // namespace

UINT GetPrivateProfileIntW(LPCWSTR lpAppName, LPCWSTR lpKeyName, INT nDefault, LPCWSTR lpFileName)
{
    if (!lpAppName || !lpKeyName || !lpFileName)
        return static_cast<UINT>(nDefault);
    std::optional<std::wstring> value;
    {
        std::lock_guard guard(ProfileLock());
        if (const auto ini = Load(lpFileName))
            value = ini->Value(lpAppName, lpKeyName);
    }
    return value ? ProfileInt(*value) : static_cast<UINT>(nDefault);
}

DWORD GetPrivateProfileStringW(LPCWSTR lpAppName, LPCWSTR lpKeyName, LPCWSTR lpDefault, LPWSTR lpReturnedString,
                               DWORD nSize, LPCWSTR lpFileName)
{
    if (!lpReturnedString || nSize == 0)
        return 0;
    std::shared_ptr<const IniFile> ini;
    if (lpFileName) {
        std::lock_guard guard(ProfileLock());
        ini = Load(lpFileName);
    }
    if (!lpAppName || !lpKeyName) {
        std::vector<std::wstring> names;
        if (ini && !lpAppName) {
            for (const auto& section : ini->sections)
                names.push_back(section.name);
        } else if (ini) {
            if (const auto* pSection = ini->Find(lpAppName))
                for (const auto& entry : pSection->entries)
                    names.push_back(entry.first);
        }
        return CopyList(names, lpReturnedString, nSize);
    }
    std::wstring value;
    if (auto found = ini ? ini->Value(lpAppName, lpKeyName) : std::nullopt)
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
    IniText ini = pLoaded ? pLoaded->text : IniText{};
    const IniFile::Section* pSection = pLoaded ? pLoaded->Find(lpAppName) : nullptr;
    const SectionSpan span = pSection ? pSection->span : SectionSpan{};
    const auto save = [&] {
        Forget(lpFileName);
        return Save(lpFileName, ini);
    };

    if (!lpKeyName) {
        if (!pSection)
            return TRUE;
        ini.lines.erase(ini.lines.begin() + static_cast<std::ptrdiff_t>(span.header),
                        ini.lines.begin() + static_cast<std::ptrdiff_t>(span.end));
        return save();
    }

    std::size_t keyLine = std::wstring::npos;
    if (pSection) {
        const std::wstring folded = Folded(lpKeyName);
        std::wstring k, v;
        for (std::size_t i = span.header + 1; i < span.end; ++i)
            if (KeyValueOf(ini.lines[i], k, v) && Folded(k) == folded) {
                keyLine = i;
                break;
            }
    }
    if (!lpString) {
        if (keyLine == std::wstring::npos)
            return TRUE;
        ini.lines.erase(ini.lines.begin() + static_cast<std::ptrdiff_t>(keyLine));
        return save();
    }

    const std::wstring entry = std::wstring(lpKeyName) + L"=" + lpString;
    if (keyLine != std::wstring::npos) {
        ini.lines[keyLine] = entry;
    } else if (pSection) {
        // After the section's last non-blank line, so that blank separators stay between sections.
        std::size_t at = span.end;
        while (at > span.header + 1 && Trim(ini.lines[at - 1]).empty())
            --at;
        ini.lines.insert(ini.lines.begin() + static_cast<std::ptrdiff_t>(at), entry);
    } else {
        ini.lines.push_back(L"[" + std::wstring(lpAppName) + L"]");
        ini.lines.push_back(entry);
    }
    return save();
}

namespace plat {

struct ProfileText::Parsed {
    IniFile ini;
};

ProfileText::ProfileText(const std::string& bytes) : m_pParsed(std::make_unique<const Parsed>(Parsed{Parse(bytes)})) {}

ProfileText::~ProfileText() = default;

std::optional<std::wstring> ProfileText::Value(LPCWSTR lpAppName, LPCWSTR lpKeyName) const
{
    if (!lpAppName || !lpKeyName)
        return std::nullopt;
    return m_pParsed->ini.Value(lpAppName, lpKeyName);
}

std::vector<std::wstring> ProfileText::Keys(LPCWSTR lpAppName) const
{
    std::vector<std::wstring> keys;
    if (const auto* pSection = lpAppName ? m_pParsed->ini.Find(lpAppName) : nullptr)
        for (const auto& entry : pSection->entries)
            keys.push_back(entry.first);
    return keys;
}

} // namespace plat
