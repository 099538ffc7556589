// Hooks on the thread's input, as a keyboard-fairy library installs one: they see each event when
// it is delivered, after the platform's own grabs (an open menu, a window moved with the mouse)
// and before the window it is for.
#pragma once

#include "platform/wnd/winuser.h"

#include <functional>

namespace plat {

// Sees WM_KEYDOWN / WM_KEYUP (wParam the virtual key) and WM_CHAR (wParam the character) before
// the focus window; answering true takes the event. A press taken with its character hands the
// character to the hook as WM_CHAR next, never to the window. An empty function removes it.
using KeyboardHook = std::function<bool(UINT nMsg, WPARAM wParam)>;
void SetKeyboardHook(KeyboardHook hook);

// Sees each mouse button press (WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN) at its screen
// point before it is routed; it cannot take it.
using MousePressHook = std::function<void(UINT nMsg, POINT ptScreen)>;
void SetMousePressHook(MousePressHook hook);

} // namespace plat
