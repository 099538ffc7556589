// KDJ, KD, R, RSI, DMI, BRAR and CR.
#include "indicators/StochasticTechs.h"
#include "indicators/TechMath.h"
#include "tests/support/TechBars.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using namespace techtest;

// The search starts from the first bar's own high, so the range must hold at least one bar. A NaN
// there would stay to the end, since comparing with it is false, which is why the range test with
// NaN bars below checks against tech::HighestHigh instead.
double Highest(const CKData& kd, int first, int last)
{
    double d = H(kd, first);
    for (int i = first; i <= last; ++i)
        d = std::max(d, H(kd, i));
    return d;
}

double Lowest(const CKData& kd, int first, int last)
{
    // Seeded from the first bar like Highest, so an all-positive price range is not pulled down by
    // a start value of zero.
    double d = L(kd, first);
    for (int i = first; i <= last; ++i)
        d = std::min(d, L(kd, i));
    return d;
}

struct Kdj {
    double k, d;
};

// K and D from 50 at bar 0, one third of the way to the raw stochastic value per bar.
std::vector<Kdj> RefKdj(const CKData& kd, int N = 9)
{
    std::vector<Kdj> out;
    double k = 50.0, d = 50.0;
    for (int i = 0; i < kd.GetSize(); ++i) {
        // Until N bars exist K and D stay at 50. With N = 9 the first smoothing step falls on bar
        // 8.
        if (i + 1 >= N) {
            const double hh = Highest(kd, i - N + 1, i), ll = Lowest(kd, i - N + 1, i);
            // A window without range would divide by zero, so it counts as 100.
            const double rsv = hh - ll < 0.0001 ? 100.0 : (C(kd, i) - ll) * 100.0 / (hh - ll);
            k = 2.0 / 3.0 * k + rsv / 3.0;
            // D is smoothed from the K just computed, so the order of these two lines matters.
            // From 50 and 50 with a raw value of 100, K becomes 66.67 and D then 33.33 + 22.22 =
            // 55.56.
            d = 2.0 / 3.0 * d + k / 3.0;
        }
        // The warm-up bars are stored too, so that an index into the result is the bar number.
        out.push_back({k, d});
    }
    return out;
}

TEST(Kdj, SmoothedStochasticFrom50)
{
    CKData kd = RandomBars(200, 6);
    const std::vector<Kdj> ref = RefKdj(kd);
    CKDJ kdj(&kd);
    double k = 0.0, d = 0.0, j = 0.0;
    // Bar 7 closes a window of only 8 bars, one short of the default 9.
    EXPECT_FALSE(kdj.ComputeLines3(&k, &d, &j, 7, FALSE));
    for (int i = 8; i < 200; ++i) {
        // A new object for each bar makes sure nothing is carried over from the bar before, so
        // this loop measures the cold start alone.
        CKDJ cold(&kd);
        ASSERT_TRUE(cold.ComputeLines3(&k, &d, &j, i, FALSE));
        // Up to bar 17 the warm-up reaches bar 0. Later a cold start leaves K less than a
        // thousandth of its start distance from 50 (0.05 at most); D, smoothed from K, carries
        // K's start error through a second smoothing as well: (1 + 18 / 2) * (2/3)^18 * 50.
        const bool bWhole = i <= 17;
        // The cold start smooths over 18 bars, the first count at which (2/3)^k drops below 0.001.
        // K's error is then at most 50 * 0.00068 = 0.034 and D's ten times that, 0.34, just inside
        // the two tolerances.
        EXPECT_NEAR(k, ref[static_cast<std::size_t>(i)].k, bWhole ? 1e-9 : 0.05) << "bar " << i;
        EXPECT_NEAR(d, ref[static_cast<std::size_t>(i)].d, bWhole ? 1e-9 : 0.35) << "bar " << i;
        // J is checked against the K and D just returned, not the reference, so the start error
        // cancels out and the tight tolerance holds at every bar.
        EXPECT_NEAR(j, 3 * k - 2 * d, 1e-9);
    }
    // Walking up with bUseLast follows the reference exactly.
    for (int i = 8; i < 200; ++i) {
        // The first call of the walk passes bUseLast as false to set the state up, and each later
        // one continues from the bar before. The bars must therefore be asked in rising order
        // without gaps.
        ASSERT_TRUE(kdj.ComputeLines3(&k, &d, &j, i, i > 8));
        EXPECT_NEAR(k, ref[static_cast<std::size_t>(i)].k, 1e-9) << "bar " << i;
    }
    CKDJ mode2(&kd);
    // Mode 2 swaps the weights of the two lines, giving 3D - 2K in place of 3K - 2D.
    mode2.m_nJMode = 2;
    ASSERT_TRUE(mode2.ComputeLines3(&k, &d, &j, 50, FALSE));
    EXPECT_NEAR(j, 3 * d - 2 * k, 1e-9);
}

TEST(Kdj, AFlatWindowCountsAsTheTop)
{
    // Open, high, low and close are all 10, so highest high and lowest low are equal in every
    // window.
    CKData kd = MakeKData(std::vector<Ohlcv>(12, {10, 10, 10, 10, 1, 1}));
    CKDJ kdj(&kd);
    double k = 0.0, d = 0.0, j = 0.0;
    ASSERT_TRUE(kdj.ComputeLines3(&k, &d, &j, 8, FALSE));
    // Bar 8 is the first whole window, so one step from 50 with a raw value of 100 is the full
    // history: K is 66.67 and D 55.56.
    EXPECT_NEAR(k, 50.0 * 2 / 3 + 100.0 / 3, 1e-12);
    EXPECT_NEAR(d, 50.0 * 2 / 3 + k / 3, 1e-12);
    CR r(&kd);
    // With a period of 5, bar 4 is the first that can be computed. R also answers 100 for a window
    // without range.
    r.m_nPeriod = 5;
    double dR = 0.0;
    ASSERT_TRUE(r.ComputeLines1(&dR, 4, FALSE));
    EXPECT_EQ(dR, 100.0);
}

TEST(Kd, TheFirstTwoLinesOfKdj)
{
    // Both indicators are asked cold at every bar, so they share the same warm-up and must agree
    // to within rounding, even where they differ from a walk from bar 0.
    CKData kd = RandomBars(80, 12);
    CKDJ kdj(&kd);
    CKD kdOnly(&kd);
    for (int i = 8; i < 80; ++i) {
        double k1 = 0, d1 = 0, j = 0, k2 = 0, d2 = 0;
        ASSERT_TRUE(kdj.ComputeLines3(&k1, &d1, &j, i, FALSE));
        ASSERT_TRUE(kdOnly.ComputeLines2(&k2, &d2, i, FALSE));
        EXPECT_DOUBLE_EQ(k1, k2);
        EXPECT_DOUBLE_EQ(d1, d2);
    }
}

// 60 bars moving steadily by dStep, then a bar moving back by dBack.
CKData TrendThenTurn(double dStep, double dBack)
{
    // The trend fills bars 0 to 59 and the turn is bar 60, the bar the signal test asks about. The
    // last step is added to the last close, so -0.5 after a fall of 0.5 per bar simply continues
    // the trend.
    std::vector<double> closes;
    for (int i = 0; i < 60; ++i)
        closes.push_back(50.0 + dStep * i);
    closes.push_back(closes.back() + dBack);
    return FromCloses(closes);
}

TEST(Kdj, CrossesInTheOuterZones)
{
    const struct {
        const char* szName;
        double dStep, dBack;
        int nSignal, nReason;
    } cases[] = {
        {"an upturn after a fall", -0.5, 0.6, 10, REASON_GOLDEN_CROSS},
        {"a downturn after a rise", 0.5, -0.6, -10, REASON_DEAD_CROSS},
        {"no turn", -0.5, -0.5, 0, REASON_NONE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        CKData kd = TrendThenTurn(c.dStep, c.dBack);
        // The reference lines prove the premise of each case first: K crosses D on bar 60 and the
        // lines lie in the outer zone. If a premise fails, the ASSERT stops the test before a
        // signal is blamed for unsuitable bars.
        const std::vector<Kdj> ref = RefKdj(kd);
        const Kdj now = ref[60], before = ref[59];
        if (c.nSignal > 0) {
            ASSERT_LT(now.k, 25.0);
            ASSERT_LT(now.d, 25.0);
            ASSERT_LE(before.k, before.d);
            ASSERT_GT(now.k, now.d);
        } else if (c.nSignal < 0) {
            ASSERT_GT(now.d, 75.0);
            ASSERT_GE(before.k, before.d);
            ASSERT_LT(now.k, now.d);
        }
        CKDJ kdj(&kd);
        CKD kdOnly(&kd);
        int nReason = 0;
        // CKD must give the same signal and reason as CKDJ, since the crossing concerns K and D
        // alone and not J.
        EXPECT_EQ(kdj.SignalAt(60, &nReason), c.nSignal);
        EXPECT_EQ(nReason, c.nReason);
        EXPECT_EQ(kdOnly.SignalAt(60, &nReason), c.nSignal);
        EXPECT_EQ(nReason, c.nReason);
    }
    // Without bars there is nothing to compute even at index 0, and the answer must be no signal.
    CKData none;
    CKDJ unbound(&none);
    int nReason = 0;
    EXPECT_EQ(unbound.SignalAt(0, &nReason), 0);
}

TEST(WilliamsR, WhereTheCloseLiesBelowTheHigh)
{
    CKData kd = RandomBars(60, 13);
    CR r(&kd);
    double d = 0.0;
    // The default period is 20, so bar 19 is the first with a whole window.
    EXPECT_FALSE(r.ComputeLines1(&d, 18, FALSE));
    for (int i : {19, 40, 59}) {
        ASSERT_TRUE(r.ComputeLines1(&d, i, FALSE));
        const double hh = Highest(kd, i - 19, i), ll = Lowest(kd, i - 19, i);
        // A close at the highest high gives 0 and one at the lowest low gives 100, the reverse of
        // the raw stochastic value in RefKdj.
        EXPECT_NEAR(d, (hh - C(kd, i)) * 100.0 / (hh - ll), 1e-9);
    }
}

// The range window an upward walk of KDJ, KD and R moves must give the scan's highest high and
// lowest low at every bar, whatever the window's length, also where highs or lows are not numbers
// (passed over, a window of them alone giving the scan's empty extremes), after a jump and when the
// same bar is asked again.
TEST(StochasticRange, TheWalkGivesTheScanOfEveryWindow)
{
    CKData kd = RandomBars(400, 21);
    const float fNan = std::numeric_limits<float>::quiet_NaN();
    // Three such bars in a row fill whole windows of length 1, 2 and 3, but only part of the
    // longer ones. Bar 200 alone does so just for length 1.
    for (int i : {30, 31, 32, 200})
        kd[i].m_fHigh = kd[i].m_fLow = fNan;
    // One bar lacks only its high and the next only its low, so a window that dropped the whole
    // bar when one side is NaN would miss the valid other side.
    kd[120].m_fHigh = fNan;
    kd[121].m_fLow = fNan;
    const kdata_t* pBars = kd.GetData();
    for (int n : {1, 2, 3, 9, 20, 64}) {
        // One window object serves the whole walk of a given length, because the state it carries
        // from bar to bar is what is being tested.
        CBarRangeWindow range;
        // Upward from the first whole window, then from a bar after a jump, then one bar asked twice.
        std::vector<int> walk;
        for (int i = n - 1; i < 250; ++i)
            walk.push_back(i);
        // The jump goes from bar 249 to 300. Windows of up to 20 bars share nothing across it,
        // while those of 64 bars still overlap: 186 to 249 and 237 to 300.
        for (int i = 300; i < 400; ++i)
            walk.push_back(i);
        walk.push_back(399);
        for (int i : walk) {
            double dHigh = 0.0, dLow = 0.0;
            range.At(pBars, i, n, dHigh, dLow);
            // Exact equality is right because an extreme is picked from the bars and not
            // calculated. It also requires a number for an all-NaN window, since NaN does not
            // equal itself.
            EXPECT_EQ(dHigh, tech::HighestHigh(pBars, i - n + 1, i)) << "n " << n << " bar " << i;
            EXPECT_EQ(dLow, tech::LowestLow(pBars, i - n + 1, i)) << "n " << n << " bar " << i;
        }
    }
}

// RSI of period N at bar i by the same rule: averages seeded with the first change walked
// from the warm-up start.
bool RefRsi(const CKData& kd, int i, int N, double& dRsi)
{
    // N changes need N + 1 bars, so bar N is the first that qualifies.
    if (N < 1 || i < N)
        return false;
    int k = 1;
    // Finds the smallest k at which the weight left to the seed falls below a thousandth. For N =
    // 6 that is 38, so the walk starts 37 bars back; for 12 it is 80 and for 24 it is 163.
    while (std::pow(double(N - 1) / N, k) >= 0.001)
        ++k;
    const int s = std::max(0, i - (k - 1));
    double u = 0, z = 0;
    for (int b = s + 1; b <= i; ++b) {
        const double delta = C(kd, b) - C(kd, b - 1);
        const double up = std::max(delta, 0.0), all = std::fabs(delta);
        // The first change is taken as the average itself; later ones enter with weight 1/N. With
        // N = 6, a change of +1 and then -1 gives u = 5/6 and z = 1, so the RSI is 83.3.
        u = b == s + 1 ? up : (up + (N - 1) * u) / N;
        z = b == s + 1 ? all : (all + (N - 1) * z) / N;
    }
    // Prices that did not move leave z at 0, and the ratio would have no meaning. Period 1 ends
    // here as well, because its walk starts at the bar itself and covers no change.
    if (std::fabs(z) < 0.0001)
        return false;
    dRsi = 100.0 * u / z;
    return true;
}

TEST(Rsi, RelativeStrengthOfEachPeriod)
{
    CKData kd = RandomBars(300, 14);
    CRSI rsi(&kd);
    double d = 0.0, dRef = 0.0;
    EXPECT_FALSE(rsi.ComputeForPeriod(&d, 5, 6, FALSE));
    for (int nPeriod : {6, 12, 24}) {
        // For period 6, bar 37 is the last whose warm-up starts at bar 0 and bar 38 the first that
        // leaves a bar out. At bar 170 the warm-up of all three periods starts after bar 0.
        for (int i : {nPeriod, 37, 38, 170, 299}) {
            SCOPED_TRACE(i);
            ASSERT_TRUE(RefRsi(kd, i, nPeriod, dRef));
            ASSERT_TRUE(rsi.ComputeForPeriod(&d, i, nPeriod, FALSE));
            EXPECT_NEAR(d, dRef, 1e-9);
        }
    }
    for (int i = 1; i < 50; ++i)
        EXPECT_FALSE(rsi.ComputeForPeriod(&d, i, 1, FALSE)) << "period 1 has no change to average";
    CKData flat = FromCloses(std::vector<double>(30, 10.0));
    CRSI none(&flat);
    EXPECT_FALSE(none.ComputeForPeriod(&d, 29, 6, FALSE)) << "no change at all";
}

// 200 bars falling by 1, then one bar up by dUp.
CKData FallThenUp(double dUp)
{
    // Closes run from 300 down to 101 at bar 199, and bar 200 is the one under test.
    std::vector<double> closes;
    for (int i = 0; i < 200; ++i)
        closes.push_back(300.0 - i);
    closes.push_back(closes.back() + dUp);
    return FromCloses(closes);
}

TEST(Rsi, LowZoneAndUpwardCrosses)
{
    double d6 = 0.0, d12 = 0.0;
    {
        SCOPED_TRACE("a long fall is a low zone whatever the lines do");
        CKData kd = FallThenUp(-1.0);
        CRSI rsi(&kd);
        int nReason = 0;
        EXPECT_EQ(rsi.SignalAt(200, &nReason), 10);
        EXPECT_EQ(nReason, REASON_LOW_ZONE);
    }
    CKData kd = FallThenUp(2.2); // RSI6 about 30, RSI12 about 17
    // Before the last bar the average rise is 0 and the average move 1. A rise of 2.2 then gives
    // 2.2 / (2.2 + 5) = 30.6 % for period 6 and 2.2 / (2.2 + 11) = 16.7 % for period 12, so the
    // lines part from a common 0 with the shorter on top.
    ASSERT_TRUE(RefRsi(kd, 200, 6, d6));
    ASSERT_TRUE(RefRsi(kd, 200, 12, d12));
    ASSERT_GT(d6, 20.0);
    ASSERT_LT(d6, 40.0);
    {
        SCOPED_TRACE("below 40 with the short line crossing the longer ones");
        CRSI rsi(&kd);
        int nReason = 0;
        EXPECT_EQ(rsi.SignalAt(200, &nReason), 15);
        EXPECT_EQ(nReason, REASON_GOLDEN_CROSS);
    }
    {
        SCOPED_TRACE("below 40 without a cross");
        CRSI rsi(&kd);
        // With a single period left there is no longer line to cross. The same bars now give 0,
        // which shows that the 15 above came from the cross.
        rsi.m_adwPeriods.SetSize(1);
        int nReason = 0;
        EXPECT_EQ(rsi.SignalAt(200, &nReason), 0);
        EXPECT_EQ(nReason, REASON_NONE);
    }
}

// +DI, -DI, ADX and ADXR by the rules of the indicator, for a check of the whole chain.
std::vector<double> RefDmi(const CKData& kd, int n, int N = 14, int M = 6)
{
    // First bar of a warm-up for smoothing with weight 2/(P+1), again until the seed's weight is
    // below a thousandth: 48 bars back for P = 14, 20 for P = 6. It stops at bar 1 because the raw
    // values read the bar before.
    auto start = [](int e, int P) {
        int k = 1;
        while (std::pow(double(P - 1) / (P + 1), k) >= 0.001)
            ++k;
        return std::max(1, e - (k - 1));
    };
    auto smoothed = [&](int e, double& tr, double& pdm, double& mdm) {
        const int s = start(e, N);
        auto raw = [&](int b, double& t, double& up, double& down) {
            t = std::max({std::fabs(H(kd, b) - C(kd, b - 1)), H(kd, b) - L(kd, b), std::fabs(C(kd, b - 1) - L(kd, b))});
            up = H(kd, b) - H(kd, b - 1);
            down = L(kd, b - 1) - L(kd, b);
        };
        double t, up, down;
        raw(s, t, up, down);
        // The seed uses the raw moves, which may be negative, before the choice of direction below
        // is applied.
        tr = 2 * t / (N + 1);
        pdm = 2 * up / (N + 1);
        mdm = 2 * down / (N + 1);
        // The loop begins at s again, so the seed bar is also smoothed in. With a true range of
        // 1.5 and N = 14 the seed is 0.2, and the first pass makes it (3 + 13 * 0.2) / 15 = 0.373.
        for (int b = s; b <= e; ++b) {
            raw(b, t, up, down);
            // Only the larger of the two moves counts, and only if positive; equal moves count for
            // neither side.
            const double p = up > 0 && up > down ? up : 0, m = down > 0 && down > up ? down : 0;
            tr = (2 * t + (N - 1) * tr) / (N + 1);
            pdm = (2 * p + (N - 1) * pdm) / (N + 1);
            mdm = (2 * m + (N - 1) * mdm) / (N + 1);
        }
    };
    double tr, pdm, mdm, adx = 0, adxr = 0;
    bool any = false;
    for (int j = start(n, M); j <= n; ++j) {
        smoothed(j, tr, pdm, mdm);
        // A bar without range or direction is skipped and leaves ADX and ADXR as they were. The
        // seeding waits for the first usable bar.
        if (std::fabs(tr) < 0.0001)
            continue;
        const double pdi = pdm * 100 / tr, mdi = mdm * 100 / tr;
        if (std::fabs(pdi + mdi) < 0.0001)
            continue;
        const double dx = 100 * std::fabs(pdi - mdi) / (pdi + mdi);
        // Both averages are seeded and then smoothed with the same bar. For dx = 50 and M = 6, ADX
        // is seeded with 14.3 and becomes 24.5; ADXR is seeded with 7.0 and becomes 12.0.
        if (!any) {
            adx = 2 * dx / (M + 1);
            adxr = 2 * ((2 * dx + (M - 1) * adx) / (M + 1)) / (M + 1);
        }
        adx = (2 * dx + (M - 1) * adx) / (M + 1);
        adxr = (2 * adx + (M - 1) * adxr) / (M + 1);
        any = true;
    }
    smoothed(n, tr, pdm, mdm);
    // The division is unguarded, so the bar asked for must have a true range above zero, as the
    // random bars have.
    return {pdm * 100 / tr, mdm * 100 / tr, adx, adxr};
}

TEST(Dmi, DirectionalLinesAndTheirAverage)
{
    CKData kd = RandomBars(200, 15);
    CDMI dmi(&kd);
    double v[4] = {};
    EXPECT_FALSE(dmi.ComputeLines4(&v[0], &v[1], &v[2], &v[3], 13, FALSE));
    for (int i : {14, 30, 60, 199}) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(dmi.ComputeLines4(&v[0], &v[1], &v[2], &v[3], i, FALSE));
        const std::vector<double> ref = RefDmi(kd, i);
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(v[k], ref[static_cast<std::size_t>(k)], 1e-9) << "line " << k + 1;
    }
}

TEST(Dmi, BarsWithoutRangeHaveNoDirection)
{
    // Flat bars: the true range is 0 and the lines would be 0/0.
    CKData kd = MakeKData(std::vector<Ohlcv>(60, {10, 10, 10, 10, 1000, 10000}));
    CDMI dmi(&kd);
    double v[4] = {};
    for (int i = 14; i < 60; ++i)
        EXPECT_FALSE(dmi.ComputeLines4(&v[0], &v[1], &v[2], &v[3], i, FALSE)) << "bar " << i;
    double dMin = 0.0, dMax = 0.0;
    // The call reports that no line has a value, yet still writes an upper bound of 0.05 over the
    // 0.0 set here.
    EXPECT_FALSE(dmi.GetValueRange(0, 59, &dMin, &dMax));
    EXPECT_EQ(dMax, 0.05);
}

struct BrarCase {
    const char* szName;
    std::vector<Ohlcv> bars; // with a period of 1: AR and BR of the last two bars
    int nSignal, nReason;
};

TEST(Brar, DecisionTable)
{
    // AR is (high - open) / (open - low) and BR measures high and low from the previous close. In
    // the golden cross AR goes from 20 to 45 while BR goes from 25 to 30; in the dead cross AR
    // falls from 300 to 190 and BR from 260 to 250.
    const BrarCase cases[] = {
        {"AR 45 without a cross",
         {{10, 10.3, 9, 9.5, 1, 1}, {10, 10.3, 9, 9.5, 1, 1}, {10, 10.45, 9, 10, 1, 1}},
         10,
         REASON_LOW_ZONE},
        {"AR 45 crossing above BR",
         {{10, 10.2, 9.5, 9.96, 1, 1}, {10, 10.2, 9, 10.115, 1, 1}, {10, 10.45, 9, 10, 1, 1}},
         15,
         REASON_GOLDEN_CROSS},
        {"AR 190 crossing below BR 250",
         {{10, 11, 9, 10.111, 1, 1}, {10, 13, 9, 9.8286, 1, 1}, {10, 11.9, 9, 10, 1, 1}},
         -15,
         REASON_DEAD_CROSS},
        {"AR 210 without a cross",
         {{10, 12.1, 9, 10.55, 1, 1}, {10, 12.1, 9, 10.55, 1, 1}, {10, 12.1, 9, 10, 1, 1}},
         -10,
         REASON_HIGH_ZONE},
        {"AR 100", {{10, 11, 9, 10, 1, 1}, {10, 11, 9, 10, 1, 1}, {10, 11, 9, 10, 1, 1}}, 0, REASON_NONE},
    };
    for (const BrarCase& c : cases) {
        SCOPED_TRACE(c.szName);
        CKData kd = MakeKData(c.bars);
        CARBR brar(&kd);
        // A period of 1 makes each line depend on one bar and the close before it. Three bars are
        // then enough: the first lends its close, the other two show the lines before and after.
        brar.m_nPeriod = 1;
        int nReason = 0;
        EXPECT_EQ(brar.SignalAt(2, &nReason), c.nSignal);
        EXPECT_EQ(nReason, c.nReason);
    }
}

TEST(Brar, SumsOverThePeriod)
{
    CKData kd = RandomBars(60, 16);
    CARBR brar(&kd);
    double ar = 0.0, br = 0.0;
    // The default period is 26, but BR also needs the close before the window, so bar 26 is the
    // first with a value.
    EXPECT_FALSE(brar.ComputeLines2(&ar, &br, 25, FALSE));
    ASSERT_TRUE(brar.ComputeLines2(&ar, &br, 40, FALSE));
    double up = 0, down = 0, strong = 0, weak = 0;
    for (int b = 15; b <= 40; ++b) {
        up += H(kd, b) - O(kd, b);
        down += O(kd, b) - L(kd, b);
        // The previous close may lie outside the bar's range after a gap, so these differences are
        // cut at zero. The open lies within its own bar, so AR needs no such cut.
        strong += std::max(H(kd, b) - C(kd, b - 1), 0.0);
        weak += std::max(C(kd, b - 1) - L(kd, b), 0.0);
    }
    EXPECT_NEAR(ar, up * 100 / down, 1e-9);
    EXPECT_NEAR(br, strong * 100 / weak, 1e-9);
    CKData flat = MakeKData(std::vector<Ohlcv>(30, {10, 10, 10, 10, 1, 1}));
    CARBR none(&flat);
    EXPECT_FALSE(none.ComputeLines2(&ar, &br, 29, FALSE)) << "no move below the open";
}

TEST(Cr, RatioToThePreviousMiddleAndItsMeans)
{
    CKData kd = RandomBars(150, 17);
    // Rebuilds one value from the bars alone. It reads bar i - 26, so i must be at least 26.
    auto cr = [&](int i) {
        double up = 0, down = 0;
        for (int b = i - 25; b <= i; ++b) {
            const double mid = (L(kd, b - 1) + H(kd, b - 1) + O(kd, b - 1) + C(kd, b - 1)) / 4;
            up += std::max(H(kd, b) - mid, 0.0);
            down += std::max(mid - L(kd, b), 0.0);
        }
        return up * 100 / down;
    };
    CCR ccr(&kd);
    double v[5] = {};
    EXPECT_FALSE(ccr.ComputeLines1(&v[0], 25, FALSE));
    ASSERT_TRUE(ccr.ComputeLines1(&v[0], 26, FALSE));
    EXPECT_NEAR(v[0], cr(26), 1e-9);
    // The five lines start together at bar 88, which is 26 + 62. The longest mean there covers
    // bars 27 to 88.
    EXPECT_FALSE(ccr.ComputeLines5(&v[0], &v[1], &v[2], &v[3], &v[4], 87, FALSE));
    for (int i : {88, 149}) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(ccr.ComputeLines5(&v[0], &v[1], &v[2], &v[3], &v[4], i, FALSE));
        EXPECT_NEAR(v[0], cr(i), 1e-9);
        const int periods[4] = {10, 20, 40, 62};
        for (int k = 0; k < 4; ++k) {
            double mean = 0;
            for (int b = i; b > i - periods[k]; --b)
                mean += cr(b);
            // The means include the bar itself and weigh each value equally.
            EXPECT_NEAR(v[k + 1], mean / periods[k], 1e-9) << "mean of " << periods[k];
        }
    }
}

TEST(Cr, Zones)
{
    const struct {
        const char* szName;
        Ohlcv bar;
        int nSignal, nReason;
    } cases[] = {
        {"far below the middle", {10, 10.2, 7, 8, 1, 1}, 10, REASON_LOW_ZONE},
        {"far above the middle", {10, 13, 9.8, 12, 1, 1}, -10, REASON_HIGH_ZONE},
        {"around the middle", {10, 10.5, 9.5, 10, 1, 1}, 0, REASON_NONE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        // The first bar's middle is 10, and with a period of 1 only the second bar counts. The
        // three cases give 0.2 / 3 = 7 %, 3 / 0.2 = 1500 % and 0.5 / 0.5 = 100 %.
        CKData kd = MakeKData({{10, 10.5, 9.5, 10, 1, 1}, c.bar});
        CCR ccr(&kd);
        ccr.m_nPeriod = 1;
        int nReason = 0;
        EXPECT_EQ(ccr.SignalAt(1, &nReason), c.nSignal);
        EXPECT_EQ(nReason, c.nReason);
    }
}

TEST(StochasticParameters, InvalidParametersBecomeTheDefaults)
{
    CKData kd = RandomBars(120);
    double v[5] = {};
    CKDJ kdj(&kd);
    // Each case spoils one parameter and then computes. The call must succeed, and the member
    // itself must afterwards hold the default, so the correction is visible to whoever reads the
    // object.
    kdj.m_nJMode = 0;
    EXPECT_TRUE(kdj.ComputeLines3(&v[0], &v[1], &v[2], 50, FALSE));
    EXPECT_EQ(kdj.m_nJMode, 1);
    CKD kdOnly(&kd);
    kdOnly.m_nKSmooth = 1025;
    EXPECT_TRUE(kdOnly.ComputeLines2(&v[0], &v[1], 50, FALSE));
    EXPECT_EQ(kdOnly.m_nKSmooth, 3);
    CRSI rsi(&kd);
    // An emptied list of periods is refilled with its three defaults, even though the period to
    // compute is passed in separately.
    rsi.m_adwPeriods.RemoveAll();
    EXPECT_TRUE(rsi.ComputeForPeriod(&v[0], 50, 6, FALSE));
    EXPECT_EQ(rsi.m_adwPeriods.GetSize(), 3);
    CDMI dmi(&kd);
    dmi.m_nADXPeriod = 0;
    EXPECT_TRUE(dmi.ComputeLines4(&v[0], &v[1], &v[2], &v[3], 50, FALSE));
    EXPECT_EQ(dmi.m_nADXPeriod, 6);
    CARBR brar(&kd);
    brar.m_nStrongBuyIntensity = 99;
    EXPECT_TRUE(brar.ComputeLines2(&v[0], &v[1], 50, FALSE));
    EXPECT_EQ(brar.m_nStrongBuyIntensity, 15);
    CCR ccr(&kd);
    ccr.m_nMAPeriod4 = -62;
    EXPECT_TRUE(ccr.ComputeLines5(&v[0], &v[1], &v[2], &v[3], &v[4], 100, FALSE));
    EXPECT_EQ(ccr.m_nMAPeriod4, 62);
}

} // namespace
