// CRealTime: the engine of the minute chart. It is no window: a view owns it, hands it the owner
// window, feeds it every packet it receives and asks it to draw and to handle the mouse.
//
// It keeps one stock's quote snapshots, up to ten day slots of minutes (slot 0 the newest day),
// the auxiliary minutes and the fund-flow minutes of the sub-charts, an optional overlay stock and
// the stock's news of the days shown; it lays out the drawing area, computes the price range that
// every day column shares, and maps (trading second, value) to pixels. User-interface thread only.
//
// The members are public: the owner view and the panels write the flags and the toggle-button
// state directly.
#pragma once

#include "core/AnyData.h"
#include "core/QuoteRecords.h"
#include "core/StockKey.h"
#include "outside/tallybase/Stock.h"
#include "platform/mfc.h"

#include <array>
#include <vector>

class CRealTime {
public:
    // A news marker as last drawn: its 6 x 6 rectangle and a copy of the news record.
    struct news_marker_t {
        RECT rc;
        newsindex_t news;
    };
    // The range the day columns share: the reference price the axis is symmetric around, the
    // bounds and the largest minute volume of the days shown.
    struct price_range_t {
        double dBase = 0;
        double dMin = 0;
        double dMax = 0;
        double dMaxVolume = 10;
    };

    CRealTime();
    virtual ~CRealTime();
    CRealTime(const CRealTime&) = delete;
    CRealTime& operator=(const CRealTime&) = delete;

    // Refused (FALSE, nothing changed) for an empty code; else the stock shown. Keeps the data
    // (ClearData follows).
    BOOL SetStock(stockkey_t key);
    // Empties the snapshots, the ten day slots, the fund-flow and auxiliary minutes and the news,
    // and zeroes the last snapshot; the overlay stays. Always TRUE.
    BOOL ClearData();
    // Takes what the packet holds for the stock and the overlay and repaints the owner when it
    // changed what is drawn. NULL packets and kinds the chart does not draw are ignored.
    void OnReceiveData(const quote_packet_t* pPacket);
    // Draws the whole chart in rc (with the sub-chart area when bSub, with the time axis above a
    // tab band and the cursor box when bFull). Nothing without an owner window; without a DC it
    // draws on a DC of the owner's client area.
    void Draw(RECT rc, CDC* pDC, BOOL bSub, BOOL bFull);
    // The day slot under the mouse, or slot 0 when that index is outside 0..9.
    CMinute& GetDayMinute();
    void GetOverlayKey(stockkey_t* pOut) const;
    // Empties the overlay and repaints.
    void RemoveOverlay();

    // The price the chart is drawn against: m_fPrevClose when it is set (history mode), else the
    // previous close of the last snapshot; 0 when neither is known. Drawing, the cursor box and
    // minutes without a price all use it.
    double GetReferencePrice() const;
    // The price range of the days shown, before the grid snaps it (the snapped one is m_dMin and
    // m_dMax of the last drawing).
    price_range_t CalcPriceRange();
    // Lays out the rectangles for rc; nothing for an empty rectangle.
    void Layout(RECT rc, BOOL bSub);
    // The overlay's price at trading second s of day slot nSlot, scaled to start at the own
    // reference price; FALSE when the overlay has no minute of that day at or before s.
    BOOL GetOverlayPrice(int nSlot, int nSeconds, double* pPrice);

    // Mouse of the owner window, in its client coordinates.
    void OnLButtonDown(CPoint point);
    void OnLButtonDblClk(CPoint point);
    void OnMouseMove(CPoint point);
    void OnRButtonUp(CPoint point);
    // The cross cursor in XOR: drawing it twice at the same place removes it.
    void DrawCrossCursor(CDC* pDC);
    // The cursor information box of the minute under the cross (full mode only).
    void DrawCursorInfo(RECT rc);
    void DrawCursorInfo(RECT rc, CDC* pDC);
    // The menu commands 65100 + i stand for m_indexKeys[i]; FALSE for an index beyond them.
    BOOL GetIndexKey(int i, stockkey_t* pOut) const;

    std::vector<stockkey_t> m_indexKeys; // the index choices of the last panorama menu
    int m_bHistory = 0;                  // one past day: no snapshots, no change figures in the title
    int m_bShowRightButton = 0;          // set by the panels
    int m_bShowBottomButton = 0;
    CRect m_rcRightButton;
    CRect m_rcBottomButton;
    int m_nRightButtonState = 1; // 1 = the right panel is shown
    int m_nBottomButtonState = 1;
    int m_nTopMargin = 25;
    int m_nLeftMargin = 55;
    int m_nRightMargin = 40;
    int m_nTimeAxisHeight = 19;
    int m_nRowHeight = 18;
    int m_nTabHeight = 20; // the owner's tab band below the time axis; 0 once drawn compact
    CWnd* m_pOwner = nullptr; // not owned
    CStock m_stock;           // own snapshots, auxiliary and fund-flow minutes
    CRect m_rcAll;
    int m_nCursorYDrawn = 0;
    int m_nCursorY = 0;
    CRect m_rcPrice;
    CRect m_rcVolume;
    CRect m_rcInfo;
    int m_nCursorIndex = -1; // minute under the cross in the current day slot
    CRect m_rcSub;
    int m_nSubMode = 0; // RT_SUB_*
    double m_dMax = 0;
    double m_dMin = 0;
    stockkey_t m_key{};
    report_t m_lastReport{};
    float m_fPrevClose = 0; // reference price set from outside (history mode); 0 = none
    CAnyData<newsindex_t> m_news;
    std::vector<news_marker_t> m_markers;
    bool m_bCross = false;
    int m_bFull = 0;
    int m_bBigFont = 0;
    CStock m_overlay;
    report_t m_overlayLastReport{};
    int m_bOverlay = 0;
    std::array<CMinute, 10> m_days; // slot 0 the newest day, empty slots last
    int m_nDays = 1;                // days shown, 1..10
    int m_nCurDay = 0;              // day slot under the mouse
    std::vector<CRect> m_dayPriceRects;
    std::vector<CRect> m_dayVolumeRects;
    // In history mode the only date whose records are taken (YYYYMMDD; 0 = any), so that a late
    // answer for a day stepped away from, or today's minutes asked for by another view of the
    // stock, never fill the chart.
    int m_nHistoryDate = 0;
    // The trading day the snapshots, the auxiliary and the fund-flow minutes are of (YYYYMMDD;
    // 0 = none yet): a record of a later day starts those lists again, one of an earlier day is
    // not taken into them.
    int m_nListDate = 0;

private:
    bool m_bSubShown = false; // the last drawing showed a sub-chart
    // What a packet changed.
    struct intake_t {
        bool bMatched = false;
        bool bChanged = false;
    };
    BOOL IsOwnRecord(DWORD dwMarket, const char* szCode) const;
    BOOL IsOverlayRecord(DWORD dwMarket, const char* szCode) const;
    // In history mode, a record time of another date than the one asked for.
    BOOL IsForeignDay(std::int32_t t) const;
    // Puts a minute of the own stock into the slot of its date, opening a slot for a new date so
    // that the slots stay newest first; a date older than ten held ones is dropped.
    BOOL StoreDayMinute(const minute_t& minute);
    // Whether a record of the own stock at time t is of the lists' day, starting them again
    // for a later day; FALSE for an earlier day.
    BOOL TakeListDay(std::int32_t t);
    // Puts an auxiliary minute at its traded minute into the auxiliary list of its day.
    void StoreExtMinute(const minute_t& minute);
    void SortDays();
    void TakeReports(const quote_packet_t* pPacket, intake_t* pResult);
    void TakeMinutes(const quote_packet_t* pPacket, intake_t* pResult);
    void TakeNews(const quote_packet_t* pPacket, intake_t* pResult);
    void Repaint();
    int ShownDays() const;
    int DayColumnCount() const { return static_cast<int>(m_dayPriceRects.size()); }

    // Drawing (RealTimeDraw.cpp).
    void DrawTimeAxis(CDC* pDC, RECT rc);
    void DrawTitle(CDC* pDC, RECT rc);
    void DrawMainChart(CDC* pDC, RECT rc);
    BOOL DrawDayFrame(CDC* pDC, int nColumn, price_range_t* pRange);
    void DrawDayCurves(CDC* pDC, int nColumn, const price_range_t& range);
    CFont* SelectChartFont(CDC* pDC) const;

    // Sub-charts (RealTimeSubChart.cpp).
    void DrawSubChart(CDC* pDC, int nPass);
    int SubChartEnd();
    // The minute whose values the sub-chart title shows: the cursor minute or the last one; -1
    // for an empty slot.
    int TitleMinuteIndex();

    // Mouse (RealTimeMouse.cpp).
    void DrawToggleButtons(CDC* pDC);
    CRect CursorColumnBand(int nColumn) const;
};
