// The indicators of the K-line chart that work on prices and volume directly: CKLine (the price
// scale of the main chart), CMA and CMA2 (moving averages over the bars, id 1 "MA" and id 2
// "MA2") and CVOLUME (the volume window's averages, id 14 "VOLUME").
//
// CMA, CMA2 and CVOLUME have one line per period of m_adwPeriods, computed by ComputeForPeriod
// and never cached.
#pragma once

#include "indicators/Technique.h"

#include <array>
#include <cstddef>
#include <initializer_list>
#include <vector>

namespace tech {

// What the per-period lines of a list keep from bar to bar while a caller walks them upward, one
// entry per period: the window sum of a simple average with the means it took ahead of an upward
// walk, and the last exponential average a cold computation reached, with the one of the bar
// before it (a signal asks for both bars). The owner clears it wherever its cache is released.
class CPeriodWalks {
public:
    // The window of a period ending at bar nBar: the sum of its finite terms, and the count of
    // those that are not (the window has no mean while it holds one).
    struct WindowSum_t {
        int nBar = -1;  // -1 for none
        int nSteps = 0; // steps since the window was last summed afresh
        int nBad = 0;
        double dSum = 0.0;
    };
    // The bars a walk upward takes its means ahead for, in one loop, at a time.
    static constexpr int kAhead = 64;
    struct Walk {
        int nPeriod = 0;
        WindowSum_t window;
        // The means of the windows ending at bars nAheadFirst .. nAheadEnd (none while nAheadEnd
        // is below nAheadFirst), bar b at b % kAhead; not a number where the window has none.
        int nAheadFirst = 0, nAheadEnd = -1;
        std::array<double, kAhead> adAhead;
        int nEmaBar = -1; // the bar of dEma, -1 for none
        double dEma = 0.0;
        double dEmaBefore = 0.0; // at nEmaBar - 1, when nEmaBar > 0
    };
    // The entry of nPeriod, made on first use. Asked at every bar of every line: the search stays
    // inline, the first use does not.
    [[gnu::always_inline]] Walk& Of(int nPeriod)
    {
        for (Walk& w : m_aWalks)
            if (w.nPeriod == nPeriod)
                return w;
        return Add(nPeriod);
    }
    void Clear() { m_aWalks.clear(); }
    // The mean of nPeriod's window ending at nIndex when a walk took it ahead, else null.
    [[gnu::always_inline]] const double* AheadAt(int nPeriod, int nIndex) const
    {
        for (const Walk& w : m_aWalks)
            if (w.nPeriod == nPeriod)
                return nIndex >= w.nAheadFirst && nIndex <= w.nAheadEnd
                           ? &w.adAhead[static_cast<std::size_t>(nIndex & (kAhead - 1))]
                           : nullptr;
        return nullptr;
    }

private:
    Walk& Add(int nPeriod);

    std::vector<Walk> m_aWalks;
};

} // namespace tech

// The bars seen as an indicator: only the price range of the main chart.
class CKLine : public CTechnique {
public:
    explicit CKLine(CKData* pKData = nullptr);
    BOOL CheckParams() override;
    // Lowest low and highest high of bars nStart..nEnd with the first bars that hold them, padded
    // by 1 % (the minimum not below 0, the span at least 0.03). FALSE without bars or when either
    // bar is outside them; nEnd < nStart reads no bar and gives 0, 1.01 and indices -1.
    virtual BOOL GetPriceRange(int nStart, int nEnd, double* pdMin, double* pdMax, int* pnLowIndex,
                               int* pnHighIndex);
};

// Moving averages of the main price, one per period, of CMA and CMA2: type 1 is the simple
// average of CKData::GetMA, type 2 the exponential average seeded with the price of bar 0. The
// two classes differ only in their default period list and in their arrangement test.
class CMABase : public CTechnique {
public:
    void ReleaseCache() override;
    void LoadDefaultParams() override;
    // Checked at every bar of every line: final and inline, so that the line computation does not
    // dispatch or call for it.
    BOOL CheckParams() final
    {
        return (m_nMAType == 1 || m_nMAType == 2) && IsPeriodList(m_adwPeriods) && IsIntensity(m_nStrongBuyIntensity) &&
               IsIntensity(m_nStrongSellIntensity) && IsIntensity(m_nBuyIntensity) && IsIntensity(m_nSellIntensity);
    }
    // A cross of adjacent periods (strong intensities), else their arrangement.
    int SignalAt(int nIndex, int* pnReason) override;
    // The range of every period's line over the bars, each line walked upward in one loop.
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    BOOL ComputeForPeriod(double* pdValue, int nIndex, int nPeriod, BOOL bUseLast) final;
    // Arrangement of the 5-, 10- and 20-bar averages whatever the list: state 1 rising
    // (MA5 > MA10 > MA20), 2 falling, TRUE; anything else, or a bar too early, state 0 and FALSE.
    virtual BOOL GetMAArrangement(int nIndex, int* pnState);

    int m_nMAType;               // 1 simple, 2 exponential (default 1)
    CSPDWordArray m_adwPeriods;  // CMA: 5, 10, 20, 60; CMA2: 5, 10, 20, 60, 120, 250
    int m_nStrongBuyIntensity;   // 15, golden cross
    int m_nStrongSellIntensity;  // -15, dead cross
    int m_nBuyIntensity;         // 10, rising arrangement
    int m_nSellIntensity;        // -10, falling arrangement

protected:
    // The arrangement is given from bar nArrangeAfter + 1 on, from the averages of the close
    // (bOfClose) or of the main price.
    CMABase(CKData* pKData, std::initializer_list<DWORD> defaultPeriods, int nArrangeAfter, bool bOfClose);

private:
    // ComputeForPeriod but for a simple average taken ahead.
    [[gnu::noinline]] BOOL ComputeAverage(double* pdValue, int nIndex, int nPeriod, BOOL bUseLast);

    std::vector<DWORD> m_adwDefaultPeriods;
    int m_nArrangeAfter;
    bool m_bArrangeOfClose;
    tech::CPeriodWalks m_walks;
};

// The moving averages of the main chart (id 1); the arrangement from bar 21, of the close.
class CMA final : public CMABase {
public:
    explicit CMA(CKData* pKData = nullptr);
};

// The second set of moving averages (id 2); the arrangement from bar 31, of the main price.
class CMA2 final : public CMABase {
public:
    explicit CMA2(CKData* pKData = nullptr);
};

// Moving averages of the volume (id 14); the window also shows the volume bars themselves.
class CVOLUME final : public CTechnique {
public:
    explicit CVOLUME(CKData* pKData = nullptr);
    void ReleaseCache() override;
    void LoadDefaultParams() override;
    // Inline: checked at every bar of every line.
    BOOL CheckParams() override
    {
        return IsPeriodList(m_adwPeriods) && IsIntensity(m_nStrongBuyIntensity) && IsIntensity(m_nStrongSellIntensity) &&
               IsIntensity(m_nBuyIntensity) && IsIntensity(m_nSellIntensity);
    }
    // The averages' arrangement; a rising one at a new 115-bar price low, or a falling one at a
    // new high, is a divergence (strong intensities).
    int SignalAt(int nIndex, int* pnReason) override;
    // 0 to the largest volume of the bars (at least 1) plus 1, but at least 3.
    BOOL GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax) override;
    BOOL ComputeForPeriod(double* pdValue, int nIndex, int nPeriod, BOOL bUseLast) override;

    CSPDWordArray m_adwPeriods;  // 5, 10
    int m_nStrongBuyIntensity;   // 15, divergence buy
    int m_nStrongSellIntensity;  // -15, divergence sell
    int m_nBuyIntensity;         // 10, rising arrangement
    int m_nSellIntensity;        // -10, falling arrangement

private:
    // ComputeForPeriod but for a mean taken ahead.
    [[gnu::noinline]] BOOL ComputeMean(double* pdValue, int nIndex, int nPeriod);

    tech::CPeriodWalks m_walks;
};
