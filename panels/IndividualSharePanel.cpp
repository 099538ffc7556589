/*
 * Two tab panels, one for a stock and one for a market index, each driven by a table of pages
 * handed to the base class. A command of kind 1 sets the stock and one of kind 2 with "F8" steps
 * the K-line period; unless the period was stepped, the command then shows the tab of its view.
 * Pages are told what they belong to in PreparePage, which goes by their type and not by the tab
 * number.
 */
#include "panels/IndividualSharePanel.h"

#include "core/StockClass.h"
#include "core/StockProfile.h"
#include "core/ViewIds.h"
#include "core/ViewRecords.h"
#include "panels/BasePanel.h"
#include "panels/KLinePanel.h"
#include "panels/PanelIds.h"
#include "panels/RealTimePanel.h"
#include "panels/SingleViewPanels.h"
#include "realtime/DetailItem.h"

#include <cstring>
#include <strings.h>

IMPLEMENT_DYNCREATE(CIndividualSharePanel, CTabPagePanel)
IMPLEMENT_DYNCREATE(CMarketIndexPanel, CTabPagePanel)

BEGIN_MESSAGE_MAP(CIndividualSharePanel, CTabPagePanel)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CMarketIndexPanel, CTabPagePanel)
END_MESSAGE_MAP()

namespace {

constexpr tabpage_t kStockPages[] = {
    {L"分时走势", VIEW_STOCK_REALTIME, "CRealTimePanel", IDC_FIRST_PAGE},
    {L"日线走势", VIEW_STOCK_KLINE, "CKLinePanel", IDC_FIRST_PAGE + 1},
    {L"分时成交", VIEW_STOCK_DEALS, "CDealDataPanel", IDC_FIRST_PAGE + 2},
    {L"分价表", 3034, "CPriceTablePanel", IDC_FIRST_PAGE + 3},
    {L"基本资料", 3035, "CBasePanel", IDC_FIRST_PAGE + 4},
    {L"股市情报站", 0, nullptr, 0},
};

constexpr tabpage_t kIndexPages[] = {
    {L"分时走势", VIEW_INDEX_REALTIME, "CMarketIndexRealtimePanel", IDC_FIRST_PAGE},
    {L"K线走势", VIEW_INDEX_KLINE, "CKLinePanel", IDC_FIRST_PAGE + 1},
    {L"分时成交", VIEW_INDEX_DEALS, "CDealDataPanel", IDC_FIRST_PAGE + 2},
    {L"分价表", 3014, "CPriceTablePanel", IDC_FIRST_PAGE + 3},
    {L"基本资料", 3015, "CBasePanel", IDC_FIRST_PAGE + 4},
    {L"股市情报站", 0, nullptr, 0},
};

// Positions in both page tables, so the K-line page must stay second and the tick page third in
// each. If a page moved, the casts on GetPage's result would fail, and F8 would no longer step the
// period.
constexpr int kTabKLine = 1;
constexpr int kTabDeals = 2;

stockkey_t KeyOf(const viewcmd_t& cmd) { return MakeStockKey(cmd.dwMarket, cmd.szCode); }

bool IsCommand(const viewcmd_t& cmd, const char* szText)
{
    // The command field may be filled to its last byte without a terminator, so it is copied into
    // a zeroed buffer one byte longer before it is compared, without regard to case.
    char text[sizeof cmd.szCmd + 1] = {};
    std::memcpy(text, cmd.szCmd, sizeof cmd.szCmd);
    return ::strcasecmp(text, szText) == 0;
}

// The tick page opens on the newest deals after a double click in a quote-detail tick list.
void ShowNewestDeals(CPanel* pDealsPage)
{
    auto* pPanel = dynamic_cast<CFullDetailPanel*>(pDealsPage);
    if (!pPanel || !pPanel->m_pDetailItem)
        return;
    pPanel->m_pDetailItem->m_painter.m_nDealTop = -1;
    pPanel->m_pDetailItem->m_painter.UpdatePageAnchor();
}

// "F8" on the K-line page cycles its period; FALSE when there is no K-line chart to cycle.
BOOL CycleKLinePeriod(CPanel* pKLinePage)
{
    auto* pPanel = dynamic_cast<CKLinePanel*>(pKLinePage);
    return pPanel && pPanel->NextPeriod();
}

} // namespace

CIndividualSharePanel::CIndividualSharePanel() : CTabPagePanel(kStockPages, *GetDefaultStockKey())
{
    m_bPassModeToPages = TRUE;
}

void CIndividualSharePanel::SetViewId(int nViewId) { m_nViewId = nViewId ? nViewId : VIEW_STOCK; }

void CIndividualSharePanel::PreparePage(int nTab, CPanel* pPage)
{
    // The kind has to be set before the page's window is made, because CKLinePanel::OnCreate reads
    // it to choose the period box and the column toggle.
    if (auto* pRealtime = dynamic_cast<CRealTimePanel*>(pPage))
        pRealtime->m_nPageKind = PAGE_KIND_STOCK;
    else if (auto* pKLine = dynamic_cast<CKLinePanel*>(pPage))
        pKLine->m_nPageKind = PAGE_KIND_STOCK;
    else if (auto* pBase = dynamic_cast<CBasePanel*>(pPage))
        pBase->m_pOwnerPanel = this;
    (void)nTab;
}

void CIndividualSharePanel::OnPageSwitched(int nTab, CPanel* pPage)
{
    if (nTab != kTabKLine)
        return;
    // Without a chart GetPeriod gives 0, which must not be stored as the stock's last period;
    // hence the HasChart test.
    if (auto* pKLine = dynamic_cast<CKLinePanel*>(pPage); pKLine && pKLine->HasChart())
        GetStockProfile()->SetLastKLine(m_stock, pKLine->GetPeriod());
}

void CIndividualSharePanel::OnViewCommand(viewcmd_t* pCmd)
{
    if (!pCmd)
        return;
    if (pCmd->nKind == 1) {
        const stockkey_t key = KeyOf(*pCmd);
        SetStock(key);
        // A command without a code names no stock: the current one stays.
        if (key.m_szCode[0] != '\0')
            GetStockProfile()->SetCurrentStock(key);
        if (IsCommand(*pCmd, "D2D_CHANGE"))
            ShowNewestDeals(GetPage(kTabDeals));
    } else if (pCmd->nKind == 2 && IsCommand(*pCmd, "F8")) {
        // F8 steps the period only while the K-line view is the one shown. From another view, or
        // without a chart, the command goes on and opens the tab of its own view.
        if (m_nViewId == VIEW_STOCK_KLINE && CycleKLinePeriod(GetPage(kTabKLine)))
            return;
    }
    ShowTabOfView(pCmd->nViewId);
}

BOOL CIndividualSharePanel::IsSteppingView(int nViewId) const
{
    return nViewId == VIEW_STOCK_REALTIME || nViewId == VIEW_STOCK_KLINE;
}

BOOL CIndividualSharePanel::FindSteppedStock(UINT_PTR nTimer, stockkey_t* pOut)
{
    CStockProfile* pProfile = GetStockProfile();
    // IDT_PAGE_PREV steps back and any other timer steps forward. When the profile has no such
    // stock, its current stock stays untouched.
    if (!(nTimer == IDT_PAGE_PREV ? pProfile->GetPrevStock(m_stock, *pOut) : pProfile->GetNextStock(m_stock, *pOut)))
        return FALSE;
    // The stock stepped to is shown next: the views that open on the current stock open on it.
    pProfile->SetCurrentStock(*pOut);
    return TRUE;
}

CMarketIndexPanel::CMarketIndexPanel() : CTabPagePanel(kIndexPages, *GetShIndexKey()) {}

void CMarketIndexPanel::SetViewId(int nViewId) { m_nViewId = nViewId ? nViewId : VIEW_INDEX; }

void CMarketIndexPanel::PreparePage(int nTab, CPanel* pPage)
{
    if (auto* pKLine = dynamic_cast<CKLinePanel*>(pPage))
        pKLine->m_nPageKind = PAGE_KIND_INDEX;
    else if (auto* pBase = dynamic_cast<CBasePanel*>(pPage))
        pBase->m_pOwnerPanel = this;
    (void)nTab;
}

void CMarketIndexPanel::OnViewCommand(viewcmd_t* pCmd)
{
    if (!pCmd)
        return;
    if (pCmd->nKind == 1) {
        const stockkey_t key = KeyOf(*pCmd);
        // Only the indices of the two exchanges are shown here; other stocks are ignored.
        if (GetIndexKind(key) != 0) {
            // Unlike the stock panel, this one leaves the profile's current stock alone.
            SetStock(key);
            if (IsCommand(*pCmd, "D2D_CHANGE"))
                ShowNewestDeals(GetPage(kTabDeals));
        }
    } else if (pCmd->nKind == 2 && IsCommand(*pCmd, "F8")) {
        if (m_nViewId == VIEW_INDEX_KLINE && CycleKLinePeriod(GetPage(kTabKLine)))
            return;
    }
    // Also reached when the key was not an index: the tab may change while the stock stays.
    ShowTabOfView(pCmd->nViewId);
}

BOOL CMarketIndexPanel::IsSteppingView(int nViewId) const
{
    return nViewId == VIEW_INDEX_REALTIME || nViewId == VIEW_INDEX_KLINE;
}

// Stepping forward and back both lead to the other index, so the timer's id is not needed.
BOOL CMarketIndexPanel::FindSteppedStock(UINT_PTR, stockkey_t* pOut) { return GetOtherMarketIndex(pOut, m_stock); }
