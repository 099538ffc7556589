// Date codes of the records: day codes YYYYMMDD and minute codes
// (year - 1990) * 100000000 + MMDDhhmm, as China local dates.
#pragma once

#include "platform/base/wintypes.h"

#include <cstdint>
#include <optional>

namespace tally {

// Whether bars of this K type carry minute codes (1, 5, 15, 30 and 60 minutes).
bool IsMinutePeriod(int nKType);
// Days since 1970-01-01 of a day code; nullopt when it names no calendar date of 1900..9999.
std::optional<std::int64_t> DayNumberOfCode(DWORD dwDay);
// Day code YYYYMMDD of a minute code; nullopt when it names no date and time of 1990..2032.
std::optional<DWORD> DayOfMinuteCode(DWORD dwMinute);
// The day of a bar's date code in a series of that K type; nullopt for a code that is no date.
std::optional<DWORD> DayOfBarDate(DWORD dwDate, int nKType);
// Monday-based week number of a day number: the same for Monday to Sunday of one week.
std::int64_t WeekOfDayNumber(std::int64_t nDay);

} // namespace tally
