// Turning host records into list rows and into the records of the stock-data containers.
//
// Every converter answers FALSE and writes nothing when an input or output pointer is NULL.
// Codes are copied with at most 7 characters. Record times are 32-bit seconds; 0 and negative
// times mean none. A time rounded up to the minute is the smallest multiple of 60 seconds not
// below it (the last such multiple that a 32-bit time holds at the very end of its range).
#pragma once

#include "core/QuoteRecords.h"
#include "core/StockRow.h"

#include <cstdint>

class CReport;

// The auxiliary minute record of a quote, for the sub-charts of the minute chart. It has the
// size and header of minute_t and travels as one (through CMinute and packet kind 40); the
// value fields mean other things.
#pragma pack(push, 1)
struct ext_minute_t {
    std::int32_t m_nType; // 1
    DWORD m_dwMarket;
    char m_szCode[8];
    std::int32_t m_time;    // rounded up to the minute
    float m_fInnerVolume;   // +20 sell-side volume, cumulative
    float m_fOuterVolume;   // +24 buy-side volume: volume - inner volume
    std::int16_t m_nAdvance; // +28 main indices: advancing stocks
    std::int16_t m_nDecline; // +30 main indices: declining stocks
    union {
        float m_fIndexLine;       // +32 main indices: the second index line
        std::int32_t m_nTradeDiff; // +32 ordinary stocks: auxiliary value 188 - 2 * auxiliary value 168
    };
    BYTE m_reserved36[4];
};
#pragma pack(pop)
static_assert(sizeof(ext_minute_t) == sizeof(minute_t) && offsetof(ext_minute_t, m_fInnerVolume) == 20 &&
              offsetof(ext_minute_t, m_nAdvance) == 28 && offsetof(ext_minute_t, m_nDecline) == 30 &&
              offsetof(ext_minute_t, m_fIndexLine) == 32);

// m_report = the quote; m_nDate = the quote's day, today's when it has no time.
BOOL ReportToStockRow(const report_t* pReport, stock_row_t* pRow);
// Copies into m_report only the fields whose bits are set in dwMask (the field mask of
// SubscribeFields and PK_REPORT_FIELDS); every other field keeps its value. The mask carries no
// time, so m_nDate follows the quote's time only when the record has one; a record without a
// time leaves the row's date as it was.
BOOL ApplyReportFields(const report_t* pReport, DWORD dwMask, stock_row_t* pRow);

// The minute of a quote: type 1, market, code, time rounded up to the minute, high, low, price,
// volume and amount (cumulative); everything else 0.
BOOL ReportToMinute(minute_t* pOut, const report_t* pReport);
// The auxiliary minute of a quote (an ext_minute_t written over *pOut). The header is that of
// ReportToMinute and the rest starts zero. For a main index (IsMarketIndexCode) the inner and
// outer volume, the advancing and declining counts and the second index line
// (1 + v / 100) * previous close, v the percentage at byte 112 of the quote; for an ordinary
// stock (Shanghai codes not beginning "000", Shenzhen codes not beginning "39") the volumes and
// the trade difference. The market of these tests is read from the first two letters of the
// quote's market. Counts are clamped to 16 bits and the difference to 32 bits. FALSE, with the
// header written, for every other quote.
BOOL ReportToExtMinute(minute_t* pOut, const report_t* pReport);
// The deal of the newest quote of pReports, when its flags carry a new deal: market, code, time,
// price, magnitude of the last volume and the side (2 buy when the flags' top bits are 10,
// 3 sell when 11, else 0); everything else 0. FALSE for an empty container or no new deal.
BOOL ReportToDeal(deal_data_t* pOut, CReport* pReports);
// Today's bar of a quote: market, code, the quote's day (today's when it has no time), time,
// open, high, low, close = price, volume and amount; everything else 0.
BOOL ReportToKData(const report_t* pReport, kdata_t* pOut);

// The fund flow of a snapshot as a minute record: market, code, the snapshot's day (today's
// when it has no time), time rounded up to the minute, the net inflow of each investor class
// (buy - sell) and the snapshot's six further values as bytes 40..63.
BOOL FFMinuteToAmountMinute(const ffsnap_t* pSnap, amount_minute_data_t* pOut);
// As FFMinuteToAmountMinute with the time as it is, as a daily record.
BOOL FFMinuteToAmountDay(const ffsnap_t* pSnap, amount_day_data_t* pOut);
