// Lines, figures, fills and pixels.
//
// Sections:
//   1. Strokes: the pixels a pen puts down along a path (solid, styled, wide)
//   2. Figures: interior and outline painted once each
//   3. Lines: LineTo, Polyline, PolyPolyline
//   4. Closed figures: Polygon, PolyPolygon, Rectangle, RoundRect, Ellipse, Pie
//   5. Brush fills: FillRect, FrameRect, InvertRect, FillSolidRect, Draw3dRect
//   6. Regions: FillRgn, FrameRgn, InvertRgn, PaintRgn
//   7. Pixels and flood fills
#include "platform/gdi/ColumnPaint.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiApi.h"
#include "platform/gdi/Shapes.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

using namespace plat;

namespace {

// ---- 1. Strokes -------------------------------------------------------------------------------

struct Stroke {
    SpanList on;  // pixels in the pen colour
    SpanList off; // gaps of a styled pen, in the background colour when OPAQUE
};

// On and off lengths in pixels of the styled pens, starting with a dash.
const std::vector<int>* StylePattern(UINT style)
{
    static const std::vector<int> dash{18, 6}, dot{3, 3}, dashDot{9, 6, 3, 6}, dashDotDot{9, 3, 3, 3, 3, 3};
    switch (style) {
    case PS_DASH: return &dash;
    case PS_DOT: return &dot;
    case PS_DASHDOT: return &dashDot;
    case PS_DASHDOTDOT: return &dashDotDot;
    default: return nullptr;
    }
}

// Builds the pixels of a pen along a path. The style pattern runs on across the segments of one
// path, so a dotted polyline keeps its rhythm around its corners.
class StrokeBuilder {
public:
    explicit StrokeBuilder(const PenObject& pen)
        : m_nWidth(std::max(1, pen.width)), m_pPattern(pen.width <= 1 ? StylePattern(pen.style) : nullptr)
    {
        if (m_pPattern)
            m_nPeriod = [this] {
                int n = 0;
                for (int len : *m_pPattern)
                    n += len;
                return n;
            }();
    }

    // A segment from a to b; a one-pixel pen leaves out b unless withEnd, a wide pen has round
    // ends at both.
    void Segment(POINT a, POINT b, bool withEnd = false)
    {
        if (m_nWidth > 1) {
            AddWideLine(m_stroke.on, a, b, m_nWidth);
            return;
        }
        WalkLine(a, b, [&](int x, int y) { Put(x, y); });
        if (withEnd)
            Put(b.x, b.y);
    }

    Stroke Finish()
    {
        m_stroke.on.Normalize();
        m_stroke.off.Normalize();
        m_stroke.off = m_stroke.off.Minus(m_stroke.on);
        return std::move(m_stroke);
    }

private:
    void Put(int x, int y)
    {
        bool on = true;
        if (m_pPattern) {
            int phase = m_nIndex % m_nPeriod;
            for (std::size_t i = 0; i < m_pPattern->size(); ++i) {
                if (phase < (*m_pPattern)[i]) {
                    on = i % 2 == 0;
                    break;
                }
                phase -= (*m_pPattern)[i];
            }
        }
        ++m_nIndex;
        (on ? m_stroke.on : m_stroke.off).Add(y, x, x + 1);
    }

    int m_nWidth;
    const std::vector<int>* m_pPattern;
    int m_nPeriod = 1;
    int m_nIndex = 0;
    Stroke m_stroke;
};

bool NullPen(const PenObject& pen) { return pen.style == PS_NULL; }

// ---- 2. Figures -------------------------------------------------------------------------------

void PaintStroke(DeviceContext& dc, Painter& painter, const Stroke& stroke, const PenObject& pen)
{
    painter.FillSpans(stroke.on, dc.PenInk(pen.color));
    if (dc.attr.nBkMode == OPAQUE && !stroke.off.Empty())
        painter.FillSpans(stroke.off, dc.PenInk(dc.attr.clrBk));
}

// Paints the interior with the brush and the outline with the pen, each pixel once.
void PaintFigure(DeviceContext& dc, const SpanList& interior, const Stroke& outline, const PenObject& pen)
{
    if (!dc.CanDraw())
        return;
    Painter painter = dc.MakePainter();
    const BrushObject brush = dc.Brush();
    if (brush.style != BS_NULL && !interior.Empty()) {
        SpanList inside = interior.Minus(outline.on);
        inside = inside.Minus(outline.off);
        painter.FillSpans(inside, dc.BrushInk(brush));
    }
    PaintStroke(dc, painter, outline, pen);
}

void EmitFigure(DeviceContext& dc, DrawKind kind, const RECT& logical, std::vector<POINT> pts = {})
{
    if (!dc.Recording())
        return;
    DrawRecord r = dc.NewRecord(kind);
    r.rect = dc.ToDevice(logical);
    for (POINT& p : pts)
        p = dc.ToDevice(p);
    r.points = std::move(pts);
    dc.Emit(std::move(r));
}

RECT Normalized(int l, int t, int r, int b) { return RECT{std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)}; }

RECT Inflated(RECT rc, int d) { return RECT{rc.left - d, rc.top - d, rc.right + d, rc.bottom + d}; }

SpanList RectSpans(const RECT& rc)
{
    SpanList s;
    s.AddRect(rc);
    s.Normalize();
    return s;
}

// The interior and outline of a closed figure of the given shape in box (surface coordinates),
// disjoint: a one-pixel pen outlines its boundary pixels; a wider pen is a ring around it (inside
// it for PS_INSIDEFRAME); with no pen the figure shrinks by one pixel to the right and at the
// bottom, as GDI's figures do, and has no outline.
struct figure_t {
    SpanList interior;
    SpanList outline;
};

template <class Shape>
figure_t FigureSpans(const PenObject& pen, const RECT& box, Shape shape)
{
    figure_t figure;
    if (NullPen(pen)) {
        figure.interior = shape(RECT{box.left, box.top, box.right - 1, box.bottom - 1});
    } else if (pen.width <= 1) {
        const SpanList filled = shape(box);
        figure.outline = filled.Outline();
        figure.interior = filled.Minus(figure.outline);
    } else {
        const RECT outer = Inflated(box, pen.style == PS_INSIDEFRAME ? 0 : (pen.width - 1) / 2);
        const SpanList all = shape(outer);
        figure.interior = shape(Inflated(outer, -pen.width));
        figure.outline = all.Minus(figure.interior);
    }
    return figure;
}

// Paints a figure worked out by FigureSpans, each pixel once, moved by o.
void PaintFigureSpans(DeviceContext& dc, const figure_t& figure, const PenObject& pen, POINT o)
{
    if (!dc.CanDraw())
        return;
    Painter painter = dc.MakePainter();
    const BrushObject brush = dc.Brush();
    if (brush.style != BS_NULL)
        painter.FillSpans(figure.interior, dc.BrushInk(brush), o);
    if (!NullPen(pen))
        painter.FillSpans(figure.outline, dc.PenInk(pen.color), o);
}

// FIXME: a styled pen outlines ellipses and rounded rectangles solid; no caller draws them dotted.
template <class Shape>
void ShapeFigure(DeviceContext& dc, const RECT& box, Shape shape)
{
    const PenObject pen = dc.Pen();
    PaintFigureSpans(dc, FigureSpans(pen, box, shape), pen, POINT{0, 0});
}

// A rounded rectangle's figure depends on its size, its corner and the pen alone, and the same
// ones come back at every paint (the buttons of each indicator's title): the last few are kept on
// this thread, placed at the origin, and moved to where they are drawn.
const figure_t& RoundRectFigure(const PenObject& pen, int w, int h, int cornerW, int cornerH)
{
    struct kept_t {
        bool bUsed = false;
        int w = 0, h = 0, cornerW = 0, cornerH = 0;
        int nPen = 0; // -1 for no pen, else the width
        bool bInsideFrame = false;
        figure_t figure;
    };
    constexpr std::size_t kKept = 8;
    thread_local std::array<kept_t, kKept> t_kept;
    thread_local std::size_t t_next = 0;
    const int nPen = NullPen(pen) ? -1 : std::max(1, pen.width);
    const bool bInsideFrame = nPen > 1 && pen.style == PS_INSIDEFRAME;
    for (const kept_t& k : t_kept)
        if (k.bUsed && k.w == w && k.h == h && k.cornerW == cornerW && k.cornerH == cornerH && k.nPen == nPen &&
            k.bInsideFrame == bInsideFrame)
            return k.figure;
    kept_t& k = t_kept[t_next];
    t_next = (t_next + 1) % kKept;
    k = kept_t{true, w, h, cornerW, cornerH, nPen, bInsideFrame,
               FigureSpans(pen, RECT{0, 0, w, h}, [&](const RECT& box) { return RoundRectSpans(box, cornerW, cornerH); })};
    return k.figure;
}

Stroke ClosedPath(const PenObject& pen, const POINT* pts, int count)
{
    StrokeBuilder builder(pen);
    for (int i = 0; i < count; ++i)
        builder.Segment(pts[i], pts[(i + 1) % count]);
    return builder.Finish();
}

std::vector<POINT> ToSurface(const DeviceContext& dc, const POINT* pts, int count)
{
    std::vector<POINT> out(pts, pts + count);
    for (POINT& p : out)
        p = dc.ToSurface(p);
    return out;
}

void PolyFigures(DeviceContext& dc, const POINT* pts, const INT* counts, int polygons)
{
    int total = 0;
    for (int i = 0; i < polygons; ++i)
        total += counts[i];
    const std::vector<POINT> s = ToSurface(dc, pts, total);
    const PenObject pen = dc.Pen();
    Stroke outline;
    if (!NullPen(pen)) {
        StrokeBuilder builder(pen);
        const POINT* p = s.data();
        for (int k = 0; k < polygons; ++k) {
            for (int i = 0; i < counts[k]; ++i)
                builder.Segment(p[i], p[(i + 1) % counts[k]]);
            p += counts[k];
        }
        outline = builder.Finish();
    }
    PaintFigure(dc, PolygonSpans(s.data(), counts, polygons, dc.attr.nPolyFillMode), outline, pen);
    if (dc.Recording()) {
        const POINT* p = pts;
        for (int k = 0; k < polygons; ++k) {
            SpanList bounds;
            for (int i = 0; i < counts[k]; ++i)
                bounds.Add(p[i].y, p[i].x, p[i].x + 1);
            const RECT box = bounds.Bounds();
            EmitFigure(dc, DrawKind::Polygon, box, std::vector<POINT>(p, p + counts[k]));
            p += counts[k];
        }
    }
}

// ---- 5. Brush fills (helpers) -----------------------------------------------------------------

void FillWithInk(DeviceContext& dc, const RECT& logical, Ink ink)
{
    if (!dc.CanDraw())
        return;
    Painter painter = dc.MakePainter();
    painter.FillRect(dc.ToSurface(logical), ink);
}

void EmitFill(DeviceContext& dc, DrawKind kind, const RECT& logical, COLORREF brushColor, UINT brushStyle,
              COLORREF color = CLR_INVALID, COLORREF color2 = CLR_INVALID)
{
    if (!dc.Recording())
        return;
    DrawRecord r = dc.NewRecord(kind);
    r.rect = dc.ToDevice(logical);
    r.brushColor = brushColor;
    r.brushStyle = brushStyle;
    r.color = color;
    r.color2 = color2;
    dc.Emit(std::move(r));
}

Ink CopyInk(const DeviceContext& dc, const BrushObject& brush)
{
    Ink ink = dc.BrushInk(brush);
    ink.rop2 = R2_COPYPEN;
    return ink;
}

// ---- 6. Regions (helpers) ---------------------------------------------------------------------

// The region of a handle moved from logical to surface coordinates.
std::optional<Region> SurfaceRegion(DeviceContext& dc, HRGN hrgn)
{
    const auto* r = FindObjectAs<RegionObject>(hrgn);
    if (!r)
        return std::nullopt;
    return dc.ToSurface(r->region);
}

BOOL PaintRegion(HDC hdc, HRGN hrgn, const BrushObject* brush, bool invert, const Region* overrideRegion = nullptr)
{
    DcRef dc(hdc);
    if (!dc)
        return FALSE;
    std::optional<Region> region = overrideRegion ? std::optional<Region>(*overrideRegion) : SurfaceRegion(*dc, hrgn);
    if (!region)
        return FALSE;
    if (dc->Recording()) {
        DrawRecord r = dc->NewRecord(DrawKind::FillRegion);
        const auto* logical = FindObjectAs<RegionObject>(hrgn);
        r.rect = logical ? dc->ToDevice(logical->region.Bounds()) : RECT{};
        if (brush) {
            r.brushColor = brush->color;
            r.brushStyle = brush->style;
        }
        dc->Emit(std::move(r));
    }
    if (!dc->CanDraw() || (brush && brush->style == BS_NULL))
        return TRUE;
    Ink ink;
    if (invert)
        ink.rop2 = R2_NOT;
    else
        ink = CopyInk(*dc, *brush);
    Painter painter = dc->MakePainter();
    painter.FillRegion(*region, ink);
    return TRUE;
}

// The pixels of a one-pixel segment from a to b (b left out) along a row or a column: a
// rectangle, empty when a is b.
inline RECT AxisRun(POINT a, POINT b)
{
    if (a.y == b.y)
        return a.x < b.x ? RECT{a.x, a.y, b.x, a.y + 1} : RECT{b.x + 1, a.y, a.x + 1, a.y + 1};
    return a.y < b.y ? RECT{a.x, a.y, a.x + 1, b.y} : RECT{a.x, b.y + 1, a.x + 1, a.y + 1};
}

// A slanted one-pixel segment pixel by pixel: one the clip cuts, or any raster operation but a
// copy. Out of line, so that the segments copied inside the clip (nearly all) stay short.
[[gnu::noinline]] void WalkThinSegment(Painter& painter, POINT a, POINT b, const Ink& ink, const RECT& box)
{
    if (!painter.Covers(box))
        WalkLine(a, b, [&](int px, int py) { painter.Plot(px, py, ink); });
    else
        WalkLine(a, b, [&](int px, int py) { painter.PlotInside(px, py, ink); });
}

// The pixels of a solid one-pixel segment from a to b (b left out), which are all different:
// each is painted straight away, as the stroke would have painted it once. One along a row or a
// column is a rectangle of them (charts draw thousands per paint).
[[gnu::always_inline]] inline void PaintThinSegment(Painter& painter, POINT a, POINT b, const Ink& ink)
{
    if (a.x == b.x || a.y == b.y) {
        const RECT rc = AxisRun(a, b);
        if (ink.rop2 == R2_COPYPEN && ink.hatch < 0)
            painter.CopyFill(rc.left, rc.top, rc.right, rc.bottom, ink.px);
        else
            painter.FillRect(rc, ink);
        return;
    }
    const RECT box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1};
    if (ink.rop2 == R2_COPYPEN && painter.Covers(box))
        painter.CopyLineInside(a, b, ink.px);
    else
        WalkThinSegment(painter, a, b, ink, box);
}

// A solid pen drawing R2_COPYPEN: painting a pixel a second time changes nothing, so the
// segments of a path are painted as they come, without gathering and sorting their pixels
// first (a day's curve has hundreds of segments, a wide pen a disc at every pixel).
bool PaintsEachPixelOnce(const DeviceContext& dc, const PenObject& pen)
{
    return pen.style == PS_SOLID && dc.attr.nRop2 == R2_COPYPEN;
}

void PaintSolidSegment(Painter& painter, POINT a, POINT b, int width, const Ink& ink)
{
    if (width <= 1) {
        PaintThinSegment(painter, a, b, ink);
        return;
    }
    SpanList spans;
    AddWideLine(spans, a, b, width);
    painter.FillSpans(spans, ink);
}

[[gnu::noinline]] void RecordLine(DeviceContext& dc, POINT from, POINT to)
{
    EmitFigure(dc, DrawKind::Line, Normalized(from.x, from.y, to.x, to.y), {from, to});
}

// LineTo with a pen that is wide or styled: out of line, so that LineTo's one-pixel path stays short.
[[gnu::noinline]] void PaintWideOrStyledSegment(DeviceContext& dc, Painter& painter, POINT a, POINT b, const PenObject& pen)
{
    // A wide solid one copied in the pen's colour.
    if (PaintsEachPixelOnce(dc, pen)) {
        PaintSolidSegment(painter, a, b, pen.width, dc.PenInk(pen.color));
        return;
    }
    StrokeBuilder builder(pen);
    builder.Segment(a, b);
    PaintStroke(dc, painter, builder.Finish(), pen);
}

} // namespace

// ---- 3. Lines ---------------------------------------------------------------------------------

BOOL LineTo(HDC hdc, int x, int y)
{
    DcRef dc(hdc);
    if (!dc)
        return FALSE;
    const POINT from = dc->attr.ptPos, to{x, y};
    StorePoint(dc->attr.ptPos, to);
    const PenObject pen = dc->Pen();
    if (dc->Recording())
        RecordLine(*dc, from, to);
    if (NullPen(pen) || !dc->CanDraw())
        return TRUE;
    const POINT a = dc->ToSurface(from), b = dc->ToSurface(to);
    Painter painter = dc->MakePainter();
    // A solid one-pixel segment (a rectangle of pixels along a row or a column, the curves of
    // every indicator), through any raster operation: charts draw thousands of them per paint,
    // so they skip building a stroke.
    if (pen.style == PS_SOLID && pen.width <= 1)
        PaintThinSegment(painter, a, b, dc->PenInk(pen.color));
    else
        PaintWideOrStyledSegment(*dc, painter, a, b, pen);
    return TRUE;
}

BOOL PolyPolyline(HDC hdc, const POINT* pts, const DWORD* counts, DWORD polylines)
{
    DcRef dc(hdc);
    if (!dc || !pts || !counts)
        return FALSE;
    const PenObject pen = dc->Pen();
    const bool bEachOnce = !NullPen(pen) && dc->CanDraw() && PaintsEachPixelOnce(*dc, pen);
    std::optional<Painter> direct;
    if (bEachOnce)
        direct.emplace(dc->MakePainter());
    const Ink ink = dc->PenInk(pen.color);
    StrokeBuilder builder(pen);
    // Unscaled, every point moves by the same offset (charts hand thousands of segments in one call).
    const bool bShifted = !dc->Scaled();
    const POINT o = dc->SurfaceOffset();
    const auto ToSurface = [&](POINT q) { return bShifted ? POINT{q.x + o.x, q.y + o.y} : dc->ToSurface(q); };
    const bool bRecording = dc->Recording();
    const POINT* p = pts;
    for (DWORD k = 0; k < polylines; ++k) {
        const int n = static_cast<int>(counts[k]);
        for (int i = 0; i + 1 < n; ++i) {
            if (direct && pen.width <= 1)
                PaintThinSegment(*direct, ToSurface(p[i]), ToSurface(p[i + 1]), ink);
            else if (direct)
                PaintSolidSegment(*direct, ToSurface(p[i]), ToSurface(p[i + 1]), pen.width, ink);
            else
                builder.Segment(ToSurface(p[i]), ToSurface(p[i + 1]));
        }
        if (bRecording && n > 0) {
            SpanList bounds;
            for (int i = 0; i < n; ++i)
                bounds.Add(p[i].y, p[i].x, p[i].x + 1);
            EmitFigure(*dc, DrawKind::Polyline, bounds.Bounds(), std::vector<POINT>(p, p + n));
        }
        p += n;
    }
    if (direct || NullPen(pen) || !dc->CanDraw())
        return TRUE;
    Painter painter = dc->MakePainter();
    PaintStroke(*dc, painter, builder.Finish(), pen);
    return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* pts, int count)
{
    if (count < 2)
        return FALSE;
    const DWORD n = static_cast<DWORD>(count);
    return PolyPolyline(hdc, pts, &n, 1);
}

namespace {

// Whether a thin solid pen copying its colour into an unscaled DC that nothing records may paint
// straight into the surface (what charts hand over by the thousand).
bool CopiesThinUnrecorded(const DeviceContext& dc, const PenObject& pen)
{
    return !dc.Recording() && pen.width <= 1 && PaintsEachPixelOnce(dc, pen) && !dc.Scaled();
}

// The PolyPolyline of figures of two points each: what the shortcuts below stand for, painted
// and recorded as such.
BOOL PolyPolylineOfPairs(HDC hdc, const std::vector<POINT>& pts)
{
    if (pts.empty())
        return TRUE;
    const std::vector<DWORD> counts(pts.size() / 2, 2);
    return PolyPolyline(hdc, pts.data(), counts.data(), static_cast<DWORD>(counts.size()));
}

} // namespace

BOOL plat::PolyColumns(HDC hdc, const column_span_t* pRuns, std::size_t n)
{
    {
        DcRef dc(hdc);
        if (!dc || !pRuns)
            return FALSE;
        const PenObject pen = dc->Pen();
        // A recording DC keeps the figures as PolyPolyline keeps them.
        if (!dc->Recording() && (NullPen(pen) || !dc->CanDraw()))
            return TRUE;
        const Ink ink = dc->PenInk(pen.color);
        if (CopiesThinUnrecorded(*dc, pen) && ink.hatch < 0) {
            Painter painter = dc->MakePainter();
            if (painter.ClipIsRect()) {
                painter.CopyColumnsInRect(pRuns, n, dc->SurfaceOffset(), ink.px);
                return TRUE;
            }
        }
    }
    std::vector<POINT> pts;
    pts.reserve(2 * n);
    for (std::size_t k = 0; k < n; ++k) {
        if (pRuns[k].nBottom <= pRuns[k].nTop)
            continue;
        pts.push_back(POINT{pRuns[k].x, pRuns[k].nTop});
        pts.push_back(POINT{pRuns[k].x, pRuns[k].nBottom});
    }
    return PolyPolylineOfPairs(hdc, pts);
}

BOOL plat::PolyDots(HDC hdc, POINT first, bool bColumn, int nStep, std::size_t nDots)
{
    if (nStep <= 0)
        return FALSE;
    {
        DcRef dc(hdc);
        if (!dc)
            return FALSE;
        const PenObject pen = dc->Pen();
        if (!dc->Recording() && (NullPen(pen) || !dc->CanDraw() || nDots == 0))
            return TRUE;
        if (CopiesThinUnrecorded(*dc, pen)) {
            const POINT o = dc->SurfaceOffset();
            dc->MakePainter().CopyDotted(POINT{first.x + o.x, first.y + o.y}, bColumn, nStep, nDots, dc->PenInk(pen.color).px);
            return TRUE;
        }
    }
    std::vector<POINT> pts(2 * nDots);
    const int dx = bColumn ? 0 : 1, dy = bColumn ? 1 : 0;
    for (std::size_t k = 0; k < nDots; ++k, first.x += dx * nStep, first.y += dy * nStep) {
        pts[2 * k] = first;
        pts[2 * k + 1] = POINT{first.x + dx, first.y + dy};
    }
    return PolyPolylineOfPairs(hdc, pts);
}

// ---- 4. Closed figures ------------------------------------------------------------------------

BOOL PolyPolygon(HDC hdc, const POINT* pts, const INT* counts, int polygons)
{
    DcRef dc(hdc);
    if (!dc || !pts || !counts || polygons < 1)
        return FALSE;
    for (int i = 0; i < polygons; ++i)
        if (counts[i] < 2)
            return FALSE;
    PolyFigures(*dc, pts, counts, polygons);
    return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* pts, int count) { return PolyPolygon(hdc, pts, &count, 1); }

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom)
{
    DcRef dc(hdc);
    if (!dc)
        return FALSE;
    const RECT logical = Normalized(left, top, right, bottom);
    EmitFigure(*dc, DrawKind::Rectangle, logical);
    const RECT box = dc->ToSurface(logical);
    const PenObject pen = dc->Pen();
    // The brush covers the box less its right column and bottom row; the frame lies inside the box.
    const SpanList fill = RectSpans(RECT{box.left, box.top, box.right - 1, box.bottom - 1});
    Stroke frame;
    if (!NullPen(pen) && box.right > box.left && box.bottom > box.top) {
        if (pen.width <= 1) {
            const POINT corners[4] = {{box.left, box.top}, {box.right - 1, box.top}, {box.right - 1, box.bottom - 1},
                                      {box.left, box.bottom - 1}};
            frame = ClosedPath(pen, corners, 4);
            if (box.right - box.left == 1 || box.bottom - box.top == 1)
                frame.on = RectSpans(box); // a one-pixel box is all frame
        } else {
            const RECT outer = Inflated(box, pen.style == PS_INSIDEFRAME ? 0 : (pen.width - 1) / 2);
            frame.on = RectSpans(outer).Minus(RectSpans(Inflated(outer, -pen.width)));
        }
    }
    PaintFigure(*dc, fill, frame, pen);
    return TRUE;
}

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int cornerW, int cornerH)
{
    DcRef dc(hdc);
    if (!dc)
        return FALSE;
    const RECT logical = Normalized(left, top, right, bottom);
    EmitFigure(*dc, DrawKind::RoundRect, logical, {POINT{cornerW, cornerH}});
    const RECT box = dc->ToSurface(logical);
    const PenObject pen = dc->Pen();
    PaintFigureSpans(*dc, RoundRectFigure(pen, box.right - box.left, box.bottom - box.top, cornerW, cornerH), pen,
                     POINT{box.left, box.top});
    return TRUE;
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom)
{
    DcRef dc(hdc);
    if (!dc)
        return FALSE;
    const RECT logical = Normalized(left, top, right, bottom);
    EmitFigure(*dc, DrawKind::Ellipse, logical);
    ShapeFigure(*dc, dc->ToSurface(logical), [](const RECT& box) { return EllipseSpans(box); });
    return TRUE;
}

BOOL Pie(HDC hdc, int left, int top, int right, int bottom, int xr1, int yr1, int xr2, int yr2)
{
    DcRef dc(hdc);
    if (!dc)
        return FALSE;
    const RECT logical = Normalized(left, top, right, bottom);
    EmitFigure(*dc, DrawKind::Pie, logical, {POINT{xr1, yr1}, POINT{xr2, yr2}});
    // The radials' directions from the box's centre, doubled to stay in whole numbers.
    const POINT a1{2 * xr1 - (logical.left + logical.right), 2 * yr1 - (logical.top + logical.bottom)};
    const POINT a2{2 * xr2 - (logical.left + logical.right), 2 * yr2 - (logical.top + logical.bottom)};
    ShapeFigure(*dc, dc->ToSurface(logical), [&](const RECT& box) { return PieSpans(box, a1, a2); });
    return TRUE;
}

// ---- 5. Brush fills ---------------------------------------------------------------------------

int FillRect(HDC hdc, const RECT* rc, HBRUSH hbr)
{
    DcRef dc(hdc);
    const auto* brush = FindObjectAsHeld<BrushObject>(hbr);
    if (!dc || !rc || !brush)
        return FALSE;
    EmitFill(*dc, DrawKind::FillRect, *rc, brush->color, brush->style);
    if (brush->style != BS_NULL)
        FillWithInk(*dc, *rc, CopyInk(*dc, *brush));
    return TRUE;
}

int FrameRect(HDC hdc, const RECT* rc, HBRUSH hbr)
{
    DcRef dc(hdc);
    const auto* brush = FindObjectAsHeld<BrushObject>(hbr);
    if (!dc || !rc || !brush)
        return FALSE;
    EmitFill(*dc, DrawKind::FrameRect, *rc, brush->color, brush->style);
    if (brush->style == BS_NULL || rc->right <= rc->left || rc->bottom <= rc->top || !dc->CanDraw())
        return TRUE;
    const RECT box = dc->ToSurface(*rc);
    const SpanList frame = RectSpans(box).Minus(RectSpans(Inflated(box, -1)));
    Painter painter = dc->MakePainter();
    painter.FillSpans(frame, CopyInk(*dc, *brush));
    return TRUE;
}

BOOL InvertRect(HDC hdc, const RECT* rc)
{
    DcRef dc(hdc);
    if (!dc || !rc)
        return FALSE;
    EmitFill(*dc, DrawKind::InvertRect, *rc, 0, BS_NULL);
    Ink ink;
    ink.rop2 = R2_NOT;
    FillWithInk(*dc, *rc, ink);
    return TRUE;
}

namespace plat {

void FillSolidRect(HDC hdc, const RECT& rc, COLORREF color)
{
    DcRef dc(hdc);
    if (!dc)
        return;
    color &= 0x00FFFFFFu;
    dc->attr.clrBk = color;
    const RECT box = Normalized(rc.left, rc.top, rc.right, rc.bottom);
    EmitFill(*dc, DrawKind::FillSolidRect, box, color, BS_SOLID, color);
    Ink ink;
    ink.px = ToPixel(color);
    FillWithInk(*dc, box, ink);
}

void Draw3dRect(HDC hdc, const RECT& rc, COLORREF clrTopLeft, COLORREF clrBottomRight)
{
    DcRef dc(hdc);
    if (!dc)
        return;
    const RECT b = Normalized(rc.left, rc.top, rc.right, rc.bottom);
    EmitFill(*dc, DrawKind::Draw3dRect, b, clrTopLeft, BS_SOLID, clrTopLeft & 0x00FFFFFFu, clrBottomRight & 0x00FFFFFFu);
    dc->attr.clrBk = clrBottomRight & 0x00FFFFFFu;
    if (!dc->CanDraw())
        return;
    // The four edges (a candle's body, a volume bar) through one painter.
    Painter painter = dc->MakePainter();
    if (!dc->Scaled() && painter.ClipIsRect() && b.right - b.left >= 2 && b.bottom - b.top >= 2) {
        const POINT o = dc->SurfaceOffset();
        painter.CopyFrameInRect(RECT{b.left + o.x, b.top + o.y, b.right + o.x, b.bottom + o.y}, ToPixel(clrTopLeft),
                                ToPixel(clrBottomRight));
        return;
    }
    const auto edge = [&](const RECT& logical, COLORREF color) {
        const RECT s = dc->ToSurface(logical);
        painter.CopyFill(s.left, s.top, s.right, s.bottom, ToPixel(color));
    };
    edge(RECT{b.left, b.top, b.right - 1, b.top + 1}, clrTopLeft);
    edge(RECT{b.left, b.top, b.left + 1, b.bottom - 1}, clrTopLeft);
    edge(RECT{b.right - 1, b.top, b.right, b.bottom}, clrBottomRight);
    edge(RECT{b.left, b.bottom - 1, b.right - 1, b.bottom}, clrBottomRight);
}

} // namespace plat

// ---- 6. Regions -------------------------------------------------------------------------------

BOOL FillRgn(HDC hdc, HRGN hrgn, HBRUSH hbr)
{
    GdiGuard guard;
    const auto* brush = FindObjectAsHeld<BrushObject>(hbr);
    return brush ? PaintRegion(hdc, hrgn, brush, false) : FALSE;
}

BOOL PaintRgn(HDC hdc, HRGN hrgn)
{
    DcRef dc(hdc);
    if (!dc)
        return FALSE;
    const BrushObject brush = dc->Brush();
    return PaintRegion(hdc, hrgn, &brush, false);
}

BOOL InvertRgn(HDC hdc, HRGN hrgn) { return PaintRegion(hdc, hrgn, nullptr, true); }

BOOL FrameRgn(HDC hdc, HRGN hrgn, HBRUSH hbr, int width, int height)
{
    DcRef dc(hdc);
    const auto* brush = FindObjectAsHeld<BrushObject>(hbr);
    std::optional<Region> region = dc ? SurfaceRegion(*dc, hrgn) : std::nullopt;
    if (!brush || !region)
        return FALSE;
    // The frame is what the region loses when it shrinks by width and height on every side.
    Region inner = *region;
    for (const POINT d : {POINT{width, 0}, POINT{-width, 0}, POINT{0, height}, POINT{0, -height}}) {
        Region moved = *region;
        moved.Offset(d.x, d.y);
        inner = Region::Combine(inner, moved, Region::Op::And);
    }
    const Region frame = Region::Combine(*region, inner, Region::Op::Diff);
    return PaintRegion(hdc, hrgn, brush, false, &frame);
}

// ---- 7. Pixels and flood fills ----------------------------------------------------------------

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color)
{
    DcRef dc(hdc);
    if (!dc)
        return CLR_INVALID;
    color &= 0x00FFFFFFu;
    if (dc->Recording()) {
        DrawRecord r = dc->NewRecord(DrawKind::Pixel);
        r.points = {dc->ToDevice(POINT{x, y})};
        r.color = color;
        dc->Emit(std::move(r));
    }
    const POINT p = dc->ToSurface(POINT{x, y});
    if (!dc->CanDraw() || !dc->Clip().Contains(p.x, p.y))
        return CLR_INVALID;
    dc->pSurface->Set(p.x, p.y, ToPixel(color));
    return color;
}

BOOL SetPixelV(HDC hdc, int x, int y, COLORREF color) { return SetPixel(hdc, x, y, color) != CLR_INVALID; }

COLORREF GetPixel(HDC hdc, int x, int y)
{
    DcRef dc(hdc);
    if (!dc || !dc->CanDraw())
        return CLR_INVALID;
    const POINT p = dc->ToSurface(POINT{x, y});
    if (!dc->Clip().Contains(p.x, p.y))
        return CLR_INVALID;
    return ToColorRef(dc->pSurface->At(p.x, p.y));
}

BOOL ExtFloodFill(HDC hdc, int x, int y, COLORREF color, UINT type)
{
    DcRef dc(hdc);
    if (!dc || (type != FLOODFILLBORDER && type != FLOODFILLSURFACE))
        return FALSE;
    if (dc->Recording()) {
        DrawRecord r = dc->NewRecord(DrawKind::FloodFill);
        r.points = {dc->ToDevice(POINT{x, y})};
        r.color = color & 0x00FFFFFFu;
        dc->Emit(std::move(r));
    }
    if (!dc->CanDraw())
        return FALSE;
    const POINT p = dc->ToSurface(POINT{x, y});
    Painter painter = dc->MakePainter();
    const SpanList area = painter.FloodSpans(p.x, p.y, ToPixel(color & 0x00FFFFFFu), type == FLOODFILLSURFACE);
    if (area.Empty())
        return FALSE;
    const BrushObject brush = dc->Brush();
    if (brush.style != BS_NULL)
        painter.FillSpans(area, CopyInk(*dc, brush));
    return TRUE;
}

BOOL FloodFill(HDC hdc, int x, int y, COLORREF border) { return ExtFloodFill(hdc, x, y, border, FLOODFILLBORDER); }
