// A thread that sleeps outside the platform (a presenter in its window system's event wait): new
// work for its queue wakes it, work already waiting keeps it from sleeping, and the screen's
// revision tells it whether there is anything new to show.
#include "WndTestSupport.h"

#include "platform/wnd/Composition.h"
#include "platform/wnd/MessageLoop.h"
#include "platform/wnd/OutsideWait.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// Checks how a thread can leave its message pump and sleep elsewhere without missing work. The
// wake tests drain the queue with PumpUntilIdle, install a waker through OutsideWait, arm it, and
// then let a second thread send, post, invalidate or step the clock. Arming succeeds while nothing
// waits and returns false when work is already there, in which case the owner has to pump instead
// of sleeping. The last two tests cover what a sleeper needs besides the waker: the time to the
// next timer and a revision that changes with the screen.
constexpr UINT WM_TEST_SEND = WM_APP + 7;

class Target : public CWnd {
public:
    // Counts the sends served. It is atomic so that the count stays well defined whichever thread
    // runs WindowProc.
    std::atomic<int> calls{0};
    BOOL Make(DWORD dwStyle = WS_POPUP) { return CreateEx(0, nullptr, nullptr, dwStyle, 0, 0, 40, 30, nullptr, nullptr); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_TEST_SEND) {
            ++calls;
            // The reply depends on the argument, so the sender can tell that this handler
            // answered: 41 comes back as 42.
            return static_cast<LRESULT>(wParam + 1);
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// The outside wait: a flag the waker sets, waited for with a generous bound so that a fault
// fails the test instead of hanging it.
class OutsideWait {
public:
    // The waker captures this, so it must be removed before the object dies; the destructor does
    // that. The tests declare the wait after their window, so the waker goes first.
    OutsideWait()
    {
        plat::SetQueueWaker([this] {
            std::lock_guard guard(m_lock);
            m_bWoken = true;
            m_cv.notify_all();
        });
    }
    ~OutsideWait() { plat::SetQueueWaker({}); }
    // Returns true when woken and false when 20 seconds pass. A wake that came before the call is
    // kept in the flag and ends the wait at once. The flag is cleared on return, so the object
    // serves for another round, and several wakes before one Sleep count as one.
    bool Sleep()
    {
        std::unique_lock lk(m_lock);
        const bool bWoken = m_cv.wait_for(lk, std::chrono::seconds(20), [this] { return m_bWoken; });
        m_bWoken = false;
        return bWoken;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_cv;
    bool m_bWoken = false;
};

TEST(OutsideWait, ACrossThreadSendWakesTheSleepingOwnerWhichThenServesIt)
{
    Target target;
    ASSERT_TRUE(target.Make());
    plat::PumpUntilIdle();
    OutsideWait wait;
    ASSERT_TRUE(plat::ArmQueueWaker());
    LRESULT result = 0;
    // SendMessage blocks the sender until the owner has served the message, so this thread cannot
    // end before the pump below runs.
    std::thread sender([&] { result = SendMessage(target.m_hWnd, WM_TEST_SEND, 41, 0); });
    const bool bWoken = wait.Sleep();
    // Read before the owner pumps again, so a count above zero would mean that the send was served
    // from somewhere else.
    const int nCallsWhenWoken = target.calls;
    const bool bStaysAwake = !plat::ArmQueueWaker();
    plat::DisarmQueueWaker();
    // The send is served here in any case, so that the sender ends.
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (target.calls == 0 && std::chrono::steady_clock::now() < bound)
        plat::PumpUntilIdle();
    // The sender writes result from its own thread; joining first makes the later read well
    // ordered.
    sender.join();
    EXPECT_TRUE(bWoken) << "the send did not wake the owner";
    EXPECT_EQ(nCallsWhenWoken, 0) << "served by the owner's pump, not by the waker";
    EXPECT_TRUE(bStaysAwake) << "the send waits to be served: the owner must not sleep again";
    EXPECT_EQ(result, 42);
}

TEST(OutsideWait, APostFromAnotherThreadAndAnInvalidatedWindowWakeItToo)
{
    Target target;
    ASSERT_TRUE(target.Make(WS_POPUP | WS_VISIBLE));
    plat::PumpUntilIdle();
    OutsideWait wait;
    ASSERT_TRUE(plat::ArmQueueWaker());
    std::thread poster([&] { PostMessage(target.m_hWnd, WM_NULL, 0, 0); });
    // Joined before Sleep, so the wake has normally arrived by then and the test relies on the
    // flag remembering it.
    poster.join();
    EXPECT_TRUE(wait.Sleep());
    plat::PumpUntilIdle();

    // The second round arms again once the pump has emptied the queue; with the posted message
    // still waiting this would return false.
    ASSERT_TRUE(plat::ArmQueueWaker());
    std::thread painter([&] { InvalidateRect(target.m_hWnd, nullptr, TRUE); });
    painter.join();
    EXPECT_TRUE(wait.Sleep());
    plat::DisarmQueueWaker();
}

TEST(OutsideWait, AClockStepFromAnotherThreadWakesIt)
{
    // Time now moves by StepClock alone. A step of 100 makes the 100 ms timer exactly due, so no
    // real waiting decides the result.
    wndtest::SteppedClock clock;
    Target target;
    ASSERT_TRUE(target.Make());
    target.SetTimer(1, 100, nullptr);
    plat::PumpUntilIdle();
    OutsideWait wait;
    ASSERT_TRUE(plat::ArmQueueWaker());
    std::thread stepper([] { plat::StepClock(100); });
    stepper.join();
    EXPECT_TRUE(wait.Sleep()) << "the step made a timer due";
    plat::PumpUntilIdle();
    target.KillTimer(1);
}

// Each kind of work is put in alone and pumped away before the next, so every refusal to arm has
// one possible cause.
TEST(OutsideWait, WorkAlreadyWaitingKeepsTheThreadAwake)
{
    Target target;
    ASSERT_TRUE(target.Make(WS_POPUP | WS_VISIBLE));
    plat::PumpUntilIdle();
    OutsideWait wait;
    PostMessage(target.m_hWnd, WM_NULL, 0, 0);
    EXPECT_FALSE(plat::ArmQueueWaker()) << "a posted message waits";
    plat::PumpUntilIdle();
    InvalidateRect(target.m_hWnd, nullptr, TRUE);
    EXPECT_FALSE(plat::ArmQueueWaker()) << "a window waits to be painted";
    plat::PumpUntilIdle();
    plat::PostKeyInput(target.m_hWnd, VK_SPACE, true);
    EXPECT_FALSE(plat::ArmQueueWaker()) << "a key waits to be delivered";
    plat::PumpUntilIdle();
    plat::PostKeyInput(target.m_hWnd, VK_SPACE, false);
    plat::PumpUntilIdle();
    // A timer that has come due waits for its WM_TIMER (waited for on the timer's own state).
    target.SetTimer(1, 10, nullptr);
    const auto due = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Zero means a timer is due, while -1 means there is none to wait for. The deadline can end
    // the loop too, hence the assertion after it.
    while (plat::MillisecondsToNextTimer() != 0 && std::chrono::steady_clock::now() < due)
        std::this_thread::yield();
    ASSERT_EQ(plat::MillisecondsToNextTimer(), 0);
    EXPECT_FALSE(plat::ArmQueueWaker()) << "a timer is due";
    target.KillTimer(1);
    plat::PumpUntilIdle();
    // With the timer killed and the queue drained arming works again, which shows that the
    // refusals came from the waiting work.
    EXPECT_TRUE(plat::ArmQueueWaker());
    plat::DisarmQueueWaker();
}

TEST(OutsideWait, TheNextTimerBoundsTheSleep)
{
    Target target;
    ASSERT_TRUE(target.Make());
    EXPECT_EQ(plat::MillisecondsToNextTimer(), -1);
    target.SetTimer(1, 5000, nullptr);
    const int nMs = plat::MillisecondsToNextTimer();
    EXPECT_GT(nMs, 0);
    EXPECT_LE(nMs, 5000);
    {
        // A stepped clock moves only when stepped: no sleep ends at a timer then.
        wndtest::SteppedClock clock;
        EXPECT_EQ(plat::MillisecondsToNextTimer(), -1);
    }
    target.KillTimer(1);
}

TEST(OutsideWait, TheScreenRevisionChangesOnlyWithWhatTheScreenShows)
{
    Target target;
    ASSERT_TRUE(target.Make(WS_POPUP | WS_VISIBLE));
    plat::PumpUntilIdle();
    const std::uint64_t nIdle = plat::ScreenRevision();
    plat::PumpUntilIdle();
    EXPECT_EQ(plat::ScreenRevision(), nIdle) << "nothing happened";

    InvalidateRect(target.m_hWnd, nullptr, TRUE);
    plat::PumpUntilIdle();
    const std::uint64_t nPainted = plat::ScreenRevision();
    EXPECT_NE(nPainted, nIdle) << "the window was painted";

    // SWP_NOREDRAW asks for no repaint and nothing is pumped before the revision is read, so the
    // move itself has to change it.
    target.SetWindowPos(nullptr, 30, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW);
    const std::uint64_t nMoved = plat::ScreenRevision();
    EXPECT_NE(nMoved, nPainted) << "the window moved";

    target.ShowWindow(SW_HIDE);
    EXPECT_NE(plat::ScreenRevision(), nMoved) << "the window was hidden";
}

} // namespace
