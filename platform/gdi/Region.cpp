/*
 * Does set arithmetic and hit tests on pixel areas stored as bands of rows, each with its sorted x
 * runs. Combine cuts both operands at every band edge, looks up the runs of each strip with RunsAt
 * and merges them with CombineRuns. New bands from Combine, Intersect and FromSpans pass through
 * AppendBand, which keeps the stored form unique; equality and Kind depend on that. All ranges are
 * half-open, so areas that merely touch share no pixel.
 */
#include "platform/gdi/Region.h"

#include "platform/gdi/GdiDefs.h"
#include "platform/gdi/SpanList.h"

#include <algorithm>
#include <climits>

namespace plat {
namespace {

using Runs = std::vector<std::pair<int, int>>;

// Every operator gives false when both inputs are false, which lets Combine skip strips that
// neither region covers. Diff is the one operator for which the order of the operands matters.
bool Inside(bool a, bool b, Region::Op op)
{
    switch (op) {
    case Region::Op::And: return a && b;
    case Region::Op::Or: return a || b;
    case Region::Op::Xor: return a != b;
    case Region::Op::Diff: return a && !b;
    }
    return false;
}

// Combines two sorted run lists by sweeping their edges from left to right.
Runs CombineRuns(const Runs& a, const Runs& b, Region::Op op)
{
    // Membership in a or b can change only at a run's end, so testing the left edge of each
    // stretch decides the whole stretch. For a = [0, 10) and b = [5, 15) the edges are 0, 5, 10,
    // 15; Xor keeps [0, 5) and [10, 15).
    std::vector<int> edges;
    edges.reserve(2 * (a.size() + b.size()));
    for (const auto& [x0, x1] : a) {
        edges.push_back(x0);
        edges.push_back(x1);
    }
    for (const auto& [x0, x1] : b) {
        edges.push_back(x0);
        edges.push_back(x1);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

    Runs out;
    std::size_t i = 0, j = 0;
    for (std::size_t k = 0; k + 1 < edges.size(); ++k) {
        const int x = edges[k];
        while (i < a.size() && a[i].second <= x)
            ++i;
        while (j < b.size() && b[j].second <= x)
            ++j;
        const bool inA = i < a.size() && a[i].first <= x;
        const bool inB = j < b.size() && b[j].first <= x;
        if (!Inside(inA, inB, op))
            continue;
        // Joins a kept stretch to the one it touches. In the example above, Or keeps three
        // stretches that must come out as the single run [0, 15), or equal regions would compare
        // unequal.
        if (!out.empty() && out.back().second == x)
            out.back().second = edges[k + 1];
        else
            out.emplace_back(x, edges[k + 1]);
    }
    return out;
}

// The cursor only moves forward, so calls sharing one must pass rows in ascending order. Null
// means that row y lies in a gap or outside the bands.
const Runs* RunsAt(const std::vector<Region::Band>& bands, std::size_t& cursor, int y)
{
    while (cursor < bands.size() && bands[cursor].bottom <= y)
        ++cursor;
    if (cursor < bands.size() && bands[cursor].top <= y)
        return &bands[cursor].runs;
    return nullptr;
}

} // namespace

Region::Region(const RECT& rc)
{
    if (rc.right > rc.left && rc.bottom > rc.top)
        m_bands.push_back({rc.top, rc.bottom, {{rc.left, rc.right}}});
}

Region Region::FromSpans(const SpanList& spans)
{
    Region out;
    const auto& list = spans.Spans();
    // Groups neighbouring spans of equal y, which is why the list must be sorted by row. Each row
    // is appended as a band one pixel high, and AppendBand fuses identical neighbours.
    for (std::size_t i = 0; i < list.size();) {
        const int y = list[i].y;
        Runs runs;
        for (; i < list.size() && list[i].y == y; ++i)
            runs.emplace_back(list[i].x0, list[i].x1);
        out.AppendBand(y, y + 1, std::move(runs));
    }
    return out;
}

// Bands must arrive from top to bottom. Dropping empty ones lets Bounds call front() and back() on
// any stored band; extending the previous band when its runs match keeps the form unique.
void Region::AppendBand(int top, int bottom, Runs runs)
{
    if (runs.empty() || bottom <= top)
        return;
    if (!m_bands.empty() && m_bands.back().bottom == top && m_bands.back().runs == runs) {
        m_bands.back().bottom = bottom;
        return;
    }
    m_bands.push_back({top, bottom, std::move(runs)});
}

int Region::Kind() const
{
    if (m_bands.empty())
        return NULLREGION;
    // Since matching neighbours are fused, a rectangle is always one band with one run.
    return m_bands.size() == 1 && m_bands[0].runs.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

RECT Region::Bounds() const
{
    if (m_bands.empty())
        return RECT{0, 0, 0, 0};
    RECT rc{INT_MAX, m_bands.front().top, INT_MIN, m_bands.back().bottom};
    for (const Band& b : m_bands) {
        rc.left = std::min(rc.left, b.runs.front().first);
        rc.right = std::max(rc.right, b.runs.back().second);
    }
    return rc;
}

const Region::Band* Region::BandAt(int y) const
{
    // Finds the first band that ends below y. It may also start below y, when y falls in a gap,
    // hence the test of top.
    auto it = std::upper_bound(m_bands.begin(), m_bands.end(), y,
                               [](int yy, const Band& b) { return yy < b.bottom; });
    if (it != m_bands.end() && it->top <= y)
        return &*it;
    return nullptr;
}

bool Region::Contains(int x, int y) const
{
    const Band* band = BandAt(y);
    if (!band)
        return false;
    for (const auto& [x0, x1] : band->runs)
        if (x0 <= x && x < x1)
            return true;
    return false;
}

bool Region::Intersects(const RECT& rc) const
{
    for (const Band& b : m_bands) {
        if (b.bottom <= rc.top || b.top >= rc.bottom)
            continue;
        for (const auto& [x0, x1] : b.runs)
            if (x0 < rc.right && x1 > rc.left)
                return true;
    }
    return false;
}

void Region::Offset(int dx, int dy)
{
    // Shifting everything by the same amount preserves order, gaps and differences between bands,
    // so nothing needs rebuilding.
    for (Band& b : m_bands) {
        b.top += dy;
        b.bottom += dy;
        for (auto& run : b.runs) {
            run.first += dx;
            run.second += dx;
        }
    }
}

std::vector<RECT> Region::Rects() const
{
    std::vector<RECT> out;
    for (const Band& b : m_bands)
        for (const auto& [x0, x1] : b.runs)
            out.push_back(RECT{x0, b.top, x1, b.bottom});
    return out;
}

Region Region::Combine(const Region& a, const Region& b, Op op)
{
    // Between two neighbouring cuts neither region changes its runs. Bands 0..10 and 5..15 give
    // the cuts 0, 5, 10, 15, hence three strips, each combined once.
    std::vector<int> ys;
    for (const Band& band : a.m_bands) {
        ys.push_back(band.top);
        ys.push_back(band.bottom);
    }
    for (const Band& band : b.m_bands) {
        ys.push_back(band.top);
        ys.push_back(band.bottom);
    }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

    static const Runs none;
    Region out;
    std::size_t ia = 0, ib = 0;
    for (std::size_t k = 0; k + 1 < ys.size(); ++k) {
        const Runs* ra = RunsAt(a.m_bands, ia, ys[k]);
        const Runs* rb = RunsAt(b.m_bands, ib, ys[k]);
        if (!ra && !rb)
            continue;
        out.AppendBand(ys[k], ys[k + 1], CombineRuns(ra ? *ra : none, rb ? *rb : none, op));
    }
    return out;
}

Region Region::Intersect(const RECT& rc) const
{
    Region out;
    for (const Band& b : m_bands) {
        const int top = std::max(b.top, rc.top), bottom = std::min(b.bottom, rc.bottom);
        if (top >= bottom)
            continue;
        Runs runs;
        for (const auto& [x0, x1] : b.runs) {
            const int l = std::max(x0, rc.left), r = std::min(x1, rc.right);
            if (l < r)
                runs.emplace_back(l, r);
        }
        // Clipping can make bands equal that differed only outside rc: runs [0, 10) above [0, 20),
        // cut at x = 10, become one band through AppendBand.
        out.AppendBand(top, bottom, std::move(runs));
    }
    return out;
}

} // namespace plat
