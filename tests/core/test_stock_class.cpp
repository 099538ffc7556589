/*
 * Checks how a market and code pair is sorted into a stock class, an index kind and a number of
 * price decimals. Both tests walk a table of sample codes, some at the edge of a range or in the
 * wrong market, and compare the answers.
 */
#include "core/StockClass.h"

#include <gtest/gtest.h>

namespace {

// The market matters as much as the code: 000001 is an index in Shanghai and an A share in
// Shenzhen. The B-share range runs from 200001 to 200999, with 200000 and 201000 just outside it.
// An empty or null code gives STOCK_CLASS_NONE.
TEST(StockClass, SampleCodesOfEveryBoardAndIndex)
{
    struct Case {
        DWORD market;
        const char* code;
        int expected;
    } cases[] = {
        {MARKET_SHSE, "000001", STOCK_CLASS_SHINDEX}, // composite
        {MARKET_SHSE, "000300", STOCK_CLASS_SHINDEX}, // CSI 300, not a main index but still an index
        {MARKET_SZSE, "399001", STOCK_CLASS_SZINDEX},
        {MARKET_SZSE, "399006", STOCK_CLASS_SZINDEX},
        {MARKET_SZSE, "000001", STOCK_CLASS_SZA}, // main board
        {MARKET_SZSE, "002594", STOCK_CLASS_SZA}, // former small and medium board
        {MARKET_SZSE, "300750", STOCK_CLASS_SZA}, // growth board
        {MARKET_SZSE, "301236", STOCK_CLASS_SZA},
        {MARKET_SZSE, "200011", STOCK_CLASS_SZB},
        {MARKET_SZSE, "200001", STOCK_CLASS_SZB},
        {MARKET_SZSE, "200999", STOCK_CLASS_SZB},
        {MARKET_SZSE, "200000", STOCK_CLASS_NONE},
        {MARKET_SZSE, "201000", STOCK_CLASS_NONE},
        {MARKET_SHSE, "200500", STOCK_CLASS_SZB}, // the B-share range does not look at the market
        {MARKET_SHSE, "600000", STOCK_CLASS_SHA},
        {MARKET_SHSE, "601398", STOCK_CLASS_SHA},
        {MARKET_SHSE, "603288", STOCK_CLASS_SHA},
        {MARKET_SHSE, "605499", STOCK_CLASS_SHA},
        {MARKET_SHSE, "688981", STOCK_CLASS_SHA}, // science and technology board
        {MARKET_SHSE, "900901", STOCK_CLASS_SHB},
        {MARKET_SZSE, "600000", STOCK_CLASS_NONE}, // a Shanghai code in the wrong market
        {MARKET_SHSE, "399001", STOCK_CLASS_NONE},
        {0, "000001", STOCK_CLASS_NONE},
        {MARKET_CNBI, "500475", STOCK_CLASS_NONE}, // sector
        {MARKET_SHSE, "", STOCK_CLASS_NONE},
        {MARKET_SHSE, nullptr, STOCK_CLASS_NONE},
    };
    for (const Case& c : cases) {
        // The class is both returned and stored through the pointer, and the two must agree even
        // when no class matches.
        int nStored = -1;
        EXPECT_EQ(GetStockClass(&nStored, c.market, c.code), c.expected) << (c.code ? c.code : "null");
        EXPECT_EQ(nStored, c.expected) << (c.code ? c.code : "null");
    }
    // The output pointer is optional; the return value alone is enough.
    EXPECT_EQ(GetStockClass(nullptr, MARKET_SHSE, "600000"), STOCK_CLASS_SHA);
}

// Kind is 1 for the Shanghai index, 2 for the Shenzhen one and 0 for the other samples. Three
// decimals are expected just for 900901; the other B share, 200011, has two like the rest.
TEST(StockClass, IndexKindAndPriceDecimals)
{
    struct Case {
        DWORD market;
        const char* code;
        int kind;
        int decimals;
    } cases[] = {
        {MARKET_SHSE, "000001", 1, 2}, {MARKET_SZSE, "399001", 2, 2}, {MARKET_SHSE, "600000", 0, 2},
        {MARKET_SHSE, "900901", 0, 3}, {MARKET_SZSE, "200011", 0, 2}, {MARKET_CNBI, "500475", 0, 2},
        {MARKET_SHSE, "", 0, 2},
    };
    for (const Case& c : cases) {
        const stockkey_t key = MakeStockKey(c.market, c.code);
        EXPECT_EQ(GetIndexKind(key), c.kind) << c.code;
        EXPECT_EQ(GetPriceDecimals(key), c.decimals) << c.code;
    }
}

} // namespace
