// The grid's scrolling: ranges and positions, the scroll messages, the wheel, and the messages
// to the parent.
#include "controls/GridCtrl.h"

#include <algorithm>

namespace {

// Keeps the grid's scroll state in flat scroll bars that are hidden but still hold range, page and
// position. RecalcScrollRanges derives both ranges from the client area and the cell sizes; the
// WM_VSCROLL and WM_HSCROLL handlers then move the position and the picture. The wheel posts those
// messages and EnsureVisible sends them, so both scroll through the same two handlers. The axes
// count differently: a row is 10 units whatever its height, a column is its width in pixels. The
// ranges must be current before a handler runs, because it tests the position against
// m_nVScrollMax or m_nHScrollMax.
constexpr DWORD kFrameStyles = WS_BORDER | WS_DLGFRAME | WS_THICKFRAME;

// One grid at a time handles WM_SIZE: a resize that resizes another grid waits for none.
bool s_bInSize = false;

} // namespace

void CGridCtrl::HideScrollBars()
{
    if (!::IsWindow(m_hWnd))
        return;
    ::FlatSB_ShowScrollBar(m_hWnd, SB_BOTH, FALSE);
    // When a style is really removed, SWP_FRAMECHANGED makes Windows work out the frame anew,
    // which reaches OnNcCalcSize.
    ModifyStyle(kFrameStyles, 0, SWP_FRAMECHANGED);
}

void CGridCtrl::SetScrollState(int nBar, int nMax, int nPage)
{
    // Range and page together: a page set alone is cut to the old range, and the position keeps
    // within the new range and page as the bar clamps it.
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, std::max(nMax, 0), static_cast<UINT>(std::max(nPage, 0)), 0, 0};
    ::FlatSB_SetScrollInfo(m_hWnd, nBar, &si, FALSE);
}

// With bTracking the answer is the thumb's place during a drag, otherwise the position last set.
int CGridCtrl::GetScrollPosition(int nBar, BOOL bTracking) const
{
    SCROLLINFO si{sizeof(SCROLLINFO), static_cast<UINT>(bTracking ? SIF_TRACKPOS : SIF_POS), 0, 0, 0, 0, 0};
    if (::FlatSB_GetScrollInfo(m_hWnd, nBar, &si))
        return bTracking ? si.nTrackPos : si.nPos;
    // If the flat bar gives no answer, the window's own bar does; a tracking request then gets the
    // settled position too.
    return ::GetScrollPos(m_hWnd, nBar);
}

void CGridCtrl::SetScrollPosition(int nPos, int nBar)
{
    // The bar keeps the position within 0 .. maximum - page + 1, where the last page shows whole.
    ::FlatSB_SetScrollPos(m_hWnd, nBar, nPos, TRUE);
}

void CGridCtrl::RecalcScrollRanges()
{
    // Each early return leaves the former ranges in place: before the grid can draw, when the
    // fixed cells fill the client area, and when the wholly shown range is not valid.
    if (!ReadyToDraw())
        return;
    CRect rc;
    GetClientRect(&rc);
    const int nFixedWidth = GetHeaderColumnsWidth();
    const int nFixedHeight = GetHeaderRowsHeight();
    if (rc.left + nFixedWidth >= rc.right || rc.top + nFixedHeight >= rc.bottom)
        return;
    const int nVisibleWidth = rc.right - nFixedWidth;
    const int nVisibleHeight = rc.bottom - nFixedHeight;
    if (!IsValid(GetWhollyShownRange()))
        return;

    // The vertical maximum is built backwards from the last position wanted. With 2 fixed rows, a
    // last page starting at row 82 and 300 visible pixels it is 10 * 80 + 299 = 1099, and the bar
    // stops at 1099 - 300 + 1 = 800, which is 10 units for each of the 80 rows scrolled off.
    const int nVirtualHeight = GetTotalHeight();
    const int nVirtualWidth = GetTotalWidth();
    // The largest position the bar accepts (maximum - page + 1) shows the last page whole, ending
    // with the last row.
    m_nVScrollMax = nVisibleHeight < nVirtualHeight - nFixedHeight
                        ? 10 * (LastPageTopRow(nVisibleHeight) - m_nFixedRows) + nVisibleHeight - 1
                        : 0;
    // Here the units are pixels: 1000 in all with 100 fixed and 400 visible gives 899, so the last
    // position is 899 - 400 + 1 = 500 and the body ends exactly at the right edge.
    m_nHScrollMax = nVisibleWidth < nVirtualWidth - nFixedWidth ? nVirtualWidth - nFixedWidth - 1 : 0;
    SetScrollState(SB_VERT, m_nVScrollMax, nVisibleHeight);
    SetScrollState(SB_HORZ, m_nHScrollMax, nVisibleWidth);
    // Hiding comes after the ranges, since setting a range that needs a bar can show the bar
    // again.
    HideScrollBars();
    if (CWnd* pParent = GetParent())
        pParent->SendMessage(WM_GRID_SCROLLRANGE, 0, 0);
}

// Adds rows from the last one upwards while they still fit whole. With 50 rows of 20 pixels and a
// height of 100 the answer is 45 (rows 45 to 49). A last row taller than the height is still
// taken, so a page holds at least one row.
int CGridCtrl::LastPageTopRow(int nHeight) const
{
    int nTop = m_nRows - 1;
    for (int nSum = GetRowHeight(nTop); nTop > m_nFixedRows && nSum + GetRowHeight(nTop - 1) <= nHeight; --nTop)
        nSum += GetRowHeight(nTop - 1);
    return std::max(nTop, m_nFixedRows);
}

// Rows from nFrom upwards (only those below the first non-fixed row count) until their heights
// reach nHeight.
int CGridCtrl::RowsTakenUpwards(int nFrom, int nHeight) const
{
    // The row that reaches or passes nHeight is counted whole: rows of 30 against a height of 100
    // give 4. From the first non-fixed row the count is 0.
    int nCount = 0;
    for (int r = nFrom, nSum = 0; r > m_nFixedRows && nSum < nHeight; --r, ++nCount)
        nSum += GetRowHeight(r);
    return nCount;
}

int CGridCtrl::RowsTakenDownwards(int nFrom, int nHeight) const
{
    int nCount = 0;
    for (int r = nFrom, nSum = 0; r < m_nRows && nSum < nHeight; ++r, ++nCount)
        nSum += GetRowHeight(r);
    return nCount;
}

LRESULT CGridCtrl::OnVScroll(WPARAM wParam, LPARAM)
{
    if (CWnd::GetFocus() != this)
        SetFocus();
    CRect rc;
    GetClientRect(&rc);
    const int nPos = GetScrollPosition(SB_VERT);
    const int nMax = m_nVScrollMax;
    // The top row is read before the position changes, because the line steps below take their
    // pixel distance from the rows around the old top.
    const int nTop = GetFirstShownCell().row;
    const int nFixedHeight = GetHeaderRowsHeight();
    const int nHeight = rc.bottom - nFixedHeight;
    const CRect rcBody(rc.left, nFixedHeight, rc.right, rc.bottom);
    bool bTell = false;

    switch (LOWORD(wParam)) {
    case SB_LINEUP:
        if (nPos > 0 && nTop > m_nFixedRows) {
            SetScrollPosition(std::max(nPos - 10, 0), SB_VERT);
            // The row about to appear sets the distance, so the picture moves by that row's height
            // while the position moves by 10.
            const int nStep = GetRowHeight(nTop - 1);
            ScrollWindow(0, nStep, &rcBody, &rcBody);
            const CRect rcStrip(rc.left, nFixedHeight, rc.right, nFixedHeight + nStep);
            InvalidateRect(&rcStrip);
            bTell = true;
        }
        break;
    case SB_LINEDOWN:
        if (nPos < nMax && nTop < m_nRows) {
            SetScrollPosition(nPos + 10, SB_VERT);
            // nMax lies above the last position the bar accepts, so the test against it still
            // passes on the last page. Only reading the position back shows whether the bar moved,
            // and without that the picture would scroll away from the position.
            if (GetScrollPosition(SB_VERT) != nPos) {
                const int nStep = GetRowHeight(nTop);
                const CRect rcScroll(rc.left, nFixedHeight + nStep, rc.right, rc.bottom);
                ScrollWindow(0, -nStep, &rcScroll, &rcBody);
                const CRect rcStrip(rc.left, rc.bottom - nStep, rc.right, rc.bottom);
                InvalidateRect(&rcStrip);
                bTell = true;
            }
        }
        break;
    case SB_PAGEUP:
        if (nPos > 0) {
            // Rows become units here: 4 rows from position 300 lead to 260.
            SetScrollPosition(std::max(nPos - 10 * RowsTakenUpwards(nTop, nHeight), 0), SB_VERT);
            InvalidateRect(&rcBody);
            bTell = true;
        }
        break;
    case SB_PAGEDOWN:
        if (nPos < nMax) {
            SetScrollPosition(std::min(nPos + 10 * RowsTakenDownwards(nTop, nHeight), nMax), SB_VERT);
            InvalidateRect(&rcBody);
            bTell = true;
        }
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        // The position is asked of the bar because the message itself carries only 16 bits of it.
        // It must be set as well, or the thumb would spring back when released.
        SetScrollPosition(GetScrollPosition(SB_VERT, TRUE), SB_VERT);
        InvalidateRect(&rcBody);
        bTell = true;
        break;
    case SB_TOP:
        if (nPos > 0) {
            SetScrollPosition(0, SB_VERT);
            Invalidate();
            bTell = true;
        }
        break;
    case SB_BOTTOM:
        if (nPos < nMax) {
            // nMax is more than the bar accepts; the bar cuts it to the start of the last page.
            SetScrollPosition(nMax, SB_VERT);
            Invalidate();
            bTell = true;
        }
        break;
    default:
        break;
    }
    if (bTell)
        if (CWnd* pParent = GetParent())
            pParent->SendMessage(WM_GRID_VSCROLLED, 0, 0);
    Invalidate();
    return 0;
}

// Works as OnVScroll does, but in pixels, and sends the parent no message.
LRESULT CGridCtrl::OnHScroll(WPARAM wParam, LPARAM)
{
    if (CWnd::GetFocus() != this)
        SetFocus();
    CRect rc;
    GetClientRect(&rc);
    const int nPos = GetScrollPosition(SB_HORZ);
    const int nMax = m_nHScrollMax;
    const int nLeft = GetFirstShownCell().col;
    const int nFixedWidth = GetHeaderColumnsWidth();
    const int nWidth = rc.right - nFixedWidth;
    const CRect rcBody(nFixedWidth, rc.top, rc.right, rc.bottom);

    switch (LOWORD(wParam)) {
    case SB_LINELEFT:
        if (nPos > 0 && nLeft > m_nFixedCols) {
            // The column left of the first shown one sets both the position step and the picture
            // step, so the two stay equal unless the position is cut at 0.
            const int nStep = GetColumnWidth(nLeft - 1);
            SetScrollPosition(std::max(nPos - nStep, 0), SB_HORZ);
            ScrollWindow(nStep, 0, &rcBody, &rcBody);
            const CRect rcStrip(nFixedWidth, rc.top, nFixedWidth + nStep, rc.bottom);
            InvalidateRect(&rcStrip);
        }
        break;
    case SB_LINERIGHT:
        if (nPos < nMax) {
            const int nStep = GetColumnWidth(nLeft);
            SetScrollPosition(nPos + nStep, SB_HORZ);
            // As with the rows, only the position read back tells whether the bar had room to
            // move.
            if (GetScrollPosition(SB_HORZ) != nPos) {
                const CRect rcScroll(nFixedWidth + nStep, rc.top, rc.right, rc.bottom);
                ScrollWindow(-nStep, 0, &rcScroll, &rcBody);
                const CRect rcStrip(rc.right - nStep, rc.top, rc.right, rc.bottom);
                InvalidateRect(&rcStrip);
            }
        }
        break;
    case SB_PAGELEFT:
        if (nPos > 0) {
            SetScrollPosition(std::max(nPos - nWidth, 0), SB_HORZ);
            InvalidateRect(&rcBody);
        }
        break;
    case SB_PAGERIGHT:
        if (nPos < nMax) {
            SetScrollPosition(std::min(nPos + nWidth, nMax), SB_HORZ);
            InvalidateRect(&rcBody);
        }
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        SetScrollPosition(GetScrollPosition(SB_HORZ, TRUE), SB_HORZ);
        if (GetFirstShownCell().col != nLeft)
            InvalidateRect(&rcBody);
        break;
    case SB_LEFT:
        if (nPos > 0) {
            SetScrollPosition(0, SB_HORZ);
            Invalidate();
        }
        break;
    case SB_RIGHT:
        if (nPos < nMax) {
            SetScrollPosition(nMax, SB_HORZ);
            Invalidate();
        }
        break;
    default:
        break;
    }
    Invalidate();
    return 0;
}

BOOL CGridCtrl::OnMouseWheel(UINT, short zDelta, CPoint)
{
    // A page-wise wheel (-1 lines) pages once per whole notch; otherwise the lines of the notches
    // scroll, and a part of a notch that makes no whole line scrolls nothing. No step moves less
    // than a row, so more steps than rows would only fill the queue: a huge line count from the
    // registry scrolls to the end and no further.
    const bool bPages = m_nWheelLines == -1;
    // With 3 lines a notch of 120 gives 3 steps and half a notch back (-60) gives -180 / 120 = -1,
    // one line down. The product is taken in long long so that a huge line count cannot overflow
    // it.
    const long long nSteps = bPages ? zDelta / WHEEL_DELTA : static_cast<long long>(m_nWheelLines) * zDelta / WHEEL_DELTA;
    const long long nMost = std::max(m_nRows, 1);
    const long long n = std::clamp(nSteps, -nMost, nMost);
    const UINT nCode = bPages ? (n > 0 ? SB_PAGEUP : SB_PAGEDOWN) : (n > 0 ? SB_LINEUP : SB_LINEDOWN);
    // For n = 0 a downward code was chosen above, but the loop posts nothing.
    for (long long i = 0; i < std::abs(n); ++i)
        PostMessage(WM_VSCROLL, nCode, 0);
    return static_cast<BOOL>(Default());
}

void CGridCtrl::OnSize(UINT, int, int)
{
    if (s_bInSize)
        return;
    s_bInSize = true;
    if (CWnd::GetFocus() != this)
        SetFocus();
    Default();
    RecalcScrollRanges();
    s_bInSize = false;
}

// Returning 0 with the rectangle untouched makes the client area cover the whole window, leaving
// no room for a frame or bars.
LRESULT CGridCtrl::OnNcCalcSize(WPARAM, LPARAM) { return 0; }

// Sends one line message for each row or column the cell lies outside the shown range, counted
// from the range at the start: with rows 10 to 20 shown, row 25 takes 5 steps down. SendMessage
// finishes each step before the next, so the cell's rectangle below is read after the scrolling.
void CGridCtrl::EnsureVisible(int nRow, int nCol)
{
    const cellrange_t shown = GetShownBodyRange();
    for (int i = nCol - shown.nMaxCol; i > 0; --i)
        SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
    for (int i = shown.nMinCol - nCol; i > 0; --i)
        SendMessage(WM_HSCROLL, SB_LINELEFT, 0);
    for (int i = nRow - shown.nMaxRow; i > 0; --i)
        SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    for (int i = shown.nMinRow - nRow; i > 0; --i)
        SendMessage(WM_VSCROLL, SB_LINEUP, 0);
    CRect rcCell, rcClient;
    if (!GetCellRect(nRow, nCol, &rcCell))
        return;
    GetClientRect(&rcClient);
    // The cell may now be shown but cut off at the right or bottom edge; one more step each way
    // brings in more of it.
    if (rcCell.right > rcClient.right)
        SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
    if (rcCell.bottom > rcClient.bottom)
        SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
}
