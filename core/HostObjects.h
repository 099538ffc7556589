// The host's objects as the module object received them (the category manager of host message
// 4106 and the data-request object of 4107), for the shared helpers that look names up.
// The module object sets them; they are not owned and live as long as the library.
#pragma once

class ICategoryMgr;
class IDataRequest;

IDataRequest* GetHostDataRequest();
void SetHostDataRequest(IDataRequest* pDataRequest);
ICategoryMgr* GetHostCategoryMgr();
void SetHostCategoryMgr(ICategoryMgr* pCategoryMgr);
