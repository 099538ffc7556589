// Fund-flow records of the minutes of a day, ascending time.
#pragma once

#include "outside/tallybase/SPRecordArray.h"
#include "outside/tallybase/TallyRecords.h"

class CFFMinute : public CSPRecordArray<amount_minute_data_t> {
public:
    // Inserts in time order; a record of a time already held replaces it. A record without a
    // time (0 or negative) is not taken (-1).
    int InsertFFMinuteSort(const amount_minute_data_t& record);
};
