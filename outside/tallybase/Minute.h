// Minute records of one stock, ascending time. Also serves the auxiliary minute records, which
// share the layout and differ only in what their value fields mean.
#pragma once

#include "outside/tallybase/SPRecordArray.h"
#include "outside/tallybase/TallyRecords.h"

class CMinute : public CSPRecordArray<minute_t> {
public:
    // Inserts in time order; a record of a minute already held replaces it. A record without a
    // time (0 or negative) is not taken (-1).
    int InsertMinuteSort(const minute_t& minute);
};
