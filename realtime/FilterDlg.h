// CFilterDlg: the modal choice of the alert types the alert window subscribes, a check list of
// the 24 types kept in sl.ini. OK writes every type's choice; Cancel writes nothing.
#pragma once

#include "platform/mfc.h"

constexpr UINT IDD_ALERT_FILTER = 351;
constexpr UINT IDC_ALERT_TYPES = 1085;

class CFilterDlg : public CDialog {
public:
    CFilterDlg();

    CCheckListBox m_checkList;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
};
