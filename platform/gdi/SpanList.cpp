/*
 * Keeps a pixel set as half-open horizontal runs and does set arithmetic on them. Adding runs
 * clears m_bNormal; Normalize sorts and merges them and sets it again. Minus, Contains and Outline
 * walk the runs in order without checking the flag, so callers normalize first. Outline shrinks
 * the figure to its inner pixels and subtracts these through Minus.
 */
#include "platform/gdi/SpanList.h"

#include <algorithm>
#include <climits>

namespace plat {
namespace {

using Runs = std::vector<std::pair<int, int>>;

// Intersection of two sorted, disjoint run lists.
Runs IntersectRuns(const Runs& a, const Runs& b)
{
    Runs out;
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const int lo = std::max(a[i].first, b[j].first);
        const int hi = std::min(a[i].second, b[j].second);
        if (lo < hi)
            out.emplace_back(lo, hi);
        // The run that ends first can meet nothing further in the other list, so only that side
        // advances.
        if (a[i].second < b[j].second)
            ++i;
        else
            ++j;
    }
    return out;
}

// Rows of a normalized list, each with its runs.
std::vector<std::pair<int, Runs>> Rows(const std::vector<Span>& spans)
{
    std::vector<std::pair<int, Runs>> rows;
    for (const Span& s : spans) {
        // Rows without runs get no entry, so neighbouring entries may be several rows apart.
        if (rows.empty() || rows.back().first != s.y)
            rows.push_back({s.y, {}});
        rows.back().second.emplace_back(s.x0, s.x1);
    }
    return rows;
}

} // namespace

void SpanList::AddRect(const RECT& rc)
{
    // An empty or inverted box adds nothing: the loop does not start, or Add drops each run.
    for (int y = rc.top; y < rc.bottom; ++y)
        Add(y, rc.left, rc.right);
}

void SpanList::Append(const SpanList& other)
{
    if (other.m_spans.empty())
        return;
    m_spans.insert(m_spans.end(), other.m_spans.begin(), other.m_spans.end());
    m_bNormal = false;
}

void SpanList::Normalize()
{
    if (m_bNormal)
        return;
    // Most figures add their spans row by row already in order (rectangles, polygons, discs):
    // those need no sort.
    auto before = [](const Span& a, const Span& b) { return a.y != b.y ? a.y < b.y : a.x0 < b.x0; };
    if (!std::is_sorted(m_spans.begin(), m_spans.end(), before))
        std::sort(m_spans.begin(), m_spans.end(), before);
    std::size_t out = 0;
    for (std::size_t i = 0; i < m_spans.size(); ++i) {
        // Compacts in place, out never passing i. With <=, touching runs merge too: [0,3) and
        // [3,5) become [0,5). The max keeps the longer end when a run lies within the previous
        // one.
        if (out > 0 && m_spans[out - 1].y == m_spans[i].y && m_spans[i].x0 <= m_spans[out - 1].x1)
            m_spans[out - 1].x1 = std::max(m_spans[out - 1].x1, m_spans[i].x1);
        else
            m_spans[out++] = m_spans[i];
    }
    m_spans.resize(out);
    m_bNormal = true;
}

RECT SpanList::Bounds() const
{
    if (m_spans.empty())
        return RECT{0, 0, 0, 0};
    RECT rc{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (const Span& s : m_spans) {
        rc.left = std::min(rc.left, s.x0);
        rc.right = std::max(rc.right, s.x1);
        rc.top = std::min(rc.top, s.y);
        rc.bottom = std::max(rc.bottom, s.y + 1);
    }
    return rc;
}

SpanList SpanList::Minus(const SpanList& other) const
{
    SpanList out;
    std::size_t j = 0;
    const auto& b = other.m_spans;
    for (const Span& s : m_spans) {
        // j never moves back, which relies on both lists being sorted.
        while (j < b.size() && (b[j].y < s.y || (b[j].y == s.y && b[j].x1 <= s.x0)))
            ++j;
        int x = s.x0;
        // Scans with k and leaves j, as one run of b may also cut the next span. For [2,10) minus
        // [0,4) and [6,7), Add drops the first, inverted piece, then [4,6) and [7,10) remain.
        for (std::size_t k = j; k < b.size() && b[k].y == s.y && b[k].x0 < s.x1; ++k) {
            out.Add(s.y, x, std::min(b[k].x0, s.x1));
            x = std::max(x, b[k].x1);
        }
        out.Add(s.y, x, s.x1);
    }
    // Pieces come out sorted and separated by gaps, so the flag Add cleared can be set without
    // sorting.
    out.m_bNormal = true;
    return out;
}

bool SpanList::Contains(int x, int y) const
{
    // Finds the first run of row y ending after x; it may still start beyond x or belong to a
    // later row.
    auto it = std::lower_bound(m_spans.begin(), m_spans.end(), Span{y, x, x},
                               [](const Span& a, const Span& b) { return a.y != b.y ? a.y < b.y : a.x1 <= b.x0; });
    return it != m_spans.end() && it->y == y && it->x0 <= x && x < it->x1;
}

SpanList SpanList::Outline() const
{
    // A pixel is inside when its row neighbours are covered (the run shrunk by one at each end)
    // and the pixels above and below are covered; the outline is everything else.
    const auto rows = Rows(m_spans);
    SpanList inner;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const bool hasAbove = i > 0 && rows[i - 1].first == rows[i].first - 1;
        const bool hasBelow = i + 1 < rows.size() && rows[i + 1].first == rows[i].first + 1;
        if (!hasAbove || !hasBelow)
            continue;
        Runs shrunk;
        // A run of one or two pixels is all edge and leaves nothing inside.
        for (const auto& [x0, x1] : rows[i].second)
            if (x1 - x0 > 2)
                shrunk.emplace_back(x0 + 1, x1 - 1);
        const Runs both = IntersectRuns(IntersectRuns(shrunk, rows[i - 1].second), rows[i + 1].second);
        for (const auto& [x0, x1] : both)
            inner.Add(rows[i].first, x0, x1);
    }
    inner.m_bNormal = true;
    return Minus(inner);
}

} // namespace plat
