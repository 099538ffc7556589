// Everything held about one stock: its bars of every period, quotes, minutes, auxiliary minutes,
// deals, rights records and fund flow.
#pragma once

#include "outside/tallybase/DRData.h"
#include "outside/tallybase/DealData.h"
#include "outside/tallybase/FFMinute.h"
#include "outside/tallybase/FundFlowData.h"
#include "outside/tallybase/KData.h"
#include "outside/tallybase/Minute.h"
#include "outside/tallybase/Report.h"
#include "outside/tallybase/StockInfo.h"

#include <array>

class CStock {
public:
    CStock();
    void SetStockCode(DWORD dwMarket, const char* szCode) { m_info.SetStockCode(dwMarket, szCode); }
    // Bars of a period code 1..9 (KTYPE_*); any other code gives the day bars.
    CKData& GetKData(int nKType);
    CKData& GetKDataDay() { return GetKData(KTYPE_DAY); }
    CMinute& GetMinute() { return m_minute; }
    // Auxiliary minute records (minute_t layout: inner and outer volume, advance and decline
    // counts, second index line or trade difference), in time order.
    CMinute& GetExtMinute() { return m_extMinute; }
    CReport& GetReport() { return m_report; }
    CDealData& GetDealData() { return m_deals; }
    CDRData& GetDRData() { return m_drdata; }
    CFundFlowData& GetFundFlow() { return m_fundFlow; }
    CFFMinute& GetFFMinute() { return m_ffMinute; }
    CStockInfo& GetStockInfo() { return m_info; }
    const CStockInfo& GetStockInfo() const { return m_info; }
    // Empties every container; the code and the K types of the series stay.
    void Clear();

private:
    CStockInfo m_info;
    std::array<CKData, 9> m_kdata; // index = period code - 1
    CMinute m_minute;
    CMinute m_extMinute;
    CReport m_report;
    CDealData m_deals;
    CDRData m_drdata;
    CFundFlowData m_fundFlow;
    CFFMinute m_ffMinute;
};
