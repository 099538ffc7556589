// What every indicator class must do alike: walking up with bUseLast gives the values of cold
// computations, and bad bars never crash a computation or put a non-finite value in a line.
#include "tests/support/TechBars.h"
#include "tests/support/TechRegistry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace techtest;

// The largest magnitude of the values a walk met, for a tolerance in the scale of the lines.
double Scale(const std::vector<LineValues>& values)
{
    // A line without a value is skipped, and a walk that met none gives 0. Signs are dropped, so
    // values of -80 and 30 give 80.
    double d = 0.0;
    for (const LineValues& v : values)
        for (int k = 0; k < v.nLines; ++k)
            if (v.abHave[static_cast<std::size_t>(k)])
                d = std::max(d, std::fabs(v.adValue[static_cast<std::size_t>(k)]));
    return d;
}

TEST(AllIndicators, WalkingUpGivesTheColdValues)
{
    CKData kd = RandomBars(320, 61);
    const int nBars = kd.GetSize();
    for (const TechKind& kind : AllKinds()) {
        SCOPED_TRACE(kind.szName);
        auto walker = kind.pfnCreate(&kd);
        std::vector<LineValues> walked(static_cast<std::size_t>(nBars));
        // Declared outside the loop because it carries state: on entry to each call it still holds
        // the lines of the bar before, which a computation with bUseLast goes on from.
        LineValues io;
        // Passed as bUseLast. It stays false until some line has had a value, so the walk never
        // asks to continue from values that do not exist yet.
        bool bAny = false;
        for (int i = 0; i < nBars; ++i) {
            ComputeEveryLine(*walker, kind, i, bAny, io);
            walked[static_cast<std::size_t>(i)] = io;
            for (int k = 0; k < io.nLines; ++k)
                bAny = bAny || io.abHave[static_cast<std::size_t>(k)];
        }
        // Without this, an indicator that computed nothing would pass, since the loop below would
        // find both sides equally empty.
        ASSERT_TRUE(bAny) << "the walk computed nothing";
        // A cold start keeps less than a thousandth of its start distance per smoothing; two
        // smoothings in a row (KDJ's D, MACD's DEA) carry somewhat more.
        const double dTolerance = kind.coldStart == ColdStart::Window ? 5e-3 * Scale(walked) : 1e-9 * (1 + Scale(walked));
        for (int i = 0; i < nBars; ++i) {
            // A new object for every bar, so that no cache or kept state from an earlier bar can
            // stand in for the computation.
            auto cold = kind.pfnCreate(&kd);
            LineValues v;
            ComputeEveryLine(*cold, kind, i, FALSE, v);
            const LineValues& w = walked[static_cast<std::size_t>(i)];
            // Checked first because the loop below indexes both results by the line count of the
            // cold one.
            ASSERT_EQ(v.nLines, w.nLines);
            for (std::size_t k = 0; k < static_cast<std::size_t>(v.nLines); ++k) {
                // Having a value must agree too: the walk may neither lose a value nor offer one
                // where a cold start has none.
                ASSERT_EQ(v.abHave[k], w.abHave[k]) << "bar " << i << " line " << k + 1;
                if (v.abHave[k]) {
                    ASSERT_NEAR(v.adValue[k], w.adValue[k], dTolerance) << "bar " << i << " line " << k + 1;
                }
            }
        }
    }
}

TEST(AllIndicators, ComputedTwiceTheValuesStay)
{
    // The second pass reads the cache the first one filled, the range included.
    CKData kd = RandomBars(200, 62);
    for (const TechKind& kind : AllKinds()) {
        SCOPED_TRACE(kind.szName);
        auto t = kind.pfnCreate(&kd);
        // Both pairs start at the same 0, so bounds that a call leaves unwritten still compare
        // equal.
        double dMin1 = 0, dMax1 = 0, dMin2 = 0, dMax2 = 0;
        const BOOL b1 = t->GetValueRange(0, 199, &dMin1, &dMax1);
        std::vector<LineValues> first;
        for (int i = 0; i < 200; ++i) {
            LineValues v;
            ComputeEveryLine(*t, kind, i, FALSE, v);
            first.push_back(v);
        }
        EXPECT_EQ(t->GetValueRange(0, 199, &dMin2, &dMax2), b1);
        // Exact equality, with no tolerance: the second answer must be the same number, not a
        // close one.
        EXPECT_EQ(dMin1, dMin2);
        EXPECT_EQ(dMax1, dMax2);
        for (int i = 0; i < 200; ++i) {
            LineValues v;
            ComputeEveryLine(*t, kind, i, FALSE, v);
            // abHave is not consulted here, so the stored number must repeat even for a line
            // without a value.
            for (std::size_t k = 0; k < static_cast<std::size_t>(v.nLines); ++k)
                ASSERT_EQ(v.adValue[k], first[static_cast<std::size_t>(i)].adValue[k]) << "bar " << i;
        }
    }
}

// Owns its bars. The indicators are given a pointer to kd, so a series must outlive the objects
// created on it.
struct BadSeries {
    const char* szName;
    CKData kd;
};

std::vector<BadSeries> BadSeriesCases()
{
    std::vector<BadSeries> cases;
    // Builds a fresh series and lets the caller spoil bar i in place, so each case holds one fault
    // only. Bar 130 of 260 leaves good bars on both sides of it.
    auto withBar = [](int i, auto change) {
        CKData kd = RandomBars(260, 63);
        change(kd.ElementAt(i));
        return kd;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    {
        CKData kd = RandomBars(260, 64);
        for (int i = 0; i < kd.GetSize(); ++i)
            kd.ElementAt(i).m_fVolume = kd.ElementAt(i).m_fAmount = 0.0f;
        cases.push_back({"no volume at all", kd});
    }
    {
        CKData kd = RandomBars(260, 65);
        // Bars 100 to 159 keep their amount, unlike the case above. A window of up to 60 bars can
        // lie wholly inside the stretch and sum to a volume of 0.
        for (int i = 100; i < 160; ++i)
            kd.ElementAt(i).m_fVolume = 0.0f;
        cases.push_back({"a stretch without volume", kd});
    }
    {
        CKData kd = RandomBars(260, 66);
        // High minus low becomes 0 on every bar, while the closes stay as they were.
        for (int i = 0; i < kd.GetSize(); ++i) {
            kdata_t& bar = kd.ElementAt(i);
            bar.m_fOpen = bar.m_fHigh = bar.m_fLow = bar.m_fClose;
        }
        cases.push_back({"equal highs and lows", kd});
    }
    // Neither price nor volume ever changes, so ranges, price changes and volume sums are all 0 as
    // divisors.
    cases.push_back({"flat bars", MakeKData(std::vector<Ohlcv>(260, {10, 10, 10, 10, 0, 0}))});
    cases.push_back({"a single bar", MakeKData({{10, 11, 9, 10, 100, 1000}})});
    cases.push_back({"no bars", CKData()});
    cases.push_back({"a close that is not a number", withBar(130, [&](kdata_t& b) { b.m_fClose = nan; })});
    // Unlike bar 130, bar 0 has no good bar before it from which a line could have started.
    cases.push_back({"a first close that is not a number", withBar(0, [&](kdata_t& b) { b.m_fClose = nan; })});
    cases.push_back({"a high that is not a number", withBar(130, [&](kdata_t& b) { b.m_fHigh = nan; })});
    cases.push_back({"a volume that is not a number", withBar(130, [&](kdata_t& b) { b.m_fVolume = nan; })});
    cases.push_back({"an infinite low", withBar(130, [&](kdata_t& b) { b.m_fLow = -inf; })});
    cases.push_back({"a close of 0", withBar(130, [&](kdata_t& b) { b.m_fClose = 0.0f; })});
    cases.push_back({"a negative volume", withBar(130, [&](kdata_t& b) { b.m_fVolume = -500.0f; })});
    return cases;
}

TEST(AllIndicators, BadBarsGiveNoValueButNeverANonFiniteOne)
{
    for (BadSeries& series : BadSeriesCases()) {
        SCOPED_TRACE(series.szName);
        CKData& kd = series.kd;
        const int nBars = kd.GetSize();
        for (const TechKind& kind : AllKinds()) {
            SCOPED_TRACE(kind.szName);
            auto walker = kind.pfnCreate(&kd);
            // Kept for all bars, unlike in the walking test, but never asked to continue from a
            // last value.
            auto cold = kind.pfnCreate(&kd);
            LineValues io;
            bool bAny = false;
            // Starts one bar before the first and ends one past the last. Without bars it still
            // tries -1 and 0.
            for (int i = -1; i <= nBars; ++i) {
                ComputeEveryLine(*walker, kind, i, bAny, io);
                LineValues v;
                ComputeEveryLine(*cold, kind, i, FALSE, v);
                for (std::size_t k = 0; k < static_cast<std::size_t>(io.nLines); ++k) {
                    if (io.abHave[k]) {
                        ASSERT_TRUE(std::isfinite(io.adValue[k])) << "bar " << i;
                    }
                    if (v.abHave[k]) {
                        ASSERT_TRUE(std::isfinite(v.adValue[k])) << "bar " << i;
                    }
                    // Never reset, so after a bad bar without a value the next call still asks to
                    // continue from the last one.
                    bAny = bAny || io.abHave[k];
                }
                if (i < 0 || i >= nBars) {
                    for (std::size_t k = 0; k < static_cast<std::size_t>(v.nLines); ++k)
                        EXPECT_FALSE(v.abHave[k]) << "bar " << i << " is outside the bars";
                }
            }
            double dMin = 0, dMax = 0;
            // Without bars this asks for 0 to 0. The result is ignored: only the bounds matter,
            // and they start finite.
            walker->GetValueRange(0, std::max(0, nBars - 1), &dMin, &dMax);
            EXPECT_TRUE(std::isfinite(dMin) && std::isfinite(dMax));
            for (int i = std::max(0, nBars - 3); i < nBars; ++i) {
                int nReason = 0;
                const int nSignal = cold->SignalAt(i, &nReason);
                EXPECT_GE(nSignal, -15);
                EXPECT_LE(nSignal, 15);
                EXPECT_GE(nReason, REASON_NONE);
                EXPECT_LE(nReason, REASON_ABOVE_BAND);
                // The result is not checked; the call only has to return.
                cold->HeldSignalAt(i, &nReason, TRUE);
            }
            // An end of -1 means the last bar, so the fill must report the same success as the
            // range over all bars.
            EXPECT_EQ(walker->FillCache(0, -1, TRUE), nBars > 0 ? walker->GetValueRange(0, nBars - 1, nullptr, nullptr)
                                                                : FALSE);
        }
    }
}

TEST(AllIndicators, ABadBarHasNoValueWhereItEntersTheLine)
{
    // A close that is not a number enters every line that reads the close of its own bar.
    CKData kd = RandomBars(200, 67);
    kd.ElementAt(150).m_fClose = std::numeric_limits<float>::quiet_NaN();
    for (const char* szName : {"MA", "MACD", "BBI", "BOLL", "KDJ", "R", "RSI", "BIAS", "MTM", "ROC", "CCI", "OSC",
                               "MAOSC", "DPO", "OBV", "CI", "PCNT", "HLC", "CYO", "TRIX"}) {
        SCOPED_TRACE(szName);
        for (const TechKind& kind : AllKinds()) {
            if (std::string(kind.szName) != szName)
                continue;
            auto t = kind.pfnCreate(&kd);
            LineValues v;
            // Only the first line is checked. Bar 149 follows on the same object, so a bad later
            // bar must not reach back.
            ComputeEveryLine(*t, kind, 150, FALSE, v);
            EXPECT_FALSE(v.abHave[0]);
            ComputeEveryLine(*t, kind, 149, FALSE, v);
            EXPECT_TRUE(v.abHave[0]) << "the bar before is untouched";
        }
    }
}

TEST(KLinePriceRange, PassesOverBadPrices)
{
    CKData kd = MakeKData({{10, 11, 9, 10, 1, 1}, {10, 11, 9, 10, 1, 1}});
    // Each bar keeps one good extreme: the low of 9 on bar 0 and the high of 11 on bar 1.
    kd.ElementAt(0).m_fHigh = std::numeric_limits<float>::quiet_NaN();
    kd.ElementAt(1).m_fLow = -std::numeric_limits<float>::infinity();
    CKLine kline(&kd);
    double dMin = 0, dMax = 0;
    int nLow = 0, nHigh = 0;
    ASSERT_TRUE(kline.GetPriceRange(0, 1, &dMin, &dMax, &nLow, &nHigh));
    // The range is widened by 1 % at each end: 9 becomes 8.91 and 11 becomes 11.11.
    EXPECT_NEAR(dMin, 9 * 0.99, 1e-9);
    EXPECT_NEAR(dMax, 11 * 1.01, 1e-9);
    EXPECT_EQ(nLow, 0);
    EXPECT_EQ(nHigh, 1);
}

} // namespace
