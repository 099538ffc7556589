#include "platform/wnd/SizeMove.h"

#include "platform/wnd/InputState.h"
#include "platform/wnd/WindowCore.h"

#include <algorithm>

namespace plat::detail {
namespace {

struct Drag {
    HWND hWnd = nullptr;
    int nEdge = 0;       // 0: a move; WMSZ_*: the edge being dragged
    POINT ptStart{0, 0}; // screen
    RECT rcStart{};      // screen
    MINMAXINFO mmi{};
    MouseGrab outerMouse; // the grabs the drag's own replaced, back when it ends
    KeyGrab outerKeys;
};

thread_local Drag t_drag;

void EndSizeMove(bool bCancel);

POINT ParentOffset(HWND hWnd)
{
    // Screen to the coordinates SetWindowPos takes: the parent's client (a top-level: the screen).
    POINT pt{0, 0};
    if (GetWindowLong(hWnd, GWL_STYLE) & WS_CHILD)
        MapWindowPoints(GetParent(hWnd), nullptr, &pt, 1);
    return pt;
}

void Place(const Drag& d, const RECT& rcScreen, UINT nFlags)
{
    const POINT o = ParentOffset(d.hWnd);
    SetWindowPos(d.hWnd, nullptr, rcScreen.left - o.x, rcScreen.top - o.y, rcScreen.right - rcScreen.left,
                 rcScreen.bottom - rcScreen.top, SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
}

// The rectangle of a sizing drag: the dragged edges follow the point, the size stays within the
// tracking limits, and the opposite edges stay where they are.
RECT SizedRect(const Drag& d, int dx, int dy)
{
    RECT rc = d.rcStart;
    const bool bLeft = d.nEdge == WMSZ_LEFT || d.nEdge == WMSZ_TOPLEFT || d.nEdge == WMSZ_BOTTOMLEFT;
    const bool bRight = d.nEdge == WMSZ_RIGHT || d.nEdge == WMSZ_TOPRIGHT || d.nEdge == WMSZ_BOTTOMRIGHT;
    const bool bTop = d.nEdge == WMSZ_TOP || d.nEdge == WMSZ_TOPLEFT || d.nEdge == WMSZ_TOPRIGHT;
    const bool bBottom = d.nEdge == WMSZ_BOTTOM || d.nEdge == WMSZ_BOTTOMLEFT || d.nEdge == WMSZ_BOTTOMRIGHT;
    const int w0 = rc.right - rc.left, h0 = rc.bottom - rc.top;
    auto clampSize = [](int v, LONG lo, LONG hi) { return std::clamp<int>(v, lo, std::max(lo, hi)); };
    if (bLeft)
        rc.left = rc.right - clampSize(w0 - dx, d.mmi.ptMinTrackSize.x, d.mmi.ptMaxTrackSize.x);
    if (bRight)
        rc.right = rc.left + clampSize(w0 + dx, d.mmi.ptMinTrackSize.x, d.mmi.ptMaxTrackSize.x);
    if (bTop)
        rc.top = rc.bottom - clampSize(h0 - dy, d.mmi.ptMinTrackSize.y, d.mmi.ptMaxTrackSize.y);
    if (bBottom)
        rc.bottom = rc.top + clampSize(h0 + dy, d.mmi.ptMinTrackSize.y, d.mmi.ptMaxTrackSize.y);
    return rc;
}

// Mouse input during a drag: a move follows the point, the left button's release ends the drag,
// the right button's press cancels it.
void TrackSizeMove(UINT nMouseMsg, POINT pt)
{
    Drag& d = t_drag;
    if (!d.hWnd)
        return;
    if (!IsWindow(d.hWnd)) {
        EndSizeMove(false);
        return;
    }
    if (nMouseMsg == WM_MOUSEMOVE || nMouseMsg == WM_LBUTTONUP) {
        const int dx = pt.x - d.ptStart.x, dy = pt.y - d.ptStart.y;
        RECT rc = d.rcStart;
        if (d.nEdge == 0) {
            OffsetRect(&rc, dx, dy);
            SendMessage(d.hWnd, WM_MOVING, 0, reinterpret_cast<LPARAM>(&rc));
            if (IsWindow(d.hWnd))
                Place(d, rc, SWP_NOSIZE);
        } else {
            rc = SizedRect(d, dx, dy);
            SendMessage(d.hWnd, WM_SIZING, static_cast<WPARAM>(d.nEdge), reinterpret_cast<LPARAM>(&rc));
            if (IsWindow(d.hWnd))
                Place(d, rc, 0);
        }
    }
    if (nMouseMsg == WM_LBUTTONUP)
        EndSizeMove(false);
    else if (nMouseMsg == WM_RBUTTONDOWN)
        EndSizeMove(true);
}

// Ends the drag; with bCancel the window goes back to where it started.
void EndSizeMove(bool bCancel)
{
    Drag d = std::move(t_drag);
    t_drag = Drag{};
    SetMouseGrab(std::move(d.outerMouse));
    SetKeyGrab(std::move(d.outerKeys));
    if (!IsWindow(d.hWnd))
        return;
    if (bCancel)
        Place(d, d.rcStart, 0);
    if (GetCapture() == d.hWnd)
        ReleaseCapture();
    SendMessage(d.hWnd, WM_EXITSIZEMOVE, 0, 0);
}

} // namespace

MINMAXINFO QueryMinMaxInfo(HWND hWnd)
{
    MINMAXINFO mmi{};
    RECT area = WorkAreaRect();
    int nFrame = 0;
    {
        std::lock_guard guard(GetCore().lock);
        if (const WindowObject* w = FindLocked(hWnd)) {
            const RECT in = FrameInsets(w->dwStyle & ~WS_CAPTION, w->dwExStyle);
            nFrame = (w->dwStyle & WS_CAPTION) == WS_CAPTION ? std::max<LONG>(in.left, GetSystemMetrics(SM_CXDLGFRAME)) : in.left;
            if (const WindowObject* parent = FindLocked(w->hParent))
                area = RECT{0, 0, parent->rcClient.right - parent->rcClient.left, parent->rcClient.bottom - parent->rcClient.top};
        }
    }
    // A maximised window's frame lies just outside the area, so that its client area and caption
    // fill it.
    mmi.ptMaxSize = POINT{area.right - area.left + 2 * nFrame, area.bottom - area.top + 2 * nFrame};
    mmi.ptMaxPosition = POINT{area.left - nFrame, area.top - nFrame};
    mmi.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    mmi.ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXVIRTUALSCREEN) + 2 * nFrame + 12,
                               GetSystemMetrics(SM_CYVIRTUALSCREEN) + 2 * nFrame + 12};
    SendMessage(hWnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    return mmi;
}

void BeginSizeMove(HWND hWnd, int nEdge, LPARAM lParam)
{
    const DWORD dwStyle = static_cast<DWORD>(GetWindowLong(hWnd, GWL_STYLE));
    if (!IsWindow(hWnd) || t_drag.hWnd || (dwStyle & (WS_MAXIMIZE | WS_MINIMIZE)))
        return;
    if (nEdge != 0 && (!(dwStyle & WS_THICKFRAME) || nEdge < WMSZ_LEFT || nEdge > WMSZ_BOTTOMRIGHT))
        return;
    Drag d;
    d.hWnd = hWnd;
    d.nEdge = nEdge;
    if (lParam)
        d.ptStart = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    else
        GetCursorPos(&d.ptStart);
    GetWindowRect(hWnd, &d.rcStart);
    SendMessage(hWnd, WM_ENTERSIZEMOVE, 0, 0);
    d.mmi = QueryMinMaxInfo(hWnd);
    if (!IsWindow(hWnd))
        return;
    t_drag = d;
    SetCapture(hWnd);
    t_drag.outerMouse = SetMouseGrab([](UINT nMsg, POINT pt, UINT) {
        TrackSizeMove(nMsg, pt);
        return true;
    });
    t_drag.outerKeys = SetKeyGrab([](UINT nMsg, WPARAM wParam) {
        if (nMsg == WM_KEYDOWN && wParam == VK_ESCAPE)
            EndSizeMove(true);
        return true; // the keys do nothing else while the window is dragged
    });
}

} // namespace plat::detail
