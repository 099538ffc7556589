// The quote-detail view through its doors: the item operations the panels call, packets, tab
// clicks, page keys and double clicks, and what it asks the data service for.
#include "core/ColorFont.h"
#include "core/StockTime.h"
#include "core/TrellisDlg.h"
#include "core/ViewIds.h"
#include "platform/base/clock.h"
#include "platform/base/files.h"
#include "platform/mfc.h"
#include "realtime/DetailItem.h"
#include "realtime/RealtimeItem.h"
#include "realtime/SLFairyDlg.h"
#include "tests/realtime/DetailRecords.h"
#include "tests/realtime/DetailRequestLog.h"
#include "tests/support/ScriptedHost.h"
#include "tests/support/SpyPanels.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace detailtest;
using Names = std::vector<std::string>;

// The two stocks differ in both market and code, so a mix-up of either part shows.
const stockkey_t kStock = MakeStockKey(MARKET_SHSE, "600000");
const stockkey_t kOther = MakeStockKey(MARKET_SZSE, "000001");

// Hosts a real view in a real top window, while m_log stands in for the data service: it records
// each request the view makes and hands packets back through Deliver. The tests drive the view by
// messages and public calls, then read the log, the painter's fields and the visibility of the
// child windows. A test usually clears the log just before the step it measures.
class DetailItemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::SetResourceFolder(testsupport::HostResourceFolder());
        // The stepped clock stands still until a test moves it, which fixes the request date at
        // 20240110 and lets the throttle's one-second window be crossed exactly. The helper
        // returns seconds and the clock takes milliseconds.
        plat::SetClock(plat::ClockMode::Stepped, *plat::MakeLocalTimeStrict(2024, 1, 10, 10, 30) * 1000);
        ::GetCurrentDirectoryW(MAX_PATH, m_szOldDir);
        ::SetCurrentDirectoryW(m_dir.WinPath("").c_str());
        // A popup without a border at the screen origin: screen and client coordinates coincide,
        // so tests can compare GetWindowRect of a child with the painter's rectangles directly. It
        // has to be visible, because IsWindowVisible is false for a child of a hidden parent.
        ASSERT_TRUE(m_top.CreateEx(0, nullptr, L"top", WS_POPUP | WS_VISIBLE, 0, 0, 200, 600, nullptr, nullptr));
    }
    // The windows go first, while the log still exists to take their RemoveCallBack calls. The old
    // folder is restored before m_dir is destroyed, since Windows does not remove a process's
    // current directory.
    void TearDown() override
    {
        // A test may already have destroyed the top window itself.
        if (m_top.GetSafeHwnd())
            m_top.DestroyWindow();
        ::SetCurrentDirectoryW(m_szOldDir);
        plat::SetClock(plat::ClockMode::Real);
    }
    // Creates the view as the panels do; a setup callback runs before its window exists.
    CDetailItem* Create(IDataRequest* pRequest, void (*before)(CDetailItem*) = nullptr)
    {
        auto* pItem = static_cast<CDetailItem*>(RUNTIME_CLASS(CDetailItem)->CreateObject());
        // Set before the window is created, because the view registers its callback with the data
        // service during creation.
        pItem->m_pDataRequest = pRequest;
        if (before)
            before(pItem);
        if (!pItem->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 600), &m_top, 335))
            return nullptr;
        // The helpers work on the view created last. An earlier one that was not destroyed stays a
        // child of m_top and stays registered in the log.
        m_pItem = pItem;
        return pItem;
    }
    CDetailItem* Create() { return Create(&m_log); }
    void Paint() { plat::RenderWindow(m_top.GetSafeHwnd()); }
    // A click in the middle of a tab, after a paint laid the tabs out by their texts.
    void ClickTab(int nTab)
    {
        Paint();
        // A copy in the view's client coordinates, which is what the mouse messages expect.
        const CRect rc = m_pItem->m_arrTabs[static_cast<std::size_t>(nTab)]->m_rcTab;
        m_pItem->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rc.CenterPoint().x, rc.CenterPoint().y));
        m_pItem->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(rc.CenterPoint().x, rc.CenterPoint().y));
    }
    void Key(UINT nKey) { m_pItem->SendMessage(WM_KEYDOWN, nKey, 1); }
    // Delivery is synchronous: the packet is a local and the bytes are often a temporary of the
    // caller, so both are valid only during this call. The tests check the effects right after it.
    void Deliver(int nType, int nCount, const std::vector<BYTE>& bytes)
    {
        const quote_packet_t packet = Packet(nType, nCount, bytes);
        m_log.Deliver(const_cast<quote_packet_t*>(&packet));
    }
    // The requests in call order, without the registration calls that creating a view or its
    // children adds.
    Names Requests()
    {
        Names out;
        for (const std::string& s : m_log.Names())
            if (s != "AddCallBack" && s != "RemoveCallBack")
                out.push_back(s);
        return out;
    }
    BOOL AlertsShown() { return m_pItem->m_pSLFairyDlg->IsWindowVisible(); }
    // The scroll bar is a child of the view and not of the alert window, so it does not vanish
    // with that window and needs its own check.
    BOOL AlertBarShown() { return m_pItem->m_pSLFairyDlg->m_scrollBar.IsWindowVisible(); }

    testsupport::TempDir m_dir;
    // The current directory belongs to the whole process, so later tests would inherit a changed
    // one.
    wchar_t m_szOldDir[MAX_PATH]{};
    // Declared before m_top and therefore destroyed after it, so the log outlives the windows that
    // point to it.
    CDetailRequestLog m_log;
    CWnd m_top;
    CDetailItem* m_pItem = nullptr; // owned by its window
};

// Creation ---------------------------------------------------------------------------------

TEST_F(DetailItemTest, CreationMakesSixTabsTheHiddenAlertWindowAndRegisters)
{
    ASSERT_TRUE(Create());
    std::vector<std::wstring> tabs;
    for (const auto& pTab : m_pItem->m_arrTabs)
        tabs.push_back(pTab->GetText().GetString());
    EXPECT_EQ(tabs, (std::vector<std::wstring>{L"笔", L"价", L"评", L"指", L"值", L"短"}));
    EXPECT_EQ(m_pItem->m_pCurTab, m_pItem->m_arrTabs[0].get());
    ASSERT_NE(m_pItem->m_pSLFairyDlg, nullptr);
    EXPECT_FALSE(AlertsShown());
    EXPECT_FALSE(AlertBarShown());
    EXPECT_EQ(m_pItem->m_pSLFairyDlg->GetParent(), m_pItem);
    EXPECT_EQ(m_pItem->m_pSLFairyDlg->m_scrollBar.GetParent(), m_pItem);
    CRect rc;
    m_pItem->m_pSLFairyDlg->GetWindowRect(&rc);
    // Offset by 2 on both axes, with the full width of 200 and a height of 600 - 22 = 578.
    EXPECT_EQ(rc, CRect(2, 2, 202, 2 + 600 - 22));
    EXPECT_EQ(m_log.CallsOf("AddCallBack").size(), 3u); // the view, its alert window and its index chart
    // The view is the last of the three to register, after its children.
    EXPECT_EQ(m_log.CallBacks().back(), static_cast<IQuoteDataCallBack*>(m_pItem));
    EXPECT_TRUE(Requests().empty());

    // The index chart is made hidden, without sub-charts; the strip keeps the bottom 19 pixels,
    // its tabs 20 pixels wide until a paint lays them out by their texts.
    ASSERT_NE(m_pItem->m_pIndexChart, nullptr);
    EXPECT_FALSE(m_pItem->m_pIndexChart->IsWindowVisible());
    EXPECT_EQ(m_pItem->m_pIndexChart->GetDlgCtrlID(), 331);
    EXPECT_EQ(m_pItem->m_pIndexChart->m_bShowSubChart, 0);
    EXPECT_EQ(m_pItem->m_rcTabs, CRect(0, 600 - 19, 200, 600));
    EXPECT_EQ(m_pItem->m_arrTabs[1]->m_rcTab, CRect(20, 581, 40, 600));

    // Destroying only the parent must take the view and both children out of the log.
    m_top.DestroyWindow();
    EXPECT_EQ(m_log.CallsOf("RemoveCallBack").size(), 3u);
    EXPECT_TRUE(m_log.CallBacks().empty());
}

// The flag is set before the window exists, because creation decides what the sixth tab is. With
// it set, that tab reads 筹 and leads to the chips page, so neither the alert window nor a
// subscription may appear.
TEST_F(DetailItemTest, TheChipTabNeverShowsTheAlerts)
{
    ASSERT_TRUE(Create(&m_log, [](CDetailItem* p) { p->m_bChipTab = 1; }));
    EXPECT_EQ(m_pItem->m_arrTabs[5]->GetText(), CString(L"筹"));
    ClickTab(5);
    EXPECT_EQ(m_pItem->m_painter.m_nPage, DETAIL_PAGE_CHIPS);
    EXPECT_FALSE(AlertsShown());
    EXPECT_FALSE(AlertBarShown());
    EXPECT_TRUE(m_log.CallsOf("SubscribeAlerts").empty());
}

// Runs the calls that would send requests with a null service pointer: stock, reload, price table,
// day bars and alert subscription. Each has to skip its request and still switch or draw the page.
TEST_F(DetailItemTest, WithoutADataRequestItShowsEmptyPages)
{
    ASSERT_TRUE(Create(nullptr));
    m_pItem->SetStock(kStock, 0);
    m_pItem->Reload();
    ClickTab(1);
    ClickTab(4);
    ClickTab(5);
    Paint();
    EXPECT_TRUE(m_log.Calls().empty());
    EXPECT_TRUE(AlertsShown()); // the window still shows, with nothing subscribed
}

// Requests ---------------------------------------------------------------------------------

TEST_F(DetailItemTest, SetStockAndReloadAskForWhatThePageShows)
{
    // SetStock asks at once only where prices are shown. Reload brackets its work in a
    // SUBSCRIBE_BEGIN and a SUBSCRIBE_END, with the tick request between them and the day bars
    // after the end. The lists are compared in order, so moving a request out of the bracket fails
    // here.
    const struct {
        const char* szCase;
        int nMode, nPage;
        Names onSetStock, onReload;
    } cases[] = {
        {"ticks page", DETAIL_MODE_PAGES, DETAIL_PAGE_TICKS, {}, {"Subscribe", "RequestDeals", "Subscribe"}},
        {"prices page", DETAIL_MODE_PAGES, DETAIL_PAGE_PRICES, {"RequestPriceTable"}, {"Subscribe", "Subscribe"}},
        {"values page", DETAIL_MODE_PAGES, DETAIL_PAGE_VALUES, {}, {"Subscribe", "Subscribe", "RequestKDataDay"}},
        {"rating page", DETAIL_MODE_PAGES, DETAIL_PAGE_RATING, {}, {"Subscribe", "Subscribe"}},
        {"full-page ticks", DETAIL_MODE_TICKS, DETAIL_PAGE_NONE, {}, {"Subscribe", "RequestDeals", "Subscribe"}},
        {"full-page prices", DETAIL_MODE_PRICES, DETAIL_PAGE_NONE, {"RequestPriceTable"}, {"Subscribe", "Subscribe"}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Create());
        // Written straight into the painter, because a tab click would send requests of its own.
        m_pItem->m_painter.m_nDisplayMode = c.nMode;
        m_pItem->m_painter.m_nPage = c.nPage;
        m_log.Clear();
        EXPECT_TRUE(m_pItem->SetStock(kStock, 0)) << c.szCase;
        EXPECT_EQ(Requests(), c.onSetStock) << c.szCase;
        m_log.Clear();
        m_pItem->Reload();
        EXPECT_EQ(Requests(), c.onReload) << c.szCase;
        for (const RequestCall& call : m_log.Calls()) {
            if (call.strName != "AddCallBack") {
                EXPECT_STREQ(call.key.m_szCode, "600000") << c.szCase << " " << call.strName;
            }
        }
        const auto subs = m_log.CallsOf("Subscribe");
        // Stops the test before the two elements are indexed.
        ASSERT_EQ(subs.size(), 2u) << c.szCase;
        EXPECT_EQ(subs[0].nMode, SUBSCRIBE_BEGIN);
        EXPECT_EQ(subs[1].nMode, SUBSCRIBE_END);
        EXPECT_EQ(subs[0].nCount, 1);
        // Runs only for the values page; the other cases have no such call. The date comes from
        // the stepped clock.
        for (const RequestCall& bars : m_log.CallsOf("RequestKDataDay")) {
            EXPECT_EQ(bars.nDate, 20240110);
            EXPECT_EQ(bars.nCount, -10);
        }
        // Takes this case's view out of the log before the next case creates another one on the
        // same top window.
        m_pItem->DestroyWindow();
    }
}

// An empty code is refused before anything changes, so the key, the price table and the requests
// stay as they were. A view that never got a stock reloads with 601398 in Shanghai.
TEST_F(DetailItemTest, ARefusedStockChangesNothingAndAViewWithoutOneShowsTheDefault)
{
    ASSERT_TRUE(Create());
    m_pItem->m_painter.m_nPage = DETAIL_PAGE_PRICES;
    ASSERT_TRUE(m_pItem->SetStock(kStock, 0));
    // Planted by hand, so a refused call that cleared the table would be noticed.
    m_pItem->m_painter.m_prices[10.0f] = 100;
    m_log.Clear();
    EXPECT_FALSE(m_pItem->SetStock(MakeStockKey(MARKET_SZSE, ""), 0));
    EXPECT_STREQ(m_pItem->m_requestKey.m_szCode, "600000");
    EXPECT_EQ(m_pItem->m_painter.m_prices.size(), 1u);
    EXPECT_TRUE(Requests().empty());

    // The first view is still alive here, but only the new one reloads, so the last subscription
    // in the log is its own.
    ASSERT_TRUE(Create());
    m_pItem->Reload();
    const auto subs = m_log.CallsOf("Subscribe");
    ASSERT_FALSE(subs.empty());
    EXPECT_EQ(subs.back().key.m_dwMarket, MARKET_SHSE);
    EXPECT_STREQ(subs.back().key.m_szCode, "601398");
}

// The log looks its records up by stock code, and Reload carries them into the painter. For an
// unknown stock the painter must be reset, or the earnings and industry of 600000 would be shown
// under 000001.
TEST_F(DetailItemTest, TheRecordsOfTheTablesReachThePainter)
{
    stockfinance_t f{};
    f.m_fEps = 1.25f;
    m_log.m_finance["600000"] = f;
    stockrating_t r{};
    r.m_nRatingStars = 4;
    m_log.m_ratings["600000"] = r;
    stkcode_t code;
    code.m_strIndustry = "880301";
    m_log.m_codes["600000"] = code;
    ASSERT_TRUE(Create());
    m_pItem->SetStock(kStock, 0);
    m_pItem->Reload();
    EXPECT_EQ(m_pItem->m_painter.m_finance.m_fEps, 1.25f);
    EXPECT_EQ(m_pItem->m_painter.m_rating.m_nRatingStars, 4);
    EXPECT_EQ(m_pItem->m_painter.m_code.m_strIndustry, "880301");
    // A stock the tables do not know shows zeros.
    m_pItem->SetStock(kOther, 0);
    m_pItem->Reload();
    EXPECT_EQ(m_pItem->m_painter.m_finance.m_fEps, 0.0f);
    EXPECT_TRUE(m_pItem->m_painter.m_code.m_strIndustry.empty());
}

// Tabs ---------------------------------------------------------------------------------------

TEST_F(DetailItemTest, TabClicksSwitchThePageAndAskForWhatItNeeds)
{
    ASSERT_TRUE(Create());
    m_pItem->SetStock(kStock, 0);
    m_pItem->Reload();
    const struct {
        int nTab;
        int nPage;
        Names requests;
    } cases[] = {
        {1, DETAIL_PAGE_PRICES, {"RequestPriceTable"}},
        {0, DETAIL_PAGE_TICKS, {}},
        {2, DETAIL_PAGE_RATING, {}},
        {4, DETAIL_PAGE_VALUES, {"RequestKDataDay"}},
        {3, DETAIL_PAGE_INDEX, {}}, // only the index chart asks, for its own stock
    };
    for (const auto& c : cases) {
        m_log.Clear();
        // Planted scroll position: each click has to reset it to -1, or a page would open scrolled
        // to where another list stood.
        m_pItem->m_painter.m_nDealTop = 5;
        ClickTab(c.nTab);
        EXPECT_EQ(m_pItem->m_painter.m_nPage, c.nPage) << c.nTab;
        EXPECT_EQ(m_pItem->m_pCurTab, m_pItem->m_arrTabs[static_cast<std::size_t>(c.nTab)].get()) << c.nTab;
        EXPECT_EQ(m_pItem->m_painter.m_nDealTop, -1) << c.nTab;
        Names own;
        // Drops the index chart's requests, recognised by its code 000001. The view's own stock is
        // 600000, so nothing of the view is lost.
        for (const RequestCall& call : m_log.Calls())
            if (call.strName != "AddCallBack" && std::string(call.key.m_szCode) != "000001")
                own.push_back(call.strName);
        EXPECT_EQ(own, c.requests) << c.nTab;
        EXPECT_EQ(m_pItem->m_bIndexChartShown, c.nTab == 3) << c.nTab;
    }
    // The values page asks for day bars only while it holds at most one.
    const std::vector<kdata_t> bars{DayBar(kStock, 20240108, At(15, 0) - 2 * 86400, 10, 11, 9, 10, 1e6),
                                    DayBar(kStock, 20240109, At(15, 0) - 86400, 10, 11, 9, 10, 1e6)};
    const quote_packet_t packet = Packet(PK_KDATA_DAY, bars);
    m_log.Deliver(const_cast<quote_packet_t*>(&packet));
    // Leaves for another page first, so that the click on the values tab is a real change of page.
    ClickTab(0);
    m_log.Clear();
    ClickTab(4);
    EXPECT_TRUE(Requests().empty());
}

// The view reads sl.ini from the current directory, which SetUp pointed at m_dir. 火箭发射 is type 1
// and gives bit 0, 卖出新单 gives bit 23, together 0x800001. The later file holds only 高台跳水, type 3,
// so the new mask is 0b100 and replaces the old choice instead of adding to it.
TEST_F(DetailItemTest, TheAlertsTabSubscribesTheChosenTypesEachTimeItIsClicked)
{
    m_dir.Write("sl.ini", testsupport::Gbk(L"[火箭发射]\r\nName=1\r\n[卖出新单]\r\nName=1\r\n"));
    ASSERT_TRUE(Create());
    ClickTab(5);
    EXPECT_EQ(m_pItem->m_painter.m_nPage, DETAIL_PAGE_ALERTS);
    EXPECT_TRUE(AlertsShown());
    EXPECT_TRUE(AlertBarShown());
    ASSERT_EQ(m_log.CallsOf("SubscribeAlerts").size(), 1u);
    EXPECT_EQ(m_log.CallsOf("SubscribeAlerts")[0].dwMask, 0x800001u);

    ClickTab(0);
    EXPECT_FALSE(AlertsShown());
    EXPECT_FALSE(AlertBarShown());
    EXPECT_EQ(m_log.CallsOf("SubscribeAlerts").size(), 1u); // hiding keeps the subscription

    // A changed choice takes effect at the next click on the tab.
    m_dir.Write("sl.ini", testsupport::Gbk(L"[高台跳水]\r\nName=1\r\n"));
    ClickTab(5);
    ASSERT_EQ(m_log.CallsOf("SubscribeAlerts").size(), 2u);
    EXPECT_EQ(m_log.CallsOf("SubscribeAlerts")[1].dwMask, 0b100u);
}

// The view keeps its pointer to the alert window and shows the same window again at the next
// click, so a cancel must not destroy it.
TEST_F(DetailItemTest, ACancelOnlyHidesTheAlertWindow)
{
    ASSERT_TRUE(Create());
    ClickTab(5);
    CSLFairyDlg* pDlg = m_pItem->m_pSLFairyDlg;
    // The command a dialog gets when Esc is pressed.
    pDlg->SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(::IsWindow(pDlg->GetSafeHwnd()));
    EXPECT_FALSE(AlertsShown());
    ClickTab(5);
    EXPECT_TRUE(AlertsShown());
}

// A Shanghai stock gets 000001 and a Shenzhen stock 399001; a sector of MARKET_CNBI gets the
// Shenzhen index too. The chart has its own stock and its own requests beside those of the view.
TEST_F(DetailItemTest, TheIndexTabShowsTheMarketsIndexBesideTheStock)
{
    const struct {
        stockkey_t key;
        const char* szIndex;
        DWORD dwMarket;
    } cases[] = {
        {MakeStockKey(MARKET_SHSE, "600000"), "000001", MARKET_SHSE},
        {MakeStockKey(MARKET_SZSE, "000002"), "399001", MARKET_SZSE},
        {MakeStockKey(MARKET_CNBI, "500475"), "399001", MARKET_SZSE},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Create());
        ASSERT_NE(m_pItem->m_pIndexChart, nullptr);
        m_pItem->SetStock(c.key, 0);
        m_pItem->Reload();
        // The chart is placed over m_rcTicks, which is only known once the ticks page has been
        // drawn.
        Paint();
        m_log.Clear();
        ClickTab(3);
        EXPECT_TRUE(m_pItem->m_pIndexChart->IsWindowVisible()) << c.key.m_szCode;
        stockkey_t shown{};
        ASSERT_TRUE(m_pItem->m_pIndexChart->GetStockKey(&shown));
        EXPECT_EQ(shown.m_dwMarket, c.dwMarket) << c.key.m_szCode;
        EXPECT_STREQ(shown.m_szCode, c.szIndex);
        const auto minutes = m_log.CallsOf("RequestMinute");
        ASSERT_EQ(minutes.size(), 1u) << c.key.m_szCode;
        EXPECT_STREQ(minutes[0].key.m_szCode, c.szIndex);
        // Over the tick area of the ticks page as last drawn.
        CRect rc;
        m_pItem->m_pIndexChart->GetWindowRect(&rc);
        EXPECT_EQ(rc, m_pItem->m_painter.m_rcTicks);
        // A reload of the same stock keeps the chart as it is; StopPush stops its pushes too.
        m_pItem->Reload();
        // The log was not cleared since the click, so a count of 1 means that the reload added no
        // request.
        EXPECT_EQ(m_log.CallsOf("RequestMinute").size(), 1u);
        m_log.Clear();
        // The order is checked: the view cancels its own stock first, then the chart's index.
        m_pItem->StopPush();
        const auto cancels = m_log.CallsOf("Subscribe");
        ASSERT_EQ(cancels.size(), 2u);
        EXPECT_STREQ(cancels[0].key.m_szCode, c.key.m_szCode);
        EXPECT_STREQ(cancels[1].key.m_szCode, c.szIndex);
        for (const RequestCall& call : cancels) {
            EXPECT_EQ(call.nMode, SUBSCRIBE_CANCEL);
        }
        ClickTab(0);
        EXPECT_FALSE(m_pItem->m_pIndexChart->IsWindowVisible());
        m_pItem->DestroyWindow();
    }
}

// Tick pages -------------------------------------------------------------------------------

TEST_F(DetailItemTest, PageKeysAskForTickPagesThroughTheThrottle)
{
    ASSERT_TRUE(Create(&m_log, [](CDetailItem* p) {
        p->m_painter.m_nDisplayMode = DETAIL_MODE_TICKS;
        p->m_painter.m_nPage = DETAIL_PAGE_NONE;
    }));
    // The host asks for the lowest page neither received nor requested.
    m_log.m_onDealPages = [](int nPages, DWORD dwReceived, DWORD* pdwRequested) {
        for (int i = 0; i < nPages; ++i)
            if (!((dwReceived | *pdwRequested) & (1u << i))) {
                *pdwRequested |= 1u << i;
                return;
            }
    };
    m_pItem->SetStock(kStock, 0);
    m_pItem->Reload();
    EXPECT_EQ(m_pItem->m_throttle.PeekRequested(), 0xFFFFFFFFu);
    Deliver(PK_DEALS, 1, DealsBytes(5, 0b1, {Deal(kStock, At(10, 29), 10.0f, 100, 2)}));
    EXPECT_EQ(m_pItem->m_throttle.PeekRequested(), 0b11111u);

    plat::StepClock(1001);
    Key(VK_PRIOR);
    plat::StepClock(100);
    Key(VK_PRIOR);
    plat::StepClock(1001);
    Key(VK_PRIOR);
    Key(VK_NEXT);
    const auto back = m_log.CallsOf("RequestDealsBackward");
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[0].nPageCount, 5);
    EXPECT_EQ(back[0].dwReceived, 0b1u);
    EXPECT_EQ(back[0].dwRequestedIn, 0u);
    EXPECT_EQ(back[1].dwRequestedIn, 0b10u); // merged within the second
    EXPECT_EQ(back[2].dwRequestedIn, 0u);     // a new second starts empty
    const auto forward = m_log.CallsOf("RequestDealsForward");
    ASSERT_EQ(forward.size(), 1u);
    EXPECT_EQ(forward[0].dwRequestedIn, 0b10u);
    EXPECT_EQ(m_pItem->m_throttle.PeekRequested(), 0b110u);
}

// The second packet carries no tick but still names its page, 0b10. If the view ignored empty
// packets, the received mask would stay 0b1 and this page would be asked for at every key.
TEST_F(DetailItemTest, AnEmptyTickPageIsReceivedAndNotAskedForAgain)
{
    ASSERT_TRUE(Create(&m_log, [](CDetailItem* p) {
        p->m_painter.m_nDisplayMode = DETAIL_MODE_TICKS;
        p->m_painter.m_nPage = DETAIL_PAGE_NONE;
    }));
    m_pItem->SetStock(kStock, 0);
    m_pItem->Reload();
    // The newest of three pages, then the next one, which holds no tick.
    Deliver(PK_DEALS, 1, DealsBytes(3, 0b1, {Deal(kStock, At(10, 29), 10.0f, 100, 2)}));
    Deliver(PK_DEALS, 0, DealsBytes(3, 0b10, {}));
    // Goes past the window that Reload opened.
    plat::StepClock(1001);
    Key(VK_PRIOR);
    const auto back = m_log.CallsOf("RequestDealsBackward");
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].nPageCount, 3);
    EXPECT_EQ(back[0].dwReceived, 0b11u);
}

// The page count and the page bits of a tick packet count only if its ticks belong to the stock
// shown. Otherwise a late answer would give this stock nine pages and mark its third as received.
TEST_F(DetailItemTest, OnlyTheShownStocksTickPagesCountForTheThrottle)
{
    ASSERT_TRUE(Create());
    m_pItem->SetStock(kOther, 0);
    m_pItem->Reload();
    m_pItem->SetStock(kStock, 0);
    m_pItem->Reload();
    // A late page of the previous stock.
    Deliver(PK_DEALS, 1, DealsBytes(9, 0b100, {Deal(kOther, At(10, 29), 8.0f, 100, 2)}));
    // Start values that differ from the expected zeros, so GetPages has to write both.
    int nPages = -1;
    DWORD dwReceived = 1;
    m_pItem->m_throttle.GetPages(&nPages, &dwReceived);
    EXPECT_EQ(nPages, 0);
    EXPECT_EQ(dwReceived, 0u);
    EXPECT_EQ(m_pItem->m_painter.m_stockData.GetDealData().GetSize(), 0);

    // An answer of this stock with three pages keeps bits 0 to 2 of both masks.
    Deliver(PK_DEALS, 1, DealsBytes(3, 0b1000, {Deal(kStock, At(10, 29), 10.0f, 100, 2)}));
    m_pItem->m_throttle.GetPages(&nPages, &dwReceived);
    EXPECT_EQ(nPages, 3);
    EXPECT_EQ(dwReceived, 0u);
    EXPECT_EQ(m_pItem->m_throttle.PeekRequested(), 0b111u);
    EXPECT_EQ(m_pItem->m_painter.m_stockData.GetDealData().GetSize(), 1);
}

// Double clicks -------------------------------------------------------------------------------

class DetailDoubleClickTest : public DetailItemTest {
protected:
    void SetUp() override
    {
        // The base comes first, because it sets the resource folder, the clock and the current
        // directory.
        DetailItemTest::SetUp();
        // The main window is created with the service already set, so both it and the view talk to
        // the same log.
        m_host.Send(WM_MODULE_SET_DATAREQUEST, static_cast<IDataRequest*>(&m_log), sizeof(void*));
        ASSERT_EQ(m_host.CreateMainWnd(), 1);
    }
    void TearDown() override
    {
        // The main dialog goes before the base puts the folder and the clock back.
        DeleteMainDlg();
        DetailItemTest::TearDown();
    }
    // How many commands each panel has received.
    std::map<CPanel*, std::size_t> Counts()
    {
        std::map<CPanel*, std::size_t> counts;
        for (CPanel* p : GetExistingMainDlg()->m_PanelMag.GetPanels())
            if (auto* spy = dynamic_cast<testsupport::CSpyPanel*>(p))
                counts[p] = spy->m_vecCommands.size();
        return counts;
    }
    // The commands received since the counts were taken.
    std::vector<viewcmd_t> CommandsSince(const std::map<CPanel*, std::size_t>& before)
    {
        std::vector<viewcmd_t> out;
        for (CPanel* p : GetExistingMainDlg()->m_PanelMag.GetPanels()) {
            auto* spy = dynamic_cast<testsupport::CSpyPanel*>(p);
            if (!spy)
                continue;
            const auto it = before.find(p);
            // A panel missing from the earlier counts is new, so all its commands count.
            const std::size_t nFrom = it == before.end() ? 0 : it->second;
            out.insert(out.end(), spy->m_vecCommands.begin() + static_cast<std::ptrdiff_t>(nFrom), spy->m_vecCommands.end());
        }
        return out;
    }
    void DoubleClick(CPoint pt) { m_pItem->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(pt.x, pt.y)); }

    // Declared before the host, so it is constructed first and destroyed after it.
    testsupport::ScopedSpyPanels m_spies;
    testsupport::ScriptedHost m_host;
};

// From the paged view a double click leads to the full page of the same list, and from a full page
// to the minute chart. Stocks and indexes have different view ids, and for a sector these clicks
// open nothing. A tab of -1 means that no tab is clicked.
TEST_F(DetailDoubleClickTest, ADoubleClickOpensTheFullPageOrTheMinuteChart)
{
    const struct {
        const char* szCase;
        stockkey_t key;
        int nMode, nTab;
        int nViewId; // 0: nothing opens
        const char* szText;
    } cases[] = {
        {"ticks of a stock", kStock, DETAIL_MODE_PAGES, 0, VIEW_STOCK_DEALS, "D2D_CHANGE"},
        {"ticks of an index", MakeStockKey(MARKET_SHSE, "000001"), DETAIL_MODE_PAGES, 0, VIEW_INDEX_DEALS, "D2D_CHANGE"},
        {"ticks of a sector", MakeStockKey(MARKET_CNBI, "500475"), DETAIL_MODE_PAGES, 0, 0, ""},
        {"prices of a stock", kStock, DETAIL_MODE_PAGES, 1, 3034, ""},
        {"prices of an index", MakeStockKey(MARKET_SZSE, "399001"), DETAIL_MODE_PAGES, 1, 3014, ""},
        {"the rating page", kStock, DETAIL_MODE_PAGES, 2, 0, ""},
        {"full-page ticks", kStock, DETAIL_MODE_TICKS, -1, VIEW_STOCK_REALTIME, ""},
        {"full-page prices of an index", MakeStockKey(MARKET_SHSE, "000001"), DETAIL_MODE_PRICES, -1,
         VIEW_INDEX_REALTIME, ""},
        {"full-page ticks of a sector", MakeStockKey(MARKET_CNBI, "500475"), DETAIL_MODE_TICKS, -1, 0, ""},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Create());
        if (c.nMode != DETAIL_MODE_PAGES) {
            m_pItem->m_painter.m_nDisplayMode = c.nMode;
            m_pItem->m_painter.m_nPage = DETAIL_PAGE_NONE;
        }
        m_pItem->SetStock(c.key, 0);
        m_pItem->Reload();
        if (c.nTab >= 0)
            ClickTab(c.nTab);
        // Brings the rectangles up to date for the page now shown before one of them is used as a
        // target.
        Paint();
        const auto before = Counts();
        // Cleared after the tab click, which asks for the price table itself; the one request
        // counted below therefore comes from the double click.
        m_log.Clear();
        const CRect rcArea = c.nTab == 1 ? m_pItem->m_painter.m_rcPrices : m_pItem->m_painter.m_rcTicks;
        // The full-page modes take a fixed point, which lies inside their list.
        DoubleClick(c.nMode == DETAIL_MODE_PAGES ? rcArea.CenterPoint() : CPoint(100, 100));
        const auto commands = CommandsSince(before);
        if (c.nViewId == 0) {
            EXPECT_TRUE(commands.empty()) << c.szCase;
        } else {
            ASSERT_EQ(commands.size(), 1u) << c.szCase;
            const viewcmd_t& cmd = commands.back();
            EXPECT_EQ(cmd.nKind, 1) << c.szCase;
            EXPECT_EQ(cmd.nViewId, c.nViewId) << c.szCase;
            EXPECT_EQ(cmd.dwMarket, c.key.m_dwMarket) << c.szCase;
            EXPECT_STREQ(cmd.szCode, c.key.m_szCode) << c.szCase;
            EXPECT_STREQ(cmd.szCmd, c.szText) << c.szCase;
        }
        // The price area asks for the table again first.
        EXPECT_EQ(m_log.CallsOf("RequestPriceTable").size(), c.nTab == 1 ? 1u : 0u) << c.szCase;
        m_pItem->DestroyWindow();
    }
}

// The same point opens the minute chart in the full-page modes, but here the view is in its paged
// mode.
TEST_F(DetailDoubleClickTest, OutsideTheListNothingOpens)
{
    ASSERT_TRUE(Create());
    m_pItem->SetStock(kStock, 0);
    m_pItem->Reload();
    Paint();
    const auto before = Counts();
    DoubleClick(CPoint(100, 100)); // the quote block
    EXPECT_TRUE(CommandsSince(before).empty());
}

} // namespace

namespace {

// The index chart's menu commands open the index's K-line view and its basic information.
TEST_F(DetailDoubleClickTest, TheIndexChartsMenuOpensTheIndexsKLineAndBasicInformation)
{
    ASSERT_TRUE(Create());
    m_pItem->SetStock(kStock, 0);
    m_pItem->Reload();
    ClickTab(3);
    ASSERT_NE(m_pItem->m_pIndexChart, nullptr);
    const struct {
        UINT nCommand;
        int nViewId;
    } cases[] = {{65031, VIEW_INDEX_KLINE}, {65204, 3015}};
    for (const auto& c : cases) {
        const auto before = Counts();
        // The high word of the command is 0, as it is for a menu choice, since both ids fit into
        // 16 bits.
        m_pItem->m_pIndexChart->SendMessage(WM_COMMAND, c.nCommand, 0);
        const auto commands = CommandsSince(before);
        ASSERT_EQ(commands.size(), 1u) << c.nCommand;
        EXPECT_EQ(commands[0].nViewId, c.nViewId) << c.nCommand;
        EXPECT_EQ(commands[0].dwMarket, MARKET_SHSE) << c.nCommand;
        EXPECT_STREQ(commands[0].szCode, "000001") << c.nCommand;
    }
}

// The index chart stays below the quote block when big fonts make the block taller, and when the
// view is sized again.
TEST_F(DetailItemTest, TheIndexChartMovesBelowTheQuoteBlockWithEverySizeAndFontChange)
{
    ASSERT_TRUE(Create());
    m_pItem->SetStock(kStock, 0);
    m_pItem->Reload();
    ClickTab(3);
    Paint();
    // Measures anew at each call and converts to the view's client coordinates, which the
    // painter's rectangles use.
    const auto Place = [&] {
        CRect rc;
        m_pItem->m_pIndexChart->GetWindowRect(&rc);
        m_pItem->ScreenToClient(&rc);
        return rc;
    };
    const CRect rcNormal = Place();
    EXPECT_EQ(rcNormal, m_pItem->m_painter.m_rcTicks);

    m_pItem->SetMode(1);
    // The block's height and the tick area are compared only after a paint has laid them out with
    // the new fonts.
    Paint();
    const CRect rcBig = Place();
    EXPECT_GT(rcBig.top, rcNormal.top) << "the big block is taller";
    EXPECT_EQ(rcBig, m_pItem->m_painter.m_rcTicks);

    // Still in the big mode: the view loses 100 pixels of height, from 600 to 500.
    m_pItem->MoveWindow(0, 0, 200, 500);
    Paint();
    EXPECT_EQ(Place(), m_pItem->m_painter.m_rcTicks);
    EXPECT_EQ(Place().bottom, m_pItem->m_painter.m_rcContent.bottom);

    m_pItem->SetMode(0);
    Paint();
    // The top depends on the font mode and not on the view's height, so it returns to its first
    // value; the bottom keeps the loss of 100 pixels.
    EXPECT_EQ(Place().top, rcNormal.top);
    EXPECT_EQ(Place().bottom, rcNormal.bottom - 100);
}

} // namespace
