// CDetailItem: the quote-detail view. The narrow column beside a minute or K-line chart with the
// stock's quote block, order book, ticks, price table, valuation, rating, an index minute chart
// and either the short-term alerts or the chip distribution, chosen by a tab strip of six tabs
// along its bottom; or, in the deals and price-table pages, a whole page of ticks or prices.
//
// The view owns the stock's requests and pushes and the paging of tick pages; what it receives
// and all drawing go to its painter. Panels create it from its run-time class, give it the host's
// objects, set m_bChipTab or the painter's full-page mode before creating its window, and then
// drive it through SetStock, Reload, StopPush and SetMode.
#pragma once

#include "core/DataRequest.h"
#include "core/Item.h"
#include "core/TSKTabManager.h"
#include "realtime/DealPageThrottle.h"
#include "realtime/DetailPainter.h"

class CRealtimeItem;
class CSLFairyDlg;

// Control id of the hidden index minute chart.
constexpr UINT IDC_DETAIL_INDEX_CHART = 331;
// Height of the tab strip at the bottom of the view.
constexpr int DETAIL_TAB_STRIP_HEIGHT = 19;

class CDetailItem : public CItem, public CTSKTabManager, public IQuoteDataCallBack {
    DECLARE_DYNCREATE(CDetailItem)
public:
    CDetailItem();
    ~CDetailItem() override;

    // CItem
    // Loads the stock into the painter, subscribes it and asks for its ticks, finance, rating and
    // code-table records; keeps the index chart in step while it is shown and asks for day bars
    // on the values page.
    void Reload() override;
    // Ends the quote push of the stock shown and the index chart's subscriptions.
    void StopPush() override;
    // Takes the stock (refused while locked or for an empty code: nothing changes then). FALSE
    // without a window. Otherwise starts the tick pages afresh, empties the price table and asks
    // for the new one when the price table is shown. Panels call Reload next.
    BOOL SetStock(stockkey_t key, int nLock) override;
    // Big (non-zero) or normal metrics and fonts; repaints.
    void SetMode(int nMode) override;
    void Refresh() override;

    // CTSKTabManager: a tab click switches the page, shows or hides the index chart and the
    // alert window, asks for what the page needs and repaints. Always TRUE.
    BOOL OnTabClick(CTSKTabManagerItem* pTab) override;
    // Lays the tabs out on a window DC by their texts.
    void UpdateTabs() override;

    // IQuoteDataCallBack: hands the packet to the view's window (any thread).
    void OnQuoteData(void* pPacket) override;

    void OnDraw(CDC* pDC) override;

    // The K-line chart's cursor record for the chips page (copied; NULL drops it). The K-line
    // panel gives it on every cursor notification and on a period change, and drops it when the
    // chart closes.
    void SetKLineCursor(const kline_cursor_t* pCursor);

    stockkey_t m_requestKey{};       // the stock of the last accepted SetStock; price-table requests
    DealPageThrottle m_throttle;     // tick-page requests
    CSLFairyDlg* m_pSLFairyDlg = nullptr; // the alert window, a child made with the view's window
    CDetailPainter m_painter;
    int m_bChipTab = 0;              // 1: the sixth tab is the chip distribution "筹", else the alerts "短"
    CRealtimeItem* m_pIndexChart = nullptr; // the hidden index minute chart, a child window (331)
    int m_bIndexChartShown = 0;      // 1 while the index tab is the current page

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg LRESULT OnQuoteDataMsg(WPARAM wParam, LPARAM lParam);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    // The index chart's 切换K线/分时 (6106) and 基本资料 (6111): the index's K-line view and its
    // basic information.
    afx_msg LRESULT OnIndexChartToKLine(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnIndexChartBaseInfo(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    // Asks for tick pages: the newest page when nothing is known yet, else the pages not received
    // (older ones with bForward FALSE, newer ones with TRUE); the throttle merges them.
    void RequestTickPages(const stockkey_t& key, BOOL bForward);
    void RequestDayBars();
    void SyncIndexChart();
    void CreateIndexChart();
    void PlaceTabStrip();
    void PlaceAlertWindow();
    // While the index tab is current, the index chart covers the tick area below the quote block
    // as last drawn (it moves with every size and font change).
    void PlaceIndexChart();
    BOOL IsAlertsTab(const CTSKTabManagerItem* pTab) const;
};
