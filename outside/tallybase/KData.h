// K-line bars of one period of one stock, ascending date code, index 0 the oldest.
//
// Rules of the series:
// - the main price of a bar is its close;
// - a bar whose date is already present replaces that bar;
// - a bar is taken only with a date code of its period (a calendar day YYYYMMDD, or for the
//   minute periods (year - 1990) * 100000000 + MMDDhhmm of 1990..2032), finite prices above 0 and
//   finite volume and amount of at least 0;
// - rights adjustment (ChangeCurFormat) always works from the unadjusted bars, which the series
//   keeps aside while a mode other than RIGHTS_NONE is active. Writes through ElementAt change
//   only the bar shown; the next conversion starts again from the unadjusted copy.
#pragma once

#include "outside/tallybase/DRData.h"
#include "outside/tallybase/KTypes.h"
#include "outside/tallybase/RightsFactors.h"
#include "outside/tallybase/SPRecordArray.h"
#include "outside/tallybase/TallyRecords.h"

#include <vector>

class CKData : public CSPRecordArray<kdata_t> {
public:
    explicit CKData(int nKType = KTYPE_DAY);

    void SetKType(int nKType) { m_nKType = nKType; }
    int GetKType() const { return m_nKType; }

    // Inserts in date order; a bar whose date is already present replaces it. Answers the index,
    // or -1 for a bar that is not taken (see the rules above). While a rights mode is active the
    // bar is taken as unadjusted: it joins the unadjusted copy and is shown with the factors of
    // the last conversion; the next ChangeCurFormat recomputes every factor from the raw bars.
    int InsertKDataSort(const kdata_t& bar);
    // Appends without keeping the order (callers append bars already in order); while a rights
    // mode is active the bar is taken as unadjusted, as with InsertKDataSort.
    int Add(const kdata_t& bar);
    // Emptying (SetSize(0), RemoveAll, Clear) also drops the unadjusted copy: the series is then
    // unadjusted (GetCurFormat() is RIGHTS_NONE). The rights records stay.
    void SetSize(int n, int nGrowBy = -1);
    void RemoveAll() { SetSize(0); }
    void Clear() { SetSize(0); }
    void RemoveAt(int i, int count = 1);

    // Index of the bar of that date (day or minute code), or -1.
    int GetIndexByDate(DWORD date) const;

    // The main price of a bar: its close; 0 for an index outside the series.
    float MaindataAt(int i) const;
    // Mean of the main prices of the nDays bars ending at nIndex. FALSE when fewer bars end
    // there, for an index outside the series, nDays below 1, or a bar in the window whose close
    // is not a price (not finite, or not above 0).
    BOOL GetMA(double* pdOut, int nIndex, int nDays) const;
    BOOL GetMACLOSE(double* pdOut, int nIndex, int nDays) const;
    // Lowest low and highest high of the bars nFirst..nLast (inclusive, clamped to the series);
    // lows and highs that are not prices are passed over. FALSE when no price is in range.
    BOOL GetMinMaxInfo(int nFirst, int nLast, float* pfMin, float* pfMax) const;
    // Whether the bar at nIndex makes a new low (bHigh 0: its low is below every low of the
    // nDays bars before it) or a new high (bHigh non-zero: its high is above every high of
    // them). FALSE when fewer than nDays bars precede it, for an index outside the series, and
    // when the bar's own value or all of the window's values are not prices.
    BOOL IsNewValue(int nIndex, BOOL bHigh, int nDays) const;

    // Rights records used by ChangeCurFormat (copied; they apply at the next conversion).
    void SetDRData(const CDRData& drdata);
    // Rescales the series for rights: RIGHTS_NONE (the raw bars), RIGHTS_BACKWARD (the earliest
    // prices stay, later ones scale), RIGHTS_FORWARD (the latest prices stay, earlier ones
    // scale), by the factors of tally::RightsFactors. Prices scale by the factor, volumes
    // inversely, amounts stay. Always works from the unadjusted copy, so any sequence of modes
    // ends in RIGHTS_NONE with exactly the raw bars. Minute bars are adjusted by the day of their
    // code. dwDateLimit and dRatioLimit guard against bad records: an event dated on or after
    // dwDateLimit whose price factor exceeds dRatioLimit either way is skipped (older records are
    // taken whatever their factor, as early issues were often very large; a limit of 1 or less
    // checks nothing). FALSE, with nothing changed, for a mode outside 1..3.
    BOOL ChangeCurFormat(int nMode, DWORD dwDateLimit, double dRatioLimit);
    // The mode in force. Converting an empty series leaves it RIGHTS_NONE, and so does emptying.
    int GetCurFormat() const { return m_nCurFormat; }

    // Rebuild a week or month series from the bars of a day series: calendar weeks Monday to
    // Sunday and calendar months. A period bar is a copy of its first bar (code, date, time and
    // open) with the highest high, the lowest low, the close of its last bar and the summed volume
    // and amount. Bars that are not taken by InsertKDataSort's rules are passed over. The target
    // is emptied first and gets its K type; FALSE, with the target untouched, when the source is
    // a minute series.
    static BOOL DayToWeek(const CKData& day, CKData& week);
    static BOOL DayToMonth(const CKData& day, CKData& month);

private:
    BOOL IsValidBar(const kdata_t& bar) const;
    kdata_t Adjusted(const kdata_t& raw) const;
    static BOOL BuildPeriods(const CKData& day, CKData& target, int nKType);

    int m_nKType;
    int m_nCurFormat = RIGHTS_NONE;
    std::vector<drdata_t> m_drRecords;
    CSPRecordArray<kdata_t> m_raw; // while m_nCurFormat is not RIGHTS_NONE: the raw bars, index for index
    tally::RightsFactors m_factors; // of the last conversion
};
