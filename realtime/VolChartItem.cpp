/*
 * Shows the fund flow of one stock as two pie charts side by side above a shared legend of five
 * classes. Creation registers the item for data and gives both charts the same palette; the
 * initial update then calls Reload, which sets the stock, empties the charts and subscribes.
 * Packets reach OnQuoteData, return as a window message and go to both charts. OnDraw paints the
 * dividing lines and the legend, then lets each chart paint its half.
 */
#include "realtime/VolChartItem.h"

#include "core/ChartDraw.h"
#include "core/ColorFont.h"
#include "core/QuoteMarshal.h"
#include "realtime/FundFlowClasses.h"
#include "realtime/GuiFont.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CVolChartItem, CItem)

BEGIN_MESSAGE_MAP(CVolChartItem, CItem)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_VOLCHART_QUOTE_DATA, OnQuoteDataMsg)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {

COLORREF Role(int nRole) { return GetColorFont()->m_clrRoles[static_cast<std::size_t>(nRole)]; }

} // namespace

// Entry i colours both the charts' palette entry i and the legend swatch beside kFundClasses[i],
// so the order here must stay that of kFundClasses.
const COLORREF CVolChartItem::kSliceColors[5] = {RGB(139, 0, 0), RGB(255, 69, 0), RGB(238, 238, 0), RGB(0, 205, 0),
                                                 RGB(0, 0, 255)};

CVolChartItem::CVolChartItem() = default;
CVolChartItem::~CVolChartItem() = default;

int CVolChartItem::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CItem::OnCreate(lpCreateStruct) == -1)
        return -1;
    SetDefaultGuiFont(this);
    if (m_pDataRequest)
        m_pDataRequest->AddCallBack(this);
    for (CFundPieChart* pChart : {static_cast<CFundPieChart*>(&m_soldChart), static_cast<CFundPieChart*>(&m_buyChart)}) {
        pChart->m_pOwner = this;
        pChart->m_nStyle = CFundPieChart::PIE_STYLE_DISC;
        pChart->RemoveAllColors();
        for (COLORREF clr : kSliceColors)
            pChart->AddColor(clr);
    }
    return 0;
}

void CVolChartItem::OnDestroy()
{
    CItem::OnDestroy();
    // Without this the data source would keep a callback pointer to an item whose window is gone.
    if (m_pDataRequest)
        m_pDataRequest->RemoveCallBack(this);
}

void CVolChartItem::OnInitialUpdate()
{
    CItem::OnInitialUpdate();
    Reload();
}

void CVolChartItem::Reload()
{
    stockkey_t key{};
    if (!GetStockKey(&key))
        key = *GetDefaultStockKey();
    for (CFundPieChart* pChart : {static_cast<CFundPieChart*>(&m_buyChart), static_cast<CFundPieChart*>(&m_soldChart)}) {
        pChart->SetStock(key);
        pChart->ClearData();
        pChart->RemoveAllValues();
    }
    // One subscription serves both charts, which were just given the same key. It must follow
    // SetStock because it reads the stock from m_soldChart.
    if (m_pDataRequest)
        m_pDataRequest->SubscribeFundFlow(&m_soldChart.m_stock, 1, SUBSCRIBE_ONCE);
    if (m_hWnd)
        Invalidate(TRUE);
}

void CVolChartItem::SetMode(int nMode)
{
    m_buyChart.m_bLargeFont = nMode != 0;
    m_soldChart.m_bLargeFont = nMode != 0;
    m_nMode = nMode;
    if (m_hWnd)
        Invalidate(TRUE);
}

void CVolChartItem::OnQuoteData(void* pPacket)
{
    MarshalQuotePacket(m_hWnd, pPacket, WM_VOLCHART_QUOTE_DATA);
}

LRESULT CVolChartItem::OnQuoteDataMsg(WPARAM, LPARAM lParam)
{
    const auto* pPacket = reinterpret_cast<const quote_packet_t*>(lParam);
    m_buyChart.OnFundFlow(pPacket);
    m_soldChart.OnFundFlow(pPacket);
    return 0;
}

BOOL CVolChartItem::OnEraseBkgnd(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    pDC->FillSolidRect(&rc, Role(CColorFont::clrBaseBK));
    return TRUE;
}

void CVolChartItem::OnDraw(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    // A client width of 401 gives d = 200: the buy chart spans 0 to 200, the sold chart 201 to
    // 401. Both end 40 pixels above the bottom, where the legend band starts.
    const int d = rc.Width() / 2;
    const COLORREF clrBorder = Role(CColorFont::clrBorder);
    {
        CPen pen(PS_SOLID, 1, clrBorder);
        CPen* pOld = pDC->SelectObject(&pen);
        pDC->MoveTo(d, rc.top);
        pDC->LineTo(d, rc.bottom - 40);
        pDC->MoveTo(rc.left, rc.bottom - 40);
        pDC->LineTo(rc.right, rc.bottom - 40);
        // The pen must leave the DC before the block destroys it.
        pDC->SelectObject(pOld);
    }
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);

    // The legend: a swatch per class and its name beside it. A name wider than its place (the
    // big fonts) moves the swatches after it to the right rather than running into them.
    static const int kSwatchX[5] = {4, 85, 134, 183, 232};
    CFont* pOldFont = GetColorFont()->SelectFont(pDC, CColorFont::lfGraphSmall, m_nMode != 0);
    pDC->SetTextColor(Role(CColorFont::clrText));
    int nShift = 0;
    for (int i = 0; i < 5; ++i) {
        const int x = rc.left + kSwatchX[i] + nShift;
        const CRect rcSwatch(x, rc.bottom - 27, x + 16, rc.bottom - 13);
        CBrush brush(kSliceColors[i]);
        pDC->FillRect(&rcSwatch, &brush);
        const int nWidth = pDC->GetTextExtent(kFundClasses[i].szLabel).cx;
        CRect rcLabel(rcSwatch.right + 2, rcSwatch.top, std::max(rcSwatch.right + (i == 0 ? 64 : 32), rcSwatch.right + 2 + nWidth),
                      rcSwatch.bottom);
        pDC->DrawText(kFundClasses[i].szLabel, &rcLabel, DT_SINGLELINE | DT_VCENTER);
        // The shift only grows, and x already includes it. A first label 70 wide ends at 4 + 16 +
        // 2 + 70 = 92; with one pixel of gap the next swatch needs 93 instead of 85, so the shift
        // becomes 8 for it and those after. The last class has no next position to read.
        if (i + 1 < 5)
            nShift = std::max(nShift, rcSwatch.right + 2 + nWidth + 1 - (rc.left + kSwatchX[i + 1]));
    }
    pDC->SelectObject(pOldFont);
    pDC->SetBkMode(nOldMode);

    m_buyChart.Draw(pDC, rc.left, rc.top, d, rc.bottom - 40);
    m_soldChart.Draw(pDC, d + 1, rc.top, rc.right, rc.bottom - 40);
    DrawRectFrame(clrBorder, pDC, rc);
}
