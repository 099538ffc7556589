// The stock-data library: containers of bars, quotes, minutes, deals, rights records and fund
// flow, the stock that holds them, and the archive the profile is written with.
//
// Every container keeps its records in ascending date or time order and exposes them in place by
// index (0 = oldest) with a count. Sorted inserts answer the index of the record, or -1 when the
// record was not taken.
#pragma once

#include "outside/tallybase/DRData.h"
#include "outside/tallybase/DealData.h"
#include "outside/tallybase/FFMinute.h"
#include "outside/tallybase/FundFlowData.h"
#include "outside/tallybase/KData.h"
#include "outside/tallybase/KTypes.h"
#include "outside/tallybase/Minute.h"
#include "outside/tallybase/Report.h"
#include "outside/tallybase/SPArchive.h"
#include "outside/tallybase/SPDWordArray.h"
#include "outside/tallybase/SPFile.h"
#include "outside/tallybase/SPRecordArray.h"
#include "outside/tallybase/SPString.h"
#include "outside/tallybase/SPTime.h"
#include "outside/tallybase/Stock.h"
#include "outside/tallybase/StockInfo.h"
#include "outside/tallybase/TallyRecords.h"
