// The windows of an open pop-up menu: they show the items (check marks, greyed items, separators,
// submenus, columns from the breaks) and take the mouse and keys while the menu is open. Internal
// to the window layer.
#pragma once

#include "platform/wnd/winuser.h"

namespace plat::detail {

// Shows hMenu at the screen point (TPM_* alignment) for hOwner and runs the menu's loop until a
// command is chosen (its id), the menu is cancelled (0) or EndMenu ends it (0).
UINT RunMenuWindows(HMENU hMenu, UINT uFlags, int x, int y, HWND hOwner);
// The window of the calling thread's open menu, which takes the keys; NULL without one.
HWND OpenMenuWindow();
// Ends the calling thread's open menu, choosing nothing; false without one.
bool CancelMenuWindows();

} // namespace plat::detail
