// The stock key that identifies a stock everywhere in the library (the record and the market
// codes are the outside libraries' own), and what the library does with keys.
#pragma once

#include "outside/common/StockKeyRecord.h"

#include <cstddef>

// A market code from a two-character prefix held as a 16-bit value, first character in the low
// byte: "SH" -> SHSE, "SZ" -> SZSE, "BI" -> CNBI, anything else 0.
DWORD MarketFromPrefix(WORD wPrefix);
// The prefix text of MarketFromPrefix as the 16-bit value of its two characters.
constexpr WORD MakePrefix(char a, char b)
{
    return static_cast<WORD>(static_cast<BYTE>(a) | static_cast<BYTE>(b) << 8);
}

// Main market indices: Shanghai 000001..000003, Shenzhen 399001..399003 and 399005..399006.
BOOL IsMarketIndexCode(const char* szCode, DWORD dwMarket);

// Markets equal and codes equal as text.
BOOL IsSameStockKey(const stockkey_t* pA, stockkey_t b);
// The packet filter: markets equal or either of them 0 or WNKU (any market), and the first six
// characters of the codes equal. A NULL code is never the same stock.
BOOL IsSameStock(DWORD dwMarket, const char* szCode, stockkey_t key);

// The key whose 20 bytes are the five values in memory order.
stockkey_t MakeStockKey(DWORD d0, DWORD d1, DWORD d2, DWORD d3, DWORD d4);
// A key of market and code (the code is cut to 15 characters; the rest is zero).
stockkey_t MakeStockKey(DWORD dwMarket, const char* szCode);
// The same of a code field that need not end in a zero: its characters up to the first zero or
// the nMaxChars-th (at most 15).
stockkey_t MakeStockKey(DWORD dwMarket, const char* pCode, std::size_t nMaxChars);

// The reference index shown beside a stock: the Shanghai composite for the Shenzhen component
// index (market 0, SZSE or WNKU with a code beginning "399001"), the Shenzhen component index
// for every other key. pOut may be the key itself. Always TRUE.
BOOL GetOtherMarketIndex(stockkey_t* pOut, stockkey_t key);

// Fixed keys. Each answers its own static key, rebuilt on every call.
const stockkey_t* GetShIndexKey();      // SHSE 000001, the Shanghai composite
const stockkey_t* GetSzIndexKey();      // SZSE 399001, the Shenzhen component index
const stockkey_t* GetDefaultStockKey(); // SHSE 601398, the first stock of the single-stock panels
const stockkey_t* GetDefaultPlateKey(); // CNBI 500475, the first sector of the sector monitor
