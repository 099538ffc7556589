/*
 * Keeps snapshots in time order by comparing each new one with the last record only, so taking one
 * needs no search.
 */
#include "outside/tallybase/Report.h"

int CReport::InsertReportSort(const report_t& report)
{
    if (report.m_time <= 0) {
        TRACE(L"Tallybase: quote snapshot without a time refused\n");
        return -1;
    }
    if (!IsEmpty() && report.m_time < ElementAt(GetSize() - 1).m_time)
        return -1;
    if (!IsEmpty() && report.m_time == ElementAt(GetSize() - 1).m_time) {
        ElementAt(GetSize() - 1) = report;
        return GetSize() - 1;
    }
    return Add(report);
}
