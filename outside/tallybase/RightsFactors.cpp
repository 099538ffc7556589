/*
 * Turns rights records into cumulative price factors and applies a factor to a bar. Compute walks
 * the records in date order, prices each event against the close before it, and then builds one
 * running product from the end and one from the start. FactorOf picks an entry of these tables by
 * day, and AdjustBar scales a bar by the result.
 */
#include "outside/tallybase/RightsFactors.h"

#include "outside/tallybase/KTypes.h"
#include "outside/tallybase/StockDate.h"
#include "platform/base/debug.h"

#include <algorithm>
#include <cmath>

namespace tally {
namespace {

bool IsAmount(float v) { return std::isfinite(v) && v >= 0.0f; }

} // namespace

void RightsFactors::Compute(const kdata_t* pBars, int nBars, int nKType, const std::vector<drdata_t>& records,
                            DWORD dwDateLimit, double dRatioLimit)
{
    Clear();
    std::vector<double> factors;
    // A bar code that yields no day counts as day 0 and so falls before the ex-dates. The search
    // below needs days that ascend over the bars.
    const auto dayOf = [&](const kdata_t& bar) { return DayOfBarDate(bar.m_date, nKType).value_or(0); };
    int nLastFirst = -1;   // first bar on or after the last event taken
    double dLastPrice = 0; // the ex-rights price of that event
    for (const drdata_t& r : records) {
        const kdata_t* it = std::partition_point(pBars, pBars + nBars, [&](const kdata_t& b) { return dayOf(b) < r.m_date; });
        const int nFirst = static_cast<int>(it - pBars);
        if (nFirst == 0 || nFirst == nBars)
            continue; // nothing before the ex-date, or the ex-date is not reached yet
        // Two events with no bar between them: the later one starts from the earlier's price.
        const double dPrev = nFirst == nLastFirst ? dLastPrice : pBars[nFirst - 1].m_fClose;
        if (!IsAmount(r.m_fBonus) || !IsAmount(r.m_fRights) || !IsAmount(r.m_fRightsPrice) ||
            !IsAmount(r.m_fDividend) || !std::isfinite(dPrev) || dPrev <= 0) {
            TRACE(L"Tallybase: rights record of %lu skipped: bad values or no previous close\n", r.m_date);
            continue;
        }
        // A close of 10 with a dividend of 1, a bonus of 0.5 and no rights gives 9 / 1.5 = 6, a
        // factor of 0.6.
        const double dPrice = (dPrev - r.m_fDividend + static_cast<double>(r.m_fRightsPrice) * r.m_fRights) /
                              (1.0 + r.m_fBonus + r.m_fRights);
        if (!std::isfinite(dPrice) || dPrice <= 0) {
            TRACE(L"Tallybase: rights record of %lu skipped: ex-rights price %f\n", r.m_date, dPrice);
            continue;
        }
        // The larger quotient is at least 1, so one limit covers falls and rises: 10 to 6 gives
        // about 1.67.
        const double dRatio = std::max(dPrev / dPrice, dPrice / dPrev);
        if (dRatioLimit > 1.0 && r.m_date >= dwDateLimit && dRatio > dRatioLimit) {
            TRACE(L"Tallybase: rights record of %lu skipped: price factor %f beyond %f\n", r.m_date, dRatio,
                  dRatioLimit);
            continue;
        }
        // Both lists grow together, so index k means the same event in each. A skipped record
        // changes neither them nor the price carried on.
        m_days.push_back(r.m_date);
        factors.push_back(dPrice / dPrev);
        nLastFirst = nFirst;
        dLastPrice = dPrice;
    }
    const std::size_t n = factors.size();
    // Factors 0.5 and 0.8 give 0.4, 0.8, 1 forward and 1, 2, 2.5 backward.
    m_forward.assign(n + 1, 1.0);
    m_backward.assign(n + 1, 1.0);
    for (std::size_t k = n; k-- > 0;)
        m_forward[k] = m_forward[k + 1] * factors[k];
    for (std::size_t k = 0; k < n; ++k)
        m_backward[k + 1] = m_backward[k] / factors[k];
}

void RightsFactors::Clear()
{
    m_days.clear();
    m_forward.assign(1, 1.0);
    m_backward.assign(1, 1.0);
}

double RightsFactors::FactorOf(DWORD dwDay, int nMode) const
{
    if (m_forward.empty())
        return 1.0;
    // Counts the events with an ex-date up to and including this day, so a bar on the ex-date
    // itself already counts as after the event.
    const std::size_t c = static_cast<std::size_t>(std::upper_bound(m_days.begin(), m_days.end(), dwDay) - m_days.begin());
    if (nMode == RIGHTS_FORWARD)
        return m_forward[c];
    if (nMode == RIGHTS_BACKWARD)
        return m_backward[c];
    return 1.0;
}

kdata_t AdjustBar(const kdata_t& bar, double dFactor)
{
    if (dFactor == 1.0)
        return bar;
    kdata_t out = bar;
    out.m_fOpen = static_cast<float>(bar.m_fOpen * dFactor);
    out.m_fHigh = static_cast<float>(bar.m_fHigh * dFactor);
    out.m_fLow = static_cast<float>(bar.m_fLow * dFactor);
    out.m_fClose = static_cast<float>(bar.m_fClose * dFactor);
    // Dividing keeps price times volume level: 600 at 10 becomes 1000 at 6 with a factor of 0.6.
    out.m_fVolume = static_cast<float>(bar.m_fVolume / dFactor);
    return out;
}

} // namespace tally
