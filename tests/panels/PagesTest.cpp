// The stock and index pages through the host's bus: which panel a view request opens, what the
// host's modules are told, the pages made on first use, the stock handed to a page when it is
// shown, the page keys, the news-station tab and the commands "F8" and "D2D_CHANGE".
#include "core/StockProfile.h"
#include "core/ViewIds.h"
#include "core/ViewMessages.h"
#include "core/ViewRecords.h"
#include "kline/KLineItem.h"
#include "panels/BasePanel.h"
#include "panels/IndividualSharePanel.h"
#include "panels/KLinePanel.h"
#include "panels/MarketIndexRealtimePanel.h"
#include "panels/MultiStockPanel.h"
#include "panels/RealTimePanel.h"
#include "panels/SingleViewPanels.h"
#include "panels/WebBrowserPanel.h"
#include "platform/base/textcodec.h"
#include "platform/browser/webbrowser.h"
#include "realtime/DetailItem.h"
#include "realtime/MultiRealTimeItem.h"
#include "realtime/RealtimeItem.h"
#include "tests/panels/PagesFixture.h"
#include "tests/support/SpyLog.h"
#include "tests/support/SpyPopups.h"

#include <algorithm>
#include <cstring>

namespace {

using pagestest::PagesFixture;
using pagestest::shownview_t;
using pagestest::TextOf;
using Views = std::vector<shownview_t>;

class PagesTest : public PagesFixture {
protected:
    // Null when the active panel is not a tabbed one, so tests that change panels must ask again.
    CTabPagePanel* Tabs() { return dynamic_cast<CTabPagePanel*>(Active()); }
    // The stock of the panel, which can differ from that of its pages: a hidden page keeps its old
    // stock until it is shown. "none" means there is no panel or it gives no stock, and stays
    // apart from the empty text of an empty key.
    std::string PanelStock()
    {
        stockkey_t key{};
        return Active() && Active()->GetStockKey(&key) ? TextOf(key) : std::string("none");
    }
    // Works on hidden pages as well, and gives "none" for a page that has not been made yet.
    std::string PageStock(CPanel* pPage)
    {
        stockkey_t key{};
        return pPage && pPage->GetStockKey(&key) ? TextOf(key) : std::string("none");
    }
    // Counts each time the stock appears in a recorded call whose mode is not 0. The recording
    // runs on through the test, so a count means something only beside an earlier one.
    std::size_t SubscriptionsOf(const char* szStock)
    {
        std::size_t n = 0;
        for (const auto& call : m_data.Subscriptions())
            for (const stockkey_t& key : call.keys)
                n += call.nMode != 0 && TextOf(key) == szStock;
        return n;
    }
    bool Visible(CWnd* pWnd) { return pWnd && (pWnd->GetStyle() & WS_VISIBLE) != 0; }
};

TEST_F(PagesTest, EveryPageIdOpensItsTabPanelAndSiblingsReuseIt)
{
    // The first id of each range names the panel and the next four its pages, so 3030 is the stock
    // panel and 3031 to 3034 are pages in it.
    const struct {
        int nFirst, nLast;
        const char* szStock;
        CRuntimeClass* pClass;
    } panels[] = {
        {3030, 3034, "SH600000", RUNTIME_CLASS(CIndividualSharePanel)},
        {3010, 3014, "SZ399001", RUNTIME_CLASS(CMarketIndexPanel)},
    };
    for (const auto& p : panels) {
        CPanel* pFirst = nullptr;
        for (int nId = p.nFirst; nId <= p.nLast; ++nId) {
            m_host.Main().Clear();
            m_host.Quickpick().Clear();
            Show(nId, p.szStock);
            ASSERT_NE(Active(), nullptr) << nId;
            EXPECT_TRUE(Active()->IsKindOf(p.pClass)) << nId;
            if (!pFirst)
                pFirst = Active();
            EXPECT_EQ(Active(), pFirst) << nId << ": a sibling id makes no second panel";
            // The id of the panel itself shows the current page; a page id shows that page.
            const int nShown = nId == p.nFirst ? p.nFirst + 1 : nId;
            EXPECT_EQ(Active()->m_nViewId, nShown) << nId;
            ASSERT_FALSE(Reported().empty()) << nId;
            // Only the last report is compared, because the request that makes the panel also
            // reports the page it starts on.
            EXPECT_EQ(Reported().back(), (shownview_t{nShown, p.szStock})) << nId;
            EXPECT_EQ(Reported(true), Reported()) << nId << ": QUICKPICK hears what MAIN hears";
            EXPECT_EQ(GetStockProfile()->m_nCurViewId, nShown);
        }
    }
    const auto& panelsMade = Dlg()->m_PanelMag.GetPanels();
    // Ten requests went out, five for each range, and only two tabbed panels may exist. Panels of
    // other kinds are left out of the count.
    EXPECT_EQ(std::count_if(panelsMade.begin(), panelsMade.end(),
                            [](CPanel* p) { return p->IsKindOf(RUNTIME_CLASS(CTabPagePanel)); }),
              2);
}

TEST_F(PagesTest, TheFirstRequestMakesTheMinutePageWithTheStartStockFirst)
{
    Show(VIEW_STOCK_KLINE, "SH600000");
    // Making the panel shows its minute page with the start stock and reports it; the requested
    // page and stock follow as a second report. A change that made the requested page directly
    // would lose the first.
    EXPECT_EQ(Reported(), (Views{{VIEW_STOCK_REALTIME, "SH601398"}, {VIEW_STOCK_KLINE, "SH600000"}}));
    ASSERT_NE(Tabs(), nullptr);
    EXPECT_TRUE(Tabs()->GetPage(0)->IsKindOf(RUNTIME_CLASS(CRealTimePanel)));
    EXPECT_TRUE(Tabs()->GetPage(1)->IsKindOf(RUNTIME_CLASS(CKLinePanel)));
    EXPECT_EQ(Tabs()->GetPage(2), nullptr) << "pages are made on first use";
    EXPECT_EQ(Tabs()->m_pCurPage, Tabs()->GetPage(1));
    EXPECT_EQ(PageStock(Tabs()->GetPage(1)), "SH600000");
    // The minute page keeps the start stock until it is shown again.
    EXPECT_EQ(PageStock(Tabs()->GetPage(0)), "SH601398");

    // The index panel starts on the Shanghai composite.
    m_host.Main().Clear();
    Show(VIEW_INDEX_KLINE, "SZ399001");
    EXPECT_EQ(Reported(), (Views{{VIEW_INDEX_REALTIME, "SH000001"}, {VIEW_INDEX_KLINE, "SZ399001"}}));
    EXPECT_TRUE(Tabs()->GetPage(0)->IsKindOf(RUNTIME_CLASS(CMarketIndexRealtimePanel)));
}

TEST_F(PagesTest, AShownPageIsReloadedOnlyWhenTheStockChanged)
{
    // Both pages are shown with the stock before counting, since a page made for the first time
    // has to subscribe. The second request names no stock and keeps SH600000.
    Show(VIEW_STOCK_REALTIME, "SH600000");
    Show(VIEW_STOCK_KLINE);
    Settle();
    // Taken after Settle, so that subscriptions still on their way are not mistaken for a reload
    // later.
    const std::size_t nBefore = SubscriptionsOf("SH600000");
    Show(VIEW_STOCK_REALTIME);
    Show(VIEW_STOCK_KLINE);
    Settle();
    EXPECT_EQ(SubscriptionsOf("SH600000"), nBefore) << "the same stock reloads nothing";

    // A new stock goes to the page shown, and to the other one only when that is shown again.
    Show(VIEW_STOCK_KLINE, "SZ000001");
    EXPECT_EQ(PageStock(Tabs()->GetPage(1)), "SZ000001");
    EXPECT_EQ(PageStock(Tabs()->GetPage(0)), "SH600000");
    Show(VIEW_STOCK_REALTIME);
    EXPECT_EQ(PageStock(Tabs()->GetPage(0)), "SZ000001");
    auto* pRealtime = dynamic_cast<CRealTimePanel*>(Tabs()->GetPage(0));
    ASSERT_NE(pRealtime, nullptr);
    stockkey_t chartKey{};
    // Asks the chart inside the page too: the page's own key could be right while the chart still
    // draws the old stock.
    ASSERT_TRUE(pRealtime->m_pRealtimeItem->GetStockKey(&chartKey));
    EXPECT_EQ(TextOf(chartKey), "SZ000001");
    EXPECT_EQ(GetStockProfile()->m_nCurViewId, VIEW_STOCK_REALTIME);
}

TEST_F(PagesTest, ThePanelIdShowsTheCurrentPageWithANewStock)
{
    Show(VIEW_STOCK_DEALS, "SH600000");
    // The panel's id carries a new stock but no page, so the deals page must stay and take the
    // stock, without a return to the first page.
    Show(VIEW_STOCK, "SZ000002");
    EXPECT_EQ(Active()->m_nViewId, VIEW_STOCK_DEALS);
    EXPECT_EQ(PageStock(Tabs()->m_pCurPage), "SZ000002");
    stockkey_t current{};
    // The stock given to the panel must also reach the profile, from which views opened without a
    // stock take theirs.
    ASSERT_TRUE(GetStockProfile()->GetCurrentStock(current));
    EXPECT_EQ(TextOf(current), "SZ000002");
}

TEST_F(PagesTest, ACommandWithoutACodeKeepsTheCurrentStock)
{
    Show(VIEW_STOCK_REALTIME, "SH600000");
    // A kind-1 request whose code is empty.
    m_host.ShowView(VIEW_STOCK_KLINE, MARKET_SHSE, "");
    stockkey_t current{};
    ASSERT_TRUE(GetStockProfile()->GetCurrentStock(current));
    EXPECT_EQ(TextOf(current), "SH600000");
    EXPECT_EQ(PanelStock(), "SH600000");

    // The period view is outside the tabbed panel and goes through its own handling, yet a market
    // without a code must not replace the current stock there either.
    Show(VIEW_PERIOD_KLINE);
    m_host.ShowView(VIEW_PERIOD_KLINE, MARKET_SHSE, "");
    ASSERT_TRUE(GetStockProfile()->GetCurrentStock(current));
    EXPECT_EQ(TextOf(current), "SH600000");
}

TEST_F(PagesTest, TheIndexPanelTakesOnlyIndicesAndPagesBetweenTheTwoExchanges)
{
    Show(VIEW_INDEX_REALTIME, "SZ399001");
    EXPECT_EQ(PanelStock(), "SZ399001");
    Show(VIEW_INDEX_KLINE, "SH600000");
    EXPECT_EQ(PanelStock(), "SZ399001") << "a stock is no index";
    EXPECT_EQ(Active()->m_nViewId, VIEW_INDEX_KLINE) << "the page still switches";

    // Key repeats faster than the step delay step once, after the last one.
    Show(VIEW_INDEX_REALTIME);
    m_host.Main().Clear();
    // Every press starts the delay afresh. The presses come 50 ms apart, 200 ms in all, and the
    // index is still unchanged 50 ms after the last one; a delay counted from the first press
    // would have run out by then.
    for (int i = 0; i < 4; ++i) {
        Key(VK_NEXT);
        Settle(50);
    }
    EXPECT_EQ(PanelStock(), "SZ399001");
    // Now 150 ms have passed since the last press, so the step is due. It is one step from
    // SZ399001 to SH000001, not four, which would end on SZ399001 again.
    Settle(100);
    EXPECT_EQ(PanelStock(), "SH000001");
    EXPECT_EQ(Reported(), (Views{{VIEW_INDEX_REALTIME, "SH000001"}}));
    EXPECT_EQ(PageStock(Tabs()->m_pCurPage), "SH000001");

    // The tick page does not step.
    Show(VIEW_INDEX_DEALS);
    Key(VK_PRIOR);
    // Longer than the 150 ms that were enough for a step above, so an unchanged index shows the
    // key was ignored and not merely late.
    Settle(200);
    EXPECT_EQ(PanelStock(), "SH000001");
}

TEST_F(PagesTest, TheNewsTabOpensTheNewsStationAndLeavesThePageShown)
{
    // The spies must be in place and the log empty before the tab is used, so that the lines found
    // below come from this test's news window.
    testsupport::ScopedSpyPopups popups;
    testsupport::ClearSpyLog();
    Show(VIEW_STOCK_DEALS, "SH600000");
    CPanel* pPage = Tabs()->m_pCurPage;
    m_host.Main().Clear();
    Tabs()->m_TabCtrl.SetCurSel(5, FALSE, FALSE);
    // Tab 5 has no page of its own. SwitchPage opens the news window and returns with the deals
    // page still current.
    Tabs()->SwitchPage(5);
    EXPECT_NE(Dlg()->GetNewsWnd(), nullptr);
    const auto log = testsupport::SpyLinesOf("NewsDlg");
    EXPECT_NE(std::find(log.begin(), log.end(), "ShowNews -1"), log.end()) << ::testing::PrintToString(log);
    EXPECT_NE(std::find(log.begin(), log.end(), "SetTitle 股市情报站"), log.end()) << ::testing::PrintToString(log);
    EXPECT_EQ(Tabs()->m_pCurPage, pPage);
    EXPECT_TRUE(Visible(pPage));
    // The strip and the panel differ on purpose here: the strip shows tab 5 as selected, while
    // m_nCurTab remains 2, the index of the page still on view.
    EXPECT_EQ(Tabs()->m_nCurTab, 2);
    EXPECT_EQ(Tabs()->m_TabCtrl.GetCurSel(), 5);
    EXPECT_TRUE(Reported().empty());
}

TEST_F(PagesTest, TheTickPageOpensOnTheNewestDeals)
{
    Show(VIEW_STOCK_DEALS, "SH600000");
    auto* pDeals = dynamic_cast<CDealDataPanel*>(Tabs()->m_pCurPage);
    ASSERT_NE(pDeals, nullptr);
    ASSERT_NE(pDeals->m_pDetailItem, nullptr);
    EXPECT_EQ(pDeals->m_pDetailItem->m_painter.m_nDisplayMode, DETAIL_MODE_TICKS);
    EXPECT_EQ(pDeals->m_pDetailItem->m_painter.m_nDealTop, -1);

    // Stands for a list scrolled away from its opening position, so that the reset to -1 by the
    // command can be seen.
    pDeals->m_pDetailItem->m_painter.m_nDealTop = 7;
    // The copies below bring no terminator with them; the zeroed command supplies the zeros after
    // the code and the command text.
    viewcmd_t cmd{};
    cmd.nKind = 1;
    cmd.nViewId = VIEW_STOCK_DEALS;
    cmd.dwMarket = MARKET_SHSE;
    std::memcpy(cmd.szCode, "600000", 6);
    std::memcpy(cmd.szCmd, "d2d_change", 10);
    // Goes straight to the panel manager, without the host's message. The command is in lower case
    // here, so its letters are matched without regard to case.
    Dlg()->m_PanelMag.ShowView(&cmd);
    EXPECT_EQ(pDeals->m_pDetailItem->m_painter.m_nDealTop, -1);

    // The price-table page holds the detail in its price-table mode.
    Show(3034);
    auto* pPrices = dynamic_cast<CPriceTablePanel*>(Tabs()->m_pCurPage);
    ASSERT_NE(pPrices, nullptr);
    // The same detail item serves both pages; only the display mode tells them apart.
    EXPECT_EQ(pPrices->m_pDetailItem->m_painter.m_nDisplayMode, DETAIL_MODE_PRICES);
}

TEST_F(PagesTest, HiddenPagesAreClosedWithThePanel)
{
    // Leaves a hidden deals page behind the minute page and the whole stock panel hidden behind
    // the index panel, so closing has to reach pages that are not on view.
    Show(VIEW_STOCK_DEALS, "SH600000");
    Show(VIEW_STOCK_REALTIME);
    Show(VIEW_INDEX_REALTIME);
    ASSERT_EQ(Dlg()->m_PanelMag.GetPanels().size(), 2u);
    Dlg()->m_PanelMag.CloseAll();
    // Lets messages left over from closing be handled before the lists are examined.
    plat::PumpUntilIdle();
    EXPECT_TRUE(Dlg()->m_PanelMag.GetPanels().empty());
    // A page that closed without giving up its registration would raise this above one.
    EXPECT_TRUE(m_data.CallBacks().size() <= 1u) << "only the main dialog stays registered";
}

} // namespace

namespace {

class PageKeysTest : public PagesTest {
protected:
    // A press on the vertical strip at the first point of the tab.
    bool ClickStripTab(int nTab)
    {
        // Walks down the middle of the strip pixel by pixel and asks the strip itself which tab is
        // there, so that tab heights and gaps need not be known. Returns false when no point
        // belongs to the tab.
        CCustomTabCtrl& strip = Tabs()->m_TabCtrl;
        CRect rc;
        strip.GetClientRect(&rc);
        for (int y = rc.top; y < rc.bottom; ++y) {
            const CPoint pt(rc.CenterPoint().x, y);
            if (strip.HitTest(pt) != nTab)
                continue;
            strip.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
            strip.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
            return true;
        }
        return false;
    }
};

TEST_F(PageKeysTest, TheStripsTabsShowTheirPages)
{
    Show(VIEW_STOCK_REALTIME, "SH600000");
    plat::RenderWindow(m_host.Parent().GetSafeHwnd());
    m_host.Main().Clear();
    // The order 2, 1, 0 starts away from the minute page already shown, so every click is a real
    // change and gives exactly one report, three in all.
    for (const auto& [nTab, nView] : {std::pair{2, VIEW_STOCK_DEALS}, std::pair{1, VIEW_STOCK_KLINE}, std::pair{0, VIEW_STOCK_REALTIME}}) {
        ASSERT_TRUE(ClickStripTab(nTab)) << nTab;
        EXPECT_EQ(Active()->m_nViewId, nView);
        EXPECT_EQ(Tabs()->m_nCurTab, nTab);
        EXPECT_EQ(Reported().back(), (shownview_t{nView, "SH600000"}));
    }
    EXPECT_EQ(Reported().size(), 3u);
}

TEST_F(PageKeysTest, PageDownAndUpStepThroughTheBrowseListOnTheChartPages)
{
    Show(VIEW_STOCK_KLINE, "SH600000");
    stockkey_t next{}, prev{};
    // The neighbours are asked of the profile and not written down, so the test holds whatever the
    // browse list contains.
    ASSERT_TRUE(GetStockProfile()->GetNextStock(pagestest::StockOf("SH600000"), next));
    ASSERT_TRUE(GetStockProfile()->GetPrevStock(pagestest::StockOf("SH600000"), prev));
    m_host.Main().Clear();
    Key(VK_NEXT);
    Settle(150);
    EXPECT_EQ(PanelStock(), TextOf(next));
    EXPECT_EQ(PageStock(Tabs()->m_pCurPage), TextOf(next));
    EXPECT_EQ(Reported(), (Views{{VIEW_STOCK_KLINE, TextOf(next)}}));
    // The paging flag must be down again once the step is done.
    EXPECT_EQ(GetStockProfile()->m_bPaging, 0);
    // Two presses within the delay step once.
    Key(VK_PRIOR);
    // From the next stock, one step back gives SH600000; two would give the stock before it, which
    // the last press of this test reaches.
    Key(VK_PRIOR);
    Settle(150);
    EXPECT_EQ(PanelStock(), "SH600000");
    Key(VK_PRIOR);
    Settle(150);
    EXPECT_EQ(PanelStock(), TextOf(prev));
}

// Page Down and at once another view: the stock panel, hidden before its step came due, stays on
// its stock and tells the host nothing more.
TEST_F(PageKeysTest, AStepPendingWhenThePanelGoesIsDropped)
{
    Show(VIEW_STOCK_REALTIME, "SH600000");
    CPanel* pStocks = Active();
    // No Settle follows, so the step is still waiting when the other view takes over.
    Key(VK_NEXT);
    Show(VIEW_PANORAMA);
    ASSERT_NE(Active(), pStocks);
    // Cleared after the change of view, so that only reports made later by the stock panel could
    // show up.
    m_host.Main().Clear();
    m_host.Quickpick().Clear();
    // Twice the 150 ms in which a step comes due elsewhere in these tests.
    Settle(300);
    stockkey_t key{};
    // The panel is asked through the pointer kept from before, as it is hidden but not closed.
    ASSERT_TRUE(pStocks->GetStockKey(&key));
    EXPECT_EQ(TextOf(key), "SH600000");
    EXPECT_EQ(Reported(), Views{});
    EXPECT_EQ(Reported(true), Views{});
}

// The views that open on the current stock open on the one paged to, by Page Down on a chart
// page or by 下个股票 on the basic-information page.
TEST_F(PageKeysTest, TheStockPagedToIsTheCurrentStock)
{
    Show(VIEW_STOCK_KLINE, "SH600000");
    stockkey_t next{};
    ASSERT_TRUE(GetStockProfile()->GetNextStock(pagestest::StockOf("SH600000"), next));
    Key(VK_NEXT);
    Settle(150);
    ASSERT_EQ(PanelStock(), TextOf(next));
    // Names no stock, so the period view must take the profile's current one. It would show
    // SH600000 if paging changed only the panel.
    Show(VIEW_PERIOD_KLINE);
    EXPECT_EQ(PanelStock(), TextOf(next));

    // Back to SH600000, so that the button starts from the same place and must reach the same next
    // stock.
    Show(3035, "SH600000"); // the basic-information page
    auto* pBase = dynamic_cast<CBasePanel*>(Tabs()->m_pCurPage);
    ASSERT_NE(pBase, nullptr);
    // The button's rectangle is read only after the page has been painted.
    plat::RenderWindow(m_host.Parent().GetSafeHwnd());
    const CPoint pt = pBase->m_rcNextButton.CenterPoint();
    pBase->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    pBase->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    // Checked without Settle: the button steps at once, unlike Page Down with its delay.
    ASSERT_EQ(PageStock(pBase), TextOf(next));
    Show(VIEW_PERIOD_KLINE);
    EXPECT_EQ(PanelStock(), TextOf(next));

    // Page Down on the minute page, then the nine minute charts: the first is the stock paged to.
    Show(VIEW_STOCK_REALTIME, "SH600000");
    Key(VK_NEXT);
    Settle(150);
    ASSERT_EQ(PanelStock(), TextOf(next));
    Show(3051);
    auto* pMulti = dynamic_cast<CMultiStockPanel*>(Active());
    // Each pointer on the way to the cells is checked before the next is followed, so that a
    // missing page fails the test without a crash.
    ASSERT_TRUE(pMulti && pMulti->m_pRealtimePage && pMulti->m_pRealtimePage->m_pItem);
    ASSERT_FALSE(pMulti->m_pRealtimePage->m_pItem->m_cells.empty());
    EXPECT_EQ(TextOf(pMulti->m_pRealtimePage->m_pItem->m_cells[0].m_key), TextOf(next));
}

TEST_F(PageKeysTest, F8CyclesThePeriodOnlyOnTheKLinePage)
{
    // Before the K-line page is shown, "F8" is a request for its page.
    Show(VIEW_STOCK_REALTIME, "SH600000");
    m_host.ShowViewText(VIEW_STOCK_KLINE, "F8");
    ASSERT_EQ(Active()->m_nViewId, VIEW_STOCK_KLINE);
    auto* pKLine = dynamic_cast<CKLinePanel*>(Tabs()->m_pCurPage);
    ASSERT_NE(pKLine, nullptr);
    const int nPeriod = pKLine->GetPeriod();
    // In lower case and with the K-line page on view, the same text now changes the period and
    // leaves the page where it is.
    m_host.ShowViewText(VIEW_STOCK_KLINE, "f8");
    EXPECT_NE(pKLine->GetPeriod(), nPeriod);
    EXPECT_EQ(Active()->m_nViewId, VIEW_STOCK_KLINE);

    // On another page it is a page request again, and the period stays.
    Show(VIEW_STOCK_DEALS);
    // Read after the page change, so the comparison below covers only the command that follows.
    // The K-line page is hidden but still exists, so its pointer can be used.
    const int nNow = pKLine->GetPeriod();
    m_host.ShowViewText(VIEW_STOCK_DEALS, "F8");
    EXPECT_EQ(Active()->m_nViewId, VIEW_STOCK_DEALS);
    EXPECT_EQ(pKLine->GetPeriod(), nNow);
}

TEST_F(PageKeysTest, ThePeriodPanelFollowsTheStockLastShown)
{
    Show(VIEW_STOCK_REALTIME, "SZ000002");
    Show(VIEW_PERIOD_KLINE);
    auto* pPeriods = dynamic_cast<CPreiodKLinePanel*>(Active());
    ASSERT_NE(pPeriods, nullptr);
    ASSERT_NE(pPeriods->m_pItem, nullptr);
    // The view was opened without a stock and takes the one last shown on the stock panel.
    EXPECT_EQ(PanelStock(), "SZ000002");
    EXPECT_EQ(Reported().back(), (shownview_t{VIEW_PERIOD_KLINE, "SZ000002"}));

    Settle();
    // Counted once the market is idle, so that a late request from the first showing does not look
    // like a reload.
    const std::size_t nRequests = m_data.HistoryRequests().size();
    Show(VIEW_PERIOD_KLINE);
    Settle();
    EXPECT_EQ(m_data.HistoryRequests().size(), nRequests) << "the same stock reloads nothing";

    // A stock of its own becomes the current stock.
    Show(VIEW_PERIOD_KLINE, "SH600000");
    // This time the request names a stock, which must win over the current one and then replace it
    // in the profile.
    EXPECT_EQ(PanelStock(), "SH600000");
    stockkey_t current{};
    ASSERT_TRUE(GetStockProfile()->GetCurrentStock(current));
    EXPECT_EQ(TextOf(current), "SH600000");
}

} // namespace

namespace {

// The pages with web pages beside their charts, in a current directory whose StockWebAddr.xml
// names the shareholder and block-trade pages (on a port where nothing answers: the address
// navigated to is what counts).
class PagesWebTest : public PageKeysTest {
protected:
    void SetUp() override
    {
        // The folder is entered and the address file written before the base SetUp creates the
        // dialog, so the file is there for any page made afterwards. EnterHostFolder uses only the
        // temporary folder, which exists by now, and the inherited TearDown restores the old
        // directory.
        EnterHostFolder();
        m_dir.Write("StockWebAddr.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<webaddr>\n"
                                        "  <item name=\"TenCurrentShareHolder\" url=\"http://127.0.0.1:9/web/TenCurrentShareHolder\"/>\n"
                                        "  <item name=\"GrailBlockTradeList\" url=\"http://127.0.0.1:9/web/GrailBlockTradeList\"/>\n"
                                        "</webaddr>\n");
        PageKeysTest::SetUp();
    }
    static std::string Location(HWND hBrowser) { return plat::WideToUtf8(plat::BrowserLocation(hBrowser)); }
};

// The K-line page's folded column, shown again after the stock changed, shows the shareholders
// of the stock shown.
TEST_F(PagesWebTest, TheShareholderPageShownAgainFollowsTheStock)
{
    Show(VIEW_STOCK_KLINE, "SH600000");
    auto* pKLine = dynamic_cast<CKLinePanel*>(Tabs()->m_pCurPage);
    ASSERT_TRUE(pKLine && pKLine->m_pKLineItem && pKLine->m_pWebPanel);
    // Fetched once and used to the end: folding the column hides the browser, and the same window
    // must load the new address when it is shown again.
    const HWND hBrowser = pKLine->m_pWebPanel->Browser().GetBrowserHwnd();
    // Paints before reading the button, because the chart changes width with every fold and the
    // button moves along with its right edge.
    const auto toggle = [&] {
        plat::RenderWindow(m_host.Parent().GetSafeHwnd());
        const CPoint pt = CRect(pKLine->m_pKLineItem->m_graph.m_rcToggle).CenterPoint();
        pKLine->m_pKLineItem->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        pKLine->m_pKLineItem->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    };
    // Brings the column to a known state, so that each later toggle has a definite meaning
    // whatever the page started with.
    if (!pKLine->m_pKLineItem->m_graph.m_bToggleState)
        toggle();
    ASSERT_TRUE(pKLine->m_pKLineItem->m_graph.m_bToggleState);
    // With the column on view, a new stock makes the browser navigate at once.
    Show(VIEW_STOCK_KLINE, "SH600016");
    EXPECT_NE(Location(hBrowser).find("StockNo=600016"), std::string::npos) << Location(hBrowser);
    toggle();
    ASSERT_FALSE(pKLine->m_pKLineItem->m_graph.m_bToggleState) << "folded";
    // The panel moves to SH600036 but the address still names 600016. The difference is what the
    // next toggle has to make up for.
    Show(VIEW_STOCK_KLINE, "SH600036");
    EXPECT_NE(Location(hBrowser).find("StockNo=600016"), std::string::npos) << "folded, it loads nothing";
    toggle();
    ASSERT_TRUE(pKLine->m_pKLineItem->m_graph.m_bToggleState);
    EXPECT_NE(Location(hBrowser).find("StockNo=600036"), std::string::npos) << Location(hBrowser);

    // Folded again, Page Down to the next stock, and shown again.
    stockkey_t next{};
    ASSERT_TRUE(GetStockProfile()->GetNextStock(pagestest::StockOf("SH600036"), next));
    toggle();
    ASSERT_FALSE(pKLine->m_pKLineItem->m_graph.m_bToggleState) << "folded";
    // The same again with the stock changed by paging, which reaches the page without a view
    // request from the host.
    Key(VK_NEXT);
    Settle(150);
    ASSERT_EQ(PanelStock(), TextOf(next));
    toggle();
    ASSERT_TRUE(pKLine->m_pKLineItem->m_graph.m_bToggleState);
    EXPECT_NE(Location(hBrowser).find(std::string("StockNo=") + next.m_szCode), std::string::npos) << Location(hBrowser);
}

// The index page's 大宗交易 follows Page Down to the other exchange's index.
TEST_F(PagesWebTest, TheBlockTradePageFollowsTheIndexPagedTo)
{
    Show(VIEW_INDEX_REALTIME, "SH000001");
    auto* pPage = dynamic_cast<CMarketIndexRealtimePanel*>(Tabs()->m_pCurPage);
    ASSERT_TRUE(pPage && pPage->m_pRealtimeItem);
    // The tabs can be clicked only while the strip is shown. If it is folded, the state is set
    // first and the page then told of the change, in place of a click on the chart's button.
    if (pPage->m_pRealtimeItem->m_realTime.m_nBottomButtonState != 1) {
        pPage->m_pRealtimeItem->m_realTime.m_nBottomButtonState = 1;
        pPage->SendMessage(WM_REALTIME_TOGGLE_B, 0, 0);
    }
    plat::RenderWindow(m_host.Parent().GetSafeHwnd());
    // Guards the access to the third tab, which is the web page.
    ASSERT_GT(pPage->m_arrBottomTabs.size(), 2u);
    const CPoint pt = CRect(pPage->m_arrBottomTabs[2].rect).CenterPoint();
    pPage->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    pPage->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    ASSERT_EQ(pPage->m_nCurBottomTab, 2);
    const HWND hBrowser = pPage->m_WebDlg.GetBrowserHwnd();
    // The address holds the code without its market, so SH000001 appears as StockNo=000001.
    EXPECT_NE(Location(hBrowser).find("StockNo=000001"), std::string::npos) << Location(hBrowser);
    Key(VK_NEXT);
    Settle(150);
    // One Page Down from the Shanghai index leads to the Shenzhen one. This is asserted first, so
    // a wrong address below can only mean that the web page did not follow.
    ASSERT_EQ(PanelStock(), "SZ399001");
    EXPECT_NE(Location(hBrowser).find("StockNo=399001"), std::string::npos) << Location(hBrowser);
}

} // namespace
