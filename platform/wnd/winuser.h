// The window-manager functions of Win32 USER as the library calls them, with their records.
//
// Every window lives in one in-process window table; an HWND is a name resolved through it, so a
// stale handle finds nothing and the functions answer FALSE, 0 or NULL for it. Windows belong to
// the thread that created them; a message sent from another thread waits until that thread runs
// it (in its loop, a modal loop, any wait for messages, or its own cross-thread send).
// Coordinates follow Windows: a child's window rectangle is in its parent's client coordinates, a
// top-level window's in screen coordinates; rectangles exclude their right and bottom edges.
#pragma once

#include "platform/base/wintypes.h"
#include "platform/wnd/winconst.h"
#include "platform/wnd/winctl.h"
#include "platform/wnd/winmsg.h"

#define CALLBACK
#define WINAPI
#define PASCAL

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);
using ATOM = WORD;

#define MAKEINTRESOURCEW(i) ((LPWSTR)((ULONG_PTR)((WORD)(i))))
#define MAKEINTRESOURCE MAKEINTRESOURCEW
#define IS_INTRESOURCE(r) ((((ULONG_PTR)(r)) >> 16) == 0)

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
using LPMSG = MSG*;

struct WNDCLASSW {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCWSTR lpszMenuName;
    LPCWSTR lpszClassName;
};
using WNDCLASS = WNDCLASSW;

struct CREATESTRUCTW {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCWSTR lpszName;
    LPCWSTR lpszClass;
    DWORD dwExStyle;
};
using CREATESTRUCT = CREATESTRUCTW;
using LPCREATESTRUCT = CREATESTRUCTW*;

// Header of every WM_NOTIFY payload.
struct NMHDR {
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
};
using LPNMHDR = NMHDR*;

struct INITCOMMONCONTROLSEX {
    DWORD dwSize;
    DWORD dwICC;
};
using LPINITCOMMONCONTROLSEX = INITCOMMONCONTROLSEX*;

// Owner-drawn menu items and controls (WM_DRAWITEM, WM_MEASUREITEM).
struct DRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    HDC hDC;
    RECT rcItem;
    ULONG_PTR itemData;
};
using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;
struct MEASUREITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemWidth;
    UINT itemHeight;
    ULONG_PTR itemData;
};
using LPMEASUREITEMSTRUCT = MEASUREITEMSTRUCT*;
#define ODT_MENU 1

// Classes
ATOM RegisterClass(const WNDCLASSW* pClass);
BOOL UnregisterClass(LPCWSTR lpszClassName, HINSTANCE hInstance);
BOOL GetClassInfo(HINSTANCE hInstance, LPCWSTR lpszClassName, WNDCLASSW* pClass);
inline ATOM RegisterClassW(const WNDCLASSW* pClass) { return RegisterClass(pClass); }

// Creation and destruction
HWND CreateWindowEx(DWORD dwExStyle, LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam);
inline HWND CreateWindowExW(DWORD ex, LPCWSTR cls, LPCWSTR name, DWORD style, int x, int y, int w, int h, HWND parent,
                            HMENU menu, HINSTANCE inst, LPVOID param)
{
    return CreateWindowEx(ex, cls, name, style, x, y, w, h, parent, menu, inst, param);
}
#define CW_USEDEFAULT ((int)0x80000000)
// Destroys the window's children first (deepest first), sending each WM_DESTROY and then
// WM_NCDESTROY; the handle is stale from the moment WM_NCDESTROY returns.
BOOL DestroyWindow(HWND hWnd);
BOOL IsWindow(HWND hWnd);

// Window procedures
LRESULT DefWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DefDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProc(WNDPROC proc, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
inline LRESULT DefWindowProcW(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }

// Visibility, state and geometry
BOOL ShowWindow(HWND hWnd, int nCmdShow);
BOOL MoveWindow(HWND hWnd, int x, int y, int nWidth, int nHeight, BOOL bRepaint);
BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int x, int y, int cx, int cy, UINT uFlags);
BOOL GetClientRect(HWND hWnd, LPRECT lpRect);
BOOL GetWindowRect(HWND hWnd, LPRECT lpRect);
BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint);
BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint);
// Maps points from one window's client coordinates to another's (NULL: the screen).
int MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints);
BOOL AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle);
BOOL IsWindowVisible(HWND hWnd);
BOOL IsWindowEnabled(HWND hWnd);
BOOL IsIconic(HWND hWnd);
BOOL IsZoomed(HWND hWnd);
BOOL IsChild(HWND hWndParent, HWND hWnd);
BOOL EnableWindow(HWND hWnd, BOOL bEnable);
HWND GetParent(HWND hWnd);
HWND SetParent(HWND hWndChild, HWND hWndNewParent);
HWND GetWindow(HWND hWnd, UINT uCmd);
HWND GetTopWindow(HWND hWnd);
HWND GetDesktopWindow();
HWND GetAncestor(HWND hWnd, UINT gaFlags);
#define GA_PARENT 1
#define GA_ROOT 2
#define GA_ROOTOWNER 3
HWND GetDlgItem(HWND hDlg, int nIDDlgItem);
int GetDlgCtrlID(HWND hWnd);
HWND WindowFromPoint(POINT pt);
HWND ChildWindowFromPoint(HWND hWndParent, POINT pt);
HWND ChildWindowFromPointEx(HWND hWndParent, POINT pt, UINT uFlags);
DWORD GetWindowThreadProcessId(HWND hWnd, LPDWORD lpdwProcessId);

// Focus, activation and capture (per thread, as on Windows)
HWND SetFocus(HWND hWnd);
HWND GetFocus();
HWND SetActiveWindow(HWND hWnd);
HWND GetActiveWindow();
HWND GetForegroundWindow();
BOOL SetForegroundWindow(HWND hWnd);
HWND SetCapture(HWND hWnd);
BOOL ReleaseCapture();
HWND GetCapture();

// Window data
LONG GetWindowLong(HWND hWnd, int nIndex);
LONG SetWindowLong(HWND hWnd, int nIndex, LONG dwNewLong);
// The class style (GCL_STYLE) or background brush (GCLP_HBRBACKGROUND) of a window; 0 for a stale handle.
ULONG_PTR GetClassLongPtr(HWND hWnd, int nIndex);
LONG_PTR GetWindowLongPtr(HWND hWnd, int nIndex);
LONG_PTR SetWindowLongPtr(HWND hWnd, int nIndex, LONG_PTR dwNewLong);
BOOL SetWindowText(HWND hWnd, LPCWSTR lpString);
int GetWindowText(HWND hWnd, LPWSTR lpString, int nMaxCount);
int GetWindowTextLength(HWND hWnd);
int GetClassName(HWND hWnd, LPWSTR lpClassName, int nMaxCount);
BOOL SetDlgItemText(HWND hDlg, int nIDDlgItem, LPCWSTR lpString);
UINT GetDlgItemText(HWND hDlg, int nIDDlgItem, LPWSTR lpString, int nMaxCount);
inline BOOL SetWindowTextW(HWND h, LPCWSTR s) { return SetWindowText(h, s); }
inline int GetWindowTextW(HWND h, LPWSTR s, int n) { return GetWindowText(h, s, n); }

// Painting. The update region is kept as its bounding rectangle in client coordinates.
BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase);
BOOL ValidateRect(HWND hWnd, const RECT* lpRect);
BOOL GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase);
BOOL UpdateWindow(HWND hWnd);
// hrgnUpdate is taken as the whole window (regions are not tracked); lprcUpdate in client
// coordinates.
BOOL RedrawWindow(HWND hWnd, const RECT* lprcUpdate, HRGN hrgnUpdate, UINT flags);

// Messages
LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostThreadMessage(DWORD idThread, UINT message, WPARAM wParam, LPARAM lParam);
BOOL GetMessage(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax);
BOOL PeekMessage(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg);
BOOL WaitMessage();
BOOL TranslateMessage(const MSG* lpMsg);
LRESULT DispatchMessage(const MSG* lpMsg);
void PostQuitMessage(int nExitCode);
BOOL IsDialogMessage(HWND hDlg, LPMSG lpMsg);
DWORD GetMessageTime();
BOOL InSendMessage();
inline LRESULT SendMessageW(HWND h, UINT m, WPARAM w, LPARAM l) { return SendMessage(h, m, w, l); }
inline BOOL PostMessageW(HWND h, UINT m, WPARAM w, LPARAM l) { return PostMessage(h, m, w, l); }
inline BOOL PostThreadMessageW(DWORD t, UINT m, WPARAM w, LPARAM l) { return PostThreadMessage(t, m, w, l); }
inline BOOL GetMessageW(LPMSG m, HWND h, UINT a, UINT b) { return GetMessage(m, h, a, b); }
inline BOOL PeekMessageW(LPMSG m, HWND h, UINT a, UINT b, UINT r) { return PeekMessage(m, h, a, b, r); }
inline LRESULT DispatchMessageW(const MSG* m) { return DispatchMessage(m); }

// Timers on the platform clock. Re-setting an id restarts it; a timer never has more than one
// WM_TIMER pending, and a late timer fires once, not once per missed period.
UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc);
BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent);

// Threads (the id is the system's thread id)
DWORD GetCurrentThreadId();

// A fixed table of a 1920 x 1080 screen with the usual metrics of a Windows desktop.
int GetSystemMetrics(int nIndex);

// Common controls; the classes are always present, so this only checks its argument.
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* pInit);
void InitCommonControls();

// Message boxes run a real nested loop until a button is pressed (see plat::SetModalHook).
int MessageBox(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType);
inline int MessageBoxW(HWND h, LPCWSTR t, LPCWSTR c, UINT u) { return MessageBox(h, t, c, u); }

// Dialogs of the Win32 surface
BOOL EndDialog(HWND hDlg, INT_PTR nResult);

#include "platform/wnd/WindowServices.h"
