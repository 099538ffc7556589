// Directory search with Windows wildcards: FindFirstFileW, FindNextFileW, FindClose.
//
// The pattern is a Windows-style path whose last component may hold '*' (any run of characters)
// and '?' (one character); names match without regard to case. An exact name finds the file of
// that name in any case, as on Windows. "." and ".." are never returned, nor names that are not
// valid UTF-8 or longer than MAX_PATH − 1 characters (they cannot be spelled as wide paths; each
// is said in one debug line). Entries come in the order of the file system's directory listing.
#pragma once

#include "platform/base/wintypes.h"

#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1)))

struct WIN32_FIND_DATAW {
    DWORD dwFileAttributes; // FILE_ATTRIBUTE_* of files.h
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    WCHAR cFileName[MAX_PATH]; // the name only, without the folder
};
using LPWIN32_FIND_DATAW = WIN32_FIND_DATAW*;

// The first match; INVALID_HANDLE_VALUE when the folder cannot be read or nothing matches. A
// valid handle is closed with FindClose.
HANDLE FindFirstFileW(LPCWSTR lpFileName, LPWIN32_FIND_DATAW lpFindFileData);
// The next match; FALSE when there is none left.
BOOL FindNextFileW(HANDLE hFindFile, LPWIN32_FIND_DATAW lpFindFileData);
BOOL FindClose(HANDLE hFindFile);

#define FindFirstFile FindFirstFileW
#define FindNextFile FindNextFileW
using WIN32_FIND_DATA = WIN32_FIND_DATAW;

namespace plat {
// Whether the name matches the pattern of '*' and '?' wildcards, without regard to case.
bool MatchesWildcard(const wchar_t* name, const wchar_t* pattern);
} // namespace plat
