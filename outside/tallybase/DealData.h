// Deals (ticks) of one stock, ascending time; deals of one second keep their arrival order.
#pragma once

#include "outside/tallybase/SPRecordArray.h"
#include "outside/tallybase/TallyRecords.h"

class CDealData : public CSPRecordArray<deal_data_t> {
public:
    // Inserts after the deals of the same second; a deal equal in time, price, volume and side
    // to one held (a page received twice) is not taken again (-1), nor is a deal without a time.
    int InsertDealDataSort(const deal_data_t& deal);
};
