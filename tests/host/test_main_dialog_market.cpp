// The main dialog over the simulated market on a stepped clock: what it asks the market for at
// creation and on its timer, and what it hands the host's "MAIN" module from the answers.
#include "core/MainDlgIds.h"
#include "core/StockTime.h"
#include "core/TrellisDlg.h"
#include "host/market/CSimDataRequest.h"
#include "platform/base/chinatime.h"
#include "platform/base/clock.h"
#include "tests/support/RecordingDataRequest.h"
#include "tests/support/ScriptedHost.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using testsupport::CRecordingDataRequest;
using testsupport::PumpUntil;
using testsupport::ScriptedHost;

// The result is in milliseconds, which the stepped clock takes, while MakeLocalTimeStrict gives
// seconds; pass only dates and times that exist.
std::int64_t ChinaMs(int y, int mo, int d, int h, int mi)
{
    return *plat::MakeLocalTimeStrict(y, mo, d, h, mi) * 1000;
}

std::string Code(const stockkey_t& key) { return key.m_szCode; }

// The members are declared in the order they depend on each other: the recorder holds a pointer to
// the market, so the market has to be built first and destroyed after it.
class MainDialogMarketTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clock is fixed before the market starts, so the market and the dialog begin at 10:30
        // on 10 January 2024, and time moves only when a test steps it.
        plat::SetClock(plat::ClockMode::Stepped, ChinaMs(2024, 1, 10, 10, 30));
        // PeekMessage dispatches messages sent from other threads even with PM_NOREMOVE, and
        // posted ones stay in the queue. The market can thus get a blocked SendMessage answered
        // while this thread waits inside one of its calls.
        m_market.SetSentMessagePump([] {
            MSG msg;
            PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
        });
        m_market.Start();
        // The data source must be in place before the window is created, because creation already
        // registers a callback and sends requests. The payload travels as an untyped pointer, so
        // the cast to IDataRequest fixes which base address is handed over.
        m_host.Send(WM_MODULE_SET_DATAREQUEST, static_cast<IDataRequest*>(&m_data), sizeof(void*));
        ASSERT_EQ(m_host.CreateMainWnd(), 1);
    }
    void TearDown() override
    {
        // The dialog goes while the market still runs, so it can take back its callback from a
        // live source. The clock returns to real time last, for the tests that follow.
        DeleteMainDlg();
        m_market.Stop();
        plat::SetClock(plat::ClockMode::Real);
    }

    CtrellisDlg* Dlg() { return GetExistingMainDlg(); }
    std::size_t SentToMain(UINT nMsgId) { return m_host.Main().MessagesOf(nMsgId).size(); }

    CSimDataRequest m_market{3};
    CRecordingDataRequest m_data{&m_market};
    ScriptedHost m_host;
};

TEST_F(MainDialogMarketTest, CreationRegistersAndAsksForTodaysNewsAndTheThreeIndices)
{
    ASSERT_EQ(m_data.Added().size(), 1u);
    EXPECT_EQ(m_data.Added()[0], static_cast<IQuoteDataCallBack*>(Dlg()));
    const auto news = m_data.NewsRequests();
    ASSERT_EQ(news.size(), 1u);
    EXPECT_FALSE(news[0].bHasKey);
    EXPECT_EQ(news[0].tSince, *plat::MakeLocalTimeStrict(2024, 1, 10));
    const auto subs = m_data.Subscriptions();
    ASSERT_EQ(subs.size(), 1u);
    EXPECT_EQ(subs[0].nMode, SUBSCRIBE_BEGIN);
    ASSERT_EQ(subs[0].keys.size(), 3u);
    EXPECT_EQ(subs[0].keys[0].m_dwMarket, MARKET_SHSE);
    EXPECT_EQ(Code(subs[0].keys[0]), "000001");
    EXPECT_EQ(subs[0].keys[1].m_dwMarket, MARKET_SZSE);
    EXPECT_EQ(Code(subs[0].keys[1]), "399001");
    EXPECT_EQ(subs[0].keys[2].m_dwMarket, MARKET_SHSE);
    EXPECT_EQ(Code(subs[0].keys[2]), "000300");
}

TEST_F(MainDialogMarketTest, TheMarketsAnswersReachMainOnceEach)
{
    ASSERT_TRUE(PumpUntil([&] { return SentToMain(WM_MODULE_NEWS_ARRIVED) > 0 && SentToMain(WM_MODULE_INDEX_QUOTES) > 0; }));
    const auto news = m_host.Main().MessagesOf(WM_MODULE_NEWS_ARRIVED);
    ASSERT_EQ(news.size(), 1u);
    // The payload is compared as an address, so the dialog is converted to ITrellis first; a plain
    // CtrellisDlg pointer could differ if ITrellis is not its first base.
    EXPECT_EQ(news[0].pPayload, static_cast<ITrellis*>(Dlg()));
    // Only today's market-wide news, up to now, in time order, with its day code.
    const auto& stored = Dlg()->m_arrNews;
    ASSERT_GT(stored.GetSize(), 0);
    const time_t tToday = GetTodayMidnight();
    for (int i = 0; i < stored.GetSize(); ++i) {
        EXPECT_EQ(stored[i].m_szCode[0], 0);
        EXPECT_GT(stored[i].m_time, tToday);
        EXPECT_LE(stored[i].m_time, plat::Now());
        EXPECT_EQ(stored[i].m_date, 20240110u);
        if (i > 0) {
            EXPECT_LE(stored[i - 1].m_time, stored[i].m_time);
        }
    }
    // The first answer to the subscription fills all three quotes in one message.
    const auto quotes = m_host.Main().MessagesOf(WM_MODULE_INDEX_QUOTES);
    ASSERT_EQ(quotes.size(), 1u);
    ASSERT_EQ(quotes[0].bytes.size(), 3 * sizeof(report_t));
    for (int i = 0; i < 3; ++i) {
        report_t q;
        std::memcpy(&q, quotes[0].bytes.data() + i * sizeof(report_t), sizeof q);
        EXPECT_GT(q.m_fPrice, 0.0f) << i;
        EXPECT_EQ(q.m_dwMarket, Dlg()->m_vecIndexQuotes[static_cast<std::size_t>(i)].m_dwMarket);
    }

    // A quote of the Shenzhen component index alone replaces only its slot, with one message.
    const std::vector<report_t> before = Dlg()->m_vecIndexQuotes;
    report_t szIndex = before[1];
    szIndex.m_fPrice += 12.5f;
    quote_packet_t packet{};
    packet.m_nType = PK_REPORT;
    packet.m_nCount = 1;
    packet.m_pData = &szIndex;
    packet.m_nDataLen = sizeof szIndex;
    // The message count is checked straight after this call with no pumping, so the dialog has to
    // handle the packet and tell "MAIN" before Deliver returns.
    m_data.Deliver(&packet);
    EXPECT_EQ(SentToMain(WM_MODULE_INDEX_QUOTES), 2u);
    EXPECT_EQ(std::memcmp(&Dlg()->m_vecIndexQuotes[0], &before[0], sizeof(report_t)), 0);
    EXPECT_EQ(Dlg()->m_vecIndexQuotes[1].m_fPrice, before[1].m_fPrice + 12.5f);
    EXPECT_EQ(std::memcmp(&Dlg()->m_vecIndexQuotes[2], &before[2], sizeof(report_t)), 0);

    // Asked again, the market's news is not taken a second time.
    m_data.RequestNewsIndex(nullptr, tToday);
    plat::StepClock(1);
    // The condition never holds, so this pumps for its whole limit and gives a second arrival
    // message time to show up.
    PumpUntil([] { return false; }, 200);
    EXPECT_EQ(SentToMain(WM_MODULE_NEWS_ARRIVED), 1u);
}

TEST_F(MainDialogMarketTest, TheTimerSubscribesTheIndicesAgainEveryFiveSeconds)
{
    const auto subscriptions = [&] { return m_data.Subscriptions().size(); };
    ASSERT_EQ(subscriptions(), 1u);
    // One millisecond short of the period must leave the count at the one subscription made at
    // creation; the single millisecond stepped below completes the period.
    plat::StepClock(INDEX_QUOTES_PERIOD_MS - 1);
    plat::PumpUntilIdle();
    EXPECT_EQ(subscriptions(), 1u);
    plat::StepClock(1);
    ASSERT_TRUE(PumpUntil([&] { return subscriptions() == 2; }));
    plat::StepClock(INDEX_QUOTES_PERIOD_MS);
    ASSERT_TRUE(PumpUntil([&] { return subscriptions() == 3; }));
    const auto last = m_data.Subscriptions().back();
    EXPECT_EQ(last.nMode, SUBSCRIBE_BEGIN);
    ASSERT_EQ(last.keys.size(), 3u);
    EXPECT_EQ(Code(last.keys[1]), "399001");
}

TEST_F(MainDialogMarketTest, ANewDialogAfterDestructionStartsAgain)
{
    // Waiting out the first dialog's news means that the second arrival message below can only
    // come from the new dialog.
    ASSERT_TRUE(PumpUntil([&] { return SentToMain(WM_MODULE_NEWS_ARRIVED) == 1; }));
    CtrellisDlg* pOld = Dlg();
    m_host.DestroyMainWnd();
    EXPECT_EQ(GetExistingMainDlg(), nullptr);
    EXPECT_EQ(m_data.Removed(), (std::vector<IQuoteDataCallBack*>{pOld}));
    EXPECT_TRUE(m_data.CallBacks().empty());

    // This empties the data recorder but not the host's messages. Requests are counted from one
    // again, while "MAIN" still holds the first dialog's messages and the new ones stand at index
    // 1.
    m_data.Clear();
    ASSERT_EQ(m_host.CreateMainWnd(), 1);
    CtrellisDlg* pNew = Dlg();
    ASSERT_NE(pNew, nullptr);
    EXPECT_EQ(m_data.CallBacks(), (std::vector<IQuoteDataCallBack*>{pNew}));
    EXPECT_EQ(m_data.NewsRequests().size(), 1u);
    EXPECT_EQ(m_data.Subscriptions().size(), 1u);
    const auto created = m_host.Main().MessagesOf(WM_MODULE_MAINWND_CREATED);
    ASSERT_EQ(created.size(), 2u);
    EXPECT_EQ(created[1].pPayload, pNew);
    // The new dialog takes today's news for itself and tells "MAIN" again.
    ASSERT_TRUE(PumpUntil([&] { return SentToMain(WM_MODULE_NEWS_ARRIVED) == 2; }));
    EXPECT_EQ(m_host.Main().MessagesOf(WM_MODULE_NEWS_ARRIVED)[1].pPayload, static_cast<ITrellis*>(pNew));
}

} // namespace
