// Running volume lines carried from the first bar of the series on: CNVI (id 15 "NVI"), CPVI
// (id 16 "PVI"), COBV (id 19 "OBV") and CMOBV (id 20 "MOBV", built on OBV). A cold computation
// walks from bar 0 and caches every bar it passes; callers walking upward take one step per bar
// with bUseLast.
#pragma once

#include "indicators/PeriodSignalTechnique.h"

// Negative volume index: from 100, multiplied by P/Pp on every bar whose volume fell (both
// prices above 0.0001); line 2 its exponential average of period N.
// Default period: 25.
class CNVI final : public CPeriodSignalTechnique {
public:
    explicit CNVI(CKData* pKData = nullptr);
    // The line crossing its average: up gives a buy, down a sell.
    int SignalAt(int nIndex, int* pnReason) override;
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    BOOL ComputeLines2(double* p1, double* p2, int nIndex, BOOL bUseLast) override;
};

// Positive volume index: NVI's computation on the bars whose volume rose.
// Default period: 25.
class CPVI final : public CPeriodSignalTechnique {
public:
    explicit CPVI(CKData* pKData = nullptr);
    int SignalAt(int nIndex, int* pnReason) override;
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    BOOL ComputeLines2(double* p1, double* p2, int nIndex, BOOL bUseLast) override;
};

// On-balance volume: V(0) at bar 0, then plus the volume of a bar whose price rose, minus that of
// a bar whose price fell.
class COBV : public CTechnique {
public:
    explicit COBV(CKData* pKData = nullptr);
    void LoadDefaultParams() override;
    BOOL CheckParams() override;
    // Divergences of the line against the price.
    int SignalAt(int nIndex, int* pnReason) override;
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    BOOL ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast) override;

    int m_nBuyIntensity;  // 10
    int m_nSellIntensity; // -10

protected:
    // One step of the line at bar i > 0 from its value at i - 1; FALSE for a bar whose volume or
    // whose price or previous price is not a number (the line keeps its value).
    BOOL StepObv(int i, double& dObv) const;
};

// OBV with its means over the short and the long period; it shares the OBV line (line 1) with
// COBV's computation.
class CMOBV final : public COBV {
public:
    explicit CMOBV(CKData* pKData = nullptr);
    void ReleaseCache() override;
    void LoadDefaultParams() override;
    BOOL CheckParams() override;
    // In the lower half of the 120-bar price range, OBV crossing above its short mean or the
    // short mean crossing above the long one: buy; in the upper half, the crosses below: sell.
    int SignalAt(int nIndex, int* pnReason) override;
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    // Lines: OBV, its short mean, its long mean.
    BOOL ComputeLines3(double* p1, double* p2, double* p3, int nIndex, BOOL bUseLast) override;

    int m_nShortPeriod;         // 12
    int m_nLongPeriod;          // 26
    int m_nCrossBuyIntensity;   // 10
    int m_nCrossSellIntensity;  // -10

private:
    // OBV summed over the short and over the long period along an upward walk.
    tech::CTermWindow<1> m_shortWindow;
    tech::CTermWindow<1> m_longWindow;
};
