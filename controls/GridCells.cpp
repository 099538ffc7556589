// The grid's cell accessors.
#include "controls/GridCtrl.h"

#include <algorithm>
#include <utility>

// Looks without making anything, unlike GetCell. The row storage is checked apart from the grid's
// own bounds, because it may hold fewer rows or columns than they allow.
CGridCell* CGridCtrl::PeekCell(int nRow, int nCol) const
{
    if (!IsValid(nRow, nCol) || static_cast<std::size_t>(nRow) >= m_RowData.size())
        return nullptr;
    const GridRow& row = m_RowData[static_cast<std::size_t>(nRow)];
    return static_cast<std::size_t>(nCol) < row.size() ? row[static_cast<std::size_t>(nCol)].Cell() : nullptr;
}

// Cells are made on first use, so even this const lookup can fill a slot, and the getters built on
// it do the same.
CGridCell* CGridCtrl::GetCell(int nRow, int nCol) const
{
    if (!IsValid(nRow, nCol) || static_cast<std::size_t>(nRow) >= m_RowData.size())
        return nullptr;
    GridRow& row = m_RowData[static_cast<std::size_t>(nRow)];
    if (static_cast<std::size_t>(nCol) >= row.size())
        return nullptr;
    cell_slot_t& slot = row[static_cast<std::size_t>(nCol)];
    if (!slot.IsUnmade())
        return slot.Cell();
    // Made now, as the place's new cell: the grid is the same grid with the cell there.
    CGridCell* pCell = const_cast<CGridCtrl*>(this)->NewCell(nRow, nCol);
    // The slot is still unmade here, so a later call tries again.
    if (!pCell)
        return nullptr;
    slot = cell_slot_t::Of(pCell);
    // Until column 0 has a cell, the row itself holds its item data. The value moves into the new
    // cell and the row's copy is cleared, so that it lives in one place.
    if (nCol == 0) {
        pCell->m_lParam = row.lFirstItem;
        row.lFirstItem = 0;
    }
    PlacesChanged();
    // The owner is told last, when the cell is in its slot and carries its item data.
    if (m_pRowOwner)
        m_pRowOwner->OnCellMade(nRow, nCol, pCell);
    return pCell;
}

void CGridCtrl::SetCell(int nRow, int nCol, CGridCell* pCell)
{
    if (!IsValid(nRow, nCol) || static_cast<std::size_t>(nRow) >= m_RowData.size())
        return;
    GridRow& row = m_RowData[static_cast<std::size_t>(nRow)];
    if (static_cast<std::size_t>(nCol) >= row.size())
        return;
    row[static_cast<std::size_t>(nCol)] = cell_slot_t::Of(pCell);
    PlacesChanged();
    if (nCol == 0) {
        row.lFirstItem = 0; // the cell carries the row's item data now
        // Fixed rows are not reported. A null cell reports item 0, which skips the row owner but
        // still reaches the parent.
        if (nRow >= m_nFixedRows)
            ReportItemPlaced(nRow, pCell ? pCell->m_lParam : 0, GetParent());
    }
}

// Swaps whole rows with their heights, so cells keep their addresses and an unmade first cell's
// item data travels along.
BOOL CGridCtrl::ExchangeRows(int nRowA, int nRowB)
{
    // The smallest of the three counts limits the swap: with 10 rows declared but 8 stored,
    // indexes 8 and 9 are refused.
    const int nHave = std::min(m_nRows, static_cast<int>(std::min(m_RowData.size(), m_arRowHeights.size())));
    if (nRowA < 0 || nRowB < 0 || nRowA >= nHave || nRowB >= nHave)
        return FALSE;
    if (nRowA == nRowB)
        return TRUE;
    std::swap(m_RowData[static_cast<std::size_t>(nRowA)], m_RowData[static_cast<std::size_t>(nRowB)]);
    std::swap(m_arRowHeights[static_cast<std::size_t>(nRowA)], m_arRowHeights[static_cast<std::size_t>(nRowB)]);
    PlacesChanged();
    if (m_nCols > 0) {
        CWnd* pParent = GetParent();
        // Reports wait until both swaps are done, so whoever reacts to the first one already finds
        // both rows in their final places.
        if (nRowA >= m_nFixedRows)
            ReportRowPlaced(nRowA, pParent);
        if (nRowB >= m_nFixedRows)
            ReportRowPlaced(nRowB, pParent);
    }
    return TRUE;
}

// The row owner hears of non-zero items only, while the parent gets the row number in any case.
// SendMessage returns after the parent has handled it, so its handler runs inside the call that
// moved the row.
void CGridCtrl::ReportItemPlaced(int nRow, LPARAM lItem, CWnd* pParent)
{
    if (lItem && m_pRowOwner)
        m_pRowOwner->OnRowPlaced(lItem, nRow);
    if (pParent)
        pParent->SendMessage(WM_GRID_ROWCHANGED, static_cast<WPARAM>(nRow), 0);
}

BOOL CGridCtrl::SetItemText(int nRow, int nCol, LPCTSTR lpszText)
{
    CGridCell* pCell = GetCell(nRow, nCol);
    if (!pCell)
        return FALSE;
    // A null text is stored as an empty one.
    pCell->m_strText = lpszText ? lpszText : L"";
    return TRUE;
}

CString CGridCtrl::GetItemText(int nRow, int nCol) const
{
    const CGridCell* pCell = GetCell(nRow, nCol);
    return pCell ? pCell->m_strText : CString();
}

// Peeks rather than calling GetCell, so reading item data never makes a cell. For an unmade first
// column the answer comes from the row; other unmade places give 0.
LPARAM CGridCtrl::GetItemData(int nRow, int nCol) const
{
    if (const CGridCell* pCell = PeekCell(nRow, nCol))
        return pCell->m_lParam;
    if (nCol != 0 || !IsValid(nRow, nCol) || static_cast<std::size_t>(nRow) >= m_RowData.size())
        return 0;
    const GridRow& row = m_RowData[static_cast<std::size_t>(nRow)];
    return !row.empty() && row.front().IsUnmade() ? row.lFirstItem : 0;
}

BOOL CGridCtrl::SetItemData(int nRow, int nCol, LPARAM lParam)
{
    if (CGridCell* pCell = PeekCell(nRow, nCol)) {
        pCell->m_lParam = lParam;
        return TRUE;
    }
    // Setting 42 on an unmade cell in column 0 just stores it in the row; when GetCell later makes
    // that cell, it starts with 42 and the row goes back to 0.
    if (nCol == 0 && IsValid(nRow, nCol) && static_cast<std::size_t>(nRow) < m_RowData.size() &&
        !m_RowData[static_cast<std::size_t>(nRow)].empty() && Slot(nRow, 0).IsUnmade()) {
        m_RowData[static_cast<std::size_t>(nRow)].lFirstItem = lParam;
        return TRUE;
    }
    // Other columns have no such place in the row, so the cell has to be made to hold the value.
    CGridCell* pCell = GetCell(nRow, nCol);
    if (!pCell)
        return FALSE;
    pCell->m_lParam = lParam;
    return TRUE;
}

// Replaces all state bits rather than adding to them, so callers must pass the ones they want to
// keep.
BOOL CGridCtrl::SetItemState(int nRow, int nCol, UINT nState)
{
    CGridCell* pCell = GetCell(nRow, nCol);
    if (!pCell)
        return FALSE;
    // The map of selected cells follows the GCS_SELECTED bit and is touched only when that bit
    // changes. Writing the bit straight into a cell would leave the two out of step.
    const bool bWas = (pCell->m_nState & GCS_SELECTED) != 0;
    const bool bIs = (nState & GCS_SELECTED) != 0;
    if (bWas && !bIs)
        m_SelectedCellMap.erase(CellKey(nRow, nCol));
    else if (!bWas && bIs)
        m_SelectedCellMap[CellKey(nRow, nCol)] = CCellID(nRow, nCol);
    pCell->m_nState = nState;
    return TRUE;
}

UINT CGridCtrl::GetItemState(int nRow, int nCol) const
{
    const CGridCell* pCell = GetCell(nRow, nCol);
    return pCell ? pCell->m_nState : 0;
}

UINT CGridCtrl::GetItemFormat(int nRow, int nCol) const
{
    const CGridCell* pCell = GetCell(nRow, nCol);
    return pCell ? pCell->m_nFormat : 0;
}

BOOL CGridCtrl::SetItemFont(int nRow, int nCol, const LOGFONT* plf)
{
    CGridCell* pCell = GetCell(nRow, nCol);
    if (!pCell || !plf)
        return FALSE;
    pCell->m_lfFont = *plf;
    return TRUE;
}

// The pointer leads into the cell or the grid, not to a copy, so it shows later font changes and
// must not outlive its source.
const LOGFONT* CGridCtrl::GetItemFont(int nRow, int nCol) const
{
    const CGridCell* pCell = GetCell(nRow, nCol);
    return pCell ? &pCell->m_lfFont : &m_Logfont;
}

// The caller fills in row, col and mask; fields whose mask bit is clear keep their old contents.
BOOL CGridCtrl::GetItem(griditem_t* pItem) const
{
    if (!pItem)
        return FALSE;
    const CGridCell* pCell = GetCell(pItem->row, pItem->col);
    if (!pCell)
        return FALSE;
    if (pItem->mask & GIM_TEXT)
        pItem->strText = GetItemText(pItem->row, pItem->col);
    if (pItem->mask & GIM_PARAM)
        pItem->lParam = pCell->m_lParam;
    if (pItem->mask & GIM_IMAGE)
        pItem->iImage = pCell->m_nImage;
    if (pItem->mask & GIM_STATE)
        pItem->nState = pCell->m_nState;
    if (pItem->mask & GIM_FORMAT)
        pItem->nFormat = pCell->m_nFormat;
    if (pItem->mask & GIM_BKCLR)
        pItem->crBkClr = pCell->m_crBkClr;
    if (pItem->mask & GIM_FGCLR)
        pItem->crFgClr = pCell->m_crFgClr;
    if (pItem->mask & GIM_FONT)
        pItem->lfFont = pCell->m_lfFont;
    return TRUE;
}

BOOL CGridCtrl::CanEditCell(int nRow, int nCol) const
{
    // The grid's own flag is tested first, so no cell is made when nothing can be edited.
    return m_bEditable && GetCell(nRow, nCol) && !(GetItemState(nRow, nCol) & GCS_READONLY);
}

void CGridCtrl::SetModified(int nRow, int nCol)
{
    // Row 0 and column 0 never get the mark on a cell, yet the grid as a whole still counts as
    // modified. Adding the bit directly is fine here because the selection bit stays as it was.
    if (nRow > 0 && nCol > 0)
        if (CGridCell* pCell = GetCell(nRow, nCol))
            pCell->m_nState |= GCS_MODIFIED;
    m_bModified = TRUE;
}

BOOL CGridCtrl::IsValid(const cellrange_t& range) const
{
    // Upper bounds are tested on the maxima alone, since the minima may not exceed them. In a grid
    // of 10 rows, rows 2 to 9 pass and 2 to 10 fail; a single cell, with equal ends, is valid.
    return range.nMinRow >= 0 && range.nMinCol >= 0 && range.nMaxRow >= 0 && range.nMaxCol >= 0 &&
           range.nMaxRow < m_nRows && range.nMaxCol < m_nCols && range.nMinRow <= range.nMaxRow &&
           range.nMinCol <= range.nMaxCol;
}
