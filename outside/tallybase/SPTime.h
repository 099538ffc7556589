// A moment in seconds since 1970 (UTC), read in China local time.
#pragma once

#include "platform/base/wintypes.h"

#include <cstdint>

class CSPTime {
public:
    // Seconds since 1970 now, from the platform clock.
    static std::int64_t GetTickCount();
    explicit CSPTime(std::int64_t t = 0) : m_time(t) {}
    std::int64_t GetTime() const { return m_time; }
    // Day code YYYYMMDD of the China local date; 0 for a time of 0 or below (no time).
    DWORD ToStockTimeDay() const;

private:
    std::int64_t m_time;
};
