// Mouse and keyboard input arriving from outside the window tree (the host's presenter, scripted
// tours, tests): turned into the messages a window would get from the system, handled at once as
// the message loop would handle them (the PreTranslateMessage walk, so dialogs navigate and tool
// tips see the mouse, then the window). A point on a window's frame or scroll bars becomes the
// non-client message of its WM_NCHITTEST answer; windows that answer HTTRANSPARENT (statics
// without SS_NOTIFY, group boxes, tool tips) let the mouse through. Windows that asked with
// TrackMouseEvent get WM_MOUSELEAVE (posted) once the mouse is over another window.
#pragma once

#include "platform/wnd/winuser.h"

namespace plat {

enum class MouseButton { None, Left, Right, Middle };
enum class MouseAction { Move, Down, Up, DoubleClick, Wheel };

// A mouse event at a point in the client coordinates of the top-level window hTop. The message
// goes to the window holding the capture, else to the deepest visible, enabled window under the
// point, with the point in that window's client coordinates; a double click becomes a second
// button-down for windows whose class does not take double clicks. nWheelDelta is in WHEEL_DELTA
// units (120 per notch) and goes to the window with the focus, or the one under the point.
// Modifier keys: nKeyFlags of MK_SHIFT and MK_CONTROL. Answers the window the event went to.
HWND SendMouseInput(HWND hTop, MouseAction action, MouseButton button, POINT ptClient, UINT nKeyFlags = 0,
                    int nWheelDelta = 0);
// A mouse event at a point of the screen: it goes to the topmost visible window of the calling
// thread under the point (pop-ups, dialogs and menus over the main window), or to the window
// holding the capture, as SendMouseInput routes it; a window disabled by a modal dialog takes
// none. Answers the window the event went to.
HWND SendScreenMouseInput(MouseAction action, MouseButton button, POINT ptScreen, UINT nKeyFlags = 0,
                          int nWheelDelta = 0);
// A key press or release (WM_KEYDOWN / WM_KEYUP with the virtual key) and, for a press with a
// character, WM_CHAR; to the focus window, else hTop. A character without a key (nVirtualKey 0)
// is WM_CHAR alone, as text from an input method arrives. Answers the window it went to.
HWND SendKeyInput(HWND hTop, UINT nVirtualKey, bool bDown, wchar_t chText = 0);

} // namespace plat
