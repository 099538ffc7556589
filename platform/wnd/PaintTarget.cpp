// Where a window's drawing lands: its top-level window's surface, offset and clipped.
#include "platform/wnd/PaintTarget.h"

#include "platform/wnd/Painting.h"
#include "platform/wnd/WindowCore.h"

using namespace plat::detail;

namespace {

bool TargetLocked(WindowObject& w, plat::PaintArea area, plat::PaintTarget* pTarget)
{
    WindowObject* top = TopLevelOfLocked(&w);
    if (!top || !top->surface)
        return false;
    const POINT topOrigin = WindowOriginLocked(*top);
    POINT win = WindowOriginLocked(w);
    win.x -= topOrigin.x;
    win.y -= topOrigin.y;
    RECT rc;
    if (area == plat::PaintArea::Client) {
        rc = RECT{win.x + w.rcClient.left, win.y + w.rcClient.top, win.x + w.rcClient.right, win.y + w.rcClient.bottom};
        pTarget->ptOrigin = POINT{rc.left, rc.top};
    } else {
        rc = RECT{win.x, win.y, win.x + (w.rcWindow.right - w.rcWindow.left), win.y + (w.rcWindow.bottom - w.rcWindow.top)};
        pTarget->ptOrigin = win;
    }
    const RECT surface{0, 0, top->surface->Width(), top->surface->Height()};
    IntersectRect(&rc, &rc, &surface);
    for (WindowObject* p = FindLocked(w.hParent); p && !IsRectEmpty(&rc); p = FindLocked(p->hParent)) {
        POINT origin = ClientOriginLocked(*p);
        origin.x -= topOrigin.x;
        origin.y -= topOrigin.y;
        const RECT client{origin.x, origin.y, origin.x + (p->rcClient.right - p->rcClient.left),
                          origin.y + (p->rcClient.bottom - p->rcClient.top)};
        IntersectRect(&rc, &rc, &client);
    }
    if (!IsVisibleLocked(w))
        rc = RECT{0, 0, 0, 0};
    pTarget->pSurface = top->surface.get();
    pTarget->rcClip = rc;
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
    MarkPaintBegunLocked(*w, prcUpdate);
    RECT update = *prcUpdate;
    OffsetRect(&update, pTarget->ptOrigin.x, pTarget->ptOrigin.y);
    IntersectRect(&pTarget->rcClip, &pTarget->rcClip, &update);
    return TRUE;
}

void EndWindowPaint(HWND) {}

} // namespace plat
