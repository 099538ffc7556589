// Oscillators that compare the price with its own past or with its averages: CBIAS (id 33
// "BIAS"), C36BIAS (id 44 "3-6BIAS"), CMTM (id 34 "MTM"), CROC (id 36 "ROC"), CCCI (id 37 "CCI"),
// CCV (id 38 "CV"), COSC (id 41 "OSC"), CUOS (id 42 "UOS"), CMAOSC (id 43 "MAOSC"), CDPO (id 45
// "DPO") and CKST (id 46 "KST").
//
// The line-plus-average classes (all but BIAS, 3-6BIAS and CV) compute line 1 in ComputeLines1
// and answer line 1 with its mean over m_nAvgPeriod computable bars from ComputeLines2.
//
// Sections of this file: BIAS; 3-6BIAS; MTM; ROC; CCI; CV; OSC; UOS; MAOSC; DPO; KST.
#pragma once

#include "indicators/AveragedLineTechnique.h"
#include "indicators/PeriodSignalTechnique.h"
#include "indicators/PeriodListTechnique.h"

// 100·(P - MA)/MA with MA the mean of N prices; 0 when MA is at most 0.0001.
// Default period: 10.
class CBIAS : public CPeriodSignalTechnique {
public:
    explicit CBIAS(CKData* pKData = nullptr);
    // Below -10: buy (low zone); above 5: sell (high zone).
    int SignalAt(int nIndex, int* pnReason) override;
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    BOOL ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast) override;
};

// Mean of the last 3 prices minus the mean of the last 6, from bar 5.
class C36BIAS : public CTechnique {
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
};

// Momentum as a ratio in percent: 100·P/P(N bars back), 100 when unchanged.
// Defaults: period 10, average period 10.
class CMTM : public CAveragedLineTechnique {
public:
    explicit CMTM(CKData* pKData = nullptr);
    // Both lines below the 30 % level of their 120-bar range while line 1 crosses above line 2:
    // buy; both above the 60 % level while crossing below: sell.
    int SignalAt(int nIndex, int* pnReason) override;
    BOOL ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast) override;
};

// Rate of change: 100·(P - P(N bars back))/P(N bars back).
// Defaults: period 10, average period 10.
class CROC : public CAveragedLineTechnique {
public:
    explicit CROC(CKData* pKData = nullptr);
    // MTM's rule with the levels 30.9 % and 60 %.
    int SignalAt(int nIndex, int* pnReason) override;
    BOOL ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast) override;
};

// Commodity channel index of the typical price (2·C + H + L)/4: (TP - mean)/(factor · mean
// deviation) over N bars.
class CCCI : public CTechnique {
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
};

// Volatility change in percent: the mean range H - L of the last N bars against the same mean
// M - 1 bars earlier.
class CCV : public CTechnique {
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
};

// The price as a ratio to its N-bar mean (1 at the mean).
// Defaults: period 10, average period 6.
class COSC : public CAveragedLineTechnique {
public:
    explicit COSC(CKData* pKData = nullptr);
    int SignalAt(int nIndex, int* pnReason) override;
    BOOL ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast) override;
};

// The mean of three OSC ratios of different periods.
class CUOS : public CTechnique {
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
};

// Mean of the last S prices minus the mean of the last L.
class CMAOSC : public CTechnique {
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
};

// Detrended price: P minus the mean of the 2N prices ending N - 1 bars back, from bar 3N - 2.
// Defaults: period 10, average period 6.
class CDPO : public CAveragedLineTechnique {
public:
    explicit CDPO(CKData* pKData = nullptr);
    int SignalAt(int nIndex, int* pnReason) override;
    BOOL ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast) override;
};

// Know-sure-thing: the ROCs of the periods of the list weighted 1, 2, .. k in list order.
class CKST : public CPeriodListTechnique {
public:
    explicit CKST(CKData* pKData = nullptr);
    int SignalAt(int nIndex, int* pnReason) override;
    BOOL ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast) override;
};
