// CKLineItem: one stock's K-line chart as a view. It owns a CStockGraph and draws it into its
// window, shows two rows of tabs below the chart (indicators and fund-flow features), turns the
// panel's stock into the requests of the chart's period, carries packets to the chart and handles
// the chart's context-menu commands, the arrow keys and the mouse.
//
// Panels create it by its run-time class, set the data-request object (and m_bShowTabs 0 for a
// chart without tabs) before the window, then SetStock and Reload; a stock change is StopPush,
// SetStock, Reload.
#pragma once

#include "core/DataRequest.h"
#include "core/Item.h"
#include "core/TSKTab2Manager.h"
#include "core/TSKTabManager.h"
#include "kline/StockGraph.h"
#include "platform/ctl/CToolTipCtrl.h"

class CKLineItem : public CItem, public CTSKTabManager, public CTSKTab2Manager, public IQuoteDataCallBack {
    DECLARE_DYNCREATE(CKLineItem)
public:
    CKLineItem();
    ~CKLineItem() override;

    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnDraw(CDC* pDC) override;

    // Binds the chart to the view's stock and sends the requests of the current period.
    void Reload() override;
    // Cancels the stock's pushes.
    void StopPush() override;
    // The big fonts for a non-zero mode.
    void SetMode(int nMode) override;
    void Refresh() override {}
    void OnQuoteData(void* pPacket) override;

    BOOL OnTabClick(CTSKTabManagerItem* pTab) override;
    void UpdateTabs() override;
    BOOL OnTab2Click(CTSKTab2ManagerItem* pTab) override;
    void UpdateTabs2() override;

    // The period after the current one (1 min, 5, 15, 30, 60 min, day, week, month, year, 1 min),
    // as if chosen from the menu.
    void NextPeriod();
    // Period commands 42002..42010.
    void OnPeriodCommand(UINT nID);
    void SetPeriod(int nPeriod);
    // Rights commands 43001..43003.
    void OnRightsCommand(UINT nID);
    // Applies a rights mode in the day, week, month and year periods; FALSE (nothing changed) in
    // a minute period.
    BOOL SetRights(int nMode);

    CStockGraph m_graph;
    int m_bShowTabs = 1; // 0: the chart fills the window, no tabs and no fund-flow pushes
    CToolTipCtrl m_toolTip;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg LRESULT OnQuoteDataMsg(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCursorBar(WPARAM wParam, LPARAM lParam);
    afx_msg void OnIntervalStat();
    afx_msg void OnOverlayAdd();
    afx_msg void OnOverlayRemove();
    afx_msg void OnStockBlocks();
    afx_msg void OnTechAdd();
    afx_msg void OnTechSelect();
    afx_msg void OnTechDefault();
    afx_msg void OnTechSave();
    afx_msg void OnTechNote();
    afx_msg void OnTechParam();
    afx_msg void OnTechDelete();
    afx_msg void OnWindowsCommand(UINT nID);
    afx_msg void OnSwitchToRealtime();
    afx_msg void OnSelectIndex(UINT nID);
    afx_msg void OnAddSelfSelect();
    afx_msg void OnBaseInfo();
    afx_msg void OnRankList();

    DECLARE_MESSAGE_MAP()

private:
    void RequestData();
    // The rights mode applied to a long period just shown.
    void ApplyRightsOfPeriod();
    // The strips' rectangles from the client rectangle, laid out without a DC.
    void PlaceTabStrips();
    void LayoutTabStrips(CDC* pDC);
    void DrawTabStrips(CDC* pDC, const CRect& rcClient, int nChartBottom);
    // After a change of indicators: the chart's working copies recomputed.
    void IndicatorsChanged(BOOL bRelayout);
    void NotifyParent(UINT nMsg, WPARAM wParam, LPARAM lParam);
    BOOL IsIndexChart() const;
    // The main chart was clicked last: the selection names its indicator, no window.
    BOOL MainChartSelected() const;
    // Whether a tab's indicator goes where the selection is.
    BOOL PutsIntoSelection(int nTechId) const;
};
