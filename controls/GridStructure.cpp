// The grid's rows and columns: counts, insertion and deletion, and the making of cells.
#include "controls/GridCtrl.h"

#include <algorithm>
#include <new>

// Picks the format for a cell about to be made. A place that already exists but is still unmade
// supplies the format stored in it; otherwise the place above decides, made or not, and with
// nothing above the result is 0. Rows or columns out of range count as no place at all, so AddRows
// can ask about the row just past the end: with 5 rows, NewCellFormat(5, c) finds no row 5 and
// takes the format from row 4.
UINT CGridCtrl::NewCellFormat(int nRow, int nCol) const
{
    const auto slotAt = [&](int r) -> const cell_slot_t* {
        if (r < 0 || static_cast<std::size_t>(r) >= m_RowData.size() || nCol < 0)
            return nullptr;
        const GridRow& row = m_RowData[static_cast<std::size_t>(r)];
        return static_cast<std::size_t>(nCol) < row.size() ? &row[static_cast<std::size_t>(nCol)] : nullptr;
    };
    if (const cell_slot_t* pSlot = slotAt(nRow); pSlot && pSlot->IsUnmade())
        return pSlot->UnmadeFormat();
    const cell_slot_t* pAbove = slotAt(nRow - 1);
    if (!pAbove)
        return 0;
    if (pAbove->IsUnmade())
        return pAbove->UnmadeFormat();
    return pAbove->Cell() ? pAbove->Cell()->m_nFormat : 0;
}

// Makes a cell with the grid's font and the inherited format, but does not put it in a slot; the
// caller does that and must cope with NULL when memory is short. The format has to be read while
// the slot is still unmade, because that is where it is kept.
CGridCell* CGridCtrl::NewCell(int nRow, int nCol)
{
    CGridCell* pCell = new (std::nothrow) CGridCell;
    if (!pCell)
        return nullptr;
    pCell->m_lfFont = m_Logfont;
    pCell->m_nFormat = NewCellFormat(nRow, nCol);
    return pCell;
}

// Resets the state and text of a cell but does not delete it. SetItemState finds the cell by row
// and column, so this must run while the slot still holds the cell and the indexes still fit the
// grid.
void CGridCtrl::FreeCell(CGridCell* pCell, int nRow, int nCol)
{
    if (!pCell)
        return;
    SetItemState(nRow, nCol, 0);
    pCell->m_strText.Empty();
}

// Deletes the cell of one place, if it was ever made, and leaves the slot empty; the slot itself
// stays in the row until the caller erases or cuts it off. There is no range check: row must be
// row nRow of the grid and nCol must lie inside it.
void CGridCtrl::DeleteCellAt(GridRow& row, int nRow, int nCol)
{
    cell_slot_t& slot = row[static_cast<std::size_t>(nCol)];
    if (CGridCell* pCell = slot.Cell()) {
        FreeCell(pCell, nRow, nCol);
        delete pCell;
    }
    slot = cell_slot_t{};
    // The row's item data belongs to column 0, so it goes with that column's cell.
    if (nCol == 0)
        row.lFirstItem = 0;
}

// Empties every place of a row but keeps the row. The loop goes by the row's own size, not
// m_nCols.
void CGridCtrl::DestroyRowCells(int nRow)
{
    PlacesChanged();
    GridRow& row = m_RowData[static_cast<std::size_t>(nRow)];
    for (std::size_t c = 0; c < row.size(); ++c)
        DeleteCellAt(row, nRow, static_cast<int>(c));
}

// Gives a whole column one format without making any cells: an unmade place just stores the new
// format, which NewCellFormat hands on when the cell is made. A negative nCol turns into a huge
// index and is skipped in every row.
void CGridCtrl::SetColumnFormat(int nCol, UINT nFormat)
{
    for (GridRow& row : m_RowData) {
        if (static_cast<std::size_t>(nCol) >= row.size())
            continue;
        cell_slot_t& slot = row[static_cast<std::size_t>(nCol)];
        if (slot.IsUnmade())
            slot = cell_slot_t::Unmade(nFormat);
        else if (CGridCell* pCell = slot.Cell())
            pCell->m_nFormat = nFormat;
    }
}

// Appends rows of column-count new places, their cells made when first asked for; FALSE, with
// the rows made so far kept, when memory runs out. Each new cell takes the format of the cell
// above, which for the rows of one call is that of the last row before them.
BOOL CGridCtrl::AddRows(int nCount)
{
    PlacesChanged();
    try {
        // The formats are worked out once, before any row is added, and the finished row is then
        // copied for each new one.
        GridRow formats(static_cast<std::size_t>(m_nCols));
        for (int c = 0; c < m_nCols; ++c)
            formats[static_cast<std::size_t>(c)] = cell_slot_t::Unmade(NewCellFormat(m_nRows, c));
        // With room reserved, the height push_back below cannot fail, so only the copying of a row
        // can run out of memory. A negative count is held at 0, as it would otherwise become an
        // enormous size.
        m_RowData.reserve(m_RowData.size() + static_cast<std::size_t>(std::max(0, nCount)));
        m_arRowHeights.reserve(m_arRowHeights.size() + static_cast<std::size_t>(std::max(0, nCount)));
        for (int i = 0; i < nCount; ++i) {
            m_RowData.push_back(formats);
            m_arRowHeights.push_back(static_cast<UINT>(m_nDefCellHeight));
            ++m_nRows;
        }
    } catch (const std::bad_alloc&) {
        // m_nRows counts only rows that have both places and a height, so cutting both arrays to
        // it drops any half-added row. With 10 rows and memory running out on the fourth of 5 new
        // ones, 13 remain.
        m_RowData.resize(static_cast<std::size_t>(m_nRows));
        m_arRowHeights.resize(static_cast<std::size_t>(m_nRows));
        TRACE(L"CGridCtrl: out of memory adding rows\n");
        return FALSE;
    }
    return TRUE;
}

// Adds columns at the right, all or nothing. From 4 columns, adding 2 gives each row unmade places
// 4 and 5; m_nCols changes only once every row has them.
BOOL CGridCtrl::AddColumns(int nCount)
{
    const int nOld = m_nCols;
    PlacesChanged();
    try {
        m_arColWidths.resize(static_cast<std::size_t>(nOld + nCount), static_cast<UINT>(m_nDefCellWidth));
        // The new cells of a column take the format of the new cell above: 0 from row 0 down.
        for (GridRow& row : m_RowData)
            row.resize(static_cast<std::size_t>(nOld + nCount), cell_slot_t::Unmade(0));
    } catch (const std::bad_alloc&) {
        // Some rows may be longer than others here. Cutting all of them back to the old count
        // needs no memory and makes the grid rectangular again.
        m_arColWidths.resize(static_cast<std::size_t>(nOld));
        for (GridRow& row : m_RowData)
            row.resize(static_cast<std::size_t>(nOld));
        TRACE(L"CGridCtrl: out of memory adding columns\n");
        return FALSE;
    }
    m_nCols = nOld + nCount;
    return TRUE;
}

// Grows or shrinks the grid to nRows. The fixed count and the current cell are corrected first, so
// neither points past the new end. When growth runs out of memory the result is FALSE, yet the
// scroll ranges are still refreshed, since some rows may have been added.
BOOL CGridCtrl::SetRowCount(int nRows)
{
    if (nRows == m_nRows)
        return TRUE;
    if (nRows < 0)
        return FALSE;
    if (nRows < m_nFixedRows)
        m_nFixedRows = nRows;
    if (m_idCurrentCell.row >= nRows)
        m_idCurrentCell = CCellID();
    BOOL bResult = TRUE;
    if (nRows < m_nRows) {
        // The cells are deleted through DeleteCellAt before the rows holding their pointers are
        // cut away.
        for (int r = nRows; r < m_nRows; ++r)
            DestroyRowCells(r);
        m_RowData.resize(static_cast<std::size_t>(nRows));
        m_arRowHeights.resize(static_cast<std::size_t>(nRows));
        m_nRows = nRows;
    } else {
        bResult = AddRows(nRows - m_nRows);
    }
    if (ReadyToDraw()) {
        RecalcScrollRanges();
        Invalidate();
    }
    return bResult;
}

// The column counterpart of SetRowCount, except that a failed growth leaves the old column count.
BOOL CGridCtrl::SetColumnCount(int nCols)
{
    if (nCols == m_nCols)
        return TRUE;
    if (nCols < 0)
        return FALSE;
    if (nCols < m_nFixedCols)
        m_nFixedCols = nCols;
    if (m_idCurrentCell.col >= nCols)
        m_idCurrentCell = CCellID();
    BOOL bResult = TRUE;
    PlacesChanged();
    if (nCols < m_nCols) {
        for (int r = 0; r < m_nRows; ++r) {
            GridRow& row = m_RowData[static_cast<std::size_t>(r)];
            for (int c = nCols; c < m_nCols; ++c)
                DeleteCellAt(row, r, c);
            row.resize(static_cast<std::size_t>(nCols));
        }
        m_arColWidths.resize(static_cast<std::size_t>(nCols));
        m_nCols = nCols;
    } else {
        bResult = AddColumns(nCols - m_nCols);
    }
    if (ReadyToDraw()) {
        RecalcScrollRanges();
        Invalidate();
    }
    return bResult;
}

// Asking for more fixed rows than there are enlarges the grid: with 3 rows, 5 fixed rows make it 5
// rows long. If that fails, the fixed count stays as it was.
BOOL CGridCtrl::SetFixedRowCount(int nFixedRows)
{
    if (nFixedRows < 0)
        return FALSE;
    if (nFixedRows > m_nRows && !SetRowCount(nFixedRows))
        return FALSE;
    // The focus cell may not lie among the fixed rows, so it is dropped when the new fixed area
    // would cover it.
    if (m_idCurrentCell.row < nFixedRows)
        DropFocusCell();
    m_nFixedRows = nFixedRows;
    if (ReadyToDraw()) {
        RecalcScrollRanges();
        Invalidate();
    }
    return TRUE;
}

BOOL CGridCtrl::SetFixedColumnCount(int nFixedCols)
{
    if (nFixedCols < 0)
        return FALSE;
    if (nFixedCols > m_nCols && !SetColumnCount(nFixedCols))
        return FALSE;
    if (m_idCurrentCell.col < nFixedCols)
        DropFocusCell();
    m_nFixedCols = nFixedCols;
    if (ReadyToDraw()) {
        RecalcScrollRanges();
        Invalidate();
    }
    return TRUE;
}

// Inserts a headed column before nColumn, or at the right end when nColumn is negative, and
// returns its index or -1. With 4 columns, 0 to 3 insert, 4 is refused and -1 appends column 4.
int CGridCtrl::InsertColumn(LPCTSTR lpszHeading, int nColumn)
{
    if (nColumn >= 0 && nColumn >= m_nCols)
        return -1;
    ClearSelection();
    // The heading is the text of row 0, so an empty grid first gets a row.
    if (m_nRows < 1 && !SetRowCount(1))
        return -1;
    PlacesChanged();
    if (nColumn < 0) {
        if (!AddColumns(1))
            return -1;
        nColumn = m_nCols - 1;
    } else {
        try {
            // Column 0's item data stays with its place's cell, which moves right: it is made.
            if (nColumn == 0)
                for (int r = 0; r < m_nRows; ++r)
                    if (m_RowData[static_cast<std::size_t>(r)].lFirstItem != 0)
                        GetCell(r, 0);
            m_arColWidths.insert(m_arColWidths.begin() + nColumn, static_cast<UINT>(m_nDefCellWidth));
            for (GridRow& row : m_RowData)
                row.insert(row.begin() + nColumn, cell_slot_t::Unmade(0));
        } catch (const std::bad_alloc&) {
            TRACE(L"CGridCtrl: out of memory inserting a column\n");
            return -1;
        }
        ++m_nCols;
        // A current cell at or right of the new column moves along with its contents: inserting at
        // 2 turns current column 3 into 4. The validity test keeps a cell id that stands for no
        // cell unchanged.
        if (m_idCurrentCell.col >= nColumn && m_idCurrentCell.IsValid())
            ++m_idCurrentCell.col;
    }
    SetColumnFormat(nColumn, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SetItemText(0, nColumn, lpszHeading);
    SetColumnWidth(nColumn, GetTextExtent(lpszHeading).cx);
    RecalcScrollRanges();
    return nColumn;
}

// Removes a column from every row, then its width. Each cell is deleted before its slot is erased,
// while its index still names it.
BOOL CGridCtrl::DeleteColumn(int nColumn)
{
    if (nColumn < 0 || nColumn >= m_nCols)
        return FALSE;
    ClearSelection();
    PlacesChanged();
    for (int r = 0; r < m_nRows; ++r) {
        GridRow& row = m_RowData[static_cast<std::size_t>(r)];
        DeleteCellAt(row, r, nColumn);
        row.erase(row.begin() + nColumn);
    }
    m_arColWidths.erase(m_arColWidths.begin() + nColumn);
    --m_nCols;
    // Deleting a fixed column shrinks the fixed area: with 2 fixed, deleting column 1 leaves 1,
    // deleting column 2 leaves 2.
    if (nColumn < m_nFixedCols)
        --m_nFixedCols;
    RecalcScrollRanges();
    return TRUE;
}

BOOL CGridCtrl::DeleteRow(int nRow)
{
    if (nRow < 0 || nRow >= m_nRows)
        return FALSE;
    ClearSelection();
    DestroyRowCells(nRow);
    m_RowData.erase(m_RowData.begin() + nRow);
    m_arRowHeights.erase(m_arRowHeights.begin() + nRow);
    --m_nRows;
    if (nRow < m_nFixedRows)
        --m_nFixedRows;
    RecalcScrollRanges();
    return TRUE;
}

// Empties the grid completely, fixed areas included. The counts are zeroed last because the loop
// over the rows needs m_nRows.
BOOL CGridCtrl::DeleteAllItems()
{
    ClearSelection();
    PlacesChanged();
    m_arColWidths.clear();
    m_arRowHeights.clear();
    for (int r = 0; r < m_nRows; ++r)
        DestroyRowCells(r);
    m_RowData.clear();
    m_nRows = m_nCols = m_nFixedRows = m_nFixedCols = 0;
    RecalcScrollRanges();
    return TRUE;
}
