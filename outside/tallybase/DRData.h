// Rights and dividend records of one stock, ascending ex-date.
#pragma once

#include "outside/tallybase/SPRecordArray.h"
#include "outside/tallybase/TallyRecords.h"

class CDRData : public CSPRecordArray<drdata_t> {
public:
    // Inserts in date order; a record of an ex-date already held replaces it. A record whose
    // date is no calendar date is not taken (-1).
    int InsertDRDataSort(const drdata_t& record);
};
