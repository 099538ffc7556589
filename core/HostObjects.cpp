/*
 * Two file-local pointers, null until their setters run, are handed out as they stand; a later set
 * replaces one without releasing it.
 */
#include "core/HostObjects.h"

namespace {
IDataRequest* g_pDataRequest = nullptr;
ICategoryMgr* g_pCategoryMgr = nullptr;
} // namespace

IDataRequest* GetHostDataRequest() { return g_pDataRequest; }
void SetHostDataRequest(IDataRequest* pDataRequest) { g_pDataRequest = pDataRequest; }
ICategoryMgr* GetHostCategoryMgr() { return g_pCategoryMgr; }
void SetHostCategoryMgr(ICategoryMgr* pCategoryMgr) { g_pCategoryMgr = pCategoryMgr; }
