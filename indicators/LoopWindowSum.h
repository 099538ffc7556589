// A window sum kept along an upward walk, as tech::CWindowSum keeps it, but a plain value that a
// fill of a whole range copies into a local for its loop: there the running sum stays in a
// register instead of going through memory at every step. The fill copies it back after its loop,
// so that the per-bar computation carries on from it.
#pragma once

#include <cmath>

// The sum of term(b) over b = nLast - n + 1 .. nLast. Asked for the bar after the one it holds,
// with the same n, it takes one step (the new bar in, the bar that left out); asked for anything
// else it sums the window afresh, as a direct computation does. Terms that are not finite are
// counted, not added, so that they leave the sum with their bar; while the window holds one, the
// answer is the direct sum of the window in bar order. Every few hundred steps the window is
// summed afresh, so that rounding cannot build up along a long walk.
class CLoopWindowSum {
public:
    // Forgets the window: the next question sums it afresh.
    void Reset()
    {
        m_nLast = -1;
        m_nWindow = 0;
    }

    // Inline wherever it is used, so that a loop's copy stays in registers.
    template <typename F>
    [[gnu::always_inline]] double At(int nLast, int n, F&& term)
    {
        if (nLast == m_nLast + 1 && n == m_nWindow && m_nSteps < kStepsBeforeResum) {
            const double dIn = term(nLast), dOut = term(nLast - n);
            // One addition on the running sum: the difference does not wait for it.
            if (std::isfinite(dIn) && std::isfinite(dOut)) {
                m_dSum += dIn - dOut;
            } else {
                Add(dIn, 1);
                Add(dOut, -1);
            }
            ++m_nSteps;
        } else if (nLast != m_nLast || n != m_nWindow) {
            m_dSum = 0.0;
            m_nBad = 0;
            m_nSteps = 0;
            for (int b = nLast - n + 1; b <= nLast; ++b)
                Add(term(b), 1);
        }
        m_nLast = nLast;
        m_nWindow = n;
        if (m_nBad == 0)
            return m_dSum;
        double dSum = 0.0;
        for (int b = nLast - n + 1; b <= nLast; ++b)
            dSum += term(b);
        return dSum;
    }

private:
    static constexpr int kStepsBeforeResum = 512;

    void Add(double d, int nSign)
    {
        if (std::isfinite(d))
            m_dSum += nSign * d;
        else
            m_nBad += nSign;
    }

    int m_nLast = -1;
    int m_nWindow = 0;
    int m_nSteps = 0;
    int m_nBad = 0;
    double m_dSum = 0.0;
};
