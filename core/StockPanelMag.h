// The main dialog's panel manager: maps view ids to the panel classes and routes every view
// request, from the host, the view menu and the views, to them.
#pragma once

#include "core/PanelMag.h"

struct viewreq_t;
struct viewcmd_t;
class IViewRequest;

class CStockPanelMag : public CPanelMag {
public:
    // Copies the host's objects (a NULL module manager keeps the one held).
    void SetHostObjects(IModuleMgr* pModuleMgr, ICategoryMgr* pCategoryMgr, IDataRequest* pDataRequest);

    // Shows the stock list (view 3070).
    void ShowDefault() override;
    // Shows the panel of the command's view id (ids without a route, or whose panel class is not
    // linked in, show nothing), then asks the parent window to fit the active panel.
    void ShowView(viewcmd_t* pCmd);
    // Builds a command from the host's record and shows it: kind 0 for the stock, kind 1 passes
    // the text (at most 19 characters), kind 2 shows nothing, any other kind the view id only.
    void ShowViewRequest(const viewreq_t* pRequest);
    // Shows the view of the request object's id; the command carries the object (valid only
    // while the panel handles it, GetViewCmdRequest).
    void ShowViewById(IViewRequest* pRequest);
    // TRUE while the active panel shows 3010 to 3014 or 3030 to 3034.
    BOOL CanShowBaseInfo() const;
    // RefreshAll of every created panel.
    void RefreshAll();

private:
    // The panel class of a view id: NULL without a route (a missing class gives one debug line).
    CRuntimeClass* RouteOf(int nViewId) const;
};
