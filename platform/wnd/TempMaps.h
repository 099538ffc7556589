// Temporary C++ wrappers for handles that have no permanent object. Internal to the MFC layer.
#pragma once

#include "platform/base/wintypes.h"

class CWnd;
class CMenu;

namespace plat::detail {

// The temporary CWnd of a window, made on first request; it lives until the window is destroyed
// and the next idle time after that.
CWnd* TemporaryWnd(HWND hWnd);
// The window is gone: its temporary wrapper leaves the map and is freed at idle time.
void RetireTemporaryWnd(HWND hWnd);
// The temporary CMenu of a menu handle; freed at idle time once the menu no longer exists.
CMenu* TemporaryMenu(HMENU hMenu);
void ForgetTemporaryMenu(HMENU hMenu);
// Idle work: frees retired wrappers.
void FreeRetiredWrappers();

} // namespace plat::detail
