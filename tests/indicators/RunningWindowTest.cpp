// The running windows the upward walks keep must answer what a direct scan of the window gives,
// whether they step bar by bar, jump, change their width or meet bars that are not numbers.
#include "indicators/RunningWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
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

// Several sums over one window, their terms recomputed or read back from a ring, must each be
// the direct sum of the window at every bar asked: stepping, jumping back and ahead, changing
// width (to a power of two, where the bar in and the bar out share a slot of the ring), asked
// twice, and across terms that are infinite or not numbers in one sum but not the other.
TEST(RunningWindow, SeveralSumsFollowTheDirectSumsWithOrWithoutARing)
{
    const std::vector<double> ad = Series(700);
    constexpr double kInf = std::numeric_limits<double>::infinity();
    auto terms = [&](int b) {
        const double d = ad[static_cast<std::size_t>(b)];
        // The second term is infinite now and then, of either sign, where the first is finite.
        const double dOther = b % 97 == 50 ? kInf : b % 89 == 44 ? -kInf : std::isnan(d) ? 1.0 : 2.0 * d;
        return std::array<double, 2>{d, dOther};
    };
    auto direct = [&](int nLast, int n) {
        std::array<double, 2> adSum{};
        for (int b = nLast - n + 1; b <= nLast; ++b) {
            adSum[0] += terms(b)[0];
            adSum[1] += terms(b)[1];
        }
        return adSum;
    };
    auto same = [](double dDirect, double dGot) {
        if (std::isnan(dDirect) || std::isinf(dDirect))
            return std::isnan(dDirect) ? std::isnan(dGot) : dGot == dDirect;
        return std::fabs(dGot - dDirect) <= 1e-9 * std::max(1.0, std::fabs(dDirect));
    };
    struct Ask {
        int nFirst, nLast, n;
    };
    // A long walk past the fresh sum every 512 steps, a jump back, a width of a power of two,
    // a jump ahead, a repeated bar.
    const Ask asks[] = {{9, 699, 10}, {40, 120, 10}, {30, 200, 16}, {500, 520, 16}, {250, 250, 16}, {250, 260, 16}};
    tech::CWindowSums<2> plain, ringed;
    tech::CWindowSums<2>::Ring ring;
    for (const Ask& ask : asks) {
        tech::CWindowSums<2>::Fit(ring, ask.n);
        for (int i = std::max(ask.nFirst, ask.n - 1); i <= ask.nLast; ++i) {
            const std::array<double, 2> adDirect = direct(i, ask.n);
            for (int nAsked = 0; nAsked < 2; ++nAsked) {
                const std::array<double, 2> adPlain = plain.At(i, ask.n, terms);
                const std::array<double, 2> adRinged = ringed.At(ring, i, ask.n, terms);
                for (std::size_t k = 0; k < 2; ++k) {
                    ASSERT_TRUE(same(adDirect[k], adPlain[k]))
                        << "sum " << k << " bar " << i << " width " << ask.n << ": " << adPlain[k];
                    ASSERT_TRUE(same(adDirect[k], adRinged[k]))
                        << "ring, sum " << k << " bar " << i << " width " << ask.n << ": " << adRinged[k];
                }
            }
        }
    }
    // A walk over a range gives each bar what At gives it.
    tech::CWindowSums<2> walked;
    tech::CWindowSums<2>::Fit(ring, 16);
    int nNext = 15;
    walked.Walk(ring, 15, 699, 16, terms, [&](int i, const std::array<double, 2>& adSum) {
        ASSERT_EQ(nNext++, i);
        const std::array<double, 2> adDirect = direct(i, 16);
        for (std::size_t k = 0; k < 2; ++k)
            ASSERT_TRUE(same(adDirect[k], adSum[k])) << "walk, sum " << k << " bar " << i << ": " << adSum[k];
    });
    EXPECT_EQ(700, nNext);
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
