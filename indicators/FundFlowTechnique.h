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

// Index of the record whose date code equals dwDate among the first nCount records (at most
// the records held), by binary search over records ascending by date; -1 without records or
// without a record of that date. Records out of date order are not searched through: a date the
// search misses there counts as a day without a record, and no record of another date is
// answered.
int FindFundFlowIndex(const CFundFlowData* pRecords, int nCount, DWORD dwDate);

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
// Strength: the sum of the five further values.
inline constexpr auto Strength = [](const amount_day_data_t& r) {
    double d = 0.0;
    for (float f : r.m_fStrength)
        d += f;
    return d;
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

    // The compute protocol of a fund-flow class of N lines: FALSE without bars or records, or
    // with nIndex outside the bars; then the cached lines, or calc(r, values) with r the bar's
    // record. A bar without a record of its date has every line 0, stored like computed values.
    template <std::size_t N, typename Calc>
    BOOL ComputeFlow(int nIndex, const std::array<double*, N>& apdOut, Calc&& calc);

    // The record of bar nIndex (a valid bar), -1 when none. A bar dated after the one matched
    // before searches on from that bar's place in the records, which gives what the binary search
    // gives as long as the records ascend by date.
    int RecordOfBar(int nIndex)
    {
        // The usual step of a walk: the bar's record is the record after the last bar's, or
        // there is none between them.
        const amount_day_data_t* pFirst = m_pFundFlow->GetData();
        const int nCount = m_pFundFlow->GetSize();
        const DWORD dwDate = Bar(nIndex).m_date;
        if (m_nAscending == 1 && m_nLastBound >= 0 && pFirst == m_pWalkRecords && nCount == m_nWalkRecords &&
            dwDate >= m_dwLastDate) {
            int nBound = m_nLastBound;
            if (nBound < nCount && pFirst[nBound].m_date < dwDate)
                ++nBound;
            if (nBound == nCount || pFirst[nBound].m_date >= dwDate) {
                m_dwLastDate = dwDate;
                m_nLastBound = nBound;
                return nBound < nCount && pFirst[nBound].m_date == dwDate ? nBound : -1;
            }
        }
        return SearchRecordOfBar(nIndex);
    }
    const amount_day_data_t& Record(int r) const { return m_pFundFlow->GetData()[r]; }
    // Sum and mean of f(record) over the last n records up to r: r, r - 1, .. r - n + 1, or down
    // to record 0 when fewer exist. The mean divides by the number of records taken.
    template <typename F>
    double SumLast(int r, int n, F&& f) const;
    template <typename F>
    double MeanLast(int r, int n, F&& f) const
    {
        return SumLast(r, n, f) / RecordsTaken(r, n);
    }
    static int RecordsTaken(int r, int n) { return r - std::max(0, r - n + 1) + 1; }
    // The same sum kept in running window nSlot (0 .. kWindows - 1, one per term of the class):
    // asked for the record after the one it holds it takes one step, else it sums afresh.
    static constexpr int kWindows = 3;
    template <typename F>
    double RunningSum(int nSlot, int r, int n, F&& f);
    template <typename F>
    double RunningMean(int nSlot, int r, int n, F&& f)
    {
        return RunningSum(nSlot, r, n, f) / RecordsTaken(r, n);
    }
    // Factor of the lines built from net flows: 0.000001 on the bars of an index (shown in
    // millions), 0.0001 on a stock's (in ten-thousands).
    double AmountScale(int nIndex)
    {
        const kdata_t& bar = Bar(nIndex);
        if (m_dScale != 0.0 && bar.m_dwMarket == m_dwScaleMarket && std::memcmp(bar.m_szCode, m_szScaleCode, 6) == 0)
            return m_dScale;
        return NewAmountScale(nIndex);
    }

    // Drops what a walk kept: the running windows and the place of the last bar in the records.
    // Called with the cache's release and whenever the records the walk read are replaced.
    virtual void ResetWalk();
    // Running window nSlot itself, for a term of record numbers; fresh ones, as after the
    // cache's release.
    tech::CWindowSum& Window(int nSlot) { return m_aWindows[static_cast<std::size_t>(nSlot)]; }
    void ResetWindows() { m_aWindows = {}; }

private:
    // AmountScale of a market and code other than the last.
    double NewAmountScale(int nIndex);
    // RecordOfBar beyond the usual step.
    int SearchRecordOfBar(int nIndex);
    // Whether the records held ascend by date. The check goes a few records further at each
    // search, so that a short walk costs no more than its searches; until it has seen every record
    // the answer is false.
    bool RecordsAscend();

    std::array<tech::CWindowSum, kWindows> m_aWindows;
    // The records the walk read, told by where they are and how many.
    const amount_day_data_t* m_pWalkRecords = nullptr;
    int m_nWalkRecords = -1;
    int m_nAscending = -1; // 1 they ascend, 0 they do not, -1 not checked through
    int m_nAscendingTo = 0; // records 0 .. m_nAscendingTo ascend
    // The date of the bar matched last and the number of records dated before it (-1: none).
    DWORD m_dwLastDate = 0;
    int m_nLastBound = -1;
    // The scale of the last market and code asked for (both decide it alone); 0: none yet.
    DWORD m_dwScaleMarket = 0;
    char m_szScaleCode[6] = {};
    double m_dScale = 0.0;
};

template <std::size_t N, typename Calc>
BOOL CFundFlowTechnique::ComputeFlow(int nIndex, const std::array<double*, N>& apdOut, Calc&& calc)
{
    if (!PrepareCompute(nIndex) || !m_pFundFlow)
        return FALSE;
    return ComputeCached<N>(nIndex, apdOut, [&](std::array<double, N>& v) {
        const int r = RecordOfBar(nIndex);
        if (r < 0) {
            v.fill(0.0);
            return TRUE;
        }
        return static_cast<BOOL>(calc(r, v));
    });
}

template <typename F>
double CFundFlowTechnique::SumLast(int r, int n, F&& f) const
{
    double dSum = 0.0;
    for (int j = std::max(0, r - n + 1); j <= r; ++j)
        dSum += f(Record(j));
    return dSum;
}

template <typename F>
double CFundFlowTechnique::RunningSum(int nSlot, int r, int n, F&& f)
{
    // The records before record 0 add nothing, so that a window reaching past the start sums
    // what SumLast sums, in the same order.
    const amount_day_data_t* pFirst = m_pFundFlow->GetData();
    return Window(nSlot).At(r, n, [&](int j) { return j < 0 ? 0.0 : f(pFirst[j]); });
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
