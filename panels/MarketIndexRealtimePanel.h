// The minute-chart page of a market index. CBaseRealtimePanel holds the minute chart with the
// quote-detail column at its right; CMarketIndexRealtimePanel adds the fund-flow bars and the
// buy and sell structure in a 300-pixel column and a 200-pixel strip along the bottom whose three
// own-drawn tabs show the sector indices, the market indices or the index's block trades. The
// chart's toggle buttons fold the column and the strip (kept in TechIndexConfig.ini).
#pragma once

#include "core/Panel.h"
#include "panels/BottomTabs.h"
#include "panels/IEControlDlg.h"

class CBarChartItem;
class CDetailItem;
class CListItem;
class CRealtimeItem;
class CVolChartItem;

class CBaseRealtimePanel : public CPanel {
    DECLARE_DYNCREATE(CBaseRealtimePanel)
public:
    CBaseRealtimePanel();
    ~CBaseRealtimePanel() override;
    void SetViewId(int nViewId) override;
    void OnViewCommand(viewcmd_t* pCmd) override;
    // Paints nothing: the views cover the panel.
    void OnDraw(CDC* pDC) override;

    CRealtimeItem* m_pRealtimeItem = nullptr;
    CDetailItem* m_pDetailItem = nullptr;
    int m_nBottomHeight = 200;
    int m_nRightWidth = 500;
    int m_nDetailWidth = 200;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()
};

class CMarketIndexRealtimePanel : public CBaseRealtimePanel {
    DECLARE_DYNCREATE(CMarketIndexRealtimePanel)
public:
    CMarketIndexRealtimePanel();
    ~CMarketIndexRealtimePanel() override;
    // Stores the id, 0 included.
    void SetViewId(int nViewId) override;
    // The index lists stop or start refreshing themselves.
    void OnHide() override;
    void OnShow() override;
    void RedrawAll() override;
    void OnDraw(CDC* pDC) override;

    // Every view takes the stock; the block-trade page, when it is the bottom tab, loads for it.
    void SetStock(stockkey_t key) override;
    void ShowBottomTab(int nTab, BOOL bNavigate);

    CBarChartItem* m_pBarChartItem = nullptr;
    CVolChartItem* m_pVolChartItem = nullptr;
    CListItem* m_pListItem = nullptr;
    CIEControlDlg m_WebDlg; // the block trades of the index
    int m_nCurBottomTab = 0;
    BottomTabRow m_arrBottomTabs;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg LRESULT OnToKLine(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnShowBaseInfo(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnToggleRight(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnToggleBottom(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void Layout();
    void BuildBottomTabs();
    void NavigateBlockTrades();
};
