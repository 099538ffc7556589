/*
 * Arranges a minute chart, a detail column, two smaller charts and a bottom strip, two parts of
 * which can be folded away. The fold states live in the chart's m_realTime: OnCreate loads them,
 * Layout applies them on each size or toggle message, and the toggle handlers save them. The
 * strip's first two tabs share one list that changes its kind, while the third puts a browser
 * dialog in its place. m_nCurBottomTab links clicks, layout, painting and stock changes. The base
 * class must create its views first, because the derived OnCreate sets up the chart's buttons.
 */
#include "panels/MarketIndexRealtimePanel.h"

#include "core/ColorFont.h"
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
#include "realtime/VolChartItem.h"

IMPLEMENT_DYNCREATE(CBaseRealtimePanel, CPanel)
IMPLEMENT_DYNCREATE(CMarketIndexRealtimePanel, CBaseRealtimePanel)

BEGIN_MESSAGE_MAP(CBaseRealtimePanel, CPanel)
    ON_WM_CREATE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CMarketIndexRealtimePanel, CBaseRealtimePanel)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_MESSAGE(WM_REALTIME_TO_KLINE, OnToKLine)
    ON_MESSAGE(WM_SHOW_BASEINFO, OnShowBaseInfo)
    ON_MESSAGE(WM_REALTIME_TOGGLE_R, OnToggleRight)
    ON_MESSAGE(WM_REALTIME_TOGGLE_B, OnToggleBottom)
END_MESSAGE_MAP()

namespace {

// The order fixes the tab numbers that ShowBottomTab switches on and that SetStock tests.
constexpr LPCWSTR kBottomCaptions[] = {L"板块指数", L"大盘指数", L"大宗交易"};

constexpr int kListKindSectorIndices = 7;
constexpr int kListKindMarketIndices = 8;

} // namespace

CBaseRealtimePanel::CBaseRealtimePanel() = default;
CBaseRealtimePanel::~CBaseRealtimePanel() = default;
void CBaseRealtimePanel::SetViewId(int) {}
// The derived panel overrides SetViewId but not this, so view commands have no effect on it
// either.
void CBaseRealtimePanel::OnViewCommand(viewcmd_t*) {}
void CBaseRealtimePanel::OnDraw(CDC*) {}

int CBaseRealtimePanel::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CPanel::OnCreate(lpCreateStruct) == -1)
        return -1;
    CRect rc;
    GetClientRect(&rc);
    if ((m_pRealtimeItem = CreatePanelView<CRealtimeItem>(this, RUNTIME_CLASS(CRealtimeItem), IDC_PAGE_MINUTE, rc)))
        AddItem(m_pRealtimeItem);
    if ((m_pDetailItem = CreatePanelView<CDetailItem>(this, RUNTIME_CLASS(CDetailItem), IDC_PAGE_DETAIL, rc)))
        AddItem(m_pDetailItem);
    // MFC takes only -1 as a failed creation, so 1 counts as success; the derived OnCreate tests
    // for -1 alone.
    return 1;
}

void CBaseRealtimePanel::OnSize(UINT nType, int cx, int cy)
{
    CPanel::OnSize(nType, cx, cy);
    // With the default sizes a 1200 by 800 panel gives the chart 700 by 600 and the detail column
    // x 1000 to 1200. The 300 pixels between them are left for a derived panel.
    PlaceWindow(m_pRealtimeItem, 0, 0, cx - m_nRightWidth, cy - m_nBottomHeight);
    PlaceWindow(m_pDetailItem, cx - m_nDetailWidth, 0, m_nDetailWidth, cy);
}

CMarketIndexRealtimePanel::CMarketIndexRealtimePanel() = default;
CMarketIndexRealtimePanel::~CMarketIndexRealtimePanel() = default;

void CMarketIndexRealtimePanel::SetViewId(int nViewId) { m_nViewId = nViewId; }

int CMarketIndexRealtimePanel::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CBaseRealtimePanel::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (m_pRealtimeItem) {
        CRealTime& chart = m_pRealtimeItem->m_realTime;
        chart.m_bShowRightButton = 1;
        chart.m_bShowBottomButton = 1;
        // Loaded before the first Layout that finds the chart, so the page opens folded as it was
        // left.
        chart.m_nRightButtonState = ReadPanelShown(PANEL_SECTION_INDEX_REALTIME, PANEL_KEY_RIGHT);
        chart.m_nBottomButtonState = ReadPanelShown(PANEL_SECTION_INDEX_REALTIME, PANEL_KEY_BOTTOM);
    }
    CRect rc;
    GetClientRect(&rc);
    if ((m_pBarChartItem = CreatePanelView<CBarChartItem>(this, RUNTIME_CLASS(CBarChartItem), IDC_PAGE_BAR_CHART, rc)))
        AddItem(m_pBarChartItem);
    if ((m_pVolChartItem = CreatePanelView<CVolChartItem>(this, RUNTIME_CLASS(CVolChartItem), IDC_PAGE_VOL_CHART, rc)))
        AddItem(m_pVolChartItem);
    // Starts with the kind of tab 0, in line with the initial m_nCurBottomTab.
    if ((m_pListItem = CreatePanelView<CListItem>(this, RUNTIME_CLASS(CListItem), IDC_PAGE_LIST, rc,
                                                  [](CListItem* p) { p->SetListKind(kListKindSectorIndices); })))
        AddItem(m_pListItem);
    if (m_WebDlg.Create(CIEControlDlg::IDD, this))
        m_WebDlg.ShowWindow(SW_HIDE);
    return 1;
}

void CMarketIndexRealtimePanel::OnSize(UINT nType, int cx, int cy)
{
    CBaseRealtimePanel::OnSize(nType, cx, cy);
    // The base call sizes the chart without regard to folding, so Layout has to follow and correct
    // it.
    Layout();
    BuildBottomTabs();
}

// At 1200 by 800 with both parts shown, the chart is 700 by 600, the bar and volume charts are 300
// by 300 each, and the list is 984 by 180 at y 600, which leaves the last 20 pixels for the tabs.
// Folding the right column widens the chart to 1000. Folding the strip makes the chart 800 high
// and the volume chart 500; the bar chart keeps its height.
void CMarketIndexRealtimePanel::Layout()
{
    CRect rc;
    GetClientRect(&rc);
    const int W = rc.Width(), H = rc.Height();
    int c = W - 500, d = H - 200, v = (H - 200) / 2;
    const CRealTime* pChart = m_pRealtimeItem ? &m_pRealtimeItem->m_realTime : nullptr;
    if (pChart && pChart->m_bShowRightButton) {
        const BOOL bShown = pChart->m_nRightButtonState == 1;
        ShowWindowIf(m_pBarChartItem, bShown);
        ShowWindowIf(m_pVolChartItem, bShown);
        if (!bShown)
            c = W - 200;
    }
    if (pChart && pChart->m_bShowBottomButton) {
        if (pChart->m_nBottomButtonState == 1) {
            // FALSE keeps a mere resize or unfolding from loading the web page again.
            ShowBottomTab(m_nCurBottomTab, FALSE);
        } else {
            ShowListScrollBars(m_pListItem, FALSE);
            // Either the list or the browser may be the one on show, so both are hidden.
            ShowWindowIf(m_pListItem, FALSE);
            ShowWindowIf(&m_WebDlg, FALSE);
            v += 200;
            d += 200;
        }
    }
    PlaceWindow(m_pRealtimeItem, 0, 0, c, d);
    PlaceWindow(m_pBarChartItem, W - 500, 0, 300, (H - 200) / 2);
    PlaceWindow(m_pVolChartItem, W - 500, (H - 200) / 2, 300, v);
    PlaceWindow(m_pListItem, 0, H - 200, W - 216, 180);
}

void CMarketIndexRealtimePanel::BuildBottomTabs()
{
    CRect rc;
    GetClientRect(&rc);
    const int H = rc.Height();
    // Rebuilt on every size because the row hangs on the bottom edge; without the clear, each size
    // would append three more tabs.
    m_arrBottomTabs.clear();
    for (int i = 0; i < static_cast<int>(std::size(kBottomCaptions)); ++i)
        m_arrBottomTabs.push_back({RECT{80 * i, H - 20, 80 * i + 80, H}, kBottomCaptions[i]});
}

// Shows the contents of a tab but leaves m_nCurBottomTab to the caller. bNavigate matters for tab
// 2 only.
void CMarketIndexRealtimePanel::ShowBottomTab(int nTab, BOOL bNavigate)
{
    ShowListScrollBars(m_pListItem, nTab != 2);
    switch (nTab) {
    case 0:
    case 1:
        ShowWindowIf(&m_WebDlg, FALSE);
        if (m_pListItem) {
            const int nKind = nTab == 0 ? kListKindSectorIndices : kListKindMarketIndices;
            // Layout comes through here on every size, so the columns and category tabs are
            // rebuilt only when the kind really changes.
            if (m_pListItem->ListType != nKind) {
                m_pListItem->SetListKind(nKind);
                m_pListItem->SetupColumns(nKind);
                m_pListItem->BuildCategoryTabs();
            }
        }
        ShowWindowIf(m_pListItem, TRUE);
        break;
    case 2: {
        ShowWindowIf(m_pListItem, FALSE);
        if (bNavigate)
            NavigateBlockTrades();
        CRect rc;
        GetClientRect(&rc);
        // Layout places the list but not the browser, so its position is refreshed here.
        PlaceWindow(&m_WebDlg, 0, rc.Height() - 200, rc.Width() - 200, 180);
        ShowWindowIf(&m_WebDlg, TRUE);
        break;
    }
    default:
        break;
    }
}

void CMarketIndexRealtimePanel::NavigateBlockTrades()
{
    // An address without a configured base names no page: the browser keeps what it shows.
    m_WebDlg.Navigate(StockPageUrl(GetStockWebAddr(L"GrailBlockTradeList"), L"StockNo", CString(m_stock.m_szCode)));
}

void CMarketIndexRealtimePanel::SetStock(stockkey_t key)
{
    // Comes first because NavigateBlockTrades reads the code from m_stock, not from key.
    CBaseRealtimePanel::SetStock(key);
    // Tests the chosen tab, not whether the strip is visible, so a folded strip still loads the
    // new stock's page. On other tabs nothing is loaded; the later click on tab 2 navigates.
    if (m_nCurBottomTab == 2 && key.m_szCode[0] != '\0' && ::IsWindow(m_WebDlg.GetSafeHwnd()))
        NavigateBlockTrades();
}

void CMarketIndexRealtimePanel::OnLButtonDown(UINT nFlags, CPoint point)
{
    const int nHit = HitBottomTab(m_arrBottomTabs, point);
    // A click on the current tab does not load its page again.
    if (nHit >= 0 && nHit != m_nCurBottomTab) {
        m_nCurBottomTab = nHit;
        ShowBottomTab(nHit, TRUE);
    }
    InvalidateBottomTabs(this, m_arrBottomTabs);
    CBaseRealtimePanel::OnLButtonDown(nFlags, point);
}

void CMarketIndexRealtimePanel::OnHide() { RunListRefresh(m_pListItem, FALSE); }
void CMarketIndexRealtimePanel::OnShow() { RunListRefresh(m_pListItem, TRUE); }

void CMarketIndexRealtimePanel::RedrawAll()
{
    RecolourChartViews(m_pBarChartItem, m_pDetailItem);
    if (m_pListItem)
        m_pListItem->RecolourCells();
    CPanel::RedrawAll();
}

void CMarketIndexRealtimePanel::OnDraw(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    const int W = rc.Width(), H = rc.Height();
    CMemDC dc(pDC);
    dc.FillSolidRect(&rc, GetColorFont()->m_clrRoles[CColorFont::clrBaseBK]);
    DrawBottomTabs(&dc, m_arrBottomTabs, m_nCurBottomTab);
    // The two lines bound the strip above and below its contents, at y 600 and 780 for a height of
    // 800, and stop where the detail column begins.
    DrawBorderLine(&dc, 0, H - 200, W - 200, H - 200);
    DrawBorderLine(&dc, 0, H - 20, W - 200, H - 20);
}

LRESULT CMarketIndexRealtimePanel::OnToKLine(WPARAM, LPARAM lParam)
{
    // lParam carries a pointer, so the sender's key must stay valid until this handler returns.
    ShowKLineViewOf(reinterpret_cast<const stockkey_t*>(lParam));
    return 0;
}

LRESULT CMarketIndexRealtimePanel::OnShowBaseInfo(WPARAM, LPARAM)
{
    // Zeroed, so the command carries nothing but the view id.
    viewcmd_t cmd{};
    cmd.nViewId = 3015; // the index panel's own basic-information page
    ShowViewInMain(&cmd);
    return 0;
}

LRESULT CMarketIndexRealtimePanel::OnToggleRight(WPARAM, LPARAM)
{
    // The handler does not flip the state itself; it applies and saves what the chart holds. Any
    // value other than 1 counts as folded, here as in Layout.
    Layout();
    if (m_pRealtimeItem)
        WritePanelShown(PANEL_SECTION_INDEX_REALTIME, PANEL_KEY_RIGHT, m_pRealtimeItem->m_realTime.m_nRightButtonState == 1);
    return 0;
}

LRESULT CMarketIndexRealtimePanel::OnToggleBottom(WPARAM, LPARAM)
{
    // Layout also brings back the current tab's contents when the strip unfolds.
    Layout();
    if (m_pRealtimeItem)
        WritePanelShown(PANEL_SECTION_INDEX_REALTIME, PANEL_KEY_BOTTOM, m_pRealtimeItem->m_realTime.m_nBottomButtonState == 1);
    return 0;
}
