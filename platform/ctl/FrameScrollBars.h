// The windows' own scroll bars in their frames (WS_HSCROLL, WS_VSCROLL): where they lie, how
// the default window procedure paints them inside WM_NCPAINT, hits them for WM_NCHITTEST and
// tracks a press on them. Internal to the platform layer.
#pragma once

#include "platform/wnd/winuser.h"

namespace plat::ctl {

// Where a window's own bars lie, in window coordinates (empty when the window has none).
struct WindowBarRects {
    RECT rcVert{0, 0, 0, 0};
    RECT rcHorz{0, 0, 0, 0};
    RECT rcSizeBox{0, 0, 0, 0}; // the corner between both bars
};
WindowBarRects WindowScrollBarRects(HWND hWnd);

// Paints the window's bars and the corner between them on a DC of the whole window.
void PaintWindowScrollBars(HWND hWnd, HDC hdc);
// HTVSCROLL or HTHSCROLL when the screen point lies on one of the window's bars, else HTNOWHERE.
LRESULT HitTestScrollBars(HWND hWnd, POINT ptScreen);
// Starts tracking a press on one of the window's own bars (nHit HTVSCROLL or HTHSCROLL); the
// mouse goes to the bar until the button is released.
bool BeginWindowScrollTracking(HWND hWnd, UINT nHit, POINT ptScreen);
// Redraws the window's frame, where its bars are, without touching its client area.
void RedrawFrame(HWND hWnd);

} // namespace plat::ctl
