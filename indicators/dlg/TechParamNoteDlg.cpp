/*
 * Fills a read-only rich edit with the opener's note lines when the dialog opens, so the name and
 * lines must be set before it is shown.
 */
#include "indicators/dlg/TechParamNoteDlg.h"

#include <cwchar>

IMPLEMENT_DYNAMIC(CTechParamNoteDlg, CDialog)

BEGIN_MESSAGE_MAP(CTechParamNoteDlg, CDialog)
    ON_BN_CLICKED(IDC_TECHNOTE_CLOSE, OnBtnClose)
END_MESSAGE_MAP()

CTechParamNoteDlg::CTechParamNoteDlg(CWnd* pParent) : CDialog(IDD_TECHPARAMNOTE, pParent) {}

BOOL CTechParamNoteDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_edit.SubclassDlgItem(IDC_TECHNOTE_TEXT, this);
    SetWindowText(m_strTechName + L"-指标注释");
    m_edit.SetReadOnly(TRUE);
    m_edit.ShowWindow(SW_SHOW);
    // Every line in 10.5-point 宋体, dark grey, not bold.
    CHARFORMATW cf{};
    cf.cbSize = sizeof cf;
    m_edit.GetDefaultCharFormat(cf);
    // With CFE_AUTOCOLOR set the control would ignore crTextColor and use the system's text
    // colour.
    cf.dwEffects &= ~static_cast<DWORD>(CFE_BOLD | CFE_AUTOCOLOR);
    // In twentieths of a point: 210 / 20 = 10.5.
    cf.yHeight = 210;
    cf.crTextColor = RGB(40, 40, 40);
    std::wcsncpy(cf.szFaceName, L"宋体", LF_FACESIZE - 1);
    for (const CString& strLine : m_lstNoteLines) {
        const long nEnd = m_edit.GetTextLength();
        // An empty selection at the end makes ReplaceSel append, and the format set next applies
        // to the text inserted there.
        m_edit.SetSel(nEnd, nEnd);
        m_edit.SetSelectionCharFormat(cf);
        m_edit.ReplaceSel(strLine, FALSE);
    }
    // The notes show from their start, not from the last line written.
    if (const int nFirst = m_edit.GetFirstVisibleLine(); nFirst > 0)
        m_edit.LineScroll(-nFirst);
    return TRUE;
}

void CTechParamNoteDlg::OnBtnClose() { EndDialog(IDC_TECHNOTE_CLOSE); }
