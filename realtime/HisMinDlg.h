// CHisMinDlg: the minute chart of one past trading day of a stock in a dialog (template 343).
// Page Up and Page Down step to the trading day before or after it in the day bars given.
//
// The opener fills the members and calls DoModal, or creates the dialog modelessly with
// m_pNotifyWnd set (closing then asks that window to destroy the dialog). The K-line chart opens
// it for a double-clicked day bar: the data-request object, the stock, the bar's date, the close
// of the bar before it (0 for the first bar) and its series. Nothing given is owned.
#pragma once

#include "core/StockKey.h"
#include "platform/mfc.h"
#include "realtime/RealTimeIds.h"

class CKData;
class CRealtimeItem;
class ICategoryMgr;
class IDataRequest;

class CHisMinDlg : public CDialog {
    DECLARE_DYNCREATE(CHisMinDlg)
public:
    enum { IDD = IDD_HISMIN };
    CHisMinDlg();

    BOOL PreTranslateMessage(MSG* pMsg) override;

    ICategoryMgr* m_pCategoryMgr = nullptr; // handed to the chart; may be NULL
    IDataRequest* m_pDataRequest = nullptr; // handed to the chart; without it nothing is requested
    CRealtimeItem* m_pChild = nullptr;      // the chart, a child window that deletes itself
    CWnd* m_pNotifyWnd = nullptr;           // modeless use: told of the close (WM_CHILDDLG_CLOSE)
    stockkey_t m_key{};
    int m_nDate = 0;          // the day shown, YYYYMMDD
    float m_fPrevClose = 0;   // the close of the day before: the chart's reference price
    CKData* m_pDayBars = nullptr; // the bars stepped through; NULL: no stepping

protected:
    void OnCancel() override;
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnTimer(UINT_PTR nIDEvent);

    DECLARE_MESSAGE_MAP()

private:
    void UpdateCaption();
    // Shows bar j of the day bars.
    void StepTo(int j);
};
