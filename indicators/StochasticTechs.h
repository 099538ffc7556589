// Oscillators of where the close lies in the recent range and of the strength of up moves
// against down moves: CKDJ (id 30 "KDJ"), CKD (id 47 "KD"), CR (id 31 "R"), CRSI (id 32 "RSI"),
// CDMI (id 35 "DMI"), CARBR (id 39 "BRAR") and CCR (id 40 "CR").
//
// The stochastic classes share the raw stochastic value RSV(b) = 100·(C - LL)/(HH - LL) over the
// N bars ending at b, 100 for a flat window (HH - LL below 0.0001).
#pragma once

#include "indicators/Technique.h"

#include <array>
#include <limits>
#include <vector>


// The highest high and the lowest low of the n bars ending at a bar, kept along an upward walk in
// a fixed number of steps per bar whatever the prices: the values of tech::HighestHigh and
// tech::LowestLow (values that are not numbers passed over), which extremes keep exactly. Asked
// for the bar after the one it holds with the same n it steps, for the same bar it answers again,
// and for anything else it starts afresh. Its owner resets it wherever its cache is released.
class CBarRangeWindow {
public:
    void Reset() { m_nLast = -1; }
    // Inline: the walks of R and of the stochastics are little more than this step.
    void At(const kdata_t* pBars, int nLast, int n, double& dHigh, double& dLow)
    {
        if (n != m_nWindow || nLast != m_nLast) {
            if (n == m_nWindow && nLast == m_nLast + 1) {
                const bool bNewBlock = m_nHead == n;
                if (bNewBlock)
                    m_nHead = 0;
                m_high.Step(pBars[nLast].m_fHigh, m_nHead, bNewBlock);
                m_low.Step(pBars[nLast].m_fLow, m_nHead, bNewBlock);
                ++m_nHead;
            } else {
                Restart(pBars, nLast, n);
            }
            m_nLast = nLast;
        }
        dHigh = m_high.dValue;
        dLow = m_low.dValue;
    }

private:
    // The bars are cut in blocks of n from the bar after a fresh start. A window is the tail of
    // one block and the head of the next: its extreme is the extreme of that tail, kept for every
    // tail of the block before, and that of the head, kept running.
    template <bool bMax>
    struct Side {
        static constexpr double kNone =
            bMax ? std::numeric_limits<double>::lowest() : std::numeric_limits<double>::max();
        // The extreme so far with d met: a value that is not a number compares false and is
        // passed over.
        static double Extreme(double dSoFar, double d) { return (bMax ? d > dSoFar : d < dSoFar) ? d : dSoFar; }

        std::vector<double> adTail; // extreme of the block before from slot k to its end; n + 1 slots
        std::vector<double> adHead; // the values of the current block so far
        double dHead = 0.0;         // their extreme
        double dValue = 0.0;        // the window's
        void Start(const kdata_t* pBars, int nLast, int n);
        // The current block is whole: it becomes the block before.
        void Rotate();
        void Step(double d, int nHead, bool bNewBlock)
        {
            if (bNewBlock)
                Rotate();
            adHead[static_cast<std::size_t>(nHead)] = d;
            dHead = Extreme(dHead, d);
            dValue = Extreme(adTail[static_cast<std::size_t>(nHead) + 1], dHead);
        }
    };
    void Restart(const kdata_t* pBars, int nLast, int n);

    int m_nLast = -1;
    int m_nWindow = 0;
    int m_nHead = 0; // bars of the current block
    Side<true> m_high;
    Side<false> m_low;
};

// The weights of the two smoothings of KDJ and KD, (M - 1)/M and 1/M for K and D, which a step
// multiplies by instead of dividing.
struct StochasticWeights {
    double dKeepK, dTakeK, dKeepD, dTakeD;
    StochasticWeights(int M1, int M2)
        : dKeepK(double(M1 - 1) / M1), dTakeK(1.0 / M1), dKeepD(double(M2 - 1) / M2), dTakeD(1.0 / M2)
    {
    }
};

// K = RSV smoothed by M1 (K = ((M1 - 1)·K + RSV)/M1), D = K smoothed by M2, J = 3K - 2D (J mode
// 1) or 3D - 2K. A cold computation starts with K = D = 50 where both smoothings have lost all
// but a thousandth of their weight (17 bars back with the defaults).
class CKDJ final : public CTechnique {
public:
    explicit CKDJ(CKData* pKData = nullptr);
    void LoadDefaultParams() override;
    BOOL CheckParams() override;
    // K and D below 25 with K crossing above D: buy; above 75 crossing below: sell.
    int SignalAt(int nIndex, int* pnReason) override;
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    // Lines: K, D, J.
    BOOL ComputeLines3(double* p1, double* p2, double* p3, int nIndex, BOOL bUseLast) override;
    // K, D and J where they are kept, from the first bar whose window fits.
    BOOL KeptLines(int nLines, int nFirst, int nLast, int* pnStart, std::array<const double*, 6>* papdLines) override;
    void ReleaseCache() override;

    int m_nPeriod;        // 9
    int m_nKSmooth;       // 3
    int m_nDSmooth;       // 3
    int m_nJMode;         // 1: J = 3K - 2D, otherwise 3D - 2K
    int m_nBuyIntensity;  // 10
    int m_nSellIntensity; // -10

private:
    // The lines at nIndex, which the first-bar rule lets compute: with bStep one step from the
    // K and D of the bar before, which v holds, else cold.
    bool ComputeAt(int nIndex, const StochasticWeights& w, bool bStep, std::array<double, 3>& v);

    CBarRangeWindow m_range; // the RSV's window along an upward walk
};

// KDJ without its J line.
class CKD final : public CTechnique {
public:
    explicit CKD(CKData* pKData = nullptr);
    void LoadDefaultParams() override;
    BOOL CheckParams() override;
    int SignalAt(int nIndex, int* pnReason) override;
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    // Lines: K, D.
    BOOL ComputeLines2(double* p1, double* p2, int nIndex, BOOL bUseLast) override;
    void ReleaseCache() override;

    int m_nPeriod;        // 9
    int m_nKSmooth;       // 3
    int m_nDSmooth;       // 3
    int m_nBuyIntensity;  // 10
    int m_nSellIntensity; // -10

private:
    bool ComputeAt(int nIndex, const StochasticWeights& w, bool bStep, std::array<double, 2>& v);

    CBarRangeWindow m_range; // the RSV's window along an upward walk
};

// Williams %R on a 0..100 scale: 100·(HH - C)/(HH - LL) over N bars, 100 for a flat window.
class CR final : public CTechnique {
public:
    explicit CR(CKData* pKData = nullptr);
    void LoadDefaultParams() override;
    BOOL CheckParams() override;
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override; // 0 to 100
    BOOL ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast) override;
    void ReleaseCache() override;

    int m_nPeriod; // 20

private:
    CBarRangeWindow m_range; // along an upward walk
};

// Relative strength of the closes, one line per period: 100·(average rise)/(average absolute
// change), both smoothed by 1/N from the first change of a cold window. Never cached.
class CRSI final : public CTechnique {
public:
    explicit CRSI(CKData* pKData = nullptr);
    void LoadDefaultParams() override;
    BOOL CheckParams() override
    {
        return IsPeriodList(m_adwPeriods) && IsIntensity(m_nBuyIntensity) && IsIntensity(m_nStrongBuyIntensity) &&
               IsIntensity(m_nStrongSellIntensity);
    }
    // Per period in list order: RSI below 20 gives a buy (low zone); below 40 with an upward cross
    // of the period lines a strong buy; above 60 with a downward cross a strong sell.
    int SignalAt(int nIndex, int* pnReason) override;
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override; // 0 to 100
    BOOL ComputeForPeriod(double* pdValue, int nIndex, int nPeriod, BOOL bUseLast) override;
    void ReleaseCache() override;

    CSPDWordArray m_adwPeriods;  // 6, 12, 24
    int m_nBuyIntensity;         // 10
    int m_nStrongBuyIntensity;   // 15
    int m_nStrongSellIntensity;  // -15

private:
    // What an upward walk keeps for one period, so that each bar costs one step: the sums of the
    // rises and of the changes over the bar's warm-up window, each change by its weight
    // ((N - 1)/N)^age, and how many of those changes rise and how many fall: a window without a
    // fall gives 100 and one without a rise 0, as the cold averages do, not what the steps'
    // rounding left over. A walk that keeps going up steps a few bars ahead of the caller at a
    // time (as many as it has walked, up to a ring's length), in one loop, and answers the bars
    // after from the values it met.
    struct Sums {
        int nBar = -1;  // the bar the sums are at, -1 for none
        int nFirst = 0; // bar of the oldest change in the sums
        int nRises = 0, nFalls = 0;
        double dRise = 0, dChange = 0;
    };
    struct Walk {
        int N = 0;
        int k = 1;                    // bars of the warm-up window
        double dKeep = 0, dTake = 0;  // (N - 1)/N and 1/N
        std::vector<double> adPow;    // powers of (N - 1)/N
        Sums sums;
        int nAt = -1;                 // the bar the caller was answered last, -1 for none
        int nStart = -1;              // the bar the walk started at cold
        int nAheadEnd = -1;           // the last bar whose value is in adAhead
        static constexpr int kAhead = 256;
        std::array<double, kAhead> adAhead{}; // values by bar & (kAhead - 1), not a number for no value
    };
    Walk& WalkOf(int N);
    Walk& AddWalk(int N);
    // ComputeForPeriod where the walk has no value ready at nIndex: a step ahead, or cold.
    [[gnu::noinline]] BOOL ComputeStepping(double* pdValue, int nIndex, int N);
    // The sums s of w one step up from nBar - 1 to nBar, or summed afresh at nBar; FALSE (and s
    // at no bar) when they cannot be kept (a change that is not a number).
    static bool StepWalk(const Walk& w, Sums& s, const kdata_t* pBars, int nBar);
    static void StartWalk(Walk& w, const kdata_t* pBars, int nBar);
    // The value at nBar from sums at nBar; not a number when it has none.
    static double ValueOf(const Walk& w, const Sums& s, const kdata_t* pBars, int nBar);
    // Steps w from nBar - 1 over nBar and a few bars after it, keeping their values; FALSE when
    // the sums at nBar cannot be kept.
    bool WalkAhead(Walk& w, const kdata_t* pBars, int nBar);

    std::vector<Walk> m_aWalks;
};

// Directional movement: +DI and -DI from the smoothed true range and directional moves
// (weights 2/(N + 1)), ADX the smoothed DX and ADXR the smoothed ADX (weights 2/(M + 1)). A bar
// whose smoothed true range is 0 has no value.
class CDMI final : public CTechnique {
public:
    explicit CDMI(CKData* pKData = nullptr);
    void LoadDefaultParams() override;
    BOOL CheckParams() override;
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    // Lines: +DI, -DI, ADX, ADXR.
    BOOL ComputeLines4(double* p1, double* p2, double* p3, double* p4, int nIndex, BOOL bUseLast) override;
    void ReleaseCache() override;

    int m_nPeriod;    // 14
    int m_nADXPeriod; // 6

private:
    // The raw values of a bar b >= 1.
    struct RawMove {
        double dTR, dUp, dDown, dPlusDM, dMinusDM;
    };
    static RawMove RawMoveAt(const kdata_t* pBars, int b);
    // What an upward walk keeps from bar to bar, so that each bar costs one step. The smoothed
    // values of a bar start at its own warm-up bar; their weighted sums over that window
    // (dTR, dPlus, dMinus) move up a bar by one multiplication, the new bar and the bar that left.
    // A window without a +DM (or -DM) sums to 0 for it, as the cold smoothing does, not to the
    // rounding the steps left over. ADX and ADXR are smoothings over the bars of their own window
    // that have a DX, which move likewise: dU is the sum of DX by its weight, dV the same with
    // each weight times its age. The sums a step carries are apart from the walk's tables, so
    // that a fill keeps its copy of them in registers.
    struct Sums {
        int nBar = -1;              // the bar the sums are at, -1 for none
        int nStart = 0;             // first bar of the smoothing window
        int nPlus = 0, nMinus = 0;  // bars of the smoothing window with a +DM, with a -DM
        double dTR = 0, dPlus = 0, dMinus = 0;
        // The bars of the ADX window with a DX, oldest first: nDX of them from slot nFront on.
        std::size_t nFront = 0, nDX = 0;
        double dU = 0, dV = 0;
    };
    struct Walk {
        int N = 0, M = 0;           // the periods it was built with
        int kN = 1, kM = 1;         // bars of the smoothing windows (the warm-up rule)
        double dWN = 0, dCN = 0;    // (N - 1)/(N + 1) and 2/(N + 1)
        double dWM = 0, dCM = 0;    // the same for M
        std::vector<RawMove> aRaw;  // raw values of the bars of the smoothing window, at bar & nRawMask
        std::size_t nRawMask = 0;
        std::vector<std::pair<int, double>> aDX; // the ADX window's DX values, at slot & nDXMask
        std::size_t nDXMask = 0;
        std::vector<double> adPowN;    // powers of (N - 1)/(N + 1)
        std::vector<double> adPow;     // powers of (M - 1)/(M + 1)
        std::vector<double> adAgedPow; // the same, each times its exponent
        Sums sums;
    };
    // The sums s at nBar from the sums at nBar - 1 (or, at the first bar of a build, from
    // nothing), and the lines of nBar from them; FALSE when the bar has no value.
    bool StepWalk(Sums& s, int nBar, std::array<double, 4>& v);
    void BuildWalk(int nBar);
    // The lines at nIndex, which the first-bar rule lets compute: one step of s when it stands at
    // the bar before, else cold, after which s is the walk's sums.
    bool ComputeAt(int nIndex, Sums& s, std::array<double, 4>& v);
    // The cold computation at nIndex; the walk is built for the bars after.
    [[gnu::noinline]] bool ComputeCold(int nIndex, std::array<double, 4>& v);

    Walk m_walk;
};

// AR = 100·sum(H - O)/sum(O - L) and BR = 100·sum(max(H - Cp, 0))/sum(max(Cp - L, 0)) over N bars.
class CARBR final : public CTechnique {
public:
    explicit CARBR(CKData* pKData = nullptr);
    void LoadDefaultParams() override;
    BOOL CheckParams() override;
    int SignalAt(int nIndex, int* pnReason) override;
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    // Lines: AR, BR.
    BOOL ComputeLines2(double* p1, double* p2, int nIndex, BOOL bUseLast) override;
    void ReleaseCache() override;

    int m_nPeriod;              // 26
    int m_nStrongBuyIntensity;  // 15
    int m_nStrongSellIntensity; // -15
    int m_nBuyIntensity;        // 10
    int m_nSellIntensity;       // -10

private:
    // The four sums along an upward walk: H - O, O - L, max(H - Cp, 0), max(Cp - L, 0).
    using Sums = tech::CWindowSums<4>;
    // The lines at nIndex, which the first-bar rule lets compute, from the sums s.
    bool ComputeAt(int nIndex, Sums& s, std::array<double, 2>& v);
    // ComputeAt on the object's sums, out of line, so that a read of a cached bar stays small.
    [[gnu::noinline]] bool ComputeMissed(int nIndex, std::array<double, 2>& v);

    Sums m_aSums;
};

// CR: 100·sum(max(H - mid, 0))/sum(max(mid - L, 0)) over N bars, mid the previous bar's
// (L + H + O + C)/4, and four plain means of it.
class CCR final : public CTechnique {
public:
    explicit CCR(CKData* pKData = nullptr);
    void LoadDefaultParams() override;
    BOOL CheckParams() override;
    // CR below 40: buy (low zone); above 300: sell (high zone).
    int SignalAt(int nIndex, int* pnReason) override;
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    // Lines: CR and its means over the four average periods.
    BOOL ComputeLines5(double* p1, double* p2, double* p3, double* p4, double* p5, int nIndex, BOOL bUseLast) override;
    void ReleaseCache() override;
    // The CR line alone, cached as line 1.
    BOOL ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast) override;

    int m_nPeriod;        // 26
    int m_nMAPeriod1;     // 10
    int m_nMAPeriod2;     // 20
    int m_nMAPeriod3;     // 40
    int m_nMAPeriod4;     // 62
    int m_nBuyIntensity;  // 10
    int m_nSellIntensity; // -10

private:
    // The average periods, the longest of them and their reciprocals, by which a step
    // multiplies instead of dividing.
    struct Averages {
        int anPeriods[4];
        int nLongest;
        double adScale[4];
    };
    Averages AveragesOf() const;
    // CR's sums along an upward walk: max(H - mid, 0) and max(mid - L, 0).
    using Sums = tech::CWindowSums<2>;
    // The CR line at nIndex (>= m_nPeriod) from the sums s of the walk; FALSE when it has no
    // value.
    bool CrAt(int nIndex, Sums& s, double& dCR);
    // The five lines at nIndex, which the first-bar rule lets compute, stepping the sums s when
    // the walk stands at the bar before, else cold.
    bool ComputeAt(int nIndex, const Averages& a, Sums& s, std::array<double, 5>& v);
    [[gnu::noinline]] bool ComputeCold(int nIndex, const Averages& a, std::array<double, 5>& v);

    Sums m_sums;
    // The CR values an upward walk met, with the sums of the newest of them for each average.
    tech::CRecentValues m_crMet;
    int m_anCrMetPeriods[4] = {};
};
