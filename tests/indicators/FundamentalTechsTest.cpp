// P/E and P/B (74), turnover and fund strength (75), the long-short anomaly (76), the index
// lifeline (11) and the support-and-resistance marker (10).
#include "indicators/FundamentalTechs.h"
#include "tests/support/TechBars.h"
#include "tests/support/TechStockData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using namespace techtest;

stockfinance_t Finance(DWORD dwReportDate, double dEps, double dNetAssets, double dAShares = 0, double dBShares = 0)
{
    stockfinance_t f{};
    f.m_dwReportDate = dwReportDate;
    f.m_fEps = static_cast<float>(dEps);
    f.m_fNetAssetsPerShare = static_cast<float>(dNetAssets);
    f.m_fAShares = static_cast<float>(dAShares);
    f.m_fBShares = static_cast<float>(dBShares);
    return f;
}

TEST(PriceEarningsIndicator, AnnualisedByTheReportMonth)
{
    struct Case {
        const char* szName;
        stockfinance_t finance;
        bool bValue;
        double dPE, dPB;
    };
    const Case cases[] = {
        {"March: earnings × 4", Finance(20240331, 0.5, 4), true, 10 / (0.5 * 4), 10 * 10 / 4.0},
        {"June: × 2", Finance(20240630, 0.5, 4), true, 10 / (0.5 * 2), 25},
        {"September: × 1.333333", Finance(20240930, 0.5, 4), true, 10 / (0.5 * 1.333333), 25},
        {"December: × 1", Finance(20241231, 0.5, 4), true, 10 / 0.5, 25},
        {"no month: × 1", Finance(20240031, 0.5, 4), true, 10 / 0.5, 25},
        {"a loss gives a negative ratio", Finance(20240331, -0.5, 4), true, -5, 25},
        {"negative net assets", Finance(20240331, 0.5, -4), true, 5, -25},
        {"earnings too small for a ratio", Finance(20240331, 0.00005, 4), true, 0, 25},
        {"no earnings", Finance(20240331, 0, 4), false, 0, 0},
        {"earnings below a millionth", Finance(20240331, 0.0000005, 4), false, 0, 0},
        {"no net assets", Finance(20240331, 0.5, 0), false, 0, 0},
    };
    CKData kd = FromCloses({12, 10});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        CSYLSJL t(&kd);
        t.m_pFinance = &c.finance;
        double dPE = -1, dPB = -1;
        ASSERT_EQ(t.ComputeLines2(&dPE, &dPB, 1, FALSE), c.bValue ? TRUE : FALSE);
        if (c.bValue) {
            EXPECT_NEAR(dPE, c.dPE, 1e-9);
            EXPECT_NEAR(dPB, c.dPB, 1e-9);
        }
    }
    CSYLSJL t(&kd);
    double d = 0;
    EXPECT_FALSE(t.ComputeLines2(&d, &d, 1, FALSE)) << "no finance record";
}

TEST(TurnoverIndicator, VolumeOverTheTradableSharesAndTheDaysStrength)
{
    CKData kd = FromCloses({10, 10}, 50000);
    CFundFlowData ff;
    ff.Add(MakeFlowRecord(kd[1].m_date, {}, {0.5, 0.25, 1, 0, 2}));
    struct Case {
        const char* szName;
        stockfinance_t finance;
        bool bValue;
        double dTurnover;
    };
    const Case cases[] = {
        {"A and B shares", Finance(20240331, 0.5, 4, 80000000, 20000000), true, 5},
        {"A shares only", Finance(20240331, 0.5, 4, 100000000, 0), true, 5},
        {"no shares", Finance(20240331, 0.5, 4, 0, 0), false, 0},
        {"a negative share count", Finance(20240331, 0.5, 4, -80000000, 20000000), false, 0},
        {"shares too few to divide by", Finance(20240331, 0.5, 4, 0.00005, 0), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        CHSLZJLX t(&kd);
        t.m_pFundFlow = &ff;
        t.m_pFinance = &c.finance;
        double dTurnover = -1, dStrength = -1;
        ASSERT_EQ(t.ComputeLines2(&dTurnover, &dStrength, 1, FALSE), c.bValue ? TRUE : FALSE);
        if (c.bValue) {
            EXPECT_NEAR(dTurnover, c.dTurnover, 1e-9);
            EXPECT_NEAR(dStrength, 100 * (0.5 + 0.25 + 1 + 0 + 2), 1e-9);
        }
    }
    // Unlike the fund-flow lines, a day without a record has no value rather than 0.
    const stockfinance_t finance = Finance(20240331, 0.5, 4, 80000000, 20000000);
    CHSLZJLX t(&kd);
    t.m_pFinance = &finance;
    double d = 0;
    EXPECT_FALSE(t.ComputeLines2(&d, &d, 1, FALSE)) << "no records";
    CFundFlowData empty;
    t.m_pFundFlow = &empty;
    EXPECT_FALSE(t.ComputeLines2(&d, &d, 1, FALSE)) << "records held but none yet";
    t.m_pFundFlow = &ff;
    EXPECT_FALSE(t.ComputeLines2(&d, &d, 0, FALSE)) << "no record of the bar's date";
    t.m_pFinance = nullptr;
    EXPECT_FALSE(t.ComputeLines2(&d, &d, 1, FALSE)) << "no finance record";
}

// Eight bars for the anomaly with a window of 3 for the ratio, 2 for the stochastic value and a
// smoothing of 2. Mid prices (H + L)/2: 9, 9.5, 10, 9.25, 10.75, 10.75, 8.5, 10.
CKData AnomalyBars()
{
    return MakeKData({{9, 10, 8, 9, 100, 900},
                      {10, 10.5, 8.5, 10, 100, 1000},
                      {9.5, 11, 9, 9.5, 100, 950},
                      {9, 10, 8.5, 9, 100, 900},
                      {11.5, 12, 9.5, 11.5, 100, 1150},
                      {10.5, 11.5, 10, 10.5, 100, 1050},
                      {8.5, 9, 8, 8.5, 100, 850},
                      {11, 11, 9, 11, 100, 1100}});
}

void SmallWindows(CCCKK& t)
{
    t.m_nCRPeriod = 3;
    t.m_nKDPeriod = 2;
    t.m_nKSmooth = 2;
}

TEST(AnomalyIndicator, RatioAndKByHand)
{
    CKData kd = AnomalyBars();
    CCCKK t(&kd);
    SmallWindows(t);
    // Ratio at bar i over bars i, i-1, i-2 (not before 1): U = Σ max(0, H - previous mid),
    // D = Σ max(0, previous mid - L). Bar 3: U = 0 + 1.5 + 1.5, D = 1.5 + 0.5 + 0.5.
    // RSV over two bars: 80, 40, 20, 300/3.5, 40, 50/3.5, 100 at bars 1..7.
    // K at bar i from 50: K = (K + RSV(i))/2, then K = (K + RSV(i-1))/2.
    struct Case {
        int nBar;
        double dRatio, dK, dSignal;
    };
    const Case cases[] = {
        {2, 100 * 3 / 1.0, ((50 + 40) / 2.0 + 80) / 2, -1},          // the ratio did not move
        {3, 100 * 3 / 2.5, ((50 + 20) / 2.0 + 40) / 2, -1},          // it fell by far more than 10
        {4, 100 * 4.25 / 2.0, ((50 + 300 / 3.5) / 2 + 20) / 2, -1},  // it rose, but above 110
        {5, 100 * 3.5 / 2.25, ((50 + 40) / 2.0 + 300 / 3.5) / 2, -1}, // it fell by more than 10
        {6, 100 * 3.5 / 3.5, ((50 + 50 / 3.5) / 2 + 40) / 2, -1},    // fell far, K fell
        // The ratio eased by less than 10 below 110 while K rose by more than 6: the pattern.
        {7, 100 * 3.25 / 3.5, ((50 + 100) / 2.0 + 50 / 3.5) / 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nBar);
        double dSignal = 0, dRatio = 0, dK = 0, dMid = 0;
        ASSERT_TRUE(t.ComputeLines3(&dSignal, &dRatio, &dK, c.nBar, FALSE));
        EXPECT_NEAR(dRatio, c.dRatio, 1e-9);
        EXPECT_NEAR(dK, c.dK, 1e-9);
        EXPECT_EQ(dSignal, c.dSignal);
        ASSERT_TRUE(t.ComputeMidRatio(&dMid, c.nBar, FALSE));
        EXPECT_NEAR(dMid, c.dRatio, 1e-9);
    }
}

TEST(AnomalyIndicator, NeedsTheRatioOfTheBarBefore)
{
    CKData kd = AnomalyBars();
    CCCKK t(&kd);
    SmallWindows(t);
    double d = 0;
    EXPECT_FALSE(t.ComputeMidRatio(&d, 0, FALSE)) << "bar 0 has no bar before";
    EXPECT_TRUE(t.ComputeMidRatio(&d, 1, FALSE));
    EXPECT_FALSE(t.ComputeLines3(&d, &d, &d, 1, FALSE));
    EXPECT_FALSE(t.ComputeLines3(&d, &d, &d, 8, FALSE));
    // Rising bars that never dip below the mid before: no D, no ratio.
    CKData rising = FromCloses({10, 11, 12, 13, 14});
    CCCKK r(&rising);
    EXPECT_FALSE(r.ComputeMidRatio(&d, 4, FALSE));
}

TEST(AnomalyIndicator, ConsecutiveBarsUseTheRatioNotTheStoredSignal)
{
    // Bar 6 stores -1 as line 1; bar 7 must compare its ratio with the ratio of bar 6 (100),
    // which gives the pattern, not with that -1, which would not.
    CKData kd = AnomalyBars();
    CCCKK t(&kd);
    SmallWindows(t);
    double s6 = 0, s7 = 0, r = 0, k = 0;
    ASSERT_TRUE(t.ComputeLines3(&s6, &r, &k, 6, FALSE));
    ASSERT_TRUE(t.ComputeLines3(&s7, &r, &k, 7, TRUE));
    EXPECT_EQ(s6, -1);
    EXPECT_EQ(s7, 1);
}

TEST(AnomalyIndicator, AWalkGivesTheColdValuesWithOtherWindows)
{
    // The ratio's sums, the stochastic extremes and the RSVs that K smooths are carried from bar
    // to bar along a walk and along a fill of all bars; a fresh object computes each bar on its
    // own. A stochastic window of 20 is too long to scan and runs in queues.
    CKData kd = RandomBars(160, 21);
    kd.ElementAt(70).m_fClose = std::numeric_limits<float>::quiet_NaN(); // a bar without RSV
    const struct {
        int nCR, nKD, nSmooth;
    } cases[] = {{1, 1, 1}, {3, 2, 2}, {26, 9, 3}, {5, 12, 7}, {4, 20, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nCR << ", " << c.nKD << ", " << c.nSmooth);
        auto setup = [&](CCCKK& t) {
            t.m_nCRPeriod = c.nCR;
            t.m_nKDPeriod = c.nKD;
            t.m_nKSmooth = c.nSmooth;
        };
        CCCKK walked(&kd), filled(&kd);
        setup(walked);
        setup(filled);
        filled.FillCache(0, -1, FALSE);
        bool bAny = false;
        for (int i = 0; i < kd.GetSize(); ++i) {
            CCCKK cold(&kd);
            setup(cold);
            double a[3] = {}, b[3] = {}, f[3] = {};
            const BOOL bWalked = walked.ComputeLines3(&a[0], &a[1], &a[2], i, bAny);
            bAny = bAny || bWalked;
            ASSERT_EQ(bWalked, cold.ComputeLines3(&b[0], &b[1], &b[2], i, FALSE)) << "bar " << i;
            ASSERT_EQ(bWalked, filled.ComputeLines3(&f[0], &f[1], &f[2], i, FALSE)) << "bar " << i;
            for (int k = 0; bWalked && k < 3; ++k) {
                ASSERT_NEAR(a[k], b[k], 1e-9 * std::max(1.0, std::fabs(b[k]))) << "bar " << i << " line " << k + 1;
                ASSERT_NEAR(f[k], b[k], 1e-9 * std::max(1.0, std::fabs(b[k]))) << "bar " << i << " line " << k + 1;
            }
        }
        EXPECT_TRUE(bAny);
    }
}

TEST(AnomalyIndicator, CopiesAllTwelveParameters)
{
    CCCKK from, to;
    int* fields[] = {&from.m_nCRPeriod, &from.m_nMAPeriod1, &from.m_nMAPeriod2, &from.m_nMAPeriod3,
                     &from.m_nMAPeriod4, &from.m_nCRBuyIntensity, &from.m_nCRSellIntensity, &from.m_nKDPeriod,
                     &from.m_nKSmooth, &from.m_nDSmooth, &from.m_nKDBuyIntensity, &from.m_nKDSellIntensity};
    for (std::size_t k = 0; k < std::size(fields); ++k)
        *fields[k] = static_cast<int>(k) + 1;
    to.CopyParamsFrom(from);
    const int copied[] = {to.m_nCRPeriod, to.m_nMAPeriod1, to.m_nMAPeriod2, to.m_nMAPeriod3,
                          to.m_nMAPeriod4, to.m_nCRBuyIntensity, to.m_nCRSellIntensity, to.m_nKDPeriod,
                          to.m_nKSmooth, to.m_nDSmooth, to.m_nKDBuyIntensity, to.m_nKDSellIntensity};
    for (std::size_t k = 0; k < std::size(copied); ++k)
        EXPECT_EQ(copied[k], static_cast<int>(k) + 1) << "parameter " << k + 1;
    EXPECT_TRUE(to.CheckParams());
    to.m_nDSmooth = 0; // carried only, but checked
    EXPECT_FALSE(to.CheckParams());
}

// Bars closing at 10 with an amount of 1,000,000 each (an index's amount, in yuan).
CKData LifelineBars(int n)
{
    std::vector<Ohlcv> bars(static_cast<std::size_t>(n), {10, 10.5, 9.5, 10, 100000, 1000000});
    return MakeKData(bars);
}

TEST(IndexLifeline, FirstValueAtBar11WithTheDefaults)
{
    CKData kd = LifelineBars(40);
    CDPSM t(&kd);
    double d1 = 0, d2 = 0;
    for (int i : {0, 4, 5, 9, 10})
        EXPECT_FALSE(t.ComputeLines2(&d1, &d2, i, FALSE)) << "bar " << i;
    EXPECT_TRUE(t.ComputeLines2(&d1, &d2, 11, FALSE));
}

TEST(IndexLifeline, FlatBarsGiveTheirOwnLevelFromTheFirstValue)
{
    // A = 1,000,000 / 1000 = 1000 and C5 = 10, so G = 2 × 1000 / (10 × 10) = 20: line 1 is
    // G / 2 = 10 and line 2 the close 10 from bar 11 on, computed cold or walked, not 13 %
    // under them as a cold start from 0 at every bar would put them.
    CKData kd = LifelineBars(60);
    CDPSM cold(&kd), walked(&kd);
    double w1 = 0, w2 = 0;
    for (int i = 11; i < 60; ++i) {
        double c1 = 0, c2 = 0;
        ASSERT_TRUE(cold.ComputeLines2(&c1, &c2, i, FALSE));
        ASSERT_TRUE(walked.ComputeLines2(&w1, &w2, i, i > 11));
        EXPECT_DOUBLE_EQ(c1, 10) << "bar " << i;
        EXPECT_DOUBLE_EQ(c2, 10) << "bar " << i;
        EXPECT_DOUBLE_EQ(w1, 10) << "bar " << i;
        EXPECT_DOUBLE_EQ(w2, 10) << "bar " << i;
    }
}

TEST(IndexLifeline, OneStepFromTheCallersValues)
{
    CKData kd = LifelineBars(30);
    CDPSM t(&kd);
    double d1 = 5, d2 = 8;
    ASSERT_TRUE(t.ComputeLines2(&d1, &d2, 20, TRUE));
    EXPECT_DOUBLE_EQ(d1, (11 * 5 + 20) / 13.0);
    EXPECT_DOUBLE_EQ(d2, (2 * 10 + 11 * 8) / 13.0);
}

TEST(IndexLifeline, SmoothsTheAmountAndAveragesTheClosesBefore)
{
    // An EMA period of 1 makes line 1 G / 2 itself: A / 1000 / (10 × C5).
    CKData kd = LifelineBars(40);
    for (int i = 30; i < 40; ++i)
        kd.ElementAt(i).m_fAmount = 2000000;
    kd.ElementAt(34).m_fClose = 20;
    CDPSM t(&kd);
    t.m_nEMAPeriod = 1;
    struct Case {
        int nBar;
        double dLine1;
    };
    const Case cases[] = {
        {29, 10},                                               // A = 1,000,000
        {30, (2000000 * 1 + 9 * 1000000) / 10.0 / 1000 / 100},  // A = 1,100,000
        {31, (2000000 + 9 * 1100000) / 10.0 / 1000 / 100},      // A = 1,190,000
        {34, 1409510.0 / 1000 / 100}, // A = 1,271,000 at 32, 1,343,900 at 33, 1,409,510 at 34
        {35, 1468559.0 / 1000 / (10 * (10 * 4 + 20) / 5.0)}, // A = 1,468,559; C5 = 12: bar 34 counts now
    };
    for (const Case& c : cases) {
        double d1 = 0, d2 = 0;
        ASSERT_TRUE(t.ComputeLines2(&d1, &d2, c.nBar, FALSE)) << "bar " << c.nBar;
        EXPECT_NEAR(d1, c.dLine1, 1e-9) << "bar " << c.nBar;
        EXPECT_DOUBLE_EQ(d2, c.nBar == 34 ? 20 : 10) << "bar " << c.nBar;
    }
}

TEST(IndexLifeline, WeightsAndClosesWithoutASmoothingGiveNoValue)
{
    CKData kd = LifelineBars(30);
    double d1 = 0, d2 = 0;
    CDPSM heavy(&kd);
    heavy.m_nAmountWeight = 11; // more than the amount period
    EXPECT_FALSE(heavy.ComputeLines2(&d1, &d2, 20, FALSE));
    CDPSM none(&kd);
    none.m_nAmountWeight = 0;
    EXPECT_FALSE(none.ComputeLines2(&d1, &d2, 20, FALSE));
    none.m_nAmountWeight = -3;
    EXPECT_FALSE(none.ComputeLines2(&d1, &d2, 20, FALSE));
    CDPSM full(&kd);
    full.m_nAmountWeight = 10; // the bar's own amount
    EXPECT_TRUE(full.ComputeLines2(&d1, &d2, 20, FALSE));
    EXPECT_DOUBLE_EQ(d1, 10);

    for (int i = 15; i < 20; ++i)
        kd.ElementAt(i).m_fClose = 0;
    CDPSM t(&kd);
    EXPECT_FALSE(t.ComputeLines2(&d1, &d2, 20, FALSE)) << "the closes before average 0";
    EXPECT_TRUE(t.ComputeLines2(&d1, &d2, 21, FALSE));
    CDPSM bad(&kd);
    bad.m_nClosePeriod = 0; // invalid: the defaults
    EXPECT_TRUE(bad.ComputeLines2(&d1, &d2, 25, FALSE));
    EXPECT_EQ(bad.m_nClosePeriod, 5);
}

TEST(IndexLifeline, AFillGivesTheWalkedValuesWithOtherParameters)
{
    // The fill steps both lines, the amount smoothing and the close mean as a walk does, from a
    // cold start at its first bar; an amount that is not a number sends the smoothing back to
    // its direct walk.
    CKData kd = RandomBars(200, 23);
    kd.ElementAt(90).m_fAmount = std::numeric_limits<float>::quiet_NaN();
    const struct {
        int nAmount, nClose, nEMA, nWeight;
    } cases[] = {{10, 5, 12, 1}, {6, 3, 7, 2}, {1, 1, 1, 1}, {20, 8, 30, 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nAmount << ", " << c.nClose << ", " << c.nEMA << ", " << c.nWeight);
        auto setup = [&](CDPSM& t) {
            t.m_nAmountPeriod = c.nAmount;
            t.m_nClosePeriod = c.nClose;
            t.m_nEMAPeriod = c.nEMA;
            t.m_nAmountWeight = c.nWeight;
        };
        CDPSM walked(&kd), filled(&kd);
        setup(walked);
        setup(filled);
        EXPECT_TRUE(filled.FillCache(0, -1, FALSE));
        bool bAny = false;
        double a[2] = {}, f[2] = {};
        for (int i = 0; i < kd.GetSize(); ++i) {
            const BOOL bWalked = walked.ComputeLines2(&a[0], &a[1], i, bAny);
            bAny = bAny || bWalked;
            ASSERT_EQ(bWalked, filled.ComputeLines2(&f[0], &f[1], i, FALSE)) << "bar " << i;
            for (int k = 0; bWalked && k < 2; ++k)
                ASSERT_NEAR(f[k], a[k], 1e-9 * std::max(1.0, std::fabs(a[k]))) << "bar " << i << " line " << k + 1;
        }
        EXPECT_TRUE(bAny);
    }
}

TEST(SupportAndResistance, ComputesNothingItself)
{
    CKData kd = RandomBars(50);
    CZLZC t(&kd);
    double v[6] = {};
    EXPECT_FALSE(t.ComputeLines1(&v[0], 10, FALSE));
    EXPECT_FALSE(t.ComputeLines2(&v[0], &v[1], 10, FALSE));
    EXPECT_FALSE(t.GetValueRange(0, 49, &v[0], &v[1]));
    int nReason = 0;
    EXPECT_EQ(t.SignalAt(10, &nReason), 0);
    EXPECT_EQ(nReason, REASON_NONE);
}

} // namespace
