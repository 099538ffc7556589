// Indicators of the volume together with the price movement over a window of bars: CVR (id 17
// "VR"), CVROC (id 18 "VROC"), CMFI (id 21 "MFI"), CWVAD (id 23 "WVAD"), CEMV (id 24 "EMV"),
// CVRSI (id 25 "VRSI"), CNVRSI (id 26 "NVRSI"), CAD (id 27 "A/D"), CCI (id 28 "CI", the
// accumulation index, not the commodity channel index CCCI) and CMASS (id 29 "MASS"). Volumes
// and amounts are taken in the units the bars carry.
//
// Sections of this file: VR; VROC; MFI; WVAD; EMV; VRSI; NVRSI; A/D; CI; MASS.
#pragma once

#include "indicators/AveragedLineTechnique.h"
#include "indicators/PeriodSignalTechnique.h"

// Volume ratio: 100·(U + T/2)/(D + T/2) over N bars, with U and D the volume of the rising and the
// falling bars and T the volume of all of them.
// Default period: 12.
class CVR : public CPeriodSignalTechnique {
public:
    explicit CVR(CKData* pKData = nullptr);
    // Rising below the 30.9 % level of its 120-bar range: buy; falling above the 68.2 % level: sell.
    int SignalAt(int nIndex, int* pnReason) override;
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    BOOL ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast) override;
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
    // At most 20: buy; at least 80: sell.
    int SignalAt(int nIndex, int* pnReason) override;
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override; // 0 to 100
    BOOL ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast) override;
};

// Williams variable accumulation distribution: sum of (C - O)·V/(H - L) over the N bars with a range.
// Default period: 24.
class CWVAD : public CPeriodSignalTechnique {
public:
    explicit CWVAD(CKData* pKData = nullptr);
    // Below the 30 % level of its 120-bar range: buy; above the 70 % level: sell.
    int SignalAt(int nIndex, int* pnReason) override;
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    BOOL ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast) override;
};

// Ease of movement: mean over N bars of (mid - previous mid)·(H - L)/V; no value when a bar of the
// window has no volume.
// Defaults: period 14, average period 9.
class CEMV : public CAveragedLineTechnique {
public:
    explicit CEMV(CKData* pKData = nullptr);
    int SignalAt(int nIndex, int* pnReason) override;
    BOOL ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast) override;
};

// Volume relative strength: 100 - 100/(avgU/avgD + 1) with avgU (avgD) the mean volume of the
// bars of N whose price rose or held (fell); 100 when nothing fell.
class CVRSI : public CTechnique {
public:
    explicit CVRSI(CKData* pKData = nullptr);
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
};

// Share in percent of the volume traded on bars whose volume rose, over N bars; 50 without trading.
class CNVRSI : public CVRSI {
public:
    explicit CNVRSI(CKData* pKData = nullptr);
    BOOL ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast) override;
};

// Accumulation/distribution over N bars: sum of ((C - L) - (H - C))·V/(H - L) over the bars with
// a range above 0.0001.
class CAD : public CTechnique {
public:
    explicit CAD(CKData* pKData = nullptr);
    void LoadDefaultParams() override;
    BOOL CheckParams() override;
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    BOOL ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast) override;

    int m_nPeriod; // 8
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
    BOOL ComputeLines2(double* p1, double* p2, int nIndex, BOOL bUseLast) override;
    BOOL ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast) override;

    int m_nPeriod1; // 9
    int m_nPeriod2; // 25
    int m_nPeriod3; // 6
};
