// Week, month and year bars made from day bars, and the periods bars of those series fall in.
//
// A week, month or year bar carries the date and time of the last trading day it holds, as the
// quote server dates the bars it sends: bars built here and bars of the server name a period by
// the same date, and a period is one bar of its series whatever its source.
#pragma once

#include "platform/base/wintypes.h"

#include <cstdint>

class CKData;
struct kdata_t;

// Year bars of a day series: each calendar year (China time) is one bar with the date and time of
// its last day, the open of its first, the close of its last, the highest high, the lowest low
// and the summed volume and amount. Day bars whose date is no calendar date are passed over. The
// target is emptied first and keeps its K type.
void BuildYearBars(const CKData& day, CKData* pYear);
// The bars of a week, month or year series (nKType) from day bars; FALSE, the target untouched,
// for another period.
BOOL BuildLongPeriod(const CKData& day, int nKType, CKData* pTarget);

// The period a bar's date code falls in, comparable within a K type and ascending with the date:
// the Monday-based week of a week bar, the month of a month bar, the year of a year bar, the date
// code itself in the day and minute periods. -1 for a week, month or year bar whose date names no
// calendar day.
std::int64_t PeriodOfDate(DWORD dwDate, int nKType);
// Index of the bar of the series holding the period of dwDate, or -1.
int FindPeriodBar(const CKData& series, DWORD dwDate, int nKType);
// Inserts a bar of period nKType in date order; a bar of the same period, whatever its date, is
// replaced. Answers the index, or -1 for a bar the series does not take.
int InsertPeriodBar(CKData& series, const kdata_t& bar, int nKType);
