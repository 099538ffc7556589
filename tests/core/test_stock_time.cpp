/*
 * Tests the conversions between time_t and packed day and minute codes, the count of seconds
 * traded so far, the text formats and the check for trading hours. All of them work in China time,
 * whatever zone the machine is set to. Expected times come from China, and the tests that depend
 * on the present moment step the platform clock to it first. Clock, host path and the TZ variable
 * are process-wide, so they are put back after use.
 */
#include "core/StockTime.h"
#include "core/StockHelpers.h"
#include "platform/base/chinatime.h"
#include "platform/base/clock.h"
#include "platform/base/files.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The result is dereferenced unchecked, so pass only dates and times that exist.
time_t China(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return static_cast<time_t>(*plat::MakeLocalTimeStrict(y, mo, d, h, mi, s));
}

// The code is years since 1990, then month, day, hour and minute with two digits each: 34 01 05 10
// 31 for 2024-01-05 10:31.
TEST(StockTimeCodes, MinuteCodeRoundTrip)
{
    const time_t t = China(2024, 1, 5, 10, 31);
    EXPECT_EQ(ToStockTimeMin(&t), 3401051031u);
    time_t back = 0;
    ASSERT_TRUE(FromStockTimeMin(3401051031u, &back));
    EXPECT_EQ(back, t);
}

TEST(StockTimeCodes, MinuteCodeHoldsOnlyTheYearsItCanCode)
{
    // 2032 is year 42, and 4212312359 still fits below 4294967296; year 43 would not. Year 0 just
    // loses its leading zeros, so 1990-01-02 09:30 gives 1020930. Zero stays 0, and what cannot be
    // coded gives 0xFFFFFFFF.
    struct Case {
        time_t t;
        DWORD expected;
    } cases[] = {
        {China(2032, 12, 31, 23, 59), 4212312359u},
        {China(2033, 1, 1, 9, 30), 0xFFFFFFFFu}, // would wrap past 2^32
        {China(1989, 12, 31, 10, 0), 0xFFFFFFFFu},
        {China(1990, 1, 2, 9, 30), 1020930u},
        {0, 0},
        {-1, 0xFFFFFFFFu},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToStockTimeMin(&c.t), c.expected) << c.t;
}

TEST(StockTimeCodes, DayCodes)
{
    const time_t t = China(2024, 2, 29, 23, 59, 59);
    EXPECT_EQ(ToStockTimeDay(&t), 20240229);
    const time_t zero = 0, negative = -5;
    EXPECT_EQ(ToStockTimeDay(&zero), 0);
    EXPECT_EQ(ToStockTimeDay(&negative), -1);
    // The flag chooses between the day code and the minute code of the same time.
    EXPECT_EQ(ToStockTime(&t, TRUE), 20240229u);
    EXPECT_EQ(ToStockTime(&t, FALSE), 3402292359u);
}

TEST(StockTimeCodes, FromStockTimeDayRefusesDatesThatDoNotExist)
{
    struct Case {
        DWORD day;
        bool ok;
    } cases[] = {
        {20241305, false}, {20240100, false}, {18991231, false}, {20240231, false},
        {20230229, false}, {20240431, false}, {20240229, true},  {19700102, true},
    };
    for (const Case& c : cases) {
        // An arbitrary start value that shows whether a refused date has written to the output.
        time_t t = 12345;
        EXPECT_EQ(FromStockTimeDay(c.day, &t), c.ok ? TRUE : FALSE) << c.day;
        if (c.ok)
            EXPECT_EQ(ToStockTimeDay(&t), static_cast<int>(c.day));
        else
            EXPECT_EQ(t, 12345) << "a refused date leaves the output alone";
    }
    time_t early = 0;
    EXPECT_TRUE(FromStockTimeDay(19000101, &early)); // the earliest year taken
    // Dates before 1970 give negative times, so success has to be read from the return value and
    // not from the sign.
    EXPECT_LT(early, 0);
}

// Month and day are checked strictly, but the minute is simply added on.
TEST(StockTimeCodes, FromStockTimeMinRefusesBadDatesAndCarriesMinutes)
{
    time_t t = 0;
    EXPECT_FALSE(FromStockTimeMin(3413051031u, &t)); // month 13
    EXPECT_FALSE(FromStockTimeMin(3402301031u, &t)); // 30 February
    ASSERT_TRUE(FromStockTimeMin(3401051075u, &t));  // minute 75 carries into the hour
    EXPECT_EQ(t, China(2024, 1, 5, 11, 15));
}

TEST(StockTimeCodes, MakeTimeReportsWhatItCannotRepresent)
{
    time_t t = 7;
    // The arguments run minute, hour, day, output, year, month.
    ASSERT_TRUE(MakeTime(30, 9, 5, &t, 2024, 1));
    EXPECT_EQ(t, China(2024, 1, 5, 9, 30));
    t = 7;
    EXPECT_FALSE(MakeTime(0, 0, 1, &t, 2000000, 1));
    EXPECT_EQ(t, 7);
    EXPECT_FALSE(MakeTime(0, 0, 1, nullptr, 2024, 1));
}

// Counts seconds since 9:30 without the lunch break and stops at 14400. 14:00 gives 7200 for the
// morning plus 3600, that is 10800; 11:30 and 13:00 both give 7200.
TEST(TradeSeconds, SessionEdges)
{
    struct Case {
        int h, m;
        int expected;
    } cases[] = {
        {9, 29, 0},     {9, 30, 0},      {10, 30, 3600},  {11, 30, 7200},  {12, 0, 7200},
        {13, 0, 7200},  {14, 0, 10800},  {15, 0, 14400},  {15, 1, 14400},  {23, 59, 14400},
    };
    for (const Case& c : cases) {
        const time_t t = China(2024, 1, 5, c.h, c.m);
        EXPECT_EQ(GetTradeSeconds(&t), c.expected) << c.h << ":" << c.m;
    }
    const time_t zero = 0, negative = -100;
    EXPECT_EQ(GetTradeSeconds(&zero), 0);
    EXPECT_EQ(GetTradeSeconds(&negative), 0);
    const time_t justAfterLunch = China(2024, 1, 5, 13, 0, 1);
    EXPECT_EQ(GetTradeSeconds(&justAfterLunch), 7201);
}

TEST(TimeTexts, FormattingInChinaTime)
{
    // The machine's own zone must not matter.
    setenv("TZ", "America/New_York", 1);
    // In New York this is still Sunday 11:30, so using the machine's zone would change the date,
    // the weekday and the time.
    const time_t monday = China(2024, 1, 8, 0, 30);
    EXPECT_EQ(FormatDateWeek(monday), CString(L"2024-01-08星期一"));
    EXPECT_EQ(TimeToString(&monday, L"%H:%M"), CString(L"00:30"));
    CString out = L"x";
    // A result this long is refused, and the output is emptied rather than left at its old text.
    const std::wstring tooLong(200, L'a');
    FormatTime(tooLong.c_str(), &out, &monday);
    EXPECT_TRUE(out.IsEmpty());
    unsetenv("TZ");
}

class TradingTimeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The configuration is looked up beside the host program, so this path leads IsTradingTime
        // to the file WriteSessions writes.
        plat::SetHostExePath(m_dir.File("trellis-host"));
    }
    void TearDown() override
    {
        // Path and clock outlive the fixture and would leak into later tests.
        plat::SetHostExePath("");
        plat::SetClock(plat::ClockMode::Real);
    }
    // The clock counts in milliseconds; the cast makes the multiplication 64 bits wide.
    static void At(time_t t) { plat::SetClock(plat::ClockMode::Stepped, static_cast<std::int64_t>(t) * 1000); }
    void WriteSessions(const std::string& body) { m_dir.Write("Config/HQConfig.ini", body); }

    testsupport::TempDir m_dir;
};

// No configuration file is written here, so the built-in sessions apply. The margins include their
// last second: 15:03:00 still trades, 15:03:01 does not.
TEST_F(TradingTimeTest, DefaultSessionsWithMargins)
{
    struct Case {
        int h, m, s;
        bool trading;
    } cases[] = {
        {9, 21, 59, false}, {9, 22, 0, true},   {11, 33, 0, true}, {11, 33, 1, false},
        {12, 56, 59, false}, {12, 57, 0, true}, {15, 3, 0, true},  {15, 3, 1, false},
    };
    for (const Case& c : cases) {
        At(China(2024, 1, 10, c.h, c.m, c.s)); // a Wednesday
        EXPECT_EQ(IsTradingTime(), c.trading ? TRUE : FALSE) << c.h << ":" << c.m << ":" << c.s;
    }
}

TEST_F(TradingTimeTest, WeekendsNeverTrade)
{
    // 10:00 lies inside the morning session, so only the weekday can refuse it.
    At(China(2024, 1, 13, 10, 0)); // Saturday
    EXPECT_FALSE(IsTradingTime());
    At(China(2024, 1, 14, 10, 0)); // Sunday
    EXPECT_FALSE(IsTradingTime());
}

TEST_F(TradingTimeTest, SessionsComeFromTheHostConfiguration)
{
    // Times are written as HHMM. The margin of three minutes is added to the configured end, so
    // 16:03:00 is the last trading second.
    WriteSessions("[TradeTime]\r\nPmEnd=1600\r\n");
    At(China(2024, 1, 10, 16, 3));
    EXPECT_TRUE(IsTradingTime());
    At(China(2024, 1, 10, 16, 3, 1));
    EXPECT_FALSE(IsTradingTime());
    // Read on every call: a change takes effect at once.
    WriteSessions("[TradeTime]\r\nAmStart=1000\r\n");
    // 9:40 trades with the default sessions, but a start at 10:00 leaves it too early even with
    // the margin.
    At(China(2024, 1, 10, 9, 40));
    EXPECT_FALSE(IsTradingTime());
}

TEST_F(TradingTimeTest, WeekdayAndTimeOfDayComeFromTheSameChinaTime)
{
    // Monday 09:30 in China is still Sunday evening in New York.
    setenv("TZ", "America/New_York", 1);
    At(China(2024, 1, 8, 9, 30));
    EXPECT_TRUE(IsTradingTime());
    // Saturday 00:30 in China is Friday in New York: still no trading.
    At(China(2024, 1, 13, 9, 30));
    EXPECT_FALSE(IsTradingTime());
    unsetenv("TZ");
}

TEST_F(TradingTimeTest, TodayFollowsTheClock)
{
    At(China(2024, 1, 10, 0, 0, 5));
    EXPECT_EQ(GetTodayDate(), 20240110);
    EXPECT_EQ(GetTodayMidnight(), China(2024, 1, 10));
    // The last second before midnight in China still belongs to the 9th.
    At(China(2024, 1, 9, 23, 59, 59));
    EXPECT_EQ(GetTodayDate(), 20240109);
}

} // namespace
