/*
 * Answers module loads from a fixed table of names. A built-in handle is a small number and not an
 * address, and the other functions tell modules apart by that value.
 */
#include "platform/base/module.h"

#include "platform/base/cstring.h"
#include "platform/base/debug.h"
#include "platform/theme/ThemeModule.h"

#include <array>

namespace {

// The modules the platform provides; a handle is the entry's index + 1.
constexpr std::array<const wchar_t*, 2> kBuiltinModules = {L"riched20.dll", L"uxtheme.dll"};
// Must stay the index of uxtheme.dll plus one when the table changes.
constexpr std::uintptr_t kUxTheme = 2;

} // namespace

HMODULE LoadLibraryW(LPCWSTR name)
{
    if (!name)
        return nullptr;
    for (std::size_t i = 0; i < kBuiltinModules.size(); ++i)
        if (CString(name).CompareNoCase(kBuiltinModules[i]) == 0)
            return reinterpret_cast<HMODULE>(i + 1);
    TRACE(L"LoadLibrary: no module %s\n", name);
    return nullptr;
}

BOOL FreeLibrary(HMODULE hModule)
{
    const auto index = reinterpret_cast<std::uintptr_t>(hModule);
    // Nothing is counted or released for built-in handles; other values, NULL included, go to
    // FreeDataModule.
    if (index >= 1 && index <= kBuiltinModules.size())
        return TRUE;
    return plat::detail::FreeDataModule(hModule);
}

FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName)
{
    if (reinterpret_cast<std::uintptr_t>(hModule) == kUxTheme)
        return plat::detail::UxThemeProc(lpProcName);
    return nullptr;
}
