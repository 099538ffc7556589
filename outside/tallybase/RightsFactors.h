// Price factors of rights and dividend events over a bar series.
//
// An event on ex-date E with bonus shares B, rights shares R at rights price P and cash dividend
// D per share turns the close C of the last bar before E into the ex-rights price
// X = (C - D + P * R) / (1 + B + R). The event's factor is f = X / C: forward adjustment
// multiplies the prices of every bar before E by f (the latest prices stay), backward adjustment
// divides the prices of every bar from E on by f (the earliest prices stay). Factors multiply
// across events, so percentage moves between bars are kept and no price turns negative.
#pragma once

#include "outside/tallybase/TallyRecords.h"

#include <vector>

namespace tally {

class RightsFactors {
public:
    // Computes the factors of the records (ascending ex-date) against the unadjusted bars of a
    // series of that K type, replacing those held. An event is taken only when the series has a
    // bar before its ex-date and one on or after it. Events that are bad records are skipped with
    // a debug line: negative or non-finite values, a non-positive previous close or ex-rights
    // price, or, for ex-dates on or after dwDateLimit, a price factor beyond dRatioLimit either
    // way (a limit of 1 or less checks nothing).
    void Compute(const kdata_t* pBars, int nBars, int nKType, const std::vector<drdata_t>& records,
                 DWORD dwDateLimit, double dRatioLimit);
    void Clear();
    // Factor of the prices of a bar of that day (YYYYMMDD) in a rights mode; 1 for RIGHTS_NONE.
    double FactorOf(DWORD dwDay, int nMode) const;
    int GetEventCount() const { return static_cast<int>(m_days.size()); }

private:
    std::vector<DWORD> m_days;      // ex-dates of the events taken, ascending
    std::vector<double> m_forward;  // [k]: product of the factors of events k..end; [count] = 1
    std::vector<double> m_backward; // [k]: product of the inverse factors of events 0..k-1; [0] = 1
};

// The bar with its prices multiplied by the factor and its volume divided by it; the amount
// traded stays. A factor of exactly 1 gives the bar unchanged.
kdata_t AdjustBar(const kdata_t& bar, double dFactor);

} // namespace tally
