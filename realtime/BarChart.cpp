/*
 * Shows one stock's net fund flow as bars, rendered into an off-screen bitmap that painting merely
 * copies. A fund-flow packet replaces the bars in m_data, and Rerender makes a bitmap of the right
 * size and has Redraw fill it. The memory DC, its bitmap and m_rcBitmap belong together: the
 * bitmap stays selected in the DC between paints and must be deselected before it is replaced or
 * freed. Mouse moves look up the bar under the pointer in the same coordinates.
 */
#include "realtime/BarChart.h"

#include "core/ColorFont.h"
#include "core/QuotePacket.h"
#include "platform/base/debug.h"
#include "realtime/FundFlowClasses.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

BEGIN_MESSAGE_MAP(CBarChart, CWnd)
    ON_WM_PAINT()
    ON_WM_MOUSEMOVE()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {

COLORREF Role(int nRole) { return GetColorFont()->m_clrRoles[static_cast<std::size_t>(nRole)]; }

} // namespace

CBarChart::CBarChart()
{
    SetBkColor(m_clrBack);
}

// The order matters: the DC gets its original bitmap back first, because a bitmap that is still
// selected cannot be deleted.
CBarChart::~CBarChart()
{
    if (m_dcMem.GetSafeHdc() && m_pOldBitmap)
        m_dcMem.SelectObject(m_pOldBitmap);
    m_pBitmap.reset();
    m_dcMem.DeleteDC();
}

BOOL CBarChart::Create(CWnd* pParent, const RECT& rect, const CString& strTitle)
{
    if (m_hWnd)
        return FALSE;
    m_rcClient = rect;
    m_strTitle = strTitle;
    const BOOL bCreated = CWnd::Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, pParent, IDC_BAR_CHART);
    // The tip is given the addresses of these two members; Redraw and OnMouseMove change them
    // later.
    if (bCreated)
        m_tip.Create(this, &m_bTipsEnabled, &m_strTipText);
    return bCreated;
}

void CBarChart::SetBkColor(COLORREF clr)
{
    m_clrBack = clr;
    // The old brush and pen are freed first, as a GDI wrapper must be empty before a new object is
    // created in it.
    m_brushFrame.DeleteObject();
    m_brushFrame.CreateSolidBrush(CBarChartData::Shade(clr, 100));
    m_penGrid.DeleteObject();
    m_penGrid.CreatePen(PS_SOLID, 1, CBarChartData::Shade(clr, 50));
    if (m_hWnd)
        Invalidate(TRUE);
}

// Zero counts as a rise. The colour is stored with the bar, so a change of the colour roles
// reaches existing bars only through RefreshBarColors. Without bRepaint the bar is only added to
// the data.
void CBarChart::AddBar(const CString& strLabel, BOOL bRepaint, double dValue)
{
    m_data.AddBar(strLabel, dValue, Role(dValue >= 0 ? CColorFont::clrRise : CColorFont::clrFall));
    if (bRepaint) {
        Rerender();
        if (m_hWnd)
            Invalidate(TRUE);
    }
}

void CBarChart::Reset()
{
    m_data.Reset();
    m_rcBitmap.SetRectEmpty();
    Rerender();
}

void CBarChart::RefreshBarColors()
{
    for (auto& bar : m_data.m_bars)
        bar->clr = Role(bar->dValue >= 0 ? CColorFont::clrRise : CColorFont::clrFall);
}

BOOL CBarChart::SetStock(stockkey_t key)
{
    if (key.m_szCode[0] == '\0')
        return FALSE;
    // An empty code is refused above and leaves the previous stock in place. The bars already held
    // are not touched here.
    m_stock = key;
    return TRUE;
}

BOOL CBarChart::ClearData()
{
    // Forgets the last snapshot only; the bars stay until Reset.
    m_lastSnap = ffsnap_t{};
    return TRUE;
}

void CBarChart::OnFundFlow(const quote_packet_t* pPacket)
{
    if (!pPacket || pPacket->m_nType != PK_FF_MINUTE)
        return;
    for (const ffsnap_t& snap : GetPacketRecords<ffsnap_t>(pPacket)) {
        if (!IsSameStock(snap.m_dwMarket, snap.m_szCode, m_stock))
            continue;
        m_lastSnap = snap;
        // Done for each matching record, so when a packet holds several for this stock, the last
        // one supplies the bars.
        Reset();
        for (const fund_class_t& c : kFundClasses) {
            const auto& amounts = snap.m_class[c.nClass];
            // The subtraction is done in double. An infinite amount is caught below as well as a
            // NaN, since the difference is then infinite or NaN.
            double dNet = static_cast<double>(amounts.m_fBuy) - static_cast<double>(amounts.m_fSell);
            // An amount that is not a number has no bar to give: it stands at zero.
            if (!std::isfinite(dNet)) {
                TRACE(L"fund flow: %s of %S has an amount that is not a number; shown as 0\n", c.szLabel,
                      snap.m_szCode);
                dNet = 0;
            }
            AddBar(c.szLabel, FALSE, dNet);
        }
    }
    // The owner is invalidated even when no record matched, provided its window still exists.
    if (m_pOwner && ::IsWindow(m_pOwner->GetSafeHwnd()))
        m_pOwner->Invalidate(TRUE);
}

// The chart's own rendering -------------------------------------------------------------------

void CBarChart::Rerender()
{
    CClientDC dc(this);
    // The memory DC is created once and kept; only its bitmap changes.
    if (!m_dcMem.GetSafeHdc())
        m_dcMem.CreateCompatibleDC(&dc);
    CreateBitmap(&dc);
    Redraw();
}

void CBarChart::CreateBitmap(CDC* pDC)
{
    if (m_pOldBitmap) {
        // Deselects the old bitmap so that the reset below can delete it.
        m_dcMem.SelectObject(m_pOldBitmap);
        m_pOldBitmap = nullptr;
    }
    m_pBitmap.reset();
    CRect rcClient;
    if (m_hWnd)
        GetClientRect(&rcClient);
    // The larger of content and window wins: bars 300 wide in a 200 x 150 window, with a base of
    // 85, give a 300 x 150 bitmap.
    m_rcBitmap = CRect(0, 0, std::max(m_data.m_nTotalBarWidth, rcClient.Width()), std::max(m_data.m_nBase, rcClient.Height()));
    m_pBitmap = std::make_unique<CBitmap>();
    // The bitmap is made compatible with the window's DC, because a fresh memory DC holds a
    // monochrome bitmap and would yield another. On failure m_pBitmap stays null, which makes
    // Redraw return early.
    if (m_rcBitmap.IsRectEmpty() || !m_pBitmap->CreateCompatibleBitmap(pDC, m_rcBitmap.Width(), m_rcBitmap.Height())) {
        m_pBitmap.reset();
        return;
    }
    m_pOldBitmap = m_dcMem.SelectObject(m_pBitmap.get());
}

void CBarChart::Redraw()
{
    if (!m_hWnd || !m_dcMem.GetSafeHdc() || !m_pBitmap)
        return;
    // Later steps paint over earlier ones: background, grid, bars, title strip, and the frame last
    // so that nothing covers it.
    m_dcMem.FillSolidRect(&m_rcBitmap, m_clrBack);
    if (m_bShowGrid) {
        CRect rcGrid = m_rcBitmap;
        // Keeps the grid above the 20-pixel title strip: with labels 33 pixels are left free,
        // without them 23.
        rcGrid.bottom -= 10 * (m_data.m_bShowLabels ? 1 : 0) + 23;
        DrawGrid(&m_dcMem, rcGrid);
    }
    m_data.m_clrCorner = m_clrBack;
    m_data.m_nBase = m_rcBitmap.Height() / 2 + 10;
    m_data.DrawBars(&m_dcMem, m_rcBitmap);
    m_bTipsEnabled = TRUE;
    DrawTitleStrip(&m_dcMem);
    m_dcMem.FrameRect(&m_rcBitmap, &m_brushFrame);
    Invalidate(TRUE);
}

void CBarChart::DrawGrid(CDC* pDC, const CRect& rc)
{
    // A column or row count takes precedence over the pixel step: 4 columns in 300 pixels give
    // lines at 0, 75, 150 and 225. The minimum of 1 keeps the loops from running forever when the
    // division yields 0.
    const int nStepX = std::max(1, m_nGridColumns ? rc.Width() / static_cast<int>(m_nGridColumns) : m_nGridStep);
    const int nStepY = std::max(1, m_nGridRows ? rc.Height() / static_cast<int>(m_nGridRows) : m_nGridStep);
    CPen* pOld = pDC->SelectObject(&m_penGrid);
    for (int x = rc.left; x < rc.right; x += nStepX) {
        pDC->MoveTo(x, 0);
        pDC->LineTo(x, rc.Height());
    }
    for (int y = rc.bottom; y >= rc.top; y -= nStepY) {
        pDC->MoveTo(0, y);
        pDC->LineTo(rc.Width(), y);
    }
    pDC->SelectObject(pOld);
}

void CBarChart::DrawTitleStrip(CDC* pDC)
{
    CRect rcStrip(m_rcBitmap.left, m_rcBitmap.bottom - 20, m_rcBitmap.right, m_rcBitmap.bottom);
    pDC->FillSolidRect(&rcStrip, Role(CColorFont::clrBaseBK));
    pDC->SetBkColor(m_clrBack);
    CRect rcShadow = rcStrip;
    // Only left and top move, so the centred shadow text shifts by half of that, 1 pixel each way.
    rcShadow.left += 2;
    rcShadow.top += 2;
    pDC->SetTextColor(RGB(200, 200, 200));
    pDC->DrawText(m_strTitle, &rcShadow, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    pDC->SetTextColor(RGB(255, 255, 255));
    pDC->DrawText(m_strTitle, &rcStrip, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void CBarChart::OnPaint()
{
    // CPaintDC must be constructed on every path, as it validates the update region; otherwise
    // WM_PAINT would keep coming.
    CPaintDC dc(this);
    GetClientRect(&m_rcClient);
    if (m_dcMem.GetSafeHdc()) {
        dc.BitBlt(0, 0, m_rcClient.Width(), m_rcClient.Height(), &m_dcMem, 0, 0, SRCCOPY);
        return;
    }
    m_dcMem.CreateCompatibleDC(&dc);
    CreateBitmap(&dc);
    // This first paint only renders; the Invalidate in Redraw brings a second WM_PAINT, which
    // copies the bitmap.
    Redraw();
}

BOOL CBarChart::OnEraseBkgnd(CDC*)
{
    // Reports the background as erased, which avoids flicker before OnPaint copies the bitmap.
    return TRUE;
}

void CBarChart::OnMouseMove(UINT nFlags, CPoint point)
{
    CWnd::OnMouseMove(nFlags, point);
    if (m_rcBitmap.PtInRect(point)) {
        // With the capture, moves outside the window still arrive here, so the tip can be hidden
        // and the capture released once the pointer leaves the bitmap.
        if (GetCapture() != this)
            SetCapture();
        m_data.GetTipText(point, m_rcBitmap, m_strTipText);
        if (m_strTipText.IsEmpty())
            m_tip.Hide();
        else
            m_tip.Show();
        return;
    }
    m_tip.Hide();
    if (GetCapture() == this && !::ReleaseCapture())
        ::ReleaseCapture();
}
