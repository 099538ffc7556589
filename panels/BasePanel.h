// CBasePanel: the basic-information pages of a stock or index (view 3120, and the page 基本资料
// of the stock and index panels). The information server decides the categories: the panel asks
// for the list of the current stock and makes a tab per category, eight in the first row and
// the rest in the second; a tab click fetches that category's text into a read-only rich edit
// below the tabs. Two buttons at the top right step to the previous or next stock.
//
// Both requests run on worker threads, so the panel never waits for the server. A worker gets
// its whole address (composed here), fetches, and tells the panel through a posted message;
// every fetch carries a number, and an answer that is no longer the latest is dropped. When the
// panel's window goes, the fetches under way are cancelled and their workers end on their own:
// closing waits for none of them.
//
// Each tab knows the number of its item, so that an item without a title, which gets no tab,
// moves no other tab off its own item.
#pragma once

#include "controls/QNRichEdit.h"
#include "core/DataRequest.h"
#include "core/Panel.h"
#include "core/TSKTab2Manager.h"
#include "core/TSKTabManager.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// Sent (posted) by a worker to its panel when its answer is there; wParam the fetch number.
#define WM_BASEINFO_THREAD_END 1124

class CBasePanel : public CPanel, public CTSKTab2Manager, public CTSKTabManager, public IQuoteDataCallBack {
    DECLARE_DYNCREATE(CBasePanel)
public:
    enum : UINT { IDC_TEXTVIEW = 390 };
    static constexpr int kFirstRowTabs = 8;
    // Items of a category list past this many get no tab: two rows of tabs never show more.
    static constexpr int kMaxCategories = 64;

    CBasePanel();
    ~CBasePanel() override;

    void SetViewId(int nViewId) override;
    void OnViewCommand(viewcmd_t* pCmd) override;
    void OnShow() override;
    void OnHide() override;
    void OnQuoteData(void* /*pPacket*/) override {}

    // Red text on black for the message-box and edit kinds.
    virtual HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);

    void SetCurTab(CTSKTabManagerItem* pTab) override;
    void SetCurTab(CTSKTab2ManagerItem* pTab) override;
    BOOL OnTabClick(CTSKTabManagerItem* pTab) override;
    BOOL OnTab2Click(CTSKTab2ManagerItem* pTab) override;
    void UpdateTabs() override;
    void UpdateTabs2() override { UpdateTabs(); }

    // Empties the panel and asks the server for the current stock's categories; FALSE when the
    // addresses are not configured.
    BOOL LoadCategories();
    BOOL ReadAppConfig();
    // "SH" or "SZ" for the panel's stock; the previous prefix for a stock of another market.
    CString GetMarketPrefix();
    CString GetCodeText() const;

    CQNRichEdit& TextView() { return m_textView; }
    // Item number and caption of each tab, first row then second.
    int GetCategoryCount() const { return static_cast<int>(m_mapCategories.size()); }
    // Whether a fetch is under way.
    bool IsFetching() const { return m_nPendingText != 0 || m_nPendingTitles != 0; }

    CPanel* m_pOwnerPanel = nullptr; // the tab panel whose page this is; not owned
    CRect m_rcPrevButton;
    CRect m_rcNextButton;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg LRESULT OnWindowPosChangedMsg(WPARAM wParam, LPARAM lParam);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg LRESULT OnThreadEnd(WPARAM wParam, LPARAM lParam);
    void OnDraw(CDC* pDC) override;
    DECLARE_MESSAGE_MAP()

private:
    struct Fetch;
    // Starts a worker for the address; answers its number.
    unsigned StartFetch(const std::wstring& url, bool bCompressed);
    void FetchText(int nItem);
    void ShowCategories(const std::wstring& body);
    void ShowText(const std::wstring& body);
    void ClearText();
    void CancelFetches();
    // The item number of a tab of a row; -1 for none.
    static int ItemOf(const std::vector<int>& items, int nTab);
    void DrawTabs(CDC* pDC);

    CQNRichEdit m_textView;
    CString m_strPrefix;
    CString m_strCode;
    stockkey_t m_loadedStock{}; // the stock of the last load
    std::string m_strTitleUrl;
    std::string m_strContentUrl;
    std::map<int, std::string> m_mapCategories; // item number -> category id
    bool m_bFillingTabs = false;                // tabs are being added: laid out once at the end
    std::vector<int> m_arrFirstRowItems;        // item number of each first-row tab
    std::vector<int> m_arrSecondRowItems;       // and of each second-row tab
    int m_nWorkerTab = -1;
    unsigned m_nNextFetch = 0;
    unsigned m_nPendingTitles = 0; // the category list fetch whose answer counts, 0 for none
    unsigned m_nPendingText = 0;   // the text fetch whose answer counts, 0 for none
    std::vector<std::shared_ptr<Fetch>> m_fetches; // whose answers have not been handled
};
