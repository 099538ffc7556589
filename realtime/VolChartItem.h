// CVolChartItem: the buy and sell structure view: the disc of the buy amount's division among
// the five investor classes on the left, that of the sell amount on the right, and a legend of
// the five classes underneath. It subscribes the stock's fund-flow pushes and gives every
// snapshot to both discs.
#pragma once

#include "core/DataRequest.h"
#include "core/Item.h"
#include "realtime/FundPieChart.h"

// The window message that carries a fund-flow packet from the callback to the view.
#define WM_VOLCHART_QUOTE_DATA 4000
// Control id the panels give the view.
constexpr UINT IDC_VOL_CHART_ITEM = 348;

class CVolChartItem : public CItem, public IQuoteDataCallBack {
    DECLARE_DYNCREATE(CVolChartItem)
public:
    CVolChartItem();
    ~CVolChartItem() override;

    // Both discs take the view's stock (SHSE 601398 without one) and empty themselves; the stock
    // is subscribed once more. Repaints.
    void Reload() override;
    // Non-zero: the large font for captions, shares and legend.
    void SetMode(int nMode) override;

    void OnQuoteData(void* pPacket) override;
    void OnDraw(CDC* pDC) override;
    void OnInitialUpdate() override;

    // The colours of the five slices, in the order of the classes.
    static const COLORREF kSliceColors[5];

    CSoldChart m_soldChart;
    CBuyChart m_buyChart;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnQuoteDataMsg(WPARAM wParam, LPARAM lParam);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);

    DECLARE_MESSAGE_MAP()
};
