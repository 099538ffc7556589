// CRealTimePanel: the minute-chart page of a stock (and of a sector in the plate monitor). The
// minute chart stands at the top left with the quote-detail column at the right; on a stock's
// page a 300-pixel column of fund-flow bars and buy and sell structure stands between them, and
// a 200-pixel strip along the bottom holds the related stocks or, by a row of own-drawn tabs,
// four web pages of the stock. The chart's two toggle buttons fold the column and the strip; the
// choice is kept in TechIndexConfig.ini.
#pragma once

#include "core/Panel.h"
#include "panels/BottomTabs.h"

class CBarChartItem;
class CDetailItem;
class CListItem;
class CRealtimeItem;
class CVolChartItem;
class CWebBrowserPanel;

class CRealTimePanel : public CPanel {
    DECLARE_DYNCREATE(CRealTimePanel)
public:
    CRealTimePanel();
    ~CRealTimePanel() override;

    void SetViewId(int nViewId) override;
    // Kind 1 sets the stock.
    void OnViewCommand(viewcmd_t* pCmd) override;
    // Every view takes the stock; the related list shows the stock's sectors, and a web tab in
    // front loads its page for the stock.
    void SetStock(stockkey_t key) override;
    // The related list stops or starts refreshing itself.
    void OnHide() override;
    void OnShow() override;
    // After a colour change: bar colours, the alert window and every view.
    void RedrawAll() override;
    void OnDraw(CDC* pDC) override;

    // Shows what a bottom tab holds in the strip; with bNavigate a web tab loads its page.
    void ShowBottomTab(int nTab, BOOL bNavigate);

    int m_nPageKind = 1; // 1 a stock's page, 2 a sector's page of the plate monitor; set before the window
    CRealtimeItem* m_pRealtimeItem = nullptr;
    CDetailItem* m_pDetailItem = nullptr;
    CBarChartItem* m_pBarChartItem = nullptr;
    CVolChartItem* m_pVolChartItem = nullptr;
    CListItem* m_pListItem = nullptr;
    CWebBrowserPanel* m_pAnalysePage = nullptr; // tab 4
    CWebBrowserPanel* m_pWebPanel = nullptr;    // tabs 1 to 3
    int m_nCurBottomTab = 0;
    BottomTabRow m_arrBottomTabs;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg LRESULT OnToKLine(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnShowBaseInfo(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnToggleRight(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnToggleBottom(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void Layout();
    void BuildBottomTabs();
    // Gives the web page of a tab (1 to 4) its address and the panel's stock; with bNavigate it
    // opens the page.
    void PrepareWebTab(CWebBrowserPanel* pWeb, int nTab, BOOL bNavigate);
};
