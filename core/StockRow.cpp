#include "core/StockRow.h"

#include "core/QuotePacket.h"

void CopyStockRow(stock_row_t& to, const stock_row_t& from) { to = from; }

stockkey_t GetStockRowKey(const stock_row_t& row)
{
    char code[8];
    CopyRecordText(code, row.m_report.m_szCode);
    return MakeStockKey(row.m_report.m_dwMarket, code);
}
