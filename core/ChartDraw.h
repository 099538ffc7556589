// Drawing helpers that every chart shares: solid and dotted lines, rectangle frames, the frame of
// an indicator window with its dotted grid rows and value labels, the window's title bar with
// its three buttons, and the notice for a period an indicator does not support.
//
// Colours and fonts come from the colour table at every call. The line helpers draw with one
// shared pen (GetPen) and the text helpers with the one shared font of SelectLogFont, so every
// helper selects the DC's previous pen and font back, and restores a text alignment it changed,
// before it returns; text and background colours stay as the helper set them. User-interface
// thread only; the helpers are not reentrant.
#pragma once

#include "platform/base/cstring.h"
#include "platform/gdi/GdiDefs.h"

class CDC;
class CPen;

// A solid pen of the colour and width (0 and 1 are one pixel). The pen made by the previous
// call is deleted first, so select the DC's previous pen back before asking again; only the
// width-1 pure red pen (RGB 255, 0, 0) is made once and kept.
CPen* GetPen(COLORREF clr, int nWidth);

// A solid line from (x1, y1) to (x2, y2), the end point left out.
void DrawLine(COLORREF clr, CDC* pDC, int nWidth, int x1, int y1, int x2, int y2);
// A dotted one-pixel line, one pixel drawn and two skipped, drawn rightwards and downwards from
// (x1, y1) towards (x2, y2) (a coordinate that already lies past its end is held at the end).
void DrawDotLine(COLORREF clr, CDC* pDC, int x1, int y1, int x2, int y2);
// nRows dotted lines from nLeft to nRight at y = nTop + i * (nBottom - nTop) / nRows, i = 0 ..
// nRows - 1; nothing when nBottom <= nTop.
void DrawDotRows(int nBottom, CDC* pDC, COLORREF clr, int nRows, int nLeft, int nTop, int nRight);
// Four one-pixel lines on the rectangle's own coordinates, right and bottom included; the pixel
// (right, bottom) stays unpainted.
void DrawRectFrame(COLORREF clr, CDC* pDC, RECT rc);

// Value labels of nRows + 1 grid lines over a plot of nHeight pixels from nTop: label i (value
// dMin + (dMax - dMin) * i / nRows, nDecimals decimals) ends 1 pixel left of nLeft, its top 7
// pixels above the line at nTop + nHeight * (nRows - i) / nRows. Label 0 (dMin, bottom line)
// only when bBottomLabel, label nRows (dMax, top) only when bTopLabel; a negative value that
// would show as zero shows as 0. The labels are written in the DC's font and alignment, in
// clrText. When a label is wider than nLabelRoom pixels (0: no limit), which the strip left of the
// plot would cut, every label of the axis is written in 万 or 亿 (FitBigNumber). Nothing when
// nRows <= 0.
void DrawAxisLabels(COLORREF clrText, int nRows, int nLeft, int nTop, BOOL bBottomLabel, BOOL bTopLabel, int nDecimals,
                    double dMin, double dMax, int nHeight, CDC* pDC, int nLabelRoom = 0);
// The frame of an indicator window in clrBorder, nRows dotted grid rows below its title band of
// nTitleH pixels, and the value labels in clrText on clrBaseBK, in pFont or the normal
// lfGraphSmall when it is NULL, held to nLabelRoom pixels as DrawAxisLabels does. FALSE, with
// nothing drawn, when rc is not taller than the band.
BOOL DrawAxisFrame(CDC* pDC, const LOGFONTW* pFont, int nTitleH, int nRows, BOOL bBottomLabel, BOOL bTopLabel,
                   int nDecimals, RECT rc, double dMin, double dMax, int nLabelRoom = 0);
// A big number as the lists write it (FormatBigNumber: in 万 or 亿), in whole 万 or 亿 when its
// decimals make it wider than nRoom pixels in the DC's font (0: no limit), and from 10^12 on in
// 万亿 when whole 亿 are too wide still.
CString FitBigNumber(CDC* pDC, double v, BOOL bInteger, int nRoom);

// Writes the text with its top-left corner at (x, y) in a font made from lf, clrText on clrBk.
BOOL DrawTextAt(CDC* pDC, int x, int y, LPCWSTR pszText, LOGFONTW lf, COLORREF clrBk, COLORREF clrText);

// Button states of an indicator window's title bar: which button the mouse is over.
enum : int {
    TITLE_HOVER_NONE = 0,
    TITLE_HOVER_DELETE = 2,
    TITLE_HOVER_NOTES = 3,
    TITLE_HOVER_MAXIMISE = 4,
};
// The title of an indicator window at (rc.left + 5, rc.top + 1) and, for indicator ids 12 to 76
// and the states above, its three 14 x 14 buttons at the right end of the bar: delete "X",
// usage notes "？" and maximise "□" (restore "—" when bMaximised). Leaves the hollow brush
// selected.
BOOL DrawTechTitle(CDC* pDC, int nTechId, int nState, BOOL bMaximised, LPCWSTR pszTitle, LOGFONTW lf, COLORREF clrBk,
                   COLORREF clrText, RECT rc);

// What DrawPeriodUnsupported writes, and where.
struct period_notice_t {
    CString strName;  // the indicator's name
    int nKType = 0;   // the chart's K-line period (KTYPE_*)
    UINT nAlign = 0;  // text alignment (TA_*) while writing
    LOGFONTW lf{};
    COLORREF clrBk = 0;
    COLORREF clrText = 0;
    RECT rc{0, 0, 0, 0}; // the text is centred in it
};
// "<name>指标暂不支持<period>周期" centred in the notice's area; the period word is "当前" for a
// code outside 1 .. 9.
BOOL DrawPeriodUnsupported(const period_notice_t& notice, CDC* pDC);
