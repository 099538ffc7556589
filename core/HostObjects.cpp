#include "core/HostObjects.h"

#include "core/TrellisApp.h"

// The module object holds the host's objects; these accessors read and write its members.
IDataRequest* GetHostDataRequest() { return GetTrellisApp()->m_pDataRequest; }
void SetHostDataRequest(IDataRequest* pDataRequest) { GetTrellisApp()->m_pDataRequest = pDataRequest; }
ICategoryMgr* GetHostCategoryMgr() { return GetTrellisApp()->m_pCategoryMgr; }
void SetHostCategoryMgr(ICategoryMgr* pCategoryMgr) { GetTrellisApp()->m_pCategoryMgr = pCategoryMgr; }
