/*
 * Runs a set of pages from a table, with SwitchPage as the one way to a visible page: tab clicks,
 * view ids, stock steps and creation all end there. The panel's m_stock is the stock that counts;
 * a page is brought up to it when it is shown, not when it changes. m_pPages keeps the pages made
 * so far by table row, and m_pCurPage is NULL while the current tab has no page. PageUp and
 * PageDown only start a timer, and OnTimer makes the step.
 */
#include "panels/TabPagePanel.h"

#include "core/ChartDraw.h"
#include "core/ColorFont.h"
#include "core/StockProfile.h"
#include "core/TrellisApp.h"
#include "core/TrellisDlg.h"
#include "core/ViewChange.h"
#include "outside/quickpick/Quickpick.h"
#include "panels/BottomTabs.h"
#include "panels/PanelIds.h"
#include "panels/PanelViews.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CTabPagePanel, CPanel)

BEGIN_MESSAGE_MAP(CTabPagePanel, CPanel)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_NOTIFY(TABN_SELECTED, IDC_TAB_CTRL, OnTabSelected)
    ON_WM_KEYDOWN()
    ON_WM_TIMER()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {

constexpr LPCWSTR kNewsStationTitle = L"股市情报站";

bool SameStock(const stockkey_t& a, const stockkey_t& b)
{
    return IsSameStock(a.m_dwMarket, a.m_szCode, b) != FALSE;
}

} // namespace

// The span refers to the caller's table without copying it, so the table must outlive the panel.
CTabPagePanel::CTabPagePanel(std::span<const tabpage_t> pages, const stockkey_t& startStock)
    : m_pages(pages), m_startStock(startStock)
{
    // Every table row gets a slot, also the news-station tab and pages without a caption, so one
    // tab number indexes both the table and the slots.
    m_pPages.assign(pages.size(), nullptr);
    // The broadcasts of the base (redraw, mode, refresh) go to the pages.
    m_bHoldsItems = 0;
}

CTabPagePanel::~CTabPagePanel() = default;

void CTabPagePanel::PreparePage(int, CPanel*) {}
void CTabPagePanel::OnPageSwitched(int, CPanel*) {}

int CTabPagePanel::TabOfView(int nViewId) const
{
    // Rows without a class are passed over, so the news-station tab is not found by its view id.
    // With equal ids the first row wins.
    for (std::size_t i = 0; i < m_pages.size(); ++i)
        if (m_pages[i].szClass && m_pages[i].nViewId == nViewId)
            return static_cast<int>(i);
    return -1;
}

CPanel* CTabPagePanel::GetPage(int nTab) const
{
    if (nTab < 0 || nTab >= static_cast<int>(m_pPages.size()))
        return nullptr;
    return m_pPages[static_cast<std::size_t>(nTab)];
}

int CTabPagePanel::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CPanel::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The strip starts with an empty rectangle; OnSize gives it its place.
    m_TabCtrl.Create(L"CCustomTabCtrl", L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, IDC_TAB_CTRL);
    m_TabCtrl.SetControlFont(&GetColorFont()->m_lfNormal[CColorFont::lfTabCrlVer], TRUE);
    // Pages without a caption are opened by their view id only and have no tab; they come last.
    for (std::size_t i = 0; i < m_pages.size(); ++i)
        if (m_pages[i].szText)
            m_TabCtrl.InsertItem(static_cast<int>(i), m_pages[i].szText);
    m_TabCtrl.AddStyle(TABSTYLE_TOP | TABSTYLE_VERTICAL);
    m_TabCtrl.AddStyle(TABSTYLE_AUTOHIDEBUTTONS);
    m_TabCtrl.AddStyle(TABSTYLE_EQUALWIDTH);
    // The stock must be set before SwitchPage, because the first page is made there and takes
    // m_stock.
    SetStock(m_startStock);
    m_nCurTab = 0;
    m_TabCtrl.SetCurSel(0, FALSE, FALSE);
    SwitchPage(0);
    return 0;
}

void CTabPagePanel::PlacePage(CPanel* pPage)
{
    CRect rc;
    GetClientRect(&rc);
    // A client area 800 wide puts the page at x 21 with a width of 779.
    PlaceWindow(pPage, rc.left + TAB_STRIP_WIDTH + 1, rc.top, rc.Width() - TAB_STRIP_WIDTH - 1, rc.Height());
}

void CTabPagePanel::OnSize(UINT nType, int cx, int cy)
{
    CPanel::OnSize(nType, cx, cy);
    CRect rc;
    GetClientRect(&rc);
    PlaceWindow(&m_TabCtrl, 0, 0, TAB_STRIP_WIDTH, rc.bottom);
    // Hidden pages are resized along with the visible one.
    for (CPanel* pPage : GetSubPanels())
        PlacePage(pPage);
}

// Answering TRUE keeps Windows from erasing the background, which would flicker under the strip
// and the page; OnDraw fills the page area itself when there is no page.
BOOL CTabPagePanel::OnEraseBkgnd(CDC*) { return TRUE; }

void CTabPagePanel::OnDraw(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    DrawBorderLine(pDC, TAB_STRIP_WIDTH, 0, TAB_STRIP_WIDTH, rc.bottom);
    // A page whose class is not linked in leaves its place empty.
    if (!m_pCurPage)
        pDC->FillSolidRect(rc.left + TAB_STRIP_WIDTH + 1, rc.top, rc.Width() - TAB_STRIP_WIDTH - 1, rc.Height(),
                           GetColorFont()->m_clrRoles[CColorFont::clrBaseBK]);
}

void CTabPagePanel::OnTabSelected(NMHDR* pNotify, LRESULT* pResult)
{
    const auto* pTab = reinterpret_cast<const tabnotify_t*>(pNotify);
    if (pTab && pTab->nItem >= 0)
        SwitchPage(pTab->nItem);
    if (pResult)
        *pResult = 0;
}

CPanel* CTabPagePanel::CreatePage(int nTab)
{
    const tabpage_t& tab = m_pages[static_cast<std::size_t>(nTab)];
    // PreparePage runs from the callback, while the page exists but has no window yet. If no page
    // can be made, the slot stays NULL and the next switch to this tab tries again.
    CPanel* pPage = CreateSubPanel(this, FindViewClass(tab.szClass, "a tab panel"), tab.nCtrlId, CRect(0, 0, 0, 0),
                                   [&](CPanel* p) { PreparePage(nTab, p); });
    if (!pPage)
        return nullptr;
    // The view id and the stock go in before ReloadItems, so the items load for the right stock at
    // once.
    pPage->SetViewId(tab.nViewId);
    pPage->SetStock(m_stock);
    pPage->ReloadItems();
    AddSubPanel(pPage);
    m_pPages[static_cast<std::size_t>(nTab)] = pPage;
    AddViewHistory(tab.nViewId, &m_stock);
    return pPage;
}

void CTabPagePanel::SwitchPage(int nTab)
{
    if (nTab < 0 || nTab >= static_cast<int>(m_pages.size()))
        return;
    const tabpage_t& tab = m_pages[static_cast<std::size_t>(nTab)];
    // The news station opens outside the panel, so this returns before the current page is hidden
    // or the tab number changes.
    if (!tab.szClass) {
        if (CtrellisDlg* pDlg = GetExistingMainDlg()) {
            pDlg->ShowNewsStation(-1);
            pDlg->SetNewsStationTitle(kNewsStationTitle);
        }
        return;
    }
    // This also runs when the same tab is asked for again, as after a stock step: the page gets
    // OnHide now and OnShow at the end.
    if (m_pCurPage) {
        m_pCurPage->OnHide();
        m_pCurPage->ShowWindow(SW_HIDE);
    }
    m_nCurTab = nTab;
    CPanel* pPage = m_pPages[static_cast<std::size_t>(nTab)];
    if (!pPage)
        pPage = CreatePage(nTab);
    // The current page may become NULL here. The view id is still set and the host still told, and
    // OnDraw then fills the empty place.
    m_pCurPage = pPage;
    SetViewId(tab.nViewId);
    NotifyViewChanged(&m_stock, tab.nViewId);
    if (!pPage)
        return; // its place stays empty (said once when the page was asked for)
    OnPageSwitched(nTab, pPage);
    stockkey_t pageStock{};
    // A page that names no stock counts as out of date. A page just made already has m_stock, so
    // it is not loaded a second time if it reports that stock.
    if (!pPage->GetStockKey(&pageStock) || !SameStock(pageStock, m_stock)) {
        // The items are stopped before the stock changes under them, then loaded again for the new
        // one.
        pPage->StopItems();
        pPage->SetStock(m_stock);
        pPage->ReloadItems();
        // Reloading a kept page enters the history only while m_bRecordHistory is set; CreatePage
        // makes its entry without that test.
        if (GetTrellisApp()->m_bRecordHistory)
            AddViewHistory(tab.nViewId, &m_stock);
    }
    if (m_bPassModeToPages)
        pPage->SetMode(m_nMode);
    // The page is placed while still hidden, so it does not appear first at an old position.
    PlacePage(pPage);
    pPage->ShowWindow(SW_SHOW);
    HandKeyboardTo(pPage);
    pPage->OnShow();
}

void CTabPagePanel::ShowTabOfView(int nViewId)
{
    const int nTab = TabOfView(nViewId);
    if (nTab >= 0)
        m_nCurTab = nTab;
    // An unknown view id leaves the current tab, which is then shown again with the present stock.
    // Without a current tab nothing happens.
    if (m_nCurTab != -1) {
        m_TabCtrl.SetCurSel(m_nCurTab, FALSE, FALSE);
        SwitchPage(m_nCurTab);
    }
}

void CTabPagePanel::OnHide()
{
    // A step asked for just before the panel went is dropped: a hidden panel changes no stock.
    KillTimer(IDT_PAGE_PREV);
    KillTimer(IDT_PAGE_NEXT);
    if (m_pCurPage)
        m_pCurPage->OnHide();
}

void CTabPagePanel::OnShow()
{
    if (m_pCurPage)
        m_pCurPage->OnShow();
}

void CTabPagePanel::Close()
{
    // Each page leaves the sub-panel list as its window goes.
    const std::vector<CPanel*> pages = GetSubPanels();
    // The slots and the current page are cleared before any page closes, so calls arriving
    // meanwhile find no page. The loop runs over a copy of the list because the pages remove
    // themselves from the original.
    std::fill(m_pPages.begin(), m_pPages.end(), nullptr);
    m_pCurPage = nullptr;
    for (CPanel* pPage : pages)
        pPage->Close();
    CPanel::Close();
}

BOOL CTabPagePanel::PreTranslateMessage(MSG* pMsg)
{
    // The key is sent to the panel ahead of the child that has the focus. FALSE then lets the
    // message go on to its normal dispatch, so the child receives it too.
    if (pMsg && pMsg->message == WM_KEYDOWN && m_hWnd && (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd))) {
        SendMessage(WM_KEYDOWN, pMsg->wParam, 0);
        return FALSE;
    }
    return CPanel::PreTranslateMessage(pMsg);
}

void CTabPagePanel::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (m_pCurPage && IsSteppingView(m_pCurPage->m_nViewId)) {
        if (nChar == VK_PRIOR) {
            // Restarting the timer makes a run of quick presses or a held key count as one step,
            // taken PAGE_STEP_DELAY_MS after the last press.
            KillTimer(IDT_PAGE_PREV);
            SetTimer(IDT_PAGE_PREV, PAGE_STEP_DELAY_MS, nullptr);
        } else if (nChar == VK_NEXT) {
            KillTimer(IDT_PAGE_NEXT);
            SetTimer(IDT_PAGE_NEXT, PAGE_STEP_DELAY_MS, nullptr);
        }
    }
    CPanel::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CTabPagePanel::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != IDT_PAGE_PREV && nIDEvent != IDT_PAGE_NEXT) {
        CPanel::OnTimer(nIDEvent);
        return;
    }
    // A window timer repeats until it is killed, and one key press must give one step.
    KillTimer(nIDEvent);
    stockkey_t next{};
    // With no stock to step to, the panel keeps its stock and its page.
    if (!FindSteppedStock(nIDEvent, &next))
        return;
    // The new stock is set first; SwitchPage then finds the page's stock differing from it and
    // reloads the page.
    m_stock = next;
    if (m_nCurTab == -1)
        return;
    m_TabCtrl.SetCurSel(m_nCurTab, FALSE, FALSE);
    CStockProfile* pProfile = GetStockProfile();
    // The flag is up only during the switch, so code called from it can tell a paging step from
    // other stock changes.
    pProfile->m_bPaging = 1;
    SwitchPage(m_nCurTab);
    pProfile->m_bPaging = 0;
}
