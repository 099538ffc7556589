// Week and month series built from day bars: calendar weeks Monday to Sunday across holidays,
// gaps and year ends, and calendar months.
#include "tests/outside/TallyBars.h"

#include <gtest/gtest.h>

#include <limits>

using tallytest::Bar;

namespace {

// Rows in the tables below fill these fields by position, so the order must stay date, four
// prices, volume, amount. In the expected tables the date is the period's first trading day, not
// its calendar start.
struct Ohlc {
    DWORD date;
    float open, high, low, close, volume, amount;
};

// Rows ascend by date, and BarsWithoutPricesArePassedOver picks two of them by index (1 and 5), so
// a row added before those shifts its targets. A changed price, volume or amount has to be carried
// into kWeeks and kMonths as well.
const Ohlc kDays[] = {
    {20240923, 10.0f, 11.0f, 9.5f, 10.5f, 100, 1000},   // Mon
    {20240927, 10.5f, 12.0f, 10.0f, 11.5f, 200, 2300},  // Fri
    {20240930, 11.5f, 12.5f, 11.0f, 12.0f, 50, 600},    // Mon, then the National Day holiday
    {20241008, 13.0f, 14.0f, 12.0f, 13.5f, 300, 4000},  // Tue: the week's first trading day
    {20241009, 13.5f, 13.8f, 11.5f, 12.0f, 100, 1250},  // Wed
    {20241011, 12.0f, 12.5f, 11.8f, 12.2f, 100, 1220},  // Fri
    {20241016, 12.2f, 12.6f, 12.0f, 12.4f, 80, 990},    // Wed: the week's first trading day
    {20241018, 12.4f, 13.0f, 12.1f, 12.9f, 120, 1530},  // Fri
    {20241105, 13.0f, 13.2f, 12.8f, 13.1f, 10, 130},    // Tue
    {20241114, 13.1f, 13.5f, 13.0f, 13.4f, 20, 268},    // Thu of the week after next
    {20241230, 12.9f, 13.1f, 12.5f, 12.6f, 60, 760},    // Mon
    {20241231, 12.6f, 12.7f, 12.0f, 12.1f, 70, 850},    // Tue
    {20250102, 12.1f, 12.4f, 11.9f, 12.3f, 90, 1100},   // Thu, same week as the two above
    {20250103, 12.3f, 12.9f, 12.2f, 12.8f, 40, 510},    // Fri
    {20260105, 13.4f, 13.6f, 13.3f, 13.5f, 5, 67},      // Mon, January a year later
};

// Open comes from the week's first bar, high and low are the extremes, close comes from the last
// bar, and volume and amount are sums. The week of 2024-12-30 crosses the year end: its four bars
// give volume 60 + 70 + 90 + 40 = 260, low 11.9 from 2 January and close 12.8 from 3 January.
const Ohlc kWeeks[] = {
    {20240923, 10.0f, 12.0f, 9.5f, 11.5f, 300, 3300},  {20240930, 11.5f, 12.5f, 11.0f, 12.0f, 50, 600},
    {20241008, 13.0f, 14.0f, 11.5f, 12.2f, 500, 6470}, {20241016, 12.2f, 13.0f, 12.0f, 12.9f, 200, 2520},
    {20241105, 13.0f, 13.2f, 12.8f, 13.1f, 10, 130},   {20241114, 13.1f, 13.5f, 13.0f, 13.4f, 20, 268},
    {20241230, 12.9f, 13.1f, 11.9f, 12.8f, 260, 3220}, {20260105, 13.4f, 13.6f, 13.3f, 13.5f, 5, 67},
};

// The year-end bars that share a week split here: December has volume 60 + 70 = 130, January 90 +
// 40 = 130. January 2025 and January 2026 are neighbours in the data, so comparing the month
// number alone would merge them.
const Ohlc kMonths[] = {
    {20240923, 10.0f, 12.5f, 9.5f, 12.0f, 350, 3900},  {20241008, 13.0f, 14.0f, 11.5f, 12.9f, 700, 8990},
    {20241105, 13.0f, 13.5f, 12.8f, 13.4f, 30, 398},   {20241230, 12.9f, 13.1f, 12.0f, 12.1f, 130, 1610},
    {20250102, 12.1f, 12.9f, 11.9f, 12.8f, 130, 1610}, {20260105, 13.4f, 13.6f, 13.3f, 13.5f, 5, 67},
};

class TallyPeriods : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A different time for each bar lets ExpectBars tell the period's first bar from a later
        // one.
        std::int32_t time = 1000;
        for (const Ohlc& d : kDays) {
            kdata_t bar = Bar(d.date, d.open, d.high, d.low, d.close, d.volume, d.amount);
            bar.m_time = time++;
            ASSERT_GE(m_day.InsertKDataSort(bar), 0);
        }
    }
    template <std::size_t N>
    void ExpectBars(const CKData& built, const Ohlc (&expected)[N]) const
    {
        // A mismatch leaves the helper here, before the loop could index past the end of the
        // expected table.
        ASSERT_EQ(built.GetSize(), static_cast<int>(N));
        for (int i = 0; i < built.GetSize(); ++i) {
            const kdata_t& bar = built[i];
            const Ohlc& e = expected[i];
            EXPECT_EQ(bar.m_date, e.date) << "period " << i;
            EXPECT_FLOAT_EQ(bar.m_fOpen, e.open) << e.date;
            EXPECT_FLOAT_EQ(bar.m_fHigh, e.high) << e.date;
            EXPECT_FLOAT_EQ(bar.m_fLow, e.low) << e.date;
            EXPECT_FLOAT_EQ(bar.m_fClose, e.close) << e.date;
            EXPECT_FLOAT_EQ(bar.m_fVolume, e.volume) << e.date;
            EXPECT_FLOAT_EQ(bar.m_fAmount, e.amount) << e.date;
            // Code and time come from the period's first bar.
            EXPECT_EQ(bar.m_time, m_day[m_day.GetIndexByDate(e.date)].m_time) << e.date;
            EXPECT_EQ(bar.m_dwMarket, m_day[0].m_dwMarket);
        }
    }
    CKData m_day;
};

TEST_F(TallyPeriods, WeeksRunMondayToSundayWhateverDayTheyStart)
{
    CKData week(KTYPE_WEEK);
    ASSERT_TRUE(CKData::DayToWeek(m_day, week));
    ExpectBars(week, kWeeks);
    EXPECT_EQ(week.GetKType(), KTYPE_WEEK);
}

TEST_F(TallyPeriods, MonthsAreCalendarMonths)
{
    // No type is given to the target, so the KTYPE_MONTH check below depends on the conversion
    // setting it.
    CKData month;
    ASSERT_TRUE(CKData::DayToMonth(m_day, month));
    ExpectBars(month, kMonths);
    EXPECT_EQ(month.GetKType(), KTYPE_MONTH);
}

TEST_F(TallyPeriods, TheTargetIsEmptiedFirstAndMayBeTheSource)
{
    // Both the leftover 2030 bar and the forward mode must go: a surviving bar would make nine
    // periods instead of eight.
    CKData week(KTYPE_WEEK);
    week.InsertKDataSort(Bar(20300107, 99.0f));
    ASSERT_TRUE(week.ChangeCurFormat(RIGHTS_FORWARD, 20040519, 11.0));
    ASSERT_TRUE(CKData::DayToWeek(m_day, week));
    ExpectBars(week, kWeeks);
    EXPECT_EQ(week.GetCurFormat(), RIGHTS_NONE);

    // Converting a copy in place keeps the day bars in m_day, where ExpectBars looks up the
    // expected times.
    CKData same = m_day;
    ASSERT_TRUE(CKData::DayToMonth(same, same));
    ExpectBars(same, kMonths);
}

TEST_F(TallyPeriods, BarsWithoutPricesArePassedOver)
{
    m_day.ElementAt(1).m_fClose = 0.0f; // 2024-09-27, written in place by a caller
    m_day.ElementAt(5).m_fHigh = std::numeric_limits<float>::quiet_NaN(); // 2024-10-11
    CKData week;
    ASSERT_TRUE(CKData::DayToWeek(m_day, week));
    // Both damaged weeks still hold a usable bar, so no week disappears.
    ASSERT_EQ(week.GetSize(), 8);
    // Only 2024-09-23 is left in this week. Its volume is 100 rather than 300, because a skipped
    // bar adds nothing to the sums either.
    EXPECT_FLOAT_EQ(week[0].m_fClose, 10.5f);
    EXPECT_FLOAT_EQ(week[0].m_fVolume, 100.0f);
    // With 2024-10-11 skipped, the week closes on 2024-10-09 at 12.0, and the high of 14.0 still
    // comes from 2024-10-08.
    EXPECT_FLOAT_EQ(week[2].m_fClose, 12.0f);
    EXPECT_FLOAT_EQ(week[2].m_fHigh, 14.0f);
}

// An empty source counts as success and clears the target, while a minute source is refused with
// the target untouched.
TEST(TallyPeriodsInput, AnEmptySeriesGivesAnEmptyTargetAndMinutesGiveNone)
{
    CKData day, week;
    week.InsertKDataSort(Bar(20240105, 10.0f));
    ASSERT_TRUE(CKData::DayToWeek(day, week));
    EXPECT_TRUE(week.IsEmpty());

    CKData minutes(KTYPE_MIN5);
    minutes.InsertKDataSort(Bar(3406051455u, 10.0f));
    CKData month;
    month.InsertKDataSort(Bar(20240105, 10.0f));
    EXPECT_FALSE(CKData::DayToMonth(minutes, month));
    ASSERT_EQ(month.GetSize(), 1) << "the target stays as it was";
    EXPECT_EQ(month[0].m_date, 20240105u);
}

} // namespace
