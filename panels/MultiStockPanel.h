// The multi-stock views: nine consecutive stocks of the browse list side by side, as minute
// charts (view 3051) or K-line charts (3052); 3050 picks the kind of chart the user last looked
// at. CMultiStockPanel holds the two pages, made when first shown, decides which page shows and
// from which stock, and tells the host of the view shown. While a multi-stock view is showing, a
// stock request only replaces the selected cell.
#pragma once

#include "core/Panel.h"

class CMultiRealTimeItem;
class CMultiKLineItem;

// The page of nine minute charts.
class CMultiRealTimePanel : public CPanel {
    DECLARE_DYNCREATE(CMultiRealTimePanel)
public:
    // 0 gives 3051.
    void SetViewId(int nViewId) override;
    // Kind 1 sets the stock.
    void OnViewCommand(viewcmd_t* pCmd) override;
    void OnDraw(CDC* pDC) override;

    CMultiRealTimeItem* m_pItem = nullptr; // in the item list; NULL while its class is missing

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()
};

// The page of nine K-line charts.
class CMultiKLinePanel : public CPanel {
    DECLARE_DYNCREATE(CMultiKLinePanel)
public:
    // 0 keeps the id.
    void SetViewId(int nViewId) override;
    void OnViewCommand(viewcmd_t* pCmd) override;
    void OnDraw(CDC* pDC) override;

    CMultiKLineItem* m_pItem = nullptr;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()
};

class CMultiStockPanel : public CPanel {
    DECLARE_DYNCREATE(CMultiStockPanel)
public:
    CMultiStockPanel();
    // 0 gives 3050.
    void SetViewId(int nViewId) override;
    // Chooses the page (3050: the K-line page after a K-line view, else the minute page), its
    // stock (a stock request while a multi-stock view shows goes to the selected cell; otherwise
    // the profile's current stock, or its last K-line stock and period) and shows it; "F8" on the
    // K-line page moves every cell to the next period.
    void OnViewCommand(viewcmd_t* pCmd) override;
    // Closes both pages, then the panel.
    void Close() override;
    void OnDraw(CDC* pDC) override;

    // Shows the page of 3051 or 3052 with the panel's stock, reports it to the host and makes it
    // the profile's current view.
    void ShowPage(int nViewId);

    CMultiRealTimePanel* m_pRealtimePage = nullptr; // a page in the sub-panel list; NULL until shown
    CMultiKLinePanel* m_pKLinePage = nullptr;
    int m_bSelectStock = 0;  // the next show puts the panel's stock into the selected cell
    int m_nKLinePeriod = 5;  // period of the K-line page (day)

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

private:
    void ShowRealtimePage();
    void ShowKLinePage();
};
