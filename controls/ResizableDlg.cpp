#include "controls/ResizableDlg.h"

#include <vector>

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

    // FIXME: the deferred positioning of the window services (BeginDeferWindowPos) is missing;
    // the moves are gathered here and made together at the end.
    struct Move {
        HWND hWnd;
        CRect rc;
        UINT nFlags;
    };
    std::vector<Move> moves;
    moves.reserve(static_cast<std::size_t>(m_nAnchors > 0 ? m_nAnchors : 0));
    for (int i = 0; m_pAnchors && i < m_nAnchors; ++i) {
        const resizeanchor_t& a = m_pAnchors[i];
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
        switch (a.nMode) {
        case RESIZE_MOVE_X:
        case RESIZE_MOVE_Y:
        case RESIZE_MOVE_XY:
            rc.OffsetRect(a.nMode == RESIZE_MOVE_Y ? 0 : mx, a.nMode == RESIZE_MOVE_X ? 0 : my);
            moves.push_back(Move{pItem->m_hWnd, rc, SWP_NOSIZE | SWP_NOZORDER});
            break;
        case RESIZE_GROW_X:
        case RESIZE_GROW_Y:
        case RESIZE_GROW_XY:
            rc.right += a.nMode == RESIZE_GROW_Y ? 0 : mx;
            rc.bottom += a.nMode == RESIZE_GROW_X ? 0 : my;
            moves.push_back(Move{pItem->m_hWnd, rc, SWP_NOMOVE | SWP_NOZORDER});
            break;
        default:
            moves.push_back(Move{pItem->m_hWnd, rc, SWP_NOSIZE | SWP_NOZORDER});
            break;
        }
    }
    for (const Move& m : moves)
        ::SetWindowPos(m.hWnd, nullptr, m.rc.left, m.rc.top, m.rc.Width(), m.rc.Height(), m.nFlags);
    if (!bMinimized) {
        m_nLastWidth = cx;
        m_nLastHeight = cy;
    }
}
