// CBarChart: the fund-flow bar chart of one stock. It keeps the stock's latest fund-flow
// snapshot as five bars of net inflow (buy - sell), super-institution, institution, large,
// medium and retail from left to right.
//
// The bar view draws the chart's bars straight into its own window (CBarChartData::DrawBars).
// The chart is also a child window of its own with a cached rendering (grid, bars, title strip,
// frame) and a tooltip with the exact value of the bar under the mouse. User-interface thread only.
#pragma once

#include "core/QuoteRecords.h"
#include "core/StockKey.h"
#include "platform/mfc.h"
#include "realtime/BarChartData.h"
#include "realtime/ChartGCalc.h"
#include "realtime/ChartTip.h"

#include <memory>

// Control id of the chart's own window.
constexpr UINT IDC_BAR_CHART = 1050;

class CBarChart : public CWnd, private CChartGCalc {
public:
    // Background 0xF0F0F0 with its frame brush and grid pen.
    CBarChart();
    ~CBarChart() override;

    // The chart's window over rect in pParent with the title; FALSE when the chart has a window
    // already or the window cannot be made (then no tooltip either).
    BOOL Create(CWnd* pParent, const RECT& rect, const CString& strTitle);
    // The background; the frame brush and the grid pen follow it (each channel 100 and 50 away).
    void SetBkColor(COLORREF clr);
    void SetTitle(const CString& strTitle) { m_strTitle = strTitle; }
    // Appends a bar in the rise colour (value at least 0) or the fall colour; with bRepaint the
    // cached rendering is made again at once.
    void AddBar(const CString& strLabel, BOOL bRepaint, double dValue);
    // Deletes every bar and renders the empty chart.
    void Reset();
    // FALSE, keeping the old stock, for an empty code.
    BOOL SetStock(stockkey_t key);
    // Forgets the last fund-flow snapshot.
    BOOL ClearData();
    // Takes the snapshots of the stock in a PK_FF_MINUTE packet (the last one wins) as the five
    // bars and repaints the owner, whether or not one matched.
    void OnFundFlow(const quote_packet_t* pPacket);
    // Every bar takes the rise or fall colour of the colour table again.
    void RefreshBarColors();

    COLORREF m_clrBack = RGB(240, 240, 240);
    CRect m_rcClient;
    CBrush m_brushFrame;
    BOOL m_bShowGrid = TRUE;
    BOOL m_bTipsEnabled = TRUE;
    CBarChartData m_data;
    UINT m_nGridColumns = 0;
    UINT m_nGridRows = 0;
    int m_nGridStep = 10;
    CPen m_penGrid;
    CDC m_dcMem;                      // the cached rendering
    std::unique_ptr<CBitmap> m_pBitmap;
    CBitmap* m_pOldBitmap = nullptr;
    CRect m_rcBitmap;                 // always at (0, 0)
    CString m_strTitle;
    CString m_strTipText;
    CChartTip m_tip;
    CWnd* m_pOwner = nullptr;         // repainted after new data (not owned)
    stockkey_t m_stock{};
    ffsnap_t m_lastSnap{};

protected:
    afx_msg void OnPaint();
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);

    DECLARE_MESSAGE_MAP()

private:
    // Makes the memory context when there is none, a bitmap of the bars' size, and renders it.
    void Rerender();
    void CreateBitmap(CDC* pDC);
    void Redraw();
    void DrawGrid(CDC* pDC, const CRect& rc);
    void DrawTitleStrip(CDC* pDC);
};
