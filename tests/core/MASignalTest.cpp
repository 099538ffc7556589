// The moving-average arrangement of the last day bar that the web pages put into addresses.
#include "core/MASignal.h"
#include "tests/support/TechBars.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using techtest::FromCloses;

// Closes on a straight line: bar i is dFirst + dStep * i, so Steps(22, 30, -1) runs from 30 down
// to 9.
std::vector<double> Steps(int n, double dFirst, double dStep)
{
    std::vector<double> v;
    for (int i = 0; i < n; ++i)
        v.push_back(dFirst + dStep * i);
    return v;
}

// Bars 0..11 at 15, 12..16 at 1 and 17..21 at 20: MA5 20, MA10 10.5, MA20 12.75.
std::vector<double> Mixed()
{
    std::vector<double> v(12, 15.0);
    v.insert(v.end(), 5, 1.0);
    v.insert(v.end(), 5, 20.0);
    return v;
}

TEST(MASignal, ArrangementOfTheLastBar)
{
    // The falling closes average 11, 13.5 and 18.5 over the last 5, 10 and 20 bars, the reverse
    // order that gives 2. With 21 bars a 20-bar average could still be formed, yet the answer is
    // FALSE; 22 are enough.
    struct Case {
        const char* szName;
        std::vector<double> closes;
        BOOL bArranged;
        int nSignal;
    };
    const Case cases[] = {
        // Closes 1..22: MA5 20 > MA10 17.5 > MA20 12.5.
        {"rising", Steps(22, 1, 1), TRUE, 1},
        {"falling", Steps(22, 30, -1), TRUE, 2},
        {"flat", std::vector<double>(22, 10), FALSE, 0},
        {"mixed", Mixed(), FALSE, 0},
        {"rising over 21 bars: too few", Steps(21, 1, 1), FALSE, 0},
        {"rising over 100 bars", Steps(100, 1, 0.5), TRUE, 1},
        {"no bars", {}, FALSE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        CKData kd = FromCloses(c.closes);
        // No case expects -1, so the FALSE cases pass only if the call itself writes 0.
        int nSignal = -1;
        EXPECT_EQ(GetMASignal(&kd, &nSignal), c.bArranged);
        EXPECT_EQ(nSignal, c.nSignal);
        EXPECT_EQ(GetMASignal(&kd, nullptr), c.bArranged) << "no output wanted";
    }
}

TEST(MASignal, NoBarsAtAll)
{
    // Not 0 beforehand, so the zero must come from the call.
    int nSignal = 7;
    EXPECT_FALSE(GetMASignal(nullptr, &nSignal));
    EXPECT_EQ(nSignal, 0);
    EXPECT_FALSE(GetMASignal(nullptr, nullptr));
}

} // namespace
