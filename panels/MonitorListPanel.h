// CMonitorListPanel: the sector-monitor page (view 3021). Its views stand in the splitter layout
// of SpltConfig\SPMonitorListPanel.xml in the host's folder: the list of sectors, the stocks of
// the selected sector, and the chart of the sector or stock, which switches between K-line and
// minutes. Two tabs of its own above the layout switch the sector list's kind. On its first
// showing it selects the first sector of BlockDef.xml.
#pragma once

#include "core/Panel.h"
#include "panels/ListTab.h"
#include "panels/MouseSet.h"

#include <string>
#include <vector>

class CListItem;
class CKLineItem;
class CRealtimeItem;

// The data ids of the monitor layout's leaves: the view each shows.
constexpr int MONITOR_SECTORS = 1;
constexpr int MONITOR_STOCKS = 2;
constexpr int MONITOR_KLINE = 3;
constexpr int MONITOR_MINUTE = 4;

// Where a view of a leaf goes inside the leaf's rectangle: one pixel in from each side, the lists
// narrower (and the stock list lower) by the width of their scroll bars beside them; never a
// negative size.
CRect MonitorViewRect(const layoutnode_t& node);

// The "ID" of the first sector of BlockDef.xml in the current directory: the first child
// element of the first "BlockType" (or later sibling) that has one; empty when there is none.
std::string ReadFirstBlockId();

class CMonitorListPanel : public CPanel {
    DECLARE_DYNCREATE(CMonitorListPanel)
public:
    CMonitorListPanel();
    ~CMonitorListPanel() override;
    // Stores the id unless it is 0.
    void SetViewId(int nViewId) override;
    // A stock command hands its stock to every view.
    void OnViewCommand(viewcmd_t* pCmd) override;
    // Hands the stock to every view; a sector is also chosen in the sector list, whose row is
    // selected, and the stock list shows its stocks.
    void SetStock(stockkey_t key) override;
    // Stop and start the two lists' refresh; the first showing selects the first sector.
    void OnHide() override;
    void OnShow() override;
    void RedrawAll() override;
    void OnDraw(CDC* pDC) override;

    // Places every view in its leaf.
    void PlaceViews();

    bool m_bFirstShow = true;
    int m_nCurTab = 0;
    std::vector<_tag_listTab> m_tabs; // 默认列表 and 财务统计
    QN::CUIContain m_layout;
    CMouseSet m_mouse;
    std::string m_strLayoutPath; // GBK
    int m_nChartNode = -1;       // index of the leaf that shows the chart
    CRealtimeItem* m_pMinuteItem = nullptr;
    CKLineItem* m_pKLineItem = nullptr;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg LRESULT OnListRowSelected(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRealtimeToKLine(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnKLineToRealtime(WPARAM wParam, LPARAM lParam);
    // 基本资料 of the chart: the basic information of the stock it shows (a sector has none).
    afx_msg LRESULT OnShowBaseInfo(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnLayoutCreateView(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnLayoutShowView(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // The view of a data id, made as a child of the panel and listed; NULL for other ids.
    CItem* MakeView(int nData);
    CListItem* SectorList() const;
    void SelectSector(stockkey_t key);
    // The chart leaf shows the K-line chart or the minute chart (made on first use) with the
    // stock of lParam; nothing without a key or a chart leaf.
    void SwitchChart(LPARAM lParam, int nData);
    // The chart moves to the stock (and reloads) unless it shows it already.
    static void ShowStockIn(const stockkey_t& key, CItem* pChart);
};
