// The sector monitor through the host's bus: the plate panel's pages, the monitor page laid out
// from its splitter file (or a single frame without one), its first sector, its two list tabs and
// the chart that switches between K-line and minutes.
#include "core/DataRequest.h"
#include "core/HostInterfaces.h"
#include "core/StockKey.h"
#include "core/StockRow.h"
#include "core/ViewIds.h"
#include "core/ViewMessages.h"
#include "kline/KLineItem.h"
#include "kline/StockGraph.h"
#include "panels/ListItem.h"
#include "panels/MonitorListPanel.h"
#include "panels/PlateMonitorPanel.h"
#include "panels/SingleViewPanels.h"
#include "platform/base/files.h"
#include "platform/wnd/Input.h"
#include "realtime/RealtimeItem.h"
#include "tests/panels/MonitorFixture.h"
#include "tests/support/MenuChoice.h"
#include "tests/support/Snapshot.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using pagestest::shownview_t;
using pagestest::StockOf;
using pagestest::TextOf;
using testsupport::TempDir;

// Tests the sector monitor at two levels. The first tests call its helpers directly, on a
// hand-built layout node or a BlockDef.xml in a temporary folder. The others put the sector and
// layout files in place before the base SetUp, open the page with Show, and drive it with window
// messages or mouse input. What the page did is read back from its own layout, lists and charts,
// with views looked up by id in the layout tree, so a view swapped out of its leaf is no longer
// found. Fixtures derived from the main one change only which layout file the page starts with.
TEST(MonitorLayout, ViewsStandOnePixelInsideTheirLeaf)
{
    struct case_t {
        double l, t, r, b;
        int data;
        CRect expected;
    };
    // Coordinates lose their fraction before the inset: left 10.6 becomes 10 + 1 = 11 and right
    // 300.9 becomes 300 - 1 = 299, so the chart is 288 wide. The sector list gives up 16 more on
    // the right (272), the stock list 16 on the right and at the bottom (362 instead of 378). In
    // the last case the right edge lies beyond an int and must stop at INT_MAX rather than wrap.
    const case_t cases[] = {
        {10.6, 20.2, 300.9, 400.4, MONITOR_SECTORS, {11, 21, 11 + 272, 21 + 378}},
        {10.6, 20.2, 300.9, 400.4, MONITOR_STOCKS, {11, 21, 11 + 272, 21 + 362}},
        {10.6, 20.2, 300.9, 400.4, MONITOR_KLINE, {11, 21, 11 + 288, 21 + 378}},
        {0, 0, 10, 10, MONITOR_STOCKS, {1, 1, 1, 1}}, // too small for its bars: empty, never negative
        {0, 0, 2, 2, MONITOR_KLINE, {1, 1, 1, 1}},
        {2e9, 0, 1e300, 10, MONITOR_KLINE, {2000000001, 1, INT_MAX, 9}},
    };
    for (const case_t& c : cases) {
        layoutnode_t node;
        node.left = c.l;
        node.top = c.t;
        node.right = c.r;
        node.bottom = c.b;
        node.data = c.data;
        EXPECT_EQ(MonitorViewRect(node), c.expected) << c.data << " in " << c.r;
    }
}

TEST(MonitorLayout, TheFirstSectorIsTheFirstBlockThatHasOne)
{
    // The search needs a BlockType to start from, yet goes on to a sibling of another name when
    // that type is empty, as 500501 under Other shows. It ends at the first B element: one without
    // an ID gives an empty result even though the next type holds ID 1.
    const struct {
        const char* name;
        const char* text; // nullptr: no file
        const char* id;
    } cases[] = {
        {"first type", "<BlockDef><BlockType><B ID=\"500475\"/><B ID=\"9\"/></BlockType></BlockDef>", "500475"},
        {"an empty type first", "<BlockDef><BlockType/><Other><B ID=\"500501\"/></Other></BlockDef>", "500501"},
        {"no ID", "<BlockDef><BlockType><B/></BlockType><BlockType><B ID=\"1\"/></BlockType></BlockDef>", ""},
        {"no BlockType", "<BlockDef><Other><B ID=\"500501\"/></Other></BlockDef>", ""},
        {"not XML", "<BlockDef", ""},
        {"no file", nullptr, ""},
    };
    TempDir dir;
    // ReadFirstBlockId takes no path and finds the file through the current directory. That
    // directory belongs to the whole process, so the old one is kept here and put back at the end.
    const CString strOld = [] {
        wchar_t buffer[1024] = {};
        GetCurrentDirectoryW(1024, buffer);
        return CString(buffer);
    }();
    SetCurrentDirectoryW(plat::FromNativePath(dir.Path().string()));
    for (const auto& c : cases) {
        // Each case starts without the file of the one before; otherwise the case with no file
        // would read the broken XML left by its predecessor. Removing a file that is not there is
        // no error.
        std::filesystem::remove(dir.Path() / "BlockDef.xml");
        if (c.text)
            dir.Write("BlockDef.xml", c.text);
        // EXPECT rather than ASSERT, so that a failing case still reaches the line that restores
        // the directory.
        EXPECT_EQ(ReadFirstBlockId(), c.id) << c.name;
    }
    SetCurrentDirectoryW(strOld);
}

// Gives each test a host folder with the shipped BlockDef.xml and, by way of two virtual hooks,
// the shipped layout, a layout of the test's own, or none. The accessors look the page and its
// views up afresh on each call and give null when something else is shown, so tests assert on them
// before use.
class MonitorListPanelTest : public monitortest::ShownPanelFixture {
protected:
    void SetUp() override
    {
        EnterHostFolder();
        std::filesystem::copy_file(std::filesystem::path(TRELLIS_SOURCE_DIR) / "host/data/BlockDef.xml",
                                   m_dir.Path() / "BlockDef.xml");
        // An empty LayoutText means the shipped file, not an empty one. The hooks are called from
        // SetUp and not from a constructor, so the overrides of derived fixtures take effect.
        if (WithLayoutFile() && LayoutText().empty()) {
            std::filesystem::create_directories(m_dir.Path() / "SpltConfig");
            std::filesystem::copy_file(std::filesystem::path(TRELLIS_SOURCE_DIR) / "host/data/SpltConfig/SPMonitorListPanel.xml",
                                       m_dir.Path() / "SpltConfig/SPMonitorListPanel.xml");
        } else if (WithLayoutFile()) {
            m_dir.Write("SpltConfig/SPMonitorListPanel.xml", LayoutText());
        }
        // Comes last: the files above have to be in place before the base fixture brings up the
        // dialog and its panels.
        ShownPanelFixture::SetUp();
    }
    virtual bool WithLayoutFile() const { return true; }
    // A layout of the test's own; empty: the one the host ships.
    virtual std::string LayoutText() const { return {}; }
    CPlateMonitorPanel* Plate() { return dynamic_cast<CPlateMonitorPanel*>(Active()); }
    // The monitor is page 0 of the plate panel. Null while another panel is active.
    CMonitorListPanel* Monitor() { return Plate() ? dynamic_cast<CMonitorListPanel*>(Plate()->GetPage(0)) : nullptr; }
    // Searches the layout tree, not the page's members: once the minute chart has taken the leaf,
    // MONITOR_KLINE gives null although the K-line window still exists.
    CItem* ViewOf(int nData) { return Monitor() ? dynamic_cast<CItem*>(Monitor()->m_layout.FindViewById(nData)) : nullptr; }
    // A null item or one without a stock gives an empty string, so a comparison with a code fails
    // plainly instead of crashing.
    std::string StockOfItem(CItem* pItem)
    {
        stockkey_t key{};
        return pItem && pItem->GetStockKey(&key) ? TextOf(key) : std::string();
    }
};

TEST_F(MonitorListPanelTest, ThePlateViewsOpenOnePanelAndReportTheirPage)
{
    Show(VIEW_PLATE_MONITOR);
    ASSERT_NE(Plate(), nullptr);
    CPanel* pFirst = Plate();
    EXPECT_EQ(Plate()->m_nViewId, VIEW_PLATE_MONITOR);
    ASSERT_FALSE(Reported().empty());
    // No sector was asked for, so the report carries the first one of BlockDef.xml.
    EXPECT_EQ(Reported().back(), (shownview_t{VIEW_PLATE_MONITOR, "BI500475"}));
    EXPECT_EQ(Reported(true), Reported());
    // The order matters: 3020 follows 3024 and must leave that page showing, which is why 3024 is
    // expected for it. The panel pointer must stay the same throughout, since these ids switch
    // pages inside one panel.
    for (const int nId : {3023, 3024, 3020, 3021}) {
        Show(nId);
        EXPECT_EQ(Active(), pFirst) << nId;
        EXPECT_EQ(Plate()->m_nViewId, nId == 3020 ? 3024 : nId) << "3020 keeps the page shown";
        EXPECT_EQ(Reported().back().nViewId, Plate()->m_nViewId);
    }
    // A page without a tab opens by its id while the strip keeps the tab chosen last.
    const int nSelected = Plate()->m_TabCtrl.GetCurSel();
    Show(VIEW_PLATE_DEALS);
    EXPECT_EQ(Plate()->m_nViewId, VIEW_PLATE_DEALS);
    EXPECT_TRUE(Plate()->m_pCurPage && Plate()->m_pCurPage->IsKindOf(RUNTIME_CLASS(CDealDataPanel)));
    EXPECT_EQ(Plate()->m_TabCtrl.GetCurSel(), nSelected);
}

TEST_F(MonitorListPanelTest, TheLayoutFilePlacesTheThreeViewsAndTheFirstSectorIsSelected)
{
    Show(VIEW_PLATE_MONITOR);
    ASSERT_NE(Monitor(), nullptr);
    Settle();
    auto* pSectors = dynamic_cast<CListItem*>(ViewOf(MONITOR_SECTORS));
    auto* pStocks = dynamic_cast<CListItem*>(ViewOf(MONITOR_STOCKS));
    auto* pChart = dynamic_cast<CKLineItem*>(ViewOf(MONITOR_KLINE));
    ASSERT_NE(pSectors, nullptr);
    ASSERT_NE(pStocks, nullptr);
    ASSERT_NE(pChart, nullptr);
    EXPECT_EQ(pSectors->ListType, 9);
    EXPECT_EQ(pStocks->ListType, 12);
    EXPECT_EQ(pChart->m_bShowTabs, 0);
    // Every view stands in its leaf of the layout as laid out for the page's size.
    std::vector<layoutnode_t*> nodes;
    Monitor()->m_layout.GetNodeList(nodes);
    CRect rcClient;
    Monitor()->GetClientRect(&rcClient);
    // The layout begins at 20, leaving the band above it to the page's own tabs; the clicks at y =
    // 10 in the tab test land there.
    EXPECT_DOUBLE_EQ(nodes[0]->top, 20);
    EXPECT_DOUBLE_EQ(nodes[0]->right, rcClient.right - 1);
    // Only leaves hold a view; the nodes that merely split their area are passed over.
    for (const layoutnode_t* pNode : nodes) {
        if (!pNode->view)
            continue;
        CRect rc;
        // The window rectangle is in screen coordinates and the leaf in the page's client
        // coordinates, so it is converted before they are compared.
        pNode->view->GetWindowRect(&rc);
        Monitor()->ScreenToClient(&rc);
        EXPECT_EQ(rc, MonitorViewRect(*pNode)) << pNode->data;
    }
    // BlockDef.xml's first sector: its stocks in the stock list, the chart on it.
    EXPECT_EQ(StockOfItem(pStocks), "BI500475");
    EXPECT_EQ(StockOfItem(pChart), "BI500475");
}

// SPMonitorListPanel.xml gives 600 of 1000 across to the lists and 300 of their 700 down to
// the sectors. The page keeps those shares from its first size on, after a size of nothing
// (minimised) too, and a drag of an edge survives a minimise.
TEST_F(MonitorListPanelTest, TheFilesProportionsHoldAfterAnyResizeAndADragSurvivesASizeOfNothing)
{
    constexpr double kAcross = 600.0 / 1000.0, kDown = 300.0 / 700.0;
    Show(VIEW_PLATE_MONITOR);
    CMonitorListPanel* pPage = Monitor();
    ASSERT_NE(pPage, nullptr);
    Settle();
    // The layout spans the page from (1, 20) to one pixel short of its right and bottom edges;
    // breadth first its nodes are the root, the lists, the chart, the sectors and the stocks.
    auto shares = [&] {
        // The nodes are fetched on every call, so the shares come from the tree as it stands after
        // the latest resize or drag.
        std::vector<layoutnode_t*> nodes;
        pPage->m_layout.GetNodeList(nodes);
        CRect rc;
        pPage->GetClientRect(&rc);
        EXPECT_EQ(nodes.size(), 5u);
        // The EXPECT above does not stop the lambda, and a lambda that returns a value cannot use
        // ASSERT, so this keeps the indexing below within the vector. The zero shares then fail
        // the comparison too.
        if (nodes.size() != 5u)
            return std::pair{0.0, 0.0};
        // Takes the margins out before dividing: 1 on the left and 1 on the right make 2, 20 above
        // and 1 below make 21. With a client width of 1002 the lists end at 601, and (601 - 1) /
        // 1000 gives 0.6.
        return std::pair{(nodes[1]->right - 1) / (rc.Width() - 2), (nodes[3]->bottom - 20) / (rc.Height() - 21)};
    };
    auto expectShares = [&](double across, double down, const char* when) {
        const auto [a, d] = shares();
        // The tolerance is far below a pixel's share, so the layout has to keep its edges as
        // fractions; edges rounded to whole pixels would generally miss it.
        EXPECT_NEAR(a, across, 1e-9) << when;
        EXPECT_NEAR(d, down, 1e-9) << when;
    };
    expectShares(kAcross, kDown, "as first shown");

    // MoveWindow on a child takes the parent's client coordinates, so the page's rectangle is
    // converted once and serves for every restore.
    CRect rcPage;
    pPage->GetWindowRect(&rcPage);
    pPage->GetParent()->ScreenToClient(&rcPage);
    // The first two sizes are smaller than the margins of 2 and 21 pixels, leaving the layout no
    // room at all. The shares are measured only after the full size is back, so a share lost on
    // the way down shows up here.
    for (const CSize size : {CSize(0, 0), CSize(1, 1), CSize(rcPage.Width() / 2, rcPage.Height() / 3)}) {
        pPage->MoveWindow(rcPage.left, rcPage.top, size.cx, size.cy);
        pPage->MoveWindow(&rcPage);
        expectShares(kAcross, kDown, "after a size of nothing or little");
    }

    // The edge between the lists and the chart, dragged 100 pixels to the left with the mouse.
    std::vector<layoutnode_t*> nodes;
    pPage->m_layout.GetNodeList(nodes);
    const HWND hTop = ::GetAncestor(pPage->m_hWnd, GA_ROOT);
    // The mouse input is sent to the top-level window, so a point on the page goes through screen
    // coordinates into that window's. The cast drops the fraction of the edge's position.
    auto at = [&](double x, double y) {
        POINT pt{static_cast<LONG>(x), static_cast<LONG>(y)};
        ::ClientToScreen(pPage->m_hWnd, &pt);
        ::ScreenToClient(hTop, &pt);
        return pt;
    };
    const double xEdge = nodes[1]->right, yMiddle = (nodes[1]->top + nodes[1]->bottom) / 2;
    // The press must fall on the edge to take hold of it, and the move that follows carries
    // MK_LBUTTON so that it counts as a drag.
    plat::SendMouseInput(hTop, plat::MouseAction::Move, plat::MouseButton::None, at(xEdge, yMiddle));
    plat::SendMouseInput(hTop, plat::MouseAction::Down, plat::MouseButton::Left, at(xEdge, yMiddle));
    plat::SendMouseInput(hTop, plat::MouseAction::Move, plat::MouseButton::None, at(xEdge - 100, yMiddle), MK_LBUTTON);
    plat::SendMouseInput(hTop, plat::MouseAction::Up, plat::MouseButton::Left, at(xEdge - 100, yMiddle));
    const double dragged = shares().first;
    CRect rcClient;
    pPage->GetClientRect(&rcClient);
    // The drag starts from the truncated mouse position, not the exact edge. On a client 1000 wide
    // the edge is at 1 + 0.6 * 998 = 599.8, the mouse goes from 599 to 499, and the share becomes
    // (499 - 1) / 998, about 0.499.
    EXPECT_NEAR(dragged, (std::trunc(xEdge) - 100 - 1) / (rcClient.Width() - 2), 1e-9) << "the drag took";
    pPage->MoveWindow(rcPage.left, rcPage.top, 0, 0);
    pPage->MoveWindow(&rcPage);
    // Only the edge between lists and chart was moved, so the share downwards must still be the
    // file's.
    expectShares(dragged, kDown, "the drag kept");
}

TEST_F(MonitorListPanelTest, TabsRowsAndChartSwitches)
{
    Show(VIEW_PLATE_MONITOR);
    ASSERT_NE(Monitor(), nullptr);
    auto* pSectors = dynamic_cast<CListItem*>(ViewOf(MONITOR_SECTORS));
    ASSERT_NE(pSectors, nullptr);
    // 财务统计 and back; the current tab changes nothing.
    const CRect rcFinance = Monitor()->m_tabs[1].rect;
    Monitor()->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rcFinance.left + 5, 10));
    Monitor()->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(rcFinance.left + 5, 10));
    EXPECT_EQ(pSectors->ListType, 11);
    EXPECT_EQ(Monitor()->m_nCurTab, 1);
    // Only the press is sent: the tab has to switch on button down, without waiting for the
    // release.
    Monitor()->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 10));
    EXPECT_EQ(pSectors->ListType, 9);
    // A stock list row changes the chart only; an empty code nothing.
    auto* pStocks = dynamic_cast<CListItem*>(ViewOf(MONITOR_STOCKS));
    const std::string strBlock = StockOfItem(pStocks);
    stockkey_t key = StockOf("SH600000");
    Monitor()->SendMessage(WM_LIST_ROW_SELECTED, 1, reinterpret_cast<LPARAM>(&key));
    EXPECT_EQ(StockOfItem(ViewOf(MONITOR_KLINE)), "SH600000");
    EXPECT_EQ(StockOfItem(pStocks), strBlock);
    // A zeroed key has an empty code. The chart must keep SH600000 rather than go blank.
    stockkey_t empty{};
    Monitor()->SendMessage(WM_LIST_ROW_SELECTED, 1, reinterpret_cast<LPARAM>(&empty));
    EXPECT_EQ(StockOfItem(ViewOf(MONITOR_KLINE)), "SH600000");
    // Minutes and back: one chart of each kind, the hidden one keeps its stock.
    CKLineItem* pKLine = Monitor()->m_pKLineItem;
    Monitor()->SendMessage(WM_KLINE_TO_REALTIME, 0, reinterpret_cast<LPARAM>(&key));
    CRealtimeItem* pMinute = Monitor()->m_pMinuteItem;
    ASSERT_NE(pMinute, nullptr);
    EXPECT_TRUE(pMinute->IsWindowVisible());
    EXPECT_FALSE(pKLine->IsWindowVisible());
    // The two charts share one leaf, and the leaf's id follows the chart in it; that is why the
    // K-line can no longer be found by its id.
    EXPECT_EQ(ViewOf(MONITOR_MINUTE), pMinute);
    EXPECT_EQ(ViewOf(MONITOR_KLINE), nullptr);
    key = StockOf("SZ000002");
    Monitor()->SendMessage(WM_LIST_ROW_SELECTED, 1, reinterpret_cast<LPARAM>(&key));
    EXPECT_EQ(StockOfItem(pMinute), "SZ000002");
    // A row picked while minutes are shown goes to the visible chart alone. The K-line catches up
    // when it is switched back, from the key sent with that message.
    EXPECT_EQ(StockOfItem(pKLine), "SH600000");
    Monitor()->SendMessage(WM_REALTIME_TO_KLINE, 0, reinterpret_cast<LPARAM>(&key));
    // Switching shows and hides the same two objects. A new one on each switch would leave
    // pointers such as pKLine dangling.
    EXPECT_EQ(Monitor()->m_pKLineItem, pKLine);
    EXPECT_EQ(Monitor()->m_pMinuteItem, pMinute);
    EXPECT_TRUE(pKLine->IsWindowVisible());
    EXPECT_EQ(StockOfItem(pKLine), "SZ000002");
}

// The codes a sector of the market's sector tree holds ("SH600000"...), in their order.
std::vector<std::string> SectorMembers(IDataRequest& request, const std::string& strSector)
{
    ICategoryMgr* pRoot = request.GetBlockRoot();
    // Skips the two-letter market prefix, so "BI500476" looks up category 500476. The name must
    // therefore be at least two characters long.
    ICategoryNode* pNode = pRoot ? pRoot->GetCategory(std::atoi(strSector.c_str() + 2)) : nullptr;
    std::vector<std::string> codes;
    // An unknown sector and one without stocks both give an empty list; the caller asserts against
    // that, so two empty lists never pass as a match.
    if (!pNode || !pNode->HasStocks())
        return codes;
    int nLength = 0;
    // Called twice: with no buffer it only reports the length, then it fills a string of that
    // size.
    pNode->GetStockList(nullptr, &nLength);
    std::string text(static_cast<std::size_t>(nLength), '\0');
    pNode->GetStockList(text.data(), &nLength);
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty())
            codes.push_back(line);
    return codes;
}

// The stocks a list shows, row by row, in the form "SH600000".
std::vector<std::string> ListedStocks(CListItem& list)
{
    std::vector<std::string> codes;
    // Row 0 is the grid's header, so stocks start at row 1.
    for (int r = 1; r < list.m_Grid.GetRowCount(); ++r) {
        // Column 0's item data holds a pointer to the row's link. Rows without a link or a stock
        // behind it are skipped, so the result can be shorter than the grid.
        const auto* pLink = reinterpret_cast<const rowlink_t*>(list.m_Grid.GetItemData(r, 0));
        if (pLink && pLink->pRow)
            codes.push_back(TextOf(MakeStockKey(pLink->pRow->m_report.m_dwMarket, pLink->pRow->m_report.m_szCode)));
    }
    return codes;
}

// A sector asked for, with the view request or by showing another page of it first, is the one
// whose row is marked and whose stocks are listed, beside its chart.
TEST_F(MonitorListPanelTest, ASectorRequestChoosesThatSectorsRowAndStocks)
{
    const std::string strOther = "BI500476"; // not the first sector of BlockDef.xml
    // An ASSERT in here leaves only the lambda; the test goes on with its next step after a
    // failure.
    const auto expectChosen = [&](const std::string& strSector) {
        Settle();
        auto* pSectors = dynamic_cast<CListItem*>(ViewOf(MONITOR_SECTORS));
        auto* pStocks = dynamic_cast<CListItem*>(ViewOf(MONITOR_STOCKS));
        ASSERT_TRUE(pSectors && pStocks);
        EXPECT_EQ(StockOfItem(pStocks), strSector);
        std::vector<std::string> members = SectorMembers(m_data, strSector);
        ASSERT_FALSE(members.empty()) << strSector << " has stocks";
        std::vector<std::string> listed = ListedStocks(*pStocks);
        // The list has its own row order, different from the sector tree's, so both sides are
        // sorted and only the membership is compared.
        std::sort(members.begin(), members.end());
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(listed, members) << "the stock list shows the stocks of " << strSector;
        EXPECT_EQ(StockOfItem(ViewOf(MONITOR_KLINE)), strSector);
        // The row is found by its key rather than assumed. It must be above 0, because 0 is the
        // header and a sector that is not listed has no row to be marked.
        const int nRow = pSectors->FindGridRow(StockOf(strSector.c_str()));
        ASSERT_GT(nRow, 0) << strSector << " is listed";
        EXPECT_EQ(pSectors->m_Grid.GetFocusCell().row, nRow);
        EXPECT_TRUE(pSectors->m_Grid.GetItemState(nRow, 1) & GCS_SELECTED);
    };
    Show(VIEW_PLATE_MONITOR, strOther.c_str());
    ASSERT_NE(Monitor(), nullptr);
    expectChosen(strOther);
    // The minute page of another sector (neither the first of BlockDef.xml), then the monitor's tab.
    Show(VIEW_PLATE_REALTIME, "BI500470");
    ASSERT_EQ(Plate()->m_nViewId, VIEW_PLATE_REALTIME);
    Show(VIEW_PLATE_MONITOR);
    expectChosen("BI500470");
}

// 基本资料 in the chart's right-button menu opens the basic information of the stock clicked in
// the stock list.
TEST_F(MonitorListPanelTest, BasicInformationInTheChartOpensTheStocksPage)
{
    Show(VIEW_PLATE_MONITOR);
    ASSERT_NE(Monitor(), nullptr);
    Settle();
    auto* pStocks = dynamic_cast<CListItem*>(ViewOf(MONITOR_STOCKS));
    ASSERT_NE(pStocks, nullptr);
    const std::vector<std::string> listed = ListedStocks(*pStocks);
    // Row 2 is clicked below. With more than two stocks it exists, and its stock differs from the
    // first row's.
    ASSERT_GT(listed.size(), 2u);
    // Sends real mouse input to the host's window at the point's place there, so the click has to
    // find its way to the right child window, unlike a message sent straight to the grid.
    const auto mouse = [&](CWnd& wnd, CPoint pt, plat::MouseAction action, plat::MouseButton button) {
        wnd.ClientToScreen(&pt);
        m_host.Parent().ScreenToClient(&pt);
        plat::SendMouseInput(m_host.Parent().GetSafeHwnd(), action, button, pt);
    };
    CRect rcCell;
    ASSERT_TRUE(pStocks->m_Grid.GetCellRect(2, 1, &rcCell));
    mouse(pStocks->m_Grid, rcCell.CenterPoint(), plat::MouseAction::Down, plat::MouseButton::Left);
    mouse(pStocks->m_Grid, rcCell.CenterPoint(), plat::MouseAction::Up, plat::MouseButton::Left);
    Settle();
    CItem* pChart = ViewOf(MONITOR_KLINE);
    ASSERT_NE(pChart, nullptr);
    // Row 1 holds listed[0], so the clicked row 2 holds listed[1]. The chart must show it before
    // the menu is opened, or the page opened at the end would prove nothing.
    ASSERT_EQ(StockOfItem(pChart), listed[1]) << "the chart shows the stock clicked";

    // Must exist before the right click, so that the menu raised by the click is answered with
    // this entry.
    testsupport::ScopedMenuChoice choice(L"基本资料");
    CRect rcChart;
    pChart->GetClientRect(&rcChart);
    mouse(*pChart, rcChart.CenterPoint(), plat::MouseAction::Down, plat::MouseButton::Right);
    mouse(*pChart, rcChart.CenterPoint(), plat::MouseAction::Up, plat::MouseButton::Right);
    Settle();
    ASSERT_EQ(choice.m_nChosen, 1) << "the chart's menu offers 基本资料";
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->m_nViewId, 3035);
    stockkey_t shown{};
    ASSERT_TRUE(Active()->GetStockKey(&shown));
    EXPECT_EQ(TextOf(shown), listed[1]);
}

TEST_F(MonitorListPanelTest, Snapshot)
{
    Show(VIEW_PLATE_MONITOR);
    ASSERT_NE(Monitor(), nullptr);
    auto* pStocks = dynamic_cast<CListItem*>(ViewOf(MONITOR_STOCKS));
    auto* pChart = dynamic_cast<CKLineItem*>(ViewOf(MONITOR_KLINE));
    ASSERT_TRUE(pStocks && pChart);
    // Waits for the stock rows and the daily K-line data both, as they arrive separately and a
    // picture taken between them would not match.
    EXPECT_TRUE(testsupport::PumpUntil([&] {
        return pStocks->m_StockList.GetCount() > 0 && pChart->m_graph.GetKData(KTYPE_DAY)->GetSize() > 0;
    }));
    Settle(100);
    EXPECT_TRUE(testsupport::WindowMatchesSnapshot(Plate()->GetSafeHwnd(), "tests/panels/snapshots/monitor-list-500475.png"));
}

class MonitorWithoutLayout : public MonitorListPanelTest {
protected:
    bool WithLayoutFile() const override { return false; }
};

// Without a file there is no leaf for a list or a chart, yet the page keeps its two tabs and must
// take every message without a view to pass it to.
TEST_F(MonitorWithoutLayout, AMissingFileLeavesOneEmptyFrame)
{
    Show(VIEW_PLATE_MONITOR);
    ASSERT_NE(Monitor(), nullptr);
    std::vector<layoutnode_t*> nodes;
    ASSERT_TRUE(Monitor()->m_layout.GetNodeList(nodes));
    EXPECT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0]->view, nullptr);
    EXPECT_EQ(Monitor()->m_tabs.size(), 2u);
    stockkey_t key = StockOf("SH600000");
    Monitor()->SendMessage(WM_LIST_ROW_SELECTED, 0, reinterpret_cast<LPARAM>(&key));
    Monitor()->SendMessage(WM_KLINE_TO_REALTIME, 0, reinterpret_cast<LPARAM>(&key));
    // With no chart leaf to stand in, the request must not create a minute chart.
    EXPECT_EQ(Monitor()->m_pMinuteItem, nullptr);
    // Presses and releases at different places, as a drag would, where there is no edge to move.
    // Nothing is checked afterwards; the page only has to get through it.
    Monitor()->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 100));
    Monitor()->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(150, 100));
}

// The chart leaf offers a tab for each chart: a tab of a view never made gets that view.
class MonitorWithLayoutTabs : public MonitorListPanelTest {
protected:
    std::string LayoutText() const override
    {
        // A root split at 600 of 1000 with just two leaves and no stock list. The right leaf
        // starts with the K-line, data 3, and its tabs are written as id@caption, separated by a
        // bar: 3 for K and 4 for M.
        return "<splitter><root index=\"1\" left=\"0\" top=\"0\" right=\"1000\" bottom=\"700\" position=\"1\">"
               "<leftNode index=\"2\" left=\"0\" top=\"0\" right=\"600\" bottom=\"700\" data=\"1\"/>"
               "<rightNode index=\"3\" left=\"600\" top=\"0\" right=\"1000\" bottom=\"700\" data=\"3\" "
               "tabParam=\"3@K|4@M\"/></root></splitter>";
    }
    void ClickTab(int nId)
    {
        std::vector<layouttab_t> tabs;
        ASSERT_TRUE(Monitor()->m_layout.GetAllTabs(tabs));
        // Finds the tab by view id and clicks 5 pixels inside its corner. An id without a tab
        // clicks nothing, and the failure shows in the caller's checks.
        for (const layouttab_t& tab : tabs)
            if (tab.id == nId) {
                const LPARAM lParam = MAKELPARAM(LayoutTrunc(tab.left) + 5, LayoutTrunc(tab.top) + 5);
                Monitor()->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, lParam);
                Monitor()->SendMessage(WM_LBUTTONUP, 0, lParam);
            }
    }
};

TEST_F(MonitorWithLayoutTabs, ATabOfAViewNeverMadeShowsThatView)
{
    Show(VIEW_PLATE_MONITOR);
    ASSERT_NE(Monitor(), nullptr);
    CKLineItem* pKLine = Monitor()->m_pKLineItem;
    ASSERT_NE(pKLine, nullptr);
    ClickTab(MONITOR_MINUTE);
    // Read only after the click, since the click is what creates the chart.
    CRealtimeItem* pMinute = Monitor()->m_pMinuteItem;
    ASSERT_NE(pMinute, nullptr) << "the leaf is not left empty";
    EXPECT_TRUE(pMinute->IsWindowVisible());
    EXPECT_FALSE(pKLine->IsWindowVisible());
    EXPECT_EQ(ViewOf(MONITOR_MINUTE), pMinute);
    CRect rc;
    pMinute->GetWindowRect(&rc);
    // Being made and visible is not enough: the new view must also have been given its leaf's
    // area.
    EXPECT_GT(rc.Width(), 0);
    ClickTab(MONITOR_KLINE);
    EXPECT_TRUE(pKLine->IsWindowVisible());
    EXPECT_FALSE(pMinute->IsWindowVisible());
    // The hidden minute chart is kept for the next switch, not destroyed.
    EXPECT_EQ(Monitor()->m_pMinuteItem, pMinute);
    EXPECT_EQ(ViewOf(MONITOR_KLINE), pKLine);
}

} // namespace
