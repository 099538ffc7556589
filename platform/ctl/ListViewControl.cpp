// The list view (SysListView32) in report style: a header of columns over rows of items with
// sub-item texts, item data and item states, grid lines and full-row selection as extended
// styles, one or many selected rows. Selection changes are asked (LVN_ITEMCHANGING, refused by
// a non-zero answer) and told (LVN_ITEMCHANGED); clicks give NM_CLICK, NM_DBLCLK and NM_RCLICK
// with the item hit. The other views show the items as one column of texts.
#include "platform/ctl/Control.h"
#include "platform/ctl/ListModel.h"
#include "platform/ctl/PaintHelpers.h"
#include "platform/ctl/ScrollBarLogic.h"
#include "platform/ctl/commctrl.h"

#include <algorithm>
#include <cwchar>

namespace plat::ctl {
namespace {

// Pixels left free on each side of a cell's text, so widths worked out from a text add it twice.
constexpr int kCellMargin = 6;

// The defaults hold for whatever the mask of LVM_INSERTCOLUMNW leaves out.
struct Column {
    std::wstring strText;
    int cx = 60;
    int fmt = LVCFMT_LEFT;
};

// Insert gives each item at least texts[0], the item's own text, even when there are no columns
// yet. Deleting a column never takes that entry away.
struct Item {
    std::vector<std::wstring> texts; // one per column; missing ones are empty
    LPARAM lParam = 0;
    UINT state = 0;
    int iImage = 0;
};

// Rows scroll by whole items and columns by pixels. Painting, hit testing and item rectangles
// share one layout, taken from BodyRect, RowHeight and ShownColumns, so a change to it belongs
// there. Notices reach the parent in the middle of an operation and the parent may change the
// items then, so indexes are checked again, and references fetched again, after a notice.
class ListView : public Control {
public:
    using Control::Control;
    LRESULT Proc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;

private:
    bool Report() const { return (Style() & LVS_TYPEMASK) == LVS_REPORT; }
    bool Valid(int i) const { return i >= 0 && i < static_cast<int>(m_items.size()); }
    int RowHeight() const;
    int HeaderHeight() const;
    RECT BodyRect() const;
    int VisibleRows() const;
    int TotalWidth() const;
    std::vector<Column> ShownColumns() const;
    const std::wstring& TextOf(int i, int nSub) const;
    void SetTop(int nTop);
    void EnsureVisible(int i);
    void UpdateScrollBars();
    void Changed();
    bool ChangeState(int i, UINT nState, UINT nMask);
    void SelectOnly(int i);
    int HitTest(POINT pt, UINT* pFlags, int* pSub);
    RECT ItemRect(int i, int nCode);
    int Insert(const LVITEMW& item);
    bool SetItem(const LVITEMW& item);
    bool GetItem(LVITEMW& item) const;
    void DeleteItem(int i);
    int NextItem(int nStart, UINT nFlags) const;
    LRESULT NotifyActivate(UINT nCode, int nItem, int nSub, POINT pt);
    void Paint();
    void PaintHeader(HDC hdc, const RECT& rc);
    void PaintRow(HDC hdc, int i, const RECT& rcRow);
    void OnKey(UINT nKey);
    void OnClick(POINT pt, UINT nFlags);

    std::vector<Column> m_columns;
    std::vector<Item> m_items;
    DWORD m_dwExStyle = 0;
    // CLR_DEFAULT is kept as it is and turned into a system color when painting or answering, so
    // the list follows changes of the system colors.
    COLORREF m_clrBk = CLR_DEFAULT;
    COLORREF m_clrText = CLR_DEFAULT;
    COLORREF m_clrTextBk = CLR_DEFAULT;
    HIMAGELIST m_hSmall = nullptr;
    HIMAGELIST m_hNormal = nullptr;
    HIMAGELIST m_hState = nullptr;
    int m_nTop = 0;
    // In pixels, while m_nTop counts rows.
    int m_nScrollX = 0;
    // The row from which a click with Shift extends the selection; -1 for none. Insert and
    // DeleteItem shift it along with its item.
    int m_nMark = -1;
    // Held while the bars are being set. Showing or hiding a bar resizes the client, and the
    // WM_SIZE that follows leads through Changed back into UpdateScrollBars.
    bool m_bUpdatingBars = false;
};

int ListView::RowHeight() const
{
    int cy = 0;
    if (m_hSmall)
        ImageList_GetIconSize(m_hSmall, nullptr, &cy);
    // The taller of text and icon decides: a line of 16 with an icon of 16 gives max(20, 17) = 20,
    // with an icon of 32 it gives 33. VisibleRows, HitTest and Paint divide by this height, so it
    // must stay above 0.
    return std::max(LineHeight(Font()) + 4, cy + 1);
}

int ListView::HeaderHeight() const
{
    // With a height of 0 the tests for a point in the header fail by themselves, and callers need
    // not ask for the view.
    if (!Report() || (Style() & LVS_NOCOLUMNHEADER))
        return 0;
    return LineHeight(Font()) + 8;
}

RECT ListView::BodyRect() const
{
    RECT rc = ClientRect();
    // In a window lower than the header the body becomes empty instead of getting its top under
    // its bottom.
    rc.top = std::min(rc.bottom, rc.top + HeaderHeight());
    return rc;
}

int ListView::VisibleRows() const
{
    const RECT rc = BodyRect();
    // Only whole rows count: a body of 110 with rows of 20 has 5. One is the least, so that paging
    // and the scroll limits hold in a tiny window.
    return std::max(1, static_cast<int>(rc.bottom - rc.top) / RowHeight());
}

// Outside report style one nameless column as wide as the client takes the place of the real ones.
// Painting and hit testing then need no second path, and there is nothing to scroll sideways. The
// answer is a copy, so callers may keep it while the columns change.
std::vector<Column> ListView::ShownColumns() const
{
    if (Report())
        return m_columns;
    return {Column{L"", std::max<int>(1, ClientRect().right), LVCFMT_LEFT}};
}

int ListView::TotalWidth() const
{
    int w = 0;
    for (const Column& c : ShownColumns())
        w += c.cx;
    return w;
}

// Item i must be valid; only nSub is checked. A missing sub-item answers a shared empty string,
// and any other answer refers into m_items and holds only until the items change.
const std::wstring& ListView::TextOf(int i, int nSub) const
{
    static const std::wstring empty;
    const Item& item = m_items[static_cast<std::size_t>(i)];
    return nSub >= 0 && nSub < static_cast<int>(item.texts.size()) ? item.texts[static_cast<std::size_t>(nSub)] : empty;
}

void ListView::UpdateScrollBars()
{
    if (m_bUpdatingBars || (Style() & LVS_NOSCROLL))
        return;
    m_bUpdatingBars = true;
    // Rows are the unit here. With 100 items and 5 rows in view the bar's last position is 99 - 5
    // + 1 = 95, the same limit that SetTop and Changed clamp to.
    SCROLLINFO sv{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, static_cast<int>(m_items.size()) - 1),
                  static_cast<UINT>(VisibleRows()), m_nTop, 0};
    ::SetScrollInfo(m_hWnd, SB_VERT, &sv, TRUE);
    if (Report()) {
        SCROLLINFO sh{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, TotalWidth() - 1),
                      static_cast<UINT>(std::max<LONG>(1, ClientRect().right)), m_nScrollX, 0};
        ::SetScrollInfo(m_hWnd, SB_HORZ, &sh, TRUE);
    }
    m_bUpdatingBars = false;
}

// Called after a change of items, columns, size, style or image list. Both scroll positions are
// clamped first, because the bars are then set from them.
void ListView::Changed()
{
    m_nTop = std::clamp(m_nTop, 0, std::max(0, static_cast<int>(m_items.size()) - VisibleRows()));
    const int maxX = std::max(0, TotalWidth() - static_cast<int>(ClientRect().right));
    m_nScrollX = std::clamp(m_nScrollX, 0, maxX);
    UpdateScrollBars();
    Invalidate();
}

void ListView::SetTop(int nTop)
{
    nTop = std::clamp(nTop, 0, std::max(0, static_cast<int>(m_items.size()) - VisibleRows()));
    // An unchanged top leaves the bars alone, so a change in the number of items has to go through
    // Changed instead.
    if (nTop == m_nTop)
        return;
    m_nTop = nTop;
    UpdateScrollBars();
    Invalidate();
}

void ListView::EnsureVisible(int i)
{
    if (!Valid(i))
        return;
    if (i < m_nTop)
        SetTop(i);
    else if (i >= m_nTop + VisibleRows())
        SetTop(i - VisibleRows() + 1);
}

// The path by which items already in the list change their state, so that the parent is asked and
// told. False means refused or gone; a state that would not change answers true without a notice.
// Item i must be valid on entry.
bool ListView::ChangeState(int i, UINT nState, UINT nMask)
{
    Item& item = m_items[static_cast<std::size_t>(i)];
    // Only bits in nMask change. An item selected and focused, given state 0 with the mask
    // LVIS_SELECTED, loses the selection and keeps the focus.
    const UINT newState = (item.state & ~nMask) | (nState & nMask);
    if (newState == item.state)
        return true;
    NMLISTVIEW nm{};
    nm.iItem = i;
    nm.uChanged = LVIF_STATE;
    nm.uOldState = item.state;
    nm.uNewState = newState;
    nm.lParam = item.lParam;
    if (NotifyParent(nm.hdr, LVN_ITEMCHANGING))
        return false; // the parent keeps the item as it is
    // The parent may have deleted items while it was being asked. From here on the reference taken
    // above may dangle, so the index is checked and the item looked up anew.
    if (!Valid(i))
        return false;
    m_items[static_cast<std::size_t>(i)].state = newState;
    Invalidate();
    nm.lParam = m_items[static_cast<std::size_t>(i)].lParam;
    NotifyParent(nm.hdr, LVN_ITEMCHANGED);
    return true;
}

void ListView::SelectOnly(int i)
{
    // The other rows are cleared first, so the parent hears of what is deselected before what is
    // selected. The size is read again on each pass, since a handler may delete items.
    for (int k = 0; k < static_cast<int>(m_items.size()); ++k)
        if (k != i && (m_items[static_cast<std::size_t>(k)].state & (LVIS_SELECTED | LVIS_FOCUSED)))
            ChangeState(k, 0, LVIS_SELECTED | LVIS_FOCUSED);
    // An index out of range clears the selection and the focus and goes no further.
    if (Valid(i)) {
        ChangeState(i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_nMark = i;
        EnsureVisible(i);
    }
}

int ListView::HitTest(POINT pt, UINT* pFlags, int* pSub)
{
    const RECT body = BodyRect();
    UINT flags = 0;
    int hit = -1, sub = -1;
    if (pt.y < body.top)
        flags = LVHT_ABOVE;
    else if (pt.y >= body.bottom)
        flags = LVHT_BELOW;
    else if (pt.x < 0)
        flags = LVHT_TOLEFT;
    else if (pt.x >= body.right)
        flags = LVHT_TORIGHT;
    if (!flags) {
        // With a header of 24, rows of 20 and top 3, a point at y 70 gives 3 + (70 - 24) / 20 =
        // row 5.
        const int row = m_nTop + (pt.y - body.top) / RowHeight();
        flags = LVHT_NOWHERE;
        if (Valid(row)) {
            // Columns are laid out from the scrolled left edge, as PaintRow lays them out. sub is
            // set even when the point then misses the item, so a caller may get a column together
            // with hit -1.
            int x = -m_nScrollX;
            const std::vector<Column> cols = ShownColumns();
            for (std::size_t c = 0; c < cols.size(); ++c) {
                if (pt.x >= x && pt.x < x + cols[c].cx) {
                    sub = static_cast<int>(c);
                    break;
                }
                x += cols[c].cx;
            }
            const RECT label = ItemRect(row, LVIR_SELECTBOUNDS);
            // With full-row selection any column counts as a hit. Without it only the label as far
            // as its text reaches does, so a click to the right of a short text is a click on
            // nothing.
            if ((m_dwExStyle & LVS_EX_FULLROWSELECT) ? (sub >= 0) : PtInRect(&label, pt) != FALSE) {
                hit = row;
                flags = LVHT_ONITEMLABEL;
                const RECT icon = ItemRect(row, LVIR_ICON);
                if (PtInRect(&icon, pt) && m_hSmall)
                    flags = LVHT_ONITEMICON;
            }
        }
    }
    if (pFlags)
        *pFlags = flags;
    if (pSub)
        *pSub = sub;
    return hit;
}

RECT ListView::ItemRect(int i, int nCode)
{
    const RECT body = BodyRect();
    // Rows above the top simply get a y above the body; nothing is cut off here, and Paint clips
    // instead.
    const int y = body.top + (i - m_nTop) * RowHeight();
    const std::vector<Column> cols = ShownColumns();
    const int width = TotalWidth();
    RECT row{-m_nScrollX, y, -m_nScrollX + width, y + RowHeight()};
    const int col0 = cols.empty() ? 0 : cols[0].cx;
    int iconWidth = 0;
    if (m_hSmall)
        ImageList_GetIconSize(m_hSmall, &iconWidth, nullptr);
    const RECT icon{row.left + 2, y, row.left + 2 + iconWidth, row.bottom};
    switch (nCode) {
    case LVIR_ICON:
        return icon;
    case LVIR_LABEL:
        // The label begins where the icon ends and stops at the first column's edge, however wide
        // the row is.
        return RECT{icon.right, y, row.left + col0, row.bottom};
    case LVIR_SELECTBOUNDS: {
        if (m_dwExStyle & LVS_EX_FULLROWSELECT)
            return row;
        // The label as far as its text reaches within the first column.
        const int textWidth = TextWidth(Font(), TextOf(i, 0)) + 2 * kCellMargin;
        // A text of 40 pixels makes a label of 40 + 2 * 6 = 52, or less if the column ends sooner.
        // PaintRow fills this same rectangle for a selected row, so the highlight and the
        // clickable part agree.
        return RECT{icon.right, y, std::min<LONG>(row.left + col0, icon.right + textWidth), row.bottom};
    }
    default:
        return row;
    }
}

// Adds a whole item, so a call naming a sub-item is refused with -1; sub-items are filled through
// SetItem.
int ListView::Insert(const LVITEMW& lv)
{
    if (lv.iSubItem != 0)
        return -1;
    Item item;
    // One entry at least, so that texts[0] can be written before any column exists.
    item.texts.resize(std::max<std::size_t>(1, m_columns.size()));
    // LPSTR_TEXTCALLBACKW is a marker and not a pointer to text, so it must not be read; the text
    // stays empty.
    if ((lv.mask & LVIF_TEXT) && lv.pszText && lv.pszText != LPSTR_TEXTCALLBACKW)
        item.texts[0] = lv.pszText;
    if (lv.mask & LVIF_PARAM)
        item.lParam = lv.lParam;
    if (lv.mask & LVIF_IMAGE)
        item.iImage = lv.iImage;
    if (lv.mask & LVIF_STATE)
        item.state = lv.state & lv.stateMask;
    // An index past the end appends, and a negative one puts the item first.
    int at = std::clamp(lv.iItem, 0, static_cast<int>(m_items.size()));
    const DWORD sort = Style() & (LVS_SORTASCENDING | LVS_SORTDESCENDING);
    // A sort style overrides the index asked for. The new item goes before the first one that
    // sorts after it: ascending, "b" among "a" and "c" gets index 1. Equal texts are passed over,
    // so they stay in the order of insertion.
    if (sort) {
        at = 0;
        while (at < static_cast<int>(m_items.size())) {
            const int cmp = CompareNoCase(TextOf(at, 0), item.texts[0]);
            if ((sort & LVS_SORTASCENDING) ? cmp > 0 : cmp < 0)
                break;
            ++at;
        }
    }
    m_items.insert(m_items.begin() + at, std::move(item));
    // The mark stays with its item: mark 3 becomes 4 when something goes in at 3 or before.
    if (m_nMark >= at)
        ++m_nMark;
    NMLISTVIEW nm{};
    nm.iItem = at;
    nm.lParam = m_items[static_cast<std::size_t>(at)].lParam;
    NotifyParent(nm.hdr, LVN_INSERTITEM);
    Changed();
    return at;
}

bool ListView::SetItem(const LVITEMW& lv)
{
    if (!Valid(lv.iItem))
        return false;
    Item& item = m_items[static_cast<std::size_t>(lv.iItem)];
    if (lv.mask & LVIF_TEXT) {
        // Sub-item 0 is allowed even without columns, since it is the item's own text. Others need
        // a column to be shown in.
        if (lv.iSubItem < 0 || (lv.iSubItem >= static_cast<int>(m_columns.size()) && lv.iSubItem > 0))
            return false;
        // An item may hold fewer texts than there are columns, so the row is widened as needed.
        if (static_cast<int>(item.texts.size()) <= lv.iSubItem)
            item.texts.resize(static_cast<std::size_t>(lv.iSubItem) + 1);
        item.texts[static_cast<std::size_t>(lv.iSubItem)] = lv.pszText && lv.pszText != LPSTR_TEXTCALLBACKW ? lv.pszText : L"";
    }
    // Data, image and state belong to the whole item, so a call for another sub-item changes its
    // text alone.
    if (lv.iSubItem == 0) {
        if (lv.mask & LVIF_PARAM)
            item.lParam = lv.lParam;
        if (lv.mask & LVIF_IMAGE)
            item.iImage = lv.iImage;
        if (lv.mask & LVIF_STATE)
            ChangeState(lv.iItem, lv.state, lv.stateMask);
    }
    Invalidate();
    return true;
}

bool ListView::GetItem(LVITEMW& lv) const
{
    if (!Valid(lv.iItem))
        return false;
    const Item& item = m_items[static_cast<std::size_t>(lv.iItem)];
    if ((lv.mask & LVIF_TEXT) && lv.cchTextMax > 0)
        CopyTextOut(TextOf(lv.iItem, lv.iSubItem), lv.pszText, static_cast<std::size_t>(lv.cchTextMax));
    if (lv.mask & LVIF_PARAM)
        lv.lParam = item.lParam;
    if (lv.mask & LVIF_IMAGE)
        lv.iImage = item.iImage;
    // Only the bits asked for in stateMask come back; a mask of 0 gives 0.
    if (lv.mask & LVIF_STATE)
        lv.state = item.state & lv.stateMask;
    return true;
}

void ListView::DeleteItem(int i)
{
    NMLISTVIEW nm{};
    nm.iItem = i;
    nm.lParam = m_items[static_cast<std::size_t>(i)].lParam;
    // Told before the item goes, so that the parent can still reach it and free what its lParam
    // refers to. The index is checked again in case the handler removed items itself.
    NotifyParent(nm.hdr, LVN_DELETEITEM);
    if (!Valid(i))
        return;
    m_items.erase(m_items.begin() + i);
    // Deleting the marked item drops the mark, and deleting one before it moves the mark up by
    // one.
    if (m_nMark == i)
        m_nMark = -1;
    else if (m_nMark > i)
        --m_nMark;
    Changed();
}

int ListView::NextItem(int nStart, UINT nFlags) const
{
    const int n = static_cast<int>(m_items.size());
    // All the flags asked for must be present together; with none of them, every item matches and
    // the neighbor is answered.
    const UINT want = nFlags & (LVNI_SELECTED | LVNI_FOCUSED);
    auto matches = [&](int i) { return (m_items[static_cast<std::size_t>(i)].state & want) == want; };
    // nStart itself is never tested in either direction. Downward, -1 therefore starts with item
    // 0.
    if (nFlags & LVNI_ABOVE) {
        for (int i = nStart - 1; i >= 0; --i)
            if (matches(i))
                return i;
        return -1;
    }
    for (int i = nStart + 1; i < n; ++i)
        if (matches(i))
            return i;
    return -1;
}

LRESULT ListView::NotifyActivate(UINT nCode, int nItem, int nSub, POINT pt)
{
    NMITEMACTIVATE nm{};
    nm.iItem = nItem;
    nm.iSubItem = std::max(0, nSub);
    nm.ptAction = pt;
    // nItem may be -1 for a click on no item, or may have gone stale through an earlier notice, so
    // it is checked before lParam is read.
    nm.lParam = Valid(nItem) ? m_items[static_cast<std::size_t>(nItem)].lParam : 0;
    nm.uKeyFlags = ((GetKeyState(VK_SHIFT) < 0) ? 0x0002u : 0u) | ((GetKeyState(VK_CONTROL) < 0) ? 0x0001u : 0u);
    return NotifyParent(nm.hdr, nCode);
}

void ListView::PaintHeader(HDC hdc, const RECT& rc)
{
    const int h = HeaderHeight();
    // Starts from the same scrolled edge as the rows, which keeps the headings over their columns.
    int x = -m_nScrollX;
    for (const Column& c : m_columns) {
        RECT cell{x, 0, x + c.cx, h};
        DrawFrameControl(hdc, &cell, DFC_BUTTON, DFCS_BUTTONPUSH);
        const UINT just = (c.fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_RIGHT ? DT_RIGHT : (c.fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_CENTER ? DT_CENTER : DT_LEFT;
        DrawLabel(hdc, c.strText, RECT{cell.left + kCellMargin, 0, cell.right - kCellMargin, h},
                  just | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS, GetSysColor(COLOR_BTNTEXT));
        x += c.cx;
    }
    // What is left to the right of the last column is filled with one more button, drawn 2 pixels
    // too wide so that its right border falls outside the client.
    if (x < rc.right) {
        RECT rest{x, 0, rc.right + 2, h};
        DrawFrameControl(hdc, &rest, DFC_BUTTON, DFCS_BUTTONPUSH);
    }
}

void ListView::PaintRow(HDC hdc, int i, const RECT& rcRow)
{
    const Item& item = m_items[static_cast<std::size_t>(i)];
    const bool bSelected = (item.state & LVIS_SELECTED) != 0;
    const bool bFocused = Focused();
    // Without the focus a selected row loses its highlight, unless it is also a drop target. With
    // LVS_SHOWSELALWAYS it is then shown on a face-colored ground; otherwise it looks like any
    // other row.
    const bool bHighlight = bSelected && (bFocused || (item.state & LVIS_DROPHILITED));
    const bool bShowSel = bSelected && !bHighlight && (Style() & LVS_SHOWSELALWAYS);
    const RECT sel = ItemRect(i, LVIR_SELECTBOUNDS);
    if (bHighlight)
        Fill(hdc, sel, GetSysColor(COLOR_HIGHLIGHT));
    else if (bShowSel)
        Fill(hdc, sel, GetSysColor(COLOR_3DFACE));
    else if (m_clrTextBk != CLR_NONE && m_clrTextBk != CLR_DEFAULT)
        Fill(hdc, rcRow, m_clrTextBk);
    const COLORREF normal = m_clrText == CLR_DEFAULT ? GetSysColor(COLOR_WINDOWTEXT) : m_clrText;
    const bool bFullRow = (m_dwExStyle & LVS_EX_FULLROWSELECT) != 0;
    int x = rcRow.left;
    const std::vector<Column> cols = ShownColumns();
    for (std::size_t c = 0; c < cols.size(); ++c) {
        RECT cell{x, rcRow.top, x + cols[c].cx, rcRow.bottom};
        if (c == 0 && m_hSmall) {
            int cx = 0, cy = 0;
            ImageList_GetIconSize(m_hSmall, &cx, &cy);
            // Centered in the row's height: an icon of 16 in a row of 20 starts 2 pixels down.
            ImageList_Draw(m_hSmall, item.iImage, hdc, cell.left + 2, cell.top + (cell.bottom - cell.top - cy) / 2,
                           ILD_TRANSPARENT | (bHighlight ? ILD_SELECTED : 0));
            cell.left += cx + 2;
        }
        // The highlight text color is used only where the highlight was filled: in every column
        // with full-row selection, else in the first.
        const bool bInSel = bHighlight && (bFullRow || c == 0);
        const COLORREF color = !Enabled() ? GetSysColor(COLOR_GRAYTEXT) : bInSel ? GetSysColor(COLOR_HIGHLIGHTTEXT) : normal;
        // The first column is drawn to the left whatever its format says, as its label rectangle
        // also starts from the left.
        const UINT just = c == 0 ? DT_LEFT
                          : (cols[c].fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_RIGHT ? DT_RIGHT
                          : (cols[c].fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_CENTER ? DT_CENTER
                                                                                : DT_LEFT;
        DrawLabel(hdc, TextOf(i, static_cast<int>(c)), RECT{cell.left + kCellMargin, cell.top, cell.right - kCellMargin, cell.bottom},
                  just | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS, color);
        // Advances by the column's width and not from cell, whose left side the icon has moved.
        x += cols[c].cx;
    }
    if (bFocused && (item.state & LVIS_FOCUSED)) {
        RECT focus = sel;
        DrawFocusRect(hdc, &focus);
    }
}

void ListView::Paint()
{
    PAINTSTRUCT ps;
    const HDC hdc = ::BeginPaint(m_hWnd, &ps);
    const RECT rc = ClientRect();
    // The whole client is filled here because WM_ERASEBKGND answers 1 without drawing.
    Fill(hdc, rc, m_clrBk == CLR_DEFAULT || m_clrBk == CLR_NONE ? GetSysColor(COLOR_WINDOW) : m_clrBk);
    const HGDIOBJ oldFont = ::SelectObject(hdc, Font());
    const RECT body = BodyRect();
    // The clip keeps rows and grid lines out of the header. It has to be undone before
    // PaintHeader, which draws above the body.
    const int saved = ::SaveDC(hdc);
    ::IntersectClipRect(hdc, body.left, body.top, body.right, body.bottom);
    const int h = RowHeight();
    // Rounded up so that a row cut off at the bottom is drawn too: a body of 110 with rows of 20
    // gives (110 + 19) / 20 = 6, while VisibleRows says 5.
    const int rows = static_cast<int>(body.bottom - body.top + h - 1) / h;
    for (int r = 0; r < rows && m_nTop + r < static_cast<int>(m_items.size()); ++r) {
        const int i = m_nTop + r;
        PaintRow(hdc, i, ItemRect(i, LVIR_BOUNDS));
    }
    if ((m_dwExStyle & LVS_EX_GRIDLINES) && Report()) {
        // Lines under every row down to the bottom, and at every column's right edge.
        const COLORREF line = GetSysColor(COLOR_3DLIGHT);
        const int width = TotalWidth() - m_nScrollX;
        // Each line takes the last pixel of its row, and the lines go on below the last item.
        for (int y = body.top + h - 1; y < body.bottom; y += h)
            HLine(hdc, -m_nScrollX, std::max<int>(width, 0), y, line);
        int x = -m_nScrollX;
        for (const Column& c : m_columns) {
            x += c.cx;
            VLine(hdc, x - 1, body.top, body.bottom, line);
        }
    }
    ::RestoreDC(hdc, saved);
    if (HeaderHeight() > 0)
        PaintHeader(hdc, rc);
    ::SelectObject(hdc, oldFont);
    ::EndPaint(m_hWnd, &ps);
}

void ListView::OnClick(POINT pt, UINT nFlags)
{
    // The header is dealt with apart from the rows: a click there leaves the selection alone and
    // sends no NM_CLICK.
    if (pt.y < HeaderHeight()) {
        // A click on the header names the column it hit.
        int x = -m_nScrollX;
        for (std::size_t c = 0; c < m_columns.size(); ++c) {
            if (pt.x >= x && pt.x < x + m_columns[c].cx) {
                if (!(Style() & LVS_NOSORTHEADER)) {
                    NMLISTVIEW nm{};
                    nm.iItem = -1;
                    nm.iSubItem = static_cast<int>(c);
                    NotifyParent(nm.hdr, LVN_COLUMNCLICK);
                }
                break;
            }
            x += m_columns[c].cx;
        }
        return;
    }
    int sub = -1;
    const int hit = HitTest(pt, nullptr, &sub);
    const bool bMulti = !(Style() & LVS_SINGLESEL);
    if (hit >= 0 && bMulti && (nFlags & MK_CONTROL)) {
        const UINT state = m_items[static_cast<std::size_t>(hit)].state;
        // Ctrl turns this row's selection over and leaves the others as they are; the row takes
        // the focus either way and becomes the new mark.
        ChangeState(hit, (state & LVIS_SELECTED) ? LVIS_FOCUSED : LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_nMark = hit;
    } else if (hit >= 0 && bMulti && (nFlags & MK_SHIFT) && Valid(m_nMark)) {
        // The range runs from the mark to the row hit, in either direction, and rows outside it
        // are deselected. The mark stays put, so with mark 2 a click at 5 selects 2 to 5, and a
        // next one at 1 selects 1 to 2.
        const int from = std::min(m_nMark, hit), to = std::max(m_nMark, hit);
        for (int k = 0; k < static_cast<int>(m_items.size()); ++k)
            ChangeState(k, k >= from && k <= to ? LVIS_SELECTED : 0, LVIS_SELECTED);
        ChangeState(hit, LVIS_FOCUSED, LVIS_FOCUSED);
    } else if (hit >= 0) {
        SelectOnly(hit);
    } else {
        // A click on no item clears the selection but leaves the focused row its focus.
        for (int k = 0; k < static_cast<int>(m_items.size()); ++k)
            if (m_items[static_cast<std::size_t>(k)].state & LVIS_SELECTED)
                ChangeState(k, 0, LVIS_SELECTED);
    }
    // Sent after the selection has changed, so that a handler for NM_CLICK reads the new state.
    NotifyActivate(NM_CLICK, hit, sub, pt);
}

void ListView::OnKey(UINT nKey)
{
    NMLVKEYDOWN kd{};
    kd.wVKey = static_cast<WORD>(nKey);
    NotifyParent(kd.hdr, LVN_KEYDOWN);
    // Counted after the notice, because the parent may delete or add items in answer to the key.
    const int n = static_cast<int>(m_items.size());
    if (n == 0)
        return;
    // Keys move from the focused row, or from the first selected one if none has the focus. With
    // neither, focus is -1 and the arrow keys go to row 0.
    int focus = NextItem(-1, LVNI_FOCUSED);
    if (focus < 0)
        focus = NextItem(-1, LVNI_SELECTED);
    int target;
    switch (nKey) {
    case VK_UP: target = focus < 0 ? 0 : focus - 1; break;
    case VK_DOWN: target = focus < 0 ? 0 : focus + 1; break;
    // One row less than a page: with 5 rows in view, row 10 goes to row 6. Results beyond either
    // end are clamped below.
    case VK_PRIOR: target = focus - (VisibleRows() - 1); break;
    case VK_NEXT: target = focus + (VisibleRows() - 1); break;
    case VK_HOME: target = 0; break;
    case VK_END: target = n - 1; break;
    default: return;
    }
    SelectOnly(std::clamp(target, 0, n - 1));
}

LRESULT ListView::Proc(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (nMsg) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_SIZE:
    case WM_STYLECHANGED:
        // A new size or style can change the header, the rows in view and the columns shown, so
        // the scroll positions are fitted again.
        Changed();
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        Invalidate();
        NMHDR hdr{};
        NotifyParent(hdr, nMsg == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS);
        return 0;
    }
    case WM_LBUTTONDOWN:
        if (!Focused())
            ::SetFocus(m_hWnd);
        OnClick(pt, static_cast<UINT>(wParam));
        return 0;
    case WM_LBUTTONDBLCLK: {
        int sub = -1;
        // A double click only reports; the selection was already made by the WM_LBUTTONDOWN of the
        // first click.
        const int hit = pt.y < HeaderHeight() ? -1 : HitTest(pt, nullptr, &sub);
        NotifyActivate(NM_DBLCLK, hit, sub, pt);
        return 0;
    }
    case WM_RBUTTONDOWN: {
        if (!Focused())
            ::SetFocus(m_hWnd);
        int sub = -1;
        const int hit = pt.y < HeaderHeight() ? -1 : HitTest(pt, nullptr, &sub);
        // A right click on a row already selected keeps the whole selection, so that a menu can
        // act on all of it. On another row that row alone is selected first.
        if (hit >= 0 && !(m_items[static_cast<std::size_t>(hit)].state & LVIS_SELECTED))
            SelectOnly(hit);
        // A zero answer from the parent lets the list go on to WM_CONTEXTMENU, which takes its
        // point in screen coordinates; a non-zero one ends the matter here.
        if (!NotifyActivate(NM_RCLICK, hit, sub, pt)) {
            POINT screen = pt;
            ::ClientToScreen(m_hWnd, &screen);
            ::SendMessage(m_hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd), MAKELPARAM(screen.x, screen.y));
        }
        return 0;
    }
    case WM_RBUTTONDBLCLK: {
        int sub = -1;
        NotifyActivate(NM_RDBLCLK, HitTest(pt, nullptr, &sub), sub, pt);
        return 0;
    }
    case WM_KEYDOWN:
        OnKey(static_cast<UINT>(wParam));
        return 0;
    case WM_MOUSEWHEEL:
        SetTop(m_nTop - WheelLines(wParam));
        return 0;
    case WM_VSCROLL:
    case WM_HSCROLL: {
        const bool v = nMsg == WM_VSCROLL;
        // A step is one row down or 8 pixels sideways. The position answered is held to the true
        // range afterwards, by SetTop for rows and by the clamp below for pixels.
        const int step = v ? 1 : 8, page = v ? VisibleRows() : static_cast<int>(ClientRect().right);
        int pos = 0;
        if (!ScrollRequestPos(m_hWnd, v ? SB_VERT : SB_HORZ, LOWORD(wParam), v ? m_nTop : m_nScrollX, step, page,
                              0x3FFFFFFF, pos))
            return 0;
        if (v) {
            SetTop(pos);
        } else {
            m_nScrollX = std::clamp(pos, 0, std::max(0, TotalWidth() - static_cast<int>(ClientRect().right)));
            UpdateScrollBars();
            Invalidate();
        }
        return 0;
    }
    case LVM_INSERTCOLUMNW: {
        const auto* col = reinterpret_cast<const LVCOLUMNW*>(lParam);
        if (!col)
            return -1;
        Column c;
        if ((col->mask & LVCF_TEXT) && col->pszText)
            c.strText = col->pszText;
        if (col->mask & LVCF_WIDTH)
            c.cx = std::max(0, col->cx);
        if (col->mask & LVCF_FMT)
            c.fmt = col->fmt;
        const int at = std::clamp(static_cast<int>(wParam), 0, static_cast<int>(m_columns.size()));
        m_columns.insert(m_columns.begin() + at, std::move(c));
        // Column c shows sub-item c; a column made later starts with empty sub-items.
        for (Item& item : m_items)
            item.texts.resize(std::max(item.texts.size(), m_columns.size()));
        Changed();
        return at;
    }
    case LVM_DELETECOLUMN: {
        const int c = static_cast<int>(wParam);
        if (c < 0 || c >= static_cast<int>(m_columns.size()))
            return FALSE;
        m_columns.erase(m_columns.begin() + c);
        // The sub-item goes with its column, so that later columns keep their texts: without
        // column 1, the texts a, b, c become a, c. Sub-item 0 stays, being the item's own text.
        if (c > 0)
            for (Item& item : m_items)
                if (static_cast<std::size_t>(c) < item.texts.size())
                    item.texts.erase(item.texts.begin() + c);
        Changed();
        return TRUE;
    }
    case LVM_GETCOLUMNW:
    case LVM_SETCOLUMNW: {
        const int c = static_cast<int>(wParam);
        auto* col = reinterpret_cast<LVCOLUMNW*>(lParam);
        if (!col || c < 0 || c >= static_cast<int>(m_columns.size()))
            return FALSE;
        Column& column = m_columns[static_cast<std::size_t>(c)];
        if (nMsg == LVM_SETCOLUMNW) {
            if ((col->mask & LVCF_TEXT) && col->pszText)
                column.strText = col->pszText;
            if (col->mask & LVCF_WIDTH)
                column.cx = std::max(0, col->cx);
            if (col->mask & LVCF_FMT)
                column.fmt = col->fmt;
            Changed();
            return TRUE;
        }
        if ((col->mask & LVCF_TEXT) && col->cchTextMax > 0)
            CopyTextOut(column.strText, col->pszText, static_cast<std::size_t>(col->cchTextMax));
        if (col->mask & LVCF_WIDTH)
            col->cx = column.cx;
        if (col->mask & LVCF_FMT)
            col->fmt = column.fmt;
        return TRUE;
    }
    case LVM_GETCOLUMNWIDTH: {
        const int c = static_cast<int>(wParam);
        return c >= 0 && c < static_cast<int>(m_columns.size()) ? m_columns[static_cast<std::size_t>(c)].cx : 0;
    }
    case LVM_SETCOLUMNWIDTH: {
        const int c = static_cast<int>(wParam);
        if (c < 0 || c >= static_cast<int>(m_columns.size()))
            return FALSE;
        // Read as a signed 16-bit number, because the two automatic widths are negative: a low
        // word of 0xFFFF becomes -1, LVSCW_AUTOSIZE. Other negative widths end as 0.
        int cx = static_cast<int>(static_cast<short>(LOWORD(lParam)));
        if (cx == LVSCW_AUTOSIZE || cx == LVSCW_AUTOSIZE_USEHEADER) {
            int widest = cx == LVSCW_AUTOSIZE_USEHEADER ? TextWidth(Font(), m_columns[static_cast<std::size_t>(c)].strText) : 0;
            for (int i = 0; i < static_cast<int>(m_items.size()); ++i)
                widest = std::max(widest, TextWidth(Font(), TextOf(i, c)));
            // Room for both margins that painting takes off again: a widest text of 50 makes a
            // column of 62.
            cx = widest + 2 * kCellMargin;
        }
        m_columns[static_cast<std::size_t>(c)].cx = std::max(0, cx);
        Changed();
        return TRUE;
    }
    case LVM_INSERTITEMW:
        return lParam ? Insert(*reinterpret_cast<const LVITEMW*>(lParam)) : -1;
    case LVM_SETITEMW:
        return lParam && SetItem(*reinterpret_cast<const LVITEMW*>(lParam)) ? TRUE : FALSE;
    case LVM_GETITEMW:
        return lParam && GetItem(*reinterpret_cast<LVITEMW*>(lParam)) ? TRUE : FALSE;
    case LVM_SETITEMTEXTW: {
        auto* lv = reinterpret_cast<LVITEMW*>(lParam);
        if (!lv)
            return FALSE;
        // The row comes in wParam and the mask may be unset, so both are filled in on a copy and
        // the caller's structure stays as it was.
        LVITEMW copy = *lv;
        copy.iItem = static_cast<int>(wParam);
        copy.mask = LVIF_TEXT;
        return SetItem(copy) ? TRUE : FALSE;
    }
    case LVM_GETITEMTEXTW: {
        auto* lv = reinterpret_cast<LVITEMW*>(lParam);
        const int i = static_cast<int>(wParam);
        if (!lv || !Valid(i))
            return 0;
        return lv->cchTextMax > 0 ? CopyTextOut(TextOf(i, lv->iSubItem), lv->pszText, static_cast<std::size_t>(lv->cchTextMax)) : 0;
    }
    case LVM_SETITEMSTATE: {
        const auto* lv = reinterpret_cast<const LVITEMW*>(lParam);
        if (!lv)
            return FALSE;
        const int i = static_cast<int>(wParam);
        // Index -1 means every item, each asked and told separately; the answer is TRUE even if
        // the parent refused some.
        if (i == -1) {
            for (int k = 0; k < static_cast<int>(m_items.size()); ++k)
                ChangeState(k, lv->state, lv->stateMask);
            return TRUE;
        }
        if (!Valid(i))
            return FALSE;
        // With one selection allowed, the others are cleared before this row is selected. The
        // focus, below, is taken from other rows in the same way whatever the style.
        if ((lv->stateMask & LVIS_SELECTED) && (lv->state & LVIS_SELECTED) && (Style() & LVS_SINGLESEL))
            for (int k = 0; k < static_cast<int>(m_items.size()); ++k)
                if (k != i && (m_items[static_cast<std::size_t>(k)].state & LVIS_SELECTED))
                    ChangeState(k, 0, LVIS_SELECTED);
        if ((lv->stateMask & LVIS_FOCUSED) && (lv->state & LVIS_FOCUSED))
            for (int k = 0; k < static_cast<int>(m_items.size()); ++k)
                if (k != i && (m_items[static_cast<std::size_t>(k)].state & LVIS_FOCUSED))
                    ChangeState(k, 0, LVIS_FOCUSED);
        return ChangeState(i, lv->state, lv->stateMask) ? TRUE : FALSE;
    }
    case LVM_GETITEMSTATE: {
        const int i = static_cast<int>(wParam);
        return Valid(i) ? static_cast<LRESULT>(m_items[static_cast<std::size_t>(i)].state & static_cast<UINT>(lParam)) : 0;
    }
    case LVM_GETITEMCOUNT:
        return static_cast<LRESULT>(m_items.size());
    case LVM_SETITEMCOUNT:
        // Room is only set aside for items to come; none are added, and LVM_GETITEMCOUNT answers
        // as before.
        m_items.reserve(static_cast<std::size_t>(std::max<WPARAM>(wParam, 0)));
        return TRUE;
    case LVM_DELETEITEM: {
        const int i = static_cast<int>(wParam);
        if (!Valid(i))
            return FALSE;
        DeleteItem(i);
        return TRUE;
    }
    case LVM_DELETEALLITEMS: {
        NMLISTVIEW nm{};
        nm.iItem = -1;
        // A non-zero answer spares the parent a notice for each item. Otherwise the items go from
        // the last to the first, so that no remaining item changes its index on the way.
        if (!NotifyParent(nm.hdr, LVN_DELETEALLITEMS))
            while (!m_items.empty())
                DeleteItem(static_cast<int>(m_items.size()) - 1);
        m_items.clear();
        m_nTop = 0;
        m_nMark = -1;
        Changed();
        return TRUE;
    }
    case LVM_GETNEXTITEM:
        return NextItem(static_cast<int>(wParam), static_cast<UINT>(LOWORD(lParam)));
    case LVM_GETSELECTEDCOUNT: {
        int n = 0;
        for (const Item& item : m_items)
            n += (item.state & LVIS_SELECTED) ? 1 : 0;
        return n;
    }
    case LVM_GETSELECTIONMARK:
        return m_nMark;
    case LVM_SETSELECTIONMARK: {
        const int old = m_nMark;
        m_nMark = static_cast<int>(lParam);
        return old;
    }
    case LVM_GETITEMRECT: {
        auto* prc = reinterpret_cast<RECT*>(lParam);
        const int i = static_cast<int>(wParam);
        // The caller puts the LVIR_ code in the rectangle's left field, which is read before the
        // answer overwrites it.
        if (!prc || !Valid(i))
            return FALSE;
        *prc = ItemRect(i, prc->left);
        return TRUE;
    }
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST: {
        auto* info = reinterpret_cast<LVHITTESTINFO*>(lParam);
        if (!info)
            return -1;
        info->iItem = HitTest(info->pt, &info->flags, &info->iSubItem);
        // LVM_HITTEST answers for the whole item, so the column found is reported only to
        // LVM_SUBITEMHITTEST.
        if (nMsg == LVM_HITTEST)
            info->iSubItem = 0;
        return info->iItem;
    }
    case LVM_ENSUREVISIBLE:
        EnsureVisible(static_cast<int>(wParam));
        return Valid(static_cast<int>(wParam));
    case LVM_SCROLL:
        // lParam is in pixels and is cut to whole rows: 45 with rows of 20 scrolls by 2. Changed
        // follows because SetTop does nothing to the bars when the top stays.
        SetTop(m_nTop + static_cast<int>(lParam) / RowHeight());
        m_nScrollX = std::clamp(m_nScrollX + static_cast<int>(wParam), 0, std::max(0, TotalWidth() - static_cast<int>(ClientRect().right)));
        Changed();
        return TRUE;
    case LVM_GETTOPINDEX:
        return m_nTop;
    case LVM_GETCOUNTPERPAGE:
        return VisibleRows();
    case LVM_REDRAWITEMS:
        Invalidate();
        return TRUE;
    case LVM_SORTITEMS: {
        const auto compare = reinterpret_cast<PFNLVCOMPARE>(lParam);
        if (!compare)
            return FALSE;
        // The caller's function sees the two items' lParam values, not their indexes, and wParam
        // as its third argument. Items it calls equal keep their order.
        std::stable_sort(m_items.begin(), m_items.end(),
                         [&](const Item& a, const Item& b) { return compare(a.lParam, b.lParam, static_cast<LPARAM>(wParam)) < 0; });
        Invalidate();
        return TRUE;
    }
    case LVM_FINDITEMW: {
        const auto* find = reinterpret_cast<const LVFINDINFOW*>(lParam);
        if (!find)
            return -1;
        const int n = static_cast<int>(m_items.size());
        const int start = static_cast<int>(wParam);
        for (int k = 0; k < n; ++k) {
            // The search starts after wParam, so -1 begins at the top. With five items, start 3
            // and LVFI_WRAP the order is 4, 0, 1, 2, 3; without the flag it ends after 4.
            const int i = start + 1 + k;
            if (i >= n && !(find->flags & LVFI_WRAP))
                break;
            const int at = i % n;
            const Item& item = m_items[static_cast<std::size_t>(at)];
            if (find->flags & LVFI_PARAM) {
                if (item.lParam == find->lParam)
                    return at;
            } else if ((find->flags & (LVFI_STRING | LVFI_PARTIAL)) && find->psz) {
                const std::wstring_view want(find->psz);
                const std::wstring& s = TextOf(at, 0);
                // An item shorter than the text sought gives a shorter piece, which compares as
                // unequal, so no length test is needed.
                if ((find->flags & LVFI_PARTIAL) ? CompareNoCase(std::wstring_view(s).substr(0, want.size()), want) == 0
                                                 : CompareNoCase(s, want) == 0)
                    return at;
            }
        }
        return -1;
    }
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
        const DWORD old = m_dwExStyle;
        // A mask of 0 stands for all bits, so the styles are then replaced as a whole; otherwise
        // bits outside the mask keep their value.
        const DWORD mask = wParam ? static_cast<DWORD>(wParam) : 0xFFFFFFFFu;
        m_dwExStyle = (m_dwExStyle & ~mask) | (static_cast<DWORD>(lParam) & mask);
        Invalidate();
        return static_cast<LRESULT>(old);
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
        return static_cast<LRESULT>(m_dwExStyle);
    case LVM_SETBKCOLOR:
        m_clrBk = static_cast<COLORREF>(lParam);
        Invalidate();
        return TRUE;
    case LVM_GETBKCOLOR:
        return static_cast<LRESULT>(m_clrBk == CLR_DEFAULT ? GetSysColor(COLOR_WINDOW) : m_clrBk);
    case LVM_SETTEXTCOLOR:
        m_clrText = static_cast<COLORREF>(lParam);
        Invalidate();
        return TRUE;
    case LVM_GETTEXTCOLOR:
        return static_cast<LRESULT>(m_clrText == CLR_DEFAULT ? GetSysColor(COLOR_WINDOWTEXT) : m_clrText);
    case LVM_SETTEXTBKCOLOR:
        m_clrTextBk = static_cast<COLORREF>(lParam);
        Invalidate();
        return TRUE;
    case LVM_GETTEXTBKCOLOR:
        return static_cast<LRESULT>(m_clrTextBk == CLR_DEFAULT ? GetSysColor(COLOR_WINDOW) : m_clrTextBk);
    case LVM_SETIMAGELIST: {
        // Any kind other than small or state goes to the normal slot. The old handle is handed
        // back to the caller and not destroyed here. Changed follows, as a new small icon may
        // alter the row height.
        HIMAGELIST& slot = wParam == LVSIL_SMALL ? m_hSmall : wParam == LVSIL_STATE ? m_hState : m_hNormal;
        const HIMAGELIST old = slot;
        slot = reinterpret_cast<HIMAGELIST>(lParam);
        Changed();
        return reinterpret_cast<LRESULT>(old);
    }
    case LVM_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(wParam == LVSIL_SMALL ? m_hSmall : wParam == LVSIL_STATE ? m_hState : m_hNormal);
    default:
        return Control::Proc(nMsg, wParam, lParam);
    }
}

} // namespace

LRESULT ListViewClassProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    return ControlProc<ListView>(hWnd, nMsg, wParam, lParam);
}

} // namespace plat::ctl
