// Stock classification by code and market: boards and indices of both exchanges.
#pragma once

#include "core/StockKey.h"

// Stock classes of GetStockClass.
enum : int {
    STOCK_CLASS_NONE = 0,     // anything else, also an empty code
    STOCK_CLASS_SHINDEX = 16, // Shanghai index
    STOCK_CLASS_SHA = 17,     // Shanghai A share
    STOCK_CLASS_SHB = 18,     // Shanghai B share
    STOCK_CLASS_SZINDEX = 32, // Shenzhen index
    STOCK_CLASS_SZA = 33,     // Shenzhen A share, all boards
    STOCK_CLASS_SZB = 34,     // Shenzhen B share
};

// The class of a stock, also stored in *pClass when it is not NULL. The code-table library's
// stock-kind tests decide in this order: Shenzhen index, Shanghai index, Shenzhen A share; then
// a code between "200001" and "200999" as text is a Shenzhen B share whatever the market; then
// Shanghai A share and Shanghai B share. The first that answers decides. At most 15 characters
// of szCode are read; an empty or NULL code is STOCK_CLASS_NONE without asking any test.
int GetStockClass(int* pClass, DWORD dwMarket, const char* szCode);

// 1 for a Shanghai index, 2 for a Shenzhen index, else 0.
int GetIndexKind(stockkey_t key);
// Decimals of the stock's prices: 3 for a Shanghai B share, else 2.
int GetPriceDecimals(stockkey_t key);
