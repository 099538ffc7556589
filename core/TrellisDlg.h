// The library's hidden main dialog, created in the host's window and destroyed on the host's
// request. It holds the panel manager and fits the active panel to itself, owns the rankings
// dialog and the news window, keeps today's market-wide news and the quotes of three reference
// indices for the host, and offers a small view menu.
#pragma once

#include "core/AnyData.h"
#include "core/DataRequest.h"
#include "core/HostInterfaces.h"
#include "core/INewsStationDlg.h"
#include "core/ISynthSortDlg.h"
#include "core/ITrellis.h"
#include "core/MainDlgIds.h"
#include "core/PopupSlot.h"
#include "core/StockPanelMag.h"
#include "platform/mfc.h"

#include <memory>
#include <vector>

class CtrellisDlg : public CDialog, public IQuoteDataCallBack, public ITrellis {
public:
    enum { IDD = IDD_TRELLIS_DIALOG };
    CtrellisDlg();
    ~CtrellisDlg() override;

    // Copies the host's objects into the dialog and its panel manager (before the window exists).
    void SetHostObjects(IModuleMgr* pModuleMgr, ICategoryMgr* pCategoryMgr, IDataRequest* pDataRequest);
    // Opens the rankings dialog on a category, or switches the open one to it; then tells the host
    // of view 3100.
    void ShowSynthSortDlg(int nCategory);
    // Toggles the list mode of the active panel when it shows a list (3031 to 3035, 3070), else
    // opens the stock list in list mode 1.
    void ToggleListMode();
    // Repaints what shows colours after the colour table was reloaded: the active panel and the
    // open rankings view.
    void RedrawAfterColorChange();
    // Opens the news window, or raises the open one; the keyboard fairy is off while it is open.
    void ShowNewsStationWnd();
    // The news window, or NULL.
    CDialog* GetNewsWnd() const { return m_NewsDlg.Dlg(); }
    // The rankings dialog, or NULL.
    CDialog* GetSortDlg() const { return m_SortDlg.Dlg(); }

    // IQuoteDataCallBack: hands the packet to the dialog's window.
    void OnQuoteData(void* pPacket) override;
    // ITrellis
    void ShowNewsStation(int nNewsId) override;
    void SetNewsStationTitle(CString strTitle) override;

    CAnyData<newsindex_t> m_arrNews;         // today's market-wide news, by time
    ICategoryMgr* m_pCategoryMgr = nullptr; // host's
    IDataRequest* m_pDataRequest = nullptr; // host's
    CStockPanelMag m_PanelMag;
    int m_bNewsReceived = 0; // set once today's news was stored
    CString m_strNewsTitle;
    HICON m_hIcon = nullptr; // icon 128 of the host's resources, shared (never destroyed)
    // The latest quotes of SHSE 000001, SZSE 399001 and SHSE 000300, in this order.
    std::vector<report_t> m_vecIndexQuotes;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    afx_msg LRESULT OnQuoteDataMsg(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRelayoutPanel(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnChildDlgClose(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnNewsDlgClose(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDeleteRetired(WPARAM wParam, LPARAM lParam);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnDestroy();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg void OnPaint();
    afx_msg HCURSOR OnQueryDragIcon();
    afx_msg void OnMenuButton();
    afx_msg void OnRankList();
    afx_msg void OnShIndex();
    afx_msg void OnSzIndex();
    afx_msg void OnPlate();
    afx_msg void OnStock();
    afx_msg void OnMultiRealtime();
    afx_msg void OnMultiKLine();
    afx_msg void OnSynthSort();

    DECLARE_MESSAGE_MAP()

private:
    void SubscribeIndexQuotes();
    void ReceiveNews(const quote_packet_t* pPacket);
    void ReceiveIndexQuotes(const quote_packet_t* pPacket);
    void LayoutActivePanel();
    // ShowView of a command of kind 0 (or 1 with the stock).
    void ShowMenuView(int nViewId, const stockkey_t* pKey = nullptr);
    // Keeps a pop-up whose window is gone until the handler that asked for its close returned.
    void RetirePopup(std::unique_ptr<CDialog> pDlg);

    CPopupSlot<ISynthSortDlg> m_SortDlg; // owned
    CPopupSlot<INewsStationDlg> m_NewsDlg; // owned
    std::vector<std::unique_ptr<CDialog>> m_vecRetired;
};

// The main dialog object, created without a window on first use.
CtrellisDlg* GetMainDlg();
// Destroys the main dialog's window, deletes it and clears the pointer, so that a later
// GetMainDlg builds a new one. Nothing happens when there is none.
void DeleteMainDlg();
// The category of a synthesis-sort code ("82" 120002, ...), or -1.
int SynthSortCodeToCategory(const char* szCode);
// ShowView of the main dialog's panel manager while the main dialog exists.
void ShowViewInMain(viewcmd_t* pCmd);

