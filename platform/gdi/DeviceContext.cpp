/*
 * Keeps a DC's selected objects, coordinate mapping and clip. Points go from logical to device
 * coordinates through the window and viewport settings, then to surface coordinates by adding
 * ptSurfaceOrigin. Selecting an object moves a count from the old object to the new one, and a pen
 * is also copied into m_pen. A change of surface or clip region calls ClipChanged, after which
 * RebuildClip computes the clip again. NewRecord gathers the state for a drawing record, which
 * Emit hands to the recorders.
 */
#include "platform/gdi/DeviceContext.h"

#include <algorithm>

namespace plat {
namespace {

constexpr int kDefaultBitmap = -1; // stock id of a memory DC's initial 1 x 1 bitmap

// A handle that no longer resolves is skipped, so there is no count to keep for a deleted object.
void AdjustSelections(HGDIOBJ h, int delta)
{
    if (GdiObject* o = FindObject(h))
        o->selections += delta;
}

} // namespace

// The stock objects are counted here just as Select would count them, because ReleaseSelections
// later takes one off each.
DeviceContext::DeviceContext(DcKind k) : kind(k)
{
    attr.hPen = static_cast<HPEN>(StockObject(BLACK_PEN));
    attr.hBrush = static_cast<HBRUSH>(StockObject(WHITE_BRUSH));
    attr.hFont = static_cast<HFONT>(StockObject(SYSTEM_FONT));
    AdjustSelections(attr.hPen, 1);
    AdjustSelections(attr.hBrush, 1);
    AdjustSelections(attr.hFont, 1);
    if (const auto* pen = FindObjectAs<PenObject>(attr.hPen))
        m_pen = *pen;
    if (kind == DcKind::Memory)
        UseBitmap(static_cast<HBITMAP>(StockObject(kDefaultBitmap)));
}

namespace {

// n * num / den rounded to the nearest integer, halves away from zero, as GDI maps coordinates.
LONG ScaleRound(LONG n, LONG num, LONG den)
{
    // A zero extent leaves the value unscaled instead of dividing by zero.
    if (den == 0)
        return n;
    const long long p = static_cast<long long>(n) * num;
    const long long d = den;
    // Half the divisor is added away from zero before the truncating division: 5 * 1 / 2 gives (5
    // + 1) / 2 = 3, and -5 gives -3. The product is 64 bits wide so that it cannot overflow.
    const long long half = (d > 0 ? d : -d) / 2;
    return static_cast<LONG>((p >= 0 ? p + half : p - half) / d);
}

RECT Normalized(POINT a, POINT b)
{
    return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

} // namespace

// With a window origin of 100, a window extent of 1000, a viewport extent of 500 and a viewport
// origin of 10, x = 300 gives 200 * 500 / 1000 + 10 = 110.
POINT DeviceContext::ScaledToDevice(POINT p) const
{
    const DcAttributes& a = attr;
    return POINT{ScaleRound(p.x - a.ptWindowOrg.x, a.szViewportExt.cx, a.szWindowExt.cx) + a.ptViewportOrg.x,
                 ScaleRound(p.y - a.ptWindowOrg.y, a.szViewportExt.cy, a.szWindowExt.cy) + a.ptViewportOrg.y};
}

RECT DeviceContext::ToDevice(const RECT& rc) const
{
    const POINT a = ToDevice(POINT{rc.left, rc.top}), b = ToDevice(POINT{rc.right, rc.bottom});
    // Unscaled mapping only shifts, so the corners keep the order the caller gave them.
    if (!Scaled())
        return RECT{a.x, a.y, b.x, b.y};
    return Normalized(a, b); // a negative extent turns the rectangle over
}

RECT DeviceContext::ScaledToSurface(const RECT& rc) const
{
    const RECT d = ToDevice(rc);
    return RECT{d.left + ptSurfaceOrigin.x, d.top + ptSurfaceOrigin.y, d.right + ptSurfaceOrigin.x,
                d.bottom + ptSurfaceOrigin.y};
}

Region DeviceContext::ToSurface(const Region& logical) const
{
    // A plain shift can move the whole region at once; scaling has to round each rectangle on its
    // own, and the union below absorbs overlaps that rounding makes.
    if (!Scaled()) {
        Region region = logical;
        const POINT o = SurfaceOffset();
        region.Offset(o.x, o.y);
        return region;
    }
    Region out;
    for (const RECT& rc : logical.Rects())
        out = Region::Combine(out, Region(ToSurface(rc)), Region::Op::Or);
    return out;
}

// The inverse of ToDevice, with the extents swapped. Rounding can keep a round trip from being
// exact: with the numbers at ScaledToDevice, 300 goes to 110 and back to 300, but 301 goes to 111
// and back to 302.
POINT DeviceContext::DeviceToLogical(POINT p) const
{
    const DcAttributes& a = attr;
    if (!Scaled())
        return POINT{p.x - a.ptViewportOrg.x + a.ptWindowOrg.x, p.y - a.ptViewportOrg.y + a.ptWindowOrg.y};
    return POINT{ScaleRound(p.x - a.ptViewportOrg.x, a.szWindowExt.cx, a.szViewportExt.cx) + a.ptWindowOrg.x,
                 ScaleRound(p.y - a.ptViewportOrg.y, a.szWindowExt.cy, a.szViewportExt.cy) + a.ptWindowOrg.y};
}

RECT DeviceContext::DeviceToLogical(const RECT& rc) const
{
    const POINT a = DeviceToLogical(POINT{rc.left, rc.top}), b = DeviceToLogical(POINT{rc.right, rc.bottom});
    if (!Scaled())
        return RECT{a.x, a.y, b.x, b.y};
    return Normalized(a, b);
}

const Region& DeviceContext::RebuildClip()
{
    if (attr.clip) {
        // The clip region is in device coordinates and the visible area in surface ones. A copy is
        // shifted, so attr.clip stays as set for SaveDC and GetClipRgn.
        Region c = *attr.clip;
        c.Offset(ptSurfaceOrigin.x, ptSurfaceOrigin.y);
        m_clip = Region::Combine(visible, c, Region::Op::And);
    } else {
        m_clip = visible;
    }
    // The shape is derived from m_clip, so the two must be renewed together before the clip is
    // marked valid.
    m_clipShape = Painter::ShapeOf(m_clip);
    m_bClipValid = true;
    return m_clip;
}

// Takes h into use but does not release the bitmap before it; a caller that replaces one must do
// that first, as Select does. A handle that is not a bitmap changes nothing.
void DeviceContext::UseBitmap(HBITMAP h)
{
    auto* bitmap = FindObjectAs<BitmapObject>(h);
    if (!bitmap)
        return;
    attr.hBitmap = h;
    if (!FindObject(h)->stock) // the stock 1 x 1 bitmap sits in every fresh memory DC
        bitmap->hSelectedInto = hSelf;
    AdjustSelections(h, 1);
    // Points into the bitmap object itself, so that object must stay alive while it is selected.
    pSurface = &bitmap->surface;
    visible = Region(RECT{0, 0, pSurface->Width(), pSurface->Height()});
    ClipChanged();
}

// Like selecting h, but without setting hSelectedInto, so the DC that has claimed the bitmap keeps
// its claim. The selection is still counted.
void DeviceContext::DrawIntoBitmapOf(HBITMAP h)
{
    if (kind != DcKind::Memory || !FindObjectAs<BitmapObject>(h))
        return;
    if (auto* old = FindObjectAs<BitmapObject>(attr.hBitmap); old && old->hSelectedInto == hSelf)
        old->hSelectedInto = nullptr;
    AdjustSelections(attr.hBitmap, -1);
    attr.hBitmap = h;
    AdjustSelections(h, 1);
    pSurface = &FindObjectAs<BitmapObject>(h)->surface;
    visible = Region(RECT{0, 0, pSurface->Width(), pSurface->Height()});
    ClipChanged();
}

HGDIOBJ DeviceContext::Select(HGDIOBJ h, GdiObject& object)
{
    HGDIOBJ previous = nullptr;
    // The drawing layer is locked (a DC is only changed so), and object is what h names: the
    // previous object is the only one to look up (charts swap pens thousands of times a paint).
    auto swap = [&](auto& slot) {
        using Handle = std::remove_reference_t<decltype(slot)>;
        // The old object is counted down before the slot is overwritten. Selecting the object
        // already in the slot takes one off and adds one, so its count stays right.
        previous = slot;
        if (GdiObject* old = FindObjectHeld(slot))
            --old->selections;
        slot = static_cast<Handle>(h);
        ++object.selections;
    };
    switch (object.type) {
    case OBJ_PEN:
        swap(attr.hPen);
        if (const auto* pen = std::get_if<PenObject>(&object.data))
            m_pen = *pen;
        break;
    case OBJ_BRUSH: swap(attr.hBrush); break;
    case OBJ_FONT: swap(attr.hFont); break;
    case OBJ_BITMAP: {
        auto& bitmap = std::get<BitmapObject>(object.data);
        // A bitmap can be selected into one memory DC at a time, though selecting it again into
        // the same DC is allowed. The refusal comes before any state is changed.
        if (kind != DcKind::Memory || (bitmap.hSelectedInto && bitmap.hSelectedInto != hSelf))
            return nullptr;
        previous = attr.hBitmap;
        if (auto* old = FindObjectAs<BitmapObject>(attr.hBitmap); old && old->hSelectedInto == hSelf)
            old->hSelectedInto = nullptr;
        // The old bitmap is released before the new one is taken, so selecting the same bitmap
        // again ends with its claim and count as they were.
        AdjustSelections(attr.hBitmap, -1);
        UseBitmap(static_cast<HBITMAP>(h));
        break;
    }
    default: return nullptr;
    }
    return previous;
}

void DeviceContext::Restore(const DcAttributes& a)
{
    // Goes through Select to keep the counts right. An object deleted since the state was saved is
    // replaced by the stock default.
    auto reselect = [&](HGDIOBJ h, int stockId) {
        GdiObject* o = FindObject(h);
        if (!o) {
            h = StockObject(stockId);
            o = FindObject(h);
        }
        if (o)
            Select(h, *o);
    };
    reselect(a.hPen, BLACK_PEN);
    reselect(a.hBrush, WHITE_BRUSH);
    reselect(a.hFont, SYSTEM_FONT);
    if (kind == DcKind::Memory)
        reselect(a.hBitmap, kDefaultBitmap);
    // The handles now in attr are kept over the saved ones, since a stock object may have taken
    // the place of a deleted one or a bitmap may have been refused. The rest, clip region
    // included, comes from the saved state.
    DcAttributes rest = a;
    rest.hPen = attr.hPen;
    rest.hBrush = attr.hBrush;
    rest.hFont = attr.hFont;
    rest.hBitmap = attr.hBitmap;
    attr = std::move(rest);
    ClipChanged();
}

void DeviceContext::ReleaseSelections()
{
    AdjustSelections(attr.hPen, -1);
    AdjustSelections(attr.hBrush, -1);
    AdjustSelections(attr.hFont, -1);
    if (auto* bitmap = FindObjectAs<BitmapObject>(attr.hBitmap)) {
        // Only a claim made by this DC is cleared; a DC set up by DrawIntoBitmapOf leaves the
        // other DC's claim alone.
        if (bitmap->hSelectedInto == hSelf)
            bitmap->hSelectedInto = nullptr;
        AdjustSelections(attr.hBitmap, -1);
    }
    attr.hPen = nullptr;
    attr.hBrush = nullptr;
    attr.hFont = nullptr;
    attr.hBitmap = nullptr;
    pSurface = nullptr;
    m_pen = PenObject{};
}

BrushObject DeviceContext::Brush() const
{
    const BrushObject* brush = FindObjectAsHeld<BrushObject>(attr.hBrush);
    // A brush handle that no longer resolves draws as solid white, like the stock brush a DC
    // starts with.
    return brush ? *brush : BrushObject{BS_SOLID, RGB(255, 255, 255), -1};
}


// The reference points at the font object itself, so it must not be used after that font may have
// been deleted.
const FontObject& DeviceContext::FontObj() const
{
    if (const FontObject* font = FindObjectAsHeld<FontObject>(attr.hFont))
        return *font;
    return *FindObjectAs<FontObject>(StockObject(SYSTEM_FONT));
}

Ink DeviceContext::BrushInk(const BrushObject& brush) const
{
    Ink ink = PenInk(brush.color);
    if (brush.style == BS_HATCHED) {
        ink.hatch = brush.hatch;
        ink.bkPx = ToPixel(attr.clrBk);
        ink.bkOpaque = attr.nBkMode == OPAQUE;
        // The pattern is anchored at the brush origin in surface coordinates, not at the shape, so
        // neighbouring shapes share one continuous hatch.
        ink.org = POINT{ptSurfaceOrigin.x + attr.ptBrushOrg.x, ptSurfaceOrigin.y + attr.ptBrushOrg.y};
    }
    return ink;
}

// Takes the state in force at the call. Brush and FontObj supply their fallbacks, so this works
// even when a selected object no longer resolves.
DrawRecord DeviceContext::NewRecord(DrawKind k) const
{
    DrawRecord r;
    r.kind = k;
    const PenObject& pen = Pen();
    const BrushObject brush = Brush();
    r.penColor = pen.color;
    r.penStyle = pen.style;
    r.penWidth = pen.width;
    r.brushColor = brush.color;
    r.brushStyle = brush.style;
    r.textColor = attr.clrText;
    r.bkColor = attr.clrBk;
    r.bkMode = attr.nBkMode;
    const FontObject& font = FontObj();
    r.fontFace = font.lf.lfFaceName;
    r.fontHeight = font.lf.lfHeight;
    r.fontWeight = font.lf.lfWeight;
    r.textAlign = attr.nTextAlign;
    r.rop2 = attr.nRop2;
    r.hDC = hSelf;
    r.hWnd = hWnd;
    return r;
}

void DeviceContext::Emit(DrawRecord record) const
{
    DrawRecorder* global = GlobalRecorder();
    // A recorder that is both the DC's own and the global one gets the record once. The global one
    // comes last because the record is moved into it.
    if (pRecorder && pRecorder != global)
        pRecorder->Add(record);
    if (global)
        global->Add(std::move(record));
}

} // namespace plat
