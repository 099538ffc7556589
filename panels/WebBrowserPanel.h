// CWebBrowserPanel: a web page of the information service for one stock (views 3110 and
// 21761..21778). The host's request names the stock code, the page's base address and the
// values the page wants; the panel opens the page at once with empty values, asks for the
// stock's day bars, quote and fund flow as the names need them, and opens it once more, with
// the values computed, when they have all arrived. The K-line and minute-chart pages embed it
// for their web tabs and drive it through SetBaseUrl, SetStockKey and BuildUrl.
#pragma once

#include "core/DataRequest.h"
#include "core/Panel.h"
#include "outside/tallybase/Tallybase.h"
#include "panels/IEControlDlg.h"

#include <vector>

class CWebBrowserPanel : public CPanel, public IQuoteDataCallBack {
    DECLARE_DYNCREATE(CWebBrowserPanel)
public:
    CWebBrowserPanel();
    ~CWebBrowserPanel() override;

    void SetViewId(int nViewId) override;
    void OnViewCommand(viewcmd_t* pCmd) override;
    // Any thread: hands the packet to the panel's window, which handles it during the call.
    void OnQuoteData(void* pPacket) override;

    void SetStockKey(stockkey_t key);
    // The base address without the panel's query.
    void SetBaseUrl(const CString& strUrl) { m_strBaseUrl = strUrl; }
    // Base address + "?" or "&" + "StockNo=" + code + "&" + each value's text.
    CString BuildUrl();
    // The query text of one value ("kdj=12.34"); empty for a name the panel does not know.
    CString FormatParam(CString strName);
    void RequestPageData();
    // The stock from a code text: Shenzhen or Shanghai by the code's number range.
    void SetStockFromCode(const CString& strCode);
    void NavigateWhenReady();

    CIEControlDlg& Browser() { return m_browser; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg LRESULT OnQuoteDataMsg(WPARAM wParam, LPARAM lParam);
    void OnDraw(CDC* pDC) override;
    DECLARE_MESSAGE_MAP()

private:
    // Ends the quote pushes this panel asked for.
    void CancelSubscription();
    CString QuerySeparator() const;
    void FitBrowser();

    CIEControlDlg m_browser;
    CKData m_dayBars;
    report_t m_quote{};
    CFundFlowData m_fundFlow;
    stockkey_t m_key{};
    CString m_strCode;
    CString m_strBaseUrl;
    std::vector<CString> m_listNames;
    bool m_bNeedBars = false, m_bNeedQuote = false, m_bNeedFundFlow = false;
    bool m_bGotBars = false, m_bGotQuote = false, m_bGotFundFlow = false;
    bool m_bNavigated = false;
    bool m_bSubscribed = false;   // m_subscribed gets quote pushes
    stockkey_t m_subscribed{};
    bool m_bCallBack = false;     // registered with the data-request object
};

// SZSE when the code's number (its leading digits) lies in one of Shenzhen's ranges, else SHSE.
DWORD MarketOfWebCode(const char* szCode);
