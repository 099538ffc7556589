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

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

// --- What a walk keeps --------------------------------------------------------------------------

// The newest n values of a line met along an upward walk, with their sum. A walk marks in nBar the
// bar it has passed.
class CLineMeanWalk {
public:
    int nBar = -1; // -1: nothing kept

    // Empty, for the mean of n >= 1 values.
    void Start(int n);
    void Push(double d)
    {
        const int n = Period();
        double& dSlot = m_adValue[static_cast<std::size_t>(m_nNext)];
        if (m_nCount == n)
            m_dSum -= dSlot;
        else
            ++m_nCount;
        dSlot = d;
        m_dSum += d;
        if (++m_nNext == n)
            m_nNext = 0;
        // Summed afresh now and then, so that rounding cannot build up along a long walk.
        if (++m_nSteps >= 512)
            Resum();
    }
    int Period() const { return static_cast<int>(m_adValue.size()); }
    // TRUE when the walk passed the bar before nIndex keeping the values for a mean of n.
    bool Continues(int nIndex, int n) const { return nBar >= 0 && nBar == nIndex - 1 && Period() == n; }
    bool Full() const { return m_nCount >= Period(); }
    double Mean() const { return m_dSum / Period(); }

private:
    void Resum();

    std::vector<double> m_adValue; // a ring; m_nNext is the oldest once it is full
    int m_nNext = 0;
    int m_nCount = 0;
    int m_nSteps = 0;
    double m_dSum = 0.0;
};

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
// takes, so that a computation after the fill goes on from the windows the fill left.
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
    // The window sums of a class, k = 0 .. 2: one for each window of its own.
    tech::CWindowSum& Window(int k) { return m_aWindow[static_cast<std::size_t>(k)]; }
    // The two lines at nIndex after PrepareCompute; lineAt(i, d) computes line 1 at bar i into d
    // without the cache and answers whether it has a value.
    template <typename Line>
    BOOL ComputeAveraged(double* p1, double* p2, int nIndex, int nAvg, Line&& lineAt)
    {
        if (nAvg < 1 || nIndex + 1 < nAvg)
            return FALSE;
        return this->template ComputeCached<2>(
            nIndex, {p1, p2}, [&](std::array<double, 2>& v) { return AveragedAt(nIndex, nAvg, lineAt, v); });
    }
    // The value range of the one-line computation over nStart..nEnd with every bar computed and
    // cached, as the walk of LineRangeOf<1> gives it; lineAt(i, d) is line 1 at bar i with its
    // first-bar rule, without the cache.
    template <typename Line>
    BOOL FillLine(int nStart, int nEnd, double* pdMin, double* pdMax, Line&& lineAt);
    // The same for a line-plus-average class, as the walk of LineRangeOf<2> gives it. nAvg is the
    // class's average period, read once the parameters are checked.
    template <typename Line>
    BOOL FillAveraged(int nStart, int nEnd, double* pdMin, double* pdMax, const int& nAvg, Line&& lineAt);

private:
    // Both lines at nIndex into v, the cache aside; FALSE when the bar has no average (line 1 is
    // then stored alone when it has a value).
    template <typename Line>
    bool AveragedAt(int nIndex, int nAvg, Line& lineAt, std::array<double, 2>& v);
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

    std::array<tech::CWindowSum, 3> m_aWindow;
    CLineMeanWalk m_lineMet;
};

template <class TBase>
template <typename Line>
bool CMomentumWalk<TBase>::AveragedAt(int nIndex, int nAvg, Line& lineAt, std::array<double, 2>& v)
{
    CLineMeanWalk& met = m_lineMet;
    if (met.Continues(nIndex, nAvg)) {
        // A bar whose own line does not compute has no average either; the walk goes on past it.
        met.nBar = nIndex;
        if (!lineAt(nIndex, v[0]) || !std::isfinite(v[0]))
            return false;
        met.Push(v[0]);
    } else {
        met.nBar = -1;
        if (!this->ComputeLines1(&v[0], nIndex, FALSE))
            return false;
        std::vector<double> adMet = {v[0]}; // newest first
        for (int j = nIndex - 1; j >= 0 && static_cast<int>(adMet.size()) < nAvg; --j) {
            double d = 0.0;
            if (this->ComputeLines1(&d, j, FALSE))
                adMet.push_back(d);
        }
        met.Start(nAvg);
        for (auto it = adMet.rbegin(); it != adMet.rend(); ++it)
            met.Push(*it);
        met.nBar = nIndex;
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
template <typename Line>
BOOL CMomentumWalk<TBase>::FillLine(int nStart, int nEnd, double* pdMin, double* pdMax, Line&& lineAt)
{
    if (!StartFill(nStart, nEnd))
        return FALSE;
    typename TBase::CRangeAccumulator range;
    double d = 0.0;
    for (int i = nStart; i <= nEnd; ++i)
        if (this->template CachedLinesAt<1>(i, &d) || (lineAt(i, d) && this->template StoreComputed<1>(i, &d)))
            range.template Add<1>(&d);
    return range.Finish(pdMin, pdMax);
}

template <class TBase>
template <typename Line>
BOOL CMomentumWalk<TBase>::FillAveraged(int nStart, int nEnd, double* pdMin, double* pdMax, const int& nAvg,
                                        Line&& lineAt)
{
    if (!StartFill(nStart, nEnd))
        return FALSE;
    typename TBase::CRangeAccumulator range;
    std::array<double, 2> v{};
    // No bar before nAvg - 1 has an average, and the walk of line 1's values starts no earlier.
    for (int i = std::max(nStart, nAvg - 1); nAvg >= 1 && i <= nEnd; ++i) {
        if (this->template CachedLinesAt<2>(i, v.data())) {
            // The cached bar's line 1 joins the values met, so that the walk need not restart.
            if (m_lineMet.Continues(i, nAvg)) {
                m_lineMet.nBar = i;
                m_lineMet.Push(v[0]);
            }
            range.template Add<2>(v.data());
        } else if (AveragedAt(i, nAvg, lineAt, v) && this->template StoreComputed<2>(i, v.data())) {
            range.template Add<2>(v.data());
        }
    }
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
    bool LineAt(int nIndex, double& dValue);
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
    bool LineAt(int nIndex, double& dValue);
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
    bool LineAt(int nIndex, double& dValue);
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
    bool LineAt(int nIndex, double& dValue);
};

// Commodity channel index of the typical price (2·C + H + L)/4: (TP - mean)/(factor · mean
// deviation) over N bars.
class CCCI final : public CMomentumWalk<CTechnique> {
public:
    explicit CCCI(CKData* pKData = nullptr);
    void LoadDefaultParams() override;
    BOOL CheckParams() override;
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
    bool LineAt(int nIndex, double& dValue);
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
    bool LineAt(int nIndex, double& dValue);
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
    bool LineAt(int nIndex, double& dValue);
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
    bool LineAt(int nIndex, double& dValue);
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
    bool LineAt(int nIndex, double& dValue);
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
    bool LineAt(int nIndex, double& dValue);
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
    bool LineAt(int nIndex, double& dValue);
};
