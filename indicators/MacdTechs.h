// The MACD family and the trend indicators: CMACD (id 12 "MACD"), CVMACD (id 22 "VMACD", MACD on
// volume), CPSY (id 13 "PSY"), CDMA (id 48 "DMA") and CTRIX (id 49 "TRIX").
#pragma once

#include "indicators/PeriodSignalTechnique.h"

#include <array>
#include <utility>
#include <vector>

// Lines: short EMA, long EMA, DIF (their difference) and DEA (the signal-period EMA of DIF).
// A cold computation starts where the older of the two price averages has lost all but a
// thousandth of its weight (89 bars back with the defaults); callers walking upward take one
// step per bar with bUseLast.
class CMACD : public CTechnique {
public:
    explicit CMACD(CKData* pKData = nullptr);
    void ReleaseCache() override;
    void LoadDefaultParams() override;
    BOOL CheckParams() override;
    // Divergences of DIF and DEA (strong intensities), else both lines below (above) the levels
    // 0.309 (0.682) of their range over the last 120 bars.
    int SignalAt(int nIndex, int* pnReason) override;
    // Over DIF, DEA and the histogram 2·(DIF - DEA); TRUE also when no bar computes. The bars are
    // walked in one loop, one step per bar, as ComputeLines4 walks them with bUseLast.
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    BOOL ComputeLines4(double* p1, double* p2, double* p3, double* p4, int nIndex, BOOL bUseLast) override;
    // The four lines where they are kept, from the first bar with values (as this class's and
    // CVMACD's ComputeLines4 give them).
    BOOL KeptLines(int nLines, int nFirst, int nLast, int* pnStart, std::array<const double*, 6>* papdLines) override;

    int m_nShortPeriod;         // 12
    int m_nLongPeriod;          // 26
    int m_nSignalPeriod;        // 9
    int m_nStrongBuyIntensity;  // 15
    int m_nStrongSellIntensity; // -15
    int m_nBuyIntensity;        // 10
    int m_nSellIntensity;       // -10

protected:
    enum class Input { Price, Volume };
    CMACD(CKData* pKData, Input input);
    // The first bar with values: 0 on prices; on volumes the bar where every period fits.
    int FirstBar() const;
    // The lines at nIndex once PrepareCompute has accepted it.
    BOOL ComputeMacd(double* p1, double* p2, double* p3, double* p4, int nIndex, BOOL bUseLast);

private:
    // The averages' input at bar i.
    double InputAt(const kdata_t* pBars, int i) const
    {
        return static_cast<double>(m_input == Input::Price ? pBars[i].m_fClose : pBars[i].m_fVolume);
    }
    // The four lines at nIndex computed cold from the warm-up start.
    std::array<double, 4> ColdLines(const kdata_t* pBars, int nIndex) const;

    Input m_input;
    int m_nFilledBars = -1; // the bars the signal filled the cache for, -1 for none
};

// MACD of the bar volumes; no value before every one of its three periods fits.
class CVMACD final : public CMACD {
public:
    explicit CVMACD(CKData* pKData = nullptr);
    BOOL ComputeLines4(double* p1, double* p2, double* p3, double* p4, int nIndex, BOOL bUseLast) override;
};

// Psychological line: percentage of the last N bars whose price rose (of nIndex bars while fewer
// than N precede). Bar 0 has no value.
// Default period: 12.
class CPSY final : public CPeriodSignalTechnique {
public:
    explicit CPSY(CKData* pKData = nullptr);
    void ReleaseCache() override;
    // The base's check, inline: it is made at every bar a walk reads.
    BOOL CheckParams() override
    {
        return IsPeriod(m_nPeriod) && IsIntensity(m_nBuyIntensity) && IsIntensity(m_nSellIntensity);
    }
    // Below 30 and not falling: buy (low zone); above 70 and not rising: sell (high zone).
    int SignalAt(int nIndex, int* pnReason) override;
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override; // 0 to 100
    BOOL ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast) override;

private:
    // The rising bars of the window ending at the bar a walk last computed, so that the next bar
    // up takes one bar in and one out instead of counting its window again.
    struct RiseCount_t {
        int nBar = -1; // the window's last bar, -1 for none
        int nPeriod = 0;
        int nRises = 0;
    };
    // The bars after the one a walk upward computed that it computes with it, at the most.
    static constexpr int kAhead = 63;
    static void StepRises(RiseCount_t& c, const kdata_t* pBars, int nIndex, int N);
    static double CountRises(RiseCount_t& c, const kdata_t* pBars, int nIndex, int N, const double* pdShares);
    static double ShareOf(const RiseCount_t& c, int N, const double* pdShares);
    // 100·r/N for r = 0 .. N, the shares of a full window.
    const double* SharesOf(int N);
    // The bars after nIndex, where m_rises stands, computed and cached up to kAhead bars ahead.
    void StoreAhead(const kdata_t* pBars, int nIndex);

    RiseCount_t m_rises;
    std::vector<double> m_adShares;
};

// Difference of the short and long means of the close, and its mean over the average period.
class CDMA final : public CTechnique {
public:
    explicit CDMA(CKData* pKData = nullptr);
    void ReleaseCache() override;
    void LoadDefaultParams() override;
    BOOL CheckParams() override;
    // The two-line range, the bars walked in one loop.
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    BOOL ComputeLines2(double* p1, double* p2, int nIndex, BOOL bUseLast) override;

    int m_nShortPeriod; // 10
    int m_nLongPeriod;  // 50
    int m_nAvgPeriod;   // 10

private:
    // Where a walk stands: at bar nBar (-1 for none) the sums of the closes over the short and the
    // long period and of DMA over the average period.
    struct DmaWalk_t {
        int nBar = -1;
        int nShort = 0, nLong = 0, nAvg = 0; // the periods of the sums
        int nSteps = 0;                      // steps since the sums were last taken afresh
        double dShortSum = 0.0, dLongSum = 0.0, dDmaSum = 0.0;
    };
    // Lines 1 and 2 at a bar that passes the first-bar rule: one step from the walk w when it stands
    // at the bar before, else the windows summed afresh (and afresh every few hundred steps, so
    // that rounding cannot build up). FALSE for a value that is not a number; the walk then starts
    // afresh at the next bar, when that value may have left the windows.
    bool WalkLines(DmaWalk_t& w, int nIndex, std::array<double, 2>& v);
    // The walk set afresh to the windows ending at nIndex, but for DMA at nIndex itself.
    DmaWalk_t RestartWalk(int nIndex);

    DmaWalk_t m_walk;
    // DMA at the bars of the average's window the walk stands on, in a ring of a power of two (bar
    // b at b & (size - 1)).
    std::vector<double> m_adDma;
};

// Triple exponential average: TR = EMA(EMA(EMA(price, N), N), N), each seeded with the price of
// bar 0 and walked bar by bar (bars without a price are passed over and have no TR); TRIX =
// 100·(TR - TR of the bar before)/(TR of the bar before), from bar 1; line 2 its mean over the
// average period. No signal.
class CTRIX final : public CTechnique {
public:
    explicit CTRIX(CKData* pKData = nullptr);
    void ReleaseCache() override;
    void LoadDefaultParams() override;
    BOOL CheckParams() override;
    // The two-line range: the bars walked in one loop, one step of the averages per bar, with the
    // mean of TRIX kept over the bars where it computes.
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    BOOL ComputeLines2(double* p1, double* p2, int nIndex, BOOL bUseLast) override;
    BOOL ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast) override;

    int m_nPeriod;    // 12
    int m_nAvgPeriod; // 9

private:
    // The walk of the three averages from bar 0, kept at the last bar it reached.
    struct TripleWalk_t {
        int nBar = -1;                     // -1: not started
        std::array<double, 3> adAverage{}; // after bar nBar
        bool bHave = false;                // bar nBar has a TR (adAverage[2])
        bool bHadBefore = false;           // bar nBar - 1 has one, dBefore
        double dBefore = 0.0;
    };
    // The walk moved to bar nIndex: one step per bar from where it stands, from bar 0 when it
    // stands beyond. The TRIX of every bar it passes on the way is stored.
    void WalkTo(int nIndex);
    // The walk w moved on by one bar, with the averages' period N.
    static void StepWalk(TripleWalk_t& w, const kdata_t* pBars, int N);
    // TRIX at the bar the walk w stands on.
    static bool TrixOfWalk(const TripleWalk_t& w, double* pdValue);

    TripleWalk_t m_walk;
};
