// The fixed tables of the list columns: titles, server sort items and quote-field masks.
#include "core/ListColumns.h"

#include <array>

namespace {

constexpr bool IsColumn(int nColumnId) { return nColumnId >= LIST_COLUMN_FIRST && nColumnId <= LIST_COLUMN_LAST; }

struct column_info_t {
    int nSortItem = -1; // the server's report item, -1 when it cannot sort
    // Masks are sums of bits: column 16 has 0x1A, which is 0x8, 0x10 and 0x2, the masks of columns
    // 11, 12 and 9.
    DWORD dwMask = 0;   // report_t fields the column needs
};

constexpr std::array<column_info_t, LIST_COLUMN_LAST + 1> MakeColumnInfo()
{
    // Columns without an entry below, such as 1, 22, 38 and those from 64 on, keep the defaults:
    // no server sort and no report fields.
    std::array<column_info_t, LIST_COLUMN_LAST + 1> t{};
    // The table is built at compile time, so an id beyond its end stops the build instead of
    // writing out of bounds.
    const auto set = [&t](int id, int nSortItem, DWORD dwMask) { t[static_cast<std::size_t>(id)] = {nSortItem, dwMask}; };
    // Quote columns.
    set(2, 0, 0);
    set(3, 1, 0);
    set(4, 6, 0x20);
    set(5, 12, 0x26);
    set(6, 13, 0x22);
    set(7, 7, 0x40);
    set(8, 20, 0x40000);
    set(9, 2, 0x2);
    set(10, 3, 0x4);
    set(11, 4, 0x8);
    set(12, 5, 0x10);
    set(13, -1, 0x100);
    set(14, -1, 0x400);
    set(15, 16, 0x20000);
    set(16, 14, 0x1A);
    set(17, 17, 0x10000);
    set(18, 15, 0xC0);
    set(19, 11, 0xA00);
    set(20, -1, 0xA00);
    set(21, -1, 0x20);
    for (int id : {23, 24, 25})
        set(id, -1, 0x100);
    for (int id : {26, 27, 28})
        set(id, -1, 0x400);
    // These columns share one bit, as do 32 to 34 with 0x800. Columns 19 and 20 need both groups,
    // hence their 0xA00.
    for (int id : {29, 30, 31})
        set(id, -1, 0x200);
    for (int id : {32, 33, 34})
        set(id, -1, 0x800);
    set(35, 19, 0x1040);
    set(36, 18, 0x1000);
    set(37, 25, 0x200000);
    set(39, 8, 0x80);
    // Fund-flow columns 40 to 63 (52 and 58 repeat 41 and 42 and cannot be sorted by the server).
    constexpr int kFundFlowItems[] = {47, 39, 40, 28, 50, 49, 41, 42, 43, 44, 45, 46,
                                      -1, 33, 32, 31, 30, 29, -1, 38, 37, 36, 35, 34};
    // The position in the list gives the column: the first item, 47, goes to column 40 and the
    // last, 34, to column 63. The bound must match the list's length. The mask is 0 because these
    // columns take no report_t field.
    for (int i = 0; i < 24; ++i)
        set(40 + i, kFundFlowItems[i], 0);
    return t;
}

constexpr std::array<column_info_t, LIST_COLUMN_LAST + 1> kColumnInfo = MakeColumnInfo();

} // namespace

// A title's position is its column id, so Titles[4] is 现价, and inserting one in the middle would
// shift all that follow. Titles are not unique: 资金净流 names column 41 and appears again further
// down, so a column cannot be found by its title.
CString GetColumnTitle(int nColumnId)
{
    // Element 0 is not a column.
    static const wchar_t* const Titles[LIST_COLUMN_LAST + 1] = {
        L"Titles",
        L"序号", L"代码", L"名称", L"现价", L"涨跌", L"涨幅%",
        L"成交量", L"现手", L"昨收", L"开盘价", L"最高价", L"最低价",
        L"委买价", L"委卖价", L"涨速", L"振幅%", L"量比", L"均价",
        L"委比", L"委差", L"市盈率", L"市净率", L"买价三", L"买价二",
        L"买价一", L"卖价一", L"卖价二", L"卖价三", L"买量三", L"买量二",
        L"买量一", L"卖量一", L"卖量二", L"卖量三", L"外盘", L"内盘",
        L"换手率", L"日期", L"成交额", L"大单力度", L"资金净流", L"资金强度",
        L"成交总额", L"买入金额", L"卖出金额", L"5日资金净流", L"5日资金强度", L"10日资金净流",
        L"10日资金强度", L"60日资金净流", L"60日资金强度", L"资金净流合计", L"超级机构资金净流", L"机构资金净流",
        L"大户资金净流", L"中户资金净流", L"散户资金净流", L"资金强度合计", L"超级机构资金强度", L"机构资金强度",
        L"大户资金强度", L"中户资金强度", L"散户资金强度", L"每股收益", L"每股净资产", L"净资产收益率",
        L"每股经营现金", L"每股公积金", L"每股未分配", L"股东权益比", L"净利润同比", L"主营收入同比",
        L"销售毛利率", L"调整每股净资", L"总资产", L"流动资产", L"固定资产", L"无形资产",
        L"流动负债", L"长期负债", L"总负债", L"股东权益", L"资本公积金", L"经营现金流量",
        L"投资现金流量", L"筹资现金流量", L"现金增加额", L"主营收入", L"主营利润", L"营业利润",
        L"投资收益", L"营业外收支", L"利润总额", L"净利润", L"未分配利润", L"总股本",
        L"流通股本", L"A股", L"B股", L"境外上市股", L"其他流通股", L"限售股合计",
        L"国家持股", L"国有法人股", L"境内法人股", L"境内自然人股", L"其他发起人股", L"募集法人股",
        L"境外法人股", L"境外自然人股", L"优先股", L"流通市值", L"总市值", L"发布日期",
        L"报告日期", L"上市日期", L"成长指数", L"户均持股", L"持股人数", L"千股千评",
        L"重仓主体", L"行业", L"地区", L"概念", L"涨幅", L"资金净流",
        L"资金强度", L"买入资金", L"卖出资金", L"涨速", L"领涨股", L"  最新",
        L"  最高", L"  最低", L"  昨收", L"总成交量", L"5日大单净流", L"10日大单净流",
        L"60日大单净流", L"上周净流", L"均涨幅", L"权涨幅", L"资金净流", L"资金强度",
        L"大单力度", L" 总成交", L"换手率", L"领涨股", L"涨股比",
    };
    // The test comes before the array access, so an id out of range gives an empty string instead
    // of a read outside the table.
    if (!IsColumn(nColumnId))
        return CString();
    return CString(Titles[nColumnId]);
}

// Compare the result with -1, not with zero: 0 is a real item, that of column 2. An unknown id and
// a column the server cannot sort give the same -1.
int GetSortFieldId(int nColumnId)
{
    return IsColumn(nColumnId) ? kColumnInfo[static_cast<std::size_t>(nColumnId)].nSortItem : -1;
}

// An unknown id gives 0, which adds nothing when the masks of several columns are combined.
DWORD GetColumnRequestMask(int nColumnId)
{
    return IsColumn(nColumnId) ? kColumnInfo[static_cast<std::size_t>(nColumnId)].dwMask : 0;
}
