// The indicator base, through a scripted indicator whose lines, period lines and signals are
// tables: cache life, line ranges with their padding, the averaged line, signal levels,
// divergences, crosses, the period rules and the held signal.
#include "indicators/Technique.h"
#include "tests/support/TechBars.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <vector>

namespace {

using techtest::FromCloses;
using Line = std::vector<std::optional<double>>;

// Marks a bar for which a scripted line has no value, so that the computation fails there.
constexpr std::nullopt_t none = std::nullopt;

// Replaces only the formulas: values come from tables, while caching, ranges, crosses and held
// signals are the base class's own code. A test fills the tables, computes the bars it wants
// cached and then calls a rule. Base members that are not public are opened by the using
// declarations.
class CScripted : public CTechnique {
public:
    explicit CScripted(CKData* pKData = nullptr) : CTechnique(pKData) {}

    // Indexed by bar. A table may be shorter than the data, and bars past its end count as having
    // no value.
    Line m_line1, m_line2;
    std::map<int, Line> m_periodLines;
    // The two tables run in parallel: wherever m_signals holds a nonzero value, m_reasons needs an
    // entry at the same index.
    std::vector<int> m_signals, m_reasons;
    // Counts how often the one-line formula really runs, which is how the tests tell a cached
    // answer from a computed one.
    int m_nComputed = 0;

    BOOL CheckParams() override { return TRUE; }
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override
    {
        return LineRange1(nStart, nEnd, pdMin, pdMax);
    }
    BOOL ComputeLines1(double* p1, int nIndex, BOOL) override
    {
        // The lambda runs only when the bar is not cached. A change to m_line1 therefore stays
        // invisible for cached bars until ReleaseCache is called.
        return PrepareCompute(nIndex) && ComputeCached<1>(nIndex, {p1}, [&](std::array<double, 1>& v) {
                   ++m_nComputed;
                   return Lookup(m_line1, nIndex, v[0]);
               });
    }
    BOOL ComputeLines2(double* p1, double* p2, int nIndex, BOOL) override
    {
        // The bar succeeds only if both tables have a value there. This path does not raise
        // m_nComputed, so counts are meaningful only for ComputeLines1.
        return PrepareCompute(nIndex) && ComputeCached<2>(nIndex, {p1, p2}, [&](std::array<double, 2>& v) {
                   return Lookup(m_line1, nIndex, v[0]) && Lookup(m_line2, nIndex, v[1]);
               });
    }
    BOOL ComputeForPeriod(double* pd, int nIndex, int nPeriod, BOOL) override
    {
        // Period lines bypass the cache, so table changes show at once. Asking for a period that
        // was not scripted inserts an empty line, and the lookup then fails. pd is dereferenced
        // here and must not be null.
        return PrepareCompute(nIndex) && Lookup(m_periodLines[nPeriod], nIndex, *pd);
    }
    int SignalAt(int nIndex, int* pnReason) override
    {
        // The reason is reset first, so the early return for a bar outside the table still leaves
        // a defined reason.
        SetReason(pnReason, REASON_NONE);
        if (nIndex < 0 || nIndex >= static_cast<int>(m_signals.size()))
            return 0;
        if (m_signals[static_cast<std::size_t>(nIndex)] != 0)
            SetReason(pnReason, m_reasons[static_cast<std::size_t>(nIndex)]);
        return m_signals[static_cast<std::size_t>(nIndex)];
    }

    using CTechnique::GetPriceBand;
    using CTechnique::GetValueBand;
    using CTechnique::IsBottomDivergence;
    using CTechnique::IsDeadCross;
    using CTechnique::IsGoldenCross;
    using CTechnique::IsTopDivergence;
    using CTechnique::IsWindowExtreme;
    using CTechnique::LineRange1;
    using CTechnique::SignalByLineCross;
    using CTechnique::SignalByPeriodCross;
    using CTechnique::SignalByPeriodOrder;
    using CTechnique::SignalByTrend;

private:
    // Leaves d untouched when there is no value. Only the upper end is checked: a negative i would
    // turn into a huge index in the cast, so callers have to rule it out first.
    static bool Lookup(const Line& line, int i, double& d)
    {
        if (i >= static_cast<int>(line.size()) || !line[static_cast<std::size_t>(i)])
            return false;
        d = *line[static_cast<std::size_t>(i)];
        return true;
    }
};

// Keeps the order given, which matters to the test that passes the longer period first.
CSPDWordArray Periods(std::initializer_list<DWORD> periods)
{
    CSPDWordArray a;
    for (DWORD p : periods)
        a.Add(p);
    return a;
}

// Caches line 1 at every bar of the walk, as a chart's range walk does.
void ComputeAll(CScripted& t)
{
    t.LineRange1(0, t.m_pKData->GetSize() - 1, nullptr, nullptr);
}

TEST(TechniqueBase, WithoutDataEveryComputationFails)
{
    CScripted t;
    // The line has a value at bar 0, so the failures below can only come from the missing bars.
    t.m_line1 = {1.0};
    double d = 0.0, dMin = 0.0, dMax = 0.0;
    int nReason = 0;
    EXPECT_FALSE(t.ComputeLines1(&d, 0, FALSE));
    EXPECT_FALSE(t.FillCache(0, -1, FALSE));
    EXPECT_FALSE(t.LineRange1(0, 5, &dMin, &dMax));
    // The plain base can be created by itself; its default computations fail and its default
    // signal is 0 with no reason.
    CTechnique base;
    EXPECT_EQ(base.SignalAt(0, &nReason), 0);
    EXPECT_EQ(nReason, REASON_NONE);
    EXPECT_FALSE(base.ComputeLines6(&d, &d, &d, &d, &d, &d, 0, FALSE));
    EXPECT_FALSE(base.ComputeWithAverage(&d, &d, 0, FALSE, 1));
    EXPECT_FALSE(base.GetValueRange(0, 0, &dMin, &dMax));
}

// dMin and dMax are the padded limits expected, and they are checked even where bResult is FALSE.
struct RangeCase {
    const char* szName;
    Line line;
    BOOL bResult;
    double dMin, dMax;
};

TEST(TechniqueBase, LineRangesArePadded)
{
    // Each limit moves outward by 2% of its own value: 10 gives 9.8 and 10.2, and -10 gives -10.2
    // and -9.8. A range that is too narrow takes the lower limit plus 0.05 as its top: 0.1 to 0.11
    // would end at 0.1122 but becomes 0.098 to 0.148. Zero has nothing to pad, so a line of zeros
    // spans 0 to 0.05.
    const RangeCase cases[] = {
        {"nothing computes", {none, none, none}, FALSE, 0.0, 0.05},
        {"all 10", {10.0, 10.0, 10.0}, TRUE, 9.8, 10.2},
        {"all 0", {0.0, 0.0}, TRUE, 0.0, 0.05},
        {"narrower than 0.03", {0.1, 0.11}, TRUE, 0.098, 0.148},
        {"all -10", {-10.0, -10.0}, TRUE, -10.2, -9.8},
        {"gaps skipped", {1.0, none, 3.0}, TRUE, 0.98, 3.06},
        {"across zero", {-2.0, 4.0}, TRUE, -2.04, 4.08},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.szName);
        // The closes serve only to provide as many bars as the line has values; the range is taken
        // from the line.
        CKData kd = FromCloses(std::vector<double>(c.line.size(), 10.0));
        CScripted t(&kd);
        t.m_line1 = c.line;
        // Neither limit is expected to be -1 in any case, so a limit that was not written shows
        // up, including the 0 and 0.05 given when nothing computes.
        double dMin = -1.0, dMax = -1.0;
        EXPECT_EQ(t.LineRange1(0, static_cast<int>(c.line.size()) - 1, &dMin, &dMax), c.bResult);
        EXPECT_NEAR(dMin, c.dMin, 1e-12);
        EXPECT_NEAR(dMax, c.dMax, 1e-12);
    }
}

TEST(TechniqueBase, ARangeOutsideTheBarsLeavesTheOutputsAlone)
{
    CKData kd = FromCloses({10.0, 10.0});
    CScripted t(&kd);
    t.m_line1 = {1.0, 2.0};
    // A start before the first bar and an end before the start are both refused. An end of -1 does
    // not mean the last bar here, unlike in FillCache.
    for (auto [nStart, nEnd] : {std::pair{-1, 1}, std::pair{0, -1}, std::pair{1, 0}}) {
        double dMin = 7.0, dMax = 7.0;
        EXPECT_FALSE(t.LineRange1(nStart, nEnd, &dMin, &dMax));
        EXPECT_EQ(dMin, 7.0);
        EXPECT_EQ(dMax, 7.0);
    }
    // An end past the last bar reads the bars there are.
    double dMin = 0.0, dMax = 0.0;
    // The end is cut back to bar 1, whose value 2.0 is padded to 2.04.
    EXPECT_TRUE(t.LineRange1(0, 1000, &dMin, &dMax));
    EXPECT_NEAR(dMax, 2.04, 1e-12);
}

TEST(TechniqueBase, TheCacheIsSizedOnceAndStaleUntilReleased)
{
    CKData kd = FromCloses(std::vector<double>(10, 10.0));
    CScripted t(&kd);
    // The table has one value more than there are bars, ready for the bar added later.
    t.m_line1 = Line(11, 1.0);
    ComputeAll(t);
    EXPECT_EQ(t.m_nComputed, 10);
    ComputeAll(t);
    EXPECT_EQ(t.m_nComputed, 10) << "cached bars are not computed again";

    // New data without a release: old values stay, the new bar is computed at every call.
    t.m_line1[0] = 5.0;
    kd.Add(techtest::MakeBar(10, {10, 10.5, 9.5, 10, 1000, 10000}));
    double d = 0.0;
    EXPECT_TRUE(t.ComputeLines1(&d, 0, FALSE));
    EXPECT_EQ(d, 1.0);
    EXPECT_TRUE(t.ComputeLines1(&d, 10, FALSE));
    EXPECT_TRUE(t.ComputeLines1(&d, 10, FALSE));
    // Ten computations from the first walk plus two for bar 10, which lies beyond the cache sized
    // for ten bars. Bar 0 came from the cache and added nothing.
    EXPECT_EQ(t.m_nComputed, 12);

    // The next computation sizes the cache anew for eleven bars. Bar 0 and the first call for bar
    // 10 each compute once, and the second call for bar 10 is served from the cache, so 12 becomes
    // 14.
    t.ReleaseCache();
    EXPECT_TRUE(t.ComputeLines1(&d, 0, FALSE));
    EXPECT_EQ(d, 5.0);
    EXPECT_TRUE(t.ComputeLines1(&d, 10, FALSE));
    EXPECT_TRUE(t.ComputeLines1(&d, 10, FALSE));
    EXPECT_EQ(t.m_nComputed, 14) << "after a release the cache covers the new bar";
}

TEST(TechniqueBase, FillCacheComputesTheWholeRange)
{
    CKData kd = FromCloses(std::vector<double>(8, 10.0));
    CScripted t(&kd);
    t.m_line1 = Line(8, 2.0);
    // Refused ranges: an end before the start, an end past the last bar 7, and a negative start.
    // LineRange1 cuts a late end back, but FillCache rejects it.
    EXPECT_FALSE(t.FillCache(3, 2, FALSE));
    EXPECT_FALSE(t.FillCache(0, 8, FALSE));
    EXPECT_FALSE(t.FillCache(-1, 3, FALSE));
    // An end of -1 stands for the last bar, so all eight are computed.
    EXPECT_TRUE(t.FillCache(0, -1, FALSE));
    EXPECT_EQ(t.m_nComputed, 8);
    // Bars 2 to 4 were cached already. With the release they are computed again, 8 + 3 = 11;
    // without it the count would stay at 8.
    EXPECT_TRUE(t.FillCache(2, 4, TRUE));
    EXPECT_EQ(t.m_nComputed, 11) << "bRelease starts from an empty cache";
}

// dLine and dAverage are compared only when bResult is TRUE; otherwise the outputs have to keep
// their earlier values.
struct AverageCase {
    const char* szName;
    Line line;
    int nIndex;
    BOOL bResult;
    double dLine, dAverage;
};

TEST(TechniqueBase, TheAveragedLineTakesTheLastComputableBars)
{
    const Line six = {0.0, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0};
    // The average takes the last six bars that have a value, with the bar itself among them. Bars
    // 1 to 6 give 21 / 6 = 3.5. With bar 3 missing, bar 6 reaches back to bar 0 and gets 18 / 6 =
    // 3.0, while bar 5 finds only five values and fails. A bar without a value of its own fails
    // whatever stands before it.
    const AverageCase cases[] = {
        {"too few bars", six, 4, FALSE, 0, 0},
        {"bars 0 to 5", six, 5, TRUE, 5.0, 2.5},
        {"bars 1 to 6", six, 6, TRUE, 6.0, 3.5},
        {"a gap reaches one bar further back", {0.0, 1.0, 2.0, none, 4.0, 5.0, 6.0}, 6, TRUE, 6.0, 3.0},
        {"a gap leaves too few", {0.0, 1.0, 2.0, none, 4.0, 5.0, 6.0}, 5, FALSE, 0, 0},
        {"no line at the bar itself", {0.0, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, none}, 7, FALSE, 0, 0},
    };
    for (const AverageCase& c : cases) {
        SCOPED_TRACE(c.szName);
        CKData kd = FromCloses(std::vector<double>(c.line.size(), 10.0));
        CScripted t(&kd);
        t.m_line1 = c.line;
        double dLine = -1.0, dAverage = -1.0;
        ASSERT_EQ(t.ComputeWithAverage(&dLine, &dAverage, c.nIndex, FALSE, 6), c.bResult);
        if (c.bResult) {
            EXPECT_DOUBLE_EQ(dLine, c.dLine);
            EXPECT_DOUBLE_EQ(dAverage, c.dAverage);
            // Both lines are now cached at that bar.
            t.m_line1.assign(t.m_line1.size(), 99.0);
            EXPECT_TRUE(t.ComputeWithAverage(&dLine, &dAverage, c.nIndex, FALSE, 6));
            EXPECT_DOUBLE_EQ(dAverage, c.dAverage);
        } else {
            EXPECT_EQ(dLine, -1.0);
            EXPECT_EQ(dAverage, -1.0);
        }
    }
}

TEST(TechniqueBase, ValueBandNeedsItsWindowAfterTheMinimum)
{
    CKData kd = FromCloses(std::vector<double>(200, 10.0));
    CScripted t(&kd);
    for (int i = 0; i < 200; ++i)
        t.m_line1.push_back(double(i % 10));
    double dA = 0.0, dB = 0.0;
    // With a minimum of 5 and a window of 120, bar 124 is one bar short and bar 125 is the first
    // to answer. The factors 0.25 and 0.75 then pick points a quarter and three quarters up the
    // padded range, 2.295 and 6.885.
    EXPECT_FALSE(t.GetValueBand(119 + 5, 5, 120, 0.25, 0.75, &dA, &dB, nullptr));
    ASSERT_TRUE(t.GetValueBand(120 + 5, 5, 120, 0.25, 0.75, &dA, &dB, nullptr));
    // The padded range of 0..9 is 0..9.18.
    EXPECT_NEAR(dA, 9.18 * 0.25, 1e-12);
    EXPECT_NEAR(dB, 9.18 * 0.75, 1e-12);
}

TEST(TechniqueBase, PriceBandTakesTheLast120Bars)
{
    std::vector<double> closes(200, 10.0);
    // If the window reached back this far, the band would start at 3.5 and not at 5.5.
    closes[10] = 4.0; // out of the window at bar 150
    closes[100] = 6.0;
    closes[140] = 14.0;
    CKData kd = FromCloses(closes);
    CScripted t(&kd);
    double dA = 0.0, dB = 0.0;
    EXPECT_FALSE(t.GetPriceBand(119 + 30, 30, 0.5, 0.5, &dA, &dB, nullptr));
    // Factors of 0 and 1 return the ends of the band themselves. The expected values lie half a
    // point beyond the closes 6 and 14, at the low and high of those bars, with no padding added.
    ASSERT_TRUE(t.GetPriceBand(150, 30, 0.0, 1.0, &dA, &dB, nullptr));
    EXPECT_NEAR(dA, 5.5, 1e-6); // lowest low of bars 31..150
    EXPECT_NEAR(dB, 14.5, 1e-6);
}

// A line of 200 bars at 0 with its current high at bar 150 and a previous high nBack bars before.
Line PeakLine(int nBack, double dNow = 10.0, double dBefore = 9.0)
{
    // nBack has to lie between 1 and 150: at 0 the previous high would overwrite the current one,
    // and beyond 150 the index would leave the line.
    Line line(200, 0.0);
    line[150] = dNow;
    line[static_cast<std::size_t>(150 - nBack)] = dBefore;
    return line;
}

TEST(TechniqueBase, WindowExtremeWantsThePreviousPeak5To30BarsBack)
{
    const struct {
        int nBack;
        bool bExpected;
    } cases[] = {{4, false}, {5, true}, {17, true}, {30, true}, {31, false}};
    // The distances on both sides of each limit are tried, 4 and 5, then 30 and 31, so a limit
    // that is off by one fails.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nBack);
        CKData kd = FromCloses(std::vector<double>(200, 10.0));
        CScripted t(&kd);
        t.m_line1 = PeakLine(c.nBack);
        // The rule reads cached slots only, so each bar has to be computed before it is asked.
        ComputeAll(t);
        // The first two arguments are the lines to examine, where 0 stands for none; the last one
        // chooses between high and low.
        EXPECT_EQ(t.IsWindowExtreme(1, 0, 150, TRUE), c.bExpected);
        // The same shape upside down is a low.
        CScripted u(&kd);
        // Each entry is dereferenced without a check, which is valid because PeakLine gives every
        // bar a value.
        for (auto& v : t.m_line1)
            u.m_line1.push_back(-*v);
        ComputeAll(u);
        EXPECT_EQ(u.IsWindowExtreme(1, 0, 150, FALSE), c.bExpected);
    }
}

TEST(TechniqueBase, WindowExtremeRules)
{
    CKData kd = FromCloses(std::vector<double>(200, 10.0));
    {
        SCOPED_TRACE("a higher value in the window");
        CScripted t(&kd);
        t.m_line1 = PeakLine(10);
        // Bar 60 lies within the window of 115 bars that ends at bar 150, which starts at bar 36.
        t.m_line1[60] = 11.0;
        ComputeAll(t);
        EXPECT_FALSE(t.IsWindowExtreme(1, 0, 150, TRUE));
    }
    {
        SCOPED_TRACE("an earlier value equal to the current one is no higher one");
        CScripted t(&kd);
        t.m_line1 = PeakLine(10, 10.0, 10.0);
        ComputeAll(t);
        EXPECT_TRUE(t.IsWindowExtreme(1, 0, 150, TRUE));
    }
    {
        SCOPED_TRACE("a higher value just outside the window");
        CScripted t(&kd);
        t.m_line1 = PeakLine(10);
        // Bar 35 is the first one outside that window, so its higher value does not count.
        t.m_line1[35] = 11.0;
        ComputeAll(t);
        EXPECT_TRUE(t.IsWindowExtreme(1, 0, 150, TRUE));
    }
    {
        SCOPED_TRACE("on ties the most recent peak counts");
        CScripted t(&kd);
        // Bar 147 and bar 140 both hold 9. Bar 140 alone, 10 bars back, would pass, but the later
        // one counts and is only 3 bars back.
        t.m_line1 = PeakLine(3);
        t.m_line1[140] = 9.0;
        ComputeAll(t);
        EXPECT_FALSE(t.IsWindowExtreme(1, 0, 150, TRUE));
        t.m_line1 = PeakLine(10);
        t.m_line1[100] = 9.0;
        // The table was replaced after the bars were cached, so without a release the rule would
        // still see the old shape.
        t.ReleaseCache();
        ComputeAll(t);
        EXPECT_TRUE(t.IsWindowExtreme(1, 0, 150, TRUE));
    }
    {
        SCOPED_TRACE("slot 113 is too early, 114 can be one");
        CScripted t(&kd);
        t.m_line1 = Line(200, 0.0);
        // Slot 114 is the first with 115 slots up to and including itself. The earlier high at 104
        // is 9 or 10 bars back, within the allowed distance for both, so only the position
        // decides.
        t.m_line1[113] = t.m_line1[114] = 10.0;
        t.m_line1[104] = 9.0;
        ComputeAll(t);
        EXPECT_FALSE(t.IsWindowExtreme(1, 0, 113, TRUE));
        // Left at 10, slot 113 would be the previous peak just one bar before 114, and the second
        // check would fail for that reason.
        t.m_line1[113] = 0.0;
        t.ReleaseCache();
        ComputeAll(t);
        EXPECT_TRUE(t.IsWindowExtreme(1, 0, 114, TRUE));
    }
    {
        SCOPED_TRACE("both lines must pass");
        CScripted t(&kd);
        t.m_line1 = PeakLine(10);
        t.m_line2 = PeakLine(40);
        t.FillCache(0, -1, FALSE);
        for (int i = 0; i < 200; ++i)
            t.ComputeLines2(nullptr, nullptr, i, FALSE);
        EXPECT_TRUE(t.IsWindowExtreme(1, 0, 150, TRUE));
        EXPECT_FALSE(t.IsWindowExtreme(1, 2, 150, TRUE));
        // With no line named there is nothing to examine, and the answer is FALSE.
        EXPECT_FALSE(t.IsWindowExtreme(0, 0, 150, TRUE));
    }
    {
        SCOPED_TRACE("a slot never computed is no extreme");
        CScripted t(&kd);
        t.m_line1 = PeakLine(10);
        // Bar 100 is neither peak, but it lies within the window, and one slot without a value
        // there is enough to refuse an answer.
        t.m_line1[100] = none;
        ComputeAll(t);
        EXPECT_FALSE(t.IsWindowExtreme(1, 0, 150, TRUE));
    }
}

// Closes at 20 with a new 115-bar low at bar 150.
CKData NewLowBars()
{
    std::vector<double> closes(200, 20.0);
    closes[150] = 10.0;
    return FromCloses(closes);
}

TEST(TechniqueBase, DivergenceIsANewPriceExtremeTheLineDoesNotConfirm)
{
    CKData kd = NewLowBars();
    {
        SCOPED_TRACE("the line makes its low too");
        CScripted t(&kd);
        // Turned upside down, the line has its lowest value at bar 150 as well, 10 bars after the
        // previous low, and so confirms the new price low.
        for (auto& v : PeakLine(10))
            t.m_line1.push_back(-*v);
        ComputeAll(t);
        EXPECT_FALSE(t.IsBottomDivergence(150, 1));
    }
    {
        SCOPED_TRACE("the line stays above an earlier low");
        CScripted t(&kd);
        t.m_line1 = Line(200, 0.0);
        // Bar 80 lies within the window of bar 150. The line stands at 0 there while the price
        // makes its low, above the earlier -5, and that is the divergence.
        t.m_line1[80] = -5.0;
        ComputeAll(t);
        EXPECT_TRUE(t.IsBottomDivergence(150, 1));
        EXPECT_FALSE(t.IsTopDivergence(150, 1)) << "no new high";
        EXPECT_FALSE(t.IsBottomDivergence(149, 1)) << "no new low there";
    }
    {
        SCOPED_TRACE("a window with uncomputed bars tells nothing");
        CScripted t(&kd);
        t.m_line1 = Line(200, 0.0);
        t.m_line1[80] = -5.0;
        t.m_line1[120] = none;
        ComputeAll(t);
        EXPECT_FALSE(t.IsBottomDivergence(150, 1));
        CScripted u(&kd);
        u.m_line1 = Line(200, 0.0);
        double d = 0.0;
        u.ComputeLines1(&d, 150, FALSE); // only the bar itself is cached
        EXPECT_FALSE(u.IsBottomDivergence(150, 1));
    }
}

// a0 and b0 are the two lines at the bar before, a1 and b1 at the bar asked for.
struct CrossCase {
    const char* szName;
    double a0, b0, a1, b1;
    bool bGolden, bDead;
};

TEST(TechniqueBase, CrossesWantNeitherLineGoingAgainstThem)
{
    // Equal values at the earlier bar still allow a cross. Both lines must also not move against
    // it: A going from 1 to 3 over a B that falls from 2 to 1.5 gives nothing, and neither does an
    // A that ends on top while falling from 1.5 to 1.4.
    const CrossCase cases[] = {
        {"golden", 1.0, 2.0, 3.0, 2.0, true, false},
        {"golden from equal", 2.0, 2.0, 3.0, 2.5, true, false},
        {"golden while B falls", 1.0, 2.0, 3.0, 1.5, false, false},
        {"golden while A falls", 1.5, 2.0, 1.4, 1.0, false, false},
        {"dead", 3.0, 2.0, 1.0, 2.0, false, true},
        {"dead while B rises", 3.0, 2.0, 1.0, 2.5, false, false},
        {"no cross", 1.0, 2.0, 1.5, 2.0, false, false},
    };
    for (const CrossCase& c : cases) {
        SCOPED_TRACE(c.szName);
        CKData kd = FromCloses({10.0, 10.0, 10.0});
        CScripted t(&kd);
        // Bar 0 only fills the space before the pair; the cross is looked for between bars 1 and
        // 2.
        t.m_line1 = {0.0, c.a0, c.a1};
        t.m_line2 = {0.0, c.b0, c.b1};
        // The cross rules take their values from the cache, so all bars are computed first.
        for (int i = 0; i < 3; ++i)
            t.ComputeLines2(nullptr, nullptr, i, FALSE);
        EXPECT_EQ(t.IsGoldenCross(2, 1, 2) != FALSE, c.bGolden);
        EXPECT_EQ(t.IsDeadCross(2, 1, 2) != FALSE, c.bDead);
        int nReason = 0;
        // The intensities 7 and -7 are passed in and come back unchanged, so the sign tells which
        // cross was found.
        const int n = t.SignalByLineCross(2, 7, -7, &nReason);
        EXPECT_EQ(n, c.bGolden ? 7 : c.bDead ? -7 : 0);
        EXPECT_EQ(nReason, c.bGolden ? REASON_GOLDEN_CROSS : c.bDead ? REASON_DEAD_CROSS : REASON_NONE);
    }
}

TEST(TechniqueBase, CrossesNeedBothBarsComputed)
{
    CKData kd = FromCloses({10.0, 10.0, 10.0});
    CScripted t(&kd);
    t.m_line1 = {0.0, 1.0, 3.0};
    t.m_line2 = {0.0, 2.0, 2.0};
    // Only bar 2 is cached. The tables do describe a golden cross, but without bar 1 in the cache
    // there is nothing to compare with.
    t.ComputeLines2(nullptr, nullptr, 2, FALSE);
    EXPECT_FALSE(t.IsGoldenCross(2, 1, 2)) << "bar 1 was never computed";
    // Bar 0 has no bar before it, so no cross can exist there.
    EXPECT_FALSE(t.IsGoldenCross(0, 1, 2));
}

TEST(TechniqueBase, TrendComparesLineOneWithTheBarBefore)
{
    CKData kd = FromCloses({10.0, 10.0, 10.0, 10.0});
    CScripted t(&kd);
    t.m_line1 = {1.0, 2.0, 1.5, 1.5};
    int nReason = 0;
    // No bar was computed beforehand, so the trend rule computes the two values it needs by
    // itself, unlike the cross rules.
    EXPECT_EQ(t.SignalByTrend(1, 9, -9, &nReason), 9);
    EXPECT_EQ(nReason, REASON_RISING);
    EXPECT_EQ(t.SignalByTrend(2, 9, -9, &nReason), -9);
    EXPECT_EQ(nReason, REASON_FALLING);
    EXPECT_EQ(t.SignalByTrend(3, 9, -9, &nReason), 0);
    EXPECT_EQ(nReason, REASON_NONE);
    // The first bar has no earlier value to compare with, which gives 0 and not an error.
    EXPECT_EQ(t.SignalByTrend(0, 9, -9, &nReason), 0);
}

// Each pair holds the values at bar 0 and bar 1. The same lines are put to both rules, so each
// case also states what the other rule answers.
struct PeriodCase {
    const char* szName;
    // Lines of periods 5, 10 and 20 at bars 0 and 1.
    double p5[2], p10[2], p20[2];
    int nCross, nCrossReason;
    int nOrder, nOrderReason;
};

TEST(TechniqueBase, PeriodRules)
{
    // A cross of 5 over 10 needs the 20 line not to fall; 10 over 20 has no longer line to ask. An
    // arrangement needs the lines in order and each gap growing: 7, 5.5, 3.2 has gaps of 1.5 and
    // 2.3 after 1 and 2 and gives 10, while 7 and 6.5 shrink the first gap to 0.5 and give 0.
    const PeriodCase cases[] = {
        {"5 over 10, 20 rising", {1, 3}, {2, 2.5}, {5, 5.5}, 15, REASON_GOLDEN_CROSS, 0, REASON_NONE},
        {"5 over 10, 20 flat", {1, 3}, {2, 2.5}, {5, 5}, 15, REASON_GOLDEN_CROSS, 0, REASON_NONE},
        {"5 over 10, 20 falling", {1, 3}, {2, 2.5}, {5, 4}, 0, REASON_NONE, 0, REASON_NONE},
        {"10 over 20 counts alone", {9, 9.5}, {4, 6}, {5, 5.5}, 15, REASON_GOLDEN_CROSS, 0, REASON_NONE},
        {"5 under 10, 20 falling", {3, 1}, {2, 1.5}, {0, -1}, -15, REASON_DEAD_CROSS, 0, REASON_NONE},
        {"5 under 10, 20 rising", {3, 1}, {2, 1.5}, {0, 1}, 0, REASON_NONE, 0, REASON_NONE},
        {"rising arrangement", {6, 7}, {5, 5.5}, {3, 3.2}, 0, REASON_NONE, 10, REASON_RISING},
        {"rising but a gap shrinks", {6, 7}, {5, 6.5}, {3, 3.2}, 0, REASON_NONE, 0, REASON_NONE},
        {"falling arrangement", {1, 0}, {2, 1.5}, {4, 3.9}, 0, REASON_NONE, -10, REASON_FALLING},
        {"mixed arrangement", {6, 7}, {5, 5.5}, {8, 8}, 0, REASON_NONE, 0, REASON_NONE},
    };
    for (const PeriodCase& c : cases) {
        SCOPED_TRACE(c.szName);
        CKData kd = FromCloses({10.0, 10.0});
        CScripted t(&kd);
        t.m_periodLines[5] = {c.p5[0], c.p5[1]};
        t.m_periodLines[10] = {c.p10[0], c.p10[1]};
        t.m_periodLines[20] = {c.p20[0], c.p20[1]};
        const CSPDWordArray periods = Periods({5, 10, 20});
        int nReason = 0;
        EXPECT_EQ(t.SignalByPeriodCross(periods, 1, 15, -15, &nReason), c.nCross);
        EXPECT_EQ(nReason, c.nCrossReason);
        EXPECT_EQ(t.SignalByPeriodOrder(periods, 1, 10, -10, &nReason), c.nOrder);
        EXPECT_EQ(nReason, c.nOrderReason);
    }
}

TEST(TechniqueBase, PeriodRulesNeedTwoPeriodsAndTheirValues)
{
    CKData kd = FromCloses({10.0, 10.0});
    CScripted t(&kd);
    t.m_periodLines[5] = {1.0, 3.0};
    t.m_periodLines[10] = {2.0, 2.5};
    // Period 20 has a value at bar 0 only, so the trend that should confirm the cross of 5 over 10
    // cannot be judged at bar 1.
    t.m_periodLines[20] = {5.0, none};
    int nReason = 0;
    // A single period makes no pair, so there is nothing that could cross.
    EXPECT_EQ(t.SignalByPeriodCross(Periods({5}), 1, 15, -15, &nReason), 0);
    EXPECT_EQ(t.SignalByPeriodCross(Periods({5, 10, 20}), 1, 15, -15, &nReason), 0)
        << "the confirming line has no value";
    EXPECT_EQ(t.SignalByPeriodCross(Periods({10, 5}), 1, 15, -15, &nReason), 15)
        << "the shorter period of a pair is the faster line";
    EXPECT_EQ(t.SignalByPeriodCross(Periods({5, 10}), 0, 15, -15, &nReason), 0);
}

TEST(TechniqueBase, TheHeldSignalDecaysOneStepPerBar)
{
    const int nBars = 25;
    // Both signs are tried because the decay goes toward zero from either side.
    for (int nSignal : {15, -10}) {
        SCOPED_TRACE(nSignal);
        CKData kd = FromCloses(std::vector<double>(nBars, 10.0));
        CScripted t(&kd);
        t.m_signals.assign(nBars, 0);
        t.m_reasons.assign(nBars, REASON_NONE);
        t.m_signals[0] = nSignal;
        t.m_reasons[0] = REASON_GOLDEN_CROSS;
        int nExpected = nSignal;
        for (int i = 0; i < nBars; ++i) {
            int nReason = 0;
            // The held signal is carried from call to call, so the bars have to be asked in rising
            // order, each once. FALSE means that the history is not searched.
            EXPECT_EQ(t.HeldSignalAt(i, &nReason, FALSE), nExpected) << "bar " << i;
            EXPECT_EQ(nReason, REASON_GOLDEN_CROSS);
            // One step per bar, stopping at 1 or -1: 15 reaches 1 at bar 14 and stays there to bar
            // 24, and -10 reaches -1 at bar 9.
            nExpected += nExpected > 1 ? -1 : nExpected < -1 ? 1 : 0;
        }
        EXPECT_EQ(nExpected, nSignal > 0 ? 1 : -1);
    }
}

TEST(TechniqueBase, ScanBackFindsTheLastSignalDecayed)
{
    CKData kd = FromCloses(std::vector<double>(40, 10.0));
    CScripted t(&kd);
    t.m_signals.assign(40, 0);
    t.m_reasons.assign(40, REASON_NONE);
    t.m_signals[10] = 15;
    t.m_reasons[10] = REASON_LOW_ZONE;
    // The only signal is 15 at bar 10. Three bars later 15 - 3 = 12 is left, and after 20 bars the
    // value rests at 1 and does not drop below it. Bar 9 finds nothing before it, and a negative
    // index gives 0.
    const struct {
        int nIndex, nSignal, nReason;
    } cases[] = {{9, 0, REASON_NONE}, {10, 15, REASON_LOW_ZONE}, {13, 12, REASON_LOW_ZONE},
                 {30, 1, REASON_LOW_ZONE}, {-1, 0, REASON_NONE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nIndex);
        int nReason = 0;
        EXPECT_EQ(t.ScanBackSignal(c.nIndex, &nReason), c.nSignal);
        EXPECT_EQ(nReason, c.nReason);
    }
    // A held signal that reached 0 is taken up again from the history when asked to scan back.
    t.ResetSignalMemory();
    int nReason = 0;
    // The memory is empty and bar 13 has no signal of its own, so without a scan the answer is 0.
    // The next call scans back to bar 10 and returns 12.
    EXPECT_EQ(t.HeldSignalAt(13, &nReason, FALSE), 0);
    EXPECT_EQ(t.HeldSignalAt(13, &nReason, TRUE), 12);
    EXPECT_EQ(nReason, REASON_LOW_ZONE);
    t.ReleaseCache();
    // Had the memory survived the release, the held 12 would have gone down to 11 at this bar.
    EXPECT_EQ(t.HeldSignalAt(14, &nReason, FALSE), 0) << "a release forgets the held signal";
    EXPECT_EQ(nReason, REASON_NONE);
}

} // namespace
