// Loading of modules by name. The only modules the library loads are pieces the platform layer
// provides itself (the rich-edit control's "riched20.dll"): those answer a handle that stands for
// the built-in piece; any other name fails with NULL and one debug line.
#pragma once

#include "platform/base/wintypes.h"

HMODULE LoadLibraryW(LPCWSTR name);
BOOL FreeLibrary(HMODULE hModule);
#define LoadLibrary LoadLibraryW
