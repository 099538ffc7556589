// The generic indicator drawers of the K-line engine, the six-colour line palette they share and
// the title pass every indicator window and main-chart indicator draws.
//
// A drawer runs in one of two passes. The curve pass (title flag FALSE) draws an indicator's
// curves, or its first line as bars, into the window rectangle over the value range given. The
// title pass (TRUE) draws the window's title and, right of it, the value of every line at the
// cursor bar. Output line k of the indicator is line k of the drawer: its colour, its label, its
// value piece. Every drawer draws nothing while the engine has no visible bars.
//
// Curves: a value v maps to trunc(bottom - h * (v - min) / (max - min)) with h the window height
// less the title band and 2 pixels (the full plot height for bars). Each segment runs from one
// bar pitch left of a bar's centre at the last y drawn to the bar's centre, and is drawn only
// when both ends lie in the plot band; a range narrower than 0.0001 draws no curve.
#pragma once

#include "kline/ColumnStack.h"
#include "kline/KLineGeometry.h"
#include "kline/TitleStrips.h"
#include "platform/base/cstring.h"
#include "platform/gdi/GdiDefs.h"

#include <array>
#include <cstddef>
#include <vector>

class CDC;
class CFont;
class CPen;
class CKData;
class CSPDWordArray;
class CStockGraph;
class CTechnique;

// Colour of line n: clrIndex1 + n mod 6.
COLORREF GetTechLineColor(int nLine);
// The solid one-pixel pen of line n's palette colour, shared by every chart; it follows a reload
// of the colour table.
CPen* GetTechLinePen(int nLine);
// A solid one-pixel pen of a colour, kept for the process and shared by every chart. Pens made
// from role colours are simply asked for again after a colour reload.
CPen* GetChartPen(COLORREF clr);

// The fixed bar colour of a positive bar line (non-positive bars take clrFall).
constexpr COLORREF kTechBarRise = RGB(255, 84, 255);
// The colour the third line of DrawTechBars3 always has.
constexpr COLORREF kTechPureRed = RGB(255, 0, 0);

// How a generic drawer draws one indicator; the named drawers below fill it in.
struct tech_lines_style_t {
    int nTechId = 0;
    int nLines = 1;                    // outputs computed: ComputeLines1 .. ComputeLines6
    int nFirstShown = 0;               // lines before it have neither a curve nor a value piece
    std::array<COLORREF, 6> clr{};
    std::array<CString, 6> labels;
    int nMode = 1;                     // 1 segments, 2 small circles, other: nothing drawn
    BOOL bFirstAsBars = FALSE;         // line 1 as bars from the zero line
    BOOL bBarsOnly = FALSE;            // no curve; every bar computed afresh (DrawTechBars1)
    BOOL bShortNamePiece = FALSE;      // one piece "name  value" of the catalogue's short name
    BOOL bStarWhenFirstPositive = FALSE; // a star under bars whose line 1 is positive (CCCKK)
};
// The generic drawer: the curve pass or the title pass of the style's lines.
void DrawTechLines(CDC* pDC, CStockGraph* pGraph, BOOL bTitle, int nState, BOOL bMaximised, CTechnique* pTech,
                   const tech_lines_style_t& style, RECT rc, double dMin, double dMax);

// One curve per period of the period array, in the palette pens; pieces "5MA 12.34".
void DrawTechPeriodLines(CDC* pDC, CStockGraph* pGraph, BOOL bTitle, int nState, BOOL bMaximised, int nTechId,
                         CTechnique* pTech, CKData* pKData, CSPDWordArray* pPeriods, RECT rc, double dMin, double dMax);
void DrawTechLine1(CDC* pDC, CStockGraph* pGraph, BOOL bTitle, int nState, BOOL bMaximised, int nTechId,
                   CTechnique* pTech, CKData* pKData, COLORREF clr, int nMode, RECT rc, double dMin, double dMax);
void DrawTechLines2(CDC* pDC, CStockGraph* pGraph, BOOL bTitle, int nState, BOOL bMaximised, int nTechId,
                    CTechnique* pTech, CKData* pKData, COLORREF clr1, COLORREF clr2, CString str1, CString str2,
                    RECT rc, double dMin, double dMax);
void DrawTechLines3(CDC* pDC, CStockGraph* pGraph, BOOL bTitle, int nState, BOOL bMaximised, int nTechId,
                    CTechnique* pTech, CKData* pKData, COLORREF clr1, COLORREF clr2, COLORREF clr3, CString str1,
                    CString str2, CString str3, RECT rc, double dMin, double dMax);
void DrawTechLines4(CDC* pDC, CStockGraph* pGraph, BOOL bTitle, int nState, BOOL bMaximised, int nTechId,
                    CTechnique* pTech, CKData* pKData, COLORREF clr1, COLORREF clr2, COLORREF clr3, COLORREF clr4,
                    CString str1, CString str2, CString str3, CString str4, RECT rc, double dMin, double dMax);
// CR (id 40).
void DrawTechLines5(CDC* pDC, CStockGraph* pGraph, BOOL bTitle, int nState, BOOL bMaximised, CTechnique* pTech,
                    CKData* pKData, const std::array<COLORREF, 5>& clr, const std::array<CString, 5>& labels, RECT rc,
                    double dMin, double dMax);
// MIKE (id 9), always in the main chart.
void DrawTechLines6(CDC* pDC, CStockGraph* pGraph, BOOL bTitle, CTechnique* pTech, CKData* pKData,
                    const std::array<COLORREF, 6>& clr, const std::array<CString, 6>& labels, RECT rc, double dMin,
                    double dMax);
// Line 1 as bars only (id 67).
void DrawTechBars1(CDC* pDC, CStockGraph* pGraph, BOOL bTitle, int nState, BOOL bMaximised, CTechnique* pTech,
                   CKData* pKData, COLORREF clr, CString str, RECT rc, double dMin, double dMax);
// Line 1 bars, line 2 a curve in the mode.
void DrawTechBars2(CDC* pDC, CStockGraph* pGraph, BOOL bTitle, int nState, BOOL bMaximised, int nTechId,
                   CTechnique* pTech, CKData* pKData, COLORREF clr1, COLORREF clr2, CString str1, CString str2,
                   int nMode, RECT rc, double dMin, double dMax);
// Line 1 bars, lines 2 and 3 curves; line 3 always red.
void DrawTechBars3(CDC* pDC, CStockGraph* pGraph, BOOL bTitle, int nState, BOOL bMaximised, int nTechId,
                   CTechnique* pTech, CKData* pKData, COLORREF clr1, COLORREF clr2, CString str1, CString str2,
                   CString str3, RECT rc, double dMin, double dMax);
// Line 1 bars, lines 2 to 4 curves (id 64).
void DrawTechBars4(CDC* pDC, CStockGraph* pGraph, BOOL bTitle, int nState, BOOL bMaximised, CTechnique* pTech,
                   CKData* pKData, const std::array<COLORREF, 4>& clr, const std::array<CString, 4>& labels, RECT rc,
                   double dMin, double dMax);

// The generic drawers by kind, for the tables of indicator routines.
enum class TechDrawer { Line1, Lines2, Lines3, Lines4, Lines5, Bars1, Bars2, Bars3, Bars4 };
// Labels of a table row, line by line; NULL where a line has none.
using tech_labels_t = std::array<const wchar_t*, 5>;
// Draws with the drawer of that kind: line k in clrIndex1 + k with label k, segments (the third
// line of Bars3 in red).
void DrawByKind(TechDrawer drawer, CDC* pDC, CStockGraph* pGraph, BOOL bTitle, int nState, BOOL bMaximised,
                int nTechId, CTechnique* pTech, const tech_labels_t& labels, RECT rc, double dMin, double dMax);

// The left edges of bars nFirst .. nLast at a placement (nFirst <= nLast), [0] for nFirst: kept
// until an ask for others, as a draw's curves ask for the same bars one after another
// (user-interface thread).
const int* BarLefts(const bar_scale_t& place, int nFirst, int nLast);
// Below a pixel a bar, the steps of a curve through nBars bars whose left edges are pLefts and
// rows pRows: from each bar to the next, at the bar's centre (its left edge + nHalfBody).
void StepsFromRows(const int* pLefts, int nHalfBody, const int* pRows, std::size_t nBars,
                   std::vector<CColumnRuns::step_t>* pSteps);

// One curve of a period of pTech's period list in the pen, values mapped by the scale, joined
// where both ends lie in the band nBandTop..nBandBottom (the drawers' rules for one line).
void DrawPeriodCurve(CDC* pDC, CStockGraph* pGraph, CTechnique* pTech, int nPeriod, const value_scale_t& scale,
                     int nBandTop, int nBandBottom, CPen* pPen);

// The title pass's common part: clears the value strip, draws the title with its buttons,
// selects the title font and answers, through the members, where value pieces go. The previous
// font comes back when the object goes. While the chart's title strips are remembered (a redraw
// straight into the window), the drawing waits for the object's end and paints only the pieces
// that differ from the strip as last drawn.
class CTechTitlePass {
public:
    enum class Clear {
        AfterTitle, // the strip right of the title: from left + title width + 10
        WholeBand,  // the whole band from left + 1
    };
    // bPlain: the title as plain text without buttons (compact cells).
    CTechTitlePass(CDC* pDC, CStockGraph* pGraph, int nTechId, const CString& strTitle, int nState, BOOL bMaximised,
                   RECT rc, Clear clear, BOOL bPlain = FALSE);
    ~CTechTitlePass();
    CTechTitlePass(const CTechTitlePass&) = delete;
    CTechTitlePass& operator=(const CTechTitlePass&) = delete;

    // The engine's cursor bar, or the newest bar without one.
    int CursorBar() const;
    // Whether a piece starting at x still fits: x + value reserve < right - 55 (<= when
    // bInclusive).
    BOOL Fits(BOOL bInclusive = FALSE) const;
    // Draws the text at the piece position in the colour (no advance).
    void Draw(const CString& strText, COLORREF clr);
    // The next piece starts after this text and 10 pixels.
    void Advance(const CString& strText);
    int X() const { return m_x; }

private:
    // The clear, the title and its buttons.
    void DrawHead();
    // The title alone, as plain text.
    void DrawTitleText();
    const LOGFONTW& TitleFont() const;
    // Into the window: what differs from the strip as last drawn there.
    void DrawChanged();

    CDC* m_pDC;
    CStockGraph* m_pGraph;
    RECT m_rc;
    int m_x = 0;
    CFont* m_pOldFont = nullptr;
    BOOL m_bRemember = FALSE;
    CTitleStrips::strip_t m_strip;
};

// The unit argument of a fund-flow title: 1 (the larger unit) for the ids that carry one when
// the chart shows a market index, else 0.
int TechTitleUnit(CStockGraph* pGraph, int nTechId);
