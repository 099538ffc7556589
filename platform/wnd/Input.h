// Mouse and keyboard input arriving from outside the window tree (the host's presenter, scripted
// tours, tests): turned into the messages a window would get from the system, handled as the
// message loop would handle them (the PreTranslateMessage walk, so dialogs navigate and tool tips
// see the mouse, then the window). Input takes its turn in the thread's queue as on Windows: after
// the sent and posted messages ahead of it, before paints and timers. The Send... calls queue an
// event and run the queue up to it, so that it has been handled when they return; the Post...
// calls only queue it, for the message loop to deliver.
//
// A change of the capture (SetCapture, ReleaseCapture) queues a mouse move at the cursor, so the
// window under it hears of the mouse again without the mouse moving.
//
// Mouse input moves the cursor (confined by ClipCursor) and keeps the mouse buttons' key state.
// A grab of the platform's own (a window's scroll bar or caption button held, a window moved or
// sized with the mouse) takes the events first; then the capture. Outside a capture, each event
// first asks the window under the point where it was hit (WM_NCHITTEST; windows answering
// HTTRANSPARENT, such as statics without SS_NOTIFY, group boxes and tool tips, let the mouse
// through to the windows beneath) and lets it set the cursor (WM_SETCURSOR); a hit of the client
// area becomes a client message (WM_MOUSEMOVE, WM_LBUTTONDOWN, ...) in client coordinates, any
// other hit a non-client message (WM_NCMOUSEMOVE, WM_NCLBUTTONDOWN, ...) with the hit code and
// the screen point. A press activates the top-level window it hits and brings it to the top,
// unless its WM_MOUSEACTIVATE says otherwise. Windows that asked with TrackMouseEvent get
// WM_MOUSELEAVE (posted) once the mouse is over another window.
#pragma once

#include "platform/wnd/winuser.h"

namespace plat {

enum class MouseButton { None, Left, Right, Middle };
enum class MouseAction { Move, Down, Up, DoubleClick, Wheel };

// A mouse event at a point in the client coordinates of the top-level window hTop. The message
// goes to the window holding the capture, else to the deepest visible, enabled window of hTop's
// tree under the point, with the point in that window's client coordinates; a double click
// becomes a second button-down for windows whose class does not take double clicks. nWheelDelta
// is in WHEEL_DELTA units (120 per notch) and goes to the window with the focus, or the one under
// the point. Modifier keys: nKeyFlags of MK_SHIFT and MK_CONTROL, which the keyboard state shows
// for the event too (and the keys held down add theirs). Answers the window the event went to.
HWND SendMouseInput(HWND hTop, MouseAction action, MouseButton button, POINT ptClient, UINT nKeyFlags = 0,
                    int nWheelDelta = 0);
// The same at a point of the screen: to the capture window, else to the topmost visible window
// of the calling thread under the point (inside its window region) and its deepest child there;
// a window disabled by a modal one takes none.
HWND SendScreenMouseInput(MouseAction action, MouseButton button, POINT ptScreen, UINT nKeyFlags = 0,
                          int nWheelDelta = 0);
// A key press or release (WM_KEYDOWN / WM_KEYUP with the virtual key; WM_SYSKEYDOWN / WM_SYSKEYUP
// while Alt is held) and, for a press with a character, WM_CHAR; to the focus window, else hTop.
// A character without a key (nVirtualKey 0) is WM_CHAR alone, as text from an input method
// arrives. The keyboard state follows. An open menu takes the keys, and Esc during a mouse move
// or size of a window puts it back. Answers the window it went to (NULL when a grab took it).
HWND SendKeyInput(HWND hTop, UINT nVirtualKey, bool bDown, wchar_t chText = 0);

// SendScreenMouseInput and SendKeyInput queued for the thread's message loop, which delivers
// them in their turn (the interactive host's input).
void PostScreenMouseInput(MouseAction action, MouseButton button, POINT ptScreen, UINT nKeyFlags = 0,
                          int nWheelDelta = 0);
void PostKeyInput(HWND hTop, UINT nVirtualKey, bool bDown, wchar_t chText = 0);

} // namespace plat
