// CIEControlDlg: the small dialog that holds a web page (template 339, the browser as control
// 1061). The web-browser panel, the news window and the chart pages show their pages in one.
#pragma once

#include "panels/Qn_ui_explorer.h"
#include "platform/mfc.h"

class CIEControlDlg : public CDialog {
public:
    enum : UINT { IDD = 339, IDC_EXPLORER = 1061 };
    // The answer to WM_USER by which another window recognises the dialog.
    static constexpr LRESULT kIdentification = 0x51454344; // "QECD"

    explicit CIEControlDlg(CWnd* pParent = nullptr) : CDialog(IDD, pParent) {}

    // Opens the page when the browser window exists and the address is not empty.
    void Navigate(const CString& strUrl);
    // The browser control's window (NULL before the dialog exists).
    HWND GetBrowserHwnd() const { return m_explorer.GetSafeHwnd(); }

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg LRESULT OnIdentify(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // Places the browser inside the client area grown by the client-edge frame.
    void PlaceBrowser(int nTopInset);

    CQn_ui_explorer m_explorer; // made with the dialog, so its sites are in place for the template
};
