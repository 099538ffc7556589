/*
 * Converts live quotes and fund-flow snapshots into list rows, minute, deal and bar records. Apart
 * from the row functions, which write into the caller's row directly, each converter fills a
 * zeroed local record and copies it out at the end, so fields it does not set arrive as zero. The
 * helpers at the top give the converters one shared treatment of times, days, codes and number
 * ranges. Nothing is kept between calls, but a record without a time is dated by the current day.
 */
#include "core/RowConverters.h"

#include "core/QuotePacket.h"
#include "core/StockTime.h"
#include "outside/tallybase/Report.h"
#include "platform/base/chinatime.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Rounds up in 64 bits, because adding 59 near the end of the 32-bit range would overflow. For
// example 60 stays 60, 61 becomes 120 and -61 becomes -60.
std::int32_t RoundUpToMinute(std::int32_t t)
{
    // Division truncates toward zero, which for negative times already is the ceiling.
    const std::int64_t ceiling = t < 0 ? std::int64_t{t} / 60 * 60 : (std::int64_t{t} + 59) / 60 * 60;
    // The last whole minute in range is 2147483640; a later ceiling would not fit the return type.
    constexpr std::int64_t kLast = std::numeric_limits<std::int32_t>::max() / 60 * 60;
    return static_cast<std::int32_t>(std::min(ceiling, kLast));
}

// Day code of a record time; today's for a record without a time.
int DayOfRecordTime(std::int32_t t)
{
    if (t <= 0)
        return GetTodayDate();
    // ToStockTimeDay takes a pointer to time_t, whose width may differ from the 32-bit record
    // time, so the value is converted into a variable of that type first.
    const time_t time = t;
    return ToStockTimeDay(&time);
}

// Shared by ReportToMinute and ReportToExtMinute, so both records of one quote carry the same key
// and the same rounded time.
minute_t MinuteHeader(const report_t& report)
{
    minute_t minute{};
    minute.m_nType = 1;
    minute.m_dwMarket = report.m_dwMarket;
    CopyRecordText(minute.m_szCode, report.m_szCode);
    minute.m_time = RoundUpToMinute(report.m_time);
    return minute;
}

std::int16_t ClampToInt16(float x)
{
    // std::clamp hands NaN back unchanged, and converting NaN to an integer is undefined, so it is
    // caught first. Other values lose their fraction after clamping: 40000 gives 32767 and 12.9
    // gives 12.
    if (std::isnan(x))
        return 0;
    return static_cast<std::int16_t>(std::clamp(x, -32768.0f, 32767.0f));
}

std::int32_t ClampToInt32(std::int64_t x)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(x, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// Shanghai codes not beginning "000" and Shenzhen codes not beginning "39".
bool IsOrdinaryStockCode(const char* szCode, DWORD dwMarket)
{
    // An empty code differs from both prefixes and would otherwise count as an ordinary stock.
    if (szCode[0] == '\0')
        return false;
    if (dwMarket == MARKET_SHSE)
        return std::strncmp(szCode, "000", 3) != 0;
    if (dwMarket == MARKET_SZSE)
        return std::strncmp(szCode, "39", 2) != 0;
    return false;
}

// Serves the minute and the daily record, which differ here only in the time passed in. The day
// comes from the snapshot's own time, so a time rounded up past midnight does not move the record
// to the next day.
template <typename Record>
void FundFlowToRecord(const ffsnap_t& snap, std::int32_t time, Record* pOut)
{
    Record record{};
    record.m_dwMarket = snap.m_dwMarket;
    CopyRecordText(record.m_szCode, snap.m_szCode);
    record.m_date = static_cast<DWORD>(DayOfRecordTime(snap.m_time));
    record.m_time = time;
    for (int i = 0; i < 5; ++i)
        record.m_fNetInflow[i] = snap.m_class[i].m_fBuy - snap.m_class[i].m_fSell;
    // The six extra values are copied as raw bytes over everything from m_fStrength to the end of
    // the record. A field added there must break the build rather than shift the copy.
    static_assert(sizeof(record) - offsetof(Record, m_fStrength) == sizeof(snap.m_dwExtra));
    std::memcpy(reinterpret_cast<BYTE*>(&record) + offsetof(Record, m_fStrength), snap.m_dwExtra,
                sizeof(snap.m_dwExtra));
    *pOut = record;
}

} // namespace

BOOL ReportToStockRow(const report_t* pReport, stock_row_t* pRow)
{
    if (!pReport || !pRow)
        return FALSE;
    pRow->m_report = *pReport;
    pRow->m_nDate = DayOfRecordTime(pReport->m_time);
    return TRUE;
}

BOOL ApplyReportFields(const report_t* pReport, DWORD dwMask, stock_row_t* pRow)
{
    if (!pReport || !pRow)
        return FALSE;
    ApplyReportFieldMask(&pRow->m_report, *pReport, dwMask);
    // DayOfRecordTime answers today for a missing time, so without this test a partial update
    // lacking a time would redate the row.
    if (pReport->m_time > 0)
        pRow->m_nDate = DayOfRecordTime(pReport->m_time);
    return TRUE;
}

BOOL ReportToMinute(minute_t* pOut, const report_t* pReport)
{
    if (!pOut || !pReport)
        return FALSE;
    minute_t minute = MinuteHeader(*pReport);
    minute.m_fHigh = pReport->m_fHigh;
    minute.m_fLow = pReport->m_fLow;
    minute.m_fPrice = pReport->m_fPrice;
    minute.m_fVolume = pReport->m_fVolume;
    minute.m_fAmount = pReport->m_fAmount;
    *pOut = minute;
    return TRUE;
}

BOOL ReportToExtMinute(minute_t* pOut, const report_t* pReport)
{
    if (!pOut || !pReport)
        return FALSE;
    const minute_t header = MinuteHeader(*pReport);
    ext_minute_t ext{};
    // Copies the 20 bytes before the first value field: type, market, code and time, which lie
    // alike in both layouts.
    std::memcpy(&ext, &header, offsetof(ext_minute_t, m_fInnerVolume));

    // On a little-endian machine the low word holds the first two letters of the market code.
    const DWORD dwMarket = MarketFromPrefix(static_cast<WORD>(pReport->m_dwMarket & 0xFFFF));
    const bool bIndex = IsMarketIndexCode(header.m_szCode, dwMarket);
    const bool bStock = !bIndex && IsOrdinaryStockCode(header.m_szCode, dwMarket);
    if (bIndex || bStock) {
        ext.m_fInnerVolume = pReport->m_fInnerVolume;
        // With a volume of 1000 and an inner volume of 400 the outer volume is 600.
        ext.m_fOuterVolume = pReport->m_fVolume - pReport->m_fInnerVolume;
    }
    if (bIndex) {
        ext.m_nAdvance = ClampToInt16(pReport->m_fAdvance);
        ext.m_nDecline = ClampToInt16(pReport->m_fDecline);
        // In index quotes the ask prices carry market statistics; byte 112 is a percentage.
        const float fPercent = pReport->m_fSellPrice[2];
        // A percentage of 0.5 on a previous close of 3000 gives 3015. This field shares its bytes
        // with m_nTradeDiff, so only one of the two branches may write.
        ext.m_fIndexLine = (1 + fPercent / 100) * pReport->m_fPrevClose;
    } else if (bStock) {
        // The doubling and subtraction can leave the 32-bit range, hence 64-bit operands before
        // the clamp. Values of 500 and 180 give 140.
        ext.m_nTradeDiff = ClampToInt32(std::int64_t{pReport->m_nAux188} - 2 * std::int64_t{pReport->m_nAux168});
    }
    // Runs before the result is decided, so the caller gets the header even when the answer is
    // FALSE.
    std::memcpy(pOut, &ext, sizeof(ext));
    return bIndex || bStock ? TRUE : FALSE;
}

BOOL ReportToDeal(deal_data_t* pOut, CReport* pReports)
{
    if (!pOut || !pReports || pReports->GetSize() == 0)
        return FALSE;
    const report_t& report = pReports->ElementAt(pReports->GetSize() - 1);
    if (!(report.m_dwFlags & REPORT_FLAG_NEW_DEAL))
        return FALSE;
    deal_data_t deal{};
    deal.m_dwMarket = report.m_dwMarket;
    CopyRecordText(deal.m_szCode, report.m_szCode);
    deal.m_time = report.m_time;
    deal.m_fPrice = report.m_fPrice;
    deal.m_fVolume = std::fabs(report.m_fLastVolume);
    // The new-deal bit lies outside the mask: flags 0xA0000000 reduce to 0x80000000, a buy.
    switch (report.m_dwFlags & REPORT_FLAG_SIDE_MASK) {
    case REPORT_FLAG_BUY:
        deal.m_nSide = 2;
        break;
    case REPORT_FLAG_SELL:
        deal.m_nSide = 3;
        break;
    default:
        deal.m_nSide = 0;
        break;
    }
    *pOut = deal;
    return TRUE;
}

BOOL ReportToKData(const report_t* pReport, kdata_t* pOut)
{
    if (!pReport || !pOut)
        return FALSE;
    kdata_t bar{};
    bar.m_dwMarket = pReport->m_dwMarket;
    CopyRecordText(bar.m_szCode, pReport->m_szCode);
    bar.m_date = static_cast<DWORD>(DayOfRecordTime(pReport->m_time));
    // The time is kept to the second, unlike in the minute records, and stays 0 or negative when
    // m_date fell back to today.
    bar.m_time = pReport->m_time;
    bar.m_fOpen = pReport->m_fOpen;
    bar.m_fHigh = pReport->m_fHigh;
    bar.m_fLow = pReport->m_fLow;
    bar.m_fClose = pReport->m_fPrice;
    bar.m_fVolume = pReport->m_fVolume;
    bar.m_fAmount = pReport->m_fAmount;
    *pOut = bar;
    return TRUE;
}

BOOL FFMinuteToAmountMinute(const ffsnap_t* pSnap, amount_minute_data_t* pOut)
{
    if (!pSnap || !pOut)
        return FALSE;
    FundFlowToRecord(*pSnap, RoundUpToMinute(pSnap->m_time), pOut);
    return TRUE;
}

BOOL FFMinuteToAmountDay(const ffsnap_t* pSnap, amount_day_data_t* pOut)
{
    if (!pSnap || !pOut)
        return FALSE;
    FundFlowToRecord(*pSnap, pSnap->m_time, pOut);
    return TRUE;
}
