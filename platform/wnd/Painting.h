// Invalidation and composition inside the window layer. Internal.
#pragma once

#include "platform/wnd/WindowObject.h"

namespace plat::detail {

// Adds a client rectangle (NULL: the whole client area) to the window's update region.
void InvalidateLocked(WindowObject& w, const RECT* prcClient, bool bErase);
// Invalidates this window and every descendant entirely.
void InvalidateTreeLocked(WindowObject& w, bool bErase);
// Invalidates what the window covers of its parent (nothing for a top-level window, which
// composes into a surface of its own).
void InvalidateBehindLocked(const WindowObject& w);
// The first window in paint order (a parent before its children) of this thread that is visible
// and has an update region; NULL when nothing waits to be painted.
HWND FindWindowToPaintLocked(DWORD nThreadId);
// Paints one window: WM_ERASEBKGND when the region asks for it, then WM_PAINT. The children it
// paints over are invalidated first, so that they are painted again on top.
void PaintWindow(HWND hWnd);
// A DC was handed out on a window: what the screen shows may change.
void NoteDrawingLocked();
// BeginPaint: hands out the update region's bounds and validates it.
void MarkPaintBegunLocked(WindowObject& w, RECT* prcUpdate);

} // namespace plat::detail
