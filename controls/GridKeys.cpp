// The grid's keyboard: moving the focus, selecting with Shift, the edit shortcuts, Delete and
// typing into a cell.
#include "controls/GridCtrl.h"

#include <algorithm>

// Turns keystrokes into a new focus cell. OnKeyDown works out the target in next, and a target
// other than the current cell goes through one shared tail: select, move the focus, scroll if the
// cell is out of view. Ctrl shortcuts act first and then reach the default branch, while Delete
// leaves next as it was. OnChar opens the editor for typed characters, and OnGetDlgCode asks a
// dialog to pass on the keys the other two work on.
void CGridCtrl::OnKeyDown(UINT nChar, UINT, UINT)
{
    if (!IsValid(m_idCurrentCell)) {
        Default();
        return;
    }
    const BOOL bShift = ::GetKeyState(VK_SHIFT) < 0;
    if (::GetKeyState(VK_CONTROL) < 0) {
        switch (nChar) {
        case 'A': OnEditSelectAll(); break;
        case 'C': OnEditCopy(); break;
        case 'V': OnEditPaste(); break;
        case 'X': OnEditCut(); break;
        default: break;
        }
    }

    CCellID next = m_idCurrentCell;
    bool bWrapped = false;
    switch (nChar) {
    case VK_DOWN:
        if (next.row < m_nRows - 1)
            ++next.row;
        break;
    case VK_UP:
        if (next.row > m_nFixedRows)
            --next.row;
        break;
    case VK_RIGHT:
        SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
        break;
    case VK_LEFT:
        SendMessage(WM_HSCROLL, SB_LINELEFT, 0);
        break;
    case VK_NEXT: {
        const int nBefore = GetFirstShownCell().row;
        SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
        const int nMoved = GetFirstShownCell().row - nBefore;
        // The focus moves by as many rows as the page scrolled and so keeps its place in the
        // window: first row 10 to 25 takes focus row 12 to 27. When nothing scrolled it goes to
        // the last row.
        next.row = nMoved == 0 ? m_nRows - 1 : std::min(next.row + nMoved, m_nRows - 1);
        break;
    }
    case VK_PRIOR: {
        const int nBefore = GetFirstShownCell().row;
        SendMessage(WM_VSCROLL, SB_PAGEUP, 0);
        const int nMoved = nBefore - GetFirstShownCell().row;
        next.row = nMoved == 0 ? m_nFixedRows : std::max(next.row - nMoved, m_nFixedRows);
        break;
    }
    case VK_HOME:
        SendMessage(WM_VSCROLL, SB_TOP, 0);
        next.row = m_nFixedRows;
        break;
    case VK_END:
        SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
        next.row = m_nRows - 1;
        break;
    case VK_TAB:
        if (bShift) {
            if (next.col > m_nFixedCols) {
                --next.col;
            } else if (next.col == m_nFixedCols && next.row > m_nFixedRows) {
                --next.row;
                next.col = m_nCols - 1;
                bWrapped = true;
            } else {
                Default();
                return;
            }
        } else {
            if (next.col < m_nCols - 1) {
                ++next.col;
            } else if (next.col == m_nCols - 1 && next.row < m_nRows - 1) {
                ++next.row;
                next.col = m_nFixedCols;
                bWrapped = true;
            } else {
                Default();
                return;
            }
        }
        break;
    case VK_DELETE:
        if (CanEditCell(m_idCurrentCell.row, m_idCurrentCell.col)) {
            // The owner is told of Delete as of a whole label edit: begin before the text is
            // emptied, end after the cell is marked modified.
            NotifyOwner(m_idCurrentCell.row, m_idCurrentCell.col, LVN_BEGINLABELEDITW);
            SetItemText(m_idCurrentCell.row, m_idCurrentCell.col, L"");
            SetModified(m_idCurrentCell.row, m_idCurrentCell.col);
            NotifyOwner(m_idCurrentCell.row, m_idCurrentCell.col, LVN_ENDLABELEDITW);
            RepaintCell(m_idCurrentCell.row, m_idCurrentCell.col);
        }
        break;
    default:
        Default();
        return;
    }

    if (next == m_idCurrentCell)
        return;
    // A mouse selection in progress keeps its mode and anchor: the keys OnTimer sends leave the
    // selection to OnTimer. Otherwise the mode is set for this one ExtendSelection call and then
    // put back to GMM_NONE, which OnChar needs to start an edit.
    if (m_nMouseMode == GMM_NONE) {
        m_PrevSelectedCellMap.clear();
        m_nMouseMode = m_bListMode ? GMM_SELECT_ROWS : GMM_SELECT_CELLS;
        // With Shift the selection grows from where it started; a Tab always starts afresh.
        if (!bShift || nChar == VK_TAB)
            m_SelectionStartCell = next;
        ExtendSelection(next);
        m_nMouseMode = GMM_NONE;
    }
    MoveFocusCell(next);
    if (IsCellShown(next.row, next.col))
        return;
    EnsureVisible(next);
    switch (nChar) {
    case VK_TAB:
        if (bShift) {
            if (bWrapped) {
                SendMessage(WM_VSCROLL, SB_LINEUP, 0);
                // A wrapped Shift+Tab lands in the last column of the row above, so the view goes
                // to the far right; the forward wrap goes to 0.
                SetScrollPosition(m_nHScrollMax, SB_HORZ);
            } else {
                SendMessage(WM_HSCROLL, SB_LINELEFT, 0);
            }
        } else {
            if (bWrapped) {
                SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
                SetScrollPosition(0, SB_HORZ);
            } else {
                SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
            }
        }
        break;
    case VK_UP: SendMessage(WM_VSCROLL, SB_LINEUP, 0); break;
    case VK_DOWN: SendMessage(WM_VSCROLL, SB_LINEDOWN, 0); break;
    default: break;
    }
    Invalidate();
}

void CGridCtrl::OnChar(UINT nChar, UINT, UINT)
{
    // OnKeyDown has already handled this Tab; without the last test its character would open the
    // editor in the cell just reached.
    if (::GetKeyState(VK_CONTROL) >= 0 && m_nMouseMode == GMM_NONE && !(nChar == VK_TAB && m_bHandleTabKey))
        BeginCellEdit(m_idCurrentCell.row, m_idCurrentCell.col, nChar);
    Default();
}

LRESULT CGridCtrl::OnGetDlgCode(WPARAM, LPARAM)
{
    LRESULT nCode = DLGC_WANTARROWS | DLGC_WANTCHARS;
    // With Ctrl down Tab is not claimed, so Ctrl+Tab stays with the dialog.
    if (m_bHandleTabKey && ::GetKeyState(VK_CONTROL) >= 0)
        nCode |= DLGC_WANTTAB;
    return nCode;
}
