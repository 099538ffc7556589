/*
 * Shows a stock's web page in an embedded browser and feeds computed indicator values to it
 * through the address. OnViewCommand notes which data the wanted names need, opens the page with
 * empty values and requests the data. Packets then pass from OnQuoteData to the window's
 * OnQuoteDataMsg, which keeps the records of the current stock and marks each kind as arrived.
 * Once the needed kinds are there, NavigateWhenReady opens the address from BuildUrl, whose values
 * FormatParam computes. The need, got and navigated flags tie these steps together and start
 * afresh with each view command.
 */
#include "panels/WebBrowserPanel.h"

#include "core/HostInterfaces.h"
#include "core/ListFormat.h"
#include "core/MASignal.h"
#include "core/QuoteMarshal.h"
#include "core/QuoteMath.h"
#include "core/QuotePacket.h"
#include "core/StockTime.h"
#include "core/ViewIds.h"
#include "core/ViewRecords.h"
#include "indicators/TechProbes.h"
#include "panels/UrlEncode.h"
#include "platform/base/textcodec.h"

#include <cstdlib>
#include <cstring>

IMPLEMENT_DYNCREATE(CWebBrowserPanel, CPanel)

BEGIN_MESSAGE_MAP(CWebBrowserPanel, CPanel)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(WM_QUOTE_DATA, OnQuoteDataMsg)
END_MESSAGE_MAP()

namespace {

// Shenzhen's code ranges: [from, below).
constexpr struct {
    long nFrom;
    long nBelow;
} kShenzhenRanges[] = {
    {1, 2001},           {100000, 102000}, {108000, 110000}, {111000, 113000}, {115000, 116000},
    {119000, 120000},    {125000, 127000}, {131000, 132000}, {150000, 151000}, {160000, 164000},
    {166000, 167000},    {184000, 185000}, {200000, 201000}, {300000, 301000}, {399000, 400000},
};

// The signal reason as the pages number it: 4 becomes 1 and 5 becomes 2 when there is a signal.
int PageReason(int nSignal, int nReason)
{
    if (nSignal != 0) {
        if (nReason == 4)
            return 1;
        if (nReason == 5)
            return 2;
    }
    // Without a signal the reason passes unchanged: reason 4 gives 1 beside a nonzero signal but
    // stays 4 beside signal 0.
    return nReason;
}

} // namespace

DWORD MarketOfWebCode(const char* szCode)
{
    // The number is read as atol reads it: leading digits, 0 when there are none.
    long v = 0;
    // The bound keeps the number within a 32-bit long: the last step starts from at most 99999999
    // and ends at most at 999999999. Stopping early cannot change the market, since such numbers
    // lie above all the ranges.
    for (const char* p = szCode; p && *p >= '0' && *p <= '9' && v < 100000000; ++p)
        v = v * 10 + (*p - '0');
    // "000001" reads as 1 and falls in the first range, so it is SZSE; "600000" is in none and
    // becomes SHSE, as does a text without leading digits.
    for (const auto& r : kShenzhenRanges)
        if (v >= r.nFrom && v < r.nBelow)
            return MARKET_SZSE;
    return MARKET_SHSE;
}

CWebBrowserPanel::CWebBrowserPanel() : m_browser(nullptr) {}

CWebBrowserPanel::~CWebBrowserPanel()
{
    m_dayBars.RemoveAll();
    m_fundFlow.RemoveAll();
}

void CWebBrowserPanel::SetViewId(int nViewId) { m_nViewId = nViewId ? nViewId : VIEW_WEB; }

int CWebBrowserPanel::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CPanel::OnCreate(lpCreateStruct) == -1)
        return -1;
    // A browser that cannot be created does not fail the panel; later users of m_browser test its
    // window first.
    if (m_browser.Create(CIEControlDlg::IDD, this)) {
        m_browser.ShowWindow(SW_SHOW);
        FitBrowser();
    }
    if (m_pDataRequest) {
        m_pDataRequest->AddCallBack(this);
        // Remembers the registration so that OnDestroy removes the callback only if it was added.
        m_bCallBack = true;
    }
    return 0;
}

void CWebBrowserPanel::OnDestroy()
{
    // The pushes and the callback end while the panel's window still exists, because OnQuoteData
    // delivers to that window.
    CancelSubscription();
    if (m_bCallBack && m_pDataRequest) {
        m_pDataRequest->RemoveCallBack(this);
        m_bCallBack = false;
    }
    if (::IsWindow(m_browser.GetSafeHwnd()))
        m_browser.DestroyWindow();
    CPanel::OnDestroy();
}

void CWebBrowserPanel::OnSize(UINT nType, int cx, int cy)
{
    CPanel::OnSize(nType, cx, cy);
    FitBrowser();
}

void CWebBrowserPanel::FitBrowser()
{
    if (!::IsWindow(m_browser.GetSafeHwnd()))
        return;
    CRect rc;
    GetClientRect(&rc);
    m_browser.SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

// TRUE tells Windows the background is done, which avoids a fill flashing under the browser that
// covers the client area.
BOOL CWebBrowserPanel::OnEraseBkgnd(CDC* /*pDC*/) { return TRUE; }

void CWebBrowserPanel::OnDraw(CDC* /*pDC*/) {}

void CWebBrowserPanel::OnQuoteData(void* pPacket)
{
    if (::IsWindow(GetSafeHwnd()))
        MarshalQuotePacket(GetSafeHwnd(), pPacket);
}

CString CWebBrowserPanel::QuerySeparator() const
{
    // "?" unless the address already has a query ("?" after its first character).
    const int nAt = m_strBaseUrl.Find(L'?');
    // Find gives -1 for no match, so "page.htm" gets "?", while "page.htm?a=1", matched at 8, gets
    // "&".
    return nAt > 0 ? CString(L"&") : CString(L"?");
}

void CWebBrowserPanel::OnViewCommand(viewcmd_t* pCmd)
{
    // Cleared before the early returns, so that a late packet for the previous request finds
    // nothing needed and cannot open a page.
    m_bNeedBars = m_bNeedQuote = m_bNeedFundFlow = false;
    m_bGotBars = m_bGotQuote = m_bGotFundFlow = false;
    m_bNavigated = false;
    IViewRequest* pRequest = GetViewCmdRequest(pCmd);
    if (!::IsWindow(m_browser.GetSafeHwnd()) || !pRequest)
        return;
    m_strBaseUrl = pRequest->m_strUrl;
    m_strCode = pRequest->m_strCode;
    m_strCode.Trim();
    if (m_strBaseUrl.IsEmpty())
        return; // no page to open
    if (!pRequest->m_listNames.empty()) {
        SetStockFromCode(m_strCode);
        m_listNames.clear();
        CString strPlaceholders;
        for (const CString& strName : pRequest->m_listNames) {
            // "p" needs both kinds because its weekly change is computed from the quote together
            // with the day bars.
            if (strName == L"p")
                m_bNeedQuote = m_bNeedBars = true;
            else if (strName == L"zlsd")
                m_bNeedFundFlow = true;
            else
                m_bNeedBars = true;
            m_listNames.push_back(strName);
            if (!strName.IsEmpty())
                strPlaceholders += L"&" + UrlEncode(strName) + L"=";
        }
        // The names "kdj" and "p" make this first address end in "&kdj=&p=". SetStockFromCode has
        // to run before RequestPageData, which asks for whatever stock m_key holds.
        m_browser.Navigate(m_strBaseUrl + QuerySeparator() + L"StockNo=" + UrlEncode(m_strCode) + strPlaceholders);
        RequestPageData();
    } else {
        CString strUrl = m_strBaseUrl;
        // Only a code of exactly six characters is added; with another length the base address
        // opens as it is. No data is requested on this branch.
        if (m_strCode.GetLength() == 6)
            strUrl = m_strBaseUrl + QuerySeparator() + L"StockNo=" + UrlEncode(m_strCode);
        m_browser.Navigate(strUrl);
    }
}

void CWebBrowserPanel::SetStockKey(stockkey_t key)
{
    // Setting the same key again keeps the subscription and the records gathered so far.
    if (!IsSameStockKey(&m_key, key)) {
        // Another stock's records must not mix with this one's.
        CancelSubscription();
        m_dayBars.RemoveAll();
        m_fundFlow.RemoveAll();
        m_quote = report_t{};
    }
    m_key = key;
}

void CWebBrowserPanel::SetStockFromCode(const CString& strCode)
{
    const std::string code = plat::WideToGbk(static_cast<LPCWSTR>(strCode));
    // The key's code field holds 15 characters; MakeStockKey cuts a longer text to them.
    SetStockKey(MakeStockKey(MarketOfWebCode(code.c_str()), code.c_str()));
}

void CWebBrowserPanel::CancelSubscription()
{
    // Cancels the saved copy of the key, the one the subscription was begun with, so the result
    // does not depend on what m_key holds now.
    if (m_bSubscribed && m_pDataRequest)
        m_pDataRequest->Subscribe(&m_subscribed, 1, SUBSCRIBE_CANCEL);
    m_bSubscribed = false;
}

void CWebBrowserPanel::RequestPageData()
{
    if (!m_pDataRequest || m_key.m_szCode[0] == '\0')
        return;
    // A running subscription to the same stock is kept, and one to another stock ends first, so
    // the panel holds at most one. The day bars and fund flow below are asked for on every call.
    if (m_bNeedQuote && !(m_bSubscribed && IsSameStockKey(&m_subscribed, m_key))) {
        CancelSubscription();
        m_pDataRequest->Subscribe(&m_key, 1, SUBSCRIBE_BEGIN);
        m_subscribed = m_key;
        m_bSubscribed = true;
    }
    const int nToday = GetTodayDate();
    if (m_bNeedBars)
        m_pDataRequest->RequestKDataDay(&m_key, nToday, -100, 0);
    if (m_bNeedFundFlow)
        m_pDataRequest->RequestFundFlowDay(&m_key, nToday, -100, 0);
}

LRESULT CWebBrowserPanel::OnQuoteDataMsg(WPARAM /*wParam*/, LPARAM lParam)
{
    const auto* pPacket = reinterpret_cast<const quote_packet_t*>(lParam);
    if (!pPacket || pPacket->m_nCount <= 0 || !pPacket->m_pData)
        return 0;
    switch (pPacket->m_nType) {
    case PK_KDATA_DAY: {
        // The first record decides whether the kind counts as arrived, while each record is
        // checked before it is stored. A late packet for the previous stock therefore changes
        // nothing, and an empty one leaves the page waiting.
        const auto bars = GetPacketRecords<kdata_t>(pPacket);
        if (!bars.empty() && IsSameStock(bars[0].m_dwMarket, bars[0].m_szCode, m_key))
            m_bGotBars = true;
        for (const kdata_t& bar : bars)
            if (IsSameStock(bar.m_dwMarket, bar.m_szCode, m_key))
                m_dayBars.InsertKDataSort(bar);
        break;
    }
    case PK_REPORT: {
        const auto quotes = GetPacketRecords<report_t>(pPacket);
        if (!quotes.empty() && IsSameStock(quotes[0].m_dwMarket, quotes[0].m_szCode, m_key))
            m_bGotQuote = true;
        // When several records match, the last one stays as the quote.
        for (const report_t& quote : quotes)
            if (IsSameStock(quote.m_dwMarket, quote.m_szCode, m_key))
                m_quote = quote;
        break;
    }
    case PK_FF_DAY: {
        const auto records = GetPacketRecords<amount_day_data_t>(pPacket);
        if (!records.empty() && IsSameStock(records[0].m_dwMarket, records[0].m_szCode, m_key))
            m_bGotFundFlow = true;
        for (const amount_day_data_t& record : records)
            if (IsSameStock(record.m_dwMarket, record.m_szCode, m_key))
                m_fundFlow.InsertFFDataSort(record);
        break;
    }
    default: break;
    }
    // Later packets still update the stored records but do not reload the page the user is
    // reading.
    if (!m_bNavigated)
        NavigateWhenReady();
    return 0;
}

void CWebBrowserPanel::NavigateWhenReady()
{
    // With nothing needed the next test would pass at once, and a packet could replace a page that
    // was opened without values.
    if (!m_bNeedBars && !m_bNeedQuote && !m_bNeedFundFlow)
        return;
    // For "p" and "zlsd" together all three kinds must have arrived; for "kdj" alone the day bars
    // are enough.
    if ((m_bNeedBars && !m_bGotBars) || (m_bNeedQuote && !m_bGotQuote) || (m_bNeedFundFlow && !m_bGotFundFlow))
        return;
    m_browser.Navigate(BuildUrl());
    m_bNavigated = true;
}

CString CWebBrowserPanel::BuildUrl()
{
    // The code comes from m_key, not m_strCode, so the address is also right for an owner that
    // only called SetStockKey.
    CString strUrl = m_strBaseUrl + QuerySeparator() + L"StockNo=" + UrlEncode(CString(plat::GbkToWide(m_key.m_szCode)));
    // Empty names are skipped here as in the placeholders. FormatParam's text needs no encoding,
    // being a fixed prefix and a number.
    for (const CString& strName : m_listNames)
        if (!strName.IsEmpty())
            strUrl += L"&" + FormatParam(strName);
    return strUrl;
}

CString CWebBrowserPanel::FormatParam(CString strName)
{
    // Names match regardless of case and outer spaces: " KDJ " is answered as "kdj=".
    strName.Trim();
    strName.MakeLower();
    CString strText;
    const auto asInt = [&](const wchar_t* szPrefix, int n) { strText.Format(L"%s%d", szPrefix, n); };
    const auto asReal = [&](const wchar_t* szPrefix, double d) { strText = CString(szPrefix) + FormatFigure(L"%.2f", d); };
    if (strName == L"p") {
        double w = 0;
        int n = 0;
        // A change of 4.2 gives 1, -5 gives 2, and anything from -3 to 3, ends included, gives 3;
        // 0 means it could not be computed.
        if (CalcWeekChange(m_quote, &m_dayBars, &w))
            n = w > 3 ? 1 : (w < -3 ? 2 : 3);
        asInt(L"p=", n);
    } else if (strName == L"kdj") {
        double k = 0, d = 0, j = 0;
        if (CalcLatestKDJ(&m_dayBars, &k, &d, &j))
            asReal(L"kdj=", j);
        else
            asInt(L"kdj=", 0);
    } else if (strName == L"ks") {
        int nReason = 0;
        const int nSignal = SignalLatestKDJ(&m_dayBars, &nReason);
        // Only the renumbered reason goes to the page; the signal just decides whether renumbering
        // applies.
        asInt(L"ks=", PageReason(nSignal, nReason));
    } else if (strName == L"macd") {
        double dif = 0, dea = 0;
        // The bar is twice the gap between the lines: dif 0.50 and dea 0.30 give 0.40. A failed
        // calculation is sent as a real zero, not as the integer 0 used for "kdj".
        asReal(L"macd=", CalcLatestMACD(&m_dayBars, &dif, &dea) ? 2 * (dif - dea) : 0.0);
    } else if (strName == L"ms") {
        int nReason = 0;
        const int nSignal = SignalLatestMACD(&m_dayBars, &nReason);
        asInt(L"ms=", PageReason(nSignal, nReason));
    } else if (strName == L"ma") {
        int n = 0;
        // Resets the result on failure, so a value the call may have left behind is not sent.
        if (!GetMASignal(&m_dayBars, &n))
            n = 0;
        asInt(L"ma=", n);
    } else if (strName == L"gll") {
        double d = 0;
        if (CalcLatestBIAS6(&m_dayBars, &d))
            asReal(L"gll=", d);
        else
            asInt(L"gll=", 0);
    } else if (strName == L"wr" || strName == L"ws") {
        double d3 = 0, d4 = 0;
        const wchar_t* szPrefix = strName == L"wr" ? L"wr=" : L"ws=";
        // One calculation yields both figures: "wr" sends the first and "ws" the second.
        if (CalcLatestMIKE(&m_dayBars, &d3, &d4))
            asReal(szPrefix, strName == L"wr" ? d3 : d4);
        else
            asInt(szPrefix, 0);
    } else if (strName == L"zlsd") {
        int nState = 0;
        // The one value computed from the fund flow records instead of the day bars, hence its
        // separate need flag.
        if (!SignalLatestDDLD(&m_fundFlow, &nState))
            nState = 0;
        asInt(L"zlsd=", nState);
    }
    return strText;
}
