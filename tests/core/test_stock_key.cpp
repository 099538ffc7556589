/*
 * Checks how stock keys are built and compared, the fixed keys for indices and defaults, and a few
 * helpers for period names, numeric text, paths and name lookups. Keys are compared in two ways:
 * IsSameStock is loose about market and code length, while IsSameStockKey wants an exact match.
 * The later key tests use the exact one to check their results.
 */
#include "core/StockHelpers.h"
#include "core/StockKey.h"
#include "platform/base/files.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

stockkey_t Key(DWORD market, const char* code) { return MakeStockKey(market, code); }

// An unknown prefix gives 0. MARKET_CNBI answers to the characters B and I, not to C and N.
TEST(StockKey, MarketPrefixes)
{
    EXPECT_EQ(MarketFromPrefix(MakePrefix('S', 'H')), MARKET_SHSE);
    EXPECT_EQ(MarketFromPrefix(MakePrefix('S', 'Z')), MARKET_SZSE);
    EXPECT_EQ(MarketFromPrefix(MakePrefix('B', 'I')), MARKET_CNBI);
    EXPECT_EQ(MarketFromPrefix(MakePrefix('C', 'N')), 0u);
    EXPECT_EQ(MarketFromPrefix(MakePrefix('H', 'S')), 0u); // order of the characters counts
}

// The whole code has to match, so 0000010 is no index although it starts with 000001. The market
// has to match too, and a null code gives FALSE.
TEST(StockKey, MainMarketIndices)
{
    struct Case {
        const char* code;
        DWORD market;
        bool index;
    } cases[] = {
        {"000001", MARKET_SHSE, true},  {"000003", MARKET_SHSE, true},  {"000004", MARKET_SHSE, false},
        {"399001", MARKET_SZSE, true},  {"399004", MARKET_SZSE, false}, {"399006", MARKET_SZSE, true},
        {"399007", MARKET_SZSE, false}, {"000001", MARKET_SZSE, false}, {"399001", MARKET_CNBI, false},
        {"0000010", MARKET_SHSE, false}, {nullptr, MARKET_SHSE, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsMarketIndexCode(c.code, c.market), c.index ? TRUE : FALSE) << (c.code ? c.code : "null");
}

// Market 0 and MARKET_WNKU match any market here, whether they come with the code or sit in the
// key. Two different known markets never match, and neither does a null code.
TEST(StockKey, SameStockAsPacketsCompareIt)
{
    const stockkey_t sh600000 = Key(MARKET_SHSE, "600000");
    struct Case {
        DWORD market;
        const char* code;
        stockkey_t key;
        bool same;
    } cases[] = {
        {MARKET_SHSE, "600000", sh600000, true},
        {0, "600000", sh600000, true},
        {MARKET_WNKU, "600000", sh600000, true},
        {MARKET_SZSE, "600000", Key(MARKET_WNKU, "600000"), true},
        {MARKET_SZSE, "600000", Key(0, "600000"), true},
        {MARKET_SZSE, "600000", sh600000, false},
        {MARKET_SHSE, "6000001", sh600000, true}, // six characters are compared
        {MARKET_SHSE, "600001", sh600000, false},
        {MARKET_SHSE, nullptr, sh600000, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsSameStock(c.market, c.code, c.key), c.same ? TRUE : FALSE) << (c.code ? c.code : "null");
}

// Here market 0 is no wildcard and the seventh character counts, unlike in IsSameStock.
TEST(StockKey, SameKeyIsExact)
{
    const stockkey_t a = Key(MARKET_SHSE, "600000");
    EXPECT_TRUE(IsSameStockKey(&a, Key(MARKET_SHSE, "600000")));
    EXPECT_FALSE(IsSameStockKey(&a, Key(0, "600000")));
    EXPECT_FALSE(IsSameStockKey(&a, Key(MARKET_SHSE, "6000001")));
    EXPECT_FALSE(IsSameStockKey(nullptr, a));
}

TEST(StockKey, MakeStockKeyFromFiveValues)
{
    // The code is passed as packed little-endian words: 0x30303030 holds 0000, and 0x00003130
    // holds 01 followed by zero bytes, which together read 000001.
    const stockkey_t key = MakeStockKey(MARKET_SZSE, 0x30303030, 0x00003130, 0, 0);
    EXPECT_EQ(key.m_dwMarket, MARKET_SZSE);
    EXPECT_STREQ(key.m_szCode, "000001");
    const stockkey_t longCode = MakeStockKey(MARKET_SHSE, "12345678901234567890");
    // Twenty characters are cut to 15, leaving room for the terminator.
    EXPECT_EQ(std::strlen(longCode.m_szCode), 15u);
}

// The test overwrites the returned key through a const_cast, and the next call must still give
// 000001. A caller's change to the key therefore does not last.
TEST(StockKey, FixedKeysAreRebuiltOnEveryCall)
{
    stockkey_t* pKey = const_cast<stockkey_t*>(GetShIndexKey());
    std::strcpy(pKey->m_szCode, "999999");
    EXPECT_STREQ(GetShIndexKey()->m_szCode, "000001");
    EXPECT_EQ(GetShIndexKey()->m_dwMarket, MARKET_SHSE);
    EXPECT_TRUE(IsSameStockKey(GetSzIndexKey(), Key(MARKET_SZSE, "399001")));
    EXPECT_TRUE(IsSameStockKey(GetDefaultStockKey(), Key(MARKET_SHSE, "601398")));
    EXPECT_TRUE(IsSameStockKey(GetDefaultPlateKey(), Key(MARKET_CNBI, "500475")));
}

// The Shenzhen index 399001 switches to the Shanghai index, also when its market is 0 or
// MARKET_WNKU. The other keys here lead to 399001 in Shenzhen, even 399006 and a 399001 marked as
// Shanghai.
TEST(StockKey, OtherMarketIndex)
{
    struct Case {
        stockkey_t key;
        stockkey_t expected;
    } cases[] = {
        {Key(MARKET_SZSE, "399001"), Key(MARKET_SHSE, "000001")},
        {Key(0, "399001"), Key(MARKET_SHSE, "000001")},
        {Key(MARKET_WNKU, "399001"), Key(MARKET_SHSE, "000001")},
        {Key(MARKET_SHSE, "000001"), Key(MARKET_SZSE, "399001")},
        {Key(MARKET_SZSE, "399006"), Key(MARKET_SZSE, "399001")},
        {Key(MARKET_SHSE, "399001"), Key(MARKET_SZSE, "399001")},
    };
    // Not const, because the second call writes its answer over c.key. The separate output has to
    // be checked before that.
    for (Case& c : cases) {
        stockkey_t out{};
        EXPECT_TRUE(GetOtherMarketIndex(&out, c.key));
        EXPECT_TRUE(IsSameStockKey(&out, c.expected)) << c.key.m_szCode;
        // The output may be the key itself.
        EXPECT_TRUE(GetOtherMarketIndex(&c.key, c.key));
        EXPECT_TRUE(IsSameStockKey(&c.key, c.expected));
    }
}

// Numbers outside 1 to 9, such as 0 and 10, get the name for unknown. Periods 5 to 8 are day
// based, with 4 and 9 as the nearest ones that are not.
TEST(StockHelpers, PeriodNames)
{
    EXPECT_EQ(GetPeriodName(1), CString(L"5分钟"));
    EXPECT_EQ(GetPeriodName(5), CString(L"日线"));
    EXPECT_EQ(GetPeriodName(9), CString(L"1分钟"));
    EXPECT_EQ(GetPeriodName(0), CString(L"未知"));
    EXPECT_EQ(GetPeriodName(10), CString(L"未知"));
    EXPECT_FALSE(IsDayBasedPeriod(4));
    EXPECT_TRUE(IsDayBasedPeriod(5));
    EXPECT_TRUE(IsDayBasedPeriod(8));
    EXPECT_FALSE(IsDayBasedPeriod(9));
}

// Digits with a decimal point pass, and so do spaces around them. A sign, an exponent or an empty
// text does not.
TEST(StockHelpers, NumericText)
{
    struct Case {
        const wchar_t* text;
        bool numeric;
    } cases[] = {{L"", false}, {L"1.5", true}, {L"2.0 ", true}, {L"-1", false}, {L"1e3", false}, {L" 12 ", true}};
    for (const Case& c : cases)
        EXPECT_EQ(IsNumericText(c.text), c.numeric ? TRUE : FALSE);
}

TEST(StockHelpers, ExePathIsTheHostFolder)
{
    testsupport::TempDir dir;
    // The host path outlives this test, so it is cleared again at the end, before the temporary
    // folder goes away.
    plat::SetHostExePath(dir.File("host.exe"));
    const CString path = GetExePath(L"\\TechIndexConfig.ini");
    EXPECT_EQ(path, plat::FromNativePath(dir.File("TechIndexConfig.ini")));
    plat::SetHostExePath("");
}

// With no host objects set up, names come back empty, and loading a category returns FALSE and
// adds no keys. A test that installs such objects must remove them again, or this one may fail.
TEST(StockHelpers, LookupsWithoutHostObjectsAreEmpty)
{
    EXPECT_TRUE(GetStockName(Key(MARKET_SHSE, "600000")).IsEmpty());
    EXPECT_TRUE(GetStockNameByCode("600000", MARKET_SHSE).IsEmpty());
    EXPECT_TRUE(GetCategoryName(110001).IsEmpty());
    std::vector<stockkey_t> keys;
    EXPECT_FALSE(LoadCategoryStocks(keys, 110001));
    EXPECT_TRUE(keys.empty());
}

} // namespace
