// What the input routing knows between events: where the mouse is, which keys are held, which
// window asked to hear of the mouse leaving it, and a grab that takes every mouse event while a
// press is tracked outside a window's client area. Internal to the platform layer.
#pragma once

#include "platform/wnd/winuser.h"

#include <functional>

namespace plat::detail {

// Takes every mouse event of the thread while installed: the message (WM_MOUSEMOVE,
// WM_LBUTTONUP, ...), the point in screen coordinates and the key flags; answers whether it took
// the event. The grab may remove itself while it runs.
using MouseGrab = std::function<bool(UINT nMsg, POINT ptScreen, UINT nFlags)>;
void SetMouseGrab(MouseGrab grab);

// Takes every key event of the thread while installed (WM_KEYDOWN or WM_KEYUP with the virtual
// key, or WM_CHAR with the character); answers whether it took it. A menu that is open uses it.
using KeyGrab = std::function<bool(UINT nMsg, WPARAM wParam)>;
void SetKeyGrab(KeyGrab grab);

// The last mouse position the input routing saw, in screen coordinates.
POINT LastCursorPos();
// Whether the key is held, as far as the key input seen tells.
bool IsKeyHeld(UINT nVirtualKey);
// True while key input that brings its own characters is routed; TranslateMessage then makes
// none, so that no character is typed twice.
bool InjectingKeys();

} // namespace plat::detail
