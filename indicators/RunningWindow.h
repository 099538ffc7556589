// Windows over bars kept from bar to bar while a computation walks upward: the sums of per-bar
// terms over the n bars ending at a bar, their highest and lowest, and rings of the last values a
// line or a term met. Asked for the bar after the one they hold, with the same window, they take
// one step (the new bar in, the bar that left out); asked for anything else they compute the
// window afresh, as a cold computation does. The owner drops them wherever its cache is released.
#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

namespace tech {

// Sums of per-bar terms over the n bars ending at a bar: K sums of the K terms that terms(b)
// gives for bar b (an array of K doubles), or one sum of one term (a number, and At answers a
// number). Asked for the bar after the one they hold, with the same window, they take one step:
// the new bar's terms in, the leaving bar's out, one addition on each sum. Asked for anything
// else they sum the window afresh, oldest bar first, as a direct sum does; so they do every 512
// steps, so that rounding cannot build up along a long walk, and at a step where a term coming in
// or leaving is not finite, so that while the window holds one the sums are what a direct sum
// gives (infinite or not a number). A sum whose terms in the window are all 0 is 0, as a direct
// sum gives it, not the rounding the steps left over.
//
// The leaving terms are computed again (At), or read back from a ring of the window's terms that
// the owner keeps (At and Walk with a ring), where a term costs more than a load. The state is a
// few numbers and the fresh sums are static functions that answer by value: no call takes the
// object's address, so that a loop's own copy of it stays in registers.
template <std::size_t K>
class CWindowSums {
public:
    using Terms = std::array<double, K>;
    // The terms of the bars summed, by bar number, in a power of two at least a window long.
    using Ring = std::vector<Terms>;

    // Forgets the window: the next question sums it afresh.
    void Reset()
    {
        m_nLast = -1;
        m_nWindow = 0;
    }
    // The window of n bars ending at nLast as the owner summed it: the next bar steps from it.
    void Take(int nLast, int n, const Terms& adSum)
    {
        m_nLast = nLast;
        m_nWindow = n;
        // Which terms are 0 is not known: every term counts as one that is not, until the window
        // is summed afresh (a sum is then never taken for 0 wrongly).
        Fresh_t fresh{adSum, {}};
        fresh.anNonZero.fill(n);
        Start(fresh);
    }
    // The newest bar summed (-1 for none) and the sums of the window ending there.
    int Last() const { return m_nLast; }
    Terms Held() const { return Sums(m_adSum, kEach); }
    // The ring sized for windows of n bars, before the steps of windows of n bars: a loop whose
    // bars only step calls nothing, and keeps what it reads in registers.
    static void Fit(Ring& ring, int n)
    {
        if (ring.size() != std::bit_ceil(static_cast<std::size_t>(n)))
            ring.assign(std::bit_ceil(static_cast<std::size_t>(n)), Terms{});
    }

    // The sums over bars nLast - n + 1 .. nLast. Inline wherever it is used, so that the step of
    // a loop's own copy stays in registers.
    template <typename F>
    [[gnu::always_inline]] auto At(int nLast, int n, F&& terms)
    {
        if (!(nLast == m_nLast + 1 && n == m_nWindow && Step(terms(nLast), terms(nLast - n))) &&
            (nLast != m_nLast || n != m_nWindow))
            Start(FreshSums(nLast, n, terms));
        m_nLast = nLast;
        m_nWindow = n;
        return Answer<std::invoke_result_t<F&, int>>();
    }
    // The same with the window's terms kept in the owner's ring, fitted to n, which a step writes
    // the new bar's terms into and reads the leaving bar's from. Nothing here calls out of line
    // but to read, so that a loop of these keeps what it reads in registers.
    template <typename F>
    [[gnu::always_inline]] auto At(Ring& ring, int nLast, int n, F&& terms)
    {
        Terms* pRing = ring.data();
        const std::size_t nMask = ring.size() - 1;
        if (nLast == m_nLast + 1 && n == m_nWindow) {
            StepOn(pRing, nMask, nLast, n, terms);
        } else if (nLast != m_nLast || n != m_nWindow) {
            for (int b = nLast - n + 1; b <= nLast; ++b)
                pRing[static_cast<std::size_t>(b) & nMask] = Of(terms(b), kEach);
            Start(RingSums(pRing, nMask, nLast, n));
        }
        m_nLast = nLast;
        m_nWindow = n;
        return Answer<std::invoke_result_t<F&, int>>();
    }
    // The window at each bar nFrom..nTo in turn, as At answers it bar by bar with the ring (fitted
    // to n): each(i, sums) gets the sums of the n bars ending at bar i. Along the walk the sums and
    // the ring's address are locals, which what each stores cannot reach.
    template <typename F, typename G>
    void Walk(Ring& ring, int nFrom, int nTo, int n, F&& terms, G&& each)
    {
        if (nFrom > nTo)
            return;
        CWindowSums w = *this;
        Terms* pRing = ring.data();
        const std::size_t nMask = ring.size() - 1;
        w.At(ring, nFrom, n, terms);
        each(nFrom, Sums(w.m_adSum, kEach));
        for (int i = nFrom + 1; i <= nTo; ++i) {
            w.StepOn(pRing, nMask, i, n, terms);
            each(i, Sums(w.m_adSum, kEach));
        }
        w.m_nLast = nTo;
        *this = w;
    }

private:
    static constexpr int kStepsBeforeResum = 512;
    // The sums of a window summed afresh, and how many of its terms are not 0.
    struct Fresh_t {
        Terms adSum;
        std::array<int, K> anNonZero;
    };

    // A number where the terms of a bar are one number (T), else the K sums.
    template <typename T>
    [[gnu::always_inline]] auto Answer() const
    {
        if constexpr (std::is_arithmetic_v<std::remove_cvref_t<T>>)
            return m_adSum[0];
        else
            return Sums(m_adSum, kEach);
    }
    [[gnu::always_inline]] void Start(const Fresh_t& fresh)
    {
        Set(m_adSum, fresh.adSum, kEach);
        Count(m_anNonZero, fresh.anNonZero, kEach);
        m_nSteps = 0;
    }
    // One step, the terms in less the terms out on each sum; false, leaving the sums as they
    // were, when it is time to sum afresh or a term in or out is not finite.
    template <typename T>
    [[gnu::always_inline]] bool Step(const T& in, const T& out)
    {
        return Stepped(m_adSum, m_anNonZero, m_nSteps, in, out, kEach);
    }
    // The step to bar nLast on the ring at pRing (nMask: its size less one).
    template <typename F>
    [[gnu::always_inline]] void StepOn(Terms* pRing, std::size_t nMask, int nLast, int n, F&& terms)
    {
        const Terms in = Of(terms(nLast), kEach);
        const Terms out = pRing[static_cast<std::size_t>(nLast - n) & nMask]; // first: they may share a slot
        pRing[static_cast<std::size_t>(nLast) & nMask] = in;
        if (!Step(in, out))
            Start(RingSums(pRing, nMask, nLast, n));
    }
    // The sums are plain numbers, written out term by term rather than looped over: the compiler
    // keeps a copy of the window in registers only while every index into its sums is a constant
    // and no accessor's reference points into it.
    static constexpr std::make_index_sequence<K> kEach{};
    // Term k of a bar's terms, or the bar's one term where it is a number.
    template <std::size_t k, typename T>
    [[gnu::always_inline]] static double Term(const T& t)
    {
        if constexpr (std::is_arithmetic_v<T>) {
            static_assert(K == 1, "a term that is a number makes one sum");
            return static_cast<double>(t);
        } else {
            return t[k];
        }
    }
    template <typename T, std::size_t... k>
    [[gnu::always_inline]] static bool Stepped(double (&adSum)[K], int (&anNonZero)[K], int& nSteps, const T& in,
                                               const T& out, std::index_sequence<k...>)
    {
        const double adStep[K] = {(Term<k>(in) - Term<k>(out))...};
        // One test for every term: a difference that is not finite makes their sum not finite.
        if (nSteps >= kStepsBeforeResum || !std::isfinite((adStep[k] + ...)))
            return false;
        // One addition on each running sum per step: the walk waits on it from bar to bar. The
        // count of terms that are not 0 follows beside it, and a sum of none is 0.
        ((anNonZero[k] += int(Term<k>(in) != 0.0) - int(Term<k>(out) != 0.0)), ...);
        ((adSum[k] = anNonZero[k] > 0 ? adSum[k] + adStep[k] : 0.0), ...);
        ++nSteps;
        return true;
    }
    template <typename T, std::size_t... k>
    [[gnu::always_inline]] static void Add(double (&adSum)[K], int (&anNonZero)[K], const T& ad,
                                           std::index_sequence<k...>)
    {
        ((adSum[k] += Term<k>(ad)), ...);
        ((anNonZero[k] += int(Term<k>(ad) != 0.0)), ...);
    }
    template <std::size_t... k>
    [[gnu::always_inline]] static void Count(int (&anNonZero)[K], const std::array<int, K>& an,
                                             std::index_sequence<k...>)
    {
        ((anNonZero[k] = an[k]), ...);
    }
    template <std::size_t... k>
    [[gnu::always_inline]] static void Set(double (&adSum)[K], const Terms& ad, std::index_sequence<k...>)
    {
        ((adSum[k] = ad[k]), ...);
    }
    template <typename T, std::size_t... k>
    [[gnu::always_inline]] static Terms Of(const T& t, std::index_sequence<k...>)
    {
        return Terms{Term<k>(t)...};
    }
    template <std::size_t... k>
    [[gnu::always_inline]] static Terms Sums(const double (&adSum)[K], std::index_sequence<k...>)
    {
        return Terms{adSum[k]...};
    }
    // Out of the steps' way. The terms are taken by value (a few pointers), so that no address of
    // the caller's goes out.
    template <typename F>
    [[gnu::noinline]] static Fresh_t FreshSums(int nLast, int n, F terms)
    {
        double adSum[K] = {};
        int anNonZero[K] = {};
        for (int b = nLast - n + 1; b <= nLast; ++b)
            Add(adSum, anNonZero, terms(b), kEach);
        return Fresh(adSum, anNonZero, kEach);
    }
    [[gnu::always_inline]] static Fresh_t RingSums(const Terms* pRing, std::size_t nMask, int nLast, int n)
    {
        double adSum[K] = {};
        int anNonZero[K] = {};
        for (int b = nLast - n + 1; b <= nLast; ++b)
            Add(adSum, anNonZero, pRing[static_cast<std::size_t>(b) & nMask], kEach);
        return Fresh(adSum, anNonZero, kEach);
    }
    template <std::size_t... k>
    [[gnu::always_inline]] static Fresh_t Fresh(const double (&adSum)[K], const int (&anNonZero)[K],
                                                std::index_sequence<k...>)
    {
        return Fresh_t{Terms{adSum[k]...}, std::array<int, K>{anNonZero[k]...}};
    }

    int m_nLast = -1; // the newest bar summed, -1 for none
    int m_nWindow = 0;
    int m_nSteps = 0;
    double m_adSum[K] = {};
    int m_anNonZero[K] = {}; // terms of the window that are not 0, a count for each sum
};

// One sum of one term.
using CWindowSum = CWindowSums<1>;

// Window sums that keep the ring of their terms themselves, for an owner that reads them only
// through At and Walk (a loop's own copy of the sums is Walk's).
template <std::size_t K>
class CWindowSumsWithRing {
public:
    using Terms = typename CWindowSums<K>::Terms;

    void Reset() { m_sums.Reset(); }
    template <typename F>
    [[gnu::always_inline]] Terms At(int nLast, int n, F&& terms)
    {
        CWindowSums<K>::Fit(m_ring, n);
        return m_sums.At(m_ring, nLast, n, terms);
    }
    template <typename F, typename G>
    void Walk(int nFrom, int nTo, int n, F&& terms, G&& each)
    {
        CWindowSums<K>::Fit(m_ring, n);
        m_sums.Walk(m_ring, nFrom, nTo, n, terms, each);
    }

private:
    CWindowSums<K> m_sums;
    typename CWindowSums<K>::Ring m_ring;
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

// One step of a running sum of a line's newest values: dIn comes in and dOut, the value that
// leaves, goes out (0 while the window fills). nNonZero counts the values in the window that are
// not 0: a window whose values are all 0 sums to 0, as a direct sum of them gives, not to the
// rounding the steps left over.
[[gnu::always_inline]] inline void StepRecentSum(double& dSum, int& nNonZero, double dIn, double dOut)
{
    nNonZero += int(dIn != 0.0) - int(dOut != 0.0);
    dSum = nNonZero > 0 ? dSum + (dIn - dOut) : 0.0;
}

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
            m_anNonZero[k] = 0;
        }
        m_nCount = m_nSteps = 0;
        m_nNext = 0;
    }
    void Push(double d)
    {
        // One addition on each running sum per push: the walk waits on them from bar to bar.
        for (std::size_t k = 0; k < m_nPeriods; ++k)
            StepRecentSum(m_adSum[k], m_anNonZero[k], d,
                          m_nCount >= m_anPeriod[k] ? Back(static_cast<std::size_t>(m_anPeriod[k])) : 0.0);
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
    int m_anNonZero[kMaxPeriods] = {}; // values that are not 0 among the newest m_anPeriod[k]
};

} // namespace tech
