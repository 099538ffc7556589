// The engine's data: which packets it takes for which period and market, the minute-bar filter,
// quotes making today's bar, long periods and rights, the overlay's bars, stock switches and the
// indicator values after the bars changed.
#include "core/StockTime.h"
#include "kline/LongPeriods.h"
#include "tests/kline/KLineFixture.h"
#include "tests/support/RecordingDataRequest.h"

namespace {

using namespace klinetest;

const stockkey_t kOther = Key(MARKET_SZSE, "000001");
const stockkey_t kSector = Key(MARKET_CNBI, "500475");
const stockkey_t kShIndex = Key(MARKET_SHSE, "000001");

// Three bars of a packet kind, each of its own period (a week, month or year bar is dated on the
// last trading day of its period).
std::vector<kdata_t> ThreeBars(const stockkey_t& key, bool bOtherFirst, int nKind = PK_KDATA_DAY)
{
    std::vector<kdata_t> bars = WalkBars(key, 20240304, 3);
    const std::vector<DWORD> dates = nKind == PK_KDATA_WEEK    ? std::vector<DWORD>{20240301, 20240308, 20240315}
                                     : nKind == PK_KDATA_MONTH ? std::vector<DWORD>{20240131, 20240229, 20240315}
                                     : nKind == PK_KDATA_YEAR  ? std::vector<DWORD>{20211231, 20221230, 20240315}
                                                               : std::vector<DWORD>{};
    for (std::size_t i = 0; i < dates.size(); ++i)
        bars[i].m_date = dates[i];
    if (bOtherFirst)
        bars[0] = Bar(kOther, bars[0].m_date, 5, 5.5, 4.5, 5);
    return bars;
}

struct accept_case_t {
    const char* name;
    int nKType;        // the chart's period
    bool bSector;      // the chart shows a "CNBI" stock
    int nKind;         // packet kind
    bool bOtherFirst;  // the packet's first record is of another stock
    int nStoredKType;  // the series looked at
    int nStored;       // bars it holds afterwards
};

class PacketAcceptanceTest : public KLineTest, public ::testing::WithParamInterface<accept_case_t> {};

TEST_P(PacketAcceptanceTest, StoresWhatBelongsToThePeriod)
{
    const accept_case_t& c = GetParam();
    const stockkey_t key = c.bSector ? kSector : Sh600000();
    G().SetStock(key);
    G().m_nKType = c.nKType;
    Feed(c.nKind, ThreeBars(key, c.bOtherFirst, c.nKind));
    EXPECT_EQ(G().GetKData(c.nStoredKType)->GetSize(), c.nStored);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PacketAcceptanceTest,
    ::testing::Values(
        accept_case_t{"DayBarsOfTheStock", KTYPE_DAY, false, PK_KDATA_DAY, false, KTYPE_DAY, 3},
        accept_case_t{"DayBarsWhoseFirstIsAnotherStock", KTYPE_DAY, false, PK_KDATA_DAY, true, KTYPE_DAY, 0},
        accept_case_t{"DayBarsWhileAStockShowsWeeks", KTYPE_WEEK, false, PK_KDATA_DAY, false, KTYPE_DAY, 0},
        accept_case_t{"DayBarsWhileASectorShowsWeeks", KTYPE_WEEK, true, PK_KDATA_DAY, false, KTYPE_DAY, 3},
        accept_case_t{"SectorWeeksBuiltFromItsDays", KTYPE_WEEK, true, PK_KDATA_DAY, false, KTYPE_WEEK, 1},
        accept_case_t{"WeekBarsWhileShowingMonths", KTYPE_MONTH, false, PK_KDATA_WEEK, false, KTYPE_WEEK, 0},
        accept_case_t{"WeekBarsWhileShowingWeeks", KTYPE_WEEK, false, PK_KDATA_WEEK, false, KTYPE_WEEK, 3},
        accept_case_t{"MonthBarsWhileShowingMonths", KTYPE_MONTH, false, PK_KDATA_MONTH, false, KTYPE_MONTH, 3},
        accept_case_t{"YearBarsWhileShowingDays", KTYPE_DAY, false, PK_KDATA_YEAR, false, KTYPE_YEAR, 0},
        accept_case_t{"MinuteBarsWhileShowingDays", KTYPE_DAY, false, PK_KDATA_5MIN, false, KTYPE_MIN5, 0}),
    [](const ::testing::TestParamInfo<accept_case_t>& info) { return std::string(info.param.name); });

TEST_F(KLineTest, LoadedFlagsFollowTheTakenPackets)
{
    Feed(PK_KDATA_DAY, ThreeBars(Sh600000(), true));
    EXPECT_FALSE(G().m_bDayLoaded);
    Feed(PK_KDATA_DAY, ThreeBars(Sh600000(), false));
    EXPECT_TRUE(G().m_bDayLoaded);
    G().m_nKType = KTYPE_MONTH;
    Feed(PK_KDATA_MONTH, ThreeBars(Sh600000(), false));
    EXPECT_TRUE(G().m_bMonthLoaded);
    EXPECT_FALSE(G().m_bWeekLoaded);
}

// A 5-minute bar at a China time of 2024-01-05.
kdata_t MinuteBar(int nHour, int nMinute, double o, double c)
{
    kdata_t bar = Bar(Sh600000(), 0, o, std::max(o, c) + 0.1, std::min(o, c) - 0.1, c);
    bar.m_time = static_cast<std::int32_t>(*plat::MakeLocalTimeStrict(2024, 1, 5, nHour, nMinute));
    return bar;
}

TEST_F(KLineTest, MinuteBarsLeaveOutTheOpeningBarAndBarsWithoutPrices)
{
    G().m_nKType = KTYPE_MIN5;
    Feed(PK_KDATA_5MIN, std::vector<kdata_t>{MinuteBar(9, 30, 10, 10.1), MinuteBar(9, 35, 0, 10.1),
                                             MinuteBar(9, 40, 10, 0), MinuteBar(10, 31, 10, 10.2)});
    const CKData& bars = *G().GetKData(KTYPE_MIN5);
    ASSERT_EQ(bars.GetSize(), 1);
    EXPECT_EQ(bars[0].m_date, 3401051031u); // the minute code of 2024-01-05 10:31
    EXPECT_TRUE(G().m_bMin5Loaded);
}

TEST_F(KLineTest, NewsGoesToTheChartsItConcerns)
{
    const auto News = [](const char* szCode, int nId) {
        newsindex_t n{};
        n.m_dwMarket = MARKET_SHSE;
        std::strncpy(n.m_szCode, szCode, sizeof n.m_szCode);
        n.m_time = static_cast<std::int32_t>(*plat::MakeLocalTimeStrict(2024, 3, 14, 15, 30));
        n.m_nNewsId = nId;
        return n;
    };
    Feed(PK_NEWS_INDEX, std::vector<newsindex_t>{News("", 1), News("600000", 2), News("600036", 3)});
    ASSERT_EQ(G().m_news.GetSize(), 1); // a stock chart: its own news only
    EXPECT_EQ(G().m_news[0].m_nNewsId, 2);
    EXPECT_EQ(G().m_news[0].m_date, 20240314u);

    G().SetStock(kShIndex);
    Feed(PK_NEWS_INDEX, std::vector<newsindex_t>{News("", 1), News("600000", 2)});
    ASSERT_EQ(G().m_news.GetSize(), 1); // an index chart: the market-wide news as well
    EXPECT_EQ(G().m_news[0].m_nNewsId, 1);
}

report_t Quote(double dOpen, double dPrice)
{
    report_t r{};
    r.m_dwMarket = MARKET_SHSE;
    std::strncpy(r.m_szCode, "600000", sizeof r.m_szCode);
    r.m_time = static_cast<std::int32_t>(*plat::MakeLocalTimeStrict(2024, 3, 15, 10, 30));
    r.m_fPrevClose = 10.0f;
    r.m_fOpen = static_cast<float>(dOpen);
    r.m_fHigh = static_cast<float>(std::max(dOpen, dPrice) + 0.1);
    r.m_fLow = static_cast<float>(std::min(dOpen, dPrice) - 0.1);
    r.m_fPrice = static_cast<float>(dPrice);
    r.m_fVolume = 1000;
    r.m_fAmount = 10000;
    return r;
}

TEST_F(KLineTest, QuotesMakeAndUpdateTodaysBar)
{
    Feed(PK_KDATA_DAY, WalkBars(Sh600000(), 20240301, 10));
    Paint();
    G().m_nCursor = 5;
    Feed(PK_REPORT, std::vector<report_t>{Quote(0, 0)}); // before the opening
    EXPECT_EQ(G().GetKData(KTYPE_DAY)->GetSize(), 10);
    EXPECT_EQ(G().m_nCursor, 5);

    Feed(PK_REPORT, std::vector<report_t>{Quote(10.1, 10.3)}); // the first real quote resets the view
    const CKData& day = *G().GetKData(KTYPE_DAY);
    ASSERT_EQ(day.GetSize(), 11);
    EXPECT_EQ(day[10].m_date, 20240315u);
    EXPECT_FLOAT_EQ(day[10].m_fClose, 10.3f);
    EXPECT_EQ(G().m_nCursor, -1);
    EXPECT_EQ(G().m_nLast, 10);

    G().m_nCursor = 5;
    Feed(PK_REPORT, std::vector<report_t>{Quote(10.1, 10.6)}); // later ones only update the bar
    EXPECT_EQ(day.GetSize(), 11);
    EXPECT_FLOAT_EQ(day[10].m_fClose, 10.6f);
    EXPECT_EQ(G().m_nCursor, 5);
    EXPECT_FLOAT_EQ(G().m_report.m_fPrice, 10.6f);
}

TEST_F(KLineTest, QuotesAreIgnoredWithBackwardRights)
{
    G().m_nRights = RIGHTS_BACKWARD;
    Feed(PK_REPORT, std::vector<report_t>{Quote(10.1, 10.3)});
    EXPECT_EQ(G().GetKData(KTYPE_DAY)->GetSize(), 0);
    EXPECT_EQ(G().m_report.m_fPrice, 0.0f);
}

TEST_F(KLineTest, AtDenseZoomsAQuoteIsStoredWithoutARepaint)
{
    Feed(PK_KDATA_DAY, WalkBars(Sh600000(), 20240301, 10));
    Paint();
    const int nPaints = m_owner->m_nPaints;
    G().m_fPitch = 0.6f;
    Feed(PK_REPORT, std::vector<report_t>{Quote(10.1, 10.3)});
    EXPECT_EQ(G().GetKData(KTYPE_DAY)->GetSize(), 11);
    EXPECT_EQ(m_owner->m_nPaints, nPaints);
    G().m_fPitch = 9.0f;
    Feed(PK_REPORT, std::vector<report_t>{Quote(10.1, 10.4)});
    EXPECT_EQ(m_owner->m_nPaints, nPaints + 1);
}

TEST(YearBarsTest, OneBarPerCalendarYear)
{
    CKData day;
    day.Add(Bar(Sh600000(), 20231228, 10, 11, 9, 10.5, 100));
    day.Add(Bar(Sh600000(), 20231229, 10.5, 12, 10, 11, 200));
    day.Add(Bar(Sh600000(), 20240102, 11, 11.5, 8, 9, 300));
    day.Add(Bar(Sh600000(), 20240103, 9, 13, 8.5, 12, 400));
    day[1].m_time = 1234;
    CKData year(KTYPE_YEAR);
    BuildYearBars(day, &year);
    ASSERT_EQ(year.GetSize(), 2);
    // Dated on the year's last trading day, as the server dates its year bars.
    EXPECT_EQ(year[0].m_date, 20231229u);
    EXPECT_EQ(year[0].m_time, 1234);
    EXPECT_FLOAT_EQ(year[0].m_fOpen, 10);
    EXPECT_FLOAT_EQ(year[0].m_fClose, 11);
    EXPECT_FLOAT_EQ(year[0].m_fHigh, 12);
    EXPECT_FLOAT_EQ(year[0].m_fLow, 9);
    EXPECT_FLOAT_EQ(year[0].m_fVolume, 300);
    EXPECT_FLOAT_EQ(year[0].m_fAmount, day[0].m_fAmount + day[1].m_fAmount);
    EXPECT_EQ(year[1].m_date, 20240103u);
    EXPECT_FLOAT_EQ(year[1].m_fHigh, 13);
    EXPECT_FLOAT_EQ(year[1].m_fLow, 8);
    EXPECT_FLOAT_EQ(year[1].m_fClose, 12);
    EXPECT_EQ(year.GetKType(), KTYPE_YEAR);
}

// A week that holds an ex-date cannot be adjusted by one factor: in a rights mode the weeks are
// built from the adjusted day bars, the whole day history asked for once, and the server's own
// week bars are not shown.
TEST_F(KLineTest, ARightsModeBuildsTheWeeksFromTheWholeAdjustedDayHistory)
{
    const stockkey_t key = Sh600000();
    testsupport::CRecordingDataRequest requests;
    G().m_pDataRequest = &requests;
    drdata_t split{};
    split.m_dwMarket = MARKET_SHSE;
    std::strncpy(split.m_szCode, "600000", sizeof split.m_szCode);
    split.m_date = 20240313; // a Wednesday: one bonus share per share, prices halve
    split.m_fBonus = 1.0f;
    drdata_t* pSplit = &split;
    G().SetDRData({pSplit});
    G().m_nKType = KTYPE_WEEK;
    std::vector<kdata_t> weeks;
    for (DWORD d : {20240223u, 20240301u, 20240308u, 20240315u})
        weeks.push_back(Bar(key, d, 20, 21, 19, 20));
    Feed(PK_KDATA_WEEK, weeks);
    G().m_nRights = RIGHTS_FORWARD;
    G().ApplyRights();
    const auto wholeDays = [&] {
        int n = 0;
        for (const auto& c : requests.HistoryRequests())
            n += c.strKind == "kday" && c.nCount == -10000 ? 1 : 0;
        return n;
    };
    EXPECT_EQ(wholeDays(), 1);
    const CKData& week = *G().GetKData(KTYPE_WEEK);
    EXPECT_EQ(week.GetSize(), 0) << "the server's weeks, unadjustable, are not shown";
    Feed(PK_KDATA_WEEK, weeks);
    EXPECT_EQ(week.GetSize(), 0);

    // The day history arrives: 20 before the split, 10 after; the week of the split opens at
    // the adjusted 10 and closes at 10, as its days do.
    std::vector<kdata_t> days;
    for (DWORD d : TradingDays(20240219, 20))
        days.push_back(Bar(key, d, d < 20240313 ? 20 : 10, d < 20240313 ? 21 : 10.5, d < 20240313 ? 19 : 9.5,
                           d < 20240313 ? 20 : 10));
    Feed(PK_KDATA_DAY, days);
    ASSERT_EQ(week.GetSize(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(week[i].m_fOpen, 10, 0.01) << i;
        EXPECT_NEAR(week[i].m_fClose, 10, 0.01) << i;
    }
    EXPECT_EQ(week[2].m_date, 20240308u);
    G().ApplyRights();
    EXPECT_EQ(wholeDays(), 1) << "asked for once";
    G().m_pDataRequest = nullptr;
}

TEST_F(KLineTest, AnOverlayPacketFillsTheOverlayWhateverComesFirst)
{
    G().m_stockOverlay.SetStockCode(MARKET_SZSE, "000001");
    G().m_bOverlay = TRUE;
    Feed(PK_KDATA_DAY, WalkBars(kOther, 20240301, 8)); // the overlay's own answer
    EXPECT_EQ(G().m_stockOverlay.GetKDataDay().GetSize(), 8);
    EXPECT_EQ(G().GetKData(KTYPE_DAY)->GetSize(), 0);
    stockkey_t key{};
    G().GetOverlayKey(&key);
    EXPECT_STREQ(key.m_szCode, "000001");
    G().RemoveOverlay();
    G().GetOverlayKey(&key);
    EXPECT_STREQ(key.m_szCode, "");
    EXPECT_FALSE(G().m_bOverlay);
}

TEST_F(KLineTest, SwitchingStocksClearsTheDataButKeepsTheChoices)
{
    Feed(PK_KDATA_DAY, WalkBars(Sh600000(), 20240301, 8));
    G().m_nFirst = 1;
    G().m_nLast = 7;
    G().SetStock(Key(MARKET_WNKU, "600000")); // the same stock: nothing changes
    EXPECT_EQ(G().GetKData(KTYPE_DAY)->GetSize(), 8);
    EXPECT_EQ(G().m_nLast, 7);

    G().m_stockOverlay.SetStockCode(MARKET_SZSE, "000001");
    G().m_nRights = RIGHTS_FORWARD;
    G().m_fPitch = 60.0f;
    G().SetStock(kOther);
    EXPECT_EQ(G().GetKData(KTYPE_DAY)->GetSize(), 0);
    EXPECT_FALSE(G().m_bDayLoaded);
    EXPECT_EQ(G().m_nLast, -1);
    EXPECT_FLOAT_EQ(G().m_fPitch, 30.0f);
    EXPECT_EQ(G().m_nRights, RIGHTS_FORWARD);
    EXPECT_STREQ(G().m_stockOverlay.GetStockInfo().GetStockCode(), "000001");
    EXPECT_EQ(G().GetKData(KTYPE_MIN5)->GetKType(), KTYPE_MIN5);
}

// DIF of MACD at a bar, from the engine's working indicator and from one made afresh.
double EngineDif(CStockGraph& g, int i)
{
    double a = 0, b = 0, dif = 0, dea = 0;
    EXPECT_TRUE(g.m_techSet.m_macd.ComputeLines4(&a, &b, &dif, &dea, i, FALSE));
    return dif;
}
double FreshDif(CKData* pKData, int i)
{
    CMACD macd(pKData);
    double a = 0, b = 0, dif = 0, dea = 0;
    EXPECT_TRUE(macd.ComputeLines4(&a, &b, &dif, &dea, i, FALSE));
    return dif;
}

TEST_F(KLineTest, IndicatorsAgreeWithAFreshComputationAfterBarsChange)
{
    const std::vector<kdata_t> all = WalkBars(Sh600000(), 20230102, 400);
    Feed(PK_KDATA_DAY, std::vector<kdata_t>(all.begin() + 150, all.end()));
    G().BindData();
    CKData* pDay = G().GetKData(KTYPE_DAY);
    EngineDif(G(), 200); // fills the cache
    // A history page in front: every bar moves 150 places.
    Feed(PK_KDATA_DAY, std::vector<kdata_t>(all.begin(), all.begin() + 150));
    ASSERT_EQ(pDay->GetSize(), 400);
    EXPECT_DOUBLE_EQ(EngineDif(G(), 350), FreshDif(pDay, 350));
    EXPECT_DOUBLE_EQ(EngineDif(G(), 200), FreshDif(pDay, 200));
    // Today's bar changed by a quote.
    EngineDif(G(), 399);
    Feed(PK_REPORT, std::vector<report_t>{Quote(10.1, 30.0)});
    EXPECT_DOUBLE_EQ(EngineDif(G(), pDay->GetSize() - 1), FreshDif(pDay, pDay->GetSize() - 1));
}

} // namespace
