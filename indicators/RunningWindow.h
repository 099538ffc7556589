// Windows over bars kept from bar to bar while a computation walks upward: the sum of a per-bar
// term over the n bars ending at a bar, its highest and lowest, and rings of the last values a
// line or a term met. Asked for the bar after the one they hold, with the same window, they take one step (the new bar in, the bar that left
// out); asked for anything else they compute the window afresh, as a cold computation does. The
// owner drops them wherever its cache is released.
#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>
#include <vector>

namespace tech {

// The sum of term(b) over b = nLast - n + 1 .. nLast. Terms that are not finite are counted, not
// added, so that they leave the sum with their bar; while the window holds one, the sum is that of
// the window in bar order (what a direct sum gives: infinite or not a number). Every few hundred
// steps the window is summed afresh, so that rounding cannot build up along a long walk.
class CWindowSum {
public:
    // Forgets the window: the next question computes it afresh.
    void Reset()
    {
        m_nLast = -1;
        m_nWindow = 0;
    }

    // Inline wherever it is used, so that the step of a loop's own copy stays in registers; the
    // fresh sums are out of the way.
    template <typename F>
    [[gnu::always_inline]] double At(int nLast, int n, F&& term)
    {
        if (nLast == m_nLast + 1 && n == m_nWindow && m_nSteps < kStepsBeforeResum) {
            const double dIn = term(nLast), dOut = term(nLast - n);
            // One addition on the running sum per step: the walk waits on it from bar to bar.
            if (std::isfinite(dIn) && std::isfinite(dOut)) {
                m_dSum += dIn - dOut;
            } else {
                Add(dIn, 1);
                Add(dOut, -1);
            }
            ++m_nSteps;
        } else if (nLast != m_nLast || n != m_nWindow) {
            Restart(nLast, n, term);
        }
        m_nLast = nLast;
        m_nWindow = n;
        return m_nBad == 0 ? m_dSum : DirectSum(nLast, n, term);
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
    template <typename F>
    [[gnu::noinline]] void Restart(int nLast, int n, F&& term)
    {
        m_dSum = 0.0;
        m_nBad = 0;
        m_nSteps = 0;
        for (int b = nLast - n + 1; b <= nLast; ++b)
            Add(term(b), 1);
    }
    // The window summed in bar order, as a direct sum gives it while a term is not finite.
    template <typename F>
    [[gnu::noinline]] static double DirectSum(int nLast, int n, F&& term)
    {
        double dSum = 0.0;
        for (int b = nLast - n + 1; b <= nLast; ++b)
            dSum += term(b);
        return dSum;
    }

    int m_nLast = -1;
    int m_nWindow = 0;
    int m_nSteps = 0;
    int m_nBad = 0;
    double m_dSum = 0.0;
};

// The largest (bMax) or the smallest term(b) over b = nLast - n + 1 .. nLast. Terms that are not
// numbers are passed over; a window without a number gives the lowest (largest) double, as a direct
// scan starting from it does. A step keeps the candidates in a ring, each worse than the one before
// it and newer: the bar that comes in drops those it beats, the front leaves with its bar. Extremes
// do not round, so the walk gives the direct scan's value exactly.
template <bool bMax>
class CWindowExtreme {
public:
    // Forgets the window: the next question computes it afresh.
    void Reset()
    {
        m_nLast = -1;
        m_nWindow = 0;
    }

    template <typename F>
    double At(int nLast, int n, F&& term)
    {
        if (nLast != m_nLast || n != m_nWindow) {
            if (nLast == m_nLast + 1 && n == m_nWindow) {
                Push(nLast, term(nLast));
            } else {
                m_nWindow = n;
                // A power of two at least n + 1 wide, so that a slot is a mask away.
                std::size_t nRing = 1;
                while (nRing < static_cast<std::size_t>(n) + 1)
                    nRing <<= 1;
                m_aEntry.assign(nRing, Entry{});
                m_nMask = nRing - 1;
                m_nHead = m_nSize = 0;
                for (int b = nLast - n + 1; b <= nLast; ++b)
                    Push(b, term(b));
            }
            while (m_nSize > 0 && m_aEntry[m_nHead].nBar <= nLast - n)
                PopFront();
            m_nLast = nLast;
        }
        return m_nSize > 0 ? m_aEntry[m_nHead].dValue : kNone;
    }

private:
    struct Entry {
        int nBar = 0;
        double dValue = 0.0;
    };
    static constexpr double kNone = bMax ? std::numeric_limits<double>::lowest() : std::numeric_limits<double>::max();

    static bool Beats(double dNew, double dOld) { return bMax ? dNew >= dOld : dNew <= dOld; }
    std::size_t Slot(std::size_t k) const { return (m_nHead + k) & m_nMask; }
    void PopFront()
    {
        m_nHead = Slot(1);
        --m_nSize;
    }
    void Push(int nBar, double d)
    {
        if (std::isnan(d))
            return;
        while (m_nSize > 0 && Beats(d, m_aEntry[Slot(m_nSize - 1)].dValue))
            --m_nSize;
        m_aEntry[Slot(m_nSize)] = Entry{nBar, d};
        ++m_nSize;
    }

    int m_nLast = -1;
    int m_nWindow = 0;
    std::vector<Entry> m_aEntry;
    std::size_t m_nMask = 0;
    std::size_t m_nHead = 0;
    std::size_t m_nSize = 0;
};

using CWindowMax = CWindowExtreme<true>;
using CWindowMin = CWindowExtreme<false>;

// The values of a per-bar term at the last few bars a walk computed, so that a window summing the
// term finds the value of the bar that leaves it instead of computing it again.
class CRecentTerms {
public:
    // Empty, keeping the last nKeep bars.
    void Start(int nKeep) { m_aTerm.assign(static_cast<std::size_t>(nKeep), {-1, 0.0}); }
    void Clear() { m_aTerm.clear(); }
    bool Holds(int nKeep) const { return m_aTerm.size() == static_cast<std::size_t>(nKeep); }
    void Keep(int nBar, double d) { m_aTerm[Slot(nBar)] = {nBar, d}; }
    // The value kept for nBar, else compute(nBar), which is then kept.
    template <typename F>
    double At(int nBar, F&& compute)
    {
        std::pair<int, double>& t = m_aTerm[Slot(nBar)];
        if (t.first != nBar)
            t = {nBar, compute(nBar)};
        return t.second;
    }

private:
    std::size_t Slot(int nBar) const { return static_cast<std::size_t>(nBar) % m_aTerm.size(); }

    std::vector<std::pair<int, double>> m_aTerm; // (bar, value); bar -1 for none
};

// The newest terms of a window an upward walk sums, by their number (a bar, or a count of the
// bars that qualify), in a ring of a power of two above the window's length: a step of the window
// sum reads the term that leaves. nBar is the bar the walk has passed, -1 for none.
class CTermRing {
public:
    int nBar = -1;

    // Emptied and sized for windows of n terms.
    void Start(int n)
    {
        m_adTerms.assign(std::bit_ceil(static_cast<std::size_t>(n) + 1), 0.0);
        m_nWindow = n;
    }
    // Started for windows of n terms.
    bool Fits(int n) const { return m_nWindow == n && !m_adTerms.empty(); }
    double& operator[](int nNumber) { return m_adTerms[static_cast<std::size_t>(nNumber) & (m_adTerms.size() - 1)]; }
    void Clear()
    {
        std::vector<double>().swap(m_adTerms);
        m_nWindow = 0;
        nBar = -1;
    }

private:
    std::vector<double> m_adTerms;
    int m_nWindow = 0;
};

// The last values a walk met (the bars where a line computed), newest last, with the sums of the
// newest p of them for a few periods p. A walk marks in nBar the bar it has passed.
class CRecentValues {
public:
    static constexpr std::size_t kMaxPeriods = 4;
    int nBar = -1; // -1: nothing kept

    // Empty, keeping nKeep values (at least the longest period) and the sums of periods[..].
    void Start(int nKeep, const int* pnPeriods, std::size_t nPeriods)
    {
        // The ring is a power of two at least nKeep wide, so that a slot is a mask away.
        std::size_t nRing = 1;
        while (nRing < static_cast<std::size_t>(nKeep))
            nRing <<= 1;
        m_adRing.assign(nRing, 0.0);
        m_nMask = nRing - 1;
        m_nKeep = nKeep;
        m_nPeriods = nPeriods < kMaxPeriods ? nPeriods : kMaxPeriods;
        for (std::size_t k = 0; k < m_nPeriods; ++k) {
            m_anPeriod[k] = pnPeriods[k];
            m_adSum[k] = 0.0;
        }
        m_nCount = m_nSteps = 0;
        m_nNext = 0;
    }
    void Push(double d)
    {
        // One addition on each running sum per push: the walk waits on them from bar to bar.
        for (std::size_t k = 0; k < m_nPeriods; ++k)
            m_adSum[k] += m_nCount >= m_anPeriod[k] ? d - Back(static_cast<std::size_t>(m_anPeriod[k])) : d;
        m_adRing[m_nNext] = d;
        m_nNext = (m_nNext + 1) & m_nMask;
        if (m_nCount < m_nKeep)
            ++m_nCount;
        // Summed afresh now and then, so that rounding cannot build up along a long walk.
        if (++m_nSteps >= 512) {
            m_nSteps = 0;
            for (std::size_t k = 0; k < m_nPeriods; ++k) {
                m_adSum[k] = 0.0;
                for (int j = 1; j <= m_anPeriod[k] && j <= m_nCount; ++j)
                    m_adSum[k] += Back(static_cast<std::size_t>(j));
            }
        }
    }
    int Count() const { return m_nCount; }
    // The sum of the newest periods[k] values (of all of them while fewer were met).
    double Sum(std::size_t k) const { return m_adSum[k]; }

private:
    // The value pushed j pushes ago (1: the newest).
    double Back(std::size_t j) const { return m_adRing[(m_nNext + m_adRing.size() - j) & m_nMask]; }

    std::vector<double> m_adRing;
    std::size_t m_nMask = 0;
    std::size_t m_nNext = 0;
    int m_nKeep = 0;
    int m_nCount = 0;
    int m_nSteps = 0;
    std::size_t m_nPeriods = 0;
    int m_anPeriod[kMaxPeriods] = {};
    double m_adSum[kMaxPeriods] = {};
};

} // namespace tech
