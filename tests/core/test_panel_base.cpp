// The item and panel bases: the stock an item takes, what a panel passes to its items or pages,
// and how items, pages and panels go.
#include "core/Item.h"
#include "core/Panel.h"
#include "tests/support/SpyLog.h"
#include "tests/support/SpyPanels.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using testsupport::ClearSpyLog;
using testsupport::CSpyHolderPanel;
using testsupport::CSpyItem;
using testsupport::SpyLinesOf;
using testsupport::SpyLog;
using Lines = std::vector<std::string>;

// Each row starts from a new item that already holds 000001, so a refused SetStock shows as that
// code still being there. A refusal must leave the lock as it was too: the locked item asked to
// lock again stays at 1 and keeps its stock.
TEST(ItemBase, TakesAStockUnlessLockedOrEmpty)
{
    const struct {
        const char* name;
        int bLockedBefore;
        const char* szCode;
        int nLock;
        BOOL bTaken;
        const char* szAfter;
        int bLockedAfter;
    } cases[] = {
        {"an empty code", 0, "", 0, FALSE, "000001", 0},
        {"a code", 0, "600000", 0, TRUE, "600000", 0},
        {"a code that locks", 0, "600000", 1, TRUE, "600000", 1},
        {"a locked item", 1, "600036", 0, FALSE, "000001", 1},
        {"a locked item asked to lock", 1, "600036", 1, FALSE, "000001", 1},
    };
    for (const auto& c : cases) {
        auto* pItem = new CSpyItem("item");
        pItem->SetStock(MakeStockKey(MARKET_SZSE, "000001"), 0);
        // The lock is written straight into the field, and only after the first SetStock; set any
        // earlier, it would refuse the starting stock as well.
        pItem->m_bLocked = c.bLockedBefore;
        EXPECT_EQ(pItem->SetStock(MakeStockKey(MARKET_SHSE, c.szCode), c.nLock), c.bTaken) << c.name;
        stockkey_t key{};
        EXPECT_TRUE(pItem->GetStockKey(&key)) << c.name;
        EXPECT_STREQ(key.m_szCode, c.szAfter) << c.name;
        EXPECT_EQ(pItem->m_bLocked, c.bLockedAfter) << c.name;
        // No window was created for this item, so nothing else deletes it.
        delete pItem;
    }
}

TEST(ItemBase, HasNoStockUntilOneIsSet)
{
    CSpyItem* pItem = new CSpyItem("item");
    // The key starts with a code of its own, so that a failed GetStockKey that wrote to its output
    // would show.
    stockkey_t key = MakeStockKey(MARKET_SZSE, "399001");
    EXPECT_FALSE(pItem->GetStockKey(&key));
    EXPECT_STREQ(key.m_szCode, "399001"); // untouched
    EXPECT_FALSE(pItem->GetStockKey(nullptr));
    delete pItem;
    // The log is shared by the tests, so lines left by this item must not reach the next one.
    ClearSpyLog();
}

// A top-level window holding a panel of three items and a tab panel of two pages.
class PanelBaseTest : public ::testing::Test {
protected:
    // Parents are created before their children, because CreateIn needs the parent's window. Each
    // object is also entered in its panel's list, since the broadcasts follow the lists of items
    // and pages.
    void SetUp() override
    {
        ClearSpyLog();
        ASSERT_TRUE(m_top.CreateEx(0, nullptr, L"top", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr));
        m_pPanel = new CSpyHolderPanel("panel");
        ASSERT_TRUE(m_pPanel->CreateIn(&m_top, 1));
        for (const char* name : {"item1", "item2", "item3"}) {
            auto* pItem = new CSpyItem(name);
            ASSERT_TRUE(pItem->CreateIn(m_pPanel, 10));
            m_pPanel->AddItem(pItem);
        }
        m_pTabs = new CSpyHolderPanel("tabs");
        ASSERT_TRUE(m_pTabs->CreateIn(&m_top, 2));
        // With this flag at 0 the panel passes SetMode, RefreshAll and RedrawAll to its pages
        // instead of its items. It still gets an item of its own, so that the tests can tell the
        // two routes apart.
        m_pTabs->m_bHoldsItems = 0;
        auto* pOwnItem = new CSpyItem("tabitem");
        ASSERT_TRUE(pOwnItem->CreateIn(m_pTabs, 10));
        m_pTabs->AddItem(pOwnItem);
        for (const char* name : {"page1", "page2"}) {
            auto* pPage = new CSpyHolderPanel(name);
            ASSERT_TRUE(pPage->CreateIn(m_pTabs, 20));
            m_pTabs->AddSubPanel(pPage);
            auto* pItem = new CSpyItem(std::string(name) + "item");
            ASSERT_TRUE(pItem->CreateIn(pPage, 10));
            pPage->AddItem(pItem);
        }
        // Most tests compare the whole log, so whatever the building above wrote has to go first.
        ClearSpyLog();
    }
    void TearDown() override
    {
        // A test may already have destroyed the top window. Otherwise destroying it takes the
        // panels, pages and items along, which is why no pointer is deleted here.
        if (m_top.m_hWnd)
            m_top.DestroyWindow();
        // Messages still queued are handled before the log is cleared, so that nothing they write
        // turns up in the next test.
        plat::PumpUntilIdle();
        ClearSpyLog();
    }

    CWnd m_top;
    CSpyHolderPanel* m_pPanel = nullptr; // deletes itself
    CSpyHolderPanel* m_pTabs = nullptr;  // deletes itself
};

TEST_F(PanelBaseTest, ANewPanelShowsTheDefaultStock)
{
    stockkey_t key{};
    ASSERT_TRUE(m_pPanel->GetStockKey(&key));
    EXPECT_EQ(key.m_dwMarket, MARKET_SHSE);
    EXPECT_STREQ(key.m_szCode, "601398");
    EXPECT_EQ(m_pPanel->GetItemCount(), 3);
}

// The whole log is compared, so the single tabitem line also proves that page1item and page2item,
// which sit one level deeper, did not get the stock.
TEST_F(PanelBaseTest, TheStockGoesToTheItemsOnlyAndAnEmptyCodeToNobody)
{
    m_pTabs->SetStock(MakeStockKey(MARKET_SZSE, ""));
    EXPECT_TRUE(SpyLog().empty());
    stockkey_t key{};
    m_pTabs->GetStockKey(&key);
    EXPECT_STREQ(key.m_szCode, "601398");

    m_pTabs->SetStock(MakeStockKey(MARKET_SZSE, "000002"));
    EXPECT_EQ(SpyLog(), (Lines{"tabitem SetStock 000002 taken"}));
    m_pTabs->GetStockKey(&key);
    EXPECT_STREQ(key.m_szCode, "000002");
}

TEST_F(PanelBaseTest, BroadcastsGoToTheItemsOrToThePages)
{
    // A page that receives a call hands it on to its own item before the next page gets it, hence
    // the order page1, page1item, page2, page2item. ReloadItems and StopItems go to the panel's
    // own items even when it holds pages.
    const struct {
        const char* name;
        void (*call)(CPanel&);
        Lines fromPanel; // what a panel that holds items passes on
        Lines fromTabs;  // what a tab panel passes on
    } cases[] = {
        {"SetMode", [](CPanel& p) { p.SetMode(1); },
         {"item1 SetMode 1", "item2 SetMode 1", "item3 SetMode 1"},
         {"page1 SetMode 1", "page1item SetMode 1", "page2 SetMode 1", "page2item SetMode 1"}},
        {"RefreshAll", [](CPanel& p) { p.RefreshAll(); },
         {"item1 Refresh", "item2 Refresh", "item3 Refresh"},
         {"page1 RefreshAll", "page1item Refresh", "page2 RefreshAll", "page2item Refresh"}},
        {"RedrawAll", [](CPanel& p) { p.RedrawAll(); }, {}, {"page1 RedrawAll", "page2 RedrawAll"}},
        {"ReloadItems", [](CPanel& p) { p.ReloadItems(); },
         {"item1 Reload", "item2 Reload", "item3 Reload"}, {"tabitem Reload"}},
        {"StopItems", [](CPanel& p) { p.StopItems(); },
         {"item1 StopPush", "item2 StopPush", "item3 StopPush"}, {"tabitem StopPush"}},
    };
    for (const auto& c : cases) {
        ClearSpyLog();
        c.call(*m_pPanel);
        Lines fromPanel = SpyLog();
        // Lines the panel logs about itself are dropped, leaving what it passed on. Searching at
        // position 0 only matches the start of a line, and the blank after the name keeps longer
        // names out.
        std::erase_if(fromPanel, [](const std::string& l) { return l.rfind("panel ", 0) == 0; });
        EXPECT_EQ(fromPanel, c.fromPanel) << c.name;
        ClearSpyLog();
        c.call(*m_pTabs);
        Lines fromTabs = SpyLog();
        std::erase_if(fromTabs, [](const std::string& l) { return l.rfind("tabs ", 0) == 0; });
        EXPECT_EQ(fromTabs, c.fromTabs) << c.name;
    }
}

TEST_F(PanelBaseTest, RedrawAllRepaintsEveryItemWindow)
{
    // Windows just created still have areas to paint. Those must be painted first, or the checks
    // below would see update regions that RedrawAll did not cause.
    plat::PumpUntilIdle();
    m_pPanel->RedrawAll();
    for (CItem* pItem : m_pPanel->GetItems())
        EXPECT_TRUE(::GetUpdateRect(pItem->GetSafeHwnd(), nullptr, FALSE));
    // The item of the other panel is the counter-check: it has nothing to repaint, so the redraw
    // stayed within its own panel.
    EXPECT_FALSE(::GetUpdateRect(m_pTabs->GetItems()[0]->GetSafeHwnd(), nullptr, FALSE));
}

TEST_F(PanelBaseTest, CloseDeletesEveryItemAndThePanelOnce)
{
    m_pTabs->Close();
    // The tab panel's log is read only once the queue is empty, and it is sorted because the order
    // of deletion among pages and items is not part of the check. A second deletion would show as
    // a repeated line.
    plat::PumpUntilIdle();
    Lines deleted = SpyLog();
    std::sort(deleted.begin(), deleted.end());
    EXPECT_EQ(deleted, (Lines{"page1 deleted", "page1item deleted", "page2 deleted", "page2item deleted",
                              "tabitem deleted", "tabs deleted"}));
    ClearSpyLog();
    m_pPanel->Close();
    // Here neither pump nor sorting is used: the items go in list order, then the panel, all
    // before Close returns.
    EXPECT_EQ(SpyLog(), (Lines{"item1 deleted", "item2 deleted", "item3 deleted", "panel deleted"}));
}

TEST_F(PanelBaseTest, AnItemOrPageThatGoesOnItsOwnLeavesItsPanel)
{
    m_pPanel->GetItems()[1]->DestroyWindow();
    m_pTabs->GetSubPanels()[0]->DestroyWindow();
    EXPECT_EQ(m_pPanel->GetItemCount(), 2);
    ASSERT_EQ(m_pTabs->GetSubPanels().size(), 1u);
    // The two destroyed objects may have logged their own end, which would spoil the empty results
    // expected for item2 and page1.
    ClearSpyLog();
    m_pPanel->SetMode(2);
    m_pTabs->SetMode(2);
    EXPECT_EQ(SpyLinesOf("item2"), Lines{});
    EXPECT_EQ(SpyLinesOf("page1"), Lines{});
    // SpyLinesOf gives the lines of one object without its name, so "item3 SetMode 2" is compared
    // as "SetMode 2".
    EXPECT_EQ(SpyLinesOf("item3"), (Lines{"SetMode 2"}));
    EXPECT_EQ(SpyLinesOf("page2item"), (Lines{"SetMode 2"}));
}

TEST_F(PanelBaseTest, ItemsOutliveAPanelDestroyedWithoutClose)
{
    // Destroying the top window takes the panels and their items together; whichever object goes
    // first, none reaches a deleted one.
    m_top.DestroyWindow();
    // All ten objects are gone by the time DestroyWindow returns, so the log is read without
    // pumping. The fixture's panel pointers must not be used from here on.
    Lines deleted = SpyLog();
    std::sort(deleted.begin(), deleted.end());
    EXPECT_EQ(deleted, (Lines{"item1 deleted", "item2 deleted", "item3 deleted", "page1 deleted", "page1item deleted",
                              "page2 deleted", "page2item deleted", "panel deleted", "tabitem deleted",
                              "tabs deleted"}));
}

} // namespace
