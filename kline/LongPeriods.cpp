/*
 * Folds day bars into week, month and year bars, and finds or replaces bars by the period they
 * fall in instead of by exact date. PeriodOfDate supplies the number the other functions compare;
 * outside the three long periods it is the date code itself, so lookups there go by date.
 * Searching and replacing both rely on series sorted by ascending date.
 */
#include "kline/LongPeriods.h"

#include "core/StockTime.h"
#include "outside/tallybase/KData.h"
#include "outside/tallybase/StockDate.h"

#include <algorithm>

namespace {

bool IsLongPeriod(int nKType) { return nKType == KTYPE_WEEK || nKType == KTYPE_MONTH || nKType == KTYPE_YEAR; }

// Each bar of a series built from the day bars takes the date and time of the last day bar of
// its period.
void DateOnLastDays(const CKData& day, int nKType, CKData* pTarget)
{
    // One forward pass over both series, so both must ascend by date. Later day bars of a period
    // overwrite what earlier ones wrote, which leaves the last day's date; the new date stays in
    // the same period, so comparing it again still matches.
    int j = 0;
    const int nBars = pTarget->GetSize();
    for (int i = 0; i < day.GetSize() && j < nBars; ++i) {
        const std::int64_t nPeriod = PeriodOfDate(day[i].m_date, nKType);
        if (nPeriod < 0)
            continue;
        while (j < nBars && PeriodOfDate((*pTarget)[j].m_date, nKType) < nPeriod)
            ++j;
        if (j < nBars && PeriodOfDate((*pTarget)[j].m_date, nKType) == nPeriod) {
            kdata_t& bar = pTarget->ElementAt(j);
            bar.m_date = day[i].m_date;
            bar.m_time = day[i].m_time;
        }
    }
}

} // namespace

std::int64_t PeriodOfDate(DWORD dwDate, int nKType)
{
    if (!IsLongPeriod(nKType))
        return dwDate;
    const std::optional<std::int64_t> nDay = tally::DayNumberOfCode(dwDate);
    if (!nDay)
        return -1;
    switch (nKType) {
    case KTYPE_WEEK: return tally::WeekOfDayNumber(*nDay);
    // 20240315 gives 202403 here and 2024 for a year bar. Keeping the year in the month number
    // makes 202312 sort before 202401.
    case KTYPE_MONTH: return dwDate / 100;
    default: return dwDate / 10000;
    }
}

int FindPeriodBar(const CKData& series, DWORD dwDate, int nKType)
{
    if (!IsLongPeriod(nKType))
        return series.GetIndexByDate(dwDate);
    const std::int64_t nPeriod = PeriodOfDate(dwDate, nKType);
    if (nPeriod < 0 || series.IsEmpty())
        return -1;
    const kdata_t* pBegin = series.GetData();
    const kdata_t* pEnd = pBegin + series.GetSize();
    const kdata_t* p = std::lower_bound(pBegin, pEnd, nPeriod, [nKType](const kdata_t& bar, std::int64_t n) {
        return PeriodOfDate(bar.m_date, nKType) < n;
    });
    // The search stops at the first bar not before the period, which may belong to a later one:
    // with month bars 20240131 and 20240329, a search for 20240215 lands on the second and answers
    // -1.
    return p != pEnd && PeriodOfDate(p->m_date, nKType) == nPeriod ? static_cast<int>(p - pBegin) : -1;
}

int InsertPeriodBar(CKData& series, const kdata_t& bar, int nKType)
{
    int i = series.InsertKDataSort(bar);
    if (i < 0 || !IsLongPeriod(nKType))
        return i;
    // A bar of the same period under another date lies next to the new one.
    const std::int64_t nPeriod = PeriodOfDate(bar.m_date, nKType);
    while (i + 1 < series.GetSize() && PeriodOfDate(series[i + 1].m_date, nKType) == nPeriod)
        series.RemoveAt(i + 1);
    // Removing an earlier bar moves the new one down, so i follows it. If 20240318 goes in at
    // index 5 behind 20240315 at 4, the older bar goes and the answer is 4.
    while (i > 0 && PeriodOfDate(series[i - 1].m_date, nKType) == nPeriod) {
        series.RemoveAt(i - 1);
        --i;
    }
    return i;
}

void BuildYearBars(const CKData& day, CKData* pYear)
{
    pYear->SetSize(0, day.GetSize() / 240 + 5);
    kdata_t year{};
    int nYear = 0; // 0: no year open
    for (int i = 0; i < day.GetSize(); ++i) {
        const kdata_t& bar = day[i];
        time_t t = 0;
        // The converted time is not used; the call only tests that the date is valid.
        if (!FromStockTimeDay(bar.m_date, &t))
            continue;
        const int nBarYear = static_cast<int>(bar.m_date / 10000);
        if (nBarYear != nYear) {
            if (nYear != 0)
                pYear->Add(year);
            // Copying the whole first bar gives the year its open; the later days never touch that
            // field.
            year = bar;
            nYear = nBarYear;
            continue;
        }
        year.m_date = bar.m_date;
        year.m_time = bar.m_time;
        year.m_fAmount += bar.m_fAmount;
        year.m_fVolume += bar.m_fVolume;
        year.m_fHigh = std::max(year.m_fHigh, bar.m_fHigh);
        year.m_fLow = std::min(year.m_fLow, bar.m_fLow);
        year.m_fClose = bar.m_fClose;
    }
    // A year is added when the next one begins, so the last is still open here. Without a valid
    // day bar nothing is added.
    if (nYear != 0)
        pYear->Add(year);
}

BOOL BuildLongPeriod(const CKData& day, int nKType, CKData* pTarget)
{
    BOOL bBuilt = FALSE;
    switch (nKType) {
    case KTYPE_WEEK: bBuilt = CKData::DayToWeek(day, *pTarget); break;
    case KTYPE_MONTH: bBuilt = CKData::DayToMonth(day, *pTarget); break;
    // BuildYearBars already dates each bar by its last day, so DateOnLastDays is not needed.
    case KTYPE_YEAR: BuildYearBars(day, pTarget); return TRUE;
    default: return FALSE;
    }
    if (bBuilt)
        DateOnLastDays(day, nKType, pTarget);
    return bBuilt;
}
