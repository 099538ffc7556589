/*
 * Takes a minute record only with a positive time, which is its key for the sorted insert.
 */
#include "outside/tallybase/Minute.h"

int CMinute::InsertMinuteSort(const minute_t& minute)
{
    if (minute.m_time <= 0) {
        TRACE(L"Tallybase: minute record without a time refused\n");
        return -1;
    }
    return InsertOrReplace(minute, [](const minute_t& r) { return r.m_time; });
}
