// Where a window's drawing lands: its top-level window's surface, offset and clipped.
#include "platform/wnd/PaintTarget.h"

#include "platform/wnd/Painting.h"
#include "platform/wnd/WindowCore.h"

using namespace plat::detail;
using plat::Region;

namespace {

// A window's rectangle (with its region) in surface coordinates, given its window origin there.
Region WindowAreaLocked(const WindowObject& w, POINT win)
{
    Region area(RECT{win.x, win.y, win.x + (w.rcWindow.right - w.rcWindow.left), win.y + (w.rcWindow.bottom - w.rcWindow.top)});
    // The region is copied before it is shifted, so the window's own one stays relative to its
    // corner.
    if (w.rgnWindow) {
        Region rgn = *w.rgnWindow;
        rgn.Offset(win.x, win.y);
        area = Region::Combine(area, rgn, Region::Op::And);
    }
    return area;
}

// Turns a screen origin into a surface one: with the top-level window at (100, 50), a child at
// (130, 90) lies at (30, 40).
POINT SurfaceOriginLocked(const WindowObject& w, POINT topOrigin)
{
    POINT win = WindowOriginLocked(w);
    win.x -= topOrigin.x;
    win.y -= topOrigin.y;
    return win;
}

// Takes away the visible siblings above w (those before it in its parent's list).
void ExcludeSiblingsAboveLocked(const WindowObject& w, POINT topOrigin, Region& rgn)
{
    // A window without a parent has no sibling list to walk here.
    const WindowObject* parent = FindLocked(w.hParent);
    if (!parent)
        return;
    for (HWND h : parent->children) {
        if (h == w.hWnd)
            break;
        const WindowObject* s = FindLocked(h);
        if (s && (s->dwStyle & WS_VISIBLE))
            rgn = Region::Combine(rgn, WindowAreaLocked(*s, SurfaceOriginLocked(*s, topOrigin)), Region::Op::Diff);
    }
}

// The caller holds the core lock. The clip starts as the requested rectangle and each later step
// can only shrink it. Without a top-level surface the answer is false and *pTarget is untouched.
bool TargetLocked(WindowObject& w, plat::PaintArea area, plat::PaintTarget* pTarget)
{
    WindowObject* top = TopLevelOfLocked(&w);
    if (!top || !top->surface)
        return false;
    const POINT topOrigin = WindowOriginLocked(*top);
    const POINT win = SurfaceOriginLocked(w, topOrigin);
    RECT rc;
    if (area == plat::PaintArea::Client) {
        rc = RECT{win.x + w.rcClient.left, win.y + w.rcClient.top, win.x + w.rcClient.right, win.y + w.rcClient.bottom};
        pTarget->ptOrigin = POINT{rc.left, rc.top};
    } else {
        rc = RECT{win.x, win.y, win.x + (w.rcWindow.right - w.rcWindow.left), win.y + (w.rcWindow.bottom - w.rcWindow.top)};
        pTarget->ptOrigin = win;
    }
    const RECT surface{0, 0, top->surface->Width(), top->surface->Height()};
    // With no overlap IntersectRect empties rc, and the clip starts out empty.
    IntersectRect(&rc, &rc, &surface);
    Region rgn(rc);
    if (w.rgnWindow)
        rgn = Region::Combine(rgn, WindowAreaLocked(w, win), Region::Op::And);
    if (w.dwStyle & WS_CLIPSIBLINGS)
        ExcludeSiblingsAboveLocked(w, topOrigin, rgn);
    // Walks up through the top-level window itself, since any ancestor may cut off part of w, and
    // stops early once nothing is left.
    for (WindowObject* p = FindLocked(w.hParent); p && !rgn.Empty(); p = FindLocked(p->hParent)) {
        POINT origin = ClientOriginLocked(*p);
        origin.x -= topOrigin.x;
        origin.y -= topOrigin.y;
        const RECT client{origin.x, origin.y, origin.x + (p->rcClient.right - p->rcClient.left),
                          origin.y + (p->rcClient.bottom - p->rcClient.top)};
        rgn = rgn.Intersect(client);
        if (p->rgnWindow)
            rgn = Region::Combine(rgn, WindowAreaLocked(*p, SurfaceOriginLocked(*p, topOrigin)), Region::Op::And);
        // A window that covers an ancestor covers w too; here the ancestor's own style decides
        // whether it is cut out.
        if (p->dwStyle & WS_CLIPSIBLINGS)
            ExcludeSiblingsAboveLocked(*p, topOrigin, rgn);
    }
    if (w.dwStyle & WS_CLIPCHILDREN)
        for (HWND h : w.children)
            if (const WindowObject* c = FindLocked(h); c && (c->dwStyle & WS_VISIBLE))
                rgn = Region::Combine(rgn, WindowAreaLocked(*c, SurfaceOriginLocked(*c, topOrigin)), Region::Op::Diff);
    // A hidden window still gets a valid target, with an empty clip, so drawing into it succeeds
    // without showing.
    if (!IsVisibleLocked(w))
        rgn = Region();
    // Noted when the target is handed out, even with an empty clip, because the drawing that
    // follows does not pass through here.
    NoteDrawingLocked();
    pTarget->pSurface = top->surface.get();
    pTarget->rgnClip = std::move(rgn);
    pTarget->rcClip = pTarget->rgnClip.Bounds();
    return true;
}

} // namespace

namespace plat {

BOOL GetPaintTarget(HWND hWnd, PaintArea area, PaintTarget* pTarget)
{
    if (!pTarget)
        return FALSE;
    std::lock_guard guard(GetCore().lock);
    WindowObject* w = FindLocked(hWnd);
    return w && TargetLocked(*w, area, pTarget) ? TRUE : FALSE;
}

BOOL BeginWindowPaint(HWND hWnd, PaintTarget* pTarget, RECT* prcUpdate)
{
    if (!pTarget || !prcUpdate)
        return FALSE;
    std::lock_guard guard(GetCore().lock);
    WindowObject* w = FindLocked(hWnd);
    if (!w || !TargetLocked(*w, PaintArea::Client, pTarget))
        return FALSE;
    // Comes after TargetLocked has succeeded, so a failure there leaves the update region pending
    // for a later paint.
    MarkPaintBegunLocked(*w, prcUpdate);
    // A copy is shifted because *prcUpdate must stay in client coordinates. An update of (10, 10,
    // 20, 20) with the origin at (4, 24) clips to (14, 34, 24, 44).
    RECT update = *prcUpdate;
    OffsetRect(&update, pTarget->ptOrigin.x, pTarget->ptOrigin.y);
    pTarget->rgnClip = pTarget->rgnClip.Intersect(update);
    pTarget->rcClip = pTarget->rgnClip.Bounds();
    return TRUE;
}

// Nothing is left to undo, as BeginWindowPaint has already validated the update region.
void EndWindowPaint(HWND) {}

} // namespace plat
