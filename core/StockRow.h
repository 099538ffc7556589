// The list row of one stock: everything a list column can show.
#pragma once

#include "core/QuoteRecords.h"
#include "core/StockCode.h"
#include "core/StockKey.h"

struct stock_row_t;

// Ties a row of a list's CStockList to the grid row that shows it. The list view owns the links;
// the grid writes nGridRow whenever the row's first cell lands in a grid row.
struct rowlink_t {
    stock_row_t* pRow = nullptr;
    int nGridRow = 0; // the grid row, also the number column 1 shows
};

// A plain record copied by value. Its blocks are byte copies of host records; a value-initialised
// row (all blocks zero, empty code entry, no link) is a valid empty row.
struct stock_row_t {
    rowlink_t* m_pListRow = nullptr; // the list view's link of this row (not owned); NULL in rows no list shows
    report_t m_report{};             // the last quote; its market and code are the row's key
    fflist_t m_fundFlow{};           // fund-flow list row (PK_FF_LIST), copied whole
    stockfinance_t m_finance{};      // from the data-request object's finance table
    stockrating_t m_rating{};        // from its rating table
    stkcode_t m_code;                // the stock's code-table entry
    blockstat_t m_plate{};           // sector statistics row (PK_BLOCK_STAT), copied whole
    int m_nDate = 0;                 // day of the quote, YYYYMMDD
};

// Copies every field, the code entry's strings included.
void CopyStockRow(stock_row_t& to, const stock_row_t& from);

// The key a row is found by: its quote's market and the first 7 characters of its code.
stockkey_t GetStockRowKey(const stock_row_t& row);
