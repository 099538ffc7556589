// CListItemPanel: the ranking-list page (view 3070), the system's default view. One stock list
// of list kinds 1 to 4 under a row of four own-drawn tabs that switch its column set; the panel
// keeps the sort column and direction of each column set, answers the keyboard fairy's list codes
// and "rtToList", and runs the list's refresh timer while it is shown.
#pragma once

#include "core/Panel.h"
#include "panels/ListTab.h"

#include <array>
#include <vector>

class CListItem;

constexpr UINT IDC_LIST_ITEM = 330;

class CListItemPanel : public CPanel {
    DECLARE_DYNCREATE(CListItemPanel)
public:
    CListItemPanel();
    ~CListItemPanel() override;

    // 0 gives 3070.
    void SetViewId(int nViewId) override;
    // Kind 1 sets the stock; kind 2 carries "rtToList" or a list code of the keyboard fairy.
    void OnViewCommand(viewcmd_t* pCmd) override;
    // Starts the list's refresh timer (5000 ms) and reloads the user's own stocks when shown.
    void OnShow() override;
    void OnHide() override;
    // After a colour change: the list's cells take the new colours.
    void RedrawAll() override;
    void OnDraw(CDC* pDC) override;

    // Switches the list to the column set of tab nTab (0..3; 4 the fifth kind), keeping the sort
    // of the set it leaves. The new set sorts as it was left; with bKeepSortColumn by the column
    // sorted by now, where the new set has it.
    void SwitchColumnSet(int nTab, BOOL bKeepSortColumn = FALSE);

    CListItem* m_pListItem = nullptr; // child window, deletes itself
    int m_nCurTab = 0;
    std::vector<_tag_listTab> m_arrTabs;
    std::array<int, 5> m_nSortColumnId{6, 6, 6, 6, 6};
    std::array<BOOL, 5> m_bSortAscending{};

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg LRESULT OnColumnSetChanged(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void InvalidateTabs();
};
