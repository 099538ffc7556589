#include "host/market/SimCalendar.h"

#include "platform/base/chinatime.h"

#include <map>

namespace simmarket {
namespace {

// First day of the lunar new year; the exchanges close from its eve for seven days.
const std::map<int, int> kSpringFestival = {
    {2005, 209}, {2006, 129}, {2007, 218}, {2008, 207}, {2009, 126}, {2010, 214}, {2011, 203},
    {2012, 123}, {2013, 210}, {2014, 131}, {2015, 219}, {2016, 208}, {2017, 128}, {2018, 216},
    {2019, 205}, {2020, 125}, {2021, 212}, {2022, 201}, {2023, 122}, {2024, 210}, {2025, 129},
    {2026, 217}, {2027, 206}, {2028, 126}, {2029, 213}, {2030, 203}, {2031, 123}, {2032, 211},
};

bool IsHoliday(int nDay)
{
    const int year = nDay / 10000, md = nDay % 10000;
    if (md >= 101 && md <= 103)
        return true;
    if (md >= 501 && md <= 503)
        return true;
    if (md >= 1001 && md <= 1007)
        return true;
    const auto it = kSpringFestival.find(year);
    if (it != kSpringFestival.end()) {
        const int eve = AddDays(year * 10000 + it->second, -1);
        if (nDay >= eve && nDay <= AddDays(eve, 6))
            return true;
    }
    return false;
}

} // namespace

std::int64_t DayStartUtc(int nDay)
{
    return *plat::MakeLocalTimeStrict(nDay / 10000, nDay / 100 % 100, nDay % 100);
}

int DayOfTime(std::int64_t t)
{
    const std::tm local = plat::LocalTime(t);
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

int AddDays(int nDay, int nDays) { return DayOfTime(DayStartUtc(nDay) + static_cast<std::int64_t>(nDays) * 86400); }

int DayOfWeek(int nDay) { return plat::LocalTime(DayStartUtc(nDay)).tm_wday; }

bool IsTradingDay(int nDay)
{
    const int wd = DayOfWeek(nDay);
    return wd != 0 && wd != 6 && !IsHoliday(nDay);
}

int TradingDayOnOrBefore(int nDay)
{
    while (!IsTradingDay(nDay))
        nDay = AddDays(nDay, -1);
    return nDay;
}

int NextTradingDay(int nDay)
{
    do
        nDay = AddDays(nDay, 1);
    while (!IsTradingDay(nDay));
    return nDay;
}

int PrevTradingDay(int nDay)
{
    do
        nDay = AddDays(nDay, -1);
    while (!IsTradingDay(nDay));
    return nDay;
}

std::vector<int> TradingDaysBetween(int nFirst, int nLast)
{
    std::vector<int> days;
    for (int d = nFirst; d <= nLast; d = AddDays(d, 1))
        if (IsTradingDay(d))
            days.push_back(d);
    return days;
}

} // namespace simmarket
