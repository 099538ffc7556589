// BIAS, 3-6BIAS, MTM, ROC, CCI, CV, OSC, UOS, MAOSC, DPO and KST.
#include "indicators/MomentumTechs.h"
#include "indicators/TechMath.h"
#include "tests/support/TechBars.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace {

using namespace techtest;

// Adds C over bars i - n + 1 to i afresh on every call and keeps nothing between calls, so the
// expected values cannot share a rounding drift with an indicator that carries a running sum. It
// needs n > 0 and i >= n - 1, as it does not check the bounds.
double Sma(const CKData& kd, int i, int n)
{
    double d = 0.0;
    for (int k = i - n + 1; k <= i; ++k)
        d += C(kd, k);
    return d / n;
}

// One row per indicator class. The factory hands out a new object with its default parameters,
// bound to the bars it is given, so no row sees state left by another.
struct FirstBarCase {
    const char* szName;
    std::function<std::unique_ptr<CTechnique>(CKData*)> create;
    int nFirstLine;    // first bar of line 1
    int nFirstAverage; // first bar of line 2, -1 for a class of one line
};

TEST(Momentum, FirstBarsWithTheDefaults)
{
    // The bars follow from the windows, counted from bar 0. A 10-bar mean is first full at bar 9,
    // while a ratio to the bar 10 back starts at bar 10. An average over 10 values adds 9 more
    // bars, hence 19 for MTM and ROC. DPO needs a 20-bar mean ending 9 bars back: 9 + 19 = 28, and
    // its 6-value average starts at 33.
    const FirstBarCase cases[] = {
        {"BIAS", [](CKData* p) { return std::make_unique<CBIAS>(p); }, 9, -1},
        {"3-6BIAS", [](CKData* p) { return std::make_unique<C36BIAS>(p); }, 5, -1},
        {"MTM", [](CKData* p) { return std::make_unique<CMTM>(p); }, 10, 19},
        {"ROC", [](CKData* p) { return std::make_unique<CROC>(p); }, 10, 19},
        {"CCI", [](CKData* p) { return std::make_unique<CCCI>(p); }, 13, 22},
        {"CV", [](CKData* p) { return std::make_unique<CCV>(p); }, 18, -1},
        {"OSC", [](CKData* p) { return std::make_unique<COSC>(p); }, 9, 14},
        {"UOS", [](CKData* p) { return std::make_unique<CUOS>(p); }, 27, 32},
        {"MAOSC", [](CKData* p) { return std::make_unique<CMAOSC>(p); }, 11, 16},
        {"DPO", [](CKData* p) { return std::make_unique<CDPO>(p); }, 28, 33},
        {"KST", [](CKData* p) { return std::make_unique<CKST>(p); }, 24, 29},
    };
    CKData kd = RandomBars(60, 21);
    for (const FirstBarCase& c : cases) {
        SCOPED_TRACE(c.szName);
        auto t = c.create(&kd);
        double d1 = 0.0, d2 = 0.0;
        // Checking the bar before together with the bar itself pins the first bar exactly: a
        // window one bar too short fails the first check, one bar too long fails the second.
        EXPECT_FALSE(t->ComputeLines1(&d1, c.nFirstLine - 1, FALSE));
        EXPECT_TRUE(t->ComputeLines1(&d1, c.nFirstLine, FALSE));
        if (c.nFirstAverage >= 0) {
            EXPECT_FALSE(t->ComputeLines2(&d1, &d2, c.nFirstAverage - 1, FALSE));
            EXPECT_TRUE(t->ComputeLines2(&d1, &d2, c.nFirstAverage, FALSE));
        }
    }
}

TEST(Momentum, ValuesAgainstTheirDefinitions)
{
    CKData kd = RandomBars(80, 22);
    // Bar 70 leaves room for the deepest look-back of the test: the average of ROC below starts at
    // bar 61, whose own reference is bar 51.
    const int n = 70;
    const double P = C(kd, n);
    auto roc = [&](int i, int N) { return (C(kd, i) - C(kd, i - N)) * 100.0 / C(kd, i - N); };
    auto osc = [&](int i, int N) { return C(kd, i) / Sma(kd, i, N); };
    // The expected values are written out from the defaults. DPO at bar 70 takes the mean of bars
    // 42 to 61, and KST weighs its four ratios 1 to 4, which is why it divides by 10.
    const struct {
        const char* szName;
        std::unique_ptr<CTechnique> t;
        double dExpected;
    } cases[] = {
        {"BIAS", std::make_unique<CBIAS>(&kd), (P - Sma(kd, n, 10)) * 100.0 / Sma(kd, n, 10)},
        {"3-6BIAS", std::make_unique<C36BIAS>(&kd), Sma(kd, n, 3) - Sma(kd, n, 6)},
        {"MTM", std::make_unique<CMTM>(&kd), P * 100.0 / C(kd, n - 10)},
        {"ROC", std::make_unique<CROC>(&kd), roc(n, 10)},
        {"OSC", std::make_unique<COSC>(&kd), osc(n, 10)},
        {"UOS", std::make_unique<CUOS>(&kd), (osc(n, 7) + osc(n, 14) + osc(n, 28)) / 3.0},
        {"MAOSC", std::make_unique<CMAOSC>(&kd), Sma(kd, n, 6) - Sma(kd, n, 12)},
        {"DPO", std::make_unique<CDPO>(&kd), P - Sma(kd, n - 9, 20)},
        {"KST", std::make_unique<CKST>(&kd),
         (roc(n, 9) + 2 * roc(n, 12) + 3 * roc(n, 18) + 4 * roc(n, 24)) / 10.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        double d = 0.0;
        ASSERT_TRUE(c.t->ComputeLines1(&d, n, FALSE));
        EXPECT_NEAR(d, c.dExpected, 1e-9);
    }
    // Line 2 of a line-plus-average class is the mean of its last values.
    CROC rocLines(&kd);
    double d1 = 0.0, d2 = 0.0;
    ASSERT_TRUE(rocLines.ComputeLines2(&d1, &d2, n, FALSE));
    double dMean = 0.0;
    // Bars 61 to 70, ten values, so the mean checks both the length of the averaging window and
    // that it includes bar n itself.
    for (int i = n - 9; i <= n; ++i)
        dMean += roc(i, 10);
    EXPECT_NEAR(d2, dMean / 10.0, 1e-9);
}

// The classes that weigh several ratios of a bar together, with lists and periods of their own.
TEST(Momentum, RatiosOfOtherPeriodsAgainstTheirDefinitions)
{
    CKData kd = RandomBars(80, 23);
    // The longest period tried is 60, which from bar 75 refers to bar 15, so each row has its full
    // history.
    const int n = 75;
    auto roc = [&](int i, int N) { return (C(kd, i) - C(kd, i - N)) * 100.0 / C(kd, i - N); };
    auto osc = [&](int i, int N) { return C(kd, i) / Sma(kd, i, N); };
    // The weight comes from the position in the list, not from the length of the period. Periods
    // 3, 5, 7, 9, 11, 13 weigh 1 to 6 and the sum is divided by 21. A repeated period counts once
    // per place: the two 8s of the nine-period list weigh 3 and 4.
    auto kst = [&](std::initializer_list<int> periods) {
        double dSum = 0.0, dWeights = 0.0;
        int nWeight = 1;
        for (int N : periods)
            dSum += nWeight * roc(n, N), dWeights += nWeight++;
        return dSum / dWeights;
    };
    // The periods are set before the first computation. The one-period case expects roc(n, 7)
    // alone, so the new list has to replace the default periods, not extend them.
    auto kstOf = [&](std::initializer_list<DWORD> periods) {
        auto t = std::make_unique<CKST>(&kd);
        tech::SetPeriods(t->m_adwPeriods, periods);
        return t;
    };
    auto uos = std::make_unique<CUOS>(&kd);
    // The first period is the longest here, so code that takes the last one as the deepest
    // look-back would be caught. In the MAOSC below the sign shows it too: the result stays the
    // short mean minus the long one, even with 12 as the short period.
    uos->m_nPeriod1 = 20, uos->m_nPeriod2 = 5, uos->m_nPeriod3 = 9;
    auto maosc = std::make_unique<CMAOSC>(&kd);
    maosc->m_nShortPeriod = 12, maosc->m_nLongPeriod = 5;
    const struct {
        const char* szName;
        std::unique_ptr<CTechnique> t;
        double dExpected;
    } cases[] = {
        {"KST of one period", kstOf({7}), roc(n, 7)},
        {"KST of six periods", kstOf({3, 5, 7, 9, 11, 13}), kst({3, 5, 7, 9, 11, 13})},
        {"KST of nine periods", kstOf({30, 2, 8, 8, 15, 4, 60, 21, 1}), kst({30, 2, 8, 8, 15, 4, 60, 21, 1})},
        {"UOS 20, 5, 9", std::move(uos), (osc(n, 20) + osc(n, 5) + osc(n, 9)) / 3.0},
        {"MAOSC 12 over 5", std::move(maosc), Sma(kd, n, 12) - Sma(kd, n, 5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        double d = 0.0;
        ASSERT_TRUE(c.t->ComputeLines1(&d, n, FALSE));
        // The tolerance is relative for values above 1 and absolute below, so that a result close
        // to 0 is not held to a precision that its larger terms cannot give.
        EXPECT_NEAR(d, c.dExpected, 1e-9 * std::max(1.0, std::fabs(c.dExpected)));
        // A fill gives the same value.
        c.t->FillCache(0, -1, TRUE);
        ASSERT_TRUE(c.t->ComputeLines1(&d, n, TRUE));
        EXPECT_NEAR(d, c.dExpected, 1e-9 * std::max(1.0, std::fabs(c.dExpected)));
    }
}

TEST(Momentum, UnchangedPricesAndZeroReferences)
{
    CKData flat = FromCloses(std::vector<double>(40, 10.0));
    double d = 0.0;
    CMTM mtm(&flat);
    ASSERT_TRUE(mtm.ComputeLines1(&d, 30, FALSE));
    EXPECT_DOUBLE_EQ(d, 100.0);
    CROC roc(&flat);
    ASSERT_TRUE(roc.ComputeLines1(&d, 30, FALSE));
    EXPECT_DOUBLE_EQ(d, 0.0);
    COSC osc(&flat);
    ASSERT_TRUE(osc.ComputeLines1(&d, 30, FALSE));
    EXPECT_DOUBLE_EQ(d, 1.0);
    CCCI cci(&flat);
    EXPECT_FALSE(cci.ComputeLines1(&d, 30, FALSE)) << "no deviation to divide by";

    // A reference price of 0 gives MTM and ROC no value; a mean of 0 gives BIAS 0.
    std::vector<double> closes(30, 10.0);
    // With the default period of 10 the zero close is the reference of bar 15 only. Bar 16 refers
    // to bar 5 + 1, where the close is 10 again, so the gap costs ROC one bar and does not spread.
    closes[5] = 0.0;
    CKData gap = FromCloses(closes);
    CMTM mtmGap(&gap);
    CROC rocGap(&gap);
    EXPECT_FALSE(mtmGap.ComputeLines1(&d, 15, FALSE));
    EXPECT_FALSE(rocGap.ComputeLines1(&d, 15, FALSE));
    EXPECT_TRUE(rocGap.ComputeLines1(&d, 16, FALSE));
    CKData zeros = FromCloses(std::vector<double>(12, 0.0));
    CBIAS bias(&zeros);
    ASSERT_TRUE(bias.ComputeLines1(&d, 11, FALSE));
    EXPECT_EQ(d, 0.0);
}

TEST(Momentum, CciCountsTheCloseTwice)
{
    // Typical prices (2C + H + L)/4: 9, 10.5, 10; mean 9.8333, mean deviation 0.5556.
    CKData kd = MakeKData({{10, 10, 6, 10, 1, 1}, {11, 12, 8, 11, 1, 1}, {10, 11, 9, 10, 1, 1}});
    // Bar 2 gives (10 - 9.8333) / (0.015 * 0.5556) = 20. Counting the close once, as (H + L +
    // C)/3, would give 33.3 on these bars, so the result tells the two formulas apart.
    CCCI cci(&kd);
    cci.m_nPeriod = 3;
    double d = 0.0;
    ASSERT_TRUE(cci.ComputeLines1(&d, 2, FALSE));
    EXPECT_NEAR(d, 20.0, 1e-9);
}

TEST(Momentum, CvComparesWithTheRangeShiftBarsBack)
{
    CKData kd = RandomBars(40, 23);
    // Mean of H - L over the ten bars ending at last. The caller has to keep last at 9 or more.
    auto range = [&](int last) {
        double s = 0;
        for (int i = last - 9; i <= last; ++i)
            s += H(kd, i) - L(kd, i);
        return s / 10;
    };
    CCV cv(&kd);
    double d = 0.0;
    // Bar 18 is the first with a value: it compares bars 9 to 18 with bars 0 to 9. The ranges are
    // 9 bars apart but 10 bars long, so they share a bar, here bar 9.
    for (int i : {18, 30}) {
        ASSERT_TRUE(cv.ComputeLines1(&d, i, FALSE));
        EXPECT_NEAR(d, (range(i) - range(i - 9)) * 100.0 / range(i - 9), 1e-9);
    }
    CKData flat = MakeKData(std::vector<Ohlcv>(30, {10, 10, 10, 10, 1, 1}));
    CCV none(&flat);
    EXPECT_FALSE(none.ComputeLines1(&d, 25, FALSE)) << "no earlier range to compare with";
}

TEST(Momentum, ZoneSignals)
{
    // Two closes with a period of 2 make the bias easy to follow: 11 and 9 have the mean 10 and
    // give -10, 12 and 9.7 have the mean 10.85 and give -10.6. The low limit itself is outside the
    // zone, and the high limit lies between 4.8 and 5.7.
    const struct {
        const char* szName;
        std::vector<double> closes;
        int nSignal, nReason;
    } biasCases[] = {
        {"-10 exactly", {11, 9}, 0, REASON_NONE},
        {"-10.6", {12, 9.7}, 10, REASON_LOW_ZONE},
        {"5.7", {10, 11.2}, -10, REASON_HIGH_ZONE},
        {"4.8", {10, 11}, 0, REASON_NONE},
    };
    for (const auto& c : biasCases) {
        SCOPED_TRACE(c.szName);
        CKData kd = FromCloses(c.closes);
        CBIAS bias(&kd);
        bias.m_nPeriod = 2;
        int nReason = 0;
        EXPECT_EQ(bias.SignalAt(1, &nReason), c.nSignal);
        EXPECT_EQ(nReason, c.nReason);
    }
    // CV with one bar per range and a shift of two compares each range with the one before.
    const struct {
        const char* szName;
        std::vector<double> ranges;
        int nSignal, nReason;
    } cvCases[] = {
        {"a trough under zero", {12, 10, 8, 6, 5}, 10, REASON_LOW_ZONE},
        {"a peak over zero", {3, 4, 5, 6.5, 7}, -10, REASON_HIGH_ZONE},
        {"still falling", {12, 10, 8, 6, 4}, 0, REASON_NONE},
    };
    for (const auto& c : cvCases) {
        SCOPED_TRACE(c.szName);
        std::vector<Ohlcv> bars;
        // The high and low lie evenly around an unchanged close, so H - L equals r and the range
        // is the one thing that differs between bars.
        for (double r : c.ranges)
            bars.push_back({10, 10 + r / 2, 10 - r / 2, 10, 1, 1});
        CKData kd = MakeKData(bars);
        CCV cv(&kd);
        cv.m_nPeriod = 1;
        cv.m_nShiftPeriod = 2;
        int nReason = 0;
        EXPECT_EQ(cv.SignalAt(4, &nReason), c.nSignal);
        EXPECT_EQ(nReason, c.nReason);
    }
}

TEST(Momentum, ThreeSixBiasSignalsFromBar46)
{
    // A single close of 12 among closes of 10 lifts the 3-bar mean to 10.667 and the 6-bar mean to
    // 10.333, so the line jumps from 0 to 0.333 at that bar. The size is the same in each row;
    // what decides is whether the bar is 46 or later.
    const struct {
        int nJump;
        int nIndex;
        int nSignal, nReason;
    } cases[] = {
        {45, 45, 0, REASON_NONE},
        {46, 46, -10, REASON_HIGH_ZONE},
        {60, 60, -10, REASON_HIGH_ZONE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nIndex);
        std::vector<double> closes(70, 10.0);
        closes[static_cast<std::size_t>(c.nJump)] = 12.0;
        CKData kd = FromCloses(closes);
        C36BIAS bias(&kd);
        int nReason = 0;
        EXPECT_EQ(bias.SignalAt(c.nIndex, &nReason), c.nSignal);
        EXPECT_EQ(nReason, c.nReason);
    }
    // A drop is the low zone.
    std::vector<double> closes(70, 10.0);
    closes[50] = 8.0;
    CKData kd = FromCloses(closes);
    C36BIAS bias(&kd);
    int nReason = 0;
    EXPECT_EQ(bias.SignalAt(50, &nReason), 10);
    EXPECT_EQ(nReason, REASON_LOW_ZONE);
}

// Levels a and b of the padded range of two reference lines over the 120 bars ending at i.
void Band(const std::vector<double>& a, const std::vector<double>& b, int i, double fa, double fb, double& dLow,
          double& dHigh)
{
    // Needs i >= 119 and lines that reach bar i. The extremes are taken over both lines together,
    // so a line and its average are judged by the same levels. NaN stands for a bar without a
    // value.
    double lo = 1e300, hi = -1e300;
    for (int k = i - 119; k <= i; ++k) {
        for (const auto* line : {&a, &b}) {
            const double v = (*line)[static_cast<std::size_t>(k)];
            if (std::isnan(v))
                continue;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
    // The padding uses the absolute value so that it widens the range on either side of zero: -10
    // becomes -10.2 and 5 becomes 5.1. With fa at 0.4 the low level is then -10.2 + 15.3 * 0.4 =
    // -4.08.
    lo -= std::fabs(lo) * 0.02;
    hi += std::fabs(hi) * 0.02;
    dLow = lo + (hi - lo) * fa;
    dHigh = lo + (hi - lo) * fb;
}

// 130 bars at 100, 20 bars moving by dStep, then flat for 30 bars.
CKData MoveThenRest(double dStep)
{
    // The long rest at 100 fills the 120-bar range before the move starts. The move takes bars 130
    // to 149, and with a step of -2 the closes stay at 60 from bar 149 to bar 179.
    std::vector<double> closes(130, 100.0);
    for (int i = 1; i <= 20; ++i)
        closes.push_back(100.0 + dStep * i);
    closes.resize(180, closes.back());
    return FromCloses(closes);
}

TEST(Momentum, BandAndCrossAfterATurn)
{
    for (double dStep : {-2.0, 2.0}) {
        SCOPED_TRACE(dStep);
        CKData kd = MoveThenRest(dStep);
        const double nan = std::nan("");
        std::vector<double> line(180, nan), avg(180, nan);
        for (int i = 11; i < 180; ++i)
            line[static_cast<std::size_t>(i)] = Sma(kd, i, 6) - Sma(kd, i, 12);
        for (int i = 16; i < 180; ++i) {
            double s = 0;
            for (int k = i - 5; k <= i; ++k)
                s += line[static_cast<std::size_t>(k)];
            avg[static_cast<std::size_t>(i)] = s / 6;
        }
        // The first cross of the line over (under) its average after the move, with neither
        // line going against it.
        int nCross = -1;
        // The search starts inside the move. For the fall, line and average both stand at -6 at
        // bar 149; at bar 150 the line rises to -5.83 and the average to -5.97, which is the
        // cross. Equal values at the bar before count as not yet crossed.
        for (int i = 140; i < 180 && nCross < 0; ++i) {
            const double a0 = line[i - 1], b0 = avg[i - 1], a1 = line[i], b1 = avg[i];
            const bool bGolden = a0 <= b0 && a1 > b1 && a1 >= a0 && b1 >= b0;
            const bool bDead = a0 >= b0 && a1 < b1 && a1 <= a0 && b1 <= b0;
            if (dStep < 0 ? bGolden : bDead)
                nCross = i;
        }
        ASSERT_GT(nCross, 0);
        double dLow = 0.0, dHigh = 0.0;
        Band(line, avg, nCross, 0.4, 0.5, dLow, dHigh);
        // Confirms that the cross lies in its zone before the indicator is asked. For the fall the
        // padded range is -6.12 to 0, the 0.4 level is -3.67, and the line at -5.83 is under it.
        ASSERT_TRUE(dStep < 0 ? line[nCross] < dLow : line[nCross] > dHigh);
        CMAOSC maosc(&kd);
        int nReason = 0;
        EXPECT_EQ(maosc.SignalAt(nCross, &nReason), dStep < 0 ? 10 : -10);
        EXPECT_EQ(nReason, dStep < 0 ? REASON_GOLDEN_CROSS : REASON_DEAD_CROSS);
        EXPECT_EQ(maosc.SignalAt(nCross + 1, &nReason), 0) << "the bar after the cross";
    }
}

TEST(Momentum, ZoneAndCrossOfBothLines)
{
    // A fall of 2 per bar, then a slow climb: ROC turns up through its average while both lie
    // in the low zone of their 120-bar range.
    std::vector<double> closes(130, 100.0);
    for (int i = 1; i <= 20; ++i)
        closes.push_back(100.0 - 2.0 * i);
    for (int i = 1; i <= 30; ++i)
        closes.push_back(60.0 + 0.2 * i);
    CKData kd = FromCloses(closes);
    const double nan = std::nan("");
    std::vector<double> line(180, nan), avg(180, nan);
    for (int i = 10; i < 180; ++i)
        line[static_cast<std::size_t>(i)] = (C(kd, i) - C(kd, i - 10)) * 100.0 / C(kd, i - 10);
    for (int i = 19; i < 180; ++i) {
        double s = 0;
        for (int k = i - 9; k <= i; ++k)
            s += line[static_cast<std::size_t>(k)];
        avg[static_cast<std::size_t>(i)] = s / 10;
    }
    const int n = 151;
    // Proves the cross on the reference lines first, so a failure below points to the indicator
    // and not to the bars. ROC goes from -22.82 to -20.53 while its average goes from -22.81 to
    // -22.78.
    ASSERT_TRUE(line[n - 1] <= avg[n - 1] && line[n] > avg[n] && line[n] >= line[n - 1] && avg[n] >= avg[n - 1]);
    double dLow = 0.0, dHigh = 0.0;
    Band(line, avg, n, 0.309, 0.6, dLow, dHigh);
    ASSERT_LT(line[n], dLow);
    ASSERT_LT(avg[n], dLow);
    CROC roc(&kd);
    // The 2 percent padding is taken from other extremes here: about 73.5 to 102 for MTM against
    // -25.5 to 0 for ROC. The levels are therefore not exactly 100 apart, but MTM at 79.5 is still
    // under its low level of about 82.3.
    CMTM mtm(&kd);
    int nReason = 0;
    EXPECT_EQ(roc.SignalAt(n, &nReason), 10);
    EXPECT_EQ(nReason, REASON_GOLDEN_CROSS);
    EXPECT_EQ(roc.SignalAt(n + 1, &nReason), 0) << "no cross at the next bar";
    // MTM is ROC plus 100: the same cross in the same zone.
    EXPECT_EQ(mtm.SignalAt(n, &nReason), 10);
    EXPECT_EQ(nReason, REASON_GOLDEN_CROSS);
}

// The walks keep running sums and the values of line 1 met so far; with other parameters than the
// defaults (windows of one bar, an average of one value, periods out of order or repeated, a long
// average) every way of reaching the lines must still give the cold computation of each bar, over
// bars with a flat run, bars of one price, a close of 0 and a close that is not a number.
struct WalkCase {
    const char* szName;
    int nLines;
    std::function<std::unique_ptr<CTechnique>(CKData*)> create;
};

// Turns a setter for one class into a factory of the common base type. T has to be named by the
// caller, as a lambda does not deduce std::function. The setter runs while the type is still known
// and is captured by value, so the factory can be called again for every bar.
template <typename T>
WalkCase Case(const char* szName, int nLines, std::function<void(T&)> set)
{
    return {szName, nLines, [set](CKData* p) {
                auto t = std::make_unique<T>(p);
                set(*t);
                return std::unique_ptr<CTechnique>(std::move(t));
            }};
}

struct BarLines {
    bool bHave = false;
    double ad[2] = {0.0, 0.0};
};

enum class Way {
    Cold,        // a fresh indicator for every bar
    CallerRule,  // upward from bar 0, TRUE once an earlier bar computed
    TrueFromOne, // upward from bar 0, TRUE from bar 1 on
    FilledCache, // FillCache, then every bar read back
    FromMiddle,  // upward by the callers' rule from the bar after those the earlier walk passed
};

// io goes in with the values of the bar asked before and comes out with those of bar i, which is
// how callers hand the last values on when bUseLast is TRUE. The returned copy is what gets
// stored, as the next call overwrites io.
BarLines LinesAt(CTechnique& t, int nLines, int i, BOOL bUseLast, BarLines& io)
{
    io.bHave = nLines == 1 ? t.ComputeLines1(&io.ad[0], i, bUseLast) : t.ComputeLines2(&io.ad[0], &io.ad[1], i, bUseLast);
    return io;
}

std::vector<BarLines> WalkLines(const WalkCase& c, CKData& kd, Way way)
{
    const int nBars = kd.GetSize();
    std::vector<BarLines> out(static_cast<std::size_t>(nBars));
    BarLines io;
    if (way == Way::Cold) {
        for (int i = 0; i < nBars; ++i)
            out[static_cast<std::size_t>(i)] = LinesAt(*c.create(&kd), c.nLines, i, FALSE, io);
        return out;
    }
    // The indicator walked the first half of other bars before, then its bars changed and the
    // cache was released: nothing kept from that walk may carry over to the bars after it.
    CKData other = RandomBars(nBars, 32);
    // The new bars are put in place before ReleaseCache, and a fill comes only after it, so that
    // the fill reads the new bars and not the old ones.
    auto t = c.create(&other);
    for (int i = 0; i < nBars / 2; ++i)
        LinesAt(*t, c.nLines, i, i > 0, io);
    t->m_pKData = &kd;
    t->ReleaseCache();
    if (way == Way::FilledCache)
        t->FillCache(0, -1, FALSE);
    bool bAny = false;
    // FromMiddle goes on at exactly the bar after the last one walked on the other bars, where
    // state left over would look like a valid previous bar. The results below that bar stay at
    // their default of no value.
    for (int i = way == Way::FromMiddle ? nBars / 2 : 0; i < nBars; ++i) {
        // bAny stays TRUE once a bar had a value, even when later bars have none, so the walk also
        // passes TRUE right after a gap. TrueFromOne goes further and passes TRUE while no value
        // exists yet.
        const BOOL bUseLast = way == Way::TrueFromOne ? i > 0 : way == Way::FilledCache ? FALSE : bAny;
        out[static_cast<std::size_t>(i)] = LinesAt(*t, c.nLines, i, bUseLast, io);
        bAny = bAny || io.bHave;
    }
    return out;
}

TEST(MomentumWalks, OtherParametersEveryWayGiveTheColdValues)
{
    CKData kd = RandomBars(260, 31);
    // Each bar copies the one before, so the whole run repeats bar 99; the date alone moves on by
    // one to keep the bars in order.
    for (int i = 100; i < 130; ++i) {
        kdata_t& bar = kd.ElementAt(i);
        bar = kd[i - 1], bar.m_date = kd[i - 1].m_date + 1;
    }
    for (int i = 17; i < 260; i += 17)
        kd.ElementAt(i).m_fOpen = kd.ElementAt(i).m_fHigh = kd.ElementAt(i).m_fLow = kd.ElementAt(i).m_fClose;
    kd.ElementAt(60).m_fClose = 0.0f;
    // Adding a NaN to a running sum makes it NaN, and subtracting it again does not bring the sum
    // back. A walk has to take its sum afresh once this bar leaves the window, or the later bars
    // would differ from the cold values.
    kd.ElementAt(200).m_fClose = std::nanf("");
    const WalkCase cases[] = {
        Case<CBIAS>("BIAS 1", 1, [](CBIAS& t) { t.m_nPeriod = 1; }),
        Case<CBIAS>("BIAS 37", 1, [](CBIAS& t) { t.m_nPeriod = 37; }),
        Case<CMTM>("MTM 1 with average 1", 2, [](CMTM& t) { t.m_nPeriod = 1, t.m_nAvgPeriod = 1; }),
        Case<CMTM>("MTM 3 with average 20", 2, [](CMTM& t) { t.m_nPeriod = 3, t.m_nAvgPeriod = 20; }),
        Case<CROC>("ROC 25 with average 2", 2, [](CROC& t) { t.m_nPeriod = 25, t.m_nAvgPeriod = 2; }),
        Case<CCCI>("CCI 2, 0.03 with average 3", 2,
                   [](CCCI& t) { t.m_nPeriod = 2, t.m_dFactor = 0.03, t.m_nAvgPeriod = 3; }),
        Case<CCCI>("CCI 40 with average 1", 2, [](CCCI& t) { t.m_nPeriod = 40, t.m_nAvgPeriod = 1; }),
        Case<CCV>("CV 1 shifted 1", 1, [](CCV& t) { t.m_nPeriod = 1, t.m_nShiftPeriod = 1; }),
        Case<CCV>("CV 5 shifted 12", 1, [](CCV& t) { t.m_nPeriod = 5, t.m_nShiftPeriod = 12; }),
        Case<COSC>("OSC 1 with average 1", 2, [](COSC& t) { t.m_nPeriod = 1, t.m_nAvgPeriod = 1; }),
        Case<COSC>("OSC 4 with average 9", 2, [](COSC& t) { t.m_nPeriod = 4, t.m_nAvgPeriod = 9; }),
        Case<CUOS>("UOS 28, 3, 28 with average 2", 2,
                   [](CUOS& t) { t.m_nPeriod1 = 28, t.m_nPeriod2 = 3, t.m_nPeriod3 = 28, t.m_nAvgPeriod = 2; }),
        Case<CMAOSC>("MAOSC 12 over 5 with average 1", 2,
                     [](CMAOSC& t) { t.m_nShortPeriod = 12, t.m_nLongPeriod = 5, t.m_nAvgPeriod = 1; }),
        Case<CMAOSC>("MAOSC 7 and 7", 2, [](CMAOSC& t) { t.m_nShortPeriod = t.m_nLongPeriod = 7; }),
        Case<CDPO>("DPO 1 with average 4", 2, [](CDPO& t) { t.m_nPeriod = 1, t.m_nAvgPeriod = 4; }),
        Case<CDPO>("DPO 15 with average 10", 2, [](CDPO& t) { t.m_nPeriod = 15, t.m_nAvgPeriod = 10; }),
        Case<CKST>("KST 30 with average 3", 2, [](CKST& t) {
            tech::SetPeriods(t.m_adwPeriods, {30});
            t.m_nAvgPeriod = 3;
        }),
        Case<CKST>("KST 2, 2, 17 with average 8", 2, [](CKST& t) {
            tech::SetPeriods(t.m_adwPeriods, {2, 2, 17});
            t.m_nAvgPeriod = 8;
        }),
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.szName);
        const std::vector<BarLines> cold = WalkLines(c, kd, Way::Cold);
        // The largest size of each line over all bars sets the tolerance. The rounding error of a
        // running sum follows the size of its terms, so a bar whose value happens to be near 0
        // cannot be held to its own size.
        double adScale[2] = {0.0, 0.0};
        int nComputed = 0;
        for (const BarLines& b : cold)
            for (int k = 0; k < c.nLines && b.bHave; ++k)
                adScale[k] = std::max(adScale[k], std::fabs(b.ad[k])), nComputed += k == 0;
        ASSERT_GT(nComputed, 100);
        for (Way way : {Way::CallerRule, Way::TrueFromOne, Way::FilledCache, Way::FromMiddle}) {
            SCOPED_TRACE(static_cast<int>(way));
            const std::vector<BarLines> got = WalkLines(c, kd, way);
            // Presence is compared before the values, since ad holds nothing meaningful for a bar
            // without one. For FromMiddle the comparison starts at bar 130 of 260, the first bar
            // that walk asked for.
            for (std::size_t i = way == Way::FromMiddle ? cold.size() / 2 : 0; i < cold.size(); ++i) {
                ASSERT_EQ(got[i].bHave, cold[i].bHave) << "bar " << i;
                for (int k = 0; k < c.nLines && cold[i].bHave; ++k)
                    ASSERT_NEAR(got[i].ad[k], cold[i].ad[k], 1e-9 * std::max(std::fabs(cold[i].ad[k]), adScale[k]))
                        << "bar " << i << " line " << k + 1;
            }
        }
    }
}

TEST(MomentumParameters, InvalidParametersBecomeTheDefaults)
{
    CKData kd = RandomBars(80);
    double d1 = 0.0, d2 = 0.0;
    CCCI cci(&kd);
    // The computation writes the default back into the member, so the checks look at the parameter
    // as well as at the return value. Bar 60 lies beyond the first bars of the default periods, so
    // FALSE could not come from too little history.
    cci.m_dFactor = -0.015;
    EXPECT_TRUE(cci.ComputeLines2(&d1, &d2, 60, FALSE));
    EXPECT_EQ(cci.m_dFactor, 0.015);
    CKST kst(&kd);
    kst.m_adwPeriods.Add(0);
    EXPECT_TRUE(kst.ComputeLines2(&d1, &d2, 60, FALSE));
    EXPECT_EQ(kst.m_adwPeriods.GetSize(), 4);
    CUOS uos(&kd);
    uos.m_nAvgPeriod = 0;
    EXPECT_TRUE(uos.ComputeLines2(&d1, &d2, 60, FALSE));
    EXPECT_EQ(uos.m_nAvgPeriod, 6);
    CDPO dpo(&kd);
    dpo.m_nPeriod = 5000;
    EXPECT_TRUE(dpo.ComputeLines1(&d1, 60, FALSE));
    EXPECT_EQ(dpo.m_nPeriod, 10);
    C36BIAS bias(&kd);
    // The intensity has no part in the line itself, yet computing the line resets it: the check
    // covers all parameters and not just those the formula uses.
    bias.m_nBuyIntensity = 16;
    EXPECT_TRUE(bias.ComputeLines1(&d1, 60, FALSE));
    EXPECT_EQ(bias.m_nBuyIntensity, 10);
}

// A fill that meets invalid parameters fills with the defaults, as a computation does: the chart of
// a class left with an average period of 0 must not come out empty.
template <class T, typename Spoil>
void ExpectFillWithTheDefaults(CKData& kd, Spoil&& spoil)
{
    T spoilt(&kd), fresh(&kd);
    spoil(spoilt);
    const int nLast = kd.GetSize() - 1;
    double adRange[2][2] = {};
    // The range has to be asked for first. ComputeLines2 repairs the parameters as well, so
    // calling it earlier would leave nothing invalid for the fill to meet.
    ASSERT_TRUE(spoilt.GetValueRange(0, nLast, &adRange[0][0], &adRange[0][1]));
    ASSERT_TRUE(fresh.GetValueRange(0, nLast, &adRange[1][0], &adRange[1][1]));
    EXPECT_DOUBLE_EQ(adRange[0][0], adRange[1][0]);
    EXPECT_DOUBLE_EQ(adRange[0][1], adRange[1][1]);
    double adLines[2][2] = {};
    ASSERT_TRUE(spoilt.ComputeLines2(&adLines[0][0], &adLines[0][1], nLast, FALSE));
    ASSERT_TRUE(fresh.ComputeLines2(&adLines[1][0], &adLines[1][1], nLast, FALSE));
    EXPECT_DOUBLE_EQ(adLines[0][0], adLines[1][0]);
    EXPECT_DOUBLE_EQ(adLines[0][1], adLines[1][1]);
}

TEST(MomentumParameters, AFillWithInvalidParametersFillsWithTheDefaults)
{
    CKData kd = RandomBars(200);
    ExpectFillWithTheDefaults<CMTM>(kd, [](CMTM& t) { t.m_nAvgPeriod = 0; });
    ExpectFillWithTheDefaults<COSC>(kd, [](COSC& t) { t.m_nAvgPeriod = 2000; });
    // Here and in the two rows below, a second parameter is valid but not the default. The results
    // must still equal those of a fresh object, so one invalid parameter sends the valid ones back
    // to their defaults too.
    ExpectFillWithTheDefaults<CCCI>(kd, [](CCCI& t) { t.m_dFactor = -1.0, t.m_nAvgPeriod = 3; });
    ExpectFillWithTheDefaults<CUOS>(kd, [](CUOS& t) { t.m_nAvgPeriod = 0, t.m_nPeriod3 = 3; });
    ExpectFillWithTheDefaults<CKST>(kd, [](CKST& t) { t.m_adwPeriods.Add(0), t.m_nAvgPeriod = 1; });
}

} // namespace
