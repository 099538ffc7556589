/*
 * Drains or loops over the calling thread's message queue and tells a host that sleeps elsewhere
 * when it may do so. Messages taken here go through RouteMessage; queue fields are read and
 * written under the core lock. A host installs a waker, arms it before sleeping and disarms it
 * afterwards.
 */
#include "platform/wnd/MessageLoop.h"

#include "platform/base/clock.h"
#include "platform/wnd/ModalLoop.h"
#include "platform/wnd/OutsideWait.h"
#include "platform/wnd/Painting.h"
#include "platform/wnd/WindowCore.h"

#include <algorithm>
#include <atomic>

namespace plat {
namespace {

std::atomic<void (*)()> g_idle{nullptr};

std::uint64_t ServedSoFar()
{
    auto q = detail::CurrentQueue();
    std::lock_guard guard(detail::GetCore().lock);
    return q->nServed;
}

} // namespace

int PumpMessages()
{
    const std::uint64_t nServedBefore = ServedSoFar();
    int nCount = 0;
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // PeekMessage has removed the quit, so it is posted again with its exit code; without
            // the break the loop would keep finding it.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        detail::RouteMessage(&msg);
        ++nCount;
    }
    // Adding the growth of nServed lets a pass that removed no message still count as work, so
    // PumpUntilIdle goes round again.
    return nCount + static_cast<int>(ServedSoFar() - nServedBefore);
}

int RunMessageLoop()
{
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0))
        detail::RouteMessage(&msg);
    return static_cast<int>(msg.wParam);
}

int PumpUntilIdle()
{
    int nTotal = 0;
    for (int n; (n = PumpMessages()) > 0;)
        nTotal += n;
    if (auto idle = g_idle.load())
        idle();
    return nTotal;
}

void SetIdleHandler(void (*handler)()) { g_idle = handler; }

void SetQueueWaker(std::function<void()> wake)
{
    auto q = detail::CurrentQueue();
    std::lock_guard guard(detail::GetCore().lock);
    q->waker = std::move(wake);
    // A new waker starts disarmed and needs its own ArmQueueWaker call.
    q->bWakerArmed = false;
}

bool ArmQueueWaker()
{
    auto q = detail::CurrentQueue();
    std::lock_guard guard(detail::GetCore().lock);
    const std::uint64_t nDue = detail::NextTimerDueLocked(*q);
    const bool bTimerDue = nDue && GetClockMode() != ClockMode::Stepped && nDue <= TickCount64();
    // Checking and arming under one lock leaves no gap for work queued under it. False means work
    // is waiting, so the caller should pump, not sleep.
    if (!q->incoming.empty() || !q->posted.empty() || !q->input.empty() || q->bQuit || bTimerDue ||
        detail::FindWindowToPaintLocked(q->nThreadId))
        return false;
    q->bWakerArmed = static_cast<bool>(q->waker);
    return true;
}

void DisarmQueueWaker()
{
    auto q = detail::CurrentQueue();
    std::lock_guard guard(detail::GetCore().lock);
    q->bWakerArmed = false;
}

int MillisecondsToNextTimer()
{
    auto q = detail::CurrentQueue();
    std::lock_guard guard(detail::GetCore().lock);
    const std::uint64_t nDue = detail::NextTimerDueLocked(*q);
    if (!nDue || GetClockMode() == ClockMode::Stepped)
        return -1;
    const std::uint64_t nNow = TickCount64();
    // The cap keeps the cast to int from turning negative.
    return nDue <= nNow ? 0 : static_cast<int>(std::min<std::uint64_t>(nDue - nNow, 0x7fffffff));
}

} // namespace plat
