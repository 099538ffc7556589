/*
 * Packs the China local date of a moment into a decimal day code.
 */
#include "outside/tallybase/SPTime.h"

#include "platform/base/chinatime.h"

std::int64_t CSPTime::GetTickCount() { return plat::Now(); }

DWORD CSPTime::ToStockTimeDay() const
{
    if (m_time <= 0)
        return 0;
    const std::tm local = plat::LocalTime(m_time);
    // tm_year 124, tm_mon 2 and tm_mday 5 give 20240305.
    return static_cast<DWORD>((local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday);
}
