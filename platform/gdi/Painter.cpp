#include "platform/gdi/Painter.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <vector>

namespace plat {
namespace {

constexpr std::uint32_t kWhite = 0x00FFFFFFu;

int Mod8(int v) { return ((v % 8) + 8) % 8; }

// Sixteen bytes of pixels; may alias the surface's 32-bit pixels.
using Pixels4 = std::uint32_t __attribute__((vector_size(16), may_alias));

// Fills n pixels with one colour in 64-byte steps of aligned vector stores: solid fills are
// most of what a paint writes (every view starts with its background). Black too: a chart's
// paint that began with the C library's memset of its frame (a string store, for that size)
// took a quarter longer, the drawing over the background slowed with it.
void FillPixels(std::uint32_t* p, std::size_t n, std::uint32_t v)
{
    std::size_t i = 0;
    while (i < n && (reinterpret_cast<std::uintptr_t>(p + i) & 15u) != 0)
        p[i++] = v;
    const Pixels4 four = {v, v, v, v};
    for (; i + 16 <= n; i += 16) {
        auto* q = reinterpret_cast<Pixels4*>(p + i);
        q[0] = four;
        q[1] = four;
        q[2] = four;
        q[3] = four;
    }
    for (; i < n; ++i)
        p[i] = v;
}

// FillPixels for runs of any length: the short ones (a pixel of a line, a row of a candle or a
// volume bar) are written in place, with no call and no alignment steps. From 4 to 16 pixels
// they take two or four stores of four pixels each, overlapping where the run is not a multiple
// of four, instead of a store a pixel (a chart's bars are tens of thousands of such rows).
inline void FillRun(std::uint32_t* p, std::size_t n, std::uint32_t v)
{
    if (n > 16) {
        FillPixels(p, n, v);
        return;
    }
    if (n >= 4) {
        const Pixels4 four = {v, v, v, v};
        std::memcpy(p, &four, sizeof four);
        std::memcpy(p + n - 4, &four, sizeof four);
        if (n > 8) {
            std::memcpy(p + 4, &four, sizeof four);
            std::memcpy(p + n - 8, &four, sizeof four);
        }
        return;
    }
    for (std::size_t i = 0; i < n; ++i)
        p[i] = v;
}

std::uint32_t MapSource(const SourceMap& map, std::uint32_t s)
{
    switch (map.kind) {
    case SourceMap::Kind::None: return s;
    case SourceMap::Kind::MonoToColor: return s == 0 ? map.a : map.b;
    case SourceMap::Kind::ColorToMono: return s == map.a ? kWhite : 0;
    }
    return s;
}

// A colour's red, green and blue bytes in 16-bit lanes of one word, so that the three are
// blended with one multiply each side and no lane carries into the next.
inline std::uint64_t SpreadChannels(std::uint32_t c)
{
    return (c & 0xffu) | (static_cast<std::uint64_t>(c & 0xff00u) << 8) | (static_cast<std::uint64_t>(c & 0xff0000u) << 16);
}

// d * (255 - a) + s * a over 255, rounded to nearest, for the three channels at once. A lane
// holds at most 255 * 255 + 127; (t + (t >> 8) + 1) >> 8 is t / 255 for every t that small.
inline std::uint32_t BlendPixel(std::uint64_t src, std::uint32_t d, std::uint32_t a)
{
    constexpr std::uint64_t kLanes = 0x00FF00FF00FFull;
    std::uint64_t t = src * a + SpreadChannels(d) * (255 - a) + 0x007F007F007Full;
    t = ((t + ((t >> 8) & kLanes) + 0x000100010001ull) >> 8) & kLanes;
    return static_cast<std::uint32_t>((t & 0xffu) | ((t >> 8) & 0xff00u) | ((t >> 16) & 0xff0000u));
}

// Text is drawn over one background colour nearly always, and the same strings in the same
// colours again at every cross-hair move: the blends of a text colour over a background are
// kept by coverage value for the last few pairs met on this thread.
BlendShades& ShadesOver(std::uint32_t px, std::uint32_t background)
{
    constexpr std::size_t kKept = 8;
    thread_local std::array<BlendShades, kKept> t_shades;
    thread_local std::size_t t_next = 0;
    for (BlendShades& s : t_shades)
        if (s.bUsed && s.px == px && s.background == background)
            return s;
    BlendShades& s = t_shades[t_next];
    t_next = (t_next + 1) % kKept;
    s.bUsed = true;
    s.px = px;
    s.background = background;
    s.out.fill(BlendShades::kUnknown);
    return s;
}

} // namespace

bool HatchBit(int hatch, int x, int y)
{
    x = Mod8(x);
    y = Mod8(y);
    switch (hatch) {
    case HS_HORIZONTAL: return y == 0;
    case HS_VERTICAL: return x == 0;
    case HS_FDIAGONAL: return x == y;
    case HS_BDIAGONAL: return x + y == 7;
    case HS_CROSS: return x == 0 || y == 0;
    case HS_DIAGCROSS: return x == y || x + y == 7;
    default: return true;
    }
}

void Painter::PaintRun(int y, int x0, int x1, const Ink& ink)
{
    std::uint32_t* row = m_surface.Row(y);
    if (ink.hatch < 0) {
        switch (ink.rop2) {
        case R2_COPYPEN: FillRun(row + x0, static_cast<std::size_t>(x1 - x0), ink.px); return;
        case R2_NOP: return;
        case R2_XORPEN:
            for (int x = x0; x < x1; ++x)
                row[x] ^= ink.px;
            return;
        case R2_NOT:
            for (int x = x0; x < x1; ++x)
                row[x] = ~row[x] & kWhite;
            return;
        default:
            for (int x = x0; x < x1; ++x)
                row[x] = ApplyRop2(ink.rop2, ink.px, row[x]);
            return;
        }
    }
    for (int x = x0; x < x1; ++x) {
        std::uint32_t p;
        if (HatchBit(ink.hatch, x - ink.org.x, y - ink.org.y))
            p = ink.px;
        else if (ink.bkOpaque)
            p = ink.bkPx;
        else
            continue;
        row[x] = ApplyRop2(ink.rop2, p, row[x]);
    }
}

void Painter::CopyRect(int x0, int top, int x1, int bottom, std::uint32_t px)
{
    if (x0 == 0 && x1 == m_surface.Width()) {
        // Whole rows follow each other in memory: one fill for them all.
        FillPixels(m_surface.Row(top), static_cast<std::size_t>(bottom - top) * static_cast<std::size_t>(x1), px);
        return;
    }
    std::uint32_t* p = m_surface.Row(top) + x0;
    const std::size_t nPitch = static_cast<std::size_t>(m_surface.Width());
    if (x1 - x0 == 1) {
        // A column (the bars and wicks of charts): one store a row.
        for (int y = top; y < bottom; ++y, p += nPitch)
            *p = px;
        return;
    }
    for (int y = top; y < bottom; ++y, p += nPitch)
        FillRun(p, static_cast<std::size_t>(x1 - x0), px);
}

void Painter::CopyFrameInRect(const RECT& rc, std::uint32_t tl, std::uint32_t br)
{
    CopyFill(rc.left, rc.top, rc.right - 1, rc.top + 1, tl);
    CopyFill(rc.right - 1, rc.top, rc.right, rc.top + 1, br);
    const int top = std::max(rc.top + 1, static_cast<int>(m_rcClip.top));
    const int bottom = std::min(rc.bottom - 1, static_cast<int>(m_rcClip.bottom));
    const bool bLeft = rc.left >= m_rcClip.left && rc.left < m_rcClip.right;
    const bool bRight = rc.right - 1 >= m_rcClip.left && rc.right - 1 < m_rcClip.right;
    if (top < bottom && bLeft && bRight) {
        std::uint32_t* p = m_surface.Row(top) + rc.left;
        const std::size_t nPitch = static_cast<std::size_t>(m_surface.Width());
        const std::ptrdiff_t nRight = rc.right - 1 - rc.left;
        for (int y = top; y < bottom; ++y, p += nPitch) {
            p[0] = tl;
            p[nRight] = br;
        }
    } else {
        CopyFill(rc.left, top, rc.left + 1, bottom, tl);
        CopyFill(rc.right - 1, top, rc.right, bottom, br);
    }
    CopyFill(rc.left, rc.bottom - 1, rc.right, rc.bottom, br);
}

void Painter::XorRect(int x0, int top, int x1, int bottom, std::uint32_t px)
{
    std::uint32_t* p = m_surface.Row(top) + x0;
    const std::size_t nPitch = static_cast<std::size_t>(m_surface.Width());
    const int n = x1 - x0;
    if (n == 1) {
        // A column (the cross-hair's upright): one XOR a row.
        for (int y = top; y < bottom; ++y, p += nPitch)
            *p ^= px;
        return;
    }
    for (int y = top; y < bottom; ++y, p += nPitch)
        for (int i = 0; i < n; ++i)
            p[i] ^= px;
}

void Painter::FillRect(const RECT& rc, const Ink& ink)
{
    if (rc.right <= rc.left || rc.bottom <= rc.top)
        return;
    const bool bCopy = ink.hatch < 0 && ink.rop2 == R2_COPYPEN;
    if (m_bRect && bCopy) {
        const int x0 = std::max(rc.left, m_rcClip.left), x1 = std::min(rc.right, m_rcClip.right);
        const int top = std::max(rc.top, m_rcClip.top), bottom = std::min(rc.bottom, m_rcClip.bottom);
        if (x0 < x1 && top < bottom)
            CopyRect(x0, top, x1, bottom, ink.px);
        return;
    }
    for (const Region::Band& band : m_clip.Bands()) {
        if (band.bottom <= rc.top)
            continue;
        if (band.top >= rc.bottom)
            break;
        const int top = std::max(band.top, rc.top), bottom = std::min(band.bottom, rc.bottom);
        for (const auto& [bx0, bx1] : band.runs) {
            const int x0 = std::max(bx0, rc.left), x1 = std::min(bx1, rc.right);
            if (x0 >= x1)
                continue;
            if (bCopy) {
                CopyRect(x0, top, x1, bottom, ink.px);
                continue;
            }
            if (ink.hatch < 0 && ink.rop2 == R2_XORPEN) {
                XorRect(x0, top, x1, bottom, ink.px);
                continue;
            }
            for (int y = top; y < bottom; ++y)
                PaintRun(y, x0, x1, ink);
        }
    }
}

void Painter::CopyColumnsInRect(const column_span_t* pRuns, std::size_t n, POINT o, std::uint32_t px)
{
    // Columns up to kBand rows are painted as they come; taller ones wait, up to kTall of them,
    // and are painted kBand rows at a time across all of them.
    constexpr int kBand = 32;
    constexpr std::size_t kTall = 64;
    std::array<column_span_t, kTall> tall;
    std::size_t nTall = 0;
    const std::size_t nPitch = static_cast<std::size_t>(m_surface.Width());
    const auto copy = [&](int x, int top, int bottom) {
        std::uint32_t* p = m_surface.Row(top) + x;
        for (int y = top; y < bottom; ++y, p += nPitch)
            *p = px;
    };
    const auto paintTall = [&] {
        int top = tall[0].nTop, bottom = tall[0].nBottom;
        for (std::size_t k = 1; k < nTall; ++k) {
            top = std::min(top, tall[k].nTop);
            bottom = std::max(bottom, tall[k].nBottom);
        }
        for (int y0 = top; y0 < bottom; y0 += kBand) {
            const int y1 = std::min(y0 + kBand, bottom);
            for (std::size_t k = 0; k < nTall; ++k)
                copy(tall[k].x, std::max(tall[k].nTop, y0), std::min(tall[k].nBottom, y1));
        }
        nTall = 0;
    };
    for (std::size_t k = 0; k < n; ++k) {
        const int x = pRuns[k].x + o.x;
        const int top = std::max(pRuns[k].nTop + o.y, static_cast<int>(m_rcClip.top));
        const int bottom = std::min(pRuns[k].nBottom + o.y, static_cast<int>(m_rcClip.bottom));
        if (x < m_rcClip.left || x >= m_rcClip.right || top >= bottom)
            continue;
        if (bottom - top <= kBand) {
            copy(x, top, bottom);
            continue;
        }
        tall[nTall++] = column_span_t{x, top, bottom};
        if (nTall == kTall)
            paintTall();
    }
    if (nTall > 0)
        paintTall();
}

void Painter::FillSpans(const SpanList& spans, const Ink& ink, POINT o)
{
    const Region::Band* band = nullptr;
    for (const Span& span : spans.Spans()) {
        const int y = span.y + o.y, sx0 = span.x0 + o.x, sx1 = span.x1 + o.x;
        if (!band || y < band->top || y >= band->bottom)
            band = m_clip.BandAt(y);
        if (!band)
            continue;
        for (const auto& [bx0, bx1] : band->runs) {
            if (bx0 >= sx1)
                break;
            const int x0 = std::max(bx0, sx0), x1 = std::min(bx1, sx1);
            if (x0 < x1)
                PaintRun(y, x0, x1, ink);
        }
    }
}

void Painter::FillRegion(const Region& region, const Ink& ink)
{
    const Region visible = Region::Combine(region, m_clip, Region::Op::And);
    for (const Region::Band& band : visible.Bands())
        for (const auto& [x0, x1] : band.runs)
            for (int y = band.top; y < band.bottom; ++y)
                PaintRun(y, x0, x1, ink);
}

void Painter::Plot(int x, int y, const Ink& ink)
{
    if (m_clip.Contains(x, y))
        PaintRun(y, x, x + 1, ink);
}

bool Painter::CoversAnyClip(const RECT& rc) const
{
    if (rc.right <= rc.left || rc.bottom <= rc.top)
        return true;
    if (m_bRect)
        return m_rcClip.left <= rc.left && rc.right <= m_rcClip.right && m_rcClip.top <= rc.top && rc.bottom <= m_rcClip.bottom;
    const Region::Band* band = m_clip.BandAt(rc.top);
    // Only a rectangle within one band is recognised; one that crosses bands is checked pixel by
    // pixel by the caller, which is never wrong.
    if (!band || band->bottom < rc.bottom)
        return false;
    for (const auto& [x0, x1] : band->runs)
        if (x0 <= rc.left && rc.right <= x1)
            return true;
    return false;
}

void Painter::BlendRow(std::uint32_t* row, const std::uint8_t* mask, int n, std::uint32_t px)
{
    BlendShades* shades = m_pShades;
    const std::uint64_t src = m_blendSrc;
    for (int i = 0; i < n; ++i) {
        const std::uint32_t a = mask[i];
        const std::uint32_t d = row[i];
        if (shades && d == shades->background) {
            // Over the background: clear, full and edge bytes alike are one look-up.
            std::uint32_t v = shades->out[a];
            if (v == BlendShades::kUnknown) {
                v = a == 0 ? d : a == 255 ? px : BlendPixel(src, d, a);
                shades->out[a] = v;
            }
            row[i] = v;
            continue;
        }
        if (a == 0)
            continue;
        if (a == 255) {
            row[i] = px;
            continue;
        }
        if (!shades) {
            m_pShades = shades = &ShadesOver(px, d);
            --i; // again, over the background now known
            continue;
        }
        row[i] = BlendPixel(src, d, a);
    }
}

template <typename RowF>
void Painter::ForEachClippedRow(int x, int y, int w, int h, RowF&& row) const
{
    if (m_bRect) {
        // One clip rectangle (nearly every text): the rows and columns kept are found once.
        const int x0 = std::max(static_cast<int>(m_rcClip.left), x), x1 = std::min(static_cast<int>(m_rcClip.right), x + w);
        const int y0 = std::max(static_cast<int>(m_rcClip.top), y), y1 = std::min(static_cast<int>(m_rcClip.bottom), y + h);
        if (x0 < x1)
            for (int yy = y0; yy < y1; ++yy)
                row(yy, x0, x1);
        return;
    }
    const Region::Band* band = nullptr;
    for (int yy = y; yy < y + h; ++yy) {
        if (!band || yy < band->top || yy >= band->bottom)
            band = m_clip.BandAt(yy);
        if (!band)
            continue;
        for (const auto& [bx0, bx1] : band->runs) {
            const int x0 = std::max(bx0, x), x1 = std::min(bx1, x + w);
            if (x0 < x1)
                row(yy, x0, x1);
        }
    }
}

void Painter::BlendMask(const std::uint8_t* alpha, int pitch, int w, int h, int x, int y, std::uint32_t px)
{
    if (!m_bBlendPx || m_blendPx != px) {
        m_bBlendPx = true;
        m_blendPx = px;
        m_blendSrc = SpreadChannels(px);
        m_pShades = nullptr;
    }
    // Another painter on this thread may have given the kept blends to another colour since.
    if (m_pShades && m_pShades->px != px)
        m_pShades = nullptr;
    ForEachClippedRow(x, y, w, h, [&](int yy, int x0, int x1) {
        BlendRow(m_surface.Row(yy) + x0, alpha + static_cast<std::ptrdiff_t>(yy - y) * pitch + (x0 - x), x1 - x0, px);
    });
}

void Painter::CopyImage(const std::uint32_t* src, int pitch, int w, int h, int x, int y)
{
    ForEachClippedRow(x, y, w, h, [&](int yy, int x0, int x1) {
        const std::uint32_t* from = src + static_cast<std::ptrdiff_t>(yy - y) * pitch + (x0 - x);
        std::copy(from, from + (x1 - x0), m_surface.Row(yy) + x0);
    });
}

void Painter::BlendImage(const Surface& image, const std::uint8_t* alpha, int x, int y)
{
    const Region visible = m_clip.Intersect(RECT{x, y, x + image.Width(), y + image.Height()});
    for (const Region::Band& band : visible.Bands()) {
        for (int yy = band.top; yy < band.bottom; ++yy) {
            std::uint32_t* row = m_surface.Row(yy);
            const std::uint32_t* src = image.Row(yy - y);
            const std::uint8_t* mask = alpha ? alpha + static_cast<std::size_t>(yy - y) * static_cast<std::size_t>(image.Width()) : nullptr;
            for (const auto& [x0, x1] : band.runs) {
                for (int xx = x0; xx < x1; ++xx) {
                    const std::uint32_t a = mask ? mask[xx - x] : 255u;
                    if (a == 0)
                        continue;
                    const std::uint32_t s = src[xx - x];
                    if (a == 255) {
                        row[xx] = s;
                        continue;
                    }
                    const std::uint32_t d = row[xx];
                    auto mix = [&](int shift) {
                        const std::uint32_t cs = (s >> shift) & 0xff, cd = (d >> shift) & 0xff;
                        return ((cs * a + cd * (255 - a) + 127) / 255) << shift;
                    };
                    row[xx] = mix(16) | mix(8) | mix(0);
                }
            }
        }
    }
}

void Painter::Resample(const RECT& dst, const Surface& src, const int* cols, const int* rows, const std::uint32_t* pKey,
                       const SourceMap& map)
{
    const Region visible = m_clip.Intersect(dst);
    for (const Region::Band& band : visible.Bands()) {
        for (int y = band.top; y < band.bottom; ++y) {
            const int sy = rows[y - dst.top];
            if (sy < 0)
                continue;
            const std::uint32_t* srow = src.Row(sy);
            std::uint32_t* row = m_surface.Row(y);
            for (const auto& [x0, x1] : band.runs) {
                const int* c = cols + (x0 - dst.left);
                if (!pKey && map.kind == SourceMap::Kind::None) {
                    for (int x = x0; x < x1; ++x, ++c)
                        if (*c >= 0)
                            row[x] = srow[*c];
                    continue;
                }
                for (int x = x0; x < x1; ++x, ++c) {
                    if (*c < 0)
                        continue;
                    const std::uint32_t s = srow[*c];
                    if (pKey && s == *pKey)
                        continue;
                    row[x] = MapSource(map, s);
                }
            }
        }
    }
}

void Painter::Blit(const RECT& dst, const Surface* src, POINT srcOrg, DWORD rop3, const Ink& pattern, const SourceMap& map)
{
    const unsigned table = (rop3 >> 16) & 0xffu;
    const bool usesSource = ((table >> 2) & 0x33u) != (table & 0x33u);
    if (usesSource && !src)
        return;
    // Reading from the surface being written: take a copy of the source rows first.
    Surface copy;
    if (usesSource && src == &m_surface) {
        copy = *src;
        src = &copy;
    }
    const Region visible = m_clip.Intersect(dst);
    for (const Region::Band& band : visible.Bands()) {
        for (int y = band.top; y < band.bottom; ++y) {
            std::uint32_t* row = m_surface.Row(y);
            const int sy = srcOrg.y + (y - dst.top);
            if (usesSource && (sy < 0 || sy >= src->Height()))
                continue;
            const std::uint32_t* srow = usesSource ? src->Row(sy) : nullptr;
            for (const auto& [x0, x1] : band.runs) {
                int a = x0, b = x1;
                if (usesSource) {
                    const int shift = srcOrg.x - dst.left;
                    a = std::max(a, -shift);
                    b = std::min(b, src->Width() - shift);
                    if (table == 0xCC && map.kind == SourceMap::Kind::None) {
                        if (a < b)
                            std::copy(srow + a + shift, srow + b + shift, row + a);
                        continue;
                    }
                }
                for (int x = a; x < b; ++x) {
                    const std::uint32_t s = usesSource ? MapSource(map, srow[x + srcOrg.x - dst.left]) : 0;
                    std::uint32_t p = pattern.px;
                    if (pattern.hatch >= 0 && !HatchBit(pattern.hatch, x - pattern.org.x, y - pattern.org.y))
                        p = pattern.bkPx;
                    row[x] = ApplyRop3(table, p, s, row[x]);
                }
            }
        }
    }
}

SpanList Painter::FloodSpans(int x, int y, std::uint32_t color, bool surfaceFill) const
{
    SpanList out;
    auto qualifies = [&](int px, int py) {
        return m_clip.Contains(px, py) && ((m_surface.At(px, py) == color) == surfaceFill);
    };
    if (!qualifies(x, y))
        return out;
    // Scanline fill: each seed grows into a run; the rows above and below seed new runs.
    const RECT bounds = m_clip.Bounds();
    const int w = bounds.right - bounds.left;
    std::vector<std::uint8_t> seen(static_cast<std::size_t>(w) * static_cast<std::size_t>(bounds.bottom - bounds.top), 0);
    auto mark = [&](int px, int py) -> std::uint8_t& {
        return seen[static_cast<std::size_t>(py - bounds.top) * static_cast<std::size_t>(w) + static_cast<std::size_t>(px - bounds.left)];
    };
    std::vector<POINT> stack{{x, y}};
    while (!stack.empty()) {
        const POINT seed = stack.back();
        stack.pop_back();
        if (mark(seed.x, seed.y) || !qualifies(seed.x, seed.y))
            continue;
        int x0 = seed.x, x1 = seed.x + 1;
        while (x0 - 1 >= bounds.left && !mark(x0 - 1, seed.y) && qualifies(x0 - 1, seed.y))
            --x0;
        while (x1 < bounds.right && !mark(x1, seed.y) && qualifies(x1, seed.y))
            ++x1;
        for (int px = x0; px < x1; ++px)
            mark(px, seed.y) = 1;
        out.Add(seed.y, x0, x1);
        for (int ny : {seed.y - 1, seed.y + 1}) {
            if (ny < bounds.top || ny >= bounds.bottom)
                continue;
            bool inRun = false;
            for (int px = x0; px < x1; ++px) {
                const bool ok = !mark(px, ny) && qualifies(px, ny);
                if (ok && !inRun)
                    stack.push_back({px, ny});
                inRun = ok;
            }
        }
    }
    out.Normalize();
    return out;
}

} // namespace plat
