// Running sums of per-bar terms over a window of bars, kept while a computation walks upward, for
// the windowed classes of OtherTechs (REI, DMKI, HLC, ATR): their per-bar computation and their
// fill of a whole range step the same sums.
#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace tech {

// K sums of the terms of the n bars ending at a bar. The terms of the bars summed are kept in a
// ring, so that the step to the next bar adds its terms and takes off those of the bar that leaves,
// without computing them again. Asked for any other bar or window, the sums are taken afresh over
// the bars, as a cold computation takes them; so they are every few hundred steps, so that rounding
// cannot build up along a long walk. A term that is not finite, coming in or leaving, also makes
// the sums afresh in bar order: while the window holds it, the sums are what a direct sum gives.
//
// The ring is the owner's, passed to every step: the sums themselves are a few numbers that a
// fill's own copy keeps in registers (the ring's growth is a call that would otherwise see them).
template <int K>
class CWalkTermSums {
public:
    using Terms = std::array<double, K>;
    using Ring = std::vector<Terms>;

    // Forgets the window (the owner frees the ring).
    void Reset()
    {
        m_nBar = -1;
        m_nWindow = 0;
    }

    // The ring sized for windows of n bars, once before the steps: a loop whose bars only step
    // calls nothing, and keeps what it reads in registers.
    static void Fit(Ring& ring, int n)
    {
        if (ring.size() != std::bit_ceil(static_cast<std::size_t>(n)))
            ring.assign(std::bit_ceil(static_cast<std::size_t>(n)), Terms{});
    }

    // The sums over the bars nIndex - n + 1 .. nIndex, terms(b) giving the K terms of bar b; the
    // ring must be fitted to n.
    template <typename F>
    [[gnu::always_inline]] Terms At(Ring& ring, int nIndex, int n, F&& terms)
    {
        // A power of two at least n wide, so that a slot is a mask away.
        const std::size_t nMask = ring.size() - 1;
        if (nIndex == m_nBar + 1 && n == m_nWindow) {
            const Terms in = terms(nIndex);
            const Terms out = ring[static_cast<std::size_t>(nIndex - n) & nMask]; // first: they may share a slot
            ring[static_cast<std::size_t>(nIndex) & nMask] = in;
            // One test for every term coming in or leaving: a difference that is not finite makes
            // their sum not finite. The sums are written out rather than looped over, so that a
            // fill's copy of them is a few numbers in registers.
            const Terms adStep = [&]<int... k>(std::integer_sequence<int, k...>) {
                return Terms{(in[k] - out[k])...};
            }(std::make_integer_sequence<int, K>{});
            const double dAll = [&]<int... k>(std::integer_sequence<int, k...>) {
                return (adStep[k] + ...);
            }(std::make_integer_sequence<int, K>{});
            if (m_nSteps < kStepsBeforeResum && std::isfinite(dAll)) {
                // One addition on each running sum per step: the walk waits on it from bar to bar.
                [&]<int... k>(std::integer_sequence<int, k...>) {
                    ((m_adSum[k] += adStep[k]), ...);
                }(std::make_integer_sequence<int, K>{});
                ++m_nSteps;
            } else {
                Resum(ring, nIndex);
            }
        } else if (nIndex != m_nBar || n != m_nWindow) {
            m_nWindow = n;
            for (int b = nIndex - n + 1; b <= nIndex; ++b)
                ring[static_cast<std::size_t>(b) & nMask] = terms(b);
            Resum(ring, nIndex);
        }
        m_nBar = nIndex;
        return m_adSum;
    }

private:
    static constexpr int kStepsBeforeResum = 512;

    // The sums of the window ending at nIndex in bar order, as a direct sum takes them.
    [[gnu::always_inline]] void Resum(const Ring& ring, int nIndex)
    {
        Terms adSum{};
        for (int b = nIndex - m_nWindow + 1; b <= nIndex; ++b) {
            const Terms& ad = ring[static_cast<std::size_t>(b) & (ring.size() - 1)];
            [&]<int... k>(std::integer_sequence<int, k...>) { ((adSum[k] += ad[k]), ...); }(
                std::make_integer_sequence<int, K>{});
        }
        m_adSum = adSum;
        m_nSteps = 0;
    }

    int m_nBar = -1; // the newest bar summed, -1 for none
    int m_nWindow = 0;
    int m_nSteps = 0;
    Terms m_adSum{};
};

} // namespace tech
