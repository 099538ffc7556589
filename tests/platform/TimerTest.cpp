// Timers on a stepped clock: order, one message per due time, restarts and wake-ups.
#include "WndTestSupport.h"

#include <atomic>
#include <thread>

namespace {

// Checks window and thread timers on a clock that the tests advance by hand with StepClock, so due
// times are exact and no test sleeps. TimerWnd records the ids that reach its handler. The
// fixture's Fired() pumps the queue, returns what both windows recorded and clears the records, so
// each check sees only what fired since the last one. A test therefore sets timers, steps the
// clock and then calls Fired(), or reads the messages itself where the order across windows
// matters.
class TimerWnd : public CWnd {
public:
    std::vector<UINT_PTR> fired;
    BOOL Make() { return CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr); }

protected:
    afx_msg void OnTimer(UINT_PTR nIDEvent) { fired.push_back(nIDEvent); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TimerWnd, CWnd)
    ON_WM_TIMER()
END_MESSAGE_MAP()

class TimerTest : public ::testing::Test {
protected:
    // Declared before the windows, so the stepped clock is in place before they are created and is
    // removed only after they are gone.
    wndtest::SteppedClock clock;
    TimerWnd a, b;
    void SetUp() override
    {
        ASSERT_TRUE(a.Make());
        ASSERT_TRUE(b.Make());
    }
    // Both windows' timers, in firing order, as "a1", "b3", ...
    std::vector<std::string> Fired()
    {
        plat::PumpMessages();
        std::vector<std::string> out;
        // Puts all of a's timers before b's, whichever fired first.
        for (auto id : a.fired)
            out.push_back("a" + std::to_string(id));
        for (auto id : b.fired)
            out.push_back("b" + std::to_string(id));
        a.fired.clear();
        b.fired.clear();
        return out;
    }
};

TEST_F(TimerTest, DueTimersFireLowestDueTimeFirstAndInSettingOrderForEqualTimes)
{
    std::vector<std::pair<HWND, UINT_PTR>> order;
    a.SetTimer(1, 100);
    a.SetTimer(2, 50);
    b.SetTimer(3, 100);
    a.SetTimer(4, 100);
    // A single step makes all four due together. Timer 2 was due at 50 and comes first; 1, 3 and 4
    // share 100 and keep the order in which they were set, even across two windows.
    plat::StepClock(100);
    // One window's log cannot show the interleaving, so read the messages themselves.
    MSG msg;
    // Messages are taken off the queue without being dispatched, so OnTimer does not run and the
    // handle and id are read directly.
    while (PeekMessage(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE))
        order.emplace_back(msg.hwnd, msg.wParam);
    const std::vector<std::pair<HWND, UINT_PTR>> expected{{a.m_hWnd, 2}, {a.m_hWnd, 1}, {b.m_hWnd, 3}, {a.m_hWnd, 4}};
    EXPECT_EQ(order, expected);
}

TEST_F(TimerTest, ALateTimerFiresOncePerDueTimeWithoutCatchingUp)
{
    a.SetTimer(7, 100);
    EXPECT_TRUE(Fired().empty());
    // One unit short of the period nothing may fire; the next step of 1 reaches 100 exactly.
    plat::StepClock(99);
    EXPECT_TRUE(Fired().empty());
    plat::StepClock(1);
    EXPECT_EQ(Fired(), std::vector<std::string>{"a7"});
    EXPECT_TRUE(Fired().empty());
    plat::StepClock(1000); // ten periods late: still one message
    EXPECT_EQ(Fired(), std::vector<std::string>{"a7"});
    // The late message came at 1100, and one more period, to 1200, again brings just one.
    plat::StepClock(100);
    EXPECT_EQ(Fired(), std::vector<std::string>{"a7"});
}

TEST_F(TimerTest, SettingAnIdAgainRestartsIt)
{
    a.SetTimer(11, 100);
    plat::StepClock(60);
    // Set again at 60, the timer is now due at 160. At 120 the first setting would already have
    // fired; at 160 the new one does.
    a.SetTimer(11, 100);
    plat::StepClock(60);
    EXPECT_TRUE(Fired().empty());
    plat::StepClock(40);
    EXPECT_EQ(Fired(), std::vector<std::string>{"a11"});
}

TEST_F(TimerTest, KilledTimersAndTimersOfDestroyedWindowsStayQuiet)
{
    a.SetTimer(1, 100);
    b.SetTimer(2, 100);
    EXPECT_TRUE(a.KillTimer(1));
    // The second kill reports failure because the first already removed the timer.
    EXPECT_FALSE(a.KillTimer(1));
    b.DestroyWindow();
    plat::StepClock(500);
    EXPECT_TRUE(Fired().empty());
}

// A global, because a timer procedure has no parameter for a caller's own data; the test resets it
// before use.
std::atomic<int> g_procCalls{0};
void CALLBACK CountingProc(HWND, UINT, UINT_PTR, DWORD) { ++g_procCalls; }

TEST_F(TimerTest, ATimerWithAProcedureCallsItInsteadOfTheWindow)
{
    g_procCalls = 0;
    a.SetTimer(5, 100, CountingProc);
    // With no window the requested id is not used: the returned id names the timer and is needed
    // to kill it.
    const UINT_PTR nThreadTimer = SetTimer(nullptr, 0, 100, CountingProc);
    EXPECT_NE(nThreadTimer, 0u);
    plat::StepClock(100);
    // Fired() also does the pumping that lets both procedures run. Each timer adds one call, hence
    // 2 below, and neither reaches a window's OnTimer.
    EXPECT_TRUE(Fired().empty());
    EXPECT_EQ(g_procCalls, 2);
    KillTimer(nullptr, nThreadTimer);
}

TEST_F(TimerTest, SteppingTheClockWakesAThreadWaitingForMessages)
{
    std::atomic<bool> ready{false};
    std::atomic<int> fired{0};
    std::thread worker([&] {
        class QuitOnTimer : public CWnd {
        public:
            std::atomic<int>* pFired = nullptr;

        protected:
            LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
            {
                if (message == WM_TIMER) {
                    ++*pFired;
                    PostQuitMessage(0);
                }
                return CWnd::WindowProc(message, wParam, lParam);
            }
        } wnd;
        wnd.pFired = &fired;
        wnd.CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
        wnd.SetTimer(1, 100);
        // Set only after the timer exists. Were the clock stepped earlier, the timer would be due
        // 100 after the step and the worker would wait forever.
        ready = true;
        plat::RunMessageLoop(); // blocks until the clock steps
        // The window is destroyed on the thread that created it, before the object leaves scope.
        wnd.DestroyWindow();
    });
    while (!ready)
        std::this_thread::yield();
    plat::StepClock(100);
    worker.join();
    EXPECT_EQ(fired, 1);
}

} // namespace
