#include "platform/wnd/MessageLoop.h"

#include "platform/wnd/ModalLoop.h"
#include "platform/wnd/WindowCore.h"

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
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        detail::RouteMessage(&msg);
        ++nCount;
    }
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

} // namespace plat
