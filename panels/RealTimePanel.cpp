/*
 * Builds a minute-chart page from child views and two browser panels, then arranges them by page
 * kind and by the chart's button states. OnCreate reads m_nPageKind to choose the list kind and
 * the buttons, so it must be set before the window is made. Layout is the one place that positions
 * the views; resizing and both toggle messages go through it. ShowBottomTab decides whether the
 * list or one of the browsers fills the strip, and SetStock refreshes the list and, with a web tab
 * in front, the browsers.
 */
#include "panels/RealTimePanel.h"

#include "core/ColorFont.h"
#include "core/StockCode.h"
#include "core/StockWebAddr.h"
#include "core/TrellisDlg.h"
#include "core/ViewMessages.h"
#include "core/ViewRecords.h"
#include "panels/ListItem.h"
#include "panels/PanelIds.h"
#include "panels/PanelSettings.h"
#include "panels/PanelViews.h"
#include "realtime/BarChartItem.h"
#include "realtime/DetailItem.h"
#include "realtime/RealtimeItem.h"
#include "panels/WebBrowserPanel.h"
#include "realtime/VolChartItem.h"

#include <cstring>

IMPLEMENT_DYNCREATE(CRealTimePanel, CPanel)

BEGIN_MESSAGE_MAP(CRealTimePanel, CPanel)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(WM_REALTIME_TO_KLINE, OnToKLine)
    ON_MESSAGE(WM_SHOW_BASEINFO, OnShowBaseInfo)
    ON_MESSAGE(WM_REALTIME_TOGGLE_R, OnToggleRight)
    ON_MESSAGE(WM_REALTIME_TOGGLE_B, OnToggleBottom)
END_MESSAGE_MAP()

namespace {

// The tab number indexes both this array and kWebAddrNames, so the two must keep the same order
// and length; tab 0 is the list and has no web page.
constexpr LPCWSTR kBottomCaptions[] = {L"关联", L"龙虎榜数据", L"大宗交易", L"股东筹码变化", L"财务对比"};
// The web address names of the bottom tabs 1 to 4.
constexpr LPCWSTR kWebAddrNames[] = {L"", L"BillBoardList", L"BlockTradeList", L"ShareHolderChip", L"BaseAnalyse"};

constexpr int kListKindRelated = 6;
constexpr int kListKindPlate = 13;

} // namespace

CRealTimePanel::CRealTimePanel() = default;
CRealTimePanel::~CRealTimePanel() = default;

void CRealTimePanel::SetViewId(int nViewId)
{
    if (nViewId != 0)
        m_nViewId = nViewId;
}

void CRealTimePanel::OnViewCommand(viewcmd_t* pCmd)
{
    // The qualified call goes straight to the base version, so the list and browser steps of this
    // class's SetStock do not run from here.
    if (pCmd && pCmd->nKind == 1)
        CPanel::SetStock(MakeStockKey(pCmd->dwMarket, pCmd->szCode));
}

int CRealTimePanel::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CPanel::OnCreate(lpCreateStruct) == -1)
        return -1;
    CRect rc;
    GetClientRect(&rc);
    const bool bStockPage = m_nPageKind == PAGE_KIND_STOCK;

    m_pRealtimeItem = CreatePanelView<CRealtimeItem>(this, RUNTIME_CLASS(CRealtimeItem), IDC_PAGE_MINUTE, rc,
                                                     [&](CRealtimeItem* p) {
                                                         // The saved fold states are put into the chart
                                                         // itself, because Layout reads them from there and
                                                         // keeps no copy in the panel.
                                                         CRealTime& chart = p->m_realTime;
                                                         if (bStockPage) {
                                                             chart.m_bShowRightButton = 1;
                                                             chart.m_bShowBottomButton = 1;
                                                             chart.m_nRightButtonState = ReadPanelShown(PANEL_SECTION_STOCK_REALTIME, PANEL_KEY_RIGHT);
                                                             chart.m_nBottomButtonState = ReadPanelShown(PANEL_SECTION_STOCK_REALTIME, PANEL_KEY_BOTTOM);
                                                         } else {
                                                             // A sector page has no middle column to fold, so it
                                                             // gets the bottom button alone, with its state in a
                                                             // separate settings section.
                                                             chart.m_bShowBottomButton = 1;
                                                             chart.m_nBottomButtonState = ReadPanelShown(PANEL_SECTION_PLATE_REALTIME, PANEL_KEY_BOTTOM);
                                                         }
                                                     });
    if (m_pRealtimeItem)
        AddItem(m_pRealtimeItem);
    if ((m_pDetailItem = CreatePanelView<CDetailItem>(this, RUNTIME_CLASS(CDetailItem), IDC_PAGE_DETAIL, rc)))
        AddItem(m_pDetailItem);
    if ((m_pBarChartItem = CreatePanelView<CBarChartItem>(this, RUNTIME_CLASS(CBarChartItem), IDC_PAGE_BAR_CHART, rc))) {
        m_pBarChartItem->Reload();
        AddItem(m_pBarChartItem);
    }
    if ((m_pVolChartItem = CreatePanelView<CVolChartItem>(this, RUNTIME_CLASS(CVolChartItem), IDC_PAGE_VOL_CHART, rc))) {
        m_pVolChartItem->Reload();
        AddItem(m_pVolChartItem);
    }
    // A stock's page lists what is related to the stock and a sector's page uses the sector kind;
    // the number is captured by value and set through the view's initialiser.
    const int nListKind = bStockPage ? kListKindRelated : kListKindPlate;
    if ((m_pListItem = CreatePanelView<CListItem>(this, RUNTIME_CLASS(CListItem), IDC_PAGE_LIST, rc,
                                                  [nListKind](CListItem* p) { p->SetListKind(nListKind); })))
        AddItem(m_pListItem);
    BuildBottomTabs();
    // The unchecked cast holds because the runtime class asked for is the same type. Both browsers
    // are made with the same control id, so they are told apart by their pointers, not by id.
    m_pAnalysePage = static_cast<CWebBrowserPanel*>(CreateSubPanel(this, RUNTIME_CLASS(CWebBrowserPanel), IDC_PAGE_WEB, rc));
    m_pWebPanel = static_cast<CWebBrowserPanel*>(CreateSubPanel(this, RUNTIME_CLASS(CWebBrowserPanel), IDC_PAGE_WEB, rc));
    // The list starts in front, in step with m_nCurBottomTab being 0.
    ShowWindowIf(m_pListItem, TRUE);
    ShowWindowIf(m_pWebPanel, FALSE);
    ShowWindowIf(m_pAnalysePage, FALSE);
    return 0;
}

void CRealTimePanel::OnSize(UINT nType, int cx, int cy)
{
    CPanel::OnSize(nType, cx, cy);
    Layout();
    // The tab rectangles hang from the bottom edge of the client area, so each resize has to
    // compute them again for drawing and hit testing.
    BuildBottomTabs();
}

// TRUE tells Windows that the background is done; OnDraw fills it, which avoids a flash between
// erasing and painting.
BOOL CRealTimePanel::OnEraseBkgnd(CDC*) { return TRUE; }

void CRealTimePanel::Layout()
{
    CRect rc;
    GetClientRect(&rc);
    const int W = rc.Width(), H = rc.Height();
    const CRealTime* pChart = m_pRealtimeItem ? &m_pRealtimeItem->m_realTime : nullptr;
    if (m_nPageKind == PAGE_KIND_STOCK) {
        // c and d are the chart's width and height, v the height of the lower view in the middle
        // column. In a 1200 by 800 client area they are 700, 600 and 400, so that column runs from
        // 0 to 200 and from 200 to 600. With the column folded c becomes 1000; with the strip
        // folded d becomes 800 and v 600, which reaches the bottom edge.
        int c = W - 500, d = H - 200, v = H - H / 4 - 200;
        if (pChart && pChart->m_bShowRightButton) {
            const BOOL bShown = pChart->m_nRightButtonState == 1;
            ShowWindowIf(m_pBarChartItem, bShown);
            ShowWindowIf(m_pVolChartItem, bShown);
            if (!bShown)
                c = W - 200;
        }
        if (pChart && pChart->m_bShowBottomButton) {
            if (pChart->m_nBottomButtonState == 1) {
                // Passing FALSE keeps a resize or a toggle from loading the web page again.
                ShowBottomTab(m_nCurBottomTab, FALSE);
            } else {
                ShowListScrollBars(m_pListItem, FALSE);
                ShowWindowIf(m_pListItem, FALSE);
                ShowWindowIf(m_pWebPanel, FALSE);
                ShowWindowIf(m_pAnalysePage, FALSE);
                d += 200;
                v += 200;
            }
        }
        PlaceWindow(m_pRealtimeItem, 0, 0, c, d);
        PlaceWindow(m_pDetailItem, W - 200, 0, 200, H);
        // The list stops 16 pixels short of the detail column, and the height of 184 leaves the
        // lowest 16 pixels of the strip to the tab row.
        PlaceWindow(m_pListItem, 0, H - 200, W - 216, 184);
        PlaceWindow(m_pBarChartItem, W - 500, 0, 300, H / 4);
        PlaceWindow(m_pVolChartItem, W - 500, H / 4, 300, v);
        PlaceWindow(m_pAnalysePage, 0, H - 200, W - 200, 184);
        PlaceWindow(m_pWebPanel, 0, H - 200, W - 200, 184);
        return;
    }
    // A sector page has neither tabs nor a middle column: at a height of 800 the chart gets 600
    // above the list, or all 800 when the list is folded.
    int d = H - 200;
    if (pChart && pChart->m_bShowBottomButton) {
        const BOOL bShown = pChart->m_nBottomButtonState == 1;
        ShowWindowIf(m_pListItem, bShown);
        ShowListScrollBars(m_pListItem, bShown);
        if (!bShown)
            d = H;
    }
    PlaceWindow(m_pRealtimeItem, 0, 0, W - 200, d);
    PlaceWindow(m_pDetailItem, W - 200, 0, 200, H);
    PlaceWindow(m_pListItem, 0, H - 200, W - 216, 181);
}

void CRealTimePanel::BuildBottomTabs()
{
    CRect rc;
    GetClientRect(&rc);
    const int H = rc.Height();
    m_arrBottomTabs.clear();
    for (int i = 0; i < static_cast<int>(std::size(kBottomCaptions)); ++i) {
        // The first tab is 80 pixels wide and the others 90: tab 0 spans 0 to 80, tab 1 spans 80
        // to 170 and tab 4 spans 350 to 440.
        const int left = i == 0 ? 0 : 80 + 90 * (i - 1);
        const int right = i == 0 ? 80 : 80 + 90 * i;
        m_arrBottomTabs.push_back({RECT{left, H - 16, right, H}, kBottomCaptions[i]});
    }
}

void CRealTimePanel::PrepareWebTab(CWebBrowserPanel* pWeb, int nTab, BOOL bNavigate)
{
    if (!pWeb || nTab < 1 || nTab > 4)
        return;
    // The address and the stock go in before BuildUrl, which takes no arguments and works from
    // what the page holds. They are set even without bNavigate, so a later load finds them in
    // place.
    pWeb->SetBaseUrl(GetStockWebAddr(kWebAddrNames[nTab]));
    pWeb->SetStockKey(m_stock);
    if (bNavigate)
        pWeb->Browser().Navigate(pWeb->BuildUrl());
}

void CRealTimePanel::ShowBottomTab(int nTab, BOOL bNavigate)
{
    // The list's scroll bars are switched separately from its window and must go whenever a
    // browser takes the strip. This method does not change m_nCurBottomTab; the caller has to do
    // that.
    ShowListScrollBars(m_pListItem, nTab == 0);
    switch (nTab) {
    case 0:
        ShowWindowIf(m_pListItem, TRUE);
        ShowWindowIf(m_pWebPanel, FALSE);
        ShowWindowIf(m_pAnalysePage, FALSE);
        break;
    case 1:
    case 2:
    case 3:
        PrepareWebTab(m_pWebPanel, nTab, bNavigate);
        ShowWindowIf(m_pListItem, FALSE);
        ShowWindowIf(m_pWebPanel, TRUE);
        ShowWindowIf(m_pAnalysePage, FALSE);
        break;
    case 4:
        PrepareWebTab(m_pAnalysePage, nTab, bNavigate);
        ShowWindowIf(m_pListItem, FALSE);
        ShowWindowIf(m_pWebPanel, FALSE);
        ShowWindowIf(m_pAnalysePage, TRUE);
        break;
    default:
        break;
    }
}

void CRealTimePanel::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (m_nPageKind == PAGE_KIND_STOCK) {
        const int nHit = HitBottomTab(m_arrBottomTabs, point);
        // A click on the tab already in front does not reload its page, and a negative hit means
        // that no tab was struck. Tab 0 asks for no navigation, as it shows the list.
        if (nHit >= 0 && nHit != m_nCurBottomTab) {
            m_nCurBottomTab = nHit;
            ShowBottomTab(nHit, nHit != 0);
        }
        InvalidateBottomTabs(this, m_arrBottomTabs);
    }
    CPanel::OnLButtonDown(nFlags, point);
}

void CRealTimePanel::SetStock(stockkey_t key)
{
    // The base call comes first because the browser steps below read m_stock rather than key. A
    // key with an empty code goes no further than this call.
    CPanel::SetStock(key);
    if (m_pListItem && key.m_szCode[0] != '\0')
        m_pListItem->ShowBlock(key);
    // A web tab in front loads its page for the new stock.
    if (m_nCurBottomTab >= 1 && key.m_szCode[0] != '\0') {
        for (CWebBrowserPanel* pWeb : {m_pWebPanel, m_pAnalysePage}) {
            if (!pWeb)
                continue;
            pWeb->SetStockKey(m_stock);
            pWeb->Browser().Navigate(pWeb->BuildUrl());
        }
    }
}

void CRealTimePanel::OnHide() { RunListRefresh(m_pListItem, FALSE); }
void CRealTimePanel::OnShow() { RunListRefresh(m_pListItem, TRUE); }

void CRealTimePanel::RedrawAll()
{
    RecolourChartViews(m_pBarChartItem, m_pDetailItem);
    if (m_pListItem)
        m_pListItem->RecolourCells();
    CPanel::RedrawAll();
}

void CRealTimePanel::OnDraw(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    const int W = rc.Width(), H = rc.Height();
    CMemDC dc(pDC);
    // The whole client area is filled first, since OnEraseBkgnd paints nothing; tabs and lines
    // then go on top.
    dc.FillSolidRect(&rc, GetColorFont()->m_clrRoles[CColorFont::clrBaseBK]);
    if (m_nPageKind == PAGE_KIND_STOCK)
        DrawBottomTabs(&dc, m_arrBottomTabs, m_nCurBottomTab);
    // This line marks the top of the bottom strip; on a stock's page a second one marks the top of
    // the tab row. Both end at the detail column.
    DrawBorderLine(&dc, 0, H - 200, W - 200, H - 200);
    if (m_nPageKind == PAGE_KIND_STOCK)
        DrawBorderLine(&dc, 0, H - 16, W - 200, H - 16);
    else
        DrawBorderLine(&dc, 0, 0, 0, H);
}

LRESULT CRealTimePanel::OnToKLine(WPARAM, LPARAM lParam)
{
    // lParam carries the address of the sender's key, which must stay valid until this handler
    // returns.
    ShowKLineViewOf(reinterpret_cast<const stockkey_t*>(lParam));
    return 0;
}

LRESULT CRealTimePanel::OnShowBaseInfo(WPARAM, LPARAM)
{
    // The command is zeroed, so its kind is 0 and it asks for the view without naming a stock.
    viewcmd_t cmd{};
    cmd.nViewId = 3035;
    ShowViewInMain(&cmd);
    return 0;
}

LRESULT CRealTimePanel::OnToggleRight(WPARAM, LPARAM)
{
    // The button state is only read here, so the chart must have changed it before sending the
    // message; Layout then applies it and the result is saved.
    Layout();
    if (m_nPageKind == PAGE_KIND_STOCK && m_pRealtimeItem)
        WritePanelShown(PANEL_SECTION_STOCK_REALTIME, PANEL_KEY_RIGHT, m_pRealtimeItem->m_realTime.m_nRightButtonState == 1);
    return 0;
}

LRESULT CRealTimePanel::OnToggleBottom(WPARAM, LPARAM)
{
    Layout();
    if (!m_pRealtimeItem)
        return 0;
    const BOOL bShown = m_pRealtimeItem->m_realTime.m_nBottomButtonState == 1;
    // The sections match those read in OnCreate, so stock and sector pages each remember their own
    // choice.
    if (m_nPageKind == PAGE_KIND_STOCK)
        WritePanelShown(PANEL_SECTION_STOCK_REALTIME, PANEL_KEY_BOTTOM, bShown);
    else
        WritePanelShown(PANEL_SECTION_PLATE_REALTIME, PANEL_KEY_BOTTOM, bShown);
    return 0;
}
