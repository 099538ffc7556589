#include "host/market/SimCalendar.h"

#include "platform/base/chinatime.h"

#include <algorithm>
#include <map>
#include <utility>

namespace simmarket {
namespace {

// The days the exchanges closed in the simulated years besides the weekends, as month-day spans
// (first and last closed day, weekends inside included): New Year, the Spring Festival, Qingming,
// Labour Day, the Dragon Boat festival, the Mid-Autumn festival and the National Day week, and the
// two days of September 2015. The weekends the country works to make up for a holiday are working
// days, not trading days: the exchanges never trade on a Saturday or a Sunday.
const std::map<int, std::vector<std::pair<int, int>>> kClosures = {
    {2008, {{101, 101}, {206, 212}, {404, 404}, {501, 502}, {609, 609}, {915, 915}, {929, 1003}}},
    {2009, {{101, 102}, {126, 130}, {406, 406}, {501, 501}, {528, 529}, {1001, 1008}}},
    {2010, {{101, 101}, {215, 219}, {405, 405}, {503, 503}, {614, 616}, {922, 924}, {1001, 1007}}},
    {2011, {{103, 103}, {202, 208}, {404, 405}, {502, 502}, {606, 606}, {912, 912}, {1003, 1007}}},
    {2012, {{102, 103}, {123, 127}, {402, 404}, {430, 501}, {622, 622}, {1001, 1005}}},
    {2013, {{101, 103}, {211, 215}, {404, 405}, {429, 501}, {610, 612}, {919, 920}, {1001, 1007}}},
    {2014, {{101, 101}, {131, 206}, {407, 407}, {501, 502}, {602, 602}, {908, 908}, {1001, 1007}}},
    {2015, {{101, 102}, {218, 224}, {406, 406}, {501, 501}, {622, 622}, {903, 904}, {1001, 1007}}},
    {2016, {{101, 101}, {208, 212}, {404, 404}, {502, 502}, {609, 610}, {915, 916}, {1003, 1007}}},
    {2017, {{102, 102}, {127, 202}, {403, 404}, {501, 501}, {529, 530}, {1002, 1006}}},
    {2018, {{101, 101}, {215, 221}, {405, 406}, {430, 501}, {618, 618}, {924, 924}, {1001, 1005}}},
    {2019, {{101, 101}, {204, 208}, {405, 405}, {501, 503}, {607, 607}, {913, 913}, {1001, 1007}}},
    {2020, {{101, 101}, {124, 131}, {406, 406}, {501, 505}, {625, 626}, {1001, 1008}}},
    {2021, {{101, 101}, {211, 217}, {405, 405}, {503, 505}, {614, 614}, {920, 921}, {1001, 1007}}},
    {2022, {{103, 103}, {131, 204}, {404, 405}, {502, 504}, {603, 603}, {912, 912}, {1003, 1007}}},
    {2023, {{102, 102}, {123, 127}, {405, 405}, {501, 503}, {622, 623}, {929, 1006}}},
    {2024, {{101, 101}, {209, 217}, {404, 405}, {501, 503}, {610, 610}, {916, 917}, {1001, 1007}}},
    {2025, {{101, 101}, {128, 204}, {404, 404}, {501, 505}, {602, 602}, {1001, 1008}}},
    {2026, {{101, 102}, {216, 223}, {406, 406}, {501, 505}, {619, 619}, {925, 925}, {1001, 1007}}},
};

// Later years, whose closures are not announced yet, close for the fixed holidays and the week
// from the eve of the lunar new year (its first day below).
const std::map<int, int> kSpringFestival = {
    {2027, 206}, {2028, 126}, {2029, 213}, {2030, 203}, {2031, 123}, {2032, 211},
};

bool IsHoliday(int nDay)
{
    const int year = nDay / 10000, md = nDay % 10000;
    if (const auto known = kClosures.find(year); known != kClosures.end())
        return std::any_of(known->second.begin(), known->second.end(),
                           [md](const std::pair<int, int>& span) { return md >= span.first && md <= span.second; });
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
