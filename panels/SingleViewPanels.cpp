/*
 * Fills each panel with one child view and resizes that view with the panel. The tick-list and
 * price-table pages differ only in the display mode they pass to their shared base, which hands it
 * to the detail view during creation. The period panel takes its stock from the profile instead,
 * and reloads its view when that stock differs from the one shown.
 */
#include "panels/SingleViewPanels.h"

#include "core/StockProfile.h"
#include "core/ViewIds.h"
#include "core/ViewRecords.h"
#include "panels/PanelIds.h"
#include "panels/PanelViews.h"
#include "realtime/DetailItem.h"

IMPLEMENT_DYNAMIC(CFullDetailPanel, CPanel)
IMPLEMENT_DYNCREATE(CDealDataPanel, CFullDetailPanel)
IMPLEMENT_DYNCREATE(CPriceTablePanel, CFullDetailPanel)
IMPLEMENT_DYNCREATE(CPreiodKLinePanel, CPanel)

BEGIN_MESSAGE_MAP(CFullDetailPanel, CPanel)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CPreiodKLinePanel, CPanel)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CFullDetailPanel::CFullDetailPanel(int nDisplayMode) : m_nDisplayMode(nDisplayMode) {}
CDealDataPanel::CDealDataPanel() : CFullDetailPanel(DETAIL_MODE_TICKS) {}
CPriceTablePanel::CPriceTablePanel() : CFullDetailPanel(DETAIL_MODE_PRICES) {}

void CFullDetailPanel::SetViewId(int nViewId)
{
    if (nViewId != 0)
        m_nViewId = nViewId;
}

void CFullDetailPanel::OnViewCommand(viewcmd_t* pCmd)
{
    if (pCmd && pCmd->nKind == 1)
        CPanel::SetStock(MakeStockKey(pCmd->dwMarket, pCmd->szCode));
}

void CFullDetailPanel::OnShow()
{
    // Focus is given only when the view exists and has a window, as a page may be shown after its
    // view could not be made.
    if (m_pDetailItem && m_pDetailItem->GetSafeHwnd())
        m_pDetailItem->SetFocus();
}

int CFullDetailPanel::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CPanel::OnCreate(lpCreateStruct) == -1)
        return -1;
    CRect rc;
    GetClientRect(&rc);
    const int nMode = m_nDisplayMode;
    m_pDetailItem = CreatePanelView<CDetailItem>(this, RUNTIME_CLASS(CDetailItem), IDC_PAGE_FULL_DETAIL, rc,
                                                 [nMode](CDetailItem* p) {
                                                     // The mode goes into the painter through the
                                                     // initialiser, so one view class serves both pages.
                                                     p->m_painter.m_nDisplayMode = nMode;
                                                     p->m_painter.m_nPage = DETAIL_PAGE_NONE;
                                                     p->m_painter.m_nDealTop = -1;
                                                     p->m_painter.m_nTickRows = -1;
                                                 });
    if (m_pDetailItem)
        AddItem(m_pDetailItem);
    return 0;
}

void CFullDetailPanel::OnSize(UINT nType, int cx, int cy)
{
    CPanel::OnSize(nType, cx, cy);
    PlaceWindow(m_pDetailItem, 0, 0, cx, cy);
}

// Erasing is reported as done without painting, because the child view is sized to the full client
// area and draws it.
BOOL CFullDetailPanel::OnEraseBkgnd(CDC*) { return TRUE; }
void CFullDetailPanel::OnDraw(CDC*) {}

CPreiodKLinePanel::CPreiodKLinePanel() = default;

// Here 0 selects the panel's own view id, whereas the detail pages keep their present id on 0.
void CPreiodKLinePanel::SetViewId(int nViewId) { m_nViewId = nViewId ? nViewId : VIEW_PERIOD_KLINE; }

void CPreiodKLinePanel::OnViewCommand(viewcmd_t* pCmd)
{
    if (!pCmd)
        return;
    CStockProfile* pProfile = GetStockProfile();
    // A command without a code names no stock: the current one stays.
    if (pCmd->nKind == 1 && pCmd->szCode[0] != '\0')
        pProfile->SetCurrentStock(MakeStockKey(pCmd->dwMarket, pCmd->szCode));
    // The profile has already taken the new stock at this point, so the change holds even when
    // there is no view to update.
    stockkey_t current{};
    if (!pProfile->GetCurrentStock(current) || !m_pItem)
        return;
    stockkey_t shown{};
    // Skipping the stock already shown saves a reload on repeated commands. If the view reports no
    // key, the test fails and the load goes ahead.
    if (m_pItem->GetStockKey(&shown) && IsSameStock(shown.m_dwMarket, shown.m_szCode, current))
        return;
    // The order matters: the items stop while they still hold the old stock, then take the new
    // key, and only then does the view reload.
    StopItems();
    SetStock(current);
    m_pItem->Reload();
}

int CPreiodKLinePanel::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CPanel::OnCreate(lpCreateStruct) == -1)
        return -1;
    CRect rc;
    GetClientRect(&rc);
    // The class is looked up by name at run time, so the view is held here as a plain CItem.
    m_pItem = CreatePanelItem(this, FindViewClass("CPreiodKLineItem", "the nine-period panel"), IDC_PAGE_PERIOD_KLINE, rc);
    if (m_pItem) {
        AddItem(m_pItem);
        m_pItem->Reload();
    }
    return 0;
}

void CPreiodKLinePanel::OnSize(UINT nType, int cx, int cy)
{
    CPanel::OnSize(nType, cx, cy);
    PlaceWindow(m_pItem, 0, 0, cx, cy);
}

BOOL CPreiodKLinePanel::OnEraseBkgnd(CDC*) { return TRUE; }
void CPreiodKLinePanel::OnDraw(CDC*) {}
