// The panorama through the host's bus and the mouse: its layout, the quadrant a click focuses,
// the charts switched and re-targeted by their commands, the top-ten category of an index, the
// full views a double click opens, and its look.
#include "core/StockKey.h"
#include "core/StockRow.h"
#include "core/ViewIds.h"
#include "core/ViewMessages.h"
#include "kline/KLineItem.h"
#include "kline/StockGraph.h"
#include "panels/IndividualSharePanel.h"
#include "panels/ListItem.h"
#include "panels/PanoramaPanel.h"
#include "platform/wnd/Input.h"
#include "realtime/RealTimeIds.h"
#include "realtime/RealtimeItem.h"
#include "tests/panels/MonitorFixture.h"
#include "tests/support/MenuChoice.h"
#include "tests/support/Snapshot.h"

#include <algorithm>

namespace {

using pagestest::StockOf;
using pagestest::TextOf;

// The second size checks the rounding. Three tenths of 999 is 299.7 and must be cut to 299; a
// third of 601 is cut to 200, so the rows break at 200 and 400 and the last row takes the spare
// pixel, ending at 601.
TEST(PanoramaLayout, RectanglesFollowTheClientSize)
{
    struct case_t {
        int cx, cy;
        // a, b and c are the quadrants in rcQuad order; top16 and top17 are the expected
        // rcTopList[0] and [1], title16 the title above the first of them.
        CRect a, b, c, top16, top17, bottom, side, title16, titleSide;
    };
    const case_t cases[] = {
        {1000, 600, {0, 0, 300, 200}, {0, 200, 300, 400}, {599, 400, 1000, 600}, {300, 20, 584, 182}, {300, 220, 584, 382},
         {0, 400, 583, 600}, {600, 20, 984, 400}, {300, 0, 600, 20}, {600, 0, 1000, 20}},
        {999, 601, {0, 0, 299, 200}, {0, 200, 299, 400}, {598, 400, 999, 601}, {299, 20, 582, 182}, {299, 220, 582, 382},
         {0, 400, 582, 601}, {598, 20, 983, 400}, {299, 0, 598, 20}, {598, 0, 999, 20}},
    };
    for (const case_t& c : cases) {
        // Names the client size in a failure, since the comparisons below print only rectangles.
        SCOPED_TRACE(std::to_string(c.cx) + "x" + std::to_string(c.cy));
        const panoramalayout_t l = ComputePanoramaLayout(c.cx, c.cy);
        EXPECT_EQ(l.rcQuad[0], c.a);
        EXPECT_EQ(l.rcQuad[1], c.b);
        EXPECT_EQ(l.rcQuad[2], c.c);
        EXPECT_EQ(l.rcTopList[0], c.top16);
        EXPECT_EQ(l.rcTopList[1], c.top17);
        EXPECT_EQ(l.rcBottomList, c.bottom);
        EXPECT_EQ(l.rcSideList, c.side);
        EXPECT_EQ(l.rcTopTitle[0], c.title16);
        EXPECT_EQ(l.rcSideTitle, c.titleSide);
    }
}

// The whole code has to match: "3990011" begins with a known index and still gives 0, the answer
// for no category. 000001 gives 0 here too, although the panel shows category 100002 for SH000001,
// so that value does not come from this function alone.
TEST(PanoramaLayout, EachIndexHasItsTopTenCategory)
{
    const std::pair<const char*, int> cases[] = {
        {"399001", 100003}, {"399005", 110004}, {"399006", 110005}, {"000002", 110002}, {"000003", 120002},
        {"000011", 130001}, {"399107", 110003}, {"399108", 120003}, {"600000", 0},      {"000001", 0},
        {"3990011", 0},     {"", 0},
    };
    for (const auto& [szCode, nCategory] : cases)
        EXPECT_EQ(IndexToTopCategory(szCode), nCategory) << szCode;
    // A null code is answered like an unknown one, so callers may pass it unchecked.
    EXPECT_EQ(IndexToTopCategory(nullptr), 0);
}

// Each test starts with the panorama opened through the host. Mouse events go in at the host's top
// window rather than straight to a chart, so the routing to the child windows is tested too, and
// stocks are compared as market plus code, such as SH601398.
class PanoramaPanelTest : public monitortest::ShownPanelFixture {
protected:
    void SetUp() override
    {
        ShownPanelFixture::SetUp();
        Show(VIEW_PANORAMA);
        // A fatal failure in SetUp keeps the test body from running, so the bodies may use Panel()
        // at once.
        ASSERT_NE(Panel(), nullptr);
    }
    // Looked up anew at each call. Once a command has made another kind of panel active this is
    // null, so read what is needed from the panorama before such a command.
    CPanoramaPanel* Panel() { return dynamic_cast<CPanoramaPanel*>(Active()); }
    // A mouse event at a point of the panel's client area.
    void Mouse(plat::MouseAction action, plat::MouseButton button, CPoint point)
    {
        // SendMouseInput gets the point relative to the top window, so it goes from the panel to
        // the screen and back into the parent. With the panel at (0, 50) in the parent, (10, 10)
        // is sent as (10, 60). The point is a copy; the caller's stays as it was.
        Panel()->ClientToScreen(&point);
        CWnd& top = m_host.Parent();
        top.ScreenToClient(&point);
        plat::SendMouseInput(top.GetSafeHwnd(), action, button, point);
    }
    // Gives an empty string both for a null item and for one that has no stock yet, so a test can
    // compare without checking first.
    std::string StockOfItem(CItem* pItem)
    {
        stockkey_t key{};
        return pItem && pItem->GetStockKey(&key) ? TextOf(key) : std::string();
    }
    // Counts keys, not calls: a call with several keys adds one for each match. The mode is not
    // looked at, so a recorded cancel of the stock counts as well.
    std::size_t SubscriptionsOf(const char* szStock)
    {
        std::size_t n = 0;
        for (const auto& call : m_data.Subscriptions())
            n += std::count_if(call.keys.begin(), call.keys.end(), [&](const stockkey_t& k) { return TextOf(k) == szStock; });
        return n;
    }
    CPoint Centre(int nQuad) { return Panel()->m_rcQuad[nQuad].CenterPoint(); }
};

TEST_F(PanoramaPanelTest, OpensOnceAndTellsTheHost)
{
    // Kept to compare below: showing the view a second time has to reuse the same panel object.
    CPanel* pFirst = Panel();
    ASSERT_FALSE(Reported().empty());
    EXPECT_EQ(Reported().back().nViewId, VIEW_PANORAMA);
    EXPECT_EQ(Reported(true), Reported());
    Show(VIEW_PANORAMA, "SZ000002");
    EXPECT_EQ(Panel(), pFirst);
    // Commands change nothing: quadrant C keeps its stock.
    EXPECT_EQ(StockOfItem(Panel()->m_pRealtime[2]), "SH601398");
    EXPECT_EQ(StockOfItem(Panel()->m_pRealtime[0]), "SH000001");
    EXPECT_EQ(StockOfItem(Panel()->m_pRealtime[1]), "SZ399001");
}

TEST_F(PanoramaPanelTest, TheClickedQuadrantSwitchesToItsKLineChartOnlyThen)
{
    Settle();
    EXPECT_EQ(StockOfItem(Panel()->m_pKLine[1]), "") << "hidden K-line charts get no stock and load nothing";
    // Without a focused quadrant the switch changes nothing.
    stockkey_t key = StockOf("SZ399001");
    // The message carries a pointer to the local key. That works because SendMessage returns only
    // after the handler is done; a posted message would find the key out of scope.
    Panel()->SendMessage(WM_REALTIME_TO_KLINE, 0, reinterpret_cast<LPARAM>(&key));
    EXPECT_FALSE(Panel()->m_pKLine[1]->IsWindowVisible());
    // A right press focuses as a left one does (its release would open the chart's menu).
    Mouse(plat::MouseAction::Down, plat::MouseButton::Right, Centre(1));
    // Cleared after the press, so the subscriptions counted below come from the switch and not
    // from the focusing.
    m_data.Clear();
    // The focus is held as the rectangle of the quadrant, not as its number.
    EXPECT_EQ(Panel()->m_rcFocus, Panel()->m_rcQuad[1]);
    Panel()->SendMessage(WM_REALTIME_TO_KLINE, 0, reinterpret_cast<LPARAM>(&key));
    EXPECT_TRUE(Panel()->m_pKLine[1]->IsWindowVisible());
    EXPECT_FALSE(Panel()->m_pRealtime[1]->IsWindowVisible());
    EXPECT_EQ(StockOfItem(Panel()->m_pKLine[1]), "SZ399001");
    // The K-line chart asks for its data only now that it is shown and has a stock.
    EXPECT_GT(SubscriptionsOf("SZ399001"), 0u);
    EXPECT_FALSE(Panel()->m_pKLine[0]->IsWindowVisible()) << "the other quadrants stay as they were";
    // Back to minutes: the minute chart shows the stock already and is not asked again.
    m_data.Clear();
    Panel()->SendMessage(WM_KLINE_TO_REALTIME, 0, reinterpret_cast<LPARAM>(&key));
    EXPECT_TRUE(Panel()->m_pRealtime[1]->IsWindowVisible());
    EXPECT_TRUE(m_data.Subscriptions().empty());
}

TEST_F(PanoramaPanelTest, ChoosingAnIndexRetargetsTheChartAndItsTopTenList)
{
    Mouse(plat::MouseAction::Down, plat::MouseButton::Left, Centre(0));
    Mouse(plat::MouseAction::Up, plat::MouseButton::Left, Centre(0));
    // A zeroed key has an empty code. The command must ignore it and leave the chart on its stock.
    stockkey_t empty{};
    Panel()->SendMessage(WM_REALTIME_SELECT_INDEX, 0, reinterpret_cast<LPARAM>(&empty));
    EXPECT_EQ(StockOfItem(Panel()->m_pRealtime[0]), "SH000001");
    stockkey_t key = StockOf("SZ399006");
    Panel()->SendMessage(WM_REALTIME_SELECT_INDEX, 0, reinterpret_cast<LPARAM>(&key));
    EXPECT_EQ(StockOfItem(Panel()->m_pRealtime[0]), "SZ399006");
    // 110005 is what IndexToTopCategory gives for 399006, so chart and list changed together.
    EXPECT_EQ(Panel()->m_pTopList[0]->m_nCategoryId, 110005);
    key = StockOf("SH000001");
    Panel()->SendMessage(WM_REALTIME_SELECT_INDEX, 0, reinterpret_cast<LPARAM>(&key));
    // IndexToTopCategory knows no category for 000001, yet the list must return to 100002 and not
    // stay on the category of the index before.
    EXPECT_EQ(Panel()->m_pTopList[0]->m_nCategoryId, 100002);
    EXPECT_NE(Panel()->m_pTopList[1]->m_nCategoryId, 100002) << "the other top-ten list is left alone";
    // A ranking row re-targets quadrant C's two charts; an empty code nothing.
    Panel()->SendMessage(WM_RANK_ROW_SELECTED, 0, reinterpret_cast<LPARAM>(&empty));
    EXPECT_EQ(StockOfItem(Panel()->m_pRealtime[2]), "SH601398");
    key = StockOf("SZ000002");
    Panel()->SendMessage(WM_RANK_ROW_SELECTED, 0, reinterpret_cast<LPARAM>(&key));
    EXPECT_EQ(StockOfItem(Panel()->m_pRealtime[2]), "SZ000002");
    // Both charts of the quadrant take the stock, whichever of them is on show, so a switch
    // between them stays on one stock.
    EXPECT_EQ(StockOfItem(Panel()->m_pKLine[2]), "SZ000002");
}

// 基本资料 in the right-button menu of the stock quadrant's chart, minutes or K-line (chosen by the
// same menu's 切换K线/分时), opens the basic information of its stock.
TEST_F(PanoramaPanelTest, BasicInformationInTheStockQuadrantOpensThatStocksPage)
{
    // Chooses the named item in the chart's right-button menu and returns how often it was chosen,
    // 1 if the menu came up and had it. Both press and release are needed, as the release opens
    // the menu. The choice is in force only within this call; Settle lets the chosen command
    // finish before it ends.
    const auto rightClick = [&](const wchar_t* szItem) {
        testsupport::ScopedMenuChoice choice(szItem);
        Mouse(plat::MouseAction::Down, plat::MouseButton::Right, Centre(2));
        Mouse(plat::MouseAction::Up, plat::MouseButton::Right, Centre(2));
        Settle();
        return choice.m_nChosen;
    };
    for (const bool bKLine : {false, true}) {
        SCOPED_TRACE(bKLine ? "K-line" : "minutes");
        // The round before left the stock's own panel active, so the panorama has to be brought
        // back first.
        Show(VIEW_PANORAMA);
        ASSERT_NE(Panel(), nullptr);
        Settle();
        // The menu item is a toggle, so it is chosen only when the wrong chart is showing;
        // choosing it regardless would switch away from the right one. Comparing with FALSE turns
        // the BOOL into a bool that can be set against bKLine.
        if (bKLine != (Panel()->m_pKLine[2]->IsWindowVisible() != FALSE)) {
            ASSERT_EQ(rightClick(L"切换K线/分时"), 1);
        }
        CItem* pChart = bKLine ? static_cast<CItem*>(Panel()->m_pKLine[2]) : static_cast<CItem*>(Panel()->m_pRealtime[2]);
        ASSERT_TRUE(pChart->IsWindowVisible());
        // Read before the menu is used, because Panel() is null once the stock's page is active.
        const std::string strStock = StockOfItem(pChart);
        ASSERT_FALSE(strStock.empty());
        ASSERT_EQ(rightClick(L"基本资料"), 1) << "the chart's menu offers 基本资料";
        ASSERT_NE(Active(), nullptr);
        EXPECT_TRUE(Active()->IsKindOf(RUNTIME_CLASS(CIndividualSharePanel)));
        EXPECT_EQ(Active()->m_nViewId, 3035);
        stockkey_t key{};
        ASSERT_TRUE(Active()->GetStockKey(&key));
        EXPECT_EQ(TextOf(key), strStock);
    }
}

// A row of a top-ten list marked by a click keeps its mark on its stock through the new ten the
// market sends at each refresh of the session.
TEST_F(PanoramaPanelTest, AMarkedTopTenRowKeepsItsMarkThroughTheRefresh)
{
    Settle();
    CListItem& list = *Panel()->m_pTopList[0];
    // Row 0 is the header, so more than four rows means that row 3, clicked below, holds a stock
    // with others around it.
    ASSERT_GT(list.m_Grid.GetRowCount(), 4);
    CRect rcCell;
    ASSERT_TRUE(list.m_Grid.GetCellRect(3, 1, &rcCell));
    // The cell's rectangle is in the grid's coordinates while Mouse expects the panel's, hence the
    // way over the screen.
    CPoint pt = rcCell.CenterPoint();
    list.m_Grid.ClientToScreen(&pt);
    Panel()->ScreenToClient(&pt);
    Mouse(plat::MouseAction::Down, plat::MouseButton::Left, pt);
    Mouse(plat::MouseAction::Up, plat::MouseButton::Left, pt);
    const int nMarked = list.m_Grid.GetFocusCell().row;
    ASSERT_EQ(nMarked, 3);
    const auto* pLink = reinterpret_cast<const rowlink_t*>(list.m_Grid.GetItemData(3, 0));
    ASSERT_TRUE(pLink && pLink->pRow);
    // The key is copied out of the row now. The refresh may replace the rows, so pLink must not be
    // used after it.
    const stockkey_t marked = MakeStockKey(pLink->pRow->m_report.m_dwMarket, pLink->pRow->m_report.m_szCode);
    // Both kinds of sort request are counted, as either may fetch the new ten.
    const std::size_t nAnswers = m_data.RequestsOf("RequestSort").size() + m_data.RequestsOf("RequestSortEx").size();
    for (int i = 0; i < 2; ++i)
        Settle(LIST_REFRESH_MS + 100);
    // Without proof of a new request the checks below would also pass on a list that was never
    // refreshed.
    ASSERT_GT(m_data.RequestsOf("RequestSort").size() + m_data.RequestsOf("RequestSortEx").size(), nAnswers)
        << "the refresh asked for a new ten";
    // The stock is looked up by its key, since the new ranking may have moved it away from row 3.
    // A result of 0 or less is the header or no row at all.
    const int nRow = list.FindGridRow(marked);
    ASSERT_GT(nRow, 0) << TextOf(marked) << " is still among the ten";
    EXPECT_EQ(list.m_Grid.GetFocusCell().row, nRow);
    EXPECT_TRUE(list.m_Grid.GetItemState(nRow, 1) & GCS_SELECTED);
    // The mark must have moved, not been copied: the old row keeps no selection if the stock now
    // stands elsewhere.
    for (int r = 1; r < list.m_Grid.GetRowCount(); ++r) {
        if (r != nRow) {
            EXPECT_FALSE(list.m_Grid.GetItemState(r, 1) & GCS_SELECTED) << "row " << r;
        }
    }
}

TEST_F(PanoramaPanelTest, ADoubleClickOpensTheFullViewOfTheQuadrantsChart)
{
    // Outside the quadrants nothing opens.
    Mouse(plat::MouseAction::DoubleClick, plat::MouseButton::Left, Panel()->m_rcSideTitle.CenterPoint());
    EXPECT_EQ(Active(), Panel());
    // Sets only the flag, without the switch command. The double click goes by this flag when it
    // picks the K-line view for the quadrant.
    Panel()->m_bShowKLine[2] = 1;
    Mouse(plat::MouseAction::DoubleClick, plat::MouseButton::Left, Centre(2));
    ASSERT_NE(Active(), nullptr);
    EXPECT_TRUE(Active()->IsKindOf(RUNTIME_CLASS(CIndividualSharePanel)));
    EXPECT_EQ(Active()->m_nViewId, VIEW_STOCK_KLINE);
    stockkey_t key{};
    ASSERT_TRUE(Active()->GetStockKey(&key));
    EXPECT_EQ(TextOf(key), "SH601398");
}

TEST_F(PanoramaPanelTest, Snapshot)
{
    // The picture is comparable only once the three minute charts have data and the side list and
    // the first top-ten list have rows; otherwise it would show a half-loaded panel.
    EXPECT_TRUE(testsupport::PumpUntil([&] {
        for (CRealtimeItem* p : Panel()->m_pRealtime)
            if (p->m_realTime.m_days[0].GetSize() == 0)
                return false;
        return Panel()->m_pSideList->m_StockList.GetCount() > 0 && Panel()->m_pTopList[0]->m_StockList.GetCount() > 0;
    }));
    Settle(100);
    EXPECT_TRUE(testsupport::WindowMatchesSnapshot(Panel()->GetSafeHwnd(), "tests/panels/snapshots/panorama-start.png"));
}

} // namespace
