/*
 * Turns a day offset from 1990-12-19 into a yyyymmdd number by adding 86400 seconds a day and
 * reading back the local calendar.
 */
#include "tests/outside/TallyBars.h"

#include "platform/base/chinatime.h"

namespace tallytest {

DWORD DayCode(int k)
{
    const std::int64_t t = *plat::MakeLocalTimeStrict(1990, 12, 19) + std::int64_t{k} * 86400;
    const std::tm local = plat::LocalTime(t);
    // tm_year counts from 1900 and tm_mon from 0. For k = 13 this gives 19910101.
    return static_cast<DWORD>((local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday);
}

} // namespace tallytest
