// Device contexts: creation, selection, attributes, coordinates and clipping.
#include "platform/base/debug.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiApi.h"
#include "platform/gdi/PrintJob.h"

#include <climits>

using namespace plat;

namespace {

// "Everything" for clip arithmetic in device coordinates.
constexpr RECT kEverything{-(1 << 28), -(1 << 28), 1 << 28, 1 << 28};

// Resolves hdc and returns what get reads from the DC, or failure when the handle names no DC. get
// runs while the DcRef is alive, so the DC cannot be deleted by another thread in between.
template <class T, class Get>
T Attribute(HDC hdc, T failure, Get get)
{
    DcRef dc(hdc);
    return dc ? get(*dc) : failure;
}

// Stores value in the field that member picks and returns the old value. Nothing is checked here:
// setters with a limited range test it before they call.
template <class T>
T Exchange(HDC hdc, T failure, T DcAttributes::*member, T value)
{
    DcRef dc(hdc);
    if (!dc)
        return failure;
    T previous = dc->attr.*member;
    dc->attr.*member = value;
    return previous;
}

// Sets a point of the DC's state (an origin or the current position), answering the old one.
BOOL MoveOrigin(HDC hdc, POINT DcAttributes::*member, int x, int y, bool relative, LPPOINT prev)
{
    DcRef dc(hdc);
    if (!dc)
        return FALSE;
    POINT& org = dc->attr.*member;
    if (prev)
        *prev = org;
    // The old point has gone to prev by now. A relative move adds to it: (10, 20) moved by (5, -5)
    // becomes (15, 15), while an absolute one would store (5, -5).
    StorePoint(org, relative ? POINT{org.x + x, org.y + y} : POINT{x, y});
    return TRUE;
}

BOOL ReadPoint(HDC hdc, POINT DcAttributes::*member, LPPOINT pt)
{
    DcRef dc(hdc);
    if (!dc || !pt)
        return FALSE;
    *pt = dc->attr.*member;
    return TRUE;
}

// Measures the clip in force, which is the visible area cut by the clip region, so a clip region
// wholly outside the visible area counts as empty.
int ClipKind(DeviceContext& dc) { return dc.Clip().Kind(); }

// The clip region combined with a region, in device coordinates.
int CombineClip(DeviceContext& dc, const Region& with, Region::Op op)
{
    // With no clip region set, a very large rectangle stands in, so And yields the other region
    // and Diff yields all but that region.
    const Region current = dc.attr.clip ? *dc.attr.clip : Region(kEverything);
    dc.attr.clip = Region::Combine(current, with, op);
    // Needed after each change of attr.clip, because the DC keeps the combined clip it last
    // computed.
    dc.ClipChanged();
    return ClipKind(dc);
}

// Orders the corners, so they may come in any order: (10, 5, 2, 8) becomes {2, 5, 10, 8}.
RECT Normalized(int l, int t, int r, int b)
{
    return RECT{std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
}

} // namespace

// The argument is not used: every memory DC starts with the same stock objects.
HDC CreateCompatibleDC(HDC) { return AddDc(std::make_unique<DeviceContext>(DcKind::Memory)); }

BOOL DeleteDC(HDC hdc)
{
    if (!FindDc(hdc))
        return FALSE;
    RemoveDc(hdc);
    return TRUE;
}

// The answer is the new depth of the stack, which is the level RestoreDC takes. Levels start at 1,
// which leaves 0 for failure.
int SaveDC(HDC hdc)
{
    DcRef dc(hdc);
    if (!dc)
        return 0;
    dc->saved.push_back(dc->attr);
    return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int nSaved)
{
    DcRef dc(hdc);
    if (!dc)
        return FALSE;
    const int depth = static_cast<int>(dc->saved.size());
    // A negative level counts back from the newest: at depth 3, -1 means level 3 and -3 means
    // level 1. Level 0 is refused by the test below.
    const int target = nSaved < 0 ? depth + nSaved + 1 : nSaved;
    if (target < 1 || target > depth)
        return FALSE;
    // Copied out first, because the resize destroys the entry. The resize drops this level and
    // those above it: restoring level 2 of 3 leaves a depth of 1.
    const DcAttributes state = dc->saved[static_cast<std::size_t>(target - 1)];
    dc->saved.resize(static_cast<std::size_t>(target - 1));
    dc->Restore(state);
    return TRUE;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h)
{
    DcRef dc(hdc); // holds the lock whether or not the DC resolves
    GdiObject* object = FindObjectHeld(h);
    if (!dc || !object)
        return nullptr;
    // The DC copies the region instead of holding the handle, so the region may be changed or
    // deleted afterwards without effect on the clip.
    if (object->type == OBJ_REGION) {
        // Selecting a region sets the clip region and answers its kind, as a handle value.
        dc->attr.clip = std::get<RegionObject>(object->data).region;
        dc->ClipChanged();
        return reinterpret_cast<HGDIOBJ>(static_cast<std::intptr_t>(ClipKind(*dc)));
    }
    // Null here can also mean a refusal, such as a bitmap that another DC has selected.
    return dc->Select(h, *object);
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type)
{
    DcRef dc(hdc);
    if (!dc)
        return nullptr;
    switch (type) {
    case OBJ_PEN: return dc->attr.hPen;
    case OBJ_BRUSH: return dc->attr.hBrush;
    case OBJ_FONT: return dc->attr.hFont;
    case OBJ_BITMAP: return dc->attr.hBitmap;
    default: return nullptr;
    }
}

int GetDeviceCaps(HDC hdc, int index)
{
    DcRef dc(hdc);
    if (!dc)
        return 0;
    if (dc->kind == DcKind::Printer)
        return PrinterDeviceCaps(*dc, index);
    switch (index) {
    // The size is that of the surface drawn into, and 0 for a DC without one.
    case HORZRES: return dc->pSurface ? dc->pSurface->Width() : 0;
    case VERTRES: return dc->pSurface ? dc->pSurface->Height() : 0;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case TECHNOLOGY: return DT_RASDISPLAY;
    default: return 0;
    }
}

// The mask keeps the three colour bytes. It also means that a stored colour can never equal
// CLR_INVALID, so a caller can tell the previous colour from a failure.
COLORREF SetTextColor(HDC hdc, COLORREF c) { return Exchange<COLORREF>(hdc, CLR_INVALID, &DcAttributes::clrText, c & 0x00FFFFFFu); }
COLORREF GetTextColor(HDC hdc) { return Attribute<COLORREF>(hdc, CLR_INVALID, [](DeviceContext& dc) { return dc.attr.clrText; }); }
COLORREF SetBkColor(HDC hdc, COLORREF c) { return Exchange<COLORREF>(hdc, CLR_INVALID, &DcAttributes::clrBk, c & 0x00FFFFFFu); }
COLORREF GetBkColor(HDC hdc) { return Attribute<COLORREF>(hdc, CLR_INVALID, [](DeviceContext& dc) { return dc.attr.clrBk; }); }

int SetBkMode(HDC hdc, int mode)
{
    // An unknown mode leaves the DC as it is. The valid modes start at 1, so 0 is free to mean
    // failure; the raster operation, fill mode and stretch mode setters work the same way.
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    return Exchange(hdc, 0, &DcAttributes::nBkMode, mode);
}
int GetBkMode(HDC hdc) { return Attribute(hdc, 0, [](DeviceContext& dc) { return dc.attr.nBkMode; }); }

int SetROP2(HDC hdc, int rop2)
{
    if (rop2 < R2_BLACK || rop2 > R2_WHITE)
        return 0;
    return Exchange(hdc, 0, &DcAttributes::nRop2, rop2);
}
int GetROP2(HDC hdc) { return Attribute(hdc, 0, [](DeviceContext& dc) { return dc.attr.nRop2; }); }

// Failure is GDI_ERROR and not 0, because 0 is a valid alignment (left and top).
UINT SetTextAlign(HDC hdc, UINT align) { return Exchange<UINT>(hdc, GDI_ERROR, &DcAttributes::nTextAlign, align); }
UINT GetTextAlign(HDC hdc) { return Attribute<UINT>(hdc, GDI_ERROR, [](DeviceContext& dc) { return dc.attr.nTextAlign; }); }

int SetPolyFillMode(HDC hdc, int mode)
{
    if (mode != ALTERNATE && mode != WINDING)
        return 0;
    return Exchange(hdc, 0, &DcAttributes::nPolyFillMode, mode);
}
int GetPolyFillMode(HDC hdc) { return Attribute(hdc, 0, [](DeviceContext& dc) { return dc.attr.nPolyFillMode; }); }

int SetStretchBltMode(HDC hdc, int mode)
{
    if (mode < BLACKONWHITE || mode > HALFTONE)
        return 0;
    return Exchange(hdc, 0, &DcAttributes::nStretchMode, mode);
}
int GetStretchBltMode(HDC hdc) { return Attribute(hdc, 0, [](DeviceContext& dc) { return dc.attr.nStretchMode; }); }

BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT prev) { return MoveOrigin(hdc, &DcAttributes::ptViewportOrg, x, y, false, prev); }
BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT prev) { return MoveOrigin(hdc, &DcAttributes::ptViewportOrg, dx, dy, true, prev); }
BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT prev) { return MoveOrigin(hdc, &DcAttributes::ptWindowOrg, x, y, false, prev); }
BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT prev) { return MoveOrigin(hdc, &DcAttributes::ptBrushOrg, x, y, false, prev); }

BOOL GetViewportOrgEx(HDC hdc, LPPOINT pt) { return ReadPoint(hdc, &DcAttributes::ptViewportOrg, pt); }
BOOL GetWindowOrgEx(HDC hdc, LPPOINT pt) { return ReadPoint(hdc, &DcAttributes::ptWindowOrg, pt); }
// The current position is a logical point of the DC's state, so it is set just as the origins are.
BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT prev) { return MoveOrigin(hdc, &DcAttributes::ptPos, x, y, false, prev); }
BOOL GetCurrentPositionEx(HDC hdc, LPPOINT pt) { return ReadPoint(hdc, &DcAttributes::ptPos, pt); }

BOOL LPtoDP(HDC hdc, LPPOINT pts, int count)
{
    DcRef dc(hdc);
    if (!dc || !pts)
        return FALSE;
    // Gives device coordinates, without the surface origin that ToSurface adds. A count of zero or
    // less converts nothing and still succeeds.
    for (int i = 0; i < count; ++i)
        pts[i] = dc->ToDevice(pts[i]);
    return TRUE;
}

BOOL DPtoLP(HDC hdc, LPPOINT pts, int count)
{
    DcRef dc(hdc);
    if (!dc || !pts)
        return FALSE;
    for (int i = 0; i < count; ++i)
        pts[i] = dc->DeviceToLogical(pts[i]);
    return TRUE;
}

int SelectClipRgn(HDC hdc, HRGN hrgn) { return ExtSelectClipRgn(hdc, hrgn, RGN_COPY); }

int ExtSelectClipRgn(HDC hdc, HRGN hrgn, int mode)
{
    DcRef dc(hdc);
    if (!dc)
        return ERROR;
    // A handle that resolves to no region is treated as NULL: RGN_COPY then removes the clip
    // region and the other modes fail.
    const auto* r = FindObjectAs<RegionObject>(hrgn);
    if (!r) {
        if (mode != RGN_COPY)
            return ERROR;
        dc->attr.clip.reset(); // NULL: no clip region
        dc->ClipChanged();
        return ClipKind(*dc);
    }
    switch (mode) {
    case RGN_COPY:
        // The region is taken as device coordinates, so it is not mapped, unlike the rectangles of
        // IntersectClipRect and ExcludeClipRect.
        dc->attr.clip = r->region;
        dc->ClipChanged();
        return ClipKind(*dc);
    case RGN_AND: return CombineClip(*dc, r->region, Region::Op::And);
    case RGN_OR: return CombineClip(*dc, r->region, Region::Op::Or);
    case RGN_XOR: return CombineClip(*dc, r->region, Region::Op::Xor);
    case RGN_DIFF: return CombineClip(*dc, r->region, Region::Op::Diff);
    default: return ERROR;
    }
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    DcRef dc(hdc);
    if (!dc)
        return ERROR;
    // The rectangle is logical and is mapped before it is combined. Its corners are ordered first,
    // because ToDevice keeps their order in an unscaled DC.
    return CombineClip(*dc, Region(dc->ToDevice(Normalized(left, top, right, bottom))), Region::Op::And);
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    DcRef dc(hdc);
    if (!dc)
        return ERROR;
    return CombineClip(*dc, Region(dc->ToDevice(Normalized(left, top, right, bottom))), Region::Op::Diff);
}

int OffsetClipRgn(HDC hdc, int dx, int dy)
{
    DcRef dc(hdc);
    if (!dc)
        return ERROR;
    // Without a clip region there is nothing to move, and the visible area stays where it is. The
    // offsets are in device units.
    if (dc->attr.clip) {
        dc->attr.clip->Offset(dx, dy);
        dc->ClipChanged();
    }
    return ClipKind(*dc);
}

int GetClipBox(HDC hdc, LPRECT rc)
{
    DcRef dc(hdc);
    if (!dc || !rc)
        return ERROR;
    RECT box = dc->Clip().Bounds();
    // The clip is in surface coordinates, so the surface origin is taken off before the mapping to
    // logical ones. With a surface origin of 100 and a viewport origin of 10, unscaled, a left
    // edge of 110 becomes 0. The bounds of an empty clip are passed on unmapped.
    if (!dc->Clip().Empty()) {
        OffsetRect(&box, -dc->ptSurfaceOrigin.x, -dc->ptSurfaceOrigin.y);
        box = dc->DeviceToLogical(box);
    }
    *rc = box;
    return ClipKind(*dc);
}

// Answers 1 with a copy of the clip region, 0 when none is set (hrgn is then unchanged) and -1 on
// failure. The copy is the region as set, in device coordinates and not cut to the visible area.
int GetClipRgn(HDC hdc, HRGN hrgn)
{
    DcRef dc(hdc);
    auto* r = FindObjectAs<RegionObject>(hrgn);
    if (!dc || !r)
        return -1;
    if (!dc->attr.clip)
        return 0;
    r->region = *dc->attr.clip;
    return 1;
}

BOOL PtVisible(HDC hdc, int x, int y)
{
    DcRef dc(hdc);
    if (!dc)
        return FALSE;
    // The clip is kept in surface coordinates, so the point must be mapped all the way there.
    const POINT p = dc->ToSurface(POINT{x, y});
    return dc->Clip().Contains(p.x, p.y);
}

BOOL RectVisible(HDC hdc, const RECT* rc)
{
    DcRef dc(hdc);
    return dc && rc && dc->Clip().Intersects(dc->ToSurface(*rc));
}

HWND WindowFromDC(HDC hdc) { return Attribute<HWND>(hdc, nullptr, [](DeviceContext& dc) { return dc.hWnd; }); }

namespace plat {

// Null detaches the recorder. The DC keeps the bare pointer, so the recorder must live until it is
// detached or the DC is deleted.
void AttachRecorder(HDC hdc, DrawRecorder* recorder)
{
    DcRef dc(hdc);
    if (dc)
        dc->pRecorder = recorder;
}

Surface* DcSurface(HDC hdc) { return Attribute<Surface*>(hdc, nullptr, [](DeviceContext& dc) { return dc.pSurface; }); }

// The DC borrows the surface, which must outlive it. A null surface gives a DC that has nowhere to
// draw and reports a size of 0.
HDC CreateSurfaceDC(Surface* surface)
{
    auto dc = std::make_unique<DeviceContext>(DcKind::Window);
    if (surface) {
        dc->pSurface = surface;
        dc->visible = Region(RECT{0, 0, surface->Width(), surface->Height()});
    }
    return AddDc(std::move(dc));
}

HDC CreateDrawThroughDC(HDC hdc, const RECT& rcLogical)
{
    // A DC without a window must be a memory DC with a bitmap of its own; another kind is refused
    // below.
    const HWND hWnd = WindowFromDC(hdc);
    auto dc = std::make_unique<DeviceContext>(hWnd ? DcKind::Window : DcKind::Memory);
    {
        DcRef target(hdc);
        if (!target)
            return nullptr;
        if (hWnd) {
            dc->hWnd = hWnd;
            dc->pSurface = target->pSurface;
        } else {
            // The 1 x 1 bitmap of a fresh memory DC is every fresh memory DC's: nothing to draw into.
            const GdiObject* bitmap = target->kind == DcKind::Memory ? FindObject(target->attr.hBitmap) : nullptr;
            if (!bitmap || bitmap->stock)
                return nullptr;
            // Shares the bitmap without claiming it. Select would not do, since it refuses a
            // bitmap that is selected into another DC.
            dc->DrawIntoBitmapOf(target->attr.hBitmap);
        }
        // The origins and extents are copied so that the same logical point lands on the same
        // pixel in both DCs. Pen, brush, font and colours are not copied and stay at their
        // defaults.
        dc->ptSurfaceOrigin = target->ptSurfaceOrigin;
        DcAttributes& a = dc->attr;
        const DcAttributes& t = target->attr;
        a.nMapMode = t.nMapMode;
        a.ptViewportOrg = t.ptViewportOrg;
        a.ptWindowOrg = t.ptWindowOrg;
        a.szWindowExt = t.szWindowExt;
        a.szViewportExt = t.szViewportExt;
        // The target's clip of this moment, cut to rcLogical, becomes the visible area. Clip
        // regions set later on the new DC can only narrow it, and later changes to the target's
        // clip do not reach it.
        if (dc->pSurface)
            dc->visible = target->Clip().Intersect(target->ToSurface(rcLogical));
    }
    return AddDc(std::move(dc));
}

} // namespace plat
