// The window manager's core: one table of windows, classes, thread queues and timers behind one
// lock. Internal to the window layer.
//
// Lock rule: functions named ...Locked expect the core lock held; every other function takes it
// itself. No window procedure, hook or observer is ever called with the lock held.
#pragma once

#include "platform/wnd/WindowObject.h"

#include <map>
#include <mutex>
#include <unordered_map>

namespace plat::detail {

struct Core {
    std::mutex lock;
    std::unordered_map<HWND, std::unique_ptr<WindowObject>> live;
    // The window FindLocked found last (one window hears most messages in a row); NULL when it
    // was taken out of live.
    HWND hLastFound = nullptr;
    WindowObject* pLastFound = nullptr;
    std::vector<std::unique_ptr<WindowObject>> dying; // destroyed, still inside a dispatch
    std::map<std::wstring, WindowClass> classes;      // by upper-cased name
    std::unordered_map<DWORD, std::weak_ptr<ThreadQueue>> queues;
    std::vector<HWND> topLevels;                      // z-order, topmost first
    std::vector<Timer> timers;
    std::uint64_t nTimerSeq = 0;
    std::uintptr_t nNextHandle = 0x10000;
    HWND hDesktop = nullptr;
};

// The core, created on first use and never destroyed (threads may still exit after static
// destruction began).
Core& GetCore();

WindowObject* FindLocked(HWND hWnd);
// The registered class of that name (without case), or NULL.
const WindowClass* FindClassLocked(LPCWSTR name);
// The queue of the calling thread, created on first use; its end at thread exit fails every send
// still waiting for it with 0.
std::shared_ptr<ThreadQueue> CurrentQueue();

// Calls the window's procedure on the calling thread, keeping the object alive meanwhile.
LRESULT CallProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
// The same for a window found under the lock lk holds: lk is held again on return.
LRESULT CallProcLocked(std::unique_lock<std::mutex>& lk, WindowObject* pWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
// The queue of the calling thread (CurrentQueue) without sharing it, for comparisons.
ThreadQueue* CurrentQueueOfThread();
// Frees a destroyed window once no dispatch uses it any more.
void ReleaseIfUnusedLocked(WindowObject* pWnd);

// Geometry helpers, all under the lock.
RECT FrameInsets(DWORD dwStyle, DWORD dwExStyle);
// The frame and the window's own scroll bars around the client area.
RECT ClientInsetsLocked(const WindowObject& w);
// The default WM_NCCALCSIZE answer: the client rectangle within rcWindow, in rcWindow's
// coordinates; empty (at the inner top-left corner) when minimised or too small.
RECT DefaultClientRectLocked(const WindowObject& w, const RECT& rcWindow);
void UpdateClientRectLocked(WindowObject& w);
// Asks the window for its client area (WM_NCCALCSIZE) and keeps the answer; true when the
// client rectangle changed. Takes the lock itself.
bool RecalcClientArea(HWND hWnd);
POINT WindowOriginLocked(const WindowObject& w); // window top-left in screen coordinates
POINT ClientOriginLocked(const WindowObject& w); // client top-left in screen coordinates
bool IsVisibleLocked(const WindowObject& w);     // itself and every ancestor visible
// Whether a screen point lies on the window: inside its rectangle and its window region. Takes
// the lock itself.
bool WindowCoversPoint(HWND hWnd, POINT ptScreen);
WindowObject* TopLevelOfLocked(WindowObject* pWnd);
std::vector<HWND>& SiblingsLocked(const WindowObject& w);
// Brings a top-level window (and the windows it owns) to the top of its band of the z-order.
void RaiseWindowLocked(WindowObject& w);
// The work area of the screen (SPI_GETWORKAREA): where maximised top-level windows go.
RECT WorkAreaRect();
// SystemParametersInfo's SPI_GETWORKAREA and SPI_SETWORKAREA.
BOOL WorkAreaParameter(UINT uiAction, LPVOID pvParam);

// The keyboard focus as the window manager keeps it (WindowState.cpp). A window hidden (itself
// or a parent), or disabled, never takes the focus; a window inside a top-level window not yet
// shown is noted as the one to take it when that window shows and is activated.
// After a window was hidden: when the focus was on it or inside it, the focus goes to the nearest
// parent that can take it (nowhere for a top-level window), and a top-level window that was active
// hands the activation to its owner.
void MoveFocusOffHidden(HWND hWnd, bool bWasActive);
// After the active top-level window went (hidden or destroyed): its owner, when it is shown and
// enabled, becomes the active window.
void PassActivation(HWND hOwner);
// What an activated top-level window does with the keyboard (WM_ACTIVATE's default): unless the
// focus already is inside it, the window that had it last there takes it, else (a dialog) the
// first tab stop, else the window itself.
void TakeFocusOnActivate(HWND hTop, bool bDialog);

// Called after a window object enters the table, before WM_NCCREATE (the MFC layer attaches its
// CWnd here), and after WM_NCDESTROY of every window.
using WindowHook = void (*)(HWND);
void SetCreateHook(WindowHook hook);
void SetDestroyObserver(WindowHook observer);
WindowHook GetCreateHook();
WindowHook GetDestroyObserver();

void* GetWindowCppObject(HWND hWnd);
void SetWindowCppObject(HWND hWnd, void* pObject);
// The object attached to the window whose procedure the calling thread is entering, as
// CallProc found it, when hWnd is that window and no attachment changed since; else
// GetWindowCppObject. Answers the entry once: a procedure asks for it first thing.
void* EnteredWindowCppObject(HWND hWnd);

// Wakes the thread's loop (for EndDialog, EndMenu and clock steps).
void WakeQueueLocked(ThreadQueue& q);
// Tells the thread's waits of new work: its own (GetMessage, WaitMessage, a send) and an outside
// wait armed with ArmQueueWaker.
void NotifyWorkLocked(ThreadQueue& q);
void WakeThreadOf(HWND hWnd);

// Ends a destroyed window's timers (under the lock).
void KillWindowTimersLocked(HWND hWnd);
// The due timer of this thread that fires first (lowest due time, then setting order), as a
// WM_TIMER message; with bRemove it is rescheduled one period from now, so that a late timer
// fires once and not once per missed period.
bool TakeDueTimerLocked(ThreadQueue& q, HWND hFilter, UINT nMin, UINT nMax, bool bRemove, MSG* pMsg);
// Tick count of this thread's next timer, or 0 when it has none.
std::uint64_t NextTimerDueLocked(const ThreadQueue& q);
// Whether a message passes GetMessage's window and range filters.
bool PassesFilter(HWND hMsgWnd, UINT nMsg, HWND hFilter, UINT nMin, UINT nMax);

} // namespace plat::detail
