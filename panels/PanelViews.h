// Making the views and pages of a panel: each is created from its run-time class, takes the
// panel's host objects before its window exists, and becomes a visible child of the panel.
#pragma once

#include "platform/mfc.h"

#include <functional>

class CItem;
class CPanel;

// A view of the class as a child window of pPanel (WS_CHILD | WS_VISIBLE, rc, nId), given the
// panel's category manager and data-request object and then setup, before its window is made.
// It is not added to the panel's item list. NULL for a NULL class or one that makes no item, or
// when the window cannot be made.
CItem* CreatePanelItem(CPanel* pPanel, CRuntimeClass* pClass, UINT nId, const RECT& rc,
                       const std::function<void(CItem*)>& setup = {});
// The same for a sub-panel (a page or an embedded web panel).
CPanel* CreateSubPanel(CPanel* pPanel, CRuntimeClass* pClass, UINT nId, const RECT& rc,
                       const std::function<void(CPanel*)>& setup = {});

// The run-time class of that name, for a view that another part of the library provides; NULL,
// with one debug line saying that the panel's place for it stays empty, while it is not linked in.
CRuntimeClass* FindViewClass(const char* szClass, const char* szPanel);

// Typed form for a class this library builds itself.
template <class TView>
TView* CreatePanelView(CPanel* pPanel, CRuntimeClass* pClass, UINT nId, const RECT& rc,
                       const std::function<void(TView*)>& setup = {})
{
    CItem* pItem = CreatePanelItem(pPanel, pClass, nId, rc, [&](CItem* p) {
        if (setup)
            setup(static_cast<TView*>(p));
    });
    return static_cast<TView*>(pItem);
}

// Places a window without activating it; a NULL window or one without a window is skipped.
void PlaceWindow(CWnd* pWnd, int x, int y, int cx, int cy);
// Shows or hides a window; a NULL window or one without a window is skipped.
void ShowWindowIf(CWnd* pWnd, BOOL bShow);

struct stockkey_t;
// Asks the main dialog's panel manager for the K-line page of the stock's kind (a sector's 3024,
// an index's 3012, any other stock's 3032), with the stock; nothing for a NULL key.
void ShowKLineViewOf(const stockkey_t* pKey);
// The same for the minute-chart page (3023, 3011, 3031).
void ShowRealtimeViewOf(const stockkey_t* pKey);
// The same for the basic-information page of a stock (3035) or an index (3015); a sector has
// none, and nothing opens.
void ShowBaseInfoViewOf(const stockkey_t* pKey);

class CBarChartItem;
class CDetailItem;
// Starts (bRun) or stops the periodic refresh of a page's stock list, which the list runs on
// its own timer; a NULL list is skipped.
void RunListRefresh(CItem* pList, BOOL bRun);
// After a colour change: the fund-flow bars take the new colours and the detail's alert window
// its own; either may be NULL.
void RecolourChartViews(CBarChartItem* pBarChart, CDetailItem* pDetail);

class CListItem;
// Shows or hides the two skinned scroll bars of a page's stock list; a NULL list is skipped.
void ShowListScrollBars(CListItem* pList, BOOL bShow);

// The address of a web page of a stock: the base followed by "?" (or "&" when the base already
// has a query) and "PARAM=VALUE"; empty for an empty base, which names no page.
CString StockPageUrl(const CString& strBase, LPCWSTR szParam, const CString& strValue);
