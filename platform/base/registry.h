// The registry values the library reads, from an in-process store.
//
// The store holds what a Windows desktop answers for the values the library asks about:
// "WheelScrollLines" under "Control Panel\Desktop" of HKEY_CURRENT_USER is "3", the system's
// default. Keys compare without case; values are text (REG_SZ) and come back as wide characters
// with a terminating zero, counted in bytes as on Windows. Tests may set and remove values.
#pragma once

#include "platform/base/wintypes.h"

#include <optional>
#include <string>

TRELLIS_DECLARE_HANDLE(HKEY);
using PHKEY = HKEY*;
using REGSAM = DWORD;
using LSTATUS = LONG;

#define HKEY_CLASSES_ROOT ((HKEY)(ULONG_PTR)0x80000000)
#define HKEY_CURRENT_USER ((HKEY)(ULONG_PTR)0x80000001)
#define HKEY_LOCAL_MACHINE ((HKEY)(ULONG_PTR)0x80000002)

#define ERROR_SUCCESS 0L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_MORE_DATA 234L

#define KEY_QUERY_VALUE 0x0001
#define KEY_READ 0x20019

#define REG_NONE 0
#define REG_SZ 1
#define REG_DWORD 4

LSTATUS RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD ulOptions, REGSAM samDesired, PHKEY phkResult);
// With lpData NULL only the size is answered; a buffer too small answers ERROR_MORE_DATA with the
// size needed in *lpcbData.
LSTATUS RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
                         LPDWORD lpcbData);
LSTATUS RegCloseKey(HKEY hKey);
#define RegOpenKeyEx RegOpenKeyExW
#define RegQueryValueEx RegQueryValueExW

namespace plat {

// Sets (or with nullopt removes) a text value of the store; strKey is "HKCU\Control Panel\Desktop"
// style: a root (HKCU, HKLM, HKCR) and the key's path.
void SetRegistryString(const std::wstring& strKey, const std::wstring& strValue, std::optional<std::wstring> text);

} // namespace plat
