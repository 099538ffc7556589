/*
 * Checks packed date codes and turns them into day and week numbers. Minute codes are first
 * reduced to a day code, which DayNumberOfCode then tests against the calendar, so both kinds of
 * code rest on one date check.
 */
#include "outside/tallybase/StockDate.h"

#include "outside/tallybase/KTypes.h"
#include "platform/base/chinatime.h"

namespace tally {
namespace {

// Rounds toward minus infinity, as days before 1970 need: FloorDiv(-1, 7) is -1, while -1 / 7 is
// 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

} // namespace

bool IsMinutePeriod(int nKType)
{
    return nKType == KTYPE_MIN1 || nKType == KTYPE_MIN5 || nKType == KTYPE_MIN15 || nKType == KTYPE_MIN30 ||
           nKType == KTYPE_MIN60;
}

std::optional<std::int64_t> DayNumberOfCode(DWORD dwDay)
{
    const int year = static_cast<int>(dwDay / 10000), month = static_cast<int>(dwDay / 100 % 100);
    const int day = static_cast<int>(dwDay % 100);
    if (year < 1900 || year > 9999)
        return std::nullopt;
    const std::optional<std::int64_t> t = plat::MakeLocalTimeStrict(year, month, day);
    if (!t)
        return std::nullopt;
    // Without the offset, local midnight, which is 16:00 UTC of the previous day, would count as
    // the day before.
    return FloorDiv(*t + plat::kChinaOffsetSeconds, 86400);
}

std::optional<DWORD> DayOfMinuteCode(DWORD dwMinute)
{
    // 3403051430 splits into year 2024 and rest 3051430, which gives 14:30 and the day 20240305.
    const DWORD year = 1990 + dwMinute / 100000000, rest = dwMinute % 100000000;
    const DWORD hour = rest / 100 % 100, minute = rest % 100;
    const DWORD day = year * 10000 + rest / 10000;
    if (year > 2032 || hour > 23 || minute > 59 || !DayNumberOfCode(day))
        return std::nullopt;
    return day;
}

std::optional<DWORD> DayOfBarDate(DWORD dwDate, int nKType)
{
    if (IsMinutePeriod(nKType))
        return DayOfMinuteCode(dwDate);
    if (!DayNumberOfCode(dwDate))
        return std::nullopt;
    return dwDate;
}

std::int64_t WeekOfDayNumber(std::int64_t nDay)
{
    // Day 0, 1970-01-01, was a Thursday: Monday 1969-12-29 is day -3.
    return FloorDiv(nDay + 3, 7);
}

} // namespace tally
