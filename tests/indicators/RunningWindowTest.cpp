// The running windows the upward walks keep must answer what a direct scan of the window gives,
// whether they step bar by bar, jump, change their width or meet bars that are not numbers.
#include "indicators/RunningWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

std::vector<double> Series(int nBars)
{
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> tick(-3, 3);
    std::vector<double> ad(static_cast<std::size_t>(nBars));
    double d = 100.0;
    for (int i = 0; i < nBars; ++i) {
        d += tick(rng) * 0.01;
        ad[static_cast<std::size_t>(i)] = i % 37 == 5 ? std::numeric_limits<double>::quiet_NaN() : d;
        if (i % 50 >= 40) // a run of equal values
            ad[static_cast<std::size_t>(i)] = 99.5;
    }
    // A window made only of values that are not numbers.
    for (int i = 200; i < 212; ++i)
        ad[static_cast<std::size_t>(i)] = std::numeric_limits<double>::quiet_NaN();
    return ad;
}

template <bool bMax>
double Scan(const std::vector<double>& ad, int nLast, int n)
{
    double d = bMax ? std::numeric_limits<double>::lowest() : std::numeric_limits<double>::max();
    for (int b = nLast - n + 1; b <= nLast; ++b) {
        const double v = ad[static_cast<std::size_t>(b)];
        if (bMax ? v > d : v < d)
            d = v;
    }
    return d;
}

template <bool bMax>
void ExpectWalkMatchesScan()
{
    const std::vector<double> ad = Series(400);
    auto term = [&](int b) { return ad[static_cast<std::size_t>(b)]; };
    tech::CWindowExtreme<bMax> window;
    struct Ask {
        int nFirst, nLast, n;
    };
    // Upward steps, a jump back, a jump ahead, a new width, a repeated bar.
    for (const Ask& ask : {Ask{0, 399, 1}, Ask{9, 399, 10}, Ask{40, 120, 10}, Ask{30, 60, 10}, Ask{300, 399, 10},
                           Ask{11, 399, 12}, Ask{250, 250, 12}, Ask{250, 260, 12}}) {
        for (int i = std::max(ask.nFirst, ask.n - 1); i <= ask.nLast; ++i) {
            ASSERT_EQ(Scan<bMax>(ad, i, ask.n), window.At(i, ask.n, term)) << "bar " << i << " width " << ask.n;
            ASSERT_EQ(Scan<bMax>(ad, i, ask.n), window.At(i, ask.n, term)) << "asked twice at bar " << i;
        }
    }
}

TEST(RunningWindow, HighestAndLowestFollowTheDirectScan)
{
    ExpectWalkMatchesScan<true>();
    ExpectWalkMatchesScan<false>();
}

TEST(RunningWindow, SumFollowsTheDirectSumAcrossValuesThatAreNotNumbers)
{
    const std::vector<double> ad = Series(400);
    auto term = [&](int b) { return ad[static_cast<std::size_t>(b)]; };
    tech::CWindowSum sum;
    for (int i = 9; i < 400; ++i) {
        double dDirect = 0.0;
        for (int b = i - 9; b <= i; ++b)
            dDirect += ad[static_cast<std::size_t>(b)];
        const double dWalked = sum.At(i, 10, term);
        if (std::isnan(dDirect))
            ASSERT_TRUE(std::isnan(dWalked)) << "bar " << i;
        else
            ASSERT_NEAR(dDirect, dWalked, 1e-9) << "bar " << i;
    }
}

} // namespace

namespace {

// A window reset and asked for bar 0 again with the same width starts afresh: stepping from what
// it held would read a bar before the first.
TEST(RunningWindow, AResetWindowStartsAfreshAtTheFirstBar)
{
    const std::vector<double> ad = {5.0, 1.0, 7.0, 3.0};
    int nLowest = 0;
    auto term = [&](int b) {
        nLowest = std::min(nLowest, b);
        return ad[static_cast<std::size_t>(std::max(b, 0))];
    };
    tech::CWindowSum sum;
    tech::CWindowMax highest;
    for (int i = 0; i < 4; ++i) {
        sum.At(i, 1, term);
        highest.At(i, 1, term);
    }
    sum.Reset();
    highest.Reset();
    // Bar -1 on the reset windows is the bar before the first: it must not be stepped from.
    EXPECT_EQ(5.0, sum.At(0, 1, term));
    EXPECT_EQ(5.0, highest.At(0, 1, term));
    EXPECT_EQ(0, nLowest) << "a bar before the first was read";
}

} // namespace
