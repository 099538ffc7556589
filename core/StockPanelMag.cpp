/*
 * Turns view requests into panel switches. The host record, the request object and the default
 * view are each packed into a zeroed viewcmd_t and handed to ShowView, which looks up a runtime
 * class by view id in a fixed range table and passes it to ShowPanel. The parent window is then
 * asked to lay itself out again. Whether the base-info view may open depends on the panel active
 * at that moment.
 */
#include "core/StockPanelMag.h"

#include "core/HostInterfaces.h"
#include "core/Panel.h"
#include "core/QuotePacket.h"
#include "core/ViewIds.h"
#include "core/ViewMessages.h"
#include "core/ViewRecords.h"

#include <cstring>

namespace {

struct route_t {
    int nFirst;
    int nLast;
    const char* szClass;
};

// View ids and the panel classes that show them. 3120 routes only while CanShowBaseInfo holds.
constexpr route_t kRoutes[] = {
    {3010, 3015, "CMarketIndexPanel"},  {3020, 3021, "CPlateMonitorPanel"},   {3023, 3026, "CPlateMonitorPanel"},
    {3030, 3035, "CIndividualSharePanel"}, {3040, 3040, "CPanoramaPanel"},  {3050, 3052, "CMultiStockPanel"},
    {3060, 3060, "CPreiodKLinePanel"}, {3070, 3070, "CListItemPanel"},      {3110, 3110, "CWebBrowserPanel"},
    {VIEW_WEB_FIRST, VIEW_WEB_LAST, "CWebBrowserPanel"}, {VIEW_BASEINFO, VIEW_BASEINFO, "CBasePanel"},
};

} // namespace

void CStockPanelMag::SetHostObjects(IModuleMgr* pModuleMgr, ICategoryMgr* pCategoryMgr, IDataRequest* pDataRequest)
{
    // Only the module manager survives a NULL; the other two pointers are replaced by whatever is
    // passed, NULL included.
    if (pModuleMgr)
        m_pModuleMgr = pModuleMgr;
    m_pCategoryMgr = pCategoryMgr;
    m_pDataRequest = pDataRequest;
}

void CStockPanelMag::ShowDefault()
{
    viewcmd_t cmd{};
    cmd.nViewId = VIEW_RANKLIST;
    ShowView(&cmd);
}

CRuntimeClass* CStockPanelMag::RouteOf(int nViewId) const
{
    if (nViewId == VIEW_BASEINFO && !CanShowBaseInfo())
        return nullptr;
    // The first range that holds the id decides. 3022 lies between two ranges and so has no route.
    for (const route_t& route : kRoutes) {
        if (nViewId < route.nFirst || nViewId > route.nLast)
            continue;
        CRuntimeClass* pClass = plat::FindRuntimeClass(route.szClass);
        if (!pClass)
            TRACE(L"panels: view %d needs %hs, which is not linked in\n", nViewId, route.szClass);
        return pClass;
    }
    return nullptr;
}

void CStockPanelMag::ShowView(viewcmd_t* pCmd)
{
    if (!pCmd)
        return;
    // Without a route the active panel stays as it is, yet the relayout message below is still
    // sent.
    if (CRuntimeClass* pClass = RouteOf(pCmd->nViewId))
        ShowPanel(pCmd, pClass);
    // A windowless dialog (GetMainDlg before 4108) has nothing to lay out.
    if (m_pParentWnd && ::IsWindow(m_pParentWnd->GetSafeHwnd()))
        m_pParentWnd->SendMessage(WM_RELAYOUT_PANEL, 0, 0);
}

void CStockPanelMag::ShowViewRequest(const viewreq_t* pRequest)
{
    if (!pRequest)
        return;
    // Zeroing gives every field the kind does not set a defined value, so a view-only request
    // carries no stale stock or text.
    viewcmd_t cmd{};
    cmd.nViewId = pRequest->m_nViewId;
    switch (pRequest->m_nKind) {
    case 0:
        cmd.nKind = 1;
        cmd.dwMarket = pRequest->stock.m_dwMarket;
        std::memcpy(cmd.szCode, pRequest->stock.m_szCode, sizeof pRequest->stock.m_szCode);
        break;
    case 1:
        // The host's text is at most 19 characters in 20 bytes; a record without a terminator
        // gives its first 19.
        cmd.nKind = 2;
        CopyRecordText(cmd.szCmd, sizeof pRequest->m_szText, pRequest->m_szText, sizeof pRequest->m_szText);
        break;
    case 2:
        return;
    default:
        cmd.nKind = 0;
        break;
    }
    ShowView(&cmd);
}

void CStockPanelMag::ShowViewById(IViewRequest* pRequest)
{
    if (!pRequest)
        return;
    viewcmd_t cmd{};
    cmd.nViewId = pRequest->m_nViewId;
    // The command refers to the caller's object, which is why it is shown at once and not stored.
    SetViewCmdRequest(&cmd, pRequest);
    ShowView(&cmd);
}

BOOL CStockPanelMag::CanShowBaseInfo() const
{
    // Before any panel is active there is no stock view to open base info from.
    if (!m_pActivePanel)
        return FALSE;
    const int nViewId = m_pActivePanel->m_nViewId;
    // Shown, it takes the next stock's request itself.
    return (nViewId >= 3010 && nViewId <= 3014) || (nViewId >= 3030 && nViewId <= 3034) || nViewId == VIEW_BASEINFO;
}

void CStockPanelMag::RefreshAll()
{
    // The size is read again on each pass, so panels added during a refresh are reached too.
    for (std::size_t i = 0; i < m_listPanels.size(); ++i)
        m_listPanels[i]->RefreshAll();
}
