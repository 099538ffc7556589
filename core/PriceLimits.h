// The day's price limits of a stock by its board.
#pragma once

#include "core/StockKey.h"
#include "platform/base/wintypes.h"

// The day's price limits: the previous close moved by the band of the stock's board, rounded
// to its price tick (half a tick up). ±20 % on the Shanghai 688 board and, from 24 August 2020
// (nDate YYYYMMDD; 0 = today), on the Shenzhen 300 and 301 board; ±5 % for any other stock whose
// name marks special treatment ("ST", "*ST", "SST", "S*ST"); ±10 % otherwise. FALSE, outputs
// untouched, for an index or a sector, which has no limits, and without a previous close.
BOOL CalcPriceLimits(stockkey_t key, LPCWSTR szName, double dPrevClose, int nDate, double* pUp, double* pDown);
