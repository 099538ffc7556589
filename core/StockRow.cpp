#include "core/StockRow.h"

#include <algorithm>
#include <cstddef>

void CopyStockRow(stock_row_t& to, const stock_row_t& from) { to = from; }

stockkey_t GetStockRowKey(const stock_row_t& row)
{
    // The market and the code's characters up to its end or the seventh, the rest of the key
    // zero: what MakeStockKey makes of them, without the copies a list of thousands would pay
    // at every row it adds.
    stockkey_t key{};
    key.m_dwMarket = row.m_report.m_dwMarket;
    constexpr std::size_t kChars = std::min(sizeof(report_t::m_szCode), sizeof(stockkey_t::m_szCode)) - 1;
    for (std::size_t i = 0; i < kChars && row.m_report.m_szCode[i] != '\0'; ++i)
        key.m_szCode[i] = row.m_report.m_szCode[i];
    return key;
}
