// The indicators of the K-line chart that work on prices and volume directly: CKLine (the price
// scale of the main chart), CMA and CMA2 (moving averages over the bars, id 1 "MA" and id 2
// "MA2") and CVOLUME (the volume window's averages, id 14 "VOLUME").
//
// CMA, CMA2 and CVOLUME have one line per period of m_adwPeriods, computed by ComputeForPeriod.
// A period's line is computed for every bar in one walk when it is first asked for and kept
// (CPeriodLines) until the owner releases the cache: a chart redrawn, zoomed or scrolled reads
// its averages instead of walking their windows again.
#pragma once

#include "indicators/Technique.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <vector>

namespace tech {

// Every bar's value of the per-period lines, one array a period, made by the owner's fill in
// pieces of kPiece bars as they are first asked for and kept until Clear (the owner's
// ReleaseCache): a quote that changes today's bar costs the pieces the next draw shows, not the
// whole history. A line is made again when it was made over another number of bars or of another
// kind (the average's type), so that neither a grown series nor a changed type reads values of
// before. Not a number where the line has no value.
class CPeriodLines {
public:
    static constexpr int kPiece = 512;
    // The values of nPeriod's line of kind nKind over nBars bars, those of bars nFirst..nLast
    // (inside the bars) made; fill(pdValues, nFrom, nTo) writes the bars nFrom..nTo that have one,
    // over not-a-numbers.
    template <typename Fill>
    [[gnu::always_inline]] const double* Of(int nPeriod, int nKind, int nBars, int nFirst, int nLast, Fill&& fill)
    {
        Line& l = Find(nPeriod, nKind, nBars);
        if (nFirst < 0 || nLast < nFirst || nLast >= l.nBars)
            return l.adValues.data();
        for (int c = nFirst / kPiece; c <= nLast / kPiece; ++c) {
            if (l.abMade[static_cast<std::size_t>(c)])
                continue;
            fill(l.adValues.data(), c * kPiece, std::min(nBars, (c + 1) * kPiece) - 1);
            l.abMade[static_cast<std::size_t>(c)] = 1;
        }
        return l.adValues.data();
    }
    // The same for a line whose every value steps from the one before (an exponential average):
    // fill(pdValues, 0, nBars - 1) makes it whole in one walk the first time it is asked for. A
    // line made whole answers at once: a read of one bar costs what it costs the pieces above,
    // whatever the number of bars.
    template <typename Fill>
    [[gnu::always_inline]] const double* Whole(int nPeriod, int nKind, int nBars, Fill&& fill)
    {
        Line& l = Find(nPeriod, nKind, nBars);
        if (!l.bWhole) {
            if (l.nBars > 0)
                fill(l.adValues.data(), 0, l.nBars - 1);
            std::fill(l.abMade.begin(), l.abMade.end(), 1);
            l.bWhole = true;
        }
        return l.adValues.data();
    }
    void Clear() { m_aLines.clear(); }

private:
    struct Line {
        int nPeriod = 0, nKind = 0, nBars = 0;
        std::vector<double> adValues;
        std::vector<unsigned char> abMade; // one a piece
        bool bWhole = false;               // every piece made, in one walk
    };
    [[gnu::always_inline]] Line& Find(int nPeriod, int nKind, int nBars)
    {
        for (Line& l : m_aLines)
            if (l.nPeriod == nPeriod && l.nKind == nKind && l.nBars == nBars)
                return l;
        return Add(nPeriod, nKind, nBars);
    }
    Line& Add(int nPeriod, int nKind, int nBars);

    std::vector<Line> m_aLines;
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
    const double* PeriodLine(int nPeriod, int nFirst, int nLast) override;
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
    // Every bar's average of the period, the parameters checked.
    const double* LineOf(int nPeriod, int nFirst, int nLast);

    std::vector<DWORD> m_adwDefaultPeriods;
    int m_nArrangeAfter;
    bool m_bArrangeOfClose;
    tech::CPeriodLines m_lines;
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
    const double* PeriodLine(int nPeriod, int nFirst, int nLast) override;

    CSPDWordArray m_adwPeriods;  // 5, 10
    int m_nStrongBuyIntensity;   // 15, divergence buy
    int m_nStrongSellIntensity;  // -15, divergence sell
    int m_nBuyIntensity;         // 10, rising arrangement
    int m_nSellIntensity;        // -10, falling arrangement

private:
    // Every bar's mean of the period, the parameters checked.
    const double* LineOf(int nPeriod, int nFirst, int nLast);

    tech::CPeriodLines m_lines;
};
