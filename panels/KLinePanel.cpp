/*
 * Builds a K-line page from a chart, a quote detail, two small charts and a web page, and relays
 * messages between them. OnCreate makes the views, and one that cannot be made leaves its pointer
 * null without failing the page; OnSize then places them. On a stock's page the middle column can
 * be folded: the chart holds the state of the toggle, and layout, saving and page loading all read
 * it there. m_webStock remembers whose shareholder page was loaded last, so that the same page is
 * not loaded twice in a row.
 */
#include "panels/KLinePanel.h"

#include "core/ColorFont.h"
#include "core/StockKey.h"
#include "core/StockProfile.h"
#include "core/StockWebAddr.h"
#include "core/TrellisDlg.h"
#include "core/ViewMessages.h"
#include "core/ViewRecords.h"
#include "kline/KLineCursor.h"
#include "kline/KLineItem.h"
#include "panels/PanelIds.h"
#include "panels/PanelSettings.h"
#include "panels/PanelViews.h"
#include "realtime/BarChartItem.h"
#include "realtime/DetailItem.h"
#include "panels/WebBrowserPanel.h"
#include "realtime/VolChartItem.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CKLinePanel, CPanel)

BEGIN_MESSAGE_MAP(CKLinePanel, CPanel)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(WM_KLINE_CURSOR_BAR, OnCursorBar)
    ON_MESSAGE(WM_KLINE_PERIOD_CHANGED, OnPeriodChanged)
    ON_MESSAGE(WM_KLINE_TO_REALTIME, OnToRealtime)
    ON_MESSAGE(WM_SHOW_BASEINFO, OnShowBaseInfo)
    ON_MESSAGE(WM_KLINE_TOGGLE_PANE, OnTogglePane)
END_MESSAGE_MAP()

CKLinePanel::CKLinePanel() = default;
CKLinePanel::~CKLinePanel() = default;

void CKLinePanel::SetViewId(int nViewId)
{
    if (nViewId != 0)
        m_nViewId = nViewId;
}

void CKLinePanel::OnViewCommand(viewcmd_t* pCmd)
{
    // Only kind 1 is handled; the command's view id plays no part here.
    if (pCmd && pCmd->nKind == 1)
        SetStock(MakeStockKey(pCmd->dwMarket, pCmd->szCode));
}

BOOL CKLinePanel::HasChart() const { return m_pKLineItem != nullptr; }
int CKLinePanel::GetPeriod() const { return m_pKLineItem ? m_pKLineItem->m_graph.m_nKType : 0; }

BOOL CKLinePanel::NextPeriod()
{
    if (!m_pKLineItem)
        return FALSE;
    m_pKLineItem->NextPeriod();
    return TRUE;
}

BOOL CKLinePanel::HasColumnToggle() const { return m_pKLineItem && m_pKLineItem->m_graph.m_bShowToggle; }
// Without a chart this answers TRUE, but LayoutRightColumn and LoadShareholderPage ask
// HasColumnToggle first, which is then FALSE.
BOOL CKLinePanel::IsColumnShown() const { return !m_pKLineItem || m_pKLineItem->m_graph.m_bToggleState; }

int CKLinePanel::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CPanel::OnCreate(lpCreateStruct) == -1)
        return -1;
    CRect rc;
    GetClientRect(&rc);
    const BOOL bPeriodBox = m_nPageKind == PAGE_KIND_STOCK || m_nPageKind == PAGE_KIND_INDEX;
    m_pKLineItem = CreatePanelView<CKLineItem>(this, RUNTIME_CLASS(CKLineItem), IDC_PAGE_KLINE, rc,
                                               [bPeriodBox](CKLineItem* p) { p->m_graph.m_bShowPeriodBox = bPeriodBox; });
    if (m_pKLineItem)
        AddItem(m_pKLineItem);
    if ((m_pDetailItem = CreatePanelView<CDetailItem>(this, RUNTIME_CLASS(CDetailItem), IDC_PAGE_DETAIL, rc,
                                                      [](CDetailItem* p) { p->m_bChipTab = 1; })))
        AddItem(m_pDetailItem);
    if ((m_pBarChartItem = CreatePanelView<CBarChartItem>(this, RUNTIME_CLASS(CBarChartItem), IDC_PAGE_BAR_CHART, rc))) {
        m_pBarChartItem->Reload();
        AddItem(m_pBarChartItem);
    }
    if ((m_pVolChartItem = CreatePanelView<CVolChartItem>(this, RUNTIME_CLASS(CVolChartItem), IDC_PAGE_VOL_CHART, rc)))
        AddItem(m_pVolChartItem);
    m_pWebPanel = static_cast<CWebBrowserPanel*>(CreateSubPanel(this, RUNTIME_CLASS(CWebBrowserPanel), IDC_PAGE_WEB, rc));
    if (m_pWebPanel)
        m_pWebPanel->SetBaseUrl(GetStockWebAddr(L"TenCurrentShareHolder"));
    if (m_pKLineItem && m_nPageKind == PAGE_KIND_STOCK) {
        // Only a stock's page gets the toggle. Its state comes from the section and key that
        // OnTogglePane writes, so a column folded by the user is folded again when the page is
        // next made.
        m_pKLineItem->m_graph.m_bShowToggle = TRUE;
        m_pKLineItem->m_graph.m_bToggleState = ReadPanelShown(PANEL_SECTION_STOCK_KLINE, PANEL_KEY_RIGHT);
    }
    if (m_pKLineItem)
        m_pKLineItem->SetFocus();
    return 0;
}

void CKLinePanel::OnSize(UINT nType, int cx, int cy)
{
    CPanel::OnSize(nType, cx, cy);
    if (m_nPageKind == PAGE_KIND_STOCK) {
        LayoutRightColumn();
        return;
    }
    // Pages of other kinds have no middle column: on a page 1000 wide the chart takes 0 to 800 and
    // the detail 800 to 1000.
    PlaceWindow(m_pKLineItem, 0, 0, cx - 200, cy);
    PlaceWindow(m_pDetailItem, cx - 200, 0, 200, cy);
}

namespace {

// The narrowest K-line chart the page makes room for before it folds its middle column.
constexpr int kMinChartWidth = 240;

} // namespace

void CKLinePanel::LayoutRightColumn()
{
    CRect rc;
    GetClientRect(&rc);
    // With W 1000 and H 600, the detail starts at x 800 and the middle column at 500. In that
    // column the bars take y 0 to 150, the volume chart 150 to 300 and the web page 300 to 600,
    // which leaves the chart 500 wide.
    const int W = rc.Width(), H = rc.Height();
    PlaceWindow(m_pDetailItem, W - 200, 0, 200, H);
    PlaceWindow(m_pBarChartItem, W - 500, 0, 300, H / 4);
    PlaceWindow(m_pVolChartItem, W - 500, H / 4, 300, H / 4);
    PlaceWindow(m_pWebPanel, W - 500, H / 2, 300, H / 2);
    if (!HasColumnToggle())
        return;
    // The chart keeps a usable width: on a narrower page the column folds, whatever the toggle
    // says (the user's choice stays for a wider page).
    const BOOL bShown = IsColumnShown() && W - 500 >= kMinChartWidth;
    // A page 740 wide leaves the chart exactly 240 and keeps the column; at 739 the column folds
    // and the chart grows to 539.
    ShowWindowIf(m_pBarChartItem, bShown);
    ShowWindowIf(m_pVolChartItem, bShown);
    ShowWindowIf(m_pWebPanel, bShown);
    // On a page narrower than the detail column the difference is negative, so the width is held
    // at 0.
    PlaceWindow(m_pKLineItem, 0, 0, std::max(bShown ? W - 500 : W - 200, 0), H);
}

BOOL CKLinePanel::OnEraseBkgnd(CDC*) { return TRUE; }
// The views cover the page; what shows between them (the place of a view that is missing or
// folded away) is the background.
void CKLinePanel::OnDraw(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    pDC->FillSolidRect(&rc, GetColorFont()->m_clrRoles[CColorFont::clrBaseBK]);
}

void CKLinePanel::SetStock(stockkey_t key)
{
    CPanel::SetStock(key);
    // The shareholder page loads only while its column is shown; a folded column loads it when
    // it is shown again.
    if (key.m_szCode[0] != '\0')
        LoadShareholderPage();
}

void CKLinePanel::LoadShareholderPage()
{
    // IsColumnShown reads the toggle, not the fold made for a narrow page, so a page too narrow
    // for the column still loads. The comparison with m_webStock makes repeated calls for one
    // stock harmless, which lets SetStock and OnTogglePane both call this freely.
    if (!m_pWebPanel || !HasColumnToggle() || !IsColumnShown() || m_stock.m_szCode[0] == '\0' ||
        IsSameStockKey(&m_webStock, m_stock))
        return;
    m_webStock = m_stock;
    // The key goes in before BuildUrl, which takes no argument and works from what the panel
    // holds.
    m_pWebPanel->SetStockKey(m_stock);
    m_pWebPanel->Browser().Navigate(m_pWebPanel->BuildUrl());
}

void CKLinePanel::OnShow()
{
    if (!m_pKLineItem)
        return;
    CStockGraph& graph = m_pKLineItem->m_graph;
    graph.ResetView();
    graph.m_nSelFirst = graph.m_nSelLast = -1;
    graph.m_bRelayout = TRUE;
}

void CKLinePanel::RedrawAll()
{
    RecolourChartViews(m_pBarChartItem, nullptr);
    CPanel::RedrawAll();
}

LRESULT CKLinePanel::OnCursorBar(WPARAM, LPARAM lParam)
{
    if (!m_pDetailItem)
        return 0;
    m_pDetailItem->SetKLineCursor(reinterpret_cast<const kline_cursor_t*>(lParam));
    m_pDetailItem->InvalidateRect(nullptr, TRUE);
    return 0;
}

LRESULT CKLinePanel::OnPeriodChanged(WPARAM, LPARAM)
{
    stockkey_t key{};
    // The period is stored under the stock that the chart itself reports, not under m_stock; a
    // chart that has no stock stores nothing.
    if (m_pKLineItem && m_pKLineItem->GetStockKey(&key))
        GetStockProfile()->SetLastKLine(key, GetPeriod());
    // The shareholder page takes the chart's stock, without loading.
    if (m_pWebPanel && m_pKLineItem && m_pKLineItem->GetStockKey(&key))
        m_pWebPanel->SetStockKey(key);
    return 0;
}

LRESULT CKLinePanel::OnToRealtime(WPARAM, LPARAM lParam)
{
    ShowRealtimeViewOf(reinterpret_cast<const stockkey_t*>(lParam));
    return 0;
}

LRESULT CKLinePanel::OnShowBaseInfo(WPARAM, LPARAM)
{
    // The basic information of the panel the page belongs to: an index page asks the index panel.
    viewcmd_t cmd{};
    cmd.nViewId = m_nPageKind == PAGE_KIND_STOCK ? 3035 : m_nPageKind == PAGE_KIND_INDEX ? 3015 : 0;
    ShowViewInMain(&cmd);
    return 0;
}

LRESULT CKLinePanel::OnTogglePane(WPARAM, LPARAM)
{
    // The chart has already changed its toggle state when this message arrives. The layout applies
    // the new state, the load catches up with a stock chosen while the column was folded, and the
    // state is then saved for a stock's page.
    LayoutRightColumn();
    LoadShareholderPage();
    if (m_nPageKind == PAGE_KIND_STOCK)
        WritePanelShown(PANEL_SECTION_STOCK_KLINE, PANEL_KEY_RIGHT, IsColumnShown());
    return 0;
}
