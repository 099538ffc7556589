// CDetailPainter: the data and the drawing of the quote-detail view. It keeps the stock's quotes,
// minutes, ticks and day bars, a price-to-volume table, the last quote and the stock's finance,
// rating and code-table records; it takes the view's packets, lays the view out and draws the
// column's pages or one of the two full-page lists (ticks, price table).
//
// It is no window: its owner (the view) receives its repaints, and nothing is drawn while the
// owner has no window. The panels that hold a quote detail set the display mode, the page, the
// first rows and the K-line chart's cursor record directly. User-interface thread only.
#pragma once

#include "core/QuoteRecords.h"
#include "core/StockCode.h"
#include "core/StockKey.h"
#include "kline/KLineCursor.h"
#include "outside/tallybase/Stock.h"
#include "platform/gdi.h"
#include "realtime/DetailModes.h"

#include <ctime>
#include <map>

class CWnd;

class CDetailPainter {
public:
    CDetailPainter();

    // Refuses (FALSE) a key with an empty code; else shows that stock. A stock other than the one
    // shown also drops the K-line cursor record, whose bars belong to the other stock's chart.
    BOOL SetStock(stockkey_t key);
    // Empties the quotes, minutes, ticks and day bars and zeroes the last quote and the finance,
    // rating and code records. The price table and the cursor record stay.
    void Reset();
    // Takes day bars (PK_KDATA_DAY), quotes (PK_REPORT), tick pages (PK_DEALS) and price tables
    // (PK_PRICE_TABLE) of the stock shown; other kinds, other stocks and NULL are ignored. The
    // owner is repainted when the packet changed what is shown.
    void OnData(const quote_packet_t* pPacket);
    // Big metrics and fonts (the view's display mode) or the normal ones.
    void SetMode(BOOL bBig);
    // Copies the K-line chart's cursor record for the chips page; NULL drops it. The panel that
    // holds the chart gives a new record whenever the chart's bars change (period or stock) and
    // drops it when the chart goes, so that the page never reads bars that are gone.
    void SetCursorBar(const kline_cursor_t* pCursor);

    // Lays out for rc and draws it whole: nothing while the owner is not a window; a client DC of
    // the owner when pDC is NULL.
    void Draw(CDC* pDC, RECT rc);
    // The current page of the column mode (display mode 1 only).
    void DrawPage(CDC* pDC);
    // Page keys of the full-page lists.
    void PageUp();
    void PageDown();
    // The anchor of the tick list becomes the time of the tick at m_nDealTop (-1 outside the list).
    void UpdatePageAnchor();

    // The tick list of rows ticks from nStart inside rc: header, then time, price, lots and side
    // of each tick; ticks with a negative volume leave their row empty.
    void DrawTickList(CDC* pDC, CDealData& deals, const report_t& last, int nStart, int nRows, RECT rc);
    // The price table of at most nRows prices from nStart inside rc: price, lots and a bar scaled
    // by the largest volume of the whole table (at least 5).
    void DrawPriceColumn(CDC* pDC, const std::map<float, float>& prices, const report_t& last, int nStart, int nRows,
                         RECT rc);

    // Full-page page size: columns × rows of the last client rectangle.
    int PageSize() const;

    // Colour of a price against the previous close of the last quote: clrRise above, clrFall
    // below, clrPlane equal.
    COLORREF PriceColor(double dPrice) const;
    // A price with the stock's decimals ("%.2f", "%.3f" for Shanghai B shares).
    CString PriceText(double dPrice) const;
    // Selects the font of a colour-table role in the painter's size; answers the previous font.
    CFont* SelectRoleFont(CDC* pDC, int nRole) const;

    // Metrics of the quote blocks (normal / big): from a row's top to the separator below it,
    // from a separator to the next row, the row pitch inside a group, and a + b.
    int m_nSepAbove = 17;
    int m_nSepBelow = 2;
    int m_nRowPitch = 16;
    int m_nGroupStep = 19;
    CRect m_rcTicks;  // tick area of the ticks page, and the index chart's place on the index page, as last drawn
    CRect m_rcPrices; // price area of the prices page as last drawn
    int m_nHeaderHeight = 19;
    int m_nBottomHeight = 19; // the tab strip at the bottom
    CWnd* m_pOwner = nullptr;  // the view; not owned
    CStock m_stockData;
    CRect m_rcClient; // the rectangle last given to Draw
    int m_nDisplayMode = DETAIL_MODE_PAGES;
    int m_nPage = DETAIL_PAGE_TICKS;
    int m_nTickRows = -1; // rows of the ticks page as last drawn; -1 after a page switch
    int m_nDealTop = -1;  // first tick of the full-page list; -1 the newest page
    int m_nPriceTop = -1; // first price of the full-page table; -1 the last page
    CRect m_rcContent;    // the client less the header and the tab strip; empty on page 0
    int m_nKType = 5;     // period of the day bars
    stockkey_t m_key{};
    report_t m_lastReport{};
    stockfinance_t m_finance{};
    stockrating_t m_rating{};
    stkcode_t m_code;
    std::map<float, float> m_prices; // price -> volume in shares, ascending
    int m_bPageUp = 1;               // direction of the last tick-page key
    time_t m_nAnchorTime = -1;       // time of the first tick shown when a page key was pressed
    kline_cursor_t m_cursorBar{};
    int m_bBig = 0;
    // The trading day of the quotes, ticks and price table held (YYYYMMDD; 0 = none yet).
    int m_nListDate = 0;

private:
    void OnReport(const report_t& report);
    // Whether a quote or tick at time t is of the day held: a later day empties the quotes,
    // minutes, ticks and price table of the day before; FALSE for an earlier day.
    BOOL TakeListDay(std::int32_t t);
    void DrawFullPageTicks(CDC* pDC);
    void DrawFullPagePrices(CDC* pDC);
    void DrawFullPageHeading(CDC* pDC, LPCWSTR szTitle);
    void Repaint();
    // Rows of the price table from nStart, 16 pixels apart from y, between nLeft and nRight.
    void DrawPriceRows(CDC* pDC, const std::map<float, float>& prices, double dPrevClose, int nStart, int nRows,
                       int nLeft, int nRight, int y);

    // Pages of the column mode.
    void DrawTicksPage(CDC* pDC);
    void DrawPricesPage(CDC* pDC);
    void DrawIndexPage(CDC* pDC);
    void DrawValuesPage(CDC* pDC);
    void DrawRatingPage(CDC* pDC);
    void DrawAlertsPage(CDC* pDC);
    void DrawChipsPage(CDC* pDC);
    // Background and frame of the content area; FALSE when it is empty.
    BOOL DrawPageFrame(CDC* pDC);
    // The quote block that fits the stock, with its top at the content top, and with bRule a
    // line across below it; answers the block's result.
    int DrawQuoteBlock(CDC* pDC, BOOL bRule);
    BOOL IsStockBlock() const;
};

// The quote blocks drawn at the top of the pages: the stock's code and name in the header, then
// the rows of the stock's quote (order book, prices, volumes, valuation) or of an index or
// sector. Each answers the y of its last row less 9; the pages start their lists at top + r + 1,
// one pixel below the block's last separator.
int DrawStockQuote(CDetailPainter* pPainter, CDC* pDC, int nLeft, int nTop, int nWidth);
int DrawIndexQuote(CDC* pDC, CDetailPainter* pPainter, int nLeft, int nTop, int nWidth);
// The code and name of the stock in the header strip above the content.
void DrawQuoteHeader(CDetailPainter* pPainter, CDC* pDC, int nLeft);
