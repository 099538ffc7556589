// ScrollWindow and ScrollWindowEx: the client area's pixels move, the strips they uncover are
// invalidated, a pending update region moves along, and without a scroll rectangle the children
// move too.
#include "platform/gdi/GdiApi.h"
#include "platform/wnd/winuser.h"

#include <algorithm>
#include <vector>

namespace {

// The parts of `area` that `moved` does not cover (at most two strips, since both are the same
// size and only shifted).
std::vector<RECT> Uncovered(const RECT& area, int dx, int dy)
{
    std::vector<RECT> strips;
    if (dx > 0)
        strips.push_back(RECT{area.left, area.top, std::min<LONG>(area.right, area.left + dx), area.bottom});
    else if (dx < 0)
        strips.push_back(RECT{std::max<LONG>(area.left, area.right + dx), area.top, area.right, area.bottom});
    if (dy > 0)
        strips.push_back(RECT{area.left, area.top, area.right, std::min<LONG>(area.bottom, area.top + dy)});
    else if (dy < 0)
        strips.push_back(RECT{area.left, std::max<LONG>(area.top, area.bottom + dy), area.right, area.bottom});
    return strips;
}

int Scroll(HWND hWnd, int dx, int dy, const RECT* prcScroll, const RECT* prcClip, bool bChildren, bool bInvalidate,
           bool bErase, LPRECT prcUpdate)
{
    RECT client;
    if (!GetClientRect(hWnd, &client))
        return ERROR;
    RECT area = client;
    if (prcScroll && !IntersectRect(&area, &area, prcScroll))
        area = RECT{0, 0, 0, 0};
    RECT clip = client;
    if (prcClip && !IntersectRect(&clip, &clip, prcClip))
        clip = RECT{0, 0, 0, 0};
    RECT target = area;
    IntersectRect(&target, &area, &clip);
    const int w = area.right - area.left, h = area.bottom - area.top;
    if (w > 0 && h > 0 && IsWindowVisible(hWnd)) {
        // Through a copy, since source and destination overlap.
        const HDC hdc = GetDC(hWnd);
        const HDC mem = CreateCompatibleDC(hdc);
        const HBITMAP bmp = CreateCompatibleBitmap(hdc, w, h);
        const HGDIOBJ old = SelectObject(mem, bmp);
        BitBlt(mem, 0, 0, w, h, hdc, area.left, area.top, SRCCOPY);
        IntersectClipRect(hdc, target.left, target.top, target.right, target.bottom);
        BitBlt(hdc, area.left + dx, area.top + dy, w, h, mem, 0, 0, SRCCOPY);
        SelectObject(mem, old);
        DeleteObject(bmp);
        DeleteDC(mem);
        ReleaseDC(hWnd, hdc);
    }
    // What was waiting to be painted moves with the pixels.
    RECT pending;
    if (GetUpdateRect(hWnd, &pending, FALSE)) {
        ValidateRect(hWnd, nullptr);
        OffsetRect(&pending, dx, dy);
        InvalidateRect(hWnd, &pending, bErase);
    }
    RECT bounds{0, 0, 0, 0};
    for (RECT strip : Uncovered(area, dx, dy)) {
        if (!IntersectRect(&strip, &strip, &clip))
            continue;
        UnionRect(&bounds, &bounds, &strip);
        if (bInvalidate)
            InvalidateRect(hWnd, &strip, bErase);
    }
    if (bChildren) {
        for (HWND h = GetWindow(hWnd, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
            RECT rc;
            GetWindowRect(h, &rc);
            MapWindowPoints(nullptr, hWnd, reinterpret_cast<LPPOINT>(&rc), 2);
            SetWindowPos(h, nullptr, rc.left + dx, rc.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
        }
    }
    if (prcUpdate)
        *prcUpdate = bounds;
    return IsRectEmpty(&bounds) ? NULLREGION : SIMPLEREGION;
}

} // namespace

BOOL ScrollWindow(HWND hWnd, int dx, int dy, const RECT* lprcScroll, const RECT* lprcClip)
{
    return Scroll(hWnd, dx, dy, lprcScroll, lprcClip, lprcScroll == nullptr, true, true, nullptr) != ERROR;
}

int ScrollWindowEx(HWND hWnd, int dx, int dy, const RECT* prcScroll, const RECT* prcClip, HRGN, LPRECT prcUpdate,
                   UINT flags)
{
    return Scroll(hWnd, dx, dy, prcScroll, prcClip, (flags & SW_SCROLLCHILDREN) != 0, (flags & SW_INVALIDATE) != 0,
                  (flags & SW_ERASE) != 0, prcUpdate);
}
