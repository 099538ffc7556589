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

// Index of the record whose date code equals dwDate among the first nCount records (at most
// the records held), by binary search over records ascending by date; -1 without records or
// without a record of that date. Records out of date order are not searched through: a date the
// search misses there counts as a day without a record, and no record of another date is
// answered.
int FindFundFlowIndex(const CFundFlowData* pRecords, int nCount, DWORD dwDate);

// Quantities of one record.
namespace flow {

// Net flow of one class, 0 retail .. 4 super-institution.
inline double Net(const amount_day_data_t& r, int nClass)
{
    return r.m_fNetInflow[nClass];
}
// Main force: large, institution and super-institution.
inline double MainForce(const amount_day_data_t& r)
{
    return Net(r, 2) + Net(r, 3) + Net(r, 4);
}
// Small money: retail and medium.
inline double Small(const amount_day_data_t& r)
{
    return Net(r, 0) + Net(r, 1);
}
inline double TotalNet(const amount_day_data_t& r)
{
    return MainForce(r) + Small(r);
}
// Strength: the sum of the five further values.
inline double Strength(const amount_day_data_t& r)
{
    double d = 0.0;
    for (float f : r.m_fStrength)
        d += f;
    return d;
}
// Big-order value: the further values of the three main-force classes.
inline double BigOrder(const amount_day_data_t& r)
{
    return double(r.m_fStrength[2]) + r.m_fStrength[3] + r.m_fStrength[4];
}

} // namespace flow

class CFundFlowTechnique : public CTechnique {
protected:
    explicit CFundFlowTechnique(CKData* pKData) : CTechnique(pKData) {}

    // The compute protocol of a fund-flow class of N lines: FALSE without bars or records, or
    // with nIndex outside the bars; then the cached lines, or calc(r, values) with r the bar's
    // record. A bar without a record of its date has every line 0, stored like computed values.
    template <std::size_t N, typename Calc>
    BOOL ComputeFlow(int nIndex, const std::array<double*, N>& apdOut, Calc&& calc);

    // The record of bar nIndex (a valid bar), -1 when none.
    int RecordOfBar(int nIndex) const;
    const amount_day_data_t& Record(int r) const { return m_pFundFlow->ElementAt(r); }
    // Sum and mean of f(record) over the last n records up to r: r, r - 1, .. r - n + 1, or down
    // to record 0 when fewer exist. The mean divides by the number of records taken.
    template <typename F>
    double SumLast(int r, int n, F&& f) const;
    template <typename F>
    double MeanLast(int r, int n, F&& f) const
    {
        return SumLast(r, n, f) / (r - std::max(0, r - n + 1) + 1);
    }
    // Factor of the lines built from net flows: 0.000001 on the bars of an index (shown in
    // millions), 0.0001 on a stock's (in ten-thousands).
    double AmountScale(int nIndex) const;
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
