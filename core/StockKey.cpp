/*
 * Builds stock keys, a market plus a zero-padded code, and compares them. Keys made from text go
 * through the MakeStockKey overload with a length limit, which zeroes the record before it copies;
 * the fixed index and default keys are made that way too. The two comparisons differ in
 * strictness: IsSameStockKey wants the exact market and the whole code, while IsSameStock lets a
 * wildcard market match. Apart from the static keys behind the pointer getters there is no state.
 */
#include "core/StockKey.h"

#include <algorithm>
#include <cstring>

DWORD MarketFromPrefix(WORD wPrefix)
{
    switch (wPrefix) {
    case MakePrefix('S', 'H'):
        return MARKET_SHSE;
    case MakePrefix('S', 'Z'):
        return MARKET_SZSE;
    case MakePrefix('B', 'I'):
        return MARKET_CNBI;
    default:
        return 0;
    }
}

BOOL IsMarketIndexCode(const char* szCode, DWORD dwMarket)
{
    // With the length fixed at six, text order equals numeric order for digit codes, so the strcmp
    // ranges hold: "000002" lies between "000001" and "000003", and "00000" is refused here.
    if (!szCode || std::strlen(szCode) != 6)
        return FALSE;
    if (dwMarket == MARKET_SHSE)
        return std::strcmp(szCode, "000001") >= 0 && std::strcmp(szCode, "000003") <= 0;
    if (dwMarket == MARKET_SZSE)
        return (std::strcmp(szCode, "399001") >= 0 && std::strcmp(szCode, "399003") <= 0) ||
               (std::strcmp(szCode, "399005") >= 0 && std::strcmp(szCode, "399006") <= 0);
    return FALSE;
}

BOOL IsSameStockKey(const stockkey_t* pA, stockkey_t b)
{
    return pA && pA->m_dwMarket == b.m_dwMarket &&
           std::strncmp(pA->m_szCode, b.m_szCode, sizeof(b.m_szCode)) == 0;
}

BOOL IsSameStock(DWORD dwMarket, const char* szCode, stockkey_t key)
{
    const auto isAny = [](DWORD m) { return m == 0 || m == MARKET_WNKU; };
    if (dwMarket != key.m_dwMarket && !isAny(dwMarket) && !isAny(key.m_dwMarket))
        return FALSE;
    return szCode && std::strncmp(szCode, key.m_szCode, 6) == 0;
}

stockkey_t MakeStockKey(DWORD d0, DWORD d1, DWORD d2, DWORD d3, DWORD d4)
{
    const DWORD values[5] = {d0, d1, d2, d3, d4};
    stockkey_t key;
    static_assert(sizeof(values) == sizeof(key));
    std::memcpy(&key, values, sizeof(key));
    return key;
}

stockkey_t MakeStockKey(DWORD dwMarket, const char* szCode)
{
    return MakeStockKey(dwMarket, szCode, sizeof(stockkey_t::m_szCode) - 1);
}

stockkey_t MakeStockKey(DWORD dwMarket, const char* pCode, std::size_t nMaxChars)
{
    stockkey_t key{};
    key.m_dwMarket = dwMarket;
    // The cap of 15 leaves the last byte of the zeroed field as terminator, and strnlen reads no
    // further than nMaxChars in a field that has none.
    if (pCode)
        std::memcpy(key.m_szCode, pCode, strnlen(pCode, std::min(nMaxChars, sizeof(key.m_szCode) - 1)));
    return key;
}

BOOL GetOtherMarketIndex(stockkey_t* pOut, stockkey_t key)
{
    const bool bShenzhenSide = key.m_dwMarket == 0 || key.m_dwMarket == MARKET_SZSE || key.m_dwMarket == MARKET_WNKU;
    const bool bComponent = std::strncmp(key.m_szCode, "399001", 6) == 0;
    if (pOut)
        *pOut = bShenzhenSide && bComponent ? *GetShIndexKey() : *GetSzIndexKey();
    return TRUE;
}

namespace {

// Each getter passes its own static, so pointers from two getters can be held side by side; a
// later call writes the same values in place.
const stockkey_t* RebuildKey(stockkey_t& key, DWORD dwMarket, const char* szCode)
{
    key = MakeStockKey(dwMarket, szCode);
    return &key;
}

} // namespace

const stockkey_t* GetShIndexKey()
{
    static stockkey_t s_key;
    return RebuildKey(s_key, MARKET_SHSE, "000001");
}

const stockkey_t* GetSzIndexKey()
{
    static stockkey_t s_key;
    return RebuildKey(s_key, MARKET_SZSE, "399001");
}

const stockkey_t* GetDefaultStockKey()
{
    static stockkey_t s_key;
    return RebuildKey(s_key, MARKET_SHSE, "601398");
}

const stockkey_t* GetDefaultPlateKey()
{
    static stockkey_t s_key;
    return RebuildKey(s_key, MARKET_CNBI, "500475");
}
