#include "tests/realtime/DetailRequestLog.h"

#include <cstring>

namespace detailtest {

stockkey_t Key(DWORD dwMarket, const char* szCode) { return MakeStockKey(dwMarket, szCode); }

// The finance, rating and code tables over the log's records.
class CDetailRequestLog::CTables final : public IFinanceTable, public IStkCodeTable {
public:
    explicit CTables(CDetailRequestLog& log) : m_log(log) {}
    const stockfinance_t* FindByCode(const char* szCode, DWORD) override
    {
        auto it = m_log.m_finance.find(szCode ? szCode : "");
        return it == m_log.m_finance.end() ? nullptr : &it->second;
    }
    const stockfinance_t* Find(stockkey_t key) override { return FindByCode(key.m_szCode, key.m_dwMarket); }
    const stkcode_t* Find(const char* szCode, DWORD) override
    {
        auto it = m_log.m_codes.find(szCode ? szCode : "");
        return it == m_log.m_codes.end() ? nullptr : &it->second;
    }
    const stkcode_t* FindByKey(stockkey_t key) override { return Find(key.m_szCode, key.m_dwMarket); }

private:
    CDetailRequestLog& m_log;
};

class CDetailRequestLog::CRatings final : public IRatingTable {
public:
    explicit CRatings(CDetailRequestLog& log) : m_log(log) {}
    const stockrating_t* Find(stockkey_t key) override
    {
        auto it = m_log.m_ratings.find(key.m_szCode);
        return it == m_log.m_ratings.end() ? nullptr : &it->second;
    }

private:
    CDetailRequestLog& m_log;
};

CDetailRequestLog::CDetailRequestLog(IDataRequest* pTarget) : m_pTarget(pTarget), m_pTables(std::make_unique<CTables>(*this)),
      m_pRatings(std::make_unique<CRatings>(*this))
{
    m_onDealPages = [](int nPageCount, DWORD dwReceived, DWORD* pdwRequested) {
        const DWORD dwAll = nPageCount >= 32 ? 0xFFFFFFFFu : nPageCount <= 0 ? 0u : (1u << nPageCount) - 1;
        *pdwRequested |= dwAll & ~dwReceived;
    };
}

CDetailRequestLog::~CDetailRequestLog() = default;

std::vector<RequestCall> CDetailRequestLog::Calls() const
{
    std::lock_guard lock(m_mutex);
    return m_calls;
}

std::vector<RequestCall> CDetailRequestLog::CallsOf(const std::string& strName) const
{
    std::vector<RequestCall> out;
    for (const RequestCall& call : Calls())
        if (call.strName == strName)
            out.push_back(call);
    return out;
}

std::vector<std::string> CDetailRequestLog::Names() const
{
    std::vector<std::string> out;
    for (const RequestCall& call : Calls())
        out.push_back(call.strName);
    return out;
}

void CDetailRequestLog::Clear()
{
    std::lock_guard lock(m_mutex);
    m_calls.clear();
}

std::vector<IQuoteDataCallBack*> CDetailRequestLog::CallBacks() const
{
    std::lock_guard lock(m_mutex);
    return m_callBacks;
}

void CDetailRequestLog::Deliver(quote_packet_t* pPacket)
{
    for (IQuoteDataCallBack* pCallBack : CallBacks())
        pCallBack->OnQuoteData(pPacket);
}

void CDetailRequestLog::Deliver(int nType, int nCount, const void* pData, std::size_t nBytes)
{
    quote_packet_t packet{};
    packet.m_nType = nType;
    packet.m_nCount = nCount;
    packet.m_pData = const_cast<void*>(pData);
    packet.m_nDataLen = nBytes;
    Deliver(&packet);
}

void CDetailRequestLog::Log(RequestCall call)
{
    std::lock_guard lock(m_mutex);
    m_calls.push_back(std::move(call));
}

void CDetailRequestLog::AddCallBack(IQuoteDataCallBack* pCallBack)
{
    {
        std::lock_guard lock(m_mutex);
        m_callBacks.push_back(pCallBack);
    }
    Log({"AddCallBack"});
    if (m_pTarget)
        m_pTarget->AddCallBack(pCallBack);
}

void CDetailRequestLog::RemoveCallBack(IQuoteDataCallBack* pCallBack)
{
    {
        std::lock_guard lock(m_mutex);
        std::erase(m_callBacks, pCallBack);
    }
    Log({"RemoveCallBack"});
    if (m_pTarget)
        m_pTarget->RemoveCallBack(pCallBack);
}

void CDetailRequestLog::AddSelfSelectStk(const char* szCode, DWORD dwMarket)
{
    if (m_pTarget)
        m_pTarget->AddSelfSelectStk(szCode, dwMarket);
}
void CDetailRequestLog::DelSelfSelectStk(const char* szCode, DWORD dwMarket)
{
    if (m_pTarget)
        m_pTarget->DelSelfSelectStk(szCode, dwMarket);
}
bool CDetailRequestLog::CheckStock(const char* szCode, DWORD dwMarket)
{
    return m_pTarget ? m_pTarget->CheckStock(szCode, dwMarket) : true;
}
ICategoryMgr* CDetailRequestLog::GetBlockRoot() { return m_pTarget ? m_pTarget->GetBlockRoot() : nullptr; }
IStkCodeTable* CDetailRequestLog::GetCodeTable() { return m_pTarget ? m_pTarget->GetCodeTable() : m_pTables.get(); }
IFinanceTable* CDetailRequestLog::GetFinanceTable() { return m_pTarget ? m_pTarget->GetFinanceTable() : m_pTables.get(); }
IRatingTable* CDetailRequestLog::GetRatingTable() { return m_pTarget ? m_pTarget->GetRatingTable() : m_pRatings.get(); }
IDRDataSource* CDetailRequestLog::GetDRDataSource() { return m_pTarget ? m_pTarget->GetDRDataSource() : nullptr; }
ICategoryMgr* CDetailRequestLog::GetCategory(int nCategory) { return m_pTarget ? m_pTarget->GetCategory(nCategory) : nullptr; }
ICategoryMgr* CDetailRequestLog::GetStockCategories(stockkey_t key)
{
    return m_pTarget ? m_pTarget->GetStockCategories(key) : nullptr;
}

void CDetailRequestLog::Subscribe(const stockkey_t* pKeys, int nCount, int nMode)
{
    RequestCall call{"Subscribe"};
    if (pKeys && nCount > 0)
        call.key = pKeys[0];
    call.nCount = nCount;
    call.nMode = nMode;
    Log(call);
    if (m_pTarget)
        m_pTarget->Subscribe(pKeys, nCount, nMode);
}

void CDetailRequestLog::SubscribeFields(const stockkey_t* pKeys, int nCount, DWORD dwFieldMask)
{
    if (m_pTarget)
        m_pTarget->SubscribeFields(pKeys, nCount, dwFieldMask);
}
void CDetailRequestLog::RequestSort(int nCategory, int nReportItem, int nOrder, int nStart, int nCount)
{
    if (m_pTarget)
        m_pTarget->RequestSort(nCategory, nReportItem, nOrder, nStart, nCount);
}

void CDetailRequestLog::RequestDeals(const stockkey_t* pKey, int nPaging)
{
    RequestCall call{"RequestDeals"};
    if (pKey)
        call.key = *pKey;
    Log(call);
    if (m_pTarget)
        m_pTarget->RequestDeals(pKey, nPaging);
}

void CDetailRequestLog::RequestDealsBackward(const stockkey_t* pKey, int nPageCount, DWORD dwReceived,
                                             DWORD* pdwRequested, int nPaging)
{
    RequestCall call{"RequestDealsBackward"};
    if (pKey)
        call.key = *pKey;
    call.nPageCount = nPageCount;
    call.dwReceived = dwReceived;
    call.dwRequestedIn = pdwRequested ? *pdwRequested : 0;
    if (m_pTarget)
        m_pTarget->RequestDealsBackward(pKey, nPageCount, dwReceived, pdwRequested, nPaging);
    else if (pdwRequested && m_onDealPages)
        m_onDealPages(nPageCount, dwReceived, pdwRequested);
    call.dwRequestedOut = pdwRequested ? *pdwRequested : 0;
    Log(call);
}

void CDetailRequestLog::RequestDealsForward(const stockkey_t* pKey, int nPageCount, DWORD dwReceived,
                                            DWORD* pdwRequested, int nPaging)
{
    RequestCall call{"RequestDealsForward"};
    if (pKey)
        call.key = *pKey;
    call.nPageCount = nPageCount;
    call.dwReceived = dwReceived;
    call.dwRequestedIn = pdwRequested ? *pdwRequested : 0;
    if (m_pTarget)
        m_pTarget->RequestDealsForward(pKey, nPageCount, dwReceived, pdwRequested, nPaging);
    else if (pdwRequested && m_onDealPages)
        m_onDealPages(nPageCount, dwReceived, pdwRequested);
    call.dwRequestedOut = pdwRequested ? *pdwRequested : 0;
    Log(call);
}

void CDetailRequestLog::RequestMinute(const stockkey_t* pKey, int nFromTime, int nPaging)
{
    RequestCall call{"RequestMinute"};
    if (pKey)
        call.key = *pKey;
    Log(call);
    if (m_pTarget)
        m_pTarget->RequestMinute(pKey, nFromTime, nPaging);
}

void CDetailRequestLog::RequestKDataDay(const stockkey_t* pKey, int nDate, int nCount, int nPaging)
{
    RequestCall call{"RequestKDataDay"};
    if (pKey)
        call.key = *pKey;
    call.nDate = nDate;
    call.nCount = nCount;
    Log(call);
    if (m_pTarget)
        m_pTarget->RequestKDataDay(pKey, nDate, nCount, nPaging);
}

void CDetailRequestLog::RequestKDataWeek(const stockkey_t* pKey, int nDate, int nCount, int nPaging)
{
    if (m_pTarget)
        m_pTarget->RequestKDataWeek(pKey, nDate, nCount, nPaging);
}
void CDetailRequestLog::RequestKDataMonth(const stockkey_t* pKey, int nDate, int nCount, int nPaging)
{
    if (m_pTarget)
        m_pTarget->RequestKDataMonth(pKey, nDate, nCount, nPaging);
}
void CDetailRequestLog::RequestKDataYear(const stockkey_t* pKey, int nDate, int nCount, int nPaging)
{
    if (m_pTarget)
        m_pTarget->RequestKDataYear(pKey, nDate, nCount, nPaging);
}
void CDetailRequestLog::RequestRankings(int nCategory)
{
    if (m_pTarget)
        m_pTarget->RequestRankings(nCategory);
}
void CDetailRequestLog::RequestNewsIndex(const stockkey_t* pKey, time_t tSince)
{
    if (m_pTarget)
        m_pTarget->RequestNewsIndex(pKey, tSince);
}
void CDetailRequestLog::RequestBlockStat(int nGroup)
{
    if (m_pTarget)
        m_pTarget->RequestBlockStat(nGroup);
}

void CDetailRequestLog::SubscribeFundFlow(const stockkey_t* pKey, int nCount, int nMode)
{
    RequestCall call{"SubscribeFundFlow"};
    if (pKey)
        call.key = *pKey;
    call.nCount = nCount;
    call.nMode = nMode;
    Log(call);
    if (m_pTarget)
        m_pTarget->SubscribeFundFlow(pKey, nCount, nMode);
}

void CDetailRequestLog::SubscribeFundFlowList(const stockkey_t* pKeys, int nCount, int nMode)
{
    if (m_pTarget)
        m_pTarget->SubscribeFundFlowList(pKeys, nCount, nMode);
}
void CDetailRequestLog::RequestSortEx(int nCategory, int nReportItem, int nOrder, int nStart, int nCount)
{
    if (m_pTarget)
        m_pTarget->RequestSortEx(nCategory, nReportItem, nOrder, nStart, nCount);
}

void CDetailRequestLog::RequestPriceTable(const stockkey_t* pKey, int nPaging)
{
    RequestCall call{"RequestPriceTable"};
    if (pKey)
        call.key = *pKey;
    Log(call);
    if (m_pTarget)
        m_pTarget->RequestPriceTable(pKey, nPaging);
}

void CDetailRequestLog::RequestKData1Min(const stockkey_t* pKey, int nDate, int nCount, int nPaging)
{
    if (m_pTarget)
        m_pTarget->RequestKData1Min(pKey, nDate, nCount, nPaging);
}
void CDetailRequestLog::RequestKData5Min(const stockkey_t* pKey, int nDate, int nCount, int nPaging)
{
    if (m_pTarget)
        m_pTarget->RequestKData5Min(pKey, nDate, nCount, nPaging);
}
void CDetailRequestLog::RequestKData15Min(const stockkey_t* pKey, int nDate, int nCount, int nPaging)
{
    if (m_pTarget)
        m_pTarget->RequestKData15Min(pKey, nDate, nCount, nPaging);
}
void CDetailRequestLog::RequestKData30Min(const stockkey_t* pKey, int nDate, int nCount, int nPaging)
{
    if (m_pTarget)
        m_pTarget->RequestKData30Min(pKey, nDate, nCount, nPaging);
}
void CDetailRequestLog::RequestKData60Min(const stockkey_t* pKey, int nDate, int nCount, int nPaging)
{
    if (m_pTarget)
        m_pTarget->RequestKData60Min(pKey, nDate, nCount, nPaging);
}
void CDetailRequestLog::RequestHisMinute(const stockkey_t* pKey, int nDate, int nDayOffset)
{
    if (m_pTarget)
        m_pTarget->RequestHisMinute(pKey, nDate, nDayOffset);
}
void CDetailRequestLog::RequestFundFlowDay(const stockkey_t* pKey, int nDate, int nCount, int nPaging)
{
    if (m_pTarget)
        m_pTarget->RequestFundFlowDay(pKey, nDate, nCount, nPaging);
}
void CDetailRequestLog::RequestFundFlowMinute(const stockkey_t* pKey, int nFromTime, int nPaging)
{
    if (m_pTarget)
        m_pTarget->RequestFundFlowMinute(pKey, nFromTime, nPaging);
}

void CDetailRequestLog::SubscribeAlerts(DWORD dwTypeMask)
{
    RequestCall call{"SubscribeAlerts"};
    call.dwMask = dwTypeMask;
    Log(call);
    if (m_pTarget)
        m_pTarget->SubscribeAlerts(dwTypeMask);
}

} // namespace detailtest
