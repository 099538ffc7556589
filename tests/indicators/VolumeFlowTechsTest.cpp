// VR, VROC, MFI, WVAD, EMV, VRSI, NVRSI, A/D, CI and MASS.
#include "indicators/VolumeFlowTechs.h"
#include "tests/support/TechBars.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace techtest;

// Open equals close, and high and low lie half a point either side, so the typical price is the
// close and the range is 1. The loop runs over closes, so volumes must have at least as many
// entries.
CKData CloseVolume(const std::vector<double>& closes, const std::vector<double>& volumes)
{
    std::vector<Ohlcv> bars;
    for (std::size_t i = 0; i < closes.size(); ++i)
        bars.push_back({closes[i], closes[i] + 0.5, closes[i] - 0.5, closes[i], volumes[i], volumes[i] * closes[i]});
    return MakeKData(bars);
}

// An independent version of the ratio: the volume of rising bars plus half of all volume, over
// that of falling bars plus the same half. With N = 2, closes 10, 11, 10.5 and volumes 1, 300,
// 100, that is (300 + 200) * 100 / (100 + 200) = 166.67.
std::optional<double> RefVr(const CKData& kd, int i, int N = 12)
{
    // The oldest bar of the window, i - N + 1, is compared with the one before it, so N bars must
    // precede bar i.
    if (i < N)
        return std::nullopt;
    double u = 0, d = 0, t = 0;
    for (int b = i - N + 1; b <= i; ++b) {
        if (C(kd, b) > C(kd, b - 1))
            u += V(kd, b);
        else if (C(kd, b) < C(kd, b - 1))
            d += V(kd, b);
        // Unchanged bars count only here. Rising and falling bars are counted here as well as on
        // their own side.
        t += V(kd, b);
    }
    if (d + t / 2 < 0.0001)
        return std::nullopt;
    return (u + t / 2) * 100 / (d + t / 2);
}

std::optional<double> RefWvad(const CKData& kd, int i, int N = 24)
{
    // Each term reads just its own bar, so the first value comes at bar N - 1, one bar earlier
    // than in RefVr.
    if (i + 1 < N)
        return std::nullopt;
    double s = 0;
    for (int b = i - N + 1; b <= i; ++b)
        if (H(kd, b) > L(kd, b))
            s += (C(kd, b) - O(kd, b)) * V(kd, b) / (H(kd, b) - L(kd, b));
    return s;
}

// Low and high levels of the padded range of a reference line over the nWindow bars ending at i.
bool RefLevels(const std::function<std::optional<double>(int)>& line, int i, int nWindow, double fa, double fb,
               double& dLow, double& dHigh)
{
    double lo = 0, hi = 0;
    bool any = false;
    for (int b = i - nWindow + 1; b <= i; ++b) {
        const auto v = line(b);
        // Bars without a value neither stop the search nor count as 0, so the window may reach
        // back before the start of the line.
        if (!v)
            continue;
        lo = any ? std::min(lo, *v) : *v;
        hi = any ? std::max(hi, *v) : *v;
        any = true;
    }
    // The padding uses the magnitude, so it widens the range for negative values too. A range of
    // 100 to 200 becomes 98 to 204, and with fa = 0.309 the low level is 98 + 106 * 0.309 =
    // 130.75.
    lo -= std::fabs(lo) * 0.02;
    hi += std::fabs(hi) * 0.02;
    // A nearly flat line gets a band 0.05 wide measured up from its low, which keeps the two
    // levels apart.
    if (hi - lo < 0.03)
        hi = lo + 0.05;
    dLow = lo + (hi - lo) * fa;
    dHigh = lo + (hi - lo) * fb;
    // False means that no bar of the window had a value; the levels are written all the same, from
    // a range starting at 0, and must not be used.
    return any;
}

TEST(VolumeRatio, HalfOfTheVolumeOfAllBarsOnEachSide)
{
    // The period is 2 and bar 2 is asked for, so bar 0 only supplies the close to compare with and
    // its volume never counts. Without a rise or a fall both sides are the same half, which gives
    // 100; with rises only it is (200 + 100) * 100 / 100 = 300.
    const struct {
        const char* szName;
        std::vector<double> closes, volumes;
        std::optional<double> expected;
    } cases[] = {
        {"all unchanged", {10, 10, 10}, {50, 80, 90}, 100.0},
        {"300 up, 100 down", {10, 11, 10.5}, {1, 300, 100}, 500.0 * 100 / 300},
        {"only rises", {10, 11, 12}, {1, 100, 100}, 300.0},
        {"no volume", {10, 11, 10.5}, {0, 0, 0}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        CKData kd = CloseVolume(c.closes, c.volumes);
        CVR vr(&kd);
        vr.m_nPeriod = 2;
        double d = -1;
        EXPECT_EQ(vr.ComputeLines1(&d, 2, FALSE) != FALSE, c.expected.has_value());
        if (c.expected) {
            EXPECT_NEAR(d, *c.expected, 1e-9);
        }
    }
}

TEST(VolumeRatio, SignalsAtEveryBarAgainstTheRule)
{
    // Over a long random series: below the 30.9 % level of its 120-bar range and rising, a buy;
    // above the 68.2 % level and falling, a sell.
    CKData kd = RandomBars(400, 41);
    CVR vr(&kd);
    int nBuys = 0, nSells = 0;
    // The line starts at bar 12, so from here on all 120 bars of the window have a value.
    for (int i = 132; i < 400; ++i) {
        double dLow = 0, dHigh = 0;
        ASSERT_TRUE(RefLevels([&](int b) { return RefVr(kd, b); }, i, 120, 0.309, 0.682, dLow, dHigh));
        const double now = *RefVr(kd, i), before = *RefVr(kd, i - 1);
        // All comparisons are strict: a value exactly on a level, or equal to that of the bar
        // before, gives no signal.
        const int nExpected = now < dLow && now > before ? 10 : now > dHigh && now < before ? -10 : 0;
        int nReason = 0;
        ASSERT_EQ(vr.SignalAt(i, &nReason), nExpected) << "bar " << i;
        EXPECT_EQ(nReason, nExpected > 0 ? REASON_RISING : nExpected < 0 ? REASON_FALLING : REASON_NONE);
        nBuys += nExpected > 0;
        nSells += nExpected < 0;
    }
    // Without these counts the loop could pass on a series that never leaves the band, comparing 0
    // with 0 at every bar.
    EXPECT_GT(nBuys, 0) << "the series meets both rules";
    EXPECT_GT(nSells, 0);
    int nReason = 0;
    EXPECT_EQ(vr.SignalAt(131, &nReason), 0) << "the band needs bar 132";
}

TEST(Wvad, SignalsAtEveryBarAgainstTheRule)
{
    CKData kd = RandomBars(400, 42);
    CWVAD wvad(&kd);
    double d = 0;
    ASSERT_TRUE(wvad.ComputeLines1(&d, 23, FALSE));
    EXPECT_NEAR(d, *RefWvad(kd, 23), 1e-6);
    EXPECT_FALSE(wvad.ComputeLines1(&d, 22, FALSE));
    int nBuys = 0, nSells = 0;
    // The first value is at bar 23, so the 120 bars ending here, 25 to 144, all have one.
    for (int i = 144; i < 400; ++i) {
        double dLow = 0, dHigh = 0;
        ASSERT_TRUE(RefLevels([&](int b) { return RefWvad(kd, b); }, i, 120, 0.3, 0.7, dLow, dHigh));
        const double now = *RefWvad(kd, i);
        // Being outside the band is enough here; unlike the volume ratio, the line need not have
        // turned back.
        const int nExpected = now < dLow ? 10 : now > dHigh ? -10 : 0;
        int nReason = 0;
        ASSERT_EQ(wvad.SignalAt(i, &nReason), nExpected) << "bar " << i;
        EXPECT_EQ(nReason, nExpected > 0 ? REASON_RISING : nExpected < 0 ? REASON_FALLING : REASON_NONE);
        nBuys += nExpected > 0;
        nSells += nExpected < 0;
    }
    EXPECT_GT(nBuys, 0);
    EXPECT_GT(nSells, 0);
}

TEST(Wvad, BarsWithoutRangeAddNothing)
{
    // The middle bar has the largest volume and no range, so counting it in any way would show.
    // The other two give 25 - 100 = -75.
    CKData kd = MakeKData({{10, 12, 8, 11, 100, 1}, {10, 10, 10, 10, 500, 1}, {11, 12, 10, 10, 200, 1}});
    CWVAD wvad(&kd);
    wvad.m_nPeriod = 3;
    double d = 0;
    ASSERT_TRUE(wvad.ComputeLines1(&d, 2, FALSE));
    EXPECT_DOUBLE_EQ(d, 1.0 * 100 / 4 + (-1.0) * 200 / 2);
}

TEST(Vroc, VolumeChangeInPercent)
{
    // The default distance is ten bars: bar 10 compares 150 with the 100 of bar 0, bar 11 meets
    // the 0 of bar 1, which cannot be a divisor, and bar 12 compares 100 with 100.
    CKData kd = CloseVolume(std::vector<double>(15, 10.0), {100, 0, 100, 100, 100, 100, 100, 100, 100, 100, 150,
                                                            300, 100, 100, 100});
    CVROC vroc(&kd);
    double d = 0;
    EXPECT_FALSE(vroc.ComputeLines1(&d, 9, FALSE));
    ASSERT_TRUE(vroc.ComputeLines1(&d, 10, FALSE));
    EXPECT_DOUBLE_EQ(d, 50.0);
    EXPECT_FALSE(vroc.ComputeLines1(&d, 11, FALSE)) << "no volume ten bars back";
    ASSERT_TRUE(vroc.ComputeLines1(&d, 12, FALSE));
    EXPECT_DOUBLE_EQ(d, 0.0);
}

TEST(Mfi, MoneyFlowAndItsZones)
{
    // The flow of a bar is typical price times volume, counted as up or down by the change of the
    // typical price. In the first case 10 * 100 = 1000 flows up and 8 * 500 = 4000 down, so 1000
    // of 5000 is 20. Both zone limits belong to their zones.
    const struct {
        const char* szName;
        std::vector<double> typical, volumes;
        double dMfi;
        int nSignal, nReason;
    } cases[] = {
        {"20 exactly", {9, 10, 8}, {1, 100, 500}, 20.0, 10, REASON_RISING},
        {"80 exactly", {9, 10, 8}, {1, 400, 125}, 80.0, -10, REASON_FALLING},
        {"50", {9, 10, 8}, {1, 400, 500}, 50.0, 0, REASON_NONE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        std::vector<Ohlcv> bars;
        // With all four prices equal, the typical price is exactly the number in the table.
        for (std::size_t i = 0; i < c.typical.size(); ++i)
            bars.push_back({c.typical[i], c.typical[i], c.typical[i], c.typical[i], c.volumes[i], 1});
        CKData kd = MakeKData(bars);
        CMFI mfi(&kd);
        mfi.m_nPeriod = 2;
        double d = 0;
        ASSERT_TRUE(mfi.ComputeLines1(&d, 2, FALSE));
        EXPECT_NEAR(d, c.dMfi, 1e-12);
        int nReason = 0;
        EXPECT_EQ(mfi.SignalAt(2, &nReason), c.nSignal);
        EXPECT_EQ(nReason, c.nReason);
    }
    // There is volume on every bar, but the typical price never moves, so neither side has a flow
    // and the ratio has no value.
    CKData flat = CloseVolume(std::vector<double>(15, 10.0), std::vector<double>(15, 100.0));
    CMFI none(&flat);
    double d = 0;
    EXPECT_FALSE(none.ComputeLines1(&d, 14, FALSE)) << "no flow either way";
}

TEST(Emv, EaseOfMovementAndMissingVolume)
{
    CKData kd = RandomBars(40, 43);
    CEMV emv(&kd);
    double d = 0;
    // The window is 14 bars and each term needs the bar before it; at bar 13 the window starts at
    // bar 0, which has none.
    EXPECT_FALSE(emv.ComputeLines1(&d, 13, FALSE));
    ASSERT_TRUE(emv.ComputeLines1(&d, 30, FALSE));
    double s = 0;
    // The move of the bar's midpoint times its range, divided by its volume, averaged over bars 17
    // to 30.
    for (int b = 17; b <= 30; ++b)
        s += ((H(kd, b) + L(kd, b)) / 2 - (H(kd, b - 1) + L(kd, b - 1)) / 2) * (H(kd, b) - L(kd, b)) / V(kd, b);
    EXPECT_NEAR(d, s / 14, 1e-12);

    std::vector<Ohlcv> bars(30, {10, 11, 9, 10, 100, 1000});
    // Volume is a divisor here, so one empty bar takes the value from each window that holds it.
    // Bar 20 would leave the 14-bar window only at bar 34, past the end of this series.
    bars[20].v = 0;
    CKData gap = MakeKData(bars);
    CEMV emvGap(&gap);
    EXPECT_TRUE(emvGap.ComputeLines1(&d, 19, FALSE));
    for (int i = 20; i <= 29; ++i)
        EXPECT_FALSE(emvGap.ComputeLines1(&d, i, FALSE)) << "bar " << i << " has the empty bar in its window";
}

// Alternating bars: up by dUp on volume dUpVolume, down by dDown on volume dDownVolume.
void Alternate(std::vector<double>& closes, std::vector<double>& volumes, int nBars, double dUp, double dUpVolume,
               double dDown, double dDownVolume)
{
    // The first bar appended is a rise, so an even nBars ends on a fall. Both vectors grow
    // together, and closes must already hold a starting price because each step builds on its last
    // entry.
    for (int i = 0; i < nBars; ++i) {
        const bool bUp = i % 2 == 0;
        closes.push_back(closes.back() + (bUp ? dUp : -dDown));
        volumes.push_back(bUp ? dUpVolume : dDownVolume);
    }
}

TEST(Vrsi, VolumeStrengthOfRisesAgainstFalls)
{
    // The repeated close of 12 trades 300 but is no fall, so the falling side stays empty and the
    // strength is exactly 100 instead of a division by zero.
    CKData rising = CloseVolume({10, 11, 12, 12, 13}, {1, 100, 200, 300, 400});
    CVRSI vrsi(&rising);
    vrsi.m_nPeriod = 4;
    double d = 0;
    ASSERT_TRUE(vrsi.ComputeLines1(&d, 4, FALSE));
    EXPECT_EQ(d, 100.0) << "no falling bar";
    CKData mixed = CloseVolume({10, 11, 10, 11, 10}, {1, 300, 100, 300, 100});
    CVRSI vrsi2(&mixed);
    vrsi2.m_nPeriod = 4;
    ASSERT_TRUE(vrsi2.ComputeLines1(&d, 4, FALSE));
    // Rises and falls trade in the ratio 3 to 1, which gives 100 - 100 / 4 = 75.
    EXPECT_NEAR(d, 100.0 - 100.0 / (300.0 / 100.0 + 1.0), 1e-12);
}

TEST(Vrsi, DivergenceAndZones)
{
    std::vector<double> closes = {100.0}, volumes = {1000.0};
    {
        SCOPED_TRACE("a new price low on light selling after heavy selling");
        closes.resize(100, 100.0);
        volumes.resize(100, 1000.0);
        for (int i = 0; i < 50; ++i) {
            closes.push_back(closes.back() - 0.5);
            volumes.push_back(1000.0);
        }
        // The price has fallen from 100 to 75. Each pair of bars now loses another 0.5, so the 52
        // bars end on a fall to a new low of 62, while the rises carry ten times the volume of the
        // falls. Those are the volumes of the high-zone case below, yet the answer must be the
        // divergence's 15 and not -10.
        Alternate(closes, volumes, 52, 0.5, 1000.0, 1.0, 100.0);
        CKData kd = CloseVolume(closes, volumes);
        CVRSI vrsi(&kd);
        int nReason = 0;
        EXPECT_EQ(vrsi.SignalAt(kd.GetSize() - 1, &nReason), 15);
        EXPECT_EQ(nReason, REASON_BOTTOM_DIVERGENCE);
    }
    // The price gains 0.5 per pair in every case, so only the volumes differ. Over equally many
    // rises and falls the strength is about 9.1, 90.9 and 50. The last bar, 140, is a fall and
    // sets no new price extreme.
    const struct {
        const char* szName;
        double dUpVolume, dDownVolume;
        int nSignal, nReason;
    } zones[] = {
        {"heavy selling in a rise", 100.0, 1000.0, 10, REASON_LOW_ZONE},
        {"heavy buying in a rise", 1000.0, 100.0, -10, REASON_HIGH_ZONE},
        {"even volume", 500.0, 500.0, 0, REASON_NONE},
    };
    for (const auto& z : zones) {
        SCOPED_TRACE(z.szName);
        std::vector<double> c = {100.0}, v = {1000.0};
        Alternate(c, v, 140, 1.0, z.dUpVolume, 0.5, z.dDownVolume);
        CKData kd = CloseVolume(c, v);
        CVRSI vrsi(&kd);
        int nReason = 0;
        EXPECT_EQ(vrsi.SignalAt(140, &nReason), z.nSignal);
        EXPECT_EQ(nReason, z.nReason);
    }
}

TEST(Nvrsi, ShareOfTheVolumeOnRisingVolume)
{
    // The closes never change, which shows that only the direction of the volume matters. Bars 1
    // and 3 trade more than the bar before; bar 4 repeats the volume of bar 3 and counts only in
    // the total of 950.
    CKData kd = CloseVolume({10, 10, 10, 10, 10}, {100, 200, 150, 300, 300});
    CNVRSI nvrsi(&kd);
    nvrsi.m_nPeriod = 4;
    double d = 0;
    ASSERT_TRUE(nvrsi.ComputeLines1(&d, 4, FALSE));
    EXPECT_NEAR(d, (200.0 + 300.0) * 100 / 950.0, 1e-12);
    CKData idle = CloseVolume({10, 10, 10, 10, 10}, {0, 0, 0, 0, 0});
    CNVRSI none(&idle);
    none.m_nPeriod = 4;
    // A window without volume still has a value, the neutral 50, where the volume ratio above has
    // none.
    ASSERT_TRUE(none.ComputeLines1(&d, 4, FALSE));
    EXPECT_EQ(d, 50.0) << "no trading at all";
}

TEST(AccumulationDistribution, RangesOfTheWindowAndOfTheBar)
{
    // The middle bar's range of 0.00005 is not zero but too small to divide by. The window sum
    // leaves the bar out despite its volume of 500: 50 - 200 = -150.
    CKData kd = MakeKData({{10, 12, 8, 11, 100, 1}, {10, 10.00005, 10, 10, 500, 1}, {11, 12, 10, 10, 200, 1}});
    CAD ad(&kd);
    ad.m_nPeriod = 3;
    double d = 0;
    ASSERT_TRUE(ad.ComputeLines1(&d, 2, FALSE));
    EXPECT_NEAR(d, ((11.0 - 8) - (12.0 - 11)) * 100 / 4 + ((10.0 - 10) - (12.0 - 10)) * 200 / 2, 1e-9);
    // This line reads a single bar, so bar 0 already has a value, and a bar without a usable range
    // has no sum to fall back on and gives none.
    CCI ci(&kd);
    ASSERT_TRUE(ci.ComputeLines1(&d, 0, FALSE));
    EXPECT_DOUBLE_EQ(d, (11.0 - 10) / 4 * 100);
    EXPECT_FALSE(ci.ComputeLines1(&d, 1, FALSE)) << "no range";
    ASSERT_TRUE(ci.ComputeLines1(&d, 2, FALSE));
    EXPECT_DOUBLE_EQ(d, -1.0 / 2 * 200);
}

TEST(Mass, SumOfRangeRatios)
{
    CKData kd = RandomBars(80, 44);
    // The reference recomputes every nested average from the bars, slow but free of any running
    // sum that could share an error with the class.
    auto range = [&](int i) { return H(kd, i) - L(kd, i); };
    auto ahl = [&](int i) {
        double s = 0;
        for (int k = i - 8; k <= i; ++k)
            s += range(k);
        return s / 9;
    };
    auto bhl = [&](int i) {
        double s = 0;
        for (int k = i - 8; k <= i; ++k)
            s += ahl(k);
        return s / 9;
    };
    auto mass = [&](int i) {
        double s = 0;
        for (int k = i - 24; k <= i; ++k)
            s += ahl(k) / bhl(k);
        return s;
    };
    CMASS m(&kd);
    double d1 = 0, d2 = 0;
    // Two averages of 9 and a sum of 25 reach back 8 + 8 + 24 = 40 bars, so bar 40 is the first
    // with a value. The second line averages 6 of those and starts 5 bars later, at 45.
    EXPECT_FALSE(m.ComputeLines1(&d1, 39, FALSE));
    ASSERT_TRUE(m.ComputeLines1(&d1, 40, FALSE));
    EXPECT_NEAR(d1, mass(40), 1e-9);
    EXPECT_FALSE(m.ComputeLines2(&d1, &d2, 44, FALSE));
    ASSERT_TRUE(m.ComputeLines2(&d1, &d2, 70, FALSE));
    EXPECT_NEAR(d1, mass(70), 1e-9);
    double avg = 0;
    for (int k = 65; k <= 70; ++k)
        avg += mass(k);
    EXPECT_NEAR(d2, avg / 6, 1e-9);

    CKData even = MakeKData(std::vector<Ohlcv>(60, {10, 11, 9, 10, 1, 1}));
    CMASS m2(&even);
    ASSERT_TRUE(m2.ComputeLines1(&d1, 59, FALSE));
    EXPECT_NEAR(d1, 25.0, 1e-9) << "an unchanging range gives a ratio of 1 per bar";
    CKData flat = MakeKData(std::vector<Ohlcv>(60, {10, 10, 10, 10, 1, 1}));
    CMASS m3(&flat);
    EXPECT_FALSE(m3.ComputeLines1(&d1, 59, FALSE)) << "no range to compare";
}

// The window sums a class keeps along an upward walk must end where a fresh computation of the
// bar does, also over bars that a running sum could carry along: a stretch of one-price bars
// (MASS has no ratio there), a high that is not a number, an infinite volume and an infinite
// range. A walk that meets a stretch of bars computed before, which the classes of a fixed range
// fill ahead of a walk's call, must pass over them with the same sums.
TEST(VolumeFlowWalk, WalkedWindowsGiveTheValuesOfAFreshComputation)
{
    CKData kd = RandomBars(320, 5);
    // Forty bars outlast the 17 that the double average of MASS spans, so from bar 116 to 139 its
    // divisor is 0.
    for (int i = 100; i < 140; ++i) {
        kdata_t& bar = kd.ElementAt(i);
        bar.m_fOpen = bar.m_fHigh = bar.m_fLow = bar.m_fClose;
    }
    // Once a NaN or an infinity has entered a running sum, subtracting it again leaves NaN. The
    // sums must therefore be rebuilt, or such terms kept out, for the later bars to agree.
    kd.ElementAt(180).m_fHigh = std::numeric_limits<float>::quiet_NaN();
    kd.ElementAt(220).m_fVolume = std::numeric_limits<float>::infinity();
    kd.ElementAt(260).m_fLow = -std::numeric_limits<float>::infinity();
    struct Case {
        const char* szName;
        std::function<std::unique_ptr<CTechnique>()> create;
    };
    const std::vector<Case> cases = {
        {"VR", [&] { return std::make_unique<CVR>(&kd); }},
        {"MFI", [&] { return std::make_unique<CMFI>(&kd); }},
        {"WVAD", [&] { return std::make_unique<CWVAD>(&kd); }},
        {"EMV", [&] { return std::make_unique<CEMV>(&kd); }},
        {"VRSI", [&] { return std::make_unique<CVRSI>(&kd); }},
        {"NVRSI", [&] { return std::make_unique<CNVRSI>(&kd); }},
        {"A/D", [&] { return std::make_unique<CAD>(&kd); }},
        {"MASS", [&] { return std::make_unique<CMASS>(&kd); }},
    };
    for (const Case& c : cases) {
        for (bool bStretchBefore : {false, true}) {
            SCOPED_TRACE(std::string(c.szName) + (bStretchBefore ? " over bars computed before" : ""));
            std::unique_ptr<CTechnique> walked = c.create();
            double dWalked = 0.0;
            // These bars are computed cold and include the NaN high at bar 180, so the walk below
            // enters and leaves the stretch with its sums already running.
            if (bStretchBefore)
                for (int i = 150; i < 190; ++i)
                    walked->ComputeLines1(&dWalked, i, FALSE);
            bool bAny = false;
            for (int i = 0; i < kd.GetSize(); ++i) {
                // TRUE is passed only after some earlier bar has computed, and dWalked still holds
                // what the walk last wrote, as bUseLast expects.
                const bool bWalked = walked->ComputeLines1(&dWalked, i, bAny);
                double dFresh = 0.0;
                // A new object for each bar has neither cached values nor sums from other bars.
                const bool bFresh = c.create()->ComputeLines1(&dFresh, i, FALSE);
                ASSERT_EQ(bWalked, bFresh) << "bar " << i;
                if (bFresh) {
                    // The tolerance is relative for values above 1 and absolute below. A NaN on
                    // either side fails, so a bar reported as computed must hold a real number.
                    EXPECT_NEAR(dWalked, dFresh, 1e-9 * std::max(1.0, std::fabs(dFresh))) << "bar " << i;
                }
                bAny = bAny || bWalked;
            }
            EXPECT_TRUE(bAny);
        }
    }
}

// Computing a line writes the default back into the member itself, so each check reads the
// parameter after the call.
TEST(VolumeFlowParameters, InvalidParametersBecomeTheDefaults)
{
    CKData kd = RandomBars(80);
    double d1 = 0, d2 = 0;
    CVR vr(&kd);
    vr.m_nPeriod = 0;
    EXPECT_TRUE(vr.ComputeLines1(&d1, 40, FALSE));
    EXPECT_EQ(vr.m_nPeriod, 12);
    CEMV emv(&kd);
    emv.m_nAvgPeriod = -9;
    EXPECT_TRUE(emv.ComputeLines2(&d1, &d2, 40, FALSE));
    EXPECT_EQ(emv.m_nAvgPeriod, 9);
    CNVRSI nvrsi(&kd);
    // The default here is itself negative, so a negative sign alone does not make this parameter
    // invalid.
    nvrsi.m_nStrongSellIntensity = -16;
    EXPECT_TRUE(nvrsi.ComputeLines1(&d1, 40, FALSE));
    EXPECT_EQ(nvrsi.m_nStrongSellIntensity, -15);
    CMASS mass(&kd);
    // Too large is invalid as well. A sum over 1025 bars could have no value on these 80, so the
    // success of the call also shows that the default of 25 was used.
    mass.m_nPeriod2 = 1025;
    EXPECT_TRUE(mass.ComputeLines1(&d1, 60, FALSE));
    EXPECT_EQ(mass.m_nPeriod2, 25);
    CAD ad(&kd);
    ad.m_nPeriod = 0;
    EXPECT_TRUE(ad.ComputeLines1(&d1, 40, FALSE));
    EXPECT_EQ(ad.m_nPeriod, 8);
}

} // namespace
