// What the input routing keeps between events besides the cursor (CursorState.h) and the
// keyboard (KeyState.h): grabs that take every mouse or key event of the thread while a press is
// tracked outside the windows' own handling (a window's scroll bar, a caption drag, a caption
// button, an open menu), and whether injected keys bring their own characters. Internal to the
// platform layer.
#pragma once

#include "platform/wnd/winuser.h"

#include <functional>

namespace plat::detail {

// Takes every mouse event of the thread while installed, before the capture: the message
// (WM_MOUSEMOVE, WM_LBUTTONUP, ...), the point in screen coordinates and the key flags; answers
// whether it took the event. The grab may remove itself while it runs. Answers the grab it
// replaced.
using MouseGrab = std::function<bool(UINT nMsg, POINT ptScreen, UINT nFlags)>;
MouseGrab SetMouseGrab(MouseGrab grab);

// Takes every key event of the thread while installed (WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN or
// WM_SYSKEYUP with the virtual key, or WM_CHAR with the character); answers whether it took it.
// Answers the grab it replaced.
using KeyGrab = std::function<bool(UINT nMsg, WPARAM wParam)>;
KeyGrab SetKeyGrab(KeyGrab grab);

// True while key input that brings its own characters is routed; TranslateMessage then makes
// none, so that no character is typed twice.
bool InjectingKeys();

// Queues an input event of the calling thread; the retrieval that reaches it, after the sent and
// posted messages ahead of it, runs `deliver`.
void QueueInput(std::function<void()> deliver);
// Takes what comes before paints and timers: serves the sends waiting, then answers the first
// posted message, or delivers the first input event and answers WM_NULL. False when neither is
// there.
bool RetrieveUpToInput(MSG* pMsg);
// Queues a mouse move at the cursor, unless one is waiting already: a change of the capture is
// followed by one, so that the window under the cursor sets its mode and cursor again.
void QueueMoveAtCursor();

} // namespace plat::detail
