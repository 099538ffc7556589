// The raster engine's lowest layer: writes pixels into a Surface inside a clip region, through a
// binary raster operation (pens and brushes), a ternary one (blits) or by blending (glyphs).
//
// All coordinates are surface coordinates. The clip region is the caller's and must lie within
// the surface; pixels outside it are never touched.
#pragma once

#include "platform/base/wintypes.h"
#include "platform/gdi/ColumnPaint.h"
#include "platform/gdi/GdiDefs.h"
#include "platform/gdi/Region.h"
#include "platform/gdi/SpanList.h"
#include "platform/gdi/Surface.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace plat {

// What a pen or brush puts down.
struct Ink {
    std::uint32_t px = 0;        // colour as a surface pixel
    int rop2 = R2_COPYPEN;       // how it combines with the destination
    int hatch = -1;              // HS_* for a hatched brush; -1 for a solid colour
    std::uint32_t bkPx = 0;      // hatch background colour
    bool bkOpaque = false;       // hatch background painted (OPAQUE) or left (TRANSPARENT)
    POINT org{0, 0};             // brush origin in surface coordinates (hatch alignment)
};

// Binary raster operation of pen colour p and destination d.
constexpr std::uint32_t ApplyRop2(int rop2, std::uint32_t p, std::uint32_t d)
{
    const unsigned t = static_cast<unsigned>(rop2 - 1) & 15u;
    std::uint32_t r = 0;
    if (t & 8u)
        r |= p & d;
    if (t & 4u)
        r |= p & ~d;
    if (t & 2u)
        r |= ~p & d;
    if (t & 1u)
        r |= ~p & ~d;
    return r & 0x00FFFFFFu;
}

// Ternary raster operation (the truth-table byte of a ROP3 code) of pattern, source, destination.
constexpr std::uint32_t ApplyRop3(unsigned table, std::uint32_t p, std::uint32_t s, std::uint32_t d)
{
    std::uint32_t r = 0;
    for (unsigned m = 0; m < 8; ++m)
        if (table & (1u << m))
            r |= ((m & 4u) ? p : ~p) & ((m & 2u) ? s : ~s) & ((m & 1u) ? d : ~d);
    return r & 0x00FFFFFFu;
}

// Whether the hatch pattern has a line at (x, y) relative to the brush origin.
bool HatchBit(int hatch, int x, int y);

// How source pixels change colour on their way into a blit.
struct SourceMap {
    enum class Kind { None, MonoToColor, ColorToMono } kind = Kind::None;
    std::uint32_t a = 0; // MonoToColor: colour of black source pixels; ColorToMono: the source colour that becomes white
    std::uint32_t b = 0; // MonoToColor: colour of white source pixels
};

// The blends of one text colour over one background colour, by coverage value, each worked
// out when first needed.
struct BlendShades {
    // No blend has this value (they have no alpha byte); one that does is worked out each time.
    static constexpr std::uint32_t kUnknown = 0xFFFFFFFFu;
    bool bUsed = false;
    std::uint32_t px = 0;
    std::uint32_t background = 0;
    std::array<std::uint32_t, 256> out{};
};

// Whether a clip region is one rectangle, and which: most painting clips against it alone.
struct clip_shape_t {
    bool bRect = false;
    RECT rc{0, 0, 0, 0};
};

class Painter {
public:
    static clip_shape_t ShapeOf(const Region& clip)
    {
        clip_shape_t shape;
        const std::vector<Region::Band>& bands = clip.Bands();
        if (bands.size() == 1 && bands[0].runs.size() == 1) {
            shape.bRect = true;
            shape.rc = RECT{bands[0].runs[0].first, bands[0].top, bands[0].runs[0].second, bands[0].bottom};
        }
        return shape;
    }
    // clip: surface coordinates, within the surface; borrowed for the painter's lifetime.
    Painter(Surface& surface, const Region& clip) : Painter(surface, clip, ShapeOf(clip)) {}
    // With the clip's shape known already (a DC keeps it with its clip: every line asks).
    Painter(Surface& surface, const Region& clip, const clip_shape_t& shape)
        : m_surface(surface), m_clip(clip), m_bRect(shape.bRect), m_rcClip(shape.rc)
    {
    }

    bool Visible(int x, int y) const { return m_clip.Contains(x, y); }
    const Region& Clip() const { return m_clip; }

    void FillRect(const RECT& rc, const Ink& ink);
    // FillRect of columns x0 .. x1 - 1, rows top .. bottom - 1 with a colour copied (no hatch,
    // R2_COPYPEN): inline, for the many one-pixel runs that lines and charts paint.
    void CopyFill(int x0, int top, int x1, int bottom, std::uint32_t px)
    {
        if (!m_bRect) {
            Ink ink;
            ink.px = px;
            FillRect(RECT{x0, top, x1, bottom}, ink);
            return;
        }
        x0 = x0 > m_rcClip.left ? x0 : m_rcClip.left;
        x1 = x1 < m_rcClip.right ? x1 : m_rcClip.right;
        top = top > m_rcClip.top ? top : m_rcClip.top;
        bottom = bottom < m_rcClip.bottom ? bottom : m_rcClip.bottom;
        if (x0 >= x1 || top >= bottom)
            return;
        if (x1 - x0 == 1) {
            std::uint32_t* p = m_surface.Row(top) + x0;
            const std::size_t nPitch = static_cast<std::size_t>(m_surface.Width());
            for (int y = top; y < bottom; ++y, p += nPitch)
                *p = px;
            return;
        }
        CopyRect(x0, top, x1, bottom, px);
    }
    // n pixels copied in one colour along a row (bColumn false) or a column, `step` > 0 apart
    // from `first`: a dotted grid line, clipped once rather than dot by dot.
    void CopyDotted(POINT first, bool bColumn, int step, std::size_t n, std::uint32_t px)
    {
        if (!m_bRect) {
            const POINT d{bColumn ? 0 : step, bColumn ? step : 0};
            for (std::size_t i = 0; i < n; ++i, first.x += d.x, first.y += d.y)
                if (m_clip.Contains(first.x, first.y))
                    m_surface.Row(first.y)[first.x] = px;
            return;
        }
        // The run's own coordinate and the clip's range along it; the other must lie inside.
        const int nAcross = bColumn ? first.x : first.y;
        if (bColumn ? nAcross < m_rcClip.left || nAcross >= m_rcClip.right
                    : nAcross < m_rcClip.top || nAcross >= m_rcClip.bottom)
            return;
        const long long nFrom = bColumn ? first.y : first.x;
        const long long nLow = bColumn ? m_rcClip.top : m_rcClip.left, nHigh = bColumn ? m_rcClip.bottom : m_rcClip.right;
        // Dots i0 .. i1 - 1 lie in [nLow, nHigh).
        const long long i0 = nFrom >= nLow ? 0 : (nLow - nFrom + step - 1) / step;
        const long long i1 = nFrom >= nHigh ? 0 : std::min<long long>(static_cast<long long>(n), (nHigh - nFrom + step - 1) / step);
        if (i0 >= i1)
            return;
        const int nStart = static_cast<int>(nFrom + i0 * step);
        std::uint32_t* p = bColumn ? m_surface.Row(nStart) + nAcross : m_surface.Row(nAcross) + nStart;
        const std::ptrdiff_t nStride = bColumn ? static_cast<std::ptrdiff_t>(m_surface.Width()) * step : step;
        for (long long i = i0; i < i1; ++i, p += nStride)
            *p = px;
    }
    // The frame of rc, one pixel wide, with the top and left edges in tl and the right and bottom
    // ones in br (the right one reaching the top row, the bottom one the left column), for a clip
    // that is one rectangle and rc at least two pixels each way: both sides are painted row by
    // row in one pass (a candle's body, a volume bar).
    void CopyFrameInRect(const RECT& rc, std::uint32_t tl, std::uint32_t br);
    // Whether the clip is one rectangle (painting checks against it alone).
    bool ClipIsRect() const { return m_bRect; }
    // One-pixel columns in one colour, each moved by o (x, nTop, nBottom as handed to
    // PolyColumns) and cut to the clip rectangle. Tall ones are painted a band of rows at a time across the
    // columns, as painting down one column after the other meets a new row, and a new page of
    // memory, at every pixel.
    void CopyColumnsInRect(const column_span_t* pRuns, std::size_t n, POINT o, std::uint32_t px);
    // Paints every pixel of a normalized span list once, each moved by o.
    void FillSpans(const SpanList& spans, const Ink& ink, POINT o = POINT{0, 0});
    void FillRegion(const Region& region, const Ink& ink);
    void Plot(int x, int y, const Ink& ink);
    // Whether every pixel of rc lies inside the clip (so that it may be painted unchecked). Inline
    // for a rectangular clip: every slanted segment of a curve asks.
    bool Covers(const RECT& rc) const
    {
        if (m_bRect && rc.left < rc.right && rc.top < rc.bottom)
            return m_rcClip.left <= rc.left && rc.right <= m_rcClip.right && m_rcClip.top <= rc.top &&
                   rc.bottom <= m_rcClip.bottom;
        return CoversAnyClip(rc);
    }
    // A pixel known to be inside the clip, through the ink's raster operation (no hatch).
    void PlotInside(int x, int y, const Ink& ink)
    {
        std::uint32_t& d = m_surface.Row(y)[x];
        d = ink.rop2 == R2_COPYPEN ? ink.px : ApplyRop2(ink.rop2, ink.px, d);
    }
    // The pixels WalkLine visits from a towards b (b left out), all known to be inside the clip,
    // copied in one colour: the slanted segments of curves, thousands a paint. One pointer walks
    // them and each step's move is chosen without a branch (which way a curve's error term goes
    // cannot be foretold).
    void CopyLineInside(POINT a, POINT b, std::uint32_t px)
    {
        const int dx = a.x < b.x ? b.x - a.x : a.x - b.x, dy = a.y < b.y ? b.y - a.y : a.y - b.y;
        const std::ptrdiff_t nRowStep = a.y < b.y ? m_surface.Width() : -static_cast<std::ptrdiff_t>(m_surface.Width());
        const std::ptrdiff_t nColStep = a.x < b.x ? 1 : -1;
        // Along the major axis every step; across it when the error term says so. A tie steps
        // across only when going right (x) or down (y), as WalkLine does.
        const bool bShallow = dx >= dy;
        const int nMajor = bShallow ? dx : dy, nMinor = bShallow ? dy : dx;
        const std::ptrdiff_t nMajorStep = bShallow ? nColStep : nRowStep, nMinorStep = bShallow ? nRowStep : nColStep;
        const int nTie = (bShallow ? a.x < b.x : a.y < b.y) ? 1 : 0;
        std::uint32_t* p = m_surface.Row(a.y) + a.x;
        int err = 2 * nMinor - nMajor;
        for (int i = 0; i < nMajor; ++i) {
            *p = px;
            const bool bAcross = err + nTie > 0;
            p += nMajorStep + (bAcross ? nMinorStep : 0);
            err += 2 * nMinor - (bAcross ? 2 * nMajor : 0);
        }
    }
    // Blends an 8-bit coverage mask (row pitch `pitch`) with its top-left at (x, y).
    void BlendMask(const std::uint8_t* alpha, int pitch, int w, int h, int x, int y, std::uint32_t px);
    // Copies a picture (row pitch `pitch` pixels) with its top-left at (x, y), as it is.
    void CopyImage(const std::uint32_t* src, int pitch, int w, int h, int x, int y);
    // Blends a picture with its own opacity (one byte a pixel, row by row; NULL: opaque) with its
    // top-left at (x, y).
    void BlendImage(const Surface& image, const std::uint8_t* alpha, int x, int y);

    // Resamples into the rectangle dst: pixel (x, y) takes the source pixel (cols[x - dst.left],
    // rows[y - dst.top]), an index of -1 leaving it alone, and so does a source pixel equal to
    // *pKey when pKey is given. The source may not be the destination surface.
    void Resample(const RECT& dst, const Surface& src, const int* cols, const int* rows, const std::uint32_t* pKey,
                  const SourceMap& map);
    // Copies the rectangle dst from src (srcOrg is the source point of dst's top-left corner)
    // through the ROP3 code. Pixels whose source lies outside src are left alone; src may be the
    // destination surface itself (overlapping copies read the source as it was).
    void Blit(const RECT& dst, const Surface* src, POINT srcOrg, DWORD rop3, const Ink& pattern, const SourceMap& map);

    // The pixels connected to (x, y) that have the colour `color` (surface fill) or that do not
    // have it (border fill), within the clip. Empty when the start pixel does not qualify.
    SpanList FloodSpans(int x, int y, std::uint32_t color, bool surfaceFill) const;

private:
    void PaintRun(int y, int x0, int x1, const Ink& ink);
    // Rows top .. bottom - 1 of columns x0 .. x1 - 1 in the ink's colour (no hatch, R2_COPYPEN).
    void CopyRect(int x0, int top, int x1, int bottom, std::uint32_t px);
    // XORs a rectangle inside the clip with one colour (the cross-hair's lines, a focus box).
    void XorRect(int x0, int top, int x1, int bottom, std::uint32_t px);
    void BlendRow(std::uint32_t* row, const std::uint8_t* mask, int n, std::uint32_t px);

    bool m_bBlendPx = false;
    std::uint32_t m_blendPx = 0;
    std::uint64_t m_blendSrc = 0;   // m_blendPx's channels, spread for blending
    BlendShades* m_pShades = nullptr; // its blends over the background met first

    // Covers for any clip and any rectangle.
    bool CoversAnyClip(const RECT& rc) const;
    // row(y, x0, x1) for each run of the w x h box at (x, y) that lies inside the clip, top down.
    template <typename RowF>
    void ForEachClippedRow(int x, int y, int w, int h, RowF&& row) const;

    Surface& m_surface;
    const Region& m_clip;
    // The clip is one rectangle (a memory DC's bitmap, a window's client area): most painting
    // clips against it alone.
    bool m_bRect = false;
    RECT m_rcClip{0, 0, 0, 0};
};

} // namespace plat
