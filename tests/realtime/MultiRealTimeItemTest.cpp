// The nine-stock minute grid: filling from the browse list, paging with Page Up and Page Down,
// the stock a panel puts into the selected cell, the subscriptions that end with a stock, clicks.
#include "core/HostObjects.h"
#include "core/ModuleMessages.h"
#include "core/TrellisDlg.h"
#include "platform/base/clock.h"
#include "realtime/MultiRealTimeItem.h"
#include "realtime/RealTimeIds.h"
#include "tests/realtime/MinuteTestSupport.h"
#include "tests/support/ScriptedHost.h"
#include "tests/support/SpyLog.h"
#include "tests/support/SpyPanels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using minutetest::At;
using minutetest::KeyText;
using Calls = std::vector<std::string>;

// Runs the nine-cell grid in a real host window against a request log without a target, a fake
// category tree and a stepped clock. Each test sets the browse list and the grid's stock, calls
// Reload, then pages, clicks, delivers a packet or sets a stock, and compares the cells or the
// logged request lines. Time moves only through Wait, so a pause between key presses is exact. The
// second fixture adds the main dialog with spy panels, needed to see where a double click leads.
constexpr int CATEGORY_OWN_STOCKS = 999999;

// The number is the stock's place in the browse list: Stock(4) has the code 600004, is logged as
// SHSE600004 and comes back from Cells as "s4".
stockkey_t Stock(int i)
{
    return MakeStockKey(MARKET_SHSE, std::to_string(600000 + i).c_str());
}

class MultiRealTimeItemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // At gives seconds and the clock takes milliseconds. The value is widened first, because
        // the seconds of 2024 times 1000 do not fit into 32 bits.
        plat::SetClock(plat::ClockMode::Stepped, static_cast<std::int64_t>(At(2024, 1, 10, 10, 30)) * 1000);
        SetHostDataRequest(&m_data);
        SetHostCategoryMgr(&m_categories);
        UseList(30);
        ASSERT_TRUE(m_host.CreateTop(301, 301));
        m_pGrid = new CMultiRealTimeItem; // deletes itself with its window
        m_pGrid->m_pDataRequest = &m_data;
        ASSERT_TRUE(m_pGrid->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 301, 301), &m_host, IDC_MULTI_REALTIME));
    }
    void TearDown() override
    {
        // Destroying the host also destroys its child, the grid, which then frees itself, so
        // nothing here may delete m_pGrid. The host objects are still registered at that moment
        // and are reset only afterwards, before the fixture's members they point to go away.
        m_host.DestroyWindow();
        SetHostDataRequest(nullptr);
        SetHostCategoryMgr(nullptr);
        plat::SetClock(plat::ClockMode::Real);
    }
    // The browse list: the user's own stocks s0 .. s(n-1).
    void UseList(int n)
    {
        // Replaces the whole member list of the category. The tests call Reload afterwards to
        // bring the new list into the cells.
        std::vector<stockkey_t> keys;
        for (int i = 0; i < n; ++i)
            keys.push_back(Stock(i));
        m_categories.SetStocks(CATEGORY_OWN_STOCKS, keys);
    }
    // The cells as list positions ("s4"), or the code when not in the list.
    std::vector<std::string> Cells() const
    {
        std::vector<std::string> out;
        for (const CRealTime& cell : m_pGrid->m_cells) {
            // An empty code is caught by the first test below, before n is used. Places 0 to 99
            // count as list stocks: 600004 gives "s4", while 601398 gives 1398 and is returned as
            // the code itself.
            const int n = std::atoi(cell.m_key.m_szCode) - 600000;
            out.push_back(cell.m_key.m_szCode[0] == 0 ? "-" : n >= 0 && n < 100 ? "s" + std::to_string(n) : cell.m_key.m_szCode);
        }
        return out;
    }
    static std::vector<std::string> Run(int nFirst, int nCount, int nList = 30)
    {
        // The expected cells of a page: nCount places from nFirst, wrapping at the list's end.
        // Run(28, 4) would give s28, s29, s0, s1. Adding nList keeps the remainder from going
        // negative for a start just before the list.
        std::vector<std::string> out;
        for (int i = 0; i < nCount; ++i)
            out.push_back("s" + std::to_string((nFirst + i + nList) % nList));
        return out;
    }
    void Page(UINT nKey)
    {
        // The key press and release are sent through the host window, so the grid must have the
        // focus first.
        m_pGrid->SetFocus();
        plat::SendKeyInput(m_host.m_hWnd, nKey, true);
        plat::SendKeyInput(m_host.m_hWnd, nKey, false);
    }
    void Wait(int ms)
    {
        // Stepping the clock makes a timer due; the pump then lets its message be handled before
        // the test looks at the cells.
        plat::StepClock(ms);
        plat::PumpUntilIdle();
    }

    minutetest::CCallLogDataRequest m_data;
    minutetest::CFakeCategories m_categories;
    minutetest::CHostWnd m_host;
    CMultiRealTimeItem* m_pGrid = nullptr;
};

TEST_F(MultiRealTimeItemTest, ReloadFillsTheCellsFromTheBrowseList)
{
    const struct {
        int nList;
        bool bStock;
        std::vector<std::string> cells;
    } cases[] = {
        {12, true, Run(0, 9)},
        {5, true, {"s0", "s1", "s2", "s3", "s4", "s0", "s1", "s2", "s3"}}, // the list wraps
        {30, false, {"601398", "-", "-", "-", "-", "-", "-", "-", "-"}},   // a stock the list lacks
    };
    for (const auto& c : cases) {
        // Emptied so that a cell the reload does not fill shows as "-" and not as the stock of the
        // previous case.
        for (CRealTime& cell : m_pGrid->m_cells)
            cell.m_key = stockkey_t{};
        UseList(c.nList);
        m_pGrid->m_stock = c.bStock ? Stock(0) : stockkey_t{};
        m_pGrid->Reload();
        EXPECT_EQ(Cells(), c.cells) << c.nList;
    }
    // Every cell with a stock is subscribed and asked for its minutes.
    m_data.Clear();
    UseList(30);
    m_pGrid->m_stock = Stock(0);
    m_pGrid->Reload();
    // Nine cells give nine minute requests. In the subscription lines the last figure is 1 when
    // pushes start and 2 when they end.
    EXPECT_EQ(m_data.CallsOf("RequestMinute").size(), 9u);
    EXPECT_EQ(m_data.CallsOf("Subscribe SHSE600004").front(), "Subscribe SHSE600004 1");
}

TEST_F(MultiRealTimeItemTest, PagesStepThroughTheListAndPageUpShowsThePageBefore)
{
    m_pGrid->m_stock = Stock(0);
    m_pGrid->Reload();
    Page(VK_NEXT);
    Wait(50);
    EXPECT_EQ(Cells(), Run(0, 9)) << "a step waits for a pause of 100 ms";
    // 50 + 60 = 110 ms since the key, past the pause of 100 ms.
    Wait(60);
    EXPECT_EQ(Cells(), Run(9, 9));
    Page(VK_PRIOR);
    Wait(100);
    EXPECT_EQ(Cells(), Run(0, 9));
    // The navigation key is the last stock of the page shown, s8, so the next Page Down begins at
    // s9.
    EXPECT_EQ(KeyText(m_pGrid->m_navKey), KeyText(Stock(8)));
    Page(VK_NEXT);
    Wait(100);
    EXPECT_EQ(Cells(), Run(9, 9)) << "Page Down goes on after the page shown";
    Page(VK_PRIOR);
    Wait(100);
    Page(VK_PRIOR);
    Wait(100);
    // One page of nine before s0 in a list of 30 starts at 0 - 9 + 30 = 21.
    EXPECT_EQ(Cells(), Run(21, 9)) << "before the first page come the list's last stocks";

    // Keys repeated within the pause give one step.
    Page(VK_NEXT);
    // Each press starts the pause anew: 80 ms pass between the first and the third press without a
    // step. From s21 one step leads to s0; three steps would have ended at s18.
    Wait(40);
    Page(VK_NEXT);
    Wait(40);
    Page(VK_NEXT);
    Wait(100);
    EXPECT_EQ(Cells(), Run(0, 9));
}

TEST_F(MultiRealTimeItemTest, AStockThatLeavesTheGridStopsItsPushes)
{
    m_pGrid->m_stock = Stock(0);
    m_pGrid->Reload();
    m_data.Clear();
    Page(VK_NEXT);
    Wait(100);
    const Calls subs = m_data.CallsOf("Subscribe");
    Calls cancels;
    for (const std::string& s : subs)
        if (s.back() == '2')
            cancels.push_back(s);
    ASSERT_EQ(cancels.size(), 9u);
    EXPECT_EQ(cancels.front(), "Subscribe SHSE600000 2");
    EXPECT_EQ(cancels.back(), "Subscribe SHSE600008 2");

    // In a list of five every stock stays on the next page: nothing ends.
    UseList(5);
    m_pGrid->Reload();
    m_data.Clear();
    Page(VK_NEXT);
    Wait(100);
    // With five stocks the page before runs s0 to s4 and on to s3, so the next one starts at s4.
    // All five are on both pages, hence no line ending in 2.
    EXPECT_EQ(Cells(), (std::vector<std::string>{"s4", "s0", "s1", "s2", "s3", "s4", "s0", "s1", "s2"}));
    for (const std::string& s : m_data.CallsOf("Subscribe"))
        EXPECT_NE(s.back(), '2') << s;

    // StopPush ends every cell's pushes.
    m_data.Clear();
    m_pGrid->StopPush();
    // One call per cell, not per stock: nine calls although only five different stocks are shown.
    EXPECT_EQ(m_data.CallsOf("Subscribe").size(), 9u);
}

TEST_F(MultiRealTimeItemTest, APanelsStockGoesIntoTheSelectedCellIncludingTheFirst)
{
    m_pGrid->m_stock = Stock(0);
    m_pGrid->Reload();
    // The cases build on each other and must keep their order. "The same stock" needs the s50 that
    // the first case put into cell 4, and the last case needs the s60 in cell 0. An unchanged
    // stock or an empty code causes no request at all.
    const struct {
        const char* szCase;
        int nSelected;
        stockkey_t key;
        Calls calls;
    } cases[] = {
        {"cell 4", 4, Stock(50), {"Subscribe SHSE600004 2", "Subscribe SHSE600050 1", "RequestMinute SHSE600050 92500 0", "Subscribe SHSE600050 4"}},
        {"the same stock", 4, Stock(50), {}},
        {"an empty code", 4, MakeStockKey(MARKET_SHSE, ""), {}},
        {"the first cell", 0, Stock(60), {"Subscribe SHSE600000 2", "Subscribe SHSE600060 1", "RequestMinute SHSE600060 92500 0", "Subscribe SHSE600060 4"}},
        {"a stock shown in another cell too", 1, Stock(60), {"Subscribe SHSE600001 2", "Subscribe SHSE600060 1", "RequestMinute SHSE600060 92500 0", "Subscribe SHSE600060 4"}},
    };
    for (const auto& c : cases) {
        m_data.Clear();
        m_pGrid->m_nSelected = c.nSelected;
        m_pGrid->SetSelectedStock(c.key);
        // The whole log is compared, so the order counts too: the old stock's pushes end before
        // the new stock is subscribed and asked for.
        EXPECT_EQ(m_data.Calls(), c.calls) << c.szCase;
    }
    EXPECT_EQ(Cells()[0], "s60");
    EXPECT_EQ(Cells()[1], "s60");

    // A replaced stock that another cell still shows keeps its pushes.
    UseList(5);
    m_pGrid->Reload();
    m_data.Clear();
    m_pGrid->m_nSelected = 5; // s0, also in cell 0
    m_pGrid->SetSelectedStock(Stock(80));
    // Cell 0 still shows s0, so replacing it in cell 5 must not end the pushes both cells shared.
    EXPECT_EQ(m_data.CallsOf("Subscribe SHSE600000"), Calls{});

    m_pGrid->m_pDataRequest = nullptr;
    m_pGrid->SetSelectedStock(Stock(70));
    m_pGrid->m_pDataRequest = &m_data;
    EXPECT_NE(Cells()[1], "s70");
}

TEST_F(MultiRealTimeItemTest, EveryPacketReachesTheCellOfItsStock)
{
    m_pGrid->m_stock = Stock(0);
    m_pGrid->Reload();
    std::vector<minute_t> minutes = {minutetest::Minute(Stock(4), At(2024, 1, 10, 10, 0), 10.0f, 100)};
    m_data.Deliver(minutetest::Packet(PK_MINUTE, minutes));
    // The minute carries the key of s4, which stands in cell 4. That cell alone stores it; the
    // other eight stay empty.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(m_pGrid->m_cells[static_cast<std::size_t>(i)].m_days[0].GetSize(), i == 4 ? 1 : 0) << i;
}

class MultiRealTimeItemMainDialogTest : public MultiRealTimeItemTest {
protected:
    void SetUp() override
    {
        MultiRealTimeItemTest::SetUp();
        m_scripted.Send(WM_MODULE_SET_DATAREQUEST, static_cast<IDataRequest*>(&m_data), sizeof(void*));
        SetHostCategoryMgr(&m_categories);
        ASSERT_EQ(m_scripted.CreateMainWnd(), 1);
        // Creating the main window may already log panel lines; they are dropped so that the test
        // sees only what its clicks cause.
        testsupport::ClearSpyLog();
    }
    void TearDown() override
    {
        // The main dialog goes first, while the data request and the categories it was given still
        // exist.
        DeleteMainDlg();
        testsupport::ClearSpyLog();
        MultiRealTimeItemTest::TearDown();
    }
    // Declared before the scripted host, so the spies are set up before it and outlive it.
    testsupport::ScopedSpyPanels m_spies;
    testsupport::ScriptedHost m_scripted;
};

TEST_F(MultiRealTimeItemMainDialogTest, ClicksSelectACellAndADoubleClickOpensItsMinutePage)
{
    m_pGrid->m_stock = Stock(0);
    m_pGrid->Reload();
    plat::RenderWindow(m_host.m_hWnd);
    // Thirds of 301 pixels: 0..100, 100..200, 200..301; cells run down the columns.
    EXPECT_EQ(m_pGrid->m_rcCells[5], CRect(100, 200, 200, 301));
    EXPECT_EQ(m_pGrid->m_rcCells[6], CRect(200, 0, 301, 100));
    plat::SendMouseInput(m_host.m_hWnd, plat::MouseAction::Down, plat::MouseButton::Left, CPoint(150, 250));
    EXPECT_EQ(m_pGrid->m_nSelected, 5);
    plat::SendMouseInput(m_host.m_hWnd, plat::MouseAction::DoubleClick, plat::MouseButton::Left, CPoint(150, 250));
    // The pump lets messages posted by the double click be handled before the spy log is read. The
    // expected line names 600005, the stock of cell 5.
    plat::PumpUntilIdle();
    const auto lines = testsupport::SpyLinesOf("CIndividualSharePanel");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "OnViewCommand 1 3031 SHSE 600005 -"), lines.end());
}

} // namespace
