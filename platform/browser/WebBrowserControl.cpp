// The web-browser control's window: fetching on a worker thread, the page model, painting, keys
// and the window.external calls of a page.
#include "platform/base/debug.h"
#include "platform/base/textcodec.h"
#include "platform/base/worker.h"
#include "platform/browser/HtmlPage.h"
#include "platform/browser/dochost.h"
#include "platform/browser/occ.h"
#include "platform/browser/webbrowser.h"
#include "platform/ctl/Control.h"
#include "platform/ctl/PaintHelpers.h"
#include "platform/http/winhttp.h"
#include "platform/wnd/WindowServices.h"

#include <algorithm>
#include <memory>
#include <mutex>

namespace {

// Null until AfxEnableControlContainer is called. While it is null, a new browser window gets no
// site, so CallExternal answers E_ACCESSDENIED and keys are not offered to a host.
COccManager* g_pOccManager = nullptr;

} // namespace

// The caller owns the new site; WebBrowser::OnCreate puts it in a unique_ptr.
COleControlSite* COccManager::CreateSite(COleControlContainer* pCtrlCont) { return new COleControlSite(pCtrlCont); }

void AfxEnableControlContainer(COccManager* pOccManager) { g_pOccManager = pOccManager; }

COccManager* AfxGetOccManager() { return g_pOccManager; }

namespace plat::ctl {

// Sent by a fetch thread to its window when the page has arrived; wParam the navigation number.
constexpr UINT WM_BROWSER_PAGE = WM_USER + 0x7F00;
// In pixels, with the shadow line in its bottom row.
constexpr int kAddressBarHeight = 22;

namespace {

// One navigation, shared by the window and its worker through shared_ptr, so it lives until both
// let go. The address and number are set before the worker starts and not changed afterwards,
// which is why they are read without the lock.
struct Fetch {
    std::wstring strUrl;
    unsigned nSeq = 0;
    HttpCanceller canceller;
    std::mutex lock; // guards what the fetch thread leaves here
    html::Page page;
    std::wstring strFinalUrl; // the address of the answer
    // Set under the lock together with the page and final address, so whoever sees it true finds
    // both complete.
    bool bDone = false;
};

// The address of a request's answer, where its redirects led.
std::wstring AnswerUrl(HINTERNET hRequest)
{
    // The first query only asks for the size, which is in bytes. With a two-byte wchar_t, 42 bytes
    // give 42 / 2 + 1 = 22 zeroed elements, so the text always ends in a null.
    DWORD dwSize = 0;
    WinHttpQueryOption(hRequest, WINHTTP_OPTION_URL, nullptr, &dwSize);
    std::vector<wchar_t> url(dwSize / sizeof(wchar_t) + 1, L'\0');
    // An empty result makes OnPageArrived keep the address that was asked for.
    if (!WinHttpQueryOption(hRequest, WINHTTP_OPTION_URL, url.data(), &dwSize))
        return std::wstring();
    return url.data();
}

// Fetches an http or https page with the platform's client: true with the decoded text and the
// address of the answer. Cancelling through the canceller ends it at once.
bool FetchPage(const std::wstring& url, HttpCanceller& canceller, std::string* pUtf8, std::wstring* pFinalUrl)
{
    struct Closer {
        void operator()(void* h) const { WinHttpCloseHandle(h); }
    };
    using Handle = std::unique_ptr<void, Closer>;
    // Session, connection and request are declared in this order so that they close in reverse,
    // each child before its parent.
    Handle hSession(WinHttpOpen(L"Trellis browser", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, nullptr, nullptr, 0));
    // Ties the session to the canceller, so the window's thread can break off a call that blocks
    // here. It is declared after hSession and so goes first, while the handle is still open.
    const HttpCancelScope cancelScope(canceller, hSession.get());
    if (!cancelScope.Attached())
        return false;
    wchar_t szHost[260] = {};
    // The path is a part of the URL, so a buffer of the URL's length plus two holds it with its
    // terminator.
    std::vector<wchar_t> path(url.size() + 2);
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof parts;
    parts.lpszHostName = szHost;
    // Counts characters, not bytes, and matches szHost. A longer host name makes WinHttpCrackUrl
    // fail, and the navigation with it.
    parts.dwHostNameLength = 260;
    parts.lpszUrlPath = path.data();
    parts.dwUrlPathLength = static_cast<DWORD>(path.size());
    if (!WinHttpCrackUrl(url.c_str(), 0, 0, &parts))
        return false;
    Handle hConnect(WinHttpConnect(hSession.get(), szHost, parts.nPort, 0));
    if (!hConnect)
        return false;
    Handle hRequest(WinHttpOpenRequest(hConnect.get(), L"GET", path.data(), nullptr, nullptr, nullptr,
                                       parts.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0));
    if (!hRequest || !WinHttpSendRequest(hRequest.get(), nullptr, 0, nullptr, 0, 0, 0) ||
        !WinHttpReceiveResponse(hRequest.get(), nullptr))
        return false;
    DWORD dwStatus = 0;
    DWORD dwLen = sizeof dwStatus;
    WinHttpQueryHeaders(hRequest.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER, nullptr, &dwStatus,
                        &dwLen, nullptr);
    DWORD dwSize = 0;
    // Size first, then the text. The zeroed buffer leaves an empty header string if the second
    // query gives nothing, and ToUtf8 then has no charset from the headers.
    WinHttpQueryHeaders(hRequest.get(), WINHTTP_QUERY_RAW_HEADERS_CRLF, nullptr, nullptr, &dwSize, nullptr);
    std::vector<wchar_t> headers(dwSize / sizeof(wchar_t) + 1, L'\0');
    WinHttpQueryHeaders(hRequest.get(), WINHTTP_QUERY_RAW_HEADERS_CRLF, nullptr, headers.data(), &dwSize, nullptr);
    std::string bytes;
    for (;;) {
        DWORD dwAvailable = 0;
        if (!WinHttpQueryDataAvailable(hRequest.get(), &dwAvailable) || dwAvailable == 0)
            break;
        std::string chunk(dwAvailable, '\0');
        DWORD dwRead = 0;
        // A failed read, for instance after a cancel, drops the whole page instead of showing part
        // of it.
        if (!WinHttpReadData(hRequest.get(), chunk.data(), dwAvailable, &dwRead))
            return false;
        bytes.append(chunk, 0, dwRead);
    }
    // Only 2xx answers count as pages: a 404 ends as Failed and the server's error text is not
    // shown. dwStatus starts at 0, so a status that could not be read fails too.
    if (dwStatus < 200 || dwStatus > 299)
        return false;
    *pUtf8 = html::ToUtf8(bytes, headers.data());
    *pFinalUrl = AnswerUrl(hRequest.get());
    return true;
}

// Whether two addresses name the same page (an empty path being "/").
bool SameAddress(const std::wstring& a, const std::wstring& b)
{
    HttpUrl x, y;
    if (!ParseHttpUrl(a, &x) || !ParseHttpUrl(b, &y))
        return a == b;
    const auto path = [](const HttpUrl& u) { return u.strPath.empty() ? std::wstring(L"/") : u.strPath; };
    return x.nScheme == y.nScheme && x.strHost == y.strHost && x.nPort == y.nPort && path(x) == path(y) &&
           x.strQuery == y.strQuery;
}

// Windows in order of creation, entered by the constructor and taken out at WM_NCDESTROY.
std::vector<HWND> g_browsers; // UI thread only

// The state goes from Empty to Loading with the first Navigate, then to Complete or Failed when
// the page arrives, and back to Loading with the next one. Its members are used on the window's
// thread; workers touch only their Fetch.
class WebBrowser : public Control {
public:
    explicit WebBrowser(HWND hWnd) : Control(hWnd) { g_browsers.push_back(hWnd); }
    ~WebBrowser() override { CancelFetches(); }
    LRESULT Proc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;

    BOOL Navigate(const std::wstring& url);
    HRESULT CallExternal(const std::wstring& name, const std::vector<std::wstring>& args);

    std::wstring m_strLocation;
    html::Page m_page;
    BrowserState m_state = BrowserState::Empty;
    // Each address Navigate accepted, F5 reloads and failed loads included.
    std::vector<std::wstring> m_navigations;

private:
    void OnCreate();
    void OnPageArrived(unsigned nSeq);
    void Paint();
    // Cancels the fetches under way; their threads end on their own.
    void CancelFetches();
    // Null without a site, so callers test it before use.
    IDocHostUIHandler* Handler() const { return m_pSite ? m_pSite->GetDocHostUIHandler() : nullptr; }

    // Declared before the site, which is created with a raw pointer to it, so the site is
    // destroyed first.
    std::unique_ptr<COleControlContainer> m_pContainer;
    std::unique_ptr<COleControlSite> m_pSite;
    // Number of the latest navigation; the first gets 1. An arrival with another number is stale.
    unsigned m_nSeq = 0;
    std::vector<std::shared_ptr<Fetch>> m_fetches; // whose pages have not arrived
};

// Dropping the list does not free a Fetch that a thread still uses, since the thread holds its own
// reference. Its message may still come, but finds no entry here.
void WebBrowser::CancelFetches()
{
    for (const auto& pFetch : m_fetches)
        pFetch->canceller.Cancel();
    m_fetches.clear();
}

// Runs once, at WM_CREATE: a manager enabled later gives this window no site.
void WebBrowser::OnCreate()
{
    if (COccManager* pManager = AfxGetOccManager()) {
        m_pContainer = std::make_unique<COleControlContainer>(Parent());
        m_pSite.reset(pManager->CreateSite(m_pContainer.get()));
        if (m_pSite)
            m_pSite->m_hWnd = m_hWnd;
    }
}

// TRUE means the address was accepted, not that the page loaded; even a worker that fails to start
// returns TRUE. The outcome shows in m_state.
BOOL WebBrowser::Navigate(const std::wstring& url)
{
    if (url.empty())
        return FALSE;
    m_navigations.push_back(url);
    // On F5 url is m_strLocation itself, so clearing the member before this line would lose the
    // address.
    m_strLocation = url;
    // Title, text and declared calls of the old page are gone from here on, not only when the new
    // page arrives.
    m_page = html::Page();
    m_state = BrowserState::Loading;
    Invalidate(true);
    // A page still loading is abandoned.
    CancelFetches();
    auto pFetch = std::make_shared<Fetch>();
    pFetch->strUrl = url;
    pFetch->nSeq = ++m_nSeq;
    m_fetches.push_back(pFetch);
    // The worker gets the handle and the Fetch but not this, because the control may be destroyed
    // before the thread ends.
    const HWND hWnd = m_hWnd;
    const bool bStarted = StartWorker([pFetch, hWnd] {
        std::string utf8;
        std::wstring finalUrl;
        html::Page page;
        if (FetchPage(pFetch->strUrl, pFetch->canceller, &utf8, &finalUrl))
            page = html::ParsePage(utf8);
        else
            page.bFailed = true;
        {
            // Downloading and parsing are done by now, so the window's thread waits at most for
            // these moves.
            std::lock_guard lock(pFetch->lock);
            pFetch->page = std::move(page);
            pFetch->strFinalUrl = std::move(finalUrl);
            pFetch->bDone = true;
        }
        // A window destroyed meanwhile resolves to nothing, and the post is dropped.
        ::PostMessage(hWnd, WM_BROWSER_PAGE, pFetch->nSeq, 0);
    });
    // Without a worker no message will arrive, so the failure has to be set here or the window
    // would stay at Loading.
    if (!bStarted) {
        m_fetches.clear();
        m_state = BrowserState::Failed;
    }
    return TRUE;
}

void WebBrowser::OnPageArrived(unsigned nSeq)
{
    if (nSeq != m_nSeq)
        return; // a later navigation is under way
    const auto it = std::find_if(m_fetches.begin(), m_fetches.end(),
                                 [nSeq](const std::shared_ptr<Fetch>& p) { return p->nSeq == nSeq; });
    // The fetch was cancelled, or its page was already taken.
    if (it == m_fetches.end())
        return;
    // Own reference, so that the Fetch and its mutex outlive the erase below.
    const std::shared_ptr<Fetch> pFetch = *it;
    {
        std::lock_guard lock(pFetch->lock);
        if (!pFetch->bDone)
            return;
        m_page = std::move(pFetch->page);
        // The address shown is where the page came from, after its redirects: it decides what
        // the page may reach.
        if (!pFetch->strFinalUrl.empty() && !SameAddress(pFetch->strFinalUrl, m_strLocation))
            m_strLocation = pFetch->strFinalUrl;
    }
    m_fetches.erase(it);
    m_state = m_page.bFailed ? BrowserState::Failed : BrowserState::Complete;
    Invalidate(true);
}

// Only calls the loaded page declares can be made. An undeclared name gives DISP_E_UNKNOWNNAME, a
// host without an external object E_ACCESSDENIED; otherwise the result is the host's own.
HRESULT WebBrowser::CallExternal(const std::wstring& name, const std::vector<std::wstring>& args)
{
    if (m_state != BrowserState::Complete)
        return DISP_E_UNKNOWNNAME;
    // If a name is declared more than once, the first declaration supplies the default arguments
    // and their types.
    const auto it = std::find_if(m_page.calls.begin(), m_page.calls.end(),
                                 [&](const ExternalCall& c) { return c.strName == name; });
    if (it == m_page.calls.end())
        return DISP_E_UNKNOWNNAME;
    IDocHostUIHandler* pHandler = Handler();
    IDispatch* pExternal = nullptr;
    if (!pHandler || pHandler->GetExternal(&pExternal) != S_OK || !pExternal)
        return E_ACCESSDENIED;
    std::wstring strName = name;
    LPOLESTR pName = strName.data();
    DISPID id = DISPID_UNKNOWN;
    HRESULT hr = pExternal->GetIDsOfNames(IID_NULL, &pName, 1, 0, &id);
    if (hr == S_OK) {
        // Empty args stand for the arguments declared in the page, so a declared call cannot be
        // made with none by passing an empty list.
        std::vector<std::wstring> given = args.empty() ? it->args : args;
        // Arguments go last first, as a script engine passes them.
        std::vector<VARIANT> values(given.size());
        for (std::size_t i = 0; i < given.size(); ++i) {
            // For the arguments 'a', 5 the string goes to values[1] and the number to values[0].
            VARIANT& v = values[given.size() - 1 - i];
            VariantInit(&v);
            // The declaration decides the type: where the page declares 'x', a given 12 is passed
            // as the string "12"; where it declares 3, a given "7" becomes the number 7. Arguments
            // beyond the declared ones go by their own quotes.
            const std::wstring& declared = i < it->args.size() ? it->args[i] : given[i];
            std::wstring text = html::Unquote(given[i]);
            if (html::IsQuoted(declared)) {
                v.vt = VT_BSTR;
                v.bstrVal = SysAllocString(text.c_str());
            } else {
                v.vt = VT_I4;
                // Text that does not start with a number becomes 0.
                v.lVal = static_cast<LONG>(std::wcstol(text.c_str(), nullptr, 10));
            }
        }
        DISPPARAMS params{values.data(), nullptr, static_cast<UINT>(values.size()), 0};
        VARIANT result;
        VariantInit(&result);
        UINT nArgErr = 0;
        hr = pExternal->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, &result, nullptr, &nArgErr);
        // The result is not used, but may own a string or an object. The argument strings stay the
        // caller's after Invoke and are freed here as well.
        VariantClear(&result);
        for (VARIANT& v : values)
            VariantClear(&v);
    }
    // Gives back the reference GetExternal handed out; each path after that success must reach
    // this line.
    pExternal->Release();
    return hr;
}

void WebBrowser::Paint()
{
    PAINTSTRUCT ps;
    const HDC hdc = ::BeginPaint(m_hWnd, &ps);
    DcState state(hdc);
    const RECT rc = ClientRect();
    // The whole client area is filled because WM_ERASEBKGND paints nothing.
    Fill(hdc, rc, RGB(255, 255, 255));
    // In a window 300 high the bar covers rows 0 to 21, with the shadow line in row 21, and the
    // page starts at 28. A window lower than the bar cuts it off.
    RECT bar{rc.left, rc.top, rc.right, std::min(rc.bottom, rc.top + kAddressBarHeight)};
    Fill(hdc, bar, GetSysColor(COLOR_BTNFACE));
    HLine(hdc, bar.left, bar.right, bar.bottom - 1, GetSysColor(COLOR_3DSHADOW));
    ::SelectObject(hdc, Font());
    ::SetBkMode(hdc, TRANSPARENT);
    RECT rcAddress{bar.left + 4, bar.top, bar.right - 4, bar.bottom - 1};
    DrawLabel(hdc, m_strLocation, rcAddress, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX,
              RGB(0, 0, 0));
    RECT rcPage{rc.left + 8, bar.bottom + 6, rc.right - 8, rc.bottom};
    std::wstring text;
    COLORREF color = RGB(0, 0, 0);
    switch (m_state) {
    case BrowserState::Empty: break;
    case BrowserState::Loading:
        text = L"正在打开网页…";
        color = RGB(96, 96, 96);
        break;
    case BrowserState::Failed:
        text = L"无法显示此网页";
        color = RGB(160, 0, 0);
        break;
    case BrowserState::Complete:
        // With a line height of 16 the title takes 28 to 44, the rule lies at 46 and the text
        // starts at 52. Without a title the text starts at 28.
        if (!m_page.strTitle.empty()) {
            const int nLine = LineHeight(Font());
            RECT rcTitle{rcPage.left, rcPage.top, rcPage.right, rcPage.top + nLine};
            DrawLabel(hdc, m_page.strTitle, rcTitle, DT_LEFT | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX,
                      RGB(0, 0, 128));
            HLine(hdc, rcPage.left, rcPage.right, rcTitle.bottom + 2, RGB(0, 0, 128));
            rcPage.top = rcTitle.bottom + 8;
        }
        text = m_page.strText;
        break;
    }
    DrawLabel(hdc, text, rcPage, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX, color);
    ::EndPaint(m_hWnd, &ps);
}

LRESULT WebBrowser::Proc(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    switch (nMsg) {
    case WM_CREATE:
        OnCreate();
        return 0;
    // Cancels the fetches and releases the site while the window is going, then breaks so that the
    // base class still gets the message.
    case WM_NCDESTROY:
        g_browsers.erase(std::remove(g_browsers.begin(), g_browsers.end(), m_hWnd), g_browsers.end());
        CancelFetches();
        m_pSite.reset();
        break;
    case WM_BROWSER_PAGE:
        OnPageArrived(static_cast<unsigned>(wParam));
        return 0;
    case WM_PAINT:
        Paint();
        return 0;
    // Claims the background as erased, which avoids flicker, since Paint fills it.
    case WM_ERASEBKGND:
        return TRUE;
    // Keeps a dialog from taking Tab, Enter and the arrow keys for itself.
    case WM_GETDLGCODE:
        return DLGC_WANTALLKEYS;
    case WM_LBUTTONDOWN:
        ::SetFocus(m_hWnd);
        return 0;
    case WM_KEYDOWN: {
        // The host may take a key before the page sees it.
        if (IDocHostUIHandler* pHandler = Handler()) {
            MSG msg{m_hWnd, nMsg, wParam, lParam, 0, {0, 0}};
            // S_OK means the host used the key, and then even F5 does not reload.
            if (pHandler->TranslateAccelerator(&msg, nullptr, 0) == S_OK)
                return 0;
        }
        // Reloads the address shown, which after a redirect is the one the page came from.
        if (wParam == VK_F5 && !m_strLocation.empty())
            Navigate(m_strLocation);
        return 0;
    }
    default: break;
    }
    return Control::Proc(nMsg, wParam, lParam);
}

// The callers below test for null and hold the returned shared_ptr for the length of their call.
std::shared_ptr<WebBrowser> Find(HWND hWnd) { return ControlOf<WebBrowser>(hWnd); }

} // namespace

LRESULT WebBrowserClassProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    return ControlProc<WebBrowser>(hWnd, nMsg, wParam, lParam);
}

} // namespace plat::ctl

namespace plat {

BOOL BrowserNavigate(HWND hWnd, const std::wstring& url)
{
    const auto p = ctl::Find(hWnd);
    return p ? p->Navigate(url) : FALSE;
}

std::wstring BrowserLocation(HWND hWnd)
{
    const auto p = ctl::Find(hWnd);
    return p ? p->m_strLocation : std::wstring();
}

std::wstring BrowserTitle(HWND hWnd)
{
    const auto p = ctl::Find(hWnd);
    return p ? p->m_page.strTitle : std::wstring();
}

std::wstring BrowserText(HWND hWnd)
{
    const auto p = ctl::Find(hWnd);
    return p ? p->m_page.strText : std::wstring();
}

// Empty also stands for a window that has no browser control.
BrowserState BrowserGetState(HWND hWnd)
{
    const auto p = ctl::Find(hWnd);
    return p ? p->m_state : BrowserState::Empty;
}

std::vector<std::wstring> BrowserNavigations(HWND hWnd)
{
    const auto p = ctl::Find(hWnd);
    return p ? p->m_navigations : std::vector<std::wstring>();
}

std::vector<ExternalCall> BrowserExternalCalls(HWND hWnd)
{
    const auto p = ctl::Find(hWnd);
    // The same condition as in CallExternal, so calls are listed only while they can be made.
    return p && p->m_state == BrowserState::Complete ? p->m_page.calls : std::vector<ExternalCall>();
}

// E_INVALIDARG without a control here; the other results come from CallExternal.
HRESULT BrowserCallExternal(HWND hWnd, const std::wstring& name, const std::vector<std::wstring>& args)
{
    const auto p = ctl::Find(hWnd);
    return p ? p->CallExternal(name, args) : E_INVALIDARG;
}

// Returns a copy, so a caller may close windows while walking the list.
std::vector<HWND> BrowserWindows() { return ctl::g_browsers; }

} // namespace plat
