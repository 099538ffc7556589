// CSetParamDlg: the indicator chooser. A tree lists every indicator under its category; the page
// of the selected indicator edits its parameters in the user profile's set. Confirming saves the
// profile and, as opened, adds the chosen indicator to the chart or puts it in place of a window.
// Closing it any other way leaves the parameters as they were when it opened.
#pragma once

#include "indicators/TechniqueSet.h"
#include "platform/mfc.h"

#include <memory>

class CParamDlg;

enum : UINT {
    IDD_SETPARAM = 2301,
    IDC_SETPARAM_CONFIRM = 2402,
    IDC_SETPARAM_TREE = 2405,
    IDC_SETPARAM_DEFAULTS = 2406,
    IDB_PARAM_TREE = 2412,
};

class CSetParamDlg : public CDialog {
public:
    enum { IDD = IDD_SETPARAM };
    CSetParamDlg(CWnd* pParent = nullptr);
    ~CSetParamDlg() override;

    bool m_bAddMode = false;
    bool m_bReplaceMode = false;
    int m_nSelTechId = 0;
    int m_nReplaceIndex = -1;
    CButton m_btnDefaults;
    CButton m_btnConfirm;
    CTreeCtrl m_tree;
    std::unique_ptr<CParamDlg> m_pParamDlg;
    CImageList m_images;
    int m_nInitTechId = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Both end the chooser without confirming: the parameters go back to what they were.
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnAllDefaults();
    afx_msg void OnConfirm();
    afx_msg void OnSelChangingTree(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnSelChangedTree(NMHDR* pNMHDR, LRESULT* pResult);

    DECLARE_MESSAGE_MAP()

private:
    // Commits the page shown and closes it; FALSE (with the box) when it refused its values.
    BOOL ClosePage();
    void RestoreSnapshot();

    CTechniqueSet m_snapshot; // the parameters as they were when the chooser opened
    bool m_bQuickpickWasOn = true;
};
