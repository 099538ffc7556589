/*
 * Checks that conversions between UTC seconds and calendar time use China's fixed eight-hour
 * offset both ways, and that the clock can be held, stepped and released. The calendar tests work
 * from plain second counts and need no clock. The time zone variable and the clock mode belong to
 * the whole process, so the tests that change them end by clearing the one and setting the other
 * to Real.
 */
#include "platform/base/chinatime.h"
#include "platform/base/clock.h"

#include <gtest/gtest.h>

namespace {

// 2024-01-05 10:31:00 in China is 02:31 UTC.
constexpr std::int64_t kFriday1031 = 1704421860;

TEST(ChinaTime, LocalTimeIsUtcPlusEightWhateverTheMachineZone)
{
    // A zone well away from China makes any use of the machine's zone visible: the same instant
    // there is 21:31 on the 4th. tzset makes the C library take up the new value.
    setenv("TZ", "America/New_York", 1);
    tzset();
    const std::tm tm = plat::LocalTime(kFriday1031);
    EXPECT_EQ(tm.tm_year + 1900, 2024);
    EXPECT_EQ(tm.tm_mon + 1, 1);
    EXPECT_EQ(tm.tm_mday, 5);
    EXPECT_EQ(tm.tm_hour, 10);
    EXPECT_EQ(tm.tm_min, 31);
    EXPECT_EQ(tm.tm_wday, 5);
    EXPECT_EQ(tm.tm_yday, 4);
    unsetenv("TZ");
    tzset();
}

TEST(ChinaTime, DayBoundaryAndTimesBefore1970)
{
    // 16:00 UTC is midnight in China: the date moves on.
    const std::tm midnight = plat::LocalTime(1704470400); // 2024-01-05 16:00 UTC
    EXPECT_EQ(midnight.tm_mday, 6);
    EXPECT_EQ(midnight.tm_hour, 0);
    // -28801 plus the 28800 seconds of offset is -1, one second before local 1970.
    const std::tm early = plat::LocalTime(-8 * 3600 - 1); // 1969-12-31 23:59:59 China
    EXPECT_EQ(early.tm_year, 69);
    EXPECT_EQ(early.tm_hour, 23);
    EXPECT_EQ(early.tm_wday, 3);
}

TEST(ChinaTime, MakeLocalTimeInvertsLocalTimeAndNormalises)
{
    std::tm tm = plat::LocalTime(kFriday1031);
    EXPECT_EQ(plat::MakeLocalTime(tm), kFriday1031);
    tm.tm_mday = 32; // 32 January is 1 February
    const std::tm feb = plat::LocalTime(*plat::MakeLocalTime(tm));
    EXPECT_EQ(feb.tm_mon, 1);
    EXPECT_EQ(feb.tm_mday, 1);
}

TEST(ChinaTime, StrictConstructionRefusesImpossibleDates)
{
    // The leap years cover the century rule: 2000 divides by 400 and has a 29 February, 1900 does
    // not. Nothing is carried over here, unlike the 32 January above.
    struct Case {
        int y, m, d, h, mi;
        bool ok;
    } cases[] = {
        {2024, 2, 29, 0, 0, true},  {2023, 2, 29, 0, 0, false}, {2024, 2, 31, 0, 0, false},
        {2024, 13, 1, 0, 0, false}, {2024, 1, 0, 0, 0, false},  {2024, 4, 31, 0, 0, false},
        {2024, 1, 5, 24, 0, false}, {2000, 2, 29, 9, 30, true}, {1900, 2, 29, 0, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plat::MakeLocalTimeStrict(c.y, c.m, c.d, c.h, c.mi).has_value(), c.ok)
            << c.y << "-" << c.m << "-" << c.d;
    EXPECT_EQ(plat::MakeLocalTimeStrict(2024, 1, 5, 10, 31), kFriday1031);
}

TEST(Clock, SteppedClockMovesOnlyWhenSteppedAndTicksStayContinuous)
{
    // The clock is set and stepped in milliseconds while Now answers whole seconds: after 1500 ms
    // it has moved by 1, and the other 500 show in wMilliseconds.
    plat::SetClock(plat::ClockMode::Stepped, kFriday1031 * 1000);
    const DWORD tick = GetTickCount();
    EXPECT_EQ(plat::Now(), kFriday1031);
    plat::StepClock(1500);
    EXPECT_EQ(plat::Now(), kFriday1031 + 1);
    EXPECT_EQ(GetTickCount() - tick, 1500u);
    SYSTEMTIME st{};
    GetLocalTime(&st);
    EXPECT_EQ(st.wHour, 10);
    EXPECT_EQ(st.wMinute, 31);
    EXPECT_EQ(st.wSecond, 1);
    EXPECT_EQ(st.wMilliseconds, 500);
    EXPECT_EQ(st.wDayOfWeek, 5);

    plat::SetClock(plat::ClockMode::Running, kFriday1031 * 1000);
    EXPECT_GE(GetTickCount() - tick, 1500u); // never runs backwards across a switch
    EXPECT_LT(plat::Now() - kFriday1031, 5);
    plat::SetClock(plat::ClockMode::Real);
}

} // namespace
