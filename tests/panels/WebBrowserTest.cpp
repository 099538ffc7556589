// The browser host and the web-browser panel over the host's information server: the addresses
// built for a stock, the final page once the data arrived, window.external only for the pages
// of configured sites, and the keys the host keeps from a page.
#include "core/HostInterfaces.h"
#include "core/QuoteRecords.h"
#include "core/ViewRecords.h"
#include "host/bus/HostViewRequest.h"
#include "panels/CustomControlSite.h"
#include "panels/IEControlDlg.h"
#include "panels/WebBrowserPanel.h"
#include "platform/wnd/KeyState.h"
#include "tests/panels/WebTestSupport.h"
#include "tests/support/SpyPanels.h"
#include "tests/support/TestWebServer.h"

#include <chrono>
#include <cstring>
#include <vector>

namespace {

// Tests use either the panel, made by MakePanel, or the bare browser dialog m_dlg, both as
// children of the host's parent window. Pages come from the fixture's server, and data requests
// are recorded rather than sent, so a test sees both the addresses opened and the data asked for.
class WebBrowserTest : public websupport::WebFixture {
protected:
    // The windows go before the base class takes down what they use. A test that destroys the
    // panel itself must also set m_pPanel to null, or the check here would read an object that may
    // be gone.
    void TearDown() override
    {
        if (m_pPanel && ::IsWindow(m_pPanel->GetSafeHwnd()))
            m_pPanel->DestroyWindow();
        m_pPanel = nullptr;
        if (::IsWindow(m_dlg.GetSafeHwnd()))
            m_dlg.DestroyWindow();
        websupport::WebFixture::TearDown();
    }

    CWebBrowserPanel* MakePanel()
    {
        m_pPanel = static_cast<CWebBrowserPanel*>(RUNTIME_CLASS(CWebBrowserPanel)->CreateObject());
        // Set before Create, so the panel has its data source from the first message on.
        m_pPanel->m_pDataRequest = &m_request;
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(m_pPanel->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 640, 400), &m_host.Parent(), 4001));
        m_pPanel->SetViewId(0);
        return m_pPanel;
    }
    // A view command carrying the host's web request, as the panel manager hands it over.
    void Command(const wchar_t* szCode, const std::wstring& url, std::vector<CString> names)
    {
        // The request is counted. The command only carries the pointer, and Release gives up this
        // function's reference once OnViewCommand is back, so nothing here may touch the request
        // afterwards.
        CHostViewRequest* pRequest = CHostViewRequest::CreateWeb(3110, szCode, url.c_str(), std::move(names));
        viewcmd_t cmd{};
        cmd.nViewId = 3110;
        SetViewCmdRequest(&cmd, pRequest);
        m_pPanel->OnViewCommand(&cmd);
        pRequest->Release();
    }
    // The addresses opened so far, oldest first. The list grows over a test, so the tests compare
    // its size or look at its last entry.
    std::vector<std::wstring> Navigations() const { return plat::BrowserNavigations(m_pPanel->Browser().GetBrowserHwnd()); }

    CWebBrowserPanel* m_pPanel = nullptr;
    CIEControlDlg m_dlg;
};

TEST_F(WebBrowserTest, AddressesOfShanghaiAndShenzhenStocks)
{
    MakePanel();
    const std::wstring base = Url("/web/TenCurrentShareHolder");
    struct Case {
        const wchar_t* code;
        std::wstring base;
        std::wstring expected;
    } cases[] = {
        {L"600000", base, base + L"?StockNo=600000"},
        {L" 000002 ", base, base + L"?StockNo=000002"},        // trimmed
        {L"000002", base + L"?from=f10", base + L"?from=f10&StockNo=000002"},
        {L"60000", base, base},                                 // not six characters: as it is
        {L"60&x=1", base, base + L"?StockNo=60%26x%3D1"},      // six characters, encoded
    };
    for (const Case& c : cases) {
        // With no value names there is no data to wait for, so the address is opened within the
        // call. The one panel serves all cases, each adding its own navigation.
        Command(c.code, c.base, {});
        // back() on an empty list is undefined, so the test has to stop here if nothing was
        // opened.
        ASSERT_FALSE(Navigations().empty());
        EXPECT_EQ(Navigations().back(), c.expected) << c.code;
    }
    const std::size_t nBefore = Navigations().size();
    Command(L"600000", L"", {});
    EXPECT_EQ(Navigations().size(), nBefore) << "an empty base address navigates nowhere";

    // The page itself arrives from the server and shows its title and text.
    Command(L"600000", base, {});
    const HWND hBrowser = m_pPanel->Browser().GetBrowserHwnd();
    ASSERT_TRUE(WaitForPage(hBrowser));
    EXPECT_EQ(plat::BrowserTitle(hBrowser), L"十大流通股东 600000");
    EXPECT_NE(plat::BrowserText(hBrowser).find(L"第一名 国有法人"), std::wstring::npos);
}

// 002000 and 002001, like 399999 and 400000, stand on either side of a range's end. What lies
// outside the Shenzhen ranges goes to Shanghai, and so do empty text and text that is no number.
TEST_F(WebBrowserTest, MarketOfACodeFollowsShenzhensRanges)
{
    const struct {
        const char* code;
        DWORD market;
    } cases[] = {
        {"399001", MARKET_SZSE}, {"000001", MARKET_SZSE}, {"600000", MARKET_SHSE}, {"002001", MARKET_SHSE},
        {"002000", MARKET_SZSE}, {"300750", MARKET_SZSE}, {"399999", MARKET_SZSE}, {"400000", MARKET_SHSE},
        {"", MARKET_SHSE},       {"abc", MARKET_SHSE},    {"160500", MARKET_SZSE}, {"164000", MARKET_SHSE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MarketOfWebCode(c.code), c.market) << c.code;
}

TEST_F(WebBrowserTest, ValuesAreFilledInOnceTheDayBarsArrive)
{
    MakePanel();
    const std::wstring base = Url("/web/BaseAnalyse");
    Command(L"000002", base, {L"kdj", L"ma", L"bogus"});
    // The first address opens at once with the names present and their values empty; the second,
    // with the values, follows when the bars are there.
    ASSERT_EQ(Navigations().size(), 1u);
    EXPECT_EQ(Navigations()[0], base + L"?StockNo=000002&kdj=&ma=&bogus=");
    // Only the day bars are asked for, of the Shenzhen stock; no quote subscription.
    const auto history = m_request.HistoryRequests();
    // Two names need the same bars, yet they are asked for once.
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].strKind, "kday");
    EXPECT_EQ(history[0].key.m_dwMarket, MARKET_SZSE);
    EXPECT_STREQ(history[0].key.m_szCode, "000002");
    EXPECT_EQ(history[0].nCount, -100);
    EXPECT_TRUE(m_request.Subscriptions().empty());

    // Another stock's bars change nothing; steadily rising bars of this one open the page.
    std::vector<kdata_t> bars(30);
    // Each close is 1 above the one before, from 10.5 to 39.5. The averages of the last 5, 10 and
    // 20 closes are then 37.5, 35 and 30, in falling order, which is the pattern that gives ma the
    // value 1.
    for (int i = 0; i < 30; ++i) {
        kdata_t& b = bars[static_cast<std::size_t>(i)];
        b = kdata_t{};
        b.m_dwMarket = MARKET_SZSE;
        std::strcpy(b.m_szCode, "000001");
        // Thirty bars fill a month of thirty days exactly, so plain addition gives valid days.
        b.m_date = static_cast<DWORD>(20261101 + i);
        b.m_fOpen = b.m_fLow = 10.0f + static_cast<float>(i);
        b.m_fHigh = b.m_fClose = 10.5f + static_cast<float>(i);
    }
    quote_packet_t packet{};
    packet.m_nType = PK_KDATA_DAY;
    packet.m_nCount = 30;
    // The packet points into bars and holds no copy. The loop further down can therefore change
    // the codes and deliver the same packet again.
    packet.m_pData = bars.data();
    packet.m_nDataLen = bars.size() * sizeof(kdata_t);
    m_request.Deliver(&packet);
    // The bars carry the code of another stock than the one commanded, so they must be left aside
    // and the panel must go on waiting.
    EXPECT_EQ(Navigations().size(), 1u);
    for (kdata_t& b : bars)
        std::strcpy(b.m_szCode, "000002");
    m_request.Deliver(&packet);
    ASSERT_EQ(Navigations().size(), 2u);
    const std::wstring final = Navigations()[1];
    // rfind with position 0 tests for a prefix. The value of kdj is left open; only its place
    // right after the stock is fixed.
    EXPECT_EQ(final.rfind(base + L"?StockNo=000002&kdj=", 0), 0u) << final;
    EXPECT_NE(final.find(L"&ma=1&"), std::wstring::npos) << final; // MA5 > MA10 > MA20
    EXPECT_EQ(final.substr(final.size() - 1), L"&") << "an unknown name adds a bare &";
    // The page opens once.
    m_request.Deliver(&packet);
    EXPECT_EQ(Navigations().size(), 2u);
}

// The value p needs live quotes, unlike kdj and ma. A new stock must first cancel the old stock's
// subscription, and the end of the panel cancels the last one; a missed cancel would leave the
// market sending quotes that nobody shows.
TEST_F(WebBrowserTest, AQuoteSubscriptionEndsWithTheStockAndThePanel)
{
    MakePanel();
    Command(L"600000", Url("/web/BaseAnalyse"), {L"p"});
    Command(L"000002", Url("/web/BaseAnalyse"), {L"p"});
    m_pPanel->DestroyWindow();
    // Keeps TearDown from using the panel that was just destroyed.
    m_pPanel = nullptr;
    std::vector<std::pair<std::string, int>> calls;
    for (const auto& s : m_request.Subscriptions())
        calls.emplace_back(s.keys.empty() ? "" : s.keys[0].m_szCode, s.nMode);
    // The order counts as well: each cancel comes before the next stock begins.
    const std::vector<std::pair<std::string, int>> expected = {
        {"600000", SUBSCRIBE_BEGIN}, {"600000", SUBSCRIBE_CANCEL}, {"000002", SUBSCRIBE_BEGIN}, {"000002", SUBSCRIBE_CANCEL}};
    EXPECT_EQ(calls, expected);
    // The panel must also have taken back its callback, or a later packet would be delivered to an
    // object that is gone.
    EXPECT_TRUE(m_request.CallBacks().empty());
}

TEST_F(WebBrowserTest, OnlyPagesOfListedSitesGetWindowExternal)
{
    ASSERT_TRUE(m_dlg.Create(CIEControlDlg::IDD, &m_host.Parent()));
    const HWND hBrowser = m_dlg.GetBrowserHwnd();
    ASSERT_NE(hBrowser, nullptr);

    m_dlg.Navigate(Url("/web/BillBoardList?StockNo=600000").c_str());
    ASSERT_TRUE(WaitForPage(hBrowser));
    ASSERT_EQ(plat::BrowserExternalCalls(hBrowser).size(), 2u);
    // Called without arguments the page's own call is used, for the stock in its address; the next
    // line passes its own code instead. The two entries checked at the end show the difference.
    EXPECT_EQ(plat::BrowserCallExternal(hBrowser, L"AddSelfSelectStk"), S_OK);
    EXPECT_EQ(plat::BrowserCallExternal(hBrowser, L"AddSelfSelectStk", {L"000002", L"1"}), S_OK);
    EXPECT_EQ(plat::BrowserCallExternal(hBrowser, L"DelSelfSelectStk"), DISP_E_UNKNOWNNAME) << "not declared";

    // The same page under a host name the list does not hold gets no object.
    m_dlg.Navigate(OtherHostUrl("/web/BillBoardList?StockNo=600001").c_str());
    ASSERT_TRUE(WaitForPage(hBrowser));
    ASSERT_EQ(plat::BrowserGetState(hBrowser), plat::BrowserState::Complete);
    // The call is declared by the page, so the answer is access denied and not unknown name: the
    // refusal comes from the site.
    EXPECT_EQ(plat::BrowserCallExternal(hBrowser, L"AddSelfSelectStk"), E_ACCESSDENIED);

    const auto added = m_request.SelfSelected();
    // The refused call for 600001 has left no entry.
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(added[0].strCode, "600000");
    EXPECT_EQ(added[0].dwMarket, MARKET_SHSE);
    EXPECT_EQ(added[1].strCode, "000002");
    // The page gives only a code; the market is worked out from it, Shenzhen for 000002.
    EXPECT_EQ(added[1].dwMarket, MARKET_SZSE);
    EXPECT_EQ(plat::BrowserNavigations(hBrowser).size(), 2u);
}

// The right to window.external has to follow the page finally shown, not the address asked for.
// Each case starts at one address, ends at another or fails, and states whether the page's call
// may add its stock.
TEST_F(WebBrowserTest, WindowExternalGoesByThePageShown)
{
    // A second listed site, whose pages lead elsewhere, and an https site.
    testsupport::CTestWebServer jump;
    testsupport::CTestWebServer tls(true);
    // The servers must run before their addresses are used, because the redirects and the site
    // list below contain their ports.
    ASSERT_TRUE(jump.Start());
    ASSERT_TRUE(tls.Start());
    // Without this the https server would be refused at the connection, and the case meant to test
    // its redirect would fail for another reason.
    plat::SetHttpTrustedCertificates(tls.CertificatePem());
    const std::string listedPage = m_server.BaseUrl() + "/web/BillBoardList?StockNo=";
    // The same server and port as listedPage under another host name. Only the host differs, so a
    // refusal can have no other cause.
    const std::string otherPage = "http://localhost:" + std::to_string(m_server.Port()) + "/web/BillBoardList?StockNo=";
    jump.Redirect("/away", otherPage + "600001");
    jump.Answer("/framed", testsupport::WebReply("<html><body><p>framed</p><iframe src=\"" + otherPage +
                                                            "600003\"></iframe></body></html>"));
    tls.Redirect("/down", listedPage + "600004");
    const std::string jumpOther = "http://localhost:" + std::to_string(jump.Port());
    jump.Redirect("/back", listedPage + "000002");
    // Which host this names depends on how the backslash is read: as the start of a path it leaves
    // the listed host, as part of the user name it leaves the one after the '@'.
    const std::string backslashed = "http://127.0.0.1:" + std::to_string(m_server.Port()) + "\\@localhost:" +
                                    std::to_string(m_server.Port()) + "/web/BillBoardList?StockNo=";
    jump.Redirect("/sly", backslashed + "600005");
    // Replaces the site list before the dialog is made, so that all three servers count as listed
    // while the other host name does not.
    m_dir.Write("StockWebAddr.xml", "<webaddr><item name=\"BillBoardList\" url=\"" + m_server.BaseUrl() + "/web/BillBoardList\"/>"
                                    "<item name=\"BlockTradeList\" url=\"" + jump.BaseUrl() + "/web/BlockTradeList\"/>"
                                    "<item name=\"BaseAnalyse\" url=\"" + tls.BaseUrl() + "/web/BaseAnalyse\"/></webaddr>");

    ASSERT_TRUE(m_dlg.Create(CIEControlDlg::IDD, &m_host.Parent()));
    const HWND hBrowser = m_dlg.GetBrowserHwnd();
    const struct {
        std::string url;
        // For the failed cases no page is there to declare a call, so they expect unknown name
        // rather than access denied.
        plat::BrowserState state;
        std::string location; // shown once the page is there
        HRESULT hr;           // of the page's AddSelfSelectStk
    } cases[] = {
        // From a listed site to a page of another host: that page gets no object.
        {jump.BaseUrl() + "/away", plat::BrowserState::Complete, otherPage + "600001", E_ACCESSDENIED},
        // The other way round, the page shown is of a listed site.
        {jumpOther + "/back", plat::BrowserState::Complete, listedPage + "000002", S_OK},
        // Read as the listed host before the backslash, fetched from the host after the '@'.
        {backslashed + "600002", plat::BrowserState::Failed, backslashed + "600002", DISP_E_UNKNOWNNAME},
        // Led there by a listed site: the page comes, and gets no object.
        {jump.BaseUrl() + "/sly", plat::BrowserState::Complete, backslashed + "600005", E_ACCESSDENIED},
        // From https to plain http the browser does not go.
        {tls.BaseUrl() + "/down", plat::BrowserState::Failed, tls.BaseUrl() + "/down", DISP_E_UNKNOWNNAME},
    };
    // One browser runs through the cases in turn. The page allowed in the second case must not
    // pass its right on to the ones after it.
    for (const auto& c : cases) {
        m_dlg.Navigate(plat::Utf8ToWide(c.url).c_str());
        ASSERT_TRUE(WaitForPage(hBrowser)) << c.url;
        EXPECT_EQ(plat::BrowserGetState(hBrowser), c.state) << c.url;
        // After a redirect this is the address arrived at; when the redirect is not followed it
        // remains the one asked for.
        EXPECT_EQ(plat::BrowserLocation(hBrowser), plat::Utf8ToWide(c.location)) << c.url;
        EXPECT_EQ(plat::BrowserCallExternal(hBrowser, L"AddSelfSelectStk"), c.hr) << c.url;
    }
    // A frame's page is not loaded, so none of its calls is offered.
    m_dlg.Navigate(plat::Utf8ToWide(jump.BaseUrl() + "/framed").c_str());
    ASSERT_TRUE(WaitForPage(hBrowser));
    EXPECT_NE(plat::BrowserText(hBrowser).find(L"framed"), std::wstring::npos);
    // The frame's page would have declared calls of its own; an empty list shows they were not
    // taken over into the outer page.
    EXPECT_TRUE(plat::BrowserExternalCalls(hBrowser).empty());

    const auto added = m_request.SelfSelected();
    // Of all the cases exactly one was allowed, and only its stock was added.
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].strCode, "000002");
}

TEST_F(WebBrowserTest, ClosingDuringAHangingRequestReturnsAtOnce)
{
    // The receive time-out of 3000 is the measure for the waits below. They allow half of it,
    // 1500, so a transfer that merely ran into the time-out cannot pass for one that was ended.
    const plat::HttpTimeouts timeouts{.nResolve = 1000, .nConnect = 1000, .nSend = 1000, .nReceive = 3000};
    plat::SetDefaultHttpTimeouts(timeouts);
    testsupport::CTestWebServer web;
    // The server holds this answer back, and HeldCount and ClientsGone tell from its side when a
    // request is waiting and when the browser has let go.
    web.Trickle("/slow");
    ASSERT_TRUE(web.Start());
    ASSERT_TRUE(m_dlg.Create(CIEControlDlg::IDD, &m_host.Parent()));
    const std::wstring slow = plat::Utf8ToWide(web.BaseUrl() + "/slow");
    // Another page in its place ends the transfer, long before the answer's time-out.
    m_dlg.Navigate(slow.c_str());
    // The request must have reached the server first; otherwise the next navigation would replace
    // one that had not begun.
    ASSERT_TRUE(testsupport::PumpUntil([&web] { return web.HeldCount() == 1; }));
    m_dlg.Navigate(Url("/news/station").c_str());
    EXPECT_TRUE(testsupport::PumpUntil([&web] { return web.ClientsGone() == 1; }, timeouts.nReceive / 2));
    ASSERT_TRUE(WaitForPage(m_dlg.GetBrowserHwnd()));
    EXPECT_EQ(plat::BrowserGetState(m_dlg.GetBrowserHwnd()), plat::BrowserState::Complete);

    m_dlg.Navigate(slow.c_str());
    ASSERT_TRUE(testsupport::PumpUntil([&web] { return web.HeldCount() == 1; }));
    // The clock runs around DestroyWindow alone. With a limit of 200 against a time-out of 3000, a
    // close that waited for the transfer would show clearly.
    const auto start = std::chrono::steady_clock::now();
    m_dlg.DestroyWindow();
    const auto nMs = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(nMs, 200);
    // The transfer ended with the window.
    EXPECT_TRUE(testsupport::PumpUntil([&web] { return web.ClientsGone() == 2; }, timeouts.nReceive / 2));
}

TEST_F(WebBrowserTest, APageOpensTheKLinePageOfItsStock)
{
    // Has to stand before the page's call, so that the panel opened by it is a spy that only
    // records its commands.
    testsupport::ScopedSpyPanels spies({"CIndividualSharePanel"});
    ASSERT_TRUE(m_dlg.Create(CIEControlDlg::IDD, &m_host.Parent()));
    const HWND hBrowser = m_dlg.GetBrowserHwnd();
    m_dlg.Navigate(Url("/news/stock?StockNo=000002&Id=1").c_str());
    ASSERT_TRUE(WaitForPage(hBrowser));
    // No arguments are given, so the stock comes from the page's address, StockNo=000002.
    EXPECT_EQ(plat::BrowserCallExternal(hBrowser, L"ShowStkKLine"), S_OK);
    std::vector<viewcmd_t> commands;
    // The spies may have received other commands as well; only those for view 3032 are kept, and
    // exactly one is expected.
    for (CPanel* p : GetExistingMainDlg()->m_PanelMag.GetPanels())
        if (auto* pSpy = dynamic_cast<testsupport::CSpyPanel*>(p))
            for (const viewcmd_t& cmd : pSpy->m_vecCommands)
                if (cmd.nViewId == 3032)
                    commands.push_back(cmd);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].nKind, 1);
    EXPECT_EQ(commands[0].dwMarket, MARKET_SZSE);
    EXPECT_STREQ(commands[0].szCode, "000002");
}

TEST_F(WebBrowserTest, TheHostKeepsReloadAndWindowKeysFromThePage)
{
    ASSERT_TRUE(m_dlg.Create(CIEControlDlg::IDD, &m_host.Parent()));
    const HWND hBrowser = m_dlg.GetBrowserHwnd();
    m_dlg.Navigate(Url("/news/station").c_str());
    ASSERT_TRUE(WaitForPage(hBrowser));
    EXPECT_EQ(m_dlg.SendMessage(WM_USER), CIEControlDlg::kIdentification);

    // The host decides by the keys that are held down, so the state is cleared first and F5 is
    // then set as held before its message is sent. The message alone would not be recognised.
    plat::detail::ResetKeyState();
    plat::detail::SetKeyDown(VK_F5, true);
    ::SendMessage(hBrowser, WM_KEYDOWN, VK_F5, 0);
    plat::detail::SetKeyDown(VK_F5, false);
    // The one navigation is the page opened above; a reload would have added a second.
    EXPECT_EQ(plat::BrowserNavigations(hBrowser).size(), 1u) << "F5 reloads nothing";

    // Esc does not close the page's dialog.
    MSG msg{hBrowser, WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
    // TRUE means the message is used up here, before the dialog's usual handling could turn Esc
    // into a cancel.
    EXPECT_TRUE(m_dlg.PreTranslateMessage(&msg));
    EXPECT_TRUE(::IsWindow(m_dlg.GetSafeHwnd()));

    // A browser outside the library's containers has no host handler: F5 reloads there.
    plat::detail::SetKeyDown(VK_F5, true);
    AfxEnableControlContainer(nullptr);
    CWnd plain;
    ASSERT_TRUE(plain.Create(WC_WEBBROWSER, nullptr, WS_CHILD, CRect(0, 0, 100, 100), &m_host.Parent(), 77));
    plat::BrowserNavigate(plain.m_hWnd, Url("/news/station"));
    ::SendMessage(plain.m_hWnd, WM_KEYDOWN, VK_F5, 0);
    plat::detail::SetKeyDown(VK_F5, false);
    // The first navigation and the reload. This shows that F5 works in the browser itself and that
    // it was the host that kept it away above.
    EXPECT_EQ(plat::BrowserNavigations(plain.m_hWnd).size(), 2u);
    // Lets the reload finish before the window goes. The result does not matter here.
    WaitForPage(plain.m_hWnd);
    plain.DestroyWindow();
}

// Pages nested past any real page's depth are shown up to there, with one debug line; wide pages
// of many elements closed by the next one (items, paragraphs, cells) are shown whole.
TEST_F(WebBrowserTest, DeeplyNestedPagesAreShownCut)
{
    const auto repeat = [](const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += s;
        return out;
    };
    std::string linkBlocks;
    // Each paragraph opens a bold element and never closes it. HTML reopens such elements in the
    // next paragraph, but no more than three that are alike; the differing ids get round that
    // limit, so the depth grows with each paragraph.
    for (int i = 0; i < 20000; ++i)
        linkBlocks += "<p><b id=\"b" + std::to_string(i) + "\">x";
    // The cases differ in real depth, not in size. HTML ignores the slash in <div/>, so those
    // blocks nest, while a path inside svg does close itself. An open li, p, tr or td is ended by
    // the next one, and equal bold elements are reopened three at most, so these pages stay
    // shallow.
    const struct {
        const char* what;
        std::string body;
        // True where END, which stands behind the deepest element, must be missing from the text.
        bool bCut;
    } cases[] = {
        {"50,000 nested blocks", repeat("<div>", 50000) + "END", true},
        {"50,000 blocks written as empty", repeat("<div/>", 50000) + "END", true},
        {"nested tables", repeat("<table><tr><td>", 20000) + "END", true},
        {"formatting reopened in every paragraph", linkBlocks + "END", true},
        {"20,000 open items", "<ul>" + repeat("<li>item", 20000) + "</ul>END", false},
        {"20,000 open paragraphs", repeat("<p>para", 20000) + "END", false},
        {"20,000 open rows and cells", "<table>" + repeat("<tr><td>a<td>b", 20000) + "</table>END", false},
        {"300 nested blocks", repeat("<div>", 300) + "END", false},
        {"open bold in paragraphs", repeat("<p><b>bold", 5000) + "END", false},
        {"icons in a picture", "<svg>" + repeat("<path d=\"M0 0\"/>", 5000) + "</svg>END", false},
    };
    testsupport::CTestWebServer web;
    for (std::size_t i = 0; i < std::size(cases); ++i)
        web.Answer("/page" + std::to_string(i),
                   testsupport::WebReply("<html><body><p>TOP</p>" + cases[i].body + "</body></html>"));
    ASSERT_TRUE(web.Start());
    int nSaid = 0;
    // Counts the debug lines about nesting. The sink refers to the local nSaid, so it has to be
    // taken out again before the test returns.
    plat::SetDebugOutputSink([&nSaid](const std::string& line) {
        if (line.find("nests deeper") != std::string::npos)
            ++nSaid;
    });
    ASSERT_TRUE(m_dlg.Create(CIEControlDlg::IDD, &m_host.Parent()));
    const HWND hBrowser = m_dlg.GetBrowserHwnd();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        // Counted per page, so one page's line cannot stand in for another's.
        nSaid = 0;
        m_dlg.Navigate(plat::Utf8ToWide(web.BaseUrl() + "/page" + std::to_string(i)).c_str());
        ASSERT_TRUE(WaitForPage(hBrowser)) << c.what;
        EXPECT_EQ(plat::BrowserGetState(hBrowser), plat::BrowserState::Complete) << c.what;
        const std::wstring text = plat::BrowserText(hBrowser);
        // TOP comes before the nesting, so even a cut page must show its beginning.
        EXPECT_EQ(text.substr(0, 3), L"TOP") << c.what;
        EXPECT_EQ(text.find(L"END") == std::wstring::npos, c.bCut) << c.what;
        // One line for the whole page, not one for each element left out.
        EXPECT_EQ(nSaid, c.bCut ? 1 : 0) << c.what;
    }
    // Removes the sink; later output would otherwise write to a variable that no longer exists.
    plat::SetDebugOutputSink({});
}

// Asks the site directly, without a browser or a container, what the browser would ask. S_OK to a
// key means the host has used it and the page does not get it; S_FALSE leaves it to the browser.
TEST(CustomControlSite, AnswersTheBrowsersHostQuestions)
{
    CCustomControlSite site(nullptr);
    IDocHostUIHandler* pHandler = site.GetDocHostUIHandler();
    ASSERT_NE(pHandler, nullptr);
    DOCHOSTUIINFO info{};
    EXPECT_EQ(pHandler->GetHostInfo(&info), S_OK);
    EXPECT_EQ(info.cbSize, 20u);
    EXPECT_EQ(info.dwFlags, 0x40007u);
    // S_FALSE says the host has shown no menu of its own, so the browser shows its usual one.
    EXPECT_EQ(pHandler->ShowContextMenu(0, nullptr, nullptr, nullptr), S_FALSE);

    // The keys' physical state decides, not the message's key code.
    const struct {
        // The keys held at the time of the message. The letters count only together with Ctrl, F5
        // counts alone, and nothing is kept back on a key's release.
        std::vector<UINT> held;
        UINT message;
        HRESULT hr;
    } cases[] = {
        {{VK_F5}, WM_KEYDOWN, S_OK},
        {{VK_CONTROL, 'N'}, WM_KEYDOWN, S_OK},
        {{VK_CONTROL, 'O'}, WM_KEYDOWN, S_OK},
        {{VK_CONTROL, 'P'}, WM_KEYDOWN, S_OK},
        {{VK_CONTROL, 'C'}, WM_KEYDOWN, S_FALSE},
        {{'N'}, WM_KEYDOWN, S_FALSE},
        {{VK_F5}, WM_KEYUP, S_FALSE},
        {{}, WM_KEYDOWN, S_FALSE},
    };
    for (const auto& c : cases) {
        // Keys held in one case would carry over into the next: with F5 still down, Ctrl+C would
        // be answered S_OK.
        plat::detail::ResetKeyState();
        for (UINT nKey : c.held)
            plat::detail::SetKeyDown(nKey, true);
        // The key code is 'X' in each case, so the differing answers can only come from the held
        // keys and the kind of message.
        MSG msg{nullptr, c.message, 'X', 0, 0, {0, 0}};
        EXPECT_EQ(pHandler->TranslateAccelerator(&msg, nullptr, 0), c.hr) << c.held.size() << " keys, message " << c.message;
    }
    // The key state outlives this test, so it is left with no key down for those that follow.
    plat::detail::ResetKeyState();
}

} // namespace
