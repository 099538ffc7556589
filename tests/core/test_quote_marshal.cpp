// A packet pushed on the data thread reaches the view's window on the user-interface thread and
// stays valid until the handler is done with it.
#include "core/QuoteMarshal.h"
#include "platform/mfc.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

namespace {

class PacketWnd : public CWnd {
public:
    std::thread::id handlerThread;
    std::atomic<int> nHandled{0};
    int nLastCount = 0;
    std::string lastCode;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_QUOTE_DATA) {
            const auto* p = reinterpret_cast<const quote_packet_t*>(lParam);
            handlerThread = std::this_thread::get_id();
            nLastCount = p->m_nCount;
            // Read the records now: they belong to the sender and go when the send returns.
            lastCode = static_cast<const report_t*>(p->m_pData)->m_szCode;
            ++nHandled;
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST(QuoteMarshal, ADataThreadPacketIsHandledOnTheWindowsThreadBeforeTheSendReturns)
{
    PacketWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    std::atomic<bool> bReturned{false};
    int nHandledAtReturn = -1;
    std::thread data([&] {
        report_t record{};
        std::strcpy(record.m_szCode, "600000");
        quote_packet_t packet{};
        packet.m_nType = PK_REPORT;
        packet.m_nCount = 1;
        packet.m_pData = &record;
        packet.m_nDataLen = sizeof record;
        MarshalQuotePacket(wnd.m_hWnd, &packet);
        nHandledAtReturn = wnd.nHandled;
        std::memset(&record, 0xFF, sizeof record); // the sender reuses its buffer at once
        bReturned = true;
    });
    while (!bReturned)
        plat::PumpMessages();
    data.join();
    EXPECT_EQ(nHandledAtReturn, 1);
    EXPECT_EQ(wnd.handlerThread, std::this_thread::get_id());
    EXPECT_EQ(wnd.nLastCount, 1);
    EXPECT_EQ(wnd.lastCode, "600000");
    wnd.DestroyWindow();
}

TEST(QuoteMarshal, APacketForAWindowThatIsGoneIsDropped)
{
    PacketWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    const HWND hWnd = wnd.m_hWnd;
    wnd.DestroyWindow();
    std::thread data([&] {
        quote_packet_t packet{};
        packet.m_nType = PK_REPORT;
        MarshalQuotePacket(hWnd, &packet);
    });
    data.join();
    EXPECT_EQ(wnd.nHandled, 0);
}

} // namespace
