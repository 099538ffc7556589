#include "core/PanelMag.h"

#include "core/Panel.h"
#include "core/ViewChange.h"
#include "core/ViewIds.h"
#include "outside/quickpick/Quickpick.h"

#include <algorithm>

namespace {

UINT g_nNextPanelChildId = FIRST_PANEL_CHILD_ID; // the user-interface thread's

// The views whose panels report themselves to the host when shown; the tab panels report their
// own page switches.
bool ReportsViewChange(int nViewId)
{
    return nViewId == VIEW_PANORAMA || nViewId == VIEW_PERIOD_KLINE || nViewId == VIEW_RANKLIST || nViewId == VIEW_WEB;
}

} // namespace

UINT PeekNextPanelChildId() { return g_nNextPanelChildId; }

CPanelMag::~CPanelMag()
{
    for (CPanel* pPanel : m_listPanels)
        pPanel->m_pPanelMag = nullptr;
}

void CPanelMag::ShowDefault() {}

void CPanelMag::ForgetPanel(CPanel* pPanel)
{
    std::erase(m_listPanels, pPanel);
    if (m_pActivePanel == pPanel)
        m_pActivePanel = nullptr;
}

CPanel* CPanelMag::CreatePanel(CRuntimeClass* pClass)
{
    CObject* pObject = pClass->CreateObject();
    auto* pPanel = dynamic_cast<CPanel*>(pObject);
    if (!pPanel) {
        TRACE(L"panels: %hs is no panel class that can be created\n", pClass->m_lpszClassName);
        delete pObject;
        return nullptr;
    }
    pPanel->m_pCategoryMgr = m_pCategoryMgr;
    pPanel->m_pDataRequest = m_pDataRequest;
    // Listed before its window exists: a panel whose creation fails deletes itself and so leaves
    // the list, while one that is still listed afterwards is deleted here.
    m_listPanels.push_back(pPanel);
    pPanel->m_pPanelMag = this;
    const UINT nId = g_nNextPanelChildId++;
    if (!pPanel->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(10, 10, 100, 100), m_pParentWnd, nId)) {
        TRACE(L"panels: the window of %hs could not be created\n", pClass->m_lpszClassName);
        if (std::find(m_listPanels.begin(), m_listPanels.end(), pPanel) != m_listPanels.end())
            delete pPanel; // its destructor takes it off the list
        return nullptr;
    }
    pPanel->SetViewId(0);
    return pPanel;
}

void CPanelMag::Activate(CPanel* pPanel)
{
    CPanel* pOld = m_pActivePanel;
    pPanel->ShowWindow(SW_SHOW);
    if (pOld) {
        pOld->ShowWindow(SW_HIDE);
        pOld->OnHide();
    }
    pPanel->OnShow();
    if (pOld)
        pOld->SendMessage(WM_ACTIVATE, 0, 0);
    pPanel->SendMessage(WM_ACTIVATE, 1, 0);
    m_pActivePanel = pPanel;
    pPanel->SetFocus();
}

BOOL CPanelMag::ShowPanel(viewcmd_t* pCmd, CRuntimeClass* pClass)
{
    if (!pClass || !m_pParentWnd || !::IsWindow(m_pParentWnd->GetSafeHwnd()))
        return FALSE;
    CPanel* pPanel = nullptr;
    for (CPanel* p : m_listPanels)
        if (p->IsKindOf(pClass)) {
            pPanel = p;
            break;
        }
    if (!pPanel && !(pPanel = CreatePanel(pClass)))
        return FALSE;
    if (pPanel != m_pActivePanel)
        Activate(pPanel);
    if (pCmd)
        pPanel->OnViewCommand(pCmd);

    const int nViewId = pPanel->m_nViewId;
    stockkey_t key{};
    if (ReportsViewChange(nViewId)) {
        pPanel->GetStockKey(&key);
        NotifyViewChanged(&key, nViewId);
    }
    AddViewHistory(nViewId, &key);
    return TRUE;
}

void CPanelMag::CloseAll()
{
    // Each panel leaves the list as it goes.
    const std::vector<CPanel*> panels = m_listPanels;
    for (CPanel* pPanel : panels)
        if (std::find(m_listPanels.begin(), m_listPanels.end(), pPanel) != m_listPanels.end())
            pPanel->Close();
    for (CPanel* pPanel : m_listPanels)
        pPanel->m_pPanelMag = nullptr;
    m_listPanels.clear();
    m_pActivePanel = nullptr;
}
