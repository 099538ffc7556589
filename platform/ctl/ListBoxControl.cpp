// The "ListBox" class: a list of strings (or owner-drawn items, fixed or variable in height)
// with one selected item, sorted on request, with tab stops, its own vertical bar, the LB_
// messages and, with LBS_NOTIFY, LBN_SELCHANGE and LBN_DBLCLK.
#include "platform/ctl/Control.h"
#include "platform/ctl/ListModel.h"
#include "platform/ctl/PaintHelpers.h"
#include "platform/ctl/ScrollBarLogic.h"

#include <algorithm>
#include <cwchar>

namespace plat::ctl {
namespace {

// One index, m_nSel, serves as both selection and caret, and -1 means there is none. After a
// deletion, a new item height or a new client size, Proc calls SetTop and then UpdateScrollBar, to
// bring m_nTop back into range and the bar up to date.
class ListBox : public Control {
public:
    using Control::Control;
    LRESULT Proc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;

private:
    bool OwnerDrawn() const { return (Style() & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
    bool Variable() const { return (Style() & LBS_OWNERDRAWVARIABLE) != 0; }
    bool HasStrings() const { return !OwnerDrawn() || (Style() & LBS_HASSTRINGS); }
    int ItemHeight(int i) const;
    int DefaultHeight() const;
    int VisibleCount(int nFrom) const;
    int MaxTop() const;
    RECT ItemRect(int i) const;
    int ItemAt(POINT pt, bool* pOutside) const;
    void SetTop(int nTop);
    void Select(int nIndex, bool bNotify);
    void EnsureVisible(int nIndex);
    void UpdateScrollBar();
    void MeasureItem(int i);
    int AddItem(int nIndex, LPARAM lParam, bool bSorted);
    void Paint();
    void DrawItem(HDC hdc, int i, const RECT& rc, UINT nAction);
    void OnKey(UINT nKey);
    void OnFontChanged() override;

    ListModel m_items;
    int m_nSel = -1;
    int m_nTop = 0;
    int m_nFixedHeight = 0; // 0 until asked of the font or the owner
    // Set while a drag that began in the list goes on, so that mouse moves pick rows.
    bool m_bTracking = false;
    bool m_bHasBar = false; // made with WS_VSCROLL
    std::vector<int> m_tabs; // pixels
};

int ListBox::DefaultHeight() const
{
    if (m_nFixedHeight > 0)
        return m_nFixedHeight;
    return LineHeight(Font());
}

int ListBox::ItemHeight(int i) const
{
    if (Variable() && m_items.Valid(i) && m_items.At(i).nHeight > 0)
        return m_items.At(i).nHeight;
    return DefaultHeight();
}

// Counts the rows that fit whole from nFrom on. Rows of 16 in a client 50 high reach 48 with three
// and 64 with four, so the answer is 3. It is at least 1, so that a page is never empty.
int ListBox::VisibleCount(int nFrom) const
{
    const RECT rc = ClientRect();
    int n = 0, y = 0;
    for (int i = nFrom; i < m_items.Count(); ++i) {
        y += ItemHeight(i);
        if (y > rc.bottom)
            break;
        ++n;
    }
    return std::max(1, n);
}

// Walks up from the last item while whole rows still fit, which finds the smallest top that shows
// the end of the list. With ten rows of 16 in 50 pixels, rows 9, 8 and 7 fit, so the answer is 7.
int ListBox::MaxTop() const
{
    const RECT rc = ClientRect();
    int y = 0, top = m_items.Count();
    while (top > 0 && y + ItemHeight(top - 1) <= rc.bottom) {
        y += ItemHeight(top - 1);
        --top;
    }
    return std::max(0, top);
}

RECT ListBox::ItemRect(int i) const
{
    const RECT rc = ClientRect();
    int y = 0;
    // Heights may differ, so the offset is summed row by row. An item above the top gets a
    // negative y: with top 3 and rows of 16, item 1 starts at -32.
    if (i >= m_nTop)
        for (int k = m_nTop; k < i; ++k)
            y += ItemHeight(k);
    else
        for (int k = i; k < m_nTop; ++k)
            y -= ItemHeight(k);
    return RECT{0, y, rc.right, y + ItemHeight(i)};
}

int ListBox::ItemAt(POINT pt, bool* pOutside) const
{
    const RECT rc = ClientRect();
    bool bOutside = !PtInRect(&rc, pt);
    int y = 0, hit = -1;
    // The client's bottom is no limit here. A point below it still finds the row that would lie
    // there, which lets a drag past the edge move the selection on.
    for (int i = m_nTop; i < m_items.Count(); ++i) {
        const int h = ItemHeight(i);
        if (pt.y < y + h) {
            hit = i;
            break;
        }
        y += h;
    }
    if (pt.y < 0)
        hit = std::max(0, m_nTop - 1);
    // Under the last row the last item is answered but marked as outside, so that a click there
    // selects nothing. A click in an empty list gets -1 this way.
    if (hit < 0) {
        hit = m_items.Count() - 1;
        bOutside = true;
    }
    if (pOutside)
        *pOutside = bOutside;
    return hit;
}

// Takes values out of range, since it clamps them. An unchanged top returns without touching the
// bar, which is why callers that changed the items or their heights call UpdateScrollBar
// themselves.
void ListBox::SetTop(int nTop)
{
    nTop = std::clamp(nTop, 0, MaxTop());
    if (nTop == m_nTop)
        return;
    m_nTop = nTop;
    UpdateScrollBar();
    Invalidate(true);
}

void ListBox::EnsureVisible(int nIndex)
{
    if (!m_items.Valid(nIndex))
        return;
    if (nIndex < m_nTop) {
        SetTop(nIndex);
        return;
    }
    const RECT rc = ClientRect();
    int top = m_nTop;
    auto bottomOf = [&](int t) {
        int y = 0;
        for (int k = t; k <= nIndex; ++k)
            y += ItemHeight(k);
        return y;
    };
    // Moves the top down only until the row's bottom fits. With rows of 16 in 50 pixels, top 0 and
    // row 5, the heights from top to row are 96, 80, 64, then 48, so the top becomes 3. A row
    // taller than the client ends the search at itself.
    while (top < nIndex && bottomOf(top) > rc.bottom)
        ++top;
    SetTop(top);
}

void ListBox::Select(int nIndex, bool bNotify)
{
    if (Style() & LBS_NOSEL)
        return;
    // An index out of range clears the selection, so LB_SETCURSEL with -1 needs no case of its
    // own.
    if (!m_items.Valid(nIndex))
        nIndex = -1;
    if (nIndex == m_nSel)
        return;
    m_nSel = nIndex;
    EnsureVisible(nIndex);
    Invalidate(true);
    // The notice comes after the state is set, so that a parent asking LB_GETCURSEL gets the new
    // row. Messages such as LB_SETCURSEL pass false and stay silent.
    if (bNotify && (Style() & LBS_NOTIFY))
        NotifyCommand(LBN_SELCHANGE);
}

void ListBox::UpdateScrollBar()
{
    // A list made without a bar keeps its position to itself; one made with a bar keeps its
    // state there even while the bar is hidden, so that skinned bars can read it.
    if (!m_bHasBar)
        return;
    // Range and page are counted in items. A bar's last position is its maximum less the page plus
    // 1: with ten items and three in view, 9 - 3 + 1 = 7, the same as MaxTop.
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, m_items.Count() - 1),
                  static_cast<UINT>(VisibleCount(m_nTop)), m_nTop, 0};
    if (Style() & LBS_DISABLENOSCROLL)
        si.fMask |= SIF_DISABLENOSCROLL;
    if (m_items.Count() == 0)
        si.nPage = 1;
    ::SetScrollInfo(m_hWnd, SB_VERT, &si, TRUE);
}

// A negative i asks for the one height of a fixed list, a valid i for that item's own. The item
// must already be in m_items, for the answer is stored there.
void ListBox::MeasureItem(int i)
{
    MEASUREITEMSTRUCT mis{};
    mis.CtlType = ODT_LISTBOX;
    mis.CtlID = static_cast<UINT>(Id());
    mis.itemID = static_cast<UINT>(std::max(0, i));
    mis.itemWidth = static_cast<UINT>(ClientRect().right);
    // The line height stands ready as the answer, so a parent that ignores the message leaves rows
    // one line of text high.
    mis.itemHeight = static_cast<UINT>(LineHeight(Font()));
    mis.itemData = m_items.Valid(i) ? m_items.At(i).nData : 0;
    if (const HWND hParent = Parent())
        ::SendMessage(hParent, WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
    // A fixed height is held to 255, the highest that LB_SETITEMHEIGHT takes as well.
    if (i < 0)
        m_nFixedHeight = static_cast<int>(std::min<UINT>(mis.itemHeight, 255));
    else
        m_items.At(i).nHeight = static_cast<int>(mis.itemHeight);
}

void ListBox::OnFontChanged()
{
    UpdateScrollBar();
}

int ListBox::AddItem(int nIndex, LPARAM lParam, bool bSorted)
{
    ListItem item;
    // By the list's style lParam is a text or bare data; a null text becomes an empty string.
    if (HasStrings())
        item.strText = lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"";
    else
        item.nData = static_cast<ULONG_PTR>(lParam);
    // Without strings there is no text to sort by, so such items go where nIndex says even under
    // LBS_SORT.
    const int at = m_items.Insert(nIndex, std::move(item), bSorted && HasStrings());
    if (at < 0)
        return LB_ERR;
    // An item put at or before the selected one pushes it down, and the index follows: selection
    // 2, insertion at 1, selection 3.
    if (m_nSel >= at)
        ++m_nSel;
    // Measured once the item has its index, and before the bar is updated, which sums the heights.
    if (Variable())
        MeasureItem(at);
    UpdateScrollBar();
    Invalidate(true);
    return at;
}

void ListBox::DrawItem(HDC hdc, int i, const RECT& rc, UINT nAction)
{
    const bool bSelected = i == m_nSel;
    if (OwnerDrawn()) {
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_LISTBOX;
        dis.CtlID = static_cast<UINT>(Id());
        dis.itemID = static_cast<UINT>(i);
        dis.itemAction = nAction;
        dis.itemState = (bSelected ? ODS_SELECTED : 0) | (Focused() && bSelected ? ODS_FOCUS : 0) | (Enabled() ? 0 : ODS_DISABLED);
        dis.hwndItem = m_hWnd;
        dis.hDC = hdc;
        dis.rcItem = rc;
        dis.itemData = m_items.At(i).nData;
        if (const HWND hParent = Parent())
            ::SendMessage(hParent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
        return;
    }
    if (bSelected)
        Fill(hdc, rc, GetSysColor(COLOR_HIGHLIGHT));
    // A plain row takes the text color already in hdc, which the parent may have set while
    // answering WM_CTLCOLORLISTBOX in Paint.
    const COLORREF color = !Enabled() ? GetSysColor(COLOR_GRAYTEXT) : bSelected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : ::GetTextColor(hdc);
    RECT rcText{rc.left + 2, rc.top, rc.right - 2, rc.bottom};
    UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
    std::wstring text = m_items.At(i).strText;
    if ((Style() & LBS_USETABSTOPS) && text.find(L'\t') != std::wstring::npos) {
        // Each tab runs to the next stop: the stops set with LB_SETTABSTOPS, else every 32 pixels.
        const HGDIOBJ old = ::SelectObject(hdc, Font());
        int x = rcText.left;
        std::size_t start = 0;
        std::size_t stop = 0;
        for (;;) {
            const std::size_t tab = text.find(L'\t', start);
            const std::wstring piece = text.substr(start, tab == std::wstring::npos ? std::wstring::npos : tab - start);
            DrawLabel(hdc, piece, RECT{x, rcText.top, rcText.right, rcText.bottom}, format, color);
            if (tab == std::wstring::npos)
                break;
            SIZE sz{0, 0};
            ::GetTextExtentPoint32W(hdc, piece.c_str(), static_cast<int>(piece.size()), &sz);
            const int end = x + sz.cx;
            int next = 0;
            // A stop the text has already reached is passed over: with stops at 50 and 100 and a
            // piece ending at 60, the next piece starts at 100. Past the last stop, an end at 120
            // goes on to (120 / 32 + 1) * 32 = 128.
            while (stop < m_tabs.size() && rcText.left + m_tabs[stop] <= end)
                ++stop;
            if (stop < m_tabs.size())
                next = rcText.left + m_tabs[stop++];
            else
                next = rcText.left + ((end - rcText.left) / 32 + 1) * 32;
            x = next;
            start = tab + 1;
        }
        ::SelectObject(hdc, old);
    } else {
        DrawLabel(hdc, text, rcText, format, color);
    }
    if (bSelected && Focused()) {
        RECT focus = rc;
        DrawFocusRect(hdc, &focus);
    }
}

void ListBox::Paint()
{
    PAINTSTRUCT ps;
    const HDC hdc = ::BeginPaint(m_hWnd, &ps);
    const RECT rc = ClientRect();
    const HGDIOBJ oldFont = ::SelectObject(hdc, Font());
    const HBRUSH hBrush = AskColors(hdc, WM_CTLCOLORLISTBOX);
    if (hBrush)
        ::FillRect(hdc, &rc, hBrush);
    int y = 0;
    for (int i = m_nTop; i < m_items.Count() && y < rc.bottom; ++i) {
        const RECT item{0, y, rc.right, y + ItemHeight(i)};
        DrawItem(hdc, i, item, ODA_DRAWENTIRE);
        y = item.bottom;
    }
    ::SelectObject(hdc, oldFont);
    ::EndPaint(m_hWnd, &ps);
}

void ListBox::OnKey(UINT nKey)
{
    const int n = m_items.Count();
    if (n == 0)
        return;
    const int page = VisibleCount(m_nTop);
    int sel = m_nSel < 0 ? 0 : m_nSel;
    switch (nKey) {
    case VK_UP: sel = m_nSel < 0 ? 0 : sel - 1; break;
    case VK_DOWN: sel = m_nSel < 0 ? 0 : sel + 1; break;
    case VK_PRIOR: sel -= page - 1; break;
    case VK_NEXT: sel += page - 1; break;
    case VK_HOME: sel = 0; break;
    case VK_END: sel = n - 1; break;
    default: return;
    }
    Select(std::clamp(sel, 0, n - 1), true);
}

LRESULT ListBox::Proc(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    switch (nMsg) {
    case WM_CREATE:
        // Kept from the start, because hiding the bar through SetScrollInfo takes WS_VSCROLL out
        // of the window's style.
        m_bHasBar = (Style() & WS_VSCROLL) != 0;
        if (OwnerDrawn() && !Variable())
            MeasureItem(-1);
        UpdateScrollBar();
        return 0;
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_SIZE:
        // A taller client lowers MaxTop: ten rows of 16 at top 7 in 50 pixels fall back to top 4
        // in 100. The page can change while the top does not, hence the second call.
        SetTop(m_nTop);
        UpdateScrollBar();
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        Invalidate(true);
        if (Style() & LBS_NOTIFY)
            NotifyCommand(nMsg == WM_SETFOCUS ? LBN_SETFOCUS : LBN_KILLFOCUS);
        return 0;
    case WM_LBUTTONDOWN: {
        if (!Focused())
            ::SetFocus(m_hWnd);
        bool bOutside = false;
        const int hit = ItemAt(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, &bOutside);
        if (!bOutside)
            Select(hit, true);
        ::SetCapture(m_hWnd);
        // The capture keeps the moves coming when the mouse leaves the window during the drag.
        m_bTracking = true;
        return 0;
    }
    case WM_MOUSEMOVE:
        if (m_bTracking && (wParam & MK_LBUTTON)) {
            bool bOutside = false;
            const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            // Being outside does not stop a drag. Above the client the row before the top is
            // chosen and Select scrolls it into view, so each move goes one row further.
            const int hit = ItemAt(pt, &bOutside);
            if (m_items.Valid(hit))
                Select(hit, true);
        }
        return 0;
    case WM_LBUTTONUP:
        if (m_bTracking) {
            m_bTracking = false;
            if (::GetCapture() == m_hWnd)
                ::ReleaseCapture();
        }
        return 0;
    case WM_CAPTURECHANGED:
        m_bTracking = false;
        return 0;
    case WM_LBUTTONDBLCLK: {
        bool bOutside = false;
        const int hit = ItemAt(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, &bOutside);
        if (!bOutside) {
            Select(hit, true);
            if (Style() & LBS_NOTIFY)
                NotifyCommand(LBN_DBLCLK);
        }
        return 0;
    }
    case WM_KEYDOWN:
        OnKey(static_cast<UINT>(wParam));
        return 0;
    case WM_CHAR:
        if (HasStrings() && wParam >= 0x20) {
            const wchar_t prefix[2] = {static_cast<wchar_t>(wParam), 0};
            // The search starts after the selection and wraps, so the same key pressed again steps
            // through the items that begin with it.
            const int hit = m_items.Find(m_nSel, prefix, false);
            if (hit >= 0)
                Select(hit, true);
        }
        return 0;
    case WM_MOUSEWHEEL:
        SetTop(m_nTop - WheelLines(wParam));
        return 0;
    case WM_VSCROLL:
        if (int top = 0; ScrollRequestPos(m_hWnd, SB_VERT, LOWORD(wParam), m_nTop, 1, VisibleCount(m_nTop), MaxTop(), top))
            SetTop(top);
        return 0;
    case LB_ADDSTRING:
        return AddItem(-1, lParam, (Style() & LBS_SORT) != 0);
    case LB_INSERTSTRING:
        return AddItem(static_cast<int>(wParam), lParam, false);
    case LB_DELETESTRING: {
        const int i = static_cast<int>(wParam);
        if (!m_items.Erase(i))
            return LB_ERR;
        if (m_nSel == i)
            m_nSel = -1;
        else if (m_nSel > i)
            --m_nSel;
        SetTop(m_nTop);
        UpdateScrollBar();
        Invalidate(true);
        return m_items.Count();
    }
    case LB_RESETCONTENT:
        m_items.Clear();
        m_nSel = -1;
        m_nTop = 0;
        UpdateScrollBar();
        Invalidate(true);
        return 0;
    case LB_GETCOUNT:
        return m_items.Count();
    case LB_GETCURSEL:
        return m_nSel;
    case LB_SETCURSEL: {
        const int i = static_cast<int>(wParam);
        Select(i, false);
        // An index of -1 clears the selection and still answers LB_ERR, as the message defines.
        return m_items.Valid(i) ? i : LB_ERR;
    }
    case LB_GETSEL:
        return m_items.Valid(static_cast<int>(wParam)) ? (static_cast<int>(wParam) == m_nSel ? 1 : 0) : LB_ERR;
    case LB_SETSEL:
    case LB_GETSELCOUNT:
        return LB_ERR; // a list of one selection
    case LB_GETTEXT: {
        const int i = static_cast<int>(wParam);
        if (!m_items.Valid(i))
            return LB_ERR;
        if (!HasStrings()) {
            if (lParam)
                *reinterpret_cast<ULONG_PTR*>(lParam) = m_items.At(i).nData;
            return sizeof(ULONG_PTR);
        }
        const std::wstring& s = m_items.At(i).strText;
        // The message brings no buffer size: the caller must have room for LB_GETTEXTLEN's answer
        // plus the ending zero. A null lParam gets the length alone.
        if (lParam) {
            std::wmemcpy(reinterpret_cast<LPWSTR>(lParam), s.data(), s.size());
            reinterpret_cast<LPWSTR>(lParam)[s.size()] = 0;
        }
        return static_cast<LRESULT>(s.size());
    }
    case LB_GETTEXTLEN: {
        const int i = static_cast<int>(wParam);
        if (!m_items.Valid(i))
            return LB_ERR;
        return HasStrings() ? static_cast<LRESULT>(m_items.At(i).strText.size()) : static_cast<LRESULT>(sizeof(ULONG_PTR));
    }
    case LB_GETITEMDATA: {
        const int i = static_cast<int>(wParam);
        return m_items.Valid(i) ? static_cast<LRESULT>(m_items.At(i).nData) : LB_ERR;
    }
    case LB_SETITEMDATA: {
        const int i = static_cast<int>(wParam);
        if (!m_items.Valid(i))
            return LB_ERR;
        m_items.At(i).nData = static_cast<ULONG_PTR>(lParam);
        return 0;
    }
    case LB_SETITEMHEIGHT: {
        const int h = static_cast<int>(LOWORD(lParam));
        if (h <= 0 || h > 255)
            return LB_ERR;
        if (Variable()) {
            const int i = static_cast<int>(wParam);
            if (!m_items.Valid(i))
                return LB_ERR;
            m_items.At(i).nHeight = h;
        } else {
            m_nFixedHeight = h;
        }
        SetTop(m_nTop);
        UpdateScrollBar();
        Invalidate(true);
        return 0;
    }
    case LB_GETITEMHEIGHT:
        return ItemHeight(static_cast<int>(wParam));
    case LB_GETTOPINDEX:
        return m_nTop;
    case LB_SETTOPINDEX:
        if (!m_items.Valid(static_cast<int>(wParam)) && wParam != 0)
            return LB_ERR;
        SetTop(static_cast<int>(wParam));
        return 0;
    case LB_GETITEMRECT: {
        const int i = static_cast<int>(wParam);
        if (!m_items.Valid(i) || !lParam)
            return LB_ERR;
        *reinterpret_cast<RECT*>(lParam) = ItemRect(i);
        return 0;
    }
    case LB_ITEMFROMPOINT: {
        bool bOutside = false;
        const int hit = ItemAt(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, &bOutside);
        // The item goes in the low word and the outside mark in the high word; an empty list
        // answers item 0, marked as outside.
        return MAKELRESULT(std::max(0, hit), bOutside ? 1 : 0);
    }
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
        return lParam ? m_items.Find(static_cast<int>(wParam), reinterpret_cast<LPCWSTR>(lParam), nMsg == LB_FINDSTRINGEXACT) : LB_ERR;
    case LB_SELECTSTRING: {
        const int hit = lParam ? m_items.Find(static_cast<int>(wParam), reinterpret_cast<LPCWSTR>(lParam), false) : -1;
        if (hit >= 0)
            Select(hit, false);
        return hit;
    }
    case LB_SETTABSTOPS: {
        // Stops in dialog units: four to the average character width.
        m_tabs.clear();
        const int n = static_cast<int>(wParam);
        const auto* stops = reinterpret_cast<const INT*>(lParam);
        // Half the line height serves as the average character width. A line of 16 gives 8, so a
        // stop of 16 units lies at 16 * 8 / 4 = 32 pixels.
        const int ave = std::max(1, LineHeight(Font()) / 2);
        // A single stop is a distance that repeats, here 32 times; no stops at all leave DrawItem
        // to its own spacing.
        if (n == 1 && stops) {
            for (int k = 1; k <= 32; ++k)
                m_tabs.push_back(k * stops[0] * ave / 4);
        } else {
            for (int k = 0; stops && k < n; ++k)
                m_tabs.push_back(stops[k] * ave / 4);
        }
        Invalidate(true);
        return TRUE;
    }
    case LB_SETCARETINDEX:
        // With no caret apart from the selection, moving the one moves the other, without a
        // notice.
        Select(static_cast<int>(wParam), false);
        return 0;
    case LB_GETCARETINDEX:
        return m_nSel < 0 ? 0 : m_nSel;
    default:
        return Control::Proc(nMsg, wParam, lParam);
    }
}

} // namespace

LRESULT ListBoxClassProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    return ControlProc<ListBox>(hWnd, nMsg, wParam, lParam);
}

} // namespace plat::ctl
