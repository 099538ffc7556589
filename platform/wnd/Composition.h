// Composition of a window tree into its top-level window's pixels, for the host's presenter and
// for tests.
#pragma once

#include "platform/wnd/winuser.h"

namespace plat {

class Surface;

// Paints every visible window of the tree that needs it: WM_ERASEBKGND then WM_PAINT, a parent
// before its children and siblings from the bottom of the z-order up, each clipped to its
// rectangle and its ancestors' client areas. Runs on the tree's thread (sends across threads).
void RenderWindow(HWND hTop);
// The pixels of the top-level window of hWnd (its whole window rectangle); NULL for a stale
// handle. Valid while that window exists and keeps its size.
Surface* GetWindowSurface(HWND hWnd);
// What the screen shows: renders every visible top-level window of the calling thread, then
// copies them from the bottom of the z-order up into `screen`, whose pixel (0, 0) is the screen
// point ptOrigin, each window at its screen position and inside its window region. Pixels no
// window covers keep what they had.
void ComposeScreen(Surface& screen, POINT ptOrigin);

} // namespace plat
