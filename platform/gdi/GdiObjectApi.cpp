// Pens, brushes, fonts, bitmaps and regions: creation, inspection and deletion.
#include "platform/base/debug.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiApi.h"
#include "platform/gdi/ImageFile.h"
#include "platform/gdi/Shapes.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

using namespace plat;

namespace {

// Wraps one kind of object data and hands it to the table. The type code and the variant
// alternative are stored separately and nothing here compares them, so each caller must pass a
// matching pair: GetObjectType reads the code, while FindObjectAs goes by the alternative.
template <class T>
HGDIOBJ Add(int type, T data)
{
    GdiObject o;
    o.type = type;
    o.data = std::move(data);
    return AddObject(std::move(o));
}

HRGN AddRegion(Region region) { return static_cast<HRGN>(Add(OBJ_REGION, RegionObject{std::move(region)})); }

// The pointer leads into the table's own object, and the lookup's lock is released on return.
// Callers therefore take a GdiGuard first and keep it while they use the region, or another thread
// could delete it meanwhile. Null when the handle is stale or names another kind of object.
Region* FindRegion(HRGN h)
{
    auto* r = FindObjectAs<RegionObject>(h);
    return r ? &r->region : nullptr;
}

HBITMAP AddBitmap(Surface surface, int bitsPixel)
{
    return static_cast<HBITMAP>(Add(OBJ_BITMAP, BitmapObject{std::move(surface), bitsPixel, nullptr}));
}

// With no buffer the answer is the size needed; with a buffer that is too small it is 0 and
// nothing is written; otherwise the whole structure is copied and its size returned.
template <class T>
int CopyOut(const T& value, int size, LPVOID out)
{
    if (!out)
        return static_cast<int>(sizeof(T));
    if (size < static_cast<int>(sizeof(T)))
        return 0;
    std::memcpy(out, &value, sizeof(T));
    return static_cast<int>(sizeof(T));
}

std::mutex& ResolverLock()
{
    static std::mutex lock;
    return lock;
}
BitmapResolver& Resolver()
{
    static BitmapResolver resolver;
    return resolver;
}

// The pictures of bitmap resources read so far, by id (with no name) or by name; a change of
// generation forgets them, and a picture read across one is not kept.
struct KeptPictures {
    std::mutex lock;
    unsigned long nGeneration = 0;
    // Shared pointers let a caller go on using a picture after ForgetBitmapResources has cleared
    // the map.
    std::map<std::pair<UINT, std::wstring>, std::shared_ptr<const Surface>> pictures;
};

KeptPictures& Kept()
{
    static KeptPictures* kept = new KeptPictures; // lives through the static destructors' draws
    return *kept;
}

} // namespace

// Negative ids are refused here because the table uses -1 internally for the default bitmap of a
// memory DC.
HGDIOBJ GetStockObject(int id) { return id >= 0 ? StockObject(id) : nullptr; }

int GetObjectType(HGDIOBJ h)
{
    GdiGuard guard;
    if (GdiObject* o = FindObject(h))
        return o->type;
    // Objects and DCs draw their handles from one counter, so a value found in one table cannot
    // also name something in the other.
    if (DeviceContext* dc = FindDc(static_cast<HDC>(h)))
        return dc->kind == DcKind::Memory ? OBJ_MEMDC : OBJ_DC;
    return 0;
}

HPEN CreatePen(int style, int width, COLORREF color)
{
    const UINT s = static_cast<UINT>(style) & PS_STYLE_MASK;
    if (s > PS_INSIDEFRAME)
        return nullptr;
    return static_cast<HPEN>(Add(OBJ_PEN, PenObject{s, width < 0 ? 0 : width, color & 0x00FFFFFFu}));
}

HPEN CreatePenIndirect(const LOGPEN* lp)
{
    return lp ? CreatePen(static_cast<int>(lp->lopnStyle), lp->lopnWidth.x, lp->lopnColor) : nullptr;
}

HBRUSH CreateSolidBrush(COLORREF color) { return static_cast<HBRUSH>(Add(OBJ_BRUSH, BrushObject{BS_SOLID, color & 0x00FFFFFFu, -1})); }

HBRUSH CreateHatchBrush(int hatch, COLORREF color)
{
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS)
        return nullptr;
    return static_cast<HBRUSH>(Add(OBJ_BRUSH, BrushObject{BS_HATCHED, color & 0x00FFFFFFu, hatch}));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* lb)
{
    if (!lb)
        return nullptr;
    switch (lb->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(lb->lbColor);
    case BS_NULL: return static_cast<HBRUSH>(Add(OBJ_BRUSH, BrushObject{BS_NULL, 0, -1}));
    case BS_HATCHED: return CreateHatchBrush(static_cast<int>(lb->lbHatch), lb->lbColor);
    default: TRACE(L"CreateBrushIndirect: brush style %u is not supported\n", lb->lbStyle); return nullptr;
    }
}

HFONT CreateFontIndirectW(const LOGFONTW* lf)
{
    if (!lf)
        return nullptr;
    FontObject f;
    f.lf = *lf;
    // The caller's array may be full with no terminator, so the name is cut before Font::Get reads
    // it.
    f.lf.lfFaceName[LF_FACESIZE - 1] = 0;
    f.font = Font::Get(f.lf);
    return static_cast<HFONT>(Add(OBJ_FONT, std::move(f)));
}

HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, LPCWSTR face)
{
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = static_cast<BYTE>(italic);
    lf.lfUnderline = static_cast<BYTE>(underline);
    lf.lfStrikeOut = static_cast<BYTE>(strikeOut);
    lf.lfCharSet = static_cast<BYTE>(charSet);
    lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    lf.lfQuality = static_cast<BYTE>(quality);
    lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    if (face)
        std::wcsncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirectW(&lf);
}

HBITMAP CreateCompatibleBitmap(HDC, int width, int height)
{
    if (width < 0 || height < 0)
        return nullptr;
    return AddBitmap(Surface(width, height, 0), 32);
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPixel, const void* bits)
{
    if (width < 0 || height < 0 || planes != 1 || (bitsPixel != 1 && bitsPixel != 32)) {
        TRACE(L"CreateBitmap: %d x %d, %u planes of %u bits is not supported\n", width, height, planes, bitsPixel);
        return nullptr;
    }
    Surface s(width, height, 0);
    if (bits) {
        const auto* bytes = static_cast<const BYTE*>(bits);
        if (bitsPixel == 1) {
            // Monochrome rows are padded to 16 bits: a width of 17 gives (17 + 15) / 16 = 2 words,
            // so 4 bytes a row. Within a byte the highest bit is the leftmost pixel, so x = 10
            // tests 0x20 in byte 1. A set bit becomes white.
            const int rowBytes = ((width + 15) / 16) * 2;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    if (bytes[y * rowBytes + x / 8] & (0x80 >> (x % 8)))
                        s.Row(y)[x] = 0x00FFFFFFu;
        } else {
            // The 32-bit input must hold width * height * 4 bytes with no row padding. The top
            // byte of each pixel is cleared afterwards, leaving 24 bits of colour.
            std::memcpy(s.Pixels().data(), bytes, s.Pixels().size() * 4);
            for (std::uint32_t& px : s.Pixels())
                px &= 0x00FFFFFFu;
        }
    }
    return AddBitmap(std::move(s), static_cast<int>(bitsPixel));
}

BOOL DeleteObject(HGDIOBJ h)
{
    {
        GdiGuard guard;
        GdiObject* o = FindObject(h);
        if (!o)
            return FALSE;
        if (o->stock)
            return TRUE;
        // A selected object is still in use by a DC: deleting it is the caller's bug.
        ASSERT(o->selections == 0);
    }
    // Called after the guard's scope has ended, because RemoveObject runs the delete observer,
    // which would otherwise run under the lock taken above. If another thread removed the object
    // in between, RemoveObject finds nothing and tells nobody.
    RemoveObject(h);
    return TRUE;
}

int GetObjectW(HGDIOBJ h, int size, LPVOID out)
{
    GdiGuard guard;
    GdiObject* o = FindObject(h);
    if (!o)
        return 0;
    if (auto* pen = std::get_if<PenObject>(&o->data))
        return CopyOut(LOGPEN{pen->style, POINT{pen->width, 0}, pen->color}, size, out);
    if (auto* brush = std::get_if<BrushObject>(&o->data))
        return CopyOut(LOGBRUSH{brush->style, brush->color, static_cast<ULONG_PTR>(brush->hatch < 0 ? 0 : brush->hatch)}, size, out);
    if (auto* font = std::get_if<FontObject>(&o->data))
        return CopyOut(font->lf, size, out);
    if (auto* bitmap = std::get_if<BitmapObject>(&o->data)) {
        BITMAP bm{};
        bm.bmWidth = bitmap->surface.Width();
        bm.bmHeight = bitmap->surface.Height();
        // Rows are reported as padded to 16 bits: 10 pixels at 1 bit give (10 + 15) / 16 * 2 = 2
        // bytes, and 3 pixels at 32 bits give 12.
        bm.bmWidthBytes = ((bm.bmWidth * bitmap->bitsPixel + 15) / 16) * 2;
        bm.bmPlanes = 1;
        bm.bmBitsPixel = static_cast<WORD>(bitmap->bitsPixel);
        return CopyOut(bm, size, out);
    }
    return 0;
}

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    // Corners may come in any order: (10, 20, 0, 5) becomes left 0, top 5, right 10, bottom 20.
    RECT rc{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
    return AddRegion(Region(rc));
}

HRGN CreateRectRgnIndirect(const RECT* rc) { return rc ? CreateRectRgn(rc->left, rc->top, rc->right, rc->bottom) : nullptr; }

HRGN CreateEllipticRgn(int left, int top, int right, int bottom)
{
    return AddRegion(Region::FromSpans(EllipseSpans(RECT{left, top, right, bottom})));
}

HRGN CreateEllipticRgnIndirect(const RECT* rc) { return rc ? CreateEllipticRgn(rc->left, rc->top, rc->right, rc->bottom) : nullptr; }

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int cornerW, int cornerH)
{
    return AddRegion(Region::FromSpans(RoundRectSpans(RECT{left, top, right, bottom}, cornerW, cornerH)));
}

HRGN CreatePolygonRgn(const POINT* pts, int count, int fillMode)
{
    if (!pts || count < 0)
        return nullptr;
    return AddRegion(Region::FromSpans(PolygonSpans(pts, &count, 1, fillMode)));
}

HRGN CreatePolyPolygonRgn(const POINT* pts, const INT* counts, int polygons, int fillMode)
{
    if (!pts || !counts || polygons < 0)
        return nullptr;
    return AddRegion(Region::FromSpans(PolygonSpans(pts, counts, polygons, fillMode)));
}

// The result goes into the region that dst already names, so dst must exist beforehand. A bad
// handle or an unknown mode returns ERROR and leaves dst unchanged.
int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode)
{
    GdiGuard guard;
    Region* d = FindRegion(dst);
    const Region* ra = FindRegion(a);
    if (!d || !ra)
        return ERROR;
    // Copying reads a alone, so it is handled before b is looked up and b may be null.
    if (mode == RGN_COPY) {
        *d = *ra;
        return d->Kind();
    }
    const Region* rb = FindRegion(b);
    if (!rb)
        return ERROR;
    // The combination is worked out before it is assigned, so dst may be the same handle as a or
    // b.
    Region::Op op;
    switch (mode) {
    case RGN_AND: op = Region::Op::And; break;
    case RGN_OR: op = Region::Op::Or; break;
    case RGN_XOR: op = Region::Op::Xor; break;
    case RGN_DIFF: op = Region::Op::Diff; break;
    default: return ERROR;
    }
    *d = Region::Combine(*ra, *rb, op);
    return d->Kind();
}

BOOL EqualRgn(HRGN a, HRGN b)
{
    GdiGuard guard;
    const Region* ra = FindRegion(a);
    const Region* rb = FindRegion(b);
    return ra && rb && *ra == *rb;
}

int OffsetRgn(HRGN hrgn, int dx, int dy)
{
    GdiGuard guard;
    Region* r = FindRegion(hrgn);
    if (!r)
        return ERROR;
    r->Offset(dx, dy);
    return r->Kind();
}

int GetRgnBox(HRGN hrgn, LPRECT rc)
{
    GdiGuard guard;
    const Region* r = FindRegion(hrgn);
    if (!r || !rc)
        return ERROR;
    *rc = r->Bounds();
    return r->Kind();
}

BOOL PtInRegion(HRGN hrgn, int x, int y)
{
    GdiGuard guard;
    const Region* r = FindRegion(hrgn);
    return r && r->Contains(x, y);
}

BOOL RectInRegion(HRGN hrgn, const RECT* rc)
{
    GdiGuard guard;
    const Region* r = FindRegion(hrgn);
    return r && rc && r->Intersects(*rc);
}

BOOL SetRectRgn(HRGN hrgn, int left, int top, int right, int bottom)
{
    GdiGuard guard;
    Region* r = FindRegion(hrgn);
    if (!r)
        return FALSE;
    *r = Region(RECT{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)});
    return TRUE;
}

int MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    // The 64-bit product rounded to the nearest integer, halves away from zero; a result that
    // does not fit an int answers -1, as on Windows.
    const long long p = static_cast<long long>(number) * numerator;
    const long long d = denominator;
    // Moving the product away from zero by half the divisor makes the truncating division round: 7
    // * 1 / 2 is (7 + 1) / 2 = 4, and -7 * 1 / 2 is (-7 - 1) / 2 = -4. Half comes from the
    // divisor's magnitude, so a negative denominator rounds the same way.
    const long long half = (d > 0 ? d : -d) / 2;
    const long long q = (p >= 0 ? p + half : p - half) / d;
    if (q > INT_MAX || q < INT_MIN)
        return -1;
    return static_cast<int>(q);
}

namespace plat {

BitmapResolver SetBitmapResolver(BitmapResolver resolver)
{
    BitmapResolver previous;
    {
        std::lock_guard guard(ResolverLock());
        previous = std::exchange(Resolver(), std::move(resolver));
    }
    // The new resolver must be in place before the pictures are forgotten. In the other order a
    // load could note the new generation, still copy the old resolver, and have its outdated
    // picture kept.
    ForgetBitmapResources();
    return previous;
}

void ForgetBitmapResources()
{
    KeptPictures& kept = Kept();
    std::lock_guard guard(kept.lock);
    // Tells loads in progress that what they are reading is out of date; clearing the map alone
    // would let them add it afterwards.
    ++kept.nGeneration;
    kept.pictures.clear();
}

HBITMAP LoadBitmapFile(const std::filesystem::path& path)
{
    std::optional<Surface> image = ReadImageFile(path);
    if (!image)
        return nullptr;
    return AddBitmap(std::move(*image), 32);
}

std::shared_ptr<const Surface> BitmapResourcePicture(UINT id, const wchar_t* name)
{
    KeptPictures& kept = Kept();
    // A name takes precedence over the id, which becomes 0 in the key, so one name asked for with
    // different ids shares one picture.
    auto key = std::make_pair(name ? 0u : id, std::wstring(name ? name : L""));
    unsigned long nGeneration = 0;
    {
        std::lock_guard guard(kept.lock);
        if (auto it = kept.pictures.find(key); it != kept.pictures.end())
            return it->second;
        // Noted before the resolver is copied, so that a resolver change during the load shows up
        // in the comparison at the end.
        nGeneration = kept.nGeneration;
    }
    // Found and read outside the lock: the resolver takes the resource layer's own.
    BitmapResolver resolver;
    {
        std::lock_guard guard(ResolverLock());
        // Copied so that it can be called with no lock held here, and stays usable even if
        // SetBitmapResolver replaces it meanwhile.
        resolver = Resolver();
    }
    if (!resolver) {
        TRACE(L"LoadBitmap: no resource layer to find bitmap %u \"%s\"\n", id, name ? name : L"");
        return nullptr;
    }
    const std::filesystem::path path = resolver(id, name); // empty: the resolver said why
    if (path.empty())
        return nullptr;
    std::optional<Surface> image = ReadImageFile(path);
    if (!image)
        return nullptr;
    auto picture = std::make_shared<const Surface>(std::move(*image));
    std::lock_guard guard(kept.lock);
    if (kept.nGeneration != nGeneration)
        return picture;
    // If two threads read the same picture at once, emplace keeps the one stored first and both
    // callers get that one.
    return kept.pictures.emplace(std::move(key), std::move(picture)).first->second;
}

HBITMAP LoadBitmapResource(UINT id, const wchar_t* name)
{
    const std::shared_ptr<const Surface> picture = BitmapResourcePicture(id, name);
    // Each bitmap gets its own copy of the picture, so drawing into it leaves the kept one
    // unchanged.
    return picture ? AddBitmap(*picture, 32) : nullptr;
}

// The surface belongs to the bitmap object, so the pointer is good until that bitmap is deleted;
// the guard covers the lookup alone.
Surface* BitmapSurface(HBITMAP hbm)
{
    GdiGuard guard;
    auto* bitmap = FindObjectAs<BitmapObject>(hbm);
    return bitmap ? &bitmap->surface : nullptr;
}

} // namespace plat
