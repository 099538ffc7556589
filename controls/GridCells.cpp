// The grid's cell accessors.
#include "controls/GridCtrl.h"

CGridCell* CGridCtrl::GetCell(int nRow, int nCol) const
{
    if (!IsValid(nRow, nCol) || static_cast<std::size_t>(nRow) >= m_RowData.size())
        return nullptr;
    const GridRow& row = *m_RowData[static_cast<std::size_t>(nRow)];
    return static_cast<std::size_t>(nCol) < row.size() ? row[static_cast<std::size_t>(nCol)] : nullptr;
}

void CGridCtrl::SetCell(int nRow, int nCol, CGridCell* pCell)
{
    if (!IsValid(nRow, nCol) || static_cast<std::size_t>(nRow) >= m_RowData.size())
        return;
    GridRow& row = *m_RowData[static_cast<std::size_t>(nRow)];
    if (static_cast<std::size_t>(nCol) >= row.size())
        return;
    row[static_cast<std::size_t>(nCol)] = pCell;
    if (nCol == 0 && nRow >= m_nFixedRows)
        ReportRowPlaced(nRow, GetParent());
}

void CGridCtrl::ReportRowPlaced(int nRow, CWnd* pParent)
{
    const CGridCell* pCell = GetCell(nRow, 0);
    if (pCell && pCell->m_lParam && m_pRowOwner)
        m_pRowOwner->OnRowPlaced(pCell->m_lParam, nRow);
    if (pParent)
        pParent->SendMessage(WM_GRID_ROWCHANGED, static_cast<WPARAM>(nRow), 0);
}

BOOL CGridCtrl::SetItemText(int nRow, int nCol, LPCTSTR lpszText)
{
    CGridCell* pCell = GetCell(nRow, nCol);
    if (!pCell)
        return FALSE;
    pCell->m_strText = lpszText ? lpszText : L"";
    return TRUE;
}

CString CGridCtrl::GetItemText(int nRow, int nCol) const
{
    const CGridCell* pCell = GetCell(nRow, nCol);
    return pCell ? pCell->m_strText : CString();
}

LPARAM CGridCtrl::GetItemData(int nRow, int nCol) const
{
    const CGridCell* pCell = GetCell(nRow, nCol);
    return pCell ? pCell->m_lParam : 0;
}

BOOL CGridCtrl::SetItemState(int nRow, int nCol, UINT nState)
{
    CGridCell* pCell = GetCell(nRow, nCol);
    if (!pCell)
        return FALSE;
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

const LOGFONT* CGridCtrl::GetItemFont(int nRow, int nCol) const
{
    const CGridCell* pCell = GetCell(nRow, nCol);
    return pCell ? &pCell->m_lfFont : &m_Logfont;
}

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
    return m_bEditable && GetCell(nRow, nCol) && !(GetItemState(nRow, nCol) & GCS_READONLY);
}

void CGridCtrl::SetModified(int nRow, int nCol)
{
    if (nRow > 0 && nCol > 0)
        if (CGridCell* pCell = GetCell(nRow, nCol))
            pCell->m_nState |= GCS_MODIFIED;
    m_bModified = TRUE;
}

BOOL CGridCtrl::IsValid(const cellrange_t& range) const
{
    return range.nMinRow >= 0 && range.nMinCol >= 0 && range.nMaxRow >= 0 && range.nMaxCol >= 0 &&
           range.nMaxRow < m_nRows && range.nMaxCol < m_nCols && range.nMinRow <= range.nMaxRow &&
           range.nMinCol <= range.nMaxCol;
}
