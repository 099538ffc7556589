/*
 * Keeps one process-wide set of service pointers behind a mutex and sorts stocks into kinds by
 * market and code prefix. The getters work on a copy of the set taken by Services(), so they see a
 * registration whole or not at all; the filters use none of this state.
 */
#include "outside/ticksmith/Ticksmith.h"

#include "outside/common/StockKeyRecord.h"

#include <cstring>
#include <mutex>

namespace {

std::mutex g_mutex;
TicksmithServices g_services;

TicksmithServices Services()
{
    // The lock covers the copying only, not the objects the pointers lead to.
    std::lock_guard lock(g_mutex);
    return g_services;
}

// Six digits whose first three are one of the prefixes.
bool HasPrefix(const char* szCode, std::initializer_list<const char*> prefixes)
{
    // The length is checked first, so the loop and strncmp stay inside the text.
    if (!szCode || std::strlen(szCode) != 6)
        return false;
    for (int i = 0; i < 6; ++i)
        if (szCode[i] < '0' || szCode[i] > '9')
            return false;
    for (const char* p : prefixes)
        if (std::strncmp(szCode, p, 3) == 0)
            return true;
    return false;
}

} // namespace

void TicksmithRegister(const TicksmithServices* pServices)
{
    std::lock_guard lock(g_mutex);
    g_services = pServices ? *pServices : TicksmithServices{};
}

ICategoryMgr* GetStockCategoryInst() { return Services().pCategories; }

ICategoryMgr* GetAssociateCategory(const char* szCode, DWORD dwMarket)
{
    // Callback and context come from one copy and so belong to the same registration; the callback
    // runs with the mutex released.
    const TicksmithServices s = Services();
    return s.pfnAssociate && szCode ? s.pfnAssociate(s.pContext, szCode, dwMarket) : nullptr;
}

IStkCodeTable* GetStkCodeTable() { return Services().pCodeTable; }
IDataRequest* GetDataRequstInst() { return Services().pDataRequest; }

bool CALLBACK_FILTER_SZINDEX(const char* szCode, DWORD dwMarket)
{
    return dwMarket == MARKET_SZSE && HasPrefix(szCode, {"399"});
}

bool CALLBACK_FILTER_SHINDEX(const char* szCode, DWORD dwMarket)
{
    // The market matters as much as the digits: 000001 is an index here but an A share under
    // MARKET_SZSE.
    return dwMarket == MARKET_SHSE && HasPrefix(szCode, {"000"});
}

bool CALLBACK_FILTER_SZA_MIX(const char* szCode, DWORD dwMarket)
{
    return dwMarket == MARKET_SZSE && HasPrefix(szCode, {"000", "001", "002", "003", "300", "301"});
}

bool CALLBACK_FILTER_SHA(const char* szCode, DWORD dwMarket)
{
    return dwMarket == MARKET_SHSE && HasPrefix(szCode, {"600", "601", "603", "605", "688", "689"});
}

bool CALLBACK_FILTER_SHB(const char* szCode, DWORD dwMarket)
{
    return dwMarket == MARKET_SHSE && HasPrefix(szCode, {"900"});
}
