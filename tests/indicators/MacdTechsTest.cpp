// MACD, VMACD, PSY, DMA and TRIX.
#include "indicators/MacdTechs.h"
#include "tests/support/TechBars.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace techtest;

// Checks the MACD, volume MACD, PSY, DMA and TRIX indicators against small reference versions
// written out here in their plainest form. Bars are built first, the closes or volumes are pulled
// into a vector, the reference recomputes a value from a chosen start bar, and the indicator's
// answer is compared within a tolerance. Cold calls (last argument FALSE) must stand on their own,
// while walked calls continue from the values the caller hands back. Cached results belong to the
// bars they came from, so tests that give an indicator other bars set m_pKData first and then call
// ReleaseCache before asking again.
struct MacdValues {
    double dShort, dLong, dDif, dDea;
};

// MACD of x seeded at bar nFrom (both averages at x(nFrom), DEA 0), walked up to nTo.
MacdValues RefMacd(const std::vector<double>& x, int nFrom, int nTo, int S = 12, int L = 26, int G = 9)
{
    // The seed bar itself therefore has DIF 0 and DEA 0, and the loop starts one bar later. With
    // nFrom equal to nTo the seed is the result.
    MacdValues m = {x[static_cast<std::size_t>(nFrom)], x[static_cast<std::size_t>(nFrom)], 0.0, 0.0};
    for (int i = nFrom + 1; i <= nTo; ++i) {
        // The order matters: both averages move to bar i first, DIF is taken from the moved
        // averages, and DEA then steps towards this new DIF. With the default periods the step
        // weights are 2/13, 2/27 and 2/10.
        const double xi = x[static_cast<std::size_t>(i)];
        m.dShort += 2.0 / (S + 1) * (xi - m.dShort);
        m.dLong += 2.0 / (L + 1) * (xi - m.dLong);
        m.dDif = m.dShort - m.dLong;
        m.dDea += 2.0 / (G + 1) * (m.dDif - m.dDea);
    }
    return m;
}

std::vector<double> Closes(const CKData& kd)
{
    std::vector<double> x;
    for (int i = 0; i < kd.GetSize(); ++i)
        x.push_back(C(kd, i));
    return x;
}

std::vector<double> Volumes(const CKData& kd)
{
    std::vector<double> x;
    for (int i = 0; i < kd.GetSize(); ++i)
        x.push_back(V(kd, i));
    return x;
}

// pIo carries the four values from bar to bar: it is read as the state of the bar before and
// overwritten with the result. Without it the call starts from zeros, so bUseLast TRUE only makes
// sense together with pIo. A failed ASSERT_TRUE leaves just this helper, with pIo unchanged, and
// the calling test goes on.
void ExpectMacd(CMACD& macd, int i, BOOL bUseLast, const MacdValues& ref, double dTolerance, MacdValues* pIo = nullptr)
{
    MacdValues v = pIo ? *pIo : MacdValues{};
    ASSERT_TRUE(macd.ComputeLines4(&v.dShort, &v.dLong, &v.dDif, &v.dDea, i, bUseLast)) << "bar " << i;
    EXPECT_NEAR(v.dShort, ref.dShort, dTolerance) << "bar " << i;
    EXPECT_NEAR(v.dLong, ref.dLong, dTolerance) << "bar " << i;
    EXPECT_NEAR(v.dDif, ref.dDif, dTolerance) << "bar " << i;
    EXPECT_NEAR(v.dDea, ref.dDea, dTolerance) << "bar " << i;
    if (pIo)
        *pIo = v;
}

TEST(Macd, ColdValuesStartAtTheWarmUpBar)
{
    CKData kd = RandomBars(260);
    const std::vector<double> x = Closes(kd);
    // nStart is nIndex - 89, but not below 0: bar 89 still reaches back to bar 0, bar 90 starts at
    // 1 and bar 200 at 111. The pairs 89 and 90 pin the point where the window begins to slide.
    const struct {
        int nIndex, nStart;
    } cases[] = {{0, 0}, {1, 0}, {89, 0}, {90, 1}, {200, 111}, {259, 170}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nIndex);
        CMACD macd(&kd);
        ExpectMacd(macd, c.nIndex, FALSE, RefMacd(x, c.nStart, c.nIndex), 1e-9);
    }
    // One bar more of warm-up would show: the window is exactly 90 bars.
    CMACD macd(&kd);
    double dDif = 0.0;
    // Lines that are not wanted are passed as null. The reference below starts at bar 110, 91 bars
    // instead of 90, and must differ measurably; otherwise the 1e-9 checks above could not tell
    // the two windows apart.
    ASSERT_TRUE(macd.ComputeLines4(nullptr, nullptr, &dDif, nullptr, 200, FALSE));
    EXPECT_GT(std::fabs(dDif - RefMacd(x, 110, 200).dDif), 1e-7);
}

TEST(Macd, WalkingUpTakesOneStepPerBar)
{
    CKData kd = RandomBars(300, 7);
    const std::vector<double> x = Closes(kd);
    CMACD walker(&kd);
    // Bar 0 is computed cold and fills io; each later bar takes one step from it. The walk never
    // drops its start, so the reference is seeded at bar 0 even beyond bar 89, unlike for cold
    // values.
    MacdValues io{};
    for (int i = 0; i < 300; ++i)
        ExpectMacd(walker, i, i > 0, RefMacd(x, 0, i), 1e-9, &io);
    // Cold values of a fresh object agree within what the warm-up leaves of the start.
    for (int i = 0; i < 300; i += 13) {
        // After 89 steps the long average still holds (25/27)^89, about 0.1 %, of its seed, so a
        // cold value differs slightly from the walked one. That is why the tolerance is 0.01 here
        // and not 1e-9.
        CMACD cold(&kd);
        ExpectMacd(cold, i, FALSE, RefMacd(x, 0, i), 0.01);
    }
}

TEST(Macd, RangeCoversDifDeaAndTheHistogram)
{
    {
        SCOPED_TRACE("flat prices: every line 0");
        CKData kd = FromCloses(std::vector<double>(50, 10.0));
        CMACD macd(&kd);
        double dMin = 0.0, dMax = 0.0;
        EXPECT_TRUE(macd.GetValueRange(0, 49, &dMin, &dMax));
        // A range of 0 to 0 has no height for a percentage to widen, so fixed margins are expected
        // instead. The two calls after it show that bar 50 of 50 bars and bar -1 are refused, not
        // clamped.
        EXPECT_DOUBLE_EQ(dMin, -0.01);
        EXPECT_DOUBLE_EQ(dMax, 0.04);
        EXPECT_FALSE(macd.GetValueRange(0, 50, &dMin, &dMax));
        EXPECT_FALSE(macd.GetValueRange(-1, 10, &dMin, &dMax));
    }
    // A random walk; flat prices with a short jump up and back, where the histogram reaches
    // beyond both lines either way: above them in the jump, below them as DIF falls back ahead
    // of DEA.
    std::vector<double> jump(150, 20.0);
    for (int i = 60; i < 63; ++i)
        jump[static_cast<std::size_t>(i)] = 25.0;
    const struct {
        const char* pszName;
        CKData kd;
    } cases[] = {{"random walk", RandomBars(150, 3)}, {"a jump up and back", FromCloses(jump)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        CKData kd = c.kd;
        const std::vector<double> x = Closes(kd);
        double dLow = 1e9, dHigh = -1e9;
        for (int i = 20; i <= 149; ++i) {
            const MacdValues m = RefMacd(x, 0, i);
            // The histogram is twice the gap between DIF and DEA, so it can lie outside both lines
            // and has to count towards the extremes itself.
            for (double d : {m.dDif, m.dDea, 2.0 * (m.dDif - m.dDea)}) {
                dLow = std::min(dLow, d);
                dHigh = std::max(dHigh, d);
            }
        }
        CMACD macd(&kd);
        macd.FillCache(0, 19, FALSE); // the walk of the range continues from bar 19
        double dMin = 0.0, dMax = 0.0;
        ASSERT_TRUE(macd.GetValueRange(20, 149, &dMin, &dMax));
        // Each end is widened by 2 % of its own size, not of the height of the range. The absolute
        // value keeps the direction right for either sign: a low of -0.5 becomes -0.51, and a low
        // of 0.5 becomes 0.49.
        EXPECT_NEAR(dMin, dLow - std::fabs(dLow) * 0.02, 1e-9);
        EXPECT_NEAR(dMax, dHigh + std::fabs(dHigh) * 0.02, 1e-9);
    }
}

// 200 bars at 20, a fall of 30 bars to 11, then nBounce bars up by 0.1.
CKData FallThenBounce(int nBounce, double dStep = -0.3)
{
    std::vector<double> closes(200, 20.0);
    for (int i = 1; i <= 30; ++i)
        closes.push_back(20.0 + dStep * i);
    // The bounce runs against the move before it: up by 0.1 after a fall, down by 0.1 after a
    // rise. A dStep of 0.3 thus mirrors the series, climbing to 29 before it dips. The last bar
    // has index 229 + nBounce.
    for (int i = 1; i <= nBounce; ++i)
        closes.push_back(closes.back() - (dStep < 0 ? -0.1 : 0.1));
    return FromCloses(closes);
}

// Band levels of the reference MACD over the 120 bars ending at i.
void RefBand(const std::vector<double>& x, int i, double& dLow, double& dHigh)
{
    double dMin = 1e9, dMax = -1e9;
    // Each bar's MACD is walked again from bar 0, so the band rests on walked values without the
    // 90-bar cut of a cold start.
    for (int b = i - 119; b <= i; ++b) {
        const MacdValues m = RefMacd(x, 0, b);
        for (double d : {m.dDif, m.dDea, 2.0 * (m.dDif - m.dDea)}) {
            dMin = std::min(dMin, d);
            dMax = std::max(dMax, d);
        }
    }
    dMin -= std::fabs(dMin) * 0.02;
    dMax += std::fabs(dMax) * 0.02;
    // The levels are fractions of the padded range, so the padding shifts them too. A range of
    // -0.01 to 0.04 gives -0.01 + 0.05 × 0.309 = 0.00545 and -0.01 + 0.05 × 0.682 = 0.0241.
    dLow = dMin + (dMax - dMin) * 0.309;
    dHigh = dMin + (dMax - dMin) * 0.682;
}

TEST(Macd, SignalsOfDivergenceAndZone)
{
    const struct {
        const char* szName;
        int nBounce;
        double dStep;
        int nSignal, nReason;
    } cases[] = {
        {"a new low with DIF still falling is no confirmed low", 0, -0.3, 15, REASON_BOTTOM_DIVERGENCE},
        {"a bounce in the low zone", 2, -0.3, 10, REASON_GOLDEN_CROSS},
        {"a new high with DIF still rising", 0, 0.3, -15, REASON_TOP_DIVERGENCE},
        {"a dip in the high zone", 2, 0.3, -10, REASON_DEAD_CROSS},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        CKData kd = FallThenBounce(c.nBounce, c.dStep);
        const int nLast = kd.GetSize() - 1;
        const std::vector<double> x = Closes(kd);
        // Only the zone cases need this: it proves from the reference that the bars really put
        // both DIF and DEA beyond the level, so that a wrong signal below points to the indicator
        // and not to the test's bars. The sign of the expected signal picks the low or the high
        // zone.
        if (c.nReason == REASON_GOLDEN_CROSS || c.nReason == REASON_DEAD_CROSS) {
            double dLow = 0.0, dHigh = 0.0;
            RefBand(x, nLast, dLow, dHigh);
            const MacdValues m = RefMacd(x, 0, nLast);
            const bool bLowZone = m.dDif < dLow && m.dDea < dLow, bHighZone = m.dDif > dHigh && m.dDea > dHigh;
            ASSERT_TRUE(c.nSignal > 0 ? bLowZone : bHighZone);
        }
        CMACD macd(&kd);
        int nReason = 0;
        EXPECT_EQ(macd.SignalAt(nLast, &nReason), c.nSignal);
        EXPECT_EQ(nReason, c.nReason);
    }
    // Moved to other bars of the same length and released, the indicator signals on the new bars.
    CKData falling = FallThenBounce(0, -0.3), rising = FallThenBounce(0, 0.3);
    CMACD moved(&falling);
    int nMovedReason = 0;
    EXPECT_EQ(moved.SignalAt(falling.GetSize() - 1, &nMovedReason), 15);
    // Both series have 230 bars, so neither the length nor the index asked tells them apart.
    // ReleaseCache is what makes the new bars count.
    moved.m_pKData = &rising;
    moved.ReleaseCache();
    EXPECT_EQ(moved.SignalAt(rising.GetSize() - 1, &nMovedReason), -15);
    EXPECT_EQ(nMovedReason, REASON_TOP_DIVERGENCE);
    CKData kd = FromCloses(std::vector<double>(200, 20.0));
    CMACD macd(&kd);
    int nReason = 0;
    EXPECT_EQ(macd.SignalAt(145, &nReason), 0) << "the band needs bar 146";
    // Flat lines pad to -0.01 .. 0.04, so 0 lies below the 0.309 level of that range.
    EXPECT_EQ(macd.SignalAt(199, &nReason), 10);
    // Both lines sit at 0 and never cross here, so this reason goes with the low-zone signal of 10
    // and does not need an actual crossing.
    EXPECT_EQ(nReason, REASON_GOLDEN_CROSS);
}

TEST(VolumeMacd, MacdOfTheVolumeOnceEveryPeriodFits)
{
    CKData kd = RandomBars(150, 5);
    const std::vector<double> x = Volumes(kd);
    CVMACD vmacd(&kd);
    double d = 0.0;
    // Bars 0 to 24 are only 25, one short of the long period of 26; bar 25 gives the first value.
    // From there the cold window is again 90 bars, hence the start at 51 for bar 140.
    EXPECT_FALSE(vmacd.ComputeLines4(&d, &d, &d, &d, 24, FALSE));
    ExpectMacd(vmacd, 25, FALSE, RefMacd(x, 0, 25), 1e-6);
    ExpectMacd(vmacd, 140, FALSE, RefMacd(x, 51, 140), 1e-6);
    // The largest of the periods decides the first bar: with 40 it moves from 25 to 39. The cache
    // is released after the change because values for the old period may be held.
    vmacd.m_nSignalPeriod = 40;
    vmacd.ReleaseCache();
    EXPECT_FALSE(vmacd.ComputeLines4(&d, &d, &d, &d, 38, FALSE)) << "the signal period counts too";
    EXPECT_TRUE(vmacd.ComputeLines4(&d, &d, &d, &d, 39, FALSE));
}

// dValue is compared only where bValue is TRUE, but the signal and its reason are checked in each
// case, so a bar without a value must also give no signal.
struct PsyCase {
    const char* szName;
    std::vector<double> closes;
    int nPeriod, nIndex;
    BOOL bValue;
    double dValue;
    int nSignal, nReason;
};

TEST(Psy, ShareOfRisingBarsAndItsZones)
{
    // The value is 100 × rises / changes over the last nPeriod changes, or over those there are: 3
    // rises in 5 changes give 60 with a period of 12. A zone signal also needs the value to have
    // stopped moving outwards. 25 after 0 signals 10, while 25 after 50 is still falling and gives
    // 0; 100 after 100 signals -10, while 75 after 50 gives 0.
    const PsyCase cases[] = {
        {"bar 0 has no value", {10, 11}, 12, 0, FALSE, 0, 0, REASON_NONE},
        {"bar 1 after a rise", {10, 11}, 12, 1, TRUE, 100, 0, REASON_NONE},
        {"bar 1 after a fall", {11, 10}, 12, 1, TRUE, 0, 0, REASON_NONE},
        {"fewer bars than the period divide by the bars", {10, 11, 10, 11, 12, 11}, 12, 5, TRUE, 60, 0, REASON_NONE},
        {"25 not below the bar before", {10, 9, 8, 7, 8}, 4, 4, TRUE, 25, 10, REASON_LOW_ZONE},
        {"25 after 50", {10, 11, 12, 11, 10, 9}, 4, 5, TRUE, 25, 0, REASON_NONE},
        {"100 not above the bar before", {10, 11, 12, 13, 14, 15}, 4, 5, TRUE, 100, -10, REASON_HIGH_ZONE},
        {"75 after 50", {10, 11, 10, 11, 10, 11, 12}, 4, 6, TRUE, 75, 0, REASON_NONE},
    };
    for (const PsyCase& c : cases) {
        SCOPED_TRACE(c.szName);
        CKData kd = FromCloses(c.closes);
        CPSY psy(&kd);
        psy.m_nPeriod = c.nPeriod;
        double d = -1.0;
        EXPECT_EQ(psy.ComputeLines1(&d, c.nIndex, FALSE), c.bValue);
        if (c.bValue) {
            EXPECT_DOUBLE_EQ(d, c.dValue);
        }
        int nReason = 0;
        EXPECT_EQ(psy.SignalAt(c.nIndex, &nReason), c.nSignal);
        EXPECT_EQ(nReason, c.nReason);
    }
    CPSY psy;
    double dMin = -1.0, dMax = -1.0;
    // The scale is fixed at 0 to 100, so it is given without bars and even for a range whose end
    // lies before its start.
    EXPECT_TRUE(psy.GetValueRange(5, 1, &dMin, &dMax));
    EXPECT_EQ(dMin, 0.0);
    EXPECT_EQ(dMax, 100.0);
}

TEST(Dma, DifferenceOfMeansAndItsAverage)
{
    CKData kd = RandomBars(100, 9);
    CKData other = RandomBars(100, 10);
    auto sma = [](const CKData& bars, int i, int n) {
        double s = 0.0;
        for (int k = i - n + 1; k <= i; ++k)
            s += C(bars, k);
        return s / n;
    };
    CDMA dma(&kd);
    double d1 = 0.0, d2 = 0.0;
    // Bar 58 has no value and bar 59, the first one asked below, has one, which pins the first bar
    // for the default periods.
    EXPECT_FALSE(dma.ComputeLines2(&d1, &d2, 58, FALSE));
    // The indices after the bars' own are asked again once other bars replaced them and the
    // cache was released: nothing of the first bars may be left in the windows.
    const std::vector<std::pair<CKData*, int>> asked = {{&kd, 59}, {&kd, 77}, {&kd, 99}, {&kd, 98},
                                                              {&other, 98}, {&other, 99}, {&other, 60}};
    for (const auto& [pBars, i] : asked) {
        SCOPED_TRACE(std::string(pBars == &kd ? "first bars, bar " : "other bars, bar ") + std::to_string(i));
        // Releasing only when the bars change leaves the earlier results in place between calls on
        // the same bars, so the jumps ahead and the steps back, such as 99 to 98, run against a
        // used cache.
        if (dma.m_pKData != pBars) {
            dma.m_pKData = pBars;
            dma.ReleaseCache();
        }
        ASSERT_TRUE(dma.ComputeLines2(&d1, &d2, i, FALSE));
        EXPECT_NEAR(d1, sma(*pBars, i, 10) - sma(*pBars, i, 50), 1e-9);
        double dAvg = 0.0;
        for (int b = i - 9; b <= i; ++b)
            dAvg += sma(*pBars, b, 10) - sma(*pBars, b, 50);
        EXPECT_NEAR(d2, dAvg / 10.0, 1e-9);
    }
}

// TRIX of period n at every bar (bar 0: 0), from the triple average seeded with the first close.
std::vector<double> RefTrix(const CKData& kd, int n)
{
    // Bar 0 has no bar before it to change from; its 0 is a placeholder that keeps the index equal
    // to the bar number.
    std::vector<double> out(1, 0.0);
    double e1 = C(kd, 0), e2 = e1, e3 = e1;
    for (int i = 1; i < kd.GetSize(); ++i) {
        // The triple average is kept before it moves, since the result is its change in percent of
        // the old value: from 20 to 20.1 gives 0.5. Each stage below smooths the already updated
        // stage before it, so the three steps cannot be reordered.
        const double dBefore = e3;
        e1 += 2.0 / (n + 1) * (C(kd, i) - e1);
        e2 += 2.0 / (n + 1) * (e1 - e2);
        e3 += 2.0 / (n + 1) * (e2 - e3);
        out.push_back(100.0 * (e3 - dBefore) / dBefore);
    }
    return out;
}

TEST(Trix, TripleAverageRateAndItsMean)
{
    CKData kd = RandomBars(120, 11);
    const std::vector<double> ref = RefTrix(kd, 12);
    auto trix = [&](int i) { return ref[static_cast<std::size_t>(i)]; };
    CTRIX t(&kd);
    double d1 = 0.0, d2 = 0.0;
    EXPECT_FALSE(t.ComputeLines1(&d1, 0, FALSE));
    ASSERT_TRUE(t.ComputeLines1(&d1, 1, FALSE));
    EXPECT_NEAR(d1, trix(1), 1e-9);
    EXPECT_FALSE(t.ComputeLines2(&d1, &d2, 8, FALSE)) << "the mean needs nine values, bars 1 to 9";
    for (int i : {9, 60, 119}) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(t.ComputeLines2(&d1, &d2, i, FALSE));
        EXPECT_NEAR(d1, trix(i), 1e-9);
        double dMean = 0.0;
        for (int b = i - 8; b <= i; ++b)
            dMean += trix(b);
        EXPECT_NEAR(d2, dMean / 9.0, 1e-9);
    }
    // Values computed in any order are those of the walk from bar 0.
    CTRIX late(&kd);
    ASSERT_TRUE(late.ComputeLines2(&d1, &d2, 119, FALSE));
    EXPECT_NEAR(d1, trix(119), 1e-9);
    // Once other bars replaced these and the cache was released, nothing of the walk over these
    // is left: a later bar of the new ones is walked from their bar 0.
    CKData other = RandomBars(150, 12);
    const std::vector<double> refOther = RefTrix(other, 12);
    late.m_pKData = &other;
    late.ReleaseCache();
    // Bar 119 is the index last computed on the old bars, so a leftover value or walk state would
    // show at once. Bar 149 then lies ahead of it and bar 30 behind.
    for (int i : {119, 149, 30}) {
        ASSERT_TRUE(late.ComputeLines1(&d1, i, FALSE)) << "new bars, bar " << i;
        EXPECT_NEAR(d1, refOther[static_cast<std::size_t>(i)], 1e-9) << "new bars, bar " << i;
    }
}

// Each block sets a parameter out of range, makes one call and reads the member back: the default
// is written into the object itself, not just used for that call.
TEST(MacdParameters, InvalidParametersBecomeTheDefaults)
{
    CKData kd = RandomBars(80);
    double d[4] = {};
    {
        CMACD macd(&kd);
        macd.m_nShortPeriod = 0;
        // The sell intensity has to be negative, so a positive 20 is replaced by -10.
        macd.m_nSellIntensity = 20;
        EXPECT_TRUE(macd.ComputeLines4(&d[0], &d[1], &d[2], &d[3], 50, FALSE));
        EXPECT_EQ(macd.m_nShortPeriod, 12);
        EXPECT_EQ(macd.m_nSellIntensity, -10);
    }
    {
        CVMACD vmacd(&kd);
        vmacd.m_nLongPeriod = 1025;
        // No value is due here, as bar 20 lies before bar 25, the first for a long period of 26.
        // The parameter is corrected all the same, so the correction does not depend on the call
        // succeeding.
        EXPECT_FALSE(vmacd.ComputeLines4(&d[0], &d[1], &d[2], &d[3], 20, FALSE));
        EXPECT_EQ(vmacd.m_nLongPeriod, 26);
    }
    {
        CPSY psy(&kd);
        psy.m_nPeriod = -3;
        EXPECT_TRUE(psy.ComputeLines1(&d[0], 30, FALSE));
        EXPECT_EQ(psy.m_nPeriod, 12);
    }
    {
        CDMA dma(&kd);
        dma.m_nAvgPeriod = 0;
        EXPECT_TRUE(dma.ComputeLines2(&d[0], &d[1], 70, FALSE));
        EXPECT_EQ(dma.m_nAvgPeriod, 10);
    }
    {
        CTRIX trix(&kd);
        trix.m_nAvgPeriod = 2000;
        EXPECT_TRUE(trix.ComputeLines2(&d[0], &d[1], 70, FALSE));
        EXPECT_EQ(trix.m_nAvgPeriod, 9);
    }
}

} // namespace
