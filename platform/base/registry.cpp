/*
 * Answers the registry calls from an in-memory table that starts with one value and lives as long
 * as the process. Opening a key files its full path under a fresh number, which becomes the
 * handle; a query turns the handle back into the path and looks the value up there.
 * SetRegistryString changes the same table by path, without a handle. One mutex guards both the
 * values and the open handles.
 */
#include "platform/base/registry.h"

#include <cstring>
#include <cwctype>
#include <map>
#include <memory>
#include <mutex>

namespace {

std::wstring Upper(std::wstring s)
{
    for (auto& ch : s)
        ch = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(ch)));
    return s;
}

// The initial entries bypass Upper, so they must be spelled in upper case or no lookup will match
// them.
struct Store {
    std::mutex lock;
    // Full key path ("HKCU\CONTROL PANEL\DESKTOP") -> value name (upper case) -> text.
    std::map<std::wstring, std::map<std::wstring, std::wstring>> keys{
        {L"HKCU\\CONTROL PANEL\\DESKTOP", {{L"WHEELSCROLLLINES", L"3"}}},
    };
    // Open keys: handle -> full path.
    std::map<std::uintptr_t, std::wstring> open;
    // Counts up and is not wound back on close, so a closed handle stays unknown instead of naming
    // a later key.
    std::uintptr_t nNext = 0x1000;
};

Store& TheStore()
{
    // Never deleted, so calls made while static objects are destroyed still find the store.
    static Store* store = new Store;
    return *store;
}

const wchar_t* RootName(HKEY hKey)
{
    if (hKey == HKEY_CURRENT_USER)
        return L"HKCU";
    if (hKey == HKEY_LOCAL_MACHINE)
        return L"HKLM";
    if (hKey == HKEY_CLASSES_ROOT)
        return L"HKCR";
    return nullptr;
}

// The path of a root or open key; empty for an unknown handle. Store locked.
std::wstring PathOf(Store& store, HKEY hKey)
{
    if (const wchar_t* root = RootName(hKey))
        return root;
    auto it = store.open.find(reinterpret_cast<std::uintptr_t>(hKey));
    return it == store.open.end() ? std::wstring() : it->second;
}

} // namespace

LSTATUS RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, REGSAM, PHKEY phkResult)
{
    if (!phkResult)
        return ERROR_INVALID_HANDLE;
    *phkResult = nullptr;
    Store& store = TheStore();
    std::lock_guard guard(store.lock);
    std::wstring path = PathOf(store, hKey);
    if (path.empty())
        return ERROR_INVALID_HANDLE;
    // HKEY_CURRENT_USER with "Control Panel\Desktop" gives "HKCU\CONTROL PANEL\DESKTOP"; a null or
    // empty subkey leaves the path of hKey itself.
    if (lpSubKey && *lpSubKey)
        path += L"\\" + Upper(lpSubKey);
    if (!store.keys.count(path))
        return ERROR_FILE_NOT_FOUND;
    const std::uintptr_t h = store.nNext++;
    store.open[h] = path;
    *phkResult = reinterpret_cast<HKEY>(h);
    return ERROR_SUCCESS;
}

LSTATUS RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData)
{
    Store& store = TheStore();
    std::lock_guard guard(store.lock);
    const std::wstring path = PathOf(store, hKey);
    if (path.empty())
        return ERROR_INVALID_HANDLE;
    auto key = store.keys.find(path);
    if (key == store.keys.end())
        return ERROR_FILE_NOT_FOUND;
    auto value = key->second.find(Upper(lpValueName ? lpValueName : L""));
    if (value == key->second.end())
        return ERROR_FILE_NOT_FOUND;
    if (lpType)
        *lpType = REG_SZ;
    // The text's characters with the terminating zero.
    const std::wstring& text = value->second;
    // Counted in bytes: "3" takes (1 + 1) * 4 = 8 where wchar_t has four bytes.
    const DWORD cb = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
    if (!lpcbData)
        return lpData ? ERROR_INVALID_HANDLE : ERROR_SUCCESS;
    if (!lpData) {
        *lpcbData = cb;
        return ERROR_SUCCESS;
    }
    // Nothing is copied here; the caller learns the size needed and can retry.
    if (*lpcbData < cb) {
        *lpcbData = cb;
        return ERROR_MORE_DATA;
    }
    std::memcpy(lpData, text.c_str(), cb);
    *lpcbData = cb;
    return ERROR_SUCCESS;
}

LSTATUS RegCloseKey(HKEY hKey)
{
    // Roots are never entered in the open map, so closing one changes nothing.
    if (RootName(hKey))
        return ERROR_SUCCESS;
    Store& store = TheStore();
    std::lock_guard guard(store.lock);
    return store.open.erase(reinterpret_cast<std::uintptr_t>(hKey)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

namespace plat {

void SetRegistryString(const std::wstring& strKey, const std::wstring& strValue, std::optional<std::wstring> text)
{
    Store& store = TheStore();
    std::lock_guard guard(store.lock);
    const std::wstring key = Upper(strKey);
    // strKey must begin with a short root name as RootName gives it, such as "HKCU". Without text
    // only the value goes; the key stays and can still be opened.
    if (text)
        store.keys[key][Upper(strValue)] = *text;
    else if (auto it = store.keys.find(key); it != store.keys.end())
        it->second.erase(Upper(strValue));
}

} // namespace plat
