// Moving and sizing a window with the mouse (SC_MOVE, SC_SIZE), and what maximising and sizing
// may reach (WM_GETMINMAXINFO). Internal to the window layer.
//
// On Windows both commands run a loop of their own until the button comes up. Here input arrives
// from outside, one event at a time, so the drag is a state of the thread: while it lasts, the
// input routing's grabs take the thread's mouse and keys, the mouse moves or sizes the window
// instead of reaching any window, the left button's release ends the drag and Esc or a press of
// the right button puts the window back.
#pragma once

#include "platform/wnd/winuser.h"

namespace plat::detail {

// Starts a move (nEdge 0) or a sizing drag on an edge (WMSZ_*) from a screen point (lParam; 0: the
// cursor position). Ignored for maximised or minimised windows, and for sizing without a sizing
// frame.
void BeginSizeMove(HWND hWnd, int nEdge, LPARAM lParam);

// The window's MINMAXINFO: the defaults for its frame and the work area (a child's: its parent's
// client area), then whatever its WM_GETMINMAXINFO handler changed.
MINMAXINFO QueryMinMaxInfo(HWND hWnd);

} // namespace plat::detail
