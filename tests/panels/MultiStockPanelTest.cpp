// The multi-stock views through the host's bus: which page a request shows and from which
// stock, a stock request that replaces only the selected cell while the grid keeps running, the
// period key of the K-line grid, and what the host's modules are told.
#include "core/CurrentView.h"
#include "core/StockProfile.h"
#include "core/ViewIds.h"
#include "core/ViewRecords.h"
#include "kline/MultiKLineItem.h"
#include "panels/MultiStockPanel.h"
#include "realtime/MultiRealTimeItem.h"
#include "tests/panels/MonitorFixture.h"
#include "tests/support/Snapshot.h"

#include <algorithm>

namespace {

using pagestest::PagesFixture;
using pagestest::shownview_t;
using pagestest::StockOf;
using pagestest::TextOf;

constexpr int kCancel = 2; // SUBSCRIBE_CANCEL

class MultiStockPanelTest : public PagesFixture {
protected:
    CMultiStockPanel* Panel() { return dynamic_cast<CMultiStockPanel*>(Active()); }
    CMultiRealTimeItem* MinuteGrid() { return Panel() && Panel()->m_pRealtimePage ? Panel()->m_pRealtimePage->m_pItem : nullptr; }
    CMultiKLineItem* KLineGrid() { return Panel() && Panel()->m_pKLinePage ? Panel()->m_pKLinePage->m_pItem : nullptr; }
    std::vector<std::string> MinuteCells()
    {
        std::vector<std::string> cells;
        for (const CRealTime& cell : MinuteGrid()->m_cells)
            cells.push_back(TextOf(cell.m_key));
        return cells;
    }
    // Stocks whose pushes were cancelled since the last Clear.
    std::vector<std::string> Cancelled()
    {
        std::vector<std::string> out;
        for (const auto& call : m_data.Subscriptions())
            if (call.nMode == kCancel)
                for (const stockkey_t& key : call.keys)
                    out.push_back(TextOf(key));
        return out;
    }
};

TEST_F(MultiStockPanelTest, EveryIdOpensThePanelAndReportsTheViewWithoutAStock)
{
    CPanel* pFirst = nullptr;
    for (const int nId : {3051, 3052, 3050}) {
        SCOPED_TRACE(nId);
        m_host.Main().Clear();
        m_host.Quickpick().Clear();
        Show(nId);
        ASSERT_NE(Panel(), nullptr);
        if (!pFirst)
            pFirst = Panel();
        EXPECT_EQ(Panel(), pFirst) << "a sibling id makes no second panel";
        // 3050 picks the K-line grid only after a K-line page, which the grid is not.
        const int nShown = nId == 3050 ? 3051 : nId;
        EXPECT_EQ(Panel()->m_nViewId, nShown);
        EXPECT_EQ(m_host.Main().MessagesOf(WM_MODULE_VIEW_CHANGED).size(), 1u);
        EXPECT_EQ(Reported(), (std::vector<shownview_t>{{nShown, ""}}));
        EXPECT_EQ(Reported(true), Reported());
        EXPECT_EQ(GetStockProfile()->m_nCurViewId, nShown);
    }
    // An id of no multi-stock view does nothing.
    m_host.Main().Clear();
    viewcmd_t cmd{};
    cmd.nViewId = 3099;
    Panel()->OnViewCommand(&cmd);
    EXPECT_TRUE(Reported().empty());
}

TEST_F(MultiStockPanelTest, TheStartStockComesFromTheProfile)
{
    struct case_t {
        const char* name;
        int nPrevView;
        int nCommandView;
        const char* szCommandStock;
        int nShown;
        const char* szCell0;
        int nPeriod; // of the K-line grid; 0 for the minute grid
    };
    const case_t cases[] = {
        {"3050 after a K-line page", VIEW_STOCK_KLINE, 3050, nullptr, 3052, "SZ000002", 6},
        {"3050 after a minute page", VIEW_STOCK_REALTIME, 3050, nullptr, 3051, "SH600000", 0},
        {"a stock from another view is ignored", VIEW_STOCK_REALTIME, 3051, "SZ000001", 3051, "SH600000", 0},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        GetStockProfile()->SetCurrentStock(StockOf("SH600000"));
        GetStockProfile()->SetLastKLine(StockOf("SZ000002"), 6);
        SetProfileCurViewId(c.nPrevView);
        Show(c.nCommandView, c.szCommandStock);
        ASSERT_NE(Panel(), nullptr);
        EXPECT_EQ(Panel()->m_nViewId, c.nShown);
        Settle();
        if (c.nPeriod) {
            ASSERT_NE(KLineGrid(), nullptr);
            EXPECT_EQ(TextOf(KLineGrid()->m_graphs[0].m_stock), c.szCell0);
            EXPECT_EQ(KLineGrid()->m_nLoadedPeriod, c.nPeriod);
        } else {
            ASSERT_NE(MinuteGrid(), nullptr);
            EXPECT_EQ(MinuteCells()[0], c.szCell0);
        }
        Dlg()->m_PanelMag.CloseAll();
    }
}

TEST_F(MultiStockPanelTest, AStockRequestOnTheGridReplacesOnlyTheSelectedCell)
{
    // A stock outside the own stocks: the grid pages through all A shares, each cell another.
    GetStockProfile()->SetCurrentStock(StockOf("SH600030"));
    SetProfileCurViewId(VIEW_STOCK_REALTIME);
    Show(3051);
    Settle();
    ASSERT_NE(MinuteGrid(), nullptr);
    for (const int nCell : {4, 0}) {
        SCOPED_TRACE(nCell);
        std::vector<std::string> before = MinuteCells();
        ASSERT_FALSE(before[8].empty()) << "the browse list fills every cell";
        MinuteGrid()->m_nSelected = nCell;
        m_data.Clear();
        const char* szNew = nCell == 4 ? "SZ000002" : "SZ000001";
        Show(3051, szNew);
        std::vector<std::string> expected = before;
        expected[static_cast<std::size_t>(nCell)] = szNew;
        EXPECT_EQ(MinuteCells(), expected);
        // Only the stock that left the grid stops its pushes; the other cells keep running.
        EXPECT_EQ(Cancelled(), (std::vector<std::string>{before[static_cast<std::size_t>(nCell)]}));
    }
}

TEST_F(MultiStockPanelTest, TheKLineGridKeepsItsDataUnlessStockOrPeriodChanged)
{
    GetStockProfile()->SetLastKLine(StockOf("SH600000"), 5);
    SetProfileCurViewId(VIEW_STOCK_KLINE);
    Show(3052);
    Settle();
    ASSERT_NE(KLineGrid(), nullptr);
    m_data.Clear();
    Show(3052);
    Settle();
    EXPECT_TRUE(m_data.Subscriptions().empty()) << "the same stock and period reload nothing";
    EXPECT_TRUE(m_data.HistoryRequests().empty());
    // "F8" moves every cell on to the next period and shows the page without a reload.
    m_host.ShowViewText(3052, "f8");
    Settle();
    EXPECT_EQ(KLineGrid()->m_graphs[0].m_nKType, 6);
    EXPECT_EQ(KLineGrid()->m_graphs[8].m_nKType, 6);
    EXPECT_EQ(Cancelled(), std::vector<std::string>{});
    // A stock request while the grid shows: the selected cell only.
    KLineGrid()->m_nSelCell = 2;
    const std::string strOther = TextOf(KLineGrid()->m_graphs[3].m_stock);
    Show(3052, "SZ000002");
    EXPECT_EQ(TextOf(KLineGrid()->m_graphs[2].m_stock), "SZ000002");
    EXPECT_EQ(TextOf(KLineGrid()->m_graphs[3].m_stock), strOther);
}

} // namespace

namespace {

class MultiStockSnapshot : public monitortest::ShownPanelFixture {
protected:
    CPanel* Panel() { return Active(); }
};

TEST_F(MultiStockSnapshot, NineMinuteAndNineKLineCharts)
{
    GetStockProfile()->SetCurrentStock(StockOf("SH600000"));
    GetStockProfile()->SetLastKLine(StockOf("SH600000"), 5);
    for (const auto& [nShown, szFile] : {std::pair{3051, "multistock-minute-sh600000.png"}, std::pair{3052, "multistock-kline-sh600000.png"}}) {
        const int nView = nShown; // a lambda below takes it
        SCOPED_TRACE(nView);
        SetProfileCurViewId(nView == 3051 ? VIEW_STOCK_REALTIME : VIEW_STOCK_KLINE);
        Show(nView);
        auto* pPanel = dynamic_cast<CMultiStockPanel*>(Active());
        ASSERT_NE(pPanel, nullptr);
        // Every cell has its data.
        EXPECT_TRUE(testsupport::PumpUntil([&] {
            if (nView == 3051) {
                for (CRealTime& cell : pPanel->m_pRealtimePage->m_pItem->m_cells)
                    if (cell.m_days[0].GetSize() == 0)
                        return false;
            } else {
                for (CStockGraph& graph : pPanel->m_pKLinePage->m_pItem->m_graphs)
                    if (graph.GetKData(KTYPE_DAY)->GetSize() == 0)
                        return false;
            }
            return true;
        }));
        Settle(100);
        EXPECT_TRUE(testsupport::WindowMatchesSnapshot(Panel()->GetSafeHwnd(), std::string("tests/panels/snapshots/") + szFile));
    }
}

} // namespace
