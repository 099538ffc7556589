/*
 * Fills one zeroed record with the view id and, if there is a key, its stock, hands it to
 * whichever of two modules exist, and stores the id in the profile even without a module manager.
 */
#include "core/ViewChange.h"

#include "core/ModuleMessages.h"
#include "core/StockKey.h"
#include "core/StockProfile.h"
#include "core/TrellisApp.h"
#include "core/ViewRecords.h"

void NotifyViewChanged(const stockkey_t* pKey, int nViewId)
{
    curview_t view{};
    view.nViewId = nViewId;
    if (pKey) {
        view.dwMarket = pKey->m_dwMarket;
        // Stops at a NUL or after six characters, so the zeroed rest of szCode ends the text.
        for (int i = 0; i < 6 && pKey->m_szCode[i]; ++i)
            view.szCode[i] = pKey->m_szCode[i];
    }
    if (IModuleMgr* pMgr = GetTrellisApp()->m_pModuleMgr) {
        // Each module that is there hears of it; one missing keeps nothing from the other.
        for (const char* szModule : {MODULE_MAIN, MODULE_QUICKPICK})
            if (IMsgCallBack* pModule = pMgr->FindModule(szModule))
                pModule->OnMsg(0, 0, &view, sizeof view, WM_MODULE_VIEW_CHANGED, MODULE_MSG_FLAG);
    }
    GetStockProfile()->m_nCurViewId = nViewId;
}
