#include "core/StockPanelMag.h"

#include "core/ViewRecords.h"
#include "platform/base/debug.h"

void CStockPanelMag::SetHostObjects(IModuleMgr* pModuleMgr, ICategoryMgr* pCategoryMgr, IDataRequest* pDataRequest)
{
    if (pModuleMgr)
        m_pModuleMgr = pModuleMgr;
    m_pCategoryMgr = pCategoryMgr;
    m_pDataRequest = pDataRequest;
}

// FIXME: the panels and their routing table are not linked in yet; requests are traced only.
void CStockPanelMag::ShowViewRequest(const viewreq_t* pRequest)
{
    TRACE(L"panels: view %d (kind %d) has no panel yet\n", pRequest->m_nViewId, pRequest->m_nKind);
}

void CStockPanelMag::ShowViewById(IViewRequest* pRequest)
{
    TRACE(L"panels: view %d has no panel yet\n", pRequest->m_nViewId);
}

void CStockPanelMag::RefreshAll() {}
