// NVI, PVI, OBV and MOBV: running lines from the first bar on.
#include "indicators/VolumeTrendTechs.h"
#include "tests/support/TechBars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace {

using namespace techtest;

// Bars from closes and volumes.
CKData CloseVolume(const std::vector<double>& closes, const std::vector<double>& volumes)
{
    std::vector<Ohlcv> bars;
    // The open equals the close and the high and low lie 0.5 to either side, so a test controls
    // just the close and the volume. The volumes are indexed by the closes' count, so that list
    // must be at least as long.
    for (std::size_t i = 0; i < closes.size(); ++i)
        bars.push_back({closes[i], closes[i] + 0.5, closes[i] - 0.5, closes[i], volumes[i], volumes[i] * closes[i]});
    return MakeKData(bars);
}

struct IndexLine {
    double dIndex, dAverage;
};

// NVI (bOnFall) or PVI from 100 with its exponential average.
std::vector<IndexLine> RefVolumeIndex(const CKData& kd, bool bOnFall, int N = 25)
{
    // Bar 0 seeds both lines with 100, which keeps the result indexed by bar number.
    std::vector<IndexLine> out = {{100.0, 100.0}};
    for (int i = 1; i < kd.GetSize(); ++i) {
        // Starting from a copy of the previous bar carries the index forward when the bar does not
        // move it, while the average is still smoothed below.
        IndexLine v = out.back();
        // Both comparisons are strict, so a bar on unchanged volume moves neither NVI nor PVI.
        const bool bMoved = bOnFall ? V(kd, i - 1) > V(kd, i) : V(kd, i - 1) < V(kd, i);
        // Both closes must exceed 0.0001: the previous one is the divisor, and a current one near
        // zero would collapse the index for good.
        if (bMoved && C(kd, i - 1) > 0.0001 && C(kd, i) > 0.0001)
            v.dIndex *= C(kd, i) / C(kd, i - 1);
        // The new index weighs 2/(N+1). With N = 25, an index going from 100 to 104 lifts an
        // average of 100 to 100 * 24/26 + 104 * 2/26, about 100.31.
        v.dAverage = (N - 1) * v.dAverage / (N + 1) + 2 * v.dIndex / (N + 1);
        out.push_back(v);
    }
    return out;
}

TEST(VolumeIndex, NviAndPviFollowThePriceOnTheirBars)
{
    CKData kd = RandomBars(120, 31);
    for (bool bOnFall : {true, false}) {
        SCOPED_TRACE(bOnFall ? "NVI" : "PVI");
        const std::vector<IndexLine> ref = RefVolumeIndex(kd, bOnFall);
        CNVI nvi(&kd);
        CPVI pvi(&kd);
        // The casts give both branches one type, so the same checks run on either indicator
        // through the base class.
        CTechnique& t = bOnFall ? static_cast<CTechnique&>(nvi) : static_cast<CTechnique&>(pvi);
        double d1 = 0.0, d2 = 0.0;
        // The walk for bar 60 caches bar 23, which still has no value: the period does not fit.
        ASSERT_TRUE(t.ComputeLines2(&d1, &d2, 60, FALSE));
        EXPECT_NEAR(d1, ref[60].dIndex, 1e-9);
        EXPECT_NEAR(d2, ref[60].dAverage, 1e-9);
        EXPECT_FALSE(t.ComputeLines2(&d1, &d2, 23, FALSE));
        // Fresh objects, because the ones above already hold cached bars from the walk to bar 60.
        CNVI walkerN(&kd);
        CPVI walkerP(&kd);
        CTechnique& w = bOnFall ? static_cast<CTechnique&>(walkerN) : static_cast<CTechnique&>(walkerP);
        for (int i = 24; i < 120; ++i) {
            // Bar 24 is the first that fits the period of 25. From bar 25 on the flag is true
            // while d1 and d2 still hold the previous bar's lines, so nothing may overwrite them
            // between calls.
            ASSERT_TRUE(w.ComputeLines2(&d1, &d2, i, i > 24));
            EXPECT_NEAR(d1, ref[static_cast<std::size_t>(i)].dIndex, 1e-9) << "bar " << i;
            EXPECT_NEAR(d2, ref[static_cast<std::size_t>(i)].dAverage, 1e-9) << "bar " << i;
        }
    }
}

TEST(VolumeIndex, UnmovedVolumeAndMissingPricesLeaveTheIndex)
{
    std::vector<double> closes, volumes;
    for (int i = 0; i < 40; ++i) {
        closes.push_back(10.0 + (i % 3));
        // The volume grows at each bar, so NVI never moves although the closes cycle through 10,
        // 11 and 12. The average of a constant 100 stays 100 too.
        volumes.push_back(1000.0 + i);
    }
    CKData rising = CloseVolume(closes, volumes);
    CNVI nvi(&rising);
    double d1 = 0.0, d2 = 0.0;
    ASSERT_TRUE(nvi.ComputeLines2(&d1, &d2, 39, FALSE));
    EXPECT_DOUBLE_EQ(d1, 100.0);
    EXPECT_DOUBLE_EQ(d2, 100.0);

    // A falling volume at a bar whose previous price is missing changes nothing.
    closes.assign(30, 10.0);
    volumes.assign(30, 1000.0);
    // Bar 10 is the one bar whose volume falls, from 1000 to 500, and its previous close is the
    // zero at bar 9. Without the price check the index would be divided by zero there.
    closes[9] = 0.0;
    closes[10] = 12.0;
    volumes[10] = 500.0;
    CKData gap = CloseVolume(closes, volumes);
    CNVI nviGap(&gap);
    ASSERT_TRUE(nviGap.ComputeLines2(&d1, &d2, 29, FALSE));
    EXPECT_DOUBLE_EQ(d1, 100.0);
}

// An index that grows past the largest double has no value from there on, and the bars a cold
// walk passed on its way keep no such value in the cache: a later read of them computes again.
TEST(VolumeIndex, AnIndexBeyondTheDoublesHasNoValueAtAnyBar)
{
    std::vector<double> closes, volumes;
    for (int i = 0; i < 40; ++i) { // each rise, on a falling volume, multiplies NVI by 3e38
        // The eighth rise, at bar 15, brings the index to about 6.6e307; the ninth, at bar 17,
        // passes the double limit of about 1.8e308. The falls between come on rising volume, which
        // NVI ignores.
        closes.push_back(i % 2 ? 3e36 : 0.01);
        volumes.push_back(i % 2 ? 100.0 : 1000.0 + i);
    }
    CKData kd = CloseVolume(closes, volumes);
    CNVI nvi(&kd);
    // The short period gives values before the overflow at bar 17. With the default of 25 the
    // first candidate would be bar 24, and the count below would stay at zero.
    nvi.m_nPeriod = 2;
    double d1 = 0.0, d2 = 0.0;
    EXPECT_FALSE(nvi.ComputeLines2(&d1, &d2, 39, FALSE));
    int nValues = 0;
    // The same object is asked again on purpose, since its cache is what the failed walk may have
    // touched.
    for (int i = 0; i < 40; ++i) {
        if (!nvi.ComputeLines2(&d1, &d2, i, FALSE))
            continue;
        ++nValues;
        EXPECT_TRUE(std::isfinite(d1) && std::isfinite(d2)) << "bar " << i;
    }
    EXPECT_GT(nValues, 0);
}

TEST(Obv, AddsTheVolumeOfRisingBars)
{
    CKData kd = CloseVolume({10, 11, 11, 10.5, 12}, {100, 200, 300, 400, 500});
    COBV obv(&kd);
    // The line starts at the first volume: 100, then +200 for the rise, nothing for the equal
    // close, -400 for the fall and +500 for the last rise.
    const double expected[] = {100, 300, 300, -100, 400};
    double d = 0.0;
    // Going backwards, the first call has to walk from the start, and the later ones ask for bars
    // that walk has passed.
    for (int i = 4; i >= 0; --i) {
        ASSERT_TRUE(obv.ComputeLines1(&d, i, FALSE));
        EXPECT_DOUBLE_EQ(d, expected[i]) << "bar " << i;
    }
    COBV walker(&kd);
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(walker.ComputeLines1(&d, i, i > 0));
        EXPECT_DOUBLE_EQ(d, expected[i]) << "bar " << i;
    }
}

// Closes and volumes of segments: each moves the close by a step per bar at a volume.
struct Segment {
    int nBars;
    double dStep, dVolume;
};

CKData Segments(double dStart, std::initializer_list<Segment> segments)
{
    std::vector<double> closes, volumes;
    double c = dStart;
    for (const Segment& s : segments)
        for (int i = 0; i < s.nBars; ++i) {
            // The step comes before the bar is stored, so the first close is dStart + dStep: from
            // 200 with a step of -0.5 it is 199.5.
            c += s.dStep;
            closes.push_back(c);
            volumes.push_back(s.dVolume);
        }
    return CloseVolume(closes, volumes);
}

TEST(Obv, DivergencesAgainstThePrice)
{
    // In the first case the price falls to 75, recovers to 85 and ends at a new low of 70. OBV
    // goes from 1000 to -49000, up to -29000 and then only to -32000, so it does not confirm the
    // low. The second case is the mirror image; in the third the price ends at 85, between its
    // extremes.
    const struct {
        const char* szName;
        CKData kd;
        int nSignal, nReason;
    } cases[] = {
        {"a new low on thin volume", Segments(100, {{100, 0, 1000}, {50, -0.5, 1000}, {20, 0.5, 1000}, {30, -0.5, 100}}),
         10, REASON_BOTTOM_DIVERGENCE},
        {"a new high on thin volume", Segments(100, {{100, 0, 1000}, {50, 0.5, 1000}, {20, -0.5, 1000}, {30, 0.5, 100}}),
         -10, REASON_TOP_DIVERGENCE},
        {"no new price extreme", Segments(100, {{100, 0, 1000}, {50, -0.5, 1000}, {50, 0.2, 100}}), 0, REASON_NONE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        CKData kd = c.kd;
        COBV obv(&kd);
        int nReason = 0;
        EXPECT_EQ(obv.SignalAt(kd.GetSize() - 1, &nReason), c.nSignal);
        EXPECT_EQ(nReason, c.nReason);
    }
}

TEST(Mobv, ObvWithItsTwoMeans)
{
    CKData kd = RandomBars(80, 32);
    std::vector<double> obv = {V(kd, 0)};
    for (int i = 1; i < 80; ++i)
        obv.push_back(obv.back() + (C(kd, i) > C(kd, i - 1) ? V(kd, i) : C(kd, i) < C(kd, i - 1) ? -V(kd, i) : 0.0));
    // Plain mean of the n values ending at bar i. It needs i >= n - 1, or the index would run
    // below zero; the smallest use is i = 25 with n = 26.
    auto mean = [&](int i, int n) {
        double s = 0;
        for (int k = i - n + 1; k <= i; ++k)
            s += obv[static_cast<std::size_t>(k)];
        return s / n;
    };
    CMOBV mobv(&kd);
    double v[3] = {};
    // Bar 24 offers 25 values, one short of the long window of 26.
    EXPECT_FALSE(mobv.ComputeLines3(&v[0], &v[1], &v[2], 24, FALSE));
    for (int i = 25; i < 80; ++i) {
        ASSERT_TRUE(mobv.ComputeLines3(&v[0], &v[1], &v[2], i, i > 25));
        EXPECT_NEAR(v[0], obv[static_cast<std::size_t>(i)], 1e-6);
        EXPECT_NEAR(v[1], mean(i, 12), 1e-6);
        EXPECT_NEAR(v[2], mean(i, 26), 1e-6);
    }
    double d = 0.0;
    ASSERT_TRUE(mobv.ComputeLines1(&d, 10, FALSE)) << "the OBV line of its base has no first bar";
    EXPECT_NEAR(d, obv[10], 1e-6);
}

TEST(Mobv, CrossesInTheHalvesOfThePriceRange)
{
    // A long steady move, then one bar against it on twelve times the volume: OBV crosses its
    // short mean while that mean goes along.
    const struct {
        const char* szName;
        double dStep;
        int nSignal, nReason;
    } cases[] = {
        {"an up bar low in the range", -0.5, 10, REASON_GOLDEN_CROSS},
        {"a down bar high in the range", 0.5, -10, REASON_DEAD_CROSS},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        // In the falling case OBV is -148000 at bar 149, under its 12-bar mean of -142500. Bar 150
        // lifts it to -136000 and the mean to about -142417, so the line crosses a rising mean. A
        // volume of 11000 would leave the mean exactly where it was.
        CKData kd = Segments(200, {{150, c.dStep, 1000}, {1, -c.dStep, 12000}});
        CMOBV mobv(&kd);
        int nReason = 0;
        EXPECT_EQ(mobv.SignalAt(150, &nReason), c.nSignal);
        EXPECT_EQ(nReason, c.nReason);
        EXPECT_EQ(mobv.SignalAt(149, &nReason), 0);
    }
    // The same kind of cross five bars sooner, so that the shorter history is what withholds the
    // signal.
    CKData early = Segments(200, {{145, -0.5, 1000}, {1, 0.5, 12000}});
    CMOBV mobv(&early);
    int nReason = 0;
    EXPECT_EQ(mobv.SignalAt(145, &nReason), 0) << "the price band needs bar 146";
}

TEST(VolumeTrendFill, AFillGivesTheColdValuesWithOtherPeriods)
{
    // A fill walks the running lines and MOBV's windows once over the bars; a bar whose close is
    // not a number has no OBV, and MOBV none while a window holds it. Each bar computed by a
    // fresh object must read back the same.
    CKData kd = RandomBars(150, 33);
    kd.ElementAt(60).m_fClose = std::numeric_limits<float>::quiet_NaN();
    auto mobv = [](int nShort, int nLong) {
        // The periods are captured by value because the factory outlives the call that received
        // them.
        return [=](CKData* pKData) {
            auto t = std::make_unique<CMOBV>(pKData);
            t->m_nShortPeriod = nShort;
            t->m_nLongPeriod = nLong;
            return std::unique_ptr<CTechnique>(std::move(t));
        };
    };
    auto volumeIndex = [](bool bOnFall, int nPeriod) {
        return [=](CKData* pKData) {
            std::unique_ptr<CVolumeIndexTechnique> t;
            if (bOnFall)
                t = std::make_unique<CNVI>(pKData);
            else
                t = std::make_unique<CPVI>(pKData);
            t->m_nPeriod = nPeriod;
            return std::unique_ptr<CTechnique>(std::move(t));
        };
    };
    const struct {
        const char* szName;
        int nLines;
        std::function<std::unique_ptr<CTechnique>(CKData*)> make;
    } cases[] = {
        {"MOBV 30, 5", 3, mobv(30, 5)},
        {"MOBV 1, 1", 3, mobv(1, 1)},
        {"MOBV 12, 26", 3, mobv(12, 26)},
        {"NVI 1", 2, volumeIndex(true, 1)},
        {"PVI 7", 2, volumeIndex(false, 7)},
        {"OBV", 1, [](CKData* pKData) { return std::unique_ptr<CTechnique>(std::make_unique<COBV>(pKData)); }},
    };
    auto compute = [](CTechnique& t, int nLines, int i, double* v) {
        return nLines == 1 ? t.ComputeLines1(&v[0], i, FALSE)
               : nLines == 2 ? t.ComputeLines2(&v[0], &v[1], i, FALSE)
                             : t.ComputeLines3(&v[0], &v[1], &v[2], i, FALSE);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        auto filled = c.make(&kd);
        EXPECT_TRUE(filled->FillCache(0, -1, FALSE));
        int nValues = 0;
        for (int i = 0; i < kd.GetSize(); ++i) {
            double f[3] = {}, r[3] = {};
            // The temporary object lives until the end of this statement, so each cold value comes
            // from an empty cache.
            const BOOL bCold = compute(*c.make(&kd), c.nLines, i, r);
            // The return values are compared as well, so a filled object must lack a value at
            // exactly the bars where a cold one does.
            ASSERT_EQ(bCold, compute(*filled, c.nLines, i, f)) << "bar " << i;
            nValues += bCold ? 1 : 0;
            for (int k = 0; bCold && k < c.nLines; ++k)
                ASSERT_NEAR(f[k], r[k], 1e-9 * std::max(1.0, std::fabs(r[k]))) << "bar " << i << " line " << k + 1;
        }
        // Just 60 bars precede the one without a close, so more than 60 values also proves that
        // the lines resume after it.
        EXPECT_GT(nValues, 60);
    }
}

TEST(VolumeTrendParameters, InvalidParametersBecomeTheDefaults)
{
    CKData kd = RandomBars(60);
    double v[3] = {};
    CNVI nvi(&kd);
    // Assigning the field checks nothing; the compute call puts the default in place, which is why
    // the field is read after it.
    nvi.m_nPeriod = 0;
    EXPECT_TRUE(nvi.ComputeLines2(&v[0], &v[1], 40, FALSE));
    EXPECT_EQ(nvi.m_nPeriod, 25);
    CPVI pvi(&kd);
    pvi.m_nBuyIntensity = 100;
    EXPECT_TRUE(pvi.ComputeLines2(&v[0], &v[1], 40, FALSE));
    EXPECT_EQ(pvi.m_nBuyIntensity, 10);
    CMOBV mobv(&kd);
    mobv.m_nSellIntensity = -20; // inherited from OBV, checked all the same
    // With 60 bars a window of 1025 could not fit, so the success at bar 40 shows that the default
    // was already used for this computation.
    mobv.m_nLongPeriod = 1025;
    EXPECT_TRUE(mobv.ComputeLines3(&v[0], &v[1], &v[2], 40, FALSE));
    EXPECT_EQ(mobv.m_nSellIntensity, -10);
    EXPECT_EQ(mobv.m_nLongPeriod, 26);
}

} // namespace
