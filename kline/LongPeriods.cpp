#include "kline/LongPeriods.h"

#include "core/StockTime.h"
#include "outside/tallybase/KData.h"

#include <algorithm>

void BuildYearBars(const CKData& day, CKData* pYear)
{
    pYear->SetSize(0, day.GetSize() / 240 + 5);
    kdata_t year{};
    int nYear = 0; // 0: no year open
    for (int i = 0; i < day.GetSize(); ++i) {
        const kdata_t& bar = day[i];
        time_t t = 0;
        if (!FromStockTimeDay(bar.m_date, &t))
            continue;
        const int nBarYear = static_cast<int>(bar.m_date / 10000);
        if (nBarYear != nYear) {
            if (nYear != 0)
                pYear->Add(year);
            year = bar;
            nYear = nBarYear;
            continue;
        }
        year.m_fAmount += bar.m_fAmount;
        year.m_fVolume += bar.m_fVolume;
        year.m_fHigh = std::max(year.m_fHigh, bar.m_fHigh);
        year.m_fLow = std::min(year.m_fLow, bar.m_fLow);
        year.m_fClose = bar.m_fClose;
    }
    if (nYear != 0)
        pYear->Add(year);
}

BOOL BuildLongPeriod(const CKData& day, int nKType, CKData* pTarget)
{
    switch (nKType) {
    case KTYPE_WEEK: return CKData::DayToWeek(day, *pTarget);
    case KTYPE_MONTH: return CKData::DayToMonth(day, *pTarget);
    case KTYPE_YEAR: BuildYearBars(day, pTarget); return TRUE;
    default: return FALSE;
    }
}
