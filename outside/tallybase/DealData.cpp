/*
 * Inserts deals by time and drops repeats, comparing only within the same second.
 */
#include "outside/tallybase/DealData.h"

int CDealData::InsertDealDataSort(const deal_data_t& deal)
{
    if (deal.m_time <= 0) {
        TRACE(L"Tallybase: deal without a time refused\n");
        return -1;
    }
    const auto timeOf = [](const deal_data_t& r) { return r.m_time; };
    const int end = UpperBound(deal.m_time, timeOf);
    // With times 10, 10, 11 and a new deal at 10, end is 2 and entries 1 and 0 are compared.
    for (int i = end - 1; i >= 0 && ElementAt(i).m_time == deal.m_time; --i) {
        const deal_data_t& held = ElementAt(i);
        if (held.m_fPrice == deal.m_fPrice && held.m_fVolume == deal.m_fVolume && held.m_nSide == deal.m_nSide)
            return -1;
    }
    InsertAt(end, deal);
    return end;
}
