// Daily fund-flow records of one stock, ascending date.
#pragma once

#include "outside/tallybase/SPRecordArray.h"
#include "outside/tallybase/TallyRecords.h"

class CFundFlowData : public CSPRecordArray<amount_day_data_t> {
public:
    // Inserts in date order; a record of a day already held replaces it. A record whose date is
    // no calendar date is not taken (-1).
    int InsertFFDataSort(const amount_day_data_t& record);
    // Index of the record of that day (binary search), or -1.
    int GetIndexByDate(DWORD date) const;
};
