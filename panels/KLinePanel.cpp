#include "panels/KLinePanel.h"

#include "core/StockProfile.h"
#include "core/TrellisDlg.h"
#include "core/ViewMessages.h"
#include "core/ViewRecords.h"
#include "kline/KLineCursor.h"
#include "panels/PanelIds.h"
#include "panels/PanelSettings.h"
#include "panels/PanelViews.h"
#include "realtime/BarChartItem.h"
#include "realtime/DetailItem.h"
#include "realtime/VolChartItem.h"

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
    if (pCmd && pCmd->nKind == 1)
        SetStock(MakeStockKey(pCmd->dwMarket, pCmd->szCode));
}

BOOL CKLinePanel::HasChart() const { return m_pKLineItem != nullptr; }
int CKLinePanel::GetPeriod() const { return 0; }
BOOL CKLinePanel::NextPeriod() { return FALSE; }
BOOL CKLinePanel::HasColumnToggle() const { return FALSE; }
BOOL CKLinePanel::IsColumnShown() const { return TRUE; }

int CKLinePanel::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CPanel::OnCreate(lpCreateStruct) == -1)
        return -1;
    CRect rc;
    GetClientRect(&rc);
    m_pKLineItem = CreatePanelItem(this, FindViewClass("CKLineItem", "the K-line page"), IDC_PAGE_KLINE, rc);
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
    m_pWebPanel = CreateSubPanel(this, FindViewClass("CWebBrowserPanel", "the K-line page"), IDC_PAGE_WEB, rc);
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
    PlaceWindow(m_pKLineItem, 0, 0, cx - 200, cy);
    PlaceWindow(m_pDetailItem, cx - 200, 0, 200, cy);
}

void CKLinePanel::LayoutRightColumn()
{
    CRect rc;
    GetClientRect(&rc);
    const int W = rc.Width(), H = rc.Height();
    PlaceWindow(m_pDetailItem, W - 200, 0, 200, H);
    PlaceWindow(m_pBarChartItem, W - 500, 0, 300, H / 4);
    PlaceWindow(m_pVolChartItem, W - 500, H / 4, 300, H / 4);
    PlaceWindow(m_pWebPanel, W - 500, H / 2, 300, H / 2);
    if (!HasColumnToggle())
        return;
    const BOOL bShown = IsColumnShown();
    ShowWindowIf(m_pBarChartItem, bShown);
    ShowWindowIf(m_pVolChartItem, bShown);
    ShowWindowIf(m_pWebPanel, bShown);
    PlaceWindow(m_pKLineItem, 0, 0, bShown ? W - 500 : W - 200, H);
}

BOOL CKLinePanel::OnEraseBkgnd(CDC*) { return TRUE; }
void CKLinePanel::OnDraw(CDC*) {}

void CKLinePanel::SetStock(stockkey_t key)
{
    CPanel::SetStock(key);
}

void CKLinePanel::OnShow() {}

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
    if (m_pKLineItem && m_pKLineItem->GetStockKey(&key))
        GetStockProfile()->SetLastKLine(key, GetPeriod());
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
    LayoutRightColumn();
    if (m_nPageKind == PAGE_KIND_STOCK)
        WritePanelShown(PANEL_SECTION_STOCK_KLINE, PANEL_KEY_RIGHT, IsColumnShown());
    return 0;
}
