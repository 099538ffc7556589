// Device contexts of windows, over the window layer's paint targets.
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiApi.h"
#include "platform/wnd/PaintTarget.h"

#include <cstring>

using namespace plat;

namespace {

// Without a window the DC is an Info one. Without a target, or with one that has no surface, a DC
// is still made and added, only with surface, origin and visible region left as constructed.
HDC MakeWindowDc(HWND hWnd, const PaintTarget* target)
{
    auto dc = std::make_unique<DeviceContext>(hWnd ? DcKind::Window : DcKind::Info);
    dc->hWnd = hWnd;
    if (target && target->pSurface) {
        dc->pSurface = target->pSurface;
        dc->ptSurfaceOrigin = target->ptOrigin;
        // The clip is cut to the surface: with one of 100 by 50, nothing outside that rectangle
        // stays visible, whatever rgnClip holds.
        const RECT bounds{0, 0, target->pSurface->Width(), target->pSurface->Height()};
        dc->visible = target->rgnClip.Intersect(bounds);
    }
    return AddDc(std::move(dc));
}

HDC TargetDc(HWND hWnd, PaintArea area)
{
    if (!hWnd)
        return MakeWindowDc(nullptr, nullptr);
    PaintTarget target;
    const bool shows = GetPaintTarget(hWnd, area, &target) != FALSE;
    return MakeWindowDc(hWnd, shows ? &target : nullptr);
}

} // namespace

HDC GetDC(HWND hWnd) { return TargetDc(hWnd, PaintArea::Client); }

HDC GetWindowDC(HWND hWnd) { return TargetDc(hWnd, PaintArea::Window); }

int ReleaseDC(HWND, HDC hdc) { return DeleteDC(hdc) ? 1 : 0; }

HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT ps)
{
    if (!ps)
        return nullptr;
    std::memset(ps, 0, sizeof *ps);
    PaintTarget target;
    RECT update{0, 0, 0, 0};
    const bool painting = hWnd && BeginWindowPaint(hWnd, &target, &update);
    ps->hdc = MakeWindowDc(hWnd, painting ? &target : nullptr);
    ps->fErase = painting ? TRUE : FALSE;
    ps->rcPaint = update;
    // The DC itself remembers whether a window paint was begun, as EndPaint has only the handle in
    // ps to go by.
    if (DeviceContext* dc = FindDc(ps->hdc))
        dc->bInPaint = painting;
    return ps->hdc;
}

BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* ps)
{
    if (!ps || !ps->hdc)
        return FALSE;
    bool painting = false;
    // Read the flag before DeleteDC takes the DC away; EndWindowPaint then runs only where
    // BeginWindowPaint had succeeded.
    if (DeviceContext* dc = FindDc(ps->hdc))
        painting = dc->bInPaint;
    DeleteDC(ps->hdc);
    if (painting)
        EndWindowPaint(hWnd);
    return TRUE;
}
