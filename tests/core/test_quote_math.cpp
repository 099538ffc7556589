/*
 * Checks the figures derived from a quote, from share capital and from day bars. Each table row
 * fills a zeroed record with just the values its formula reads, then compares the returned flag
 * and the result. Outputs are preset to impossible values such as -999, so that a function which
 * fails but still writes is caught. The week change is the exception: it works on a sorted bar
 * series from a fixture and sets its output to 0 when it has no figure.
 */
#include "core/QuoteMath.h"

#include "core/StockKey.h"
#include "outside/tallybase/KData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Comparisons with a NaN are false, so a guard that only asks whether a value is too small would
// let it through. The rows using it catch that.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The tables fill this by position, so the order of the fields matters: {10, 10.1f, 11, 9.5f,
// 10.5f} means a previous close of 10 and a price of 10.5.
struct Prices {
    float prevClose, open, high, low, price;
};

// Fields not set here stay zero. The 7 bytes copied are the six digits and their terminator.
report_t Quote(Prices p, float volume = 0, float amount = 0)
{
    report_t r{};
    r.m_dwMarket = MARKET_SHSE;
    std::memcpy(r.m_szCode, "600000", 7);
    r.m_fPrevClose = p.prevClose;
    r.m_fOpen = p.open;
    r.m_fHigh = p.high;
    r.m_fLow = p.low;
    r.m_fPrice = p.price;
    r.m_fVolume = volume;
    r.m_fAmount = amount;
    return r;
}

// The copy is cut at the size of the field. A shorter code ends in the zeros of the empty record,
// while one that fills the field has no terminator.
stockfinance_t Finance(DWORD market, const char* code)
{
    stockfinance_t f{};
    f.m_dwMarket = market;
    std::memcpy(f.m_szCode, code, std::min(std::strlen(code), sizeof(f.m_szCode)));
    return f;
}

TEST(QuoteMath, ChangeAndAmplitudeNeedTheirValues)
{
    // Both figures are percentages of the previous close, which must be above 0.0001. In the first
    // row the change is (10.5 - 10) / 10 = 5 and the amplitude (11 - 9.5) / 10 = 15. They fail
    // independently: a missing low stops only the amplitude, and an infinite price stops only the
    // change, as the amplitude does not use the price.
    struct Case {
        const char* what;
        Prices p;
        bool bChange;
        double change;
        bool bAmplitude;
        double amplitude;
    } cases[] = {
        {"ordinary", {10, 10.1f, 11, 9.5f, 10.5f}, true, 5, true, 15},
        {"falling", {10, 10, 10, 9, 9}, true, -10, true, 10},
        {"no previous close", {0, 10, 11, 9.5f, 10.5f}, false, 0, false, 0},
        {"previous close at the threshold", {0.0001f, 10, 11, 9.5f, 10.5f}, false, 0, false, 0},
        {"previous close just above it", {0.00011f, 0.0001f, 0.00012f, 0.00011f, 0.00012f}, true, 100.0 / 11, true,
         100.0 / 11},
        {"no price yet", {10, 0, 0, 0, 0}, false, 0, false, 0},
        {"price but no low", {10, 10, 10.5f, 0, 10.2f}, true, 2, false, 0},
        {"not a number", {kNaN, 10, 11, 9, 10}, false, 0, false, 0},
        {"infinite price", {10, 10, 11, 9, std::numeric_limits<float>::infinity()}, false, 0, true, 20},
    };
    for (const Case& c : cases) {
        double change = -999, amplitude = -999;
        EXPECT_EQ(CalcChangePercent(Quote(c.p), &change), c.bChange ? TRUE : FALSE) << c.what;
        EXPECT_EQ(CalcAmplitude(Quote(c.p), &amplitude), c.bAmplitude ? TRUE : FALSE) << c.what;
        if (c.bChange)
            EXPECT_NEAR(change, c.change, 1e-4) << c.what;
        else
            EXPECT_EQ(change, -999) << c.what << ": a failed figure leaves its output alone";
        if (c.bAmplitude)
            EXPECT_NEAR(amplitude, c.amplitude, 1e-4) << c.what;
        else
            EXPECT_EQ(amplitude, -999) << c.what;
    }
    // Good prices with no place for the result still give FALSE.
    EXPECT_FALSE(CalcChangePercent(Quote({10, 10, 11, 9, 10.5f}), nullptr));
}

TEST(QuoteMath, Ratio)
{
    // The two sides have different rules. The numerator must itself be above 0.0001, so -12 / 4 is
    // refused, while the divisor only needs a magnitude above 0.0001, so 12 / -4 gives -3.
    struct Case {
        float a, b;
        bool ok;
        double expected;
    } cases[] = {
        {12, 4, true, 3},      {12, -4, true, -3},   {12, 0, false, 0},        {12, 0.0001f, false, 0},
        {12, -0.0001f, false, 0}, {0, 4, false, 0}, {-12, 4, false, 0},       {0.0001f, 4, false, 0},
        {0.00011f, 1, true, 0.00011}, {kNaN, 4, false, 0}, {12, kNaN, false, 0},
    };
    for (const Case& c : cases) {
        double out = -999;
        EXPECT_EQ(CalcRatio(&out, c.a, c.b), c.ok ? TRUE : FALSE) << c.a << " / " << c.b;
        if (c.ok) {
            EXPECT_NEAR(out, c.expected, 1e-6) << c.a << " / " << c.b;
        }
    }
}

TEST(QuoteMath, BidAskRatioCountsFourLevels)
{
    // The difference is bids less asks over the first four levels, and the ratio is that
    // difference in percent of their sum. With 300 bid and 100 asked this gives 200 and 200 / 400
    // = 50. An empty book succeeds with 0 for both instead of dividing by zero.
    struct Case {
        const char* what;
        float bid[5], ask[5];
        double ratio, diff;
    } cases[] = {
        {"level 5 does not count", {100, 100, 100, 100, 500}, {0, 0, 0, 0, 500}, 100, 400},
        {"all asks", {0, 0, 0, 0, 0}, {50, 50, 0, 0, 0}, -100, -100},
        {"balanced", {10, 20, 30, 40, 0}, {40, 30, 20, 10, 9}, 0, 0},
        {"three to one", {300, 0, 0, 0, 0}, {0, 0, 0, 100, 0}, 50, 200},
        {"empty book", {0, 0, 0, 0, 1000}, {0, 0, 0, 0, 1000}, 0, 0},
    };
    for (const Case& c : cases) {
        report_t r{};
        std::memcpy(r.m_fBuyVolume, c.bid, sizeof(c.bid));
        std::memcpy(r.m_fSellVolume, c.ask, sizeof(c.ask));
        double ratio = -999, diff = -999;
        EXPECT_TRUE(CalcBidAskRatio(&diff, r, &ratio)) << c.what;
        EXPECT_NEAR(ratio, c.ratio, 1e-9) << c.what;
        EXPECT_NEAR(diff, c.diff, 1e-9) << c.what;
        // Either output may be left out, and the other must still be filled.
        double only = -999;
        EXPECT_TRUE(CalcBidAskRatio(nullptr, r, &only)) << c.what;
        EXPECT_NEAR(only, c.ratio, 1e-9) << c.what;
        EXPECT_TRUE(CalcBidAskRatio(&only, r, nullptr)) << c.what;
        EXPECT_NEAR(only, c.diff, 1e-9) << c.what;
    }
}

TEST(QuoteMath, PriceEarningsAnnualisedByReportMonth)
{
    // The ratio is price / (eps * k), where k scales the earnings so far to a full year by the
    // month in the report date. January and March take 4, June 2, July and September 1.333333,
    // later months 1; impossible months and a zero date also take 1. For 20240331 that is 20 /
    // (0.5 * 4) = 10. The price must be positive, but the earnings may be negative as long as they
    // are not within 0.0001 of zero.
    struct Case {
        DWORD reportDate;
        float price, eps;
        bool ok;
        double expected;
    } cases[] = {
        {20240331, 20, 0.5f, true, 10},              // k = 4
        {20240115, 20, 0.5f, true, 10},
        {20240630, 20, 0.5f, true, 20},              // k = 2
        {20240930, 20, 0.5f, true, 20 / (0.5 * 1.333333)},
        {20240701, 20, 0.5f, true, 20 / (0.5 * 1.333333)},
        {20241231, 20, 0.5f, true, 40},              // k = 1
        {20241031, 20, 0.5f, true, 40},
        {20240031, 20, 0.5f, true, 40},              // month 0
        {20241331, 20, 0.5f, true, 40},              // month 13
        {0, 20, 0.5f, true, 40},
        {20241231, 20, -0.5f, true, -40},            // a loss gives a negative ratio
        {20241231, 20, 0, false, 0},
        {20241231, 20, 0.0001f, false, 0},
        {20241231, 20, -0.0001f, false, 0},
        {20241231, 0, 0.5f, false, 0},
        {20241231, -5, 0.5f, false, 0},
        {20241231, 20, kNaN, false, 0},
    };
    for (const Case& c : cases) {
        stockfinance_t f = Finance(MARKET_SHSE, "600000");
        f.m_dwReportDate = c.reportDate;
        f.m_fEps = c.eps;
        double out = -999;
        EXPECT_EQ(CalcPERatio(&out, c.price, f), c.ok ? TRUE : FALSE) << c.reportDate << " eps " << c.eps;
        if (c.ok)
            EXPECT_NEAR(out, c.expected, 1e-4) << c.reportDate << " eps " << c.eps;
        else
            EXPECT_EQ(out, -999);
    }
}

TEST(QuoteMath, AveragePriceFindsThePriceScale)
{
    // Amount over volume is moved by tens until it lies within the day's low and high, because the
    // units of the two may differ. In the first row 1000000 / 10000 = 100 becomes 10; in the
    // third, 1 becomes 10. No power of ten takes 100 into 105 to 110, so that row falls back to
    // the mean of four prices, 104.75. In the row with 1e-10, ten steps reach only 1, and an
    // eleventh would have reached 10, so it pins the limit.
    struct Case {
        const char* what;
        Prices p;
        float volume, amount;
        bool ok;
        double expected;
    } cases[] = {
        {"divided down to the day's range", {9.8f, 9.9f, 10.5f, 9.5f, 10}, 10000, 1000000, true, 10},
        {"in range as it is", {9.8f, 9.9f, 10.5f, 9.5f, 10}, 10000, 101000, true, 10.1},
        {"multiplied up (volume in lots)", {9.8f, 9.9f, 10.5f, 9.5f, 10}, 1000, 1000, true, 10},
        {"below the low after scaling: mean of low, high, open and previous close",
         {100, 104, 110, 105, 107}, 10000, 1000000, true, (105 + 110 + 104 + 100) / 4.0},
        {"far below: ten steps up are the limit", {9, 9.2f, 10.5f, 9.5f, 10}, 1, 1e-10f, true, (9.5 + 10.5 + 9.2 + 9) / 4.0},
        {"no volume", {10, 10, 10.5f, 9.5f, 10}, 0, 1000, false, 0},
        {"volume at the threshold", {10, 10, 10.5f, 9.5f, 10}, 0.0001f, 1000, false, 0},
        {"amount not a number", {10, 10, 10.5f, 9.5f, 10}, 100, kNaN, false, 0},
    };
    for (const Case& c : cases) {
        double out = -999;
        EXPECT_EQ(CalcAveragePrice(&out, Quote(c.p, c.volume, c.amount)), c.ok ? TRUE : FALSE) << c.what;
        if (c.ok)
            EXPECT_NEAR(out, c.expected, 1e-4) << c.what;
        else
            EXPECT_EQ(out, -999) << c.what;
    }
}

TEST(QuoteMath, CdpPivotLevels)
{
    double al = 0, nh = 0, cdp = 0, ah = 0, nl = 0;
    // The outputs come first, in an order that is easy to mix up, then high 12, low 8 and close
    // 11. The pivot counts the close twice: (12 + 8 + 2 * 11) / 4 = 10.5. The outer levels are the
    // pivot plus and minus the range of 4, and the inner ones are 21 - 8 = 13 and 21 - 12 = 9.
    EXPECT_TRUE(CalcCDP(&al, &nh, &cdp, &ah, &nl, 12, 8, 11));
    EXPECT_DOUBLE_EQ(cdp, 10.5);
    EXPECT_DOUBLE_EQ(ah, 14.5);
    EXPECT_DOUBLE_EQ(nh, 13);
    EXPECT_DOUBLE_EQ(nl, 9);
    EXPECT_DOUBLE_EQ(al, 6.5);
    double onlyCdp = 0;
    // Levels the caller does not want may be null.
    EXPECT_TRUE(CalcCDP(nullptr, nullptr, &onlyCdp, nullptr, nullptr, 12, 8, 11));
    EXPECT_DOUBLE_EQ(onlyCdp, 10.5);
}

TEST(QuoteMath, TurnoverFromTheCapitalOfTheClass)
{
    // Turnover is the volume in percent of the shares of the stock's own class: 100000 / 2e6 = 5
    // for an A share, 100000 / 5e5 = 20 for a B share. The market counts as much as the code,
    // since 000001 is a stock in Shenzhen but an index in Shanghai, which has no capital.
    struct Case {
        const char* what;
        DWORD market;
        const char* code;
        float aShares, bShares;
        bool ok;
        double capital, turnover;
    } cases[] = {
        {"Shanghai A", MARKET_SHSE, "600000", 2e6f, 5e5f, true, 2e6, 5},
        {"Shenzhen A", MARKET_SZSE, "000001", 4e6f, 5e5f, true, 4e6, 2.5},
        {"Shanghai B", MARKET_SHSE, "900901", 2e6f, 5e5f, true, 5e5, 20},
        {"Shenzhen B", MARKET_SZSE, "200011", 2e6f, 5e5f, true, 5e5, 20},
        {"index", MARKET_SHSE, "000001", 2e6f, 5e5f, false, 0, 0},
        {"sector", MARKET_CNBI, "500475", 2e6f, 5e5f, false, 0, 0},
        {"eight-character code", MARKET_SHSE, "60000000", 2e6f, 5e5f, false, 0, 0},
    };
    for (const Case& c : cases) {
        stockfinance_t f = Finance(c.market, c.code);
        f.m_fAShares = c.aShares;
        f.m_fBShares = c.bShares;
        double capital = -1, turnover = -1;
        EXPECT_EQ(GetCapitalByClass(&capital, f), c.ok ? TRUE : FALSE) << c.what;
        EXPECT_EQ(CalcTurnover(&turnover, f, 100000), c.ok ? TRUE : FALSE) << c.what;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(capital, c.capital) << c.what;
            EXPECT_NEAR(turnover, c.turnover, 1e-9) << c.what;
        }
    }
}

TEST(QuoteMath, TurnoverOfBrokenShareCapitalIsNoValue)
{
    for (float shares : {0.0f, 0.0001f, -2e6f, kNaN}) {
        stockfinance_t f = Finance(MARKET_SHSE, "600000");
        f.m_fAShares = shares;
        double capital = -1, turnover = -1;
        // The capital lookup succeeds for a known class whatever the number of shares is, so its
        // TRUE does not make the value a usable divisor. CalcTurnover has to test the value
        // itself, and leaves its output alone when it refuses.
        EXPECT_TRUE(GetCapitalByClass(&capital, f)) << shares;
        EXPECT_FALSE(CalcTurnover(&turnover, f, 100000)) << shares;
        EXPECT_EQ(turnover, -1) << shares;
    }
}

// Day bars of the given dates; each opens at 10 plus its day of the month, so that the bar a
// figure starts from shows in the result.
class WeekChange : public ::testing::Test {
protected:
    // A failed ASSERT leaves only this helper, not the test that called it; the test is still
    // marked as failed.
    void Bars(std::initializer_list<DWORD> dates)
    {
        for (DWORD date : dates) {
            kdata_t bar{};
            bar.m_dwMarket = MARKET_SHSE;
            std::memcpy(bar.m_szCode, "600000", 7);
            bar.m_date = date;
            bar.m_fOpen = OpenOf(date);
            bar.m_fHigh = bar.m_fOpen + 1;
            bar.m_fLow = bar.m_fOpen - 1;
            bar.m_fClose = bar.m_fOpen;
            bar.m_fVolume = 1000;
            bar.m_fAmount = 1000 * bar.m_fOpen;
            ASSERT_GE(m_day.InsertKDataSort(bar), 0) << date;
        }
    }
    // The last two digits of the date are the day, so 20240304 opens at 14. Days within one week
    // therefore never share an open, and a wrong starting bar gives a wrong result.
    static float OpenOf(DWORD date) { return 10.0f + static_cast<float>(date % 100); }
    // The change runs from the open of the starting bar, not from a previous close: from 20240304
    // to 20.5 it is (20.5 - 14) * 100 / 14, about 46.43.
    static double ChangeFrom(DWORD date, float price) { return (price - OpenOf(date)) * 100.0 / OpenOf(date); }

    CKData m_day;
    report_t m_quote = Quote({20, 20, 21, 19, 20.5f});
};

TEST_F(WeekChange, StartsFromTheWeeksFirstTradingDay)
{
    // The start is the earliest bar in the calendar week of the last bar, found from the dates and
    // not by counting back a fixed number of bars. Hence a missing Monday moves the start to
    // Tuesday, and 20250103 goes back across the year's end to 20241230. Each row has at least
    // seven bars, as six are too few for a figure.
    struct Case {
        const char* what;
        std::vector<DWORD> dates;
        DWORD start;
    } cases[] = {
        {"Friday of a full week", {20240228, 20240229, 20240304, 20240305, 20240306, 20240307, 20240308}, 20240304},
        {"Monday itself: the last bar opens the week",
         {20240222, 20240223, 20240226, 20240227, 20240228, 20240229, 20240301, 20240304}, 20240304},
        {"Monday a holiday: Tuesday opens the week",
         {20240226, 20240227, 20240228, 20240229, 20240301, 20240305, 20240306, 20240307}, 20240305},
        {"a week across the new year", {20241223, 20241224, 20241225, 20241226, 20241227, 20241230, 20241231, 20250102,
                                        20250103}, 20241230},
        {"the whole series in one week", {20240304, 20240305, 20240306, 20240307, 20240308, 20240309, 20240310},
         20240304},
    };
    for (const Case& c : cases) {
        // The rows share one series, and bars left from the row before would mix into this week.
        m_day.RemoveAll();
        for (DWORD date : c.dates)
            Bars({date});
        double out = -999;
        EXPECT_TRUE(CalcWeekChange(m_quote, &m_day, &out)) << c.what;
        EXPECT_NEAR(out, ChangeFrom(c.start, m_quote.m_fPrice), 1e-4) << c.what;
    }
}

TEST_F(WeekChange, NoFigureWithoutItsInputs)
{
    // These seven bars give a figure with the fixture's quote, as the test above shows, so each
    // failure below comes from the one input its row takes away.
    Bars({20240228, 20240229, 20240304, 20240305, 20240306, 20240307, 20240308});
    struct Case {
        const char* what;
        report_t quote;
        CKData* pDay;
    } cases[] = {
        {"no price", Quote({20, 20, 21, 19, 0}), &m_day},
        {"no previous close", Quote({0, 20, 21, 19, 20.5f}), &m_day},
        {"no bars", m_quote, nullptr},
    };
    for (const Case& c : cases) {
        double out = -999;
        EXPECT_FALSE(CalcWeekChange(c.quote, c.pDay, &out)) << c.what;
        // Unlike the other figures, this one overwrites its output with 0 when it fails, so
        // callers must go by the returned flag to tell that from an unchanged price.
        EXPECT_EQ(out, 0) << c.what;
    }

    // The first six bars still include the Monday that opens the week; the series is refused for
    // its length alone.
    CKData six;
    for (int i = 0; i < 6; ++i)
        six.InsertKDataSort(m_day[i]);
    double out = -999;
    EXPECT_FALSE(CalcWeekChange(m_quote, &six, &out));
    EXPECT_EQ(out, 0);
    EXPECT_FALSE(CalcWeekChange(m_quote, &m_day, nullptr));
}

TEST_F(WeekChange, MinuteBarsHaveNoWeek)
{
    // Seven bars are inserted, enough for day bars, so the refusal comes from the bar type and not
    // from the count.
    CKData minutes(KTYPE_MIN5);
    // Minute bars keep their time in the same field as year less 1990, month, day, hour and
    // minute. The value exceeds a signed 32-bit integer, hence DWORD and the u suffix.
    for (DWORD code = 3403040931u; code <= 3403040937u; ++code) { // 2024-03-04 09:31 to 09:37
        kdata_t bar{};
        bar.m_date = code;
        bar.m_fOpen = bar.m_fHigh = bar.m_fLow = bar.m_fClose = 10;
        ASSERT_GE(minutes.InsertKDataSort(bar), 0);
    }
    double out = -999;
    EXPECT_FALSE(CalcWeekChange(m_quote, &minutes, &out));
    EXPECT_EQ(out, 0);
}

} // namespace
