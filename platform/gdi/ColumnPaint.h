// One-pixel vertical runs in the colour of the DC's pen, handed over by the thousand: what a
// chart zoomed out to several bars a pixel column draws of its curves and bars.
#pragma once

#include "platform/base/wintypes.h"

#include <cstddef>

namespace plat {

// Rows nTop .. nBottom - 1 of column x, in logical coordinates; nothing when nBottom <= nTop.
struct column_span_t {
    int x, nTop, nBottom;
};

// Paints the runs with the DC's selected pen: the pixels, and what a recording DC keeps, of a
// PolyPolyline of the figures (x, nTop) - (x, nBottom), each run of rows one figure. A solid
// one-pixel pen copying its colour into an unscaled DC clipped to a rectangle paints each run
// as one clipped column, without building figures. The current position stays where it was.
BOOL PolyColumns(HDC hdc, const column_span_t* pRuns, std::size_t n);

// Paints nDots dots with the DC's selected pen, nStep > 0 apart along a row (bColumn false) or
// a column from `first` (logical coordinates): the pixels, and what a recording DC keeps, of a
// PolyPolyline of the one-pixel figures (x, y) - (x + 1, y) (or down to (x, y + 1)) of each dot,
// as a chart's dotted grid hands them over, without building the figures when a solid one-pixel
// pen copies into an unscaled DC. The current position stays where it was.
BOOL PolyDots(HDC hdc, POINT first, bool bColumn, int nStep, std::size_t nDots);

} // namespace plat
