// The grid's mouse: selecting by press and drag, sizing rows and columns by their edges in the
// header bands, the presses that start editing or dragging, and auto-scrolling.
#include "controls/GridCtrl.h"

#include <algorithm>

// Runs the mouse as a state machine kept in m_nMouseMode. Hovering in OnMouseMove sets the divider
// modes, OnLButtonDown turns them into sizing or picks selecting, a possible edit or a possible
// drag, moves with the button held carry that on, and OnLButtonUp finishes it and returns to
// GMM_NONE. m_LeftClickDownCell holds the pressed cell, or the row or column being sized. The
// sizing band is drawn by inverting pixels, so drawing it again at the same place erases it;
// m_LastMousePoint remembers that place. While cells are being selected, a timer scrolls when the
// cursor leaves the normal cells.
void CGridCtrl::DrawSizingBand(int nAt, bool bColumn)
{
    CRect rc;
    GetClientRect(&rc);
    const CRect band = bColumn ? CRect(nAt, rc.top, nAt + 2, rc.bottom) : CRect(rc.left, nAt, rc.right, nAt + 2);
    CClientDC dc(this);
    dc.InvertRect(&band);
}

// Clearing the id makes a second call harmless. That happens on a normal release: OnCaptureChanged
// stops the timer first, then OnLButtonUp calls this again.
void CGridCtrl::KillAutoScroll()
{
    if (m_nTimerID)
        KillTimer(m_nTimerID);
    m_nTimerID = 0;
}

// What a press on a cell selects: the cell, or its row in list mode; with Ctrl the selection
// so far stays beside it.
void CGridCtrl::SelectAsPlainClick(UINT nFlags, const CCellID& cell)
{
    m_PrevSelectedCellMap.clear();
    if (nFlags & MK_CONTROL)
        m_PrevSelectedCellMap = m_SelectedCellMap;
    m_nMouseMode = m_bListMode ? GMM_SELECT_ROWS : GMM_SELECT_CELLS;
    ExtendSelection(cell);
}

void CGridCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    // Read before SetFocus below, because a drag may start only if the grid had the focus before
    // this press; the click that brings the focus just selects.
    const HWND hOldFocus = ::GetFocus();
    m_LeftClickDownPoint = point;
    m_LeftClickDownCell = HitTestCell(point, TRUE);
    if (!IsValid(m_LeftClickDownCell))
        return;
    // With Shift the anchor is the old focus cell, so this has to come before MoveFocusCell
    // changes it.
    m_SelectionStartCell = (nFlags & MK_SHIFT) ? m_idCurrentCell : m_LeftClickDownCell;
    SetFocus();

    // A press on the focus cell waits for the release to open the editor. It takes no capture and
    // starts no timer.
    if (m_LeftClickDownCell == m_idCurrentCell) {
        m_nMouseMode = GMM_PREPARE_EDIT;
        return;
    }
    if (m_nMouseMode != GMM_OVER_COLUMN_DIVIDER && m_nMouseMode != GMM_OVER_ROW_DIVIDER) {
        MoveFocusCell(-1, -1);
        // A press in a header puts the focus on the nearest normal cell: with one fixed row and
        // one fixed column, a press on row 0, column 3 focuses row 1, column 3.
        MoveFocusCell(std::max(m_LeftClickDownCell.row, m_nFixedRows), std::max(m_LeftClickDownCell.col, m_nFixedCols));
    }
    if (m_bAllowDragAndDrop && hOldFocus == m_hWnd &&
        (GetItemState(m_LeftClickDownCell.row, m_LeftClickDownCell.col) & GCS_SELECTED)) {
        m_nMouseMode = GMM_PREPARE_DRAG;
        return;
    }

    SetCapture();
    // GMM_NONE here means no earlier move has reported a divider under the cursor, so the edges
    // are tested again at the press itself.
    if (m_nMouseMode == GMM_NONE) {
        if (m_bAllowColumnResize && HitColumnEdge(point)) {
            ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
            m_nMouseMode = GMM_OVER_COLUMN_DIVIDER;
        } else if (m_bAllowRowResize && HitRowEdge(point)) {
            ::SetCursor(::LoadCursor(nullptr, IDC_SIZENS));
            m_nMouseMode = GMM_OVER_ROW_DIVIDER;
        }
    }

    CRect rcClient;
    GetClientRect(&rcClient);
    if (m_nMouseMode == GMM_OVER_COLUMN_DIVIDER) {
        m_nMouseMode = GMM_SIZING_COLUMN;
        POINT origin{};
        if (!GetCellCorner(0, m_LeftClickDownCell.col, &origin))
            return;
        DrawSizingBand(point.x, true);
        // Just right of a column's left edge, the edge is the previous column's right one.
        if (point.x - origin.x <= m_nResizeCaptureRange) {
            // From here on m_LeftClickDownCell names the column to size, not the one pressed. With
            // a capture range of 5 and column 3 starting at 200, a press at 203 sizes column 2 and
            // one at 210 sizes column 3.
            --m_LeftClickDownCell.col;
            if (!GetCellCorner(0, m_LeftClickDownCell.col, &origin))
                return;
        }
        // The cursor is held between the column's left edge and the window's right one, so that
        // the width OnLButtonUp computes cannot turn negative. ClipCursor takes screen
        // coordinates, hence the conversion.
        CRect rcClip(origin.x, rcClient.top, rcClient.right, rcClient.bottom);
        ClientToScreen(&rcClip);
        ::ClipCursor(&rcClip);
    } else if (m_nMouseMode == GMM_OVER_ROW_DIVIDER) {
        m_nMouseMode = GMM_SIZING_ROW;
        POINT origin{};
        if (!GetCellCorner(m_LeftClickDownCell.row, m_LeftClickDownCell.col, &origin))
            return;
        DrawSizingBand(point.y, false);
        if (point.y - origin.y <= m_nResizeCaptureRange) {
            --m_LeftClickDownCell.row;
            if (!GetCellCorner(m_LeftClickDownCell.row, 0, &origin))
                return;
        }
        CRect rcClip(rcClient.left, origin.y, rcClient.right, rcClient.bottom);
        ClientToScreen(&rcClip);
        ::ClipCursor(&rcClip);
    } else {
        m_PrevSelectedCellMap.clear();
        if (nFlags & MK_CONTROL)
            m_PrevSelectedCellMap = m_SelectedCellMap;
        // The row is tested first, so a press in the corner, fixed both ways, goes to
        // ClickRowTitle.
        if (m_LeftClickDownCell.row < m_nFixedRows) {
            ClickRowTitle(m_LeftClickDownCell);
        } else if (m_LeftClickDownCell.col < m_nFixedCols) {
            ClickColumnTitle(m_LeftClickDownCell);
        } else {
            m_nMouseMode = m_bListMode ? GMM_SELECT_ROWS : GMM_SELECT_CELLS;
            ExtendSelection(m_LeftClickDownCell);
        }
        // Only a selection scrolls by timer; sizing never gets here.
        m_nTimerID = SetTimer(IDT_GRID_AUTOSCROLL, m_nTimerInterval);
    }
    // The moves and the release erase the band at this point, so it must match where the band was
    // just drawn.
    m_LastMousePoint = point;
}

void CGridCtrl::OnMouseMove(UINT nFlags, CPoint point)
{
    CRect rcClient;
    GetClientRect(&rcClient);
    // With the capture held, moves arrive from outside the window too. They are dropped, and
    // OnTimer takes over the scrolling there.
    if (!rcClient.PtInRect(point) && m_nMouseMode != GMM_DRAGGING)
        return;

    if ((nFlags & MK_LBUTTON) && m_nMouseMode != GMM_NONE) {
        if (!IsValid(m_LeftClickDownCell))
            return;
        switch (m_nMouseMode) {
        case GMM_SELECT_COLUMNS:
        case GMM_SELECT_ROWS:
        case GMM_SELECT_CELLS: {
            const CCellID cell = HitTestCell(point, TRUE);
            if (IsValid(cell) && cell != m_idCurrentCell) {
                ExtendSelection(cell);
                // Header cells can extend the selection but never take the focus.
                if (cell.row >= m_nFixedRows && cell.col >= m_nFixedCols)
                    MoveFocusCell(cell);
            }
            break;
        }
        case GMM_SIZING_ROW:
            // The first call erases the old band, the second draws the new one.
            DrawSizingBand(m_LastMousePoint.y, false);
            DrawSizingBand(point.y, false);
            break;
        case GMM_SIZING_COLUMN:
            DrawSizingBand(m_LastMousePoint.x, true);
            DrawSizingBand(point.x, true);
            break;
        case GMM_PREPARE_DRAG:
            // The first move with the button held starts the drag; there is no minimum distance.
            BeginDragSource();
            break;
        default:
            break;
        }
        m_LastMousePoint = point;
        return;
    }

    if (m_bAllowColumnResize && HitColumnEdge(point)) {
        if (m_nMouseMode != GMM_OVER_COLUMN_DIVIDER) {
            ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
            m_nMouseMode = GMM_OVER_COLUMN_DIVIDER;
        }
    } else if (m_bAllowRowResize && HitRowEdge(point)) {
        if (m_nMouseMode != GMM_OVER_ROW_DIVIDER) {
            ::SetCursor(::LoadCursor(nullptr, IDC_SIZENS));
            m_nMouseMode = GMM_OVER_ROW_DIVIDER;
        }
    } else if (m_nMouseMode != GMM_NONE) {
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
        // Any mode still set when the button is up and no divider is near ends here, not just the
        // divider modes.
        m_nMouseMode = GMM_NONE;
    }
    m_LastMousePoint = point;
}

void CGridCtrl::OnLButtonUp(UINT nFlags, CPoint point)
{
    Default();
    ::ClipCursor(nullptr);
    if (CWnd::GetCapture() == this) {
        // ReleaseCapture calls OnCaptureChanged before it returns. The flag tells it that this is
        // the normal end of a size drag; without it the mode would be reset there and the switch
        // below would never set the new size.
        m_bReleasingCapture = TRUE;
        ::ReleaseCapture();
        m_bReleasingCapture = FALSE;
        KillAutoScroll();
    }

    switch (m_nMouseMode) {
    case GMM_PREPARE_EDIT:
        BeginCellEdit(m_idCurrentCell.row, m_idCurrentCell.col, VK_LBUTTON);
        break;
    case GMM_PREPARE_DRAG:
        // A press on a selected cell that never moved was a click after all.
        SelectAsPlainClick(nFlags, m_LeftClickDownCell);
        break;
    case GMM_SIZING_COLUMN: {
        DrawSizingBand(m_LastMousePoint.x, true);
        // A press and release on one spot changes no size. Otherwise the width runs from the
        // column's left edge to the release: left 120 and release at 200 give 80.
        if (point != m_LeftClickDownPoint) {
            POINT origin{};
            if (!GetCellCorner(0, m_LeftClickDownCell.col, &origin))
                return;
            SetColumnWidth(m_LeftClickDownCell.col, point.x - origin.x);
            RecalcScrollRanges();
            Invalidate();
        }
        break;
    }
    case GMM_SIZING_ROW: {
        DrawSizingBand(m_LastMousePoint.y, false);
        if (point != m_LeftClickDownPoint) {
            POINT origin{};
            if (!GetCellCorner(m_LeftClickDownCell.row, 0, &origin))
                return;
            SetRowHeight(m_LeftClickDownCell.row, point.y - origin.y);
            RecalcScrollRanges();
            Invalidate();
        }
        break;
    }
    default:
        break;
    }

    m_nMouseMode = GMM_NONE;
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    if (!IsValid(m_LeftClickDownCell))
        return;
    // Posted rather than sent, so the owner handles the click after this handler has returned. The
    // high word, the notification code, is 0.
    if (CWnd* pOwner = GetOwner())
        pOwner->PostMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), 0), reinterpret_cast<LPARAM>(m_hWnd));
}

void CGridCtrl::OnLButtonDblClk(UINT, CPoint point)
{
    if (m_nMouseMode == GMM_OVER_COLUMN_DIVIDER) {
        const CCellID cell = HitTestCell(point, TRUE);
        POINT origin{};
        if (!GetCellCorner(0, cell.col, &origin))
            return;
        // The same rule as for a press: just right of a left edge, the previous column is meant.
        FitColumnWidth(point.x - origin.x <= m_nResizeCaptureRange ? cell.col - 1 : cell.col);
        Invalidate();
    } else if (m_nMouseMode == GMM_OVER_ROW_DIVIDER) {
        const CCellID cell = HitTestCell(point, TRUE);
        POINT origin{};
        if (!GetCellCorner(cell.row, cell.col, &origin))
            return;
        FitRowHeight(point.y - origin.y <= m_nResizeCaptureRange ? cell.row - 1 : cell.row);
        Invalidate();
    } else if (m_nMouseMode == GMM_NONE) {
        // The second press of a double click comes here and not to OnLButtonDown, so
        // m_LeftClickDownCell is still the first press's cell.
        if (IsValid(m_LeftClickDownCell) && m_LeftClickDownCell.row >= m_nFixedRows &&
            m_LeftClickDownCell.col >= m_nFixedCols) {
            BeginCellEdit(m_idCurrentCell.row, m_idCurrentCell.col, VK_LBUTTON);
        } else if (m_bListMode) {
            // In list mode a double click can also edit a row's header cell, though the focus
            // never rests there.
            const CCellID cell = HitTestCell(point, TRUE);
            if (IsValid(cell) && cell.row >= m_nFixedRows && cell.col < m_nFixedCols)
                BeginCellEdit(cell.row, cell.col, VK_LBUTTON);
        }
    }
    Default();
}

void CGridCtrl::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != IDT_GRID_AUTOSCROLL)
        return;
    POINT pt{};
    if (!::GetCursorPos(&pt))
        return;
    ScreenToClient(&pt);
    CRect rc;
    GetClientRect(&rc);
    const int nFixedHeight = GetHeaderRowsHeight();
    const int nFixedWidth = GetHeaderColumnsWidth();
    // Beyond a corner both coordinates lie outside; the clamped one keeps the cell looked up for
    // the other direction inside the window.
    const int x = std::clamp(static_cast<int>(pt.x), static_cast<int>(rc.left), static_cast<int>(rc.right));
    const int y = std::clamp(static_cast<int>(pt.y), static_cast<int>(rc.top), static_cast<int>(rc.bottom));
    if (pt.y > rc.bottom) {
        // Goes through OnKeyDown, which moves the focus and scrolls but leaves the selection alone
        // while a selecting mode is set; the next line extends it.
        SendMessage(WM_KEYDOWN, VK_DOWN, 0);
        ExtendSelection(HitTestCell(CPoint(x, rc.bottom), TRUE));
    } else if (pt.y < nFixedHeight) {
        SendMessage(WM_KEYDOWN, VK_UP, 0);
        // One pixel below the headers is the first shown normal row. A cursor over the headers
        // already scrolls up: with headers 20 high, y 10 looks up the cell at 21.
        ExtendSelection(HitTestCell(CPoint(x, nFixedHeight + 1), TRUE));
    }
    if (pt.x > rc.right) {
        SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
        ExtendSelection(HitTestCell(CPoint(rc.right, y), TRUE));
    } else if (pt.x < nFixedWidth) {
        SendMessage(WM_KEYDOWN, VK_LEFT, 0);
        ExtendSelection(HitTestCell(CPoint(nFixedWidth + 1, y), TRUE));
    }
}

// Windows does not send this message while the mouse is captured, so the arrow of the default case
// does not replace the sizing cursor during a size drag.
BOOL CGridCtrl::OnSetCursor(CWnd*, UINT nHitTest, UINT)
{
    if (nHitTest != HTCLIENT)
        return static_cast<BOOL>(Default());
    switch (m_nMouseMode) {
    case GMM_OVER_ROW_DIVIDER: ::SetCursor(::LoadCursor(nullptr, IDC_SIZENS)); break;
    case GMM_OVER_COLUMN_DIVIDER: ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE)); break;
    case GMM_DRAGGING: break;
    default: ::SetCursor(::LoadCursor(nullptr, IDC_ARROW)); break;
    }
    return TRUE;
}

void CGridCtrl::OnCaptureChanged(CWnd* pWnd)
{
    if (pWnd == this)
        return;
    KillAutoScroll();
    if (m_nMouseMode == GMM_DRAGGING)
        m_nMouseMode = GMM_NONE;
    // A size drag whose capture went elsewhere (a pop-up, another program) ends here: the
    // release that would end it never comes, so the cursor is freed and the band erased now.
    if (!m_bReleasingCapture && (m_nMouseMode == GMM_SIZING_COLUMN || m_nMouseMode == GMM_SIZING_ROW)) {
        ::ClipCursor(nullptr);
        DrawSizingBand(m_nMouseMode == GMM_SIZING_COLUMN ? m_LastMousePoint.x : m_LastMousePoint.y,
                       m_nMouseMode == GMM_SIZING_COLUMN);
        m_nMouseMode = GMM_NONE;
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    }
}
