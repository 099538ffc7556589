/*
 * Keeps menus as entries of one process-wide table, keyed by handle, and answers the Win32 menu
 * calls from it. A submenu is a table entry of its own, tied to its parent only by the handle
 * stored in the parent's item, so lookups and destruction follow those handles from menu to menu.
 * The public calls take the table's lock, resolve the handle and item through the ...Locked
 * helpers, and read or edit the item while still holding it. GetSystemMenu also uses the window
 * core, which has a separate lock, and stores the menu handle it builds in the window.
 */
#include "platform/wnd/Menu.h"

#include "platform/wnd/WindowCore.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace {

struct MenuItem {
    UINT nFlags = 0;     // MF_* type and state bits
    // Stays 0 for an item with a submenu, whose handle goes to hSub instead.
    UINT_PTR nId = 0;
    HMENU hSub = nullptr; // owned
    std::wstring strText;
    ULONG_PTR nData = 0;
};

struct MenuObject {
    bool bPopup = false;
    std::vector<MenuItem> items;
};

// The two masks together decide what an item stores. Lookup flags such as MF_BYPOSITION fall
// outside them, so they don't show up later in GetMenuState.
constexpr UINT kStateBits = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT;
constexpr UINT kTypeBits = MF_SEPARATOR | MF_POPUP | MF_OWNERDRAW | MF_BITMAP | MF_MENUBARBREAK | MF_MENUBREAK |
                           MF_RIGHTJUSTIFY;

// The lock covers both the map and the handle counter. It is not recursive: code holding it must
// use the ...Locked helpers, since calling a public menu function would lock it a second time.
struct MenuTable {
    std::mutex lock;
    std::unordered_map<HMENU, MenuObject> menus;
    std::uintptr_t nNext = 0x20000;
};

MenuTable& Table()
{
    static MenuTable* table = new MenuTable; // outlives static destruction, like the window table
    return *table;
}

// The caller holds the table's lock. The pointer survives the adding or erasing of other menus, as
// unordered_map keeps its elements in place, but not the erasing of this one.
MenuObject* FindLocked(HMENU h)
{
    auto& menus = Table().menus;
    auto it = menus.find(h);
    return it == menus.end() ? nullptr : &it->second;
}

// An item as menu and index, because insert and erase need the position and the menu may be a
// submenu of the one asked for. It holds only under the lock and until that menu's items shift;
// test it before using the arrow.
struct ItemRef {
    MenuObject* pMenu = nullptr;
    std::size_t nIndex = 0;
    MenuItem* operator->() const { return &pMenu->items[nIndex]; }
    explicit operator bool() const { return pMenu != nullptr; }
};

// By position, only the menu itself is looked at. By command, its own items come first, then the
// submenus in order, depth first: id 5 as the menu's third item wins over id 5 inside a submenu
// hung from the first. Submenu items and separators don't match by id.
ItemRef FindItemLocked(HMENU h, UINT uItem, UINT uFlags)
{
    MenuObject* m = FindLocked(h);
    if (!m)
        return {};
    if (uFlags & MF_BYPOSITION)
        return uItem < m->items.size() ? ItemRef{m, uItem} : ItemRef{};
    for (std::size_t i = 0; i < m->items.size(); ++i) {
        const MenuItem& item = m->items[i];
        if (!(item.nFlags & MF_POPUP) && !(item.nFlags & MF_SEPARATOR) && item.nId == uItem)
            return {m, i};
    }
    for (const MenuItem& item : m->items)
        if (item.hSub)
            if (ItemRef ref = FindItemLocked(item.hSub, uItem, uFlags))
                return ref;
    return {};
}

HMENU NewMenu(bool bPopup)
{
    auto& t = Table();
    std::lock_guard guard(t.lock);
    // Handles step by 4 from 0x20000 (then 0x20004, 0x20008) and aren't reused after a destroy, so
    // a stale handle fails its lookup instead of reaching a newer menu. Null is not a key either.
    HMENU h = reinterpret_cast<HMENU>(t.nNext);
    t.nNext += 4;
    t.menus[h].bPopup = bPopup;
    return h;
}

// Needs the table's lock, as it looks up the submenu, which must already exist. On failure *pItem
// is left untouched, so callers can give up without having changed the menu.
bool MakeItem(UINT uFlags, UINT_PTR uIDNewItem, LPCWSTR lpNewItem, MenuItem* pItem)
{
    MenuItem item;
    item.nFlags = uFlags & (kStateBits | kTypeBits);
    if (uFlags & MF_POPUP) {
        item.hSub = reinterpret_cast<HMENU>(uIDNewItem);
        if (!FindLocked(item.hSub))
            return false;
    } else {
        item.nId = uIDNewItem;
    }
    if (uFlags & MF_OWNERDRAW)
        item.nData = reinterpret_cast<ULONG_PTR>(lpNewItem);
    else if (!(uFlags & (MF_SEPARATOR | MF_BITMAP)) && lpNewItem)
        item.strText = lpNewItem;
    *pItem = std::move(item);
    return true;
}

void DestroyLocked(HMENU h)
{
    auto& menus = Table().menus;
    auto it = menus.find(h);
    if (it == menus.end())
        return;
    // The handles are copied out first because erasing the entry destroys the items that hold
    // them. Erasing before descending also means a handle met again further down is no longer
    // found, which ends the recursion.
    std::vector<HMENU> subs;
    for (const MenuItem& item : it->second.items)
        if (item.hSub)
            subs.push_back(item.hSub);
    menus.erase(it);
    for (HMENU sub : subs)
        DestroyLocked(sub);
}

bool HasEnabledCommandLocked(HMENU h, UINT nId)
{
    ItemRef ref = FindItemLocked(h, nId, MF_BYCOMMAND);
    // Only the item's own bits count; the state of the submenu item leading to it is not
    // considered.
    return ref && !(ref->nFlags & (MF_GRAYED | MF_DISABLED));
}

} // namespace

HMENU CreateMenu() { return NewMenu(false); }
HMENU CreatePopupMenu() { return NewMenu(true); }

BOOL DestroyMenu(HMENU hMenu)
{
    auto& t = Table();
    std::lock_guard guard(t.lock);
    if (!FindLocked(hMenu))
        return FALSE;
    DestroyLocked(hMenu);
    return TRUE;
}

BOOL IsMenu(HMENU hMenu)
{
    std::lock_guard guard(Table().lock);
    return FindLocked(hMenu) != nullptr;
}

BOOL AppendMenu(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCWSTR lpNewItem)
{
    std::lock_guard guard(Table().lock);
    MenuObject* m = FindLocked(hMenu);
    MenuItem item;
    if (!m || !MakeItem(uFlags, uIDNewItem, lpNewItem, &item))
        return FALSE;
    m->items.push_back(std::move(item));
    return TRUE;
}

BOOL InsertMenu(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCWSTR lpNewItem)
{
    std::lock_guard guard(Table().lock);
    MenuObject* m = FindLocked(hMenu);
    MenuItem item;
    if (!m || !MakeItem(uFlags, uIDNewItem, lpNewItem, &item))
        return FALSE;
    if (uFlags & MF_BYPOSITION) {
        // A position past the end (such as (UINT)-1) appends.
        const std::size_t pos = uPosition < m->items.size() ? uPosition : m->items.size();
        m->items.insert(m->items.begin() + static_cast<std::ptrdiff_t>(pos), std::move(item));
        return TRUE;
    }
    // The new item goes in front of the one found, in the menu that holds it, which may be a
    // submenu of hMenu.
    ItemRef ref = FindItemLocked(hMenu, uPosition, MF_BYCOMMAND);
    if (!ref)
        return FALSE;
    ref.pMenu->items.insert(ref.pMenu->items.begin() + static_cast<std::ptrdiff_t>(ref.nIndex), std::move(item));
    return TRUE;
}

BOOL ModifyMenu(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCWSTR lpNewItem)
{
    std::lock_guard guard(Table().lock);
    ItemRef ref = FindItemLocked(hMenu, uPosition, uFlags);
    MenuItem item;
    if (!ref || !MakeItem(uFlags & ~MF_BYPOSITION, uIDNewItem, lpNewItem, &item))
        return FALSE;
    // The new item is already built here, so a failed call leaves the old submenu alive. Passing
    // the same submenu again, to change only text or flags, keeps it.
    if (ref->hSub && ref->hSub != item.hSub)
        DestroyLocked(ref->hSub);
    *ref.operator->() = std::move(item);
    return TRUE;
}

BOOL RemoveMenu(HMENU hMenu, UINT uPosition, UINT uFlags)
{
    std::lock_guard guard(Table().lock);
    ItemRef ref = FindItemLocked(hMenu, uPosition, uFlags);
    if (!ref)
        return FALSE;
    ref.pMenu->items.erase(ref.pMenu->items.begin() + static_cast<std::ptrdiff_t>(ref.nIndex));
    return TRUE;
}

BOOL DeleteMenu(HMENU hMenu, UINT uPosition, UINT uFlags)
{
    std::lock_guard guard(Table().lock);
    ItemRef ref = FindItemLocked(hMenu, uPosition, uFlags);
    if (!ref)
        return FALSE;
    // Read before the erase, after which the index stands for the following item or lies past the
    // end.
    const HMENU hSub = ref->hSub;
    ref.pMenu->items.erase(ref.pMenu->items.begin() + static_cast<std::ptrdiff_t>(ref.nIndex));
    if (hSub)
        DestroyLocked(hSub);
    return TRUE;
}

DWORD CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck)
{
    std::lock_guard guard(Table().lock);
    // uCheck does double duty: MF_BYPOSITION in it steers the lookup, MF_CHECKED gives the new
    // state.
    ItemRef ref = FindItemLocked(hMenu, uIDCheckItem, uCheck);
    if (!ref)
        return static_cast<DWORD>(-1);
    const DWORD old = ref->nFlags & MF_CHECKED;
    ref->nFlags = (ref->nFlags & ~MF_CHECKED) | (uCheck & MF_CHECKED);
    return old;
}

BOOL EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable)
{
    std::lock_guard guard(Table().lock);
    ItemRef ref = FindItemLocked(hMenu, uIDEnableItem, uEnable);
    if (!ref)
        return -1;
    const BOOL old = static_cast<BOOL>(ref->nFlags & (MF_GRAYED | MF_DISABLED));
    // Both bits are replaced together, so MF_ENABLED, which is 0, clears greyed and disabled
    // alike.
    ref->nFlags = (ref->nFlags & ~(MF_GRAYED | MF_DISABLED)) | (uEnable & (MF_GRAYED | MF_DISABLED));
    return old;
}

int GetMenuItemCount(HMENU hMenu)
{
    std::lock_guard guard(Table().lock);
    const MenuObject* m = FindLocked(hMenu);
    return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU hMenu, int nPos)
{
    std::lock_guard guard(Table().lock);
    const MenuObject* m = FindLocked(hMenu);
    if (!m || nPos < 0 || static_cast<std::size_t>(nPos) >= m->items.size())
        return static_cast<UINT>(-1);
    const MenuItem& item = m->items[static_cast<std::size_t>(nPos)];
    return item.hSub ? static_cast<UINT>(-1) : static_cast<UINT>(item.nId);
}

int GetMenuString(HMENU hMenu, UINT uIDItem, LPWSTR lpString, int cchMax, UINT flags)
{
    std::lock_guard guard(Table().lock);
    ItemRef ref = FindItemLocked(hMenu, uIDItem, flags);
    if (!ref)
        return 0;
    const std::wstring& text = ref->strText;
    // Without a buffer the answer is the full text length, terminator not counted, so a caller can
    // size one.
    if (!lpString || cchMax <= 0)
        return static_cast<int>(text.size());
    // One place is kept for the terminator, which copy does not write: "Open" with cchMax 4 gives
    // "Ope" and answers 3.
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(cchMax - 1), text.size());
    text.copy(lpString, n);
    lpString[n] = 0;
    return static_cast<int>(n);
}

UINT GetMenuState(HMENU hMenu, UINT uId, UINT uFlags)
{
    std::lock_guard guard(Table().lock);
    ItemRef ref = FindItemLocked(hMenu, uId, uFlags);
    if (!ref)
        return static_cast<UINT>(-1);
    // For a submenu the item count sits above the low byte of flags: three items under a greyed
    // entry give 0x300 | 0x01 | 0x10 = 0x311. A plain item has a null hSub, which finds no menu,
    // and answers its stored flags.
    if (const MenuObject* sub = FindLocked(ref->hSub))
        return (static_cast<UINT>(sub->items.size()) << 8) | (ref->nFlags & 0xFF) | MF_POPUP;
    return ref->nFlags;
}

HMENU GetSubMenu(HMENU hMenu, int nPos)
{
    std::lock_guard guard(Table().lock);
    const MenuObject* m = FindLocked(hMenu);
    if (!m || nPos < 0 || static_cast<std::size_t>(nPos) >= m->items.size())
        return nullptr;
    return m->items[static_cast<std::size_t>(nPos)].hSub;
}

HMENU GetSystemMenu(HWND hWnd, BOOL bRevert)
{
    using namespace plat::detail;
    HMENU hOld = nullptr;
    {
        std::lock_guard guard(GetCore().lock);
        // The handle's type picks the overload: an HWND goes to the window core's lookup, an HMENU
        // to the one above.
        WindowObject* w = FindLocked(hWnd);
        if (!w)
            return nullptr;
        if (!bRevert && w->hSysMenu)
            return w->hSysMenu;
        // Detached under the window lock but destroyed after it is released. Without bRevert this
        // point is reached only when the window has no menu yet, so hOld is then null.
        hOld = w->hSysMenu;
        w->hSysMenu = nullptr;
    }
    if (hOld)
        DestroyMenu(hOld);
    if (bRevert)
        return nullptr;
    HMENU h = CreatePopupMenu();
    AppendMenu(h, MF_STRING, SC_RESTORE, L"还原(&R)");
    AppendMenu(h, MF_STRING, SC_MOVE, L"移动(&M)");
    AppendMenu(h, MF_STRING, SC_SIZE, L"大小(&S)");
    AppendMenu(h, MF_STRING, SC_MINIMIZE, L"最小化(&N)");
    AppendMenu(h, MF_STRING, SC_MAXIMIZE, L"最大化(&X)");
    AppendMenu(h, MF_SEPARATOR, 0, nullptr);
    AppendMenu(h, MF_STRING, SC_CLOSE, L"关闭(&C)\tAlt+F4");
    std::lock_guard guard(GetCore().lock);
    // The window is looked up again because the lock was released while the menu was built and the
    // window may have gone meanwhile; the new menu then has no owner and is destroyed.
    WindowObject* w = FindLocked(hWnd);
    if (!w) {
        // Takes the table's lock while the window lock is held. That fixes the order of the two:
        // code holding the table's lock must not go on to take the window lock.
        DestroyMenu(h);
        return nullptr;
    }
    w->hSysMenu = h;
    return h;
}

namespace plat {

ULONG_PTR GetMenuItemData(HMENU hMenu, int nPos)
{
    std::lock_guard guard(Table().lock);
    // A negative position becomes a huge unsigned one, fails the range check and so answers 0.
    ItemRef ref = FindItemLocked(hMenu, static_cast<UINT>(nPos), MF_BYPOSITION);
    return ref ? ref->nData : 0;
}

bool MenuHasEnabledCommand(HMENU hMenu, UINT nId)
{
    std::lock_guard guard(Table().lock);
    return HasEnabledCommandLocked(hMenu, nId);
}

} // namespace plat
