// Geometry of the figures: which pixels a line, an ellipse, a rounded rectangle or a polygon
// covers. Pure functions; the painter turns their pixels into colours.
//
// Boxes follow the Windows rule: a figure in the box (l, t, r, b) covers columns l .. r - 1 and
// rows t .. b - 1.
#pragma once

#include "platform/base/wintypes.h"
#include "platform/gdi/SpanList.h"

#include <cstdlib>

namespace plat {

// Walks the pixels of a one-pixel line from a towards b, leaving out b itself, and calls
// f(x, y) for each (Bresenham; the major axis advances one pixel a step).
template <class F>
void WalkLine(POINT a, POINT b, F&& f)
{
    const int dx = std::abs(b.x - a.x), dy = std::abs(b.y - a.y);
    const int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    int x = a.x, y = a.y;
    if (dx >= dy) {
        int err = 2 * dy - dx;
        for (int i = 0; i < dx; ++i) {
            f(x, y);
            if (err > 0 || (err == 0 && sx > 0)) {
                y += sy;
                err -= 2 * dx;
            }
            err += 2 * dy;
            x += sx;
        }
    } else {
        int err = 2 * dx - dy;
        for (int i = 0; i < dy; ++i) {
            f(x, y);
            if (err > 0 || (err == 0 && sy > 0)) {
                x += sx;
                err -= 2 * dy;
            }
            err += 2 * dx;
            y += sy;
        }
    }
}

// Pixels of a line of the given width from a to b with round ends (a disc of the width's
// diameter around every pixel of the line, both ends included). Not normalized.
void AddWideLine(SpanList& out, POINT a, POINT b, int width);
// A filled disc of the given diameter around pixel (x, y); even diameters centre on the pixel's
// top-left corner.
void AddDisc(SpanList& out, int x, int y, int diameter);

// The filled ellipse inside the box: the pixels whose centres lie in the ellipse that touches the
// box's four sides. Normalized.
SpanList EllipseSpans(const RECT& box);
// The pixels of EllipseSpans(box) whose centres lie in the wedge running counter-clockwise on the
// screen from direction a1 to direction a2 around the box's centre (directions as (dx, dy) with y
// downwards); the whole ellipse when both directions are one. Normalized.
SpanList PieSpans(const RECT& box, POINT a1, POINT a2);
// The filled rectangle with corners rounded by an ellipse of cornerW x cornerH. Normalized.
SpanList RoundRectSpans(const RECT& box, int cornerW, int cornerH);
// Filled polygons: the pixels whose centres lie inside, by the ALTERNATE or WINDING rule.
// counts[i] points of polygon i follow each other in pts. Normalized.
SpanList PolygonSpans(const POINT* pts, const int* counts, int polygons, int fillMode);

} // namespace plat
