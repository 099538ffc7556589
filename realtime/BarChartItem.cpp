/*
 * Connects one stock's fund-flow pushes to the bars drawn in this view. Reload empties the chart
 * and subscribes; a packet then enters at OnQuoteData, goes through the view's own window as
 * WM_QUOTE_DATA and is taken by the chart, which repaints this view as its owner, so OnDraw shows
 * the new bars. The callback added in OnCreate is removed again in OnDestroy.
 */
#include "realtime/BarChartItem.h"

#include "core/ChartDraw.h"
#include "core/ColorFont.h"
#include "core/QuoteMarshal.h"
#include "realtime/GuiFont.h"

IMPLEMENT_DYNCREATE(CBarChartItem, CItem)

BEGIN_MESSAGE_MAP(CBarChartItem, CItem)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_QUOTE_DATA, OnQuoteDataMsg)
END_MESSAGE_MAP()

namespace {

COLORREF Role(int nRole) { return GetColorFont()->m_clrRoles[static_cast<std::size_t>(nRole)]; }

} // namespace

CBarChartItem::CBarChartItem() = default;
CBarChartItem::~CBarChartItem() = default;

int CBarChartItem::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CItem::OnCreate(lpCreateStruct) == -1)
        return -1;
    SetDefaultGuiFont(this);
    if (m_pDataRequest)
        m_pDataRequest->AddCallBack(this);
    m_chart.m_pOwner = this;
    CRect rc;
    GetClientRect(&rc);
    // The chart's own window stands inside the view; the view draws the bars itself, so a view
    // too small for the window still shows them.
    if (!m_chart.Create(this, CRect(110, 50, rc.Width() - 10, rc.Height() - 50), CString())) {
        if (!m_chart.GetSafeHwnd()) {
            MessageBox(L"Unable to create the chart control", nullptr, MB_OK);
            // Not -1, which would make Windows destroy the view: it can draw the bars without the
            // chart's window.
            return 0;
        }
        m_chart.Reset();
    }
    m_chart.SetBkColor(Role(CColorFont::clrBaseBK));
    return 0;
}

void CBarChartItem::OnDestroy()
{
    CItem::OnDestroy();
    if (m_pDataRequest)
        m_pDataRequest->RemoveCallBack(this);
}

void CBarChartItem::OnInitialUpdate()
{
    CItem::OnInitialUpdate();
    Reload();
}

void CBarChartItem::Reload()
{
    stockkey_t key{};
    if (GetStockKey(&key)) {
        // The stock comes first, because the subscription below reads it from the chart.
        m_chart.SetStock(key);
        m_chart.ClearData();
        m_chart.Reset();
        if (m_pDataRequest)
            m_pDataRequest->SubscribeFundFlow(&m_chart.m_stock, 1, SUBSCRIBE_ONCE);
    }
    if (m_hWnd)
        Invalidate(TRUE);
}

void CBarChartItem::SetMode(int nMode)
{
    m_nMode = nMode;
    m_chart.m_data.m_bLargeFont = nMode != 0;
    if (m_hWnd)
        Invalidate(TRUE);
}

void CBarChartItem::RefreshBarColors()
{
    m_chart.RefreshBarColors();
    m_chart.SetBkColor(Role(CColorFont::clrBaseBK));
}

void CBarChartItem::OnQuoteData(void* pPacket)
{
    MarshalQuotePacket(m_hWnd, pPacket);
}

LRESULT CBarChartItem::OnQuoteDataMsg(WPARAM, LPARAM lParam)
{
    m_chart.OnFundFlow(reinterpret_cast<const quote_packet_t*>(lParam));
    return 0;
}

void CBarChartItem::OnDraw(CDC* pDC)
{
    CMemDC memDC(pDC);
    CRect rc;
    GetClientRect(&rc);
    memDC.FillSolidRect(&rc, m_chart.m_clrBack);
    m_chart.m_data.m_clrCorner = m_chart.m_clrBack;
    m_chart.m_data.m_nBase = rc.Height() / 2 + 10;
    m_chart.m_data.DrawBars(&memDC, rc);
    m_chart.m_bTipsEnabled = TRUE;
    // Last, since the label strip is filled right up to the view's edges.
    DrawRectFrame(Role(CColorFont::clrBorder), &memDC, rc);
}
