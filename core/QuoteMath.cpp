/*
 * Computes ratios, averages and percentages from quote, finance and bar records passed in by the
 * caller, keeping no state between calls. Most functions first screen their inputs with IsPresent
 * or IsDivisor, so that missing values and zero divisors end in FALSE rather than in an infinite
 * figure. CalcTurnover builds on GetCapitalByClass, and CalcWeekChange groups bars with WeekOfDay.
 */
#include "core/QuoteMath.h"

#include "core/StockClass.h"
#include "outside/tallybase/KData.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <optional>

namespace {

// A quote value that counts: a finite number above the threshold.
bool IsPresent(double x) { return std::isfinite(x) && x > QUOTE_EPSILON; }
// A divisor that counts: a finite number whose magnitude is above the threshold.
bool IsDivisor(double x) { return std::isfinite(x) && std::fabs(x) > QUOTE_EPSILON; }

// Monday-based week number of a day code YYYYMMDD (1970-01-01, a Thursday, lies in week 0);
// nullopt for a code that is no calendar date.
std::optional<long> WeekOfDay(DWORD dwDate)
{
    using namespace std::chrono;
    // 20240315 splits into 2024, 3 and 15.
    const year_month_day ymd{year(static_cast<int>(dwDate / 10000)), month(dwDate / 100 % 100), day(dwDate % 100)};
    // Must precede the conversion to days, which would turn 30 February into a day in March.
    if (!ymd.ok())
        return std::nullopt;
    const long nDays = static_cast<long>(sys_days(ymd).time_since_epoch().count());
    // Days since the Monday 1969-12-29; floor division keeps days before it in their own weeks.
    const long nFromMonday = nDays + 3;
    // Plain division would round -1 up to week 0; here -1 and -7 both give week -1, and -8 gives
    // -2.
    return nFromMonday >= 0 ? nFromMonday / 7 : -((-nFromMonday + 6) / 7);
}

} // namespace

BOOL GetCapitalByClass(double* pOut, stockfinance_t finance)
{
    if (!pOut)
        return FALSE;
    // One byte longer than the record's field and zero-filled, so a code that fills the whole
    // field is still terminated.
    char code[sizeof(finance.m_szCode) + 1] = {};
    std::memcpy(code, finance.m_szCode, sizeof(finance.m_szCode));
    switch (GetStockClass(nullptr, finance.m_dwMarket, code)) {
    case STOCK_CLASS_SHA:
    case STOCK_CLASS_SZA:
        *pOut = finance.m_fAShares;
        return TRUE;
    case STOCK_CLASS_SHB:
    case STOCK_CLASS_SZB:
        *pOut = finance.m_fBShares;
        return TRUE;
    default:
        return FALSE;
    }
}

// A volume of 5 on a capital of 200 gives 2.5, so both must be in the same unit. The volume is not
// screened: 0 gives 0 percent and TRUE.
BOOL CalcTurnover(double* pOut, stockfinance_t finance, double dVolume)
{
    double dCapital = 0;
    if (!pOut || !GetCapitalByClass(&dCapital, finance) || !IsPresent(dCapital))
        return FALSE;
    *pOut = dVolume * 100 / dCapital;
    return TRUE;
}

// The outputs are not ordered by level, so match them by name when calling. High 12, low 10 and
// close 11 give CDP 11, AH 13, NH 12, NL 10 and AL 9.
BOOL CalcCDP(double* pAL, double* pNH, double* pCDP, double* pAH, double* pNL, float fHigh, float fLow, float fClose)
{
    const double high = fHigh, low = fLow, close = fClose;
    const double cdp = (high + low + 2 * close) / 4;
    if (pCDP)
        *pCDP = cdp;
    if (pAH)
        *pAH = cdp + (high - low);
    if (pNH)
        *pNH = 2 * cdp - low;
    if (pNL)
        *pNL = 2 * cdp - high;
    if (pAL)
        *pAL = cdp - (high - low);
    return TRUE;
}

BOOL CalcBidAskRatio(double* pDiff, report_t report, double* pRatio)
{
    double bid = 0, ask = 0;
    for (int i = 0; i < 4; ++i) {
        bid += report.m_fBuyVolume[i];
        ask += report.m_fSellVolume[i];
    }
    // Bid 300 against ask 100 gives 300 * 200 / 400 - 100 = 50; volumes on one side only give 100
    // or -100.
    if (pRatio)
        *pRatio = bid + ask > QUOTE_EPSILON ? bid * 200 / (bid + ask) - 100 : 0;
    if (pDiff)
        *pDiff = bid - ask;
    return TRUE;
}

BOOL CalcPERatio(double* pOut, float fPrice, stockfinance_t finance)
{
    if (!pOut || !IsDivisor(finance.m_fEps) || !IsPresent(fPrice))
        return FALSE;
    // 20240331 leaves 331, then month 3. With k = 4, earnings of 0.25 and a price of 10 give a
    // ratio of 10.
    const DWORD dwMonth = finance.m_dwReportDate % 10000 / 100;
    // Stays 1 for months 10 to 12 and for a missing date. As k is never below 1, checking the
    // earnings alone keeps the divisor away from zero.
    double k = 1;
    if (dwMonth >= 1 && dwMonth <= 3)
        k = 4;
    else if (dwMonth >= 4 && dwMonth <= 6)
        k = 2;
    else if (dwMonth >= 7 && dwMonth <= 9)
        k = 1.333333;
    *pOut = fPrice / (finance.m_fEps * k);
    return TRUE;
}

BOOL CalcRatio(double* pOut, float fA, float fB)
{
    if (!pOut || !IsPresent(fA) || !IsDivisor(fB))
        return FALSE;
    *pOut = static_cast<double>(fA) / fB;
    return TRUE;
}

BOOL CalcAmplitude(report_t report, double* pOut)
{
    if (!pOut || !IsPresent(report.m_fPrevClose) || !IsPresent(report.m_fHigh) || !IsPresent(report.m_fLow))
        return FALSE;
    *pOut = (static_cast<double>(report.m_fHigh) - report.m_fLow) * 100 / report.m_fPrevClose;
    return TRUE;
}

BOOL CalcChangePercent(report_t report, double* pOut)
{
    if (!pOut || !IsPresent(report.m_fPrice) || !IsPresent(report.m_fPrevClose))
        return FALSE;
    *pOut = (static_cast<double>(report.m_fPrice) - report.m_fPrevClose) * 100 / report.m_fPrevClose;
    return TRUE;
}

BOOL CalcAveragePrice(double* pOut, report_t report)
{
    if (!pOut || !IsPresent(report.m_fVolume))
        return FALSE;
    double avg = static_cast<double>(report.m_fAmount) / report.m_fVolume;
    if (!std::isfinite(avg))
        return FALSE;
    const double low = report.m_fLow, high = report.m_fHigh;
    int nSteps = 0;
    // The limit is what ends the loop for an amount of 0, which stays 0 however often it is
    // multiplied.
    while (low > avg && nSteps < 10) {
        avg *= 10;
        ++nSteps;
    }
    // Shares the step counter with the loop above. With low 10 and high 11, an average of 1050
    // becomes 105, then 10.5.
    while (avg > high && nSteps < 20) {
        avg /= 10;
        ++nSteps;
    }
    // Reached when no power of ten fits the range: with low 10 and high 10.5, 1.08 goes up to
    // 10.8, back down to 1.08, and the mean is used.
    if (avg < low)
        avg = (low + high + report.m_fOpen + report.m_fPrevClose) / 4;
    *pOut = avg;
    return TRUE;
}

BOOL CalcWeekChange(report_t report, CKData* pDay, double* pOut)
{
    if (!pOut)
        return FALSE;
    *pOut = 0;
    if (!IsPresent(report.m_fPrice) || !IsPresent(report.m_fPrevClose) || !pDay || pDay->GetSize() <= 6)
        return FALSE;
    const int nLast = pDay->GetSize() - 1;
    const std::optional<long> week = WeekOfDay(pDay->ElementAt(nLast).m_date);
    if (!week)
        return FALSE;
    // Walks back while the previous bar shares the week, so the bars must be in date order. After
    // a Monday holiday it stops at Tuesday; a bar with an invalid date also ends the walk.
    int nFirst = nLast;
    while (nFirst > 0 && WeekOfDay(pDay->ElementAt(nFirst - 1).m_date) == week)
        --nFirst;
    const double open = pDay->ElementAt(nFirst).m_fOpen;
    if (!IsDivisor(open))
        return FALSE;
    *pOut = (report.m_fPrice - open) * 100 / open;
    return TRUE;
}
