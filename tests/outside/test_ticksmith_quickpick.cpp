/*
 * Checks how stocks are sorted into kinds by code and market, how registered services are handed
 * out again, and how visited views are recorded. Registration and view history are state shared
 * across the process, so the order of calls matters. The Ticksmith test expects nothing to be
 * registered when it starts and unregisters at its end, and each Quickpick test begins with a
 * reset.
 */
#include "core/StockKey.h"
#include "outside/quickpick/Quickpick.h"
#include "outside/ticksmith/Ticksmith.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A code means nothing without its market: 000001 is an index in MARKET_SHSE but an A share in
// MARKET_SZSE. No row expects more than one kind, and malformed codes, such as five digits or a
// trailing letter, expect none.
TEST(StockKindFilters, ByCodeAndMarket)
{
    struct Case {
        const char* code;
        DWORD market;
        bool szIndex, shIndex, szA, shA, shB;
    } cases[] = {
        {"399001", MARKET_SZSE, true, false, false, false, false},
        {"399006", MARKET_SZSE, true, false, false, false, false},
        {"000001", MARKET_SHSE, false, true, false, false, false},
        {"000300", MARKET_SHSE, false, true, false, false, false},
        {"000001", MARKET_SZSE, false, false, true, false, false},
        {"002594", MARKET_SZSE, false, false, true, false, false},
        {"300750", MARKET_SZSE, false, false, true, false, false},
        {"200002", MARKET_SZSE, false, false, false, false, false},
        {"600000", MARKET_SHSE, false, false, false, true, false},
        {"601398", MARKET_SHSE, false, false, false, true, false},
        {"603288", MARKET_SHSE, false, false, false, true, false},
        {"688981", MARKET_SHSE, false, false, false, true, false},
        {"900901", MARKET_SHSE, false, false, false, false, true},
        {"600000", MARKET_SZSE, false, false, false, false, false},
        {"500475", MARKET_CNBI, false, false, false, false, false},
        {"60000", MARKET_SHSE, false, false, false, false, false},
        {"60000A", MARKET_SHSE, false, false, false, false, false},
        {nullptr, MARKET_SHSE, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        // Only the failure label is replaced; the filters still receive the null pointer. The
        // label leaves out the market, so a failure for 000001 or 600000 can come from either of
        // two rows.
        const char* name = c.code ? c.code : "null";
        EXPECT_EQ(CALLBACK_FILTER_SZINDEX(c.code, c.market), c.szIndex) << name;
        EXPECT_EQ(CALLBACK_FILTER_SHINDEX(c.code, c.market), c.shIndex) << name;
        EXPECT_EQ(CALLBACK_FILTER_SZA_MIX(c.code, c.market), c.szA) << name;
        EXPECT_EQ(CALLBACK_FILTER_SHA(c.code, c.market), c.shA) << name;
        EXPECT_EQ(CALLBACK_FILTER_SHB(c.code, c.market), c.shB) << name;
    }
}

// Returning the context as the category shows that pContext reaches the callback unchanged. strcmp
// needs a real string, so a null code has to be answered before this function is called.
ICategoryMgr* FakeAssociate(void* pContext, const char* szCode, DWORD)
{
    return std::strcmp(szCode, "600000") == 0 ? static_cast<ICategoryMgr*>(pContext) : nullptr;
}

TEST(Ticksmith, AnswersWhatTheProgramRegistered)
{
    EXPECT_EQ(GetStockCategoryInst(), nullptr);
    EXPECT_EQ(GetAssociateCategory("600000", MARKET_SHSE), nullptr);
    // Made-up addresses serve as identities: they are compared but must not be dereferenced.
    auto* pTree = reinterpret_cast<ICategoryMgr*>(0x1000);
    auto* pTable = reinterpret_cast<IStkCodeTable*>(0x2000);
    TicksmithServices services;
    services.pCategories = pTree;
    services.pCodeTable = pTable;
    services.pfnAssociate = FakeAssociate;
    services.pContext = pTree;
    TicksmithRegister(&services);
    EXPECT_EQ(GetStockCategoryInst(), pTree);
    EXPECT_EQ(GetStkCodeTable(), pTable);
    // No data request service was filled in, so its getter must still answer null after a
    // registration.
    EXPECT_EQ(GetDataRequstInst(), nullptr);
    EXPECT_EQ(GetAssociateCategory("600000", MARKET_SHSE), pTree);
    EXPECT_EQ(GetAssociateCategory("600001", MARKET_SHSE), nullptr);
    EXPECT_EQ(GetAssociateCategory(nullptr, MARKET_SHSE), nullptr);
    // Registering null withdraws the services while the local struct is still alive, and leaves
    // nothing behind for later tests.
    TicksmithRegister(nullptr);
    EXPECT_EQ(GetStockCategoryInst(), nullptr);
}

TEST(Quickpick, RecordsHistoryAndTheCurrentView)
{
    QuickpickReset();
    stockkey_t key = MakeStockKey(MARKET_SZSE, "000001");
    AddViewHistory(3010, &key);
    // A view without a stock is recorded too, with market 0 in its key.
    AddViewHistory(3100, nullptr);
    const auto history = QuickpickGetHistory();
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0].nViewId, 3010);
    EXPECT_TRUE(IsSameStockKey(&history[0].key, key));
    EXPECT_EQ(history[1].key.m_dwMarket, 0u);
    // The current view is the last one; its market sits at byte 4.
    AddViewHistory(3020, &key);
    const auto* bytes = reinterpret_cast<const BYTE*>(AfxGetUIState());
    DWORD market = 0;
    // Reading raw bytes pins the layout, which a check through the member name would not; memcpy
    // also avoids an unaligned read.
    std::memcpy(&market, bytes + 4, 4);
    EXPECT_EQ(market, MARKET_SZSE);
    const int nViewId = AfxGetUIState()->m_nViewId; // a copy: the packed field may be unaligned
    EXPECT_EQ(nViewId, 3020);
}

// The exact capacity is left open: the history must drop something from 1000 entries, and the
// newest, 999, must survive.
TEST(Quickpick, HistoryKeepsTheMostRecentViews)
{
    QuickpickReset();
    for (int i = 0; i < 1000; ++i)
        AddViewHistory(i, nullptr);
    const auto history = QuickpickGetHistory();
    // Calling back() on an empty history would be undefined, so the test stops here first.
    ASSERT_FALSE(history.empty());
    EXPECT_LT(history.size(), 1000u);
    EXPECT_EQ(history.back().nViewId, 999);
}

// A reset leaves the hook enabled, and the test ends with it enabled again.
TEST(Quickpick, HookSwitch)
{
    QuickpickReset();
    EXPECT_TRUE(QuickpickIsEnabled());
    EnableQuickpick(0);
    EXPECT_FALSE(QuickpickIsEnabled());
    EnableQuickpick(1);
    EXPECT_TRUE(QuickpickIsEnabled());
}

} // namespace
