/*
 * Turns indicator ids and signal strengths into display texts, all from constant tables compiled
 * into the code. An id is checked before it indexes a table, so one out of range yields an empty
 * string and not a read past the array. One row table holds short and long names, a template
 * copies a column of it into CStrings, and later lookups share that copy. Tables fill on first
 * use, so no call has to come before another.
 */
#include "core/TechCatalogue.h"

#include <algorithm>
#include <array>

namespace {

constexpr int kTableSize = TECH_LAST_ID + 1;
using NameTable = std::array<CString, kTableSize>;

bool IsCatalogueId(int nId)
{
    return nId >= TECH_FIRST_ID && nId <= TECH_LAST_ID;
}

// Short and long names by id. Element 0 of each table holds the table's own name and is never
// answered; it marks the table as filled.
struct NameRow {
    const wchar_t* szShort;
    const wchar_t* szLong;
};

// The position of a row is its id, so inserting a row shifts the names of the ids after it. A new
// last row needs TECH_LAST_ID raised too: surplus rows do not compile, while a missing one leaves
// null pointers.
constexpr std::array<NameRow, kTableSize> kNames = {{
    {L"TechShortName", L"STTNames"},
    {L"MA", L"移动平均线"},
    {L"MA2", L"移动平均线2"},
    {L"BBI", L"多空指标"},
    {L"BOLL", L"布林带"},
    {L"P/V", L"汇证均价线"},
    {L"SAR", L"停损点转向指标"},
    {L"DJ", L"叠加图"},
    {L"CW", L"筹码分布图"},
    {L"MIKE", L"麦克指标"},
    {L"阻力与支撑线", L"阻力与支撑线"},
    {L"大盘生命线", L"大盘生命线"},
    {L"MACD", L"指数平滑异同移动平均线"},
    {L"PSY", L"心理线"},
    {L"VOLUME", L"成交量"},
    {L"NVI", L"负成交量指标"},
    {L"PVI", L"正成交量指标"},
    {L"VR", L"容量比率"},
    {L"VROC", L"成交量变动率指标"},
    {L"OBV", L"能量线"},
    {L"MOBV", L"主力进出"},
    {L"MFI", L"资金流动指数"},
    {L"VMACD", L"量指数平滑异同移动平均线"},
    {L"WVAD", L"威廉变异离散量"},
    {L"EMV", L"简易波动指标"},
    {L"VRSI", L"量相对强弱指标"},
    {L"NVRSI", L"新量相对强弱指标"},
    {L"A/D", L"聚/散指标"},
    {L"CI", L"累积指数"},
    {L"MASS", L""},
    {L"KDJ", L"随机指标"},
    {L"R", L"威廉指标"},
    {L"RSI", L"相对强弱指标"},
    {L"BIAS", L"乖离率"},
    {L"MTM", L"动量指标"},
    {L"DMI", L"动向指标"},
    {L"ROC", L"变动率指标"},
    {L"CCI", L"顺势通道指标"},
    {L"CV", L"佳庆指标"},
    {L"BRAR", L"人气意愿指标"},
    {L"CR", L"中间意愿指标"},
    {L"OSC", L"摆动量"},
    {L"UOS", L"极摆动指标"},
    {L"MAOSC", L"移动平均摆动量"},
    {L"3-6BIAS", L"3减6日乖离"},
    {L"DPO", L"去势价格摆动指数"},
    {L"KST", L"确然指标"},
    {L"KD", L""},
    {L"DMA", L""},
    {L"TRIX", L""},
    {L"REI", L"范围膨胀指数"},
    {L"DMKI", L"迪马克尔指标"},
    {L"PCNT", L"幅度比"},
    {L"HLC", L"幅度分析"},
    {L"CDP", L"逆势操作指标"},
    {L"ASI", L"累积摆动指标"},
    {L"ATR", L"均幅指标"},
    {L"CYO", L"周期摆动量"},
    {L"DCYO", L"去噪周期摆动量"},
    {L"HSL", L"相对换手率"},
    {L"DPER", L"去势百分比指标"},
    {L"资金净流", L"资金流(万)"},
    {L"资金强度", L"资金强度(万倍)"},
    {L"资金线", L"资金线(万)"},
    {L"大单力度", L"大单力度(万倍)"},
    {L"资金通道", L"资金通道(万)"},
    {L"资金差", L"资金差(万)"},
    {L"主力筹码集中度", L"主力筹码集中度(万倍)"},
    {L"多空博弈线", L"多空博弈线(万)"},
    {L"超级机构线", L"超级机构线(万)"},
    {L"机构线", L"机构线(万)"},
    {L"大户线", L"大户线(万)"},
    {L"中户线", L"中户线(万)"},
    {L"散户线", L"散户线(万)"},
    {L"市盈率+市净率", L"市盈率+市净率"},
    {L"换手率+整体资金流向", L"换手率+整体资金流向(万倍)"},
    {L"长短异动", L"长短异动"},
}};

// Fund-flow ids whose short name carries the unit the chart shows its values in.
constexpr std::array<int, 10> kUnitIds = {61, 63, 65, 66, 68, 69, 70, 71, 72, 73};
// Fund-flow ids whose short name carries a fixed ratio unit.
constexpr std::array<int, 4> kRatioIds = {62, 64, 67, 75};

// One column of kNames as CStrings, built on first use and kept until unload.
template <const wchar_t* NameRow::*pField>
const NameTable& NameColumn()
{
    // Each member pointer instantiates its own function with its own static, hence one table for
    // short names and one for long.
    static const NameTable table = [] {
        NameTable t;
        for (int i = 0; i < kTableSize; ++i)
            t[i] = kNames[i].*pField;
        return t;
    }();
    return table;
}

const NameTable& TechShortNames()
{
    return NameColumn<&NameRow::szShort>();
}

const NameTable& LongNames()
{
    return NameColumn<&NameRow::szLong>();
}

// Category names; element 0 holds the table's own name.
const std::array<CString, 8>& ClassNames()
{
    static const std::array<CString, 8> table = {
        L"STTClassNames", L"K线属性类", L"趋势类", L"能量类", L"摆动类", L"其它类",
        L"Quenor特色指标类(通用)", L"Quenor特色指标类(个股专用)",
    };
    return table;
}

// A short name with its unit, for one unit argument; element 0 names the table.
CString ShortNameWithUnit(int nId, int nUnit)
{
    if (nId == 0)
        return L"STTShortNames";
    // A copy, so that the units appended below do not end up in the shared table.
    CString s = TechShortNames()[nId];
    // Id 61 with unit 1 becomes 资金净流(百万), with 0 or 2 资金净流(万). The two id lists have no id in
    // common, so a name gets one unit at most; 74 and 76 are in neither and stay bare.
    if (std::find(kUnitIds.begin(), kUnitIds.end(), nId) != kUnitIds.end())
        s += nUnit == 1 ? L"(百万)" : L"(万)";
    if (std::find(kRatioIds.begin(), kRatioIds.end(), nId) != kRatioIds.end())
        s += L"(万倍)";
    return s;
}

} // namespace

CString GetSTTName(int nId)
{
    return IsCatalogueId(nId) ? LongNames()[nId] : CString();
}

CString GetSTTShortName(int nId, int nUnit)
{
    return IsCatalogueId(nId) ? ShortNameWithUnit(nId, nUnit) : CString();
}

CString GetTechShortName(int nId)
{
    return IsCatalogueId(nId) ? TechShortNames()[nId] : CString();
}

CString GetTechTitle(int nId)
{
    // Id 12 gives 指数平滑异同移动平均线(MACD), id 61 just 资金流(万), and id 29, which has no long name, (MASS).
    if (nId > 60)
        return GetSTTName(nId);
    return GetSTTName(nId) + L"(" + GetSTTShortName(nId, 0) + L")";
}

CString GetSTTClassName(int nId)
{
    struct Range {
        int nLast;
        int nClass;
    };
    // Upper bounds must ascend, since the first one not below the id decides. Id 29 passes 11 and
    // 13 and stops at 29 for class 3; id 30 goes on to 49 and class 4.
    static constexpr Range kRanges[] = {{11, 1}, {13, 2}, {29, 3}, {49, 4}, {60, 5}, {73, 6}, {76, 7}};
    if (!IsCatalogueId(nId))
        return CString();
    for (const Range& r : kRanges)
        if (nId <= r.nLast)
            return ClassNames()[r.nClass];
    return CString();
}

CString GetSignalText(int nStrength)
{
    struct Band {
        int nLast;
        const wchar_t* szText;
    };
    static constexpr Band kBands[] = {
        {-13, L"强烈卖出"}, {-8, L"卖出"}, {-3, L"微弱卖出"}, {2, L"无"},
        {7, L"微弱买进"}, {12, L"买进"}, {15, L"强烈买进"},
    };
    // Bounds the lowest band: without this check -40 would pass the first comparison and read as
    // 强烈卖出.
    if (nStrength < -15 || nStrength > 15)
        return CString();
    for (const Band& b : kBands)
        if (nStrength <= b.nLast)
            return b.szText;
    return CString();
}
