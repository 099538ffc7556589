// CXWSJDlg: the news station, a top-level window without a system caption, with a caption and
// frame of bitmaps and three picture buttons (close, maximise or restore, minimise), showing the
// news pages of the information service. It is moved by its painted caption and sized by its
// borders; the main dialog owns it and destroys it when it asks to close.
#pragma once

#include "controls/CustomButton.h"
#include "controls/ResizableDlg.h"
#include "core/INewsStationDlg.h"
#include "panels/IEControlDlg.h"

class CXWSJDlg : public CResizableDlg, public INewsStationDlg {
    DECLARE_DYNCREATE(CXWSJDlg)
public:
    enum : UINT { IDD = 392, IDC_CLOSE = 393, IDC_MAXIMISE = 394, IDC_MINIMISE = 395 };
    static constexpr int kCaptionHeight = 25;

    CXWSJDlg();
    ~CXWSJDlg() override;

    void SetNewsOwner(CWnd* pOwner) override { m_pOwner = pOwner; }
    // The "XWSJ" page, with "?NewsId=" and the id unless it is -1.
    void ShowNews(int nNewsId) override;
    // The "XXDL" page of the stock's news item.
    void ShowInfoMine(const char* szCode, int nNewsId) override;
    void SetTitle(CString strTitle) override;

    BOOL OnInitDialog() override;
    CIEControlDlg& Browser() { return m_browser; }
    bool IsMaximisedByButton() const { return m_bMaximised; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // Asks the owner to close the window; without one nothing happens.
    void OnCancel() override;
    afx_msg void OnPaint();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnDestroy();
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg LRESULT OnNcHitTestMsg(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnNcLButtonDownMsg(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetMinMaxInfoMsg(WPARAM wParam, LPARAM lParam);
    afx_msg void OnCloseButton();
    afx_msg void OnMaximiseButton();
    afx_msg void OnMinimiseButton();
    DECLARE_MESSAGE_MAP()

private:
    // Hands the button its pictures (which it owns from then on) and fits it to them.
    void SetButtonLook(CCustomButton& button, HBITMAP hNormal, HBITMAP hPointed);
    HBITMAP LoadPicture(LPCWSTR szFile) const;
    void FreePictures();

    CWnd* m_pOwner = nullptr; // told when the window is to close; not owned
    CIEControlDlg m_browser;
    CCustomButton m_btnClose;
    CCustomButton m_btnMaximise;
    CCustomButton m_btnMinimise;
    CString m_strPictureFolder;
    HBITMAP m_hCaption = nullptr; // owned; the buttons own their own pictures
    HBITMAP m_hFrame = nullptr;   // owned
    CFont m_captionFont;
    bool m_bMaximised = false;
    CString m_strCaption;
    CRect m_rcCaption;
};
