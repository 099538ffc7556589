/*
 * Turns geometric figures into horizontal pixel spans, one row at a time. Coverage is mostly
 * decided at pixel centres, half a unit in from the pixel's corner. Discs and lines are appended
 * to a list the caller supplies and are not normalized here, while the ellipse, pie, rounded
 * rectangle and polygon functions return a list of their own. The ellipse rows are shared: pies
 * are cut out of them and rounded rectangles take their corners from them.
 */
#include "platform/gdi/Shapes.h"

#include "platform/gdi/GdiDefs.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace plat {
namespace {

struct DiscRow {
    int dy;
    int dx0;
    int dx1; // exclusive
};

// Rows of a disc of diameter d around pixel (0, 0): pixels whose centres lie within d / 2 of the
// disc's centre, which is the pixel's centre for odd d and its top-left corner for even d.
std::vector<DiscRow> DiscRows(int d)
{
    std::vector<DiscRow> rows;
    // The small term counts centres exactly on the circle as inside. For d = 4, r2 is 4 and the
    // centre offsets are 0.5 and 1.5: a corner pixel gives 4.5 and is left out, so the rows are
    // [-1, 1), [-2, 2), [-2, 2), [-1, 1).
    const double c = d % 2 ? 0.5 : 0.0, r2 = d * d / 4.0 + 1e-9;
    for (int dy = -d; dy <= d; ++dy) {
        const double ey = dy + 0.5 - c;
        // Starts as an empty run. A row with any covered pixel also covers dx = 0, so neither
        // starting value survives there.
        int dx0 = 1, dx1 = 0;
        for (int dx = -d; dx <= d; ++dx) {
            const double ex = dx + 0.5 - c;
            if (ex * ex + ey * ey <= r2) {
                dx0 = std::min(dx0, dx);
                dx1 = std::max(dx1, dx + 1);
            }
        }
        if (dx1 > dx0)
            rows.push_back({dy, dx0, dx1});
    }
    return rows;
}

// Rows 0 .. h - 1 of the filled ellipse in the box (0, 0, w, h) as runs [x0, x1). Pixel centres
// inside the ellipse are covered; the middle rows and columns are always covered so that the
// figure touches all four sides even when it is very thin.
std::vector<std::pair<int, int>> EllipseRows(int w, int h)
{
    std::vector<std::pair<int, int>> rows(static_cast<std::size_t>(h), {0, 0});
    const double a = w / 2.0, b = h / 2.0;
    // One column for odd w, two for even: w = 5 gives [2, 3), w = 4 gives [1, 3).
    const int midL = (w - 1) / 2, midR = w / 2 + 1;  // middle column(s) [midL, midR)
    const int midT = (h - 1) / 2, midB = h / 2 + 1;  // middle row(s)
    for (int y = 0; y < h; ++y) {
        const double ey = (y + 0.5 - b) / b;
        // Half the ellipse's width at this row's centre. For w = h = 4 and y = 0, ey is -0.75 and
        // half about 1.32, so x0 = ceil(0.18) = 1 and x1 = floor(2.82) + 1 = 3.
        const double half = ey * ey <= 1.0 ? a * std::sqrt(1.0 - ey * ey) + 1e-9 : -1.0;
        int x0 = static_cast<int>(std::ceil(a - half - 0.5));
        int x1 = static_cast<int>(std::floor(a + half - 0.5)) + 1;
        // The ellipse is too narrow here to reach any pixel centre, so the middle columns stand
        // in.
        if (half < 0 || x1 <= x0) {
            x0 = midL;
            x1 = midR;
        }
        if (y >= midT && y < midB) {
            x0 = 0;
            x1 = w;
        }
        rows[static_cast<std::size_t>(y)] = {std::clamp(std::min(x0, midL), 0, w), std::clamp(std::max(x1, midR), 0, w)};
    }
    return rows;
}

} // namespace

void AddDisc(SpanList& out, int x, int y, int diameter)
{
    if (diameter <= 1) {
        out.Add(y, x, x + 1);
        return;
    }
    for (const DiscRow& r : DiscRows(diameter))
        out.Add(y + r.dy, x + r.dx0, x + r.dx1);
}

void AddWideLine(SpanList& out, POINT a, POINT b, int width)
{
    if (width <= 1) {
        WalkLine(a, b, [&](int x, int y) { out.Add(y, x, x + 1); });
        // The end pixel is added here, as the stamp after the walk does for wide lines, so
        // covering b does not depend on WalkLine visiting it.
        out.Add(b.y, b.x, b.x + 1);
        return;
    }
    // Computed once for the whole line, because DiscRows tests every pixel of a square about 2 *
    // width on a side. Neighbouring stamps overlap, so the list gets repeated coverage.
    const std::vector<DiscRow> disc = DiscRows(width);
    auto stamp = [&](int x, int y) {
        for (const DiscRow& r : disc)
            out.Add(y + r.dy, x + r.dx0, x + r.dx1);
    };
    WalkLine(a, b, stamp);
    stamp(b.x, b.y);
}

SpanList EllipseSpans(const RECT& box)
{
    SpanList out;
    const int w = box.right - box.left, h = box.bottom - box.top;
    if (w <= 0 || h <= 0)
        return out;
    const auto rows = EllipseRows(w, h);
    for (int y = 0; y < h; ++y)
        out.Add(box.top + y, box.left + rows[y].first, box.left + rows[y].second);
    out.Normalize();
    return out;
}

// Keeps the ellipse pixels whose direction from the box centre lies in the counter-clockwise sweep
// from a1 to a2. Both points are used as vectors from that centre, not as positions in the box: a1
// = (1, 0) and a2 = (0, -1) give the upper right quarter.
SpanList PieSpans(const RECT& box, POINT a1, POINT a2)
{
    const SpanList ellipse = EllipseSpans(box);
    // Angles counter-clockwise as the screen shows them: y is flipped.
    const double s1 = std::atan2(-double(a1.y), double(a1.x)), s2 = std::atan2(-double(a2.y), double(a2.x));
    constexpr double kTurn = 6.283185307179586;
    // The difference can be as low as minus one turn; adding a turn keeps the argument of fmod
    // from going negative. From 135 to -135 degrees this gives -270 + 360 = 90.
    double sweep = std::fmod(s2 - s1 + 2 * kTurn, kTurn);
    // Equal directions mean the full ellipse, not an empty slice.
    if (sweep < 1e-12)
        return ellipse;
    const double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
    SpanList out;
    for (const Span& sp : ellipse.Spans()) {
        int run = sp.x0;
        // Runs one step past the span: at x1 inside stays false, which flushes the last open run.
        for (int x = sp.x0; x <= sp.x1; ++x) {
            bool inside = false;
            if (x < sp.x1) {
                const double dx = x + 0.5 - cx, dy = -(sp.y + 0.5 - cy);
                // A pixel centred exactly on the pie's centre has no direction, so it is always
                // kept.
                inside = (dx == 0 && dy == 0) || std::fmod(std::atan2(dy, dx) - s1 + 2 * kTurn, kTurn) <= sweep + 1e-12;
            }
            if (!inside) {
                out.Add(sp.y, run, x);
                run = x + 1;
            }
        }
    }
    out.Normalize();
    return out;
}

SpanList RoundRectSpans(const RECT& box, int cornerW, int cornerH)
{
    SpanList out;
    const int w = box.right - box.left, h = box.bottom - box.top;
    if (w <= 0 || h <= 0)
        return out;
    cornerW = std::clamp(cornerW, 0, w);
    cornerH = std::clamp(cornerH, 0, h);
    // A corner less than two pixels wide or high rounds nothing off.
    if (cornerW < 2 || cornerH < 2) {
        out.AddRect(box);
        out.Normalize();
        return out;
    }
    // The corners are the quarters of the corner ellipse; the rows between them run full width.
    const auto corner = EllipseRows(cornerW, cornerH);
    // The top half of the corner ellipse serves the first rows, the bottom half the last. With h =
    // 10 and cornerH = 4, rows 0 and 1 use ellipse rows 0 and 1, and rows 8 and 9 use 2 and 3.
    const int zone = cornerH / 2;
    for (int y = 0; y < h; ++y) {
        int row = -1;
        if (y < zone)
            row = y;
        else if (h - 1 - y < zone)
            row = cornerH - (h - y);
        int inset0 = 0, inset1 = 0;
        if (row >= 0) {
            inset0 = corner[row].first;
            inset1 = cornerW - corner[row].second;
        }
        out.Add(box.top + y, box.left + inset0, box.right - inset1);
    }
    out.Normalize();
    return out;
}

// Fills one or more polygons by scanline; counts splits pts into consecutive polygons, each closed
// from its last point to its first. They share one edge list, so overlaps and holes follow
// fillMode across all of them.
SpanList PolygonSpans(const POINT* pts, const int* counts, int polygons, int fillMode)
{
    struct Edge {
        double x0, y0, x1, y1;
        int dir;
    };
    std::vector<Edge> edges;
    int top = 0, bottom = 0;
    bool any = false;
    const POINT* p = pts;
    for (int k = 0; k < polygons; ++k) {
        const int n = counts[k];
        for (int i = 0; i < n; ++i) {
            const POINT a = p[i], b = p[(i + 1) % n];
            if (!any) {
                top = a.y;
                bottom = a.y;
                any = true;
            }
            top = std::min({top, a.y, b.y});
            bottom = std::max({bottom, a.y, b.y});
            // A horizontal edge never crosses a row's centre line. The others are stored top to
            // bottom, with dir remembering the original direction for the winding count.
            if (a.y == b.y)
                continue;
            if (a.y < b.y)
                edges.push_back({double(a.x), double(a.y), double(b.x), double(b.y), 1});
            else
                edges.push_back({double(b.x), double(b.y), double(a.x), double(a.y), -1});
        }
        p += n > 0 ? n : 0;
    }
    SpanList out;
    std::vector<std::pair<double, int>> cross;
    for (int y = top; y < bottom; ++y) {
        // Vertices have whole coordinates, so a centre line never passes through one and each
        // crossing is counted once. For the triangle (0, 0), (4, 4), (0, 4), row 1 crosses at 0
        // and 1.5 and fills [0, 1).
        const double yc = y + 0.5;
        cross.clear();
        for (const Edge& e : edges)
            if (e.y0 <= yc && yc < e.y1)
                cross.emplace_back(e.x0 + (yc - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0), e.dir);
        std::sort(cross.begin(), cross.end());
        // A pixel is inside when its centre lies in [xa, xb) of an inside stretch.
        auto fill = [&](double xa, double xb) {
            out.Add(y, static_cast<int>(std::ceil(xa - 0.5)), static_cast<int>(std::ceil(xb - 0.5)));
        };
        // For nested squares drawn in the same direction, crossing at 0, 2, 8 and 10, the winding
        // count stays nonzero up to 10 and fills it all. The other mode pairs the crossings and
        // leaves [2, 8) open.
        if (fillMode == WINDING) {
            int winding = 0;
            for (std::size_t i = 0; i + 1 < cross.size(); ++i) {
                winding += cross[i].second;
                if (winding != 0)
                    fill(cross[i].first, cross[i + 1].first);
            }
        } else {
            for (std::size_t i = 0; i + 1 < cross.size(); i += 2)
                fill(cross[i].first, cross[i + 1].first);
        }
    }
    out.Normalize();
    return out;
}

} // namespace plat
