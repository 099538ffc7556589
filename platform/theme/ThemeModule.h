// Between the module loader and the visual styles. Internal.
#pragma once

#include "platform/base/module.h"

namespace plat::detail {

// The function of "uxtheme.dll" of that name, or NULL.
FARPROC UxThemeProc(LPCSTR lpProcName);
// Frees a data module; FALSE for a handle that is none.
BOOL FreeDataModule(HMODULE hModule);

} // namespace plat::detail
