// The pop-up menu's windows.
//
// Each open level (the menu and the submenus opened from it) is a topmost pop-up window of class
// "#32768". The first one holds the mouse capture for the whole menu, so every mouse event comes
// to it; it finds the level under the point. The pointer highlights items and opens submenus; a
// release of the left button (or, with TPM_RIGHTBUTTON, the right one) over an enabled command
// chooses it (once the pointer moved or a button went down in the menu, so that the release of
// the click that opened the menu chooses nothing); a press outside every level cancels. The menu
// takes every key while it is open: Up and Down move the highlight, Right or Enter open a
// submenu, Left and Esc close the last level (Esc at the first level cancels), Enter chooses.
// Items with MF_OWNERDRAW are measured and drawn by the menu's owner (WM_MEASUREITEM,
// WM_DRAWITEM with ODT_MENU).
#include "platform/wnd/MenuWindow.h"

#include "platform/gdi/GdiApi.h"
#include "platform/wnd/InputState.h"
#include "platform/wnd/Menu.h"
#include "platform/wnd/ModalLoop.h"
#include "platform/wnd/SysColors.h"

#include <algorithm>
#include <string>
#include <vector>

namespace plat::detail {
namespace {

constexpr LPCWSTR kMenuClass = L"#32768";
constexpr int kCheckColumn = 22;   // the check mark's column at an item's left
constexpr int kArrowColumn = 18;   // the submenu arrow's column at its right
constexpr int kItemHeight = 22;
constexpr int kSeparatorHeight = 7;
constexpr int kBorder = 2;

struct Item {
    UINT nFlags = 0;
    UINT nId = 0;
    HMENU hSub = nullptr;
    std::wstring strText;   // before a tab
    std::wstring strAccel;  // after it
    RECT rc{};              // client coordinates of the level's window
    bool bBarBefore = false; // a column break with a dividing line starts here
    ULONG_PTR nData = 0;    // an owner-drawn item's data
};

struct Level {
    HMENU hMenu = nullptr;
    HWND hWnd = nullptr;
    std::vector<Item> items;
    int nHot = -1;
};

struct Tracker {
    HWND hOwner = nullptr;
    UINT uFlags = 0;
    std::vector<Level> levels;
    bool bEnded = false;
    bool bArmed = false;
    UINT nChosen = 0;
    POINT ptLast{-100000, -100000};
};

thread_local Tracker* t_pTracker = nullptr;

bool IsSeparator(const Item& it) { return (it.nFlags & MF_SEPARATOR) != 0; }
bool IsEnabled(const Item& it) { return !(it.nFlags & (MF_GRAYED | MF_DISABLED)); }
bool IsOwnerDrawn(const Item& it) { return (it.nFlags & MF_OWNERDRAW) != 0; }

HFONT MenuFont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

std::vector<Item> ReadItems(HMENU hMenu)
{
    std::vector<Item> items;
    const int n = GetMenuItemCount(hMenu);
    for (int i = 0; i < n; ++i) {
        Item it;
        it.hSub = GetSubMenu(hMenu, i);
        const UINT state = GetMenuState(hMenu, static_cast<UINT>(i), MF_BYPOSITION);
        it.nFlags = it.hSub ? ((state & 0xFF) | MF_POPUP) : state;
        it.nId = it.hSub ? 0 : GetMenuItemID(hMenu, i);
        if (IsOwnerDrawn(it)) {
            it.nData = plat::GetMenuItemData(hMenu, i);
            items.push_back(std::move(it));
            continue;
        }
        wchar_t text[256] = {0};
        GetMenuString(hMenu, static_cast<UINT>(i), text, 256, MF_BYPOSITION);
        const std::wstring all = text;
        const auto tab = all.find(L'\t');
        it.strText = all.substr(0, tab);
        if (tab != std::wstring::npos)
            it.strAccel = all.substr(tab + 1);
        items.push_back(std::move(it));
    }
    return items;
}

// Lays the items out in columns (a break starts a new one) and answers the window's size; the
// owner measures its own items.
SIZE Layout(std::vector<Item>& items, HWND hOwner)
{
    HDC hdc = GetDC(nullptr);
    HGDIOBJ hOld = SelectObject(hdc, MenuFont());
    auto width = [&](const std::wstring& s) {
        SIZE sz{0, 0};
        RECT rc{0, 0, 0, 0};
        DrawTextW(hdc, s.c_str(), -1, &rc, DT_CALCRECT | DT_SINGLELINE);
        sz.cx = rc.right - rc.left;
        return static_cast<int>(sz.cx);
    };
    int x = kBorder, y = kBorder, nMaxBottom = kBorder;
    std::size_t nColumnStart = 0;
    int nColumnWidth = 0;
    auto closeColumn = [&](std::size_t end) {
        for (std::size_t i = nColumnStart; i < end; ++i) {
            items[i].rc.left = x;
            items[i].rc.right = x + nColumnWidth;
        }
        x += nColumnWidth;
    };
    for (std::size_t i = 0; i < items.size(); ++i) {
        Item& it = items[i];
        if (i > 0 && (it.nFlags & (MF_MENUBREAK | MF_MENUBARBREAK))) {
            closeColumn(i);
            it.bBarBefore = (it.nFlags & MF_MENUBARBREAK) != 0;
            if (it.bBarBefore)
                x += 2;
            nColumnStart = i;
            nColumnWidth = 0;
            y = kBorder;
        }
        int h = IsSeparator(it) ? kSeparatorHeight : kItemHeight;
        if (IsOwnerDrawn(it)) {
            MEASUREITEMSTRUCT mis{ODT_MENU, 0, it.nId, 80, static_cast<UINT>(kItemHeight), it.nData};
            SendMessage(hOwner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
            h = static_cast<int>(mis.itemHeight);
            // The menu keeps the check mark's column left of what the owner draws.
            nColumnWidth = std::max(nColumnWidth, static_cast<int>(mis.itemWidth) + kCheckColumn);
        }
        it.rc.top = y;
        it.rc.bottom = y + h;
        y += h;
        nMaxBottom = std::max(nMaxBottom, y);
        if (!IsSeparator(it) && !IsOwnerDrawn(it)) {
            int w = kCheckColumn + width(it.strText) + kArrowColumn;
            if (!it.strAccel.empty())
                w += 16 + width(it.strAccel);
            nColumnWidth = std::max(nColumnWidth, w);
        }
    }
    nColumnWidth = std::max(nColumnWidth, 60);
    closeColumn(items.size());
    SelectObject(hdc, hOld);
    ReleaseDC(nullptr, hdc);
    return SIZE{x + kBorder, nMaxBottom + kBorder};
}

void DrawCheck(HDC hdc, const RECT& rc, COLORREF clr)
{
    HPEN hPen = CreatePen(PS_SOLID, 2, clr);
    HGDIOBJ hOld = SelectObject(hdc, hPen);
    const int cx = rc.left + kCheckColumn / 2, cy = (rc.top + rc.bottom) / 2;
    MoveToEx(hdc, cx - 4, cy, nullptr);
    LineTo(hdc, cx - 1, cy + 3);
    LineTo(hdc, cx + 4, cy - 3);
    SelectObject(hdc, hOld);
    DeleteObject(hPen);
}

void DrawArrow(HDC hdc, const RECT& rc, COLORREF clr)
{
    const int x = rc.right - kArrowColumn / 2 - 2, cy = (rc.top + rc.bottom) / 2;
    const POINT pts[3] = {{x, cy - 4}, {x + 4, cy}, {x, cy + 4}};
    HBRUSH hBrush = CreateSolidBrush(clr);
    HPEN hPen = CreatePen(PS_SOLID, 1, clr);
    HGDIOBJ hOldBrush = SelectObject(hdc, hBrush), hOldPen = SelectObject(hdc, hPen);
    Polygon(hdc, pts, 3);
    SelectObject(hdc, hOldBrush);
    SelectObject(hdc, hOldPen);
    DeleteObject(hBrush);
    DeleteObject(hPen);
}

void Paint(HWND hWnd, const Level& level, HWND hOwner)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hWnd, &ps);
    RECT rcAll;
    GetClientRect(hWnd, &rcAll);
    FillSolidRect(hdc, rcAll, GetSysColor(COLOR_MENU));
    Draw3dRect(hdc, rcAll, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DSHADOW));
    HGDIOBJ hOldFont = SelectObject(hdc, MenuFont());
    SetBkMode(hdc, TRANSPARENT);
    for (std::size_t i = 0; i < level.items.size(); ++i) {
        const Item& it = level.items[i];
        if (it.bBarBefore)
            FillSolidRect(hdc, RECT{it.rc.left - 2, kBorder + 2, it.rc.left - 1, rcAll.bottom - kBorder - 2},
                          GetSysColor(COLOR_3DSHADOW));
        if (IsSeparator(it)) {
            const int y = (it.rc.top + it.rc.bottom) / 2;
            FillSolidRect(hdc, RECT{it.rc.left + 2, y, it.rc.right - 2, y + 1}, GetSysColor(COLOR_3DSHADOW));
            continue;
        }
        const bool bHot = static_cast<int>(i) == level.nHot;
        if (IsOwnerDrawn(it)) {
            const UINT nState = (bHot ? ODS_SELECTED : 0u) | (IsEnabled(it) ? 0u : ODS_GRAYED) |
                                ((it.nFlags & MF_CHECKED) ? ODS_CHECKED : 0u);
            DRAWITEMSTRUCT dis{ODT_MENU, 0, it.nId, ODA_DRAWENTIRE, nState, reinterpret_cast<HWND>(level.hMenu), hdc, it.rc, it.nData};
            SendMessage(hOwner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
            continue;
        }
        if (bHot)
            FillSolidRect(hdc, it.rc, GetSysColor(COLOR_HIGHLIGHT));
        const COLORREF clrText = !IsEnabled(it) ? GetSysColor(COLOR_GRAYTEXT)
                                 : bHot         ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                                : GetSysColor(COLOR_MENUTEXT);
        SetTextColor(hdc, clrText);
        if (it.nFlags & MF_CHECKED)
            DrawCheck(hdc, it.rc, clrText);
        RECT rcText{it.rc.left + kCheckColumn, it.rc.top, it.rc.right - kArrowColumn, it.rc.bottom};
        DrawTextW(hdc, it.strText.c_str(), -1, &rcText, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
        if (!it.strAccel.empty())
            DrawTextW(hdc, it.strAccel.c_str(), -1, &rcText, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
        if (it.hSub)
            DrawArrow(hdc, it.rc, clrText);
    }
    SelectObject(hdc, hOldFont);
    EndPaint(hWnd, &ps);
}

Level* LevelOf(HWND hWnd)
{
    if (!t_pTracker)
        return nullptr;
    for (Level& l : t_pTracker->levels)
        if (l.hWnd == hWnd)
            return &l;
    return nullptr;
}

void CloseLevelsAfter(std::size_t nKeep)
{
    Tracker& t = *t_pTracker;
    while (t.levels.size() > nKeep) {
        const HWND h = t.levels.back().hWnd;
        t.levels.pop_back();
        DestroyWindow(h);
    }
}

void SetHot(std::size_t nLevel, int nHot)
{
    Level& l = t_pTracker->levels[nLevel];
    if (l.nHot == nHot)
        return;
    l.nHot = nHot;
    InvalidateRect(l.hWnd, nullptr, FALSE);
}

HWND CreateLevelWindow(HMENU hMenu, int x, int y, UINT uFlags, bool bSubmenu, const RECT* prcItem);

// Opens the submenu of the highlighted item of level n, closing what was open after that level.
void OpenSubmenu(std::size_t n)
{
    Tracker& t = *t_pTracker;
    CloseLevelsAfter(n + 1);
    Level& l = t.levels[n];
    if (l.nHot < 0)
        return;
    const Item& it = l.items[static_cast<std::size_t>(l.nHot)];
    if (!it.hSub || !IsEnabled(it))
        return;
    SendMessage(t.hOwner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(it.hSub), MAKELPARAM(l.nHot, FALSE));
    RECT rcItem = it.rc;
    MapWindowPoints(l.hWnd, nullptr, reinterpret_cast<POINT*>(&rcItem), 2);
    CreateLevelWindow(it.hSub, rcItem.right, rcItem.top - kBorder, 0, true, &rcItem);
}

void Choose(const Item& it)
{
    if (it.hSub || IsSeparator(it) || !IsEnabled(it))
        return;
    t_pTracker->nChosen = it.nId;
    t_pTracker->bEnded = true;
}

// The level and item under a screen point: the last level whose window holds it.
bool Locate(POINT ptScreen, std::size_t* pLevel, int* pItem)
{
    Tracker& t = *t_pTracker;
    for (std::size_t n = t.levels.size(); n-- > 0;) {
        RECT rc;
        GetWindowRect(t.levels[n].hWnd, &rc);
        if (!PtInRect(&rc, ptScreen))
            continue;
        *pLevel = n;
        *pItem = -1;
        POINT pt = ptScreen;
        ScreenToClient(t.levels[n].hWnd, &pt);
        const auto& items = t.levels[n].items;
        for (std::size_t i = 0; i < items.size(); ++i)
            if (PtInRect(&items[i].rc, pt) && !IsSeparator(items[i]))
                *pItem = static_cast<int>(i);
        return true;
    }
    return false;
}

void OnMouse(UINT nMsg, POINT ptScreen)
{
    Tracker& t = *t_pTracker;
    std::size_t nLevel = 0;
    int nItem = -1;
    const bool bInside = Locate(ptScreen, &nLevel, &nItem);
    const bool bMoved = ptScreen.x != t.ptLast.x || ptScreen.y != t.ptLast.y;
    const bool bFirst = t.ptLast.x == -100000;
    t.ptLast = ptScreen;
    switch (nMsg) {
    case WM_MOUSEMOVE:
        if (!bFirst && bMoved)
            t.bArmed = true;
        if (!bInside)
            return;
        if (nItem < 0)
            return;
        SetHot(nLevel, nItem);
        if (t.levels[nLevel].items[static_cast<std::size_t>(nItem)].hSub) {
            if (t.levels.size() <= nLevel + 1 || t.levels[nLevel + 1].hMenu != t.levels[nLevel].items[static_cast<std::size_t>(nItem)].hSub)
                OpenSubmenu(nLevel);
        } else {
            CloseLevelsAfter(nLevel + 1);
        }
        return;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
        if (!bInside) {
            t.bEnded = true; // a press outside the menu cancels it
            return;
        }
        t.bArmed = true;
        if (nItem >= 0) {
            SetHot(nLevel, nItem);
            if (t.levels[nLevel].items[static_cast<std::size_t>(nItem)].hSub)
                OpenSubmenu(nLevel);
        }
        return;
    case WM_RBUTTONUP:
        if (!(t.uFlags & TPM_RIGHTBUTTON))
            return;
        [[fallthrough]];
    case WM_LBUTTONUP:
        if (t.bArmed && bInside && nItem >= 0)
            Choose(t.levels[nLevel].items[static_cast<std::size_t>(nItem)]);
        return;
    default: return;
    }
}

// The next item that is no separator, from nFrom (-1: from the start or the end) in nStep's way.
int NextItem(const Level& l, int nFrom, int nStep)
{
    const int n = static_cast<int>(l.items.size());
    int i = nFrom;
    for (int k = 0; k < n; ++k) {
        i = i < 0 ? (nStep > 0 ? 0 : n - 1) : (i + nStep + n) % n;
        if (!IsSeparator(l.items[static_cast<std::size_t>(i)]))
            return i;
    }
    return -1;
}

void OnKey(UINT vk)
{
    Tracker& t = *t_pTracker;
    const std::size_t n = t.levels.size() - 1;
    Level& l = t.levels[n];
    switch (vk) {
    case VK_DOWN: SetHot(n, NextItem(l, l.nHot, 1)); break;
    case VK_UP: SetHot(n, NextItem(l, l.nHot, -1)); break;
    case VK_RIGHT:
        if (l.nHot >= 0 && l.items[static_cast<std::size_t>(l.nHot)].hSub) {
            OpenSubmenu(n);
            if (t.levels.size() > n + 1)
                SetHot(n + 1, NextItem(t.levels[n + 1], -1, 1));
        }
        break;
    case VK_LEFT:
        if (n > 0)
            CloseLevelsAfter(n);
        break;
    case VK_ESCAPE:
        if (n > 0)
            CloseLevelsAfter(n);
        else
            t.bEnded = true;
        break;
    case VK_RETURN:
        if (l.nHot < 0)
            break;
        if (l.items[static_cast<std::size_t>(l.nHot)].hSub) {
            OpenSubmenu(n);
            if (t.levels.size() > n + 1)
                SetHot(n + 1, NextItem(t.levels[n + 1], -1, 1));
        } else {
            Choose(l.items[static_cast<std::size_t>(l.nHot)]);
        }
        break;
    default: break;
    }
}

} // namespace

LRESULT MenuClassProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    switch (nMsg) {
    case WM_PAINT:
        if (const Level* l = LevelOf(hWnd)) {
            Paint(hWnd, *l, t_pTracker->hOwner);
            return 0;
        }
        break;
    case WM_ERASEBKGND: return TRUE;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
        if (t_pTracker) {
            POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            ClientToScreen(hWnd, &pt);
            OnMouse(nMsg, pt);
        }
        return 0;
    case WM_CAPTURECHANGED:
        // Another window took the mouse: the menu closes, as it does on Windows.
        if (t_pTracker && !t_pTracker->levels.empty() && hWnd == t_pTracker->levels.front().hWnd &&
            reinterpret_cast<HWND>(lParam) != hWnd)
            t_pTracker->bEnded = true;
        return 0;
    default: break;
    }
    return DefWindowProc(hWnd, nMsg, wParam, lParam);
}

namespace {

// Creates the window of one level at a screen point and puts it inside the work area; a submenu
// that would leave it on the right opens to the left of its item.
HWND CreateLevelWindow(HMENU hMenu, int x, int y, UINT uFlags, bool bSubmenu, const RECT* prcItem)
{
    Level level;
    level.hMenu = hMenu;
    level.items = ReadItems(hMenu);
    const SIZE sz = Layout(level.items, t_pTracker->hOwner);
    if (!bSubmenu) {
        if (uFlags & TPM_RIGHTALIGN)
            x -= sz.cx;
        else if (uFlags & TPM_CENTERALIGN)
            x -= sz.cx / 2;
        if (uFlags & TPM_BOTTOMALIGN)
            y -= sz.cy;
        else if (uFlags & TPM_VCENTERALIGN)
            y -= sz.cy / 2;
    }
    RECT rcWork;
    SystemParametersInfo(SPI_GETWORKAREA, 0, &rcWork, 0);
    if (x + sz.cx > rcWork.right)
        x = bSubmenu && prcItem ? prcItem->left - sz.cx : rcWork.right - sz.cx;
    if (y + sz.cy > rcWork.bottom)
        y = rcWork.bottom - sz.cy;
    x = std::max<int>(x, rcWork.left);
    y = std::max<int>(y, rcWork.top);
    level.hWnd = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kMenuClass, L"", WS_POPUP, x, y, sz.cx, sz.cy,
                                GetAncestor(t_pTracker->hOwner, GA_ROOT), nullptr, nullptr, nullptr);
    if (!level.hWnd)
        return nullptr;
    t_pTracker->levels.push_back(std::move(level));
    const HWND hWnd = t_pTracker->levels.back().hWnd;
    ShowWindow(hWnd, SW_SHOWNOACTIVATE);
    return hWnd;
}

} // namespace

UINT RunMenuWindows(HMENU hMenu, UINT uFlags, int x, int y, HWND hOwner)
{
    Tracker tracker;
    tracker.hOwner = hOwner;
    tracker.uFlags = uFlags;
    Tracker* pOuter = t_pTracker;
    t_pTracker = &tracker;
    const HWND hRoot = CreateLevelWindow(hMenu, x, y, uFlags, false, nullptr);
    if (hRoot) {
        SetCapture(hRoot);
        KeyGrab outerKeys = SetKeyGrab([&tracker](UINT nMsg, WPARAM wParam) {
            if ((nMsg == WM_KEYDOWN || nMsg == WM_SYSKEYDOWN) && !tracker.bEnded && !tracker.levels.empty())
                OnKey(static_cast<UINT>(wParam));
            return true; // no key reaches a window while the menu is open
        });
        RunModalLoop([&] { return tracker.bEnded || !IsWindow(hRoot); });
        tracker.bEnded = true;
        SetKeyGrab(std::move(outerKeys));
        if (GetCapture() == hRoot)
            ReleaseCapture();
        CloseLevelsAfter(0);
    }
    t_pTracker = pOuter;
    return tracker.nChosen;
}

std::vector<std::vector<OpenMenuItem>> OpenMenuLevels()
{
    std::vector<std::vector<OpenMenuItem>> levels;
    if (!t_pTracker || t_pTracker->bEnded)
        return levels;
    for (const Level& l : t_pTracker->levels) {
        std::vector<OpenMenuItem>& items = levels.emplace_back();
        for (const Item& it : l.items) {
            OpenMenuItem item;
            item.nId = it.hSub || IsSeparator(it) ? 0 : it.nId;
            item.strText = it.strText;
            item.bSubmenu = it.hSub != nullptr;
            item.bSeparator = IsSeparator(it);
            item.bChecked = (it.nFlags & MF_CHECKED) != 0;
            item.bGreyed = !IsEnabled(it);
            item.rcScreen = it.rc;
            MapWindowPoints(l.hWnd, nullptr, reinterpret_cast<POINT*>(&item.rcScreen), 2);
            items.push_back(std::move(item));
        }
    }
    return levels;
}

bool CancelMenuWindows()
{
    if (!t_pTracker || t_pTracker->bEnded)
        return false;
    t_pTracker->bEnded = true;
    return true;
}

} // namespace plat::detail
