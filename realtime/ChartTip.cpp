/*
 * Runs a small popup that displays a text belonging to its owner. Create stores pointers to the
 * owner's enable flag and string, so both must outlive the popup; Show and OnPaint read them
 * afresh. Show places the box and starts a timer, and Hide, reached from the timer, a click or the
 * destructor, stops it. The last recorded cursor position links the two: Show does nothing until
 * the cursor has left the spot where Hide noted it.
 */
#include "realtime/ChartTip.h"

BEGIN_MESSAGE_MAP(CChartTip, CWnd)
    ON_WM_CREATE()
    ON_WM_TIMER()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {

constexpr UINT_PTR kHideTimer = 1;
constexpr LPCWSTR kTipClass = L"TrellisChartTip";

// The class of every tooltip, registered once: it saves what lies under the box, and has no
// cursor, background or icon of its own.
LPCWSTR TipClass()
{
    // The static's initializer runs on the first call only. Its result is not passed on: without a
    // usable class, CreateEx fails and Create returns FALSE.
    static const bool s_bRegistered = [] {
        WNDCLASSW wc{};
        wc.style = CS_SAVEBITS;
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = kTipClass;
        return RegisterClass(&wc) != 0;
    }();
    (void)s_bRegistered;
    return kTipClass;
}

LOGFONTW TipFont(LONG nWeight)
{
    LOGFONTW lf{};
    // Negative: the height of the characters themselves, without the internal leading.
    lf.lfHeight = -20;
    lf.lfWeight = nWeight;
    lf.lfCharSet = 178;
    lf.lfOutPrecision = 3;
    lf.lfClipPrecision = 2;
    lf.lfQuality = 1;
    lf.lfPitchAndFamily = 2;
    wcscpy(lf.lfFaceName, L"Tahoma");
    return lf;
}

} // namespace

CChartTip::CChartTip() = default;

CChartTip::~CChartTip()
{
    if (m_hWnd) {
        if (m_bTimer)
            KillTimer(kHideTimer);
        if (IsWindowVisible())
            Hide();
        DestroyWindow();
    }
}

BOOL CChartTip::Create(CWnd* pOwner, BOOL* pbEnable, CString* pstrText)
{
    // Created without WS_VISIBLE and with no size; Show gives it both.
    if (!CreateEx(WS_EX_TOPMOST, TipClass(), nullptr, WS_POPUP, 0, 0, 0, 0, pOwner ? pOwner->GetSafeHwnd() : nullptr,
                  nullptr))
        return FALSE;
    m_pbEnable = pbEnable;
    m_pstrText = pstrText;
    m_rcWindow = CRect(0, 0, 120, 100);
    m_nDelay = 4000;
    m_bTimer = FALSE;
    m_brushFrame.CreateSolidBrush(RGB(240, 210, 80));
    m_brushFill.CreateSolidBrush(RGB(255, 255, 220));
    const LOGFONTW lfBold = TipFont(700), lfNormal = TipFont(400);
    m_fontBold.CreateFontIndirect(&lfBold);
    m_fontNormal.CreateFontIndirect(&lfNormal);
    m_rgnWindow.CreateRoundRectRgn(m_rcWindow.left, m_rcWindow.top, m_rcWindow.right, m_rcWindow.bottom, 10, 10);
    // A second, equal region for OnPaint, because SetWindowRgn hands the first one over to the
    // system.
    m_rgnPaint.CreateRoundRectRgn(m_rcWindow.left, m_rcWindow.top, m_rcWindow.right, m_rcWindow.bottom, 10, 10);
    // The window is the rounded box: its corners show what lies beneath and take no clicks.
    SetWindowRgn(m_rgnWindow, FALSE);
    return TRUE;
}

int CChartTip::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_bTimer = FALSE;
    return 0;
}

// On a 1920 by 1080 screen, a cursor at (1850, 1000) first gives (1860, 1020). The right edge
// would be 1980, so x drops by 64 to 1796; the bottom would be 1120, so y drops by 40 to 980.
CPoint CChartTip::PlaceFor(POINT ptCursor) const
{
    CPoint pt(ptCursor.x + 10, ptCursor.y + 20);
    const int cxScreen = ::GetSystemMetrics(SM_CXSCREEN), cyScreen = ::GetSystemMetrics(SM_CYSCREEN);
    const int nRight = pt.x + m_rcWindow.Width(), nBottom = pt.y + m_rcWindow.Height();
    if (nRight >= cxScreen)
        pt.x -= nRight - cxScreen + 4;
    if (nBottom >= cyScreen)
        pt.y -= nBottom - cyScreen;
    return pt;
}

void CChartTip::Show()
{
    if (!m_hWnd || !m_pbEnable || !*m_pbEnable || !m_pstrText)
        return;
    // While the mouse stays on one bar the box keeps its place. Once hidden, the same text may be
    // shown again.
    if (IsWindowVisible() && *m_pstrText == m_strLastText)
        return;
    m_strLastText = *m_pstrText;
    POINT pt;
    ::GetCursorPos(&pt);
    if (pt.x == m_ptLast.x && pt.y == m_ptLast.y)
        return;
    m_ptLast = pt;
    if (m_bTimer) {
        KillTimer(kHideTimer);
        m_bTimer = FALSE;
    }
    const CPoint at = PlaceFor(pt);
    // SWP_NOACTIVATE leaves the keyboard focus where it was.
    SetWindowPos(&wndTopMost, at.x, at.y, m_rcWindow.Width(), m_rcWindow.Height(), SWP_SHOWWINDOW | SWP_NOACTIVATE);
    Invalidate(TRUE);
    UpdateWindow();
    SetTimer(kHideTimer, m_nDelay);
    m_bTimer = TRUE;
}

// Hiding a window can make Windows send a mouse move to the one beneath although the mouse is
// still. The position recorded here lets Show ignore it.
void CChartTip::Hide()
{
    ::GetCursorPos(&m_ptLast);
    if (m_bTimer) {
        KillTimer(kHideTimer);
        m_bTimer = FALSE;
    }
    if (m_hWnd)
        ShowWindow(SW_HIDE);
}

void CChartTip::OnTimer(UINT_PTR nIDEvent)
{
    // Windows timers repeat; Hide kills this one, so it fires once per showing.
    if (nIDEvent == kHideTimer)
        Hide();
}

void CChartTip::OnLButtonDown(UINT, CPoint)
{
    Hide();
}

void CChartTip::OnMouseMove(UINT, CPoint point)
{
    // The box's rectangle starts at (0, 0), so it can be compared with client coordinates
    // directly.
    if (!m_rcWindow.PtInRect(point))
        return;
    // The box steps away from the cursor.
    ::GetCursorPos(&m_ptLast);
    const CPoint at = PlaceFor(m_ptLast);
    SetWindowPos(nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CChartTip::OnEraseBkgnd(CDC*)
{
    // Reports the background as erased; OnPaint fills the whole box, which avoids flicker.
    return TRUE;
}

void CChartTip::OnPaint()
{
    CPaintDC dc(this);
    // Tested after CPaintDC exists, as its constructor validates the window; otherwise WM_PAINT
    // would keep coming.
    if (!IsWindowVisible())
        return;
    dc.FillRgn(&m_rgnPaint, &m_brushFill);
    dc.FrameRgn(&m_rgnPaint, &m_brushFrame, 2, 2);
    dc.SetBkMode(TRANSPARENT);
    const CString strText = m_pstrText ? *m_pstrText : CString();
    int nStart = 0;
    int nLine = 0;
    // Only text ended by a line feed is drawn: "A\n5.0000\n50.00%\n" gives three lines, while a
    // tail without one is dropped.
    for (int nEnd = strText.Find(L'\n'); nEnd >= 0; nStart = nEnd + 1, nEnd = strText.Find(L'\n', nStart), ++nLine) {
        const CString strLine = strText.Mid(nStart, nEnd - nStart);
        if (nLine == 0) {
            m_strTitle = strLine;
            CFont* pOld = dc.SelectObject(&m_fontBold);
            dc.SetTextColor(RGB(255, 100, 0));
            CRect rc(m_rcWindow.left + 6, m_rcWindow.top + 2, m_rcWindow.right - 6, m_rcWindow.top + 26);
            dc.DrawText(strLine, &rc, DT_SINGLELINE | DT_VCENTER);
            dc.SelectObject(pOld);
        } else {
            const int d = 26 * nLine;
            CFont* pOld = dc.SelectObject(&m_fontNormal);
            dc.SetTextColor(nLine == 1 ? RGB(10, 100, 10) : RGB(150, 150, 150));
            CRect rc(m_rcWindow.left + 6, m_rcWindow.top + d + 4, m_rcWindow.right - 6, m_rcWindow.top + d + 50);
            dc.DrawText(strLine, &rc, DT_SINGLELINE | DT_VCENTER);
            dc.SelectObject(pOld);
        }
    }
}
