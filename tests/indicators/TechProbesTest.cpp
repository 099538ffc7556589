// The web probes: one value or signal at the newest bar, on temporary indicators with their
// defaults.
#include "indicators/MacdTechs.h"
#include "indicators/MainChartTechs.h"
#include "indicators/StochasticTechs.h"
#include "indicators/TechProbes.h"
#include "tests/support/TechBars.h"
#include "tests/support/TechStockData.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace techtest;

// A count of 0 gives an empty list, which the table below uses for data without bars.
std::vector<double> Closes(int n, double dFirst, double dStep)
{
    std::vector<double> v;
    for (int i = 0; i < n; ++i)
        v.push_back(dFirst + dStep * i);
    return v;
}

TEST(WebProbes, EachNeedsTheBarsOfItsPeriods)
{
    struct Case {
        int nBars;
        bool bMacd, bBias6, bKdj, bMike;
    };
    // The counts sit on both sides of each limit: MACD needs 1 bar, BIAS6 needs 6, KDJ 9 and MIKE
    // 12. A limit moved by one bar in either direction fails a row.
    const Case cases[] = {
        {0, false, false, false, false}, {1, true, false, false, false},  {5, true, false, false, false},
        {6, true, true, false, false},   {8, true, true, false, false},   {9, true, true, true, false},
        {11, true, true, true, false},   {12, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nBars);
        CKData kd = FromCloses(Closes(c.nBars, 10, 0.1));
        double a = 0, b = 0, d = 0;
        EXPECT_EQ(CalcLatestMACD(&kd, &a, &b), c.bMacd ? TRUE : FALSE);
        EXPECT_EQ(CalcLatestBIAS6(&kd, &a), c.bBias6 ? TRUE : FALSE);
        EXPECT_EQ(CalcLatestKDJ(&kd, &a, &b, &d), c.bKdj ? TRUE : FALSE);
        EXPECT_EQ(CalcLatestMIKE(&kd, &a, &b), c.bMike ? TRUE : FALSE);
    }
}

TEST(WebProbes, ValuesAtTheLastBarByHand)
{
    // BIAS of period 6 over closes 1..10: the mean of 5..10 is 7.5, so 100 × 2.5 / 7.5.
    CKData ten = FromCloses(Closes(10, 1, 1));
    double dBias = 0;
    ASSERT_TRUE(CalcLatestBIAS6(&ten, &dBias));
    EXPECT_NEAR(dBias, 100 * 2.5 / 7.5, 1e-9);

    // MACD over closes 10 and 12: both averages start at 10, then EMA12 = (2·12 + 11·10)/13 and
    // EMA26 = (2·12 + 25·10)/27; DEA = 2·DIF / 10.
    CKData two = FromCloses({10, 12});
    double dDif = 0, dDea = 0;
    ASSERT_TRUE(CalcLatestMACD(&two, &dDif, &dDea));
    EXPECT_NEAR(dDif, 134.0 / 13 - 274.0 / 27, 1e-12);
    // On the first bar both averages equal the close, so DIF and DEA start at 0. The second DEA is
    // then 2/10 of the new DIF plus 8/10 of nothing, about 0.032 for a DIF of 0.160.
    EXPECT_NEAR(dDea, 0.2 * (134.0 / 13 - 274.0 / 27), 1e-12);

    // Flat bars: every stochastic value is 50 % of a 1-wide range, so K = D = J = 50.
    CKData flat = FromCloses(std::vector<double>(30, 10));
    double k = 0, d = 0, j = 0;
    // These bars have equal closes but still a range, unlike bars whose four prices are the same,
    // where the raw value would be 100. A raw value of 50 leaves the start values unmoved.
    ASSERT_TRUE(CalcLatestKDJ(&flat, &k, &d, &j));
    EXPECT_NEAR(k, 50, 1e-9);
    EXPECT_NEAR(d, 50, 1e-9);
    EXPECT_NEAR(j, 50, 1e-9);
}

TEST(WebProbes, TheDefaultsAtTheLastBarAndNoStateKept)
{
    CKData kd = RandomBars(300, 71);
    const int nLast = kd.GetSize() - 1;
    CKDJ kdj(&kd);
    double k = 0, d = 0, j = 0, pk = 0, pd = 0, pj = 0;
    // The expected values come from an indicator with default parameters asked cold at the last
    // bar. Equality is exact because the probe should make the same calculation, not a close one.
    ASSERT_TRUE(kdj.ComputeLines3(&k, &d, &j, nLast, FALSE));
    ASSERT_TRUE(CalcLatestKDJ(&kd, &pk, &pd, &pj));
    EXPECT_EQ(pk, k);
    EXPECT_EQ(pd, d);
    EXPECT_EQ(pj, j);
    CMIKE mike(&kd);
    double v[6] = {}, w3 = 0, w4 = 0;
    ASSERT_TRUE(mike.ComputeLines6(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], nLast, FALSE));
    ASSERT_TRUE(CalcLatestMIKE(&kd, &w3, &w4));
    // MIKE has six lines, and the probe hands out the third and fourth of them.
    EXPECT_EQ(w3, v[2]);
    EXPECT_EQ(w4, v[3]);
    // The same data twice gives the same; the bars grown since give the new last bar.
    double dDif1 = 0, dDea1 = 0, dDif2 = 0, dDea2 = 0;
    ASSERT_TRUE(CalcLatestMACD(&kd, &dDif1, &dDea1));
    ASSERT_TRUE(CalcLatestMACD(&kd, &dDif2, &dDea2));
    EXPECT_EQ(dDif1, dDif2);
    EXPECT_EQ(dDea1, dDea2);
    // The new bar copies the last one with a later date and a close 10 % higher. A higher close
    // pulls the 12-bar average by 2/13 of the distance and the 26-bar one by only 2/27, which
    // pushes DIF up.
    kdata_t bar = kd[nLast];
    bar.m_date += 1;
    bar.m_fClose *= 1.1f;
    kd.Add(bar);
    ASSERT_TRUE(CalcLatestMACD(&kd, &dDif2, &dDea2));
    EXPECT_GT(dDif2, dDif1);
}

TEST(WebProbes, SignalsAtTheLastBar)
{
    // A long fall turning up on the last bar: K (about 11) crosses over D, both under 25; the
    // mirror image crosses under both above 75.
    std::vector<double> down = Closes(60, 50, -0.3), up = Closes(60, 20, 0.3);
    down.push_back(down.back() + 0.5);
    up.push_back(up.back() - 0.5);
    CKData kdDown = FromCloses(down), kdUp = FromCloses(up);
    int nReason = 0;
    EXPECT_EQ(SignalLatestKDJ(&kdDown, &nReason), 10);
    EXPECT_EQ(nReason, REASON_GOLDEN_CROSS);
    EXPECT_EQ(SignalLatestKDJ(&kdUp, &nReason), -10);
    EXPECT_EQ(nReason, REASON_DEAD_CROSS);
    // The reason is optional: a null pointer must not change the signal.
    EXPECT_EQ(SignalLatestKDJ(&kdUp, nullptr), -10);

    for (const std::vector<double>& closes : {Closes(300, 100, -0.2), Closes(300, 40, 0.2)}) {
        CKData kd = FromCloses(closes);
        CMACD macd(&kd);
        int nDirect = 0, nProbe = 0;
        // The probe is compared with the indicator's own answer. Requiring a signal other than 0
        // first keeps the comparison from passing merely because both found nothing.
        const int nSignal = macd.SignalAt(kd.GetSize() - 1, &nDirect);
        EXPECT_NE(nSignal, 0);
        EXPECT_EQ(SignalLatestMACD(&kd, &nProbe), nSignal);
        EXPECT_EQ(nProbe, nDirect);
    }
}

TEST(WebProbes, BigOrdersAtTheLastRecord)
{
    auto records = [](int n, double dLastB) {
        CFundFlowData ff;
        // Every record but the last carries zeros, so the state depends on the final value and on
        // the number of records before it.
        for (int r = 0; r < n; ++r)
            ff.Add(MakeFlowRecord(20240101u + static_cast<DWORD>(r), {}, {0, 0, r == n - 1 ? dLastB : 0.0, 0, 0}));
        return ff;
    };
    struct Case {
        int nRecords;
        double dLastB;
        int nState;
    };
    // With a last value of 9, 61 records are one too few and 62 are enough. The third case has
    // enough records but too small a value, and the last has no records.
    for (const Case& c : {Case{61, 9, 0}, Case{62, 9, 1}, Case{62, 1, 0}, Case{0, 0, 0}}) {
        SCOPED_TRACE(c.nRecords);
        CFundFlowData ff = records(c.nRecords, c.dLastB);
        // Starting from -1 shows that the probe writes the state even when it is 0, also for an
        // empty set of records.
        int nState = -1;
        EXPECT_EQ(SignalLatestDDLD(&ff, &nState), c.nState);
        EXPECT_EQ(nState, c.nState);
    }
}

TEST(WebProbes, NoDataAnswersAtOnce)
{
    double a = -1, b = -1, c = -1;
    int nReason = -1;
    EXPECT_FALSE(CalcLatestKDJ(nullptr, &a, &b, &c));
    EXPECT_FALSE(CalcLatestMACD(nullptr, &a, &b));
    EXPECT_FALSE(CalcLatestBIAS6(nullptr, &a));
    EXPECT_FALSE(CalcLatestMIKE(nullptr, &a, &b));
    EXPECT_EQ(SignalLatestKDJ(nullptr, &nReason), 0);
    EXPECT_EQ(SignalLatestMACD(nullptr, &nReason), 0);
    EXPECT_FALSE(SignalLatestDDLD(nullptr, &nReason));
    // On null data the probes return before touching their outputs, so all of them still hold the
    // -1 set above.
    EXPECT_EQ(a, -1);
    EXPECT_EQ(b, -1);
    EXPECT_EQ(c, -1);
    EXPECT_EQ(nReason, -1);
    CKData empty;
    // Data that exists but has no bars is treated differently from null: the signal is 0 as well,
    // but the reason is written as REASON_NONE.
    EXPECT_EQ(SignalLatestKDJ(&empty, &nReason), 0);
    EXPECT_EQ(nReason, REASON_NONE);
}

} // namespace
