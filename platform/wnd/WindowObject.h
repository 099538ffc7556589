// Internal records of the window manager: window objects, thread queues, sent messages, timers
// and classes. Only the window layer's own sources include this; everything here is guarded by
// the core lock (WindowCore.h).
#pragma once

#include "platform/gdi/Region.h"
#include "platform/gdi/Surface.h"
#include "platform/wnd/winuser.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plat::detail {

struct ThreadQueue;

struct WindowClass {
    std::wstring strName;
    UINT nStyle = 0;
    WNDPROC pfnProc = nullptr;
    HCURSOR hCursor = nullptr;
    HBRUSH hbrBackground = nullptr;
    HICON hIcon = nullptr;
};

// A window's own scroll bar (SB_HORZ, SB_VERT): what SetScrollInfo set and the thumb during a drag.
struct ScrollBarState {
    int nMin = 0;
    int nMax = 100;
    UINT nPage = 0;
    int nPos = 0;
    int nTrackPos = 0;
    bool bTracking = false;  // the thumb is being dragged; nTrackPos follows it
    UINT nDisabled = 0;      // ESB_DISABLE_* arrows
    bool bSet = false;       // SetScrollInfo ran at least once
    int nPressed = 0;        // the part held down, drawn pressed (plat::ctl::ScrollPart)
};

struct WindowObject {
    HWND hWnd = nullptr;
    std::wstring strClass;
    UINT nClassStyle = 0;
    HBRUSH hbrBackground = nullptr;
    WNDPROC pfnProc = nullptr;
    HWND hParent = nullptr;          // WS_CHILD windows only
    HWND hOwner = nullptr;           // top-level windows only
    std::vector<HWND> children;      // z-order, topmost first
    RECT rcWindow{0, 0, 0, 0};       // parent client coordinates (children) or screen (top-level)
    RECT rcNormal{0, 0, 0, 0};       // the rectangle a restore returns to
    RECT rcClient{0, 0, 0, 0};       // client area relative to the window's top-left corner
    DWORD dwStyle = 0;
    DWORD dwExStyle = 0;
    UINT_PTR nId = 0;                // child id, or the menu handle of a top-level window
    std::wstring strText;
    LONG_PTR nUserData = 0;
    HICON hIconBig = nullptr;
    HICON hIconSmall = nullptr;
    HMENU hSysMenu = nullptr;        // created on first GetSystemMenu, destroyed with the window
    void* pCppObject = nullptr;      // the permanent CWnd attached to the window, not owned
    std::shared_ptr<ThreadQueue> queue; // owner thread; null for the desktop
    DWORD nThreadId = 0;

    int nDispatchDepth = 0;          // procedure calls under way; the object outlives them
    bool bDestroying = false;        // DestroyWindow under way
    bool bDestroyed = false;         // off the table, freed when nDispatchDepth reaches 0

    RECT rcUpdate{0, 0, 0, 0};       // bounds of the update region, client coordinates
    bool bErase = false;             // the update region wants WM_ERASEBKGND
    bool bPaintBegun = false;        // BeginWindowPaint ran during the current WM_PAINT
    bool bWarnedPaint = false;       // the one diagnostic of a WM_PAINT that validated nothing

    ScrollBarState scroll[2];        // SB_HORZ, SB_VERT

    HWND hFocusSave = nullptr;       // top-level windows: the window inside that had the keyboard
                                     // last (or was given it before this one showed)

    bool bDialogEnded = false;       // EndDialog ran; the dialog's modal loop ends
    INT_PTR nDialogResult = 0;

    std::unique_ptr<Surface> surface; // pixels of a top-level window, the size of its window rect

    std::optional<Region> rgnWindow; // SetWindowRgn, window coordinates; none: the whole rectangle
    bool bNcDirty = true;            // the frame (caption, borders, scroll bars) waits to be painted
};

// One message sent across threads; the sender waits until `bDone`.
struct SentMessage {
    HWND hWnd = nullptr;
    UINT nMsg = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    LRESULT lResult = 0;
    std::atomic<bool> bDone{false}; // read without the lock while the sender spins
    std::shared_ptr<ThreadQueue> sender;
};

struct ThreadQueue {
    DWORD nThreadId = 0;
    bool bAlive = true;
    std::deque<MSG> posted;
    std::deque<std::shared_ptr<SentMessage>> incoming;
    std::deque<std::function<void()>> input; // mouse and key events waiting, each delivers itself
    bool bMovePending = false;       // a mouse move at the cursor waits in `input`
    std::condition_variable cv;      // waits on the core lock; notified for any new work
    std::atomic<std::uint64_t> nWork{0}; // counts new work, read without the lock while spinning
    bool bWake = false;              // set by clock steps and EndDialog-style wake-ups
    std::function<void()> waker;     // an outside wait's wake-up (SetQueueWaker)
    bool bWakerArmed = false;        // the outside wait is on: the next new work calls `waker`
    bool bQuit = false;
    int nQuitCode = 0;
    HWND hFocus = nullptr;
    HWND hActive = nullptr;
    HWND hCapture = nullptr;
    int nInSend = 0;                 // incoming sends being served right now
    std::uint64_t nServed = 0;       // incoming sends served so far
    DWORD nMessageTime = 0;
};

struct Timer {
    HWND hWnd = nullptr;
    UINT_PTR nId = 0;
    UINT nElapse = 0;
    std::uint64_t nDue = 0;          // tick count at which it fires
    std::uint64_t nSeq = 0;          // setting order, breaks ties of equal due times
    TIMERPROC pfnProc = nullptr;
    std::shared_ptr<ThreadQueue> queue;
};

} // namespace plat::detail
