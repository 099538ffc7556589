// Block transfers: PatBlt, BitBlt and StretchBlt through ternary raster operations.
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiApi.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

using namespace plat;

namespace {

bool UsesSource(DWORD rop)
{
    const unsigned table = (rop >> 16) & 0xffu;
    return ((table >> 2) & 0x33u) != (table & 0x33u);
}

bool UsesPattern(DWORD rop)
{
    const unsigned table = (rop >> 16) & 0xffu;
    return ((table >> 4) & 0x0Fu) != (table & 0x0Fu);
}

int BitsPixel(const DeviceContext& dc)
{
    const auto* bitmap = dc.kind == DcKind::Memory ? FindObjectAs<BitmapObject>(dc.attr.hBitmap) : nullptr;
    return bitmap ? bitmap->bitsPixel : 32;
}

// Monochrome sources take the destination's text (black) and background (white) colours; colour
// sources going into a monochrome bitmap turn white where they have the source's background colour.
SourceMap MapFor(const DeviceContext& dst, const DeviceContext& src)
{
    SourceMap map;
    const int dbits = BitsPixel(dst), sbits = BitsPixel(src);
    if (sbits == 1 && dbits != 1) {
        map.kind = SourceMap::Kind::MonoToColor;
        map.a = ToPixel(dst.attr.clrText);
        map.b = ToPixel(dst.attr.clrBk);
    } else if (sbits != 1 && dbits == 1) {
        map.kind = SourceMap::Kind::ColorToMono;
        map.a = ToPixel(src.attr.clrBk);
    }
    return map;
}

void EmitBlit(DeviceContext& dc, const RECT& logical, DWORD rop)
{
    if (!dc.Recording())
        return;
    DrawRecord r = dc.NewRecord(DrawKind::Blit);
    r.rect = dc.ToDevice(logical);
    r.rop3 = rop;
    dc.Emit(std::move(r));
}

// The destination's brush as the pattern; a null brush has no pattern to give.
bool PatternInk(const DeviceContext& dc, Ink* ink)
{
    const BrushObject brush = dc.Brush();
    if (brush.style == BS_NULL)
        return false;
    *ink = dc.BrushInk(brush);
    if (ink->hatch >= 0 && !ink->bkOpaque)
        ink->bkPx = ToPixel(dc.attr.clrBk); // a pattern has no transparent pixels
    return true;
}

BOOL Transfer(HDC hdst, const RECT& logical, HDC hsrc, POINT srcPt, const Surface* override, DWORD rop)
{
    DcRef dst(hdst);
    if (!dst)
        return FALSE;
    DeviceContext* src = UsesSource(rop) ? FindDc(hsrc) : nullptr;
    if (UsesSource(rop) && !src)
        return FALSE;
    EmitBlit(*dst, logical, rop);
    if (!dst->CanDraw() || (src && !src->pSurface))
        return TRUE;
    Ink pattern;
    if (UsesPattern(rop) && !PatternInk(*dst, &pattern))
        return TRUE;
    const SourceMap map = src ? MapFor(*dst, *src) : SourceMap{};
    const Surface* surface = override ? override : (src ? src->pSurface : nullptr);
    POINT origin = override ? srcPt : (src ? src->ToSurface(srcPt) : POINT{0, 0});
    const RECT target = dst->ToSurface(logical);
    // A destination whose mapping scales takes the source resampled to the mapped size.
    Surface resampled;
    const int lw = logical.right - logical.left, lh = logical.bottom - logical.top;
    const int tw = target.right - target.left, th = target.bottom - target.top;
    if (surface && (tw != lw || th != lh) && tw > 0 && th > 0) {
        resampled.Resize(tw, th);
        for (int j = 0; j < th; ++j) {
            const int sy = origin.y + static_cast<int>((2LL * j + 1) * lh / (2LL * th));
            for (int i = 0; i < tw; ++i)
                resampled.Row(j)[i] = surface->At(origin.x + static_cast<int>((2LL * i + 1) * lw / (2LL * tw)), sy);
        }
        surface = &resampled;
        origin = POINT{0, 0};
    }
    Painter painter = dst->MakePainter();
    painter.Blit(target, surface, origin, rop, pattern, map);
    return TRUE;
}

// The pixels a StretchBlt extent covers: x .. x + n - 1, or for a negative (mirrored) extent
// x down to x + n + 1, as the mirroring idiom StretchBlt(w - 1, 0, -w, ...) expects.
std::pair<int, int> Covered(int x, int n) { return n > 0 ? std::pair{x, x + n} : std::pair{x + n + 1, x + 1}; }

// Where destination pixel i of n takes its source pixels from, out of sn: [first, last).
// Enlarging, the pixel whose centre is nearest; shrinking, every pixel that falls on it.
struct Span {
    int first;
    int last;
};
std::vector<Span> SourceSpans(int n, int sn, bool bMirror, bool bGather)
{
    std::vector<Span> spans(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        Span sp;
        if (bGather && sn > n) {
            sp.first = static_cast<int>(static_cast<long long>(i) * sn / n);
            sp.last = std::max(sp.first + 1, static_cast<int>(static_cast<long long>(i + 1) * sn / n));
        } else {
            sp.first = static_cast<int>((2LL * i + 1) * sn / (2LL * n));
            sp.last = sp.first + 1;
        }
        if (bMirror)
            sp = Span{sn - sp.last, sn - sp.first};
        spans[static_cast<std::size_t>(i)] = sp;
    }
    return spans;
}

// The source rectangle src of a surface at w x h. A shrinking stretch combines the pixels that fall
// on one by the stretch mode: BLACKONWHITE ANDs them (black wins), WHITEONBLACK ORs them (white
// wins), HALFTONE averages them, COLORONCOLOR keeps the one nearest the centre. Pixels outside the
// surface read as black.
Surface Stretched(const Surface& from, const RECT& src, int w, int h, bool mirrorX, bool mirrorY, int nMode)
{
    const int sw = src.right - src.left, sh = src.bottom - src.top;
    const bool bGather = nMode != COLORONCOLOR;
    const std::vector<Span> cols = SourceSpans(w, sw, mirrorX, bGather), rows = SourceSpans(h, sh, mirrorY, bGather);
    Surface out(w, h, 0);
    const bool bInside = src.left >= 0 && src.top >= 0 && src.right <= from.Width() && src.bottom <= from.Height();
    // A source one pixel high (a skin's track, a strip of a gradient) gives every row the same
    // pixels, and one a pixel wide every pixel of a row the same: the first row, or the first
    // pixel of a row, is worked out and the others are copies of it.
    const bool bRowsAlike = sh == 1, bColumnsAlike = sw == 1;
    const int nWorked = bColumnsAlike ? 1 : w;
    for (int j = 0; j < h; ++j) {
        std::uint32_t* row = out.Row(j);
        if (bRowsAlike && j > 0) {
            std::copy(out.Row(0), out.Row(0) + w, row);
            continue;
        }
        const Span& rs = rows[static_cast<std::size_t>(j)];
        if (rs.last - rs.first == 1 && bInside && std::all_of(cols.begin(), cols.end(), [](const Span& c) { return c.last - c.first == 1; })) {
            const std::uint32_t* srow = from.Row(src.top + rs.first) + src.left;
            for (int i = 0; i < nWorked; ++i)
                row[i] = srow[cols[static_cast<std::size_t>(i)].first];
            std::fill(row + nWorked, row + w, row[0]);
            continue;
        }
        for (int i = 0; i < nWorked; ++i) {
            const Span& cs = cols[static_cast<std::size_t>(i)];
            std::uint32_t acc = nMode == BLACKONWHITE ? 0x00FFFFFFu : 0;
            std::uint32_t sum[3] = {0, 0, 0};
            int n = 0;
            for (int v = rs.first; v < rs.last; ++v)
                for (int u = cs.first; u < cs.last; ++u) {
                    const std::uint32_t px = bInside ? from.Row(src.top + v)[src.left + u] : from.At(src.left + u, src.top + v);
                    if (nMode == BLACKONWHITE)
                        acc &= px;
                    else if (nMode == WHITEONBLACK)
                        acc |= px;
                    else {
                        sum[0] += (px >> 16) & 0xff;
                        sum[1] += (px >> 8) & 0xff;
                        sum[2] += px & 0xff;
                        acc = px;
                    }
                    ++n;
                }
            if (nMode == HALFTONE && n > 0)
                acc = (((sum[0] + n / 2) / n) << 16) | (((sum[1] + n / 2) / n) << 8) | ((sum[2] + n / 2) / n);
            row[i] = acc;
        }
        std::fill(row + nWorked, row + w, row[0]);
    }
    return out;
}

// The source index of each of n destination pixels taking the nearest of sn source pixels that
// start at origin (mirrored when asked); -1 where that pixel lies outside 0 .. limit - 1.
std::vector<int> NearestIndices(int n, int sn, int origin, int limit, bool bMirror)
{
    std::vector<int> out(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        int u = static_cast<int>((2LL * i + 1) * sn / (2LL * n));
        if (bMirror)
            u = sn - 1 - u;
        const int idx = origin + u;
        out[static_cast<std::size_t>(i)] = idx >= 0 && idx < limit ? idx : -1;
    }
    return out;
}

} // namespace

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop)
{
    if (UsesSource(rop))
        return FALSE;
    const RECT rc{std::min(x, x + width), std::min(y, y + height), std::max(x, x + width), std::max(y, y + height)};
    return Transfer(hdc, rc, nullptr, POINT{0, 0}, nullptr, rop);
}

BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop)
{
    if (width <= 0 || height <= 0)
        return DcRef(dst) ? TRUE : FALSE;
    return Transfer(dst, RECT{x, y, x + width, y + height}, src, POINT{xSrc, ySrc}, nullptr, rop);
}

BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth, int srcHeight,
                DWORD rop)
{
    if (width == srcWidth && height == srcHeight && width > 0 && height > 0)
        return BitBlt(dst, x, y, width, height, src, xSrc, ySrc, rop);
    if (width == 0 || height == 0 || srcWidth == 0 || srcHeight == 0)
        return FALSE;
    GdiGuard guard;
    const auto [left, right] = Covered(x, width);
    const auto [top, bottom] = Covered(y, height);
    const RECT rc{left, top, right, bottom};
    if (!UsesSource(rop))
        return Transfer(dst, rc, nullptr, POINT{0, 0}, nullptr, rop);
    DeviceContext* s = FindDc(src);
    DeviceContext* d = FindDc(dst);
    if (!s || !d)
        return FALSE;
    const bool mirrorX = (width < 0) != (srcWidth < 0), mirrorY = (height < 0) != (srcHeight < 0);
    const POINT srcOrigin = s->ToSurface(POINT{Covered(xSrc, srcWidth).first, Covered(ySrc, srcHeight).first});
    const int w = std::abs(width), h = std::abs(height), sw = std::abs(srcWidth), sh = std::abs(srcHeight);
    const bool bNearest = d->attr.nStretchMode == COLORONCOLOR || (sw <= w && sh <= h);
    if (rop == SRCCOPY && bNearest && s->pSurface && s->pSurface != d->pSurface) {
        // Each pixel from its nearest source pixel, straight into the destination.
        EmitBlit(*d, rc, rop);
        if (!d->CanDraw())
            return TRUE;
        const std::vector<int> cols = NearestIndices(w, sw, srcOrigin.x, s->pSurface->Width(), mirrorX);
        const std::vector<int> rows = NearestIndices(h, sh, srcOrigin.y, s->pSurface->Height(), mirrorY);
        Painter painter = d->MakePainter();
        painter.Resample(d->ToSurface(rc), *s->pSurface, cols.data(), rows.data(), nullptr, MapFor(*d, *s));
        return TRUE;
    }
    Surface sampled = s->pSurface ? Stretched(*s->pSurface, RECT{srcOrigin.x, srcOrigin.y, srcOrigin.x + std::abs(srcWidth),
                                                                 srcOrigin.y + std::abs(srcHeight)},
                                              std::abs(width), std::abs(height), mirrorX, mirrorY, d->attr.nStretchMode)
                                  : Surface(std::abs(width), std::abs(height), 0);
    return Transfer(dst, rc, src, POINT{0, 0}, &sampled, rop);
}

BOOL TransparentBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth, int srcHeight,
                    UINT crTransparent)
{
    if (width <= 0 || height <= 0 || srcWidth <= 0 || srcHeight <= 0)
        return FALSE;
    DcRef d(dst);
    DeviceContext* s = d ? FindDc(src) : nullptr;
    if (!d || !s)
        return FALSE;
    if (d->Recording()) {
        DrawRecord r = d->NewRecord(DrawKind::Blit);
        r.rect = d->ToDevice(RECT{x, y, x + width, y + height});
        r.rop3 = SRCCOPY;
        r.color = crTransparent & 0x00FFFFFFu;
        d->Emit(std::move(r));
    }
    if (!d->CanDraw() || !s->pSurface)
        return TRUE;
    // Source pixels outside the source's bitmap are left out, like those of the key colour.
    const POINT at = s->ToSurface(POINT{xSrc, ySrc});
    const std::vector<int> cols = NearestIndices(width, srcWidth, at.x, s->pSurface->Width(), false);
    const std::vector<int> rows = NearestIndices(height, srcHeight, at.y, s->pSurface->Height(), false);
    const std::uint32_t key = ToPixel(crTransparent & 0x00FFFFFFu);
    const Surface* from = s->pSurface;
    Surface copy;
    if (from == d->pSurface) {
        copy = *from;
        from = &copy;
    }
    Painter painter = d->MakePainter();
    painter.Resample(d->ToSurface(RECT{x, y, x + width, y + height}), *from, cols.data(), rows.data(), &key, MapFor(*d, *s));
    return TRUE;
}

BOOL PlgBlt(HDC dst, const POINT* lpPoint, HDC src, int xSrc, int ySrc, int width, int height, HBITMAP hbmMask, int xMask,
            int yMask)
{
    if (!lpPoint || width <= 0 || height <= 0)
        return FALSE;
    DcRef d(dst);
    DeviceContext* s = d ? FindDc(src) : nullptr;
    if (!d || !s)
        return FALSE;
    const Surface* mask = nullptr;
    if (hbmMask) {
        const auto* bm = FindObjectAs<BitmapObject>(hbmMask);
        if (!bm || bm->bitsPixel != 1)
            return FALSE;
        mask = &bm->surface;
    }
    POINT p[3];
    for (int i = 0; i < 3; ++i)
        p[i] = d->ToSurface(lpPoint[i]);
    // The fourth corner, and the box the parallelogram covers.
    const POINT p3{p[1].x + p[2].x - p[0].x, p[1].y + p[2].y - p[0].y};
    const int bx0 = std::min({p[0].x, p[1].x, p[2].x, p3.x}), bx1 = std::max({p[0].x, p[1].x, p[2].x, p3.x});
    const int by0 = std::min({p[0].y, p[1].y, p[2].y, p3.y}), by1 = std::max({p[0].y, p[1].y, p[2].y, p3.y});
    if (d->Recording()) {
        DrawRecord r = d->NewRecord(DrawKind::Blit);
        r.rect = d->ToDevice(RECT{bx0 - d->SurfaceOffset().x, by0 - d->SurfaceOffset().y, bx1 - d->SurfaceOffset().x,
                                  by1 - d->SurfaceOffset().y});
        r.rop3 = SRCCOPY;
        r.points.assign(lpPoint, lpPoint + 3);
        d->Emit(std::move(r));
    }
    // Source pixel (u, v) spans e1 = (p1 - p0) / width along x and e2 = (p2 - p0) / height along y.
    const double e1x = double(p[1].x - p[0].x) / width, e1y = double(p[1].y - p[0].y) / width;
    const double e2x = double(p[2].x - p[0].x) / height, e2y = double(p[2].y - p[0].y) / height;
    const double det = e1x * e2y - e1y * e2x;
    if (!d->CanDraw() || !s->pSurface || det == 0 || bx1 <= bx0 || by1 <= by0)
        return TRUE;
    const SourceMap map = MapFor(*d, *s);
    const POINT at = s->ToSurface(POINT{xSrc, ySrc});
    Surface picture(bx1 - bx0, by1 - by0, 0);
    std::vector<std::uint8_t> alpha(picture.Pixels().size(), 0);
    for (int Y = by0; Y < by1; ++Y)
        for (int X = bx0; X < bx1; ++X) {
            // The pixel's centre in source coordinates, by the inverse of the mapping.
            const double dx = X + 0.5 - p[0].x, dy = Y + 0.5 - p[0].y;
            const double u = (dx * e2y - dy * e2x) / det, v = (e1x * dy - e1y * dx) / det;
            if (u < 0 || v < 0 || u >= width || v >= height)
                continue;
            const int sx = static_cast<int>(u), sy = static_cast<int>(v);
            if (!s->pSurface->Contains(at.x + sx, at.y + sy))
                continue;
            if (mask && mask->At(xMask + sx, yMask + sy) == 0)
                continue;
            std::uint32_t px = s->pSurface->At(at.x + sx, at.y + sy);
            if (map.kind == SourceMap::Kind::MonoToColor)
                px = px == 0 ? map.a : map.b;
            picture.Row(Y - by0)[X - bx0] = px;
            alpha[static_cast<std::size_t>(Y - by0) * picture.Width() + (X - bx0)] = 255;
        }
    Painter painter = d->MakePainter();
    painter.BlendImage(picture, alpha.data(), bx0, by0);
    return TRUE;
}
