// Moving and sizing a window with the mouse (SC_MOVE, SC_SIZE), and what maximising and sizing
// may reach (WM_GETMINMAXINFO). Internal to the window layer.
//
// On Windows both commands run a loop of their own until the button comes up. Here input arrives
// from outside, one event at a time, so the drag is a state of the thread: while it lasts, the
// mouse input the thread receives moves or sizes the window instead of reaching any window, the
// left button's release ends it and Esc puts the window back.
#pragma once

#include "platform/wnd/winuser.h"

namespace plat::detail {

// Starts a move (nEdge 0) or a sizing drag on an edge (WMSZ_*) from a screen point (lParam; 0: the
// cursor position). Ignored for maximised or minimised windows, and for sizing without a sizing
// frame.
void BeginSizeMove(HWND hWnd, int nEdge, LPARAM lParam);
bool InSizeMove();
// Mouse input during a drag: a move follows the point, the left button's release ends the drag.
void TrackSizeMove(UINT nMouseMsg, POINT ptScreen);
// Ends the drag; with bCancel the window goes back to where it started.
void EndSizeMove(bool bCancel);

// The window's MINMAXINFO: the defaults for its frame and the work area (a child's: its parent's
// client area), then whatever its WM_GETMINMAXINFO handler changed.
MINMAXINFO QueryMinMaxInfo(HWND hWnd);

} // namespace plat::detail
