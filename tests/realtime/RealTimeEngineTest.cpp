// The minute-chart engine's data: which packets it takes into which day slot, the order of the
// days, equal minutes, the reference price, the price range, the layout and the overlay.
#include "realtime/RealTime.h"
#include "realtime/RealTimeIds.h"
#include "realtime/RealTimeScale.h"
#include "tests/realtime/MinuteTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using minutetest::At;
using minutetest::Key;
using minutetest::Minute;
using minutetest::Packet;
using minutetest::Report;

// The stock each fixture chart is set to in SetUp. Records with another key belong to the overlay
// or to nobody; for minutes the code decides and not the market, as the "any market" case below
// shows.
const stockkey_t kStock = Key("SH600000");

// Day codes of the non-empty slots, slot 0 first.
std::vector<int> SlotDates(CRealTime& rt)
{
    std::vector<int> dates;
    // Empty slots are skipped, so the result shows the order of the days but not a gap between two
    // filled slots. A day is named after its first minute.
    for (CMinute& day : rt.m_days)
        if (!day.IsEmpty())
            dates.push_back(RecordDateCode(day[0].m_time));
    return dates;
}

// The minutes are taken by value, so callers can pass a braced list and the records stay alive
// until OnReceiveData returns.
void Send(CRealTime& rt, int nKind, std::vector<minute_t> minutes)
{
    const quote_packet_t p = Packet(nKind, minutes);
    rt.OnReceiveData(&p);
}

class RealTimeEngineTest : public ::testing::Test {
protected:
    // A fatal assertion in SetUp keeps the test body from running, so the tests can rely on a
    // chart that has its stock.
    void SetUp() override { ASSERT_TRUE(m_rt.SetStock(kStock)); }
    CRealTime m_rt;
};

TEST_F(RealTimeEngineTest, DaysAreKeptNewestFirstWhateverTheOrderTheyArriveIn)
{
    struct arrival_t {
        int nKind, nDay;
    };
    // A pair such as {PK_HIS_MINUTE, 9} is a packet of 9 January 2024, expected as 20240109 in the
    // slots. The day in the records fixes the slot, not the packet kind: yesterday's answer that
    // comes first moves to slot 1 once today's minutes arrive.
    const struct {
        const char* szCase;
        std::vector<arrival_t> arrivals;
        std::vector<int> slots;
    } cases[] = {
        {"past days out of order", {{PK_HIS_MINUTE, 9}, {PK_HIS_MINUTE, 10}, {PK_HIS_MINUTE, 8}}, {20240110, 20240109, 20240108}},
        {"today first", {{PK_MINUTE, 10}, {PK_HIS_MINUTE, 9}}, {20240110, 20240109}},
        {"yesterday's answer before today's", {{PK_HIS_MINUTE, 9}, {PK_MINUTE, 10}}, {20240110, 20240109}},
        {"the same day twice", {{PK_MINUTE, 10}, {PK_MINUTE, 10}}, {20240110}},
    };
    for (const auto& c : cases) {
        // One chart serves all the cases, so the days of the case before have to go first.
        m_rt.ClearData();
        for (const arrival_t& a : c.arrivals)
            Send(m_rt, a.nKind, {Minute(kStock, At(2024, 1, a.nDay, 10, 0), 10, 100), Minute(kStock, At(2024, 1, a.nDay, 10, 1), 10, 200)});
        EXPECT_EQ(SlotDates(m_rt), c.slots) << c.szCase;
    }
}

TEST_F(RealTimeEngineTest, TenDaysAreHeldAndAnEleventhOlderOneIsDropped)
{
    // Days 2 to 11 fill the ten slots. They come oldest first, so each one has to go in front of
    // those already held.
    for (int d = 2; d <= 11; ++d)
        Send(m_rt, PK_HIS_MINUTE, {Minute(kStock, At(2024, 1, d, 10, 0), 10, 100)});
    // 1 January is older than all ten days held and gets no slot.
    Send(m_rt, PK_HIS_MINUTE, {Minute(kStock, At(2024, 1, 1, 10, 0), 10, 100)});
    std::vector<int> dates = SlotDates(m_rt);
    // This is an assertion because front() and back() of an empty vector would be undefined.
    ASSERT_EQ(dates.size(), 10u);
    EXPECT_EQ(dates.front(), 20240111);
    EXPECT_EQ(dates.back(), 20240102);
    // A new day (the client open over a day change) takes the place of the oldest.
    Send(m_rt, PK_MINUTE, {Minute(kStock, At(2024, 1, 12, 9, 31), 10, 100)});
    dates = SlotDates(m_rt);
    ASSERT_EQ(dates.size(), 10u);
    EXPECT_EQ(dates.front(), 20240112);
    // With 12 January in slot 0, 2 January has dropped out and 3 January is the oldest day left.
    EXPECT_EQ(dates.back(), 20240103);
}

TEST_F(RealTimeEngineTest, AMinuteAlreadyHeldIsReplaced)
{
    Send(m_rt, PK_MINUTE, {Minute(kStock, At(2024, 1, 10, 10, 0), 10.0f, 100), Minute(kStock, At(2024, 1, 10, 10, 1), 10.1f, 150)});
    // The second packet holds 10:01 alone. It overwrites that minute's price and volume and leaves
    // 10:00 as it was, so the count stays at two.
    Send(m_rt, PK_MINUTE, {Minute(kStock, At(2024, 1, 10, 10, 1), 10.2f, 180)});
    ASSERT_EQ(m_rt.m_days[0].GetSize(), 2);
    EXPECT_FLOAT_EQ(m_rt.m_days[0][1].m_fPrice, 10.2f);
    EXPECT_FLOAT_EQ(m_rt.m_days[0][1].m_fVolume, 180);

    // Snapshots within one minute make one minute, of the latest snapshot.
    std::vector<report_t> quotes = {Report(kStock, At(2024, 1, 10, 10, 1, 10), 10, 10.3f, 200)};
    quote_packet_t p = Packet(PK_REPORT, quotes);
    m_rt.OnReceiveData(&p);
    // Both snapshots lie between 10:01 and 10:02, so they share the minute stamped 10:02. The
    // second one moves its price from 10.3 to 10.4 and adds no fourth minute.
    quotes = {Report(kStock, At(2024, 1, 10, 10, 1, 40), 10, 10.4f, 260)};
    p = Packet(PK_REPORT, quotes);
    m_rt.OnReceiveData(&p);
    ASSERT_EQ(m_rt.m_days[0].GetSize(), 3);
    EXPECT_EQ(m_rt.m_days[0][2].m_time, At(2024, 1, 10, 10, 2)) << "a snapshot counts for the minute it ends in";
    EXPECT_FLOAT_EQ(m_rt.m_days[0][2].m_fPrice, 10.4f);
    // The list of quotes keeps both snapshots, although they make a single minute.
    EXPECT_EQ(m_rt.m_stock.GetReport().GetSize(), 2);
    EXPECT_FLOAT_EQ(m_rt.m_lastReport.m_fPrice, 10.4f);
}

TEST_F(RealTimeEngineTest, EachPacketKindGoesWhereTheChartDrawsItFrom)
{
    const stockkey_t other = Key("SH600036");
    const stockkey_t overlay = Key("SZ399001");
    const std::int32_t t = At(2024, 1, 10, 10, 0);
    struct counts_t {
        int nReports, nToday, nExt, nFundFlow, nOverlay;
    };
    const auto counts = [&] {
        return counts_t{m_rt.m_stock.GetReport().GetSize(), m_rt.m_days[0].GetSize(), m_rt.m_stock.GetExtMinute().GetSize(),
                        m_rt.m_stock.GetFFMinute().GetSize(), m_rt.m_overlay.GetMinute().GetSize()};
    };
    // The expected numbers follow counts_t: quotes, today's minutes, auxiliary minutes, fund flow,
    // overlay. One own quote feeds the first three at once, {1, 1, 1, 0, 0}, and none of them in
    // history mode.
    const struct {
        const char* szCase;
        int bHistory;
        int nKind;
        stockkey_t key;
        counts_t expected;
    } cases[] = {
        {"own quote", 0, PK_REPORT, kStock, {1, 1, 1, 0, 0}},
        {"own quote in history mode", 1, PK_REPORT, kStock, {0, 0, 0, 0, 0}},
        {"overlay quote", 0, PK_REPORT, overlay, {0, 0, 0, 0, 1}},
        {"another stock's minutes", 0, PK_MINUTE, other, {0, 0, 0, 0, 0}},
        {"own minutes", 0, PK_MINUTE, kStock, {0, 1, 0, 0, 0}},
        {"own minutes, any market", 0, PK_MINUTE, MakeStockKey(MARKET_WNKU, "600000"), {0, 1, 0, 0, 0}},
        {"overlay minutes", 0, PK_MINUTE, overlay, {0, 0, 0, 0, 1}},
        {"own auxiliary minutes", 0, PK_MINUTE_OWN, kStock, {0, 0, 1, 0, 0}},
        {"own fund-flow snapshot", 0, PK_FF_MINUTE, kStock, {0, 0, 0, 1, 0}},
        {"another stock's fund flow", 0, PK_FF_MINUTE, other, {0, 0, 0, 0, 0}},
        {"own fund-flow minutes", 0, PK_FF_MINUTE_RAW, kStock, {0, 0, 0, 1, 0}},
    };
    for (const auto& c : cases) {
        m_rt.ClearData();
        // ClearData leaves the overlay's minutes in place, so the overlay is taken off and set
        // anew. Otherwise the minute of the "overlay quote" case would still be counted in the
        // cases after it.
        m_rt.RemoveOverlay();
        m_rt.m_overlay.SetStockCode(overlay.m_dwMarket, overlay.m_szCode);
        m_rt.m_bOverlay = 1;
        m_rt.m_bHistory = c.bHistory;
        std::vector<report_t> reports = {Report(c.key, t, 10, 10.1f, 100)};
        reports[0].m_fInnerVolume = 40;
        std::vector<minute_t> minutes = {Minute(c.key, t, 10.1f, 100)};
        std::vector<ffsnap_t> snaps(1);
        snaps[0].m_dwMarket = c.key.m_dwMarket;
        std::memcpy(snaps[0].m_szCode, c.key.m_szCode, 6);
        snaps[0].m_time = t;
        std::vector<amount_minute_data_t> flows(1);
        flows[0].m_dwMarket = c.key.m_dwMarket;
        std::memcpy(flows[0].m_szCode, c.key.m_szCode, 6);
        flows[0].m_time = t;
        // The record vectors live in the loop body and not inside the switch, so they are still
        // there when the packet is delivered. The default branch serves PK_MINUTE and
        // PK_MINUTE_OWN, which both carry minute_t records.
        quote_packet_t p{};
        switch (c.nKind) {
        case PK_REPORT: p = Packet(PK_REPORT, reports); break;
        case PK_FF_MINUTE: p = Packet(PK_FF_MINUTE, snaps); break;
        case PK_FF_MINUTE_RAW: p = Packet(PK_FF_MINUTE_RAW, flows); break;
        default: p = Packet(c.nKind, minutes); break;
        }
        m_rt.OnReceiveData(&p);
        const counts_t got = counts();
        EXPECT_EQ(got.nReports, c.expected.nReports) << c.szCase;
        EXPECT_EQ(got.nToday, c.expected.nToday) << c.szCase;
        EXPECT_EQ(got.nExt, c.expected.nExt) << c.szCase;
        EXPECT_EQ(got.nFundFlow, c.expected.nFundFlow) << c.szCase;
        EXPECT_EQ(got.nOverlay, c.expected.nOverlay) << c.szCase;
    }
    // A null packet has to be tolerated; the check is simply that the call returns.
    m_rt.OnReceiveData(nullptr);
}

TEST_F(RealTimeEngineTest, AHistoryChartTakesOnlyTheDayItAskedFor)
{
    m_rt.m_bHistory = 1;
    // With a history date set, the day of the records decides: of the three days sent below, just
    // 8 January gets a slot.
    m_rt.m_nHistoryDate = 20240108;
    // A late answer for the day stepped away from, and today's minutes another view asked for.
    Send(m_rt, PK_HIS_MINUTE, {Minute(kStock, At(2024, 1, 9, 10, 0), 10, 100)});
    Send(m_rt, PK_MINUTE, {Minute(kStock, At(2024, 1, 10, 10, 0), 10, 100)});
    Send(m_rt, PK_HIS_MINUTE, {Minute(kStock, At(2024, 1, 8, 10, 0), 10, 100)});
    EXPECT_EQ(SlotDates(m_rt), std::vector<int>{20240108});
}

TEST_F(RealTimeEngineTest, TheReferencePriceIsTheOneSetFromOutsideElseThePreviousClose)
{
    EXPECT_DOUBLE_EQ(m_rt.GetReferencePrice(), 0.0);
    m_rt.m_lastReport.m_fPrevClose = 10.0f;
    EXPECT_DOUBLE_EQ(m_rt.GetReferencePrice(), 10.0);
    m_rt.m_fPrevClose = 9.5f;
    EXPECT_DOUBLE_EQ(m_rt.GetReferencePrice(), 9.5);
    // A positive value this small counts as not set, so the previous close of the last quote
    // applies again.
    m_rt.m_fPrevClose = 0.00005f;
    EXPECT_DOUBLE_EQ(m_rt.GetReferencePrice(), 10.0);
}

TEST_F(RealTimeEngineTest, ThePriceRangeIsSymmetricAroundTheReference)
{
    // The half range is the larger distance of a price from the reference. For 9.50 and 10.20
    // around 10.00 it is 0.50, so the top goes to 10.50 although no price is there. In the first
    // row 0.004 is raised to 0.01; in the last the centre is 5.50 with 0.50 either side.
    const struct {
        float fPrevClose;
        std::vector<float> prices;
        double dMin, dMax;
    } cases[] = {
        {10.0f, {9.996f, 10.004f}, 9.99, 10.01}, // at least 0.1 % either side
        {10.0f, {10.02f, 10.10f}, 9.90, 10.10},
        {10.0f, {9.50f, 10.20f}, 9.50, 10.50},
        {0.0f, {5.00f, 6.00f}, 5.00, 6.00}, // no reference: the middle of the prices
    };
    for (const auto& c : cases) {
        m_rt.ClearData();
        m_rt.m_fPrevClose = c.fPrevClose;
        std::vector<minute_t> minutes;
        // Volumes are running totals, 100 and then 200, so each minute traded 100. That is why the
        // largest volume expected below is 100 and not 200.
        for (std::size_t i = 0; i < c.prices.size(); ++i)
            minutes.push_back(Minute(kStock, At(2024, 1, 10, 10, static_cast<int>(i)), c.prices[i], 100.0f * (i + 1)));
        Send(m_rt, PK_MINUTE, minutes);
        const CRealTime::price_range_t range = m_rt.CalcPriceRange();
        EXPECT_NEAR(range.dMin, c.dMin, 1e-5) << c.prices.back();
        EXPECT_NEAR(range.dMax, c.dMax, 1e-5) << c.prices.back();
        EXPECT_DOUBLE_EQ(range.dMaxVolume, 100.0);
    }
}

TEST_F(RealTimeEngineTest, DayColumnsRunRightToLeftAndTheSubChartTakesHalfTheVolumeArea)
{
    // The price area runs from x 55 to 355, so three days get 100 pixels each.
    m_rt.m_nDays = 3;
    m_rt.Layout(CRect(0, 0, 395, 300), FALSE);
    ASSERT_EQ(m_rt.m_dayPriceRects.size(), 3u);
    EXPECT_EQ(m_rt.m_dayPriceRects[0], CRect(255, 25, 355, 179)) << "slot 0, today, is the rightmost column";
    EXPECT_EQ(m_rt.m_dayPriceRects[2], CRect(55, 25, 155, 179));
    EXPECT_EQ(m_rt.m_dayVolumeRects[1], CRect(155, 179, 255, 261));

    m_rt.m_nSubMode = RT_SUB_TRADE_DIFF;
    // Volume and sub-chart share the rows from 128 to 261. The 133 pixels split into 66 and 67,
    // the odd one going to the sub-chart.
    m_rt.Layout(CRect(0, 0, 395, 300), TRUE);
    EXPECT_EQ(m_rt.m_rcPrice, CRect(55, 25, 355, 128));
    EXPECT_EQ(m_rt.m_rcVolume, CRect(55, 128, 355, 194));
    EXPECT_EQ(m_rt.m_rcSub, CRect(55, 194, 355, 261));
    EXPECT_EQ(m_rt.m_rcRightButton, CRect(377, 3, 391, 17));
}

TEST_F(RealTimeEngineTest, TheOverlayIsAlignedByTradingTime)
{
    const stockkey_t overlay = Key("SZ399001");
    m_rt.m_overlay.SetStockCode(overlay.m_dwMarket, overlay.m_szCode);
    m_rt.m_bOverlay = 1;
    m_rt.m_lastReport.m_fPrevClose = 10.0f;
    // The two closes give the overlay's factor, 10 / 2000 = 0.005, so 2020 is drawn at 10.1 and
    // 2040 at 10.2.
    m_rt.m_overlayLastReport.m_fPrevClose = 2000.0f;
    Send(m_rt, PK_MINUTE,
         {Minute(kStock, At(2024, 1, 10, 11, 29), 10, 1), Minute(kStock, At(2024, 1, 10, 11, 30), 10, 2),
          Minute(kStock, At(2024, 1, 10, 13, 1), 10, 3), Minute(kStock, At(2024, 1, 10, 13, 2), 10, 4)});
    // The overlay lacks 11:30 and 13:01 (a short suspension around the lunch break).
    Send(m_rt, PK_MINUTE, {Minute(overlay, At(2024, 1, 10, 11, 29), 2020, 1), Minute(overlay, At(2024, 1, 10, 13, 2), 2040, 2)});
    // Turns "no price" into -1, which no scaled price can equal, so found and not found go through
    // one comparison.
    const auto price = [&](int h, int m) {
        double p = -1;
        return m_rt.GetOverlayPrice(0, RecordTradeSeconds(At(2024, 1, 10, h, m)), &p) ? p : -1.0;
    };
    EXPECT_NEAR(price(11, 29), 10.1, 1e-4) << "scaled to start at the own previous close";
    EXPECT_NEAR(price(11, 30), 10.1, 1e-4) << "a missing minute holds the last one";
    EXPECT_NEAR(price(13, 1), 10.1, 1e-4);
    // Matching by position would have put 2040, the overlay's second minute, at 11:30, the second
    // own minute.
    EXPECT_NEAR(price(13, 2), 10.2, 1e-4) << "not shifted by the missing minutes";
    EXPECT_EQ(price(9, 31), -1.0) << "nothing before the overlay's first minute";

    // An overlay that cannot be put on the own scale is not drawn.
    m_rt.m_overlayLastReport.m_fPrevClose = 0;
    // Without the overlay's previous close there is no factor to scale by.
    EXPECT_EQ(price(13, 2), -1.0);
    // Nor is one without minutes of that day (suspended all day).
    m_rt.m_overlayLastReport.m_fPrevClose = 2000.0f;
    m_rt.m_overlay.GetMinute().RemoveAll();
    EXPECT_EQ(price(13, 2), -1.0);
}

TEST_F(RealTimeEngineTest, NewsOfTheStockAndOfTheMarketForAnIndex)
{
    std::vector<newsindex_t> news(3);
    news[0].m_dwMarket = MARKET_SHSE;
    std::memcpy(news[0].m_szCode, "600000", 6);
    news[0].m_time = At(2024, 1, 10, 10, 5);
    news[0].m_nNewsId = 7;
    // The copy keeps news id 7 and changes just the code, so it must be dropped for its code and
    // not for its id.
    news[1] = news[0];
    std::memcpy(news[1].m_szCode, "600036", 6);
    news[2].m_time = At(2024, 1, 10, 9, 45); // market-wide
    news[2].m_nNewsId = 9;
    quote_packet_t p = Packet(PK_NEWS_INDEX, news);
    m_rt.OnReceiveData(&p);
    ASSERT_EQ(m_rt.m_news.GetSize(), 1);
    EXPECT_EQ(m_rt.m_news[0].m_nNewsId, 7);
    EXPECT_EQ(m_rt.m_news[0].m_date, 20240110u);

    // The same packet goes to an index chart, which takes the market-wide entry and leaves both
    // stock entries out.
    CRealTime index;
    index.SetStock(Key("SH000001"));
    index.OnReceiveData(&p);
    ASSERT_EQ(index.m_news.GetSize(), 1);
    EXPECT_EQ(index.m_news[0].m_nNewsId, 9);
}

TEST_F(RealTimeEngineTest, ClearingKeepsTheOverlayAndAnEmptyCodeIsRefused)
{
    const stockkey_t overlay = Key("SZ399001");
    m_rt.m_overlay.SetStockCode(overlay.m_dwMarket, overlay.m_szCode);
    m_rt.m_bOverlay = 1;
    // One packet carries two stocks here, so each record has to be sorted by its own key.
    Send(m_rt, PK_MINUTE, {Minute(kStock, At(2024, 1, 10, 10, 0), 10, 1), Minute(overlay, At(2024, 1, 10, 10, 0), 2000, 1)});
    m_rt.ClearData();
    EXPECT_TRUE(m_rt.m_days[0].IsEmpty());
    EXPECT_EQ(m_rt.m_overlay.GetMinute().GetSize(), 1);
    EXPECT_FALSE(m_rt.SetStock(MakeStockKey(MARKET_SHSE, "")));
    // A refused code must leave the former stock in place.
    EXPECT_STREQ(m_rt.m_key.m_szCode, "600000");
}

} // namespace
