// The simulated market's figures agree with each other as a real market's do: checked against the
// market's own answers, asked for through the data-request interface as the library asks.
#include "core/HostObjects.h"
#include "core/QuotePacket.h"
#include "core/StockHelpers.h"
#include "core/StockKey.h"
#include "host/market/CSimDataRequest.h"
#include "host/market/SimCategoryIds.h"
#include "host/market/SimInfoText.h"
#include "host/web/InfoServer.h"
#include "panels/HttpRequest.h"
#include "platform/base/chinatime.h"
#include "platform/base/clock.h"
#include "platform/base/textcodec.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <numeric>
#include <set>
#include <tuple>

using namespace simmarket;

namespace {

// Seconds since the epoch for a local time. The strict conversion's result is dereferenced
// unchecked, so callers must pass a date and time that exist. The seconds are added afterwards, so
// a value above 59 runs on into the next minute.
std::int64_t China(int y, int mo, int d, int h, int mi, int s = 0)
{
    return *plat::MakeLocalTimeStrict(y, mo, d, h, mi) + s;
}

// Keeps the packets of each kind as they arrive.
class CPacketSink final : public IQuoteDataCallBack {
public:
    // Stores a copy of the payload bytes under the packet's type, because Ask hands them to the
    // test after this callback has returned. The mutex guards the map against a test that is
    // reading it in Ask at the same moment.
    void OnQuoteData(void* pPacket) override
    {
        const auto* p = static_cast<const quote_packet_t*>(pPacket);
        std::lock_guard lock(m_mutex);
        Packet copy;
        copy.nCount = p->m_nCount;
        copy.bytes.assign(static_cast<const BYTE*>(p->m_pData), static_cast<const BYTE*>(p->m_pData) + p->m_nDataLen);
        m_packets[p->m_nType].push_back(std::move(copy));
        // Packets of any type wake the waiter; the predicate in Ask decides whether enough of its
        // own type have come.
        m_cv.notify_all();
    }
    struct Packet {
        int nCount = 0;
        std::vector<BYTE> bytes;
    };
    // Clears the kind, runs the request and waits for nPackets packets of the kind.
    std::vector<Packet> Ask(int nType, const std::function<void()>& request, std::size_t nPackets = 1)
    {
        {
            // Packets left from an earlier request of this type would satisfy the wait at once, so
            // they go before the new request is made. The lock ends with this block: OnQuoteData
            // takes the same non-recursive mutex, and holding it through request() would block the
            // answer.
            std::lock_guard lock(m_mutex);
            m_packets[nType].clear();
        }
        request();
        std::unique_lock lock(m_mutex);
        // Gives up after 20 seconds without reporting it. The result may then be empty or hold
        // fewer packets than asked for, which is why callers test for empty. It may also hold more
        // than nPackets if further ones arrived in time.
        m_cv.wait_for(lock, std::chrono::seconds(20), [&] { return m_packets[nType].size() >= nPackets; });
        return m_packets[nType];
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::map<int, std::vector<Packet>> m_packets;
};

// Reads a payload as an array of T after nSkip leading bytes. nSkip must not exceed the payload,
// since the subtraction is unsigned and would wrap. A tail shorter than one T is dropped: 100
// bytes with a T of 48 give two records. Copying with memcpy needs no alignment of the byte
// buffer, but T must be trivially copyable.
template <typename T>
std::vector<T> Records(const CPacketSink::Packet& p, std::size_t nSkip = 0)
{
    std::vector<T> out((p.bytes.size() - nSkip) / sizeof(T));
    if (!out.empty())
        std::memcpy(out.data(), p.bytes.data() + nSkip, out.size() * sizeof(T));
    return out;
}

// Runs a simulated market under a stepped clock. The helpers turn its asynchronous answers into
// plain return values, so a test reads as: set the time with At, ask, compare.
class MarketFigures : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clock is set before Start so that the market begins at this moment and not at the
        // real time. Tests that don't call At run at 10:30 on 15 March 2024.
        SetClockTo(China(2024, 3, 15, 10, 30));
        m_data.AddCallBack(&m_sink);
        m_data.Start();
        // Library helpers such as LoadCategoryStocks and GetStockName take no market argument, so
        // the market is installed as the host's objects for them.
        SetHostDataRequest(&m_data);
        SetHostCategoryMgr(m_data.Categories().Tree());
    }
    void TearDown() override
    {
        // The sink is unregistered and the market stopped before the clock goes back to real time,
        // so the simulation is not carried on into the present day.
        m_data.RemoveCallBack(&m_sink);
        m_data.Stop();
        plat::SetClock(plat::ClockMode::Real);
        SetHostDataRequest(nullptr);
        SetHostCategoryMgr(nullptr);
    }
    // Takes seconds, as China returns them, and passes milliseconds on to the clock.
    static void SetClockTo(std::int64_t t) { plat::SetClock(plat::ClockMode::Stepped, t * 1000); }
    // Sets the clock, then lets the data thread finish the round it may have begun at the time
    // before: an answer to a request of its next round comes after any push of that time.
    void At(std::int64_t t)
    {
        SetClockTo(t);
        const stockkey_t key = MakeStockKey(MARKET_SHSE, "600000");
        // The answer itself is thrown away and the stock is arbitrary; what counts is that the
        // reply has arrived before the caller asks its own question.
        m_sink.Ask(PK_MINUTE, [&] { m_data.RequestMinute(&key, 0, 0); });
    }

    std::vector<stockkey_t> Category(int nCategory)
    {
        std::vector<stockkey_t> keys;
        // EXPECT and not ASSERT, because ASSERT macros return without a value and can't be used in
        // a function that returns one.
        EXPECT_TRUE(LoadCategoryStocks(keys, nCategory));
        return keys;
    }
    std::vector<report_t> Quotes(const std::vector<stockkey_t>& keys)
    {
        // Quotes come by subscription, so the first report packet after subscribing is taken as
        // the answer.
        const auto packets = m_sink.Ask(PK_REPORT, [&] {
            m_data.Subscribe(keys.data(), static_cast<int>(keys.size()), SUBSCRIBE_BEGIN);
        });
        // Cancelled straight away so that the subscription doesn't go on feeding report packets
        // into later questions.
        m_data.Subscribe(keys.data(), static_cast<int>(keys.size()), SUBSCRIBE_CANCEL);
        // The answer, or a push of the same moment that came first: in the keys' order.
        const std::vector<report_t> got = packets.empty() ? std::vector<report_t>{} : Records<report_t>(packets.front());
        // A key without a quote in the packet is left out, which shifts those after it. Pairing
        // the result with the keys by position is therefore valid only when both have the same
        // size; tests that do so assert that first.
        std::vector<report_t> out;
        for (const stockkey_t& k : keys)
            for (const report_t& r : got)
                if (r.m_dwMarket == k.m_dwMarket && std::strncmp(r.m_szCode, k.m_szCode, 6) == 0) {
                    out.push_back(r);
                    break;
                }
        return out;
    }
    report_t Quote(const stockkey_t& key)
    {
        const auto q = Quotes({key});
        // A missing quote becomes an empty report_t, with zero prices and volume, instead of
        // failing here.
        return q.empty() ? report_t{} : q.front();
    }
    std::vector<kdata_t> DayBars(const stockkey_t& key, int nDate, int nCount)
    {
        // A negative count reaches back from nDate, that day included: 20240314 with -5 gives the
        // five trading days ending on 14 March. With nDate 0 the bars end at the market's present
        // day. They come oldest first.
        const auto packets = m_sink.Ask(PK_KDATA_DAY, [&] { m_data.RequestKDataDay(&key, nDate, nCount, 0); });
        return packets.empty() ? std::vector<kdata_t>{} : Records<kdata_t>(packets.front());
    }
    std::vector<minute_t> Minutes(const stockkey_t& key)
    {
        const auto packets = m_sink.Ask(PK_MINUTE, [&] { m_data.RequestMinute(&key, 0, 0); });
        return packets.empty() ? std::vector<minute_t>{} : Records<minute_t>(packets.front());
    }
    std::vector<deal_data_t> AllDeals(const stockkey_t& key)
    {
        int pages = 0;
        {
            // The first request serves to learn the number of pages from the head of its packet;
            // its deals are not used, because the second request fetches them again.
            const auto first = m_sink.Ask(PK_DEALS, [&] { m_data.RequestDeals(&key, 0); });
            if (first.empty())
                return {};
            pages = Records<deals_head_t>(first.front()).front().m_nPageCount;
        }
        DWORD requested = 0;
        // Ask clears the deals packets first, so the page fetched above is not counted, and the
        // wait is for as many packets as there are pages.
        const auto packets = m_sink.Ask(PK_DEALS, [&] { m_data.RequestDealsBackward(&key, 0, 0, &requested, 0); },
                                        static_cast<std::size_t>(pages));
        // Keyed by page bit, so the order in which pages arrive doesn't matter and a page that
        // comes twice is kept once.
        std::map<DWORD, std::vector<deal_data_t>> byPage;
        for (const auto& p : packets) {
            const deals_head_t head = Records<deals_head_t>(p).front();
            // The deal records start right after the head, hence the skip.
            byPage[head.m_dwPageBit] = Records<deal_data_t>(p, sizeof(deals_head_t));
        }
        std::vector<deal_data_t> all;
        // The map runs from the lowest bit up, so walking it backwards puts the oldest deals first
        // and makes back() the latest deal of the day.
        for (auto it = byPage.rbegin(); it != byPage.rend(); ++it) // the oldest page has the highest bit
            all.insert(all.end(), it->second.begin(), it->second.end());
        return all;
    }
    std::vector<fflist_t> FundFlowRows(const std::vector<stockkey_t>& keys)
    {
        const auto packets = m_sink.Ask(PK_FF_LIST, [&] {
            m_data.SubscribeFundFlowList(keys.data(), static_cast<int>(keys.size()), SUBSCRIBE_BEGIN);
        });
        m_data.SubscribeFundFlowList(keys.data(), static_cast<int>(keys.size()), SUBSCRIBE_CANCEL);
        // Unlike Quotes, the rows stay in the packet's order; callers sum them or ask for a single
        // key.
        return packets.empty() ? std::vector<fflist_t>{} : Records<fflist_t>(packets.front());
    }
    std::vector<amount_day_data_t> FundFlowDays(const stockkey_t& key, int nCount)
    {
        // The days come oldest first, with the day in progress last.
        const auto packets = m_sink.Ask(PK_FF_DAY, [&] { m_data.RequestFundFlowDay(&key, 0, nCount, 0); });
        return packets.empty() ? std::vector<amount_day_data_t>{} : Records<amount_day_data_t>(packets.front());
    }
    double TotalShares(const stockkey_t& key)
    {
        const stockfinance_t* f = m_data.GetFinanceTable()->Find(key);
        // A stock without finance data counts as zero shares and so has no weight in
        // WeightedChange.
        return f ? f->m_fTotalShares : 0;
    }

    CSimDataRequest m_data{7};
    // Destroyed before m_data, as members go in reverse order. TearDown has unregistered it by
    // then, so the market is not left with a pointer to a dead sink.
    CPacketSink m_sink;
};

// The change as a fraction: 10.50 after a close of 10.00 gives 0.05. Without a previous close it
// is 0, which avoids a division by zero.
double Change(const report_t& q) { return q.m_fPrevClose > 0 ? q.m_fPrice / q.m_fPrevClose - 1 : 0; }

// The change of a capitalisation-weighted index of the stocks, from their quotes.
double WeightedChange(const std::vector<report_t>& quotes, const std::vector<double>& shares)
{
    // The two vectors run in parallel. With weights of 100 and 300, the first stock up 10% and the
    // second unchanged, the sums are 410 and 400 and the result is 0.025.
    double weighted = 0, weights = 0;
    for (std::size_t i = 0; i < quotes.size(); ++i) {
        // A stock without a price is left out of both sums; counted at zero it would pull the
        // index down as if it had lost everything.
        if (quotes[i].m_fPrice <= 0 || quotes[i].m_fPrevClose <= 0)
            continue;
        // The weight is the capitalisation at the previous close, so today's move doesn't change a
        // stock's own weight.
        const double w = shares[i] * quotes[i].m_fPrevClose;
        weighted += w * quotes[i].m_fPrice / quotes[i].m_fPrevClose;
        weights += w;
    }
    return weights > 0 ? weighted / weights - 1 : 0;
}

struct indexcase_t {
    DWORD dwMarket;
    const char* szCode;
    int nMembers; // the category of its member stocks
};

const indexcase_t kIndexCases[] = {
    {MARKET_SHSE, "000001", CATEGORY_SH_ALL},
    {MARKET_SZSE, "399106", CATEGORY_SZ_ALL},
    {MARKET_SZSE, "399006", CATEGORY_CHINEXT},
};

// Recomputes each index from its members' quotes and compares changes, not levels, so the index's
// base value plays no part. The tolerance of 2e-5 is 0.002 of a percentage point.
TEST_F(MarketFigures, AnIndexIsTheCapitalisationWeightedMeanOfItsMembersInLevelMinutesAndBreadth)
{
    for (const indexcase_t& c : kIndexCases) {
        SCOPED_TRACE(c.szCode);
        const stockkey_t index = MakeStockKey(c.dwMarket, c.szCode);
        const std::vector<stockkey_t> members = Category(c.nMembers);
        ASSERT_GT(members.size(), 10u);
        // Collected once in the members' order, since WeightedChange pairs shares and quotes by
        // position.
        std::vector<double> shares;
        for (const stockkey_t& k : members)
            shares.push_back(TotalShares(k));
        // Within the session, after the close, and on a day seven months earlier, for which the
        // clock has to step backwards.
        for (const std::int64_t t : {China(2024, 3, 15, 10, 30), China(2024, 3, 15, 15, 30), China(2023, 8, 4, 14, 0)}) {
            At(t);
            const report_t q = Quote(index);
            const std::vector<report_t> quotes = Quotes(members);
            // A quote missing from the answer would pair the later ones with the wrong share
            // counts.
            ASSERT_EQ(quotes.size(), members.size());
            EXPECT_NEAR(Change(q), WeightedChange(quotes, shares), 2e-5) << t;
            int up = 0, down = 0;
            for (const report_t& m : quotes) {
                // Unchanged stocks count on neither side. The price test matters for the
                // decliners: a stock with no price has zero, which is below its previous close.
                up += m.m_fPrice > m.m_fPrevClose && m.m_fPrice > 0;
                down += m.m_fPrice < m.m_fPrevClose && m.m_fPrice > 0;
            }
            if (IsMarketIndexCode(c.szCode, c.dwMarket)) { // the main indices carry their breadth
                EXPECT_EQ(q.m_fAdvance, up);
                EXPECT_EQ(q.m_fDecline, down);
            }
        }
        // Minute by minute the index's line is its members' weighted line.
        At(China(2024, 3, 15, 11, 0));
        const report_t q = Quote(index);
        const std::vector<minute_t> line = Minutes(index);
        std::vector<std::vector<minute_t>> memberLines;
        std::vector<report_t> quotes = Quotes(members);
        for (const stockkey_t& k : members)
            memberLines.push_back(Minutes(k));
        // One point for each minute from 9:30 to 11:00, both ends included: 90 minutes and 91
        // points.
        ASSERT_EQ(line.size(), 91u);
        for (std::size_t i = 0; i < line.size(); i += 15) {
            // Keeps each member's previous close and puts in the price of minute i. A member whose
            // line is shorter gets 0 and is skipped by WeightedChange.
            std::vector<report_t> at = quotes;
            for (std::size_t k = 0; k < at.size(); ++k)
                at[k].m_fPrice = memberLines[k].size() > i ? memberLines[k][i].m_fPrice : 0;
            EXPECT_NEAR(line[i].m_fPrice / q.m_fPrevClose - 1, WeightedChange(at, shares), 2e-5) << i;
        }
    }
}

// Sums volume, amount and money flow over the members at the fixture's starting time, 10:30, and
// compares them with the index's own figures.
TEST_F(MarketFigures, AnIndexTradesItsMembersVolumeAndAmountAndTheirMoneyFlow)
{
    for (const indexcase_t& c : kIndexCases) {
        SCOPED_TRACE(c.szCode);
        const stockkey_t index = MakeStockKey(c.dwMarket, c.szCode);
        const std::vector<stockkey_t> members = Category(c.nMembers);
        const report_t q = Quote(index);
        const std::vector<report_t> quotes = Quotes(members);
        double volume = 0, amount = 0;
        for (const report_t& m : quotes) {
            volume += m.m_fVolume;
            amount += m.m_fAmount;
        }
        EXPECT_NEAR(q.m_fVolume, volume, volume * 1e-5);
        EXPECT_NEAR(q.m_fAmount, amount, amount * 1e-5);
        // The index's buy and sell amounts (level 2 of its book) and its net inflow are its
        // members' fund-flow figures summed.
        const std::vector<fflist_t> rows = FundFlowRows(members);
        const std::vector<fflist_t> own = FundFlowRows({index});
        ASSERT_EQ(rows.size(), members.size());
        ASSERT_EQ(own.size(), 1u);
        double buy = 0, sell = 0;
        for (const fflist_t& r : rows) {
            buy += r.m_fBuyAmount;
            sell += r.m_fSellAmount;
        }
        // The tolerance is measured on the turnover, not on the figure compared: the net inflow is
        // a difference of two large sums and may be close to zero, where a relative tolerance
        // would shrink to nothing.
        EXPECT_NEAR(q.m_fBuyVolume[1], buy, amount * 1e-5);
        EXPECT_NEAR(q.m_fSellVolume[1], sell, amount * 1e-5);
        EXPECT_NEAR(own[0].m_fNetInflow, buy - sell, amount * 1e-5);
        // Its ticks take no side.
        for (const deal_data_t& d : AllDeals(index))
            ASSERT_EQ(d.m_nSide, 0) << d.m_time;
    }
    // The bid ratio of an index row moves with its members' money, not a fixed share of its amount.
    const std::vector<report_t> indices = Quotes(Category(CATEGORY_INDEX));
    // Shares of buying in parts per thousand, so 0.5234 becomes 523. If the buy side were a fixed
    // fraction of the amount, rounding would leave about one value in the set.
    std::set<int> ratios;
    // Skips an index without money flow, which would divide by zero.
    for (const report_t& q : indices)
        if (q.m_fBuyVolume[1] + q.m_fSellVolume[1] > 0)
            ratios.insert(static_cast<int>(std::lround(q.m_fBuyVolume[1] * 1000 / (q.m_fBuyVolume[1] + q.m_fSellVolume[1]))));
    EXPECT_GT(ratios.size(), 3u);
}

TEST_F(MarketFigures, TheVolumeRatioIsTodaysVolumePerMinuteOverTheFiveDaysBefore)
{
    const stockkey_t key = MakeStockKey(MARKET_SHSE, "600000");
    // The five trading days ending on 14 March, the day before the one measured; today's own
    // volume must stay out of the base.
    const std::vector<kdata_t> bars = DayBars(key, 20240314, -5);
    ASSERT_EQ(bars.size(), 5u);
    double before = 0;
    for (const kdata_t& b : bars)
        before += b.m_fVolume;
    struct moment_t {
        std::int64_t t;
        double dMinutes; // of trading so far
    };
    // The lunch break doesn't count: 14:00 is 120 minutes of the morning and 60 of the afternoon.
    // Three seconds are 0.05 of a minute, and after the close the count stays at 240.
    for (const moment_t m : {moment_t{China(2024, 3, 15, 10, 30), 60}, {China(2024, 3, 15, 10, 30, 3), 60.05},
                             {China(2024, 3, 15, 10, 30, 6), 60.1}, {China(2024, 3, 15, 14, 0), 180}, {China(2024, 3, 15, 15, 30), 240}}) {
        At(m.t);
        const report_t q = Quote(key);
        // 1200 is five days of 240 minutes. If those days traded 1200 million shares, the base is
        // 1 million a minute; 90 million in today's first 60 minutes are 1.5 million a minute, a
        // ratio of 1.5.
        const double expected = q.m_fVolume / m.dMinutes / (before / 1200);
        EXPECT_NEAR(q.m_fVolumeRatio, expected, expected * 1e-3) << m.t;
    }
}

// Compares the list row, the daily series and the row's sums over several days, then the same day
// asked for on two different dates.
TEST_F(MarketFigures, OneDaysFundFlowIsOneFigureHoweverItIsAsked)
{
    for (const char* code : {"000001", "000002", "300750"}) {
        SCOPED_TRACE(code);
        const stockkey_t key = MakeStockKey(MARKET_SZSE, code);
        At(China(2024, 3, 15, 10, 30));
        const fflist_t row = FundFlowRows({key}).front();
        const std::vector<amount_day_data_t> days = FundFlowDays(key, 60);
        ASSERT_EQ(days.size(), 60u);
        ASSERT_EQ(days.back().m_date, 20240315u);
        // A day's net inflow is the sum of its classes. The 0.0 makes the sum run in double rather
        // than in float.
        const auto net = [](const amount_day_data_t& d) { return std::accumulate(std::begin(d.m_fNetInflow), std::end(d.m_fNetInflow), 0.0); };
        // Allows for float rounding in proportion to the turnover: 5000 on an amount of 500
        // million, but at least 1 for a stock that hardly trades.
        const double tolerance = std::max(1.0, row.m_fAmount * 1e-5);
        EXPECT_NEAR(net(days.back()), row.m_fNetInflow, tolerance);
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(days.back().m_fNetInflow[i], row.m_fClassNetInflow[i], tolerance) << i;
        double five = 0, ten = 0, sixty = 0;
        for (std::size_t k = 0; k < days.size(); ++k) {
            // Counts back from today, so k = 0 is the day in progress and the row's sums over 5,
            // 10 and 60 days include it.
            const double v = net(days[days.size() - 1 - k]);
            five += k < 5 ? v : 0;
            ten += k < 10 ? v : 0;
            sixty += v;
        }
        // The relative part covers the rounding of the sum, the fixed part keeps the comparison
        // possible when inflows and outflows nearly cancel.
        EXPECT_NEAR(row.m_fNetInflowDays[0], five, std::abs(five) * 1e-4 + tolerance);
        EXPECT_NEAR(row.m_fNetInflowDays[1], ten, std::abs(ten) * 1e-4 + tolerance);
        EXPECT_NEAR(row.m_fNetInflowDays[2], sixty, std::abs(sixty) * 1e-4 + tolerance);
        // The evening's figure of a day is the one the next days give for it.
        At(China(2024, 3, 14, 20, 0));
        const fflist_t evening = FundFlowRows({key}).front();
        At(China(2024, 3, 19, 10, 0));
        // Five days back from Tuesday 19 March are the 19th, 18th, 15th, 14th and 13th, as the
        // weekend falls between, so the 14th is still among them.
        const std::vector<amount_day_data_t> later = FundFlowDays(key, 5);
        const auto day = std::find_if(later.begin(), later.end(), [](const amount_day_data_t& d) { return d.m_date == 20240314u; });
        ASSERT_NE(day, later.end());
        EXPECT_NEAR(net(*day), evening.m_fNetInflow, std::max(1.0, evening.m_fAmount * 1e-5));
    }
}

// Takes the bar of 14 March once on that evening and once the next morning, and holds both against
// the same evening quote and minute line, so they must also agree with each other. The last case
// is an index.
TEST_F(MarketFigures, APastDaysBarIsTheSameWheneverAskedAndAgreesWithItsMinutes)
{
    for (const auto& [market, code] : {std::pair{MARKET_SHSE, "600001"}, {MARKET_SHSE, "600519"}, {MARKET_SZSE, "002594"},
                                       {MARKET_SHSE, "000001"}}) {
        SCOPED_TRACE(code);
        const stockkey_t key = MakeStockKey(market, code);
        At(China(2024, 3, 14, 20, 0));
        const report_t evening = Quote(key);
        const std::vector<minute_t> minutes = Minutes(key);
        // A full day: 240 minutes of trading and the opening point.
        ASSERT_EQ(minutes.size(), 241u);
        const kdata_t tonight = DayBars(key, 0, -1).back();
        At(China(2024, 3, 15, 10, 30));
        // On the 15th three bars back include the day in progress, so the 14th is looked up by its
        // date and not by its position.
        const std::vector<kdata_t> next = DayBars(key, 0, -3);
        const auto bar = std::find_if(next.begin(), next.end(), [](const kdata_t& b) { return b.m_date == 20240314u; });
        ASSERT_NE(bar, next.end());
        for (const kdata_t& b : {tonight, *bar}) {
            EXPECT_NEAR(b.m_fAmount, evening.m_fAmount, evening.m_fAmount * 1e-6);
            // The minute line carries running totals, so its last point holds the whole day's
            // amount and volume.
            EXPECT_NEAR(b.m_fAmount, minutes.back().m_fAmount, evening.m_fAmount * 1e-6);
            EXPECT_NEAR(b.m_fVolume, minutes.back().m_fVolume, evening.m_fVolume * 1e-6);
            // Prices must match to within a few float steps, while the summed amounts and volumes
            // above get a relative tolerance.
            EXPECT_FLOAT_EQ(b.m_fClose, evening.m_fPrice);
            EXPECT_FLOAT_EQ(b.m_fHigh, evening.m_fHigh);
            EXPECT_FLOAT_EQ(b.m_fLow, evening.m_fLow);
        }
    }
}

TEST_F(MarketFigures, TheTicksOfADayEndAtTheCloseTouchItsRangeAndSumToItsVolume)
{
    At(China(2024, 3, 15, 15, 30));
    std::vector<stockkey_t> keys = Category(CATEGORY_SH_A);
    const std::vector<stockkey_t> sz = Category(CATEGORY_SZ_A);
    // At most 40 stocks of each exchange, since AllDeals makes two requests for each stock. The
    // min keeps resize from adding empty keys to a shorter list.
    keys.resize(std::min<std::size_t>(keys.size(), 40));
    keys.insert(keys.end(), sz.begin(), sz.begin() + std::min<std::ptrdiff_t>(40, static_cast<std::ptrdiff_t>(sz.size())));
    const std::vector<report_t> quotes = Quotes(keys);
    ASSERT_EQ(quotes.size(), keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(keys[i].m_szCode);
        const report_t& q = quotes[i];
        if (q.m_fVolume <= 0)
            continue; // not listed yet
        const std::vector<deal_data_t> deals = AllDeals(keys[i]);
        ASSERT_FALSE(deals.empty());
        // Asked at 15:30, the last tick still carries the time of the close.
        EXPECT_EQ(deals.back().m_time, China(2024, 3, 15, 15, 0));
        EXPECT_FLOAT_EQ(deals.back().m_fPrice, q.m_fPrice);
        double volume = 0;
        // Starting values that the first deal replaces: zero lies below a real price and 1e9 far
        // above one.
        float high = 0, low = 1e9f;
        for (const deal_data_t& d : deals) {
            ASSERT_GT(d.m_fVolume, 0);
            volume += d.m_fVolume;
            high = std::max(high, d.m_fPrice);
            low = std::min(low, d.m_fPrice);
        }
        // The ticks are a complete record of the day: added up they give the quote's volume, and
        // their extremes are its high and low.
        EXPECT_NEAR(volume, q.m_fVolume, q.m_fVolume * 1e-6);
        EXPECT_FLOAT_EQ(high, q.m_fHigh);
        EXPECT_FLOAT_EQ(low, q.m_fLow);
    }
}

// Where no rights are issued the price must be exactly zero; where they are, it must be above
// zero.
TEST_F(MarketFigures, OnlyRightsIssuesCarryARightsPrice)
{
    int dividends = 0;
    for (const stockkey_t& key : Category(CATEGORY_HS_A)) {
        std::vector<drdata_t> records;
        m_data.GetDRDataSource()->GetDRData(&records, key);
        for (const drdata_t& d : records) {
            // Counted so that the test can't pass on empty records: with none at all, the checks
            // below would not run.
            dividends += d.m_fDividend > 0;
            if (d.m_fRights == 0) {
                EXPECT_EQ(d.m_fRightsPrice, 0) << key.m_szCode << " " << d.m_date;
            } else {
                EXPECT_GT(d.m_fRightsPrice, 0) << key.m_szCode << " " << d.m_date;
            }
        }
    }
    EXPECT_GT(dividends, 0);
}

TEST_F(MarketFigures, NoDealIsAnnouncedBetweenTheOpeningCallAndTheOpen)
{
    const stockkey_t keys[] = {MakeStockKey(MARKET_SHSE, "600000"), MakeStockKey(MARKET_SZSE, "000001"),
                               MakeStockKey(MARKET_SHSE, "601398")};
    // Taken just after the opening call ended at 9:25, as the base for the volumes that must then
    // stand still until 9:30.
    At(China(2024, 3, 15, 9, 25, 30));
    const std::vector<report_t> call = Quotes({std::begin(keys), std::end(keys)});
    for (const std::int64_t t : {China(2024, 3, 15, 9, 26), China(2024, 3, 15, 9, 28, 1), China(2024, 3, 15, 9, 29, 57)}) {
        At(t);
        const std::vector<report_t> quiet = Quotes({std::begin(keys), std::end(keys)});
        ASSERT_EQ(quiet.size(), call.size());
        for (std::size_t i = 0; i < quiet.size(); ++i) {
            // Both signs of a deal are checked, the flag and the volume, up to three seconds
            // before the open.
            EXPECT_FALSE(quiet[i].m_dwFlags & REPORT_FLAG_NEW_DEAL) << keys[i].m_szCode << " " << t;
            EXPECT_EQ(quiet[i].m_fVolume, call[i].m_fVolume);
        }
    }
    // In the session a deal a quote announces is one of the day's ticks.
    At(China(2024, 3, 15, 10, 30));
    int announced = 0;
    // Twenty steps of three seconds, from 10:30:00 to 10:30:57. A step without a new deal is
    // passed over, and the count at the end makes sure that at least one was compared.
    for (int step = 0; step < 20; ++step) {
        At(China(2024, 3, 15, 10, 30, step * 3));
        const report_t q = Quote(keys[0]);
        if (!(q.m_dwFlags & REPORT_FLAG_NEW_DEAL))
            continue;
        ++announced;
        const std::vector<deal_data_t> deals = AllDeals(keys[0]);
        ASSERT_FALSE(deals.empty());
        // The quote's last volume can be negative while a tick's volume is positive, so only the
        // size is compared. The deal announced must be the latest tick.
        EXPECT_FLOAT_EQ(std::abs(q.m_fLastVolume), deals.back().m_fVolume);
        EXPECT_FLOAT_EQ(q.m_fPrice, deals.back().m_fPrice);
    }
    EXPECT_GT(announced, 0);
}

TEST_F(MarketFigures, TheMarketTradesOnTheExchangesDays)
{
    const stockkey_t key = MakeStockKey(MARKET_SHSE, "600000");
    // From June 2024, 400 bars reach back past the start of 2023, which the count for that whole
    // year needs.
    At(China(2024, 6, 3, 15, 30));
    std::set<DWORD> days;
    for (const kdata_t& b : DayBars(key, 0, -400))
        days.insert(b.m_date);
    // With a short or empty answer the checks for closed days would pass without proving anything.
    ASSERT_GT(days.size(), 300u);
    // The Spring Festival of 2024 closed the exchanges from 9 to 17 February; 4 and 18 February
    // were working Sundays, and the exchanges do not trade on a weekend.
    for (DWORD closed : {20240209u, 20240212u, 20240216u, 20240204u, 20240218u, 20231002u, 20231006u, 20231007u,
                         20230929u, 20240101u, 20240404u, 20240405u, 20240501u, 20240503u, 20240511u})
        EXPECT_EQ(days.count(closed), 0u) << closed;
    // Guards against closing too much: 8 and 19 February 2024 are the trading days on either side
    // of the Spring Festival, 28 September and 9 October 2023 those around the National Day
    // holiday.
    for (DWORD open : {20240208u, 20240219u, 20230928u, 20231009u, 20240102u, 20240507u})
        EXPECT_EQ(days.count(open), 1u) << open;
    // The exchanges traded 242 days in 2023.
    EXPECT_EQ(std::count_if(days.begin(), days.end(), [](DWORD d) { return d / 10000 == 2023; }), 242);
    // A day the exchanges are closed shows the last trading day's close.
    At(China(2024, 2, 14, 10, 30));
    // 14 February 2024 lies within the festival, so the quote must carry the time of the close on
    // the 8th.
    const report_t q = Quote(key);
    EXPECT_EQ(q.m_time, China(2024, 2, 8, 15, 0));
}

TEST_F(MarketFigures, SpecialTreatmentStocksTradeInTheirFivePercentBand)
{
    std::vector<stockkey_t> special;
    for (const stockkey_t& key : Category(CATEGORY_HS_A)) {
        const CString name = GetStockName(key);
        // Find returns 0 only for a match at the very start, so a name with these letters further
        // on is not taken.
        if (name.Find(L"ST") == 0 || name.Find(L"*ST") == 0)
            special.push_back(key);
    }
    ASSERT_GE(special.size(), 2u);
    At(China(2024, 6, 3, 15, 30));
    double widest = 0;
    for (const stockkey_t& key : special) {
        SCOPED_TRACE(key.m_szCode);
        std::vector<drdata_t> rights;
        m_data.GetDRDataSource()->GetDRData(&rights, key);
        const std::vector<kdata_t> bars = DayBars(key, 0, -250);
        // Starts at the second bar, because each bar is measured against the close before it.
        for (std::size_t i = 1; i < bars.size(); ++i) {
            if (std::any_of(rights.begin(), rights.end(), [&](const drdata_t& d) { return d.m_date == bars[i].m_date; }))
                continue; // the reference is the ex-rights price
            const double prev = bars[i - 1].m_fClose;
            // A limit price is rounded to the cent, up to half a cent beyond the exact 5%; 0.006
            // covers that and a little float error. After a close of 3.33 the limit is 3.4965,
            // traded as 3.50, and the check allows 3.5025.
            EXPECT_LE(bars[i].m_fHigh, prev * 1.05 + 0.006) << bars[i].m_date;
            EXPECT_GE(bars[i].m_fLow, prev * 0.95 - 0.006) << bars[i].m_date;
            // The largest daily move seen in these stocks. Without it, prices that hardly move
            // would pass the band checks as well.
            widest = std::max(widest, std::abs(bars[i].m_fClose / prev - 1));
        }
        // The order book stays inside the band too.
        const report_t q = Quote(key);
        for (int k = 0; k < 5; ++k) {
            // A price of zero is an empty level of the book and has no band to keep.
            if (q.m_fSellPrice[k] > 0) {
                EXPECT_LE(q.m_fSellPrice[k], q.m_fPrevClose * 1.05 + 0.006);
            }
            if (q.m_fBuyPrice[k] > 0) {
                EXPECT_GE(q.m_fBuyPrice[k], q.m_fPrevClose * 0.95 - 0.006);
            }
        }
    }
    EXPECT_GT(widest, 0.045); // the band is met
}

// The ranges are wide on purpose: they hold the order of magnitude of each price, not a particular
// quote.
TEST_F(MarketFigures, WellKnownNamesTradeAtTheLevelsTradersKnow)
{
    struct known_t {
        DWORD dwMarket;
        const char* szCode;
        double dLow, dHigh;
    };
    const known_t known[] = {{MARKET_SHSE, "600519", 800, 3000}, {MARKET_SZSE, "300750", 80, 400},
                             {MARKET_SHSE, "688981", 20, 100},   {MARKET_SZSE, "002594", 100, 450},
                             {MARKET_SHSE, "601398", 2.5, 10},   {MARKET_SZSE, "000858", 70, 300}};
    At(China(2024, 1, 10, 15, 30));
    for (const known_t& k : known) {
        const report_t q = Quote(MakeStockKey(k.dwMarket, k.szCode));
        EXPECT_GE(q.m_fPrice, k.dLow) << k.szCode;
        EXPECT_LE(q.m_fPrice, k.dHigh) << k.szCode;
    }
}

// Fetches the pages over HTTP as a client would and looks in their text for figures formatted from
// the market's own tables, so the page and the test must round alike.
TEST_F(MarketFigures, BasicInformationAgreesWithTheMarketsTables)
{
    CInfoServer server;
    // The text is made for plat::Now(), which is the stepped clock here, so the pages belong to
    // the same moment as the market.
    server.SetContentSource([this](const std::string& strMarket, const std::string& strCode, const std::string& strCat) {
        return InfoText(m_data.Market(), strMarket, strCode, strCat, plat::Now());
    });
    ASSERT_TRUE(server.Start(0));
    // The address comes from BaseUrl after the start, so no port is fixed here.
    const auto fetch = [&](const char* szMarket, const char* szCode, const char* szCat) {
        CHttpRequest request(plat::Utf8ToWide(server.BaseUrl() + "/baseinfo/content?Market=" + szMarket + "&StockNo=" + szCode +
                                              "&Cat=" + szCat));
        EXPECT_TRUE(request.SendCompressed(L"POST"));
        return request.GetBody();
    };
    const auto has = [](const std::wstring& text, const std::wstring& part) { return text.find(part) != std::wstring::npos; };
    for (const auto& [dwMarket, szMarket, szCode] : {std::tuple{MARKET_SHSE, "SH", "600000"}, {MARKET_SZSE, "SZ", "000002"},
                                                     {MARKET_SHSE, "SH", "601398"}}) {
        SCOPED_TRACE(szCode);
        const stockkey_t key = MakeStockKey(dwMarket, szCode);
        const stockfinance_t& f = *m_data.GetFinanceTable()->Find(key);
        int count = 0;
        // InfoCategories fills count when the loop begins, before the condition first reads it.
        // The condition itself counts down, so the body sees one less than the number of
        // categories left.
        for (const infocategory_t* p = InfoCategories(&count); count-- > 0; ++p) {
            const std::wstring text = fetch(szMarket, szCode, p->szId);
            // The phrase means "for demonstration only"; no page may carry it.
            EXPECT_EQ(text.find(L"仅用于演示"), std::wstring::npos) << p->szId;
            EXPECT_GE(std::count(text.begin(), text.end(), L'\n'), 10) << p->szId << text; // more than a pane shows
            EXPECT_TRUE(has(text, GetStockName(key).GetString())) << p->szId;
        }
        wchar_t buf[64];
        // Splits a date written as one number: 19991110 gives 1999, then 199911 % 100 = 11, then
        // 10, printed as 1999-11-10.
        std::swprintf(buf, 64, L"%04u-%02u-%02u", f.m_dwListingDate / 10000, f.m_dwListingDate / 100 % 100, f.m_dwListingDate % 100);
        const std::wstring profile = fetch(szMarket, szCode, "gsgk");
        EXPECT_TRUE(has(profile, buf)) << profile;
        // 亿 is a hundred million, so 29,350,000,000 shares read 293.50亿股.
        std::swprintf(buf, 64, L"%.2f亿股", f.m_fTotalShares / 1e8);
        EXPECT_TRUE(has(profile, buf)) << profile;
        const std::wstring finance = fetch(szMarket, szCode, "cwfx");
        std::swprintf(buf, 64, L"%.4f", f.m_fEps);
        EXPECT_TRUE(has(finance, buf)) << finance;
        std::swprintf(buf, 64, L"%.4f", f.m_fNetAssetsPerShare);
        EXPECT_TRUE(has(finance, buf)) << finance;
        std::vector<drdata_t> rights;
        m_data.GetDRDataSource()->GetDRData(&rights, key);
        const std::wstring dividends = fetch(szMarket, szCode, "fhrz");
        for (const drdata_t& d : rights) {
            // Each record's date must appear on the dividend page, including records that carry no
            // cash dividend.
            std::swprintf(buf, 64, L"%04u-%02u-%02u", d.m_date / 10000, d.m_date / 100 % 100, d.m_date % 100);
            EXPECT_TRUE(has(dividends, buf)) << d.m_date;
            if (d.m_fDividend > 0) {
                // The page states dividends per ten shares, as is usual in China, while the record
                // holds them per share: 0.32 becomes 10派3.20元.
                std::swprintf(buf, 64, L"10派%.2f元", d.m_fDividend * 10);
                EXPECT_TRUE(has(dividends, buf)) << d.m_date;
            }
        }
    }
    // Stopped while m_data is still alive, since the content source reads the market through it.
    server.Stop();
}

} // namespace
