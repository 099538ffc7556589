// Loading of modules by name. The only modules the library loads are pieces the platform layer
// provides itself (the rich-edit control's "riched20.dll", the visual styles' "uxtheme.dll"):
// those answer a handle that stands for the built-in piece; any other name fails with NULL and
// one debug line. Files are loaded only as data (LoadLibraryEx, theme/UxTheme.h).
#pragma once

#include "platform/base/wintypes.h"

HMODULE LoadLibraryW(LPCWSTR name);
// Built-in modules and data modules.
BOOL FreeLibrary(HMODULE hModule);
#define LoadLibrary LoadLibraryW

using FARPROC = void (*)();
// The function a built-in module offers under the name ("uxtheme.dll" offers the style
// functions); NULL otherwise.
FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName);
