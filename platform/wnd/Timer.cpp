// Timers on the platform clock (platform/base/clock.h). WM_TIMER is made when a thread looks for
// messages and a timer of it is due, so a timer never has more than one message pending.
#include "platform/base/chinatime.h"
#include "platform/base/clock.h"
#include "platform/wnd/WindowCore.h"

#include <algorithm>

using namespace plat::detail;

namespace {

constexpr UINT kMinimumElapse = 10; // USER_TIMER_MINIMUM
constexpr UINT kMaximumElapse = 0x7FFFFFFF;
// Source of ids for timers set with neither a window nor an id. It is raised before use, so the
// first one given is 0x7FF1.
UINT_PTR g_nNextThreadTimer = 0x7FF0;

} // namespace

namespace plat::detail {

bool TakeDueTimerLocked(ThreadQueue& q, HWND hFilter, UINT nMin, UINT nMax, bool bRemove, MSG* pMsg)
{
    const std::uint64_t nNow = plat::TickCount64();
    Timer* best = nullptr;
    for (Timer& t : GetCore().timers) {
        if (t.queue.get() != &q || t.nDue > nNow || !PassesFilter(t.hWnd, WM_TIMER, hFilter, nMin, nMax))
            continue;
        // The order in core.timers does not matter: on equal due times the lower nSeq, the timer
        // set earlier, goes first.
        if (!best || t.nDue < best->nDue || (t.nDue == best->nDue && t.nSeq < best->nSeq))
            best = &t;
    }
    if (!best)
        return false;
    *pMsg = MSG{best->hWnd, WM_TIMER, best->nId, reinterpret_cast<LPARAM>(best->pfnProc), static_cast<DWORD>(nNow),
                {0, 0}};
    // Counted from now and not from the old due time: a 100 ms timer due at 1000 but taken at 1350
    // is next due at 1450. Without bRemove it stays due and is found again.
    if (bRemove)
        best->nDue = nNow + best->nElapse;
    return true;
}

std::uint64_t NextTimerDueLocked(const ThreadQueue& q)
{
    std::uint64_t nDue = 0;
    for (const Timer& t : GetCore().timers)
        if (t.queue.get() == &q && (!nDue || t.nDue < nDue))
            nDue = t.nDue;
    return nDue;
}

} // namespace plat::detail

UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc)
{
    auto me = CurrentQueue();
    Core& core = GetCore();
    std::lock_guard guard(core.lock);
    std::shared_ptr<ThreadQueue> queue = me;
    if (hWnd) {
        // A window's timer can be set only from the thread that owns the window; its messages come
        // out of that thread's queue.
        const WindowObject* w = FindLocked(hWnd);
        if (!w || w->queue != me)
            return 0;
    }
    // An elapse of 0 becomes 10 ms.
    const UINT nElapse = std::clamp(uElapse, kMinimumElapse, kMaximumElapse);
    auto it = std::find_if(core.timers.begin(), core.timers.end(), [&](const Timer& t) {
        // Window and id identify a window's timer. Without a window the id belongs to the thread,
        // so the queue must match too.
        return t.hWnd == hWnd && t.nId == nIDEvent && (hWnd || t.queue == me);
    });
    if (it == core.timers.end()) {
        Timer t;
        t.hWnd = hWnd;
        t.nId = hWnd || nIDEvent ? nIDEvent : ++g_nNextThreadTimer;
        t.queue = queue;
        core.timers.push_back(t);
        it = core.timers.end() - 1;
    }
    // Setting an existing timer again restarts it with the new period.
    it->nElapse = nElapse;
    it->pfnProc = lpTimerFunc;
    it->nDue = plat::TickCount64() + nElapse;
    it->nSeq = ++core.nTimerSeq;
    NotifyWorkLocked(*queue);
    // A window timer may have the id 0, but 0 returned means failure, so 1 is returned instead.
    // The timer itself keeps the id 0, and KillTimer must be given that.
    return it->nId ? it->nId : 1;
}

BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent)
{
    auto me = CurrentQueue();
    Core& core = GetCore();
    std::lock_guard guard(core.lock);
    const auto n = std::erase_if(core.timers, [&](const Timer& t) {
        return t.hWnd == hWnd && t.nId == uIDEvent && (hWnd || t.queue == me);
    });
    return n ? TRUE : FALSE;
}
