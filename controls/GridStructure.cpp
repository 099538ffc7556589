// The grid's rows and columns: counts, insertion and deletion, and the making of cells.
#include "controls/GridCtrl.h"

#include <new>

CGridCell* CGridCtrl::NewCell(int nRow, int nCol)
{
    CGridCell* pCell = new (std::nothrow) CGridCell;
    if (!pCell)
        return nullptr;
    pCell->m_lfFont = m_Logfont;
    if (nRow > 0)
        if (const CGridCell* pAbove = GetCell(nRow - 1, nCol))
            pCell->m_nFormat = pAbove->m_nFormat;
    return pCell;
}

void CGridCtrl::FreeCell(CGridCell* pCell, int nRow, int nCol)
{
    if (!pCell)
        return;
    SetItemState(nRow, nCol, 0);
    pCell->m_strText.Empty();
}

void CGridCtrl::DestroyRowCells(int nRow)
{
    GridRow& row = *m_RowData[static_cast<std::size_t>(nRow)];
    for (std::size_t c = 0; c < row.size(); ++c) {
        FreeCell(row[c], nRow, static_cast<int>(c));
        delete row[c];
        row[c] = nullptr;
    }
}

// Appends rows of column-count new cells; FALSE, with the rows made so far kept, when memory
// runs out.
BOOL CGridCtrl::AddRows(int nCount)
{
    try {
        for (int i = 0; i < nCount; ++i) {
            const int nRow = m_nRows;
            m_RowData.push_back(std::make_unique<GridRow>(static_cast<std::size_t>(m_nCols), nullptr));
            m_arRowHeights.push_back(static_cast<UINT>(m_nDefCellHeight));
            ++m_nRows;
            GridRow& row = *m_RowData.back();
            for (int c = 0; c < m_nCols; ++c)
                row[static_cast<std::size_t>(c)] = NewCell(nRow, c);
        }
    } catch (const std::bad_alloc&) {
        m_RowData.resize(static_cast<std::size_t>(m_nRows));
        m_arRowHeights.resize(static_cast<std::size_t>(m_nRows));
        TRACE(L"CGridCtrl: out of memory adding rows\n");
        return FALSE;
    }
    return TRUE;
}

BOOL CGridCtrl::AddColumns(int nCount)
{
    const int nOld = m_nCols;
    try {
        m_arColWidths.resize(static_cast<std::size_t>(nOld + nCount), static_cast<UINT>(m_nDefCellWidth));
        for (const auto& pRow : m_RowData)
            pRow->resize(static_cast<std::size_t>(nOld + nCount), nullptr);
    } catch (const std::bad_alloc&) {
        m_arColWidths.resize(static_cast<std::size_t>(nOld));
        for (const auto& pRow : m_RowData)
            pRow->resize(static_cast<std::size_t>(nOld));
        TRACE(L"CGridCtrl: out of memory adding columns\n");
        return FALSE;
    }
    m_nCols = nOld + nCount;
    // Row by row from the top, so that a new cell finds the one above it.
    for (int r = 0; r < m_nRows; ++r)
        for (int c = nOld; c < m_nCols; ++c)
            (*m_RowData[static_cast<std::size_t>(r)])[static_cast<std::size_t>(c)] = NewCell(r, c);
    return TRUE;
}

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
    if (nCols < m_nCols) {
        for (int r = 0; r < m_nRows; ++r) {
            GridRow& row = *m_RowData[static_cast<std::size_t>(r)];
            for (int c = nCols; c < m_nCols; ++c) {
                FreeCell(row[static_cast<std::size_t>(c)], r, c);
                delete row[static_cast<std::size_t>(c)];
            }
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

BOOL CGridCtrl::SetFixedRowCount(int nFixedRows)
{
    if (nFixedRows < 0)
        return FALSE;
    if (nFixedRows > m_nRows && !SetRowCount(nFixedRows))
        return FALSE;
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

int CGridCtrl::InsertColumn(LPCTSTR lpszHeading, int nColumn)
{
    if (nColumn >= 0 && nColumn >= m_nCols)
        return -1;
    ClearSelection();
    if (m_nRows < 1 && !SetRowCount(1))
        return -1;
    if (nColumn < 0) {
        if (!AddColumns(1))
            return -1;
        nColumn = m_nCols - 1;
    } else {
        try {
            m_arColWidths.insert(m_arColWidths.begin() + nColumn, static_cast<UINT>(m_nDefCellWidth));
            for (const auto& pRow : m_RowData)
                pRow->insert(pRow->begin() + nColumn, nullptr);
        } catch (const std::bad_alloc&) {
            TRACE(L"CGridCtrl: out of memory inserting a column\n");
            return -1;
        }
        ++m_nCols;
        for (int r = 0; r < m_nRows; ++r)
            (*m_RowData[static_cast<std::size_t>(r)])[static_cast<std::size_t>(nColumn)] = NewCell(r, nColumn);
        if (m_idCurrentCell.col >= nColumn && m_idCurrentCell.IsValid())
            ++m_idCurrentCell.col;
    }
    SetItemText(0, nColumn, lpszHeading);
    for (int r = 0; r < m_nRows; ++r)
        if (CGridCell* pCell = GetCell(r, nColumn))
            pCell->m_nFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    SetColumnWidth(nColumn, GetTextExtent(lpszHeading).cx);
    RecalcScrollRanges();
    return nColumn;
}

BOOL CGridCtrl::DeleteColumn(int nColumn)
{
    if (nColumn < 0 || nColumn >= m_nCols)
        return FALSE;
    ClearSelection();
    for (int r = 0; r < m_nRows; ++r) {
        GridRow& row = *m_RowData[static_cast<std::size_t>(r)];
        FreeCell(row[static_cast<std::size_t>(nColumn)], r, nColumn);
        delete row[static_cast<std::size_t>(nColumn)];
        row.erase(row.begin() + nColumn);
    }
    m_arColWidths.erase(m_arColWidths.begin() + nColumn);
    --m_nCols;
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

BOOL CGridCtrl::DeleteAllItems()
{
    ClearSelection();
    m_arColWidths.clear();
    m_arRowHeights.clear();
    for (int r = 0; r < m_nRows; ++r)
        DestroyRowCells(r);
    m_RowData.clear();
    m_nRows = m_nCols = m_nFixedRows = m_nFixedCols = 0;
    RecalcScrollRanges();
    return TRUE;
}
