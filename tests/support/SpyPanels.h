// Panels and items that stand in for the panel classes of the routing table and log every call
// the core makes on them (SpyLog). The spy panel classes are registered under the routing names
// ("CIndividualSharePanel", ...) while a ScopedSpyPanels lives, so a test chooses which classes
// are linked in.
#pragma once

#include "core/Item.h"
#include "core/Panel.h"
#include "core/ViewRecords.h"

#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// A panel of one routing name: takes every view id routed to it and shows it (m_nViewId), sets
// the stock of kind-1 commands, and fills its client area with its own colour.
class CSpyPanel : public CPanel {
    DECLARE_DYNAMIC(CSpyPanel)
public:
    CSpyPanel(std::string strName, int nDefaultViewId, COLORREF clrFill);
    ~CSpyPanel() override;

    void SetViewId(int nViewId) override;
    void OnViewCommand(viewcmd_t* pCmd) override;
    void OnHide() override;
    void OnShow() override;
    void SetMode(int nMode) override;
    void RedrawAll() override;
    void RefreshAll() override;
    void OnDraw(CDC* pDC) override;

    const std::string& Name() const { return m_strName; }
    UINT ChildId() const { return m_nChildId; }
    std::vector<viewcmd_t> m_vecCommands; // every command received
    std::vector<int> m_vecRecordHistory;  // the module's history flag during each command

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    DECLARE_MESSAGE_MAP()

private:
    std::string m_strName;
    int m_nDefaultViewId;
    COLORREF m_clrFill;
    UINT m_nChildId = 0;
};

// The routing names the spies stand in for.
std::vector<std::string> AllSpyPanelNames();

// Registers spy panel classes under routing names for its lifetime (all of them by default).
class ScopedSpyPanels {
public:
    ScopedSpyPanels();
    explicit ScopedSpyPanels(const std::vector<std::string>& names);
    ~ScopedSpyPanels();
    ScopedSpyPanels(const ScopedSpyPanels&) = delete;
    ScopedSpyPanels& operator=(const ScopedSpyPanels&) = delete;

private:
    std::vector<std::unique_ptr<plat::RuntimeClassRegistration>> m_registrations;
};

// An item that logs the base operations called on it ("<name> Reload", ...).
class CSpyItem : public CItem {
public:
    explicit CSpyItem(std::string strName) : m_strName(std::move(strName)) {}
    ~CSpyItem() override;

    // Creates the item's window as a child of pParent.
    BOOL CreateIn(CWnd* pParent, UINT nId);
    void Reload() override;
    void StopPush() override;
    BOOL SetStock(stockkey_t key, int nLock) override;
    void SetMode(int nMode) override;
    void Refresh() override;
    void OnDraw(CDC* pDC) override;

private:
    std::string m_strName;
};

// A spy panel of no routing name, for tests of the panel base: holds items, or pages when
// m_bHoldsItems is 0.
class CSpyHolderPanel : public CSpyPanel {
public:
    explicit CSpyHolderPanel(std::string strName) : CSpyPanel(std::move(strName), 1, RGB(0, 0, 0)) {}
    BOOL CreateIn(CWnd* pParent, UINT nId);
};

} // namespace testsupport
