// The grid's text exchange: the selection as CF_TEXT, pasting a block of text, clearing cells,
// the edit commands and drag and drop.
#include "controls/GridCtrl.h"

#include <memory>
#include <string>

namespace {

// The lines of a pasted text (split at "\n") and the tokens of a line (split at tab, comma or
// line feed, empty ones left out).
std::vector<std::wstring> Split(const std::wstring& text, const wchar_t* separators, bool bKeepEmpty)
{
    std::vector<std::wstring> parts;
    std::size_t start = 0;
    for (;;) {
        // The text after the last separator counts as a part too: "a\nb\n" gives "a", "b" and an
        // empty part, which stays only with bKeepEmpty. A start equal to the text's size is still
        // valid for substr, so a separator at the very end needs no case of its own.
        const std::size_t end = text.find_first_of(separators, start);
        const std::wstring part = text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        if (bKeepEmpty || !part.empty())
            parts.push_back(part);
        if (end == std::wstring::npos)
            break;
        start = end + 1;
    }
    return parts;
}

} // namespace

COleDataSource* CGridCtrl::MakeSelectionDataSource()
{
    // The bounds enclose the selection and may hold cells outside it. Those add an empty field
    // below, so the columns of the rows stay aligned.
    const cellrange_t range = GetSelectionBounds();
    if (!IsValid(range))
        return nullptr;
    std::string bytes;
    for (int r = range.nMinRow; r <= range.nMaxRow; ++r) {
        CString line;
        // Every line carries its column-0 text (in the list view the row number).
        if (range.nMinCol >= 1 && GetCell(r, 0))
            line = GetItemText(r, 0) + L"\t";
        for (int c = range.nMinCol; c <= range.nMaxCol; ++c) {
            const CGridCell* pCell = GetCell(r, c);
            if (pCell && (pCell->m_nState & GCS_SELECTED)) {
                const CString strText = GetItemText(r, c);
                // An empty selected cell is written as a blank because PasteTextBlock leaves out
                // empty tokens: "A", "", "B" would come back in two neighbouring columns. The
                // blank holds the column there and is then trimmed to nothing.
                line += strText.IsEmpty() ? CString(L" ") : strText;
            }
            if (c != range.nMaxCol)
                line += L"\t";
        }
        // The line break joins rows and does not end the last one, so a paste finds no extra line.
        // With column 1 selected in two rows that hold A and B, and 7 and 8 in column 0, the text
        // is "7\tA\r\n8\tB".
        if (r != range.nMaxRow)
            line += L"\r\n";
        bytes += plat::WideToGbk(std::wstring_view(line.GetString(), static_cast<std::size_t>(line.GetLength())));
    }
    // CF_TEXT ends with a zero byte, and the size given to CacheData counts it.
    bytes.push_back('\0');
    auto pSource = std::make_unique<COleDataSource>();
    pSource->CacheData(CF_TEXT, bytes.data(), bytes.size());
    return pSource.release();
}

BOOL CGridCtrl::PasteTextBlock(int nRow, int nCol, COleDataObject* pDataObject)
{
    // An unusable first cell refuses the whole paste. After this test the answer is TRUE even if
    // later target cells are skipped.
    if (!IsValid(nRow, nCol) || !CanEditCell(nRow, nCol) || !pDataObject || !pDataObject->IsDataAvailable(CF_TEXT))
        return FALSE;
    std::vector<BYTE> data;
    pDataObject->GetData(CF_TEXT, data);
    // The text ends at its zero byte, or at the end of the block when it has none.
    std::size_t n = 0;
    while (n < data.size() && data[n] != 0)
        ++n;
    const std::wstring text = plat::GbkToWide(std::string_view(reinterpret_cast<const char*>(data.data()), n));

    const std::vector<std::wstring> lines = Split(text, L"\n", true);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::wstring line = lines[i];
        if (line.empty() && i + 1 < lines.size())
            line = L" "; // an empty line still takes its row
        // Since empty tokens are left out, "a\t\tb" fills nCol and nCol + 1, not nCol + 2. The
        // blank put in for an empty line is one token, which trims to nothing and so empties the
        // cell in column nCol.
        const std::vector<std::wstring> tokens = Split(line, L"\t,\n", false);
        for (std::size_t j = 0; j < tokens.size(); ++j) {
            const int r = nRow + static_cast<int>(i);
            const int c = nCol + static_cast<int>(j);
            // Every target cell must be editable, not only the first: a read-only cell keeps
            // its text and the paste goes on around it.
            if (!IsValid(r, c) || !CanEditCell(r, c))
                continue;
            CString strToken(tokens[j].c_str());
            // Lines are split at "\n" alone, so the "\r" of a "\r\n" still hangs on the last
            // token; Trim takes it off along with the outer blanks.
            strToken.Trim();
            NotifyOwner(r, c, LVN_BEGINLABELEDITW);
            SetItemText(r, c, strToken);
            SetModified(r, c);
            // A cell pasted into leaves the selection. When a selection is moved by dragging
            // within this grid, BeginDragSource clears what is still selected after the drop, and
            // would otherwise wipe the new text where source and target overlap.
            SetItemState(r, c, GetItemState(r, c) & ~GCS_SELECTED);
            NotifyOwner(r, c, LVN_ENDLABELEDITW);
        }
    }
    if (::IsWindow(m_hWnd))
        Invalidate();
    return TRUE;
}

void CGridCtrl::ClearSelectedCells()
{
    if (!m_bEditable)
        return;
    // The loop works on a copy of the cell ids, because the owner's handlers and FreeCell run
    // inside it and may change the map, which would upset an iteration over it.
    std::vector<CCellID> cells;
    cells.reserve(m_SelectedCellMap.size());
    for (const auto& entry : m_SelectedCellMap)
        cells.push_back(entry.second);
    for (const CCellID& cell : cells) {
        // Tested for each cell in turn, not once ahead: a handler called for an earlier cell may
        // have removed rows or changed what can be edited.
        if (!IsValid(cell) || !CanEditCell(cell.row, cell.col))
            continue;
        NotifyOwner(cell.row, cell.col, LVN_BEGINLABELEDITW);
        FreeCell(GetCell(cell.row, cell.col), cell.row, cell.col);
        SetModified(cell.row, cell.col);
        NotifyOwner(cell.row, cell.col, LVN_ENDLABELEDITW);
    }
    if (::IsWindow(m_hWnd))
        Invalidate();
}

void CGridCtrl::OnEditCut()
{
    if (!m_bEditable)
        return;
    std::unique_ptr<COleDataSource> pSource(MakeSelectionDataSource());
    if (!pSource)
        return;
    // The clipboard holds the source from here on, so it must not be deleted here. Its text was
    // built before the cells are cleared, and clearing them does not change it.
    pSource.release()->SetClipboard();
    ClearSelectedCells();
}

void CGridCtrl::OnEditCopy()
{
    // Copying changes no cell, so it works in a grid that is not editable too.
    std::unique_ptr<COleDataSource> pSource(MakeSelectionDataSource());
    if (pSource)
        pSource.release()->SetClipboard();
}

void CGridCtrl::OnEditPaste()
{
    if (!m_bEditable)
        return;
    // The block's upper left corner goes to the focus cell or, when there is none, to the first
    // shown cell.
    CCellID cell = m_idCurrentCell;
    if (!IsValid(cell))
        cell = GetFirstShownCell();
    if (!IsValid(cell))
        return;
    COleDataObject data;
    if (!data.AttachClipboard())
        return;
    PasteTextBlock(cell.row, cell.col, &data);
    data.Release();
}

void CGridCtrl::OnUpdateEditCopy(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsValid(GetSelectionBounds()) && !m_SelectedCellMap.empty());
}

void CGridCtrl::OnUpdateEditCut(CCmdUI* pCmdUI)
{
    // Cut also asks for an editable grid, as OnEditCut does nothing without one.
    pCmdUI->Enable(m_bEditable && IsValid(GetSelectionBounds()) && !m_SelectedCellMap.empty());
}

void CGridCtrl::OnUpdateEditPaste(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsValid(m_idCurrentCell) && CanEditCell(m_idCurrentCell.row, m_idCurrentCell.col) &&
                   ::IsClipboardFormatAvailable(CF_TEXT));
}

void CGridCtrl::OnUpdateEditSelectAll(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bEnableSelection); }

CImageList* CGridCtrl::MakeDragImage(POINT* pSize)
{
    CClientDC dc(this);
    CRect rect;
    if (!dc.m_hDC || !GetCellRect(m_idCurrentCell.row, m_idCurrentCell.col, &rect))
        return nullptr;
    // The right and bottom of GetCellRect belong to the cell, so the differences are one less than
    // its size: a cell 80 wide and 20 high gives an image of 79 by 19.
    const int cx = rect.right - rect.left, cy = rect.bottom - rect.top;
    if (pSize) {
        pSize->x = cx;
        pSize->y = cy;
    }
    auto pList = std::make_unique<CImageList>();
    CDC dcMem;
    CBitmap bitmap;
    if (!pList->Create(cx, cy, ILC_MASK, 1, 1) || !dcMem.CreateCompatibleDC(&dc) ||
        !bitmap.CreateCompatibleBitmap(&dc, cx, cy))
        return nullptr;
    CBitmap* pOld = dcMem.SelectObject(&bitmap);
    PaintBodyCell(&dcMem, m_idCurrentCell.row, m_idCurrentCell.col, CRect(0, 0, cx, cy));
    // The bitmap has to be out of the DC before the image list reads it, and before it is deleted
    // on return.
    dcMem.SelectObject(pOld);
    // Pixels in the grid's text background colour become the transparent part of the image.
    pList->Add(&bitmap, GetTextBkColor());
    return pList.release(); // the caller's
}

void CGridCtrl::BeginDragSource()
{
    if (!m_bAllowDragAndDrop)
        return;
    std::unique_ptr<COleDataSource> pSource(MakeSelectionDataSource());
    if (!pSource)
        return;
    const cellrange_t range = GetSelectionBounds();
    NotifyOwner(range.nMinRow, range.nMinCol, LVN_BEGINDRAG);
    m_nMouseMode = GMM_DRAGGING;
    // This call returns when the drag is dropped or cancelled. If the drop lands on this grid,
    // DropData has already pasted by then, and the clearing below comes after it.
    const DROPEFFECT effect = pSource->DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE);
    // The button went up inside the drag, so no release comes to end the gesture.
    m_nMouseMode = GMM_NONE;
    if (effect & DROPEFFECT_MOVE)
        ClearSelectedCells();
}

DROPEFFECT CGridCtrl::DropEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    if (!m_bAllowDragAndDrop || !pDataObject || !pDataObject->IsDataAvailable(CF_TEXT))
        return DROPEFFECT_NONE;
    m_LastDragOverCell = HitTestCell(point, FALSE);
    if (!IsValid(m_LastDragOverCell) || !CanEditCell(m_LastDragOverCell.row, m_LastDragOverCell.col))
        return DROPEFFECT_NONE;
    SetItemState(m_LastDragOverCell.row, m_LastDragOverCell.col,
                 GetItemState(m_LastDragOverCell.row, m_LastDragOverCell.col) | GCS_DROPTARGET);
    RepaintCell(m_LastDragOverCell.row, m_LastDragOverCell.col);
    // The effect goes back to the source of the drag: a plain drag asks it to remove its cells,
    // one with the control key leaves them.
    return (dwKeyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

DROPEFFECT CGridCtrl::DropOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    if (!m_bAllowDragAndDrop || !m_bEditable || !pDataObject || !pDataObject->IsDataAvailable(CF_TEXT))
        return DROPEFFECT_NONE;
    const CCellID cell = HitTestCell(point, FALSE);
    if (IsValid(cell)) {
        if (!CanEditCell(cell.row, cell.col))
            return DROPEFFECT_NONE;
        if (cell != m_LastDragOverCell) {
            // DropLeave works on m_LastDragOverCell, so it must run before the new cell is stored,
            // or the old one would keep its drop mark.
            DropLeave();
            m_LastDragOverCell = cell;
            SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) | GCS_DROPTARGET);
            RepaintCell(cell.row, cell.col);
        }
        return (dwKeyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
    }
    DropLeave();
    // With the cell forgotten, DropData refuses to paste, and coming back to the same cell counts
    // as a change and marks it again.
    m_LastDragOverCell = CCellID();
    return DROPEFFECT_NONE;
}

void CGridCtrl::DropLeave()
{
    if (!IsValid(m_LastDragOverCell))
        return;
    // The mark goes but m_LastDragOverCell stays: DropData calls this first and then pastes at
    // that cell.
    SetItemState(m_LastDragOverCell.row, m_LastDragOverCell.col,
                 GetItemState(m_LastDragOverCell.row, m_LastDragOverCell.col) & ~GCS_DROPTARGET);
    RepaintCell(m_LastDragOverCell.row, m_LastDragOverCell.col);
}

BOOL CGridCtrl::DropData(COleDataObject* pDataObject)
{
    if (!IsValid(m_LastDragOverCell) || !CanEditCell(m_LastDragOverCell.row, m_LastDragOverCell.col))
        return FALSE;
    m_nMouseMode = GMM_NONE;
    DropLeave();
    return PasteTextBlock(m_LastDragOverCell.row, m_LastDragOverCell.col, pDataObject);
}
