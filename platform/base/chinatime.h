// Local time is China Standard Time (UTC+8, no daylight saving), whatever the machine's zone.
//
// Times are 64-bit seconds since 1970-01-01 UTC here; the 32-bit times of records convert
// explicitly. The broken-down form is std::tm with the C meanings (tm_year since 1900, tm_mon
// 0..11, tm_wday 0 = Sunday).
#pragma once

#include "platform/base/wintypes.h"

#include <cstdint>
#include <ctime>
#include <optional>

namespace plat {

constexpr std::int64_t kChinaOffsetSeconds = 8 * 3600;

// Seconds since 1970 now, from the platform clock (which tests and the host may set).
std::int64_t Now();
// China local time of t.
std::tm LocalTime(std::int64_t t);
// Seconds since China local midnight at t, 0 .. 86399.
int LocalSecondOfDay(std::int64_t t);
// The time whose China local time has these fields. Fields out of their ranges normalise as
// mktime does (day 32 of January is 1 February); nullopt only when the year cannot be held.
std::optional<std::int64_t> MakeLocalTime(const std::tm& local);
// Exact variant: nullopt unless every field is in range and the date exists (no 31 April).
std::optional<std::int64_t> MakeLocalTimeStrict(int year, int month, int day, int hour = 0, int minute = 0,
                                                int second = 0);
// Days in a month of the Gregorian calendar.
int DaysInMonth(int year, int month);

} // namespace plat

struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};
using LPSYSTEMTIME = SYSTEMTIME*;

// China local time now.
void GetLocalTime(LPSYSTEMTIME st);
// Milliseconds since the clock started (32-bit, wraps like Windows).
DWORD GetTickCount();
ULONGLONG GetTickCount64();
