#include "core/StockRow.h"

void CopyStockRow(stock_row_t& to, const stock_row_t& from) { to = from; }

stockkey_t GetStockRowKey(const stock_row_t& row)
{
    // The code's characters up to its end or the seventh, read in place: a list of thousands
    // makes a key at every row it adds.
    return MakeStockKey(row.m_report.m_dwMarket, row.m_report.m_szCode, sizeof(report_t::m_szCode) - 1);
}
