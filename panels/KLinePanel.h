// CKLinePanel: the K-line page of the tab panels. The K-line chart of the panel's stock with the
// quote-detail column at its right; on a stock's page a 300-pixel column of fund-flow bars, buy
// and sell structure and the ten largest shareholders stands between them, folded away and back
// by the chart's toggle button (the choice is kept in TechIndexConfig.ini). The panel relays the
// chart's notifications: the bar under the cursor to the detail, the period to the profile, and
// requests for other views to the panel manager.
#pragma once

#include "core/Panel.h"

class CBarChartItem;
class CDetailItem;
class CKLineItem;
class CVolChartItem;
class CWebBrowserPanel;

class CKLinePanel : public CPanel {
    DECLARE_DYNCREATE(CKLinePanel)
public:
    CKLinePanel();
    ~CKLinePanel() override;

    void SetViewId(int nViewId) override;
    // Kind 1 sets the stock.
    void OnViewCommand(viewcmd_t* pCmd) override;
    // Every view takes the stock; while the column is shown the shareholder page loads for it,
    // else when the column is shown again.
    void SetStock(stockkey_t key) override;
    // The chart starts from its newest bars, without reloading.
    void OnShow() override;
    void RedrawAll() override;
    void OnDraw(CDC* pDC) override;

    // TRUE while the page holds a K-line chart.
    BOOL HasChart() const;
    // The chart's current period (0 without a chart).
    int GetPeriod() const;
    // Cycles the chart's period ("F8"); FALSE without a chart.
    BOOL NextPeriod();

    int m_nPageKind = 1; // 1 stock panel, 2 index panel, 3 plate monitor; set before the window
    CKLineItem* m_pKLineItem = nullptr;
    CDetailItem* m_pDetailItem = nullptr;
    CVolChartItem* m_pVolChartItem = nullptr;
    CBarChartItem* m_pBarChartItem = nullptr;
    CWebBrowserPanel* m_pWebPanel = nullptr;
    stockkey_t m_webStock{}; // the stock whose shareholder page was loaded last

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg LRESULT OnCursorBar(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPeriodChanged(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnToRealtime(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnShowBaseInfo(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnTogglePane(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void LayoutRightColumn();
    // Loads the shareholder page of the panel's stock when the column shows another one's.
    void LoadShareholderPage();
    // The chart's right column: whether its toggle is on and whether the column is shown.
    BOOL HasColumnToggle() const;
    BOOL IsColumnShown() const;
};
