// CTechnique, the base of every technical indicator: the compute protocol with its per-line
// cache, the value ranges of the chart scale, and the signal machinery (signal levels,
// divergences, crosses, period rules and the held signal).
//
// An indicator borrows the bars it computes on (m_pKData, oldest bar first) and computes one to
// six output lines bar by bar. Every line computation checks the parameters first and replaces
// invalid ones by the defaults, answers cached values when it has them and stores what it
// computed. Whenever the bars or the parameters change the owner calls ReleaseCache; until then
// stale values are answered.
//
// bUseLast, the last argument of every line computation: TRUE states that the output variables
// hold this indicator's values at nIndex - 1, computed by the same caller just before, so that a
// recursive indicator takes one step instead of starting cold. Callers walking bars upward pass
// FALSE for the first bar they compute and TRUE afterwards, reusing the same variables.
//
// Signals are intensities -15..15 (above 0 buy, below 0 sell, 0 none) with a reason code.
#pragma once

#include "indicators/RunningWindow.h"
#include "outside/tallybase/Tallybase.h"
#include "platform/base/debug.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

struct stockfinance_t;

// Reason codes of a signal.
constexpr int REASON_NONE = 1;              // no signal
constexpr int REASON_BOTTOM_DIVERGENCE = 2; // the price makes a new low and the indicator does not
constexpr int REASON_TOP_DIVERGENCE = 3;    // the price makes a new high and the indicator does not
constexpr int REASON_GOLDEN_CROSS = 4;      // a faster line crosses above a slower one
constexpr int REASON_DEAD_CROSS = 5;        // a faster line crosses below a slower one
constexpr int REASON_RISING = 6;            // rising arrangement or rising line
constexpr int REASON_FALLING = 7;           // falling arrangement or falling line
constexpr int REASON_HIGH_ZONE = 8;         // a sell decided by the zone of the indicator's value
constexpr int REASON_LOW_ZONE = 9;          // a buy decided likewise
constexpr int REASON_BELOW_BAND = 10;       // the close lies below the lower band
constexpr int REASON_ABOVE_BAND = 11;       // the close lies above the upper band

class CTechnique {
public:
    explicit CTechnique(CKData* pKData = nullptr);
    virtual ~CTechnique();
    CTechnique(const CTechnique&) = delete;
    CTechnique& operator=(const CTechnique&) = delete;

    // Frees every cached line and resets the held signal.
    virtual void ReleaseCache();
    // Held signal back to 0 with REASON_NONE.
    virtual void ResetSignalMemory();
    // Computes and caches every bar nStart..nEnd (nEnd -1: the last bar), after ReleaseCache when
    // bRelease; FALSE without bars or with a range outside them.
    virtual BOOL FillCache(int nStart, int nEnd, BOOL bRelease);
    virtual void LoadDefaultParams();
    // TRUE only when every parameter is valid.
    virtual BOOL CheckParams();
    // The signal at a bar; the reason goes to *pnReason (null allowed).
    virtual int SignalAt(int nIndex, int* pnReason);
    // The signal held from bar to bar: a new signal replaces it, a bar without one lets it decay
    // one step toward +-1. Call once per bar while walking forward.
    virtual int HeldSignalAt(int nIndex, int* pnReason, BOOL bScanBack);
    // The last signal at or before nIndex, decayed once per bar since.
    virtual int ScanBackSignal(int nIndex, int* pnReason);
    // The scale range of the lines over bars nStart..nEnd.
    virtual BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax);
    virtual BOOL ComputeLines6(double* p1, double* p2, double* p3, double* p4, double* p5, double* p6, int nIndex,
                               BOOL bUseLast);
    virtual BOOL ComputeLines5(double* p1, double* p2, double* p3, double* p4, double* p5, int nIndex, BOOL bUseLast);
    virtual BOOL ComputeLines4(double* p1, double* p2, double* p3, double* p4, int nIndex, BOOL bUseLast);
    virtual BOOL ComputeLines3(double* p1, double* p2, double* p3, int nIndex, BOOL bUseLast);
    virtual BOOL ComputeLines2(double* p1, double* p2, int nIndex, BOOL bUseLast);
    virtual BOOL ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast);
    // The line of one period of the class's period list.
    virtual BOOL ComputeForPeriod(double* pdValue, int nIndex, int nPeriod, BOOL bUseLast);
    // Every bar's value of that line as ComputeForPeriod gives it (not a number where it gives
    // none), for a class that keeps its lines; null for the others. Bars nFirst..nLast (inside
    // the bars) hold their values until the cache is released.
    virtual const double* PeriodLine(int nPeriod, int nFirst, int nLast) { return nullptr; }
    // Lines 1 .. nLines of the bars nFirst..nLast (inside the bars) as ComputeLines<nLines> gives
    // them, read in place, for a class whose computation at a bar is its kept lines whenever it
    // keeps them: TRUE when the bars before *pnStart compute nothing and every bar from *pnStart
    // (< nLast) to nLast has its lines kept, (*papdLines)[k][i - *pnStart] line k + 1 of bar i
    // until the cache changes, the class left as computing each of those bars leaves it. FALSE,
    // the bars to be computed one by one, otherwise and for the other classes.
    virtual BOOL KeptLines(int nLines, int nFirst, int nLast, int* pnStart, std::array<const double*, 6>* papdLines)
    {
        return FALSE;
    }
    // Line 1 and its mean over the last nAvgPeriod bars at which line 1 computes, stored as lines
    // 1 and 2. FALSE when line 1 does not compute at nIndex itself. bUseLast is not used.
    virtual BOOL ComputeWithAverage(double* pdValue, double* pdAverage, int nIndex, BOOL bUseLast, int nAvgPeriod);

    // Borrowed data, set by the owner; the indicator never frees it.
    CKData* m_pKData;
    CFundFlowData* m_pFundFlow;
    const stockfinance_t* m_pFinance;

protected:
    // The first steps of every line computation: FALSE without bars or with nIndex outside
    // them; invalid parameters are replaced by the defaults.
    BOOL PrepareCompute(int nIndex)
    {
        if (!m_pKData || nIndex < 0 || nIndex >= m_pKData->GetSize())
            return FALSE;
        LoadDefaultsIfInvalid();
        return TRUE;
    }
    // ComputeWithAverage once PrepareCompute has accepted nIndex.
    BOOL LineWithAverage(double* pdValue, double* pdAverage, int nIndex, int nAvgPeriod);
    // The same with line 1 computed by line1(pdValue, i), which must be what ComputeLines1 (pdValue,
    // i, FALSE) computes; a class that no class derives from passes its own ComputeLines1, called
    // directly.
    template <typename Line1>
    BOOL LineWithAverageBy(double* pdValue, double* pdAverage, int nIndex, int nAvgPeriod, Line1&& line1);
    // Invalid parameters replaced by the defaults. The period helpers below do this before they
    // read a period list, which may be the member list that the defaults replace.
    void LoadDefaultsIfInvalid()
    {
        if (!CheckParams())
            LoadDefaultParams();
    }

    // The cached lines at nIndex for the non-null outputs: TRUE (and the values copied) only
    // when every wanted line was computed at that bar.
    BOOL ReadCache(int nIndex, double* p1, double* p2, double* p3, double* p4, double* p5, double* p6);
    // Stores the non-null values at nIndex. The cache is sized to the bars held at the first
    // store and never grows: bars added later are not stored (FALSE).
    BOOL WriteCache(int nIndex, const double* p1, const double* p2, const double* p3, const double* p4,
                    const double* p5, const double* p6);

    // The rest of the compute protocol for a class of N lines: the cached lines when all N are
    // cached at nIndex, else calc(values) computes them and they are stored. A computed value
    // that is not finite makes the bar one without value. The non-null outputs receive the
    // values; calc may read them first, as the caller's previous values when bUseLast is set.
    template <std::size_t N, typename Calc>
    BOOL ComputeCached(int nIndex, const std::array<double*, N>& apdOut, Calc&& calc);

    // A series whose state at a bar follows from its state at the bar before, kept in the cache
    // lines nFirstLine .. nFirstLine + N - 1: the cached state at nIndex, else one step from the
    // cached state at nIndex - 1, else a walk from bar nStart that stores every bar it passes.
    // seed(nStart, state) sets the state of bar nStart and answers whether that bar has a value;
    // step(i, state) turns the state of bar i - 1 into that of bar i, or answers FALSE for a bar
    // that has no value, which leaves the state as it was. Bars without value are not stored.
    // FALSE when nIndex has no value.
    template <std::size_t N, typename Seed, typename Step>
    BOOL WalkSeries(int nIndex, int nStart, int nFirstLine, std::array<double, N>& adState, Seed&& seed, Step&& step);

    // The state of a series at a bar into its cache lines, unless a value of it is not finite: a
    // read of the cache answers what it holds as computed values.
    template <std::size_t N>
    void KeepState(int nIndex, int nFirstLine, const std::array<double, N>& adState)
    {
        bool bFinite = true;
        for (double d : adState)
            bFinite = bFinite && std::isfinite(d);
        if (bFinite)
            WriteLines(nIndex, nFirstLine, adState.data(), static_cast<int>(N));
    }

    // A series whose N lines are its whole state, from bar 0 on: with bUseLast and every output
    // given, one step from the caller's values; otherwise WalkSeries from bar 0 over lines 1..N.
    template <std::size_t N, typename Seed, typename Step>
    BOOL ComputeRunning(int nIndex, const std::array<double*, N>& apdOut, BOOL bUseLast, Seed&& seed, Step&& step);

    // Windows kept along an upward walk (RunningWindow.h), one per key the class chooses; they are
    // dropped with the cache, so that a walk after ReleaseCache starts from the bars as they are.
    tech::CWindowSum& WindowSum(int nKey);
    tech::CWindowMax& WindowMax(int nKey);
    tech::CWindowMin& WindowMin(int nKey);

    // TRUE when bar nIndex - 1 has a value of the nLines-line computation (known from the last
    // computation or the cache, else computed). A step from the caller's variables is sound only
    // then: at the first bar that computes, or the first after bars without value, they hold
    // nothing of this indicator, and the computation starts cold.
    BOOL HasValueBefore(int nIndex, int nLines)
    {
        if (nIndex >= 1 && nLines >= 1 && nLines <= 6 && m_anLastComputed[static_cast<std::size_t>(nLines)] == nIndex - 1)
            return TRUE;
        return HasValueBeforeSlow(nIndex, nLines);
    }

    // Padded range of the N-line computation over the bars nStart..nEnd: bars that do not compute
    // are skipped; min and max move out by 2 % of their magnitude and a span below 0.03 becomes
    // 0.05. No bar computed: FALSE with 0 and 0.05.
    BOOL LineRange1(int nStart, int nEnd, double* pdMin, double* pdMax);
    BOOL LineRange2(int nStart, int nEnd, double* pdMin, double* pdMax);
    BOOL LineRange3(int nStart, int nEnd, double* pdMin, double* pdMax);
    BOOL LineRange4(int nStart, int nEnd, double* pdMin, double* pdMax);
    BOOL LineRange5(int nStart, int nEnd, double* pdMin, double* pdMax);
    BOOL LineRange6(int nStart, int nEnd, double* pdMin, double* pdMax);
    // The same over ComputeForPeriod for every period of the list, in list order.
    BOOL PeriodLineRange(int nStart, int nEnd, double* pdMin, double* pdMax, const CSPDWordArray& adwPeriods);
    // LineRangeN and PeriodLineRange for a class T that no class derives from, called as
    // LineRangeOf<N>(*this, ...) from its GetValueRange: the walk calls T's own computation
    // directly instead of through the virtual table, so that the compiler inlines it and a whole
    // fill costs no dispatch per bar.
    template <int N, class T>
    static BOOL LineRangeOf(T& t, int nStart, int nEnd, double* pdMin, double* pdMax);
    template <class T>
    static BOOL PeriodLineRangeOf(T& t, int nStart, int nEnd, double* pdMin, double* pdMax,
                                  const CSPDWordArray& adwPeriods);
    // The largest period of the list (compared unsigned), 0 for an empty list.
    static DWORD MaxPeriod(const CSPDWordArray& adwPeriods);

    // Extremes of the values met by a range walk.
    struct CRangeAccumulator {
        double dMin = std::numeric_limits<double>::max();
        double dMax = std::numeric_limits<double>::lowest();
        bool bAny = false;

        // The lines written out rather than looped over: a fill adds them at every bar.
        template <int N>
        void Add(const double* pdValues)
        {
            [&]<int... k>(std::integer_sequence<int, k...>) {
                ((dMin = pdValues[k] < dMin ? pdValues[k] : dMin), ...);
                ((dMax = pdValues[k] > dMax ? pdValues[k] : dMax), ...);
            }(std::make_integer_sequence<int, N>{});
            bAny = true;
        }
        // The padded range into the non-null outputs; FALSE with 0 and 0.05 when nothing was met.
        // Inline, so that a fill's accumulator never has its address taken and stays in
        // registers along the loop.
        BOOL Finish(double* pdMin, double* pdMax)
        {
            if (!bAny)
                dMin = dMax = 0.0;
            // Out by 2 % of each bound's magnitude, at least 0.03 wide.
            dMin -= std::fabs(dMin) * 0.02;
            dMax += std::fabs(dMax) * 0.02;
            if (dMax - dMin < 0.03)
                dMax = dMin + 0.05;
            if (pdMin)
                *pdMin = dMin;
            if (pdMax)
                *pdMax = dMax;
            return bAny;
        }
    };
    // The range walk's bounds: FALSE for a range that is not one, else nEnd clipped to the bars.
    BOOL ClipRange(int nStart, int& nEnd) const
    {
        if (nStart < 0 || nEnd < 0 || nEnd < nStart)
            return FALSE;
        nEnd = nEnd < BarCount() - 1 ? nEnd : BarCount() - 1;
        return TRUE;
    }
    // For a class's own fill of a whole range in one loop (its GetValueRange), which must give
    // what the walk of LineRangeOf gives: TRUE and the values when every line of its N-line
    // computation is cached at nIndex; and computed values stored as every computation stores
    // them: a value that is not finite makes the bar one without value (FALSE, nothing stored).
    template <int N>
    BOOL CachedLinesAt(int nIndex, double* pdValues) const
    {
        return ReadLines(nIndex, 1, pdValues, N);
    }
    // For a class's KeptLines: TRUE, with the lines, when every bar nStart..nLast (nStart < nLast)
    // holds lines 1 .. nLines kept; the last of them is then the last one computed.
    BOOL KeptLinesFrom(int nLines, int nStart, int nLast, std::array<const double*, 6>* papdLines);
    template <int N>
    BOOL StoreComputed(int nIndex, const double* pdValues)
    {
        const bool bValue = [&]<int... k>(std::integer_sequence<int, k...>) {
            return (std::isfinite(pdValues[k]) && ...);
        }(std::make_integer_sequence<int, N>{});
        if (!bValue) {
            m_anLastFailed[N] = nIndex;
            return FALSE;
        }
        WriteLines(nIndex, 1, pdValues, N);
        m_anLastComputed[N] = nIndex;
        return TRUE;
    }

    // A class's own fill of the bars nFirst..nEnd in one loop, for its GetValueRange once its
    // parameters are checked, giving what the walk of LineRangeOf gives: each bar is its cached
    // lines, else compute(i, values, bStep) stored as every computation stores it, bStep telling
    // that the bar before has a value along this walk. The lines met go into range.
    template <int N, typename Compute>
    void FillLines(int nFirst, int nEnd, CRangeAccumulator& range, Compute&& compute)
    {
        // The loop's own copy of the extremes, which no call in it can see, stays in registers.
        CRangeAccumulator met = range;
        std::array<double, N> v{};
        bool bBefore = false;
        for (int i = nFirst; i <= nEnd; ++i) {
            bBefore = CachedLinesAt<N>(i, v.data()) ||
                      (compute(i, v, met.bAny && bBefore) && StoreComputed<N>(i, v.data()));
            if (bBefore)
                met.template Add<N>(v.data());
        }
        range = met;
    }

    // Two levels inside the indicator's own range over the nWindow bars ending at nIndex:
    // min + span * dFracA and min + span * dFracB. Needs nIndex >= nMinBars + nWindow.
    BOOL GetValueBand(int nIndex, int nMinBars, int nWindow, double dFracA, double dFracB, double* pdA, double* pdB,
                      int* pnReason);
    // The same inside the price range of the 120 bars ending at nIndex; needs
    // nIndex >= nMinBars + 120.
    BOOL GetPriceBand(int nIndex, int nMinBars, double dFracA, double dFracB, double* pdA, double* pdB,
                      int* pnReason);

    // Lines are named by number 1..6; 0 stands for no line. TRUE when each given cached line
    // stands at its high (bTop) or low of the last 115 bars and its previous high (low) lies 5
    // to 30 bars back. FALSE where a slot it needs was never computed.
    BOOL IsWindowExtreme(int nLineA, int nLineB, int nIndex, BOOL bTop);
    // The price makes a new low (high) of 115 bars and the given lines, all computed over those
    // bars, do not.
    BOOL IsBottomDivergence(int nIndex, int nLineA, int nLineB = 0);
    BOOL IsTopDivergence(int nIndex, int nLineA, int nLineB = 0);
    // Cached line A crosses above (below) cached line B at nIndex while neither falls (rises).
    // FALSE where either line was not computed at nIndex - 1 or nIndex.
    BOOL IsGoldenCross(int nIndex, int nLineA, int nLineB);
    BOOL IsDeadCross(int nIndex, int nLineA, int nLineB);

    // The signal rules shared by the classes; each starts with REASON_NONE and answers 0 when a
    // value it needs does not compute.
    // Crosses of adjacent periods of the list, confirmed by a later period's line.
    int SignalByPeriodCross(const CSPDWordArray& adwPeriods, int nIndex, int nBuy, int nSell, int* pnReason);
    // Line 1 crossing line 2 (ComputeLines2 at nIndex - 1 and nIndex).
    int SignalByLineCross(int nIndex, int nBuy, int nSell, int* pnReason);
    // Every adjacent pair of the list in the same rising or falling arrangement.
    int SignalByPeriodOrder(const CSPDWordArray& adwPeriods, int nIndex, int nBuy, int nSell, int* pnReason);
    // Line 1 higher or lower than at the bar before.
    int SignalByTrend(int nIndex, int nBuy, int nSell, int* pnReason);
    // The band-and-cross rule: line 1 below the low level of GetValueBand (nMinBars, 120, dFracA,
    // dFracB) while line 1 crosses above line 2 gives nBuy (REASON_GOLDEN_CROSS); above the high
    // level while crossing below gives nSell (REASON_DEAD_CROSS).
    int SignalByBandCross(int nIndex, int nMinBars, double dFracA, double dFracB, int nBuy, int nSell, int* pnReason);
    // The zone-and-cross rule: lines 1 and 2 both below the low level of GetValueBand (nMinBars,
    // 120, dFracA, dFracB) with a golden cross of the cached lines gives nBuy; both above the high
    // level with a dead cross gives nSell.
    int SignalByZoneCross(int nIndex, int nMinBars, double dFracA, double dFracB, int nBuy, int nSell, int* pnReason);

    // nBuy with nBuyReason when bBuy, else nSell with nSellReason when bSell, else 0 with
    // REASON_NONE.
    static int PickSignal(bool bBuy, int nBuy, int nBuyReason, bool bSell, int nSell, int nSellReason, int* pnReason)
    {
        if (bBuy) {
            SetReason(pnReason, nBuyReason);
            return nBuy;
        }
        if (bSell) {
            SetReason(pnReason, nSellReason);
            return nSell;
        }
        SetReason(pnReason, REASON_NONE);
        return 0;
    }

    // Parameter kinds.
    static bool IsPeriod(int n) { return n >= 1 && n <= 1024; }
    static bool IsIntensity(int n) { return n >= -15 && n <= 15; }
    static bool IsFactor(double d) { return d > 0.0; }
    // A period list: not empty, every period 1 to 1024 (compared unsigned, so 0 fails). Inline and
    // without early exits: the period-list classes check it at every computation.
    static bool IsPeriodList(const CSPDWordArray& adwPeriods)
    {
        const DWORD* pdw = adwPeriods.GetData();
        const int nCount = adwPeriods.GetSize();
        // Combined without a jump per period: a list is checked at every computation.
        bool bValid = nCount > 0;
        for (int k = 0; k < nCount; ++k)
            bValid &= pdw[k] - 1u < 1024u;
        return bValid;
    }

    // Bars held, 0 without data.
    int BarCount() const { return m_pKData ? m_pKData->GetSize() : 0; }
    // The record of bar i; i must be a valid bar.
    const kdata_t& Bar(int i) const { return m_pKData->GetData()[i]; }
    // The main price of bar i.
    double Price(int i) const { return i >= 0 && i < BarCount() ? Bar(i).m_fClose : 0.0; }

    static void SetReason(int* pnReason, int nReason)
    {
        if (pnReason)
            *pnReason = nReason;
    }

private:
    // PeriodLineRange over compute(pdValue, nIndex, nPeriod, bUseLast).
    template <typename Compute>
    BOOL PeriodWalk(int nStart, int nEnd, double* pdMin, double* pdMax, const CSPDWordArray& adwPeriods,
                    Compute&& compute);

    // Reads (writes) lines nFirstLine .. nFirstLine + nLines - 1 of one bar. Every computation
    // passes through here at every bar, so the common case stays inline: a slot whose flags say
    // all the lines are there, or lines already allocated.
    BOOL ReadLines(int nIndex, int nFirstLine, double* pdValues, int nLines) const
    {
        const unsigned uSlot = SlotBits(nIndex);
        const unsigned uMask = LineMask(nFirstLine, nLines);
        if (uSlot >= static_cast<unsigned>(m_nCacheSize) || (m_abSet[uSlot] & uMask) != uMask)
            return FALSE;
        for (int k = 0; k < nLines; ++k)
            pdValues[k] = m_adLines[static_cast<std::size_t>(nFirstLine - 1 + k)][uSlot];
        return TRUE;
    }
    BOOL WriteLines(int nIndex, int nFirstLine, const double* pdValues, int nLines)
    {
        const unsigned uSlot = SlotBits(nIndex);
        const unsigned uMask = LineMask(nFirstLine, nLines);
        if (uSlot >= static_cast<unsigned>(m_nCacheSize) || (m_uAllocated & uMask) != uMask || nIndex >= BarCount())
            return WriteLinesSlow(nIndex, nFirstLine, pdValues, nLines);
        for (int k = 0; k < nLines; ++k)
            m_adLines[static_cast<std::size_t>(nFirstLine - 1 + k)][uSlot] = pdValues[k];
        m_abSet[uSlot] = static_cast<BYTE>(m_abSet[uSlot] | uMask);
        return TRUE;
    }
    BOOL WriteLinesSlow(int nIndex, int nFirstLine, const double* pdValues, int nLines);
    // WriteCache without the parameter check.
    BOOL StoreLines(int nIndex, const std::array<const double*, 6>& apd);
    // Slot of a bar as an unsigned number: m_nCacheSize or more when the bar has no slot (bars
    // before slot 0 wrap around to large numbers).
    unsigned SlotBits(int nIndex) const
    {
        return m_nCacheFirst < 0 ? static_cast<unsigned>(-1) : static_cast<unsigned>(nIndex - m_nCacheFirst);
    }
    // Slot of a bar, or -1 when the bar has no slot.
    int SlotOf(int nIndex) const
    {
        const unsigned uSlot = SlotBits(nIndex);
        return uSlot < static_cast<unsigned>(m_nCacheSize) ? static_cast<int>(uSlot) : -1;
    }
    // The flag bits of lines nFirstLine .. nFirstLine + nLines - 1.
    static unsigned LineMask(int nFirstLine, int nLines) { return ((1u << nLines) - 1u) << (nFirstLine - 1); }
    bool IsSlotSet(int nLine, int nSlot) const
    {
        return nSlot >= 0 && nSlot < m_nCacheSize && (m_abSet[static_cast<std::size_t>(nSlot)] & (1u << (nLine - 1)));
    }
    BOOL HasValueBeforeSlow(int nIndex, int nLines);
    // The N-line computation by number of lines.
    BOOL ComputeLinesOf(int nLines, double* pdValues, int nIndex, BOOL bUseLast);
    BOOL LineRange(int nLines, int nStart, int nEnd, double* pdMin, double* pdMax);
    enum class WindowTest { Unknown, Extreme, NotExtreme };
    WindowTest TestWindowExtreme(int nLineA, int nLineB, int nIndex, BOOL bTop) const;
    BOOL IsDivergence(int nIndex, int nLineA, int nLineB, BOOL bTop);
    // The four values of a cross test: A and B at nIndex - 1 and nIndex.
    BOOL ReadCrossValues(int nIndex, int nLineA, int nLineB, double adValues[4]) const;

    std::array<std::vector<double>, 6> m_adLines; // one slot per bar, empty until the line's first store
    std::vector<BYTE> m_abSet;                    // per slot, bit k set: line k + 1 holds a computed value
    unsigned m_uAllocated;                        // bit k set: line k + 1 has its slots
    int m_nCacheSize;                             // slots of every line, 0 = no cache
    int m_nCacheFirst;                            // bar of slot 0, -1 = no cache
    int m_nHeldSignal;
    int m_nHeldReason;
    // By number of lines: the bar that computation last answered with a value (without one), -1
    // for none.
    std::array<int, 7> m_anLastComputed;
    std::array<int, 7> m_anLastFailed;
    struct WalkWindows;
    std::unique_ptr<WalkWindows> m_pWindows; // null until a computation asks for a window
    WalkWindows& Windows();                  // made on first use
    // The values of line 1 met by LineWithAverage along an upward walk, and the bar of the newest.
    struct CLineAverage {
        tech::CRecentValues values;
        int nOver = 0; // the period they are averaged over
        // Keeping the given values of line 1, oldest last, for averages over nAvgPeriod.
        void Restart(int nAvgPeriod, const std::vector<double>& adNewestFirst);
    };
    CLineAverage m_average;
};

template <typename Line1>
BOOL CTechnique::LineWithAverageBy(double* pdValue, double* pdAverage, int nIndex, int nAvgPeriod, Line1&& line1)
{
    if (nAvgPeriod < 1 || nIndex + 1 < nAvgPeriod)
        return FALSE;
    std::array<double, 2> adLines{};
    if (!ReadLines(nIndex, 1, adLines.data(), 2)) {
        tech::CRecentValues& a = m_average.values;
        // Walking up, the values of line 1 met so far are kept: the bar adds its own.
        const bool bStep = a.nBar == nIndex - 1 && m_average.nOver == nAvgPeriod;
        // A bar whose own line does not compute has no average either: answering 0 for it would
        // draw a false point and pull the scale to 0.
        if (!line1(&adLines[0], nIndex)) {
            a.nBar = bStep ? nIndex : -1;
            return FALSE;
        }
        double dSum = adLines[0];
        if (bStep) {
            a.Push(adLines[0]);
            dSum = a.Sum(0);
        } else {
            std::vector<double> adMet = {adLines[0]}; // newest first
            for (int j = nIndex - 1; j >= 0 && static_cast<int>(adMet.size()) < nAvgPeriod; --j) {
                double d = 0.0;
                if (line1(&d, j)) {
                    dSum += d;
                    adMet.push_back(d);
                }
            }
            m_average.Restart(nAvgPeriod, adMet);
        }
        a.nBar = nIndex;
        if (a.Count() < nAvgPeriod)
            return FALSE;
        adLines[1] = dSum / nAvgPeriod;
        WriteLines(nIndex, 1, adLines.data(), 2);
    }
    if (pdValue)
        *pdValue = adLines[0];
    if (pdAverage)
        *pdAverage = adLines[1];
    return TRUE;
}

template <std::size_t N, typename Calc>
BOOL CTechnique::ComputeCached(int nIndex, const std::array<double*, N>& apdOut, Calc&& calc)
{
    std::array<double, N> adValue{};
    if (!ReadLines(nIndex, 1, adValue.data(), static_cast<int>(N))) {
        bool bValue = calc(adValue);
        for (double d : adValue)
            bValue = bValue && std::isfinite(d);
        if (!bValue) {
            m_anLastFailed[N] = nIndex;
            return FALSE;
        }
        WriteLines(nIndex, 1, adValue.data(), static_cast<int>(N));
    }
    m_anLastComputed[N] = nIndex;
    for (std::size_t i = 0; i < N; ++i)
        if (apdOut[i])
            *apdOut[i] = adValue[i];
    return TRUE;
}

template <int N, class T>
BOOL CTechnique::LineRangeOf(T& t, int nStart, int nEnd, double* pdMin, double* pdMax)
{
    static_assert(std::is_final_v<T>, "a class derived from T could compute otherwise than T");
    static_assert(N >= 1 && N <= 6);
    if (!t.ClipRange(nStart, nEnd))
        return FALSE;
    std::array<double, 6> v{};
    CRangeAccumulator range;
    for (int i = nStart; i <= nEnd; ++i) {
        BOOL bComputed = FALSE;
        if constexpr (N == 1)
            bComputed = t.T::ComputeLines1(&v[0], i, range.bAny);
        else if constexpr (N == 2)
            bComputed = t.T::ComputeLines2(&v[0], &v[1], i, range.bAny);
        else if constexpr (N == 3)
            bComputed = t.T::ComputeLines3(&v[0], &v[1], &v[2], i, range.bAny);
        else if constexpr (N == 4)
            bComputed = t.T::ComputeLines4(&v[0], &v[1], &v[2], &v[3], i, range.bAny);
        else if constexpr (N == 5)
            bComputed = t.T::ComputeLines5(&v[0], &v[1], &v[2], &v[3], &v[4], i, range.bAny);
        else
            bComputed = t.T::ComputeLines6(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], i, range.bAny);
        if (bComputed)
            range.template Add<N>(v.data());
    }
    return range.Finish(pdMin, pdMax);
}

template <class T>
BOOL CTechnique::PeriodLineRangeOf(T& t, int nStart, int nEnd, double* pdMin, double* pdMax,
                                   const CSPDWordArray& adwPeriods)
{
    static_assert(std::is_final_v<T>, "a class derived from T could compute otherwise than T");
    return t.PeriodWalk(nStart, nEnd, pdMin, pdMax, adwPeriods, [&t](double* pd, int i, int nPeriod, BOOL b) {
        return t.T::ComputeForPeriod(pd, i, nPeriod, b);
    });
}

template <typename Compute>
BOOL CTechnique::PeriodWalk(int nStart, int nEnd, double* pdMin, double* pdMax, const CSPDWordArray& adwPeriods,
                            Compute&& compute)
{
    LoadDefaultsIfInvalid();
    CRangeAccumulator range;
    if (adwPeriods.GetSize() == 0 || !ClipRange(nStart, nEnd)) {
        range.Finish(pdMin, pdMax);
        return FALSE;
    }
    for (int k = 0; k < adwPeriods.GetSize(); ++k) {
        const DWORD dwPeriod = adwPeriods[k];
        if (dwPeriod > 1024u)
            continue; // not a period; ComputeForPeriod would refuse it anyway
        double dValue = 0.0;
        bool bComputed = false;
        for (int i = nStart; i <= nEnd; ++i) {
            if (compute(&dValue, i, static_cast<int>(dwPeriod), bComputed)) {
                range.template Add<1>(&dValue);
                bComputed = true;
            }
        }
    }
    return range.Finish(pdMin, pdMax);
}

template <std::size_t N, typename Seed, typename Step>
BOOL CTechnique::WalkSeries(int nIndex, int nStart, int nFirstLine, std::array<double, N>& adState, Seed&& seed,
                            Step&& step)
{
    constexpr int nLines = static_cast<int>(N);
    if (nIndex < nStart)
        return FALSE;
    if (ReadLines(nIndex, nFirstLine, adState.data(), nLines))
        return TRUE;
    int i = nStart + 1;
    BOOL bComputed = FALSE;
    if (nIndex > nStart && ReadLines(nIndex - 1, nFirstLine, adState.data(), nLines)) {
        i = nIndex;
    } else {
        bComputed = seed(nStart, adState);
        if (bComputed)
            KeepState(nStart, nFirstLine, adState);
    }
    for (; i <= nIndex; ++i) {
        std::array<double, N> adNext = adState;
        bComputed = step(i, adNext);
        if (bComputed) {
            adState = adNext;
            KeepState(i, nFirstLine, adState);
        }
    }
    return bComputed;
}

template <std::size_t N, typename Seed, typename Step>
BOOL CTechnique::ComputeRunning(int nIndex, const std::array<double*, N>& apdOut, BOOL bUseLast, Seed&& seed,
                                Step&& step)
{
    return ComputeCached<N>(nIndex, apdOut, [&](std::array<double, N>& v) {
        bool bGiven = bUseLast && HasValueBefore(nIndex, static_cast<int>(N));
        for (double* p : apdOut)
            bGiven = bGiven && p != nullptr;
        if (!bGiven)
            return WalkSeries(nIndex, 0, 1, v, seed, step);
        for (std::size_t k = 0; k < N; ++k)
            v[k] = *apdOut[k];
        return step(nIndex, v);
    });
}
