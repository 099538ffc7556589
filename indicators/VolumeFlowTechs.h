// Indicators of the volume together with the price movement over a window of bars: CVR (id 17
// "VR"), CVROC (id 18 "VROC"), CMFI (id 21 "MFI"), CWVAD (id 23 "WVAD"), CEMV (id 24 "EMV"),
// CVRSI (id 25 "VRSI"), CNVRSI (id 26 "NVRSI"), CAD (id 27 "A/D"), CCI (id 28 "CI", the
// accumulation index, not the commodity channel index CCCI) and CMASS (id 29 "MASS"). Volumes
// and amounts are taken in the units the bars carry. The windowed classes keep their window sums
// along an upward walk (tech::CWindowSumsWithRing), so that each bar takes one step; a computation at
// any other bar sums its window directly. The classes whose scale is their own range fill a whole
// range in one loop (volflow::CRangeFill), with the parameters checked once.
//
// Sections of this file: the recent sum and the range fill; VR; VROC; MFI; WVAD; EMV; VRSI;
// NVRSI; A/D; CI; MASS.
#pragma once

#include "indicators/AveragedLineTechnique.h"
#include "indicators/PeriodSignalTechnique.h"
#include "indicators/RunningWindow.h"
#include "indicators/TechMath.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace volflow {

// The sum of the last n values pushed, for a walk whose values are all finite: a ring of a power of
// two at least n long, the new value in and the one n pushes back out. Every few hundred pushes the
// held values are summed afresh, so that rounding cannot build up along a long walk. The ring is
// the caller's vector, so that the sum itself is a few scalars a fill's loop keeps in registers.
class CRecentSum {
public:
    // Empty, summing up to n values held in adRing, which must outlive the pushes.
    void Start(int n, std::vector<double>& adRing)
    {
        adRing.assign(std::bit_ceil(static_cast<std::size_t>(n)), 0.0);
        m_pdRing = adRing.data();
        m_nMask = adRing.size() - 1;
        m_nWindow = static_cast<std::size_t>(n);
        m_nCount = m_nNext = 0;
        m_nSteps = m_nNonZero = 0;
        m_dSum = 0.0;
    }
    void Push(double d)
    {
        if (m_nCount == m_nWindow) {
            tech::StepRecentSum(m_dSum, m_nNonZero, d, m_pdRing[(m_nNext - m_nWindow) & m_nMask]);
        } else {
            tech::StepRecentSum(m_dSum, m_nNonZero, d, 0.0);
            ++m_nCount;
        }
        m_pdRing[m_nNext & m_nMask] = d;
        ++m_nNext;
        if (++m_nSteps >= kPushesBeforeResum) [[unlikely]]
            Resum();
    }
    int Count() const { return static_cast<int>(m_nCount); }
    double Sum() const { return m_dSum; }

private:
    static constexpr int kPushesBeforeResum = 512;

    // The held values added up oldest first.
    void Resum()
    {
        m_dSum = 0.0;
        for (std::size_t j = m_nNext - m_nCount; j != m_nNext; ++j)
            m_dSum += m_pdRing[j & m_nMask];
        m_nSteps = 0;
    }

    double* m_pdRing = nullptr; // by push number
    std::size_t m_nMask = 0;
    std::size_t m_nWindow = 0;
    std::size_t m_nCount = 0;
    std::size_t m_nNext = 0; // the number of the next push
    int m_nSteps = 0;
    int m_nNonZero = 0; // values held that are not 0
    double m_dSum = 0.0;
};

// A class's GetValueRange over all its lines in one loop instead of one line computation per bar:
// the parameters are checked once, and the class's own step computes each bar that is not cached
// yet, as its line computation would. It gives what the range walk over that computation gives.
template <class TBase>
class CRangeFill : public TBase {
protected:
    using TBase::TBase;

    // The line computation of a one-line class around value(i, d), its line at bar i (FALSE for
    // a bar without value).
    template <typename F>
    BOOL ComputeLine(double* pdValue, int nIndex, F&& value)
    {
        return this->PrepareCompute(nIndex) &&
               this->template ComputeCached<1>(nIndex, {pdValue},
                                               [&](std::array<double, 1>& v) { return value(nIndex, v[0]); });
    }
    // N lines: value(i, v) computes the N values of bar i (FALSE for a bar without value).
    template <int N, typename F>
    BOOL FillRange(int nStart, int nEnd, double* pdMin, double* pdMax, F&& value);
    // One line that is a function of window sums: window() gives, once the parameters are
    // checked, the window's length and the first bar with a value; value(sums, d) gives the line
    // from the sums of the window ending at a bar, as the class's line computation does.
    template <std::size_t K, typename W, typename F, typename V>
    BOOL FillWindowed(int nStart, int nEnd, double* pdMin, double* pdMax, tech::CWindowSumsWithRing<K>& sums,
                      W&& window, F&& terms, V&& value)
    {
        if (!this->ClipRange(nStart, nEnd))
            return FALSE;
        typename TBase::CRangeAccumulator range;
        if (BeginFill(nStart, nEnd)) {
            const auto [n, nFirst] = window();
            auto met = range; // a local the walk keeps in registers: range's address goes to Finish
            sums.Walk(nStart > nFirst ? nStart : nFirst, nEnd, n, terms, [&](int i, const std::array<double, K>& s) {
                double d = 0.0;
                if (this->template CachedLinesAt<1>(i, &d) || (value(s, d) && this->template StoreComputed<1>(i, &d)))
                    met.template Add<1>(&d);
            });
            range = met;
        }
        return range.Finish(pdMin, pdMax);
    }
    // The line computation of a one-line class that is a function of window sums, as in
    // FillWindowed, with the parameters checked and nIndex at or past nFirst, the first bar with
    // a value. A class whose range is fixed is filled by the chart's first upward walk, one call
    // per bar: at a bar not cached yet whose bar before is (bUseLast), the bars from nIndex on are
    // filled in one loop, a block at a time, so that the calls that follow read the cache.
    template <std::size_t K, typename F, typename V>
    BOOL ComputeWindowed(double* pdValue, int nIndex, BOOL bUseLast, tech::CWindowSumsWithRing<K>& sums, int n,
                         int nFirst, F&& terms, V&& value)
    {
        return this->template ComputeCached<1>(nIndex, {pdValue}, [&](std::array<double, 1>& v) {
            if (bUseLast && nIndex > nFirst && this->template CachedLinesAt<1>(nIndex - 1, v.data())) {
                const int nLast = this->BarCount() - 1;
                sums.Walk(nIndex, nLast - nIndex < kAheadBars ? nLast : nIndex + kAheadBars - 1, n, terms,
                          [&](int i, const std::array<double, K>& s) {
                              double d = 0.0;
                              if (!this->template CachedLinesAt<1>(i, &d) && value(s, d))
                                  this->template StoreComputed<1>(i, &d);
                          });
                if (this->template CachedLinesAt<1>(nIndex, v.data()))
                    return true;
            }
            return value(sums.At(nIndex, n, terms), v[0]);
        });
    }
    // Line 1 and its mean over the last nAvgPeriod bars at which line 1 computes, as
    // ComputeWithAverage gives them: line(i, d) computes line 1 at bar i. nAvgPeriod is read once
    // the parameters are checked. walk(nFrom, nTo, each), when given, computes line 1 along bars
    // nFrom..nTo as line does bar by bar, calling each(i, bValue, dValue) upward for every bar
    // that may have a value.
    template <typename F, typename W>
    BOOL FillWithAverage(int nStart, int nEnd, double* pdMin, double* pdMax, const int& nAvgPeriod, F&& line,
                         W&& walk);
    template <typename F>
    BOOL FillWithAverage(int nStart, int nEnd, double* pdMin, double* pdMax, const int& nAvgPeriod, F&& line)
    {
        return FillWithAverage(nStart, nEnd, pdMin, pdMax, nAvgPeriod, line, [&](int nFrom, int nTo, auto&& each) {
            for (int i = nFrom; i <= nTo; ++i) {
                double d = 0.0;
                const bool bValue = line(i, d);
                each(i, bValue, d);
            }
        });
    }

private:
    static constexpr int kAheadBars = 256; // the block a walk's call fills ahead

    // The parameters checked, as every line computation checks them, when the clipped range
    // holds a bar: FALSE when it holds none.
    bool BeginFill(int nStart, int nEnd)
    {
        if (nStart > nEnd)
            return false;
        this->LoadDefaultsIfInvalid();
        return true;
    }
    // Line 1 at bar i, cached or computed and stored.
    template <typename F>
    bool LineOneAt(int i, double& d, F&& line)
    {
        return this->template CachedLinesAt<1>(i, &d) || (line(i, d) && this->template StoreComputed<1>(i, &d));
    }
};

template <class TBase>
template <int N, typename F>
BOOL CRangeFill<TBase>::FillRange(int nStart, int nEnd, double* pdMin, double* pdMax, F&& value)
{
    if (!this->ClipRange(nStart, nEnd))
        return FALSE;
    typename TBase::CRangeAccumulator range;
    if (BeginFill(nStart, nEnd))
        this->template FillLines<N>(nStart, nEnd, range,
                                    [&](int i, std::array<double, N>& v, bool) { return value(i, v); });
    return range.Finish(pdMin, pdMax);
}

template <class TBase>
template <typename F, typename W>
BOOL CRangeFill<TBase>::FillWithAverage(int nStart, int nEnd, double* pdMin, double* pdMax, const int& nAvgPeriod,
                                        F&& line, W&& walk)
{
    if (!this->ClipRange(nStart, nEnd))
        return FALSE;
    typename TBase::CRangeAccumulator range;
    if (BeginFill(nStart, nEnd)) {
        const int M = nAvgPeriod;
        const double dPerBar = 1.0 / M; // a product per bar instead of a division
        // The values of line 1 at the bars before nStart that the first averages take in.
        std::vector<double> adMet; // newest first
        for (int j = nStart - 1; j >= 0 && static_cast<int>(adMet.size()) + 1 < M; --j) {
            double d = 0.0;
            if (LineOneAt(j, d, line))
                adMet.push_back(d);
        }
        std::vector<double> adAverageRing;
        CRecentSum average;
        average.Start(M, adAverageRing);
        for (auto it = adMet.rbegin(); it != adMet.rend(); ++it)
            average.Push(*it);
        auto met = range; // a local the walk keeps in registers: range's address goes to Finish
        walk(nStart, nEnd, [&](int i, bool bValue, double dValue) {
            std::array<double, 2> v{};
            if (this->template CachedLinesAt<2>(i, v.data())) {
                average.Push(v[0]);
                met.template Add<2>(v.data());
                return;
            }
            // Line 1 is stored with the average, or alone where the average has none.
            bool bStored = this->template CachedLinesAt<1>(i, &v[0]);
            if (!bStored) {
                if (!bValue)
                    return;
                if (!std::isfinite(dValue)) {
                    this->template StoreComputed<1>(i, &dValue); // refused: a bar without value
                    return;
                }
                v[0] = dValue;
            }
            average.Push(v[0]);
            v[1] = average.Sum() * dPerBar;
            if (average.Count() == M && this->template StoreComputed<2>(i, v.data()))
                met.template Add<2>(v.data());
            else if (!bStored)
                this->template StoreComputed<1>(i, v.data());
        });
        range = met;
    }
    return range.Finish(pdMin, pdMax);
}

} // namespace volflow

// Volume ratio: 100·(U + T/2)/(D + T/2) over N bars, with U and D the volume of the rising and the
// falling bars and T the volume of all of them.
// Default period: 12.
class CVR final : public volflow::CRangeFill<CPeriodSignalTechnique> {
public:
    explicit CVR(CKData* pKData = nullptr);
    void ReleaseCache() override;
    // Rising below the 30.9 % level of its 120-bar range: buy; falling above the 68.2 % level: sell.
    int SignalAt(int nIndex, int* pnReason) override;
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    BOOL ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast) override;

private:
    // VR at bar nIndex, the parameters checked.
    bool ValueAt(int nIndex, double& dVR);
    // The rising, falling and all volume of bar b (b >= 1).
    static std::array<double, 3> TermsOf(const kdata_t* pBars, int b)
    {
        const double dVolume = pBars[b].m_fVolume, dNow = pBars[b].m_fClose, dBefore = pBars[b - 1].m_fClose;
        return {tech::IfAbove(dNow, dBefore, dVolume, 0.0), tech::IfAbove(dBefore, dNow, dVolume, 0.0), dVolume};
    }
    // VR from the window's sums of those; false where it has no value.
    static bool FromSums(const std::array<double, 3>& adSums, double& dVR);

    // TermsOf of each bar; the bars' address is read once for a whole walk.
    auto Terms() const
    {
        return [pBars = m_pKData->GetData()](int b) { return TermsOf(pBars, b); };
    }

    tech::CWindowSumsWithRing<3> m_window; // rising, falling and all volume
};

// Volume rate of change: 100·(V - V(N bars back))/V(N bars back); line 2 its average.
// Defaults: period 10, average period 10.
class CVROC final : public volflow::CRangeFill<CAveragedLineTechnique> {
public:
    explicit CVROC(CKData* pKData = nullptr);
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    // Divergences of both lines against the price, once 120 bars past the periods.
    int SignalAt(int nIndex, int* pnReason) override;
    BOOL ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast) override;

private:
    // VROC at bar nIndex, the parameters checked.
    bool ValueAt(int nIndex, double& dVROC) const;
};

// Money flow index of the typical price (H + L + C)/3 over N bars.
// Default period: 10.
class CMFI final : public volflow::CRangeFill<CPeriodSignalTechnique> {
public:
    explicit CMFI(CKData* pKData = nullptr);
    void ReleaseCache() override;
    // At most 20: buy; at least 80: sell.
    int SignalAt(int nIndex, int* pnReason) override;
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override; // 0 to 100
    BOOL ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast) override;

private:
    // The positive and the negative money flow of bar b (b >= 1). A third as a product: two
    // typical prices per bar, and no division on the way to the flow.
    static std::array<double, 2> TermsOf(const kdata_t* pBars, int b)
    {
        auto typical = [](const kdata_t& bar) {
            return (double(bar.m_fHigh) + bar.m_fLow + bar.m_fClose) * (1.0 / 3.0);
        };
        const double dNow = typical(pBars[b]), dBefore = typical(pBars[b - 1]);
        const double dFlow = dNow * pBars[b].m_fVolume;
        return {tech::IfAbove(dNow, dBefore, dFlow, 0.0), tech::IfAbove(dBefore, dNow, dFlow, 0.0)};
    }
    // TermsOf of each bar; the bars' address is read once for a whole walk.
    auto Terms() const
    {
        return [pBars = m_pKData->GetData()](int b) { return TermsOf(pBars, b); };
    }
    // MFI from the window's sums of those; false where it has no value.
    static bool FromSums(const std::array<double, 2>& adSums, double& dMFI)
    {
        const auto& [dPositive, dNegative] = adSums;
        if (!(std::fabs(dPositive + dNegative) >= 0.0001))
            return false;
        dMFI = dPositive * 100.0 / (dPositive + dNegative);
        return true;
    }

    tech::CWindowSumsWithRing<2> m_window; // positive and negative money flow
};

// Williams variable accumulation distribution: sum of (C - O)·V/(H - L) over the N bars with a range.
// Default period: 24.
class CWVAD final : public volflow::CRangeFill<CPeriodSignalTechnique> {
public:
    explicit CWVAD(CKData* pKData = nullptr);
    void ReleaseCache() override;
    // Below the 30 % level of its 120-bar range: buy; above the 70 % level: sell.
    int SignalAt(int nIndex, int* pnReason) override;
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    BOOL ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast) override;

private:
    // WVAD at bar nIndex, the parameters checked.
    bool ValueAt(int nIndex, double& dWVAD);
    // The accumulation term of bar b.
    static std::array<double, 1> TermsOf(const kdata_t* pBars, int b)
    {
        const kdata_t& bar = pBars[b];
        return {bar.m_fHigh > bar.m_fLow
                    ? (double(bar.m_fClose) - bar.m_fOpen) * bar.m_fVolume / (double(bar.m_fHigh) - bar.m_fLow)
                    : 0.0};
    }

    // TermsOf of each bar; the bars' address is read once for a whole walk.
    auto Terms() const
    {
        return [pBars = m_pKData->GetData()](int b) { return TermsOf(pBars, b); };
    }

    tech::CWindowSumsWithRing<1> m_window; // the accumulation terms
};

// Ease of movement: mean over N bars of (mid - previous mid)·(H - L)/V; no value when a bar of the
// window has no volume.
// Defaults: period 14, average period 9.
class CEMV final : public volflow::CRangeFill<CAveragedLineTechnique> {
public:
    explicit CEMV(CKData* pKData = nullptr);
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    void ReleaseCache() override;
    int SignalAt(int nIndex, int* pnReason) override;
    BOOL ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast) override;

private:
    // EMV at bar nIndex, the parameters checked.
    bool ValueAt(int nIndex, double& dEMV);
    // The ease of movement of bar b (b >= 1), and 1 for a bar without volume, which has none (a
    // volume at or below 0.0001 counts as none).
    static std::array<double, 2> TermsOf(const kdata_t* pBars, int b)
    {
        const kdata_t& bar = pBars[b];
        const kdata_t& prev = pBars[b - 1];
        if (!(bar.m_fVolume > 0.0001f))
            return {0.0, 1.0};
        const double dMove = (double(bar.m_fHigh) + bar.m_fLow) / 2.0 - (double(prev.m_fHigh) + prev.m_fLow) / 2.0;
        return {dMove * (double(bar.m_fHigh) - bar.m_fLow) / bar.m_fVolume, 0.0};
    }
    // EMV from the window's sums of those and 1/N (kept by a fill: a product per bar, not a
    // division); false where it has no value.
    static bool FromSums(const std::array<double, 2>& adSums, double dPerBar, double& dEMV)
    {
        if (adSums[1] != 0.0)
            return false;
        dEMV = adSums[0] * dPerBar;
        return true;
    }

    // TermsOf of each bar; the bars' address is read once for a whole walk.
    auto Terms() const
    {
        return [pBars = m_pKData->GetData()](int b) { return TermsOf(pBars, b); };
    }

    tech::CWindowSumsWithRing<2> m_window; // the movement terms, the bars without volume
};

// Volume relative strength: 100 - 100/(avgU/avgD + 1) with avgU (avgD) the mean volume of the
// bars of N whose price rose or held (fell); 100 when nothing fell.
class CVRSI : public volflow::CRangeFill<CTechnique> {
public:
    explicit CVRSI(CKData* pKData = nullptr);
    void ReleaseCache() override;
    void LoadDefaultParams() override;
    BOOL CheckParams() override;
    // Divergences (strong intensities), else below 30: buy, above 70: sell.
    int SignalAt(int nIndex, int* pnReason) override;
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override; // 0 to 100
    BOOL ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast) override;

    int m_nPeriod;              // 10
    int m_nStrongBuyIntensity;  // 15
    int m_nStrongSellIntensity; // -15
    int m_nBuyIntensity;        // 10
    int m_nSellIntensity;       // -10

private:
    // Of bar b (b >= 1): the volume and the count of a rise or no change, the volume of a fall.
    static std::array<double, 3> TermsOf(const kdata_t* pBars, int b)
    {
        const double dVolume = pBars[b].m_fVolume, dNow = pBars[b].m_fClose, dBefore = pBars[b - 1].m_fClose;
        return {tech::IfAtLeast(dNow, dBefore, dVolume, 0.0), tech::IfAtLeast(dNow, dBefore, 1.0, 0.0),
                tech::IfAtLeast(dNow, dBefore, 0.0, dVolume)};
    }
    // TermsOf of each bar; the bars' address is read once for a whole walk.
    auto Terms() const
    {
        return [pBars = m_pKData->GetData()](int b) { return TermsOf(pBars, b); };
    }
    // VRSI from the window's sums of those; the falls are the other bars of the window.
    bool FromSums(const std::array<double, 3>& adSums, double& dVRSI) const
    {
        const auto& [dUp, nUp, dDown] = adSums;
        const double nDown = m_nPeriod - nUp;
        const double dAvgDown = nDown > 0 ? dDown / nDown : dDown;
        // 100 - 100/(avgU/avgD + 1) is 100·avgU/(avgU + avgD), that is 100·U·d/(U·d + D·u) with u
        // and d the counts of the rises and the falls: one division instead of three in a row. A
        // window without a rise has U = 0 and avgU = U, so u counts as 1 there.
        const double dUpShare = dUp * nDown, dDownShare = dDown * (nUp > 0 ? nUp : 1.0);
        dVRSI = dAvgDown < 0.0001 ? 100.0 : dUpShare * 100.0 / (dUpShare + dDownShare);
        return true;
    }

    tech::CWindowSumsWithRing<3> m_window; // volume and count of the rises, volume of the falls
};

// Share in percent of the volume traded on bars whose volume rose, over N bars; 50 without trading.
class CNVRSI : public CVRSI {
public:
    explicit CNVRSI(CKData* pKData = nullptr);
    void ReleaseCache() override;
    BOOL ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast) override;

private:
    // All volume of bar b (b >= 1), and its volume when it rose against the bar before.
    static std::array<double, 2> TermsOf(const kdata_t* pBars, int b)
    {
        const double dVolume = pBars[b].m_fVolume;
        return {dVolume, tech::IfAbove(dVolume, pBars[b - 1].m_fVolume, dVolume, 0.0)};
    }
    // TermsOf of each bar; the bars' address is read once for a whole walk.
    auto Terms() const
    {
        return [pBars = m_pKData->GetData()](int b) { return TermsOf(pBars, b); };
    }
    static bool FromSums(const std::array<double, 2>& adSums, double& dNVRSI)
    {
        const auto& [dAll, dRising] = adSums;
        dNVRSI = dAll < 0.0001 ? 50.0 : dRising * 100.0 / dAll;
        return true;
    }

    tech::CWindowSumsWithRing<2> m_volumeWindow; // all volume, the volume on rising volume
};

// Accumulation/distribution over N bars: sum of ((C - L) - (H - C))·V/(H - L) over the bars with
// a range above 0.0001.
class CAD final : public volflow::CRangeFill<CTechnique> {
public:
    explicit CAD(CKData* pKData = nullptr);
    void ReleaseCache() override;
    void LoadDefaultParams() override;
    BOOL CheckParams() override;
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    BOOL ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast) override;

    int m_nPeriod; // 8

private:
    // A/D at bar nIndex, the parameters checked.
    bool ValueAt(int nIndex, double& dAD);
    // The accumulation term of bar b.
    static std::array<double, 1> TermsOf(const kdata_t* pBars, int b)
    {
        const kdata_t& bar = pBars[b];
        const double dRange = double(bar.m_fHigh) - bar.m_fLow;
        if (!(dRange > 0.0001))
            return {0.0};
        return {((double(bar.m_fClose) - bar.m_fLow) - (double(bar.m_fHigh) - bar.m_fClose)) * bar.m_fVolume / dRange};
    }

    // TermsOf of each bar; the bars' address is read once for a whole walk.
    auto Terms() const
    {
        return [pBars = m_pKData->GetData()](int b) { return TermsOf(pBars, b); };
    }

    tech::CWindowSumsWithRing<1> m_window; // the accumulation terms
};

// Accumulation index of the bar itself: (C - O)/(H - L)·V; no value without a range.
class CCI final : public volflow::CRangeFill<CTechnique> {
public:
    explicit CCI(CKData* pKData = nullptr);
    BOOL CheckParams() override;
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    BOOL ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast) override;

private:
    // CI at bar nIndex.
    bool ValueAt(int nIndex, double& dCI) const;
};

// Mass index: AHL = mean of H - L over N1 bars, BHL = mean of AHL over N1 bars, MASS = sum of
// AHL/BHL over N2 bars (first at bar 2·N1 + N2 - 3); line 2 its mean over N3 bars. No signal.
class CMASS final : public volflow::CRangeFill<CTechnique> {
public:
    explicit CMASS(CKData* pKData = nullptr);
    void LoadDefaultParams() override;
    BOOL CheckParams() override;
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    void ReleaseCache() override;
    BOOL ComputeLines2(double* p1, double* p2, int nIndex, BOOL bUseLast) override;
    BOOL ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast) override;

    int m_nPeriod1; // 9
    int m_nPeriod2; // 25
    int m_nPeriod3; // 6

private:
    // The ranges, their means (AHL), the means of those (BHL) and the ratios AHL/BHL of the bars
    // a walk passed, newest last, so that the next bar takes one step. A range that is not finite
    // is kept as 0 and remembered: a MASS whose bars reach back to it has no value, as in a direct
    // computation; so has one whose window holds a bar with BHL near 0.
    struct MassWalk {
        int nLast = -1; // the bar passed last, -1: nothing kept
        int nPeriod1 = 0;
        int nPeriod2 = 0;
        double dPerBar1 = 1.0; // 1/N1: the means are products, not divisions
        int nLastBadRange = -1; // the last bar passed whose range is not finite
        int nLastBadRatio = -1; // the last bar passed whose BHL is near 0
        volflow::CRecentSum ranges, means, ratios;
        std::vector<double> adRanges, adMeans, adRatios; // their rings
    };
    // MASS at bar nIndex, the parameters checked.
    bool ValueAt(int nIndex, double& dMass);
    // MASS at bar nIndex (first-bar rule met): one step of the walk from nIndex - 1, else the
    // direct computation, and the walk started at nIndex.
    BOOL WalkMass(int nIndex, double& dMass);
    // The walk started at nIndex, and MASS there computed directly.
    [[gnu::noinline]] BOOL RestartMass(int nIndex, double& dMass);
    void StepMass(int nBar);
    BOOL DirectMass(int nIndex, double& dMass) const;

    MassWalk m_walk;
};
