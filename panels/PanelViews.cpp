/*
 * Makes child views for panels from their run-time classes and gives the pages small helpers for
 * placing, showing and refreshing them and for opening a stock's full view. Items and sub-panels
 * come from one template, which hands over the panel's host objects and runs the caller's setup
 * before the window is made. The helpers that open a view turn a stock key into a command of kind
 * 1 for ShowViewInMain. Null windows and lists are skipped, so callers can pass views that were
 * never made.
 */
#include "panels/PanelViews.h"

#include "core/Item.h"
#include "core/Panel.h"
#include "core/StockClass.h"
#include "core/StockKey.h"
#include "core/TrellisDlg.h"
#include "core/ViewRecords.h"
#include "panels/ListItem.h"
#include "panels/PanelIds.h"
#include "realtime/BarChartItem.h"
#include "realtime/DetailItem.h"
#include "realtime/SLFairyDlg.h"

#include <cstring>

namespace {

template <class TView>
TView* MakeChild(CPanel* pPanel, CRuntimeClass* pClass, UINT nId, const RECT& rc, const std::function<void(TView*)>& setup)
{
    if (!pClass || !pPanel)
        return nullptr;
    CObject* pObject = pClass->CreateObject();
    auto* pView = dynamic_cast<TView*>(pObject);
    // The cast gives null both when no object was made and when it has another type; deleting
    // pObject covers both, since deleting null does nothing.
    if (!pView) {
        TRACE(L"panels: %hs makes no view a panel can hold\n", pClass->m_lpszClassName);
        delete pObject;
        return nullptr;
    }
    // Set before Create, because the view handles WM_CREATE inside that call and may need these
    // objects and the caller's settings there.
    pView->m_pCategoryMgr = pPanel->m_pCategoryMgr;
    pView->m_pDataRequest = pPanel->m_pDataRequest;
    if (setup)
        setup(pView);
    // A view whose window could not be made is deleted by its own destruction when the window
    // existed for a moment, so it is not touched again here.
    if (!pView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rc, pPanel, nId)) {
        TRACE(L"panels: the window of %hs could not be made\n", pClass->m_lpszClassName);
        return nullptr;
    }
    return pView;
}

} // namespace

CItem* CreatePanelItem(CPanel* pPanel, CRuntimeClass* pClass, UINT nId, const RECT& rc,
                       const std::function<void(CItem*)>& setup)
{
    return MakeChild<CItem>(pPanel, pClass, nId, rc, setup);
}

CPanel* CreateSubPanel(CPanel* pPanel, CRuntimeClass* pClass, UINT nId, const RECT& rc,
                       const std::function<void(CPanel*)>& setup)
{
    return MakeChild<CPanel>(pPanel, pClass, nId, rc, setup);
}

CRuntimeClass* FindViewClass(const char* szClass, const char* szPanel)
{
    CRuntimeClass* pClass = plat::FindRuntimeClass(szClass);
    if (!pClass)
        TRACE(L"panels: %hs leaves the place of %hs empty: that view is not linked in\n", szPanel, szClass);
    return pClass;
}

void PlaceWindow(CWnd* pWnd, int x, int y, int cx, int cy)
{
    if (pWnd && pWnd->GetSafeHwnd())
        pWnd->SetWindowPos(nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

void ShowWindowIf(CWnd* pWnd, BOOL bShow)
{
    if (pWnd && pWnd->GetSafeHwnd())
        pWnd->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

namespace {

void ShowViewOfKind(const stockkey_t* pKey, int nStockView, int nIndexView, int nPlateView)
{
    if (!pKey || pKey->m_szCode[0] == '\0')
        return;
    viewcmd_t cmd{};
    cmd.nKind = 1;
    // The sector market is tested first, then the index kind; a key that is neither counts as a
    // stock. An index key from ShowKLineViewOf thus gives 3012.
    cmd.nViewId = pKey->m_dwMarket == MARKET_CNBI ? nPlateView : GetIndexKind(*pKey) != 0 ? nIndexView : nStockView;
    // 0 stands for a kind that has no such page, as ShowBaseInfoViewOf passes for sectors.
    if (cmd.nViewId == 0)
        return;
    cmd.dwMarket = pKey->m_dwMarket;
    std::memcpy(cmd.szCode, pKey->m_szCode, sizeof pKey->m_szCode);
    ShowViewInMain(&cmd);
}

} // namespace

void ShowKLineViewOf(const stockkey_t* pKey) { ShowViewOfKind(pKey, 3032, 3012, 3024); }
void ShowRealtimeViewOf(const stockkey_t* pKey) { ShowViewOfKind(pKey, 3031, 3011, 3023); }
void ShowBaseInfoViewOf(const stockkey_t* pKey) { ShowViewOfKind(pKey, 3035, 3015, 0); }

void RunListRefresh(CItem* pList, BOOL bRun)
{
    if (!pList || !pList->GetSafeHwnd())
        return;
    if (bRun) {
        // SetTimer with an id already in use replaces that timer, so starting twice still leaves
        // one timer running.
        pList->SetTimer(IDT_LIST_REFRESH, LIST_REFRESH_MS, nullptr);
        if (auto* pStockList = dynamic_cast<CListItem*>(pList))
            pStockList->ResumeAfterHidden();
    } else
        pList->KillTimer(IDT_LIST_REFRESH);
}

void RecolourChartViews(CBarChartItem* pBarChart, CDetailItem* pDetail)
{
    if (pBarChart)
        pBarChart->RefreshBarColors();
    if (pDetail && pDetail->m_pSLFairyDlg)
        pDetail->m_pSLFairyDlg->RefreshColors();
}

void ShowListScrollBars(CListItem* pList, BOOL bShow)
{
    if (!pList)
        return;
    ShowWindowIf(&pList->m_HScroll, bShow);
    ShowWindowIf(&pList->m_VScroll, bShow);
}

CString StockPageUrl(const CString& strBase, LPCWSTR szParam, const CString& strValue)
{
    if (strBase.IsEmpty())
        return CString();
    CString strUrl = strBase;
    // A base of page?a=1 with CODE and 600000 becomes page?a=1&CODE=600000; a base of page becomes
    // page?CODE=600000.
    strUrl += strBase.Find(L'?') >= 0 ? L"&" : L"?";
    strUrl += szParam;
    strUrl += L"=";
    strUrl += strValue;
    return strUrl;
}
