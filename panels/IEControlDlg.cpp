/*
 * Holds one browser control in a dialog and keeps it fitted to the client area. The control is
 * attached to its window during initialisation, so placing and navigating first test that the
 * window exists and otherwise do nothing. Painting fills the whole client area and draws a frame,
 * both in colours taken from the shared colour table.
 */
#include "panels/IEControlDlg.h"

#include "core/ChartDraw.h"
#include "core/ColorFont.h"

BEGIN_MESSAGE_MAP(CIEControlDlg, CDialog)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_MESSAGE(WM_USER, OnIdentify)
END_MESSAGE_MAP()

void CIEControlDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_EXPLORER, m_explorer);
}

BOOL CIEControlDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    PlaceBrowser(2);
    return TRUE;
}

void CIEControlDlg::PlaceBrowser(int nTopInset)
{
    // A size message can come before OnInitDialog has attached the control.
    if (!::IsWindow(m_explorer.GetSafeHwnd()))
        return;
    CRect rc;
    GetClientRect(&rc);
    ::AdjustWindowRectEx(&rc, GetStyle(), FALSE, WS_EX_CLIENTEDGE);
    // The right edge stays at rc.right; the bottom edge lies at rc.bottom for an inset of 5 and 3
    // pixels above it for 2.
    m_explorer.SetWindowPos(nullptr, rc.left + 5, rc.top + nTopInset, rc.right - rc.left - 5, rc.bottom - rc.top - 5,
                            SWP_NOZORDER | SWP_NOACTIVATE);
}

void CIEControlDlg::OnSize(UINT /*nType*/, int /*cx*/, int /*cy*/)
{
    Default();
    PlaceBrowser(5);
}

void CIEControlDlg::Navigate(const CString& strUrl)
{
    if (!::IsWindow(m_explorer.GetSafeHwnd()) || strUrl.IsEmpty())
        return;
    m_explorer.Navigate(strUrl);
}

void CIEControlDlg::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    const CColorFont* pColors = GetColorFont();
    dc.FillSolidRect(&rc, pColors->m_clrRoles[CColorFont::clrBaseBK]);
    DrawRectFrame(pColors->m_clrRoles[CColorFont::clrBorder], &dc, rc);
}

BOOL CIEControlDlg::OnEraseBkgnd(CDC* /*pDC*/) { return TRUE; }

LRESULT CIEControlDlg::OnIdentify(WPARAM /*wParam*/, LPARAM /*lParam*/) { return kIdentification; }

BOOL CIEControlDlg::PreTranslateMessage(MSG* pMsg)
{
    // Esc never closes the page's dialog.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE)
        return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}
