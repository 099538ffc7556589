// Oscillators that compare the price with its own past or with its averages: CBIAS (id 33
// "BIAS"), C36BIAS (id 44 "3-6BIAS"), CMTM (id 34 "MTM"), CROC (id 36 "ROC"), CCCI (id 37 "CCI"),
// CCV (id 38 "CV"), COSC (id 41 "OSC"), CUOS (id 42 "UOS"), CMAOSC (id 43 "MAOSC"), CDPO (id 45
// "DPO") and CKST (id 46 "KST").
//
// The line-plus-average classes (all but BIAS, 3-6BIAS and CV) compute line 1 in ComputeLines1
// and answer line 1 with its mean over m_nAvgPeriod computable bars from ComputeLines2.
//
// Every class computes line 1 of a bar in one private LineAt, whose window sums step from bar to
// bar along an upward walk; the cold computation of a bar sums its windows afresh.
//
// Sections of this file: what a walk keeps; BIAS; 3-6BIAS; MTM; ROC; CCI; CV; OSC; UOS; MAOSC;
// DPO; KST.
#pragma once

#include "indicators/AveragedLineTechnique.h"
#include "indicators/PeriodSignalTechnique.h"
#include "indicators/PeriodListTechnique.h"
#include "indicators/RunningWindow.h"
#include "indicators/TechMath.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

// --- What a walk keeps --------------------------------------------------------------------------

// The newest n values of a line met along an upward walk, with their sum. A walk marks in nBar the
// bar it has passed.
class CLineMeanWalk {
public:
    int nBar = -1; // -1: nothing kept

    // Empty, for the mean of n >= 1 values.
    void Start(int n);
    void Push(double d) { Step(d, m_nNext, m_nCount, m_nSteps, m_nNonZero, m_dSum); }
    // Pushes adValue[k] for each k < n with abValue[k], writing the mean after it into adMean[k]
    // and whether the values met fill the mean into abFull[k].
    void PushEach(int n, const double* adValue, const bool* abValue, double* adMean, bool* abFull)
    {
        // The running numbers as locals: the stores into the ring cannot reach them, so the loop
        // keeps them in registers.
        int nNext = m_nNext, nCount = m_nCount, nSteps = m_nSteps, nNonZero = m_nNonZero;
        double dSum = m_dSum;
        for (int k = 0; k < n; ++k) {
            abFull[k] = false;
            if (abValue[k]) {
                Step(adValue[k], nNext, nCount, nSteps, nNonZero, dSum);
                adMean[k] = dSum * m_dPerValue;
                abFull[k] = nCount >= Period();
            }
        }
        m_nNext = nNext;
        m_nCount = nCount;
        m_nSteps = nSteps;
        m_nNonZero = nNonZero;
        m_dSum = dSum;
    }
    int Period() const { return static_cast<int>(m_adValue.size()); }
    // TRUE when the walk passed the bar before nIndex keeping the values for a mean of n.
    bool Continues(int nIndex, int n) const { return nBar >= 0 && nBar == nIndex - 1 && Period() == n; }
    bool Full() const { return m_nCount >= Period(); }
    double Mean() const { return m_dSum * m_dPerValue; }

private:
    // One value in, the oldest out once the ring is full, on the running numbers given. Inline, as
    // all of a step is, so that a walk may keep the whole of it in registers.
    [[gnu::always_inline]] void Step(double d, int& nNext, int& nCount, int& nSteps, int& nNonZero, double& dSum)
    {
        const int n = Period();
        double& dSlot = m_adValue[static_cast<std::size_t>(nNext)];
        // The slot holds 0 while the ring fills: one addition on the running sum per value.
        tech::StepRecentSum(dSum, nNonZero, d, dSlot);
        dSlot = d;
        nCount += nCount < n;
        if (++nNext == n)
            nNext = 0;
        // Summed afresh now and then, so that rounding cannot build up along a long walk.
        if (++nSteps >= 512) {
            nSteps = 0;
            dSum = SumOf(nCount);
        }
    }
    // The sum of the first nCount slots (all of the values met, the ring filling from slot 0).
    double SumOf(int nCount) const
    {
        double dSum = 0.0;
        for (int k = 0; k < nCount; ++k)
            dSum += m_adValue[static_cast<std::size_t>(k)];
        return dSum;
    }

    std::vector<double> m_adValue; // a ring; m_nNext is the oldest once it is full
    int m_nNext = 0;
    int m_nCount = 0;
    int m_nSteps = 0;
    int m_nNonZero = 0; // values in the ring that are not 0
    double m_dSum = 0.0;
    double m_dPerValue = 0.0; // 1/n, for the mean
};

// The terms of the last n bars a walk passed, oldest first in one run of memory: each term is
// written twice, at its place in a ring of n and n places further on, so that the window is always
// the n values from the oldest on. nBar is the bar the walk has passed, -1 for none.
class CWindowTerms {
public:
    int nBar = -1;

    // Emptied and sized for windows of n terms.
    void Start(int n)
    {
        m_adTerm.assign(2 * static_cast<std::size_t>(n), 0.0);
        m_nWindow = n;
        m_nOldest = 0;
        m_dPerTerm = 1.0 / n;
        nBar = -1;
    }
    bool Fits(int n) const { return m_nWindow == n; }
    // The newest term in, the oldest out.
    void Push(double d)
    {
        m_adTerm[static_cast<std::size_t>(m_nOldest)] = d;
        m_adTerm[static_cast<std::size_t>(m_nOldest + m_nWindow)] = d;
        if (++m_nOldest == m_nWindow)
            m_nOldest = 0;
    }
    // The n terms, oldest first.
    const double* Window() const { return m_adTerm.data() + m_nOldest; }
    // 1/n, for the means of the window.
    double PerTerm() const { return m_dPerTerm; }
    void Clear()
    {
        std::vector<double>().swap(m_adTerm);
        m_nWindow = 0;
        nBar = -1;
    }

private:
    std::vector<double> m_adTerm;
    int m_nWindow = 0;
    int m_nOldest = 0;
    double m_dPerTerm = 0.0;
};

// The window sums of a class along an upward walk: one for each window of its own, up to three.
using CMomentumWindows = std::array<tech::CWindowSum, 3>;

// What the classes of this file keep along an upward walk, all of it dropped with the cache: the
// window sums of line 1, and for a line-plus-average class the values of line 1 met so far.
//
// The second line of a line-plus-average class is line 1 at a bar and its mean over the last nAvg
// bars at which line 1 computes. Walking up, a bar adds its own value of line 1 to those kept
// instead of walking back over the bars before it; anywhere else the walk back is made, by the
// class's ComputeLines1.
//
// A class's GetValueRange fills its range in one loop (FillLine, FillAveraged): the parameters are
// checked once, and each bar takes the cached lines or the same step the per-bar computation
// takes. The loop steps its own copy of the windows, which the cache stores cannot reach, and
// leaves it for the computations after it.
//
// The class gives line 1 as a member pLine(windows, i, d), which computes line 1 at bar i into d
// with its first-bar rule, the cache aside, and answers whether it has a value. The step of a bar
// is inlined into the loops of the walks, so that the windows the fill copies stay in registers.
template <class TBase>
class CMomentumWalk : public TBase {
public:
    using TBase::TBase;
    void ReleaseCache() override
    {
        TBase::ReleaseCache();
        // Fresh windows: one that was only reset would take a window starting at bar 0 for a step
        // from the sum it held.
        m_aWindow = {};
        m_lineMet = CLineMeanWalk();
    }

protected:
    // Line 1 at nIndex through the cache after PrepareCompute.
    template <auto pLine>
    BOOL ComputeLine(double* pdValue, int nIndex)
    {
        return this->template ComputeCached<1>(
            nIndex, {pdValue}, [&](std::array<double, 1>& v) { return Line<pLine>(m_aWindow, nIndex, v[0]); });
    }
    // The two lines at nIndex through the cache after PrepareCompute.
    template <auto pLine>
    BOOL ComputeAveraged(double* p1, double* p2, int nIndex, int nAvg)
    {
        if (nAvg < 1 || nIndex + 1 < nAvg)
            return FALSE;
        return this->template ComputeCached<2>(nIndex, {p1, p2}, [&](std::array<double, 2>& v) {
            return AveragedAt<pLine>(m_lineMet, m_aWindow, nIndex, nAvg, v);
        });
    }
    // The value range of the one-line computation over nStart..nEnd with every bar computed and
    // cached, as the walk of LineRangeOf<1> gives it. bInBlocks: a block of bars at a time, which
    // pays where line 1 steps windows; a line of a few prices goes faster bar by bar, in one loop.
    template <auto pLine, bool bInBlocks = true>
    BOOL FillLine(int nStart, int nEnd, double* pdMin, double* pdMax);
    // The same for a line-plus-average class, as the walk of LineRangeOf<2> gives it. nAvg is the
    // class's average period, read once the parameters are checked.
    template <auto pLine, bool bInBlocks = true>
    BOOL FillAveraged(int nStart, int nEnd, double* pdMin, double* pdMax, const int& nAvg);

private:
    template <typename>
    struct LineOwner;
    template <class T>
    struct LineOwner<bool (T::*)(CMomentumWindows&, int, double&)> {
        using type = T;
    };
    // The class's line 1 at bar i, called directly (pLine is known where the walk is compiled).
    template <auto pLine>
    [[gnu::always_inline]] bool Line(CMomentumWindows& aw, int i, double& d)
    {
        using T = typename LineOwner<decltype(pLine)>::type;
        return (static_cast<T&>(*this).*pLine)(aw, i, d);
    }
    // Both lines at nIndex into v, the cache aside, stepping met and aw; FALSE when the bar has no
    // average (line 1 is then stored alone when it has a value).
    template <auto pLine>
    [[gnu::always_inline]] bool AveragedAt(CLineMeanWalk& met, CMomentumWindows& aw, int nIndex, int nAvg,
                                           std::array<double, 2>& v);
    // Where a walk starts: the values of line 1 met up to nIndex, dLine being line 1 at nIndex and
    // those before walked back through ComputeLines1. Out of the walk's way, and answered by value,
    // so that the walk's own copy need not leave its registers.
    [[gnu::cold]] CLineMeanWalk MetUpTo(int nIndex, int nAvg, double dLine);
    // Bars a fill computes a block at a time: line 1 of every bar first, with the windows in
    // registers, then the means, then the stores, each a loop of its own that nothing else slows.
    static constexpr int kBlock = 256;
    // The last bar of nFirst..nMax before the first that has the N lines cached (nFirst - 1 when
    // nFirst has them).
    template <int N>
    int UncachedUpTo(int nFirst, int nMax) const
    {
        double ad[N];
        int i = nFirst;
        while (i <= nMax && !this->template CachedLinesAt<N>(i, ad))
            ++i;
        return i - 1;
    }
    // The extremes of a block joined to those of the fill. The block keeps its own, which no store
    // of the cache can reach: the fill's would go through memory at every bar.
    static void JoinRange(typename TBase::CRangeAccumulator& range, const typename TBase::CRangeAccumulator& block)
    {
        if (!block.bAny)
            return;
        range.dMin = std::min(range.dMin, block.dMin);
        range.dMax = std::max(range.dMax, block.dMax);
        range.bAny = true;
    }
    // The bars nFirst..nLast of FillLine, at most kBlock of them.
    template <auto pLine>
    [[gnu::always_inline]] void LineBlock(CMomentumWindows& aw, int nFirst, int nLast,
                                          typename TBase::CRangeAccumulator& range);
    // The bars nFirst..nLast of FillAveraged, none of them cached, at most kBlock of them, the walk
    // of met continuing at nFirst.
    template <auto pLine>
    [[gnu::always_inline]] void AveragedBlock(CLineMeanWalk& met, CMomentumWindows& aw, int nFirst, int nLast,
                                              typename TBase::CRangeAccumulator& range);
    // The range walk's start: FALSE for a range that is not one, else nEnd clipped to the bars and
    // the parameters checked when a bar is to be computed, as the first computation would.
    bool StartFill(int nStart, int& nEnd)
    {
        if (!this->ClipRange(nStart, nEnd))
            return false;
        if (nStart <= nEnd)
            this->LoadDefaultsIfInvalid();
        return true;
    }

    CMomentumWindows m_aWindow;
    CLineMeanWalk m_lineMet;
};

template <class TBase>
template <auto pLine>
inline bool CMomentumWalk<TBase>::AveragedAt(CLineMeanWalk& met, CMomentumWindows& aw, int nIndex, int nAvg,
                                             std::array<double, 2>& v)
{
    if (met.Continues(nIndex, nAvg)) {
        // A bar whose own line does not compute has no average either; the walk goes on past it.
        met.nBar = nIndex;
        if (!Line<pLine>(aw, nIndex, v[0]) || !std::isfinite(v[0]))
            return false;
        met.Push(v[0]);
    } else {
        met.nBar = -1;
        if (!this->ComputeLines1(&v[0], nIndex, FALSE))
            return false;
        met = MetUpTo(nIndex, nAvg, v[0]);
    }
    if (!met.Full()) {
        // Line 1 has its value all the same.
        this->WriteCache(nIndex, &v[0], nullptr, nullptr, nullptr, nullptr, nullptr);
        return false;
    }
    v[1] = met.Mean();
    return true;
}

template <class TBase>
CLineMeanWalk CMomentumWalk<TBase>::MetUpTo(int nIndex, int nAvg, double dLine)
{
    std::vector<double> adMet = {dLine}; // newest first
    for (int j = nIndex - 1; j >= 0 && static_cast<int>(adMet.size()) < nAvg; --j) {
        double d = 0.0;
        if (this->ComputeLines1(&d, j, FALSE))
            adMet.push_back(d);
    }
    CLineMeanWalk met;
    met.Start(nAvg);
    for (auto it = adMet.rbegin(); it != adMet.rend(); ++it)
        met.Push(*it);
    met.nBar = nIndex;
    return met;
}

template <class TBase>
template <auto pLine>
inline void CMomentumWalk<TBase>::LineBlock(CMomentumWindows& aw, int nFirst, int nLast,
                                           typename TBase::CRangeAccumulator& range)
{
    const int n = nLast - nFirst + 1;
    double adLine[kBlock];
    bool abValue[kBlock];
    // The windows as a copy of the block's own: no store of the loop can reach them.
    CMomentumWindows w = aw;
    for (int k = 0; k < n; ++k)
        abValue[k] = Line<pLine>(w, nFirst + k, adLine[k]);
    aw = w;
    // A bar the cache holds gives its cached value (the windows follow the bars, not the line, so
    // computing it did no harm); the others are stored. Then the extremes of the values in a loop
    // without calls, which keeps them in registers.
    for (int k = 0; k < n; ++k) {
        const int i = nFirst + k;
        abValue[k] = this->template CachedLinesAt<1>(i, &adLine[k]) ||
                     (abValue[k] && this->template StoreComputed<1>(i, &adLine[k]));
    }
    typename TBase::CRangeAccumulator block;
    for (int k = 0; k < n; ++k) {
        if (abValue[k])
            block.template Add<1>(&adLine[k]);
    }
    JoinRange(range, block);
}

template <class TBase>
template <auto pLine, bool bInBlocks>
BOOL CMomentumWalk<TBase>::FillLine(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    if (!StartFill(nStart, nEnd))
        return FALSE;
    typename TBase::CRangeAccumulator range;
    CMomentumWindows aw = m_aWindow;
    if constexpr (bInBlocks) {
        for (int i = nStart; i <= nEnd; i += kBlock)
            LineBlock<pLine>(aw, i, std::min(nEnd, i + kBlock - 1), range);
    } else {
        double d = 0.0;
        for (int i = nStart; i <= nEnd; ++i) {
            if (this->template CachedLinesAt<1>(i, &d) ||
                (Line<pLine>(aw, i, d) && this->template StoreComputed<1>(i, &d)))
                range.template Add<1>(&d);
        }
    }
    m_aWindow = aw;
    return range.Finish(pdMin, pdMax);
}

template <class TBase>
template <auto pLine>
inline void CMomentumWalk<TBase>::AveragedBlock(CLineMeanWalk& met, CMomentumWindows& aw, int nFirst, int nLast,
                                               typename TBase::CRangeAccumulator& range)
{
    const int n = nLast - nFirst + 1;
    double adLine[kBlock];
    double adMean[kBlock];
    bool abValue[kBlock];
    CMomentumWindows w = aw;
    for (int k = 0; k < n; ++k)
        abValue[k] = Line<pLine>(w, nFirst + k, adLine[k]) && std::isfinite(adLine[k]);
    aw = w;
    bool abMean[kBlock];
    met.PushEach(n, adLine, abValue, adMean, abMean);
    met.nBar = nLast;
    // The stores, then the extremes of what was stored in a loop without calls, which keeps them
    // in registers.
    bool abStored[kBlock];
    for (int k = 0; k < n; ++k) {
        const int i = nFirst + k;
        abStored[k] = false;
        if (abMean[k]) {
            const double ad[2] = {adLine[k], adMean[k]};
            abStored[k] = this->template StoreComputed<2>(i, ad);
        } else if (abValue[k]) {
            // Line 1 has its value all the same.
            this->WriteCache(i, &adLine[k], nullptr, nullptr, nullptr, nullptr, nullptr);
        }
    }
    typename TBase::CRangeAccumulator block;
    for (int k = 0; k < n; ++k) {
        if (abStored[k]) {
            const double ad[2] = {adLine[k], adMean[k]};
            block.template Add<2>(ad);
        }
    }
    JoinRange(range, block);
}

template <class TBase>
template <auto pLine, bool bInBlocks>
BOOL CMomentumWalk<TBase>::FillAveraged(int nStart, int nEnd, double* pdMin, double* pdMax, const int& nAvg)
{
    if (!StartFill(nStart, nEnd))
        return FALSE;
    typename TBase::CRangeAccumulator range;
    CMomentumWindows aw = m_aWindow;
    CLineMeanWalk met = std::move(m_lineMet);
    std::array<double, 2> v{};
    // No bar before nAvg - 1 has an average, and the walk of line 1's values starts no earlier.
    for (int i = std::max(nStart, nAvg - 1); nAvg >= 1 && i <= nEnd;) {
        // Where the walk of the values met goes on, the bars the cache does not hold go a block at
        // a time.
        const int nLast =
            bInBlocks && met.Continues(i, nAvg) ? UncachedUpTo<2>(i, std::min(nEnd, i + kBlock - 1)) : i - 1;
        if (nLast >= i) {
            AveragedBlock<pLine>(met, aw, i, nLast, range);
            i = nLast + 1;
            continue;
        }
        if (this->template CachedLinesAt<2>(i, v.data())) {
            // The cached bar's line 1 joins the values met, so that the walk need not restart.
            if (met.Continues(i, nAvg)) {
                met.nBar = i;
                met.Push(v[0]);
            }
            range.template Add<2>(v.data());
        } else if (AveragedAt<pLine>(met, aw, i, nAvg, v) && this->template StoreComputed<2>(i, v.data())) {
            range.template Add<2>(v.data());
        }
        ++i;
    }
    m_aWindow = aw;
    m_lineMet = std::move(met);
    return range.Finish(pdMin, pdMax);
}

// 100·(P - MA)/MA with MA the mean of N prices; 0 when MA is at most 0.0001.
// Default period: 10.
class CBIAS final : public CMomentumWalk<CPeriodSignalTechnique> {
public:
    explicit CBIAS(CKData* pKData = nullptr);
    // Below -10: buy (low zone); above 5: sell (high zone).
    int SignalAt(int nIndex, int* pnReason) override;
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    BOOL ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast) override;

private:
    bool LineAt(CMomentumWindows& aw, int nIndex, double& dValue);
};

// Mean of the last 3 prices minus the mean of the last 6, from bar 5.
class C36BIAS final : public CMomentumWalk<CTechnique> {
public:
    explicit C36BIAS(CKData* pKData = nullptr);
    void LoadDefaultParams() override;
    BOOL CheckParams() override;
    // Below the 2 % level of its range over the last 40 bars: buy; above the 98 % level: sell.
    int SignalAt(int nIndex, int* pnReason) override;
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    BOOL ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast) override;

    int m_nBuyIntensity;  // 10
    int m_nSellIntensity; // -10

private:
    bool LineAt(CMomentumWindows& aw, int nIndex, double& dValue);
};

// Momentum as a ratio in percent: 100·P/P(N bars back), 100 when unchanged.
// Defaults: period 10, average period 10.
class CMTM final : public CMomentumWalk<CAveragedLineTechnique> {
public:
    explicit CMTM(CKData* pKData = nullptr);
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    // Both lines below the 30 % level of their 120-bar range while line 1 crosses above line 2:
    // buy; both above the 60 % level while crossing below: sell.
    int SignalAt(int nIndex, int* pnReason) override;
    BOOL ComputeLines2(double* p1, double* p2, int nIndex, BOOL bUseLast) override;
    BOOL ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast) override;

private:
    bool LineAt(CMomentumWindows& aw, int nIndex, double& dValue);
};

// Rate of change: 100·(P - P(N bars back))/P(N bars back).
// Defaults: period 10, average period 10.
class CROC final : public CMomentumWalk<CAveragedLineTechnique> {
public:
    explicit CROC(CKData* pKData = nullptr);
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    // MTM's rule with the levels 30.9 % and 60 %.
    int SignalAt(int nIndex, int* pnReason) override;
    BOOL ComputeLines2(double* p1, double* p2, int nIndex, BOOL bUseLast) override;
    BOOL ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast) override;

private:
    bool LineAt(CMomentumWindows& aw, int nIndex, double& dValue);
};

// Commodity channel index of the typical price (2·C + H + L)/4: (TP - mean)/(factor · mean
// deviation) over N bars.
class CCCI final : public CMomentumWalk<CTechnique> {
public:
    explicit CCCI(CKData* pKData = nullptr);
    void LoadDefaultParams() override;
    BOOL CheckParams() override;
    void ReleaseCache() override;
    // Below -100 while crossing above its average: buy; above 100 while crossing below: sell.
    int SignalAt(int nIndex, int* pnReason) override;
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    BOOL ComputeLines2(double* p1, double* p2, int nIndex, BOOL bUseLast) override;
    BOOL ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast) override;

    int m_nPeriod;        // 14
    double m_dFactor;     // 0.015
    int m_nAvgPeriod;     // 10
    int m_nBuyIntensity;  // 10
    int m_nSellIntensity; // -10

private:
    bool LineAt(CMomentumWindows& aw, int nIndex, double& dValue);

    CWindowTerms m_typical; // the typical prices of the window the walk passed
};

// Volatility change in percent: the mean range H - L of the last N bars against the same mean
// M - 1 bars earlier.
class CCV final : public CMomentumWalk<CTechnique> {
public:
    explicit CCV(CKData* pKData = nullptr);
    void LoadDefaultParams() override;
    BOOL CheckParams() override;
    // A trough under zero over the last three bars: buy; a peak over zero: sell.
    int SignalAt(int nIndex, int* pnReason) override;
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    BOOL ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast) override;

    int m_nPeriod;        // 10
    int m_nShiftPeriod;   // 10
    int m_nBuyIntensity;  // 10
    int m_nSellIntensity; // -10

private:
    bool LineAt(CMomentumWindows& aw, int nIndex, double& dValue);
};

// The price as a ratio to its N-bar mean (1 at the mean).
// Defaults: period 10, average period 6.
class COSC final : public CMomentumWalk<CAveragedLineTechnique> {
public:
    explicit COSC(CKData* pKData = nullptr);
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    int SignalAt(int nIndex, int* pnReason) override;
    BOOL ComputeLines2(double* p1, double* p2, int nIndex, BOOL bUseLast) override;
    BOOL ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast) override;

private:
    bool LineAt(CMomentumWindows& aw, int nIndex, double& dValue);
};

// The mean of three OSC ratios of different periods.
class CUOS final : public CMomentumWalk<CTechnique> {
public:
    explicit CUOS(CKData* pKData = nullptr);
    void LoadDefaultParams() override;
    BOOL CheckParams() override;
    int SignalAt(int nIndex, int* pnReason) override;
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    BOOL ComputeLines2(double* p1, double* p2, int nIndex, BOOL bUseLast) override;
    BOOL ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast) override;

    int m_nPeriod1;       // 7
    int m_nPeriod2;       // 14
    int m_nPeriod3;       // 28
    int m_nAvgPeriod;     // 6
    int m_nBuyIntensity;  // 10
    int m_nSellIntensity; // -10

private:
    bool LineAt(CMomentumWindows& aw, int nIndex, double& dValue);
};

// Mean of the last S prices minus the mean of the last L.
class CMAOSC final : public CMomentumWalk<CTechnique> {
public:
    explicit CMAOSC(CKData* pKData = nullptr);
    void LoadDefaultParams() override;
    BOOL CheckParams() override;
    int SignalAt(int nIndex, int* pnReason) override;
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    BOOL ComputeLines2(double* p1, double* p2, int nIndex, BOOL bUseLast) override;
    BOOL ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast) override;

    int m_nShortPeriod;   // 6
    int m_nLongPeriod;    // 12
    int m_nAvgPeriod;     // 6
    int m_nBuyIntensity;  // 10
    int m_nSellIntensity; // -10

private:
    bool LineAt(CMomentumWindows& aw, int nIndex, double& dValue);
};

// Detrended price: P minus the mean of the 2N prices ending N - 1 bars back, from bar 3N - 2.
// Defaults: period 10, average period 6.
class CDPO final : public CMomentumWalk<CAveragedLineTechnique> {
public:
    explicit CDPO(CKData* pKData = nullptr);
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    int SignalAt(int nIndex, int* pnReason) override;
    BOOL ComputeLines2(double* p1, double* p2, int nIndex, BOOL bUseLast) override;
    BOOL ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast) override;

private:
    bool LineAt(CMomentumWindows& aw, int nIndex, double& dValue);
};

// Know-sure-thing: the ROCs of the periods of the list weighted 1, 2, .. k in list order.
class CKST final : public CMomentumWalk<CPeriodListTechnique> {
public:
    explicit CKST(CKData* pKData = nullptr);
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    int SignalAt(int nIndex, int* pnReason) override;
    BOOL ComputeLines2(double* p1, double* p2, int nIndex, BOOL bUseLast) override;
    BOOL ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast) override;

private:
    bool LineAt(CMomentumWindows& aw, int nIndex, double& dValue);
};
