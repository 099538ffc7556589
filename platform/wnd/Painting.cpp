// Update regions and the paint pass of a window tree.
//
// Every window of a tree draws into the pixels of its top-level window: a parent paints first and
// its children paint over it. So when a parent paints an area, the children in that area are
// invalidated too and paint again after it, which keeps them on top.
#include "platform/wnd/Painting.h"

#include "platform/gdi/GdiApi.h"

#include "platform/base/debug.h"
#include "platform/wnd/Composition.h"
#include "platform/wnd/OutsideWait.h"
#include "platform/wnd/WindowCore.h"

#include <algorithm>

using namespace plat::detail;

namespace {

// rcClient is kept relative to the window's own top-left corner, so only its size counts here: {4,
// 27, 204, 127} gives {0, 0, 200, 100}. rcUpdate is kept in these client coordinates.
RECT ClientBounds(const WindowObject& w)
{
    return RECT{0, 0, w.rcClient.right - w.rcClient.left, w.rcClient.bottom - w.rcClient.top};
}

// Something lies around the client area (a frame, a caption, scroll bars), as the window's
// WM_NCCALCSIZE answer left it.
bool HasFrame(const WindowObject& w)
{
    return w.rcClient.left != 0 || w.rcClient.top != 0 || w.rcClient.right != w.rcWindow.right - w.rcWindow.left ||
           w.rcClient.bottom != w.rcWindow.bottom - w.rcWindow.top;
}

// The frame waits to be painted.
bool NcPendingLocked(const WindowObject& w) { return w.bNcDirty && HasFrame(w); }

// Depth first, a window before its children, and the children from the back of the list because
// the list runs from the topmost down. A hidden window ends the search for its whole subtree,
// whatever its children have pending.
HWND FindInTreeLocked(const WindowObject& w)
{
    if (!(w.dwStyle & WS_VISIBLE))
        return nullptr;
    // A pending frame is enough to be found, even with an empty update region. NcPendingLocked
    // also asks for a frame, so a dirty flag on a frameless window does not make it come up here.
    if (!IsRectEmpty(&w.rcUpdate) || NcPendingLocked(w))
        return w.hWnd;
    for (auto it = w.children.rbegin(); it != w.children.rend(); ++it)
        if (const WindowObject* c = FindLocked(*it))
            if (HWND h = FindInTreeLocked(*c))
                return h;
    return nullptr;
}

// Removes rc from the bounding rectangle of the update region where the bounds allow it.
void SubtractLocked(WindowObject& w, const RECT& rc)
{
    RECT& u = w.rcUpdate;
    // The region is one rectangle, so it can shrink only when rc spans its full width or height
    // and reaches an edge. From {0, 0, 100, 100}, {0, 0, 100, 30} leaves {0, 30, 100, 100}; the
    // middle strip {0, 40, 100, 60} would leave two pieces, so nothing is removed.
    if (rc.left <= u.left && rc.right >= u.right) {
        if (rc.top <= u.top && rc.bottom > u.top)
            u.top = std::min(rc.bottom, u.bottom);
        else if (rc.bottom >= u.bottom && rc.top < u.bottom)
            u.bottom = std::max(rc.top, u.top);
    } else if (rc.top <= u.top && rc.bottom >= u.bottom) {
        if (rc.left <= u.left && rc.right > u.left)
            u.left = std::min(rc.right, u.right);
        else if (rc.right >= u.right && rc.left < u.right)
            u.right = std::max(rc.left, u.left);
    }
    // A full cut leaves an empty rectangle such as {0, 100, 100, 100}. It is reset to zeros, and
    // the pending erase goes with it because no area is left to erase.
    if (IsRectEmpty(&u)) {
        u = RECT{0, 0, 0, 0};
        w.bErase = false;
    }
}

void ValidateLocked(WindowObject& w, const RECT* prc)
{
    if (!prc) {
        w.rcUpdate = RECT{0, 0, 0, 0};
        w.bErase = false;
        return;
    }
    SubtractLocked(w, *prc);
}

void RenderTree(HWND hWnd)
{
    // The parent goes first because painting it invalidates the children it covers; the walk below
    // then finds them pending in the same pass.
    PaintWindow(hWnd);
    std::vector<HWND> children;
    {
        std::lock_guard guard(GetCore().lock);
        const WindowObject* w = FindLocked(hWnd);
        if (!w || !(w->dwStyle & WS_VISIBLE))
            return;
        // Copied after the paint, since the handlers may have created or destroyed children, and
        // copied at all because the recursion sends messages and must run without the lock.
        children = w->children;
    }
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        RenderTree(*it);
}

} // namespace

namespace plat::detail {

void InvalidateLocked(WindowObject& w, const RECT* prcClient, bool bErase)
{
    RECT rc = ClientBounds(w);
    // An area wholly outside the client area changes nothing and does not wake the queue.
    if (prcClient && !IntersectRect(&rc, &rc, prcClient))
        return;
    if (IsRectEmpty(&rc))
        return;
    // The region grows to the bounding rectangle: {0, 0, 10, 10} joined with {50, 50, 60, 60}
    // becomes {0, 0, 60, 60}, including the untouched area between them.
    UnionRect(&w.rcUpdate, &w.rcUpdate, &rc);
    // An erase once asked for stays asked for; a later invalidation without erase does not
    // withdraw it.
    w.bErase = w.bErase || bErase;
    if (w.queue)
        WakeQueueLocked(*w.queue);
}

void InvalidateTreeLocked(WindowObject& w, bool bErase)
{
    // Hidden descendants are marked too. They keep what is pending, and FindInTreeLocked passes
    // over them while they are hidden.
    w.bNcDirty = true;
    InvalidateLocked(w, nullptr, bErase);
    for (HWND h : w.children)
        if (WindowObject* c = FindLocked(h))
            InvalidateTreeLocked(*c, bErase);
}

void InvalidateBehindLocked(const WindowObject& w)
{
    // A child's rcWindow is in its parent's client coordinates, so it can be passed on
    // unconverted.
    if (WindowObject* parent = FindLocked(w.hParent))
        InvalidateLocked(*parent, &w.rcWindow, true);
}

HWND FindWindowToPaintLocked(DWORD nThreadId)
{
    for (HWND h : GetCore().topLevels) {
        const WindowObject* w = FindLocked(h);
        if (w && w->nThreadId == nThreadId)
            if (HWND hPaint = FindInTreeLocked(*w))
                return hPaint;
    }
    return nullptr;
}

// WM_ERASEBKGND with a client DC clipped to the part about to be painted.
void EraseBackground(HWND hWnd, const RECT& rcUpdate)
{
    // The clip keeps a handler that fills the whole client area from wiping out parts that are not
    // about to be repainted. The handler's answer is not used. Call it without the core lock, as
    // it sends a message.
    HDC hdc = ::GetDC(hWnd);
    ::IntersectClipRect(hdc, rcUpdate.left, rcUpdate.top, rcUpdate.right, rcUpdate.bottom);
    SendMessage(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
    ::ReleaseDC(hWnd, hdc);
}

// What a window paints covers: its children there (and their frames), and the siblings above it
// there unless it clips siblings. They are invalidated so that they paint again on top.
void InvalidateCoveredLocked(WindowObject& w, const RECT& rcUpdate)
{
    // rcUpdate is in the client coordinates of w, the same space as the children's rcWindow. Only
    // direct children are handled; theirs follow when PaintWindow reaches each child with an
    // update region.
    for (HWND h : w.children) {
        WindowObject* c = FindLocked(h);
        RECT over;
        if (!c || !(c->dwStyle & WS_VISIBLE) || !IntersectRect(&over, &c->rcWindow, &rcUpdate))
            continue;
        c->bNcDirty = true;
        // From the parent's client coordinates to the child's: with the child at (50, 40) and its
        // client area at (2, 20) inside it, {60, 70, 80, 90} becomes {8, 10, 28, 30}.
        // InvalidateLocked then cuts off what lies on the frame.
        OffsetRect(&over, -(c->rcWindow.left + c->rcClient.left), -(c->rcWindow.top + c->rcClient.top));
        InvalidateLocked(*c, &over, true);
    }
    WindowObject* parent = FindLocked(w.hParent);
    if (!parent || (w.dwStyle & WS_CLIPSIBLINGS))
        return;
    RECT painted = rcUpdate; // in the parent's client coordinates
    OffsetRect(&painted, w.rcWindow.left + w.rcClient.left, w.rcWindow.top + w.rcClient.top);
    // The list runs from the topmost down, so the siblings before w lie above it and the loop
    // stops at w. Invalidation thus goes only upwards among siblings, which keeps two overlapping
    // ones from invalidating each other without end.
    for (HWND h : parent->children) {
        if (h == w.hWnd)
            break;
        WindowObject* s = FindLocked(h);
        RECT over;
        if (!s || !(s->dwStyle & WS_VISIBLE) || !IntersectRect(&over, &s->rcWindow, &painted))
            continue;
        s->bNcDirty = true;
        OffsetRect(&over, -(s->rcWindow.left + s->rcClient.left), -(s->rcWindow.top + s->rcClient.top));
        InvalidateLocked(*s, &over, true);
    }
}

// Takes a snapshot of the pending work under the lock, sends the messages without it, then looks
// the window up again, because a handler may have changed or destroyed it. Must be called without
// the core lock.
void PaintWindow(HWND hWnd)
{
    bool bErase;
    bool bNcPaint;
    RECT rcErase{};
    {
        std::lock_guard guard(GetCore().lock);
        WindowObject* w = FindLocked(hWnd);
        if (!w || !IsVisibleLocked(*w))
            return;
        // Read before the flag is cleared. Clearing it before WM_NCPAINT is sent lets a frame
        // change made by a handler count for the next pass.
        bNcPaint = NcPendingLocked(*w);
        w->bNcDirty = false;
        if (IsRectEmpty(&w->rcUpdate)) {
            if (!bNcPaint)
                return;
        } else {
            InvalidateCoveredLocked(*w, w->rcUpdate);
        }
        bErase = w->bErase;
        // Only a copy is taken: rcUpdate itself must stay set until MarkPaintBegunLocked hands it
        // out during WM_PAINT.
        rcErase = w->rcUpdate;
        w->bErase = false;
        // Reset for each pass, so that the check after WM_PAINT tells whether this very message
        // led to a begun paint.
        w->bPaintBegun = false;
    }
    // The 1 in place of a region handle means the whole frame.
    if (bNcPaint)
        SendMessage(hWnd, WM_NCPAINT, 1, 0);
    // Tests the copy: when only the frame was pending, an area that WM_NCPAINT invalidated waits
    // for the next pass.
    if (IsRectEmpty(&rcErase))
        return;
    if (bErase)
        EraseBackground(hWnd, rcErase);
    SendMessage(hWnd, WM_PAINT, 0, 0);
    std::lock_guard guard(GetCore().lock);
    WindowObject* w = FindLocked(hWnd);
    // After a begun paint, whatever is in the region was invalidated since then and must stay
    // pending.
    if (w && !w->bPaintBegun && !IsRectEmpty(&w->rcUpdate)) {
        // A WM_PAINT handler that neither began painting nor called the default procedure would
        // be asked again for ever; validate for it and say so once.
        if (!w->bWarnedPaint) {
            w->bWarnedPaint = true;
            TRACE(L"window %p (class %s) did not validate its update region in WM_PAINT\n",
                  static_cast<void*>(hWnd), w->strClass.c_str());
        }
        ValidateLocked(*w, nullptr);
    }
}

namespace {
// Counts across all threads and is never reset; ScreenRevision mixes it in, so drawing alters the
// revision even when no window has moved.
std::uint64_t g_nDrawings = 0; // under the core lock
} // namespace

void NoteDrawingLocked() { ++g_nDrawings; }

void MarkPaintBegunLocked(WindowObject& w, RECT* prcUpdate)
{
    *prcUpdate = w.rcUpdate;
    // The bounds are handed out before the region is emptied; the other way round the caller would
    // get an empty rectangle.
    w.bPaintBegun = true;
    ValidateLocked(w, nullptr);
}

} // namespace plat::detail

namespace plat {

void RenderWindow(HWND hTop) { RenderTree(hTop); }

// Works in three steps: collect this thread's visible top-level windows from the bottom up, paint
// them without the lock, then copy their surfaces under the lock. Higher windows overwrite lower
// ones, and pixels no window covers keep what the screen held.
void ComposeScreen(Surface& screen, POINT ptOrigin)
{
    const DWORD nThread = GetCurrentThreadId();
    std::vector<HWND> order;
    {
        std::lock_guard guard(GetCore().lock);
        for (auto it = GetCore().topLevels.rbegin(); it != GetCore().topLevels.rend(); ++it)
            if (const WindowObject* w = FindLocked(*it); w && w->nThreadId == nThread && (w->dwStyle & WS_VISIBLE))
                order.push_back(*it);
    }
    for (HWND h : order)
        RenderTree(h);
    std::lock_guard guard(GetCore().lock);
    const RECT bounds{0, 0, screen.Width(), screen.Height()};
    for (HWND h : order) {
        const WindowObject* w = FindLocked(h);
        // Checked again, since the handlers run by RenderTree may have destroyed or hidden a
        // window in the list.
        if (!w || !w->surface || !(w->dwStyle & WS_VISIBLE))
            continue;
        // ptOrigin is the screen point shown at pixel (0, 0): a window at x 300 with an origin of
        // 100 starts in column 200.
        const int dx = w->rcWindow.left - ptOrigin.x, dy = w->rcWindow.top - ptOrigin.y;
        Region area(RECT{dx, dy, dx + w->surface->Width(), dy + w->surface->Height()});
        if (w->rgnWindow) {
            // The window's region is relative to the window, so a copy is moved and the stored one
            // stays as it is.
            Region rgn = *w->rgnWindow;
            rgn.Offset(dx, dy);
            area = Region::Combine(area, rgn, Region::Op::And);
        }
        // Keeps both rows within their surfaces: with dx -20 the runs start at 0 or later, and the
        // source is read from column 20 on.
        area = area.Intersect(bounds);
        for (const Region::Band& band : area.Bands())
            for (int y = band.top; y < band.bottom; ++y) {
                const std::uint32_t* src = w->surface->Row(y - dy);
                std::uint32_t* dst = screen.Row(y);
                for (const auto& [x0, x1] : band.runs)
                    std::copy(src + (x0 - dx), src + (x1 - dx), dst + x0);
            }
    }
}

// Hashes state instead of comparing pixels. An invalidation alone leaves the value as it was; it
// changes once a drawing is noted or a window moves, appears, goes or changes its place in the
// z-order.
std::uint64_t ScreenRevision()
{
    const DWORD nThread = GetCurrentThreadId();
    std::lock_guard guard(GetCore().lock);
    // FNV-1a over the drawings so far and the visible top-level windows in z-order.
    std::uint64_t h = 1469598103934665603ull;
    const auto mix = [&h](std::uint64_t v) {
        for (int i = 0; i < 8; ++i, v >>= 8)
            h = (h ^ (v & 0xff)) * 1099511628211ull;
    };
    mix(g_nDrawings);
    for (HWND hTop : GetCore().topLevels) {
        const WindowObject* w = FindLocked(hTop);
        if (!w || w->nThreadId != nThread || !(w->dwStyle & WS_VISIBLE))
            continue;
        mix(reinterpret_cast<std::uintptr_t>(hTop));
        mix(reinterpret_cast<std::uintptr_t>(w->surface.get()));
        for (LONG v : {w->rcWindow.left, w->rcWindow.top, w->rcWindow.right, w->rcWindow.bottom})
            mix(static_cast<std::uint64_t>(static_cast<std::int64_t>(v)));
        if (w->rgnWindow) {
            const RECT rc = w->rgnWindow->Bounds();
            for (LONG v : {rc.left, rc.top, rc.right, rc.bottom})
                mix(static_cast<std::uint64_t>(static_cast<std::int64_t>(v)));
            mix(w->rgnWindow->Bands().size());
        }
    }
    return h;
}

// The surface stays the window's own. The lock is gone on return, so the pointer is good only
// while the top-level window keeps that surface.
Surface* GetWindowSurface(HWND hWnd)
{
    std::lock_guard guard(GetCore().lock);
    WindowObject* top = TopLevelOfLocked(FindLocked(hWnd));
    return top ? top->surface.get() : nullptr;
}

} // namespace plat

BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase)
{
    std::lock_guard guard(GetCore().lock);
    WindowObject* w = FindLocked(hWnd);
    if (!w)
        return FALSE;
    InvalidateLocked(*w, lpRect, bErase != FALSE);
    return TRUE;
}

BOOL ValidateRect(HWND hWnd, const RECT* lpRect)
{
    std::lock_guard guard(GetCore().lock);
    WindowObject* w = FindLocked(hWnd);
    if (!w)
        return FALSE;
    ValidateLocked(*w, lpRect);
    return TRUE;
}

// Gives the bounds of the region in client coordinates and validates nothing. The third argument
// is ignored: no erase is sent from here.
BOOL GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL)
{
    std::lock_guard guard(GetCore().lock);
    const WindowObject* w = FindLocked(hWnd);
    if (!w)
        return FALSE;
    if (lpRect)
        *lpRect = w->rcUpdate;
    return !IsRectEmpty(&w->rcUpdate);
}

BOOL UpdateWindow(HWND hWnd)
{
    if (!IsWindow(hWnd))
        return FALSE;
    // Paints the descendants as well, before returning; windows with nothing pending get no
    // message.
    RenderTree(hWnd);
    return TRUE;
}

BOOL RedrawWindow(HWND hWnd, const RECT* lprcUpdate, HRGN hrgnUpdate, UINT flags)
{
    {
        std::lock_guard guard(GetCore().lock);
        WindowObject* w = FindLocked(hWnd);
        if (!w)
            return FALSE;
        // With a region handle the rectangle is ignored and the whole client area is taken.
        const RECT* prc = hrgnUpdate ? nullptr : lprcUpdate;
        if (flags & RDW_INVALIDATE) {
            if (flags & RDW_ALLCHILDREN)
                InvalidateTreeLocked(*w, (flags & RDW_ERASE) != 0);
            InvalidateLocked(*w, prc, (flags & RDW_ERASE) != 0);
        } else if (flags & RDW_VALIDATE) {
            ValidateLocked(*w, prc);
        }
        // Comes after the invalidation, so it also withdraws an erase that was pending before this
        // call.
        if (flags & RDW_NOERASE)
            w->bErase = false;
        if ((flags & RDW_FRAME) && (flags & RDW_INVALIDATE))
            w->bNcDirty = true;
    }
    // Outside the locked block, because painting sends messages. Either flag runs the full paint
    // pass, WM_PAINT included.
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW))
        RenderTree(hWnd);
    return TRUE;
}
