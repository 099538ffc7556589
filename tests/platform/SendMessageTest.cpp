// Cross-thread SendMessage: the sender waits until the owner thread ran the handler, wherever the
// owner happens to wait, and two threads sending to each other never deadlock.
#include "WndTestSupport.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace {

// Makes windows answer a test message from their own thread and from others, and checks the
// answer, the thread the handler ran on and the number of calls. SendTarget answers through a
// replaceable function and keeps its records in atomics, because a sender on another thread may
// read them. WorkerWindow runs such a target on a thread with its own loop, so that two owners can
// wait for each other. A thread that owns a window must pump messages, or be waiting in a send of
// its own, before a foreign send to it can finish, so sender threads are joined only after that.
constexpr UINT WM_TEST_SEND = WM_APP + 1;
constexpr UINT WM_TEST_DONE = WM_APP + 2;

// Answers WM_TEST_SEND through a settable function and records the thread it ran on.
class SendTarget : public CWnd {
public:
    // Doubles its argument by default, so 21 is answered with 42. The function object has no lock,
    // so a test replaces it before another thread can send.
    std::function<LRESULT(WPARAM)> onSend = [](WPARAM w) { return static_cast<LRESULT>(w * 2); };
    std::atomic<DWORD> handlerThread{0};
    std::atomic<int> calls{0};
    bool bQuitOnDestroy = false; // for windows that own a worker thread's loop

    BOOL Make() { return CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr); }

protected:
    // The thread id and the count are stored before onSend runs, so they are already set when the
    // sender gets its answer. WM_TEST_DONE ends the loop of the thread that owns this window,
    // because PostQuitMessage acts on the calling thread.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_TEST_SEND) {
            handlerThread = GetCurrentThreadId();
            ++calls;
            return onSend(wParam);
        }
        if (message == WM_TEST_DONE) {
            PostQuitMessage(0);
            return 0;
        }
        // Quits only when asked to: a target destroyed on the test thread must not leave a quit
        // message in that thread's queue.
        if (message == WM_DESTROY && bQuitOnDestroy)
            PostQuitMessage(0);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST(SendMessage, SameThreadSendIsADirectCall)
{
    SendTarget target;
    ASSERT_TRUE(target.Make());
    EXPECT_EQ(SendMessage(target.m_hWnd, WM_TEST_SEND, 5, 0), 10);
    EXPECT_EQ(target.calls, 1);
    EXPECT_EQ(target.handlerThread, GetCurrentThreadId());
}

TEST(SendMessage, CrossThreadSendReturnsAfterTheHandlerRanOnTheOwnerThread)
{
    SendTarget target;
    ASSERT_TRUE(target.Make());
    LRESULT result = 0;
    int callsSeenBySender = 0;
    std::thread sender([&] {
        // The sender writes result and callsSeenBySender as plain variables; the test reads them
        // only after join, which orders the accesses.
        result = SendMessage(target.m_hWnd, WM_TEST_SEND, 21, 0);
        callsSeenBySender = target.calls;
        // This message is what ends the owner's RunMessageLoop below; without it the test thread
        // would never reach the join.
        PostMessage(target.m_hWnd, WM_TEST_DONE, 0, 0);
    });
    plat::RunMessageLoop();
    sender.join();
    EXPECT_EQ(result, 42);
    EXPECT_EQ(callsSeenBySender, 1);
    EXPECT_EQ(target.handlerThread, GetCurrentThreadId());
}

TEST(SendMessage, IsServedWhileTheOwnerWaitsInAModalDialog)
{
    plat::SetResourceFolder(wndtest::TestResourceFolder());
    SendTarget owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
    CDialog dlg(900, &owner);
    std::atomic<bool> inModal{false};
    bool handledInModal = false;
    std::thread sender;
    plat::ScopedModalHook hook([&](const plat::ModalRequest&) {
        inModal = true;
        // The sender starts inside the modal hook, so its message cannot arrive before DoModal has
        // begun. Nothing but the handler ends the dialog, so DoModal returns only if the send is
        // served during the modal wait.
        sender = std::thread([&] { SendMessage(owner.m_hWnd, WM_TEST_SEND, 3, 0); });
        return plat::kModalNoAnswer;
    });
    owner.onSend = [&](WPARAM) {
        // A modal dialog disables its owner, so a disabled owner shows that the handler ran while
        // the dialog was up. The handler runs on the test thread, so a plain bool is enough.
        handledInModal = inModal && !owner.IsWindowEnabled();
        dlg.EndDialog(7);
        return LRESULT{0};
    };
    EXPECT_EQ(dlg.DoModal(), 7);
    sender.join();
    EXPECT_TRUE(handledInModal);
    EXPECT_EQ(owner.handlerThread, GetCurrentThreadId());
}

// A worker thread with a window of its own and a message loop.
class WorkerWindow {
public:
    // Returns only once the worker has created its window. The handle is a plain member, written
    // before the atomic m_ready is set and read after it is seen, so hWnd() is valid from then on.
    explicit WorkerWindow(std::function<LRESULT(WPARAM)> onSend)
    {
        // The thread starts in the constructor body because m_thread is declared before m_ready
        // and m_hWnd; started from the initialiser list, it could write them before they were
        // initialised.
        m_thread = std::thread([this, onSend] {
            SendTarget target;
            target.onSend = onSend;
            target.bQuitOnDestroy = true;
            target.Make();
            m_hWnd = target.m_hWnd;
            m_ready = true;
            plat::RunMessageLoop();
        });
        while (!m_ready)
            std::this_thread::yield();
    }
    ~WorkerWindow() { Stop(); }
    // The posted WM_CLOSE destroys the window on its own thread, WM_DESTROY then posts the quit,
    // and the loop ends so that join can return. A second call, such as the destructor's after an
    // explicit Stop, finds nothing to join.
    void Stop()
    {
        if (!m_thread.joinable())
            return;
        PostMessage(m_hWnd, WM_CLOSE, 0, 0);
        m_thread.join();
    }
    HWND hWnd() const { return m_hWnd; }

private:
    std::thread m_thread;
    std::atomic<bool> m_ready{false};
    HWND m_hWnd = nullptr;
};

TEST(SendMessage, IsServedWhileTheOwnerIsInItsOwnCrossThreadSend)
{
    SendTarget ui;
    ASSERT_TRUE(ui.Make());
    ui.onSend = [](WPARAM w) { return static_cast<LRESULT>(w + 100); };
    // The worker's handler sends back to the UI window while the UI thread waits for the worker.
    WorkerWindow worker([&](WPARAM w) { return SendMessage(ui.m_hWnd, WM_TEST_SEND, w, 0) + 1; });
    // The worker sends 5 back, the UI handler answers 105 from inside this waiting call, and the
    // worker adds 1 to give 106.
    EXPECT_EQ(SendMessage(worker.hWnd(), WM_TEST_SEND, 5, 0), 106);
    EXPECT_EQ(ui.handlerThread, GetCurrentThreadId());
    worker.Stop();
}

TEST(SendMessage, TwoThreadsSendingToEachOtherNeverDeadlock)
{
    constexpr int kRounds = 300;
    SendTarget ui;
    ASSERT_TRUE(ui.Make());
    std::atomic<int> workerSends{0};
    std::atomic<bool> peerDone{false};
    const HWND hUi = ui.m_hWnd;
    WorkerWindow worker([](WPARAM w) { return static_cast<LRESULT>(w); });
    // A second thread sends to the UI window while the UI thread sends to the worker's.
    std::thread peer([&] {
        for (int i = 0; i < kRounds; ++i)
            if (SendMessage(hUi, WM_TEST_SEND, static_cast<WPARAM>(i), 0) == 2 * i)
                ++workerSends;
        peerDone = true;
    });
    int answered = 0;
    // While each of these sends waits for the worker, this thread must also answer the peer, whose
    // expected reply is the default doubling, 2 * i.
    for (int i = 0; i < kRounds; ++i)
        answered += SendMessage(worker.hWnd(), WM_TEST_SEND, static_cast<WPARAM>(i), 0) == i;
    // The peer may still have rounds left when this thread's own sends are done. Joining at once
    // would leave it waiting for a thread that no longer serves sends.
    while (!peerDone) {
        plat::PumpMessages();
        std::this_thread::yield();
    }
    peer.join();
    EXPECT_EQ(answered, kRounds);
    EXPECT_EQ(workerSends, kRounds);
}

TEST(SendMessage, ToAWindowDestroyedBeforeItsOwnerServedTheSendAnswersZero)
{
    auto* target = new SendTarget;
    ASSERT_TRUE(target->Make());
    const HWND hWnd = target->m_hWnd;
    std::atomic<bool> started{false};
    // -1 stands for no answer yet. It differs from the expected 0 and from the 8 that a served
    // send of 4 would return.
    std::atomic<LRESULT> result{-1};
    std::thread sender([&] {
        started = true;
        result = SendMessage(hWnd, WM_TEST_SEND, 4, 0);
    });
    while (!started)
        std::this_thread::yield();
    // started only says that the sender is about to send. The pause gives it time to be waiting
    // inside SendMessage, and nothing is pumped meanwhile, so the send is still unserved when the
    // window goes.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    target->DestroyWindow();
    while (result == -1) {
        plat::PumpMessages();
        std::this_thread::yield();
    }
    sender.join();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(target->calls, 0);
    delete target;
}

TEST(SendMessage, ToAThreadThatHasExitedAnswersZero)
{
    HWND hWnd = nullptr;
    std::thread owner([&] {
        auto orphan = std::make_unique<SendTarget>();
        orphan->Make();
        // Detach takes the handle away from the object, so deleting the object leaves the window
        // behind with no thread to serve it.
        hWnd = orphan->Detach(); // the thread ends without destroying its window
    });
    owner.join();
    ASSERT_NE(hWnd, nullptr);
    EXPECT_EQ(SendMessage(hWnd, WM_TEST_SEND, 1, 0), 0);
    EXPECT_FALSE(PostMessage(hWnd, WM_TEST_SEND, 1, 0));
}

} // namespace
