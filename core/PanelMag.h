// CPanelMag: the panel manager. It creates each panel class once, keeps one panel visible, passes
// it the view command and tells the host and the keyboard fairy what is shown. It lists the
// panels it created (they delete themselves when their windows go, and leave the list then).
#pragma once

#include "platform/mfc.h"

#include <vector>

class ICategoryMgr;
class IDataRequest;
class IModuleMgr;
class CPanel;
struct viewcmd_t;

// Child-window ids of panels: library-wide, from 0xE900 upward by one per panel created, never
// reset.
constexpr UINT FIRST_PANEL_CHILD_ID = 0xE900;
// The id the next panel created will get.
UINT PeekNextPanelChildId();

class CPanelMag {
public:
    CPanelMag() = default;
    // Forgets the panels; it does not close them.
    virtual ~CPanelMag();
    CPanelMag(const CPanelMag&) = delete;
    CPanelMag& operator=(const CPanelMag&) = delete;

    // Shows the default view; nothing in the base.
    virtual void ShowDefault();

    // Makes the panel of the class the visible one (creating it on first use), passes it the
    // command (when given) and records the view it shows. FALSE without a class or a parent
    // window, or when the panel cannot be created.
    BOOL ShowPanel(viewcmd_t* pCmd, CRuntimeClass* pClass);
    // Closes every panel, in creation order; no panel is active afterwards.
    void CloseAll();

    // The window the panels are children of (the main dialog); not owned.
    void SetParentWnd(CWnd* pParent) { m_pParentWnd = pParent; }
    CWnd* GetParentWnd() const { return m_pParentWnd; }
    CPanel* GetActivePanel() const { return m_pActivePanel; }
    const std::vector<CPanel*>& GetPanels() const { return m_listPanels; }

    IModuleMgr* m_pModuleMgr = nullptr;     // host's
    IDataRequest* m_pDataRequest = nullptr; // host's; handed to every panel created
    ICategoryMgr* m_pCategoryMgr = nullptr; // host's; handed to every panel created

protected:
    std::vector<CPanel*> m_listPanels; // in creation order; each deletes itself with its window
    CPanel* m_pActivePanel = nullptr;
    CWnd* m_pParentWnd = nullptr;

private:
    friend class CPanel;
    // Called by a panel that goes.
    void ForgetPanel(CPanel* pPanel);
    CPanel* CreatePanel(CRuntimeClass* pClass);
    void Activate(CPanel* pPanel);
};
