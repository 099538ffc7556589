// Sections: creation and destruction; the item operations and the requests; packets; tabs,
// mouse and keys; layout and drawing.
#include "realtime/DetailItem.h"

#include "core/ColorFont.h"
#include "core/QuoteMarshal.h"
#include "core/QuotePacket.h"
#include "core/StockClass.h"
#include "core/StockProfile.h"
#include "core/StockTime.h"
#include "core/TrellisDlg.h"
#include "core/ViewIds.h"
#include "core/ViewMessages.h"
#include "core/ViewRecords.h"
#include "realtime/GuiFont.h"
#include "realtime/RealtimeItem.h"
#include "realtime/SLFairyDlg.h"

#include <algorithm>
#include <cstring>
#include <memory>

IMPLEMENT_DYNCREATE(CDetailItem, CItem)

BEGIN_MESSAGE_MAP(CDetailItem, CItem)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_ERASEBKGND()
    ON_WM_KEYDOWN()
    ON_MESSAGE(WM_QUOTE_DATA, OnQuoteDataMsg)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_SIZE()
    ON_MESSAGE(WM_REALTIME_TO_KLINE, OnIndexChartToKLine)
    ON_MESSAGE(WM_SHOW_BASEINFO, OnIndexChartBaseInfo)
END_MESSAGE_MAP()

namespace {

COLORREF Role(int nRole) { return GetColorFont()->m_clrRoles[static_cast<std::size_t>(nRole)]; }

// The page each tab shows.
int PageOfTab(int nTab, BOOL bChipTab)
{
    static const int kPages[] = {DETAIL_PAGE_TICKS, DETAIL_PAGE_PRICES, DETAIL_PAGE_RATING, DETAIL_PAGE_INDEX,
                                 DETAIL_PAGE_VALUES};
    if (nTab >= 0 && nTab < 5)
        return kPages[nTab];
    return bChipTab ? DETAIL_PAGE_CHIPS : DETAIL_PAGE_ALERTS;
}

constexpr int kTabPrices = 1, kTabIndex = 3, kTabValues = 4, kTabSixth = 5; // tab 0 holds the ticks

constexpr int kViewIndexBaseInfo = 3015; // the index pages' 基本资料

// A view command of the index chart's stock: the index's own page of that view.
void ShowIndexView(int nViewId, LPARAM lParam)
{
    const auto* pKey = reinterpret_cast<const stockkey_t*>(lParam);
    if (!pKey || pKey->m_szCode[0] == '\0')
        return;
    viewcmd_t cmd{};
    cmd.nKind = 1;
    cmd.nViewId = nViewId;
    cmd.dwMarket = pKey->m_dwMarket;
    std::memcpy(cmd.szCode, pKey->m_szCode, sizeof pKey->m_szCode);
    ShowViewInMain(&cmd);
}

} // namespace

// Creation and destruction ---------------------------------------------------------------------

CDetailItem::CDetailItem() = default;
CDetailItem::~CDetailItem() = default;

int CDetailItem::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CItem::OnCreate(lpCreateStruct) == -1)
        return -1;
    SetDefaultGuiFont(this);

    static const LPCWSTR kTabs[] = {L"笔", L"价", L"评", L"指", L"值"};
    for (int i = 0; i < 5; ++i)
        InsertTab(nullptr, i, this)->m_strText = kTabs[i];

    CRect rcClient;
    GetClientRect(&rcClient);
    auto pDlg = std::make_unique<CSLFairyDlg>();
    pDlg->m_pDataRequest = m_pDataRequest;
    if (pDlg->Create(IDD_SLFAIRY, this)) {
        pDlg->m_bDeleteWithWindow = TRUE;
        m_pSLFairyDlg = pDlg.release(); // the window owns it from here
        m_pSLFairyDlg->m_scrollBar.ShowWindow(SW_HIDE);
        PlaceAlertWindow();
    } else {
        TRACE(L"DetailItem: the alert window (template %u) could not be created\n", IDD_SLFAIRY);
    }
    InsertTab(nullptr, kTabSixth, this)->m_strText = m_bChipTab ? L"筹" : L"短";
    CreateIndexChart();

    SetCurTab(m_arrTabs.front().get());
    m_painter.m_pOwner = this;
    if (m_pDataRequest)
        m_pDataRequest->AddCallBack(this);
    return 0;
}

void CDetailItem::CreateIndexChart()
{
    auto* pChart = static_cast<CRealtimeItem*>(RUNTIME_CLASS(CRealtimeItem)->CreateObject());
    pChart->m_pCategoryMgr = m_pCategoryMgr;
    pChart->m_pDataRequest = m_pDataRequest;
    pChart->m_bShowSubChart = 0; // the compact chart, without sub-charts
    CRect rcClient;
    GetClientRect(&rcClient);
    // A view whose creation fails once its window exists deletes itself with the window.
    if (!pChart->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rcClient, this, IDC_DETAIL_INDEX_CHART))
        return;
    pChart->ShowWindow(SW_HIDE);
    m_pIndexChart = pChart;
}

void CDetailItem::OnDestroy()
{
    CItem::OnDestroy();
    if (m_pDataRequest)
        m_pDataRequest->RemoveCallBack(this);
    // Both are child windows and go with this one.
    m_pSLFairyDlg = nullptr;
    m_pIndexChart = nullptr;
}

// The item operations and the requests ---------------------------------------------------------

BOOL CDetailItem::SetStock(stockkey_t key, int nLock)
{
    if (!CItem::SetStock(key, nLock))
        return FALSE;
    m_requestKey = key;
    if (!m_hWnd)
        return FALSE;
    m_throttle.Reset();
    m_painter.m_prices.clear();
    const BOOL bPrices = m_painter.m_nDisplayMode == DETAIL_MODE_PRICES ||
                         (m_painter.m_nDisplayMode == DETAIL_MODE_PAGES && m_painter.m_nPage == DETAIL_PAGE_PRICES);
    if (bPrices && m_pDataRequest)
        m_pDataRequest->RequestPriceTable(&m_requestKey, GetStockProfile()->m_bPaging);
    return TRUE;
}

void CDetailItem::Reload()
{
    stockkey_t key{};
    if (!GetStockKey(&key))
        key = *GetDefaultStockKey();
    m_painter.SetStock(key);
    m_painter.Reset();
    if (m_pDataRequest) {
        m_pDataRequest->Subscribe(&key, 1, SUBSCRIBE_BEGIN);
        const int nMode = m_painter.m_nDisplayMode;
        if (nMode == DETAIL_MODE_TICKS || (nMode == DETAIL_MODE_PAGES && m_painter.m_nPage == DETAIL_PAGE_TICKS))
            RequestTickPages(key, FALSE);
        m_pDataRequest->Subscribe(&key, 1, SUBSCRIBE_END);
        if (IFinanceTable* pFinance = m_pDataRequest->GetFinanceTable())
            if (const stockfinance_t* pRecord = pFinance->Find(key))
                m_painter.m_finance = *pRecord;
        if (IRatingTable* pRating = m_pDataRequest->GetRatingTable())
            if (const stockrating_t* pRecord = pRating->Find(key))
                m_painter.m_rating = *pRecord;
        if (IStkCodeTable* pCodes = m_pDataRequest->GetCodeTable())
            if (const stkcode_t* pEntry = pCodes->FindByKey(key))
                m_painter.m_code = *pEntry;
    }
    if (m_bIndexChartShown)
        SyncIndexChart();
    if (m_painter.m_nPage == DETAIL_PAGE_VALUES)
        RequestDayBars();
}

void CDetailItem::RequestTickPages(const stockkey_t& key, BOOL bForward)
{
    if (!m_pDataRequest)
        return;
    int nPageCount = 0;
    DWORD dwReceived = 0;
    m_throttle.GetPages(&nPageCount, &dwReceived);
    DWORD dwRequested = m_throttle.GetRequested();
    const int nPaging = GetStockProfile()->m_bPaging;
    if (nPageCount == 0 && dwReceived == 0 && dwRequested == 0) {
        m_pDataRequest->RequestDeals(&key, nPaging);
        dwRequested = 0xFFFFFFFFu;
    } else if (bForward) {
        m_pDataRequest->RequestDealsForward(&key, nPageCount, dwReceived, &dwRequested, nPaging);
    } else {
        m_pDataRequest->RequestDealsBackward(&key, nPageCount, dwReceived, &dwRequested, nPaging);
    }
    m_throttle.SetRequested(dwRequested);
}

void CDetailItem::RequestDayBars()
{
    if (m_pDataRequest && m_painter.m_stockData.GetKData(m_painter.m_nKType).GetSize() <= 1)
        m_pDataRequest->RequestKDataDay(&m_painter.m_key, GetTodayDate(), -10, GetStockProfile()->m_bPaging);
}

void CDetailItem::SyncIndexChart()
{
    if (!m_pIndexChart)
        return;
    // The Shanghai composite beside a Shanghai stock, the Shenzhen component index beside any
    // other (a sector's market names no index of its own).
    const BOOL bShanghai = m_stock.m_dwMarket == MARKET_SHSE;
    const stockkey_t key = MakeStockKey(bShanghai ? MARKET_SHSE : MARKET_SZSE, bShanghai ? "000001" : "399001");
    stockkey_t current{};
    if (m_pIndexChart->GetStockKey(&current) && IsSameStock(current.m_dwMarket, current.m_szCode, key))
        return;
    m_pIndexChart->SetStock(key, 0);
    m_pIndexChart->Reload();
}

void CDetailItem::StopPush()
{
    if (m_pDataRequest && m_painter.m_key.m_szCode[0] != '\0')
        m_pDataRequest->Subscribe(&m_painter.m_key, 1, SUBSCRIBE_CANCEL);
    if (m_pIndexChart)
        m_pIndexChart->StopPush();
}

void CDetailItem::SetMode(int nMode)
{
    m_painter.SetMode(nMode != 0);
    CItem::SetMode(nMode);
}

void CDetailItem::Refresh() {}

void CDetailItem::SetKLineCursor(const kline_cursor_t* pCursor)
{
    m_painter.SetCursorBar(pCursor);
    if (m_hWnd && m_painter.m_nPage == DETAIL_PAGE_CHIPS)
        Invalidate(TRUE);
}

// Packets -------------------------------------------------------------------------------------

void CDetailItem::OnQuoteData(void* pPacket)
{
    MarshalQuotePacket(m_hWnd, pPacket);
}

LRESULT CDetailItem::OnQuoteDataMsg(WPARAM, LPARAM lParam)
{
    const auto* pPacket = reinterpret_cast<const quote_packet_t*>(lParam);
    if (!pPacket)
        return 0;
    m_painter.OnData(pPacket);
    if (pPacket->m_nType == PK_DEALS) {
        // Only an answer for the stock shown counts: a late page of the previous stock would
        // mark pages of this one as received, and they would never be asked for. A page without
        // ticks names no stock; it is taken as an answer for the stock shown, so that its page
        // counts as received instead of being asked for at every page key.
        deals_head_t head{};
        const auto deals = GetDealRecords(pPacket, &head);
        const stockkey_t& key = m_painter.m_key;
        const BOOL bOurs = deals.empty() || std::any_of(deals.begin(), deals.end(), [&](const deal_data_t& d) {
            return IsSameStock(d.m_dwMarket, d.m_szCode, key);
        });
        if (bOurs)
            m_throttle.OnPageAnswer(head.m_nPageCount, head.m_dwPageBit);
    }
    return 0;
}

// Tabs, mouse and keys ----------------------------------------------------------------------

BOOL CDetailItem::IsAlertsTab(const CTSKTabManagerItem* pTab) const
{
    return pTab && pTab->m_nIndex == kTabSixth && !m_bChipTab;
}

BOOL CDetailItem::OnTabClick(CTSKTabManagerItem* pTab)
{
    if (!pTab)
        return TRUE;
    const int nTab = pTab->m_nIndex;
    const BOOL bAlerts = IsAlertsTab(pTab);
    if (m_pSLFairyDlg && ::IsWindow(m_pSLFairyDlg->m_scrollBar.GetSafeHwnd()))
        m_pSLFairyDlg->m_scrollBar.ShowWindow(bAlerts ? SW_SHOW : SW_HIDE);
    if (nTab == kTabIndex) {
        m_bIndexChartShown = 1;
        if (m_pIndexChart) {
            m_pIndexChart->ShowWindow(SW_SHOW);
            PlaceIndexChart();
        }
        SyncIndexChart();
    } else {
        if (m_pIndexChart)
            m_pIndexChart->ShowWindow(SW_HIDE);
        m_bIndexChartShown = 0;
    }
    m_painter.m_nDisplayMode = DETAIL_MODE_PAGES;
    m_painter.m_nPage = PageOfTab(nTab, m_bChipTab);
    m_painter.m_nDealTop = -1;
    m_painter.m_nTickRows = -1;
    if (m_pSLFairyDlg)
        m_pSLFairyDlg->Show(bAlerts ? 1 : 0);
    if (nTab == kTabPrices && m_pDataRequest)
        m_pDataRequest->RequestPriceTable(&m_requestKey, GetStockProfile()->m_bPaging);
    else if (nTab == kTabValues)
        RequestDayBars();
    {
        CClientDC dc(this);
        m_painter.DrawPage(&dc);
    }
    PlaceIndexChart();
    Invalidate(TRUE);
    return TRUE;
}

void CDetailItem::PlaceIndexChart()
{
    if (!m_bIndexChartShown || !m_pIndexChart || !::IsWindow(m_pIndexChart->GetSafeHwnd()))
        return;
    const CRect& rc = m_painter.m_rcTicks;
    CRect rcNow;
    m_pIndexChart->GetWindowRect(&rcNow);
    ScreenToClient(&rcNow);
    if (rcNow != rc)
        m_pIndexChart->SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOACTIVATE | SWP_NOZORDER);
}

LRESULT CDetailItem::OnIndexChartToKLine(WPARAM, LPARAM lParam)
{
    ShowIndexView(VIEW_INDEX_KLINE, lParam);
    return 0;
}

LRESULT CDetailItem::OnIndexChartBaseInfo(WPARAM, LPARAM lParam)
{
    ShowIndexView(kViewIndexBaseInfo, lParam);
    return 0;
}

void CDetailItem::OnLButtonDown(UINT nFlags, CPoint point)
{
    SetFocus();
    if (m_painter.m_nPage != DETAIL_PAGE_NONE) {
        if (CTSKTabManagerItem* pTab = HitTest(point))
            if (OnTabClick(pTab))
                ClickTab(pTab);
    }
    CItem::OnLButtonDown(nFlags, point);
}

void CDetailItem::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_PRIOR || nChar == VK_NEXT) {
        const BOOL bUp = nChar == VK_PRIOR;
        if (m_painter.m_nDisplayMode == DETAIL_MODE_TICKS) {
            m_painter.m_bPageUp = bUp ? 1 : 0;
            m_painter.UpdatePageAnchor();
            RequestTickPages(m_painter.m_key, !bUp);
        }
        if (bUp)
            m_painter.PageUp();
        else
            m_painter.PageDown();
    }
    CItem::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CDetailItem::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    viewcmd_t cmd{};
    cmd.nKind = 1;
    cmd.nViewId = -1;
    const stockkey_t& key = m_painter.m_key;
    cmd.dwMarket = key.m_dwMarket;
    std::memcpy(cmd.szCode, key.m_szCode, sizeof cmd.szCode);
    const BOOL bSector = key.m_dwMarket == MARKET_CNBI;
    const BOOL bIndex = GetIndexKind(key) != 0;
    const int nMode = m_painter.m_nDisplayMode;
    if (nMode == DETAIL_MODE_PAGES && m_painter.m_nPage == DETAIL_PAGE_TICKS && m_painter.m_rcTicks.PtInRect(point)) {
        std::strcpy(cmd.szCmd, "D2D_CHANGE");
        if (!bSector)
            cmd.nViewId = bIndex ? VIEW_INDEX_DEALS : VIEW_STOCK_DEALS;
    } else if (nMode == DETAIL_MODE_PAGES && m_painter.m_nPage == DETAIL_PAGE_PRICES &&
               m_painter.m_rcPrices.PtInRect(point)) {
        if (m_pDataRequest)
            m_pDataRequest->RequestPriceTable(&key, GetStockProfile()->m_bPaging);
        if (!bSector)
            cmd.nViewId = bIndex ? 3014 : 3034;
    } else if (nMode == DETAIL_MODE_TICKS || nMode == DETAIL_MODE_PRICES) {
        if (!bSector)
            cmd.nViewId = bIndex ? VIEW_INDEX_REALTIME : VIEW_STOCK_REALTIME;
    }
    if (cmd.nViewId != -1)
        ShowViewInMain(&cmd);
    CItem::OnLButtonDblClk(nFlags, point);
}

// Layout and drawing -------------------------------------------------------------------------

void CDetailItem::PlaceTabStrip()
{
    CRect rc;
    GetClientRect(&rc);
    m_rcTabs = CRect(rc.left, rc.bottom - DETAIL_TAB_STRIP_HEIGHT, rc.right, rc.bottom);
    LayoutTabs(this, nullptr, m_rcTabs.left, m_rcTabs.top, m_rcTabs.right, m_rcTabs.bottom);
}

void CDetailItem::PlaceAlertWindow()
{
    if (!m_pSLFairyDlg || !::IsWindow(m_pSLFairyDlg->GetSafeHwnd()))
        return;
    CRect rc;
    GetClientRect(&rc);
    m_pSLFairyDlg->SetWindowPos(nullptr, rc.left + 2, rc.top + 2, 200, rc.Height() - 22, SWP_NOACTIVATE | SWP_NOZORDER);
}

void CDetailItem::OnSize(UINT nType, int cx, int cy)
{
    CItem::OnSize(nType, cx, cy);
    // The strip keeps the bottom 19 pixels; without a DC every tab is 20 pixels wide until the
    // next paint lays the tabs out by their texts.
    PlaceTabStrip();
    PlaceAlertWindow();
}

void CDetailItem::UpdateTabs()
{
    if (!m_hWnd)
        return;
    CWindowDC dc(this);
    CFont* pOld = GetColorFont()->SelectFont(&dc, CColorFont::lfTabText, FALSE);
    LayoutTabs(this, &dc, m_rcTabs.left, m_rcTabs.top, m_rcTabs.right, m_rcTabs.bottom);
    dc.SelectObject(pOld);
}

BOOL CDetailItem::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CDetailItem::OnDraw(CDC* pDC)
{
    CRect rcClient;
    GetClientRect(&rcClient);
    CMemDC memDC(pDC, &rcClient);
    m_painter.Draw(&memDC, rcClient);
    PlaceIndexChart();

    CFont* pOld = GetColorFont()->SelectFont(&memDC, CColorFont::lfTabText, FALSE);
    memDC.SetBkMode(TRANSPARENT);
    LayoutTabs(this, &memDC, m_rcTabs.left, m_rcTabs.top, m_rcTabs.right, m_rcTabs.bottom);
    if (m_painter.m_nPage != DETAIL_PAGE_NONE) {
        const COLORREF clrBorder = Role(CColorFont::clrBorder);
        for (const auto& pTab : m_arrTabs) {
            CRect rc = pTab->m_rcTab;
            if (rc.IsRectEmpty())
                continue;
            const BOOL bCurrent = pTab.get() == m_pCurTab;
            memDC.Draw3dRect(&rc, clrBorder, clrBorder);
            CRect rcInside = rc;
            rcInside.DeflateRect(1, 1);
            memDC.FillSolidRect(&rcInside, Role(bCurrent ? CColorFont::clrTabSelBK : CColorFont::clrTabNoselBK));
            memDC.SetTextColor(Role(bCurrent ? CColorFont::clrTabSelText : CColorFont::clrTabNoSelText));
            memDC.DrawText(pTab->m_strText, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
    }
    memDC.SelectObject(pOld);
    if (m_painter.m_nDisplayMode == DETAIL_MODE_PAGES)
        memDC.Draw3dRect(&rcClient, Role(CColorFont::clrBorder), Role(CColorFont::clrBorder));
}
