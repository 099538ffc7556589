// The arithmetic of the minute chart: trading second <-> x, value <-> y, the snapping of the
// price range to whole ticks per grid row, the date of a record, the search of a record by
// trading second and the snap of the cursor to the nearest minute. Pure functions.
#pragma once

#include "core/RowConverters.h"
#include "core/StockTime.h"
#include "platform/base/wintypes.h"

#include <cstdint>
#include <cstring>
#include <ctime>

// Trading seconds of a day: 09:30 to 11:30 and 13:00 to 15:00.
constexpr int RT_TRADE_SECONDS = 14400;

// Trading seconds (0..14400) of a record's 32-bit time.
inline int RecordTradeSeconds(std::int32_t t)
{
    const time_t tt = t;
    return GetTradeSeconds(&tt);
}

// -1 for a negative time, 0 for 0, else the record's local date as YYYYMMDD.
inline int RecordDateCode(std::int32_t t)
{
    const time_t tt = t;
    return ToStockTimeDay(&tt);
}

// The time a minute of the day stands at: a time before the open (the auction) becomes the open,
// 09:30, so that its volume and price belong to the first traded minute; the lunch break becomes
// 11:30 and a time after the close 15:00. Times within the sessions stay as they are.
std::int32_t TradedMinuteTime(std::int32_t t);

// The auxiliary reading of a minute record (the sub-charts' volumes, counts and lines).
inline ext_minute_t ExtMinuteOf(const minute_t& minute)
{
    ext_minute_t ext;
    std::memcpy(&ext, &minute, sizeof ext);
    return ext;
}

// x of a trading second in a day column: left + width * s / 14400 in unsigned arithmetic, so
// 11:30 and 13:00 share x. Seconds are clamped to 0..14400.
int TradeSecondToX(int nLeft, int nRight, int nSeconds);

// y of a value in the area from nTop to nBottom over [dMin, dMax]: top + (max - v) * height /
// (max - min), truncated, and kept one pixel inside the area. FALSE, *pY untouched, for a value
// outside the range or a range not wider than 0.0001.
BOOL ValueToY(double v, int nTop, int nBottom, double dMin, double dMax, int* pY);

// The half range of a price axis of nRows grid rows made a whole number of ticks (10^-decimals)
// per row: below n ticks it becomes n ticks, below 2n 2n, below 3n 3n; a wider one stays.
double SnapHalfRange(double dHalf, int nRows, int nDecimals);

// The index of the record of trading second s in records of ascending time (anything with an
// m_time field): an exact match, else the last record before s; -1 when s precedes them all or
// there are none.
template <class T>
int FindByTradeSecond(const T* pRecords, int nCount, int nSeconds)
{
    int lo = 0, hi = nCount - 1, nFound = -1;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        const int m = RecordTradeSeconds(pRecords[mid].m_time);
        if (m == nSeconds)
            return mid;
        if (m < nSeconds) {
            nFound = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return nFound;
}

// The minute whose hit band holds x in a day column: the band of minute k runs from halfway to
// the minute before it to halfway to the next (100 seconds out at either end of the day),
// computed as left + (a + b) * width * 0.5 / 14400, truncated. -1 when no band holds x.
// pSeconds holds the trading second of each of the nCount minutes, in order.
int SnapToMinute(const int* pSeconds, int nCount, int nLeft, int nRight, int x);
