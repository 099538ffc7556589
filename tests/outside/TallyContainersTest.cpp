// Record containers of the stock-data library: sorted inserts, lookups and the bar queries the
// indicators and charts rely on.
#include "tests/outside/TallyBars.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

using tallytest::Bar;
using tallytest::DayCode;
using tallytest::Dates;

namespace {

// Every ordered comparison with NaN is false, so a check written as "refuse if price <= 0" would
// let it through. Infinity gets past such a check as well.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The record array's layout (free room at both ends, the shorter side moves) against a plain
// vector, over random inserts and removals at every position.
TEST(TallyRecordArray, MatchesAPlainVectorUnderRandomEdits)
{
    CDRData array; // any record array; its own sorted insert is not used here
    std::vector<DWORD> expected;
    // The fixed seed gives the same edits on every run, so a failure can be repeated.
    std::mt19937 rng(7);
    for (int step = 0; step < 4000; ++step) {
        // Of ten values, 0 to 6 insert, 7 and 8 remove up to five records, and 9 halves the array.
        const int op = static_cast<int>(rng() % 10);
        const int size = array.GetSize();
        // An empty array always gets an insert, which also keeps the removal branch from taking a
        // remainder by zero.
        if (op < 7 || size == 0) {
            // size + 1 positions, because inserting at the end is allowed as well.
            const int at = static_cast<int>(rng() % static_cast<unsigned>(size + 1));
            drdata_t r{};
            // The step number is different for each record, so a record moved to the wrong place
            // or copied over another shows up in the comparison.
            r.m_date = static_cast<DWORD>(step);
            array.InsertAt(at, r);
            expected.insert(expected.begin() + at, r.m_date);
        } else if (op < 9) {
            const int at = static_cast<int>(rng() % static_cast<unsigned>(size));
            const int count = 1 + static_cast<int>(rng() % 5);
            array.RemoveAt(at, count);
            // at + count may lie past the end. The vector has to be clamped here because erasing
            // beyond its end is undefined, while RemoveAt is given the raw count and must clamp it
            // itself.
            expected.erase(expected.begin() + at, expected.begin() + std::min(at + count, size));
        } else {
            array.SetSize(size / 2);
            expected.resize(static_cast<std::size_t>(size / 2));
        }
        // Only the size is compared on each step; the contents are compared once, after all the
        // edits.
        ASSERT_EQ(array.GetSize(), static_cast<int>(expected.size()));
    }
    for (int i = 0; i < array.GetSize(); ++i) {
        ASSERT_EQ(array[i].m_date, expected[static_cast<std::size_t>(i)]) << "index " << i;
        ASSERT_EQ(&array[i], array.GetData() + i) << "records must stay contiguous";
    }
}

TEST(TallyRecordArray, SetSizeGrowsWithZeroRecordsAndRemoveAtClampsItsRange)
{
    CDRData array;
    drdata_t r{};
    r.m_date = 20240105;
    array.Add(r);
    // Growing from one record to three must keep record 0 and give the new ones a date of 0.
    array.SetSize(3);
    ASSERT_EQ(array.GetSize(), 3);
    EXPECT_EQ(array[0].m_date, 20240105u);
    EXPECT_EQ(array[2].m_date, 0u);
    array.RemoveAt(2, 10); // past the end: only what lies in the array goes
    EXPECT_EQ(array.GetSize(), 2);
    array.RemoveAt(-1, 1); // before the start: nothing
    array.RemoveAt(5);
    EXPECT_EQ(array.GetSize(), 2);
    array.RemoveAll();
    EXPECT_TRUE(array.IsEmpty());
}

struct InsertOrderCase {
    // Becomes part of the test's name, so it must be unique in its table and hold only letters,
    // digits or underscores, as GoogleTest requires.
    const char* name;
    std::vector<DWORD> inserted;
    std::vector<DWORD> expected;
};

class TallyBarInsertOrder : public ::testing::TestWithParam<InsertOrderCase> {};

TEST_P(TallyBarInsertOrder, KeepsAscendingDatesWithoutDuplicates)
{
    CKData kdata;
    for (DWORD date : GetParam().inserted) {
        // The index is checked after every insert, not only at the end. In "Repeated" the four
        // inserts answer 0, 0, 1, 0: the second goes in front of the first, and the last two find
        // their dates already there.
        const int i = kdata.InsertKDataSort(Bar(date, 10.0f));
        ASSERT_GE(i, 0);
        EXPECT_EQ(kdata[i].m_date, date) << "the answer must be the bar's index";
    }
    EXPECT_EQ(Dates(kdata), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Orders, TallyBarInsertOrder,
                         ::testing::Values(
                             InsertOrderCase{"InOrder", {20240102, 20240103, 20240104}, {20240102, 20240103, 20240104}},
                             InsertOrderCase{"Reverse", {20240104, 20240103, 20240102}, {20240102, 20240103, 20240104}},
                             InsertOrderCase{"Middle", {20240102, 20240110, 20240105}, {20240102, 20240105, 20240110}},
                             InsertOrderCase{"Repeated", {20240103, 20240102, 20240103, 20240102}, {20240102, 20240103}},
                             InsertOrderCase{"AcrossYears", {20240102, 20231229, 20250102}, {20231229, 20240102, 20250102}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TallyBarInsert, ABarOfADateAlreadyPresentReplacesIt)
{
    CKData kdata;
    kdata.InsertKDataSort(Bar(20240102, 10.0f));
    kdata.InsertKDataSort(Bar(20240103, 11.0f));
    kdata.InsertKDataSort(Bar(20240104, 12.0f));
    // A live bar of today updated twice, then a stale answer for the middle day.
    EXPECT_EQ(kdata.InsertKDataSort(Bar(20240104, 12.5f)), 2);
    // The volume changes along with the close, which shows that the whole bar is replaced and not
    // just its price.
    EXPECT_EQ(kdata.InsertKDataSort(Bar(20240104, 12.7f, 5000.0f)), 2);
    // The last insert wins, also for a bar in the middle: nothing compares the age of two bars of
    // one date. The bars on both sides stay as they were.
    EXPECT_EQ(kdata.InsertKDataSort(Bar(20240103, 10.9f)), 1);
    ASSERT_EQ(kdata.GetSize(), 3);
    EXPECT_FLOAT_EQ(kdata[2].m_fClose, 12.7f);
    EXPECT_FLOAT_EQ(kdata[2].m_fVolume, 5000.0f);
    EXPECT_FLOAT_EQ(kdata[1].m_fClose, 10.9f);
    EXPECT_FLOAT_EQ(kdata[0].m_fClose, 10.0f);
}

// History arrives in pages of older bars, each page inserted bar by bar, in either order, and a
// page may overlap the bars already held.
TEST(TallyBarInsert, PagesOfOlderBarsGoInFrontInEitherOrder)
{
    // Both orders must end in the same series. Newest first puts each older bar at the very front;
    // oldest first puts one bar in front and the rest behind it, between that bar and those
    // already held.
    for (const bool bNewestFirst : {true, false}) {
        CKData kdata;
        for (int k = 1000; k < 1300; ++k)
            kdata.InsertKDataSort(Bar(DayCode(k), 1.0f + static_cast<float>(k)));
        for (int page = 0; page < 4; ++page) {
            // Page 0 covers days 1009 down to 750, where 1000 to 1009 are held already. Page 1
            // covers 759 down to 500 and overlaps page 0 by ten days in the same way.
            const int newest = 1009 - page * 250; // overlaps ten bars already held
            for (int n = 0; n < 260; ++n) {
                const int k = bNewestFirst ? newest - n : newest - 259 + n;
                ASSERT_GE(kdata.InsertKDataSort(Bar(DayCode(k), 1.0f + static_cast<float>(k))), 0);
            }
        }
        // Works out to day 0, so the series must hold 1300 bars, with each day at the index of its
        // own number. The 1 added to each close keeps day 0 at a close of 1 and a low of 0.5,
        // since a price of zero would be refused.
        const int oldest = 1009 - 3 * 250 - 259;
        ASSERT_EQ(kdata.GetSize(), 1300 - oldest) << (bNewestFirst ? "newest first" : "oldest first");
        for (int i = 0; i < kdata.GetSize(); ++i) {
            ASSERT_EQ(kdata[i].m_date, DayCode(oldest + i)) << "index " << i;
            ASSERT_FLOAT_EQ(kdata.MaindataAt(i), 1.0f + static_cast<float>(oldest + i));
        }
    }
}

// The period type belongs to the case because it decides which date codes a series takes.
struct BadBarCase {
    const char* name;
    int nKType;
    kdata_t bar;
};

// Spoils one field of an otherwise good bar. The bar comes by value, so the caller's bar stays
// unchanged, and the member pointer lets each row of the table name the field it spoils.
kdata_t WithField(kdata_t bar, float kdata_t::*field, float value)
{
    bar.*field = value;
    return bar;
}

class TallyBadBar : public ::testing::TestWithParam<BadBarCase> {};

TEST_P(TallyBadBar, IsNotTaken)
{
    CKData kdata(GetParam().nKType);
    // The bar already held must have a date code that fits the period, or the first insert would
    // fail before the bad bar is tried.
    const kdata_t good = tally::IsMinutePeriod(GetParam().nKType) ? Bar(3401050935u, 10.0f) : Bar(20240105, 10.0f);
    ASSERT_EQ(kdata.InsertKDataSort(good), 0);
    EXPECT_EQ(kdata.InsertKDataSort(GetParam().bar), -1);
    // Still one bar: the refused one was not added under a date of its own either.
    ASSERT_EQ(kdata.GetSize(), 1);
    EXPECT_FLOAT_EQ(kdata[0].m_fClose, 10.0f) << "a refused bar must not replace the one held";
}

// The first six cases spoil one number of a bar that has the date of the bar held, so taking it
// would replace that bar. The other five have good prices and a date code that is empty,
// impossible or of the wrong kind for the period. The last differs from the good minute code only
// in its final two digits, 60 instead of 35.
INSTANTIATE_TEST_SUITE_P(
    Bars, TallyBadBar,
    ::testing::Values(BadBarCase{"ZeroClose", KTYPE_DAY, WithField(Bar(20240105, 10.0f), &kdata_t::m_fClose, 0.0f)},
                      BadBarCase{"NaNOpen", KTYPE_DAY, WithField(Bar(20240105, 10.0f), &kdata_t::m_fOpen, kNaN)},
                      BadBarCase{"InfiniteHigh", KTYPE_DAY, WithField(Bar(20240105, 10.0f), &kdata_t::m_fHigh, kInf)},
                      BadBarCase{"NegativeLow", KTYPE_DAY, WithField(Bar(20240105, 10.0f), &kdata_t::m_fLow, -1.0f)},
                      BadBarCase{"NegativeVolume", KTYPE_DAY, WithField(Bar(20240105, 10.0f), &kdata_t::m_fVolume, -5.0f)},
                      BadBarCase{"NaNAmount", KTYPE_DAY, WithField(Bar(20240105, 10.0f), &kdata_t::m_fAmount, kNaN)},
                      BadBarCase{"NoDate", KTYPE_DAY, Bar(0, 11.0f)},
                      BadBarCase{"NoSuchDay", KTYPE_DAY, Bar(20230230, 11.0f)},
                      BadBarCase{"MinuteCodeInDays", KTYPE_DAY, Bar(3401050935u, 11.0f)},
                      BadBarCase{"DayCodeInMinutes", KTYPE_MIN5, Bar(20240105, 11.0f)},
                      BadBarCase{"MinuteOutOfHour", KTYPE_MIN5, Bar(3401050960u, 11.0f)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TallyBarLookup, GetIndexByDateFindsExactDatesOnly)
{
    CKData kdata;
    // A search in an empty series must answer -1 too, without reading a record.
    EXPECT_EQ(kdata.GetIndexByDate(20240102), -1);
    for (DWORD date : {20240102u, 20240103u, 20240105u})
        kdata.InsertKDataSort(Bar(date, 10.0f));
    EXPECT_EQ(kdata.GetIndexByDate(20240102), 0);
    EXPECT_EQ(kdata.GetIndexByDate(20240105), 2);
    // A date in a gap, one before the first bar and one after the last all give -1; the nearest
    // bar is never offered instead.
    EXPECT_EQ(kdata.GetIndexByDate(20240104), -1);
    EXPECT_EQ(kdata.GetIndexByDate(20240101), -1);
    EXPECT_EQ(kdata.GetIndexByDate(20240106), -1);
}

// Five bars with closes 10, 11, 12, 13, 14; lows close - 0.5, highs close + 0.5.
class TallyBarQueries : public ::testing::Test {
protected:
    // Inserted in date order, so the bar of day k lies at index k. The expected numbers in the
    // tests below count on that.
    void SetUp() override
    {
        for (int k = 0; k < 5; ++k)
            m_kdata.InsertKDataSort(Bar(DayCode(k), 10.0f + static_cast<float>(k)));
    }
    CKData m_kdata;
};

TEST_F(TallyBarQueries, MainPriceIsTheCloseAndZeroOutsideTheSeries)
{
    EXPECT_FLOAT_EQ(m_kdata.MaindataAt(0), 10.0f);
    EXPECT_FLOAT_EQ(m_kdata.MaindataAt(4), 14.0f);
    // An insert refuses a close of 0, so 0 can't be mistaken for the price of an inserted bar.
    EXPECT_FLOAT_EQ(m_kdata.MaindataAt(-1), 0.0f);
    EXPECT_FLOAT_EQ(m_kdata.MaindataAt(5), 0.0f);
}

// nIndex is the last bar of the window and nDays its length. dMean is looked at only where bOk is
// TRUE.
struct MACase {
    int nIndex;
    int nDays;
    BOOL bOk;
    double dMean;
};

TEST_F(TallyBarQueries, GetMAIsTheMeanOfTheCloses)
{
    // The window runs backwards from nIndex: index 4 over 5 days is (10 + 11 + 12 + 13 + 14) / 5 =
    // 12, and index 3 over 2 days is (12 + 13) / 2 = 12.5.
    const MACase cases[] = {
        {4, 5, TRUE, 12.0}, {4, 1, TRUE, 14.0}, {2, 3, TRUE, 11.0}, {3, 2, TRUE, 12.5},
        {2, 4, FALSE, 0},   // fewer bars end at index 2
        {4, 0, FALSE, 0},   {4, -3, FALSE, 0}, {5, 1, FALSE, 0}, {-1, 1, FALSE, 0},
    };
    for (const MACase& c : cases) {
        // No mean of these closes can be -1, so a failed call that wrote to its output would be
        // seen.
        double dMA = -1, dClose = -1;
        EXPECT_EQ(m_kdata.GetMA(&dMA, c.nIndex, c.nDays), c.bOk) << c.nIndex << "/" << c.nDays;
        EXPECT_EQ(m_kdata.GetMACLOSE(&dClose, c.nIndex, c.nDays), c.bOk);
        if (c.bOk) {
            EXPECT_DOUBLE_EQ(dMA, c.dMean);
            EXPECT_DOUBLE_EQ(dClose, c.dMean);
        } else {
            EXPECT_EQ(dMA, -1) << "a failed average must leave its output alone";
        }
    }
    // Index 4 over 2 days has enough bars, so only the missing output can make this fail.
    EXPECT_FALSE(m_kdata.GetMA(nullptr, 4, 2));
}

TEST_F(TallyBarQueries, GetMAFailsOverABarWithoutAPrice)
{
    // ElementAt gives direct access to the record, past the checks an insert makes, so the average
    // has to check each price itself.
    m_kdata.ElementAt(2).m_fClose = 0.0f; // a bar written in place by a caller
    double d = 0;
    // Three days ending at index 4 take in bar 2 and fail. Two days take only bars 3 and 4 and
    // succeed, until bar 3 is spoiled as well.
    EXPECT_FALSE(m_kdata.GetMA(&d, 4, 3));
    EXPECT_TRUE(m_kdata.GetMA(&d, 4, 2));
    m_kdata.ElementAt(3).m_fClose = kNaN;
    EXPECT_FALSE(m_kdata.GetMA(&d, 4, 2));
}

struct RangeCase {
    int nFirst;
    int nLast;
    BOOL bOk;
    float fMin;
    float fMax;
};

TEST_F(TallyBarQueries, GetMinMaxInfoSpansLowsAndHighsClampedToTheSeries)
{
    // Ends outside the series are pulled in: -10..1 becomes 0..1 with 9.5 and 11.5, and 3..99
    // becomes 3..4. A reversed range such as 3..2 fails and is not swapped, and a range wholly
    // outside the series fails instead of falling back to the nearest bar.
    const RangeCase cases[] = {
        {0, 4, TRUE, 9.5f, 14.5f},  {1, 2, TRUE, 10.5f, 12.5f}, {3, 3, TRUE, 12.5f, 13.5f},
        {-10, 1, TRUE, 9.5f, 11.5f}, {3, 99, TRUE, 12.5f, 14.5f}, {3, 2, FALSE, 0, 0},
        {5, 9, FALSE, 0, 0},         {-5, -1, FALSE, 0, 0},
    };
    for (const RangeCase& c : cases) {
        float fMin = -1, fMax = -1;
        EXPECT_EQ(m_kdata.GetMinMaxInfo(c.nFirst, c.nLast, &fMin, &fMax), c.bOk) << c.nFirst << ".." << c.nLast;
        if (c.bOk) {
            EXPECT_FLOAT_EQ(fMin, c.fMin);
            EXPECT_FLOAT_EQ(fMax, c.fMax);
        }
    }
    float f = 0;
    EXPECT_FALSE(m_kdata.GetMinMaxInfo(0, 4, nullptr, &f));
    // Even the range 0..0 has nothing to give when the series is empty.
    EXPECT_FALSE(CKData().GetMinMaxInfo(0, 0, &f, &f));
}

TEST_F(TallyBarQueries, GetMinMaxInfoPassesOverLowsAndHighsThatAreNoPrices)
{
    // Bar 0 loses its low and bar 4 its high, so the answers must come from their neighbours: 10.5
    // is the low of bar 1 and 13.5 the high of bar 3.
    m_kdata.ElementAt(0).m_fLow = 0.0f;
    m_kdata.ElementAt(4).m_fHigh = kNaN;
    float fMin = 0, fMax = 0;
    ASSERT_TRUE(m_kdata.GetMinMaxInfo(0, 4, &fMin, &fMax));
    EXPECT_FLOAT_EQ(fMin, 10.5f);
    EXPECT_FLOAT_EQ(fMax, 13.5f);
    m_kdata.ElementAt(1).m_fLow = kNaN;
    m_kdata.ElementAt(1).m_fHigh = -2.0f;
    // Bar 0 still has a good high of 10.5. The call fails all the same, because it needs both a
    // low and a high from the range.
    EXPECT_FALSE(m_kdata.GetMinMaxInfo(0, 1, &fMin, &fMax)) << "no low in range is a price";
}

// nIndex is the bar asked about and nDays the number of bars before it to compare with, not
// counting the bar itself. bHigh chooses highs when 1 and lows when 0.
struct NewValueCase {
    const char* name;
    std::vector<float> lows; // highs are lows + 1
    int nIndex;
    BOOL bHigh;
    int nDays;
    BOOL bExpected;
};

class TallyNewValue : public ::testing::TestWithParam<NewValueCase> {};

TEST_P(TallyNewValue, ComparesTheBarWithTheExtremeOfTheBarsBeforeIt)
{
    const NewValueCase& c = GetParam();
    CKData kdata;
    // Open and close stay at 10 whatever the low and high are. This works only while an insert
    // doesn't compare the four prices with each other; a refused bar would shift the indices the
    // cases rely on.
    for (std::size_t k = 0; k < c.lows.size(); ++k)
        kdata.InsertKDataSort(Bar(DayCode(static_cast<int>(k)), 10.0f, c.lows[k] + 1.0f, c.lows[k], 10.0f, 1, 1));
    EXPECT_EQ(kdata.IsNewValue(c.nIndex, c.bHigh, c.nDays), c.bExpected);
}

// In "NewLow" the 3 is below 5, 4 and 6. An equal low is not enough. With the lows 2, 4, 6, 3, a
// window of two bars sees only 4 and 6 and answers TRUE, while a window of three reaches the 2 and
// answers FALSE. "TooFewBarsBefore" fails although its bar is the lowest, since only two bars
// precede it and three are asked for.
INSTANTIATE_TEST_SUITE_P(
    Cases, TallyNewValue,
    ::testing::Values(NewValueCase{"NewLow", {5, 4, 6, 3}, 3, 0, 3, TRUE},
                      NewValueCase{"EqualLowIsNoNewLow", {5, 3, 6, 3}, 3, 0, 3, FALSE},
                      NewValueCase{"LowerBarOutsideTheWindow", {2, 4, 6, 3}, 3, 0, 2, TRUE},
                      NewValueCase{"LowerBarInsideTheWindow", {2, 4, 6, 3}, 3, 0, 3, FALSE},
                      NewValueCase{"NewHigh", {5, 4, 6, 7}, 3, 1, 3, TRUE},
                      NewValueCase{"NoNewHigh", {5, 8, 6, 7}, 3, 1, 3, FALSE},
                      NewValueCase{"TooFewBarsBefore", {5, 4, 3}, 2, 0, 3, FALSE},
                      NewValueCase{"IndexOutside", {5, 4, 3}, 3, 0, 1, FALSE},
                      NewValueCase{"NegativeIndex", {5, 4, 3}, -1, 0, 1, FALSE},
                      NewValueCase{"NoDays", {5, 4, 3}, 2, 0, 0, FALSE}),
    [](const auto& info) { return std::string(info.param.name); });

// Sets only the time and the price; the rest stays zero, and a snapshot like that must still be
// accepted.
report_t Quote(std::int32_t time, float price)
{
    report_t r{};
    r.m_time = time;
    r.m_fPrice = price;
    return r;
}

TEST(TallyReport, TakesNewerSnapshotsReplacesTheLatestAndRefusesOlderOnes)
{
    CReport reports;
    EXPECT_EQ(reports.InsertReportSort(Quote(1000, 10.0f)), 0);
    EXPECT_EQ(reports.InsertReportSort(Quote(1003, 10.1f)), 1);
    EXPECT_EQ(reports.InsertReportSort(Quote(1003, 10.2f)), 1) << "same time replaces the latest";
    // 1001 would fit between the two snapshots held, but this container does not fill in behind
    // its latest record, unlike the bar and minute containers.
    EXPECT_EQ(reports.InsertReportSort(Quote(1001, 9.0f)), -1) << "older than the latest";
    EXPECT_EQ(reports.InsertReportSort(Quote(0, 9.0f)), -1) << "no time";
    EXPECT_EQ(reports.InsertReportSort(Quote(-1, 9.0f)), -1) << "no time";
    // Of six inserts, two added a record, one replaced the latest and three were refused.
    ASSERT_EQ(reports.GetSize(), 2);
    EXPECT_FLOAT_EQ(reports[1].m_fPrice, 10.2f);
}

TEST(TallyMinute, InsertsInTimeOrderAndReplacesTheSameMinute)
{
    CMinute minutes;
    minute_t m{};
    // The second 120 must replace the first, so four inserts leave three minutes. The 360 arrives
    // between its neighbours in time, which tests an insert in the middle.
    for (std::int32_t t : {600, 120, 360, 120}) {
        m.m_time = t;
        m.m_fPrice = static_cast<float>(t);
        ASSERT_GE(minutes.InsertMinuteSort(m), 0);
    }
    // The price is still the good one from the loop, so the time alone causes the refusal.
    m.m_time = 0;
    EXPECT_EQ(minutes.InsertMinuteSort(m), -1);
    ASSERT_EQ(minutes.GetSize(), 3);
    EXPECT_EQ(minutes[0].m_time, 120);
    EXPECT_EQ(minutes[1].m_time, 360);
    EXPECT_EQ(minutes[2].m_time, 600);
    EXPECT_EQ(minutes.GetData()[2].m_time, 600);
}

// Sets the four values that the test below varies to tell a repeated deal from a new one.
deal_data_t Deal(std::int32_t time, float price, float volume, int side)
{
    deal_data_t d{};
    d.m_time = time;
    d.m_fPrice = price;
    d.m_fVolume = volume;
    d.m_nSide = side;
    return d;
}

TEST(TallyDeals, KeepTheOrderOfOneSecondAndRefuseADealReceivedTwice)
{
    CDealData deals;
    EXPECT_EQ(deals.InsertDealDataSort(Deal(100, 10.0f, 5, 2)), 0);
    // The second is the same but the price is not, so this is a new deal and goes behind the
    // first.
    EXPECT_EQ(deals.InsertDealDataSort(Deal(100, 10.1f, 5, 2)), 1);
    EXPECT_EQ(deals.InsertDealDataSort(Deal(100, 10.0f, 7, 3)), 2);
    // Moves the three deals of second 100 up by one, to indices 1 to 3.
    EXPECT_EQ(deals.InsertDealDataSort(Deal(90, 9.9f, 1, 2)), 0) << "an older page goes in front";
    // The match is at index 2, in the middle of its second, so comparing with only the last deal
    // of that second would miss it.
    EXPECT_EQ(deals.InsertDealDataSort(Deal(100, 10.1f, 5, 2)), -1) << "the same deal again";
    EXPECT_EQ(deals.InsertDealDataSort(Deal(100, 10.1f, 5, 3)), 4) << "another side is another deal";
    EXPECT_EQ(deals.InsertDealDataSort(Deal(0, 10.0f, 1, 2)), -1);
    ASSERT_EQ(deals.GetSize(), 5);
    // The older deal first, then the deals of second 100 in the order they arrived, not sorted by
    // price.
    const float prices[] = {9.9f, 10.0f, 10.1f, 10.0f, 10.1f};
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(deals[i].m_fPrice, prices[i]) << i;
}

TEST(TallyFundFlow, BinarySearchFindsEveryDayAndNothingBetween)
{
    CFundFlowData flow;
    EXPECT_EQ(flow.GetIndexByDate(20240102), -1) << "empty";
    // Every other calendar day, inserted newest first, so that the search runs on a series built
    // from the front.
    for (int k = 600; k >= 0; k -= 2) {
        amount_day_data_t r{};
        r.m_date = DayCode(k);
        // Holds the day's number, so a lookup can be checked against the record itself and not
        // only its index.
        r.m_fNetInflow[0] = static_cast<float>(k);
        ASSERT_GE(flow.InsertFFDataSort(r), 0);
    }
    // The even numbers from 0 to 600 are 301 days.
    ASSERT_EQ(flow.GetSize(), 301);
    // Even days are present and must be found at k / 2, so day 300 is at index 150. Each odd day
    // falls between two records and must give -1.
    for (int k = 0; k <= 600; ++k) {
        const int i = flow.GetIndexByDate(DayCode(k));
        if (k % 2 == 0) {
            ASSERT_EQ(i, k / 2) << DayCode(k);
            ASSERT_FLOAT_EQ(flow[i].m_fNetInflow[0], static_cast<float>(k));
        } else {
            ASSERT_EQ(i, -1) << DayCode(k);
        }
    }
    // One day before the first record and one after the last, the two ends where a binary search
    // can run out of its range.
    EXPECT_EQ(flow.GetIndexByDate(DayCode(-1)), -1);
    EXPECT_EQ(flow.GetIndexByDate(DayCode(601)), -1);
    amount_day_data_t again{};
    again.m_date = DayCode(300);
    again.m_fNetInflow[0] = -1.0f;
    EXPECT_EQ(flow.InsertFFDataSort(again), 150) << "the same day replaces";
    EXPECT_FLOAT_EQ(flow[150].m_fNetInflow[0], -1.0f);
    again.m_date = 20241301;
    EXPECT_EQ(flow.InsertFFDataSort(again), -1) << "no such month";
}

TEST(TallyFundFlow, MinutesSortByTime)
{
    CFFMinute minutes;
    amount_minute_data_t r{};
    // Four inserts with 60 given twice leave three records, sorted although they arrive out of
    // order.
    for (std::int32_t t : {300, 60, 180, 60}) {
        r.m_time = t;
        ASSERT_GE(minutes.InsertFFMinuteSort(r), 0);
    }
    r.m_time = -1;
    EXPECT_EQ(minutes.InsertFFMinuteSort(r), -1);
    ASSERT_EQ(minutes.GetSize(), 3);
    EXPECT_EQ(minutes[0].m_time, 60);
    EXPECT_EQ(minutes[2].m_time, 300);
}

TEST(TallyRightsRecords, SortByExDateAndReplaceTheSameDate)
{
    CDRData records;
    drdata_t r{};
    r.m_date = 20230601;
    records.InsertDRDataSort(r);
    r.m_date = 20210601;
    records.InsertDRDataSort(r);
    // The record still has the date 20210601, so the next insert hits the entry at index 0 and
    // replaces it with one that has a dividend.
    r.m_fDividend = 0.5f;
    EXPECT_EQ(records.InsertDRDataSort(r), 0);
    // A date with month 13 is refused, and the two records already held stay as they are.
    r.m_date = 19991399;
    EXPECT_EQ(records.InsertDRDataSort(r), -1);
    ASSERT_EQ(records.GetSize(), 2);
    EXPECT_FLOAT_EQ(records[0].m_fDividend, 0.5f);
    EXPECT_EQ(records[1].m_date, 20230601u);
}

TEST(TallyStock, PeriodCodesMapToTheirSeriesAndClearKeepsTheIdentity)
{
    CStock stock;
    stock.SetStockCode(0x45534853, "600000");
    // Each code from 1 to 9 must lead to a series that reports the same code as its own type.
    for (int k = 1; k <= 9; ++k)
        EXPECT_EQ(stock.GetKData(k).GetKType(), k);
    // Codes outside 1 to 9 fall back to the day series. The addresses are compared, so an equal
    // copy would not pass.
    EXPECT_EQ(&stock.GetKData(0), &stock.GetKDataDay());
    EXPECT_EQ(&stock.GetKData(10), &stock.GetKDataDay());
    EXPECT_NE(&stock.GetMinute(), &stock.GetExtMinute());

    // The containers are filled first; otherwise finding them empty after Clear would prove
    // nothing.
    stock.GetKDataDay().InsertKDataSort(Bar(20240105, 10.0f));
    minute_t m{};
    m.m_time = 100;
    stock.GetMinute().InsertMinuteSort(m);
    stock.GetExtMinute().InsertMinuteSort(m);
    stock.GetReport().InsertReportSort(Quote(100, 10.0f));
    stock.Clear();
    EXPECT_TRUE(stock.GetKDataDay().IsEmpty());
    EXPECT_TRUE(stock.GetMinute().IsEmpty());
    EXPECT_TRUE(stock.GetExtMinute().IsEmpty());
    EXPECT_TRUE(stock.GetReport().IsEmpty());
    EXPECT_EQ(stock.GetStockInfo().GetMarket(), 0x45534853u);
    EXPECT_STREQ(stock.GetStockInfo().GetStockCode(), "600000");
    // Clear must empty a series without changing its type, since the type decides which date codes
    // the series accepts afterwards.
    EXPECT_EQ(stock.GetKData(KTYPE_MIN1).GetKType(), KTYPE_MIN1);
}

TEST(TallyStock, CodeIsCutToFifteenCharacters)
{
    CStockInfo info;
    // Of the 20 characters given, the first 15 are kept and the text still ends in a terminator.
    info.SetStockCode(1, "0123456789ABCDEFGHIJ");
    EXPECT_STREQ(info.GetStockCode(), "0123456789ABCDE");
    // A null code empties the text and must not leave the earlier one in place.
    info.SetStockCode(2, nullptr);
    EXPECT_STREQ(info.GetStockCode(), "");
}

TEST(TallyDWordArray, EditsCopiesAndCompares)
{
    CSPDWordArray a;
    for (DWORD v : {5u, 10u, 20u, 60u}) {
        // Add answers with the index of the new value, which is the last one.
        const int i = a.Add(v);
        EXPECT_EQ(i, a.GetSize() - 1);
    }
    // Takes out 10 and 20, leaving 5 and 60.
    a.RemoveAt(1, 2);
    ASSERT_EQ(a.GetSize(), 2);
    EXPECT_EQ(a[0], 5u);
    EXPECT_EQ(a[1], 60u);
    // Asks for 50 values from index 1, where only the 60 is left. The next two calls start outside
    // the array and remove nothing.
    a.RemoveAt(1, 50);
    a.RemoveAt(-3);
    a.RemoveAt(9);
    ASSERT_EQ(a.GetSize(), 1);
    CSPDWordArray b;
    b.Copy(a);
    EXPECT_TRUE(b == a);
    // If the copy shared its data with the original, both would change here and still compare
    // equal.
    b.ElementAt(0) = 7;
    EXPECT_FALSE(b == a);
    // Growing keeps the 7 and fills the two new places with 0.
    b.SetSize(3);
    EXPECT_EQ(b.GetAt(2), 0u);
    b.RemoveAll();
    EXPECT_EQ(b.GetSize(), 0);
}

} // namespace
