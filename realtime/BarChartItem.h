// CBarChartItem: the view of the fund-flow bar chart: five bars of the net inflow of the five
// investor classes of the panel's stock, with caption, value labels and class names. It
// subscribes the stock's fund-flow pushes and repaints with every snapshot of the stock.
#pragma once

#include "core/DataRequest.h"
#include "core/Item.h"
#include "realtime/BarChart.h"

// Control id the panels give the view.
constexpr UINT IDC_BAR_CHART_ITEM = 347;

class CBarChartItem : public CItem, public IQuoteDataCallBack {
    DECLARE_DYNCREATE(CBarChartItem)
public:
    CBarChartItem();
    ~CBarChartItem() override;

    // Empties the chart and subscribes the view's stock once more; a view without a stock keeps
    // its bars and asks for nothing. Repaints either way.
    void Reload() override;
    // Non-zero: the large font for caption, values and class names.
    void SetMode(int nMode) override;
    // After a change of the colour scheme: the bars take the rise and fall colours again and the
    // chart the background of the colour table.
    void RefreshBarColors();

    void OnQuoteData(void* pPacket) override;
    void OnDraw(CDC* pDC) override;
    void OnInitialUpdate() override;

    CBarChart m_chart;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnQuoteDataMsg(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};
