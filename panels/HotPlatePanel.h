// CHotPlatePanel: the hot-sector page (view 3028) of the plate-monitor panel: the sectors of the
// host's sector groups on the left (list kind 14) and, after a press on a sector, its member
// stocks on the right (list kind 15). The lists are not items of the panel: the panel's stock,
// reload and refresh calls do not reach them, and their cells change with their pushes.
#pragma once

#include "core/Panel.h"

class CListItem;

constexpr UINT IDC_HOTPLATE_SECTORS = 330;
constexpr UINT IDC_HOTPLATE_MEMBERS = 331;

class CHotPlatePanel : public CPanel {
    DECLARE_DYNCREATE(CHotPlatePanel)
public:
    CHotPlatePanel();
    ~CHotPlatePanel() override;

    // 0 keeps the current id.
    void SetViewId(int nViewId) override;
    // Kind 1 sets the panel's stock.
    void OnViewCommand(viewcmd_t* pCmd) override;
    void OnHide() override {}
    // The lists run no refresh here; shown again, each asks for what it dropped while hidden.
    void OnShow() override;
    // After a colour change: both lists take the new cell colours.
    void RedrawAll() override;
    void OnDraw(CDC* pDC) override;

    CListItem* m_pSectorList = nullptr; // child window, deletes itself
    CListItem* m_pMemberList = nullptr; // child window, deletes itself

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg LRESULT OnListRowSelected(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CListItem* MakeList(int nListType, UINT nId);
};
