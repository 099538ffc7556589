// The tick-page throttle: requests within a second merge, answers mark pages, and the masks keep
// only the pages the stock has.
#include "realtime/DealPageThrottle.h"

#include "platform/base/chinatime.h"
#include "platform/base/clock.h"

#include <gtest/gtest.h>

namespace {

class DealPageThrottleTest : public ::testing::Test {
protected:
    void SetUp() override { plat::SetClock(plat::ClockMode::Stepped, 1'700'000'000'000); }
    void TearDown() override { plat::SetClock(plat::ClockMode::Real); }
};

TEST_F(DealPageThrottleTest, RequestsWithinASecondMerge)
{
    DealPageThrottle throttle;
    struct Step {
        const char* szWhat;
        int nAfterMs;       // clock step before the operation
        DWORD dwSet;        // SetRequested of this mask, or GetRequested when 0
        DWORD dwRequested;  // the mask afterwards
    };
    const Step steps[] = {
        {"nothing asked yet", 0, 0, 0},
        {"first pages", 10, 0b101, 0b101},
        {"more within the second join them", 490, 0b010, 0b111},
        {"exactly a second after the window opened", 500, 0, 0b111},
        {"past the second the window closes", 1, 0, 0},
        {"a new window", 10, 0b1000, 0b1000},
        {"a set past the second replaces", 1001, 0b1, 0b1},
    };
    for (const Step& s : steps) {
        plat::StepClock(s.nAfterMs);
        if (s.dwSet)
            throttle.SetRequested(s.dwSet);
        EXPECT_EQ(s.dwSet ? throttle.PeekRequested() : throttle.GetRequested(), s.dwRequested) << s.szWhat;
    }
}

TEST_F(DealPageThrottleTest, AnswersKeepOnlyTheStocksPages)
{
    const struct {
        const char* szWhat;
        int nPageCount;
        DWORD dwBit;
        DWORD dwReceived, dwRequested;
    } cases[] = {
        {"three pages cut a fourth away", 3, 0b1000, 0b011, 0b101},
        {"32 pages keep every bit", 32, 0x80000000u, 0x80000003u, 0xF0000005u},
        {"40 pages keep every bit", 40, 0x40000000u, 0x40000003u, 0xF0000005u},
        {"no pages keep none", 0, 0b1, 0, 0},
        {"a negative count keeps none", -1, 0b1, 0, 0},
    };
    for (const auto& c : cases) {
        DealPageThrottle throttle;
        throttle.SetRequested(0xF0000005u);
        throttle.OnPageAnswer(32, 0b011);
        throttle.OnPageAnswer(c.nPageCount, c.dwBit);
        int nPages = -7;
        DWORD dwReceived = 7;
        throttle.GetPages(&nPages, &dwReceived);
        EXPECT_EQ(nPages, c.nPageCount) << c.szWhat;
        EXPECT_EQ(dwReceived, c.dwReceived) << c.szWhat;
        EXPECT_EQ(throttle.PeekRequested(), c.dwRequested) << c.szWhat;
    }
}

TEST_F(DealPageThrottleTest, ResetForgetsEverythingAndOpensANewWindow)
{
    DealPageThrottle throttle;
    throttle.SetRequested(0b110);
    throttle.OnPageAnswer(5, 0b1);
    plat::StepClock(900);
    throttle.Reset();
    int nPages = -1;
    DWORD dwReceived = 1;
    throttle.GetPages(&nPages, &dwReceived);
    EXPECT_EQ(nPages, 0);
    EXPECT_EQ(dwReceived, 0u);
    EXPECT_EQ(throttle.GetRequested(), 0u);
    // The window opened at the reset: 900 ms later a request still joins it.
    plat::StepClock(900);
    throttle.SetRequested(0b1);
    throttle.SetRequested(0b10);
    EXPECT_EQ(throttle.PeekRequested(), 0b11u);
}

TEST_F(DealPageThrottleTest, TheTickCounterWrappingDoesNotCloseTheWindowEarly)
{
    // Step the clock so that the 32-bit tick count wraps inside the window.
    const DWORD dwNow = GetTickCount();
    plat::StepClock(static_cast<std::int64_t>(0xFFFFFFFFu - dwNow) - 100);
    DealPageThrottle throttle;
    throttle.SetRequested(0b1);
    plat::StepClock(300); // past the wrap, 300 ms into the window
    throttle.SetRequested(0b10);
    EXPECT_EQ(throttle.PeekRequested(), 0b11u);
    plat::StepClock(800);
    EXPECT_EQ(throttle.GetRequested(), 0u);
}

} // namespace
