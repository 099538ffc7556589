// Indicators of the volume together with the price movement over a window of bars: CVR (id 17
// "VR"), CVROC (id 18 "VROC"), CMFI (id 21 "MFI"), CWVAD (id 23 "WVAD"), CEMV (id 24 "EMV"),
// CVRSI (id 25 "VRSI"), CNVRSI (id 26 "NVRSI"), CAD (id 27 "A/D"), CCI (id 28 "CI", the
// accumulation index, not the commodity channel index CCCI) and CMASS (id 29 "MASS"). Volumes
// and amounts are taken in the units the bars carry. The windowed classes keep their window sums
// along an upward walk (tech::CTermWindow), so that each bar takes one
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

// Volume ratio: 100·(U + T/2)/(D + T/2) over N bars, with U and D the volume of the rising and the
// falling bars and T the volume of all of them.
// Default period: 12.
class CVR final : public CPeriodSignalTechnique {
public:
    explicit CVR(CKData* pKData = nullptr);
    void ReleaseCache() override;
    // Rising below the 30.9 % level of its 120-bar range: buy; falling above the 68.2 % level: sell.
    int SignalAt(int nIndex, int* pnReason) override;
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    BOOL ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast) override;

private:
    tech::CTermWindow<3> m_window; // rising, falling and all volume
};

// Volume rate of change: 100·(V - V(N bars back))/V(N bars back); line 2 its average.
// Defaults: period 10, average period 10.
class CVROC final : public CAveragedLineTechnique {
public:
    explicit CVROC(CKData* pKData = nullptr);
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    // Divergences of both lines against the price, once 120 bars past the periods.
    int SignalAt(int nIndex, int* pnReason) override;
    BOOL ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast) override;
};

// Money flow index of the typical price (H + L + C)/3 over N bars.
// Default period: 10.
class CMFI final : public CPeriodSignalTechnique {
public:
    explicit CMFI(CKData* pKData = nullptr);
    void ReleaseCache() override;
    // At most 20: buy; at least 80: sell.
    int SignalAt(int nIndex, int* pnReason) override;
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override; // 0 to 100
    BOOL ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast) override;

private:
    tech::CTermWindow<2> m_window; // positive and negative money flow
};

// Williams variable accumulation distribution: sum of (C - O)·V/(H - L) over the N bars with a range.
// Default period: 24.
class CWVAD final : public CPeriodSignalTechnique {
public:
    explicit CWVAD(CKData* pKData = nullptr);
    void ReleaseCache() override;
    // Below the 30 % level of its 120-bar range: buy; above the 70 % level: sell.
    int SignalAt(int nIndex, int* pnReason) override;
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    BOOL ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast) override;

private:
    tech::CTermWindow<1> m_window; // the accumulation terms
};

// Ease of movement: mean over N bars of (mid - previous mid)·(H - L)/V; no value when a bar of the
// window has no volume.
// Defaults: period 14, average period 9.
class CEMV final : public CAveragedLineTechnique {
public:
    explicit CEMV(CKData* pKData = nullptr);
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    void ReleaseCache() override;
    int SignalAt(int nIndex, int* pnReason) override;
    BOOL ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast) override;

private:
    tech::CTermWindow<2> m_window; // the movement terms, the bars without volume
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
    tech::CTermWindow<4> m_window; // volume and count of the rises, of the falls
};

// Share in percent of the volume traded on bars whose volume rose, over N bars; 50 without trading.
class CNVRSI : public CVRSI {
public:
    explicit CNVRSI(CKData* pKData = nullptr);
    void ReleaseCache() override;
    BOOL ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast) override;

private:
    tech::CTermWindow<2> m_volumeWindow; // all volume, the volume on rising volume
};

// Accumulation/distribution over N bars: sum of ((C - L) - (H - C))·V/(H - L) over the bars with
// a range above 0.0001.
class CAD final : public CTechnique {
public:
    explicit CAD(CKData* pKData = nullptr);
    void ReleaseCache() override;
    void LoadDefaultParams() override;
    BOOL CheckParams() override;
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    BOOL ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast) override;

    int m_nPeriod; // 8

private:
    tech::CTermWindow<1> m_window; // the accumulation terms
};

// Accumulation index of the bar itself: (C - O)/(H - L)·V; no value without a range.
class CCI final : public CTechnique {
public:
    explicit CCI(CKData* pKData = nullptr);
    BOOL CheckParams() override;
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    BOOL ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast) override;
};

// Mass index: AHL = mean of H - L over N1 bars, BHL = mean of AHL over N1 bars, MASS = sum of
// AHL/BHL over N2 bars (first at bar 2·N1 + N2 - 3); line 2 its mean over N3 bars. No signal.
class CMASS final : public CTechnique {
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
        tech::CTermSums<1> ranges, means, ratios;
    };
    // MASS at bar nIndex (first-bar rule met): one step of the walk from nIndex - 1, else the
    // direct computation, and the walk started at nIndex.
    BOOL WalkMass(int nIndex, double& dMass);
    void StepMass(int nBar);
    BOOL DirectMass(int nIndex, double& dMass) const;

    MassWalk m_walk;
};
