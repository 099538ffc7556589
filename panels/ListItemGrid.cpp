// CListItem: the grid's columns and cells, the layout of grid, tabs and bars, painting, and the
// scrolling to a stock.
#include "panels/ListItem.h"

#include "core/ChartDraw.h"
#include "core/ColorFont.h"
#include "core/ListColumns.h"
#include "core/StockProfile.h"
#include "platform/gdi/DcStateSaver.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

constexpr UINT kFormatLeft = DT_LEFT | DT_VCENTER | DT_SINGLELINE;   // 36
constexpr UINT kFormatRight = DT_RIGHT | DT_VCENTER | DT_SINGLELINE; // 38

COLORREF Role(int nRole) { return GetColorFont()->m_clrRoles[static_cast<std::size_t>(nRole)]; }

// Moves a bar (a sibling of the list) only when its place changed: the list places its bars at
// every paint, and a move repaints the bar and what it uncovers.
void PlaceBar(CWnd& bar, const CRect& rc)
{
    CRect rcNow;
    bar.GetWindowRect(&rcNow);
    if (CWnd* pParent = bar.GetParent())
        pParent->ScreenToClient(&rcNow);
    if (rcNow != rc)
        bar.MoveWindow(rc.left, rc.top, rc.Width(), rc.Height(), TRUE);
}

bool IsTextColumn(int nColumnId) { return nColumnId == 3 || (nColumnId >= 120 && nColumnId <= 124) || nColumnId == 131; }

// The least the tab strip and the horizontal bar keep of a narrow list: the bar, which reaches 4
// pixels further right than the grid, keeps its two arrows.
constexpr int kMinHScrollWidth = 28;
constexpr int kMinTabStripWidth = 80;

UINT DataFormat(int nColumnId) { return nColumnId == 2 || IsTextColumn(nColumnId) ? kFormatLeft : kFormatRight; }

// A row number as "%d" writes it, without the formatter: a market's list numbers thousands of rows
// at every rebuild and sort.
void SetRowNumberText(CString& text, int n)
{
    wchar_t sz[16];
    wchar_t* p = std::end(sz);
    *--p = L'\0';
    unsigned u = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
    do {
        *--p = static_cast<wchar_t>(L'0' + u % 10);
        u /= 10;
    } while (u != 0);
    if (n < 0)
        *--p = L'-';
    text = p;
}

} // namespace

// ---- Column ids ---------------------------------------------------------------------------------

int CListItem::ColumnIdAt(int nColumn) { return static_cast<int>(m_Grid.GetItemData(0, nColumn)); }

std::vector<int> CListItem::ColumnIds()
{
    std::vector<int> ids(static_cast<std::size_t>(std::max(0, m_Grid.GetColumnCount())));
    for (int c = 0; c < m_Grid.GetColumnCount(); ++c)
        ids[static_cast<std::size_t>(c)] = ColumnIdAt(c);
    return ids;
}

rowlink_t* CListItem::LinkOfRow(int nRow)
{
    if (nRow < 1 || nRow >= m_Grid.GetRowCount())
        return nullptr;
    return reinterpret_cast<rowlink_t*>(m_Grid.GetItemData(nRow, 0));
}

int CListItem::FindGridRow(stockkey_t key)
{
    int nIndex = -1;
    if (!m_StockList.Find(key, nullptr, &nIndex))
        return -1;
    const rowlink_t* pLink = m_StockList.GetAt(nIndex)->m_pListRow;
    return pLink && pLink->nGridRow > 0 && pLink->nGridRow < m_Grid.GetRowCount() ? pLink->nGridRow : -1;
}

// ---- Columns ------------------------------------------------------------------------------------

void CListItem::SetColumnWidthById(int nColumnId, int nColumn)
{
    int nWidth = -1;
    if (nColumnId == 1)
        nWidth = 45;
    else if (nColumnId == 2 || nColumnId == 35 || nColumnId == 36)
        nWidth = 70;
    else if (nColumnId == 3)
        nWidth = 90;
    else if (nColumnId == 7 || nColumnId == 38 || nColumnId == 39)
        nWidth = 75;
    else if (nColumnId >= 4 && nColumnId <= 39)
        nWidth = 65;
    else if (nColumnId == 53 || nColumnId == 59)
        nWidth = 130;
    else if (nColumnId >= 40 && nColumnId <= 116)
        nWidth = 100;
    else if (nColumnId == 120)
        nWidth = 260;
    else if (nColumnId >= 117 && nColumnId <= 124)
        nWidth = 80;
    if (nWidth <= 0)
        return;
    // The widths are those of the normal fonts: the large ones widen each column as much as the
    // texts grow, titles and figures alike.
    if (m_nMode != 0) {
        const CColorFont& fonts = *GetColorFont();
        const auto growth = [&fonts](int nRole) {
            const double dNormal = std::abs(fonts.m_lfNormal[static_cast<std::size_t>(nRole)].lfHeight);
            const double dBig = std::abs(fonts.m_lfBig[static_cast<std::size_t>(nRole)].lfHeight);
            return dNormal > 0 ? dBig / dNormal : 1.0;
        };
        const double dGrowth = std::max({1.0, growth(CColorFont::lfListText), growth(CColorFont::lfSystem)});
        nWidth = static_cast<int>(std::ceil(nWidth * dGrowth));
    }
    m_Grid.SetColumnWidth(nColumn, nWidth);
}

void CListItem::SetHeaderCell(int nColumn, int nColumnId, BOOL bWithFont)
{
    CGridCell* pCell = m_Grid.GetCell(0, nColumn);
    if (!pCell)
        return;
    pCell->m_strText = GetColumnTitle(nColumnId);
    pCell->m_lParam = nColumnId;
    pCell->m_crBkClr = Role(CColorFont::clrBaseBK);
    pCell->m_crFgClr = Role(CColorFont::clrListFixdRow);
    if (bWithFont) {
        const auto& fonts = m_nMode != 0 ? GetColorFont()->m_lfBig : GetColorFont()->m_lfNormal;
        m_Grid.SetItemFont(0, nColumn, &fonts[CColorFont::lfListText]);
    }
}

void CListItem::SetupColumns(int nListType)
{
    m_StockList.Lock();
    const CSPDWordArray& set = GetStockProfile()->GetColumnSet(nListType);
    m_Grid.SetAllowDraw(FALSE);
    m_Grid.SetFixedRowCount(1);
    m_Grid.SetFixedColumnCount(3);
    m_Grid.SetColumnCount(set.GetSize());
    for (int i = 0; i < set.GetSize(); ++i) {
        const int id = static_cast<int>(set[i]);
        SetHeaderCell(i, id, TRUE);
        if (CGridCell* pCell = m_Grid.GetCell(0, i))
            pCell->m_nFormat = DataFormat(id);
        SetColumnWidthById(id, i);
    }
    m_Grid.SetAllowDraw(TRUE);
    m_Grid.RecalcScrollRanges();
    if (::IsWindow(m_Grid.GetSafeHwnd()))
        m_Grid.Invalidate();
    m_StockList.Unlock();
}

// ---- Rows ---------------------------------------------------------------------------------------

void CListItem::FillDataCell(CGridCell& cell, int nColumnId, const rowlink_t& link)
{
    stock_row_t& row = *link.pRow;
    cell.m_nFormat = DataFormat(nColumnId);
    cell.m_lfFont = IsTextColumn(nColumnId) ? m_cellLook.lfText : m_cellLook.lfFigures;
    // The row number is the row's at the rebuild; only column 0's follows the row (OnGridRowChanged).
    if (nColumnId == 1)
        SetRowNumberText(cell.m_strText, static_cast<int>(&link - m_pRowLinks.data()) + 1);
    else
        cell.m_strText = GetCellText(row, nColumnId);
    cell.m_crBkClr = m_cellLook.crBk;
    cell.m_crFgClr = GetCellColor(nColumnId, row);
}

void CListItem::OnCellMade(int nRow, int nCol, CGridCell* pCell)
{
    if (nRow < m_Grid.GetFixedRowCount() || !pCell)
        return;
    // Column 0 carries the row's link (given by the rebuild) and has it already when it is made.
    const auto* pLink = reinterpret_cast<const rowlink_t*>(nCol == 0 ? pCell->m_lParam : m_Grid.GetItemData(nRow, 0));
    if (!pLink || !pLink->pRow || m_pRowLinks.empty() || pLink < m_pRowLinks.data() ||
        pLink >= m_pRowLinks.data() + m_pRowLinks.size())
        return;
    m_StockList.Lock();
    const int nColumnId = ColumnIdAt(nCol);
    FillDataCell(*pCell, nColumnId, *pLink);
    // Column 0's row number follows its row (OnGridRowChanged), which a sort may have moved.
    if (nCol == 0 && nColumnId == 1)
        SetRowNumberText(pCell->m_strText, nRow);
    m_StockList.Unlock();
}

void CListItem::RebuildRows()
{
    if (m_Grid.GetColumnCount() <= 0)
        return;
    m_StockList.Lock();
    const int nRows = m_StockList.GetCount();
    m_Grid.SetAllowDraw(FALSE);
    // The cells let go of the old links before they are freed.
    m_Grid.SetRowCount(1);
    m_Grid.SetRowCount(nRows + 1);
    m_Grid.SetFixedRowCount(1);
    const auto& fonts = m_nMode != 0 ? GetColorFont()->m_lfBig : GetColorFont()->m_lfNormal;
    m_cellLook = cell_look_t{fonts[CColorFont::lfListText], fonts[CColorFont::lfSystem], Role(CColorFont::clrBaseBK)};
    m_pRowLinks.assign(static_cast<std::size_t>(nRows), rowlink_t{nullptr, -1});
    // Each row's column 0 carries the row's link from here; a row's cells are made and filled
    // when the grid first needs them (OnCellMade).
    for (int i = 0; i < nRows; ++i) {
        stock_row_t* pRow = m_StockList.GetAt(i);
        rowlink_t& link = m_pRowLinks[static_cast<std::size_t>(i)];
        link = {pRow, i + 1};
        pRow->m_pListRow = &link;
        m_Grid.SetItemData(i + 1, 0, reinterpret_cast<LPARAM>(&link));
        m_Grid.SetRowHeight(i + 1, LIST_ROW_HEIGHT);
    }
    m_Grid.SetAllowDraw(TRUE);
    m_Grid.RecalcScrollRanges();
    if (::IsWindow(m_Grid.GetSafeHwnd()))
        m_Grid.Invalidate();
    if (!IsTopList()) {
        if (IsServerSort()) {
            RequestSort();
        } else {
            RequestSort();
            SubscribeVisibleRows();
        }
    }
    m_StockList.Unlock();
}

void CListItem::UpdateRowCells(stock_row_t* pRow)
{
    if (!pRow)
        return;
    m_StockList.Lock();
    const rowlink_t* pLink = pRow->m_pListRow;
    const int nCols = m_Grid.GetColumnCount();
    if (pLink && pLink->nGridRow > 0 && pLink->nGridRow < m_Grid.GetRowCount() && nCols > 0) {
        const int r = pLink->nGridRow;
        for (int c = 0; c < nCols; ++c) {
            // A cell not made yet is made with the row's data as it is then.
            CGridCell* pCell = m_Grid.PeekCell(r, c);
            if (!pCell)
                continue;
            const int id = ColumnIdAt(c);
            if (id == 1)
                continue; // the row number stays
            pCell->m_strText = GetCellText(*pRow, id);
            pCell->m_crFgClr = GetCellColor(id, *pRow);
        }
        // Only a row on screen needs painting again.
        if (::IsWindow(m_Grid.GetSafeHwnd()) && m_Grid.IsCellShown(r, 0)) {
            CRect rcCell;
            CRect rcClient;
            m_Grid.GetClientRect(&rcClient);
            if (m_Grid.GetCellRect(r, 0, &rcCell)) {
                const CRect rcRow(rcClient.left, rcCell.top, rcClient.right, rcCell.bottom + 1);
                m_Grid.InvalidateRect(&rcRow, FALSE);
            }
        }
    }
    m_StockList.Unlock();
}

void CListItem::RecolourCells()
{
    m_StockList.Lock();
    const std::vector<int> ids = ColumnIds();
    for (int r = 1; r < m_Grid.GetRowCount(); ++r) {
        rowlink_t* pLink = LinkOfRow(r);
        if (!pLink || !pLink->pRow)
            continue;
        for (int c = 0; c < static_cast<int>(ids.size()); ++c)
            if (CGridCell* pCell = m_Grid.PeekCell(r, c))
                pCell->m_crFgClr = GetCellColor(ids[static_cast<std::size_t>(c)], *pLink->pRow);
    }
    m_StockList.Unlock();
    if (::IsWindow(m_Grid.GetSafeHwnd()))
        m_Grid.Invalidate();
}

void CListItem::SetMode(int nMode)
{
    m_nMode = nMode;
    RefreshFonts();
    const std::vector<int> ids = ColumnIds();
    for (int c = 0; c < static_cast<int>(ids.size()); ++c)
        SetColumnWidthById(ids[static_cast<std::size_t>(c)], c);
    m_Grid.RecalcScrollRanges();
}

void CListItem::RefreshFonts()
{
    const auto& fonts = m_nMode != 0 ? GetColorFont()->m_lfBig : GetColorFont()->m_lfNormal;
    m_cellLook.lfText = fonts[CColorFont::lfListText];
    m_cellLook.lfFigures = fonts[CColorFont::lfSystem];
    const std::vector<int> ids = ColumnIds();
    for (int c = 0; c < static_cast<int>(ids.size()); ++c) {
        m_Grid.SetItemFont(0, c, &fonts[CColorFont::lfListText]);
        const auto& lf = IsTextColumn(ids[static_cast<std::size_t>(c)]) ? m_cellLook.lfText : m_cellLook.lfFigures;
        // Cells not made yet take the fonts when they are made.
        for (int r = 1; r < m_Grid.GetRowCount(); ++r)
            if (CGridCell* pCell = m_Grid.PeekCell(r, c))
                pCell->m_lfFont = lf;
    }
    if (::IsWindow(m_Grid.GetSafeHwnd()))
        m_Grid.Invalidate();
}

LRESULT CListItem::OnGridRowChanged(WPARAM wParam, LPARAM)
{
    const int r = static_cast<int>(wParam);
    // A cell not made yet is numbered when it is made.
    if (r > 0 && r < m_Grid.GetRowCount() && ColumnIdAt(0) == 1)
        if (CGridCell* pCell = m_Grid.PeekCell(r, 0))
            SetRowNumberText(pCell->m_strText, r);
    return 0;
}

// ---- Sort mark ----------------------------------------------------------------------------------

void CListItem::ShowSortMark()
{
    CGridCell* pCell = nColSort >= 0 ? m_Grid.GetCell(0, nColSort) : nullptr;
    if (!pCell)
        return;
    pCell->m_strText = CString(m_bSortAscending ? L"↑" : L"↓") + GetColumnTitle(ColumnIdAt(nColSort));
    if (::IsWindow(m_Grid.GetSafeHwnd()))
        m_Grid.Invalidate();
}

void CListItem::ClearSortMark()
{
    CGridCell* pCell = nColSort >= 0 ? m_Grid.GetCell(0, nColSort) : nullptr;
    if (!pCell)
        return;
    pCell->m_strText = GetColumnTitle(ColumnIdAt(nColSort));
    if (::IsWindow(m_Grid.GetSafeHwnd()))
        m_Grid.Invalidate();
}

// ---- Going to a stock ---------------------------------------------------------------------------

void CListItem::GoToStockCode(stockkey_t key)
{
    if (m_bSortPending) {
        m_gotoKey = key;
        m_bGotoPending = TRUE;
        return;
    }
    m_bGotoPending = FALSE;
    const int n = FindGridRow(key);
    if (n <= 0 || !::IsWindow(m_Grid.GetSafeHwnd()))
        return;
    if (m_Grid.m_nVScrollMax <= 0)
        return;
    // Ten a row: the stock's row at the top, or on the last page, which the bar keeps whole.
    m_Grid.SetScrollPosition(10 * (n - m_Grid.GetFixedRowCount()), SB_VERT);
    m_Grid.Invalidate();
    SendMessage(WM_GRID_VSCROLLED, 0, 0);
    m_Grid.SelectRowSpan(CCellID(n, 0));
    m_Grid.MoveFocusCell(n, 0);
    m_Grid.SetFocus();
    TRACE(L"CListItem GoToStockCode:code:%hs, nRow:%d, nScrollMax:%d, nVScrollPos:%d\n", key.m_szCode, n, m_Grid.m_nVScrollMax,
          m_Grid.GetScrollPosition(SB_VERT));
}

// ---- Layout and painting ------------------------------------------------------------------------

int CListItem::GetTabStripWidth()
{
    if (!::IsWindow(m_TabCtrl.GetSafeHwnd()))
        return -1;
    if (m_TabCtrl.GetItemCount() == 0)
        return 0;
    const int nWanted = m_TabCtrl.CalcItemRects() + (ListType >= 1 && ListType <= 5 ? 55 : 10);
    // A narrow list keeps room for a horizontal bar that can be used: the strip takes what is
    // left of it and pages its tabs with its buttons.
    CRect rc;
    GetClientRect(&rc);
    const int nRoom = rc.Width() - 2 - kMinHScrollWidth;
    return std::clamp(nRoom, std::min(nWanted, kMinTabStripWidth), nWanted);
}

void CListItem::OnSize(UINT nType, int cx, int cy)
{
    CItem::OnSize(nType, cx, cy);
    if (::IsWindow(m_Grid.GetSafeHwnd())) {
        const bool bEmptyStrip = ::IsWindow(m_TabCtrl.GetSafeHwnd()) && m_TabCtrl.GetItemCount() == 0;
        const int h = bEmptyStrip ? 2 : 20;
        m_Grid.MoveWindow(1, 1, std::max(0, cx - 2), std::max(0, cy - h), TRUE);
        m_Grid.Invalidate();
        m_Grid.UpdateWindow();
        if (IsWindowedCategory())
            SubscribeVisibleRows();
    }
    LayoutTabStrip();
    LayoutScrollBars();
}

void CListItem::LayoutTabStrip()
{
    if (!::IsWindow(m_TabCtrl.GetSafeHwnd()))
        return;
    CRect rc;
    GetClientRect(&rc);
    const int w = GetTabStripWidth();
    m_TabCtrl.MoveWindow(1, rc.Height() - 21, w > 0 ? w : 1, 20, TRUE);
}

bool CListItem::LayoutScrollBars()
{
    CWnd* pParent = GetParent();
    if (!pParent || !::IsWindow(m_Grid.GetSafeHwnd()))
        return false;
    CRect g;
    m_Grid.GetWindowRect(&g);
    pParent->ScreenToClient(&g);
    const int w = GetTabStripWidth();
    if (::IsWindow(m_VScroll.GetSafeHwnd())) {
        PlaceBar(m_VScroll, CRect(g.right + 4, g.top, g.right + 16, g.bottom + 19));
        m_VScroll.UpdateThumbPosition();
    }
    if (::IsWindow(m_HScroll.GetSafeHwnd())) {
        const int nLeft = w > 0 ? g.left + w : g.left + 1;
        PlaceBar(m_HScroll, CRect(nLeft, g.bottom + 2, std::max(nLeft, g.right + 4), g.bottom + 18));
        m_HScroll.UpdateThumbPosition();
    }
    return true;
}

void CListItem::UpdateThumbs()
{
    if (::IsWindow(m_VScroll.GetSafeHwnd()))
        m_VScroll.UpdateThumbPosition();
    if (::IsWindow(m_HScroll.GetSafeHwnd()))
        m_HScroll.UpdateThumbPosition();
}

void CListItem::OnDraw(CDC*) {}

void CListItem::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    {
        // The grid paints all of its client area after the list (a paint of the list has it
        // paint again what the list painted over): the background is not filled beneath it.
        const plat::DcStateSaver saver(&dc);
        if (::IsWindow(m_Grid.GetSafeHwnd()) && m_Grid.IsWindowVisible()) {
            CRect rcGrid;
            m_Grid.GetClientRect(&rcGrid);
            m_Grid.ClientToScreen(&rcGrid);
            ScreenToClient(&rcGrid);
            dc.ExcludeClipRect(&rcGrid);
        }
        dc.FillSolidRect(&rc, Role(CColorFont::clrBaseBK));
    }
    DrawRectFrame(Role(CColorFont::clrBorder), &dc, rc);
    LayoutTabStrip();
    // Placed, the bars are drawn; bars that cannot be placed are drawn where they are.
    if (!LayoutScrollBars())
        UpdateThumbs();
}

BOOL CListItem::OnEraseBkgnd(CDC*)
{
    // An erase before this list's paint leaves the bars to the paint, which draws them.
    CRect rcDue;
    if (!::GetUpdateRect(m_hWnd, &rcDue, FALSE))
        UpdateThumbs();
    return TRUE;
}

void CListItem::OnSetFocus(CWnd* pOldWnd)
{
    CItem::OnSetFocus(pOldWnd);
    if (!::IsWindow(m_Grid.GetSafeHwnd()))
        return;
    m_Grid.SetFocus();
    if (!m_Grid.GetFocusCell().IsValid() && m_Grid.GetRowCount() >= 2 && m_Grid.GetColumnCount() >= 2) {
        m_Grid.MoveFocusCell(1, 1);
        for (int c = 0; c < m_Grid.GetColumnCount(); ++c)
            m_Grid.SetItemState(1, c, m_Grid.GetItemState(1, c) | GCS_SELECTED);
    }
}
