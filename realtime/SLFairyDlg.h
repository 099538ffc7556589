// CSLFairyDlg: the short-term alert window. A hidden child dialog of the quote-detail view that
// lists the market-wide alerts pushed by the data service, newest first, and subscribes the
// types chosen in sl.ini each time it is shown. Its scroll bar is a child of the view, beside it.
#pragma once

#include "controls/SLVScrollbar.h"
#include "core/DataRequest.h"
#include "platform/mfc.h"
#include "realtime/SLListBox.h"

// The window message that carries an alert packet from the callback to the window.
#define WM_ALERT_QUOTE_DATA 1506

// Dialog template of the window and the id of its list of alert lines.
constexpr UINT IDD_SLFAIRY = 350;
constexpr UINT IDC_ALERT_LIST = 354;
// Id of the scroll bar, a child of the view.
constexpr UINT IDC_ALERT_SCROLLBAR = 0xFFFF;

class CSLFairyDlg : public CDialog, public IQuoteDataCallBack {
public:
    CSLFairyDlg();
    ~CSLFairyDlg() override;

    // 1: subscribes the types chosen in sl.ini and shows the window; anything else only
    // ShowWindow(nCmdShow). Answers what ShowWindow answers.
    virtual BOOL Show(int nCmdShow);
    // Lines in the old rise or fall colour take the colour table's current ones (after a change
    // of the colour scheme); the others keep theirs.
    void RefreshColors();

    // IQuoteDataCallBack: hands the packet to the window (any thread).
    void OnQuoteData(void* pPacket) override;

    CSLListBox m_list;                    // the alert lines, newest first
    // The list's skinned scroll bar, a child of the view that the view shows and hides with its
    // tabs; it scrolls m_list.
    CSLVScrollbar m_scrollBar;
    COLORREF m_clrOldRise = 0;            // the colours the lines were last coloured with
    COLORREF m_clrOldFall = 0;
    IDataRequest* m_pDataRequest = nullptr; // host's; set by the owner before Create
    HBRUSH m_hBlackBrush = nullptr;         // the list's background
    // Set by the creator once Create succeeded: from then on the window deletes the object when
    // it goes. A creation that fails leaves the object to its creator.
    BOOL m_bDeleteWithWindow = FALSE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnCancel() override;
    void PostNcDestroy() override;

    afx_msg LRESULT OnAlertData(WPARAM wParam, LPARAM lParam);
    // The list stands on black; every other control gets the dialog's own colours.
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnDestroy();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);

    DECLARE_MESSAGE_MAP()

private:
    // Brings the bar's thumb to the list's scroll position.
    void UpdateThumb();
};
