/*
 * Holds the state the window layer shares and the ways into it: the table of live windows, the
 * queue of each thread, window geometry and the calls into window procedures. All of it hangs off
 * one core behind one lock that cannot be taken twice by a thread. Procedures run with that lock
 * released and the window's dispatch depth raised, so a window destroyed from within its own
 * procedure stays in memory until the outermost call returns. A thread's queue is made on first
 * use and ends with the thread, which also releases the senders waiting for it.
 */
#include "platform/wnd/WindowCore.h"

#include "platform/base/clock.h"
#include "platform/base/debug.h"

#include <algorithm>
#include <atomic>
#include <sys/syscall.h>
#include <unistd.h>
#include <utility>

namespace plat::detail {
namespace {

std::atomic<WindowHook> g_createHook{nullptr};
std::atomic<WindowHook> g_destroyObserver{nullptr};

// Runs when the clock is stepped, so that waiting threads look at their due times again. Queues
// whose thread has ended no longer lock and are passed over.
void WakeAllQueues()
{
    Core& core = GetCore();
    std::lock_guard guard(core.lock);
    for (auto& [id, weak] : core.queues)
        if (auto q = weak.lock())
            WakeQueueLocked(*q);
}

// Runs inside the initialisation of GetCore's static, so nothing called from here may call GetCore
// itself.
Core* MakeCore()
{
    auto* core = new Core;
    auto desktop = std::make_unique<WindowObject>();
    desktop->hWnd = reinterpret_cast<HWND>(core->nNextHandle);
    // Handles rise by 4 and are not handed out again, so a stale handle does not come to mean a
    // newer window. The desktop gets 0x10000, the first created window 0x10004.
    core->nNextHandle += 4;
    desktop->strClass = L"#32769";
    desktop->dwStyle = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;
    desktop->rcWindow = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    desktop->rcClient = desktop->rcWindow;
    desktop->pfnProc = DefWindowProc;
    core->hDesktop = desktop->hWnd;
    core->live.emplace(desktop->hWnd, std::move(desktop));
    SetClockStepObserver(WakeAllQueues);
    return core;
}

// The calling thread's queue while t_queue holds it, read without the holder's first-use check.
constinit thread_local ThreadQueue* t_pQueue __attribute__((tls_model("initial-exec"))) = nullptr;

// Ends the calling thread's queue: every send still waiting for it fails with 0.
struct QueueHolder {
    std::shared_ptr<ThreadQueue> queue;
    ~QueueHolder()
    {
        // Cleared first, so that CurrentQueueOfThread cannot return a pointer to a queue that is
        // ending.
        t_pQueue = nullptr;
        if (!queue)
            return;
        Core& core = GetCore();
        std::lock_guard guard(core.lock);
        queue->bAlive = false;
        // Each sender is marked done and woken; otherwise it would wait for an answer this thread
        // can no longer give.
        for (auto& sent : queue->incoming) {
            sent->lResult = 0;
            sent->bDone = true;
            if (sent->sender)
                NotifyWorkLocked(*sent->sender);
        }
        queue->incoming.clear();
        queue->posted.clear();
        // A timer shares ownership of its queue and would keep it alive after the thread has gone.
        std::erase_if(core.timers, [&](const Timer& t) { return t.queue == queue; });
        core.queues.erase(queue->nThreadId);
    }
};

thread_local QueueHolder t_queue;

} // namespace

Core& GetCore()
{
    // Deliberately never destroyed: thread queues end at thread exit, possibly after statics.
    static Core* core = MakeCore();
    return *core;
}

WindowObject* FindLocked(HWND hWnd)
{
    if (!hWnd)
        return nullptr;
    Core& core = GetCore();
    // A null handle was turned away above, so an empty cache never matches. Code that takes a
    // window out of live must clear this pair, as FinishDestroyUp does, or a freed object would be
    // returned.
    if (hWnd == core.hLastFound)
        return core.pLastFound;
    auto it = core.live.find(hWnd);
    if (it == core.live.end())
        return nullptr;
    core.hLastFound = hWnd;
    core.pLastFound = it->second.get();
    return core.pLastFound;
}

// The first call on a thread takes the core lock, so callers ask for their queue before they lock,
// as SetTimer and CreateWindowEx do.
std::shared_ptr<ThreadQueue> CurrentQueue()
{
    if (!t_queue.queue) {
        auto q = std::make_shared<ThreadQueue>();
        q->nThreadId = GetCurrentThreadId();
        Core& core = GetCore();
        std::lock_guard guard(core.lock);
        // The table keeps only a weak reference; the thread's holder keeps the queue alive.
        core.queues[q->nThreadId] = q;
        t_queue.queue = std::move(q);
        t_pQueue = t_queue.queue.get();
    }
    return t_queue.queue;
}

ThreadQueue* CurrentQueueOfThread()
{
    if (ThreadQueue* pQueue = t_pQueue)
        return pQueue;
    return CurrentQueue().get();
}

namespace {

// Bumped whenever a window's attached object changes (under the core lock).
std::atomic<std::uint64_t> g_nCppObjectChanges{0};

// The window whose procedure this thread is entering, with its attached object as found under
// the lock: a window procedure of the class layer looks its object up first thing, and it need
// not take the lock again for it.
struct entered_t {
    HWND hWnd = nullptr;
    void* pObject = nullptr;
    std::uint64_t nChanges = 0;
};
constinit thread_local entered_t t_entered __attribute__((tls_model("initial-exec")));

} // namespace

LRESULT CallProcLocked(std::unique_lock<std::mutex>& lk, WindowObject* pWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    const HWND hWnd = pWnd->hWnd;
    const WNDPROC proc = pWnd->pfnProc;
    // Raised before the lock is released: the procedure may destroy its window, and
    // FinishDestroyUp then moves the object to dying instead of freeing it.
    ++pWnd->nDispatchDepth;
    t_entered = entered_t{hWnd, pWnd->pCppObject, g_nCppObjectChanges.load(std::memory_order_relaxed)};
    lk.unlock();
    const LRESULT result = proc ? proc(hWnd, nMsg, wParam, lParam) : DefWindowProc(hWnd, nMsg, wParam, lParam);
    lk.lock();
    --pWnd->nDispatchDepth;
    // This may free pWnd, so a caller must look the window up again before it touches it after the
    // call.
    ReleaseIfUnusedLocked(pWnd);
    return result;
}

LRESULT CallProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    std::unique_lock lk(GetCore().lock);
    WindowObject* pWnd = FindLocked(hWnd);
    if (!pWnd)
        return 0;
    return CallProcLocked(lk, pWnd, nMsg, wParam, lParam);
}

void ReleaseIfUnusedLocked(WindowObject* pWnd)
{
    if (!pWnd->bDestroyed || pWnd->nDispatchDepth > 0)
        return;
    auto& dying = GetCore().dying;
    std::erase_if(dying, [&](const std::unique_ptr<WindowObject>& p) { return p.get() == pWnd; });
}

// The frame styles are tried from thick to thin and one of them counts; the edge styles add to it.
// With a 4 pixel frame and a 19 pixel caption, a sizable captioned window gets 4 on each side and
// 23 at the top.
RECT FrameInsets(DWORD dwStyle, DWORD dwExStyle)
{
    int border = 0;
    if (dwStyle & WS_THICKFRAME)
        border = GetSystemMetrics(SM_CXFRAME);
    else if ((dwStyle & WS_DLGFRAME) || (dwExStyle & WS_EX_DLGMODALFRAME))
        border = GetSystemMetrics(SM_CXDLGFRAME);
    else if (dwStyle & WS_BORDER)
        border = GetSystemMetrics(SM_CXBORDER);
    if (dwExStyle & WS_EX_CLIENTEDGE)
        border += GetSystemMetrics(SM_CXEDGE);
    if (dwExStyle & WS_EX_STATICEDGE)
        border += GetSystemMetrics(SM_CXBORDER);
    RECT insets{border, border, border, border};
    // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so both bits must be present; testing for
    // either would give a merely bordered window a caption.
    if ((dwStyle & WS_CAPTION) == WS_CAPTION)
        insets.top += GetSystemMetrics(SM_CYCAPTION);
    return insets;
}

RECT ClientInsetsLocked(const WindowObject& w)
{
    RECT in = FrameInsets(w.dwStyle, w.dwExStyle);
    if (w.dwStyle & WS_VSCROLL)
        in.right += GetSystemMetrics(SM_CXVSCROLL);
    if (w.dwStyle & WS_HSCROLL)
        in.bottom += GetSystemMetrics(SM_CYHSCROLL);
    return in;
}

RECT DefaultClientRectLocked(const WindowObject& w, const RECT& rcWindow)
{
    const RECT in = ClientInsetsLocked(w);
    RECT rc{rcWindow.left + in.left, rcWindow.top + in.top, rcWindow.right - in.right, rcWindow.bottom - in.bottom};
    if ((w.dwStyle & WS_MINIMIZE) || rc.right <= rc.left || rc.bottom <= rc.top)
        rc = RECT{rc.left, rc.top, rc.left, rc.top};
    return rc;
}

void UpdateClientRectLocked(WindowObject& w)
{
    const int width = std::max<LONG>(0, w.rcWindow.right - w.rcWindow.left);
    const int height = std::max<LONG>(0, w.rcWindow.bottom - w.rcWindow.top);
    // The client rectangle is relative to the window's own top-left corner. A window from 100,100
    // to 500,400 with insets of 4, and 23 at the top, gets 4,23 to 396,296.
    w.rcClient = DefaultClientRectLocked(w, RECT{0, 0, width, height});
    // A top-level window has a surface the size of the whole window, frame included. It is resized
    // only when the size changed, so a mere move leaves it alone.
    if (!w.hParent && w.hWnd != GetCore().hDesktop) {
        if (!w.surface)
            w.surface = std::make_unique<Surface>();
        if (w.surface->Width() != width || w.surface->Height() != height)
            w.surface->Resize(width, height);
    }
}

// Climbs the tree in turns with ClientOriginLocked, since a child's rectangle is relative to its
// parent's client area. A child at 10,10 in a parent at 100,100 whose client area starts at 4,23
// lies at 114,133 on the screen. A window without a parent ends the climb.
POINT WindowOriginLocked(const WindowObject& w)
{
    POINT pt{w.rcWindow.left, w.rcWindow.top};
    if (const WindowObject* parent = FindLocked(w.hParent)) {
        const POINT origin = ClientOriginLocked(*parent);
        pt.x += origin.x;
        pt.y += origin.y;
    }
    return pt;
}

POINT ClientOriginLocked(const WindowObject& w)
{
    POINT pt = WindowOriginLocked(w);
    pt.x += w.rcClient.left;
    pt.y += w.rcClient.top;
    return pt;
}

bool IsVisibleLocked(const WindowObject& w)
{
    for (const WindowObject* p = &w; p; p = FindLocked(p->hParent))
        if (!(p->dwStyle & WS_VISIBLE))
            return false;
    return true;
}

// Follows parents and not owners; the result is null when pWnd is null or a parent is no longer in
// the table.
WindowObject* TopLevelOfLocked(WindowObject* pWnd)
{
    while (pWnd && pWnd->hParent)
        pWnd = FindLocked(pWnd->hParent);
    return pWnd;
}

std::vector<HWND>& SiblingsLocked(const WindowObject& w)
{
    if (WindowObject* parent = FindLocked(w.hParent))
        return parent->children;
    return GetCore().topLevels;
}

void SetCreateHook(WindowHook hook) { g_createHook = hook; }
void SetDestroyObserver(WindowHook observer) { g_destroyObserver = observer; }
WindowHook GetCreateHook() { return g_createHook.load(); }
WindowHook GetDestroyObserver() { return g_destroyObserver.load(); }

void* GetWindowCppObject(HWND hWnd)
{
    std::lock_guard guard(GetCore().lock);
    const WindowObject* w = FindLocked(hWnd);
    return w ? w->pCppObject : nullptr;
}

void* EnteredWindowCppObject(HWND hWnd)
{
    // Taking the record also empties it, so a second question, perhaps after other calls, goes to
    // the table under the lock.
    const entered_t entered = std::exchange(t_entered, entered_t{});
    if (hWnd && entered.hWnd == hWnd && entered.nChanges == g_nCppObjectChanges.load(std::memory_order_relaxed))
        return entered.pObject;
    return GetWindowCppObject(hWnd);
}

void SetWindowCppObject(HWND hWnd, void* pObject)
{
    std::lock_guard guard(GetCore().lock);
    if (WindowObject* w = FindLocked(hWnd)) {
        w->pCppObject = pObject;
        // One count serves all windows: a change on any of them makes the recorded entries
        // outdated, which costs only a lookup under the lock.
        g_nCppObjectChanges.fetch_add(1, std::memory_order_relaxed);
    }
}

void NotifyWorkLocked(ThreadQueue& q)
{
    ++q.nWork;
    q.cv.notify_all();
    // Disarmed before the call, so one arming gives at most one call. The waker runs with the core
    // lock held and must not take it.
    if (q.bWakerArmed && q.waker) {
        q.bWakerArmed = false;
        q.waker();
    }
}

void WakeQueueLocked(ThreadQueue& q)
{
    q.bWake = true;
    NotifyWorkLocked(q);
}

void WakeThreadOf(HWND hWnd)
{
    std::lock_guard guard(GetCore().lock);
    if (WindowObject* w = FindLocked(hWnd); w && w->queue)
        WakeQueueLocked(*w->queue);
}

void KillWindowTimersLocked(HWND hWnd)
{
    std::erase_if(GetCore().timers, [&](const Timer& t) { return t.hWnd == hWnd; });
}

} // namespace plat::detail

DWORD GetCurrentThreadId()
{
    // The kernel is asked once per thread; later calls read the stored id.
    static thread_local const DWORD id = static_cast<DWORD>(::syscall(SYS_gettid));
    return id;
}
