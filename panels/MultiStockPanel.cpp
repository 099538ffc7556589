/*
 * Shows a group of stocks on one of two pages, realtime or K-line, each a thin panel filled by a
 * single item. OnViewCommand works out the page and where the stock comes from, then ShowPage
 * hides the pages, brings the wanted one up to date, shows it and tells the host. A page is made
 * when first shown; after that it is compared with m_stock and, for K-lines, m_nKLinePeriod, and
 * an unchanged page is not reloaded. m_bSelectStock carries the choice between changing one cell
 * and reloading the page from the command to the page methods.
 */
#include "panels/MultiStockPanel.h"

#include "core/StockHelpers.h"
#include "core/StockKey.h"
#include "core/StockProfile.h"
#include "core/ViewChange.h"
#include "core/ViewIds.h"
#include "core/ViewRecords.h"
#include "kline/MultiKLineItem.h"
#include "panels/PanelIds.h"
#include "panels/PanelViews.h"
#include "realtime/MultiRealTimeItem.h"

#include <cstring>

IMPLEMENT_DYNCREATE(CMultiRealTimePanel, CPanel)
IMPLEMENT_DYNCREATE(CMultiKLinePanel, CPanel)
IMPLEMENT_DYNCREATE(CMultiStockPanel, CPanel)

BEGIN_MESSAGE_MAP(CMultiRealTimePanel, CPanel)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CMultiKLinePanel, CPanel)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CMultiStockPanel, CPanel)
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {

constexpr int VIEW_MULTI_REALTIME = 3051;
constexpr int VIEW_MULTI_KLINE = 3052;
constexpr UINT IDC_MULTI_REALTIME = 337;
constexpr UINT IDC_MULTI_KLINE = 338;

stockkey_t KeyOf(const viewcmd_t& cmd) { return MakeStockKey(cmd.dwMarket, cmd.szCode); }

bool SameKey(const stockkey_t& a, const stockkey_t& b)
{
    // The comparison stops at the size of the array, so a code that fills it without a terminator
    // is not read past its end.
    return a.m_dwMarket == b.m_dwMarket && std::strncmp(a.m_szCode, b.m_szCode, sizeof a.m_szCode) == 0;
}

// The page's stock, or an empty key.
stockkey_t StockOfPage(const CPanel* pPage)
{
    stockkey_t key{};
    pPage->GetStockKey(&key);
    return key;
}

// Tells which page a plain VIEW_MULTISTOCK request opens: coming from one of these views it is the
// K-line page, from any other the realtime page.
bool IsKLinePageView(int nViewId) { return nViewId == 3012 || nViewId == 3024 || nViewId == VIEW_STOCK_KLINE; }

} // namespace

// ---- the pages ----

void CMultiRealTimePanel::SetViewId(int nViewId) { m_nViewId = nViewId ? nViewId : VIEW_MULTI_REALTIME; }

void CMultiRealTimePanel::OnViewCommand(viewcmd_t* pCmd)
{
    if (pCmd && pCmd->nKind == 1)
        SetStock(KeyOf(*pCmd));
}

int CMultiRealTimePanel::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CPanel::OnCreate(lpCreateStruct) == -1)
        return -1;
    CRect rc;
    GetClientRect(&rc);
    m_pItem = CreatePanelView<CMultiRealTimeItem>(this, RUNTIME_CLASS(CMultiRealTimeItem), IDC_MULTI_REALTIME, rc);
    // The page counts as created even when its item could not be made, so ShowRealtimePage and
    // ShowKLinePage test m_pItem before using it.
    if (m_pItem)
        AddItem(m_pItem);
    return 0;
}

void CMultiRealTimePanel::OnSize(UINT nType, int cx, int cy)
{
    CPanel::OnSize(nType, cx, cy);
    PlaceWindow(m_pItem, 0, 0, cx, cy);
}

BOOL CMultiRealTimePanel::OnEraseBkgnd(CDC*) { return TRUE; }
// Nothing to paint: OnSize stretches the item over the whole client area.
void CMultiRealTimePanel::OnDraw(CDC*) {}

void CMultiKLinePanel::SetViewId(int nViewId)
{
    // An id of 0 keeps the present one, where the realtime page would go back to
    // VIEW_MULTI_REALTIME.
    if (nViewId != 0)
        m_nViewId = nViewId;
}

void CMultiKLinePanel::OnViewCommand(viewcmd_t* pCmd)
{
    if (pCmd && pCmd->nKind == 1)
        SetStock(KeyOf(*pCmd));
}

int CMultiKLinePanel::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CPanel::OnCreate(lpCreateStruct) == -1)
        return -1;
    CRect rc;
    GetClientRect(&rc);
    m_pItem = CreatePanelView<CMultiKLineItem>(this, RUNTIME_CLASS(CMultiKLineItem), IDC_MULTI_KLINE, rc);
    if (m_pItem)
        AddItem(m_pItem);
    return 0;
}

void CMultiKLinePanel::OnSize(UINT nType, int cx, int cy)
{
    CPanel::OnSize(nType, cx, cy);
    PlaceWindow(m_pItem, 0, 0, cx, cy);
}

BOOL CMultiKLinePanel::OnEraseBkgnd(CDC*) { return TRUE; }
void CMultiKLinePanel::OnDraw(CDC*) {}

// ---- the panel ----

CMultiStockPanel::CMultiStockPanel() { m_bHoldsItems = 0; }

void CMultiStockPanel::SetViewId(int nViewId) { m_nViewId = nViewId ? nViewId : VIEW_MULTISTOCK; }

void CMultiStockPanel::OnViewCommand(viewcmd_t* pCmd)
{
    if (!pCmd)
        return;
    CStockProfile* pProfile = GetStockProfile();
    int nTarget = pCmd->nViewId;
    // The generic id is replaced by a real page before anything else: with 3012 as the current
    // view the target becomes 3052.
    if (nTarget == VIEW_MULTISTOCK)
        nTarget = IsKLinePageView(pProfile->m_nCurViewId) ? VIEW_MULTI_KLINE : VIEW_MULTI_REALTIME;
    // An id that belongs to neither page ends the command here, before the stock or the page is
    // touched.
    if (nTarget != VIEW_MULTI_REALTIME && nTarget != VIEW_MULTI_KLINE)
        return;
    // Read before ShowPage runs, so it tells whether a multi-stock view was current when the
    // command came.
    const bool bShowing = pProfile->m_nCurViewId == VIEW_MULTI_REALTIME || pProfile->m_nCurViewId == VIEW_MULTI_KLINE;
    if (pCmd->nKind == 1 && bShowing) {
        SetStock(KeyOf(*pCmd));
        // A request without a code names no stock: the cells stay as they are.
        m_bSelectStock = pCmd->szCode[0] != '\0' ? 1 : 0;
    } else if (pCmd->nKind == 2) {
        // F8 in any letter case moves to the next period, but only while the K-line view is the
        // current one. Other command texts change nothing and go on to ShowPage.
        if (CString(pCmd->szCmd).CompareNoCase(L"F8") == 0 && m_pKLinePage && m_pKLinePage->m_pItem &&
            pProfile->m_nCurViewId == VIEW_MULTI_KLINE)
            m_pKLinePage->m_pItem->NextPeriod();
    } else {
        // Also reached by a stock command that arrives from another view. The stock is then the
        // one the profile remembers, not the one in the command.
        stockkey_t key{};
        BOOL bFound = FALSE;
        if (nTarget == VIEW_MULTI_REALTIME) {
            bFound = pProfile->GetCurrentStock(key);
        } else {
            // Starts from the present period, and the member is overwritten only when the profile
            // has a K-line to report.
            int nPeriod = m_nKLinePeriod;
            bFound = pProfile->GetLastKLine(key, nPeriod);
            if (bFound)
                m_nKLinePeriod = nPeriod;
        }
        if (bFound)
            SetStock(key);
    }
    ShowPage(nTarget);
}

void CMultiStockPanel::ShowPage(int nViewId)
{
    if (nViewId != VIEW_MULTI_REALTIME && nViewId != VIEW_MULTI_KLINE)
        return;
    // The page is updated between hiding and showing, so the reload is not seen on screen.
    for (CPanel* pPage : GetSubPanels())
        pPage->ShowWindow(SW_HIDE);
    if (nViewId == VIEW_MULTI_REALTIME)
        ShowRealtimePage();
    else
        ShowKLinePage();
    CPanel* pPage = nViewId == VIEW_MULTI_REALTIME ? static_cast<CPanel*>(m_pRealtimePage) : m_pKLinePage;
    if (pPage) {
        CRect rc;
        GetClientRect(&rc);
        PlaceWindow(pPage, 0, 0, rc.Width(), rc.Height());
        pPage->ShowWindow(SW_SHOW);
        // Done after the page is visible, since Windows gives no useful focus to a hidden window.
        HandKeyboardTo(pPage);
    }
    // The panel takes the id of the page, so it no longer carries the generic VIEW_MULTISTOCK.
    SetViewId(nViewId);
    // The multi-stock views tell the host of no stock of their own.
    NotifyViewChanged(nullptr, nViewId);
}

void CMultiStockPanel::ShowRealtimePage()
{
    if (!m_pRealtimePage) {
        m_pRealtimePage = static_cast<CMultiRealTimePanel*>(
            CreateSubPanel(this, RUNTIME_CLASS(CMultiRealTimePanel), IDC_FIRST_PAGE, CRect(0, 0, 0, 0)));
        if (!m_pRealtimePage)
            return;
        m_pRealtimePage->SetViewId(VIEW_MULTI_REALTIME);
        // The stock is set before the items load, as it is on every reload below.
        m_pRealtimePage->SetStock(m_stock);
        m_pRealtimePage->ReloadItems();
        AddSubPanel(m_pRealtimePage);
    }
    // A page just made already has m_stock and leaves here, as does one whose stock has not
    // changed.
    if (SameKey(StockOfPage(m_pRealtimePage), m_stock))
        return;
    if (m_pRealtimePage->m_pItem && m_bSelectStock) {
        // Only the selected cell changes: it ends the pushes of the stock it replaces itself,
        // while the other eight cells keep theirs.
        m_pRealtimePage->SetStock(m_stock);
        m_pRealtimePage->m_pItem->SetSelectedStock(m_stock);
        m_bSelectStock = 0;
        return;
    }
    // The items are stopped while they still have their old stocks; only then does the new stock
    // go in and the page reload.
    m_pRealtimePage->StopItems();
    m_pRealtimePage->SetStock(m_stock);
    m_pRealtimePage->ReloadItems();
}

void CMultiStockPanel::ShowKLinePage()
{
    if (!m_pKLinePage) {
        m_pKLinePage = static_cast<CMultiKLinePanel*>(
            CreateSubPanel(this, RUNTIME_CLASS(CMultiKLinePanel), IDC_FIRST_PAGE, CRect(0, 0, 0, 0)));
        if (!m_pKLinePage)
            return;
        m_pKLinePage->SetStock(m_stock);
        m_pKLinePage->SetViewId(VIEW_MULTI_KLINE);
        // Both periods are set alike, so the comparison below sees the new page as loaded and does
        // not load it twice.
        if (m_pKLinePage->m_pItem)
            m_pKLinePage->m_pItem->m_nPeriod = m_pKLinePage->m_pItem->m_nLoadedPeriod = m_nKLinePeriod;
        m_pKLinePage->ReloadItems();
        AddSubPanel(m_pKLinePage);
    }
    CMultiKLineItem* pItem = m_pKLinePage->m_pItem;
    // Stock and period must both match for the page to stay as it is; a new period alone is enough
    // for a reload.
    if (!pItem || (SameKey(StockOfPage(m_pKLinePage), m_stock) && pItem->m_nLoadedPeriod == m_nKLinePeriod))
        return;
    // Replaces the selected cell only, and the flag is used up by it. When just the period differs
    // this is passed over and the whole page reloads.
    if (m_bSelectStock && !SameKey(StockOfPage(m_pKLinePage), m_stock)) {
        m_pKLinePage->SetStock(m_stock);
        pItem->SetSelectedStock(m_stock);
        m_bSelectStock = 0;
        return;
    }
    m_pKLinePage->StopItems();
    m_pKLinePage->SetStock(m_stock);
    // m_nLoadedPeriod is what the next call compares with m_nKLinePeriod, so it has to be written
    // together with m_nPeriod.
    pItem->m_nPeriod = pItem->m_nLoadedPeriod = m_nKLinePeriod;
    m_pKLinePage->ReloadItems();
}

void CMultiStockPanel::Close()
{
    if (m_pRealtimePage)
        m_pRealtimePage->Close();
    if (m_pKLinePage)
        m_pKLinePage->Close();
    // Forgotten once closed, so a later ShowPage would make new pages instead of using the old
    // pointers.
    m_pRealtimePage = nullptr;
    m_pKLinePage = nullptr;
    CPanel::Close();
}

void CMultiStockPanel::OnSize(UINT nType, int cx, int cy)
{
    CPanel::OnSize(nType, cx, cy);
    // Hidden pages are sized as well; both always cover the full client area.
    for (CPanel* pPage : GetSubPanels())
        PlaceWindow(pPage, 0, 0, cx, cy);
}

BOOL CMultiStockPanel::OnEraseBkgnd(CDC*) { return TRUE; }
void CMultiStockPanel::OnDraw(CDC*) {}
