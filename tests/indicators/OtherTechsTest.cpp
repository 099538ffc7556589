// REI, DMKI, PCNT, HLC, CDP, ASI, ATR, CYO, DCYO and DPER.
#include "indicators/OtherTechs.h"
#include "indicators/TechMath.h"
#include "tests/support/TechBars.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace {

using namespace techtest;

struct FirstBarCase {
    const char* szName;
    std::function<std::unique_ptr<CTechnique>(CKData*)> create;
    int nLines;
    int nFirstLine;
    int nFirstAverage;
};

TEST(OtherIndicators, FirstBarsWithTheDefaults)
{
    const FirstBarCase cases[] = {
        {"REI", [](CKData* p) { return std::make_unique<CREI>(p); }, 1, 15, -1},
        {"DMKI", [](CKData* p) { return std::make_unique<CDMKI>(p); }, 1, 13, -1},
        {"PCNT", [](CKData* p) { return std::make_unique<CPCNT>(p); }, 2, 1, 6},
        {"HLC", [](CKData* p) { return std::make_unique<CHLC>(p); }, 2, 11, 16},
        {"ASI", [](CKData* p) { return std::make_unique<CASI>(p); }, 1, 6, -1},
        {"ATR", [](CKData* p) { return std::make_unique<CATR>(p); }, 1, 14, -1},
        {"CYO", [](CKData* p) { return std::make_unique<CCYO>(p); }, 2, 24, 29},
        {"DCYO", [](CKData* p) { return std::make_unique<CDCYO>(p); }, 2, 29, 34},
        {"DPER", [](CKData* p) { return std::make_unique<CDPER>(p); }, 2, 41, 46},
    };
    CKData kd = RandomBars(80, 51);
    for (const FirstBarCase& c : cases) {
        SCOPED_TRACE(c.szName);
        auto t = c.create(&kd);
        double d1 = 0, d2 = 0;
        EXPECT_FALSE(t->ComputeLines1(&d1, c.nFirstLine - 1, FALSE));
        EXPECT_TRUE(t->ComputeLines1(&d1, c.nFirstLine, FALSE));
        if (c.nFirstAverage >= 0) {
            EXPECT_FALSE(t->ComputeLines2(&d1, &d2, c.nFirstAverage - 1, FALSE));
            EXPECT_TRUE(t->ComputeLines2(&d1, &d2, c.nFirstAverage, FALSE));
        }
    }
    CCDP cdp(&kd);
    double v[4] = {};
    EXPECT_FALSE(cdp.ComputeLines4(&v[0], &v[1], &v[2], &v[3], 0, FALSE));
    EXPECT_TRUE(cdp.ComputeLines4(&v[0], &v[1], &v[2], &v[3], 1, FALSE));
}

std::optional<double> RefRei(const CKData& kd, int n, int N = 8)
{
    if (n < N + 7)
        return std::nullopt;
    double sum = 0, abs = 0;
    for (int i = n - N + 1; i <= n; ++i) {
        const double d1 = H(kd, i) - H(kd, i - 2), d2 = L(kd, i) - L(kd, i - 2);
        const bool f1zero = C(kd, i - 7) > H(kd, i - 2) && C(kd, i - 8) > H(kd, i - 2) && L(kd, i - 5) > H(kd, i) &&
                            L(kd, i - 6) > H(kd, i);
        const bool f2zero = C(kd, i - 7) < L(kd, i - 2) && C(kd, i - 8) < L(kd, i - 2) && H(kd, i - 5) < L(kd, i) &&
                            H(kd, i - 6) < L(kd, i);
        sum += (d1 + d2) * (f1zero ? 0 : 1) * (f2zero ? 0 : 1);
        abs += std::fabs(d1) + std::fabs(d2);
    }
    if (abs < 0.0001)
        return std::nullopt;
    return sum / abs;
}

std::optional<double> RefDmki(const CKData& kd, int n, int N = 13)
{
    if (n < N)
        return std::nullopt;
    double up = 0, down = 0;
    for (int b = n - N + 1; b <= n; ++b) {
        up += std::max(H(kd, b) - H(kd, b - 1), 0.0);
        down += std::max(L(kd, b - 1) - L(kd, b), 0.0);
    }
    if (up + down < 0.0001)
        return std::nullopt;
    return up / (up + down);
}

std::optional<double> RefAtr(const CKData& kd, int n, int N = 14)
{
    if (n < N)
        return std::nullopt;
    double s = 0;
    for (int b = n - N + 1; b <= n; ++b)
        s += std::max({H(kd, b) - L(kd, b), std::fabs(C(kd, b - 1) - H(kd, b)), std::fabs(C(kd, b - 1) - L(kd, b))});
    return s / N;
}

// The range levels of a reference line over the 120 bars ending at i.
void Levels(const std::function<std::optional<double>(int)>& line, int i, double fa, double fb, double& dLow,
            double& dHigh)
{
    double lo = 1e300, hi = -1e300;
    for (int b = i - 119; b <= i; ++b)
        if (const auto v = line(b)) {
            lo = std::min(lo, *v);
            hi = std::max(hi, *v);
        }
    lo -= std::fabs(lo) * 0.02;
    hi += std::fabs(hi) * 0.02;
    if (hi - lo < 0.03)
        hi = lo + 0.05;
    dLow = lo + (hi - lo) * fa;
    dHigh = lo + (hi - lo) * fb;
}

struct SignalRuleCase {
    const char* szName;
    std::function<std::unique_ptr<CTechnique>(CKData*)> create;
    std::function<std::optional<double>(const CKData&, int)> line;
    // Expected signal and reason at bar i from the reference line.
    std::function<std::pair<int, int>(const CKData&, int)> rule;
    int nFirstSignal;
};

TEST(OtherIndicators, ValuesAndSignalsAtEveryBarAgainstTheirRules)
{
    auto rei = [](const CKData& kd, int i) { return RefRei(kd, i); };
    auto dmki = [](const CKData& kd, int i) { return RefDmki(kd, i); };
    auto atr = [](const CKData& kd, int i) { return RefAtr(kd, i); };
    const SignalRuleCase cases[] = {
        {"REI", [](CKData* p) { return std::make_unique<CREI>(p); }, rei,
         [&](const CKData& kd, int i) -> std::pair<int, int> {
             const auto a = rei(kd, i - 1), b = rei(kd, i);
             if (!a || !b)
                 return {0, REASON_NONE};
             if (*a < -0.6 && *b > -0.6)
                 return {10, REASON_RISING};
             if (*a > 0.6 && *b < 0.6)
                 return {-10, REASON_FALLING};
             return {0, REASON_NONE};
         },
         16},
        {"DMKI", [](CKData* p) { return std::make_unique<CDMKI>(p); }, dmki,
         [&](const CKData& kd, int i) -> std::pair<int, int> {
             const auto v = dmki(kd, i);
             return !v ? std::pair{0, REASON_NONE}
                    : *v < 0.3 ? std::pair{10, REASON_LOW_ZONE}
                    : *v > 0.7 ? std::pair{-10, REASON_HIGH_ZONE}
                               : std::pair{0, REASON_NONE};
         },
         13},
        {"ATR", [](CKData* p) { return std::make_unique<CATR>(p); }, atr,
         [&](const CKData& kd, int i) -> std::pair<int, int> {
             double lo = 0, hi = 0;
             Levels([&](int b) { return atr(kd, b); }, i, 0.3, 0.7, lo, hi);
             const double v = *atr(kd, i);
             // A wide range relative to the last 120 bars reads as a buy.
             return v > hi ? std::pair{10, REASON_LOW_ZONE} : v < lo ? std::pair{-10, REASON_HIGH_ZONE}
                                                                    : std::pair{0, REASON_NONE};
         },
         134},
    };
    // Bars whose range swings slowly so that each rule meets both of its sides.
    std::vector<Ohlcv> bars;
    double c = 50;
    CKData noise = RandomBars(500, 52);
    for (int i = 0; i < 500; ++i) {
        const double swing = 1.0 + 0.8 * std::sin(i / 15.0);
        c += 2.0 * std::sin(i / 7.0) + (C(noise, i) - 10.0) * 0.1;
        bars.push_back({c, c + swing * (1 + 0.3 * std::cos(i / 3.0)), c - swing, c + 0.3 * swing, 1000, 1000 * c});
    }
    CKData kd = MakeKData(bars);
    for (const SignalRuleCase& rc : cases) {
        SCOPED_TRACE(rc.szName);
        auto t = rc.create(&kd);
        int nBuys = 0, nSells = 0;
        for (int i = rc.nFirstSignal; i < 500; ++i) {
            const auto ref = rc.line(kd, i);
            double d = 0;
            ASSERT_EQ(t->ComputeLines1(&d, i, FALSE) != FALSE, ref.has_value()) << "bar " << i;
            if (ref) {
                EXPECT_NEAR(d, *ref, 1e-9) << "bar " << i;
            }
            const auto [nSignal, nReason] = rc.rule(kd, i);
            int nGot = 0;
            ASSERT_EQ(t->SignalAt(i, &nGot), nSignal) << "bar " << i;
            EXPECT_EQ(nGot, nReason) << "bar " << i;
            nBuys += nSignal > 0;
            nSells += nSignal < 0;
        }
        EXPECT_GT(nBuys, 0) << "the series meets the buy rule";
        EXPECT_GT(nSells, 0) << "the series meets the sell rule";
        int nReason = 0;
        EXPECT_EQ(t->SignalAt(rc.nFirstSignal - 1, &nReason), 0);
    }
}

TEST(OtherIndicators, PivotsOfTheBarBefore)
{
    CKData kd = MakeKData({{10, 12, 8, 11, 1, 1}, {11, 13, 10, 12, 1, 1}});
    CCDP cdp(&kd);
    double v[4] = {};
    ASSERT_TRUE(cdp.ComputeLines4(&v[0], &v[1], &v[2], &v[3], 1, FALSE));
    const double cdpValue = (12.0 + 8 + 2 * 11) / 4; // 10.5
    EXPECT_DOUBLE_EQ(v[0], cdpValue + 4);
    EXPECT_DOUBLE_EQ(v[1], 2 * cdpValue - 8);
    EXPECT_DOUBLE_EQ(v[2], cdpValue - 4);
    EXPECT_DOUBLE_EQ(v[3], 2 * cdpValue - 12);
}

TEST(OtherIndicators, PriceChangeAndItsAverage)
{
    CKData kd = FromCloses({10, 11, 9.9, 0, 5, 5, 5.5, 6});
    CPCNT pcnt(&kd);
    double d1 = 0, d2 = 0;
    EXPECT_FALSE(pcnt.ComputeLines1(&d1, 0, FALSE));
    ASSERT_TRUE(pcnt.ComputeLines1(&d1, 1, FALSE));
    EXPECT_NEAR(d1, 10.0, 1e-9);
    ASSERT_TRUE(pcnt.ComputeLines1(&d1, 2, FALSE));
    EXPECT_NEAR(d1, -10.0, 1e-5);
    EXPECT_FALSE(pcnt.ComputeLines1(&d1, 3, FALSE)) << "no price";
    EXPECT_FALSE(pcnt.ComputeLines1(&d1, 4, FALSE)) << "no reference price";
    pcnt.m_nAvgPeriod = 3;
    ASSERT_TRUE(pcnt.ComputeLines2(&d1, &d2, 7, FALSE));
    EXPECT_NEAR(d2, (0.0 + 10.0 + 100.0 / 11.0) / 3, 1e-5);
    ASSERT_TRUE(pcnt.ComputeLines2(&d1, &d2, 6, FALSE)) << "the average reaches past the gap";
    EXPECT_NEAR(d2, (-10.0 + 0.0 + 10.0) / 3, 1e-5);
}

TEST(OtherIndicators, HlcCrossesOnlyAfterItsLongBand)
{
    for (int nJump : {377, 378, 400}) {
        SCOPED_TRACE(nJump);
        std::vector<double> closes(420, 10.0);
        for (std::size_t i = static_cast<std::size_t>(nJump); i < closes.size(); ++i)
            closes[i] = 12.0;
        CKData kd = FromCloses(closes);
        CHLC hlc(&kd);
        int nReason = 0;
        const int nExpected = nJump >= 378 ? 10 : 0;
        EXPECT_EQ(hlc.SignalAt(nJump, &nReason), nExpected);
        EXPECT_EQ(nReason, nExpected ? REASON_GOLDEN_CROSS : REASON_NONE);
    }
}

// Random bars with a run of nFlat equal bars from nFlatFrom on (a copy of the bar before), a close
// that is not a number at nNoClose and a bar of one price at nOnePrice.
CKData BarsWithEdges(int nBars, std::uint32_t seed, int nFlatFrom, int nFlat, int nNoClose, int nOnePrice)
{
    CKData kd = RandomBars(nBars, seed);
    for (int i = nFlatFrom; i < nFlatFrom + nFlat; ++i)
        kd.ElementAt(i) = kd[nFlatFrom - 1];
    kd.ElementAt(nNoClose).m_fClose = std::numeric_limits<float>::quiet_NaN();
    kdata_t& flat = kd.ElementAt(nOnePrice);
    flat.m_fOpen = flat.m_fHigh = flat.m_fLow = flat.m_fClose;
    return kd;
}

TEST(OtherIndicators, WindowsCarryOnBetweenFillsAndWalks)
{
    // A fill that stops short of the last bar, then a walk up from the bar after it, which steps
    // what the fill left; and a walk, then a fill from the bar after it. Windows of one bar, the
    // defaults and long ones (a sum taken afresh now and then along the way), over bars with a
    // run of equal bars, a close that is not a number and a bar of one price. The fills and walks
    // stop a few bars after that close, where the windows that hold it have no value.
    struct Case {
        const char* szName;
        int nLines;
        std::function<std::unique_ptr<CTechnique>(CKData*)> create;
    };
    auto make = [](auto tag, int nPeriod, int nAvgPeriod) {
        return [=](CKData* p) {
            auto t = std::make_unique<decltype(tag)>(p);
            if constexpr (requires { t->m_nPeriod; })
                t->m_nPeriod = nPeriod;
            if constexpr (requires { t->m_nAvgPeriod; })
                t->m_nAvgPeriod = nAvgPeriod;
            return std::unique_ptr<CTechnique>(std::move(t));
        };
    };
    const Case cases[] = {
        {"REI 8", 1, make(CREI(), 8, 0)},      {"REI 1", 1, make(CREI(), 1, 0)},
        {"REI 200", 1, make(CREI(), 200, 0)},  {"DMKI 13", 1, make(CDMKI(), 13, 0)},
        {"DMKI 1", 1, make(CDMKI(), 1, 0)},    {"ATR 14", 1, make(CATR(), 14, 0)},
        {"ATR 300", 1, make(CATR(), 300, 0)},  {"PCNT over 6", 2, make(CPCNT(), 0, 6)},
        {"PCNT over 1", 2, make(CPCNT(), 0, 1)}, {"HLC 12 over 6", 2, make(CHLC(), 12, 6)},
        {"HLC 1 over 40", 2, make(CHLC(), 1, 40)}, {"HLC 64 over 3", 2, make(CHLC(), 64, 3)},
    };
    CKData kd = BarsWithEdges(900, 61, 400, 30, 470, 640);
    auto lines = [](CTechnique& t, int nLines, int i, BOOL bUseLast, double v[2]) {
        return nLines == 1 ? t.ComputeLines1(&v[0], i, bUseLast) : t.ComputeLines2(&v[0], &v[1], i, bUseLast);
    };
    const int nStop = 475;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        auto filled = c.create(&kd);
        auto walked = c.create(&kd);
        filled->FillCache(0, nStop, FALSE);
        double v[2] = {};
        bool bAny = false;
        for (int i = 0; i <= nStop; ++i)
            bAny = lines(*walked, c.nLines, i, bAny, v) || bAny;
        walked->FillCache(nStop + 1, -1, FALSE);
        bAny = false;
        int nValues = 0;
        for (int i = 0; i < kd.GetSize(); ++i) {
            // Past the fill, the walk of the filled indicator; the other one reads its cache.
            double got[2] = {}, read[2] = {}, cold[2] = {};
            const bool bGot = i > nStop ? lines(*filled, c.nLines, i, bAny, got) : lines(*filled, c.nLines, i, FALSE, got);
            bAny = i > nStop && (bAny || bGot);
            const bool bRead = lines(*walked, c.nLines, i, FALSE, read);
            const bool bCold = lines(*c.create(&kd), c.nLines, i, FALSE, cold);
            ASSERT_EQ(bGot, bCold) << "bar " << i;
            ASSERT_EQ(bRead, bCold) << "bar " << i;
            nValues += bCold ? 1 : 0;
            for (int k = 0; bCold && k < c.nLines; ++k) {
                const double dTolerance = 1e-9 * std::max(1.0, std::fabs(cold[k]));
                EXPECT_NEAR(got[k], cold[k], dTolerance) << "bar " << i << " line " << k + 1;
                EXPECT_NEAR(read[k], cold[k], dTolerance) << "bar " << i << " line " << k + 1;
            }
        }
        EXPECT_GT(nValues, 400);
    }
}

// The swing index of bar b as the formula gives it; nothing for a bar that does not qualify.
std::optional<double> SwingIndex(const CKData& kd, int b)
{
    const double A = std::fabs(H(kd, b) - C(kd, b - 1)), B = std::fabs(L(kd, b) - C(kd, b - 1));
    const double X = std::fabs(H(kd, b) - L(kd, b - 1)), D = std::fabs(C(kd, b - 1) - O(kd, b - 1));
    const double body = C(kd, b) - O(kd, b);
    if (A < 0.0001 || B < 0.0001 || D < 0.0001 || std::fabs(body) < 0.0001)
        return std::nullopt;
    const double R = A >= B && A >= X ? A + 1 / (2 * B) + 1 / (4 * D)
                     : B >= A && B >= X ? B + 1 / (2 * A) + 1 / (4 * D)
                                        : X + 1 / (4 * D);
    return 50 * (1 / (2 * body) + (C(kd, b) - C(kd, b - 1)) + (C(kd, b - 1) - O(kd, b - 1))) * std::max(A, B) /
           (3 * R);
}

TEST(OtherIndicators, AsiSumsTheQualifyingBars)
{
    // A bar whose open equals its close does not qualify, nor does the bar after it, whose
    // previous body is then 0.
    CKData kd = MakeKData({{10, 11, 9, 10.5, 1, 1},
                           {10.5, 12, 10, 11.5, 1, 1},
                           {11.5, 12.5, 11, 12, 1, 1},
                           {12, 12.8, 11.2, 12, 1, 1},
                           {12, 13, 11.5, 12.6, 1, 1},
                           {12.6, 13.5, 12.2, 13.2, 1, 1},
                           {13.2, 14, 12.8, 13.5, 1, 1}});
    EXPECT_FALSE(SwingIndex(kd, 3).has_value());
    EXPECT_FALSE(SwingIndex(kd, 4).has_value());
    CASI asi(&kd);
    asi.m_nPeriod = 3;
    double d = 0;
    ASSERT_TRUE(asi.ComputeLines1(&d, 6, FALSE));
    EXPECT_NEAR(d, *SwingIndex(kd, 6) + *SwingIndex(kd, 5) + *SwingIndex(kd, 2), 1e-9);
    EXPECT_FALSE(asi.ComputeLines1(&d, 4, FALSE)) << "only bars 1 and 2 qualify up to bar 4";
}

TEST(OtherIndicators, AsiFollowsTheSwingIndexWhicheverMoveIsLargest)
{
    // Random bars, some closing at their low (A is the largest move of the bar after when that bar
    // rises further than it falls: X is as large, as the low is the close), so that A, B and X
    // each are the largest move at many bars; and a few bars whose open equals the close.
    CKData kd = RandomBars(300, 59);
    for (int i = 3; i < kd.GetSize(); i += 3)
        kd.ElementAt(i).m_fClose = kd[i].m_fLow;
    for (int i = 20; i < kd.GetSize(); i += 37)
        kd.ElementAt(i).m_fOpen = kd[i].m_fClose;
    // A high that is not finite: the bars whose sum takes in its swing index have no value, the
    // bars after it have theirs again.
    kd.ElementAt(150).m_fHigh = std::numeric_limits<float>::infinity();
    int anLargest[3] = {};
    for (int b = 1; b < kd.GetSize(); ++b) {
        const double A = std::fabs(H(kd, b) - C(kd, b - 1)), B = std::fabs(L(kd, b) - C(kd, b - 1));
        const double X = std::fabs(H(kd, b) - L(kd, b - 1));
        if (SwingIndex(kd, b))
            ++anLargest[A >= B && A >= X ? 0 : B >= A && B >= X ? 1 : 2];
    }
    for (int n : anLargest)
        EXPECT_GT(n, 10);
    for (int N : {1, 6, 20}) {
        SCOPED_TRACE(N);
        CASI walked(&kd);
        walked.m_nPeriod = N;
        walked.FillCache(0, -1, FALSE);
        for (int i = 1; i < kd.GetSize(); ++i) {
            std::optional<double> ref;
            double dSum = 0;
            int nMet = 0;
            for (int b = i; b >= 1 && nMet < N; --b)
                if (std::optional<double> si = SwingIndex(kd, b)) {
                    dSum += *si;
                    ++nMet;
                }
            if (nMet == N && std::isfinite(dSum))
                ref = dSum;
            CASI cold(&kd);
            cold.m_nPeriod = N;
            double dCold = 0, dWalked = 0;
            ASSERT_EQ(cold.ComputeLines1(&dCold, i, FALSE), ref.has_value()) << "bar " << i;
            ASSERT_EQ(walked.ComputeLines1(&dWalked, i, TRUE), ref.has_value()) << "bar " << i;
            if (ref) {
                EXPECT_NEAR(dCold, *ref, 1e-9 * std::max(1.0, std::fabs(*ref))) << "bar " << i;
                EXPECT_NEAR(dWalked, *ref, 1e-9 * std::max(1.0, std::fabs(*ref))) << "bar " << i;
            }
        }
    }
}

TEST(OtherIndicators, SteadyBarsAndUnchangedPrices)
{
    CKData same = MakeKData(std::vector<Ohlcv>(40, {10, 11, 9, 10, 1, 1}));
    double d1 = 0, d2 = 0;
    CATR atr(&same);
    ASSERT_TRUE(atr.ComputeLines1(&d1, 30, FALSE));
    EXPECT_DOUBLE_EQ(d1, 2.0) << "the range H - L";
    CCYO cyo(&same);
    ASSERT_TRUE(cyo.ComputeLines2(&d1, &d2, 35, FALSE));
    EXPECT_DOUBLE_EQ(d1, 100.0);
    EXPECT_DOUBLE_EQ(d2, 100.0);
    CDMKI dmki(&same);
    EXPECT_FALSE(dmki.ComputeLines1(&d1, 30, FALSE)) << "no move of the highs or lows";
    CREI rei(&same);
    EXPECT_FALSE(rei.ComputeLines1(&d1, 30, FALSE));
}

TEST(OtherIndicators, CyoAndDcyoWeightTheirPeriods)
{
    CKData kd = RandomBars(60, 53);
    auto cyo = [&](int i) {
        const int periods[4] = {9, 12, 18, 24};
        double s = 0;
        for (int k = 0; k < 4; ++k)
            s += (k + 1) * C(kd, i) * 100 / C(kd, i - periods[k]);
        return s / 10;
    };
    CCYO c(&kd);
    CDCYO dc(&kd);
    double d1 = 0, d2 = 0;
    ASSERT_TRUE(c.ComputeLines1(&d1, 40, FALSE));
    EXPECT_NEAR(d1, cyo(40), 1e-9);
    ASSERT_TRUE(dc.ComputeLines2(&d1, &d2, 45, FALSE));
    auto dcyo = [&](int i) {
        double s = 0;
        for (int b = i - 5; b <= i; ++b)
            s += cyo(b);
        return s / 6;
    };
    EXPECT_NEAR(d1, dcyo(45), 1e-9);
    double avg = 0;
    for (int b = 40; b <= 45; ++b)
        avg += dcyo(b);
    EXPECT_NEAR(d2, avg / 6, 1e-9);
}

TEST(OtherIndicators, DperCountsBarsBelowTheDetrendedPrice)
{
    const struct {
        std::vector<double> closes;
        double dExpected;
    } cases[] = {{{10, 11, 13}, 100.0}, {{10, 11, 9}, 0.0}, {{10, 11, 13, 14}, 50.0}};
    for (const auto& c : cases) {
        CKData kd = FromCloses(c.closes);
        CDPER dper(&kd);
        dper.m_nPeriod = 2;
        dper.m_nMAPeriod = 1;
        double d = 0;
        const int n = kd.GetSize() - 1;
        ASSERT_TRUE(dper.ComputeLines1(&d, n, FALSE));
        EXPECT_DOUBLE_EQ(d, c.dExpected);
    }
    CDPER dper;
    double dMin = -1, dMax = -1;
    EXPECT_TRUE(dper.GetValueRange(0, 10, &dMin, &dMax));
    EXPECT_EQ(dMax, 100.0);
}

// The lines of bar i, with bUseLast as the callers pass it.
bool LinesAt(CTechnique& t, int nLines, int i, BOOL bUseLast, double v[2])
{
    return nLines == 1 ? t.ComputeLines1(&v[0], i, bUseLast) : t.ComputeLines2(&v[0], &v[1], i, bUseLast);
}

TEST(OtherParameters, UpwardWalksKeepTheDirectValuesWithOtherPeriods)
{
    // Short and long windows for the states a walk keeps, over bars with a run of equal bars
    // (where no ASI bar qualifies and DMKI and REI have no value) and a close that is not a number.
    struct Case {
        const char* szName;
        int nLines;
        std::function<std::unique_ptr<CTechnique>(CKData*)> create;
    };
    auto periodic = [](auto make, int nPeriod) {
        return [make, nPeriod](CKData* p) {
            auto t = make(p);
            t->m_nPeriod = nPeriod;
            return std::unique_ptr<CTechnique>(std::move(t));
        };
    };
    auto dper = [](int N, int M, int Q) {
        return [=](CKData* p) {
            auto t = std::make_unique<CDPER>(p);
            t->m_nPeriod = N, t->m_nAvgPeriod = M, t->m_nMAPeriod = Q;
            return std::unique_ptr<CTechnique>(std::move(t));
        };
    };
    // The periods are copied: an initializer list does not outlive the expression that made it.
    auto dcyo = [](std::initializer_list<DWORD> list, int M) {
        return [periods = std::vector<DWORD>(list), M](CKData* p) {
            auto t = std::make_unique<CDCYO>(p);
            t->m_adwPeriods.RemoveAll();
            for (DWORD dw : periods)
                t->m_adwPeriods.Add(dw);
            t->m_nAvgPeriod = M;
            return std::unique_ptr<CTechnique>(std::move(t));
        };
    };
    const Case cases[] = {
        {"ASI 1", 1, periodic([](CKData* p) { return std::make_unique<CASI>(p); }, 1)},
        {"ASI 3", 1, periodic([](CKData* p) { return std::make_unique<CASI>(p); }, 3)},
        {"ASI 40", 1, periodic([](CKData* p) { return std::make_unique<CASI>(p); }, 40)},
        {"REI 1", 1, periodic([](CKData* p) { return std::make_unique<CREI>(p); }, 1)},
        {"DMKI 1", 1, periodic([](CKData* p) { return std::make_unique<CDMKI>(p); }, 1)},
        {"ATR 50", 1, periodic([](CKData* p) { return std::make_unique<CATR>(p); }, 50)},
        {"HLC 1", 2, periodic([](CKData* p) { return std::make_unique<CHLC>(p); }, 1)},
        {"DPER 1, 1, 1", 2, dper(1, 1, 1)},
        {"DPER 7, 3, 20", 2, dper(7, 3, 20)},
        {"DCYO 1, 3 over 1", 2, dcyo({1, 3}, 1)},
        {"DCYO 30, 2 over 9", 2, dcyo({30, 2}, 9)},
    };
    // The bar of one price just after a walk starts again.
    CKData kd = BarsWithEdges(240, 57, 100, 30, 170, 201);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        // One walk over every bar, then one indicator walking up from several bars in turn, as a
        // chart scrolled to other bars does.
        for (const std::vector<int>& starts : {std::vector<int>{0}, std::vector<int>{0, 60, 140, 200}}) {
            auto walked = c.create(&kd);
            int nValues = 0;
            for (std::size_t s = 0; s < starts.size(); ++s) {
                const int nEnd = s + 1 < starts.size() ? starts[s] + 40 : kd.GetSize();
                double v[2] = {}, cold[2] = {};
                bool bAny = false;
                for (int i = starts[s]; i < nEnd; ++i) {
                    const bool bWalked = LinesAt(*walked, c.nLines, i, bAny, v);
                    bAny = bAny || bWalked;
                    const bool bCold = LinesAt(*c.create(&kd), c.nLines, i, FALSE, cold);
                    ASSERT_EQ(bWalked, bCold) << "bar " << i;
                    nValues += bWalked ? 1 : 0;
                    for (int k = 0; bWalked && k < c.nLines; ++k)
                        EXPECT_NEAR(v[k], cold[k], 1e-9 * std::max(1.0, std::fabs(cold[k]))) << "bar " << i;
                }
            }
            EXPECT_GT(nValues, 60);
        }
    }
}

TEST(OtherParameters, FillsFromTheMiddleKeepTheDirectValues)
{
    // A fill that starts where the bars before it are not cached computes those that its first
    // averages take in; with a short average that is the bar just before, the one a walk steps from.
    struct Case {
        const char* szName;
        std::function<std::unique_ptr<CTechnique>(CKData*)> create;
    };
    auto averaged = [](auto make, int M) {
        return [make, M](CKData* p) {
            auto t = make(p);
            t->m_nAvgPeriod = M;
            return std::unique_ptr<CTechnique>(std::move(t));
        };
    };
    const Case cases[] = {
        {"CYO over 2", averaged([](CKData* p) { return std::make_unique<CCYO>(p); }, 2)},
        {"DCYO over 2", averaged([](CKData* p) { return std::make_unique<CDCYO>(p); }, 2)},
        {"DCYO over 3", averaged([](CKData* p) { return std::make_unique<CDCYO>(p); }, 3)},
        {"DPER over 2", averaged([](CKData* p) { return std::make_unique<CDPER>(p); }, 2)},
    };
    CKData kd = RandomBars(200, 61);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        for (int nStart : {60, 61, 120}) {
            auto filled = c.create(&kd);
            // A walk up to some bars before the fill, as a chart scrolled back does.
            double v[2] = {};
            for (int i = 0; i < nStart - 3; ++i)
                filled->ComputeLines2(&v[0], &v[1], i, i > 0);
            ASSERT_TRUE(filled->FillCache(nStart, -1, FALSE));
            for (int i = nStart; i < kd.GetSize(); ++i) {
                double cold[2] = {};
                ASSERT_TRUE(c.create(&kd)->ComputeLines2(&cold[0], &cold[1], i, FALSE)) << "bar " << i;
                ASSERT_TRUE(filled->ComputeLines2(&v[0], &v[1], i, i > nStart)) << "bar " << i;
                for (int k = 0; k < 2; ++k)
                    EXPECT_NEAR(v[k], cold[k], 1e-9 * std::max(1.0, std::fabs(cold[k]))) << "bar " << i;
            }
        }
    }
}

TEST(OtherParameters, InvalidParametersBecomeTheDefaults)
{
    CKData kd = RandomBars(80);
    double d1 = 0, d2 = 0;
    CREI rei(&kd);
    rei.m_nPeriod = 0;
    EXPECT_TRUE(rei.ComputeLines1(&d1, 40, FALSE));
    EXPECT_EQ(rei.m_nPeriod, 8);
    CHLC hlc(&kd);
    hlc.m_nAvgPeriod = 1025;
    EXPECT_TRUE(hlc.ComputeLines2(&d1, &d2, 40, FALSE));
    EXPECT_EQ(hlc.m_nAvgPeriod, 6);
    CDCYO dcyo(&kd);
    dcyo.m_adwPeriods.ElementAt(0) = 0;
    EXPECT_TRUE(dcyo.ComputeLines1(&d1, 40, FALSE));
    EXPECT_EQ(dcyo.m_adwPeriods[0], 9u);
    CDPER dper(&kd);
    dper.m_nMAPeriod = -12;
    EXPECT_TRUE(dper.ComputeLines1(&d1, 60, FALSE));
    EXPECT_EQ(dper.m_nMAPeriod, 12);
    CPCNT pcnt(&kd);
    pcnt.m_nSellIntensity = 15;
    EXPECT_TRUE(pcnt.ComputeLines1(&d1, 40, FALSE));
    EXPECT_EQ(pcnt.m_nSellIntensity, 15) << "15 is a valid intensity";
    pcnt.m_nSellIntensity = 16;
    EXPECT_TRUE(pcnt.ComputeLines1(&d1, 41, FALSE));
    EXPECT_EQ(pcnt.m_nSellIntensity, -10);
}

} // namespace
