// Indicators of the volume together with the price movement over a window of bars: CVR (id 17
// "VR"), CVROC (id 18 "VROC"), CMFI (id 21 "MFI"), CWVAD (id 23 "WVAD"), CEMV (id 24 "EMV"),
// CVRSI (id 25 "VRSI"), CNVRSI (id 26 "NVRSI"), CAD (id 27 "A/D"), CCI (id 28 "CI", the
// accumulation index, not the commodity channel index CCCI) and CMASS (id 29 "MASS"). Volumes
// and amounts are taken in the units the bars carry. The windowed classes keep their window sums
// along an upward walk (volumeflow::CTermWindow, also used by MOBV), so that each bar takes one
// step; a computation at any other bar sums its window directly.
//
// Sections of this file: the window sums; VR; VROC; MFI; WVAD; EMV; VRSI; NVRSI; A/D; CI; MASS.
#pragma once

#include "indicators/AveragedLineTechnique.h"
#include "indicators/PeriodSignalTechnique.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

namespace volumeflow {

// The sums of the last n tuples of K terms pushed. A tuple with a term that is not finite is
// counted instead of added: while one is held, the sums are those of the held tuples in push
// order (infinite or not a number, as a direct sum gives). Every few hundred pushes the held
// tuples are summed afresh, so that rounding cannot build up along a long walk.
template <std::size_t K>
class CTermSums {
public:
    using Terms = std::array<double, K>;

    // Empty, holding up to n tuples.
    void Start(int n)
    {
        m_aRing.assign(static_cast<std::size_t>(n), Terms{});
        m_nNext = 0;
        m_nCount = 0;
        m_nSteps = 0;
        m_nBad = 0;
        m_adSum = {};
    }
    // The tuple in; when n are held, the oldest out.
    void Push(const Terms& t)
    {
        Terms& slot = m_aRing[m_nNext];
        if (m_nCount == m_aRing.size())
            Add(slot, -1.0);
        else
            ++m_nCount;
        slot = t;
        Add(slot, 1.0);
        m_nNext = m_nNext + 1 == m_aRing.size() ? 0 : m_nNext + 1;
        if (++m_nSteps >= kPushesBeforeResum)
            Resum();
    }
    int Count() const { return static_cast<int>(m_nCount); }
    // The sums of the held tuples: the running ones, or those in push order while a tuple that
    // is not finite is held.
    Terms Sums() const { return m_nBad == 0 ? m_adSum : DirectSums(); }
    // The sums of the held tuples added up oldest first, as a direct sum does.
    Terms DirectSums() const
    {
        Terms s{};
        ForEachHeld([&](const Terms& t) {
            for (std::size_t k = 0; k < K; ++k)
                s[k] += t[k];
        });
        return s;
    }

private:
    static constexpr int kPushesBeforeResum = 512;

    template <typename F>
    void ForEachHeld(F&& f) const
    {
        const std::size_t n = m_aRing.size();
        std::size_t r = m_nCount == n ? m_nNext : 0;
        for (std::size_t j = 0; j < m_nCount; ++j, r = r + 1 == n ? 0 : r + 1)
            f(m_aRing[r]);
    }
    void Add(const Terms& t, double dSign)
    {
        for (double d : t) {
            if (!std::isfinite(d)) {
                m_nBad += dSign > 0.0 ? 1 : -1;
                return;
            }
        }
        for (std::size_t k = 0; k < K; ++k)
            m_adSum[k] += dSign * t[k];
    }
    void Resum()
    {
        m_adSum = {};
        m_nBad = 0;
        m_nSteps = 0;
        ForEachHeld([&](const Terms& t) { Add(t, 1.0); });
    }

    std::vector<Terms> m_aRing; // the held tuples; the next push goes to m_nNext
    std::size_t m_nNext = 0;
    std::size_t m_nCount = 0;
    int m_nSteps = 0;
    int m_nBad = 0;
    Terms m_adSum{}; // the running sums of the finite tuples
};

// The sums of K per-bar terms over the n bars ending at a bar, kept along an upward walk. Asked
// for the bar after the one it holds, with the same n, the window takes in the terms of the new
// bar and lets those of the oldest leave (from its ring, so they are not computed again); asked
// for anything else it answers the plain sums of its n bars, oldest first, as a direct
// computation does, and starts its running sums there.
template <std::size_t K>
class CTermWindow {
public:
    using Terms = std::array<double, K>;

    void Reset()
    {
        m_nLast = -1;
        m_nWindow = 0;
    }

    // terms(b) gives the K terms of bar b.
    template <typename F>
    const Terms& At(int nLast, int n, F&& terms)
    {
        if (nLast == m_nLast + 1 && n == m_nWindow) {
            m_sums.Push(terms(nLast));
            m_adAnswer = m_sums.Sums();
        } else if (nLast != m_nLast || n != m_nWindow) {
            m_sums.Start(n);
            for (int b = nLast - n + 1; b <= nLast; ++b)
                m_sums.Push(terms(b));
            m_adAnswer = m_sums.DirectSums();
            m_nWindow = n;
        }
        m_nLast = nLast;
        return m_adAnswer;
    }

private:
    int m_nLast = -1;
    int m_nWindow = 0;
    CTermSums<K> m_sums;
    Terms m_adAnswer{}; // the sums answered for m_nLast
};

} // namespace volumeflow

// Volume ratio: 100·(U + T/2)/(D + T/2) over N bars, with U and D the volume of the rising and the
// falling bars and T the volume of all of them.
// Default period: 12.
class CVR : public CPeriodSignalTechnique {
public:
    explicit CVR(CKData* pKData = nullptr);
    void ReleaseCache() override;
    // Rising below the 30.9 % level of its 120-bar range: buy; falling above the 68.2 % level: sell.
    int SignalAt(int nIndex, int* pnReason) override;
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    BOOL ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast) override;

private:
    volumeflow::CTermWindow<3> m_window; // rising, falling and all volume
};

// Volume rate of change: 100·(V - V(N bars back))/V(N bars back); line 2 its average.
// Defaults: period 10, average period 10.
class CVROC : public CAveragedLineTechnique {
public:
    explicit CVROC(CKData* pKData = nullptr);
    // Divergences of both lines against the price, once 120 bars past the periods.
    int SignalAt(int nIndex, int* pnReason) override;
    BOOL ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast) override;
};

// Money flow index of the typical price (H + L + C)/3 over N bars.
// Default period: 10.
class CMFI : public CPeriodSignalTechnique {
public:
    explicit CMFI(CKData* pKData = nullptr);
    void ReleaseCache() override;
    // At most 20: buy; at least 80: sell.
    int SignalAt(int nIndex, int* pnReason) override;
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override; // 0 to 100
    BOOL ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast) override;

private:
    volumeflow::CTermWindow<2> m_window; // positive and negative money flow
};

// Williams variable accumulation distribution: sum of (C - O)·V/(H - L) over the N bars with a range.
// Default period: 24.
class CWVAD : public CPeriodSignalTechnique {
public:
    explicit CWVAD(CKData* pKData = nullptr);
    void ReleaseCache() override;
    // Below the 30 % level of its 120-bar range: buy; above the 70 % level: sell.
    int SignalAt(int nIndex, int* pnReason) override;
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    BOOL ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast) override;

private:
    volumeflow::CTermWindow<1> m_window; // the accumulation terms
};

// Ease of movement: mean over N bars of (mid - previous mid)·(H - L)/V; no value when a bar of the
// window has no volume.
// Defaults: period 14, average period 9.
class CEMV : public CAveragedLineTechnique {
public:
    explicit CEMV(CKData* pKData = nullptr);
    void ReleaseCache() override;
    int SignalAt(int nIndex, int* pnReason) override;
    BOOL ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast) override;

private:
    volumeflow::CTermWindow<2> m_window; // the movement terms, the bars without volume
};

// Volume relative strength: 100 - 100/(avgU/avgD + 1) with avgU (avgD) the mean volume of the
// bars of N whose price rose or held (fell); 100 when nothing fell.
class CVRSI : public CTechnique {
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
    volumeflow::CTermWindow<4> m_window; // volume and count of the rises, of the falls
};

// Share in percent of the volume traded on bars whose volume rose, over N bars; 50 without trading.
class CNVRSI : public CVRSI {
public:
    explicit CNVRSI(CKData* pKData = nullptr);
    void ReleaseCache() override;
    BOOL ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast) override;

private:
    volumeflow::CTermWindow<2> m_volumeWindow; // all volume, the volume on rising volume
};

// Accumulation/distribution over N bars: sum of ((C - L) - (H - C))·V/(H - L) over the bars with
// a range above 0.0001.
class CAD : public CTechnique {
public:
    explicit CAD(CKData* pKData = nullptr);
    void ReleaseCache() override;
    void LoadDefaultParams() override;
    BOOL CheckParams() override;
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    BOOL ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast) override;

    int m_nPeriod; // 8

private:
    volumeflow::CTermWindow<1> m_window; // the accumulation terms
};

// Accumulation index of the bar itself: (C - O)/(H - L)·V; no value without a range.
class CCI : public CTechnique {
public:
    explicit CCI(CKData* pKData = nullptr);
    BOOL CheckParams() override;
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    BOOL ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast) override;
};

// Mass index: AHL = mean of H - L over N1 bars, BHL = mean of AHL over N1 bars, MASS = sum of
// AHL/BHL over N2 bars (first at bar 2·N1 + N2 - 3); line 2 its mean over N3 bars. No signal.
class CMASS : public CTechnique {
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
        int nLastBadRange = -1; // the last bar passed whose range is not finite
        int nLastBadRatio = -1; // the last bar passed whose BHL is near 0
        volumeflow::CTermSums<1> ranges, means, ratios;
    };
    // MASS at bar nIndex (first-bar rule met): one step of the walk from nIndex - 1, else the
    // direct computation, and the walk started at nIndex.
    BOOL WalkMass(int nIndex, double& dMass);
    void StepMass(int nBar);
    BOOL DirectMass(int nIndex, double& dMass) const;

    MassWalk m_walk;
};
