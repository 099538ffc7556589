/*
 * Tests a simulated stock market on two levels: the quotes, bars, minutes and rights events it
 * works out for a given time, and the request object that answers from a data thread. The first
 * group of tests shares one market and passes the time with its questions. The second group runs
 * on a stepped clock; where a test waits for a packet, it registers a recording callback, starts
 * the data thread, asks, and waits until the recorder has seen that kind. Callbacks run on the
 * data thread, so they are removed before their recorder goes out of scope.
 */
#include "core/HostObjects.h"
#include "core/QuotePacket.h"
#include "core/StockHelpers.h"
#include "core/StockTime.h"
#include "host/market/CSimDataRequest.h"
#include "host/market/SimCalendar.h"
#include "platform/base/chinatime.h"
#include "platform/base/clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

using namespace simmarket;

namespace {

std::int64_t China(int y, int mo, int d, int h, int mi) { return *plat::MakeLocalTimeStrict(y, mo, d, h, mi); }

// One market shared by the tests of this file; building it takes a moment.
CSimMarket& Market()
{
    // Built on first use and kept for the whole run, so the tests can share it only as long as
    // they do nothing but ask it questions.
    static CSimMarket s_market(7);
    return s_market;
}

TEST(SimMarket, UniverseCoversBothExchangesAndTheBoards)
{
    const CSimUniverse& u = Market().Universe();
    int aShares = 0, bShares = 0;
    std::map<std::string, int> boards;
    for (const CSimSecurity& s : u.Securities()) {
        aShares += s.kind == SecurityKind::AShare;
        bShares += s.kind == SecurityKind::BShare;
        if (s.kind == SecurityKind::AShare)
            ++boards[std::string(s.key.m_szCode, 3)];
    }
    EXPECT_GE(aShares, 300);
    EXPECT_GT(bShares, 0);
    for (const char* board : {"600", "601", "603", "688", "000", "002", "300"})
        EXPECT_GT(boards[board], 0) << board;
    for (auto [market, code] : {std::pair{MARKET_SHSE, "000001"}, {MARKET_SHSE, "000300"}, {MARKET_SZSE, "399001"},
                                {MARKET_CNBI, "500475"}, {MARKET_SHSE, "601398"}})
        EXPECT_GE(u.Find(market, code), 0) << code;
}

TEST(SimMarket, SameSeedAndClockGiveTheSameAnswers)
{
    CSimMarket other(7);
    const std::int64_t t = China(2024, 1, 10, 10, 31);
    const int index = Market().Find(MakeStockKey(MARKET_SHSE, "600000"));
    const report_t a = Market().Quote(index, t), b = other.Quote(index, t);
    // Comparing raw bytes takes in every field, and any padding too, so both markets must fill the
    // record identically to the last bit.
    EXPECT_EQ(std::memcmp(&a, &b, sizeof(a)), 0);
    const auto barsA = Market().Bars(index, SimPeriod::Day, 0, -300, t);
    const auto barsB = other.Bars(index, SimPeriod::Day, 0, -300, t);
    // The test must stop here on different sizes, or memcmp could read past the end of the shorter
    // list.
    ASSERT_EQ(barsA.size(), barsB.size());
    EXPECT_EQ(std::memcmp(barsA.data(), barsB.data(), barsA.size() * sizeof(kdata_t)), 0);
    CSimMarket third(8);
    const report_t c = third.Quote(index, t);
    EXPECT_NE(c.m_fPrice, a.m_fPrice);
}

TEST(SimMarket, DayBarsRespectTheDailyLimitAndCoverFifteenYears)
{
    const std::int64_t t = China(2024, 6, 3, 15, 30);
    for (const char* code : {"600000", "601398", "688111"}) {
        const int index = Market().Find(MakeStockKey(MARKET_SHSE, code));
        const CSimSecurity& s = *Market().Universe().Get(index);
        const std::vector<CSimDayBar> bars = Market().History().DayBars(index, CSimMarket::SessionDay(t));
        if (std::string(code) == "600000") {
            EXPECT_LE(bars.front().nDay, 20090601) << code;
        }
        for (const CSimDayBar& b : bars) {
            // The limit is looked up for each bar because it is given for a security and a day.
            // With a previous close of 10.00 and a limit of 0.10 the high may reach 11.00, and it
            // passes up to 11.011, which leaves room for prices rounded to the cent.
            const double limit = DailyLimitOf(s, b.nDay);
            const double tol = 0.011;
            ASSERT_LE(b.fHigh, b.fPrevClose * (1 + limit) + tol) << code << " " << b.nDay;
            ASSERT_GE(b.fLow, b.fPrevClose * (1 - limit) - tol) << code << " " << b.nDay;
            ASSERT_LE(b.fLow, std::min(b.fOpen, b.fClose));
            ASSERT_GE(b.fHigh, std::max(b.fOpen, b.fClose));
        }
    }
}

TEST(SimMarket, RightsEventsMoveTheReferencePrice)
{
    const std::int64_t t = China(2024, 6, 3, 15, 30);
    const int index = Market().Find(MakeStockKey(MARKET_SHSE, "600000"));
    const auto events = Market().History().RightsEvents(index, CSimMarket::SessionDay(t));
    ASSERT_GE(events.size(), 3u);
    const auto bars = Market().History().DayBars(index, CSimMarket::SessionDay(t));
    for (const CSimRightsEvent& e : events) {
        const auto it = std::find_if(bars.begin(), bars.end(), [&](const CSimDayBar& b) { return b.nDay == e.nDay; });
        ASSERT_NE(it, bars.end());
        // The event day may not be the first bar, since the check below reads the bar before it.
        ASSERT_NE(it, bars.begin());
        // On an event day the previous close is not the plain close of the day before but that
        // close adjusted by the event; 0.006 leaves room for rounding to the cent.
        EXPECT_NEAR(it->fPrevClose, ExRightsPrice((it - 1)->fClose, e), 0.006) << e.nDay;
    }
    EXPECT_EQ(Market().RightsRecords(index, t).size(), events.size());
}

TEST(SimMarket, PagingBackThroughHistoryEndsWithAnEmptyAnswer)
{
    const std::int64_t t = China(2024, 1, 10, 10, 30);
    const int index = Market().Find(MakeStockKey(MARKET_SZSE, "300750"));
    // Date 0 asks for the latest bars, and a negative count for up to that many bars ending at the
    // date.
    int date = 0, pages = 0;
    std::size_t total = 0;
    for (;;) {
        const auto bars = Market().Bars(index, SimPeriod::Day, date, -250, t);
        if (bars.empty())
            break;
        ASSERT_LE(bars.size(), 250u);
        total += bars.size();
        time_t oldest = 0;
        ASSERT_TRUE(FromStockTimeDay(bars.front().m_date, &oldest));
        // Going back one calendar day keeps the oldest bar out of the next page: if it is dated
        // 20230104, the next page ends at 20230103 or the last trading day before that.
        oldest -= 86400;
        date = ToStockTimeDay(&oldest);
        ASSERT_LT(++pages, 100);
    }
    EXPECT_GT(total, 500u);
    EXPECT_EQ(total, Market().History().DayBars(index, 20240110).size());
}

TEST(SimMarket, WeeksAndMonthsAggregateTheDays)
{
    const std::int64_t t = China(2024, 3, 1, 15, 30);
    const int index = Market().Find(MakeStockKey(MARKET_SHSE, "600519"));
    const auto weeks = Market().Bars(index, SimPeriod::Week, 0, -20, t);
    const auto days = Market().Bars(index, SimPeriod::Day, 0, -120, t);
    // The Spring Festival 2024 closes 9 to 17 February: no bar is dated inside it, and the week
    // of 5 February ends on Thursday 8 February.
    for (const kdata_t& w : weeks)
        EXPECT_TRUE(IsTradingDay(static_cast<int>(w.m_date))) << w.m_date;
    // The range runs on to Sunday 18 February, the day before trading resumes.
    EXPECT_EQ(std::count_if(weeks.begin(), weeks.end(), [](const kdata_t& w) { return w.m_date >= 20240209 && w.m_date <= 20240218; }), 0);
    const auto festival = std::find_if(weeks.begin(), weeks.end(), [](const kdata_t& w) { return w.m_date == 20240208; });
    ASSERT_NE(festival, weeks.end());
    double weekVolume = 0;
    for (const kdata_t& d : days)
        if (d.m_date >= 20240205 && d.m_date <= 20240208)
            weekVolume += d.m_fVolume;
    EXPECT_NEAR(festival->m_fVolume, weekVolume, weekVolume * 1e-5);
    const auto day5 = std::find_if(days.begin(), days.end(), [](const kdata_t& d) { return d.m_date == 20240205; });
    ASSERT_NE(day5, days.end());
    EXPECT_FLOAT_EQ(festival->m_fOpen, day5->m_fOpen);
    const auto months = Market().Bars(index, SimPeriod::Month, 0, -2, t);
    // The time asked for lies on 1 March, which has already opened a month of its own, so February
    // is the first of the two.
    ASSERT_EQ(months.size(), 2u);
    double volume = 0;
    for (const kdata_t& d : days)
        if (d.m_date / 100 == 202402)
            volume += d.m_fVolume;
    EXPECT_NEAR(months[0].m_fVolume, volume, volume * 1e-5);
}

TEST(SimMarket, QuotesFollowTheSession)
{
    const int index = Market().Find(MakeStockKey(MARKET_SHSE, "601398"));
    const report_t before = Market().Quote(index, China(2024, 1, 10, 9, 0));
    EXPECT_GT(before.m_fPrevClose, 0);
    EXPECT_EQ(before.m_fPrice, 0);
    const report_t morning = Market().Quote(index, China(2024, 1, 10, 10, 0));
    const report_t close = Market().Quote(index, China(2024, 1, 10, 15, 30));
    EXPECT_GT(morning.m_fPrice, 0);
    EXPECT_LT(morning.m_fVolume, close.m_fVolume);
    const auto bar = Market().History().DayBar(index, 20240110);
    EXPECT_FLOAT_EQ(close.m_fPrice, bar->fClose);
    EXPECT_NEAR(close.m_fVolume, bar->fVolume, 1);
    EXPECT_LT(morning.m_fBuyPrice[0], morning.m_fSellPrice[0]);
    const auto mins = Market().Minutes(index, 20240110, China(2024, 1, 10, 10, 0));
    // One entry for each minute from 9:30 to 10:00, both ends included, makes 31.
    EXPECT_EQ(mins.size(), 31u);
    const report_t index300 = Market().Quote(Market().Find(MakeStockKey(MARKET_SHSE, "000001")), China(2024, 1, 10, 10, 0));
    EXPECT_GT(index300.m_fAdvance + index300.m_fDecline, 50);
}

// A receiver that records the kinds it gets and can block or remove itself.
class CRecorder final : public IQuoteDataCallBack {
public:
    // The hook is called before the mutex is taken, so it may block or call RemoveCallBack without
    // holding up a test that reads the recorder. The kind is stored only after the hook returns,
    // so WaitFor sees a packet only once the hook has finished with it.
    void OnQuoteData(void* pPacket) override
    {
        const auto* p = static_cast<const quote_packet_t*>(pPacket);
        if (m_bRemoved.load())
            m_nLate.fetch_add(1);
        if (m_onPacket)
            m_onPacket(p);
        std::lock_guard lock(m_mutex);
        m_kinds.push_back(p->m_nType);
        if (p->m_nType == PK_KDATA_DAY)
            m_bars.assign(static_cast<const kdata_t*>(p->m_pData), static_cast<const kdata_t*>(p->m_pData) + p->m_nCount);
        m_cv.notify_all();
    }
    // Looks through all kinds recorded so far, so a packet that came before the call counts too.
    // Gives up after ten seconds and returns false.
    bool WaitFor(int nType)
    {
        std::unique_lock lock(m_mutex);
        return m_cv.wait_for(lock, std::chrono::seconds(10), [&] {
            return std::find(m_kinds.begin(), m_kinds.end(), nType) != m_kinds.end();
        });
    }
    std::function<void(const quote_packet_t*)> m_onPacket;
    // Set by the test once RemoveCallBack has returned, or by a hook just before it removes its
    // own recorder; a call that begins afterwards counts as late.
    std::atomic<bool> m_bRemoved{false};
    std::atomic<int> m_nLate{0};
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::vector<int> m_kinds;
    std::vector<kdata_t> m_bars;
};

class SimDataRequestTest : public ::testing::Test {
protected:
    void SetUp() override { plat::SetClock(plat::ClockMode::Stepped, China(2024, 1, 10, 10, 30) * 1000); }
    void TearDown() override
    {
        // Stopping the data thread comes first, so that it is not at work while the clock and the
        // host pointers are reset.
        m_data.Stop();
        plat::SetClock(plat::ClockMode::Real);
        SetHostDataRequest(nullptr);
        SetHostCategoryMgr(nullptr);
    }
    CSimDataRequest m_data{7};
};

TEST_F(SimDataRequestTest, AnswersArriveOnTheDataThreadAfterTheCallReturned)
{
    CRecorder recorder;
    std::atomic<bool> bReturned{false};
    std::thread::id answerThread;
    recorder.m_onPacket = [&](const quote_packet_t*) {
        EXPECT_TRUE(bReturned.load());
        answerThread = std::this_thread::get_id();
    };
    m_data.AddCallBack(&recorder);
    m_data.Start();
    const stockkey_t key = MakeStockKey(MARKET_SHSE, "600000");
    m_data.RequestKDataDay(&key, 0, -20, 0);
    bReturned = true;
    ASSERT_TRUE(recorder.WaitFor(PK_KDATA_DAY));
    // Reading answerThread here is ordered: the hook wrote it before the recorder stored the kind
    // under the mutex that WaitFor takes.
    EXPECT_NE(answerThread, std::this_thread::get_id());
    std::lock_guard lock(recorder.m_mutex);
    EXPECT_EQ(recorder.m_bars.size(), 20u);
    EXPECT_EQ(recorder.m_bars.back().m_date, 20240110u);
    m_data.RemoveCallBack(&recorder);
}

TEST_F(SimDataRequestTest, PushesQuotesWhileTheSessionRuns)
{
    CRecorder recorder;
    m_data.AddCallBack(&recorder);
    m_data.Start();
    const stockkey_t keys[2] = {MakeStockKey(MARKET_SHSE, "600000"), MakeStockKey(MARKET_SZSE, "000001")};
    m_data.Subscribe(keys, 2, SUBSCRIBE_BEGIN);
    m_data.SubscribeFields(keys, 2, 0x20);
    ASSERT_TRUE(recorder.WaitFor(PK_REPORT_FIELDS));
    {
        // WaitFor would be satisfied by packets already recorded, so they are cleared before the
        // clock moves.
        std::lock_guard lock(recorder.m_mutex);
        recorder.m_kinds.clear();
    }
    plat::StepClock(3000);
    EXPECT_TRUE(recorder.WaitFor(PK_REPORT));
    EXPECT_TRUE(recorder.WaitFor(PK_REPORT_FIELDS));
    m_data.RemoveCallBack(&recorder);
}

TEST_F(SimDataRequestTest, RemoveCallBackDuringAStormNeitherDeadlocksNorDeliversLate)
{
    // A stand-in user-interface thread: callbacks hand the packet over and block until this
    // thread has "handled" it, as a cross-thread SendMessage does.
    std::mutex sendMutex;
    std::condition_variable sendCv;
    std::deque<std::function<void()>> sent;
    const auto pump = [&] {
        std::deque<std::function<void()>> jobs;
        {
            std::lock_guard lock(sendMutex);
            // The jobs are moved out under the lock and run without it, so callbacks can queue new
            // ones meanwhile.
            jobs.swap(sent);
        }
        for (auto& job : jobs)
            job();
    };
    // A delivery stays blocked until this thread pumps, so a removal that waits for it to end must
    // be able to pump from inside the call.
    m_data.SetSentMessagePump(pump);
    std::vector<std::unique_ptr<CRecorder>> receivers;
    for (int i = 0; i < 6; ++i) {
        auto r = std::make_unique<CRecorder>();
        CRecorder* pr = r.get();
        r->m_onPacket = [&, pr](const quote_packet_t*) {
            // These live on the stack of the delivering thread and the queued job refers to them,
            // so the callback may not return before the job has run.
            std::mutex done;
            std::condition_variable doneCv;
            bool bDone = false;
            {
                std::lock_guard lock(sendMutex);
                sent.push_back([&] {
                    std::lock_guard l(done);
                    bDone = true;
                    // Notified with the mutex held, so the waiting callback cannot return and
                    // destroy the condition variable in the middle of the call.
                    doneCv.notify_all();
                });
            }
            sendCv.notify_all();
            std::unique_lock l(done);
            doneCv.wait(l, [&] { return bDone; });
            (void)pr;
        };
        m_data.AddCallBack(r.get());
        receivers.push_back(std::move(r));
    }
    m_data.Start();
    const stockkey_t key = MakeStockKey(MARKET_SHSE, "600000");
    for (int i = 0; i < 200; ++i)
        m_data.Subscribe(&key, 1, SUBSCRIBE_BEGIN);
    for (auto& r : receivers) {
        for (int k = 0; k < 20; ++k) {
            pump();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        m_data.RemoveCallBack(r.get());
        r->m_bRemoved = true;
    }
    for (int k = 0; k < 50; ++k) {
        pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    m_data.Stop();
    pump();
    for (auto& r : receivers)
        EXPECT_EQ(r->m_nLate.load(), 0);
}

TEST_F(SimDataRequestTest, ACallbackMayRemoveItselfInsideOnQuoteData)
{
    CRecorder recorder;
    recorder.m_onPacket = [&](const quote_packet_t*) {
        // The exchange lets only the first packet remove the recorder. The removal runs on the
        // data thread inside the recorder's own delivery, so it must not wait for that delivery to
        // end.
        if (!recorder.m_bRemoved.exchange(true))
            m_data.RemoveCallBack(&recorder);
    };
    CRecorder witness;
    m_data.AddCallBack(&recorder);
    m_data.AddCallBack(&witness);
    m_data.Start();
    const stockkey_t key = MakeStockKey(MARKET_SHSE, "600000");
    m_data.RequestKDataDay(&key, 0, -5, 0);
    m_data.RequestKDataWeek(&key, 0, -5, 0);
    ASSERT_TRUE(witness.WaitFor(PK_KDATA_WEEK));
    std::lock_guard lock(recorder.m_mutex);
    // The one packet kept is the one during which the recorder removed itself, since its kind is
    // stored after the hook returns.
    EXPECT_EQ(recorder.m_kinds.size(), 1u);
    m_data.RemoveCallBack(&witness);
}

TEST_F(SimDataRequestTest, HostLookupsThroughTheCodeTableAndCategories)
{
    SetHostDataRequest(&m_data);
    SetHostCategoryMgr(m_data.Categories().Tree());
    EXPECT_EQ(GetStockName(MakeStockKey(MARKET_SHSE, "601398")), CString(L"工商银行"));
    // The market is part of the key: 000001 is a share in Shenzhen and an index in Shanghai.
    EXPECT_EQ(GetStockNameByCode("000001", MARKET_SZSE), CString(L"平安银行"));
    EXPECT_EQ(GetCategoryName(110001), CString(L"沪深A股"));
    EXPECT_TRUE(GetStockName(MakeStockKey(MARKET_SHSE, "123456")).IsEmpty());
    std::vector<stockkey_t> keys;
    ASSERT_TRUE(LoadCategoryStocks(keys, 990001));
    EXPECT_TRUE(std::any_of(keys.begin(), keys.end(), [](const stockkey_t& k) { return IsSameStockKey(&k, MakeStockKey(MARKET_SZSE, "399001")); }));
    // A new user's own stocks; one more is added at the end, once, and goes again.
    keys.clear();
    ASSERT_TRUE(LoadCategoryStocks(keys, 999999));
    const std::size_t nOwn = keys.size();
    // Added twice on purpose: the second call must change nothing, so the list grows by one and a
    // single removal restores its size.
    m_data.AddSelfSelectStk("601166", MARKET_SHSE);
    m_data.AddSelfSelectStk("601166", MARKET_SHSE);
    keys.clear();
    ASSERT_TRUE(LoadCategoryStocks(keys, 999999));
    ASSERT_EQ(keys.size(), nOwn + 1);
    EXPECT_TRUE(IsSameStockKey(&keys.back(), MakeStockKey(MARKET_SHSE, "601166")));
    m_data.DelSelfSelectStk("601166", MARKET_SHSE);
    keys.clear();
    ASSERT_TRUE(LoadCategoryStocks(keys, 999999));
    EXPECT_EQ(keys.size(), nOwn);
    // The sectors of a stock pair with the sector classes of category 97.
    ICategoryMgr* pSectors = m_data.Categories().ForStock(MakeStockKey(MARKET_SHSE, "601398"), true);
    ASSERT_NE(pSectors, nullptr);
    ASSERT_NE(pSectors->GetRoot()->GetFirstChild(), nullptr);
    EXPECT_EQ(pSectors->GetRoot()->GetFirstChild()->GetId(), 500460);
    EXPECT_NE(m_data.GetFinanceTable()->Find(MakeStockKey(MARKET_SHSE, "601398")), nullptr);
    EXPECT_EQ(m_data.GetFinanceTable()->Find(MakeStockKey(MARKET_SHSE, "000001")), nullptr); // an index
}

TEST_F(SimDataRequestTest, DealPagesAreAskedForOnce)
{
    plat::SetClock(plat::ClockMode::Stepped, China(2024, 1, 10, 14, 30) * 1000);
    CRecorder recorder;
    std::atomic<int> pages{0};
    recorder.m_onPacket = [&](const quote_packet_t* p) {
        if (p->m_nType != PK_DEALS)
            return;
        deals_head_t head{};
        const auto deals = GetDealRecords(p, &head);
        EXPECT_GT(deals.size(), 0u);
        EXPECT_TRUE(std::is_sorted(deals.begin(), deals.end(), [](const auto& a, const auto& b) { return a.m_time < b.m_time; }));
        pages.fetch_add(1);
    };
    m_data.AddCallBack(&recorder);
    m_data.Start();
    const stockkey_t key = MakeStockKey(MARKET_SHSE, "600000");
    DWORD requested = 0x1;
    // The mask holds one bit for each page asked for, and bit 0 is set beforehand. The call sets
    // the bits of the pages it newly requests, so repeating it with the same mask asks for
    // nothing.
    m_data.RequestDealsBackward(&key, 0, 0x1, &requested, 0);
    EXPECT_GT(requested, 0x1u);
    const DWORD first = requested;
    m_data.RequestDealsBackward(&key, 0, 0x1, &requested, 0); // nothing new to ask for
    EXPECT_EQ(requested, first);
    ASSERT_TRUE(recorder.WaitFor(PK_DEALS));
    // WaitFor returns at the first page; this pause lets the others arrive, and would also let a
    // page sent twice be counted.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // Bit 0 was set by the test and not by a request, so it is taken off: a mask of 0x7 has three
    // bits and stands for two pages.
    EXPECT_EQ(pages.load(), std::popcount(first) - 1);
    m_data.RemoveCallBack(&recorder);
}

} // namespace
