/*
 * Keeps fund-flow minutes sorted with the time as key, after refusing times of zero or less.
 */
#include "outside/tallybase/FFMinute.h"

int CFFMinute::InsertFFMinuteSort(const amount_minute_data_t& record)
{
    if (record.m_time <= 0) {
        TRACE(L"Tallybase: fund-flow minute without a time refused\n");
        return -1;
    }
    return InsertOrReplace(record, [](const amount_minute_data_t& r) { return r.m_time; });
}
