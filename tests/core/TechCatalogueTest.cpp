// The indicator catalogue: names, titles, categories and signal texts by id.
#include "core/TechCatalogue.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the catalogue lookups against fixed tables: names, title and category by id, fund-flow
// names by unit, and signal texts by strength. A row of IdCase feeds four lookups with one id,
// while UnitCase adds a unit to the id. Ids 1 to 60 are titled "long(short)", so 29, which has no
// long name, gives "(MASS)"; from 61 to 76 the title is the long name alone.
struct IdCase {
    int nId;
    const wchar_t* szShort;
    const wchar_t* szLong;
    const wchar_t* szTitle;
    const wchar_t* szClass;
};

// Boundaries of every category, the ids without a long name and the ids outside the catalogue.
const IdCase kIdCases[] = {
    {0, L"", L"", L"()", L""},
    {1, L"MA", L"移动平均线", L"移动平均线(MA)", L"K线属性类"},
    {5, L"P/V", L"汇证均价线", L"汇证均价线(P/V)", L"K线属性类"},
    {11, L"大盘生命线", L"大盘生命线", L"大盘生命线(大盘生命线)", L"K线属性类"},
    {12, L"MACD", L"指数平滑异同移动平均线", L"指数平滑异同移动平均线(MACD)", L"趋势类"},
    {13, L"PSY", L"心理线", L"心理线(PSY)", L"趋势类"},
    {14, L"VOLUME", L"成交量", L"成交量(VOLUME)", L"能量类"},
    {29, L"MASS", L"", L"(MASS)", L"能量类"},
    {30, L"KDJ", L"随机指标", L"随机指标(KDJ)", L"摆动类"},
    {47, L"KD", L"", L"(KD)", L"摆动类"},
    {48, L"DMA", L"", L"(DMA)", L"摆动类"},
    {49, L"TRIX", L"", L"(TRIX)", L"摆动类"},
    {50, L"REI", L"范围膨胀指数", L"范围膨胀指数(REI)", L"其它类"},
    {59, L"HSL", L"相对换手率", L"相对换手率(HSL)", L"其它类"},
    {60, L"DPER", L"去势百分比指标", L"去势百分比指标(DPER)", L"其它类"},
    {61, L"资金净流", L"资金流(万)", L"资金流(万)", L"Quenor特色指标类(通用)"},
    {73, L"散户线", L"散户线(万)", L"散户线(万)", L"Quenor特色指标类(通用)"},
    {74, L"市盈率+市净率", L"市盈率+市净率", L"市盈率+市净率", L"Quenor特色指标类(个股专用)"},
    {76, L"长短异动", L"长短异动", L"长短异动", L"Quenor特色指标类(个股专用)"},
    {77, L"", L"", L"", L""},
    {-1, L"", L"", L"()", L""},
};

TEST(TechCatalogue, NamesTitlesAndCategoriesById)
{
    for (const IdCase& c : kIdCases) {
        // The id is attached to each failure in this pass, since the four expectations look alike
        // for every row.
        SCOPED_TRACE(c.nId);
        EXPECT_EQ(GetTechShortName(c.nId), c.szShort);
        EXPECT_EQ(GetSTTName(c.nId), c.szLong);
        EXPECT_EQ(GetTechTitle(c.nId), c.szTitle);
        EXPECT_EQ(GetSTTClassName(c.nId), c.szClass);
    }
}

struct UnitCase {
    int nId;
    int nUnit;
    const wchar_t* szExpected;
};

// Unit 1 selects 百万 and the other values tried (0, 7, -1) fall back to 万. Ratio ids such as 62 and
// 64 read 万倍 whatever the unit, and 12, 74 and 76 get no suffix.
const UnitCase kUnitCases[] = {
    {61, 1, L"资金净流(百万)"}, {61, 0, L"资金净流(万)"}, {61, 7, L"资金净流(万)"},
    {63, 1, L"资金线(百万)"}, {65, 0, L"资金通道(万)"}, {66, 1, L"资金差(百万)"},
    {68, 1, L"多空博弈线(百万)"}, {69, 0, L"超级机构线(万)"}, {70, 1, L"机构线(百万)"},
    {71, 0, L"大户线(万)"}, {72, 1, L"中户线(百万)"}, {73, -1, L"散户线(万)"},
    {62, 1, L"资金强度(万倍)"}, {62, 0, L"资金强度(万倍)"}, {64, 1, L"大单力度(万倍)"},
    {67, 0, L"主力筹码集中度(万倍)"}, {75, 1, L"换手率+整体资金流向(万倍)"},
    {74, 1, L"市盈率+市净率"}, {76, 1, L"长短异动"}, {12, 1, L"MACD"},
    {0, 1, L""}, {77, 0, L""},
};

TEST(TechCatalogue, ShortNamesCarryTheFundFlowUnits)
{
    for (const UnitCase& c : kUnitCases) {
        SCOPED_TRACE(c.nId);
        SCOPED_TRACE(c.nUnit);
        EXPECT_EQ(GetSTTShortName(c.nId, c.nUnit), c.szExpected);
    }
}

TEST(TechCatalogue, SignalTextsByIntensityBand)
{
    // The bands mirror around zero: up to 2 is 无, 3 to 7 weak, 8 to 12 plain, 13 to 15 strong.
    // Both edges of each band are listed, and 16 or -16 gives an empty text.
    const struct {
        int nStrength;
        const wchar_t* szText;
    } cases[] = {
        {-16, L""}, {-15, L"强烈卖出"}, {-13, L"强烈卖出"}, {-12, L"卖出"}, {-8, L"卖出"},
        {-7, L"微弱卖出"}, {-3, L"微弱卖出"}, {-2, L"无"}, {0, L"无"}, {2, L"无"},
        {3, L"微弱买进"}, {7, L"微弱买进"}, {8, L"买进"}, {12, L"买进"}, {13, L"强烈买进"},
        {15, L"强烈买进"}, {16, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nStrength);
        EXPECT_EQ(GetSignalText(c.nStrength), c.szText);
    }
}

} // namespace
