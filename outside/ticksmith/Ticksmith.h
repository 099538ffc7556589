// The data-processing library: the process-wide category tree, code table and data-request
// object, and the stock-kind filters.
//
// The tables belong to the program that runs the library: it registers them at start-up with
// TicksmithRegister, and the exports answer them (NULL before). The filters are pure functions
// of code and market.
#pragma once

#include "platform/base/wintypes.h"

class ICategoryMgr;
class IDataRequest;
class IStkCodeTable;

// What the program hands over; the objects are not owned and must outlive their use.
struct TicksmithServices {
    ICategoryMgr* pCategories = nullptr;
    IStkCodeTable* pCodeTable = nullptr;
    IDataRequest* pDataRequest = nullptr;
    // The tree of the sectors a stock belongs to (its root's children and its member list), or
    // NULL when it belongs to none.
    ICategoryMgr* (*pfnAssociate)(void* pContext, const char* szCode, DWORD dwMarket) = nullptr;
    void* pContext = nullptr;
};

// Replaces the registered services (NULL clears them).
void TicksmithRegister(const TicksmithServices* pServices);

ICategoryMgr* GetStockCategoryInst();
ICategoryMgr* GetAssociateCategory(const char* szCode, DWORD dwMarket);
IStkCodeTable* GetStkCodeTable();
IDataRequest* GetDataRequstInst();

// Stock kinds by code and market.
bool CALLBACK_FILTER_SZINDEX(const char* szCode, DWORD dwMarket); // Shenzhen index: 399xxx
bool CALLBACK_FILTER_SHINDEX(const char* szCode, DWORD dwMarket); // Shanghai index: 000xxx
bool CALLBACK_FILTER_SZA_MIX(const char* szCode, DWORD dwMarket); // Shenzhen A share: 000..003, 300, 301
bool CALLBACK_FILTER_SHA(const char* szCode, DWORD dwMarket);     // Shanghai A share: 600..605, 688, 689
bool CALLBACK_FILTER_SHB(const char* szCode, DWORD dwMarket);     // Shanghai B share: 900xxx
