// The "ComboBox" class as a drop-down list (CBS_DROPDOWNLIST; CBS_DROPDOWN shows the same field,
// without free typing): a sunken field with the selected item and a drop button, and a pop-up
// list ("ComboLBox") that drops below it, holds the mouse while open, and closes choosing the
// item clicked or nothing for a click elsewhere or Esc. A template's height is the field and
// the dropped list together; the window keeps the field's height.
#include "platform/ctl/Control.h"
#include "platform/ctl/ListModel.h"
#include "platform/ctl/FrameScrollBars.h"
#include "platform/ctl/PaintHelpers.h"
#include "platform/ctl/ScrollBarLogic.h"

#include <algorithm>
#include <cwchar>

namespace plat::ctl {
namespace {

constexpr wchar_t kListClass[] = L"ComboLBox";

// Holds the whole state of the combo: the items, the selection, the hover and the scroll position.
// The dropped list only draws this state and calls back into it. An open list is told by m_hList
// being non-null, which painting, keys and the wheel check to choose their behaviour.
class ComboBox : public Control {
public:
    using Control::Control;
    LRESULT Proc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;

    // Read and driven by the dropped list.
    const ListModel& Items() const { return m_items; }
    int Hover() const { return m_nHover; }
    void SetHover(int i);
    int ListTop() const { return m_nListTop; }
    void SetListTop(int nTop);
    int ListItemHeight() const { return m_nItemHeight > 0 ? m_nItemHeight : LineHeight(Font()); }
    int ListVisible() const;
    void Close(bool bChoose);
    HFONT ItemFont() const { return Font(); }

private:
    int FieldHeight() const { return m_nFieldHeight > 0 ? m_nFieldHeight : LineHeight(Font()) + 8; }
    void FitToField();
    void Open();
    void Select(int nIndex, bool bNotify);
    void Paint();
    void OnKey(UINT nKey);
    std::wstring SelText() const { return m_items.Valid(m_nSel) ? m_items.At(m_nSel).strText : std::wstring(); }

    ListModel m_items;
    int m_nSel = -1;
    // The highlighted row of the open list. It stays apart from m_nSel until Close(true) copies it
    // over, so Esc can drop it.
    int m_nHover = -1;
    int m_nListTop = 0;
    // Pixels available to the dropped list; FitToField replaces it with what a taller window
    // leaves below the field.
    int m_nDropHeight = 120;
    // 0 here and in m_nItemHeight means that the height follows the font.
    int m_nFieldHeight = 0;
    int m_nItemHeight = 0;
    // Set while FitToField resizes the window, because that resize sends WM_SIZE, which calls
    // FitToField again.
    bool m_bFitting = false;
    HWND m_hList = nullptr;
};

// Keeps no state of its own. It finds its combo through the window handle in GWLP_USERDATA, which
// Open stores only after CreateWindowEx returns, so messages during creation get a null Combo()
// and handlers must check for it.
class ComboList : public Control {
public:
    using Control::Control;
    LRESULT Proc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;

private:
    std::shared_ptr<ComboBox> Combo() const
    {
        return ControlOf<ComboBox>(reinterpret_cast<HWND>(::GetWindowLongPtr(m_hWnd, GWLP_USERDATA)));
    }
    int ItemAt(const ComboBox& combo, POINT pt) const;
    void Paint();
};

// Splits a combined height into field and list. With a field of 24, a window made 120 high records
// 96 for the list and shrinks to 24.
void ComboBox::FitToField()
{
    const RECT rc = ClientRect();
    // A window already at field height returns here, which keeps the recorded list height.
    if (m_bFitting || rc.bottom == FieldHeight())
        return;
    m_bFitting = true;
    if (rc.bottom > FieldHeight())
        m_nDropHeight = rc.bottom - FieldHeight();
    RECT wr;
    ::GetWindowRect(m_hWnd, &wr);
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, wr.right - wr.left, FieldHeight(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_bFitting = false;
}

// Counts whole rows only: a client height of 100 with rows of 16 gives 6. The answer is at least
// 1, also while the list is closed, so paging and clamping can rely on it.
int ComboBox::ListVisible() const
{
    if (!m_hList)
        return 1;
    RECT rc;
    ::GetClientRect(m_hList, &rc);
    return std::max(1, static_cast<int>(rc.bottom) / std::max(1, ListItemHeight()));
}

void ComboBox::SetListTop(int nTop)
{
    // The last page stays full: 20 items with 6 visible allow tops 0 to 14, and a list that fits
    // entirely stays at 0.
    nTop = std::clamp(nTop, 0, std::max(0, m_items.Count() - ListVisible()));
    if (nTop == m_nListTop)
        return;
    m_nListTop = nTop;
    if (m_hList) {
        ::SetScrollPos(m_hList, SB_VERT, nTop, TRUE);
        ::InvalidateRect(m_hList, nullptr, FALSE);
    }
}

// Moves the highlight and scrolls just enough to show it. With top 0 and 6 rows visible, row 7
// gives top 2 and becomes the last row shown. An invalid index is ignored, so OnKey may pass -1
// for an empty list.
void ComboBox::SetHover(int i)
{
    if (!m_items.Valid(i) || i == m_nHover)
        return;
    m_nHover = i;
    if (i < m_nListTop)
        SetListTop(i);
    else if (i >= m_nListTop + ListVisible())
        SetListTop(i - ListVisible() + 1);
    // SetListTop repaints only when the top changes, so a move within the visible rows needs this.
    if (m_hList)
        ::InvalidateRect(m_hList, nullptr, FALSE);
}

// Creates the list without activating it and gives it the mouse capture: the keyboard stays with
// the combo, while clicks outside still reach the list.
void ComboBox::Open()
{
    if (m_hList || !Enabled())
        return;
    // Sent before the items are counted, so a parent that fills the combo in answer to it gets a
    // list of the right size.
    NotifyCommand(CBN_DROPDOWN);
    RECT wr;
    ::GetWindowRect(m_hWnd, &wr);
    const int itemHeight = ListItemHeight();
    // With 120 pixels and rows of 16, 7 rows fit; 10 items then show 7 rows with a scroll bar. An
    // empty combo still opens one blank row.
    const int fits = std::max(1, m_nDropHeight / std::max(1, itemHeight));
    const int shown = std::clamp(m_items.Count(), 1, fits);
    const bool bScroll = m_items.Count() > shown;
    // The 2 pixels are for the top and bottom lines of WS_BORDER.
    const int height = shown * itemHeight + 2;
    int top = wr.bottom;
    if (top + height > GetSystemMetrics(SM_CYSCREEN))
        top = wr.top - height; // no room below: the list opens above the field
    const HWND hOwner = ::GetAncestor(m_hWnd, GA_ROOT);
    m_hList = ::CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kListClass, L"", WS_POPUP | WS_BORDER | (bScroll ? WS_VSCROLL : 0),
                               wr.left, top, wr.right - wr.left, height, hOwner, nullptr, nullptr, nullptr);
    if (!m_hList)
        return;
    ::SetWindowLongPtr(m_hList, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(m_hWnd));
    m_nHover = m_nSel;
    m_nListTop = 0;
    if (bScroll) {
        // The range's end is inclusive, hence the count less one; the page is the number of rows
        // shown.
        SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, m_items.Count() - 1, static_cast<UINT>(shown), 0, 0};
        ::SetScrollInfo(m_hList, SB_VERT, &si, FALSE);
    }
    // Brings a selection beyond the first page near the middle: row 10 with 7 shown asks for top
    // 7, which SetListTop clamps.
    if (m_nSel >= shown)
        SetListTop(m_nSel - shown / 2);
    ::ShowWindow(m_hList, SW_SHOWNA);
    ::SetCapture(m_hList);
    Invalidate();
}

// Takes the list down first and notifies the parent last. Choosing sends CBN_SELENDOK even for the
// same item, while CBN_SELCHANGE follows only a real change. Without an open list it does nothing,
// so callers need not check.
void ComboBox::Close(bool bChoose)
{
    if (!m_hList)
        return;
    const HWND hList = m_hList;
    // Cleared before the capture is released and the window destroyed, because both send messages;
    // a nested Close then returns at once.
    m_hList = nullptr;
    if (::GetCapture() == hList)
        ::ReleaseCapture();
    ::DestroyWindow(hList);
    Invalidate();
    const bool bChanged = bChoose && m_items.Valid(m_nHover) && m_nHover != m_nSel;
    // Stored before the notifications, so a parent that asks for CB_GETCURSEL in any of them gets
    // the new item.
    if (bChanged)
        m_nSel = m_nHover;
    NotifyCommand(bChoose ? CBN_SELENDOK : CBN_SELENDCANCEL);
    NotifyCommand(CBN_CLOSEUP);
    if (bChanged)
        NotifyCommand(CBN_SELCHANGE);
}

// An invalid index clears the selection. User input passes bNotify true; the messages a program
// sends pass false, so setting the selection from code raises no CBN_SELCHANGE.
void ComboBox::Select(int nIndex, bool bNotify)
{
    if (!m_items.Valid(nIndex))
        nIndex = -1;
    if (nIndex == m_nSel)
        return;
    m_nSel = nIndex;
    Invalidate();
    if (bNotify)
        NotifyCommand(CBN_SELCHANGE);
}

void ComboBox::Paint()
{
    PAINTSTRUCT ps;
    const HDC hdc = ::BeginPaint(m_hWnd, &ps);
    RECT rc = ClientRect();
    const HGDIOBJ oldFont = ::SelectObject(hdc, Font());
    // BF_ADJUST shrinks rc to the inside of the edge, and the button and field are laid out in
    // what remains.
    DrawEdge(hdc, &rc, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    // The max keeps the button inside a control narrower than a scroll bar.
    RECT button{std::max(rc.left, rc.right - GetSystemMetrics(SM_CXVSCROLL)), rc.top, rc.right, rc.bottom};
    DrawFrameControl(hdc, &button, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | (m_hList ? DFCS_PUSHED | DFCS_FLAT : 0) | (Enabled() ? 0 : DFCS_INACTIVE));
    RECT field{rc.left, rc.top, button.left, rc.bottom};
    const HBRUSH hBrush = AskColors(hdc, Enabled() ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC);
    if (hBrush)
        ::FillRect(hdc, &field, hBrush);
    // Read after AskColors, which lets the parent set the DC's text colour.
    COLORREF color = Enabled() ? ::GetTextColor(hdc) : GetSysColor(COLOR_GRAYTEXT);
    RECT inner = field;
    InflateRect(&inner, -1, -1);
    // While the list is open the highlight shows there, so the field goes without it.
    const bool bHighlight = Focused() && !m_hList;
    if (bHighlight) {
        Fill(hdc, inner, GetSysColor(COLOR_HIGHLIGHT));
        color = GetSysColor(COLOR_HIGHLIGHTTEXT);
    }
    RECT rcText{inner.left + 2, inner.top, inner.right - 1, inner.bottom};
    DrawLabel(hdc, SelText(), rcText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS, color);
    if (bHighlight)
        DrawFocusRect(hdc, &inner);
    ::SelectObject(hdc, oldFont);
    ::EndPaint(m_hWnd, &ps);
}

// With the list open, keys move only the hover and the parent hears nothing until Close. With it
// closed, they change the selection at once and notify.
void ComboBox::OnKey(UINT nKey)
{
    const int n = m_items.Count();
    if (m_hList) {
        switch (nKey) {
        case VK_UP: SetHover(std::max(0, m_nHover - 1)); return;
        case VK_DOWN: SetHover(std::min(n - 1, m_nHover + 1)); return;
        // Pages overlap by one row: from row 10 with 6 visible, Page Up goes to row 5.
        case VK_PRIOR: SetHover(std::max(0, m_nHover - ListVisible() + 1)); return;
        case VK_NEXT: SetHover(std::min(n - 1, m_nHover + ListVisible() - 1)); return;
        case VK_HOME: SetHover(0); return;
        case VK_END: SetHover(n - 1); return;
        case VK_RETURN:
        case VK_F4: Close(true); return;
        case VK_ESCAPE: Close(false); return;
        default: return;
        }
    }
    if (nKey == VK_F4) {
        Open();
        return;
    }
    // Must precede the clamp below, whose upper bound would be -1 for an empty combo.
    if (n == 0)
        return;
    int sel = m_nSel;
    switch (nKey) {
    case VK_UP:
    // With nothing selected, either arrow direction starts at the first item.
    case VK_LEFT: sel = sel < 0 ? 0 : sel - 1; break;
    case VK_DOWN:
    case VK_RIGHT: sel = sel < 0 ? 0 : sel + 1; break;
    // Steps past the ends are clamped below: among 5 items, Page Down from item 1 asks for 9 and
    // gets 4.
    case VK_PRIOR: sel -= 8; break;
    case VK_NEXT: sel += 8; break;
    case VK_HOME: sel = 0; break;
    case VK_END: sel = n - 1; break;
    default: return;
    }
    Select(std::clamp(sel, 0, n - 1), true);
}

LRESULT ComboBox::Proc(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    switch (nMsg) {
    case WM_CREATE:
        FitToField();
        return 0;
    case WM_SIZE:
        FitToField();
        Invalidate();
        return 0;
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_GETDLGCODE:
        // While open the combo asks for every key, so that Enter and Esc close the list instead of
        // reaching the dialog's default or cancel button.
        return DLGC_WANTARROWS | DLGC_WANTCHARS | (m_hList ? DLGC_WANTALLKEYS : 0);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (!Focused())
            ::SetFocus(m_hWnd);
        if (m_hList)
            Close(false);
        else
            Open();
        return 0;
    case WM_KEYDOWN:
        OnKey(static_cast<UINT>(wParam));
        return 0;
    case WM_SYSKEYDOWN:
        // Alt+Up and Alt+Down toggle the list; closing this way takes the hovered item.
        if (wParam == VK_DOWN || wParam == VK_UP) {
            if (m_hList)
                Close(true);
            else
                Open();
            return 0;
        }
        return Control::Proc(nMsg, wParam, lParam);
    case WM_CHAR:
        // Enter, Esc and other control characters also arrive as WM_CHAR and are not searched for.
        if (wParam >= 0x20) {
            const wchar_t prefix[2] = {static_cast<wchar_t>(wParam), 0};
            const int hit = m_items.Find(m_hList ? m_nHover : m_nSel, prefix, false);
            if (hit >= 0) {
                if (m_hList)
                    SetHover(hit);
                else
                    Select(hit, true);
            }
        }
        return 0;
    case WM_MOUSEWHEEL: {
        // The cast to short keeps the sign: a delta of 120 is one notch up and moves the selection
        // back by one. Less than a full notch rounds to 0.
        const int notches = static_cast<short>(HIWORD(wParam)) / WHEEL_DELTA;
        // Over an open list the wheel scrolls the rows and leaves the hover where it is.
        if (m_hList)
            SetListTop(m_nListTop - WheelLines(wParam));
        else if (Focused() && m_items.Count() > 0)
            Select(std::clamp(m_nSel - notches, 0, m_items.Count() - 1), true);
        return 0;
    }
    case WM_SETFOCUS:
        Invalidate();
        NotifyCommand(CBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        // Closes first, so the parent gets the closing notifications before CBN_KILLFOCUS.
        Close(false);
        Invalidate();
        NotifyCommand(CBN_KILLFOCUS);
        return 0;
    case WM_ENABLE:
        if (!wParam)
            Close(false);
        return Control::Proc(nMsg, wParam, lParam);
    case WM_DESTROY:
        // Destroys the list directly, not through Close, so a combo being destroyed sends its
        // parent no closing notifications.
        if (m_hList) {
            const HWND hList = m_hList;
            m_hList = nullptr;
            ::DestroyWindow(hList);
        }
        return 0;
    case WM_GETTEXT:
        return CopyTextOut(SelText(), reinterpret_cast<LPWSTR>(lParam), wParam);
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(SelText().size());
    // Selects the item with exactly this text; when none matches, the selection stays as it was.
    case WM_SETTEXT: {
        const int hit = lParam ? m_items.Find(-1, reinterpret_cast<LPCWSTR>(lParam), true) : -1;
        if (hit < 0)
            return CB_ERR;
        Select(hit, false);
        return TRUE;
    }
    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
        ListItem item;
        item.strText = lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"";
        const bool bSorted = nMsg == CB_ADDSTRING && (Style() & CBS_SORT);
        const int at = m_items.Insert(nMsg == CB_ADDSTRING ? -1 : static_cast<int>(wParam), std::move(item), bSorted);
        if (at < 0)
            return CB_ERR;
        // Keeps the same item selected when one goes in at or before it: selection 3 with an
        // insert at 3 becomes 4. No selection (-1) is never raised, as at is 0 or more here.
        if (m_nSel >= at)
            ++m_nSel;
        return at;
    }
    case CB_DELETESTRING: {
        const int i = static_cast<int>(wParam);
        if (!m_items.Erase(i))
            return CB_ERR;
        // Deleting the selected item leaves none selected; deleting an earlier one moves the index
        // down, 3 to 2.
        if (m_nSel == i)
            m_nSel = -1;
        else if (m_nSel > i)
            --m_nSel;
        Invalidate();
        return m_items.Count();
    }
    case CB_RESETCONTENT:
        Close(false);
        m_items.Clear();
        m_nSel = -1;
        Invalidate();
        return CB_OKAY;
    case CB_GETCOUNT:
        return m_items.Count();
    case CB_GETCURSEL:
        return m_nSel;
    case CB_SETCURSEL: {
        const int i = static_cast<int>(wParam);
        Select(i, false);
        // An index out of range, -1 included, has cleared the selection by now and answers CB_ERR.
        return m_items.Valid(i) ? i : CB_ERR;
    }
    case CB_GETLBTEXT: {
        const int i = static_cast<int>(wParam);
        if (!m_items.Valid(i))
            return CB_ERR;
        const std::wstring& s = m_items.At(i).strText;
        // The message carries no buffer size: the caller must provide room for CB_GETLBTEXTLEN
        // characters plus the terminating zero.
        if (lParam) {
            std::wmemcpy(reinterpret_cast<LPWSTR>(lParam), s.data(), s.size());
            reinterpret_cast<LPWSTR>(lParam)[s.size()] = 0;
        }
        return static_cast<LRESULT>(s.size());
    }
    case CB_GETLBTEXTLEN:
        return m_items.Valid(static_cast<int>(wParam)) ? static_cast<LRESULT>(m_items.At(static_cast<int>(wParam)).strText.size()) : CB_ERR;
    case CB_GETITEMDATA:
        return m_items.Valid(static_cast<int>(wParam)) ? static_cast<LRESULT>(m_items.At(static_cast<int>(wParam)).nData) : CB_ERR;
    case CB_SETITEMDATA:
        if (!m_items.Valid(static_cast<int>(wParam)))
            return CB_ERR;
        m_items.At(static_cast<int>(wParam)).nData = static_cast<ULONG_PTR>(lParam);
        return CB_OKAY;
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
        return lParam ? m_items.Find(static_cast<int>(wParam), reinterpret_cast<LPCWSTR>(lParam), nMsg == CB_FINDSTRINGEXACT) : CB_ERR;
    case CB_SELECTSTRING: {
        const int hit = lParam ? m_items.Find(static_cast<int>(wParam), reinterpret_cast<LPCWSTR>(lParam), false) : -1;
        if (hit >= 0)
            Select(hit, false);
        return hit;
    }
    case CB_SHOWDROPDOWN:
        if (wParam)
            Open();
        else
            Close(false);
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return m_hList != nullptr;
    case CB_GETDROPPEDCONTROLRECT:
        if (lParam) {
            RECT wr;
            ::GetWindowRect(m_hWnd, &wr);
            // Reports the recorded list height, whether or not the list is open.
            wr.bottom += m_nDropHeight;
            *reinterpret_cast<RECT*>(lParam) = wr;
        }
        return TRUE;
    case CB_SETITEMHEIGHT:
        // Index -1 means the field, which is resized at once; any other index sets the one row
        // height that all items share.
        if (static_cast<int>(wParam) == -1) {
            m_nFieldHeight = static_cast<int>(lParam);
            FitToField();
        } else {
            m_nItemHeight = static_cast<int>(lParam);
        }
        return CB_OKAY;
    case CB_GETITEMHEIGHT:
        return static_cast<int>(wParam) == -1 ? FieldHeight() : ListItemHeight();
    // There is no edit field here, so these are accepted without effect.
    case CB_LIMITTEXT:
    case CB_SETEDITSEL:
        return TRUE;
    case CB_GETEDITSEL:
        return 0;
    default:
        return Control::Proc(nMsg, wParam, lParam);
    }
}

// Turns a client point into an item: with top 5 and rows of 16, y 40 gives item 7. Captured mouse
// messages can lie outside the client area, and those points, like the blank space below the last
// item, give -1.
int ComboList::ItemAt(const ComboBox& combo, POINT pt) const
{
    const RECT rc = ClientRect();
    if (!PtInRect(&rc, pt))
        return -1;
    const int i = combo.ListTop() + pt.y / std::max(1, combo.ListItemHeight());
    return combo.Items().Valid(i) ? i : -1;
}

void ComboList::Paint()
{
    PAINTSTRUCT ps;
    const HDC hdc = ::BeginPaint(m_hWnd, &ps);
    const RECT rc = ClientRect();
    Fill(hdc, rc, GetSysColor(COLOR_WINDOW));
    if (const auto combo = Combo()) {
        const HGDIOBJ oldFont = ::SelectObject(hdc, combo->ItemFont());
        const int h = combo->ListItemHeight();
        // Draws from the top row down to the client's bottom edge, including a last row that is
        // cut off.
        for (int i = combo->ListTop(), y = 0; i < combo->Items().Count() && y < rc.bottom; ++i, y += h) {
            const RECT item{0, y, rc.right, y + h};
            const bool bHot = i == combo->Hover();
            if (bHot)
                Fill(hdc, item, GetSysColor(COLOR_HIGHLIGHT));
            DrawLabel(hdc, combo->Items().At(i).strText, RECT{item.left + 3, item.top, item.right - 2, item.bottom},
                      DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS,
                      GetSysColor(bHot ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        }
        ::SelectObject(hdc, oldFont);
    }
    ::EndPaint(m_hWnd, &ps);
}

LRESULT ComboList::Proc(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    // The macros keep the sign, needed for captured points left of or above the list. Only the
    // mouse move and button cases use pt.
    const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (nMsg) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_MOUSEMOVE:
        if (const auto combo = Combo()) {
            const int i = ItemAt(*combo, pt);
            if (i >= 0)
                combo->SetHover(i);
        }
        return 0;
    case WM_LBUTTONDOWN: {
        const auto combo = Combo();
        if (!combo)
            return 0;
        // The border and scroll bar lie outside the client area, so the test for a click elsewhere
        // compares screen coordinates with the whole window.
        POINT screen = pt;
        ::ClientToScreen(m_hWnd, &screen);
        RECT wr;
        ::GetWindowRect(m_hWnd, &wr);
        if (!PtInRect(&wr, screen)) {
            combo->Close(false); // a click elsewhere closes the list, choosing nothing
            return 0;
        }
        // With the mouse captured, a press on the scroll bar arrives as a client click, so it is
        // hit-tested and tracked by hand.
        const LRESULT hit = HitTestScrollBars(m_hWnd, screen);
        if (hit != HTNOWHERE)
            BeginWindowScrollTracking(m_hWnd, static_cast<UINT>(hit), screen);
        return 0;
    }
    // Choosing happens on release. The release of the click that opened the list also comes here
    // through the capture, but over the field it hits no item and the list stays open.
    case WM_LBUTTONUP:
        if (const auto combo = Combo()) {
            const int i = ItemAt(*combo, pt);
            if (i >= 0) {
                // Close(true) takes the hovered row, so the hover must be set first.
                combo->SetHover(i);
                combo->Close(true);
            }
        }
        return 0;
    case WM_MOUSEWHEEL:
        if (const auto combo = Combo())
            combo->SetListTop(combo->ListTop() - WheelLines(wParam));
        return 0;
    case WM_VSCROLL:
        if (const auto combo = Combo()) {
            if (int top = 0; ScrollRequestPos(m_hWnd, SB_VERT, LOWORD(wParam), combo->ListTop(), 1, combo->ListVisible(),
                                              0x3FFFFFFF, top))
                combo->SetListTop(top);
        }
        return 0;
    // The close is posted, not called, so the list is not destroyed inside its own handling of the
    // capture change.
    case WM_CAPTURECHANGED:
        // Losing the mouse to anything but its own scroll bar closes the list.
        if (reinterpret_cast<HWND>(lParam) != m_hWnd)
            ::PostMessage(reinterpret_cast<HWND>(::GetWindowLongPtr(m_hWnd, GWLP_USERDATA)), WM_CANCELMODE, 0, 0);
        return 0;
    default:
        return Control::Proc(nMsg, wParam, lParam);
    }
}

} // namespace

// Catches the WM_CANCELMODE that the list posts on losing the capture. An ordinary Close also
// releases the capture and so causes one; it then finds no list and does nothing.
LRESULT ComboBoxClassProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (nMsg == WM_CANCELMODE)
        if (const auto combo = ControlOf<ComboBox>(hWnd)) {
            combo->Close(false);
            return 0;
        }
    return ControlProc<ComboBox>(hWnd, nMsg, wParam, lParam);
}

LRESULT ComboListClassProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    return ControlProc<ComboList>(hWnd, nMsg, wParam, lParam);
}

} // namespace plat::ctl
