// Window services of Win32 USER beyond the window core: the mouse cursor and its confinement, the
// keyboard state, non-client areas, moving and sizing, window regions, deferred positioning,
// searching for windows, and the work area of the screen.
//
// The cursor position is the last point of injected mouse input (plat::SendMouseInput and
// plat::SendScreenMouseInput), confined by ClipCursor; the keyboard state follows injected keys
// and mouse buttons. Both are process-wide, as one user sits at one screen.
#pragma once

#include "platform/base/wintypes.h"
#include "platform/wnd/winconst.h"
#include "platform/wnd/winmsg.h"
#include "platform/wnd/SystemParameters.h"

// Messages of non-client areas and of moving and sizing.
#define WM_ICONERASEBKGND 0x0027
#define WM_SIZING 0x0214

// Hit-test codes besides those of winconst.h.
#define HTGROWBOX 4
#define HTSIZE HTGROWBOX
#define HTREDUCE HTMINBUTTON
#define HTZOOM HTMAXBUTTON
#define HTLEFT 10
#define HTRIGHT 11
#define HTTOP 12
#define HTTOPLEFT 13
#define HTTOPRIGHT 14
#define HTBOTTOM 15
#define HTBOTTOMLEFT 16
#define HTBOTTOMRIGHT 17
#define HTSIZEFIRST HTLEFT
#define HTSIZELAST HTBOTTOMRIGHT

// The edge of WM_SIZING (wParam), and what SC_SIZE adds for it: the hit code less 9.
#define WMSZ_LEFT 1
#define WMSZ_RIGHT 2
#define WMSZ_TOP 3
#define WMSZ_TOPLEFT 4
#define WMSZ_TOPRIGHT 5
#define WMSZ_BOTTOM 6
#define WMSZ_BOTTOMLEFT 7
#define WMSZ_BOTTOMRIGHT 8

// SetWindowPos's record of a change (WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED).
struct WINDOWPOS {
    HWND hwnd;
    HWND hwndInsertAfter;
    int x; // parent client (or screen) coordinates
    int y;
    int cx;
    int cy;
    UINT flags; // SWP_*
};
using LPWINDOWPOS = WINDOWPOS*;

// WM_GETMINMAXINFO: what maximising and sizing may reach. Filled with the defaults before the
// message; the window may change it.
struct MINMAXINFO {
    POINT ptReserved;
    POINT ptMaxSize;     // the maximised window's size
    POINT ptMaxPosition; // the maximised window's top-left corner
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
};
using LPMINMAXINFO = MINMAXINFO*;

TRELLIS_DECLARE_HANDLE(HDWP);

// The cursor: the picture (SetCursor) and where it is. A NULL cursor hides it. SetCursor answers
// the previous one.
HCURSOR SetCursor(HCURSOR hCursor);
HCURSOR GetCursor();
// The display count: the cursor shows while it is 0 or more. Answers the new count.
int ShowCursor(BOOL bShow);
BOOL GetCursorPos(LPPOINT lpPoint);
// Moves the cursor (confined by ClipCursor) without sending mouse messages.
BOOL SetCursorPos(int x, int y);
// Confines the cursor to a screen rectangle (NULL frees it); a cursor outside moves inside at
// once, and every later position is clamped into it.
BOOL ClipCursor(const RECT* lpRect);
BOOL GetClipCursor(LPRECT lpRect);

// The keyboard state as the current message saw it: bit 15 (the value is negative) while the key
// is down, bit 0 toggled by every press (Caps Lock's state). Mouse buttons are keys too
// (VK_LBUTTON, VK_RBUTTON, VK_MBUTTON); VK_SHIFT, VK_CONTROL and VK_MENU are down while either
// of their left and right keys is.
SHORT GetKeyState(int nVirtKey);
// Bit 15 while the key is down; bit 0 when it was pressed since the previous call for the key.
SHORT GetAsyncKeyState(int vKey);

// The top-level window of that class (NULL: any) and title (NULL: any), searched from the top of
// the z-order; the class compares without case, the title exactly. NULL when none matches.
HWND FindWindow(LPCWSTR lpClassName, LPCWSTR lpWindowName);
inline HWND FindWindowW(LPCWSTR c, LPCWSTR n) { return FindWindow(c, n); }

// The window's region, in coordinates relative to its window's top-left corner: the window shows
// and is hit only inside it; NULL gives the whole rectangle back. With bRedraw the window and what
// it uncovers repaint. Windows takes the handle over; here the window keeps a copy and the handle
// stays valid, so that a CRgn member holding it may delete it as it always does.
int SetWindowRgn(HWND hWnd, HRGN hRgn, BOOL bRedraw);
// Copies the window's region into hRgn; its kind, or ERROR when the window has none.
int GetWindowRgn(HWND hWnd, HRGN hRgn);

// Deferred positioning: the positions gathered apply together in EndDeferWindowPos, so every
// window has its new rectangle before any of them hears of the change. A failed DeferWindowPos
// (a stale window) answers NULL and drops the whole batch.
HDWP BeginDeferWindowPos(int nNumWindows);
HDWP DeferWindowPos(HDWP hWinPosInfo, HWND hWnd, HWND hWndInsertAfter, int x, int y, int cx, int cy, UINT uFlags);
BOOL EndDeferWindowPos(HDWP hWinPosInfo);

// SystemParametersInfo, the work area among the settings, is declared in SystemParameters.h.
