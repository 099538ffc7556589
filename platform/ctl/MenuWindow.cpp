// The pop-up menu on the screen, for a TrackPopupMenu that no modal hook answers: a raised box of
// items (check marks, greyed items, separators, column breaks, submenus that open to the side),
// chosen with the mouse or the keys. The menu holds the mouse and the keyboard while it is open;
// a click elsewhere or Esc closes it choosing nothing.
#include "platform/ctl/MenuWindow.h"

#include "platform/ctl/Control.h"
#include "platform/ctl/PaintHelpers.h"
#include "platform/wnd/InputState.h"
#include "platform/wnd/Menu.h"
#include "platform/wnd/ModalLoop.h"

#include <algorithm>
#include <cwchar>
#include <vector>

namespace plat::ctl {
namespace {

constexpr wchar_t kMenuClass[] = L"#32768";
constexpr int kGutter = 20;      // check marks on the left, arrows on the right
constexpr int kSeparator = 8;
constexpr int kBorder = 3;

// One row of a menu as Layout measured it. rc is in client coordinates of its menu window, so
// painting and hit testing both use it directly.
struct ItemBox {
    RECT rc{0, 0, 0, 0};
    UINT nState = 0;
    // Stays 0 for an item with a submenu; such an item opens its submenu and does not end the
    // menu.
    UINT nId = 0;
    HMENU hSub = nullptr;
    std::wstring strText;  // before the tab
    std::wstring strAccel; // after it
    bool bSeparator = false;
    bool bOwnerDraw = false;
    ULONG_PTR nData = 0;
};

// One open menu window. Levels are stacked: index 0 is the root menu and each further one is the
// submenu opened from the level before it.
struct Level {
    HMENU hMenu = nullptr;
    HWND hWnd = nullptr;
    // Index into items of the highlighted row, or -1 while nothing is highlighted.
    int nHot = -1;
    std::vector<ItemBox> items;
};

// Runs one pop-up from opening to result. Run opens the root level and waits in a modal loop; the
// grabs feed OnMouse and OnKey, which move the highlight, push or pop levels, and call Finish to
// end the loop. Opening a level can reallocate m_levels, so a Level reference taken earlier must
// not be used after OpenSub or Open.
class MenuSession {
public:
    MenuSession(HWND hOwner, UINT nFlags) : m_hOwner(hOwner), m_nFlags(nFlags) {}
    UINT Run(HMENU hMenu, int x, int y);
    Level* LevelOf(HWND hWnd);
    void Paint(HWND hWnd);
    void OnMouse(UINT nMsg, POINT ptScreen);

private:
    bool Open(HMENU hMenu, int x, int y, const RECT* prcAvoid);
    void Layout(Level& level, SIZE* pSize);
    void CloseFrom(std::size_t nLevel);
    void Finish(UINT nCmd);
    void SetHot(std::size_t nLevel, int nItem);
    void OpenSub(std::size_t nLevel);
    bool Choose(std::size_t nLevel, int nItem);
    bool OnKey(UINT nMsg, WPARAM wParam);
    int NextSelectable(const Level& level, int nFrom, int nDir) const;

    HWND m_hOwner;
    UINT m_nFlags;
    std::vector<Level> m_levels;
    // Set by Finish alone, so Run can tell a decided menu from a loop that ended for another
    // reason.
    bool m_bDone = false;
    UINT m_nCmd = 0;
};

// The window procedure gets just a window handle, so it reaches the running session through this
// pointer.
thread_local MenuSession* t_session = nullptr;

// Greyed items count as selectable: they can be highlighted, but Choose and OpenSub refuse them
// through Enabled.
bool Selectable(const ItemBox& item) { return !item.bSeparator; }
bool Enabled(const ItemBox& item) { return !(item.nState & (MF_GRAYED | MF_DISABLED)); }

// Measures the items and places them top to bottom in columns. pSize receives the client size with
// the border on all sides. With a line height of 20, two text items around a separator end at y =
// 3 + 20 + 8 + 20 = 51, which gives a height of 54.
void MenuSession::Layout(Level& level, SIZE* pSize)
{
    level.items.clear();
    const HFONT hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    const int lineHeight = LineHeight(hFont) + 6;
    const int n = ::GetMenuItemCount(level.hMenu);
    int x = kBorder, y = kBorder, columnWidth = 0, height = 0;
    std::vector<std::size_t> column;
    // A column's width is known only after its last item, so right edges are filled in here. Items
    // 90 and 120 wide in the first column both span x = 3 to 123, and the next column starts at
    // 123.
    auto closeColumn = [&]() {
        for (std::size_t i : column)
            level.items[i].rc.right = level.items[i].rc.left + columnWidth;
        x += columnWidth;
        column.clear();
        columnWidth = 0;
    };
    for (int i = 0; i < n; ++i) {
        ItemBox item;
        item.nState = ::GetMenuState(level.hMenu, static_cast<UINT>(i), MF_BYPOSITION);
        item.hSub = ::GetSubMenu(level.hMenu, i);
        item.nId = item.hSub ? 0 : ::GetMenuItemID(level.hMenu, i);
        item.bSeparator = (item.nState & MF_SEPARATOR) != 0;
        item.bOwnerDraw = (item.nState & MF_OWNERDRAW) != 0;
        item.nData = plat::GetMenuItemData(level.hMenu, i);
        int width = 0, h = item.bSeparator ? kSeparator : lineHeight;
        if (item.bOwnerDraw) {
            // The 80 and the line height are starting values, which stand if the owner leaves the
            // message unanswered.
            MEASUREITEMSTRUCT mis{ODT_MENU, 0, item.nId, 80, static_cast<UINT>(lineHeight), item.nData};
            ::SendMessage(m_hOwner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
            width = static_cast<int>(mis.itemWidth) + kGutter;
            h = static_cast<int>(mis.itemHeight);
        } else if (!item.bSeparator) {
            wchar_t buffer[256] = {};
            ::GetMenuString(level.hMenu, static_cast<UINT>(i), buffer, 256, MF_BYPOSITION);
            std::wstring text = buffer;
            const auto tab = text.find(L'\t');
            // Without a tab, tab is npos and substr takes the whole text.
            item.strText = text.substr(0, tab);
            if (tab != std::wstring::npos)
                item.strAccel = text.substr(tab + 1);
            RECT calc{0, 0, 0, 0};
            const HDC hdc = ::CreateCompatibleDC(nullptr);
            const HGDIOBJ old = ::SelectObject(hdc, hFont);
            ::DrawTextW(hdc, item.strText.c_str(), static_cast<int>(item.strText.size()), &calc, DT_SINGLELINE | DT_CALCRECT);
            ::SelectObject(hdc, old);
            ::DeleteDC(hdc);
            // A gutter on each side, the label, and 16 pixels between label and accelerator: a
            // label of 60 and an accelerator of 40 give 40 + 60 + 56 = 156.
            width = 2 * kGutter + calc.right + (item.strAccel.empty() ? 0 : TextWidth(hFont, item.strAccel) + 16);
        }
        // A break on the very first item is ignored, since there is no column to close yet.
        if ((item.nState & (MF_MENUBREAK | MF_MENUBARBREAK)) && !column.empty()) {
            closeColumn();
            height = std::max(height, y);
            y = kBorder;
        }
        item.rc = RECT{x, y, x, y + h};
        y += h;
        columnWidth = std::max(columnWidth, width);
        // Indexes are kept, not pointers, because items may reallocate as it grows. The size
        // before the push is this item's index.
        column.push_back(level.items.size());
        level.items.push_back(std::move(item));
    }
    columnWidth = std::max(columnWidth, 80);
    closeColumn();
    height = std::max(height, y);
    if (pSize)
        *pSize = SIZE{x + kBorder, height + kBorder};
}

// Builds one level and pushes it only once its window exists, so a false return leaves m_levels as
// it was. For a submenu prcAvoid is the parent item in screen coordinates; for the root it is
// null. The owner gets WM_INITMENUPOPUP before Layout, so changes it makes to the menu are
// measured.
bool MenuSession::Open(HMENU hMenu, int x, int y, const RECT* prcAvoid)
{
    Level level;
    level.hMenu = hMenu;
    SIZE size;
    ::SendMessage(m_hOwner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hMenu), MAKELPARAM(m_levels.size(), FALSE));
    Layout(level, &size);
    if (level.items.empty())
        return false;
    const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
    // The alignment flags apply to the root alone; submenus are placed beside their parent item.
    if (m_levels.empty()) {
        if (m_nFlags & TPM_RIGHTALIGN)
            x -= size.cx;
        else if (m_nFlags & TPM_CENTERALIGN)
            x -= size.cx / 2;
        if (m_nFlags & TPM_BOTTOMALIGN)
            y -= size.cy;
        else if (m_nFlags & TPM_VCENTERALIGN)
            y -= size.cy / 2;
    } else if (prcAvoid && x + size.cx > cx) {
        // On a screen 1920 wide, a parent item from 1600 to 1750 asks for x = 1748; a submenu 200
        // wide would end at 1948, so it moves to 1600 - 200 = 1400.
        x = prcAvoid->left - size.cx; // no room to the right: the submenu opens to the left
    }
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow. A
    // menu larger than the screen starts at 0.
    x = std::clamp(x, 0, std::max(0, cx - static_cast<int>(size.cx)));
    y = std::clamp(y, 0, std::max(0, cy - static_cast<int>(size.cy)));
    level.hWnd = ::CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kMenuClass, L"", WS_POPUP, x, y, size.cx, size.cy,
                                  ::GetAncestor(m_hOwner, GA_ROOT), nullptr, nullptr, nullptr);
    if (!level.hWnd)
        return false;
    m_levels.push_back(std::move(level));
    ::ShowWindow(m_levels.back().hWnd, SW_SHOWNA);
    return true;
}

// Closes level nLevel and everything deeper, deepest first; 0 closes the whole menu.
void MenuSession::CloseFrom(std::size_t nLevel)
{
    while (m_levels.size() > nLevel) {
        const HWND h = m_levels.back().hWnd;
        // The level leaves the list before its window is destroyed, so messages sent during the
        // destruction no longer find it through LevelOf.
        m_levels.pop_back();
        ::DestroyWindow(h);
    }
}

// Only records the result; the windows stay open until Run leaves its loop and closes them. An
// nCmd of 0 means nothing was chosen.
void MenuSession::Finish(UINT nCmd)
{
    m_nCmd = nCmd;
    m_bDone = true;
    ::PostMessage(nullptr, WM_NULL, 0, 0); // wakes the loop
}

Level* MenuSession::LevelOf(HWND hWnd)
{
    for (Level& l : m_levels)
        if (l.hWnd == hWnd)
            return &l;
    return nullptr;
}

void MenuSession::SetHot(std::size_t nLevel, int nItem)
{
    Level& l = m_levels[nLevel];
    // Mouse moves within the same item end here and cause no repaint.
    if (l.nHot == nItem)
        return;
    l.nHot = nItem;
    ::InvalidateRect(l.hWnd, nullptr, FALSE);
}

// Opens the submenu of the highlighted item, so callers set the highlight first. Does nothing for
// no highlight, a plain item or a disabled one.
void MenuSession::OpenSub(std::size_t nLevel)
{
    Level& l = m_levels[nLevel];
    if (l.nHot < 0)
        return;
    const ItemBox item = l.items[static_cast<std::size_t>(l.nHot)];
    if (!item.hSub || !Enabled(item))
        return;
    // The submenu is already showing; reopening it on every mouse move would destroy and recreate
    // its window.
    if (m_levels.size() > nLevel + 1 && m_levels[nLevel + 1].hMenu == item.hSub)
        return;
    CloseFrom(nLevel + 1);
    RECT rc = item.rc;
    ::MapWindowPoints(l.hWnd, nullptr, reinterpret_cast<LPPOINT>(&rc), 2);
    // The submenu overlaps its parent item by 2 pixels, and lifting it by kBorder puts its first
    // row level with that item. l may dangle after this call.
    Open(item.hSub, rc.right - 2, rc.top - kBorder, &rc);
}

// Acts on a click or on Enter or Space. Returns false, leaving the menu open, for separators and
// disabled items.
bool MenuSession::Choose(std::size_t nLevel, int nItem)
{
    const ItemBox& item = m_levels[nLevel].items[static_cast<std::size_t>(nItem)];
    if (!Selectable(item) || !Enabled(item))
        return false;
    if (item.hSub) {
        // OpenSub works from the highlight, so it must point at this item first.
        SetHot(nLevel, nItem);
        OpenSub(nLevel);
        return true;
    }
    Finish(item.nId);
    return true;
}

// Steps from nFrom in direction nDir (1 or -1), wrapping round and skipping separators. Returns -1
// for an empty menu or one with separators only. The last step comes back to nFrom, so a lone
// selectable item finds itself.
int MenuSession::NextSelectable(const Level& level, int nFrom, int nDir) const
{
    const int n = static_cast<int>(level.items.size());
    for (int step = 1; step <= n; ++step) {
        // Adding n * 2 keeps the left side of % from going negative. With n = 3, going up from 0
        // gives (0 - 1 + 6) % 3 = 2. With no highlight, down starts at -1 and reaches 0, while up
        // starts at n and reaches n - 1.
        const int i = ((nFrom < 0 && nDir < 0 ? n : nFrom) + nDir * step % n + n * 2) % n;
        if (Selectable(level.items[static_cast<std::size_t>(i)]))
            return i;
    }
    return -1;
}

// Looks from the deepest level outwards, because submenus overlap their parents. The first window
// containing the pointer handles the message, even where no item is hit, such as on the border or
// a separator.
void MenuSession::OnMouse(UINT nMsg, POINT ptScreen)
{
    // The deepest open level under the pointer.
    for (std::size_t k = m_levels.size(); k-- > 0;) {
        Level& l = m_levels[k];
        POINT pt = ptScreen;
        ::ScreenToClient(l.hWnd, &pt);
        RECT rc;
        ::GetClientRect(l.hWnd, &rc);
        if (!PtInRect(&rc, pt))
            continue;
        int hit = -1;
        for (std::size_t i = 0; i < l.items.size(); ++i)
            if (PtInRect(&l.items[i].rc, pt) && Selectable(l.items[i]))
                hit = static_cast<int>(i);
        if (nMsg == WM_MOUSEMOVE) {
            // Moving over a separator or the border keeps the highlight and any open submenu.
            if (hit >= 0) {
                SetHot(k, hit);
                // Moving onto another item closes the deeper levels, except the one it opened.
                const HMENU hSub = l.items[static_cast<std::size_t>(hit)].hSub;
                if (!(hSub && m_levels.size() > k + 1 && m_levels[k + 1].hMenu == hSub))
                    CloseFrom(k + 1);
                // May reallocate m_levels, so l is not used past this point.
                OpenSub(k);
            }
        } else if (nMsg == WM_LBUTTONUP || (nMsg == WM_RBUTTONUP && (m_nFlags & TPM_RIGHTBUTTON))) {
            if (hit >= 0)
                Choose(k, hit);
        }
        return;
    }
    // Only a press closes the menu. A release outside is ignored, so letting go of the button that
    // brought up the menu does not dismiss it.
    if (nMsg == WM_LBUTTONDOWN || nMsg == WM_RBUTTONDOWN)
        Finish(0); // a click outside every open level
}

// Keys act on the deepest open level. Each path returns true, including for keys the menu has no
// use for.
bool MenuSession::OnKey(UINT nMsg, WPARAM wParam)
{
    if (nMsg != WM_KEYDOWN || m_levels.empty())
        return true;
    const std::size_t k = m_levels.size() - 1;
    Level& l = m_levels[k];
    switch (wParam) {
    case VK_UP:
    case VK_DOWN:
        SetHot(k, NextSelectable(l, l.nHot, wParam == VK_UP ? -1 : 1));
        break;
    case VK_RIGHT:
        OpenSub(k);
        // The level count shows whether a submenu really opened. Its first selectable item is then
        // highlighted, reached through m_levels again because l may have moved.
        if (m_levels.size() > k + 1)
            SetHot(k + 1, NextSelectable(m_levels[k + 1], -1, 1));
        break;
    case VK_LEFT:
        // Left closes one submenu and has no effect in the root; Esc also steps back one level,
        // but in the root it ends the menu.
        if (k > 0)
            CloseFrom(k);
        break;
    case VK_ESCAPE:
        if (k > 0)
            CloseFrom(k);
        else
            Finish(0);
        break;
    case VK_RETURN:
    case VK_SPACE:
        if (l.nHot >= 0)
            Choose(k, l.nHot);
        break;
    default:
        break;
    }
    return true;
}

void MenuSession::Paint(HWND hWnd)
{
    Level* l = LevelOf(hWnd);
    PAINTSTRUCT ps;
    const HDC hdc = ::BeginPaint(hWnd, &ps);
    RECT rc;
    ::GetClientRect(hWnd, &rc);
    // Paints the whole client area each time, since WM_ERASEBKGND is answered without erasing.
    Fill(hdc, rc, GetSysColor(COLOR_MENU));
    DrawEdge(hdc, &rc, EDGE_RAISED, BF_RECT);
    if (l) {
        const HGDIOBJ oldFont = ::SelectObject(hdc, ::GetStockObject(DEFAULT_GUI_FONT));
        for (std::size_t i = 0; i < l->items.size(); ++i) {
            const ItemBox& item = l->items[i];
            const bool bHot = static_cast<int>(i) == l->nHot;
            if (item.bSeparator) {
                // Two lines, shadow above highlight, make an etched groove: a separator from y =
                // 23 to 31 gets them at 26 and 27.
                const int y = (item.rc.top + item.rc.bottom) / 2 - 1;
                HLine(hdc, item.rc.left + 1, item.rc.right - 1, y, GetSysColor(COLOR_3DSHADOW));
                HLine(hdc, item.rc.left + 1, item.rc.right - 1, y + 1, GetSysColor(COLOR_3DHILIGHT));
                continue;
            }
            if (item.bOwnerDraw) {
                // For menus, Win32 passes the menu handle in the window field of this structure.
                DRAWITEMSTRUCT dis{ODT_MENU, 0, item.nId, ODA_DRAWENTIRE,
                                   (bHot ? ODS_SELECTED : 0u) | (Enabled(item) ? 0u : ODS_GRAYED) | ((item.nState & MF_CHECKED) ? ODS_CHECKED : 0u),
                                   reinterpret_cast<HWND>(l->hMenu), hdc, item.rc, item.nData};
                ::SendMessage(m_hOwner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
                continue;
            }
            if (bHot)
                Fill(hdc, item.rc, GetSysColor(COLOR_HIGHLIGHT));
            const COLORREF color = !Enabled(item) ? GetSysColor(COLOR_GRAYTEXT) : bHot ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetSysColor(COLOR_MENUTEXT);
            RECT text{item.rc.left + kGutter, item.rc.top, item.rc.right - kGutter, item.rc.bottom};
            // The light copy one pixel down and right goes first, so the grey text lands on top
            // and looks engraved. It is left out on the highlight background.
            if (!Enabled(item) && !bHot) {
                RECT emboss = text;
                OffsetRect(&emboss, 1, 1);
                DrawLabel(hdc, item.strText, emboss, DT_SINGLELINE | DT_VCENTER | DT_LEFT, GetSysColor(COLOR_3DHILIGHT));
            }
            DrawLabel(hdc, item.strText, text, DT_SINGLELINE | DT_VCENTER | DT_LEFT, color);
            DrawLabel(hdc, item.strAccel, text, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX, color);
            if (item.nState & MF_CHECKED) {
                // A tick in the gutter.
                const int cx = item.rc.left + kGutter / 2 - 3, cy = (item.rc.top + item.rc.bottom) / 2 - 3;
                static constexpr const char* kTick[] = {"......#", ".....##", "#...###", "##.###.", "#####..", ".###...", "..#...."};
                for (int yy = 0; yy < 7; ++yy)
                    for (int xx = 0; xx < 7; ++xx)
                        if (kTick[yy][xx] == '#')
                            ::SetPixelV(hdc, cx + xx, cy + yy, color);
            }
            if (item.hSub) {
                const RECT arrow{item.rc.right - kGutter, item.rc.top, item.rc.right - 4, item.rc.bottom};
                DrawArrow(hdc, arrow, Arrow::Right, color);
            }
        }
        ::SelectObject(hdc, oldFont);
    }
    ::EndPaint(hWnd, &ps);
}

// Returns the chosen item's id, or 0 if nothing was chosen, the menu could not open, or the loop
// ended early because the owner window was gone or an end was requested.
UINT MenuSession::Run(HMENU hMenu, int x, int y)
{
    if (!Open(hMenu, x, y, nullptr))
        return 0;
    // A menu may be started while another session is running on this thread; the earlier pointer
    // is put back on the way out.
    MenuSession* outer = t_session;
    t_session = this;
    // Both grabs capture this, so they must be removed before the session goes out of scope.
    plat::detail::SetMouseGrab([this](UINT nMsg, POINT pt, UINT) {
        OnMouse(nMsg, pt);
        return true;
    });
    plat::detail::SetKeyGrab([this](UINT nMsg, WPARAM wParam) { return OnKey(nMsg, wParam); });
    plat::detail::RunModalLoop([this] { return m_bDone || !IsWindow(m_hOwner) || plat::detail::MenuEndRequested(); });
    plat::detail::SetMouseGrab({});
    plat::detail::SetKeyGrab({});
    CloseFrom(0);
    t_session = outer;
    return m_bDone ? m_nCmd : 0;
}

// WM_PAINT for a window that is not a level of the current session falls through to DefWindowProc,
// which validates it.
LRESULT MenuWindowProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    switch (nMsg) {
    case WM_PAINT:
        if (t_session && t_session->LevelOf(hWnd)) {
            t_session->Paint(hWnd);
            return 0;
        }
        break;
    case WM_ERASEBKGND:
        return 1;
    case WM_MOUSEACTIVATE:
        // Clicking the menu must not take activation from the owner's window; the menu is also
        // shown without activating.
        return MA_NOACTIVATE;
    default:
        break;
    }
    return ::DefWindowProc(hWnd, nMsg, wParam, lParam);
}

} // namespace

// The session lives on the stack for the whole call, which returns only once the menu is closed.
UINT RunPopupMenuWindow(HMENU hMenu, UINT uFlags, int x, int y, HWND hOwner)
{
    MenuSession session(hOwner, uFlags);
    return session.Run(hMenu, x, y);
}

LRESULT MenuClassProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) { return MenuWindowProc(hWnd, nMsg, wParam, lParam); }

} // namespace plat::ctl
