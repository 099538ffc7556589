// CStockGraph: the K-line chart engine. It is not a window: its owner view gives it a window to
// draw into and notify (m_pOwner) and forwards to it the data packets, the mouse, the keys and
// the paints. One engine shows one stock in one of nine periods with rights adjustment, an
// optional overlay stock, news and rights markers, a main chart with its indicators and up to
// nine indicator windows below it.
//
// The class is large; its operations live in one file per concern:
//   StockGraphData.cpp     packets into bars, long periods, rights, history paging, stock switch
//   StockGraphView.cpp     layout, visible bars, bar geometry, zoom, cursor and keys
//   StockGraphMouse.cpp    mouse handling, menus and the XOR figures drawn over the chart
//   StockGraphDraw.cpp     the full draw: main chart, candles, overlay, markers, axes, cursor box
//   StockGraphWindows.cpp  the indicator windows, their buttons and the chart choices file
//
// Everything runs on the user-interface thread. The owner window, the data-request object, the
// tooltip and the records of the host's packets are borrowed; everything else is owned.
#pragma once

#include "core/AnyData.h"
#include "core/QuoteRecords.h"
#include "core/StockKey.h"
#include "indicators/TechniqueSet.h"
#include "kline/InfoBoxBuffer.h"
#include "kline/KLineGeometry.h"
#include "kline/TitleStrips.h"
#include "outside/tallybase/Tallybase.h"
#include "platform/gdi/GdiDefs.h"
#include "platform/wnd/CWnd.h"

#include <array>
#include <cstddef>
#include <vector>

class CColumnStack;
class CDC;
class CPenRun;
class CToolTipCtrl;
class IDataRequest;

// Menu commands of the chart's menus; they arrive at the owner window as WM_COMMAND.
enum : UINT {
    ID_KLINE_INTERVAL_STATS = 42001,
    ID_KLINE_PERIOD_MIN1 = 42002, // 42002..42010: 1, 5, 15, 30, 60 minutes, day, week, month, year
    ID_KLINE_PERIOD_DAY = 42007,
    ID_KLINE_PERIOD_YEAR = 42010,
    ID_KLINE_RIGHTS_BACKWARD = 43001,
    ID_KLINE_RIGHTS_FORWARD = 43002,
    ID_KLINE_RIGHTS_NONE = 43003,
    ID_KLINE_OVERLAY_ADD = 43004,
    ID_KLINE_OVERLAY_REMOVE = 43005,
    ID_KLINE_SECTORS = 43006,
    ID_KLINE_TECH_ADD = 43010,
    ID_KLINE_TECH_CHOOSE = 43011,
    ID_KLINE_TECH_DEFAULTS = 43012,
    ID_KLINE_TECH_SAVE = 43013,
    ID_KLINE_TECH_NOTES = 43021,
    ID_KLINE_TECH_PARAMS = 43022,
    ID_KLINE_TECH_DELETE = 43023,
    ID_KLINE_WINDOWS_1 = 43030, // 43030..43039: one to ten windows
    ID_KLINE_TO_REALTIME = 65032,
    ID_KLINE_INDEX_FIRST = 65150, // 65150..65200: the indices of "选择大盘"
    ID_KLINE_INDEX_LAST = 65200,
    ID_KLINE_ADD_OWN_STOCK = 65203,
    ID_KLINE_BASE_INFO = 65204,
    ID_KLINE_RANKINGS = 65206,
};

// The host's cursor over a splitter between the chart's windows (north-south split).
enum : UINT {
    IDC_KLINE_SPLITTER = 30981,
};

// A news marker of the last draw and the news it stands for.
struct news_mark_t {
    RECT rc;
    newsindex_t news;
};
// A rights marker of the last draw and its record.
struct rights_mark_t {
    RECT rc;
    drdata_t record;
};

class CStockGraph {
public:
    CStockGraph();
    virtual ~CStockGraph();
    CStockGraph(const CStockGraph&) = delete;
    CStockGraph& operator=(const CStockGraph&) = delete;

    // --- Data and periods ---
    // Switches to another stock (the same stock changes nothing): view reset, data cleared,
    // loaded flags cleared, pitch held to 3..30, history paging from the start. Always TRUE.
    BOOL SetStock(stockkey_t key);
    // Binds every working indicator to the current period's bars (and the fund-flow ones to the
    // fund-flow records), releasing their caches. TRUE.
    BOOL BindData();
    // Stores what a packet carries for this chart; repaints the owner when something was taken.
    void OnReceiveData(const quote_packet_t* pPacket);
    // Applies m_nRights (held to 1..3) to the day bars and rebuilds the current long period.
    void ApplyRights();
    // Rebuilds the current week, month or year series from the day bars given.
    void RebuildLongPeriods(CKData* pDay);
    // Inserts the stock's rights records, sorted by date.
    void SetDRData(std::vector<drdata_t*> vecRecords);
    // m_pFinance := the stock's record of the host's finance table; FALSE without one.
    BOOL LoadFinance();
    // The series of a period KTYPE_*; any other value gives the day series.
    CKData* GetKData(int nKType);
    // Asks for older day or week bars when the view reaches the oldest bar held.
    BOOL RequestHistory();
    // Asks for the next page while pages of a history request are left.
    BOOL ContinueHistory();
    // Asks for the whole day history of an index (its long periods are built from it).
    void RequestIndexHistory();
    void GetOverlayKey(stockkey_t* pKey);
    void RemoveOverlay();
    // Lays another stock over the chart: its old bars dropped, the new one's awaited.
    void SetOverlay(stockkey_t key);
    void ClearData();

    // --- Layout, zoom, scroll and cursor ---
    void Layout(RECT rc);
    BOOL ComputeVisibleRange();
    // How many bars are visible (0 for none): what a draw's per-bar storage is sized for.
    std::size_t VisibleBarCount() const
    {
        return m_nFirst < 0 || m_nLast < m_nFirst ? 0 : static_cast<std::size_t>(m_nLast - m_nFirst + 1);
    }
    // The column, body edges and centre of a visible bar (each output may be NULL); FALSE for a
    // bar outside the visible range. Inline: the charts ask it for every bar they draw.
    BOOL GetBarRect(int nIndex, RECT* prcColumn, int* pnBodyLeft, int* pnBodyRight, int* pnCentre)
    {
        if (m_nFirst < 0 || nIndex < m_nFirst || nIndex > m_nLast)
            return FALSE;
        const bar_scale_t scale = BarScale();
        const int x = scale.Left(nIndex);
        if (prcColumn)
            *prcColumn = RECT{x, m_rcChart.top, scale.ColumnRight(nIndex), m_rcChart.bottom};
        if (pnBodyLeft)
            *pnBodyLeft = x;
        if (pnBodyRight)
            *pnBodyRight = x + scale.BodyWidth();
        if (pnCentre)
            *pnCentre = scale.Centre(nIndex);
        return TRUE;
    }
    // The visible bar whose column holds the point, or -1.
    int HitTestBar(POINT pt);
    void ZoomIn();
    void ZoomOut();
    void MoveCursorLeft(BOOL bExtend);
    void MoveCursorRight(BOOL bExtend);
    void MoveCursor(int nStep, BOOL bExtend);
    // The chart's keys as the owner forwards them: arrows move the cursor (a page with Ctrl, a
    // selection with Shift), Up and Down zoom. FALSE for other keys.
    BOOL OnKeyDown(UINT nChar, BOOL bShift, BOOL bCtrl);
    void OnLButtonDown(POINT pt);
    void OnLButtonUp(POINT pt);
    void OnMouseMove(POINT pt);
    void OnRButtonDown(POINT pt);
    void OnRButtonUp(POINT pt);
    void OnLButtonDblClk(POINT pt);
    // After a full draw has reached the window: the cross-hair and its box again.
    void RedrawCursor();
    // What the window is known to show of the titles' values and the cursor box is forgotten:
    // the next mouse move draws them whole.
    void ForgetDrawn();

    // --- Main chart drawing ---
    // The full draw into rc (pDC NULL: a DC of the owner window).
    void Draw(CDC* pDC, BOOL bCompact, RECT rc);
    void DrawAll(CDC* pDC);
    void DrawMainChart(CDC* pDC);
    // Price range of bars nFirst..nLast widened by the overlay and the main-chart indicators,
    // with the bars of the lowest low and the highest high.
    BOOL ComputePriceRange(int nFirst, int nLast, double* pdMin, double* pdMax, int* pnLowIndex, int* pnHighIndex);
    // One candle: bar nSeries of pKData in the column of visible bar nView. With pPens, its pens
    // are selected through that run of bars, which puts the DC's pen back when it ends.
    void DrawBar(CDC* pDC, int nView, int nSeries, const kdata_t* pBars, int nBars, BOOL bOverlay, int nLowIndex,
                 int nHighIndex, double dMin, double dMax, CPenRun* pPens = nullptr);
    void DrawInfoBox(CDC* pDC, RECT rc);
    // The cursor box's value lines, measured in the font selected; FALSE: no bar to show.
    BOOL InfoBoxLines(CDC* pDC, RECT rc, CInfoBoxBuffer::lines_t* pLines);
    // The box with the lines; pShown: the lines it shows already, only those that differ drawn.
    // TRUE: the whole box was drawn, its frame included.
    BOOL PaintInfoBox(CDC* pDC, RECT rc, const CInfoBoxBuffer::lines_t& lines, const CInfoBoxBuffer::lines_t* pShown);

    // --- Indicator windows ---
    void DrawIndicatorWindows(CDC* pDC);
    void DrawWindow(int nTechId, int nState, BOOL bMaximised, RECT rc, BOOL bTitle, CDC* pDC);
    void DrawMainIndicator(BOOL bTitle, CDC* pDC, int nTechId, RECT rc, double dMin, double dMax);
    // The main-chart indicator this chart draws for the user's choice: MA (1) in place of the
    // indicators only an index has (10 and 11) on any other stock.
    int DrawnMainTech(int nTechId) const;
    void SelectWindowAt(POINT pt);
    void OnWindowButton(POINT pt);
    void GetGraphFont(LOGFONTW* pFont);
    // Pixels a value label left of a chart window of rectangle rc may take: the strip from the
    // layout's left edge to 1 pixel short of the window.
    int AxisLabelRoom(RECT rc) const { return rc.left - 1 - m_rcLayout.left; }

    // The window list of the current mode: the compact list in compact mode, else the profile's.
    const CSPDWordArray& WindowTechs();
    // Bar scale of the visible range (bars area's left edge, first visible bar, pitch).
    bar_scale_t BarScale() const { return bar_scale_t{m_nFirst, m_fPitch, m_rcBars.left}; }
    // Whether the owner window exists.
    BOOL HasOwnerWindow() const;
    // The owner's window repainted at once (erasing); nothing without it. With m_bOwnerUpdates
    // only the chart's rectangle is invalidated, for the owner's next update.
    void RepaintOwner();
    // The view back to the newest bars: first, last, cursor and hover -1, no selection, right gap.
    void ResetView();

    // --- Members (the owner reads and sets several of them directly) ---
    BOOL m_bOverlay = FALSE;
    CStock m_stockOverlay;
    int m_nOverlayFirst = 0;
    int m_nOverlayLast = 0;
    CToolTipCtrl* m_pToolTip = nullptr; // the owner's (tool 1 shows the rights markers' tips); NULL: no tips
    BOOL m_bBigFont = FALSE;
    int m_nSelFirst = -1;
    int m_nSelLast = -1;
    BOOL m_bDayLoaded = FALSE, m_bYearLoaded = FALSE, m_bMonthLoaded = FALSE, m_bWeekLoaded = FALSE;
    BOOL m_bMin1Loaded = FALSE, m_bMin5Loaded = FALSE, m_bMin15Loaded = FALSE, m_bMin30Loaded = FALSE,
         m_bMin60Loaded = FALSE;
    BOOL m_bFundFlowLoaded = FALSE;
    BOOL m_bRelayout = FALSE;
    BOOL m_bShowToggle = FALSE;
    RECT m_rcToggle{0, 0, 0, 0};
    BOOL m_bToggleState = TRUE;
    BOOL m_bButtonHot = FALSE;
    std::vector<int> m_arrButtonStates; // per window: the title button the mouse was last over
    CTitleStrips m_titleStrips;          // the title strips as last drawn into the window
    CInfoBoxBuffer m_infoBuffer;         // the cursor box's image between moves
    BOOL m_bKeepMainBottom = FALSE;
    std::vector<stockkey_t> m_arrIndexChoices;
    UINT m_nRightsCmd = ID_KLINE_RIGHTS_NONE;
    UINT m_nPeriodCmd = ID_KLINE_PERIOD_DAY;
    IDataRequest* m_pDataRequest = nullptr; // the owner's; NULL disables paging and finance
    BOOL m_bDayMore = TRUE, m_bWeekMore = TRUE;
    BOOL m_bHistory = FALSE;
    DWORD m_dwAnchorDate = 0;
    int m_nPagesLeft = 0;
    RECT m_rcPeriodBox{0, 0, 0, 0};
    BOOL m_bShowPeriodBox = FALSE;
    BOOL m_bRightGap = TRUE;
    int m_nTopMargin = 19;
    int m_nBottomMargin = 18;
    int m_nTitleHeight = 17;
    int m_nValueReserve = 130;
    float m_fDefaultPitch = 9.0f;
    CWnd* m_pOwner = nullptr; // the window drawn into and notified; not owned
    // Set by an owner of several charts, which updates its window once after a packet has reached
    // them all: a chart that changed invalidates its own rectangle and does not update the window.
    BOOL m_bOwnerUpdates = FALSE;
    RECT m_rcLayout{0, 0, 0, 0};
    int m_nKType = KTYPE_DAY;
    int m_nRights = RIGHTS_NONE;
    int m_nCursor = -1;
    int m_nHover = -1;
    std::vector<UINT> m_arrSelected; // bars selected with Shift, each once
    int m_nFirst = -1;
    int m_nLast = -1;
    float m_fPitch = 9.0f;
    RECT m_rcInfo{0, 0, 0, 0};
    RECT m_rcMain{0, 0, 0, 0};
    RECT m_rcBars{0, 0, 0, 0};
    std::vector<CRect> m_arrWindows, m_arrDelButtons, m_arrNoteButtons, m_arrMaxButtons;
    int m_nSelTech = -1;
    int m_nSelWindow = -1;
    RECT m_rcChart{0, 0, 0, 0};
    POINT m_ptDragStart{0, 0};
    POINT m_ptDragEnd{0, 0};
    CTechniqueSet m_techSet; // the working copy of every indicator
    double m_dMax = 0.0;
    double m_dMin = 0.0;
    BOOL m_bSplitterDrag = FALSE;
    POINT m_ptSplitter{0, 0};
    int m_nSplitter = 0;
    stockkey_t m_stock{};
    report_t m_report{};
    const stockfinance_t* m_pFinance = nullptr; // the host's
    BOOL m_bFirstQuote = FALSE, m_bFirstFundFlow = FALSE;
    std::array<CKData, 9> m_kdata; // day, week, month, year, 60, 30, 15, 5 and 1 minute
    CDRData m_drData;
    CAnyData<newsindex_t> m_news;
    CFundFlowData m_fundFlow;
    BOOL m_bCrossHair = FALSE;
    // The cursor was put on its bar by a key (not under the mouse): the cross-hair follows that
    // bar through the next draws.
    BOOL m_bKeyedCursor = FALSE;
    POINT m_ptCross{0, 0};
    POINT m_ptMouse{0, 0};
    BOOL m_bCompact = FALSE;
    std::vector<news_mark_t> m_arrNewsMarks;
    std::vector<rights_mark_t> m_arrRightsMarks;

    // Pane heights the user dragged the splitters to (main chart first), kept through layouts
    // while the window count stays; empty for the standard division.
    std::vector<int> m_arrDraggedHeights;

private:
    // Data
    void SetKTypes();
    void ReceiveDayBars(const quote_packet_t* pPacket);
    void ReceiveMinuteBars(const quote_packet_t* pPacket, int nKType);
    void ReceiveLongBars(const quote_packet_t* pPacket, int nKType);
    void ReceiveReports(const quote_packet_t* pPacket);
    void ReceiveNews(const quote_packet_t* pPacket);
    void ReceiveFundFlow(const quote_packet_t* pPacket, BOOL bSnapshots);
    // Anchors the view on m_dwAnchorDate in the series, or resets it when that bar is missing.
    void AnchorOrReset(CKData& series);
    // After the shown series was rescaled or rebuilt: the bar of the right edge's period at the
    // right edge again, the cursor on its period; the view reset when that period is gone.
    void KeepViewOn(const CKData& series, DWORD dwRightEdge, DWORD dwCursor);
    // After the current series changed: stale indicator values dropped.
    void SeriesChanged();
    // A page of day (week) bars older than dwOldest, the date of the oldest bar held; 0 when none
    // is held, for a page that reaches today.
    BOOL RequestDayPage(DWORD dwOldest, BOOL bInit, int nCount);
    BOOL RequestWeekPage(DWORD dwOldest, BOOL bInit, int nCount);
    BOOL RequestPage(DWORD dwOldest, BOOL bInit, int nCount, BOOL bWeek);
    // Whether the day bars cover the current long series, so that it may be rebuilt from them.
    BOOL DayHistoryCovers(const CKData& longSeries);
    // A long period in a rights mode is built from the whole day history, adjusted: a server's
    // week, month or year bar that holds an ex-date cannot be adjusted by one factor.
    BOOL BuildsFromWholeDays() const;
    // Asks once per stock for the whole day history such a period is built from.
    void RequestWholeDays();
    BOOL BelongsToChart(DWORD dwMarket, const char* szCode) const;
    BOOL IsIndexMarket() const { return m_stock.m_dwMarket == MARKET_CNBI; }
    BOOL HasStock() const { return m_stock.m_szCode[0] != '\0'; }

    // The history-minute dialog of a bar's trading day.
    void OpenHistoryMinutesOf(DWORD dwBarDate);
    // View. Both answer whether the view scrolled to show the new cursor (and was repainted).
    BOOL StepCursor(int nStep, BOOL bExtend);
    // The cursor keys' move: one bar, the right gap closed, the titles redrawn.
    void MoveCursorOneBar(int nStep, BOOL bExtend);
    // A new pitch from a zoom step; a pitch that stays changes nothing.
    void Zoom(float fPitch);
    BOOL SetCursor(int nNew, BOOL bExtend);
    // In cross-hair mode: the cross-hair to the middle of the cursor bar, and its box redrawn.
    void MoveCrossHairToCursor();
    void RedrawMainTitles(CDC* pDC);
    void RelayoutNow();

    // Mouse and XOR figures
    void DrawCrossHair(CDC* pDC, POINT pt);
    void DrawDragRect(CDC* pDC);
    // A drag rectangle from a point over a bar in the bars area, with the mouse captured.
    void BeginDrag(POINT pt);
    void DrawSplitterLine(CDC* pDC, int y);
    void DrawInfoBoxBuffered();
    void UpdateButtonHover(CDC* pDC, POINT pt);
    void UpdateRightsTip(POINT pt);
    void SendCursorBar();
    void TrackMenu(HMENU hMenu, POINT pt);
    void ShowContextMenu(POINT pt);
    void ShowPeriodMenu(POINT pt);
    // The drag's bar range, each end resolved as the Part says for a miss.
    void DragRange(int* pnStart, int* pnEnd);
    void EndDragZoom();
    int PriceY(double dPrice) const;

    // Drawing
    void DrawTitleLine(CDC* pDC);
    void DrawTimeAxis(CDC* pDC);
    void DrawNoData(CDC* pDC);
    void DrawPeriodBox(CDC* pDC);
    // pPending: candles not painted yet, painted before a marker covers them.
    void DrawMarkers(CDC* pDC, int nIndex, CColumnStack* pPending);
    void DrawOverlay(CDC* pDC, double dMin, double dMax);
    // The overlay's bars of the current period, aligned with the visible bars and scaled to the
    // main stock's first visible open; FALSE when there is no overlay to show.
    BOOL AlignOverlay();
    const CKData* OverlaySeries();

    // Windows
    BOOL DrawWindowRoutine(int nTechId, int nState, BOOL bMaximised, RECT rc, BOOL bTitle, CDC* pDC);

    kline_layout_t m_layout;          // the rectangles of the last layout
    int m_nPrevMainBottom = 0;        // bottom of the main chart in the last layout
    CKData m_overlayPeriod;           // the overlay's bars of m_nOverlayPeriodType, built from its day bars
    int m_nOverlayPeriodType = 0;     // 0: not built
    int m_nOverlayVersion = 0;        // counts changes of the overlay's day bars
    int m_nOverlayBuiltVersion = -1;  // the change m_overlayPeriod was built from
    CKData m_overlayScaled;           // aligned, scaled copy: bar 0 is overlay bar m_nOverlayFirst
    BOOL m_bOverlayShown = FALSE;     // AlignOverlay succeeded for the current draw
    BOOL m_bFreshBackground = FALSE;  // during Draw: the whole rectangle was just filled with clrBaseBK
    // The whole day history was asked for (for a long period in a rights mode); drops at a stock
    // switch.
    BOOL m_bWholeDaysAsked = FALSE;
};
