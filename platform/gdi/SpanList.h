// A set of pixels as horizontal runs: what a figure covers before it is painted.
//
// Every primitive first computes the pixels it covers and then paints each of them exactly once,
// so that raster operations such as R2_XORPEN invert a pixel once however the figure overlaps
// itself.
#pragma once

#include "platform/base/wintypes.h"

#include <vector>

namespace plat {

struct Span {
    int y;
    int x0; // first pixel
    int x1; // one past the last pixel
};

class SpanList {
public:
    // Adds the pixels x0 <= x < x1 of row y; an empty run is ignored.
    void Add(int y, int x0, int x1)
    {
        if (x1 > x0) {
            m_spans.push_back({y, x0, x1});
            m_bNormal = false;
        }
    }
    void AddRect(const RECT& rc);
    void Append(const SpanList& other);

    // Sorts by row and column and merges runs that overlap or touch.
    void Normalize();
    bool Empty() const { return m_spans.empty(); }
    const std::vector<Span>& Spans() const { return m_spans; }
    // Bounding box; all zeros when empty.
    RECT Bounds() const;
    // Both lists normalized: the pixels of this list that are not in `other`.
    SpanList Minus(const SpanList& other) const;
    // Normalized list: whether the pixel is covered.
    bool Contains(int x, int y) const;
    // Normalized list: the covered pixels whose four neighbours are not all covered.
    SpanList Outline() const;

private:
    std::vector<Span> m_spans;
    bool m_bNormal = true;
};

} // namespace plat
