// The tab control (SysTabControl32): a row of tabs (rows with TCS_MULTILINE) over a raised page
// frame; a click or an arrow key asks the parent (TCN_SELCHANGING, refused by a non-zero answer)
// and then tells it (TCN_SELCHANGE). TCM_SETCURSEL changes the tab without notifications.
#include "platform/ctl/Control.h"
#include "platform/ctl/PaintHelpers.h"
#include "platform/ctl/commctrl.h"

#include <algorithm>
#include <cwchar>

namespace plat::ctl {
namespace {

// TabWidth reserves this on both sides of the label and Paint insets the text by the same amount,
// so the two must stay in step.
constexpr int kPadding = 6;

struct Tab {
    std::wstring strText;
    // A negative index means no image: no room is reserved and nothing is drawn for it.
    int iImage = -1;
    LPARAM lParam = 0;
    DWORD dwState = 0;
};

// Tab rectangles are never stored. Layout computes them from the tabs, font, style and client
// width whenever painting, hit testing or a query needs them, so a change to any of these calls
// only for a repaint.
class TabCtrl : public Control {
public:
    using Control::Control;
    LRESULT Proc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;

private:
    bool Valid(int i) const { return i >= 0 && i < static_cast<int>(m_tabs.size()); }
    int TabHeight() const { return m_nFixedHeight > 0 ? m_nFixedHeight : LineHeight(Font()) + 7; }
    int TabWidth(int i) const;
    std::vector<RECT> Layout() const; // each tab's rectangle, the selected one not yet raised
    int RowsHeight() const;
    int HitTest(POINT pt) const;
    bool ChangeSel(int i);
    void Paint();

    std::vector<Tab> m_tabs;
    // Index of the selected tab, or -1 when there is none, as before the first insert or after the
    // selected tab is deleted.
    int m_nSel = -1;
    int m_nFocus = -1;
    // The exact width under TCS_FIXEDWIDTH, otherwise the least width; 0 sets no limit.
    int m_nFixedWidth = 0;
    // 0 takes the height from the font.
    int m_nFixedHeight = 0;
    HIMAGELIST m_hImages = nullptr;
};

// Text 40 wide gives 40 + 2 * 6 = 52; a 16-pixel image adds 16 + 3, making 71. A set width of 60
// without TCS_FIXEDWIDTH widens the first to 60 and leaves the second at 71.
int TabCtrl::TabWidth(int i) const
{
    if ((Style() & TCS_FIXEDWIDTH) && m_nFixedWidth > 0)
        return m_nFixedWidth;
    int w = TextWidth(Font(), m_tabs[static_cast<std::size_t>(i)].strText) + 2 * kPadding;
    if (m_hImages && m_tabs[static_cast<std::size_t>(i)].iImage >= 0) {
        int cx = 0;
        ImageList_GetIconSize(m_hImages, &cx, nullptr);
        w += cx + 3;
    }
    return std::max(w, m_nFixedWidth);
}

// In a client 100 wide with tabs 45 by 20, the first two cover 2..47 and 47..92. The third would
// end at 137, past 98, so with TCS_MULTILINE it starts again at x = 2 in the row 22..42.
std::vector<RECT> TabCtrl::Layout() const
{
    std::vector<RECT> rects;
    const RECT rc = ClientRect();
    const int h = TabHeight();
    const bool bMulti = (Style() & TCS_MULTILINE) != 0;
    int x = 2, row = 0;
    for (int i = 0; i < static_cast<int>(m_tabs.size()); ++i) {
        const int w = TabWidth(i);
        // The x > 2 test lets a tab wider than the control stay first in its row; without it such
        // a tab would leave an empty row above it.
        if (bMulti && x > 2 && x + w > rc.right - 2) {
            x = 2;
            ++row;
        }
        rects.push_back(RECT{x, 2 + row * h, x + w, 2 + (row + 1) * h});
        x += w;
    }
    return rects;
}

int TabCtrl::RowsHeight() const
{
    const std::vector<RECT> rects = Layout();
    // Starts from one full row, so the page frame keeps its place when there are no tabs.
    int bottom = 2 + TabHeight();
    for (const RECT& r : rects)
        bottom = std::max<int>(bottom, r.bottom);
    return bottom;
}

int TabCtrl::HitTest(POINT pt) const
{
    const std::vector<RECT> rects = Layout();
    for (std::size_t i = 0; i < rects.size(); ++i) {
        RECT r = rects[i];
        // The same growth as in Paint, so that the raised edges of the selected tab take clicks
        // too.
        if (static_cast<int>(i) == m_nSel)
            InflateRect(&r, 2, 0), r.top -= 2;
        if (PtInRect(&r, pt))
            return static_cast<int>(i);
    }
    return -1;
}

// An invalid index or the current tab returns false before the parent hears anything.
bool TabCtrl::ChangeSel(int i)
{
    if (!Valid(i) || i == m_nSel)
        return false;
    NMHDR hdr{};
    if (NotifyParent(hdr, TCN_SELCHANGING))
        return false; // the parent keeps the current tab
    // Changed between the two notifications: a parent asking for the selection sees the old tab
    // during TCN_SELCHANGING and the new one during TCN_SELCHANGE.
    m_nSel = m_nFocus = i;
    Invalidate(true);
    NotifyParent(hdr, TCN_SELCHANGE);
    return true;
}

// Paints back to front: background, page frame, the other tabs, then the selected tab, which must
// come after the frame to cover part of its top edge.
void TabCtrl::Paint()
{
    PAINTSTRUCT ps;
    const HDC hdc = ::BeginPaint(m_hWnd, &ps);
    const RECT rc = ClientRect();
    const HBRUSH hBrush = AskColors(hdc, WM_CTLCOLORDLG);
    ::FillRect(hdc, &rc, hBrush ? hBrush : GetSysColorBrush(COLOR_3DFACE));
    const HGDIOBJ oldFont = ::SelectObject(hdc, Font());
    const int top = RowsHeight();
    RECT page{rc.left, top, rc.right, rc.bottom};
    DrawEdge(hdc, &page, EDGE_RAISED, BF_RECT | BF_SOFT);
    const std::vector<RECT> rects = Layout();
    const COLORREF hi = GetSysColor(COLOR_3DHILIGHT), shadow = GetSysColor(COLOR_3DSHADOW), dark = GetSysColor(COLOR_3DDKSHADOW);
    // Runs one round more than there are tabs. With three tabs and tab 1 selected, the rounds draw
    // 0, skip 1, draw 2, and the extra round draws 1.
    for (std::size_t k = 0; k <= rects.size(); ++k) {
        // The selected tab last, over its neighbours.
        std::size_t i = k;
        if (k == rects.size()) {
            if (!Valid(m_nSel))
                break;
            i = static_cast<std::size_t>(m_nSel);
        } else if (static_cast<int>(k) == m_nSel) {
            continue;
        }
        RECT r = rects[i];
        const bool bSel = static_cast<int>(i) == m_nSel;
        if (bSel) {
            InflateRect(&r, 2, 0);
            r.top -= 2;
            r.bottom += 1; // over the page's top edge, so that the tab opens into the page
        }
        Fill(hdc, RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom}, GetSysColor(COLOR_3DFACE));
        VLine(hdc, r.left, r.top + 2, r.bottom, hi);
        ::SetPixelV(hdc, r.left + 1, r.top + 1, hi);
        HLine(hdc, r.left + 2, r.right - 2, r.top, hi);
        ::SetPixelV(hdc, r.right - 2, r.top + 1, dark);
        VLine(hdc, r.right - 1, r.top + 2, r.bottom, dark);
        VLine(hdc, r.right - 2, r.top + 2, r.bottom, shadow);
        // For the selected tab the top ends up 3 pixels higher and the bottom 1 lower than for the
        // others, so its centred label rises by one pixel.
        RECT text{r.left + kPadding, r.top + (bSel ? 1 : 2), r.right - kPadding, r.bottom};
        const Tab& tab = m_tabs[i];
        if (m_hImages && tab.iImage >= 0) {
            int cx = 0, cy = 0;
            ImageList_GetIconSize(m_hImages, &cx, &cy);
            ImageList_Draw(m_hImages, tab.iImage, hdc, text.left, text.top + (text.bottom - text.top - cy) / 2, ILD_TRANSPARENT);
            // The label is centred in what the image leaves; the 3-pixel gap matches the one
            // counted in TabWidth.
            text.left += cx + 3;
        }
        DrawLabel(hdc, tab.strText, text, DT_SINGLELINE | DT_VCENTER | DT_CENTER,
                  Enabled() ? GetSysColor(COLOR_BTNTEXT) : GetSysColor(COLOR_GRAYTEXT));
        if (bSel && Focused()) {
            RECT focus{r.left + 3, r.top + 3, r.right - 3, r.bottom - 2};
            DrawFocusRect(hdc, &focus);
        }
    }
    ::SelectObject(hdc, oldFont);
    ::EndPaint(m_hWnd, &ps);
}

LRESULT TabCtrl::Proc(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    // Meaningful only for mouse messages; WM_LBUTTONDOWN is the one case that uses it.
    const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (nMsg) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_SIZE:
        Invalidate(true);
        return 0;
    case WM_GETDLGCODE:
        // Makes a dialog leave the arrow keys to the control instead of moving the focus with
        // them.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    // The focus rectangle on the selected tab has to appear or go.
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        Invalidate();
        return 0;
    case WM_LBUTTONDOWN: {
        const int hit = HitTest(pt);
        if (hit >= 0 && !(Style() & TCS_FOCUSNEVER) && !Focused())
            ::SetFocus(m_hWnd);
        if (hit >= 0) {
            // NM_CLICK follows even when the selection did not change, because the tab was current
            // or the parent refused.
            ChangeSel(hit);
            NMHDR hdr{};
            NotifyParent(hdr, NM_CLICK);
        }
        return 0;
    }
    case WM_RBUTTONUP: {
        NMHDR hdr{};
        NotifyParent(hdr, NM_RCLICK);
        return 0;
    }
    case WM_KEYDOWN: {
        NMHDR hdr{};
        NotifyParent(hdr, TCN_KEYDOWN);
        // The selection stops at the ends rather than wrapping: with three tabs and the last one
        // current, right gives 3, clamped to 2, which ChangeSel ignores as no change.
        if (wParam == VK_LEFT || wParam == VK_RIGHT)
            ChangeSel(std::clamp(m_nSel + (wParam == VK_LEFT ? -1 : 1), 0, static_cast<int>(m_tabs.size()) - 1));
        return 0;
    }
    case TCM_INSERTITEMW: {
        const auto* item = reinterpret_cast<const TCITEMW*>(lParam);
        if (!item)
            return -1;
        Tab tab;
        if ((item->mask & TCIF_TEXT) && item->pszText)
            tab.strText = item->pszText;
        if (item->mask & TCIF_IMAGE)
            tab.iImage = item->iImage;
        if (item->mask & TCIF_PARAM)
            tab.lParam = item->lParam;
        // An index past the end appends, and a negative one inserts at the front.
        const int at = std::clamp(static_cast<int>(wParam), 0, static_cast<int>(m_tabs.size()));
        m_tabs.insert(m_tabs.begin() + at, std::move(tab));
        // An insert at or before the selected tab shifts its index so that the same tab stays
        // selected: with 2 selected, an insert at 1 makes it 3.
        if (m_nSel < 0)
            m_nSel = m_nFocus = 0; // the first tab made is the current one
        else if (m_nSel >= at)
            ++m_nSel;
        Invalidate(true);
        return at;
    }
    case TCM_DELETEITEM: {
        const int i = static_cast<int>(wParam);
        if (!Valid(i))
            return FALSE;
        m_tabs.erase(m_tabs.begin() + i);
        // Deleting the selected tab leaves none selected and picks no neighbour; deleting an
        // earlier one moves the index down, so 3 becomes 2.
        if (m_nSel == i)
            m_nSel = -1;
        else if (m_nSel > i)
            --m_nSel;
        Invalidate(true);
        return TRUE;
    }
    case TCM_DELETEALLITEMS:
        m_tabs.clear();
        m_nSel = m_nFocus = -1;
        Invalidate(true);
        return TRUE;
    case TCM_GETITEMCOUNT:
        return static_cast<LRESULT>(m_tabs.size());
    case TCM_GETCURSEL:
        return m_nSel;
    case TCM_SETCURSEL: {
        const int i = static_cast<int>(wParam);
        if (!Valid(i))
            return -1;
        // The answer is the former index, so -1 can mean either a refused index or that no tab was
        // selected.
        const int old = m_nSel;
        m_nSel = m_nFocus = i;
        Invalidate(true);
        return old;
    }
    case TCM_GETCURFOCUS:
        return m_nFocus;
    // Goes through ChangeSel, so unlike TCM_SETCURSEL it notifies the parent and can be refused.
    case TCM_SETCURFOCUS:
        ChangeSel(static_cast<int>(wParam));
        return 0;
    case TCM_GETITEMW:
    // Both directions touch only the fields named in the mask.
    case TCM_SETITEMW: {
        auto* item = reinterpret_cast<TCITEMW*>(lParam);
        const int i = static_cast<int>(wParam);
        if (!item || !Valid(i))
            return FALSE;
        Tab& tab = m_tabs[static_cast<std::size_t>(i)];
        if (nMsg == TCM_SETITEMW) {
            if ((item->mask & TCIF_TEXT) && item->pszText)
                tab.strText = item->pszText;
            if (item->mask & TCIF_IMAGE)
                tab.iImage = item->iImage;
            if (item->mask & TCIF_PARAM)
                tab.lParam = item->lParam;
            Invalidate(true);
            return TRUE;
        }
        if ((item->mask & TCIF_TEXT) && item->cchTextMax > 0)
            CopyTextOut(tab.strText, item->pszText, static_cast<std::size_t>(item->cchTextMax));
        if (item->mask & TCIF_IMAGE)
            item->iImage = tab.iImage;
        if (item->mask & TCIF_PARAM)
            item->lParam = tab.lParam;
        return TRUE;
    }
    // Answers the flat rectangle, without the growth of the selected tab.
    case TCM_GETITEMRECT: {
        const int i = static_cast<int>(wParam);
        if (!Valid(i) || !lParam)
            return FALSE;
        *reinterpret_cast<RECT*>(lParam) = Layout()[static_cast<std::size_t>(i)];
        return TRUE;
    }
    case TCM_HITTEST: {
        auto* info = reinterpret_cast<TCHITTESTINFO*>(lParam);
        if (!info)
            return -1;
        const int hit = HitTest(info->pt);
        info->flags = hit >= 0 ? TCHT_ONITEMLABEL : TCHT_NOWHERE;
        return hit;
    }
    case TCM_ADJUSTRECT: {
        auto* prc = reinterpret_cast<RECT*>(lParam);
        if (!prc)
            return 0;
        // The page: inside the frame below the tabs (or the window around a page).
        const int top = RowsHeight();
        // A non-zero wParam goes from page to window, zero from window to page, and the two undo
        // each other. With one 20-pixel row top is 22, so a window of 0,0,200,100 gives the page
        // 2,24,198,98.
        if (wParam) {
            prc->left -= 2;
            prc->right += 2;
            prc->top -= top + 2;
            prc->bottom += 2;
        } else {
            prc->left += 2;
            prc->right -= 2;
            prc->top += top + 2;
            prc->bottom -= 2;
        }
        return 0;
    }
    case TCM_SETITEMSIZE: {
        // Reports the height in use, even when it came from the font. A new height of 0 returns to
        // the font's height.
        const LRESULT old = MAKELRESULT(m_nFixedWidth, TabHeight());
        m_nFixedWidth = LOWORD(lParam);
        m_nFixedHeight = HIWORD(lParam);
        Invalidate(true);
        return old;
    }
    case TCM_GETROWCOUNT:
        // Takes off the 2-pixel margin above the tabs: two rows of 20 end at 42, and 40 / 20 = 2.
        return std::max(1, (RowsHeight() - 2) / TabHeight());
    // The former list is handed back and not destroyed here.
    case TCM_SETIMAGELIST: {
        const HIMAGELIST old = m_hImages;
        m_hImages = reinterpret_cast<HIMAGELIST>(lParam);
        Invalidate(true);
        return reinterpret_cast<LRESULT>(old);
    }
    case TCM_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(m_hImages);
    default:
        return Control::Proc(nMsg, wParam, lParam);
    }
}

} // namespace

LRESULT TabControlClassProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    return ControlProc<TabCtrl>(hWnd, nMsg, wParam, lParam);
}

} // namespace plat::ctl
