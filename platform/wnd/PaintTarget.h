// Where drawing into a window lands: the window layer answers, the drawing layer draws.
//
// A window draws into the pixel buffer of its top-level window. The target names that buffer,
// where the window's client (or whole-window) origin lies in it, and the clip in buffer
// coordinates: the window's area intersected with every ancestor's client area and with the
// window regions of the window and its ancestors; less its visible children when it has
// WS_CLIPCHILDREN, and less the siblings above it (and above each ancestor) that have
// WS_CLIPSIBLINGS set on the lower window.
#pragma once

#include "platform/base/wintypes.h"
#include "platform/gdi/Region.h"

namespace plat {

class Surface;

struct PaintTarget {
    Surface* pSurface = nullptr; // owned by the top-level window; valid while it exists
    POINT ptOrigin{0, 0};        // client (or window) point (0, 0) in surface coordinates
    Region rgnClip;              // surface coordinates; empty when nothing of the window shows
    RECT rcClip{0, 0, 0, 0};     // the bounds of rgnClip
};

enum class PaintArea {
    Client, // the client area (GetDC, BeginPaint)
    Window, // the whole window including its frame (GetWindowDC)
};

// Target for drawing into hWnd; FALSE for a stale handle.
BOOL GetPaintTarget(HWND hWnd, PaintArea area, PaintTarget* pTarget);

// BeginPaint's half in the window layer: the target clipped to the update region, whose bounds
// are stored in *prcUpdate (client coordinates); the update region is validated. FALSE for a
// stale handle.
BOOL BeginWindowPaint(HWND hWnd, PaintTarget* pTarget, RECT* prcUpdate);
void EndWindowPaint(HWND hWnd);

} // namespace plat
