// The basic-information panel over the host's information server: the category tabs and the
// first text, tab clicks in both rows, the market of the stock, slow, damaged and oversized
// answers, quick clicks, items without a title, and closing the panel while a fetch is out.
#include "core/StockPanelMag.h"
#include "core/TrellisDlg.h"
#include "core/ViewIds.h"
#include "panels/BasePanel.h"
#include "core/StockWebAddr.h"
#include "panels/Compress.h"
#include "tests/panels/WebTestSupport.h"
#include "tests/support/Snapshot.h"
#include "tests/support/TestWebServer.h"

#include <chrono>
#include <string>
#include <vector>

namespace {

class BasicInfoTest : public websupport::WebFixture {
protected:
    void TearDown() override
    {
        if (m_pPanel && ::IsWindow(m_pPanel->GetSafeHwnd()))
            m_pPanel->DestroyWindow();
        m_pPanel = nullptr;
        websupport::WebFixture::TearDown();
    }

    // A panel of the stock, shown: its categories and first text are on their way.
    CBasePanel* Show(DWORD dwMarket, const char* szCode, bool bWait = true)
    {
        m_pPanel = static_cast<CBasePanel*>(RUNTIME_CLASS(CBasePanel)->CreateObject());
        m_pPanel->m_pDataRequest = &m_request;
        EXPECT_TRUE(m_pPanel->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 720, 360), &m_host.Parent(), 4002));
        m_pPanel->SetViewId(0);
        m_pPanel->SetStock(MakeStockKey(dwMarket, szCode));
        m_pPanel->OnShow();
        if (bWait) {
            EXPECT_TRUE(WaitIdle());
        }
        return m_pPanel;
    }
    bool WaitIdle() { return testsupport::PumpUntil([this] { return !m_pPanel->IsFetching(); }); }
    std::wstring Text()
    {
        CString s;
        m_pPanel->TextView().GetWindowText(s);
        return std::wstring(static_cast<LPCWSTR>(s));
    }
    void Click(const CRect& rc)
    {
        const CPoint pt = rc.CenterPoint();
        m_pPanel->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        m_pPanel->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    }
    CTSKTabManagerItem* FirstRow(int i) { return static_cast<CTSKTabManager*>(m_pPanel)->m_arrTabs[static_cast<std::size_t>(i)].get(); }
    CTSKTab2ManagerItem* SecondRow(int i) { return static_cast<CTSKTab2Manager*>(m_pPanel)->m_arrTabs[static_cast<std::size_t>(i)].get(); }

    CBasePanel* m_pPanel = nullptr;
};

TEST_F(BasicInfoTest, CategoriesBecomeTabsAndTheFirstTextIsShown)
{
    Show(MARKET_SHSE, "600000");
    auto& row1 = static_cast<CTSKTabManager&>(*m_pPanel);
    auto& row2 = static_cast<CTSKTab2Manager&>(*m_pPanel);
    ASSERT_EQ(row1.m_arrTabs.size(), 8u);
    ASSERT_EQ(row2.m_arrTabs.size(), 2u);
    EXPECT_EQ(row1.m_pCurTab, FirstRow(0));
    EXPECT_EQ(std::wstring(FirstRow(0)->m_strText), L"公司概况");
    EXPECT_EQ(std::wstring(SecondRow(1)->m_strText), L"资本运作");
    EXPECT_NE(Text().find(L"【公司概况】"), std::wstring::npos) << Text();
    EXPECT_NE(Text().find(L"证券代码：600000"), std::wstring::npos);
    EXPECT_NE(Text().find(L"上海证券交易所"), std::wstring::npos);

    // The second row's first tab fetches item 8; then no first-row tab is current.
    Click(SecondRow(0)->m_rcTab);
    ASSERT_TRUE(WaitIdle());
    EXPECT_NE(Text().find(L"【高管介绍】"), std::wstring::npos) << Text();
    EXPECT_EQ(row1.m_pCurTab, nullptr);
    EXPECT_EQ(row2.m_pCurTab, SecondRow(0));
    Click(FirstRow(2)->m_rcTab);
    ASSERT_TRUE(WaitIdle());
    EXPECT_NE(Text().find(L"【股东研究】"), std::wstring::npos);
    EXPECT_EQ(row2.m_pCurTab, nullptr);
}

TEST_F(BasicInfoTest, TheMarketComesFromThePanelsStock)
{
    Show(MARKET_SZSE, "000002");
    EXPECT_NE(Text().find(L"深圳证券交易所"), std::wstring::npos) << Text();
    EXPECT_EQ(std::wstring(m_pPanel->GetMarketPrefix()), L"SZ");
    // A stock of another market keeps the last prefix.
    m_pPanel->SetStock(MakeStockKey(MARKET_CNBI, "500475"));
    EXPECT_EQ(std::wstring(m_pPanel->GetMarketPrefix()), L"SZ");
}

TEST_F(BasicInfoTest, DamagedOversizedAndLateTextsLeaveTheViewEmpty)
{
    Show(MARKET_SHSE, "600000");
    const plat::HttpTimeouts quick{.nResolve = 100, .nConnect = 300, .nSend = 100, .nReceive = 150};
    plat::SetDefaultHttpTimeouts(quick);
    for (CInfoServer::Fault fault : {CInfoServer::Fault::CorruptBzip2, CInfoServer::Fault::Oversized, CInfoServer::Fault::Slow}) {
        m_server.SetFault(fault, 3000);
        Click(FirstRow(1)->m_rcTab);
        if (fault == CInfoServer::Fault::Slow) {
            // The click came back at once, and the message loop keeps running while the
            // request waits: a timer of 10 ms fires several times before the answer's time-out.
            static int s_nTicks;
            s_nTicks = 0;
            const UINT_PTR nTimer = ::SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR, DWORD) { ++s_nTicks; });
            EXPECT_TRUE(testsupport::PumpUntil([] { return s_nTicks >= 3; }, 2000));
            EXPECT_TRUE(m_pPanel->IsFetching());
            ::KillTimer(nullptr, nTimer);
        }
        ASSERT_TRUE(WaitIdle());
        EXPECT_EQ(Text(), L"") << static_cast<int>(fault);
    }
}

TEST_F(BasicInfoTest, OnlyTheLaterOfTwoQuickClicksIsShown)
{
    Show(MARKET_SHSE, "600000");
    // The first answer comes after the second.
    m_server.SetFault(CInfoServer::Fault::Slow, 400);
    Click(FirstRow(3)->m_rcTab);
    m_server.SetFault(CInfoServer::Fault::None);
    Click(FirstRow(4)->m_rcTab);
    ASSERT_TRUE(WaitIdle());
    EXPECT_NE(Text().find(L"【分红融资】"), std::wstring::npos) << Text();
    // The slow answer for the earlier tab arrives and is dropped.
    testsupport::PumpUntil([] { return false; }, 600);
    EXPECT_NE(Text().find(L"【分红融资】"), std::wstring::npos) << Text();
    EXPECT_EQ(Text().find(L"【股本结构】"), std::wstring::npos) << Text();
}

TEST_F(BasicInfoTest, ClosingDuringAFetchIsSafe)
{
    m_server.SetFault(CInfoServer::Fault::Slow, 300);
    Show(MARKET_SHSE, "600000", false);
    EXPECT_TRUE(m_pPanel->IsFetching());
    m_pPanel->DestroyWindow();
    m_pPanel = nullptr;
    // Whatever the workers posted finds no window.
    testsupport::PumpUntil([] { return false; }, 100);
}

TEST_F(BasicInfoTest, ClosingDuringAHangingRequestReturnsAtOnce)
{
    const plat::HttpTimeouts timeouts{.nResolve = 1000, .nConnect = 1000, .nSend = 1000, .nReceive = 3000};
    plat::SetDefaultHttpTimeouts(timeouts);
    Show(MARKET_SHSE, "600000");
    // The text of the next tab does not come.
    m_server.SetFault(CInfoServer::Fault::Slow, 60000);
    Click(FirstRow(1)->m_rcTab);
    ASSERT_TRUE(m_pPanel->IsFetching());
    testsupport::PumpUntil([] { return false; }, 50);

    const auto start = std::chrono::steady_clock::now();
    m_pPanel->DestroyWindow();
    const auto nMs = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    m_pPanel = nullptr;
    EXPECT_LT(nMs, 200);
}

TEST_F(BasicInfoTest, EachTabShowsItsOwnItemWhenOneHasNoTitle)
{
    // Items 1 and 8 have no title: they get no tab, and keep their numbers.
    const std::vector<const char*> titles = {"Alpha", nullptr, "Gamma", "Delta", "Epsilon", "Zeta", "Eta", "Theta",
                                             nullptr, "Kappa", "Lambda"};
    testsupport::CTestWebServer info;
    info.Answer("/baseinfo/title", [&titles](const std::map<std::string, std::string>&) {
        std::string xml = "<?xml version=\"1.0\" encoding=\"GBK\"?><Root>";
        for (std::size_t i = 0; i < titles.size(); ++i)
            xml += std::string("<Item") + (titles[i] ? std::string(" Title=\"") + titles[i] + "\"" : std::string()) +
                   " Category=\"c" + std::to_string(i) + "\"/>";
        return testsupport::WebReply(xml + "</Root>", "text/xml");
    });
    info.Answer("/baseinfo/content", [](const std::map<std::string, std::string>& params) {
        const auto it = params.find("Cat");
        const std::string text = "text of " + (it == params.end() ? std::string("none") : it->second);
        std::string packed(text.size() + 600, '\0');
        std::uint32_t nLen = static_cast<std::uint32_t>(packed.size());
        bzip2::Shared().Compress(reinterpret_cast<std::uint8_t*>(packed.data()), &nLen,
                                 reinterpret_cast<const std::uint8_t*>(text.data()), static_cast<std::uint32_t>(text.size()));
        packed.resize(nLen);
        return testsupport::WebReply(packed, "application/octet-stream");
    });
    ASSERT_TRUE(info.Start());
    WriteAddresses(info.BaseUrl());
    Show(MARKET_SHSE, "600000");
    auto& row1 = static_cast<CTSKTabManager&>(*m_pPanel);
    auto& row2 = static_cast<CTSKTab2Manager&>(*m_pPanel);
    ASSERT_EQ(row1.m_arrTabs.size(), 7u);
    ASSERT_EQ(row2.m_arrTabs.size(), 2u);
    EXPECT_EQ(Text(), L"text of c0");

    const struct {
        bool bSecondRow;
        int nTab;
        const wchar_t* caption;
        const wchar_t* text;
    } cases[] = {
        {false, 1, L"Gamma", L"text of c2"},  {false, 2, L"Delta", L"text of c3"},
        {false, 6, L"Theta", L"text of c7"},  {true, 0, L"Kappa", L"text of c9"},
        {true, 1, L"Lambda", L"text of c10"}, {false, 0, L"Alpha", L"text of c0"},
    };
    for (const auto& c : cases) {
        const CRect rc = c.bSecondRow ? SecondRow(c.nTab)->m_rcTab : FirstRow(c.nTab)->m_rcTab;
        EXPECT_EQ(std::wstring(c.bSecondRow ? SecondRow(c.nTab)->m_strText : FirstRow(c.nTab)->m_strText), c.caption);
        Click(rc);
        ASSERT_TRUE(WaitIdle());
        EXPECT_EQ(Text(), c.text) << c.caption;
    }
}

// Outside XML nested past any real file's depth is refused before it is read, with one debug
// line: the server's category list, and the address files of the folders.
TEST_F(BasicInfoTest, DeeplyNestedXmlIsRefused)
{
    const auto deep = [](const std::string& open, const std::string& inner, const std::string& close, int n) {
        std::string xml = "<?xml version=\"1.0\" encoding=\"GBK\"?>" + open;
        for (int i = 0; i < n; ++i)
            xml += "<x>";
        xml += inner;
        for (int i = 0; i < n; ++i)
            xml += "</x>";
        return xml + close;
    };
    int nSaid = 0;
    plat::SetDebugOutputSink([&nSaid](const std::string& line) {
        if (line.find("nests deeper") != std::string::npos)
            ++nSaid;
    });
    testsupport::CTestWebServer info;
    info.Answer("/baseinfo/title", testsupport::WebReply(deep("<Root><Item Title=\"A\" Category=\"a\"/>", "", "</Root>", 50000), "text/xml"));
    ASSERT_TRUE(info.Start());
    WriteAddresses(info.BaseUrl());
    Show(MARKET_SHSE, "600000");
    EXPECT_TRUE(static_cast<CTSKTabManager&>(*m_pPanel).m_arrTabs.empty());
    EXPECT_EQ(nSaid, 1);

    // A deep address file, and one of stray end tags before the depth.
    nSaid = 0;
    m_dir.Write("StockWebAddr.xml", deep("<webaddr><item name=\"XWSJ\" url=\"http://x/\"/>", "", "</webaddr>", 50000));
    EXPECT_EQ(GetStockWebAddr(L"XWSJ"), CString());
    std::string stray;
    for (int i = 0; i < 50000; ++i)
        stray += "</y>";
    m_dir.Write("StockWebAddr.xml", stray + deep("", "", "", 50000));
    EXPECT_EQ(GetStockWebAddr(L"XWSJ"), CString());
    EXPECT_EQ(nSaid, 2);
    // Within the depth the file is read as before.
    m_dir.Write("StockWebAddr.xml", deep("<webaddr><item name=\"XWSJ\" url=\"http://x/\"/>", "", "</webaddr>", 200));
    EXPECT_EQ(GetStockWebAddr(L"XWSJ"), CString(L"http://x/"));
    plat::SetDebugOutputSink({});
}

// A list of far more categories than two rows of tabs can show gets tabs for the first ones,
// laid out once, and one debug line says how many were left out.
TEST_F(BasicInfoTest, AListOfThousandsOfCategoriesIsCutAndSaidOnce)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"GBK\"?><Root>";
    for (int i = 0; i < 30000; ++i)
        xml += "<Item Title=\"T" + std::to_string(i) + "\" Category=\"c" + std::to_string(i) + "\"/>";
    testsupport::CTestWebServer info;
    info.Answer("/baseinfo/title", testsupport::WebReply(xml + "</Root>", "text/xml"));
    ASSERT_TRUE(info.Start());
    WriteAddresses(info.BaseUrl());
    std::vector<std::string> said;
    plat::SetDebugOutputSink([&said](const std::string& line) {
        if (line.find("get no tab") != std::string::npos)
            said.push_back(line);
    });
    Show(MARKET_SHSE, "600000");
    plat::SetDebugOutputSink({});
    auto& row1 = static_cast<CTSKTabManager&>(*m_pPanel);
    auto& row2 = static_cast<CTSKTab2Manager&>(*m_pPanel);
    EXPECT_EQ(row1.m_arrTabs.size(), 8u);
    ASSERT_EQ(row2.m_arrTabs.size(), static_cast<std::size_t>(CBasePanel::kMaxCategories - 8));
    EXPECT_EQ(std::wstring(row2.m_arrTabs.back()->m_strText), L"T" + std::to_wstring(CBasePanel::kMaxCategories - 1));
    // Every tab is laid out, side by side.
    for (std::size_t i = 1; i < row2.m_arrTabs.size(); ++i)
        EXPECT_EQ(row2.m_arrTabs[i]->m_rcTab.left, row2.m_arrTabs[i - 1]->m_rcTab.right) << i;
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("30000 items"), std::string::npos) << said[0];
}

TEST_F(BasicInfoTest, MissingAddressesLeaveThePanelEmpty)
{
    m_dir.Write("Config/AppConfig.xml", "<BaseInfo title_url=\"\" content_url=\"http://x/\"/>");
    Show(MARKET_SHSE, "600000");
    EXPECT_TRUE(static_cast<CTSKTabManager&>(*m_pPanel).m_arrTabs.empty());
    EXPECT_EQ(Text(), L"");
    EXPECT_EQ(m_server.RequestCount(), 0);
}

// The stand-alone view, asked for through the host from a stock page and then from itself:
// each request shows the stock it names.
TEST_F(BasicInfoTest, TheStandAloneViewShowsTheStockOfEachRequest)
{
    m_host.ShowView(VIEW_STOCK_REALTIME, MARKET_SHSE, "600000");
    CStockPanelMag& mag = GetExistingMainDlg()->m_PanelMag;
    const struct {
        DWORD dwMarket;
        const char* szCode;
        const wchar_t* market;
    } cases[] = {{MARKET_SHSE, "600036", L"上海证券交易所"}, {MARKET_SZSE, "000002", L"深圳证券交易所"}};
    for (const auto& c : cases) {
        m_host.ShowView(VIEW_BASEINFO, c.dwMarket, c.szCode);
        m_pPanel = dynamic_cast<CBasePanel*>(mag.GetActivePanel());
        ASSERT_NE(m_pPanel, nullptr) << c.szCode;
        ASSERT_TRUE(WaitIdle());
        EXPECT_NE(Text().find(L"证券代码：" + plat::Utf8ToWide(c.szCode)), std::wstring::npos) << Text();
        EXPECT_NE(Text().find(c.market), std::wstring::npos) << Text();
    }
    m_pPanel = nullptr; // the panel manager's
}

TEST_F(BasicInfoTest, Snapshot)
{
    Show(MARKET_SHSE, "600000");
    plat::PumpUntilIdle();
    EXPECT_TRUE(testsupport::WindowMatchesSnapshot(m_pPanel->GetSafeHwnd(), "tests/panels/snapshots/BasicInfo-categories.png"));
}

} // namespace
