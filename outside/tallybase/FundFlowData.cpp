/*
 * Keeps daily fund-flow records sorted by date and finds them by day. Insertion and search share
 * DateOf, so both rely on the same order.
 */
#include "outside/tallybase/FundFlowData.h"

#include "outside/tallybase/StockDate.h"

namespace {
DWORD DateOf(const amount_day_data_t& r) { return r.m_date; }
} // namespace

int CFundFlowData::InsertFFDataSort(const amount_day_data_t& record)
{
    if (!tally::DayNumberOfCode(record.m_date)) {
        TRACE(L"Tallybase: fund-flow record of date %lu refused\n", record.m_date);
        return -1;
    }
    return InsertOrReplace(record, DateOf);
}

int CFundFlowData::GetIndexByDate(DWORD date) const { return FindKey(date, DateOf); }
