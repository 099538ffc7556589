// Inside the drawing layer: the state behind an HDC.
//
// Three coordinate spaces meet here. Logical coordinates are what the caller passes; device
// coordinates are logical ones less the window origin, scaled by viewport extent over window
// extent (MM_ISOTROPIC, MM_ANISOTROPIC; 1:1 in MM_TEXT) and moved by the viewport origin: what a
// recorder records and what clip regions are given in. Surface coordinates add where the DC's
// device point (0, 0) lies in its surface (a window's client origin in its top-level buffer).
#pragma once

#include "platform/base/wintypes.h"
#include "platform/gdi/DrawRecorder.h"
#include "platform/gdi/GdiObjectTable.h"
#include "platform/gdi/Painter.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace plat {

enum class DcKind {
    Memory, // draws into the bitmap selected into it
    Window, // draws into a window's part of its top-level buffer
    Info,   // draws nowhere; measures text
    Printer, // draws into the page of a print job (PrintApi.cpp)
};

struct PrintJob;

// What SaveDC keeps and RestoreDC brings back.
struct DcAttributes {
    HPEN hPen = nullptr;
    HBRUSH hBrush = nullptr;
    HFONT hFont = nullptr;
    HBITMAP hBitmap = nullptr; // memory DCs only
    COLORREF clrText = RGB(0, 0, 0);
    COLORREF clrBk = RGB(255, 255, 255);
    int nBkMode = OPAQUE;
    int nRop2 = R2_COPYPEN;
    int nPolyFillMode = ALTERNATE;
    int nStretchMode = BLACKONWHITE;
    UINT nTextAlign = TA_LEFT | TA_TOP;
    POINT ptPos{0, 0}; // current position, logical
    POINT ptViewportOrg{0, 0};
    POINT ptWindowOrg{0, 0};
    POINT ptBrushOrg{0, 0};
    int nMapMode = MM_TEXT;
    SIZE szWindowExt{1, 1};   // MM_TEXT keeps both extents at 1
    SIZE szViewportExt{1, 1};
    std::optional<Region> clip; // device coordinates; none = the whole device
};

// Puts a point of the DC's state in place with one store of both coordinates: LineTo reads the
// position whole right after MoveTo set it, and a read of two halves stored apart has to wait
// for both stores to reach the cache (thousands of segments a paint).
inline void StorePoint(POINT& to, POINT p)
{
    static_assert(sizeof(POINT) == sizeof(std::uint64_t));
    std::uint64_t v = static_cast<std::uint32_t>(p.y);
    v = v << 32 | static_cast<std::uint32_t>(p.x);
    if constexpr (std::endian::native == std::endian::big)
        v = v << 32 | v >> 32;
    std::memcpy(&to, &v, sizeof v);
}

// A DC's state is read and changed only with the drawing layer locked (DcRef), so its members
// resolve their handles without locking again.
class DeviceContext {
public:
    explicit DeviceContext(DcKind kind);

    DcKind kind;
    HDC hSelf = nullptr;
    HWND hWnd = nullptr;          // window DCs
    bool bInPaint = false;        // made by BeginPaint while the window layer paints
    Surface* pSurface = nullptr;  // nullptr: draws nowhere
    POINT ptSurfaceOrigin{0, 0};  // device (0, 0) in surface coordinates
    Region visible;               // surface coordinates: what this DC may touch at all
    DcAttributes attr;
    std::vector<DcAttributes> saved;
    DrawRecorder* pRecorder = nullptr;
    std::shared_ptr<PrintJob> printJob; // printer DCs: the page and the document being printed

    // Logical units are not device pixels: the extents differ.
    bool Scaled() const
    {
        return attr.szWindowExt.cx != attr.szViewportExt.cx || attr.szWindowExt.cy != attr.szViewportExt.cy;
    }
    // Every drawing call maps its points: the unscaled mapping is done in place.
    POINT ToDevice(POINT logical) const
    {
        if (Scaled())
            return ScaledToDevice(logical);
        return POINT{logical.x + attr.ptViewportOrg.x - attr.ptWindowOrg.x,
                     logical.y + attr.ptViewportOrg.y - attr.ptWindowOrg.y};
    }
    POINT ToSurface(POINT logical) const
    {
        const POINT d = ToDevice(logical);
        return POINT{d.x + ptSurfaceOrigin.x, d.y + ptSurfaceOrigin.y};
    }
    RECT ToDevice(const RECT& logical) const;
    // Inline as well (every fill maps its rectangle), corner by corner: a rectangle stored a
    // member at a time and read back whole waits for the stores.
    RECT ToSurface(const RECT& logical) const
    {
        if (Scaled())
            return ScaledToSurface(logical);
        const POINT o = SurfaceOffset();
        return RECT{logical.left + o.x, logical.top + o.y, logical.right + o.x, logical.bottom + o.y};
    }
    // A logical region in surface coordinates (scaled rectangle by rectangle when Scaled()).
    Region ToSurface(const Region& logical) const;
    POINT DeviceToLogical(POINT device) const;
    RECT DeviceToLogical(const RECT& device) const;
    // Logical to surface offset; the whole mapping when the DC is not Scaled().
    POINT SurfaceOffset() const
    {
        return POINT{attr.ptViewportOrg.x - attr.ptWindowOrg.x + ptSurfaceOrigin.x,
                     attr.ptViewportOrg.y - attr.ptWindowOrg.y + ptSurfaceOrigin.y};
    }

    // The effective clip in surface coordinates: visible area and clip region together.
    const Region& Clip() { return m_bClipValid ? m_clip : RebuildClip(); }
    void ClipChanged() { m_bClipValid = false; }
    bool CanDraw() const { return pSurface != nullptr && !visible.Empty(); }
    Painter MakePainter()
    {
        const Region& clip = Clip();
        return Painter(*pSurface, clip, m_clipShape);
    }

    // Selects an object of the right kind and answers the previous one; adjusts selection counts.
    HGDIOBJ Select(HGDIOBJ h, GdiObject& object);
    // A memory DC draws into bitmap h, which stays selected into the DC it was selected into:
    // counted as in use while this DC draws into it, never taken from that DC.
    void DrawIntoBitmapOf(HBITMAP h);
    // Puts the attributes in place, reselecting their objects (stale ones become the defaults).
    void Restore(const DcAttributes& a);
    // Deselects everything (the DC is going).
    void ReleaseSelections();

    // The selected pen, as it was when selected: a pen never changes (a system colour's brush
    // does, so the brush is looked up at each call).
    const PenObject& Pen() const { return m_pen; }
    BrushObject Brush() const;
    // The selected font; the stock system font when none resolves.
    const FontObject& FontObj() const;

    // Inline: every line asks.
    Ink PenInk(COLORREF color) const
    {
        Ink ink;
        ink.px = ToPixel(color);
        ink.rop2 = attr.nRop2;
        return ink;
    }
    Ink BrushInk(const BrushObject& brush) const;

    bool Recording() const { return pRecorder != nullptr || GlobalRecorder() != nullptr; }
    // A record with the DC's current pen, brush, colours, font and raster operation.
    DrawRecord NewRecord(DrawKind kind) const;
    void Emit(DrawRecord record) const;

private:
    POINT ScaledToDevice(POINT logical) const;
    RECT ScaledToSurface(const RECT& logical) const;
    const Region& RebuildClip();
    void UseBitmap(HBITMAP h);

    Region m_clip;
    clip_shape_t m_clipShape; // m_clip's, worked out with it
    bool m_bClipValid = false;
    PenObject m_pen; // what attr.hPen names, kept by Select: lines need not look it up
};

// The DC of a handle with the drawing layer locked, or nothing for a stale handle. Inside a DC
// use (DcUse.h) the thread holds the lock already, and the use's own DC is resolved already.
class DcRef {
public:
    explicit DcRef(HDC h)
    {
        const GdiThreadState& t = t_gdiThread;
        if (t.nUses > 0) {
            m_pDc = h == t.hUsed ? t.pUsed : FindDcHeld(h);
            return;
        }
        GdiLock().lock();
        m_bLocked = true;
        m_pDc = FindDcHeld(h);
    }
    ~DcRef()
    {
        if (m_bLocked)
            GdiLock().unlock();
    }
    DcRef(const DcRef&) = delete;
    DcRef& operator=(const DcRef&) = delete;
    explicit operator bool() const { return m_pDc != nullptr; }
    DeviceContext* operator->() const { return m_pDc; }
    DeviceContext& operator*() const { return *m_pDc; }

private:
    DeviceContext* m_pDc = nullptr;
    bool m_bLocked = false;
};

} // namespace plat
