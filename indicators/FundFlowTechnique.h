// The base of the indicators that read the stock's daily fund-flow records (m_pFundFlow): the
// match of a bar to the record of its date, the record windows and the amount scale.
//
// A record (amount_day_data_t) holds the net flows N1..N5 and five further values R1..R5 of the
// investor classes retail, medium, large, institution and super-institution, in that order.
#pragma once

#include "indicators/Technique.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <utility>

// Index of the record whose date code equals dwDate among the first nCount records (at most
// the records held), by binary search over records ascending by date; -1 without records or
// without a record of that date. Records out of date order are not searched through: a date the
// search misses there counts as a day without a record, and no record of another date is
// answered.
int FindFundFlowIndex(const CFundFlowData* pRecords, int nCount, DWORD dwDate);
// The number of the first nCount records dated before dwDate, by binary search: where a record
// of that date stands when the records ascend by date.
inline int FundFlowDateBound(const amount_day_data_t* pFirst, int nCount, DWORD dwDate)
{
    const amount_day_data_t* it = std::partition_point(
        pFirst, pFirst + nCount, [dwDate](const amount_day_data_t& r) { return r.m_date < dwDate; });
    return static_cast<int>(it - pFirst);
}

// Quantities of one record: function objects, so that the record windows taking them call them
// inline.
namespace flow {

// Net flow of one class, 0 retail .. 4 super-institution.
inline double Net(const amount_day_data_t& r, int nClass)
{
    return r.m_fNetInflow[nClass];
}
// Main force: large, institution and super-institution.
inline constexpr auto MainForce = [](const amount_day_data_t& r) { return Net(r, 2) + Net(r, 3) + Net(r, 4); };
// Small money: retail and medium.
inline constexpr auto Small = [](const amount_day_data_t& r) { return Net(r, 0) + Net(r, 1); };
inline constexpr auto TotalNet = [](const amount_day_data_t& r) { return MainForce(r) + Small(r); };
// Strength: the sum of the five further values, written out so that no loop is left per record.
inline constexpr auto Strength = [](const amount_day_data_t& r) {
    const float* f = r.m_fStrength;
    return double(f[0]) + f[1] + f[2] + f[3] + f[4];
};
// Big-order value: the further values of the three main-force classes.
inline constexpr auto BigOrder = [](const amount_day_data_t& r) {
    return double(r.m_fStrength[2]) + r.m_fStrength[3] + r.m_fStrength[4];
};

} // namespace flow

class CFundFlowTechnique : public CTechnique {
public:
    // Also drops what an upward walk kept (ResetWalk).
    void ReleaseCache() override;

protected:
    explicit CFundFlowTechnique(CKData* pKData) : CTechnique(pKData) {}

    static constexpr int kWindows = 3;
    // What the lines of a bar read besides its record, kept from bar to bar along a walk: the
    // records, a running window per term of the class (0 .. kWindows - 1) and the amount scale of
    // the last market and code asked for. A class keeps one for its computation of single bars
    // (Flow()); the fill of a range works on a copy that the compiler can keep in registers, and
    // hands it back after the loop.
    struct CFlowWalk {
        const amount_day_data_t* pRecords = nullptr;
        std::array<tech::CWindowSum, kWindows> windows;
        // The scale of dwScaleMarket and szScaleCode (both decide it alone); 0: none yet.
        DWORD dwScaleMarket = 0;
        char szScaleCode[6] = {};
        double dScale = 0.0;

        const amount_day_data_t& Record(int r) const { return pRecords[r]; }
        // Sum and mean of f(record) over the last n records up to r: r, r - 1, .. r - n + 1, or
        // down to record 0 when fewer exist, in window nSlot: asked for the record after the one
        // it holds, the window takes one step, else it sums afresh. The mean divides by the
        // number of records taken.
        template <typename F>
        double Sum(int nSlot, int r, int n, F&& f)
        {
            // The records before record 0 add nothing, so that a window reaching past the start
            // sums what a direct sum from its first record sums, in the same order.
            return windows[static_cast<std::size_t>(nSlot)].At(r, n, [&](int j) { return j < 0 ? 0.0 : f(pRecords[j]); });
        }
        template <typename F>
        double Mean(int nSlot, int r, int n, F&& f)
        {
            return Sum(nSlot, r, n, f) / RecordsTaken(r, n);
        }
        // Factor of the lines built from net flows on the bar: 0.000001 on the bars of an index
        // (shown in millions), 0.0001 on a stock's (in ten-thousands).
        double AmountScale(const kdata_t& bar)
        {
            if (dScale != 0.0 && bar.m_dwMarket == dwScaleMarket && std::memcmp(bar.m_szCode, szScaleCode, 6) == 0)
                return dScale;
            return NewAmountScale(bar);
        }
        // AmountScale of a market and code other than the last.
        double NewAmountScale(const kdata_t& bar);
    };
    static int RecordsTaken(int r, int n) { return r - std::max(0, r - n + 1) + 1; }

    // The compute protocol of a fund-flow class of N lines: FALSE without bars or records, or
    // with nIndex outside the bars; then the cached lines, or calc(walk, bar, r, values, bUseLast)
    // with r the bar's record and walk the class's own (Flow(), or one of its own kind). A bar
    // without a record of its date has every line 0, stored like computed values.
    template <std::size_t N, typename Walk, typename Calc>
    BOOL ComputeFlow(int nIndex, const std::array<double*, N>& apdOut, BOOL bUseLast, Walk& walk, Calc&& calc);
    // The walk of LineRangeOf over the bars nStart..nEnd (a range ClipRange gave) in one loop over
    // the same calc: the parameters checked once, the cached bars read, the others computed and
    // stored, each with bUseLast TRUE once a bar of the walk has computed. Answers the extremes
    // of the lines met. The walk is left as the computation of single bars would leave it.
    // Everything it calls is inlined into its loop, so that the walk's copy stays in registers.
    template <std::size_t N, typename Walk, typename Calc>
    [[gnu::flatten]] CRangeAccumulator FlowRange(int nStart, int nEnd, Walk& walk, Calc&& calc);
    // What LineRangeOf<N> gives, through FlowRange.
    template <std::size_t N, typename Walk, typename Calc>
    BOOL FlowLineRange(int nStart, int nEnd, double* pdMin, double* pdMax, Walk& walk, Calc&& calc)
    {
        if (!ClipRange(nStart, nEnd))
            return FALSE;
        return FlowRange<N>(nStart, nEnd, walk, calc).Finish(pdMin, pdMax);
    }

    // The record of bar nIndex (a valid bar), -1 when none.
    int RecordOfBar(int nIndex)
    {
        const amount_day_data_t* pFirst = m_pFundFlow->GetData();
        const int nCount = m_pFundFlow->GetSize();
        if (m_nAscending == 1 && pFirst == m_pWalkRecords && nCount == m_nWalkRecords)
            return m_place.Step(pFirst, nCount, Bar(nIndex).m_date);
        return SearchRecordOfBar(nIndex);
    }
    const amount_day_data_t& Record(int r) const { return m_pFundFlow->GetData()[r]; }
    // Sum of f(record) over the last n records up to r, summed directly.
    template <typename F>
    double SumLast(int r, int n, F&& f) const;

    // Drops what a walk kept: the running windows and the place of the last bar in the records.
    // Called with the cache's release and whenever the records the walk read are replaced.
    virtual void ResetWalk();
    CFlowWalk& Flow() { return m_flow; }

private:
    // The place of the last bar matched in the records: its date and the number of records dated
    // before it (-1: none).
    struct CRecordPlace {
        DWORD dwDate = 0;
        int nBound = -1;

        // The record of dwDate among nCount records ascending by date, -1 when none; the place
        // moves there. A date after the last one's searches on from its place: the next bar's
        // record is usually the next record, so a few looks forward come first. This gives what
        // the binary search over all the records gives, as they ascend.
        int Step(const amount_day_data_t* pFirst, int nCount, DWORD dwDate);
    };
    // RecordOfBar beyond the usual step.
    int SearchRecordOfBar(int nIndex);
    // What a walk kept belongs to the records it read: other records (by where they are and how
    // many) drop it.
    void WalkRecords(const amount_day_data_t* pFirst, int nCount);
    // Whether the records held ascend by date. The check goes nChecks records further at each
    // call, so that a short walk costs no more than its searches; until it has seen every record
    // the answer is false.
    bool RecordsAscend(int nChecks);

    CFlowWalk m_flow;
    // The records the walk read, told by where they are and how many.
    const amount_day_data_t* m_pWalkRecords = nullptr;
    int m_nWalkRecords = -1;
    int m_nAscending = -1;  // 1 they ascend, 0 they do not, -1 not checked through
    int m_nAscendingTo = 0; // records 0 .. m_nAscendingTo ascend
    CRecordPlace m_place;
};

inline int CFundFlowTechnique::CRecordPlace::Step(const amount_day_data_t* pFirst, int nCount, DWORD dwDate)
{
    int n = 0;
    if (nBound >= 0 && dwDate >= this->dwDate) {
        n = nBound;
        for (int nLooks = 0; n < nCount && pFirst[n].m_date < dwDate; ++n)
            if (++nLooks > 4) {
                n += FundFlowDateBound(pFirst + n, nCount - n, dwDate);
                break;
            }
    } else {
        n = FundFlowDateBound(pFirst, nCount, dwDate);
    }
    this->dwDate = dwDate;
    nBound = n;
    return n < nCount && pFirst[n].m_date == dwDate ? n : -1;
}

template <std::size_t N, typename Walk, typename Calc>
BOOL CFundFlowTechnique::ComputeFlow(int nIndex, const std::array<double*, N>& apdOut, BOOL bUseLast, Walk& walk,
                                     Calc&& calc)
{
    if (!PrepareCompute(nIndex) || !m_pFundFlow)
        return FALSE;
    return ComputeCached<N>(nIndex, apdOut, [&](std::array<double, N>& v) {
        const int r = RecordOfBar(nIndex);
        walk.pRecords = m_pFundFlow->GetData();
        if (r < 0)
            v.fill(0.0);
        else
            calc(walk, Bar(nIndex), r, v, bUseLast);
        return TRUE;
    });
}

template <std::size_t N, typename Walk, typename Calc>
CTechnique::CRangeAccumulator CFundFlowTechnique::FlowRange(int nStart, int nEnd, Walk& walk, Calc&& calc)
{
    constexpr int nLines = static_cast<int>(N);
    CRangeAccumulator range;
    if (!m_pKData || nStart > nEnd)
        return range;
    LoadDefaultsIfInvalid();
    if (!m_pFundFlow)
        return range;
    const amount_day_data_t* pFirst = m_pFundFlow->GetData();
    const int nCount = m_pFundFlow->GetSize();
    // The records are told apart before the walk is copied, so that what this loop hands back
    // is never the state of other records. The ascent check goes as far as the searches of the
    // bars of the range would take it.
    WalkRecords(pFirst, nCount);
    const bool bAscending = RecordsAscend(16 * (nEnd - nStart + 1));
    Walk local = std::move(walk);
    local.pRecords = pFirst;
    CRecordPlace place = m_place;
    const kdata_t* pBars = m_pKData->GetData();
    std::array<double, N> v{};
    for (int i = nStart; i <= nEnd; ++i) {
        if (!CachedLinesAt<nLines>(i, v.data())) {
            const int r = bAscending ? place.Step(pFirst, nCount, pBars[i].m_date) : RecordOfBar(i);
            if (r < 0)
                v.fill(0.0);
            else
                calc(local, pBars[i], r, v, range.bAny);
            if (!StoreComputed<nLines>(i, v.data()))
                continue;
        }
        range.template Add<static_cast<int>(N)>(v.data());
    }
    if (bAscending)
        m_place = place;
    walk = std::move(local);
    return range;
}

template <typename F>
double CFundFlowTechnique::SumLast(int r, int n, F&& f) const
{
    double dSum = 0.0;
    for (int j = std::max(0, r - n + 1); j <= r; ++j)
        dSum += f(Record(j));
    return dSum;
}

// The base of the fund-flow classes whose one parameter is a period of records.
class CFlowPeriodTechnique : public CFundFlowTechnique {
public:
    void LoadDefaultParams() override;
    BOOL CheckParams() override;

    int m_nPeriod;

protected:
    CFlowPeriodTechnique(CKData* pKData, int nDefaultPeriod);

private:
    int m_nDefaultPeriod;
};
