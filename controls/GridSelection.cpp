// The grid's focus cell and selection.
#include "controls/GridCtrl.h"

#include <algorithm>

// Keeps the grid's focus cell and its selection, and turns clicks on the titles into selecting or
// sorting. A title click sets m_nMouseMode and calls ExtendSelection, which picks a span method;
// that stretches a rectangle from m_SelectionStartCell to the given cell and hands it to
// ApplySelectionRange, where the GCS_SELECTED bits change. The focus is separate: m_idCurrentCell
// and the GCS_FOCUSED bit move together. The edge tests at the end tell whether a point in the
// title cells is close enough to a border to resize.
void CGridCtrl::RepaintFixedOfColumn(int nCol)
{
    for (int r = 0; r < m_nFixedRows; ++r)
        RepaintCell(r, nCol);
}

void CGridCtrl::RepaintFixedOfRow(int nRow)
{
    for (int c = 0; c < m_nFixedCols; ++c)
        RepaintCell(nRow, c);
}

// Unlike MoveFocusCell(-1, -1) this neither notifies the owner nor repaints. The validity test
// matters when the focus cell's row or column has been removed.
void CGridCtrl::DropFocusCell()
{
    if (IsValid(m_idCurrentCell))
        SetItemState(m_idCurrentCell.row, m_idCurrentCell.col,
                     GetItemState(m_idCurrentCell.row, m_idCurrentCell.col) & ~GCS_FOCUSED);
    m_idCurrentCell = CCellID();
}

// Returns the cell that had the focus before. An invalid target, such as (-1, -1), only takes the
// focus away.
CCellID CGridCtrl::MoveFocusCell(int nRow, int nCol)
{
    const CCellID idNew(nRow, nCol);
    if (idNew == m_idCurrentCell)
        return m_idCurrentCell;
    const CCellID idOld = m_idCurrentCell;
    m_idCurrentCell = idNew;
    // The fixed cells of the focus row show the highlight, so they are redrawn as it moves.
    if (IsValid(idOld)) {
        // m_idCurrentCell already names the new cell when the owner hears this, and the owner's
        // answer is not used, so it cannot stop the move.
        NotifyOwner(idOld.row, idOld.col, LVN_ITEMCHANGING);
        SetItemState(idOld.row, idOld.col, GetItemState(idOld.row, idOld.col) & ~GCS_FOCUSED);
        RepaintCell(idOld.row, idOld.col);
        // Only titles whose highlight changes are redrawn: from (5, 2) to (6, 2) the fixed cells
        // of rows 5 and 6 are, those of column 2 are not.
        if (idOld.col != idNew.col)
            RepaintFixedOfColumn(idOld.col);
        if (idOld.row != idNew.row)
            RepaintFixedOfRow(idOld.row);
    }
    if (IsValid(idNew)) {
        SetItemState(idNew.row, idNew.col, GetItemState(idNew.row, idNew.col) | GCS_FOCUSED);
        RepaintCell(idNew.row, idNew.col);
        if (idOld.col != idNew.col)
            RepaintFixedOfColumn(idNew.col);
        if (idOld.row != idNew.row)
            RepaintFixedOfRow(idNew.row);
        // Sent last, when state and repainting are done, so an owner that asks for the focus cell
        // gets the new one.
        NotifyOwner(idNew.row, idNew.col, LVN_ITEMCHANGED);
    }
    return idOld;
}

// Replaces the selection in three passes: clear the old cells, restore those of
// m_PrevSelectedCellMap unless single row selection is on, then add the rectangle. An invalid
// range such as four times -1 skips the last pass.
void CGridCtrl::ApplySelectionRange(int nMinRow, int nMinCol, int nMaxRow, int nMaxCol)
{
    if (!m_bEnableSelection)
        return;
    const cellrange_t range{nMinRow, nMinCol, nMaxRow, nMaxCol};
    const bool bRange = IsValid(range);
    auto inRange = [&](const CCellID& cell) {
        return bRange && cell.row >= nMinRow && cell.row <= nMaxRow && cell.col >= nMinCol && cell.col <= nMaxCol;
    };

    // Copied first because the loop below erases entries from the map, which would upset an
    // iteration over it.
    std::vector<CCellID> old;
    old.reserve(m_SelectedCellMap.size());
    for (const auto& entry : m_SelectedCellMap)
        old.push_back(entry.second);
    for (const CCellID& cell : old) {
        if (!IsValid(cell)) {
            m_SelectedCellMap.erase(CellKey(cell.row, cell.col)); // its row or column is gone
            continue;
        }
        SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) & ~GCS_SELECTED);
        // Cells inside the new range are left to the later passes, which select and invalidate
        // them again.
        if (!inRange(cell))
            InvalidateCellArea(cell);
    }

    if (!m_bSingleRowSelection)
        for (const auto& entry : m_PrevSelectedCellMap) {
            const CCellID& cell = entry.second;
            if (!IsValid(cell))
                continue;
            SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) | GCS_SELECTED);
            InvalidateCellArea(cell);
        }

    if (!bRange)
        return;
    for (int r = nMinRow; r <= nMaxRow; ++r)
        for (int c = nMinCol; c <= nMaxCol; ++c) {
            const UINT nState = GetItemState(r, c);
            // Already selected at this point means restored by the pass above, and so invalidated
            // there.
            if (nState & GCS_SELECTED)
                continue;
            SetItemState(r, c, nState | GCS_SELECTED);
            InvalidateCellArea(CCellID(r, c));
        }
}

// With selection disabled the first call does nothing, but the focus is still taken away and the
// owner told.
void CGridCtrl::ClearSelection()
{
    ApplySelectionRange(-1, -1, -1, -1);
    MoveFocusCell(-1, -1);
}

void CGridCtrl::SelectEverything()
{
    if (m_bEnableSelection)
        ApplySelectionRange(m_nFixedRows, m_nFixedCols, m_nRows - 1, m_nCols - 1);
}

void CGridCtrl::OnEditSelectAll() { SelectEverything(); }

void CGridCtrl::SelectRowSpan(const CCellID& cell)
{
    if (!m_bEnableSelection || !IsValid(cell) || cell.row < m_nFixedRows)
        return;
    // A single row selection in list mode ignores the start cell. Otherwise the span runs either
    // way: start row 8 and cell row 5 select rows 5 to 8. Columns begin at 0, so the fixed cells
    // of the rows are included.
    if (m_bListMode && m_bSingleRowSelection)
        ApplySelectionRange(cell.row, 0, cell.row, m_nCols - 1);
    else
        ApplySelectionRange(std::min(m_SelectionStartCell.row, cell.row), 0,
                            std::max(m_SelectionStartCell.row, cell.row), m_nCols - 1);
}

void CGridCtrl::SelectColumnSpan(const CCellID& cell)
{
    if (!m_bEnableSelection || !IsValid(cell) || cell.col < m_nFixedCols)
        return;
    // Starts below the fixed rows, so the column titles themselves are not selected.
    ApplySelectionRange(m_nFixedRows, std::min(m_SelectionStartCell.col, cell.col), m_nRows - 1,
                        std::max(m_SelectionStartCell.col, cell.col));
}

void CGridCtrl::SelectCellSpan(const CCellID& cell)
{
    if (!m_bEnableSelection || !IsValid(cell) || cell.row < m_nFixedRows || cell.col < m_nFixedCols)
        return;
    ApplySelectionRange(std::min(m_SelectionStartCell.row, cell.row), std::min(m_SelectionStartCell.col, cell.col),
                        std::max(m_SelectionStartCell.row, cell.row), std::max(m_SelectionStartCell.col, cell.col));
}

void CGridCtrl::ExtendSelection(const CCellID& cell)
{
    if (!m_bEnableSelection)
        return;
    switch (m_nMouseMode) {
    case GMM_SELECT_ALL: SelectEverything(); break;
    case GMM_SELECT_COLUMNS: SelectColumnSpan(cell); break;
    case GMM_SELECT_ROWS: SelectRowSpan(cell); break;
    case GMM_SELECT_CELLS: SelectCellSpan(cell); break;
    default: break;
    }
}

cellrange_t CGridCtrl::GetSelectionBounds() const
{
    // Starts inside out, so the first cell sets all four bounds. With nothing selected the
    // minimums stay above the maximums, and a loop over the result runs no times.
    cellrange_t bounds{m_nRows, m_nCols, -1, -1};
    for (const auto& entry : m_SelectedCellMap) {
        const CCellID& cell = entry.second;
        bounds.nMinRow = std::min(bounds.nMinRow, cell.row);
        bounds.nMinCol = std::min(bounds.nMinCol, cell.col);
        bounds.nMaxRow = std::max(bounds.nMaxRow, cell.row);
        bounds.nMaxCol = std::max(bounds.nMaxCol, cell.col);
    }
    return bounds;
}

void CGridCtrl::ClickRowTitle(CCellID cell)
{
    if (!m_bListMode) {
        // A click in the corner, where fixed rows and columns meet, selects everything.
        m_nMouseMode = cell.col < m_nFixedCols ? GMM_SELECT_ALL : GMM_SELECT_COLUMNS;
        ExtendSelection(cell);
        return;
    }
    if (!m_bSortOnClick)
        return;
    ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
    // A second click on the same title turns the order round; another title starts ascending.
    if (cell.col == m_nSortColumn) {
        m_bAscending = !m_bAscending;
    } else {
        m_bAscending = TRUE;
        m_nSortColumn = cell.col;
    }
    // The sort clears the selection and the focus cell before it moves rows.
    QuickSortByText(m_nSortColumn, m_bAscending);
    Invalidate();
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
}

void CGridCtrl::ClickColumnTitle(CCellID cell)
{
    m_nMouseMode = cell.row < m_nFixedRows ? GMM_SELECT_ALL : GMM_SELECT_ROWS;
    ExtendSelection(cell);
}

// Only points over the fixed columns count. With rows of 20 and a capture range of 3, offsets up
// to 3 and from 17 on hit an edge, and 10 does not.
BOOL CGridCtrl::HitRowEdge(CPoint point) const
{
    if (point.x >= GetHeaderColumnsWidth())
        return FALSE;
    const CCellID cell = HitTestCell(point, TRUE);
    POINT origin{};
    if (!GetCellCorner(cell.row, cell.col, &origin))
        return FALSE;
    const int nOffset = point.y - origin.y;
    // The top edge of a row is also the bottom edge of the row above, so a hit here can mean
    // either row; row 0 has none above it.
    if (cell.row != 0 && nOffset <= m_nResizeCaptureRange)
        return TRUE;
    return nOffset >= GetRowHeight(cell.row) - m_nResizeCaptureRange;
}

BOOL CGridCtrl::HitColumnEdge(CPoint point) const
{
    if (point.y >= GetHeaderRowsHeight())
        return FALSE;
    const CCellID cell = HitTestCell(point, TRUE);
    POINT origin{};
    if (!GetCellCorner(cell.row, cell.col, &origin))
        return FALSE;
    const int nOffset = point.x - origin.x;
    // Likewise the left edge is shared with the column before, which column 0 lacks.
    if (cell.col != 0 && nOffset <= m_nResizeCaptureRange)
        return TRUE;
    return nOffset >= GetColumnWidth(cell.col) - m_nResizeCaptureRange;
}
