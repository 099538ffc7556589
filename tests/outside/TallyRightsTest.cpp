// Rights adjustment of bar series: forward and backward prices from dividends, bonus and rights
// shares, and the exact way back to the raw bars.
#include "tests/outside/TallyBars.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using tallytest::Bar;

namespace {

constexpr DWORD kDateLimit = 20040519;
constexpr double kRatioLimit = 11.0;

drdata_t Rights(DWORD date, float bonus, float rights, float rightsPrice, float dividend)
{
    drdata_t r{};
    r.m_date = date;
    r.m_fBonus = bonus;
    r.m_fRights = rights;
    r.m_fRightsPrice = rightsPrice;
    r.m_fDividend = dividend;
    return r;
}

bool SameBars(const CKData& a, const CKData& b)
{
    return a.GetSize() == b.GetSize() &&
           (a.GetSize() == 0 || std::memcmp(a.GetData(), b.GetData(), sizeof(kdata_t) * a.GetSize()) == 0);
}

// Six day bars around two events:
// - ex-date 2024-06-06: cash dividend 1.00 and 0.5 bonus shares per share; the close before is
//   12.00, so the ex-rights price is (12 - 1) / 1.5 = 7.3333 and the factor f1 = 11/18;
// - ex-date 2024-06-10 (a Monday without trading; the next bar is 06-11): 0.3 rights shares at
//   5.00; the close before is 8.00, so the price is (8 + 1.5) / 1.3 = 7.3077 and f2 = 0.913462.
class TallyRights : public ::testing::Test {
protected:
    void SetUp() override
    {
        const DWORD dates[] = {20240603, 20240604, 20240605, 20240606, 20240607, 20240611};
        const float closes[] = {10.0f, 11.0f, 12.0f, 7.5f, 8.0f, 7.9f};
        for (int i = 0; i < 6; ++i)
            m_kdata.InsertKDataSort(Bar(dates[i], closes[i], 1000.0f));
        m_raw = m_kdata;
        m_records.InsertDRDataSort(Rights(20240610, 0.0f, 0.3f, 5.0f, 0.0f));
        m_records.InsertDRDataSort(Rights(20240606, 0.5f, 0.0f, 0.0f, 1.0f));
        m_kdata.SetDRData(m_records);
    }
    std::vector<float> Closes() const
    {
        std::vector<float> closes;
        for (int i = 0; i < m_kdata.GetSize(); ++i)
            closes.push_back(m_kdata[i].m_fClose);
        return closes;
    }
    void ExpectCloses(const std::vector<double>& expected) const
    {
        ASSERT_EQ(m_kdata.GetSize(), static_cast<int>(expected.size()));
        for (int i = 0; i < m_kdata.GetSize(); ++i)
            EXPECT_NEAR(m_kdata[i].m_fClose, expected[static_cast<std::size_t>(i)], 1e-4) << "bar " << i;
    }
    CKData m_kdata;
    CKData m_raw;
    CDRData m_records;
};

TEST_F(TallyRights, ForwardKeepsTheLatestPricesAndScalesEarlierOnes)
{
    ASSERT_TRUE(m_kdata.ChangeCurFormat(RIGHTS_FORWARD, kDateLimit, kRatioLimit));
    EXPECT_EQ(m_kdata.GetCurFormat(), RIGHTS_FORWARD);
    ExpectCloses({5.58226, 6.14049, 6.69872, 6.85096, 7.30769, 7.9});
    // Open, high and low scale with the close; the volume inversely; the amount stays.
    EXPECT_NEAR(m_kdata[0].m_fHigh, 10.5 * 0.558226, 1e-4);
    EXPECT_NEAR(m_kdata[0].m_fLow, 9.5 * 0.558226, 1e-4);
    EXPECT_NEAR(m_kdata[0].m_fVolume, 1791.39, 1e-2);
    EXPECT_FLOAT_EQ(m_kdata[0].m_fAmount, m_raw[0].m_fAmount);
    EXPECT_EQ(m_kdata[0].m_date, 20240603u);
}

TEST_F(TallyRights, BackwardKeepsTheEarliestPricesAndScalesLaterOnes)
{
    ASSERT_TRUE(m_kdata.ChangeCurFormat(RIGHTS_BACKWARD, kDateLimit, kRatioLimit));
    ExpectCloses({10.0, 11.0, 12.0, 12.27273, 13.09091, 14.15196});
    EXPECT_NEAR(m_kdata[5].m_fVolume, 1000.0 * 0.611111 * 0.913462, 1e-2);
    EXPECT_FLOAT_EQ(m_kdata[5].m_fAmount, m_raw[5].m_fAmount);
}

TEST_F(TallyRights, EverySequenceOfModesGivesTheSameBarsAsOneConversion)
{
    CKData fresh[4];
    for (int mode = RIGHTS_NONE; mode <= RIGHTS_FORWARD; ++mode) {
        fresh[mode] = m_raw;
        fresh[mode].SetDRData(m_records);
        ASSERT_TRUE(fresh[mode].ChangeCurFormat(mode, kDateLimit, kRatioLimit));
    }
    ASSERT_TRUE(SameBars(fresh[RIGHTS_NONE], m_raw));
    // Every sequence of four modes, each step compared with a conversion of the raw bars.
    for (int code = 0; code < 81; ++code) {
        CKData kdata = m_raw;
        kdata.SetDRData(m_records);
        int rest = code;
        for (int step = 0; step < 4; ++step, rest /= 3) {
            const int mode = RIGHTS_NONE + rest % 3;
            ASSERT_TRUE(kdata.ChangeCurFormat(mode, kDateLimit, kRatioLimit));
            ASSERT_TRUE(SameBars(kdata, fresh[mode])) << "sequence " << code << " step " << step;
        }
        ASSERT_TRUE(kdata.ChangeCurFormat(RIGHTS_NONE, kDateLimit, kRatioLimit));
        ASSERT_TRUE(SameBars(kdata, m_raw)) << "sequence " << code;
        EXPECT_EQ(kdata.GetCurFormat(), RIGHTS_NONE);
    }
}

TEST_F(TallyRights, BarsInsertedWhileAdjustedJoinTheRawCopy)
{
    ASSERT_TRUE(m_kdata.ChangeCurFormat(RIGHTS_FORWARD, kDateLimit, kRatioLimit));
    // Today's live bar, after both events: shown as it comes.
    EXPECT_EQ(m_kdata.InsertKDataSort(Bar(20240612, 8.2f)), 6);
    EXPECT_FLOAT_EQ(m_kdata[6].m_fClose, 8.2f);
    // An older page: shown with both factors.
    EXPECT_EQ(m_kdata.InsertKDataSort(Bar(20240531, 9.0f)), 0);
    EXPECT_NEAR(m_kdata[0].m_fClose, 9.0 * 0.558226, 1e-4);
    // A replaced bar between the events: shown with the later event's factor.
    EXPECT_EQ(m_kdata.InsertKDataSort(Bar(20240607, 8.4f)), 5);
    EXPECT_NEAR(m_kdata[5].m_fClose, 8.4 * 0.913462, 1e-4);
    // Appended in order while adjusted, too.
    EXPECT_EQ(m_kdata.Add(Bar(20240613, 8.3f)), 8);

    CKData expected = m_raw;
    expected.InsertKDataSort(Bar(20240612, 8.2f));
    expected.InsertKDataSort(Bar(20240531, 9.0f));
    expected.InsertKDataSort(Bar(20240607, 8.4f));
    expected.InsertKDataSort(Bar(20240613, 8.3f));
    ASSERT_TRUE(m_kdata.ChangeCurFormat(RIGHTS_NONE, kDateLimit, kRatioLimit));
    EXPECT_TRUE(SameBars(m_kdata, expected)) << "the raw copy must hold the raw bars";
}

TEST_F(TallyRights, AConversionAgainTakesTheFactorsFromTheBarsHeldNow)
{
    CKData older;
    older.InsertKDataSort(Bar(20240607, 8.0f));
    older.SetDRData(m_records);
    ASSERT_TRUE(older.ChangeCurFormat(RIGHTS_FORWARD, kDateLimit, kRatioLimit));
    EXPECT_FLOAT_EQ(older[0].m_fClose, 8.0f) << "no bar before either event: nothing to adjust";
    // Older history arrives while adjusted; the next conversion finds the closes before both
    // events and adjusts as a whole series would be.
    for (DWORD date : {20240605u, 20240604u, 20240603u, 20240606u})
        older.InsertKDataSort(m_raw[m_raw.GetIndexByDate(date)]);
    older.InsertKDataSort(m_raw[5]);
    ASSERT_TRUE(older.ChangeCurFormat(RIGHTS_FORWARD, kDateLimit, kRatioLimit));
    ASSERT_TRUE(m_kdata.ChangeCurFormat(RIGHTS_FORWARD, kDateLimit, kRatioLimit));
    EXPECT_TRUE(SameBars(older, m_kdata));
}

TEST_F(TallyRights, EmptyingDropsTheAdjustment)
{
    ASSERT_TRUE(m_kdata.ChangeCurFormat(RIGHTS_BACKWARD, kDateLimit, kRatioLimit));
    m_kdata.RemoveAll();
    EXPECT_EQ(m_kdata.GetCurFormat(), RIGHTS_NONE);
    m_kdata.InsertKDataSort(Bar(20240611, 7.9f));
    EXPECT_FLOAT_EQ(m_kdata[0].m_fClose, 7.9f);
    ASSERT_TRUE(m_kdata.ChangeCurFormat(RIGHTS_NONE, kDateLimit, kRatioLimit));
    EXPECT_EQ(m_kdata.GetSize(), 1);
}

TEST_F(TallyRights, AModeOutsideTheThreeChangesNothing)
{
    ASSERT_TRUE(m_kdata.ChangeCurFormat(RIGHTS_FORWARD, kDateLimit, kRatioLimit));
    const std::vector<float> before = Closes();
    for (int mode : {0, 4, -1}) {
        EXPECT_FALSE(m_kdata.ChangeCurFormat(mode, kDateLimit, kRatioLimit));
        EXPECT_EQ(m_kdata.GetCurFormat(), RIGHTS_FORWARD);
        EXPECT_EQ(Closes(), before);
    }
    CKData empty;
    EXPECT_TRUE(empty.ChangeCurFormat(RIGHTS_FORWARD, kDateLimit, kRatioLimit));
    EXPECT_TRUE(empty.IsEmpty());
}

struct EventCase {
    const char* name;
    drdata_t record;
    double dExpectedFirstClose; // forward-adjusted close of 2024-06-05 (raw 12.00)
};

class TallyRightsEvent : public ::testing::TestWithParam<EventCase> {};

// One event per case over three bars: 06-05 close 12.00, 06-06 close 7.50, 06-07 close 8.00.
TEST_P(TallyRightsEvent, AppliesOrSkipsTheRecord)
{
    CKData kdata;
    for (const kdata_t& bar : {Bar(20240605, 12.0f), Bar(20240606, 7.5f), Bar(20240607, 8.0f)})
        kdata.InsertKDataSort(bar);
    CDRData records;
    records.InsertDRDataSort(GetParam().record);
    kdata.SetDRData(records);
    ASSERT_TRUE(kdata.ChangeCurFormat(RIGHTS_FORWARD, kDateLimit, kRatioLimit));
    EXPECT_NEAR(kdata[0].m_fClose, GetParam().dExpectedFirstClose, 1e-4);
    EXPECT_FLOAT_EQ(kdata[2].m_fClose, 8.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Records, TallyRightsEvent,
    ::testing::Values(
        EventCase{"DividendOnly", Rights(20240606, 0, 0, 0, 0.6f), 11.4},
        EventCase{"BonusOnly", Rights(20240606, 1.0f, 0, 0, 0), 6.0},
        EventCase{"RightsAboveTheClose", Rights(20240606, 0, 0.5f, 15.0f, 0), 13.0},
        EventCase{"ExDateWithoutItsOwnBar", Rights(20240604, 1.0f, 0, 0, 0), 12.0}, // no bar before it
        EventCase{"ExDateNotReached", Rights(20240610, 1.0f, 0, 0, 0), 12.0},
        EventCase{"DividendAboveTheClose", Rights(20240606, 0, 0, 0, 12.5f), 12.0},
        EventCase{"NegativeBonus", Rights(20240606, -0.5f, 0, 0, 0), 12.0},
        EventCase{"FactorBeyondTheLimit", Rights(20240606, 11.0f, 0, 0, 0), 12.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TallyRightsLimits, RecordsOlderThanTheDateLimitAreTakenWhateverTheirFactor)
{
    CKData kdata;
    for (const kdata_t& bar : {Bar(20030605, 12.0f), Bar(20030606, 1.0f)})
        kdata.InsertKDataSort(bar);
    CDRData records;
    records.InsertDRDataSort(Rights(20030606, 11.0f, 0, 0, 0)); // twelve shares for one: factor 1/12
    kdata.SetDRData(records);
    ASSERT_TRUE(kdata.ChangeCurFormat(RIGHTS_FORWARD, kDateLimit, kRatioLimit));
    EXPECT_NEAR(kdata[0].m_fClose, 1.0, 1e-5);
    ASSERT_TRUE(kdata.ChangeCurFormat(RIGHTS_FORWARD, 20030601, kRatioLimit));
    EXPECT_FLOAT_EQ(kdata[0].m_fClose, 12.0f) << "the same record under a date limit before its date";
    ASSERT_TRUE(kdata.ChangeCurFormat(RIGHTS_FORWARD, 20030601, 1.0));
    EXPECT_NEAR(kdata[0].m_fClose, 1.0, 1e-5) << "a ratio limit of 1 checks nothing";
}

TEST(TallyRightsMinutes, MinuteBarsAreAdjustedByTheDayOfTheirCode)
{
    // 2024-06-05 14:55 and 15:00, then 2024-06-06 09:35 and 09:40 (minute codes).
    CKData kdata(KTYPE_MIN5);
    const DWORD codes[] = {3406051455u, 3406051500u, 3406060935u, 3406060940u};
    const float closes[] = {11.8f, 12.0f, 7.4f, 7.5f};
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(kdata.InsertKDataSort(Bar(codes[i], closes[i])), i);
    CDRData records;
    records.InsertDRDataSort(Rights(20240606, 0.5f, 0, 0, 1.0f));
    kdata.SetDRData(records);
    ASSERT_TRUE(kdata.ChangeCurFormat(RIGHTS_FORWARD, kDateLimit, kRatioLimit));
    // The close before the ex-date is the last minute of 06-05: 12.00, so the factor is 11/18.
    EXPECT_NEAR(kdata[0].m_fClose, 11.8 * 11.0 / 18.0, 1e-4);
    EXPECT_NEAR(kdata[1].m_fClose, 12.0 * 11.0 / 18.0, 1e-4);
    EXPECT_FLOAT_EQ(kdata[2].m_fClose, 7.4f);
    EXPECT_FLOAT_EQ(kdata[3].m_fClose, 7.5f);
}

} // namespace
