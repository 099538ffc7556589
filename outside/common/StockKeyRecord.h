// The stock key record and the market codes, as the outside libraries take them and the view
// library keeps them: a market is four ASCII characters held as one DWORD, a stock its market and
// code.
#pragma once

#include "platform/base/wintypes.h"

// Four ASCII characters held in memory order as one DWORD.
constexpr DWORD MakeMarketCode(char a, char b, char c, char d)
{
    return static_cast<DWORD>(static_cast<BYTE>(a)) | static_cast<DWORD>(static_cast<BYTE>(b)) << 8 |
           static_cast<DWORD>(static_cast<BYTE>(c)) << 16 | static_cast<DWORD>(static_cast<BYTE>(d)) << 24;
}

constexpr DWORD MARKET_SHSE = MakeMarketCode('S', 'H', 'S', 'E'); // Shanghai Stock Exchange
constexpr DWORD MARKET_SZSE = MakeMarketCode('S', 'Z', 'S', 'E'); // Shenzhen Stock Exchange
constexpr DWORD MARKET_CNBI = MakeMarketCode('C', 'N', 'B', 'I'); // sector indices
constexpr DWORD MARKET_WNKU = MakeMarketCode('W', 'N', 'K', 'U'); // any market (a wildcard)

// 20 bytes, copied by value: the market code (0 = none) and the code as NUL-terminated ASCII
// (empty = no stock).
struct stockkey_t {
    DWORD m_dwMarket;
    char m_szCode[16];
};
static_assert(sizeof(stockkey_t) == 20);
