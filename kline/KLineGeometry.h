// The arithmetic of a K-line chart, apart from any drawing: bar index and x, value and y, the
// visible bars, zoom steps and the division of the chart into its main chart and indicator
// windows.
//
// Pixels are integers with exclusive right and bottom edges. Every conversion from a float
// truncates toward zero, as the chart has always placed its bars and curves.
#pragma once

#include "platform/base/wintypes.h"

#include <algorithm>
#include <cstddef>
#include <cmath>
#include <vector>

// trunc(d), held inside +-2^30 so that a value far outside a window (or not a number, which
// gives 0) still converts to a pixel without overflow. Inline: every bar and every point of a
// chart goes through it.
inline int TruncPixel(double d)
{
    constexpr double kPixelLimit = 1073741824.0; // 2^30
    if (std::isnan(d))
        return 0;
    return static_cast<int>(std::clamp(d, -kPixelLimit, kPixelLimit));
}

// Bars that fit a width at a pitch: (int)(width / pitch); 0 when either is not positive.
int BarsThatFit(int nWidth, float fPitch);

// Horizontal placement of the visible bars: bar nFirst starts at nLeft, each next one fPitch
// pixels further.
struct bar_scale_t {
    int nFirst = 0;
    float fPitch = 9.0f;
    int nLeft = 0;

    // The bar's column: from Left to ColumnRight.
    int Left(int nIndex) const { return TruncPixel((nIndex - nFirst) * static_cast<double>(fPitch) + nLeft); }
    int ColumnRight(int nIndex) const { return TruncPixel(Left(nIndex) + static_cast<double>(fPitch)); }
    // Width of a candle body: 70 % of the pitch, at least one pixel.
    int BodyWidth() const { return std::max(1, TruncPixel(static_cast<double>(fPitch) * 0.7)); }
    // The body's middle, where wicks and curve points go: Left + BodyWidth / 2.
    int Centre(int nIndex) const { return Left(nIndex) + BodyWidth() / 2; }
};

// Vertical placement of values: dMin on nBottom, dMax nHeight pixels above it.
struct value_scale_t {
    double dMin = 0;
    double dMax = 0;
    int nBottom = 0;
    int nHeight = 0;

    // A range of at least 0.0001; narrower ranges are drawn as nothing (no division by them).
    BOOL HasSpan() const { return dMax - dMin >= 0.0001; }
    // trunc(nBottom - nHeight * (v - dMin) / (dMax - dMin)); call only with a span.
    int Y(double v) const { return TruncPixel(nBottom - nHeight * (v - dMin) / (dMax - dMin)); }
    // Y of each of n values into pRows, two at a time where the machine can; a value that is not
    // finite (no value, in a line) gets nNotFinite when bMarkNotFinite.
    void Rows(const double* pv, std::size_t n, int* pRows, bool bMarkNotFinite = false, int nNotFinite = 0) const;
};

// The visible bars of a series: first and last inclusive, and the cursor bar; -1 for none.
struct visible_range_t {
    int nFirst = -1;
    int nLast = -1;
    int nCursor = -1;
};
// Fixes the visible bars before a draw, given nBars bars held and nFit bars that fit. A view not
// yet computed (first or last -1) ends at the newest bar; a computed one grows or shrinks around
// the cursor so that the cursor keeps its place after a zoom or a resize. With bRightGap and the
// newest bar shown, up to three bar slots stay empty right of it. FALSE, with everything -1,
// when nothing can be shown; a cursor outside the result becomes -1.
BOOL ComputeVisibleBars(int nBars, int nFit, BOOL bRightGap, visible_range_t* pRange);

// One zoom step: in by 1.4 up to 300 pixels per bar, out by 0.6 down to 0.2.
float ZoomedInPitch(float fPitch);
float ZoomedOutPitch(float fPitch);

// What a layout is made from.
struct kline_layout_in_t {
    RECT rc{0, 0, 0, 0};
    int nWindows = 0;
    int nTopMargin = 19;
    int nBottomMargin = 18;
    int nTitleHeight = 17;
    // One window that keeps the main chart's bottom of the previous layout (after a maximise).
    BOOL bKeepMainBottom = FALSE;
    int nPrevMainBottom = 0; // 0: there was no previous layout
    // Heights the user dragged the main chart and each window to (main first); used while it
    // has one entry per pane, scaled to the room there is now.
    std::vector<int> vecDragged;
};

// Every rectangle of a chart.
struct kline_layout_t {
    RECT rcLayout{0, 0, 0, 0};
    RECT rcToggle{0, 0, 0, 0};
    RECT rcPeriodBox{0, 0, 0, 0};
    RECT rcInfo{0, 0, 0, 0};
    RECT rcMain{0, 0, 0, 0};
    RECT rcBars{0, 0, 0, 0};
    RECT rcChart{0, 0, 0, 0};
    std::vector<RECT> vecWindows;
    std::vector<RECT> vecDelButtons;
    std::vector<RECT> vecNoteButtons;
    std::vector<RECT> vecMaxButtons;
};

// The smallest height the main chart or a window is given when there is room for it.
int MinPaneHeight(int nTitleHeight);

// The main chart takes four units of the room between the margins, each window one; a kept main
// bottom or dragged heights override that, clamped so that every pane keeps at least
// MinPaneHeight (or a pixel, when the room is too small for that).
void ComputeLayout(const kline_layout_in_t& in, kline_layout_t* pOut);

// Where splitter nSplitter (0: below the main chart; i: the top of window i) may be dropped: y
// held between its neighbouring splitters so that both panes keep their minimum height.
int ClampSplitter(const kline_layout_t& layout, int nSplitter, int y, int nTitleHeight);
// The pane heights (main first) after splitter nSplitter moved to y (clamped as above).
std::vector<int> PaneHeightsAfterDrag(const kline_layout_t& layout, int nSplitter, int y, int nTitleHeight);
