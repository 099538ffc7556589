/*
 * Fills a check list with the alert type names, ticks it from the choices ReadAlertChoices
 * returns, and on OK passes the ticks to WriteAlertChoices. Rows and choices share one index.
 */
#include "realtime/FilterDlg.h"

#include "realtime/AlertFilter.h"
#include "realtime/AlertLine.h"

CFilterDlg::CFilterDlg() : CDialog(IDD_ALERT_FILTER) {}

void CFilterDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ALERT_TYPES, m_checkList);
}

BOOL CFilterDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_checkList.SetCheckStyle(BS_AUTOCHECKBOX);
    const std::array<BOOL, ALERT_TYPE_COUNT> choices = ReadAlertChoices();
    // Names are read from index 1, choices from 0: row 0 shows SLANames[1] and takes choices[0].
    for (int t = 1; t <= ALERT_TYPE_COUNT; ++t)
        m_checkList.AddString(SLANames[t]);
    for (int i = 0; i < ALERT_TYPE_COUNT; ++i)
        m_checkList.SetCheck(i, choices[static_cast<std::size_t>(i)] ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

void CFilterDlg::OnOK()
{
    // The loop ends after this handler: the check list is still there to be read.
    CDialog::OnOK();
    std::array<BOOL, ALERT_TYPE_COUNT> choices{};
    for (int i = 0; i < ALERT_TYPE_COUNT; ++i)
        choices[static_cast<std::size_t>(i)] = m_checkList.GetCheck(i) == BST_CHECKED;
    WriteAlertChoices(choices);
    UpdateData(TRUE);
}
