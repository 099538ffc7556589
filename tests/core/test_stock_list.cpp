/*
 * Tests a list of stock rows that is looked up by market and code. Add files a row under its key
 * and returns the row number, Find copies a row out by key, and GetAt hands out a pointer into the
 * list itself. The tests build input with Row and Key and check that row numbers, stored rows and
 * key lookup stay in step as the list grows, is cleared and is filled again. The last tests hold
 * the lock across threads and fill the shared list from a category manager, which is process-wide
 * state and must be set before the fill and taken away afterwards.
 */
#include "core/StockList.h"

#include "core/CategoryIds.h"
#include "core/HostInterfaces.h"
#include "core/HostObjects.h"
#include "tests/support/FakeCategories.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <string>
#include <thread>

namespace {

// Sets only market, code and price; the other members keep whatever a fresh stock_row_t starts
// with.
stock_row_t Row(DWORD market, const char* code, float price = 0)
{
    stock_row_t row;
    row.m_report.m_dwMarket = market;
    // Copies no terminator. A short code relies on the row's code field starting out zeroed, and a
    // code that fills the field ends up without a terminator.
    std::memcpy(row.m_report.m_szCode, code, std::min(std::strlen(code), sizeof(row.m_report.m_szCode)));
    row.m_report.m_fPrice = price;
    return row;
}

stockkey_t Key(DWORD market, const char* code) { return MakeStockKey(market, code); }

// The same code in two markets makes two rows, so neither market nor code alone may decide a
// match.
TEST(StockList, FindsEachRowByItsOwnMarketAndCode)
{
    CStockList list;
    EXPECT_EQ(list.Add(Row(MARKET_SHSE, "000001", 3000)), 0); // Shanghai composite
    EXPECT_EQ(list.Add(Row(MARKET_SZSE, "000001", 10)), 1);   // Ping An Bank
    EXPECT_EQ(list.Add(Row(MARKET_CNBI, "500475", 7)), 2);
    // The misses stay close to stored keys: a wrong or zero market, one character too many or too
    // few, and no code. In the case of MARKET_CNBI with 000001 both halves are stored, but in
    // different rows.
    struct Case {
        stockkey_t key;
        bool found;
        int index;
        float price;
    } cases[] = {
        {Key(MARKET_SHSE, "000001"), true, 0, 3000}, {Key(MARKET_SZSE, "000001"), true, 1, 10},
        {Key(MARKET_CNBI, "500475"), true, 2, 7},    {Key(0, "000001"), false, 0, 0},
        {Key(MARKET_WNKU, "000001"), false, 0, 0},   {Key(MARKET_CNBI, "000001"), false, 0, 0},
        {Key(MARKET_SHSE, "0000010"), false, 0, 0},  {Key(MARKET_SHSE, "00000"), false, 0, 0},
        {Key(MARKET_SHSE, ""), false, 0, 0},         {Key(0, ""), false, 0, 0},
    };
    for (const Case& c : cases) {
        // Starts from values no stored row has, so a Find that writes to its outputs on a miss is
        // noticed.
        stock_row_t out = Row(MARKET_SHSE, "999999", -1);
        int nIndex = -7;
        EXPECT_EQ(list.Find(c.key, &out, &nIndex), c.found ? TRUE : FALSE) << c.key.m_szCode;
        if (c.found) {
            EXPECT_EQ(nIndex, c.index) << c.key.m_szCode;
            EXPECT_FLOAT_EQ(out.m_report.m_fPrice, c.price) << c.key.m_szCode;
        } else {
            EXPECT_EQ(nIndex, -7) << "outputs stay untouched";
            EXPECT_FLOAT_EQ(out.m_report.m_fPrice, -1);
            EXPECT_STREQ(out.m_report.m_szCode, "999999");
        }
    }
    // Both outputs are optional; with two null pointers Find only answers whether the key is
    // there.
    EXPECT_TRUE(list.Find(Key(MARKET_SZSE, "000001"), nullptr, nullptr));
}

TEST(StockList, KeyIsTheFirstSevenCodeCharacters)
{
    CStockList list;
    // The row is filed under 6000001, its first seven bytes. A lookup key is not cut the same way,
    // so asking for all eight characters finds nothing.
    list.Add(Row(MARKET_SHSE, "60000012")); // eight code bytes without a terminator
    EXPECT_TRUE(list.Find(Key(MARKET_SHSE, "6000001"), nullptr, nullptr));
    EXPECT_FALSE(list.Find(Key(MARKET_SHSE, "60000012"), nullptr, nullptr));
}

TEST(StockList, FindCopiesTheWholeRow)
{
    CStockList list;
    // Sets strings and numbers in several parts of the row, so a copy that leaves a part out fails
    // below.
    stock_row_t row = Row(MARKET_SHSE, "600000", 10.5f);
    row.m_code.m_strName = "浦发银行";
    row.m_code.m_strIndustry = "120034";
    row.m_finance.m_fEps = 0.42f;
    row.m_rating.m_nRatingStars = 4;
    row.m_fundFlow.m_fNetInflow = 1.5e7f;
    row.m_plate.m_fLatest = 1234;
    row.m_nDate = 20240308;
    list.Add(row);
    stock_row_t out;
    ASSERT_TRUE(list.Find(Key(MARKET_SHSE, "600000"), &out, nullptr));
    EXPECT_EQ(out.m_code.m_strName, "浦发银行");
    EXPECT_EQ(out.m_code.m_strIndustry, "120034");
    EXPECT_FLOAT_EQ(out.m_finance.m_fEps, 0.42f);
    EXPECT_EQ(out.m_rating.m_nRatingStars, 4);
    EXPECT_FLOAT_EQ(out.m_fundFlow.m_fNetInflow, 1.5e7f);
    EXPECT_FLOAT_EQ(out.m_plate.m_fLatest, 1234);
    EXPECT_EQ(out.m_nDate, 20240308);
    out.m_code.m_strName = "changed";
    EXPECT_EQ(list.GetAt(0)->m_code.m_strName, "浦发银行") << "the copy is the caller's own";
}

// A second Add with a known key overwrites the row where it is: row number 0 and the count of 2
// stay, and only a link the new row brings replaces the stored one.
TEST(StockList, AddingAKeyAgainUpdatesItsRow)
{
    CStockList list;
    list.Add(Row(MARKET_SHSE, "600000", 10));
    list.Add(Row(MARKET_SZSE, "000001", 20));
    rowlink_t link{list.GetAt(0), 1};
    list.GetAt(0)->m_pListRow = &link;

    EXPECT_EQ(list.Add(Row(MARKET_SHSE, "600000", 11)), 0);
    EXPECT_EQ(list.GetCount(), 2);
    stock_row_t out;
    int nIndex = -1;
    ASSERT_TRUE(list.Find(Key(MARKET_SHSE, "600000"), &out, &nIndex));
    EXPECT_EQ(nIndex, 0);
    EXPECT_FLOAT_EQ(out.m_report.m_fPrice, 11);
    EXPECT_EQ(list.GetAt(0)->m_pListRow, &link) << "a row without a link keeps the one the list gave it";

    // This time the new row carries a link of its own, which takes the place of the first. The
    // neighbour in row 1 must keep its price of 20.
    rowlink_t other{list.GetAt(0), 5};
    stock_row_t linked = Row(MARKET_SHSE, "600000", 12);
    linked.m_pListRow = &other;
    EXPECT_EQ(list.Add(linked), 0);
    EXPECT_EQ(list.GetAt(0)->m_pListRow, &other);
    EXPECT_FLOAT_EQ(list.GetAt(1)->m_report.m_fPrice, 20);
}

// Rows with an empty code are not matched against each other: two equal ones become rows 0 and 1,
// and a default row becomes row 2. They count as rows but cannot be reached by key.
TEST(StockList, RowsWithoutCodeAreKeptButNotFound)
{
    CStockList list;
    EXPECT_EQ(list.Add(Row(MARKET_SHSE, "")), 0);
    EXPECT_EQ(list.Add(Row(MARKET_SHSE, "")), 1);
    EXPECT_EQ(list.Add(stock_row_t{}), 2);
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_FALSE(list.Find(Key(MARKET_SHSE, ""), nullptr, nullptr));
}

TEST(StockList, BadIndexGivesAFreshEmptyRow)
{
    CStockList list;
    list.Add(Row(MARKET_SHSE, "600000", 10));
    // With one row in the list, -1 and 1 are the nearest bad indices on either side.
    for (int nIndex : {-1, 1, 1000, -1000}) {
        stock_row_t* pRow = list.GetAt(nIndex);
        // GetAt gives a usable row even for a bad index, so callers may write through the result
        // without a null check.
        ASSERT_NE(pRow, nullptr);
        EXPECT_EQ(pRow->m_report.m_dwMarket, 0u) << nIndex;
        EXPECT_FLOAT_EQ(pRow->m_report.m_fPrice, 0) << nIndex;
        EXPECT_TRUE(pRow->m_code.m_strName.empty()) << nIndex;
        EXPECT_EQ(pRow->m_pListRow, nullptr) << nIndex;
        // A caller that writes through a bad index must not change what the next one sees.
        pRow->m_report.m_fPrice = 99;
        pRow->m_report.m_dwMarket = MARKET_SZSE;
        pRow->m_code.m_strName = "stale";
    }
    // The writes through the bad indices must not have landed in the real row.
    EXPECT_FLOAT_EQ(list.GetAt(0)->m_report.m_fPrice, 10);
    EXPECT_EQ(list.GetCount(), 1);
}

TEST(StockList, RowsStayInPlaceWhileRowsAreAdded)
{
    CStockList list;
    list.Add(Row(MARKET_SHSE, "600000"));
    // Callers keep pointers from GetAt, so growing the list must not move the rows already in it.
    stock_row_t* pFirst = list.GetAt(0);
    for (int i = 0; i < 5000; ++i)
        list.Add(Row(MARKET_SZSE, std::to_string(100000 + i).c_str()));
    EXPECT_EQ(list.GetAt(0), pFirst);
    EXPECT_EQ(list.GetCount(), 5001);
    int nIndex = -1;
    // Code 104999 is the last one added (100000 + 4999). Row 0 belongs to 600000, which puts it in
    // row 5000.
    EXPECT_TRUE(list.Find(Key(MARKET_SZSE, "104999"), nullptr, &nIndex));
    EXPECT_EQ(nIndex, 5000);
}

TEST(StockList, ClearEmptiesRowsAndIndex)
{
    CStockList list;
    list.Add(Row(MARKET_SHSE, "600000"));
    EXPECT_TRUE(list.Clear());
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_FALSE(list.Find(Key(MARKET_SHSE, "600000"), nullptr, nullptr));
    // Adds the keys so that 600000, formerly row 0, must now get row 1. A key entry surviving
    // Clear would give back the old number.
    EXPECT_EQ(list.Add(Row(MARKET_SZSE, "000001")), 0);
    EXPECT_EQ(list.Add(Row(MARKET_SHSE, "600000")), 1);
}

TEST(StockList, EveryKeyIsFoundAtItsRowAsTheListGrowsAndIsFilledAgain)
{
    // A market's lists: thousands of codes of two markets, some added twice, the list cleared
    // and filled again with more, with room asked for first or not.
    struct Case {
        const char* name;
        int nFirst;   // codes added before the list is cleared (0: not cleared)
        int nSecond;  // codes added afterwards
        int nReserve; // room asked for before the second filling (0: none)
    } const cases[] = {
        {"one filling", 0, 5000, 0},
        {"room asked for", 0, 5000, 5000},
        {"too little room asked for", 0, 3000, 100},
        {"filled again with more", 300, 4000, 0},
        {"filled again with fewer", 4000, 50, 0},
    };
    for (const Case& c : cases) {
        CStockList list;
        // Adds n rows and returns a model that maps each key to the row number it must have.
        const auto fill = [&](int n) {
            std::map<std::pair<DWORD, std::string>, int> model;
            for (int i = 0; i < n; ++i) {
                const DWORD market = i % 3 == 0 ? MARKET_SZSE : MARKET_SHSE;
                const std::string code = std::to_string(600000 + i / 2);
                // A new key is expected at the model's size before the insertion, and a repeated
                // key keeps its first number. For example, i = 4 and i = 5 both give Shanghai
                // 600002, so both Adds must return row 4.
                const auto [it, bNew] = model.try_emplace({market, code}, static_cast<int>(model.size()));
                EXPECT_EQ(list.Add(Row(market, code.c_str(), static_cast<float>(i))), it->second) << c.name << " " << code;
            }
            return model;
        };
        if (c.nFirst > 0) {
            // The model of the first filling is dropped, because Clear makes the row numbers start
            // again at 0.
            fill(c.nFirst);
            list.Clear();
        }
        if (c.nReserve > 0)
            list.Reserve(c.nReserve);
        const auto model = fill(c.nSecond);
        EXPECT_EQ(list.GetCount(), static_cast<int>(model.size())) << c.name;
        for (const auto& [key, nRow] : model) {
            // These codes have six characters, so the terminator is at position 6 and position 10
            // lies behind it. Comparing or hashing the raw bytes of the key would miss the row.
            stockkey_t wanted = Key(key.first, key.second.c_str());
            wanted.m_szCode[10] = 'x'; // what follows the code's end is no part of it
            int nIndex = -1;
            EXPECT_TRUE(list.Find(wanted, nullptr, &nIndex)) << c.name << " " << key.second;
            EXPECT_EQ(nIndex, nRow) << c.name << " " << key.second;
        }
        // 600000 is stored for the two other markets only, and 599999 is one below the lowest
        // code.
        EXPECT_FALSE(list.Find(Key(MARKET_CNBI, "600000"), nullptr, nullptr)) << c.name;
        EXPECT_FALSE(list.Find(Key(MARKET_SHSE, "599999"), nullptr, nullptr)) << c.name;
    }
}

// Add takes the lock itself, so a thread already holding it must be able to take it again;
// otherwise the calls below would hang.
TEST(StockList, LockIsReentrantForItsThread)
{
    CStockList list;
    ASSERT_TRUE(list.Lock());
    ASSERT_TRUE(list.Lock());
    list.Add(Row(MARKET_SHSE, "600000"));
    EXPECT_TRUE(list.Find(Key(MARKET_SHSE, "600000"), nullptr, nullptr));
    list.Clear();
    list.Add(Row(MARKET_SZSE, "000001"));
    // Each Lock needs an Unlock of its own before other threads can get in.
    list.Unlock();
    list.Unlock();
    EXPECT_EQ(list.GetCount(), 1);
}

TEST(StockList, OtherThreadsWaitForTheLock)
{
    CStockList list;
    ASSERT_TRUE(list.Lock());
    std::atomic<bool> bAdded = false;
    std::thread writer([&] {
        list.Add(Row(MARKET_SHSE, "600000"));
        bAdded = true;
    });
    // Gives the writer time to reach Add. If it starts late the check still passes, since bAdded
    // is then still false.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(bAdded) << "Add went ahead while another thread held the lock";
    EXPECT_EQ(list.GetCount(), 0);
    list.Unlock();
    // The writer uses list and bAdded by reference, so it must finish before the final checks and
    // before they go out of scope.
    writer.join();
    EXPECT_TRUE(bAdded);
    EXPECT_EQ(list.GetCount(), 1);
}

TEST(AllStockList, FilledOnceTheHostHasItsCategory)
{
    // The list is shared by the process and stays as it is once filled, so the checks for an empty
    // list need it not to have been filled before.
    SetHostCategoryMgr(nullptr);
    CStockList* pList = GetAllStockList();
    ASSERT_NE(pList, nullptr);
    EXPECT_EQ(pList->GetCount(), 0) << "no category manager yet";

    testsupport::CFakeCategories categories;
    testsupport::CFakeCategory& category = categories.Add(CATEGORY_HS_A, L"沪深A股");
    SetHostCategoryMgr(&categories);
    // An empty result does not count as filled: the next call reads the category again.
    EXPECT_EQ(GetAllStockList()->GetCount(), 0) << "the category has no members yet";

    // One member per line, a market prefix followed by the code. The four lines give three rows in
    // the order of first appearance.
    category.m_strMembers = "SH600000\nSZ000001\nSH600000\nSZ300750\n";
    EXPECT_EQ(GetAllStockList(), pList);
    ASSERT_EQ(pList->GetCount(), 3) << "a member listed twice is one row";
    const struct {
        DWORD market;
        const char* code;
    } expected[] = {{MARKET_SHSE, "600000"}, {MARKET_SZSE, "000001"}, {MARKET_SZSE, "300750"}};
    for (int i = 0; i < 3; ++i) {
        const stock_row_t* pRow = pList->GetAt(i);
        EXPECT_EQ(pRow->m_report.m_dwMarket, expected[i].market) << i;
        EXPECT_STREQ(pRow->m_report.m_szCode, expected[i].code) << i;
        // Filling sets only market and code; prices and dates stay zero.
        EXPECT_FLOAT_EQ(pRow->m_report.m_fPrice, 0) << i;
        EXPECT_EQ(pRow->m_nDate, 0) << i;
    }

    category.m_strMembers = "SH601398\n";
    EXPECT_EQ(GetAllStockList()->GetCount(), 3) << "a filled list is not read again";
    // The manager is a local of this test, so the process must not keep pointing at it.
    SetHostCategoryMgr(nullptr);
}

} // namespace
