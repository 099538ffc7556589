// CTechParamNoteDlg: the usage notes of one indicator as read-only rich text (template 501). The
// opener hands it the indicator's short name and the lines to show, each with its line break.
#pragma once

#include "platform/mfc.h"

#include <vector>

enum : UINT {
    IDD_TECHPARAMNOTE = 501,
    IDC_TECHNOTE_TEXT = 502,
    IDC_TECHNOTE_CLOSE = 503,
};

class CTechParamNoteDlg : public CDialog {
    DECLARE_DYNAMIC(CTechParamNoteDlg)
public:
    enum { IDD = IDD_TECHPARAMNOTE };
    explicit CTechParamNoteDlg(CWnd* pParent = nullptr);

    CRichEditCtrl m_edit;
    CString m_strTechName;
    std::vector<CString> m_lstNoteLines;

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnBtnClose();

    DECLARE_MESSAGE_MAP()
};
