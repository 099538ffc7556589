// Figures derived from quotes, bars and finance records.
//
// Each function writes its result through an output pointer and answers whether a result
// exists. A quote value (price, previous close, open, high, low, volume, divisor) counts only
// when it is a finite number above QUOTE_EPSILON; without the values it needs a function
// answers FALSE and leaves the output alone unless it says otherwise. A NULL output pointer
// answers FALSE, except where a function says an output is optional.
#pragma once

#include "core/QuoteRecords.h"

class CKData;

// Threshold at or below which a quote value counts as missing.
constexpr double QUOTE_EPSILON = 0.0001;

// Tradable capital by the class of the record's own market and code (at most 8 characters):
// the A-share capital for Shanghai and Shenzhen A shares, the B-share capital for B shares.
// FALSE for every other class.
BOOL GetCapitalByClass(double* pOut, stockfinance_t finance);
// Turnover in percent of the tradable capital: dVolume * 100 / capital. FALSE when there is no
// capital for the class or it is not above QUOTE_EPSILON (a zero or negative capital is a
// broken record, not a turnover).
BOOL CalcTurnover(double* pOut, stockfinance_t finance, double dVolume);

// CDP pivot levels of a bar: CDP = (high + low + 2 * close) / 4, AH = CDP + (high - low),
// NH = 2 * CDP - low, NL = 2 * CDP - high, AL = CDP - (high - low). Every output is optional;
// always TRUE.
BOOL CalcCDP(double* pAL, double* pNH, double* pCDP, double* pAH, double* pNL, float fHigh, float fLow, float fClose);

// Bid/ask ratio over the volumes of levels 1 to 4 (level 5 does not count): with b the bid and
// a the ask volume, *pRatio = b * 200 / (b + a) - 100 (0 when b + a is not above
// QUOTE_EPSILON) and *pDiff = b - a. Both outputs are optional; always TRUE.
BOOL CalcBidAskRatio(double* pDiff, report_t report, double* pRatio);

// Dynamic price-earnings ratio: price / (earnings per share * k), the earnings annualised by the
// month of the report date: k = 4 for months 1 to 3, 2 for 4 to 6, 1.333333 for 7 to 9, else 1.
// FALSE when the price is missing or the earnings' magnitude is not above QUOTE_EPSILON; losses
// give a negative ratio.
BOOL CalcPERatio(double* pOut, float fPrice, stockfinance_t finance);

// a / b; FALSE unless a is above QUOTE_EPSILON and b's magnitude is (price to book value uses
// it with the price and the net assets per share).
BOOL CalcRatio(double* pOut, float fA, float fB);

// (high - low) * 100 / previous close; FALSE unless previous close, high and low are present.
BOOL CalcAmplitude(report_t report, double* pOut);
// (price - previous close) * 100 / previous close; FALSE unless both are present.
BOOL CalcChangePercent(report_t report, double* pOut);

// Average price of the day, amount / volume, brought to the price's scale: amounts and volumes
// of some sources differ by powers of ten (lots against shares, thousands of yuan). The average
// is multiplied by 10 while below the low (at most 10 times), then divided by 10 while above
// the high, at most 20 steps in all. An average still below the low gives the mean of low, high,
// open and previous close instead. FALSE when the volume is missing or amount / volume is no
// finite number.
BOOL CalcAveragePrice(double* pOut, report_t report);

// Change in percent of the quote's price since the open of the week's first trading day: the
// earliest bar of the calendar week (Monday to Sunday) of the last bar, the last bar included,
// whatever weekday that first trading day is. Bars are placed in weeks by their date codes.
// *pOut is 0 on FALSE: when the quote's price or previous close is missing, pDay is NULL or
// holds 6 bars or fewer, the last bar has no calendar date, or the first bar's open is missing.
BOOL CalcWeekChange(report_t report, CKData* pDay, double* pOut);
