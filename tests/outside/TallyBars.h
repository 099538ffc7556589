// Bars and records for the stock-data library's tests.
#pragma once

#include "outside/tallybase/StockDate.h"
#include "outside/tallybase/Tallybase.h"

#include <vector>

namespace tallytest {

inline kdata_t Bar(DWORD date, float close, float volume = 1000.0f)
{
    kdata_t bar{};
    bar.m_dwMarket = 0x45534853;
    bar.m_szCode[0] = '6';
    bar.m_date = date;
    bar.m_fOpen = close;
    bar.m_fHigh = close + 0.5f;
    bar.m_fLow = close - 0.5f;
    bar.m_fClose = close;
    bar.m_fVolume = volume;
    bar.m_fAmount = volume * close;
    return bar;
}

inline kdata_t Bar(DWORD date, float open, float high, float low, float close, float volume, float amount)
{
    kdata_t bar = Bar(date, close, volume);
    bar.m_fOpen = open;
    bar.m_fHigh = high;
    bar.m_fLow = low;
    bar.m_fAmount = amount;
    return bar;
}

inline std::vector<DWORD> Dates(const CKData& kdata)
{
    std::vector<DWORD> dates;
    for (int i = 0; i < kdata.GetSize(); ++i)
        dates.push_back(kdata[i].m_date);
    return dates;
}

// Consecutive calendar days from 1990-12-19 on, as day codes: day k of the sequence.
DWORD DayCode(int k);

} // namespace tallytest
