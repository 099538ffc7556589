// The non-client area of a window: its frame, caption and caption buttons, edges and its own
// scroll bars, how the mouse hits them and how the default window procedure paints them.
// Internal to the window layer.
#pragma once

#include "platform/wnd/winuser.h"

namespace plat::detail {

// Where the parts of a window's frame lie, in coordinates relative to its window's top-left
// corner. Empty rectangles for parts the window does not have.
struct FrameParts {
    int nFrame = 0;          // the outer frame's width: thick, dialog or thin border
    int nEdge = 0;           // the client edge inside it (WS_EX_CLIENTEDGE)
    int nStaticEdge = 0;     // the static edge inside that (WS_EX_STATICEDGE)
    bool bThick = false;     // a sizing frame
    RECT rcCaption{};        // the caption bar, buttons and icon included
    RECT rcIcon{};           // the system-menu icon at the caption's left
    RECT rcMin{}, rcMax{}, rcClose{};
    bool bMinEnabled = false;
    bool bMaxEnabled = false;
};

FrameParts FramePartsOf(DWORD dwStyle, DWORD dwExStyle, int nWidth, int nHeight);

// DefWindowProc's answers.
LRESULT NcHitTest(HWND hWnd, POINT ptScreen);
void NcPaint(HWND hWnd);
// A press of the left button on a non-client part: a caption drag or a border drag starts moving
// or sizing; a caption button is pressed until the button comes up.
void NcLButtonDown(HWND hWnd, int nHit, LPARAM lParam);
void NcLButtonDblClk(HWND hWnd, int nHit, LPARAM lParam);
// The cursor DefWindowProc sets for a hit code (HTCLIENT: the class cursor of hWnd); NULL when it
// leaves the cursor alone.
HCURSOR CursorForHit(HWND hWnd, int nHit);

} // namespace plat::detail
