/*
 * Converts between 64-bit UTC seconds and calendar fields at a fixed offset of eight hours, by
 * day-count arithmetic instead of the C library's time zone. The offset is added before a time is
 * split and subtracted after one is built, and divisions round down so that times before 1970
 * work. Only the functions for the current time and the tick count read the clock; the others
 * depend on their arguments alone.
 */
#include "platform/base/chinatime.h"

#include "platform/base/clock.h"

namespace plat {
namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    // Years run from March here, so that a leap day falls at the end; January and February belong
    // to the year before.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the year counted from 1 March. For 1 January, m + 9 is 10 and (153 * 10 + 2) / 5 is
    // 306. The final 719468 shifts the count so that 1970-01-01 gives 0.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d)
{
    // Undoes DaysFromCivil: 0 becomes day 135080 of era 4, then year 369 and day 306 within it,
    // hence 1 January 1970.
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    // Plain division rounds towards zero, but -1 / 86400 must give -1, the day before 1970, and
    // not 0.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

bool IsLeap(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

} // namespace

std::int64_t Now() { return FloorDiv(NowUtcMs(), 1000); }

std::tm LocalTime(std::int64_t t)
{
    const std::int64_t local = t + kChinaOffsetSeconds;
    const std::int64_t days = FloorDiv(local, 86400);
    const std::int64_t secs = local - days * 86400;
    std::int64_t y;
    unsigned m, d;
    CivilFromDays(days, y, m, d);
    std::tm out{};
    out.tm_year = static_cast<int>(y - 1900);
    out.tm_mon = static_cast<int>(m) - 1;
    out.tm_mday = static_cast<int>(d);
    out.tm_hour = static_cast<int>(secs / 3600);
    out.tm_min = static_cast<int>(secs / 60 % 60);
    out.tm_sec = static_cast<int>(secs % 60);
    const std::int64_t fromSunday = days + 4; // 1970-01-01 was a Thursday
    out.tm_wday = static_cast<int>(fromSunday - FloorDiv(fromSunday, 7) * 7);
    out.tm_yday = static_cast<int>(days - DaysFromCivil(y, 1, 1));
    out.tm_isdst = 0;
    return out;
}

int LocalSecondOfDay(std::int64_t t)
{
    const std::int64_t local = t + kChinaOffsetSeconds;
    return static_cast<int>(local - FloorDiv(local, 86400) * 86400);
}

std::optional<std::int64_t> MakeLocalTime(const std::tm& local)
{
    // Normalise the month into the year first, then let days, hours, minutes and seconds
    // overflow linearly, as mktime does.
    std::int64_t year = static_cast<std::int64_t>(local.tm_year) + 1900;
    std::int64_t mon = local.tm_mon;
    // Month -1 becomes December of the year before, and month 14 becomes March of the year after.
    year += FloorDiv(mon, 12);
    mon -= FloorDiv(mon, 12) * 12;
    // Bounding the year keeps the day and second counts far inside 64 bits.
    if (year < -100000 || year > 100000)
        return std::nullopt;
    const std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(mon + 1), 1) + local.tm_mday - 1;
    return days * 86400 + static_cast<std::int64_t>(local.tm_hour) * 3600 +
           static_cast<std::int64_t>(local.tm_min) * 60 + local.tm_sec - kChinaOffsetSeconds;
}

int DaysInMonth(int year, int month)
{
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

std::optional<std::int64_t> MakeLocalTimeStrict(int year, int month, int day, int hour, int minute, int second)
{
    // A second of 60 is refused. A year beyond the limit in MakeLocalTime still gives nullopt.
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour < 0 || hour > 23 ||
        minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    return MakeLocalTime(tm);
}

} // namespace plat

void GetLocalTime(LPSYSTEMTIME st)
{
    if (!st)
        return;
    const std::int64_t ms = plat::NowUtcMs();
    // The clock is read once, so seconds and milliseconds belong to the same moment. At -1 ms the
    // seconds round down to -1 and the milliseconds become 999.
    const std::tm tm = plat::LocalTime(ms >= 0 ? ms / 1000 : (ms - 999) / 1000);
    st->wYear = static_cast<WORD>(tm.tm_year + 1900);
    st->wMonth = static_cast<WORD>(tm.tm_mon + 1);
    st->wDayOfWeek = static_cast<WORD>(tm.tm_wday);
    st->wDay = static_cast<WORD>(tm.tm_mday);
    st->wHour = static_cast<WORD>(tm.tm_hour);
    st->wMinute = static_cast<WORD>(tm.tm_min);
    st->wSecond = static_cast<WORD>(tm.tm_sec);
    st->wMilliseconds = static_cast<WORD>(((ms % 1000) + 1000) % 1000);
}

DWORD GetTickCount() { return static_cast<DWORD>(plat::TickCount64()); }
ULONGLONG GetTickCount64() { return plat::TickCount64(); }
