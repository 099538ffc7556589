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

} // namespace plat
