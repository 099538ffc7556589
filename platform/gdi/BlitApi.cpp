// Block transfers: PatBlt, BitBlt and StretchBlt through ternary raster operations.
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiApi.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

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
    std::lock_guard guard(GdiLock());
    const auto [left, right] = Covered(x, width);
    const auto [top, bottom] = Covered(y, height);
    const RECT rc{left, top, right, bottom};
    if (!UsesSource(rop))
        return Transfer(dst, rc, nullptr, POINT{0, 0}, nullptr, rop);
    DeviceContext* s = FindDc(src);
    if (!s)
        return FALSE;
    // Sample the source into a picture of the destination's size, then transfer that.
    const int w = std::abs(width), h = std::abs(height), sw = std::abs(srcWidth), sh = std::abs(srcHeight);
    const bool mirrorX = (width < 0) != (srcWidth < 0), mirrorY = (height < 0) != (srcHeight < 0);
    const POINT srcOrigin = s->ToSurface(POINT{Covered(xSrc, srcWidth).first, Covered(ySrc, srcHeight).first});
    Surface sampled(w, h, 0);
    if (s->pSurface) {
        for (int j = 0; j < h; ++j) {
            const int v = static_cast<int>((2LL * j + 1) * sh / (2LL * h));
            const int sy = srcOrigin.y + (mirrorY ? sh - 1 - v : v);
            for (int i = 0; i < w; ++i) {
                const int u = static_cast<int>((2LL * i + 1) * sw / (2LL * w));
                sampled.Row(j)[i] = s->pSurface->At(srcOrigin.x + (mirrorX ? sw - 1 - u : u), sy);
            }
        }
    }
    return Transfer(dst, rc, src, POINT{0, 0}, &sampled, rop);
}
