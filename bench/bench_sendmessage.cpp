// Cross-thread SendMessage round trips from a data thread to the user-interface thread, the path
// every quote packet takes.
#include "platform/mfc.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

namespace {

// Taken from the WM_APP range, which the system leaves to applications.
constexpr UINT WM_BENCH_PACKET = WM_APP + 1;

class PacketWnd : public CWnd {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The answer depends on what was sent, 7 giving 8, so a value travels each way.
        if (message == WM_BENCH_PACKET)
            return static_cast<LRESULT>(wParam) + 1;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// The user-interface thread owns the window and runs its loop; the benchmark thread is the data
// thread that sends.
class UiThread {
public:
    UiThread()
    {
        m_thread = std::thread([this] {
            PacketWnd wnd;
            wnd.CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
            m_hWnd = wnd.m_hWnd;
            m_nThreadId = GetCurrentThreadId();
            // Set after the handle and the thread id, so that both can be read once the
            // constructor sees the flag.
            m_ready = true;
            plat::RunMessageLoop();
            wnd.DestroyWindow();
        });
        while (!m_ready)
            std::this_thread::yield();
    }
    ~UiThread()
    {
        // Must come before the join: the thread stays in its loop until it gets WM_QUIT.
        PostThreadMessage(m_nThreadId, WM_QUIT, 0, 0);
        m_thread.join();
    }
    HWND hWnd() const { return m_hWnd; }

private:
    std::thread m_thread;
    std::atomic<bool> m_ready{false};
    HWND m_hWnd = nullptr;
    DWORD m_nThreadId = 0;
};

void BM_CrossThreadSendMessage(benchmark::State& state)
{
    UiThread ui;
    WPARAM n = 0;
    for (auto _ : state) {
        // SendMessage returns only when the handler has answered, so one iteration is one full
        // round trip, including the wake-up of both threads.
        LRESULT r = SendMessage(ui.hWnd(), WM_BENCH_PACKET, n, 0);
        benchmark::DoNotOptimize(r);
        ++n;
    }
    state.SetItemsProcessed(state.iterations());
}
// Measured in wall time, as the sender mostly waits and uses little CPU time itself.
BENCHMARK(BM_CrossThreadSendMessage)->UseRealTime();

void BM_SameThreadSendMessage(benchmark::State& state)
{
    // The window belongs to the benchmark thread here, so SendMessage calls WindowProc directly
    // and no message loop is needed. The difference from the cross-thread figure is the cost of
    // changing threads.
    PacketWnd wnd;
    wnd.CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
    WPARAM n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(SendMessage(wnd.m_hWnd, WM_BENCH_PACKET, n++, 0));
    }
    state.SetItemsProcessed(state.iterations());
    wnd.DestroyWindow();
}
BENCHMARK(BM_SameThreadSendMessage);

} // namespace

BENCHMARK_MAIN();
