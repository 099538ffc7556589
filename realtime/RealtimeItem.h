// CRealtimeItem: the minute chart of one stock or index as a view. It holds one CRealTime
// engine, a strip of sub-chart tabs below the chart, requests today's minutes, past days, the
// overlay stock and the fund flow, handles the chart's context-menu commands, and in history
// mode shows one past day (the history-minute dialog).
//
// Panels create it as a child window, set the data-request object first, then SetStock and
// Reload; a stock change is StopPush, SetStock, Reload. m_bShowSubChart and the engine's
// toggle-button members are written by the panels after creation.
#pragma once

#include "core/DataRequest.h"
#include "core/Item.h"
#include "core/TSKTab2Manager.h"
#include "realtime/RealTime.h"

#include <vector>

class CRealtimeItem : public CItem, public CTSKTab2Manager, public IQuoteDataCallBack {
    DECLARE_DYNCREATE(CRealtimeItem)
public:
    CRealtimeItem();
    ~CRealtimeItem() override;

    // Subscribes the stock and requests its minutes, past days, overlay and fund flow again, after
    // emptying the chart.
    void Reload() override;
    // Cancels the pushes of the stock and of the overlay stock.
    void StopPush() override;
    // Stores the stock (CItem::SetStock) and rebuilds the tabs for its kind; FALSE while the window
    // does not exist yet or the base refused the key.
    BOOL SetStock(stockkey_t key, int nLock) override;
    // The big fonts for a non-zero mode.
    void SetMode(int nMode) override;
    // Requests everything again without emptying the chart.
    void Refresh() override;
    void OnQuoteData(void* pPacket) override;

    // History mode: shows the minutes of nDate (YYYYMMDD) against fPrevClose; only minutes of that
    // date are taken from now on.
    void SetHistoryDay(int nDate, float fPrevClose);

    BOOL OnTab2Click(CTSKTab2ManagerItem* pTab) override;
    void UpdateTabs2() override;
    void OnDraw(CDC* pDC) override;

    int m_nTabIndex = 1; // the last tab clicked: 成交量
    CRealTime m_realTime;
    int m_bHistoryMode = 0;
    int m_bOverlaySubscribed = 0;
    int m_bShowSubChart = 1; // the sub-chart, its tab strip and the fund-flow request
    std::vector<int> m_hisDates; // dates asked for in history mode
    int m_nRequestedDays = 1;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg LRESULT OnQuoteDataMsg(WPARAM wParam, LPARAM lParam);
    afx_msg void OnOverlayAdd();
    afx_msg void OnOverlayRemove();
    afx_msg void OnStockBlocks();
    afx_msg void OnSwitchToKLine();
    afx_msg void OnSelectIndex(UINT nID);
    afx_msg void OnAddSelfSelect();
    afx_msg void OnBaseInfo();
    afx_msg void OnRankList();

    DECLARE_MESSAGE_MAP()

private:
    void RequestSequence();
    // Past days of the days shown: all of them, or only the day just added.
    void RequestPastDays(BOOL bAll);
    void SubscribeAndRequestMinutes(const stockkey_t& key);
    // Cancels the overlay's pushes unless the overlay is the stock itself.
    void CancelOverlay();
    void RebuildTabs();
    void LayoutTabStrip();
    void Notify(UINT nMsg, const stockkey_t* pKey);
};
