/*
 * Keeps rights records sorted by using the ex-date as key, after refusing dates that have no day
 * number.
 */
#include "outside/tallybase/DRData.h"

#include "outside/tallybase/StockDate.h"

int CDRData::InsertDRDataSort(const drdata_t& record)
{
    if (!tally::DayNumberOfCode(record.m_date)) {
        TRACE(L"Tallybase: rights record of date %lu refused\n", record.m_date);
        return -1;
    }
    return InsertOrReplace(record, [](const drdata_t& r) { return r.m_date; });
}
