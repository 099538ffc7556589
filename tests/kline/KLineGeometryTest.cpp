// The chart's arithmetic: bar columns, value rows, the visible bars, zoom steps, the division of
// a chart into its main chart and windows, and splitter drags.
#include "kline/KLineGeometry.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>
#include <limits>
#include <cmath>
#include <climits>

namespace {

TEST(BarScaleTest, ColumnsBodiesAndCentresTruncate)
{
    const bar_scale_t nine{10, 9.0f, 57};
    EXPECT_EQ(nine.Left(10), 57);
    EXPECT_EQ(nine.Left(13), 84);
    EXPECT_EQ(nine.ColumnRight(13), 93);
    EXPECT_EQ(nine.BodyWidth(), 6); // 70 % of 9, truncated
    EXPECT_EQ(nine.Centre(13), 87);
    const bar_scale_t dense{0, 0.6f, 0};
    EXPECT_EQ(dense.BodyWidth(), 1); // never narrower than a pixel
    EXPECT_EQ(dense.Left(5), 3);
    EXPECT_EQ(BarsThatFit(810, 9.0f), 90);
    EXPECT_EQ(BarsThatFit(810, 0.0f), 0);
    EXPECT_EQ(BarsThatFit(-3, 9.0f), 0);
}

TEST(ValueScaleTest, MinimumOnTheBottomMaximumHeightAbove)
{
    const value_scale_t scale{10.0, 20.0, 300, 100};
    EXPECT_EQ(scale.Y(10.0), 300);
    EXPECT_EQ(scale.Y(20.0), 200);
    EXPECT_EQ(scale.Y(15.55), 244); // 300 - 55.5, truncated toward zero
    EXPECT_TRUE(scale.HasSpan());
    EXPECT_FALSE((value_scale_t{5.0, 5.00005, 300, 100}.HasSpan()));
    // Far outside and not a number still give a pixel, not an overflow.
    EXPECT_EQ((value_scale_t{0.0, 1e-3, 0, 1000000}.Y(1e12)), -(1 << 30));
    EXPECT_EQ(TruncPixel(std::numeric_limits<double>::quiet_NaN()), 0);
}

// A line's rows worked out many at a time are the rows of its values one by one, for values on
// the scale, far outside it, on a pixel's edge, and with no value (not a number, infinite), the
// last of an odd count too; with no values marked, they keep Y's row.
TEST(ValueScaleTest, ManyRowsAtOnceAreEachValuesRow)
{
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN(), kInf = std::numeric_limits<double>::infinity();
    const std::vector<double> values = {10.0, 20.0, 15.55, 15.5, 10.01, 19.99, -1e300, 1e300, kNaN, kInf, -kInf,
                                        12.25, 1e12, -1e12, 0.0, -0.0, 17.0, 13.33333333333, 11.0};
    const value_scale_t scales[] = {{10.0, 20.0, 300, 100}, {0.0, 1e-3, 0, 1000000}, {-5.5, 7.25, 519, 481}, {11.0, 11.5, 40, 3}};
    for (const value_scale_t& scale : scales) {
        for (const std::size_t n : {values.size(), values.size() - 1, std::size_t{1}}) {
            std::vector<int> rows(n, 12345), marked(n, 12345);
            scale.Rows(values.data(), n, rows.data());
            scale.Rows(values.data(), n, marked.data(), true, INT_MIN);
            for (std::size_t i = 0; i < n; ++i) {
                EXPECT_EQ(rows[i], scale.Y(values[i])) << values[i] << " on " << scale.dMin << ".." << scale.dMax;
                EXPECT_EQ(marked[i], std::isfinite(values[i]) ? scale.Y(values[i]) : INT_MIN) << values[i];
            }
        }
    }
}

struct range_case_t {
    const char* name;
    int nBars, nFit;
    BOOL bRightGap;
    visible_range_t before, after;
    BOOL bOk;
};

class VisibleBarsTest : public ::testing::TestWithParam<range_case_t> {};

TEST_P(VisibleBarsTest, FirstLastAndCursor)
{
    const range_case_t& c = GetParam();
    visible_range_t r = c.before;
    EXPECT_EQ(ComputeVisibleBars(c.nBars, c.nFit, c.bRightGap, &r), c.bOk);
    EXPECT_EQ(r.nFirst, c.after.nFirst);
    EXPECT_EQ(r.nLast, c.after.nLast);
    EXPECT_EQ(r.nCursor, c.after.nCursor);
}

INSTANTIATE_TEST_SUITE_P(
    Table, VisibleBarsTest,
    ::testing::Values(
        range_case_t{"FreshViewLeavesThreeSlots", 1000, 90, TRUE, {-1, -1, -1}, {913, 999, -1}, TRUE},
        range_case_t{"WithoutGapNewestAtTheEdge", 1000, 90, FALSE, {913, 999, -1}, {910, 999, -1}, TRUE},
        range_case_t{"FewerBarsThanFit", 20, 90, TRUE, {-1, -1, -1}, {0, 19, -1}, TRUE},
        range_case_t{"EmptySeries", 0, 90, TRUE, {3, 8, 5}, {-1, -1, -1}, FALSE},
        // Zooming out around a cursor in the middle: the cursor keeps its screen position.
        range_case_t{"ZoomOutAroundCursor", 1000, 150, FALSE, {800, 899, 850}, {774, 923, 850}, TRUE},
        range_case_t{"ZoomInAroundCursor", 1000, 50, FALSE, {800, 899, 850}, {826, 875, 850}, TRUE},
        range_case_t{"CursorOutsideIsDropped", 1000, 90, FALSE, {800, 889, 950}, {800, 889, -1}, TRUE},
        range_case_t{"NarrowChartKeepsOneBar", 100, 3, TRUE, {-1, -1, -1}, {99, 99, -1}, TRUE}),
    [](const ::testing::TestParamInfo<range_case_t>& info) { return std::string(info.param.name); });

TEST(ZoomStepTest, InAndOutStopAtTheirLimits)
{
    EXPECT_FLOAT_EQ(ZoomedInPitch(9.0f), 12.6f);
    EXPECT_FLOAT_EQ(ZoomedInPitch(250.0f), 300.0f);
    EXPECT_FLOAT_EQ(ZoomedOutPitch(9.0f), 5.4f);
    EXPECT_FLOAT_EQ(ZoomedOutPitch(0.3f), 0.2f);
    EXPECT_FLOAT_EQ(ZoomedOutPitch(0.2f), 0.2f);
}

kline_layout_t Layout(RECT rc, int nWindows, BOOL bKeep = FALSE, int nPrevBottom = 0, std::vector<int> dragged = {},
                      int nBottomMargin = 18)
{
    kline_layout_in_t in;
    in.rc = rc;
    in.nWindows = nWindows;
    in.nBottomMargin = nBottomMargin;
    in.bKeepMainBottom = bKeep;
    in.nPrevMainBottom = nPrevBottom;
    in.vecDragged = std::move(dragged);
    kline_layout_t out;
    ComputeLayout(in, &out);
    return out;
}

TEST(LayoutTest, FourUnitsForTheMainChartOneForEachWindow)
{
    const kline_layout_t l = Layout({0, 0, 600, 400}, 2);
    EXPECT_EQ(l.rcMain.top, 19);
    EXPECT_EQ(l.rcMain.bottom, 259); // u = (400 - 18 - 19) / 6 = 60
    EXPECT_EQ(l.rcMain.left, 57);
    EXPECT_EQ(l.rcMain.right, 597);
    EXPECT_EQ(l.rcBars.top, 36);
    EXPECT_EQ(l.rcBars.bottom, 257);
    ASSERT_EQ(l.vecWindows.size(), 2u);
    EXPECT_EQ(l.vecWindows[0].top, 259);
    EXPECT_EQ(l.vecWindows[0].bottom, 319);
    EXPECT_EQ(l.vecWindows[1].top, 319);
    EXPECT_EQ(l.vecWindows[1].bottom, 379);
    // Delete, notes and maximise, right to left at the window's right end.
    EXPECT_EQ(l.vecDelButtons[1].left, 597 - 18);
    EXPECT_EQ(l.vecNoteButtons[1].left, 597 - 34);
    EXPECT_EQ(l.vecMaxButtons[1].left, 597 - 50);
    EXPECT_EQ(l.vecMaxButtons[1].top, 321);
    EXPECT_EQ(l.rcChart.bottom, 400);
    EXPECT_EQ(l.rcToggle.left, 582);
    EXPECT_EQ(l.rcPeriodBox.left, 530);
    EXPECT_EQ(l.rcInfo.bottom, 19 + 387);
}

TEST(LayoutTest, WithoutWindowsTheMainChartReachesTheTimeAxis)
{
    EXPECT_EQ(Layout({0, 0, 600, 400}, 0).rcMain.bottom, 382);
    EXPECT_TRUE(Layout({0, 0, 600, 400}, 0).vecWindows.empty());
    EXPECT_EQ(Layout({0, 0, 600, 400}, 0, FALSE, 0, {}, 2).rcMain.bottom, 398);
}

TEST(LayoutTest, AKeptMainBottomLeavesTheOneWindowAHeight)
{
    // After a maximise the main chart keeps its bottom, and the one window takes the rest.
    const kline_layout_t kept = Layout({0, 0, 600, 400}, 1, TRUE, 259);
    EXPECT_EQ(kept.rcMain.bottom, 259);
    EXPECT_EQ(kept.vecWindows[0].bottom, 382);
    // The chart made shorter than the kept bottom: the window still has room for its title.
    const kline_layout_t shrunk = Layout({0, 0, 600, 240}, 1, TRUE, 259);
    EXPECT_LE(shrunk.rcMain.bottom, 222 - MinPaneHeight(17));
    EXPECT_GE(shrunk.vecWindows[0].bottom - shrunk.vecWindows[0].top, MinPaneHeight(17));
}

TEST(LayoutTest, DraggedHeightsSurviveAndScaleWithTheChart)
{
    const kline_layout_t before = Layout({0, 0, 600, 400}, 2);
    const std::vector<int> heights = PaneHeightsAfterDrag(before, 0, 200, 17);
    ASSERT_EQ(heights.size(), 3u);
    EXPECT_EQ(heights[0], 200 - 19);
    const kline_layout_t same = Layout({0, 0, 600, 400}, 2, FALSE, 0, heights);
    EXPECT_NEAR(same.rcMain.bottom, 200, 1);
    // Twice as tall: every pane keeps its share.
    const kline_layout_t taller = Layout({0, 0, 600, 763}, 2, FALSE, 0, heights);
    EXPECT_NEAR(taller.rcMain.bottom - taller.rcMain.top, 2 * (same.rcMain.bottom - same.rcMain.top), 2);
    // Heights for another window count are not used.
    EXPECT_EQ(Layout({0, 0, 600, 400}, 3, FALSE, 0, heights).rcMain.bottom, 19 + 4 * 51);
}

TEST(LayoutTest, SplitterDragsAreHeldBetweenTheirNeighbours)
{
    const kline_layout_t l = Layout({0, 0, 600, 400}, 2);
    const int nMin = MinPaneHeight(17);
    // Splitter 1 (between the windows) dragged far above the first window's top.
    EXPECT_EQ(ClampSplitter(l, 1, 0, 17), 259 + nMin);
    EXPECT_EQ(ClampSplitter(l, 1, 1000, 17), 379 - nMin);
    EXPECT_EQ(ClampSplitter(l, 0, 250, 17), 250);
    EXPECT_EQ(ClampSplitter(l, 0, 300, 17), 319 - nMin);
    for (int y : {-500, 0, 250, 330, 2000}) {
        for (int s = 0; s < 2; ++s) {
            const std::vector<int> heights = PaneHeightsAfterDrag(l, s, y, 17);
            for (int h : heights)
                EXPECT_GT(h, 0) << "splitter " << s << " to " << y;
            EXPECT_EQ(std::accumulate(heights.begin(), heights.end(), 0), 379 - 19);
        }
    }
}

} // namespace
