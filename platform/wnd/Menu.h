// Menus of the Win32 surface: menu handles, items, and the pop-up menu's modal loop.
//
// A menu owns its submenus: destroying it destroys them. MF_BYCOMMAND lookups search submenus
// too, as on Windows. An owner-drawn item (MF_OWNERDRAW) keeps its item data in place of a text.
#pragma once

#include "platform/wnd/winuser.h"

#include <string>
#include <vector>

HMENU CreateMenu();
HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU hMenu);
BOOL IsMenu(HMENU hMenu);
BOOL AppendMenu(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCWSTR lpNewItem);
BOOL InsertMenu(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCWSTR lpNewItem);
BOOL ModifyMenu(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCWSTR lpNewItem);
// Removes an item; a submenu stays alive and belongs to the caller.
BOOL RemoveMenu(HMENU hMenu, UINT uPosition, UINT uFlags);
// Removes an item and destroys its submenu.
BOOL DeleteMenu(HMENU hMenu, UINT uPosition, UINT uFlags);
// Previous check state (MF_CHECKED or MF_UNCHECKED), or (DWORD)-1 without such an item.
DWORD CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck);
// Previous state (MF_ENABLED, MF_GRAYED, MF_DISABLED), or -1 without such an item.
BOOL EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable);
int GetMenuItemCount(HMENU hMenu);
// Command id at a position; (UINT)-1 for a submenu or a position out of range.
UINT GetMenuItemID(HMENU hMenu, int nPos);
int GetMenuString(HMENU hMenu, UINT uIDItem, LPWSTR lpString, int cchMax, UINT flags);
UINT GetMenuState(HMENU hMenu, UINT uId, UINT uFlags);
HMENU GetSubMenu(HMENU hMenu, int nPos);
// The window's copy of the standard system menu, made on first use; bRevert drops the copy.
HMENU GetSystemMenu(HWND hWnd, BOOL bRevert);
// Runs the pop-up menu's modal loop: the modal hook (plat::SetModalHook) chooses the command, or,
// without an answer from it, the menu shows at (x, y) (TPM_* alignment, kept in the work area)
// and the mouse and keys choose. With TPM_RETURNCMD answers the chosen command id (0 when
// cancelled); otherwise posts WM_COMMAND to hWnd (unless TPM_NONOTIFY) and answers TRUE.
BOOL TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int nReserved, HWND hWnd, const RECT* prcRect);
// Ends the calling thread's open pop-up menu, choosing nothing.
BOOL EndMenu();

inline BOOL AppendMenuW(HMENU h, UINT f, UINT_PTR id, LPCWSTR s) { return AppendMenu(h, f, id, s); }
inline BOOL InsertMenuW(HMENU h, UINT p, UINT f, UINT_PTR id, LPCWSTR s) { return InsertMenu(h, p, f, id, s); }

namespace plat {
// Item data of an owner-drawn item by position; 0 when there is none.
ULONG_PTR GetMenuItemData(HMENU hMenu, int nPos);
// Whether an enabled command item of that id exists in the menu or its submenus.
bool MenuHasEnabledCommand(HMENU hMenu, UINT nId);

// One item of an open pop-up menu, as it stands on the screen.
struct OpenMenuItem {
    UINT nId = 0;         // the command; 0 for a submenu or a separator
    std::wstring strText; // the text before a tab; empty for separators and owner-drawn items
    bool bSubmenu = false;
    bool bSeparator = false;
    bool bChecked = false;
    bool bGreyed = false;
    RECT rcScreen{};
};
// The levels of the calling thread's open pop-up menu (the menu, then each submenu open from
// it), the first level first; empty when no menu is open.
std::vector<std::vector<OpenMenuItem>> GetOpenMenuLevels();
} // namespace plat
