// The main chart's price range, the moving averages MA and MA2 and the volume window.
#include "indicators/OverlayTechs.h"
#include "indicators/TechMath.h"
#include "tests/support/TechBars.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

using namespace techtest;

// Simple mean of the closes of the n bars ending at i.
double RefSma(const CKData& kd, int i, int n)
{
    // The window must lie inside the bars, so i has to be at least n - 1. With n = 5 and i = 4 it
    // sums bars 0 to 4.
    double d = 0.0;
    for (int k = i - n + 1; k <= i; ++k)
        d += C(kd, k);
    return d / n;
}

// Exponential average of the closes seeded with the first close: 2/(n + 1) per bar.
std::vector<double> RefEma(const CKData& kd, int n)
{
    std::vector<double> out;
    // Reading bar 0 before the loop means kd must hold at least one bar.
    double e = C(kd, 0);
    for (int i = 0; i < kd.GetSize(); ++i) {
        // Bar 0 is the seed itself. For n = 1 the weight is 2/2 = 1, so each later value is simply
        // that bar's close.
        if (i > 0)
            e = e + 2.0 / (n + 1) * (C(kd, i) - e);
        out.push_back(e);
    }
    return out;
}

// nLow and nHigh are indexes into the whole series, not offsets from nStart. In the failing rows,
// -7 in the four output fields is the value the test stores beforehand, so those rows check that a
// refused call leaves the outputs alone.
struct PriceRangeCase {
    const char* szName;
    std::vector<Ohlcv> bars;
    int nStart, nEnd;
    BOOL bResult;
    double dMin, dMax;
    int nLow, nHigh;
};

TEST(KLinePriceRange, PaddedByOnePercentWithTheFirstExtremes)
{
    const Ohlcv flat = {10, 10, 10, 10, 1, 1};
    const Ohlcv cent = {0.01, 0.01, 0.01, 0.01, 1, 1};
    // The minimum is the lowest low times 0.99 and the maximum the highest high times 1.01: lows
    // of 4 and highs of 7 give 3.96 and 7.07. At one cent the padding alone would give 0.0099 to
    // 0.0101, so the maximum is moved up to 0.0099 + 0.03 = 0.0399. A start after the end still
    // succeeds, with -1 for both bar indexes.
    const PriceRangeCase cases[] = {
        {"flat at 10", {flat, flat}, 0, 1, TRUE, 9.9, 10.1, 0, 0},
        {"a cent: span forced to 0.03", {cent}, 0, 0, TRUE, 0.0099, 0.0399, 0, 0},
        {"no bar read", {flat, flat}, 1, 0, TRUE, 0.0, 1.01, -1, -1},
        {"equal later extremes keep the first",
         {{5, 6, 4, 5, 1, 1}, {5, 8, 3, 5, 1, 1}, {5, 8, 3, 5, 1, 1}},
         0, 2, TRUE, 2.97, 8.08, 1, 1},
        {"a window of the bars", {{5, 9, 1, 5, 1, 1}, {5, 6, 4, 5, 1, 1}, {5, 7, 5, 5, 1, 1}}, 1, 2, TRUE, 3.96,
         7.07, 1, 2},
        {"a zero low stays at 0", {{1, 2, 0, 1, 1, 1}}, 0, 0, TRUE, 0.0, 2.02, 0, 0},
        {"end outside the bars", {flat, flat}, 0, 2, FALSE, -7, -7, -7, -7},
        {"start outside the bars", {flat, flat}, -1, 1, FALSE, -7, -7, -7, -7},
    };
    for (const PriceRangeCase& c : cases) {
        SCOPED_TRACE(c.szName);
        CKData kd = MakeKData(c.bars);
        CKLine kline(&kd);
        // The value -7 appears in no successful row, so an output that was not written can be told
        // from a written one.
        double dMin = -7, dMax = -7;
        int nLow = -7, nHigh = -7;
        EXPECT_EQ(kline.GetPriceRange(c.nStart, c.nEnd, &dMin, &dMax, &nLow, &nHigh), c.bResult);
        EXPECT_NEAR(dMin, c.dMin, 1e-6);
        EXPECT_NEAR(dMax, c.dMax, 1e-6);
        EXPECT_EQ(nLow, c.nLow);
        EXPECT_EQ(nHigh, c.nHigh);
    }
    // With no bars even index 0 is refused, and the four null outputs must be tolerated on that
    // path. The parameters are still valid, because CheckParams does not depend on there being
    // bars.
    CKData empty;
    CKLine none(&empty);
    EXPECT_FALSE(none.GetPriceRange(0, 0, nullptr, nullptr, nullptr, nullptr));
    EXPECT_TRUE(none.CheckParams());
}

TEST(MovingAverage, SimpleAverageOfTheCloses)
{
    CKData kd = RandomBars(120);
    // m_nMAType is left at its default here, which gives the simple average; the exponential tests
    // set it to 2.
    CMA ma(&kd);
    double d = 0.0;
    for (int nPeriod : {1, 5, 60}) {
        SCOPED_TRACE(nPeriod);
        // nPeriod - 2 is one bar short of a full window: bar 3 for a period of 5. For a period of
        // 1 it is index -1, so a negative index must be refused as well.
        EXPECT_FALSE(ma.ComputeForPeriod(&d, nPeriod - 2, nPeriod, FALSE));
        for (int i = nPeriod - 1; i < 120; i += 7) {
            ASSERT_TRUE(ma.ComputeForPeriod(&d, i, nPeriod, FALSE));
            EXPECT_NEAR(d, RefSma(kd, i, nPeriod), 1e-9);
        }
    }
    // A period of zero is refused, and so is index 120, one past the last of the 120 bars.
    EXPECT_FALSE(ma.ComputeForPeriod(&d, 10, 0, FALSE));
    EXPECT_FALSE(ma.ComputeForPeriod(&d, 120, 5, FALSE));
}

TEST(MovingAverage, ExponentialAverageFromTheFirstBar)
{
    CKData kd = RandomBars(150);
    for (int nPeriod : {1, 10, 60}) {
        SCOPED_TRACE(nPeriod);
        CMA2 ma(&kd);
        ma.m_nMAType = 2;
        const std::vector<double> ref = RefEma(kd, nPeriod);
        // Two ways to the same value: dCold is computed with FALSE, while dWalk is handed back
        // with TRUE so that the next bar builds on the value it holds. The caller must therefore
        // keep dWalk unchanged between calls.
        double dCold = 0.0, dWalk = 0.0;
        bool bWalking = false;
        for (int i = 0; i < 150; ++i) {
            const BOOL bCold = ma.ComputeForPeriod(&dCold, i, nPeriod, FALSE);
            // The average is seeded at bar 0 but is reported only once nPeriod bars exist, so a
            // period of 10 has its first value at bar 9.
            EXPECT_EQ(bCold, i + 1 >= nPeriod);
            if (!bCold)
                continue;
            EXPECT_NEAR(dCold, ref[static_cast<std::size_t>(i)], 1e-9);
            // The first call passes FALSE because dWalk holds no average yet.
            ASSERT_TRUE(ma.ComputeForPeriod(&dWalk, i, nPeriod, bWalking));
            bWalking = true;
            EXPECT_NEAR(dWalk, dCold, 1e-9) << "bar " << i;
            // A weight of 1 drops all earlier bars, which gives a check that does not rely on
            // RefEma.
            if (nPeriod == 1) {
                EXPECT_NEAR(dCold, C(kd, i), 1e-9);
            }
        }
    }
}

// After a bar whose close is not a number the exponential average has no value at any later bar;
// a caller walking up with TRUE at every bar still holds the last value in its variable, and must
// get no value either.
TEST(MovingAverage, ExponentialAverageEndsAtABarWithoutPrice)
{
    CKData kd = RandomBars(80, 5);
    // Bars 0 to 49 stay usable; bar 50 and everything after it must yield no value.
    kd.ElementAt(50).m_fClose = std::numeric_limits<float>::quiet_NaN();
    CMA ma(&kd);
    ma.m_nMAType = 2;
    double dWalk = 0.0, dCold = 0.0;
    for (int i = 0; i < 80; ++i) {
        SCOPED_TRACE(i);
        // TRUE is passed from bar 1 on, although bars 1 to 3 return no value. The first value at
        // bar 4 must still match the cold one.
        const BOOL bWalk = ma.ComputeForPeriod(&dWalk, i, 5, i > 0);
        // A new object for each bar carries nothing over from earlier calls, so its answer is an
        // independent reference.
        CMA fresh(&kd);
        fresh.m_nMAType = 2;
        EXPECT_EQ(bWalk, fresh.ComputeForPeriod(&dCold, i, 5, FALSE));
        EXPECT_EQ(bWalk, i >= 4 && i < 50);
        if (bWalk) {
            EXPECT_NEAR(dWalk, dCold, 1e-9);
        }
    }
    double dMin = 0.0, dMax = 0.0;
    // The cache is dropped before the periods change, so the range is not built on results kept
    // from the loop above.
    ma.ReleaseCache();
    tech::SetPeriods(ma.m_adwPeriods, {5});
    ASSERT_TRUE(ma.GetValueRange(0, 79, &dMin, &dMax));
    CMA ranged(&kd);
    ranged.m_nMAType = 2;
    tech::SetPeriods(ranged.m_adwPeriods, {5});
    double dMinBefore = 0.0, dMaxBefore = 0.0;
    ASSERT_TRUE(ranged.GetValueRange(0, 49, &dMinBefore, &dMaxBefore));
    // The comparison is exact: bars 50 to 79 must leave the range of bars 0 to 49 untouched, with
    // no trace of the missing price in the minimum or maximum.
    EXPECT_EQ(dMin, dMinBefore) << "the bars after the one without price add nothing to the range";
    EXPECT_EQ(dMax, dMaxBefore);
}

// A cold exponential average carries on from the bar an earlier cold computation reached: asked
// for bars out of order, and again once new bars replaced the old ones and the cache was released,
// it must still give the average walked from bar 0 of the bars it holds.
TEST(MovingAverage, ExponentialAverageAskedOutOfOrderAndAfterNewBars)
{
    CKData kd = RandomBars(120, 3);
    CKData other = RandomBars(120, 4);
    CMA ma(&kd);
    ma.m_nMAType = 2;
    const std::vector<double> ref = RefEma(kd, 10), refOther = RefEma(other, 10);
    double d = 0.0;
    // The order mixes single steps forward, steps back, a repeated bar and long jumps both ways.
    // Bar 9 is the first one with a value for a period of 10.
    for (int i : {80, 81, 82, 81, 82, 40, 41, 119, 118, 9, 100}) {
        ASSERT_TRUE(ma.ComputeForPeriod(&d, i, 10, FALSE)) << "bar " << i;
        EXPECT_NEAR(d, ref[static_cast<std::size_t>(i)], 1e-9) << "bar " << i;
    }
    // The object only points at its bars, so swapping the pointer does not by itself discard what
    // was computed from the old ones; ReleaseCache has to follow before the next computation.
    ma.m_pKData = &other;
    ma.ReleaseCache();
    // Bar 100 was also the last one asked of the old bars, so a leftover result would show up at
    // once.
    for (int i : {100, 99, 101, 50}) {
        ASSERT_TRUE(ma.ComputeForPeriod(&d, i, 10, FALSE)) << "new bars, bar " << i;
        EXPECT_NEAR(d, refOther[static_cast<std::size_t>(i)], 1e-9) << "new bars, bar " << i;
    }
}

TEST(MovingAverage, RangeOverEveryPeriod)
{
    std::vector<double> closes;
    for (int i = 0; i < 30; ++i)
        closes.push_back(10.0 + i);
    CKData kd = FromCloses(closes);
    CMA ma(&kd);
    // The default periods are removed first, so that only 5 and 20 shape the range.
    ma.m_adwPeriods.RemoveAll();
    ma.m_adwPeriods.Add(5);
    ma.m_adwPeriods.Add(20);
    double dMin = 0.0, dMax = 0.0;
    ASSERT_TRUE(ma.GetValueRange(0, 29, &dMin, &dMax));
    // Lowest: MA5 at bar 4 (12); highest: MA5 at bar 29 (37).
    EXPECT_NEAR(dMin, 12.0 * 0.98, 1e-9);
    // The 20-bar average runs from 19.5 at bar 19 to 29.5 at bar 29, inside the 5-bar extremes.
    // The padding is two percent: 12 * 0.98 = 11.76 and 37 * 1.02 = 37.74.
    EXPECT_NEAR(dMax, 37.0 * 1.02, 1e-9);
}

// nState is 1 for rising averages, 2 for falling ones and 0 when there is no arrangement, in which
// case the call also returns FALSE.
struct ArrangementCase {
    const char* szName;
    double dSlope;
    int nIndex;
    BOOL bResult;
    int nState;
};

TEST(MovingAverage, ArrangementOfTheShortAverages)
{
    const ArrangementCase maCases[] = {
        {"bar 20 is too early", 1.0, 20, FALSE, 0}, {"rising", 1.0, 21, TRUE, 1},
        {"falling", -1.0, 21, TRUE, 2},             {"flat", 0.0, 40, FALSE, 0},
    };
    // The first bar with an answer is 21 for CMA and 31 for CMA2, so the two classes need
    // different tables.
    const ArrangementCase ma2Cases[] = {{"bar 30 is too early", 1.0, 30, FALSE, 0}, {"rising", 1.0, 31, TRUE, 1}};
    auto series = [](double dSlope) {
        std::vector<double> closes;
        for (int i = 0; i < 50; ++i)
            closes.push_back(100.0 + dSlope * i);
        return FromCloses(closes);
    };
    for (const ArrangementCase& c : maCases) {
        SCOPED_TRACE(c.szName);
        CKData kd = series(c.dSlope);
        CMA ma(&kd);
        // Starting from -1 shows that the state is written even when the call returns FALSE.
        int nState = -1;
        EXPECT_EQ(ma.GetMAArrangement(c.nIndex, &nState), c.bResult);
        EXPECT_EQ(nState, c.nState);
    }
    for (const ArrangementCase& c : ma2Cases) {
        SCOPED_TRACE(c.szName);
        CKData kd = series(c.dSlope);
        CMA2 ma2(&kd);
        int nState = -1;
        EXPECT_EQ(ma2.GetMAArrangement(c.nIndex, &nState), c.bResult);
        EXPECT_EQ(nState, c.nState);
    }
    // Without bars attached the call must fail and still set the state to 0.
    CMA unbound;
    int nState = -1;
    EXPECT_FALSE(unbound.GetMAArrangement(25, &nState));
    EXPECT_EQ(nState, 0);
}

// 80 bars at 100, then bar 80 at the given close.
CKData FlatThen(double dLast)
{
    // On the flat bars the averages of every period are equal, so the last bar alone decides which
    // way they part.
    std::vector<double> closes(80, 100.0);
    closes.push_back(dLast);
    return FromCloses(closes);
}

TEST(MovingAverage, SignalsOfCrossesAndArrangements)
{
    int nReason = 0;
    {
        SCOPED_TRACE("a jump: 5 crosses 10 while 20 rises");
        CKData kd = FlatThen(120.0);
        CMA ma(&kd);
        // At bar 80 the averages are 104 over 5 bars, 102 over 10 and 101 over 20. Being equal at
        // bar 79 and above at bar 80 counts as a cross.
        EXPECT_EQ(ma.SignalAt(80, &nReason), 15);
        EXPECT_EQ(nReason, REASON_GOLDEN_CROSS);
    }
    {
        SCOPED_TRACE("a drop: 5 crosses under 10 while 20 falls");
        CKData kd = FlatThen(80.0);
        CMA ma(&kd);
        // The mirror case: the averages fall to 96, 98 and 99.
        EXPECT_EQ(ma.SignalAt(80, &nReason), -15);
        EXPECT_EQ(nReason, REASON_DEAD_CROSS);
    }
    {
        SCOPED_TRACE("steady rise and fall: arrangements");
        std::vector<double> up, down;
        for (int i = 0; i < 80; ++i) {
            up.push_back(50.0 + i);
            down.push_back(150.0 - i);
        }
        CKData kdUp = FromCloses(up), kdDown = FromCloses(down);
        CMA maUp(&kdUp), maDown(&kdDown);
        // On a straight line the short average keeps the same distance from the longer ones, so
        // nothing crosses and the weaker signal of 10 remains. At bar 79 the averages over 5, 10,
        // 20 and 60 bars are 127, 124.5, 119.5 and 99.5.
        EXPECT_EQ(maUp.SignalAt(79, &nReason), 10);
        EXPECT_EQ(nReason, REASON_RISING);
        EXPECT_EQ(maDown.SignalAt(79, &nReason), -10);
        EXPECT_EQ(nReason, REASON_FALLING);
        EXPECT_EQ(maUp.SignalAt(30, &nReason), 0) << "the 60-bar line does not exist yet";
    }
}

TEST(MovingAverage, AnEarlyCrossNeedsALongerLineNotFalling)
{
    // A long fall and a steady climb: the 5-bar line crosses the 10-bar one a few bars after
    // the bottom, while the 20- and 60-bar lines still fall.
    std::vector<double> closes;
    // Bar 99 is the bottom at 101, and bar 100 closes at 103.
    for (int i = 0; i < 100; ++i)
        closes.push_back(200.0 - i);
    for (int i = 1; i <= 30; ++i)
        closes.push_back(101.0 + 2.0 * i);
    CKData kd = FromCloses(closes);
    int nCross = -1;
    // The cross is searched for with the reference average, so the test does not depend on the
    // class it checks. It is found at bar 103: 103.6 against 104.3 at bar 102, then 105 against
    // 104.5.
    for (int i = 100; i < 130 && nCross < 0; ++i)
        if (RefSma(kd, i - 1, 5) <= RefSma(kd, i - 1, 10) && RefSma(kd, i, 5) > RefSma(kd, i, 10))
            nCross = i;
    // These conditions keep the test meaningful: a cross must exist and both longer lines must
    // still be falling there, or the expected 0 would prove nothing.
    ASSERT_GT(nCross, 0);
    ASSERT_LT(RefSma(kd, nCross, 20), RefSma(kd, nCross - 1, 20));
    ASSERT_LT(RefSma(kd, nCross, 60), RefSma(kd, nCross - 1, 60));
    CMA ma(&kd);
    int nReason = 0;
    EXPECT_EQ(ma.SignalAt(nCross, &nReason), 0);
    EXPECT_EQ(nReason, REASON_NONE);
    // Without the longer lines the same cross is the last pair's and counts.
    ma.m_adwPeriods.SetSize(2);
    EXPECT_EQ(ma.SignalAt(nCross, &nReason), 15);
    EXPECT_EQ(nReason, REASON_GOLDEN_CROSS);
}

// dMax is the expected top of the range; the bottom is 0 whenever the call succeeds.
struct VolumeRangeCase {
    const char* szName;
    double dVolume;
    int nStart, nEnd;
    BOOL bResult;
    double dMax;
};

TEST(Volume, RangeFromZeroToTheLargestVolume)
{
    // The top does not go below 3, which is also the result when no bar is read. A refused range
    // leaves both outputs at -7.
    const VolumeRangeCase cases[] = {
        {"small volumes", 0.5, 0, 2, TRUE, 3.0},
        {"large volumes", 1000.0, 0, 2, TRUE, 1001.0},
        {"no bar read", 1000.0, 2, 1, TRUE, 3.0},
        {"outside the bars", 1000.0, 0, 3, FALSE, -7.0},
    };
    for (const VolumeRangeCase& c : cases) {
        SCOPED_TRACE(c.szName);
        CKData kd = FromCloses({10.0, 10.0, 10.0}, c.dVolume);
        CVOLUME volume(&kd);
        double dMin = -7.0, dMax = -7.0;
        EXPECT_EQ(volume.GetValueRange(c.nStart, c.nEnd, &dMin, &dMax), c.bResult);
        EXPECT_EQ(dMin, c.bResult ? 0.0 : -7.0);
        EXPECT_DOUBLE_EQ(dMax, c.dMax);
    }
}

TEST(Volume, AveragesOfTheVolume)
{
    CKData kd = RandomBars(40);
    CVOLUME volume(&kd);
    double d = 0.0;
    EXPECT_FALSE(volume.ComputeForPeriod(&d, 3, 5, FALSE));
    ASSERT_TRUE(volume.ComputeForPeriod(&d, 4, 5, FALSE));
    EXPECT_NEAR(d, (V(kd, 0) + V(kd, 1) + V(kd, 2) + V(kd, 3) + V(kd, 4)) / 5.0, 1e-6);
    // d still holds the 5-bar average at bar 4, so a result built on that value would miss the
    // plain mean of bars 30 to 39.
    ASSERT_TRUE(volume.ComputeForPeriod(&d, 39, 10, TRUE)) << "bUseLast changes nothing";
    double dRef = 0.0;
    for (int i = 30; i < 40; ++i)
        dRef += V(kd, i);
    EXPECT_NEAR(d, dRef / 10.0, 1e-6);
}

// 130 bars whose volume moves steadily by dVolumeStep per bar, at a close of 20 but for the last
// bar's close.
CKData VolumeTrend(double dVolumeStep, double dLastClose)
{
    std::vector<Ohlcv> bars;
    for (int i = 0; i < 130; ++i) {
        // Only the last bar leaves 20, so a last close of 10 or 30 is a new low or high of the
        // whole series, while the volumes stay positive: at a step of -10 the last one is 3710.
        const double c = i == 129 ? dLastClose : 20.0;
        bars.push_back({c, c + 0.5, c - 0.5, c, 5000.0 + dVolumeStep * i, 1.0});
    }
    return MakeKData(bars);
}

TEST(Volume, ArrangementSignalsAndDivergences)
{
    // A divergence needs price and volume to disagree: rising volume at a new low gives 15 and
    // falling volume at a new high gives -15. Falling volume at a new low agrees with the price
    // and stays at the plain -10.
    const struct {
        const char* szName;
        double dStep, dLastClose;
        int nIndex, nSignal, nReason;
    } cases[] = {
        {"rising averages", 10.0, 20.0, 129, 10, REASON_RISING},
        {"rising averages at a new low", 10.0, 10.0, 129, 15, REASON_BOTTOM_DIVERGENCE},
        {"falling averages", -10.0, 20.0, 129, -10, REASON_FALLING},
        {"falling averages at a new high", -10.0, 30.0, 129, -15, REASON_TOP_DIVERGENCE},
        {"falling averages at a new low", -10.0, 10.0, 129, -10, REASON_FALLING},
        {"outside the bars", 10.0, 20.0, 130, 0, REASON_NONE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        CKData kd = VolumeTrend(c.dStep, c.dLastClose);
        CVOLUME volume(&kd);
        int nReason = 0;
        EXPECT_EQ(volume.SignalAt(c.nIndex, &nReason), c.nSignal);
        EXPECT_EQ(nReason, c.nReason);
    }
}

TEST(OverlayParameters, InvalidParametersBecomeTheDefaults)
{
    CKData kd = RandomBars(30);
    double d = 0.0;
    {
        CMA ma(&kd);
        // A zero period and an unknown average type are both put right by the next computation,
        // which still succeeds. The whole list returns to its four defaults instead of just losing
        // the bad entry.
        ma.m_adwPeriods.Add(0);
        ma.m_nMAType = 3;
        EXPECT_TRUE(ma.ComputeForPeriod(&d, 20, 5, FALSE));
        EXPECT_EQ(ma.m_nMAType, 1);
        EXPECT_EQ(ma.m_adwPeriods.GetSize(), 4);
        // 16 is outside the accepted intensities. CheckParams reports this, and after
        // GetValueRange the default of 15 is back; the null outputs show that the call can be made
        // without wanting the range.
        ma.m_nStrongBuyIntensity = 16;
        EXPECT_FALSE(ma.CheckParams());
        ma.GetValueRange(0, 29, nullptr, nullptr);
        EXPECT_EQ(ma.m_nStrongBuyIntensity, 15);
    }
    {
        CMA2 ma2(&kd);
        // One period out of range is enough. SignalAt restores the list too, and its sixth entry
        // is 250 again.
        ma2.m_adwPeriods.ElementAt(5) = 1025;
        int nReason = 0;
        ma2.SignalAt(29, &nReason);
        EXPECT_EQ(ma2.m_adwPeriods[5], 250u);
    }
    {
        CVOLUME volume(&kd);
        // An empty period list counts as invalid as well and is refilled with the two defaults,
        // while the sell intensity of -16 goes back to -10.
        volume.m_adwPeriods.RemoveAll();
        volume.m_nSellIntensity = -16;
        EXPECT_TRUE(volume.ComputeForPeriod(&d, 20, 5, FALSE));
        EXPECT_EQ(volume.m_adwPeriods.GetSize(), 2);
        EXPECT_EQ(volume.m_nSellIntensity, -10);
    }
}

} // namespace
