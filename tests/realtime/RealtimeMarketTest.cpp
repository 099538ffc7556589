// The minute charts over the simulated market at 10:30 of a trading day, on a stepped clock: what
// they ask for, what the answers fill, a push during the session, and what a user sees (PNG
// snapshots of a stock, an index, five days and a past day).
#include "core/HostObjects.h"
#include "core/ModuleMessages.h"
#include "core/TrellisDlg.h"
#include "host/market/CSimDataRequest.h"
#include "outside/tallybase/KData.h"
#include "outside/ticksmith/Ticksmith.h"
#include "platform/base/chinatime.h"
#include "platform/base/clock.h"
#include "realtime/HisMinDlg.h"
#include "realtime/RealTimeIds.h"
#include "realtime/RealTimeScale.h"
#include "realtime/RealtimeItem.h"
#include "tests/realtime/MinuteTestSupport.h"
#include "tests/support/ScriptedHost.h"
#include "tests/support/Snapshot.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using minutetest::At;
using minutetest::Key;
using testsupport::PumpUntil;
using Calls = std::vector<std::string>;

// Counts the packets of each kind the market delivered to every callback registered before it.
class CPacketWatch final : public IQuoteDataCallBack {
public:
    void OnQuoteData(void* pPacket) override
    {
        const int nKind = static_cast<const quote_packet_t*>(pPacket)->m_nType;
        if (nKind >= 0 && nKind < 64)
            ++m_counts[static_cast<std::size_t>(nKind)];
    }
    int Count(int nKind) const { return m_counts[static_cast<std::size_t>(nKind)]; }

private:
    std::array<std::atomic<int>, 64> m_counts{};
};

class RealtimeMarketTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 800, kHeight = 480;

    void SetUp() override
    {
        plat::SetResourceFolder(testsupport::HostResourceFolder());
        plat::SetClock(plat::ClockMode::Stepped, static_cast<std::int64_t>(At(2024, 1, 10, 10, 30)) * 1000);
        m_market.SetSentMessagePump([] {
            MSG msg;
            PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
        });
        m_market.RegisterWithTicksmith();
        m_market.Start();
        SetHostDataRequest(&m_data);
        ASSERT_TRUE(m_host.CreateTop(kWidth, kHeight));
    }
    void TearDown() override
    {
        m_data.RemoveCallBack(&m_watch);
        if (m_pDlg && ::IsWindow(m_pDlg->GetSafeHwnd()))
            m_pDlg->DestroyWindow();
        m_host.DestroyWindow();
        m_market.Stop();
        TicksmithRegister(nullptr);
        SetHostDataRequest(nullptr);
        plat::SetClock(plat::ClockMode::Real);
    }
    // A chart of the stock, its requests sent; nDays past the first are asked for at once.
    CRealtimeItem* Open(const char* szKey, int nDays = 1)
    {
        auto* pItem = new CRealtimeItem; // deletes itself with its window
        pItem->m_pDataRequest = &m_data;
        if (!pItem->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), &m_host, IDC_REALTIME_CHART))
            return nullptr;
        m_data.AddCallBack(&m_watch); // after the chart: it sees what the chart has seen
        pItem->m_realTime.m_nDays = nDays;
        pItem->SetStock(Key(szKey), 0);
        pItem->Reload();
        return pItem;
    }
    // Waits until the packet that closes a request sequence has reached the chart.
    bool WaitForKind(int nKind, int nCount = 1)
    {
        return PumpUntil([&] { return m_watch.Count(nKind) >= nCount; });
    }

    CSimDataRequest m_market{3};
    minutetest::CCallLogDataRequest m_data{&m_market};
    CPacketWatch m_watch;
    minutetest::CHostWnd m_host;
    std::unique_ptr<CHisMinDlg> m_pDlg;
};

TEST_F(RealtimeMarketTest, OpeningAStockAsksForTodaysMinutesAndFillsTheMorning)
{
    CRealtimeItem* pItem = Open("SH600000");
    ASSERT_NE(pItem, nullptr);
    const Calls calls = m_data.Calls();
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(Calls(calls.begin(), calls.begin() + 3),
              (Calls{"Subscribe SHSE600000 1", "RequestMinute SHSE600000 92500 0", "Subscribe SHSE600000 4"}));
    ASSERT_TRUE(WaitForKind(PK_NEWS_INDEX));
    CRealTime& rt = pItem->m_realTime;
    const CMinute& today = rt.m_days[0];
    ASSERT_GT(today.GetSize(), 50);
    EXPECT_EQ(RecordDateCode(today[0].m_time), 20240110);
    EXPECT_LE(today[today.GetSize() - 1].m_time, At(2024, 1, 10, 10, 30));
    EXPECT_GT(rt.m_stock.GetExtMinute().GetSize(), 0);
    EXPECT_GT(rt.m_stock.GetFFMinute().GetSize(), 0);
    EXPECT_TRUE(rt.m_days[1].IsEmpty());
}

// A chart open since before the auction shows the day as one opened later does: the day's
// minutes begin at the open, the auction's volume and price are the first minute's, and every
// minute is the market's own.
TEST_F(RealtimeMarketTest, AChartOpenSinceBeforeTheAuctionHoldsTheMinutesOfOneOpenedLater)
{
    plat::SetClock(plat::ClockMode::Stepped, static_cast<std::int64_t>(At(2024, 1, 10, 9, 20)) * 1000);
    CRealtimeItem* pEarly = Open("SH600000");
    ASSERT_NE(pEarly, nullptr);
    const CRealTime& early = pEarly->m_realTime;
    ASSERT_TRUE(PumpUntil([&] { return m_market.IsIdle(); }));
    for (std::int32_t t = At(2024, 1, 10, 9, 20, 20); t <= At(2024, 1, 10, 9, 37); t += 20) {
        plat::StepClock(20 * 1000);
        ASSERT_TRUE(PumpUntil([&] { return early.m_lastReport.m_time >= t; })) << t;
    }
    const std::vector<minute_t> seen(early.m_days[0].GetData(), early.m_days[0].GetData() + early.m_days[0].GetSize());
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front().m_time, At(2024, 1, 10, 9, 30)) << "the first minute is the open's";

    // The market's own minutes of the same morning, as a chart opened now receives them.
    const int nSecurity = m_market.Market().Find(Key("SH600000"));
    const std::vector<minute_t> market = m_market.Market().Minutes(nSecurity, 20240110, plat::Now());
    ASSERT_EQ(seen.size(), market.size());
    for (std::size_t i = 0; i < market.size(); ++i) {
        EXPECT_EQ(seen[i].m_time, market[i].m_time) << i;
        EXPECT_FLOAT_EQ(seen[i].m_fPrice, market[i].m_fPrice) << i;
        EXPECT_FLOAT_EQ(seen[i].m_fVolume, market[i].m_fVolume) << i;
    }
}

// An index chart made as the first view, while the main dialog's news are still on their way,
// shows the market's news of the day once they arrive.
TEST_F(RealtimeMarketTest, AnIndexChartMadeBeforeTheNewsArrivedTakesThemWhenTheyCome)
{
    testsupport::ScriptedHost host;
    host.Send(WM_MODULE_SET_DATAREQUEST, static_cast<IDataRequest*>(&m_data), sizeof(void*));
    ASSERT_EQ(host.CreateMainWnd(), 1);
    // The market answers the dialog's news request before the chart exists.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    CRealtimeItem* pItem = Open("SH000001");
    ASSERT_NE(pItem, nullptr);
    CtrellisDlg* pMain = GetExistingMainDlg();
    ASSERT_NE(pMain, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return pMain->m_arrNews.GetSize() > 0; }));
    EXPECT_TRUE(PumpUntil([&] { return pItem->m_realTime.m_news.GetSize() >= pMain->m_arrNews.GetSize(); }))
        << pItem->m_realTime.m_news.GetSize() << " of " << pMain->m_arrNews.GetSize();
    m_host.DestroyWindow();
    DeleteMainDlg();
}

TEST_F(RealtimeMarketTest, TenDaysFillTenSlotsNewestFirst)
{
    CRealtimeItem* pItem = Open("SH600000");
    ASSERT_TRUE(WaitForKind(PK_NEWS_INDEX));
    pItem->SetFocus();
    m_data.Clear();
    for (int i = 0; i < 9; ++i) {
        plat::SendKeyInput(m_host.m_hWnd, VK_CONTROL, true);
        plat::SendKeyInput(m_host.m_hWnd, VK_DOWN, true);
        plat::SendKeyInput(m_host.m_hWnd, VK_CONTROL, false);
    }
    const Calls past = m_data.CallsOf("RequestHisMinute");
    ASSERT_EQ(past.size(), 9u);
    EXPECT_EQ(past.front(), "RequestHisMinute SHSE600000 0 -1");
    EXPECT_EQ(past.back(), "RequestHisMinute SHSE600000 0 -9");
    ASSERT_TRUE(WaitForKind(PK_HIS_MINUTE, 9));
    int nPrevious = 99999999;
    for (int i = 0; i < 10; ++i) {
        const CMinute& day = pItem->m_realTime.m_days[static_cast<std::size_t>(i)];
        ASSERT_FALSE(day.IsEmpty()) << i;
        const int nDate = RecordDateCode(day[0].m_time);
        EXPECT_LT(nDate, nPrevious) << i;
        nPrevious = nDate;
    }
    EXPECT_EQ(RecordDateCode(pItem->m_realTime.m_days[0][0].m_time), 20240110);
}

TEST_F(RealtimeMarketTest, APushDuringTheSessionMovesTheLastPoint)
{
    CRealtimeItem* pItem = Open("SH600000");
    ASSERT_TRUE(WaitForKind(PK_NEWS_INDEX));
    const CMinute& today = pItem->m_realTime.m_days[0];
    const std::int32_t tLast = today[today.GetSize() - 1].m_time;
    plat::RenderWindow(m_host.m_hWnd);
    const CRect rcPrice = pItem->m_realTime.m_rcPrice;
    const auto lastX = [&] { return TradeSecondToX(rcPrice.left, rcPrice.right, RecordTradeSeconds(today[today.GetSize() - 1].m_time)); };
    const int xBefore = lastX();

    plat::StepClock(90 * 1000);
    ASSERT_TRUE(PumpUntil([&] { return today[today.GetSize() - 1].m_time > tLast; }));
    EXPECT_GT(lastX(), xBefore);
    EXPECT_FLOAT_EQ(today[today.GetSize() - 1].m_fPrice, pItem->m_realTime.m_lastReport.m_fPrice)
        << "the last minute is the latest quote's";
}

TEST_F(RealtimeMarketTest, SnapshotOfAStock)
{
    CRealtimeItem* pItem = Open("SH600000");
    ASSERT_TRUE(WaitForKind(PK_NEWS_INDEX));
    EXPECT_TRUE(testsupport::WindowMatchesSnapshot(pItem->m_hWnd, "tests/realtime/snapshots/minute-sh600000.png"));
}

TEST_F(RealtimeMarketTest, SnapshotOfAStockWithItsFundFlowLines)
{
    CRealtimeItem* pItem = Open("SH600000");
    ASSERT_TRUE(WaitForKind(PK_NEWS_INDEX));
    plat::RenderWindow(m_host.m_hWnd);
    CTSKTab2ManagerItem* pTab = pItem->m_arrTabs[2].get();
    plat::SendMouseInput(m_host.m_hWnd, plat::MouseAction::Down, plat::MouseButton::Left, pTab->m_rcTab.CenterPoint());
    plat::SendMouseInput(m_host.m_hWnd, plat::MouseAction::Up, plat::MouseButton::Left, pTab->m_rcTab.CenterPoint());
    ASSERT_EQ(pItem->m_realTime.m_nSubMode, RT_SUB_FUND_LINE);
    EXPECT_TRUE(testsupport::WindowMatchesSnapshot(pItem->m_hWnd, "tests/realtime/snapshots/minute-sh600000-fundline.png"));
}

TEST_F(RealtimeMarketTest, SnapshotOfTheShanghaiIndex)
{
    CRealtimeItem* pItem = Open("SH000001");
    ASSERT_TRUE(WaitForKind(PK_FF_MINUTE_RAW));
    pItem->m_nTabIndex = 3; // 涨跌率
    pItem->SetStock(Key("SH000001"), 0);
    ASSERT_EQ(pItem->m_realTime.m_nSubMode, RT_SUB_ADVANCE_DECLINE);
    EXPECT_TRUE(testsupport::WindowMatchesSnapshot(pItem->m_hWnd, "tests/realtime/snapshots/minute-shindex.png"));
}

TEST_F(RealtimeMarketTest, SnapshotOfFiveDays)
{
    CRealtimeItem* pItem = Open("SH600000", 5);
    ASSERT_TRUE(WaitForKind(PK_NEWS_INDEX));
    ASSERT_FALSE(pItem->m_realTime.m_days[4].IsEmpty());
    EXPECT_TRUE(testsupport::WindowMatchesSnapshot(pItem->m_hWnd, "tests/realtime/snapshots/minute-fiveday.png"));
}

TEST_F(RealtimeMarketTest, SnapshotOfAPastDayInTheHistoryDialog)
{
    // The day bars the K-line chart would hand over, and the bar of 8 January double-clicked.
    const int nSecurity = m_market.Market().Find(Key("SH600000"));
    CKData bars;
    for (const kdata_t& bar : m_market.Market().Bars(nSecurity, simmarket::SimPeriod::Day, 20240110, -10, plat::Now()))
        bars.InsertKDataSort(bar);
    const int j = bars.GetIndexByDate(20240108);
    ASSERT_GT(j, 0);
    m_pDlg = std::make_unique<CHisMinDlg>();
    m_pDlg->m_pDataRequest = &m_data;
    m_pDlg->m_key = Key("SH600000");
    m_pDlg->m_nDate = 20240108;
    m_pDlg->m_fPrevClose = bars[j - 1].m_fClose;
    m_pDlg->m_pDayBars = &bars;
    ASSERT_TRUE(m_pDlg->Create(IDD_HISMIN, &m_host));
    m_pDlg->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    m_pDlg->ShowWindow(SW_SHOW);
    // The market may answer on its own thread before Create returns: wait for what the chart holds.
    const CRealTime& rt = m_pDlg->m_pChild->m_realTime;
    ASSERT_TRUE(PumpUntil([&] { return !rt.m_days[0].IsEmpty(); }));
    EXPECT_EQ(RecordDateCode(rt.m_days[0][0].m_time), 20240108);
    EXPECT_TRUE(testsupport::WindowMatchesSnapshot(m_pDlg->m_hWnd, "tests/realtime/snapshots/minute-hismin.png"));
}

} // namespace
