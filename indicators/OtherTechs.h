// The classic indicators of the category "其它类": CREI (id 50 "REI"), CDMKI (id 51 "DMKI"),
// CPCNT (id 52 "PCNT"), CHLC (id 53 "HLC"), CCDP (id 54 "CDP"), CASI (id 55 "ASI"), CATR (id 56
// "ATR"), CCYO (id 57 "CYO"), CDCYO (id 58 "DCYO") and CDPER (id 60 "DPER").
//
// Sections of this file: REI; DMKI; PCNT; HLC; CDP; ASI; ATR; CYO; DCYO; DPER.
#pragma once

#include "indicators/AveragedLineTechnique.h"
#include "indicators/RunningWindow.h"
#include "indicators/PeriodSignalTechnique.h"
#include "indicators/PeriodListTechnique.h"

#include <cstddef>
#include <vector>

// The one-loop fills of whole ranges that the classes below share (OtherTechs.cpp).
struct COtherFill;

// Range expansion index from -1 to 1 over N bars, each bar compared with the bars two, five to
// eight bars back.
// Default period: 8.
class CREI final : public CPeriodSignalTechnique {
public:
    explicit CREI(CKData* pKData = nullptr);
    // Rising through -0.6: buy; falling through 0.6: sell.
    int SignalAt(int nIndex, int* pnReason) override;
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    BOOL ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast) override;
    void ReleaseCache() override;

private:
    friend struct COtherFill;
    friend struct CWindowFill;
    // REI at nIndex (at least N + 7) from the window sums of the moves and of their magnitudes,
    // which step from the bar before along a walk.
    bool ValueAt(int nIndex, tech::CWindowSums<2>& sums, double& dValue);

    // The moves and their magnitudes of the bars of the window along an upward walk, and their sums.
    tech::CWindowSums<2>::Ring m_terms;
    tech::CWindowSums<2> m_sums;
};

// DeMarker: the rises of the highs over the rises of the highs plus the falls of the lows, over
// N bars (0 to 1).
// Default period: 13.
class CDMKI final : public CPeriodSignalTechnique {
public:
    explicit CDMKI(CKData* pKData = nullptr);
    // Below 0.3: buy; above 0.7: sell.
    int SignalAt(int nIndex, int* pnReason) override;
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    BOOL ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast) override;
    void ReleaseCache() override;

private:
    friend struct COtherFill;
    friend struct CWindowFill;
    // DMKI at nIndex (at least N) from the window sums of the rises and the falls.
    bool ValueAt(int nIndex, tech::CWindowSums<2>& sums, double& dValue);

    // The rises and the falls of the bars of the window along an upward walk, and their sums.
    tech::CWindowSums<2>::Ring m_terms;
    tech::CWindowSums<2> m_sums;
};

// The price change from the bar before in percent; line 2 its average.
class CPCNT final : public CTechnique {
public:
    explicit CPCNT(CKData* pKData = nullptr);
    void LoadDefaultParams() override;
    BOOL CheckParams() override;
    int SignalAt(int nIndex, int* pnReason) override;
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    BOOL ComputeLines2(double* p1, double* p2, int nIndex, BOOL bUseLast) override;
    BOOL ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast) override;

    int m_nAvgPeriod;     // 6
    int m_nBuyIntensity;  // 10
    int m_nSellIntensity; // -10

private:
    friend struct COtherFill;
    friend struct CWindowFill;
    // PCNT at nIndex (at least 1).
    bool ValueAt(int nIndex, double& dValue) const;
};

// Mean over N bars of (L + H + 2·C)/4; line 2 its average.
// Defaults: period 12, average period 6.
class CHLC final : public CAveragedLineTechnique {
public:
    explicit CHLC(CKData* pKData = nullptr);
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    // The line crossing its average, once 360 bars past the periods.
    int SignalAt(int nIndex, int* pnReason) override;
    BOOL ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast) override;
    // Line 1 and its average, line 1 computed here directly.
    BOOL ComputeLines2(double* p1, double* p2, int nIndex, BOOL bUseLast) override;
    void ReleaseCache() override;

private:
    friend struct COtherFill;
    friend struct CWindowFill;
    // HLC at nIndex (at least N - 1) from the window sum of the typical prices.
    double ValueAt(int nIndex, tech::CWindowSums<1>& sum);

    // The typical prices of the bars of the window along an upward walk, and their sum.
    tech::CWindowSums<1>::Ring m_prices;
    tech::CWindowSums<1> m_sum;
};

// Contrarian pivots from the bar before: CDP = (Hp + Lp + 2·Cp)/4 and the levels AH, NH, AL, NL.
class CCDP final : public CTechnique {
public:
    explicit CCDP(CKData* pKData = nullptr);
    BOOL CheckParams() override;
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    // Lines: AH, NH, AL, NL.
    BOOL ComputeLines4(double* p1, double* p2, double* p3, double* p4, int nIndex, BOOL bUseLast) override;
};

// Accumulated swing index: the swing indices of the last N bars that qualify, walking back from
// nIndex. A bar qualifies when its moves A, B, D and its body C - O are at least 0.0001.
// Default period: 6.
class CASI final : public CPeriodSignalTechnique {
public:
    explicit CASI(CKData* pKData = nullptr);
    // Divergences of the line against the price, once 120 bars past the period.
    int SignalAt(int nIndex, int* pnReason) override;
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    BOOL ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast) override;
    void ReleaseCache() override;

private:
    friend struct COtherFill;
    // ASI at nIndex (at least N): a step from the bar before along an upward walk, else the walk
    // back over the bars.
    bool ValueAt(int nIndex, tech::CWindowSum& sum, double& dValue);

    // The swing indices of the qualifying bars an upward walk met, numbered from 1 in the order
    // met, and the sum of the newest N of them, a window over their numbers whose newest is the
    // count met. A fill keeps its own copy of the sum in registers.
    tech::CTermRing m_swings;
    tech::CWindowSum m_sum;
};

// Average true range: the mean of max(H - L, |Cp - H|, |Cp - L|) over N bars.
// Default period: 14.
class CATR final : public CPeriodSignalTechnique {
public:
    explicit CATR(CKData* pKData = nullptr);
    // Above the 70 % level of its 120-bar range: buy; below the 30 % level: sell.
    int SignalAt(int nIndex, int* pnReason) override;
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    BOOL ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast) override;
    void ReleaseCache() override;

private:
    friend struct COtherFill;
    friend struct CWindowFill;
    // ATR at nIndex (at least N) from the window sum of the true ranges.
    double ValueAt(int nIndex, tech::CWindowSums<1>& sum);

    // The true ranges of the bars of the window along an upward walk, and their sum.
    tech::CWindowSums<1>::Ring m_ranges;
    tech::CWindowSums<1> m_sum;
};

// The one-loop fill of a line and its average over the bars where the line computes, which CYO,
// DCYO and DPER share (OtherTechs.cpp).
struct CLineAverageFill;

// Cycle oscillator around 100: the ratios 100·P/P(t bars back) of the periods of the list,
// weighted 1, 2, .. k in list order.
class CCYO final : public CPeriodListTechnique {
public:
    explicit CCYO(CKData* pKData = nullptr);
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    int SignalAt(int nIndex, int* pnReason) override;
    BOOL ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast) override;
    // Line 1 and its average, line 1 computed here directly.
    BOOL ComputeLines2(double* p1, double* p2, int nIndex, BOOL bUseLast) override;

private:
    friend struct CLineAverageFill;
};

// CYO smoothed by its mean over the average period; line 2 averages that again.
class CDCYO final : public CPeriodListTechnique {
public:
    explicit CDCYO(CKData* pKData = nullptr);
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    int SignalAt(int nIndex, int* pnReason) override;
    BOOL ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast) override;
    // Line 1 and its average, line 1 computed here directly.
    BOOL ComputeLines2(double* p1, double* p2, int nIndex, BOOL bUseLast) override;
    void ReleaseCache() override;

private:
    friend struct CLineAverageFill;
    // DCYO at nIndex (at least M - 1 past the longest period) from the sum of the CYO values,
    // which steps from the bar before along a walk; inverse(b) gives the reciprocal of the close
    // of bar b (OtherTechs.cpp).
    template <class Inverse>
    double ValueAt(int nIndex, tech::CWindowSum& sum, Inverse&& inverse);

    // The CYO values of the bars an upward walk passed, by bar, and the sum of the newest M.
    tech::CWindowSum::Ring m_cyo;
    tech::CWindowSum m_sum;
};

// Detrended percentage: the share of the last N bars whose detrended price (P minus the mean of
// the 2Q prices before it) lies below that of nIndex, 0 to 100.
class CDPER final : public CTechnique {
public:
    explicit CDPER(CKData* pKData = nullptr);
    void LoadDefaultParams() override;
    BOOL CheckParams() override;
    int SignalAt(int nIndex, int* pnReason) override;
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override; // 0 to 100
    BOOL ComputeLines2(double* p1, double* p2, int nIndex, BOOL bUseLast) override;
    BOOL ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast) override;
    void ReleaseCache() override;

    int m_nPeriod;        // 30
    int m_nAvgPeriod;     // 6
    int m_nMAPeriod;      // 12, half the length of the detrending mean
    int m_nBuyIntensity;  // 10
    int m_nSellIntensity; // -10

private:
    friend struct CLineAverageFill;
    // How many bars ahead a computation along an upward walk fills in one loop.
    static constexpr int kBlock = 128;
    // DPER at nIndex (at least Q + N - 1): a step from the bar before along an upward walk, else
    // the N bars before detrended afresh.
    double ValueAt(int nIndex, tech::CWindowSum& mean);
    // The N bars before nIndex detrended into the ring afresh.
    void Detrend(int nIndex);

    // What an upward walk keeps: the detrended prices of the newest N + 1 bars in a ring, the slot
    // of the oldest, the mean length they were computed with and the newest bar (-1: none).
    std::vector<double> m_adDetrended;
    std::size_t m_nDetrendedNext = 0;
    int m_nDetrendedMean = 0;
    int m_nDetrendedBar = -1;
    tech::CWindowSum m_mean; // of the prices before the newest bar along an upward walk
};
