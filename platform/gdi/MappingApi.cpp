// Mapping modes and the window and viewport extents.
#include "platform/base/debug.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiApi.h"

#include <cstdlib>

using namespace plat;

namespace {

// The modes in which SetExtent accepts new extents.
bool Extensible(const DeviceContext& dc)
{
    return dc.attr.nMapMode == MM_ISOTROPIC || dc.attr.nMapMode == MM_ANISOTROPIC;
}

// One scale for both directions: the viewport extent of the direction with the larger scale
// shrinks to the other's, keeping its sign.
void MakeIsotropic(DcAttributes& a)
{
    // Products of two 32-bit extents need 64 bits.
    const long long wx = a.szWindowExt.cx, wy = a.szWindowExt.cy;
    const long long vx = a.szViewportExt.cx, vy = a.szViewportExt.cy;
    // |vx / wx| against |vy / wy|, without division.
    const long long sx = std::llabs(vx * wy), sy = std::llabs(vy * wx);
    if (sx > sy) {
        // Window 200 x 100 and viewport 300 x 100 give sx = 30000 and sy = 20000, so cx becomes
        // 100 * 200 / 100 = 200. The divisor is not zero, since sx > sy implies wy != 0.
        const long long n = std::llabs(vy) * std::llabs(wx) / std::llabs(wy);
        a.szViewportExt.cx = static_cast<LONG>(vx < 0 ? -n : n);
    } else if (sy > sx) {
        // The same for the other direction; here sy > sx implies wx != 0.
        const long long n = std::llabs(vx) * std::llabs(wy) / std::llabs(wx);
        a.szViewportExt.cy = static_cast<LONG>(vy < 0 ? -n : n);
    }
}

// Shared by the window and viewport setters; member picks the extent to change.
BOOL SetExtent(HDC hdc, SIZE DcAttributes::*member, int x, int y, LPSIZE prev)
{
    DcRef dc(hdc);
    if (!dc)
        return FALSE;
    // Written before the checks below, so prev is filled even when the mode or a zero extent makes
    // the call fail.
    if (prev)
        *prev = dc->attr.*member;
    if (!Extensible(*dc))
        return FALSE;
    if (x == 0 || y == 0)
        return FALSE;
    dc->attr.*member = SIZE{x, y};
    // Either setter may shrink the viewport, so the extent read back can be smaller than the one
    // passed in.
    if (dc->attr.nMapMode == MM_ISOTROPIC)
        MakeIsotropic(dc->attr);
    return TRUE;
}

BOOL GetExtent(HDC hdc, SIZE DcAttributes::*member, LPSIZE size)
{
    DcRef dc(hdc);
    if (!dc || !size)
        return FALSE;
    *size = dc->attr.*member;
    return TRUE;
}

} // namespace

int SetMapMode(HDC hdc, int mode)
{
    DcRef dc(hdc);
    if (!dc)
        return 0;
    // A refused mode leaves the DC unchanged.
    if (mode != MM_TEXT && mode != MM_ISOTROPIC && mode != MM_ANISOTROPIC) {
        TRACE(L"SetMapMode: mapping mode %d is not supported\n", mode);
        return 0;
    }
    const int previous = dc->attr.nMapMode;
    dc->attr.nMapMode = mode;
    // MM_TEXT resets both extents to one to one, MM_ISOTROPIC evens out the scales of the current
    // ones, and MM_ANISOTROPIC keeps them. The origins are not touched.
    if (mode == MM_TEXT) {
        dc->attr.szWindowExt = SIZE{1, 1};
        dc->attr.szViewportExt = SIZE{1, 1};
    } else if (mode == MM_ISOTROPIC) {
        MakeIsotropic(dc->attr);
    }
    return previous;
}

int GetMapMode(HDC hdc)
{
    DcRef dc(hdc);
    // 0 is no mapping mode, so it can stand for a bad handle.
    return dc ? dc->attr.nMapMode : 0;
}

BOOL SetWindowExtEx(HDC hdc, int x, int y, LPSIZE prev) { return SetExtent(hdc, &DcAttributes::szWindowExt, x, y, prev); }
BOOL SetViewportExtEx(HDC hdc, int x, int y, LPSIZE prev) { return SetExtent(hdc, &DcAttributes::szViewportExt, x, y, prev); }
BOOL GetWindowExtEx(HDC hdc, LPSIZE size) { return GetExtent(hdc, &DcAttributes::szWindowExt, size); }
BOOL GetViewportExtEx(HDC hdc, LPSIZE size) { return GetExtent(hdc, &DcAttributes::szViewportExt, size); }

BOOL OffsetWindowOrgEx(HDC hdc, int dx, int dy, LPPOINT prev)
{
    DcRef dc(hdc);
    if (!dc)
        return FALSE;
    // The origin before the move; unlike the extents, it can be changed in any mode.
    if (prev)
        *prev = dc->attr.ptWindowOrg;
    dc->attr.ptWindowOrg.x += dx;
    dc->attr.ptWindowOrg.y += dy;
    return TRUE;
}
