/*
 * Wraps a Win32 menu handle in an object that owns it. A handle comes in through Attach, whether
 * it was just created, loaded from a resource or passed by the caller, and it leaves through
 * Detach or DestroyMenu, which the destructor also calls. The item methods between those two
 * points hand m_hMenu straight to the system call of the same name. Menus the object does not own,
 * such as submenus, are reached through FromHandle.
 */
#include "platform/wnd/CMenu.h"

#include "platform/res/Resources.h"
#include "platform/wnd/CWnd.h"
#include "platform/wnd/TempMaps.h"

IMPLEMENT_DYNCREATE(CMenu, CObject)

CMenu::~CMenu() { DestroyMenu(); }

// IsMenu turns away null and stale handles before a wrapper is looked up. GetSubMenu relies on
// this: an item that opens no popup yields a null handle and so NULL.
CMenu* CMenu::FromHandle(HMENU hMenu) { return ::IsMenu(hMenu) ? plat::detail::TemporaryMenu(hMenu) : nullptr; }

BOOL CMenu::Attach(HMENU hMenu)
{
    // One object holds one menu for its whole ownership, so a second Attach fails until Detach or
    // DestroyMenu has cleared m_hMenu.
    if (m_hMenu || !::IsMenu(hMenu))
        return FALSE;
    m_hMenu = hMenu;
    return TRUE;
}

HMENU CMenu::Detach()
{
    const HMENU h = m_hMenu;
    m_hMenu = nullptr;
    return h;
}

BOOL CMenu::CreateMenu() { return Attach(::CreateMenu()); }
BOOL CMenu::CreatePopupMenu() { return Attach(::CreatePopupMenu()); }
// The check on m_hMenu comes before the load, so a call that Attach would refuse never loads a
// menu.
BOOL CMenu::LoadMenu(UINT nIDResource) { return !m_hMenu && Attach(plat::LoadMenuResource(nIDResource)); }
BOOL CMenu::LoadMenu(LPCWSTR lpszResourceName) { return !m_hMenu && Attach(::LoadMenu(nullptr, lpszResourceName)); }

BOOL CMenu::DestroyMenu()
{
    if (!m_hMenu)
        return FALSE;
    // Detach clears m_hMenu before the menu goes, so a later DestroyMenu, including the
    // destructor's, returns FALSE and does not destroy the handle twice.
    const HMENU h = Detach();
    plat::detail::ForgetTemporaryMenu(h);
    return ::DestroyMenu(h);
}

CMenu* CMenu::GetSubMenu(int nPos) const { return FromHandle(::GetSubMenu(m_hMenu, nPos)); }
BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCWSTR lpszNewItem) { return ::AppendMenu(m_hMenu, nFlags, nIDNewItem, lpszNewItem); }
BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCWSTR lpszNewItem)
{
    return ::InsertMenu(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}
BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCWSTR lpszNewItem)
{
    return ::ModifyMenu(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}
// RemoveMenu takes the item out but leaves its submenu alive, while DeleteMenu destroys the
// submenu as well.
BOOL CMenu::RemoveMenu(UINT nPosition, UINT nFlags) { return ::RemoveMenu(m_hMenu, nPosition, nFlags); }
BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags) { return ::DeleteMenu(m_hMenu, nPosition, nFlags); }
UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck) { return ::CheckMenuItem(m_hMenu, nIDCheckItem, nCheck); }
UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable)
{
    return static_cast<UINT>(::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable));
}
// The system's -1 for failure becomes 0xFFFFFFFF here, so check for that before using the count as
// a loop bound.
UINT CMenu::GetMenuItemCount() const { return static_cast<UINT>(::GetMenuItemCount(m_hMenu)); }
UINT CMenu::GetMenuItemID(int nPos) const { return ::GetMenuItemID(m_hMenu, nPos); }
UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const { return ::GetMenuState(m_hMenu, nID, nFlags); }
int CMenu::GetMenuString(UINT nIDItem, LPWSTR lpString, int nMaxCount, UINT nFlags) const
{
    return ::GetMenuString(m_hMenu, nIDItem, lpString, nMaxCount, nFlags);
}
int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const
{
    // With no buffer the call returns only the length. For "Open" n is 4, the buffer gets 5
    // characters to fit the terminator, and the resize to 4 drops it again.
    const int n = ::GetMenuString(m_hMenu, nIDItem, nullptr, 0, nFlags);
    std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
    const int got = ::GetMenuString(m_hMenu, nIDItem, text.data(), n + 1, nFlags);
    text.resize(static_cast<std::size_t>(got));
    rString = CString(std::move(text));
    return got;
}
BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect)
{
    return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, pWnd ? pWnd->m_hWnd : nullptr, lpRect);
}

void CMenu::DrawItem(LPDRAWITEMSTRUCT) {}
void CMenu::MeasureItem(LPMEASUREITEMSTRUCT) {}
