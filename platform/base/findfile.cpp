/*
 * Runs a directory search as a snapshot. FindFirstFileW collects the matches up front into a
 * Search, hands out the first and stores the list under a new handle number; FindNextFileW walks
 * that list without going back to the disk, and FindClose discards it. The table of open searches
 * is shared by all threads under one mutex, which is taken only after the folder has been read.
 */
#include "platform/base/findfile.h"

#include "platform/base/cstring.h"
#include "platform/base/debug.h"
#include "platform/base/files.h"
#include "platform/base/textcodec.h"

#include <cwctype>
#include <dirent.h>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <vector>

namespace {

// The matches of one search, taken when it starts.
struct Search {
    std::vector<WIN32_FIND_DATAW> entries;
    std::size_t next = 0;
};

struct Searches {
    std::mutex lock;
    std::map<LONG_PTR, Search> open; // handle value -> search
    // Counts up, so the first handle is 1 and a closed handle's number is not given to a later
    // search.
    LONG_PTR last = 0;
};

Searches& GetSearches()
{
    // Never deleted, so searches can still be used or closed while static objects are destroyed at
    // exit.
    static Searches* searches = new Searches;
    return *searches;
}

bool HasWildcard(const std::wstring& s) { return s.find_first_of(L"*?") != std::wstring::npos; }

// Fills the record of a native file; false when its name cannot be given as a wide path.
bool Describe(const std::string& native, const std::string& name, WIN32_FIND_DATAW& data)
{
    const std::wstring wide = plat::Utf8ToWide(name);
    // A name that does not survive the round trip could not be opened again from the record. The
    // length limit leaves room for the terminator in cFileName.
    if (plat::WideToUtf8(wide) != name || wide.size() >= MAX_PATH) {
        TRACE(L"FindFirstFile: skipping a name that cannot be spelled as a wide path in %S\n", native.c_str());
        return false;
    }
    struct stat st{};
    // stat follows links: a link reports its target's size, and a dangling one is left out.
    if (::stat(native.c_str(), &st) != 0)
        return false;
    data = {};
    data.dwFileAttributes = GetFileAttributesW(plat::FromNativePath(native));
    const auto size = static_cast<unsigned long long>(S_ISDIR(st.st_mode) ? 0 : st.st_size);
    // A size of 5368709120 bytes (0x140000000) gives high 1 and low 0x40000000.
    data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data.nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFFu);
    wide.copy(data.cFileName, wide.size());
    data.cFileName[wide.size()] = L'\0';
    return true;
}

} // namespace

namespace plat {

bool MatchesWildcard(const wchar_t* name, const wchar_t* pattern)
{
    // Greedy matching with one back-track point: the last '*' seen.
    const wchar_t* star = nullptr;
    const wchar_t* resume = nullptr;
    const auto same = [](wchar_t a, wchar_t b) {
        return std::towlower(static_cast<wint_t>(a)) == std::towlower(static_cast<wint_t>(b));
    };
    while (*name) {
        if (*pattern == L'*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == L'?' || (*pattern && same(*pattern, *name))) {
            ++pattern;
            ++name;
        } else if (star) {
            // The last '*' takes one more character and the rest of the pattern is tried again.
            // For "*ab" against "aab", 'b' fails on the second 'a', so resume moves to index 1 and
            // "ab" matches there.
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    // The name is used up, and a '*' may stand for nothing: "abc*" matches "abc".
    while (*pattern == L'*')
        ++pattern;
    return *pattern == L'\0';
}

} // namespace plat

HANDLE FindFirstFileW(LPCWSTR lpFileName, LPWIN32_FIND_DATAW lpFindFileData)
{
    if (!lpFileName || !lpFindFileData)
        return INVALID_HANDLE_VALUE;
    const std::wstring wanted(lpFileName);
    const std::size_t cut = wanted.find_last_of(L"\\/");
    // A separator at index 0 is kept, so "\*.ini" searches the root and not an empty path.
    const std::wstring folder = cut == std::wstring::npos ? L"." : wanted.substr(0, cut == 0 ? 1 : cut);
    const std::wstring pattern = cut == std::wstring::npos ? wanted : wanted.substr(cut + 1);
    if (pattern.empty())
        return INVALID_HANDLE_VALUE;

    Search search;
    if (!HasWildcard(pattern)) {
        const std::string native = plat::ToNativePath(lpFileName);
        const std::size_t slash = native.rfind('/');
        WIN32_FIND_DATAW data;
        if (Describe(native, slash == std::string::npos ? native : native.substr(slash + 1), data))
            search.entries.push_back(data);
    } else {
        const std::string dir = plat::ToNativePath(folder.c_str());
        DIR* d = ::opendir(dir.c_str());
        if (!d)
            return INVALID_HANDLE_VALUE;
        while (dirent* e = ::readdir(d)) {
            const std::string name = e->d_name;
            if (name == "." || name == "..")
                continue;
            WIN32_FIND_DATAW data;
            // The pattern is tested first, so only matching names cost a stat or a debug line.
            if (plat::MatchesWildcard(plat::Utf8ToWide(name).c_str(), pattern.c_str()) &&
                Describe(dir + "/" + name, name, data))
                search.entries.push_back(data);
        }
        ::closedir(d);
    }
    if (search.entries.empty())
        return INVALID_HANDLE_VALUE;

    *lpFindFileData = search.entries.front();
    search.next = 1;
    Searches& s = GetSearches();
    std::lock_guard guard(s.lock);
    const LONG_PTR id = ++s.last;
    s.open.emplace(id, std::move(search));
    return reinterpret_cast<HANDLE>(id);
}

BOOL FindNextFileW(HANDLE hFindFile, LPWIN32_FIND_DATAW lpFindFileData)
{
    if (!lpFindFileData)
        return FALSE;
    Searches& s = GetSearches();
    std::lock_guard guard(s.lock);
    const auto it = s.open.find(reinterpret_cast<LONG_PTR>(hFindFile));
    // An unknown handle and a finished search both answer FALSE; the finished one stays in the
    // table until FindClose.
    if (it == s.open.end() || it->second.next >= it->second.entries.size())
        return FALSE;
    *lpFindFileData = it->second.entries[it->second.next++];
    return TRUE;
}

BOOL FindClose(HANDLE hFindFile)
{
    Searches& s = GetSearches();
    std::lock_guard guard(s.lock);
    return s.open.erase(reinterpret_cast<LONG_PTR>(hFindFile)) == 1;
}
