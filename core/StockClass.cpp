/*
 * Sorts a stock into a board or index class by running its code and market through a fixed chain
 * of tests. The index kind and the price decimals are both derived from that class, so a change to
 * the chain changes them too.
 */
#include "core/StockClass.h"

#include "outside/ticksmith/Ticksmith.h"

#include <cstring>

int GetStockClass(int* pClass, DWORD dwMarket, const char* szCode)
{
    // A key's code need not be terminated within its 16 bytes; the tests get a terminated copy.
    char code[16] = {};
    // Copies at most 15 characters, so the zero from the initialiser stays as terminator.
    if (szCode)
        std::strncpy(code, szCode, sizeof(code) - 1);

    // The first match wins, so reordering the tests can change the class of a code that several
    // accept. The B-share range compares text: "200002" lies inside it, "201000" outside.
    int nClass = STOCK_CLASS_NONE;
    if (code[0] == '\0')
        nClass = STOCK_CLASS_NONE;
    else if (CALLBACK_FILTER_SZINDEX(code, dwMarket))
        nClass = STOCK_CLASS_SZINDEX;
    else if (CALLBACK_FILTER_SHINDEX(code, dwMarket))
        nClass = STOCK_CLASS_SHINDEX;
    else if (CALLBACK_FILTER_SZA_MIX(code, dwMarket))
        nClass = STOCK_CLASS_SZA;
    else if (std::strcmp(code, "200001") >= 0 && std::strcmp(code, "200999") <= 0)
        nClass = STOCK_CLASS_SZB;
    else if (CALLBACK_FILTER_SHA(code, dwMarket))
        nClass = STOCK_CLASS_SHA;
    else if (CALLBACK_FILTER_SHB(code, dwMarket))
        nClass = STOCK_CLASS_SHB;
    if (pClass)
        *pClass = nClass;
    return nClass;
}

int GetIndexKind(stockkey_t key)
{
    switch (GetStockClass(nullptr, key.m_dwMarket, key.m_szCode)) {
    case STOCK_CLASS_SHINDEX:
        return 1;
    case STOCK_CLASS_SZINDEX:
        return 2;
    default:
        return 0;
    }
}

int GetPriceDecimals(stockkey_t key)
{
    return GetStockClass(nullptr, key.m_dwMarket, key.m_szCode) == STOCK_CLASS_SHB ? 3 : 2;
}
