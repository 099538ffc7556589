// CDialog: a dialog window built from a template of the host's resources, modeless (Create) or
// modal (DoModal, a real nested loop with the owner disabled). IDOK and IDCANCEL route to OnOK
// and OnCancel, which end the dialog.
#pragma once

#include "platform/wnd/CWnd.h"

namespace plat {
struct DialogTemplate;
}

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog() = default;
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);

    // A modeless dialog of template nIDTemplate; its parent (WS_CHILD templates) or owner is
    // pParentWnd, else the main window. FALSE when the template is missing or a control fails.
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    virtual BOOL Create(LPCWSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    // Runs the dialog modally; answers EndDialog's result, or -1 when it could not be created.
    virtual INT_PTR DoModal();
    void EndDialog(int nResult);

    // Exchanges the dialog's data into its controls (UpdateData(FALSE)); answers TRUE to let the
    // dialog manager give the first tab stop the focus.
    virtual BOOL OnInitDialog();
    BOOL PreTranslateMessage(MSG* pMsg) override;

    UINT m_nIDHelp = 0;
    UINT m_nIDTemplate = 0;
    CWnd* m_pParentWnd = nullptr; // not owned

protected:
    // Takes the data from the controls (UpdateData(TRUE)) and ends the dialog with IDOK; a value
    // that cannot be taken keeps the dialog open.
    virtual void OnOK();
    // The painting of a minimised dialog with an icon: erases the icon's background
    // (WM_ICONERASEBKGND) and draws hIcon centred in the client area, at ((width - icon width + 1)
    // / 2, (height - icon height + 1) / 2) with the icon's system size. For OnPaint while IsIconic.
    void PaintIconCentred(HICON hIcon);
    virtual void OnCancel();
    LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    BOOL CreateFromTemplate(const plat::DialogTemplate& t, HWND hParent, bool bModal);
    HWND DefaultParent() const;
};
