// Week, month and year bars made from day bars.
#pragma once

#include "platform/base/wintypes.h"

class CKData;

// Year bars of a day series: each calendar year (China time) is one bar with the date, time and
// open of its first day, the close of its last, the highest high, the lowest low and the summed
// volume and amount. Day bars whose date is no calendar date are passed over. The target is
// emptied first and keeps its K type.
void BuildYearBars(const CKData& day, CKData* pYear);
// The bars of a week, month or year series (nKType) from day bars; FALSE, the target untouched,
// for another period.
BOOL BuildLongPeriod(const CKData& day, int nKType, CKData* pTarget);
