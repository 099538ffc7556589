// CSynThesisSortDlg: the modeless rankings dialog ("综合排名---" and the category's name). It
// hosts one rankings view; while it exists the board's stocks are the paging list of the
// single-stock views. Its Cancel asks the owner (the main dialog) to close it.
#pragma once

#include "core/ISynthSortDlg.h"
#include "platform/mfc.h"

class CSynthesisSortItem;

class CSynThesisSortDlg : public CDialog, public ISynthSortDlg {
    DECLARE_DYNCREATE(CSynThesisSortDlg)
public:
    CSynThesisSortDlg();
    ~CSynThesisSortDlg() override;

    // ISynthSortDlg
    void SetSortSources(ICategoryMgr* pCategoryNames, IDataRequest* pDataRequest) override;
    void SetSortCategory(int nCategory) override;
    void SetSortOwner(CWnd* pOwner) override;
    CItem* GetSortItem() override;
    void SetSortItemCategory(int nCategory) override;

    ICategoryMgr* m_pCategoryMgr = nullptr; // names of the categories; host's
    IDataRequest* m_pDataRequest = nullptr; // host's
    CSynthesisSortItem* m_pItem = nullptr;  // child window; deletes itself
    CWnd* m_pOwner = nullptr;               // the main dialog; not owned
    int m_nCategoryId = -1;

protected:
    void OnCancel() override;
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnSetCategory(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
