/*
 * Converts between time_t values and packed day or minute codes, maps a time to seconds of the
 * trading session, and formats local times as text. Both decoders go through MakeExactDay, which
 * rejects impossible dates before MakeTime builds the value; the encoders split the local time and
 * pack its fields. The encoders' special results 0 and -1 are no dates, so the decoders refuse
 * them. Nothing is cached: IsTradingTime reads its session limits from the ini file whenever it
 * gets past the weekend check.
 */
#include "core/StockTime.h"

#include "core/HostPath.h"
#include "platform/base/chinatime.h"
#include "platform/base/profile.h"

#include <cwchar>

namespace {

constexpr DWORD kMinuteYearBase = 1990;
// The last minute of 2032 gives 42 * 10^8 + 12312359 = 4212312359, still below 2^32.
constexpr DWORD kMinuteYearLast = 2032; // (2033 - 1990) * 10^8 no longer fits 32 bits

// The local date exists and its year is at least 1900: 00:00 plus the given minutes.
BOOL MakeExactDay(int nYear, int nMonth, int nDay, int nHour, int nMinute, time_t* pOut)
{
    // MakeTime alone would carry 31 April over to 1 May. The month is tested before DaysInMonth is
    // asked about it. Hours and minutes are not tested, so they do carry over.
    if (nYear < 1900 || nMonth < 1 || nMonth > 12 || nDay < 1 || nDay > plat::DaysInMonth(nYear, nMonth))
        return FALSE;
    return MakeTime(nMinute, nHour, nDay, pOut, nYear, nMonth);
}

} // namespace

BOOL MakeTime(int nMinute, int nHour, int nDay, time_t* pOut, int nYear, int nMonth)
{
    if (!pOut)
        return FALSE;
    std::tm local{};
    local.tm_year = nYear - 1900;
    local.tm_mon = nMonth - 1;
    local.tm_mday = nDay;
    local.tm_hour = nHour;
    local.tm_min = nMinute;
    // The result is checked before *pOut is written, so a caller's preset value survives a
    // failure; GetTodayMidnight passes -1 that way.
    const auto t = plat::MakeLocalTime(local);
    if (!t)
        return FALSE;
    *pOut = static_cast<time_t>(*t);
    return TRUE;
}

BOOL FromStockTimeDay(DWORD dwDay, time_t* pOut)
{
    return MakeExactDay(static_cast<int>(dwDay / 10000), static_cast<int>(dwDay / 100 % 100),
                        static_cast<int>(dwDay % 100), 0, 0, pOut);
}

BOOL FromStockTimeMin(DWORD dwMinute, time_t* pOut)
{
    // 3509301030 splits into 35 + 1990 = 2025 and the rest 9301030, which is month 9, day 30,
    // 10:30.
    const int nYear = static_cast<int>(dwMinute / 100000000 + kMinuteYearBase);
    const DWORD rest = dwMinute % 100000000;
    return MakeExactDay(nYear, static_cast<int>(rest / 1000000), static_cast<int>(rest / 10000 % 100),
                        static_cast<int>(rest / 100 % 100), static_cast<int>(rest % 100), pOut);
}

int ToStockTimeDay(const time_t* pTime)
{
    if (!pTime || *pTime < 0)
        return -1;
    if (*pTime == 0)
        return 0;
    const std::tm local = plat::LocalTime(*pTime);
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

DWORD ToStockTimeMin(const time_t* pTime)
{
    if (!pTime || *pTime < 0)
        return static_cast<DWORD>(-1);
    if (*pTime == 0)
        return 0;
    const std::tm local = plat::LocalTime(*pTime);
    const int nYear = local.tm_year + 1900;
    // Outside these years the subtraction or the product below would wrap and give the code of
    // another date.
    if (nYear < static_cast<int>(kMinuteYearBase) || nYear > static_cast<int>(kMinuteYearLast))
        return static_cast<DWORD>(-1);
    return static_cast<DWORD>(nYear - kMinuteYearBase) * 100000000u +
           static_cast<DWORD>(local.tm_mon + 1) * 1000000u + static_cast<DWORD>(local.tm_mday) * 10000u +
           static_cast<DWORD>(local.tm_hour) * 100u + static_cast<DWORD>(local.tm_min);
}

DWORD ToStockTime(const time_t* pTime, BOOL bDay)
{
    return bDay ? static_cast<DWORD>(ToStockTimeDay(pTime)) : ToStockTimeMin(pTime);
}

int GetTradeSeconds(const time_t* pTime)
{
    if (!pTime || *pTime <= 0)
        return 0;
    // China time keeps one offset all year, so the session of t's day opens at 9:30 of its
    // local seconds and closes at 15:00: no calendar is needed (a day's minute records are
    // looked up by this, many times a paint).
    constexpr int kOpen = (9 * 60 + 30) * 60, kClose = 15 * 3600;
    // 14:00 is second 50400, 16200 after the opening; less the 5400 seconds of lunch that makes
    // 10800. At 13:00 the result is 12600 - 5400 = 7200, so it continues where the morning
    // stopped.
    const int nSecond = plat::LocalSecondOfDay(*pTime);
    if (nSecond < kOpen)
        return 0;
    if (nSecond > kClose)
        return 14400;
    const int r = nSecond - kOpen;
    if (r <= 7200)
        return r;
    if (r < 12600)
        return 7200;
    return r - 5400;
}

void FormatTime(LPCWSTR szFormat, CString* pOut, const time_t* pTime)
{
    if (!pOut)
        return;
    pOut->Empty();
    if (!szFormat || !pTime)
        return;
    const std::tm local = plat::LocalTime(*pTime);
    wchar_t buffer[128];
    const std::size_t n = std::wcsftime(buffer, 128, szFormat, &local);
    // wcsftime returns 0 when the text does not fit and the buffer's content is then unspecified,
    // so the buffer is used only for a positive length.
    if (n > 0)
        *pOut = CString(buffer, static_cast<int>(n));
}

CString TimeToString(const time_t* pTime, CString strFormat)
{
    CString out;
    FormatTime(strFormat, &out, pTime);
    return out;
}

time_t GetTodayMidnight()
{
    const std::tm local = plat::LocalTime(plat::Now());
    time_t t = -1;
    if (!MakeTime(0, 0, local.tm_mday, &t, local.tm_year + 1900, local.tm_mon + 1))
        return -1;
    return t;
}

int GetTodayDate()
{
    const time_t now = static_cast<time_t>(plat::Now());
    return ToStockTimeDay(&now);
}

CString FormatDateWeek(time_t t)
{
    // tm_wday counts from 0 for Sunday, so the table must start with that day.
    static const wchar_t* const s_weekdays[7] = {L"星期日", L"星期一", L"星期二", L"星期三",
                                                 L"星期四", L"星期五", L"星期六"};
    CString text;
    FormatTime(L"%Y-%m-%d", &text, &t);
    return text + s_weekdays[plat::LocalTime(t).tm_wday];
}

BOOL IsTradingTime()
{
    // Weekday and second of the day both come from the one China-time value.
    const std::tm china = plat::LocalTime(plat::Now());
    if (china.tm_wday == 0 || china.tm_wday == 6)
        return FALSE;
    const CString path = MakeHostPath(L"\\Config\\HQConfig.ini");
    const auto seconds = [&](LPCWSTR key, int nDefault) {
        const int hhmm = static_cast<int>(GetPrivateProfileIntW(L"TradeTime", key, nDefault, path));
        // 925 becomes 9 * 3600 + 25 * 60 = 33900.
        return hhmm / 100 * 3600 + hhmm % 100 * 60;
    };
    const int nSecond = china.tm_hour * 3600 + china.tm_min * 60 + china.tm_sec;
    // Both ends are inclusive. With the defaults the windows are 09:22 to 11:33 and 12:57 to
    // 15:03, so most of the lunch break answers FALSE.
    const auto within = [&](int from, int to) { return nSecond >= from - 180 && nSecond <= to + 180; };
    return within(seconds(L"AmStart", 925), seconds(L"AmEnd", 1130)) ||
           within(seconds(L"PmStart", 1300), seconds(L"PmEnd", 1500));
}
