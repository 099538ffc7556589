/*
 * Stores a stock's market and code.
 */
#include "outside/tallybase/StockInfo.h"

#include <cstring>

void CStockInfo::SetStockCode(DWORD dwMarket, const char* szCode)
{
    m_dwMarket = dwMarket;
    std::memset(m_szCode, 0, sizeof(m_szCode));
    // The last byte stays zero, so a longer code is cut but still terminated.
    if (szCode)
        std::strncpy(m_szCode, szCode, sizeof(m_szCode) - 1);
}
