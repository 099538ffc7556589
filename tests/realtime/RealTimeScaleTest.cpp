// The minute chart's arithmetic: trading time to x, values to y, the snapping of the price axis,
// the search by trading second and the cursor's snap to the nearest minute.
#include "realtime/RealTimeScale.h"
#include "tests/realtime/MinuteTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using minutetest::At;

TEST(RealTimeScale, TradingTimeMapsOntoTheColumnWithoutALunchGap)
{
    const struct {
        int h, m;
        int x;
    } cases[] = {{9, 0, 0},     {9, 29, 0},    {9, 30, 0},    {10, 30, 60},  {11, 30, 120}, {12, 15, 120},
                 {13, 0, 120},  {14, 0, 180},  {15, 0, 240},  {15, 30, 240}, {10, 1, 31}};
    for (const auto& c : cases) {
        const int s = RecordTradeSeconds(At(2024, 1, 10, c.h, c.m));
        EXPECT_EQ(TradeSecondToX(100, 340, s), 100 + c.x) << c.h << ":" << c.m;
    }
    // Seconds beyond the session are held at its ends.
    EXPECT_EQ(TradeSecondToX(0, 240, -5), 0);
    EXPECT_EQ(TradeSecondToX(0, 240, 20000), 240);
}

TEST(RealTimeScale, ValuesMapInsideTheAreaAndOutsideValuesAreNotDrawn)
{
    const struct {
        double v;
        bool bDrawn;
        int y;
    } cases[] = {
        {11.0, true, 1},   // the maximum sits one pixel below the top
        {9.0, true, 99},   // the minimum one pixel above the bottom
        {10.0, true, 50},  {10.5, true, 25}, {11.01, false, 0}, {8.99, false, 0},
    };
    for (const auto& c : cases) {
        int y = -7;
        EXPECT_EQ(ValueToY(c.v, 0, 100, 9.0, 11.0, &y) != FALSE, c.bDrawn) << c.v;
        EXPECT_EQ(y, c.bDrawn ? c.y : -7) << c.v;
    }
    int y = 0;
    EXPECT_FALSE(ValueToY(10.0, 0, 100, 10.0, 10.00005, &y)) << "a range of 0.0001 or less plots nothing";
}

TEST(RealTimeScale, HalfRangesSnapToWholeTicksPerRow)
{
    const struct {
        double dHalf;
        int nRows, nDecimals;
        double dSnapped;
    } cases[] = {
        {0.01, 8, 2, 0.08},  // below n ticks: n ticks
        {0.10, 8, 2, 0.16},  // below 2n: 2n
        {0.20, 8, 2, 0.24},  // below 3n: 3n
        {0.50, 8, 2, 0.50},  // wider ranges stay
        {0.001, 8, 3, 0.008}, // a Shanghai B share counts in tenths of a cent
    };
    for (const auto& c : cases)
        EXPECT_NEAR(SnapHalfRange(c.dHalf, c.nRows, c.nDecimals), c.dSnapped, 1e-9) << c.dHalf;
}

TEST(RealTimeScale, TheSearchByTradingSecondFindsTheMinuteOrTheOneBefore)
{
    const stockkey_t key = minutetest::Key("SH600000");
    std::vector<minute_t> minutes = {minutetest::Minute(key, At(2024, 1, 10, 10, 0), 10, 1),
                                     minutetest::Minute(key, At(2024, 1, 10, 10, 5), 10, 2),
                                     minutetest::Minute(key, At(2024, 1, 10, 13, 1), 10, 3)};
    const int n = static_cast<int>(minutes.size());
    const auto s = [](int h, int m) { return RecordTradeSeconds(At(2024, 1, 10, h, m)); };
    EXPECT_EQ(FindByTradeSecond(minutes.data(), 0, s(10, 0)), -1);
    EXPECT_EQ(FindByTradeSecond(minutes.data(), n, s(9, 59)), -1);
    EXPECT_EQ(FindByTradeSecond(minutes.data(), n, s(10, 0)), 0);
    EXPECT_EQ(FindByTradeSecond(minutes.data(), n, s(10, 3)), 0);
    EXPECT_EQ(FindByTradeSecond(minutes.data(), n, s(10, 5)), 1);
    EXPECT_EQ(FindByTradeSecond(minutes.data(), n, s(12, 0)), 1) << "the lunch break finds the morning's last";
    EXPECT_EQ(FindByTradeSecond(minutes.data(), n, s(14, 0)), 2);
}

TEST(RealTimeScale, TheCursorSnapsToTheNearestMinute)
{
    // Minutes at 10:00, 10:01 and 10:02 on a column of 14400 pixels: one pixel per second.
    const int seconds[] = {1800, 1860, 1920};
    const struct {
        int x;
        int nMinute;
    } cases[] = {{1860, 1}, {1860 + 24, 1}, {1860 + 36, 2}, {1800 - 49, 0}, {1800 - 51, -1}, {1920 + 49, 2}, {1920 + 51, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(SnapToMinute(seconds, 3, 0, 14400, c.x), c.nMinute) << c.x;
    EXPECT_EQ(SnapToMinute(seconds, 0, 0, 14400, 1800), -1);
}

TEST(RealTimeScale, MinuteCodesOfTodayDoNotOverflow)
{
    // (2024 - 1990) * 10^8 no longer fits a signed 32-bit int.
    const time_t t = At(2024, 6, 3, 10, 15);
    EXPECT_EQ(ToStockTimeMin(&t), 3406031015u);
    const time_t before = At(2011, 12, 31, 23, 59);
    EXPECT_EQ(ToStockTimeMin(&before), 2112312359u);
}

} // namespace
