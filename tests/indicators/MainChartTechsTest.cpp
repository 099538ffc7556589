// BBI, BOLL, P/V, SAR and MIKE.
#include "indicators/MainChartTechs.h"
#include "tests/support/TechBars.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using namespace techtest;

double RefSma(const CKData& kd, int i, int n)
{
    double d = 0.0;
    for (int k = i - n + 1; k <= i; ++k)
        d += C(kd, k);
    return d / n;
}

TEST(Bbi, MeanOfFourAverages)
{
    CKData kd = RandomBars(60, 4);
    CBBI bbi(&kd);
    double d = 0.0;
    EXPECT_FALSE(bbi.ComputeLines1(&d, 22, FALSE));
    for (int i : {23, 40, 59}) {
        ASSERT_TRUE(bbi.ComputeLines1(&d, i, FALSE));
        EXPECT_NEAR(d, (RefSma(kd, i, 3) + RefSma(kd, i, 6) + RefSma(kd, i, 12) + RefSma(kd, i, 24)) / 4.0, 1e-9);
    }
}

// 60 bars at dFrom, 30 bars moving to dTo, flat at dTo up to bar 149, then bar 150 at dLast.
CKData BaseThenBreak(double dFrom, double dTo, double dLast)
{
    std::vector<double> closes(60, dFrom);
    for (int i = 1; i <= 30; ++i)
        closes.push_back(dFrom + (dTo - dFrom) * i / 30.0);
    closes.resize(150, dTo);
    closes.push_back(dLast);
    return FromCloses(closes);
}

TEST(Bbi, BarsMovingWhollyAcrossTheLine)
{
    const struct {
        const char* szName;
        double dFrom, dTo, dLast;
        int nIndex, nSignal, nReason;
    } cases[] = {
        {"low in the range, the bar lifts above the line", 30, 10, 10.8, 150, 10, REASON_GOLDEN_CROSS},
        {"high in the range, the bar drops below the line", 10, 30, 29.2, 150, -10, REASON_DEAD_CROSS},
        {"lifts too little", 30, 10, 10.3, 150, 0, REASON_NONE},
        {"before bar 120", 30, 10, 10.0, 119, 0, REASON_NONE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        CKData kd = BaseThenBreak(c.dFrom, c.dTo, c.dLast);
        CBBI bbi(&kd);
        int nReason = 0;
        EXPECT_EQ(bbi.SignalAt(c.nIndex, &nReason), c.nSignal);
        EXPECT_EQ(nReason, c.nReason);
    }
}

TEST(Bbi, AWalkAfterReleaseCacheStartsFromTheNewBars)
{
    // Periods of 1 compute from bar 0 on, where a window kept from the walk before could be taken
    // for the one a step further.
    CKData first = RandomBars(40, 5), second = RandomBars(40, 6);
    CBBI walked(&first), fresh(&second);
    for (CBBI* p : {&walked, &fresh}) {
        p->m_nPeriod1 = p->m_nPeriod2 = 1;
        p->m_nPeriod3 = 2;
    }
    double d = 0.0, dFresh = 0.0;
    for (int i = 0; i < first.GetSize(); ++i)
        walked.ComputeLines1(&d, i, i > 23);
    walked.m_pKData = &second;
    walked.ReleaseCache();
    for (int i = 0; i < second.GetSize(); ++i) {
        const BOOL bWalked = walked.ComputeLines1(&d, i, i > 23);
        ASSERT_EQ(bWalked, fresh.ComputeLines1(&dFresh, i, FALSE)) << "bar " << i;
        if (bWalked) {
            EXPECT_NEAR(d, dFresh, 1e-9) << "bar " << i;
        }
    }
}

TEST(Boll, BandsAroundTheMeanWithTheSampleDeviation)
{
    CKData kd = RandomBars(40, 2);
    CBOLL boll(&kd);
    double dMid = 0.0, dUp = 0.0, dLow = 0.0;
    EXPECT_FALSE(boll.ComputeLines3(&dMid, &dUp, &dLow, 18, FALSE));
    ASSERT_TRUE(boll.ComputeLines3(&dMid, &dUp, &dLow, 19, FALSE));
    const double dMean = RefSma(kd, 19, 20);
    double dSquares = 0.0;
    for (int i = 0; i <= 19; ++i)
        dSquares += (C(kd, i) - dMean) * (C(kd, i) - dMean);
    const double s = std::sqrt(dSquares / 19.0);
    EXPECT_NEAR(dMid, dMean, 1e-9);
    EXPECT_NEAR(dUp, dMean + 2.0 * s, 1e-9);
    EXPECT_NEAR(dLow, dMean - 2.0 * s, 1e-9);

    CKData two = FromCloses({10.0, 12.0});
    CBOLL narrow(&two);
    narrow.m_nPeriod = 2;
    narrow.m_dUpperFactor = 1.0;
    ASSERT_TRUE(narrow.ComputeLines3(&dMid, &dUp, &dLow, 1, FALSE));
    EXPECT_DOUBLE_EQ(dMid, 11.0);
    EXPECT_NEAR(dUp, 11.0 + std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(dLow, 11.0 - 2.0 * std::sqrt(2.0), 1e-12);
    narrow.m_nPeriod = 1;
    narrow.ReleaseCache();
    EXPECT_FALSE(narrow.ComputeLines3(&dMid, &dUp, &dLow, 1, FALSE));
}

// Closes where running sums of prices and squares cancel badly: a high price moving by steps
// near its float resolution, long flat stretches, a jump and a wide walk.
CKData CancellingCloses()
{
    std::vector<double> closes;
    for (int i = 0; i < 300; ++i)
        closes.push_back(5000.0 + (i * 7919 % 13) * 0.25);
    for (int i = 0; i < 150; ++i)
        closes.push_back(5000.0 + (i % 3) * 0.0005);
    closes.insert(closes.end(), 70, 5003.25);
    for (int i = 0; i < 500; ++i)
        closes.push_back(7000.0 + (i * 104729 % 101) * 3.0 - (i / 50) * 20.0);
    closes.insert(closes.end(), 40, 6500.0);
    return FromCloses(closes);
}

TEST(Boll, AWalkGivesTheDirectBandsWhereSumsCancel)
{
    CKData kd = CancellingCloses();
    const int nBars = kd.GetSize();
    for (int N : {2, 3, 20, 64}) {
        SCOPED_TRACE(N);
        CBOLL walked(&kd), filled(&kd);
        walked.m_nPeriod = filled.m_nPeriod = N;
        ASSERT_TRUE(filled.FillCache(0, -1, TRUE));
        bool bAny = false;
        for (int i = 0; i < nBars; ++i) {
            SCOPED_TRACE(i);
            double m = 0, u = 0, l = 0, fm = 0, fu = 0, fl = 0;
            const BOOL bWalked = walked.ComputeLines3(&m, &u, &l, i, bAny);
            bAny = bAny || bWalked;
            ASSERT_EQ(bWalked, i >= N - 1);
            ASSERT_TRUE(filled.ComputeLines3(&fm, &fu, &fl, i, FALSE) == bWalked);
            if (!bWalked)
                continue;
            const double dMean = RefSma(kd, i, N);
            double dSquares = 0.0;
            for (int k = i - N + 1; k <= i; ++k)
                dSquares += (C(kd, k) - dMean) * (C(kd, k) - dMean);
            const double s = std::sqrt(dSquares / (N - 1));
            // The band width in the price's own precision: a flat window has none.
            const double dTolerance = 1e-11 * dMean;
            for (const auto& [dMid, dUp, dLow] : {std::array{m, u, l}, std::array{fm, fu, fl}}) {
                EXPECT_NEAR(dMid, dMean, dTolerance);
                EXPECT_NEAR(dUp - dMid, 2.0 * s, dTolerance);
                EXPECT_NEAR(dMid - dLow, 2.0 * s, dTolerance);
            }
        }
    }
}

TEST(Boll, ClosesOutsideTheBands)
{
    const struct {
        const char* szName;
        double dLast;
        int nSignal, nReason;
    } cases[] = {
        {"below the lower band", 5.0, 10, REASON_BELOW_BAND},
        {"above the upper band", 15.0, -10, REASON_ABOVE_BAND},
        {"inside", 10.2, 0, REASON_NONE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        std::vector<double> closes;
        for (int i = 0; i < 30; ++i)
            closes.push_back(i % 2 ? 10.5 : 9.5);
        closes.push_back(c.dLast);
        CKData kd = FromCloses(closes);
        CBOLL boll(&kd);
        int nReason = 0;
        EXPECT_EQ(boll.SignalAt(30, &nReason), c.nSignal);
        EXPECT_EQ(nReason, c.nReason);
    }
}

TEST(AveragePrice, AmountPerVolumeScaledIntoTheBar)
{
    const struct {
        const char* szName;
        Ohlcv bar;
        BOOL bValue;
        double dValue;
    } cases[] = {
        {"inside the bar", {10, 11, 9, 10, 100, 1000}, TRUE, 10.0},
        {"a hundredth of a price inside", {10, 11, 9, 10, 100, 10}, TRUE, 10.0},
        {"a hundred times a price inside", {10, 11, 9, 10, 100, 100000}, TRUE, 10.0},
        {"cannot be placed", {10, 11, 9, 10, 1e15, 1}, TRUE, 10.0},
        {"the scaling steps over the bar", {9.55, 9.6, 9.5, 9.55, 100, 10}, TRUE, 9.55},
        {"no volume", {10, 11, 9, 10, 0, 1000}, FALSE, 0},
        {"no amount", {10, 11, 9, 10, 100, 0}, FALSE, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        CKData kd = MakeKData({c.bar});
        CPV pv(&kd);
        double d = -1.0;
        EXPECT_EQ(pv.ComputeLines1(&d, 0, FALSE), c.bValue);
        EXPECT_NEAR(d, c.bValue ? c.dValue : -1.0, 1e-5);
    }
}

// Eleven bars: a rising run from bar 3 that the low of bar 7 crosses, then a falling run.
const std::vector<Ohlcv> kSarBars = {
    {10, 10.5, 9.5, 10, 1, 1}, {10.5, 11, 10, 10.5, 1, 1}, {11, 11.5, 10.5, 11, 1, 1},
    {11.5, 12, 11, 11.5, 1, 1}, {12, 12.5, 11.5, 12, 1, 1}, {12.5, 13, 12, 12.5, 1, 1},
    {11, 12, 10, 11, 1, 1},     {10, 10.5, 9, 10, 1, 1},     {9, 10, 8.5, 9, 1, 1},
    {8.5, 9.5, 8, 8.5, 1, 1},   {8, 9, 7.5, 8, 1, 1},
};
// By hand: start at the lowest low of bars 0..3, steps of 0.02, 0.02, 0.04 and 0.06 toward the
// previous highs; bar 7 crosses, bar 8 restarts at the highest high of bars 5..8.
const double kSarValues[] = {0, 0, 0, 9.5, 9.55, 9.609, 9.74464, 9.8799616, 13.0, 12.91, 12.8118};

TEST(Sar, FollowsTheRunAndRestartsAfterACrossing)
{
    CKData kd = MakeKData(kSarBars);
    CSAR sar(&kd);
    double d = 0.0;
    EXPECT_FALSE(sar.ComputeLines1(&d, 2, FALSE));
    for (int i = 3; i < 11; ++i) {
        ASSERT_TRUE(sar.ComputeLines1(&d, i, FALSE)) << "bar " << i;
        EXPECT_NEAR(d, kSarValues[i], 1e-9) << "bar " << i;
    }
    for (int i = 3; i < 11; ++i) {
        int nReason = 0;
        EXPECT_EQ(sar.SignalAt(i, &nReason), i == 7 ? -10 : 0) << "bar " << i;
        EXPECT_EQ(nReason, i == 7 ? REASON_FALLING : REASON_NONE);
    }
    // The falling run ends when bar 11 rises through the line.
    std::vector<Ohlcv> bars = kSarBars;
    bars.push_back({12, 14, 11, 13, 1, 1});
    CKData more = MakeKData(bars);
    CSAR sar2(&more);
    int nReason = 0;
    EXPECT_EQ(sar2.SignalAt(11, &nReason), 10);
    EXPECT_EQ(nReason, REASON_RISING);
}

TEST(Sar, TheLineDependsOnTheBarsAlone)
{
    CKData kd = MakeKData(kSarBars);
    std::vector<Ohlcv> other;
    for (int i = 0; i < 20; ++i)
        other.push_back({20.0 - i, 21.0 - i, 19.0 - i, 20.0 - i, 1, 1});
    CKData kdOther = MakeKData(other);
    double d = 0.0;

    // An object that ended its last walk on a crossing computes a new series as a fresh one.
    CSAR used(&kd);
    ASSERT_TRUE(used.ComputeLines1(&d, 7, FALSE));
    ASSERT_TRUE(used.m_bReversal);
    used.m_pKData = &kdOther;
    used.ReleaseCache();
    CSAR fresh(&kdOther);
    for (int i = 3; i < 20; ++i) {
        double a = 0.0, b = 0.0;
        ASSERT_TRUE(used.ComputeLines1(&a, i, FALSE));
        ASSERT_TRUE(fresh.ComputeLines1(&b, i, FALSE));
        EXPECT_DOUBLE_EQ(a, b) << "bar " << i;
    }

    // Any order of computation, signals in between and a walk with bUseLast give the same line.
    CSAR shuffled(&kd);
    for (int i : {10, 5, 8, 3, 9, 4, 7, 6}) {
        int nReason = 0;
        shuffled.SignalAt(10 - i + 3, &nReason);
        ASSERT_TRUE(shuffled.ComputeLines1(&d, i, FALSE));
        EXPECT_NEAR(d, kSarValues[i], 1e-9) << "bar " << i;
    }
    CSAR walker(&kd);
    for (int i = 3; i < 11; ++i) {
        ASSERT_TRUE(walker.ComputeLines1(&d, i, i > 3));
        EXPECT_NEAR(d, kSarValues[i], 1e-9) << "bar " << i;
    }
}

TEST(Sar, AFallingStartAndTheAccelerationCap)
{
    std::vector<Ohlcv> bars;
    for (int i = 0; i < 40; ++i)
        bars.push_back({50.0 - i, 51.0 - i, 49.0 - i, 50.0 - i, 1, 1});
    CKData kd = MakeKData(bars);
    CSAR sar(&kd);
    sar.m_nInitialTrend = 0;
    double d = 0.0;
    ASSERT_TRUE(sar.ComputeLines1(&d, 3, FALSE));
    EXPECT_DOUBLE_EQ(d, 51.0) << "a falling start sits at the highest high";
    // Reference: each bar steps toward the previous low, the acceleration rising by 0.02 up to 0.2.
    double s = 51.0, a = 0.02, lowest = 46.0;
    for (int i = 4; i < 40; ++i) {
        s -= a * (s - bars[static_cast<std::size_t>(i) - 1].l);
        if (bars[static_cast<std::size_t>(i) - 1].l < lowest) {
            lowest = bars[static_cast<std::size_t>(i) - 1].l;
            a = std::min(a + 0.02, 0.2);
        }
    }
    ASSERT_TRUE(sar.ComputeLines1(&d, 39, FALSE));
    EXPECT_NEAR(d, s, 1e-9);
    EXPECT_DOUBLE_EQ(sar.m_dAccel, 0.2);
}

TEST(Sar, SignalsAndStateInAnyOrderAfterAFill)
{
    // After a fill, a bar far from the last one computed is reached again from a state the fill
    // kept on its way: its signal and running state must be those of a fresh walk to the bar.
    CKData kd = RandomBars(300, 21);
    CSAR filled(&kd);
    ASSERT_TRUE(filled.FillCache(0, -1, TRUE));
    std::vector<int> order;
    for (int i = 3; i < kd.GetSize(); ++i)
        order.push_back((i * 7919) % (kd.GetSize() - 3) + 3);
    for (int i : order) {
        SCOPED_TRACE(i);
        CSAR fresh(&kd);
        int nFresh = 0, nFilled = 0;
        const int nSignal = fresh.SignalAt(i, &nFresh);
        ASSERT_EQ(filled.SignalAt(i, &nFilled), nSignal);
        EXPECT_EQ(nFilled, nFresh);
        EXPECT_EQ(filled.m_nTrend, fresh.m_nTrend);
        EXPECT_EQ(filled.m_bReversal, fresh.m_bReversal);
        EXPECT_EQ(filled.m_dAccel, fresh.m_dAccel);
        EXPECT_EQ(filled.m_dHighest, fresh.m_dHighest);
        EXPECT_EQ(filled.m_dLowest, fresh.m_dLowest);
    }
}

// MIKE by the formula, with windows cut at bar 0.
std::vector<double> RefMike(const CKData& kd, int n, int N)
{
    auto first = [&](int k) { return std::max(0, n - k - N + 1); };
    double hh[5], ll[5], typ[4] = {};
    for (int k = 0; k < 5; ++k) {
        hh[k] = ll[k] = 0.0;
        if (n - k < 0)
            continue;
        hh[k] = -1e300;
        ll[k] = 1e300;
        for (int b = first(k); b <= n - k; ++b) {
            hh[k] = std::max(hh[k], H(kd, b));
            ll[k] = std::min(ll[k], L(kd, b));
        }
    }
    for (int k = 1; k <= 3; ++k) {
        if (n - k < 0)
            continue;
        double s = 0.0;
        for (int b = first(k); b <= n - k; ++b)
            s += (H(kd, b) + L(kd, b) + C(kd, b)) / 3.0;
        typ[k] = s / (n - k - first(k) + 1);
    }
    std::vector<double> lines(6, 0.0);
    const double w[3] = {0.5, 1.0 / 3.0, 1.0 / 6.0};
    for (int j = 0; j < 3; ++j) {
        const double Hj = hh[j] * w[0] + hh[j + 1] * w[1] + hh[j + 2] * w[2];
        const double Lj = ll[j] * w[0] + ll[j + 1] * w[1] + ll[j + 2] * w[2];
        const double T = typ[j + 1];
        lines[0] += w[j] * (2 * Hj - Lj);
        lines[1] += w[j] * (T + Hj - Lj);
        lines[2] += w[j] * (2 * T - Lj);
        lines[3] += w[j] * (2 * T - Hj);
        lines[4] += w[j] * (T - Hj + Lj);
        lines[5] += w[j] * (2 * Lj - Hj);
    }
    return lines;
}

TEST(Mike, SixLinesFromBlendedExtremes)
{
    {
        SCOPED_TRACE("a constant series gives its price on every line");
        CKData kd = MakeKData(std::vector<Ohlcv>(20, {7, 7, 7, 7, 1, 1}));
        CMIKE mike(&kd);
        double v[6] = {};
        ASSERT_TRUE(mike.ComputeLines6(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], 19, FALSE));
        for (double d : v)
            EXPECT_NEAR(d, 7.0, 1e-12);
    }
    CKData kd = RandomBars(40, 8);
    CMIKE mike(&kd);
    double v[6] = {};
    EXPECT_FALSE(mike.ComputeLines6(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], 10, FALSE));
    for (int i : {11, 13, 39}) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(mike.ComputeLines6(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], i, FALSE));
        const std::vector<double> ref = RefMike(kd, i, 12);
        for (int k = 0; k < 6; ++k)
            EXPECT_NEAR(v[k], ref[static_cast<std::size_t>(k)], 1e-9) << "line " << k + 1;
    }
    mike.m_nPeriod = 1;
    mike.ReleaseCache();
    ASSERT_TRUE(mike.ComputeLines6(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], 1, FALSE));
    const std::vector<double> ref = RefMike(kd, 1, 1);
    EXPECT_NEAR(v[0], ref[0], 1e-9) << "windows before bar 0 count as empty";
}

TEST(Mike, AWalkGivesTheFormulaAtEveryBar)
{
    // Short periods reach the windows cut at bar 0 on the lags a walk carries from bar to bar.
    CKData kd = RandomBars(150, 12);
    for (int N : {1, 2, 5, 12}) {
        SCOPED_TRACE(N);
        CMIKE mike(&kd);
        mike.m_nPeriod = N;
        for (int i = N - 1; i < kd.GetSize(); ++i) {
            double v[6] = {};
            ASSERT_TRUE(mike.ComputeLines6(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], i, i > N - 1)) << "bar " << i;
            const std::vector<double> ref = RefMike(kd, i, N);
            for (int k = 0; k < 6; ++k)
                ASSERT_NEAR(v[k], ref[static_cast<std::size_t>(k)], 1e-9) << "bar " << i << " line " << k + 1;
        }
    }
}

TEST(Mike, ExtremesPassOverAHighAndLowThatAreNotNumbers)
{
    // The bars without numbers enter and leave the windows at different places in their blocks
    // of N bars; every window keeps a number.
    CKData kd = RandomBars(90, 5);
    for (int b : {20, 22, 47})
        kd.ElementAt(b).m_fHigh = kd.ElementAt(b).m_fLow = std::numeric_limits<float>::quiet_NaN();
    for (int N : {2, 3, 4, 12}) {
        SCOPED_TRACE(N);
        CMIKE walked(&kd), filled(&kd);
        walked.m_nPeriod = filled.m_nPeriod = N;
        ASSERT_TRUE(filled.FillCache(30, -1, FALSE));
        ASSERT_TRUE(filled.FillCache(0, -1, FALSE));
        for (int i = N - 1; i < kd.GetSize(); ++i) {
            double w[6] = {}, f[6] = {};
            const BOOL bWalked = walked.ComputeLines6(&w[0], &w[1], &w[2], &w[3], &w[4], &w[5], i, i > N - 1);
            const BOOL bFilled = filled.ComputeLines6(&f[0], &f[1], &f[2], &f[3], &f[4], &f[5], i, FALSE);
            const std::vector<double> ref = RefMike(kd, i, N);
            const bool bRef = std::all_of(ref.begin(), ref.end(), [](double d) { return std::isfinite(d); });
            ASSERT_EQ(bool(bWalked), bRef) << "bar " << i;
            ASSERT_EQ(bool(bFilled), bRef) << "bar " << i;
            for (int k = 0; k < 6 && bRef; ++k) {
                ASSERT_NEAR(w[k], ref[static_cast<std::size_t>(k)], 1e-9) << "walk, bar " << i << " line " << k + 1;
                ASSERT_NEAR(f[k], ref[static_cast<std::size_t>(k)], 1e-9) << "fill, bar " << i << " line " << k + 1;
            }
        }
    }
}

// Over one bar (period 1) a high that is not a number leaves the windows of that bar with no
// high at all: the five bars whose windows of highs take it in have no value, walked, filled or
// cold, instead of lines at the edge of the doubles that would flatten the price scale. (A longer
// period passes over it, and the typical prices already leave the bars after it without value.)
TEST(Mike, AWindowWithoutAnyHighHasNoValue)
{
    constexpr int N = 1;
    CKData kd = RandomBars(60, 9);
    kd.ElementAt(20).m_fHigh = std::numeric_limits<float>::quiet_NaN();
    CMIKE walked(&kd), filled(&kd);
    walked.m_nPeriod = filled.m_nPeriod = N;
    ASSERT_TRUE(filled.FillCache(0, -1, FALSE));
    for (int i = N - 1; i < kd.GetSize(); ++i) {
        // The extremes of lags 0 to 4 take in bar 20 at bars 20 to 24.
        const bool bNone = i >= 20 && i <= 24;
        double w[6] = {}, f[6] = {}, c[6] = {};
        CMIKE cold(&kd);
        cold.m_nPeriod = N;
        EXPECT_EQ(bool(walked.ComputeLines6(&w[0], &w[1], &w[2], &w[3], &w[4], &w[5], i, i > N - 1)), !bNone) << i;
        EXPECT_EQ(bool(filled.ComputeLines6(&f[0], &f[1], &f[2], &f[3], &f[4], &f[5], i, FALSE)), !bNone) << i;
        EXPECT_EQ(bool(cold.ComputeLines6(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5], i, FALSE)), !bNone) << i;
    }
    double dMin = 0.0, dMax = 0.0;
    ASSERT_TRUE(filled.GetValueRange(0, kd.GetSize() - 1, &dMin, &dMax));
    EXPECT_LT(dMax, 1e6);
    EXPECT_GT(dMin, -1e6);
}

TEST(MainChartParameters, InvalidParametersBecomeTheDefaults)
{
    CKData kd = RandomBars(40);
    double d[6] = {};
    CBBI bbi(&kd);
    bbi.m_nPeriod4 = 2000;
    EXPECT_TRUE(bbi.ComputeLines1(&d[0], 30, FALSE));
    EXPECT_EQ(bbi.m_nPeriod4, 24);
    CBOLL boll(&kd);
    boll.m_dLowerFactor = 0.0;
    EXPECT_TRUE(boll.ComputeLines3(&d[0], &d[1], &d[2], 30, FALSE));
    EXPECT_EQ(boll.m_dLowerFactor, 2.0);
    CSAR sar(&kd);
    sar.m_nInitialTrend = -1;
    sar.m_dAccelMax = -0.5;
    EXPECT_TRUE(sar.ComputeLines1(&d[0], 30, FALSE));
    EXPECT_EQ(sar.m_nInitialTrend, 1);
    EXPECT_EQ(sar.m_dAccelMax, 0.2);
    CMIKE mike(&kd);
    mike.m_nPeriod = 0;
    EXPECT_TRUE(mike.ComputeLines6(&d[0], &d[1], &d[2], &d[3], &d[4], &d[5], 30, FALSE));
    EXPECT_EQ(mike.m_nPeriod, 12);
}

} // namespace
