// Small helpers every view shares: names from the host's code table and categories, period
// texts and a few tests.
#pragma once

#include "core/StockKey.h"
#include "platform/base/cstring.h"

#include <vector>

// The stock's name from the host's code table (by key, or by code and market); empty when the
// host's data-request object or code table is missing, the code is empty or nothing is found.
CString GetStockName(stockkey_t key);
CString GetStockNameByCode(const char* szCode, DWORD dwMarket);
// The name of the category in the host's category manager; empty when there is none.
CString GetCategoryName(int nCategoryId);
// Appends the member keys of a host category in token order (keys is not cleared). FALSE
// without category manager, without that category, or when it holds no stocks.
BOOL LoadCategoryStocks(std::vector<stockkey_t>& keys, int nCategoryId);

// "5分钟", "15分钟", ... "1分钟" for the K-line periods 1..9, "未知" otherwise.
CString GetPeriodName(int nPeriod);
// TRUE for day, week, month and year.
BOOL IsDayBasedPeriod(int nPeriod);
// Not empty, and every character a digit, '.' or white space.
BOOL IsNumericText(CString s);
// The host's folder followed by rel ("\TechIndexConfig.ini").
CString GetExePath(CString rel);
