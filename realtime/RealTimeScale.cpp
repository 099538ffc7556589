/*
 * Maps trading seconds and values to pixels, and a cursor x back to a minute. TradeSecondToX and
 * SnapToMinute both spread RT_TRADE_SECONDS over the column width, so the cursor's bands follow
 * the drawn points. TradedMinuteTime and SnapHalfRange prepare times and price ranges.
 */
#include "realtime/RealTimeScale.h"

#include "platform/base/chinatime.h"

#include <algorithm>

std::int32_t TradedMinuteTime(std::int32_t t)
{
    if (t <= 0)
        return t;
    constexpr int kOpen = (9 * 60 + 30) * 60, kMorningClose = (11 * 60 + 30) * 60, kAfternoonOpen = 13 * 3600,
                  kClose = 15 * 3600;
    const int nSecond = plat::LocalSecondOfDay(t);
    const std::int32_t tMidnight = t - nSecond;
    if (nSecond < kOpen)
        return tMidnight + kOpen;
    // 13:00:00 itself also moves to 11:30:00, while 13:00:01 stays.
    if (nSecond > kMorningClose && nSecond <= kAfternoonOpen)
        return tMidnight + kMorningClose;
    if (nSecond > kClose)
        return tMidnight + kClose;
    return t;
}

int TradeSecondToX(int nLeft, int nRight, int nSeconds)
{
    const unsigned s = static_cast<unsigned>(std::clamp(nSeconds, 0, RT_TRADE_SECONDS));
    const unsigned w = nRight > nLeft ? static_cast<unsigned>(nRight - nLeft) : 0u;
    // In a column 600 pixels wide, second 7200 lands 300 pixels from the left. The product fits 32
    // bits up to a width of about 298,000.
    return nLeft + static_cast<int>(w * s / static_cast<unsigned>(RT_TRADE_SECONDS));
}

BOOL ValueToY(double v, int nTop, int nBottom, double dMin, double dMax, int* pY)
{
    if (!pY || dMax - dMin <= 0.0001 || v < dMin || v > dMax)
        return FALSE;
    // With top 100, bottom 200 and a range of 10 to 20, the value 17.5 gives 100 + 2.5 * 100 / 10
    // = 125.
    int y = nTop + static_cast<int>((dMax - v) * (nBottom - nTop) / (dMax - dMin));
    if (y <= nTop)
        y = nTop + 1;
    if (y >= nBottom)
        y = nBottom - 1;
    *pY = y;
    return TRUE;
}

double SnapHalfRange(double dHalf, int nRows, int nDecimals)
{
    double dTick = 1.0;
    for (int i = 0; i < nDecimals; ++i)
        dTick /= 10.0;
    // Four rows without decimals give steps of 4: 3 becomes 4, 4 itself becomes 8, and 12 stays.
    const double dRow = nRows * dTick;
    for (int k = 1; k <= 3; ++k)
        if (dHalf < k * dRow)
            return k * dRow;
    return dHalf;
}

int SnapToMinute(const int* pSeconds, int nCount, int nLeft, int nRight, int x)
{
    const double dWidth = nRight - nLeft;
    for (int k = 0; k < nCount; ++k) {
        const int m = pSeconds[k];
        const int a = k == 0 ? m - 100 : pSeconds[k - 1];
        const int b = k == nCount - 1 ? m + 100 : pSeconds[k + 1];
        // Neighbouring bands share their edge pixel; the earlier minute gets it, as the loop goes
        // upward.
        const int xFrom = nLeft + static_cast<int>((a + m) * dWidth * 0.5 / RT_TRADE_SECONDS);
        const int xTo = nLeft + static_cast<int>((m + b) * dWidth * 0.5 / RT_TRADE_SECONDS);
        if (x >= xFrom && x <= xTo)
            return k;
    }
    return -1;
}
