// The grid's side of in-place editing: opening the editor over a cell and storing its text.
#include "controls/GridCtrl.h"

#include "controls/InPlaceEdit.h"

void CGridCtrl::BeginCellEdit(int nRow, int nCol, UINT nFirstKey)
{
    // Scrolling comes first because the rectangle taken below depends on the scroll position.
    EnsureVisible(nRow, nCol);
    CRect rect;
    // GetCellRect also succeeds for a cell beyond the right or bottom edge, so IsCellShown is
    // needed to rule that out.
    if (!IsValid(nRow, nCol) || !CanEditCell(nRow, nCol) || !IsCellShown(nRow, nCol) || !GetCellRect(nRow, nCol, &rect))
        return;
    NotifyOwner(nRow, nCol, LVN_BEGINLABELEDITW);
    const CString strText = GetItemText(nRow, nCol);
    const UINT nFormat = GetItemFormat(nRow, nCol);
    // DT_RIGHT is tested first and wins if both alignment bits are set.
    const DWORD dwStyle = (nFormat & DT_RIGHT) ? ES_RIGHT : (nFormat & DT_CENTER) ? ES_CENTER : ES_LEFT;
    MakeCellEditor(rect, dwStyle, IDC_INPLACE_EDIT, nRow, nCol, strText, nFirstKey);
}

CInPlaceEdit* CGridCtrl::MakeCellEditor(const CRect& rect, DWORD dwStyle, UINT nID, int nRow, int nCol,
                                        LPCTSTR lpszText, UINT nFirstKey)
{
    return CInPlaceEdit::Open(this, rect, dwStyle, nID, nRow, nCol, lpszText, nFirstKey);
}

void CGridCtrl::FinishCellEdit(int nRow, int nCol, CString strText)
{
    // An edit that left the text as it was must not mark the cell as modified.
    if (strText == GetItemText(nRow, nCol))
        return;
    SetModified(nRow, nCol);
    SetItemText(nRow, nCol, strText);
}

void CGridCtrl::OnCellEditDone(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    if (!::IsWindow(m_hWnd))
        return;
    const auto* pInfo = reinterpret_cast<const griddispinfo_t*>(pNMHDR);
    const griditem_t& item = pInfo->item;
    // The text is stored before LVN_ENDLABELEDITW goes out, so an owner reading the cell in its
    // handler gets the new text.
    FinishCellEdit(item.row, item.col, item.strText);
    InvalidateCellArea(CCellID(item.row, item.col));
    NotifyOwner(item.row, item.col, LVN_ENDLABELEDITW);
    // Tab and the navigation keys go on to the next cell and edit it in turn.
    const UINT nLastKey = static_cast<UINT>(item.lParam);
    if (nLastKey == VK_TAB || (nLastKey >= VK_PRIOR && nLastKey <= VK_DOWN)) {
        // SendMessage returns only after the key is handled, so m_idCurrentCell below is already
        // the cell the key led to.
        SendMessage(WM_KEYDOWN, nLastKey, 0);
        BeginCellEdit(m_idCurrentCell.row, m_idCurrentCell.col, nLastKey);
    }
}
