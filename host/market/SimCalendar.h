// The trading calendar of the simulated exchanges: Monday to Friday except the days the exchanges
// closed for the public holidays of each year (make-up working weekends do not trade).
#pragma once

#include "platform/base/wintypes.h"

#include <cstdint>
#include <vector>

namespace simmarket {

// Day codes are YYYYMMDD.
bool IsTradingDay(int nDay);
// The trading day on or before / after the day (nDay itself when it trades).
int TradingDayOnOrBefore(int nDay);
int NextTradingDay(int nDay);
int PrevTradingDay(int nDay);
// Trading days from first to last inclusive, in order.
std::vector<int> TradingDaysBetween(int nFirst, int nLast);

// Day-code arithmetic.
int AddDays(int nDay, int nDays);
int DayOfWeek(int nDay); // 0 = Sunday
std::int64_t DayStartUtc(int nDay); // 00:00 China time of the day, seconds since 1970
int DayOfTime(std::int64_t t);      // the China date of a time

} // namespace simmarket
