// A view that leaves the market from inside the handler of a packet being delivered to it (its
// window goes while it handles data) neither deadlocks nor gets another packet.
#include "core/QuoteMarshal.h"
#include "host/market/CSimDataRequest.h"
#include "platform/base/clock.h"
#include "platform/mfc.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

namespace {

// OnQuoteData hands each packet to the window, and WindowProc removes the callback while handling
// the first one, so the removal runs inside a delivery.
class LeavingView : public CWnd, public IQuoteDataCallBack {
public:
    explicit LeavingView(IDataRequest* pData) : m_pData(pData) {}
    void OnQuoteData(void* pPacket) override
    {
        if (m_bLeft)
            ++m_nLate;
        MarshalQuotePacket(m_hWnd, pPacket);
    }
    // Atomic because the market may deliver on another thread than the one running the window's
    // messages.
    std::atomic<bool> m_bLeft{false};
    std::atomic<int> m_nLate{0};

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_QUOTE_DATA && !m_bLeft) {
            m_pData->RemoveCallBack(this);
            // Set only once RemoveCallBack has returned, so a packet arriving during the removal
            // does not count as late.
            m_bLeft = true;
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    IDataRequest* m_pData;
};

TEST(SimDataRequestRemoval, AReceiverMayLeaveInsideTheHandlerOfItsOwnPacket)
{
    plat::SetClock(plat::ClockMode::Stepped, 1704853800000); // 2024-01-10 10:30 China time
    CSimDataRequest data(3);
    // With PM_NOREMOVE, PeekMessage still dispatches messages sent from other threads but leaves
    // posted ones queued.
    data.SetSentMessagePump([] {
        MSG msg;
        PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
    });
    data.SetInSentMessageCheck([] { return InSendMessage() != FALSE; });
    LeavingView view(&data);
    ASSERT_TRUE(view.CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    data.AddCallBack(&view);
    data.Start();
    const stockkey_t key = MakeStockKey(MARKET_SHSE, "600000");
    data.RequestKDataDay(&key, 0, -5, 0);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The deadline covers only a packet that does not come; a deadlock in RemoveCallBack would
    // hang inside PumpMessages.
    while (!view.m_bLeft && std::chrono::steady_clock::now() < until)
        plat::PumpMessages();
    ASSERT_TRUE(view.m_bLeft);
    // New requests after the removal; without them a count of zero late packets would prove
    // little.
    data.RequestKDataDay(&key, 0, -5, 0);
    data.Subscribe(&key, 1, SUBSCRIBE_BEGIN);
    plat::StepClock(6000);
    for (int i = 0; i < 50; ++i)
        plat::PumpMessages();
    // Stopped before the view goes, which is declared after the market and so destroyed first.
    data.Stop();
    EXPECT_EQ(view.m_nLate, 0);
    view.DestroyWindow();
    plat::SetClock(plat::ClockMode::Real);
}

} // namespace
