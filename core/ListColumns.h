// The catalogue of list columns: ids 1 to 149, each with its title, cell text, colour, typed
// value for local sorting, server sort item and the quote fields it needs.
//
// Groups: 1-39 quote, 40-63 fund flow, 64-116 finance, 117-124 rating and classification,
// 125-149 sector columns. A cell whose value is missing shows "-". User-interface thread only
// (the title table is filled on first use); the lists lock their stock list around row reads.
#pragma once

#include "core/InfoDetail.h"
#include "core/StockRow.h"
#include "platform/base/cstring.h"
#include "platform/gdi/GdiDefs.h"

constexpr int LIST_COLUMN_FIRST = 1;
constexpr int LIST_COLUMN_LAST = 149;

// The column's title; empty outside 1..149.
CString GetColumnTitle(int nColumnId);
// The cell's text; "-" when the cell has no value, also for unknown columns.
CString GetCellText(stock_row_t& row, int nColumnId);
// The number behind a cell's text; FALSE when there is none.
BOOL GetCellValue(int nColumnId, stock_row_t& row, double* pValue);
// The cell's text colour; clrListOther for every column and case without a colour rule.
COLORREF GetCellColor(int nColumnId, stock_row_t& row);
// Sets m_nColumn and the typed value of the cell (kind KIND_NONE for a cell without one); TRUE.
BOOL FillInfoDetail(stock_row_t& row, int nColumnId, InfoDetail& out);
// +1 when x is less than y, -1 when greater, 0 when equal: numbers by value, texts ordinal. A
// missing value (kind KIND_NONE) or NaN counts greater than every value and equal to another
// missing one, so this is a strict weak ordering whatever the inputs.
int CompareInfoDetail(const InfoDetail& x, const InfoDetail& y);
// +1 when a's value in the column is greater than b's, -1 when smaller, 0 when equal or for
// column -1 (CompareInfoDetail of b's value and a's). A row without a value counts greater than
// every row with one, in both argument orders.
int CompareRowsByColumn(int nColumnId, stock_row_t& a, stock_row_t& b);
// The same for a sort in a direction: a row without a value counts greater in an ascending sort
// (bAscending TRUE, smaller rows first) and smaller in a descending one (greater rows first), so
// such rows end up last in either direction.
int CompareRowsByColumn(int nColumnId, stock_row_t& a, stock_row_t& b, BOOL bAscending);
// The report item the server sorts the column by; -1 when it cannot.
int GetSortFieldId(int nColumnId);
// The report_t fields (ApplyReportFields mask) a list subscribes for the column; 0 for none.
DWORD GetColumnRequestMask(int nColumnId);
