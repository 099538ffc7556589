/*
 * Moves or grows a dialog's controls as its client area changes size. OnSize takes the difference
 * from the last size it kept and applies each anchor's percentage of it: widening from 400 to 450
 * with 50 percent shifts or widens a control by 25. The last size must therefore be set before the
 * anchors are first used.
 */
#include "controls/ResizableDlg.h"

BEGIN_MESSAGE_MAP(CResizableDlg, CDialog)
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BOOL CResizableDlg::OnEraseBkgnd(CDC*) { return TRUE; }

void CResizableDlg::OnSize(UINT nType, int cx, int cy)
{
    Default();
    const bool bMinimized = nType == SIZE_MINIMIZED;
    const int dx = bMinimized ? 0 : cx - m_nLastWidth;
    const int dy = bMinimized ? 0 : cy - m_nLastHeight;

    // Every control gets its new place in one deferred batch, so that none hears of its move
    // while the others still stand where they were.
    HDWP hDefer = ::BeginDeferWindowPos(m_nAnchors > 0 ? m_nAnchors : 0);
    // Without an anchor table, or once the batch has failed and its handle is null, the loop does
    // nothing more.
    for (int i = 0; hDefer && m_pAnchors && i < m_nAnchors; ++i) {
        const resizeanchor_t& a = m_pAnchors[i];
        // As unsigned, a negative percentage becomes huge, so one test rejects both ends.
        if (static_cast<unsigned>(a.nPercent) > 100)
            continue;
        if (a.nMinWidth > 0 && a.nMaxWidth > 0 && (m_nLastWidth < a.nMinWidth || m_nLastWidth > a.nMaxWidth))
            continue;
        CWnd* pItem = GetDlgItem(a.nID);
        if (!pItem || !::IsWindow(pItem->m_hWnd))
            continue;
        CRect rc;
        pItem->GetWindowRect(&rc);
        ScreenToClient(&rc);
        // Integer shares, truncated toward zero.
        const int mx = a.nPercent * dx / 100, my = a.nPercent * dy / 100;
        UINT nFlags = SWP_NOSIZE | SWP_NOZORDER;
        switch (a.nMode) {
        case RESIZE_MOVE_X:
        case RESIZE_MOVE_Y:
        case RESIZE_MOVE_XY:
            rc.OffsetRect(a.nMode == RESIZE_MOVE_Y ? 0 : mx, a.nMode == RESIZE_MOVE_X ? 0 : my);
            break;
        case RESIZE_GROW_X:
        case RESIZE_GROW_Y:
        case RESIZE_GROW_XY:
            rc.right += a.nMode == RESIZE_GROW_Y ? 0 : mx;
            rc.bottom += a.nMode == RESIZE_GROW_X ? 0 : my;
            nFlags = SWP_NOMOVE | SWP_NOZORDER;
            break;
        default:
            break;
        }
        hDefer = ::DeferWindowPos(hDefer, pItem->m_hWnd, nullptr, rc.left, rc.top, rc.Width(), rc.Height(), nFlags);
    }
    if (hDefer)
        ::EndDeferWindowPos(hDefer);
    // Minimising keeps the old size, so restoring to that same size yields a change of 0 and moves
    // nothing.
    if (!bMinimized) {
        m_nLastWidth = cx;
        m_nLastHeight = cy;
    }
}
