// Update regions and the paint pass of a window tree.
//
// Every window of a tree draws into the pixels of its top-level window: a parent paints first and
// its children paint over it. So when a parent paints an area, the children in that area are
// invalidated too and paint again after it, which keeps them on top.
#include "platform/wnd/Painting.h"

#include "platform/gdi/GdiApi.h"

#include "platform/base/debug.h"
#include "platform/wnd/Composition.h"
#include "platform/wnd/WindowCore.h"

#include <algorithm>

using namespace plat::detail;

namespace {

RECT ClientBounds(const WindowObject& w)
{
    return RECT{0, 0, w.rcClient.right - w.rcClient.left, w.rcClient.bottom - w.rcClient.top};
}

HWND FindInTreeLocked(const WindowObject& w)
{
    if (!(w.dwStyle & WS_VISIBLE))
        return nullptr;
    if (!IsRectEmpty(&w.rcUpdate) || w.bNcPaint)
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
    PaintWindow(hWnd);
    std::vector<HWND> children;
    {
        std::lock_guard guard(GetCore().lock);
        const WindowObject* w = FindLocked(hWnd);
        if (!w || !(w->dwStyle & WS_VISIBLE))
            return;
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
    if (prcClient && !IntersectRect(&rc, &rc, prcClient))
        return;
    if (IsRectEmpty(&rc))
        return;
    UnionRect(&w.rcUpdate, &w.rcUpdate, &rc);
    w.bErase = w.bErase || bErase;
    if (w.queue)
        WakeQueueLocked(*w.queue);
}

void InvalidateTreeLocked(WindowObject& w, bool bErase)
{
    InvalidateLocked(w, nullptr, bErase);
    MarkFrameDirtyLocked(w);
    for (HWND h : w.children)
        if (WindowObject* c = FindLocked(h))
            InvalidateTreeLocked(*c, bErase);
}

void InvalidateBehindLocked(const WindowObject& w)
{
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
    HDC hdc = ::GetDC(hWnd);
    ::IntersectClipRect(hdc, rcUpdate.left, rcUpdate.top, rcUpdate.right, rcUpdate.bottom);
    SendMessage(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
    ::ReleaseDC(hWnd, hdc);
}

// The frame and scroll bars of a window that has them, each time its tree asks for it.
void PaintNonClientIfWanted(HWND hWnd)
{
    {
        std::lock_guard guard(GetCore().lock);
        WindowObject* w = FindLocked(hWnd);
        if (!w || !w->bNcPaint)
            return;
        w->bNcPaint = false;
        const RECT whole{0, 0, w->rcWindow.right - w->rcWindow.left, w->rcWindow.bottom - w->rcWindow.top};
        if (EqualRect(&whole, &w->rcClient) || !IsVisibleLocked(*w))
            return; // nothing around the client area
    }
    SendMessage(hWnd, WM_NCPAINT, 1, 0);
}

void PaintWindow(HWND hWnd)
{
    PaintNonClientIfWanted(hWnd);
    bool bErase;
    RECT rcErase{};
    {
        std::lock_guard guard(GetCore().lock);
        WindowObject* w = FindLocked(hWnd);
        if (!w || !IsVisibleLocked(*w) || IsRectEmpty(&w->rcUpdate))
            return;
        for (HWND h : w->children) {
            WindowObject* c = FindLocked(h);
            RECT over;
            if (!c || !(c->dwStyle & WS_VISIBLE) || !IntersectRect(&over, &c->rcWindow, &w->rcUpdate))
                continue;
            MarkFrameDirtyLocked(*c); // the parent paints over the child's frame too
            OffsetRect(&over, -(c->rcWindow.left + c->rcClient.left), -(c->rcWindow.top + c->rcClient.top));
            InvalidateLocked(*c, &over, true);
        }
        bErase = w->bErase;
        rcErase = w->rcUpdate;
        w->bErase = false;
        w->bPaintBegun = false;
    }
    if (bErase)
        EraseBackground(hWnd, rcErase);
    SendMessage(hWnd, WM_PAINT, 0, 0);
    std::lock_guard guard(GetCore().lock);
    WindowObject* w = FindLocked(hWnd);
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

void MarkPaintBegunLocked(WindowObject& w, RECT* prcUpdate)
{
    *prcUpdate = w.rcUpdate;
    w.bPaintBegun = true;
    ValidateLocked(w, nullptr);
}

} // namespace plat::detail

namespace plat {

void RenderWindow(HWND hTop) { RenderTree(hTop); }

void ComposeScreen(HWND hBase, Surface& out)
{
    RECT base{0, 0, 0, 0};
    if (!GetWindowRect(hBase, &base))
        return;
    out.Resize(base.right - base.left, base.bottom - base.top);
    std::vector<HWND> order;
    {
        std::lock_guard guard(GetCore().lock);
        const DWORD nThread = GetCurrentThreadId();
        for (HWND h : GetCore().topLevels)
            if (const WindowObject* w = FindLocked(h); w && w->nThreadId == nThread && (w->dwStyle & WS_VISIBLE))
                order.push_back(h);
    }
    // The list runs topmost first; the screen is built from the bottom up.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        RenderTree(*it);
        RECT rc;
        const Surface* s = GetWindowSurface(*it);
        if (!s || !GetWindowRect(*it, &rc))
            continue;
        for (int y = 0; y < s->Height(); ++y) {
            const int oy = rc.top - base.top + y;
            if (oy < 0 || oy >= out.Height())
                continue;
            for (int x = 0; x < s->Width(); ++x) {
                const int ox = rc.left - base.left + x;
                if (ox >= 0 && ox < out.Width())
                    out.Row(oy)[ox] = s->Row(y)[x];
            }
        }
    }
}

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
        const RECT* prc = hrgnUpdate ? nullptr : lprcUpdate;
        if (flags & RDW_INVALIDATE) {
            if (flags & RDW_ALLCHILDREN)
                InvalidateTreeLocked(*w, (flags & RDW_ERASE) != 0);
            InvalidateLocked(*w, prc, (flags & RDW_ERASE) != 0);
        } else if (flags & RDW_VALIDATE) {
            ValidateLocked(*w, prc);
        }
        if (flags & RDW_NOERASE)
            w->bErase = false;
        if ((flags & RDW_FRAME) && (flags & RDW_INVALIDATE))
            MarkFrameDirtyLocked(*w);
    }
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW))
        RenderTree(hWnd);
    return TRUE;
}
