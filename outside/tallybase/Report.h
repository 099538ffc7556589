// Quote snapshots of one stock, ascending time, the latest last.
#pragma once

#include "outside/tallybase/SPRecordArray.h"
#include "outside/tallybase/TallyRecords.h"

class CReport : public CSPRecordArray<report_t> {
public:
    // Takes a snapshot newer than the latest held (appended) or of the latest one's time (it
    // replaces that one) and answers its index; an older snapshot, or one without a time
    // (0 or negative), is not taken (-1).
    int InsertReportSort(const report_t& report);
};
