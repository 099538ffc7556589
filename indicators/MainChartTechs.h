// The classic indicators drawn over the price bars of the main chart, in price units: CBBI (id 3
// "BBI"), CBOLL (id 4 "BOLL"), CPV (id 5 "P/V"), CSAR (id 6 "SAR") and CMIKE (id 9 "MIKE").
// The chart builds temporary objects bound to its bars to join their ranges into its scale.
#pragma once

#include "indicators/Technique.h"

#include <algorithm>
#include <limits>
#include <vector>

// The whole-range fill of the classes below: one loop over the bars that takes the cached lines of
// a bar and computes and stores the others, with the class's running state in local variables.
struct CMainChartFill;

// Bull and bear index: the mean of four simple averages of the price.
class CBBI final : public CTechnique {
public:
    explicit CBBI(CKData* pKData = nullptr);
    void LoadDefaultParams() override;
    BOOL CheckParams() override;
    // From bar 120: a close in the lower 40 % of the 120-bar price range as the bar moves wholly
    // above the line gives a buy; in the upper 40 % as it moves wholly below, a sell.
    int SignalAt(int nIndex, int* pnReason) override;
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    BOOL ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast) override;
    // Also drops the sums kept along a walk.
    void ReleaseCache() override;

    int m_nPeriod1;       // 3
    int m_nPeriod2;       // 6
    int m_nPeriod3;       // 12
    int m_nPeriod4;       // 24
    int m_nBuyIntensity;  // 10
    int m_nSellIntensity; // -10

private:
    friend struct CMainChartFill;

    // The first bar that may have a value.
    int FirstBar() const;

    // The sums of the closes of the four periods' windows ending at bar nLast, kept along an
    // upward walk while every close of the windows is a price (what CKData::GetMA asks).
    struct CMeans {
        int nLast = -1;                 // -1: none
        int nSteps = 0;                 // since the windows were last summed afresh
        std::array<int, 4> anPeriod{};
        std::array<double, 4> adSum{};
        std::array<double, 4> adInverse{}; // 1 / period
    };
    std::array<int, 4> Periods() const { return {m_nPeriod1, m_nPeriod2, m_nPeriod3, m_nPeriod4}; }
    // The sums kept, or none when they were kept for other periods.
    CMeans MeansFor(const std::array<int, 4>& anPeriod) const;
    // The line at nIndex, where the longest window fits, from the windows of these periods, moved
    // there: one step from the bar before, else summed afresh. FALSE where a close of the windows
    // is not a price.
    static inline BOOL LineAt(CMeans& means, const kdata_t* pBars, const std::array<int, 4>& anPeriod, int nIndex,
                       double& dValue);
    static CMeans SumAfresh(const kdata_t* pBars, const std::array<int, 4>& anPeriod, int nIndex);

    CMeans m_means;
};

// Bollinger bands: middle = simple average of N prices; upper and lower = middle -+ factor times
// the deviation of those prices (divided by N - 1). A period of 1 has no values.
class CBOLL final : public CTechnique {
public:
    explicit CBOLL(CKData* pKData = nullptr);
    void LoadDefaultParams() override;
    BOOL CheckParams() override;
    // A close below the lower band: buy; above the upper band: sell.
    int SignalAt(int nIndex, int* pnReason) override;
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    // Lines: middle, upper, lower.
    BOOL ComputeLines3(double* p1, double* p2, double* p3, int nIndex, BOOL bUseLast) override;
    // Also drops the sums kept along a walk.
    void ReleaseCache() override;

    double m_dUpperFactor; // 2.0
    double m_dLowerFactor; // 2.0
    int m_nPeriod;         // 20
    int m_nBuyIntensity;   // 10
    int m_nSellIntensity;  // -10

private:
    friend struct CMainChartFill;

    // The first bar that may have a value.
    int FirstBar() const;

    // The sum of the squared distances of the n prices ending at a bar from their mean, kept
    // along an upward walk: sums of the prices' offsets from an anchor near their mean and of
    // the offsets' squares, one step per bar, summed afresh around a new anchor every n steps.
    // Where the running sums cannot carry the result to full precision (a window of nearly equal
    // prices) it is summed directly.
    class CSquaresWindow {
    public:
        template <typename F>
        double At(int nLast, int n, double dMean, F&& price);
        // 1 / n, kept while the window keeps its length, so that a bar divides nothing.
        double Inverse(int n) const { return n == m_nWindow ? m_dInverse : 1.0 / n; }
        // 1 / (n - 1) for the window last asked for.
        double InverseLess() const { return m_dInverseLess; }

    private:
        int m_nLast = -1;
        int m_nWindow = 0;
        int m_nSteps = 0;
        double m_dAnchor = 0.0;
        double m_dSum = 0.0;           // of the offsets from the anchor
        double m_dSquares = 0.0;       // of their squares
        double m_dFreshSquares = 0.0;  // m_dSquares when last summed afresh
        double m_dFreshRoot = 0.0;     // the square root of n times that
        double m_dHalfInverseRoot = 0.0; // 0.5 / m_dFreshRoot
        double m_dInverse = 0.0;       // 1 / n
        double m_dInverseLess = 0.0;   // 1 / (n - 1)
    };
    // The three lines at nIndex from the running windows, moved there.
    inline BOOL LinesAt(tech::CWindowSum& closes, CSquaresWindow& squares, int nIndex, double* v) const;

    CSquaresWindow m_squares;
};

// Average traded price: amount / volume, scaled by powers of ten into the bar's range (the
// amount and volume units differ between markets); (L + H + O + C)/4 when it cannot be placed.
// A bar without trading has no value.
class CPV final : public CTechnique {
public:
    explicit CPV(CKData* pKData = nullptr);
    BOOL CheckParams() override;
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    BOOL ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast) override;

private:
    friend struct CMainChartFill;

    // The first bar that may have a value.
    int FirstBar() const;

    // The line of one bar; FALSE for a bar without trading.
    static inline BOOL LineAt(const kdata_t& bar, double& dValue);
};

// Stop and reverse. From bar N - 1 on the line follows the bars: below them in a rising run,
// pulled each bar toward the previous high by the acceleration; above them in a falling run,
// toward the previous low. A bar crossing the line ends the run; the next bar restarts at the
// extreme of the last N bars in the opposite direction.
//
// The line is a function of the bars alone: every walk starts at bar N - 1 in the initial
// direction, and the running states a walk passes are kept (every few bars), so that what was
// computed before never changes a value.
class CSAR final : public CTechnique {
public:
    explicit CSAR(CKData* pKData = nullptr);
    void LoadDefaultParams() override;
    BOOL CheckParams() override;
    // At a bar that ends a run: buy when the falling run ended, sell when the rising one did.
    int SignalAt(int nIndex, int* pnReason) override;
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    BOOL ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast) override;
    // Also drops the running states kept along the bars.
    void ReleaseCache() override;

    int m_nPeriod;         // 4
    int m_nInitialTrend;   // 1 rising, 0 falling
    double m_dAccelStep;   // 0.02
    double m_dAccelMax;    // 0.2
    int m_nBuyIntensity;   // 10
    int m_nSellIntensity;  // -10

    // Running state of the last bar walked.
    int m_nTrend;       // not 0 rising (the line below the bars), 0 falling
    BOOL m_bReversal;   // the bar ended with the price crossing the line
    double m_dAccel;    // acceleration factor
    double m_dHighest;  // extreme high of the rising run
    double m_dLowest;   // extreme low of the falling run

private:
    friend struct CMainChartFill;

    // The first bar that may have a value.
    int FirstBar() const;
    using State = std::array<double, 6>; // by SarSlot (MainChartTechs.cpp)

    // The running state after bar nIndex (the line in element 0) and whether the bar has a value:
    // the last state walked, or one step from it, else a walk from the nearest state kept at or
    // before the bar, else from bar N - 1. A bar without value leaves the state of the bar before.
    BOOL StateAt(int nIndex, State& st);
    // The state of bar N - 1, the start of every walk; FALSE (a start due at the next bar) where
    // the bar has no high or low.
    BOOL Seed(State& st) const;
    // The state of bar i from that of bar i - 1: a step along the run, or a restart after a
    // crossing or a start that could not be placed. FALSE for a bar without value, which leaves
    // the state as it was.
    inline BOOL Step(const kdata_t* pBars, int i, State& st) const;
    inline BOOL Restart(const kdata_t* pBars, int i, State& st, bool bFlip) const;
    // Step, keeping the state of every kStateEvery-th bar the walk passes for the first time.
    inline BOOL StepKept(const kdata_t* pBars, int i, State& st);
    inline void KeepFirst(int i, const State& st);
    // The running state members set from a state.
    void Publish(const State& st);

    // Every kStateEvery-th bar from bar N - 1 keeps its state, for the bars up to m_nWalked, so
    // that any bar is a few steps from a kept state; sized to the bars held at the first walk
    // (like the cache): bars added later are computed but not kept.
    static constexpr int kStateEvery = 32;
    std::vector<State> m_aKept;
    int m_nKeptPeriod = 0; // the period the kept states were walked with
    int m_nKeepBars = 0;
    int m_nWalked = -1;
    // The state after the bar last computed, for the step to the next one.
    State m_last{};
    int m_nLastBar = -1;
    BOOL m_bLastValue = FALSE;
};

// Resistance and support lines from blends of the N-bar extremes and the lagged mean typical
// price. Windows that reach before bar 0 take the bars that exist.
class CMIKE final : public CTechnique {
public:
    explicit CMIKE(CKData* pKData = nullptr);
    void LoadDefaultParams() override;
    BOOL CheckParams() override;
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    // Lines: STOR, MIDR, WEKR, WEKS, MIDS, STOS.
    BOOL ComputeLines6(double* p1, double* p2, double* p3, double* p4, double* p5, double* p6, int nIndex,
                       BOOL bUseLast) override;
    // Also drops the windows kept along a walk.
    void ReleaseCache() override;

    int m_nPeriod; // 12

private:
    friend struct CMainChartFill;

    // The first bar that may have a value.
    int FirstBar() const;

    // The windows of a bar by lag k: highest high and lowest low of the N bars ending k bars back
    // (k = 0..4), their mean typical price (k = 1..3), cut at bar 0.
    struct Lags {
        int nBar = -1; // -1: none
        int nPeriod = 0;
        double adHH[5] = {};
        double adLL[5] = {};
        double adTyp[4] = {};
    };
    // The largest (bMax) or smallest value(b) over the n bars b ending at a bar, kept along an
    // upward walk without a jump on the values, which come in no order a predictor could learn.
    // The bars are taken in blocks of n: the window ending at a bar is the tail of the block
    // before, whose suffixes' extremes were taken when it was complete, and the head of the
    // current block, a running extreme. Values that are not numbers are passed over; a window
    // without a number gives the lowest (largest) double. Extremes do not round: the value is the
    // direct scan's.
    template <bool bMax>
    class CBlockExtreme {
    public:
        template <typename F>
        double At(int nLast, int n, F&& value);

    private:
        static constexpr double kNone =
            bMax ? std::numeric_limits<double>::lowest() : std::numeric_limits<double>::max();
        // The better of an extreme and a value; the extreme when the value is not a number.
        static double Better(double dExtreme, double d) { return bMax ? std::max(dExtreme, d) : std::min(dExtreme, d); }
        // The block ending at nLast complete: the extremes of its suffixes.
        template <typename F>
        void TakeSuffixes(int nLast, F&& value);

        int m_nLast = -1;
        int m_nWindow = 0;
        int m_nPos = 0;           // of m_nLast in its block, 0..n-1
        double m_dHead = kNone;   // the extreme of the current block up to m_nLast
        std::vector<double> m_adTail; // n + 1: the extreme of the block before from offset j on; kNone at n
    };
    // Brings the lags to bar nIndex: one step from the bar before with the running windows, else
    // scanned afresh.
    void MoveLagsTo(Lags& g, CBlockExtreme<true>& highs, CBlockExtreme<false>& lows, tech::CWindowSum& typicals,
                    int nIndex) const;
    // The six lines from the lags of a bar.
    static void LinesOf(const Lags& g, double* v);

    Lags m_lags;
    CBlockExtreme<true> m_highs;
    CBlockExtreme<false> m_lows;
};
