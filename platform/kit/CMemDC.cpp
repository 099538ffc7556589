// The memory-DC kit's drawing through and its back buffers.
//
// A window's pixels are the window layer's own back buffer, shown only when it composes the
// window's tree: a memory DC over a window's DC draws straight into them, clipped to the
// rectangle and to what the paint was asked for, with nothing to read first or to copy back.
// Over a memory DC's bitmap, a view's paints reuse one bitmap while the rectangle they cover
// holds: the first memory DC over a rectangle of the bitmap makes it and reads the target's pixels
// into it; later ones draw into it as it was left, clipped to what the paint was asked for, and
// copy that part back. Where a view draws nothing its buffer shows what its last paint left there,
// which is what the target shows unless something else drew there since. A drawing that paints
// all of its clip box needs nothing of the target: its new buffer is not read, and may be the
// buffer of a bitmap gone, of the same size; such a buffer is read from the target when a drawing
// that may leave pixels as they were comes next. Printers and other targets draw through a bitmap
// of the memory DC's own, read from the target, as do two memory DCs open over the same rectangle
// of a bitmap at once.
#include "platform/kit/CMemDC.h"

#include "platform/base/debug.h"
#include "platform/gdi/GdiApi.h"
#include "platform/wnd/winuser.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// A back buffer kept for the memory DCs over one rectangle of one bitmap. GDI handles are never
// used again once gone, so a bitmap's handle names it for good.
struct KeptBuffer {
    HANDLE hOwner = nullptr; // the bitmap the target draws into
    CRect rect;              // in the target's logical coordinates
    POINT ptDevice{0, 0};    // rect's top-left corner in the target's device coordinates
    CBitmap bitmap;
    std::uint64_t nLastUse = 0;
    bool bInUse = false;
    // The pixels are the target's where no drawing went since; FALSE for a buffer begun for a
    // drawing that paints all of its clip box, which a drawing that may not reads first.
    bool bAsTarget = false;

    std::int64_t Pixels() const { return static_cast<std::int64_t>(rect.Width()) * rect.Height(); }
    bool OwnerAlive() const { return ::GetObjectType(hOwner) == OBJ_BITMAP; }
};

// What the buffers of one thread may hold together (about eight full-HD frames); the buffers
// used longest ago go first. A bitmap keeps at most a few rectangles.
constexpr std::int64_t kKeptPixelsMax = 16 * 1024 * 1024;
constexpr int kKeptPerOwner = 4;
constexpr std::size_t kKeptLeftBehind = 8;

// Each thread draws into its own bitmaps: its buffers are its own.
struct KeptBuffers {
    std::vector<std::unique_ptr<KeptBuffer>> buffers;
    std::uint64_t nUses = 0;

    // The buffer whose bitmap a memory DC drew into is free again.
    void Release(HGDIOBJ hBitmap)
    {
        for (const auto& p : buffers)
            if (p->bitmap.GetSafeHandle() == hBitmap)
                p->bInUse = false;
    }
    KeptBuffer* Find(HANDLE hOwner, const CRect& rect, POINT ptDevice)
    {
        for (const auto& p : buffers)
            if (p->hOwner == hOwner && p->rect == rect && p->ptDevice.x == ptDevice.x && p->ptDevice.y == ptDevice.y)
                return p.get();
        return nullptr;
    }
    // A buffer of an owner gone, of that size and not in use, for a drawing that paints all of it
    // (its pixels are those of its last owner); NULL when there is none.
    KeptBuffer* FindLeftBehind(const CRect& rect)
    {
        for (const auto& p : buffers)
            if (!p->bInUse && p->rect.Width() == rect.Width() && p->rect.Height() == rect.Height() && !p->OwnerAlive())
                return p.get();
        return nullptr;
    }
    // Room for one more buffer of the owner: the buffers of owners gone, then the oldest of the
    // owner's beyond its share and the oldest of all beyond the total, are dropped.
    void MakeRoom(HANDLE hOwner, std::int64_t nPixels)
    {
        // Of the buffers of owners gone, the last few used stay for a drawing to take over.
        std::vector<KeptBuffer*> gone;
        for (const auto& p : buffers)
            if (!p->bInUse && !p->OwnerAlive())
                gone.push_back(p.get());
        std::sort(gone.begin(), gone.end(), [](const KeptBuffer* a, const KeptBuffer* b) { return a->nLastUse > b->nLastUse; });
        if (gone.size() > kKeptLeftBehind)
            std::erase_if(buffers, [&](const auto& p) {
                return std::find(gone.begin() + kKeptLeftBehind, gone.end(), p.get()) != gone.end();
            });
        const auto oldest = [&](auto&& pred) {
            KeptBuffer* pOldest = nullptr;
            for (const auto& p : buffers)
                if (!p->bInUse && pred(*p) && (!pOldest || p->nLastUse < pOldest->nLastUse))
                    pOldest = p.get();
            return pOldest;
        };
        const auto drop = [&](KeptBuffer* pGone) {
            std::erase_if(buffers, [pGone](const auto& p) { return p.get() == pGone; });
        };
        while (std::count_if(buffers.begin(), buffers.end(), [&](const auto& p) { return p->hOwner == hOwner; }) >=
               kKeptPerOwner) {
            KeptBuffer* pGone = oldest([&](const KeptBuffer& b) { return b.hOwner == hOwner; });
            if (!pGone)
                break;
            drop(pGone);
        }
        for (;;) {
            std::int64_t nTotal = nPixels;
            for (const auto& p : buffers)
                nTotal += p->Pixels();
            if (nTotal <= kKeptPixelsMax)
                break;
            KeptBuffer* pGone = oldest([](const KeptBuffer& b) { return !b.OwnerAlive(); });
            if (!pGone)
                pGone = oldest([](const KeptBuffer&) { return true; });
            if (!pGone)
                break;
            drop(pGone);
        }
    }
};

thread_local KeptBuffers t_kept;

// Device rectangle to the DC's logical coordinates.
CRect DeviceToLogical(HDC hdc, RECT rc)
{
    POINT pts[2] = {{rc.left, rc.top}, {rc.right, rc.bottom}};
    ::DPtoLP(hdc, pts, 2);
    CRect logical(pts[0].x, pts[0].y, pts[1].x, pts[1].y);
    logical.NormalizeRect();
    return logical;
}

// The whole of what the target draws into, logical: a window DC's client area, a memory DC's
// bitmap. Empty when it draws into neither.
CRect DrawingArea(HDC hdc, HWND hWnd)
{
    RECT rc{};
    if (hWnd) {
        ::GetClientRect(hWnd, &rc);
    } else {
        BITMAP bm{};
        if (::GetObject(::GetCurrentObject(hdc, OBJ_BITMAP), sizeof bm, &bm) == 0)
            return CRect();
        rc = RECT{0, 0, bm.bmWidth, bm.bmHeight};
    }
    return DeviceToLogical(hdc, rc);
}

} // namespace

CMemDC::CMemDC(CDC* pDC, const RECT* pRect, BOOL bPaintsClipBox) : m_pTarget(pDC)
{
    ASSERT(pDC && pDC->GetSafeHdc());
    const HDC hTarget = pDC->GetSafeHdc();
    CRect rcClip;
    pDC->GetClipBox(&rcClip);
    // A window's DC is drawn through; the owner of a kept buffer is the bitmap a memory DC draws
    // into. Printers and the like draw through a bitmap of this memory DC alone.
    const HWND hWnd = ::WindowFromDC(hTarget);
    HANDLE hOwner = nullptr;
    if (!hWnd && ::GetObjectType(hTarget) == OBJ_MEMDC)
        hOwner = ::GetCurrentObject(hTarget, OBJ_BITMAP);
    CRect rect;
    if (pRect && !::IsRectEmpty(pRect)) {
        rect = *pRect;
    } else {
        rect = hWnd || hOwner ? DrawingArea(hTarget, hWnd) : CRect();
        rect.UnionRect(&rect, &rcClip);
    }
    rect.NormalizeRect();
    m_rect.IntersectRect(&rect, &rcClip);
    // A window's pixels are off the screen until its tree is composed: the drawing goes
    // straight into them.
    if (hWnd && !m_rect.IsRectEmpty() && Attach(plat::CreateDrawThroughDC(hTarget, m_rect)))
        return;
    CreateCompatibleDC(pDC);
    if (m_rect.IsRectEmpty())
        return; // nothing can be drawn: the DC keeps its 1 x 1 bitmap and nothing is copied back

    POINT ptDevice{rect.left, rect.top};
    ::LPtoDP(hTarget, &ptDevice, 1);
    KeptBuffer* pKept = hOwner ? t_kept.Find(hOwner, rect, ptDevice) : nullptr;
    bool bNew = false;
    if (pKept && pKept->bInUse)
        pKept = nullptr; // a memory DC over it is open already: this one draws apart
    else if (!pKept && hOwner && bPaintsClipBox && (pKept = t_kept.FindLeftBehind(rect)) != nullptr) {
        // Taken over as it is: the drawing paints every pixel that is copied back.
        pKept->bInUse = true; // kept while room is made for it
        t_kept.MakeRoom(hOwner, 0);
        pKept->hOwner = hOwner;
        pKept->rect = rect;
        pKept->ptDevice = ptDevice;
        bNew = true;
    } else if (!pKept && hOwner) {
        t_kept.MakeRoom(hOwner, static_cast<std::int64_t>(rect.Width()) * rect.Height());
        auto p = std::make_unique<KeptBuffer>();
        p->hOwner = hOwner;
        p->rect = rect;
        p->ptDevice = ptDevice;
        if (p->bitmap.CreateCompatibleBitmap(pDC, rect.Width(), rect.Height())) {
            pKept = p.get();
            t_kept.buffers.push_back(std::move(p));
            bNew = true;
        }
    }
    CBitmap* pBitmap = &m_bitmap;
    if (pKept) {
        pKept->bInUse = true;
        pKept->nLastUse = ++t_kept.nUses;
        pBitmap = &pKept->bitmap;
    } else {
        m_bitmap.CreateCompatibleBitmap(pDC, rect.Width(), rect.Height());
        bNew = true;
    }
    m_pOldBitmap = SelectObject(pBitmap);
    // Device (0, 0) of the bitmap is the rectangle's top-left corner in the target's coordinates.
    SetWindowOrg(rect.left, rect.top);
    // A new buffer starts as the target is, unless the drawing paints all of it; a kept one
    // already is what the target shows.
    if (pKept && !pKept->bAsTarget && !bPaintsClipBox)
        bNew = true;
    if (bNew && !bPaintsClipBox)
        BitBlt(rect.left, rect.top, rect.Width(), rect.Height(), pDC, rect.left, rect.top, SRCCOPY);
    if (pKept && bNew)
        pKept->bAsTarget = !bPaintsClipBox;
    IntersectClipRect(&m_rect);
}

CMemDC::~CMemDC()
{
    if (m_pOldBitmap) {
        m_pTarget->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, m_rect.left, m_rect.top,
                          SRCCOPY);
        const HGDIOBJ hDrawn = ::SelectObject(m_hDC, m_pOldBitmap->GetSafeHandle());
        if (!m_bitmap.GetSafeHandle())
            t_kept.Release(hDrawn);
    }
    DeleteDC();
}
