// A region: a set of pixels kept as horizontal bands of disjoint runs.
//
// Bands are sorted from the top, do not overlap and never repeat the runs of the band right
// above them, so two regions of the same pixels compare equal. Used for clipping and for CRgn.
#pragma once

#include "platform/base/wintypes.h"

#include <utility>
#include <vector>

namespace plat {

class SpanList;

class Region {
public:
    enum class Op { And, Or, Xor, Diff };

    struct Band {
        int top;
        int bottom; // exclusive
        std::vector<std::pair<int, int>> runs; // [x0, x1), sorted and disjoint
        bool operator==(const Band&) const = default;
    };

    Region() = default;
    explicit Region(const RECT& rc);
    static Region FromSpans(const SpanList& spans); // spans must be normalized

    bool Empty() const { return m_bands.empty(); }
    // NULLREGION, SIMPLEREGION (one rectangle) or COMPLEXREGION.
    int Kind() const;
    // Bounding box; all zeros when empty.
    RECT Bounds() const;
    bool Contains(int x, int y) const;
    bool Intersects(const RECT& rc) const;
    void Offset(int dx, int dy);
    // The region as rectangles, band by band.
    std::vector<RECT> Rects() const;
    const std::vector<Band>& Bands() const { return m_bands; }
    // The band holding row y, or nullptr.
    const Band* BandAt(int y) const;

    static Region Combine(const Region& a, const Region& b, Op op);
    Region Intersect(const RECT& rc) const;

    bool operator==(const Region&) const = default;

private:
    void AppendBand(int top, int bottom, std::vector<std::pair<int, int>> runs);

    std::vector<Band> m_bands;
};

} // namespace plat
