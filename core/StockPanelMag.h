// The panel manager of the main dialog: routes every view request to a panel.
#pragma once

#include "core/HostInterfaces.h"

struct viewreq_t;
class IDataRequest;

class CStockPanelMag {
public:
    void SetHostObjects(IModuleMgr* pModuleMgr, ICategoryMgr* pCategoryMgr, IDataRequest* pDataRequest);
    // Builds a view command from the host's record and shows it.
    void ShowViewRequest(const viewreq_t* pRequest);
    // Shows the view of the request object's id.
    void ShowViewById(IViewRequest* pRequest);
    // Refreshes every created panel.
    void RefreshAll();

    IModuleMgr* m_pModuleMgr = nullptr;     // host's
    IDataRequest* m_pDataRequest = nullptr; // host's
    ICategoryMgr* m_pCategoryMgr = nullptr; // host's
};
