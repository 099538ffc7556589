/*
 * Keeps the child windows as large as the host window by refitting them on every size change, and
 * paints black whatever they leave uncovered.
 */
#include "host/app/HostFrame.h"

BEGIN_MESSAGE_MAP(CHostFrame, CWnd)
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BOOL CHostFrame::CreateFrame(int nWidth, int nHeight)
{
    return CreateEx(0, nullptr, L"Trellis", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, nWidth, nHeight, nullptr,
                    nullptr);
}

void CHostFrame::FitChildren()
{
    CRect rc;
    GetClientRect(&rc);
    // SWP_SHOWWINDOW also reveals a hidden child; SWP_NOZORDER keeps the order this walk follows.
    for (HWND hChild = ::GetWindow(m_hWnd, GW_CHILD); hChild; hChild = ::GetWindow(hChild, GW_HWNDNEXT))
        ::SetWindowPos(hChild, nullptr, 0, 0, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_SHOWWINDOW);
}

void CHostFrame::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    FitChildren();
}

BOOL CHostFrame::OnEraseBkgnd(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    pDC->FillSolidRect(rc, RGB(0, 0, 0));
    return TRUE;
}
