#include "realtime/SLFairyDlg.h"

#include "core/ColorFont.h"
#include "core/QuoteMarshal.h"
#include "realtime/AlertFilter.h"

BEGIN_MESSAGE_MAP(CSLFairyDlg, CDialog)
    ON_MESSAGE(WM_ALERT_QUOTE_DATA, OnAlertData)
    ON_WM_CTLCOLOR()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

CSLFairyDlg::CSLFairyDlg() : CDialog(IDD_SLFAIRY)
{
    m_clrOldRise = GetColorFont()->m_clrRoles[CColorFont::clrRise];
    m_clrOldFall = GetColorFont()->m_clrRoles[CColorFont::clrFall];
}

CSLFairyDlg::~CSLFairyDlg()
{
    if (m_hBlackBrush)
        ::DeleteObject(m_hBlackBrush);
}

void CSLFairyDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ALERT_LIST, m_list);
}

BOOL CSLFairyDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_scrollBar.Create(nullptr, WS_CHILD | WS_VISIBLE | WS_GROUP | SS_NOTIFY, CRect(0, 0, 0, 0), GetParent(),
                       IDC_ALERT_SCROLLBAR);
    m_scrollBar.m_pTarget = &m_list;
    if (m_pDataRequest)
        m_pDataRequest->AddCallBack(this);
    m_hBlackBrush = ::CreateSolidBrush(RGB(0, 0, 0));
    return TRUE;
}

BOOL CSLFairyDlg::Show(int nCmdShow)
{
    if (nCmdShow != 1)
        return ShowWindow(nCmdShow);
    const DWORD dwMask = ReadAlertTypeMask();
    if (m_pDataRequest)
        m_pDataRequest->SubscribeAlerts(dwMask & 0x00FFFFFFu);
    return ShowWindow(SW_SHOWNORMAL);
}

void CSLFairyDlg::RefreshColors()
{
    const CColorFont* pColors = GetColorFont();
    const COLORREF clrRise = pColors->m_clrRoles[CColorFont::clrRise];
    const COLORREF clrFall = pColors->m_clrRoles[CColorFont::clrFall];
    if (::IsWindow(m_list.GetSafeHwnd())) {
        for (int i = 0, n = m_list.GetCount(); i < n; ++i) {
            const auto clrLine = static_cast<COLORREF>(m_list.GetItemData(i));
            if (clrLine == m_clrOldRise)
                m_list.SetItemData(i, clrRise);
            else if (clrLine == m_clrOldFall)
                m_list.SetItemData(i, clrFall);
        }
        m_list.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    m_clrOldRise = clrRise;
    m_clrOldFall = clrFall;
}

void CSLFairyDlg::OnQuoteData(void* pPacket)
{
    MarshalQuotePacket(m_hWnd, pPacket, WM_ALERT_QUOTE_DATA);
}

LRESULT CSLFairyDlg::OnAlertData(WPARAM, LPARAM lParam)
{
    if (::IsWindow(m_list.GetSafeHwnd()))
        AddAlertLine(reinterpret_cast<const quote_packet_t*>(lParam), &m_list);
    return 0;
}

HBRUSH CSLFairyDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    const HBRUSH hBrush = CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    return nCtlColor == CTLCOLOR_LISTBOX ? m_hBlackBrush : hBrush;
}

BOOL CSLFairyDlg::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CSLFairyDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    CWnd* pList = GetDlgItem(IDC_ALERT_LIST);
    if (!pList)
        return;
    CRect rc;
    GetClientRect(&rc);
    pList->SetWindowPos(&wndTop, rc.left, rc.top, 182, rc.Height(), SWP_NOACTIVATE);
    // The bar is the view's child: these are the view's coordinates. With the window 2 pixels in
    // from the view's edges and 200 wide, the bar's left edge meets the list's right edge.
    if (::IsWindow(m_scrollBar.GetSafeHwnd()))
        m_scrollBar.SetWindowPos(&wndTop, rc.right - 16, rc.top + 1, 16, rc.Height(), SWP_NOACTIVATE);
}

void CSLFairyDlg::OnDestroy()
{
    // The bar is the view's child but belongs to this window, which goes first.
    if (::IsWindow(m_scrollBar.GetSafeHwnd()))
        m_scrollBar.DestroyWindow();
    CDialog::OnDestroy();
}

void CSLFairyDlg::UpdateThumb()
{
    m_scrollBar.UpdateThumbPosition();
}

void CSLFairyDlg::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (::IsWindow(m_scrollBar.GetSafeHwnd()))
        UpdateThumb();
    CDialog::OnLButtonDown(nFlags, point);
}

void CSLFairyDlg::OnMouseMove(UINT nFlags, CPoint point)
{
    // The bar follows the mouse over the list to show and hide itself; the point is passed on
    // as it came.
    if (::IsWindow(m_scrollBar.GetSafeHwnd())) {
        ::PostMessage(m_scrollBar.GetSafeHwnd(), WM_MOUSEMOVE, nFlags, MAKELPARAM(point.x, point.y));
        UpdateThumb();
    }
    CDialog::OnMouseMove(nFlags, point);
}

BOOL CSLFairyDlg::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    // The list has scrolled by the wheel already; the bar only takes its new position.
    if (::IsWindow(m_scrollBar.GetSafeHwnd())) {
        ::PostMessage(m_scrollBar.GetSafeHwnd(), WM_MOUSEWHEEL, nFlags, MAKELPARAM(pt.x, pt.y));
        UpdateThumb();
    }
    return CDialog::OnMouseWheel(nFlags, zDelta, pt);
}

BOOL CSLFairyDlg::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE))
        return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}

void CSLFairyDlg::OnCancel()
{
    // The view keeps a pointer to the window for its whole life: a cancel only hides it.
    ShowWindow(SW_HIDE);
}

void CSLFairyDlg::PostNcDestroy()
{
    if (m_pDataRequest)
        m_pDataRequest->RemoveCallBack(this);
    CDialog::PostNcDestroy();
    if (m_bDeleteWithWindow)
        delete this;
}
