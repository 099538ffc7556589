// The windows of an open pop-up menu: they show the items (check marks, greyed items, separators,
// submenus, columns from the breaks, items their owner draws) and take the mouse and keys while
// the menu is open. Internal to the window layer.
#pragma once

#include "platform/wnd/Menu.h"

namespace plat::detail {

// Shows hMenu at the screen point (TPM_* alignment) for hOwner and runs the menu's loop until a
// command is chosen (its id), the menu is cancelled (0) or EndMenu ends it (0).
UINT RunMenuWindows(HMENU hMenu, UINT uFlags, int x, int y, HWND hOwner);
// Ends the calling thread's open menu, choosing nothing; false without one.
bool CancelMenuWindows();
// The levels of the calling thread's open menu (GetOpenMenuLevels).
std::vector<std::vector<OpenMenuItem>> OpenMenuLevels();
// The procedure of the menus' window class "#32768".
LRESULT MenuClassProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);

} // namespace plat::detail
