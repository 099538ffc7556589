#include "tests/support/RecordingDataRequest.h"

#include <algorithm>

namespace testsupport {

std::vector<IQuoteDataCallBack*> CRecordingDataRequest::CallBacks() const
{
    std::lock_guard lock(m_mutex);
    return m_callBacks;
}

std::vector<IQuoteDataCallBack*> CRecordingDataRequest::Added() const
{
    std::lock_guard lock(m_mutex);
    return m_added;
}

std::vector<IQuoteDataCallBack*> CRecordingDataRequest::Removed() const
{
    std::lock_guard lock(m_mutex);
    return m_removed;
}

std::vector<CRecordingDataRequest::SubscribeCall> CRecordingDataRequest::Subscriptions() const
{
    std::lock_guard lock(m_mutex);
    return m_subscriptions;
}

std::vector<CRecordingDataRequest::NewsCall> CRecordingDataRequest::NewsRequests() const
{
    std::lock_guard lock(m_mutex);
    return m_news;
}

std::vector<CRecordingDataRequest::SelfSelectCall> CRecordingDataRequest::SelfSelected() const
{
    std::lock_guard lock(m_mutex);
    return m_selfSelected;
}

void CRecordingDataRequest::Clear()
{
    std::lock_guard lock(m_mutex);
    m_selfSelected.clear();
    m_added.clear();
    m_removed.clear();
    m_subscriptions.clear();
    m_news.clear();
    m_history.clear();
}

void CRecordingDataRequest::Deliver(quote_packet_t* pPacket)
{
    for (IQuoteDataCallBack* pCallBack : CallBacks())
        pCallBack->OnQuoteData(pPacket);
}

void CRecordingDataRequest::AddCallBack(IQuoteDataCallBack* pCallBack)
{
    {
        std::lock_guard lock(m_mutex);
        m_callBacks.push_back(pCallBack);
        m_added.push_back(pCallBack);
    }
    if (m_pTarget)
        m_pTarget->AddCallBack(pCallBack);
}

void CRecordingDataRequest::RemoveCallBack(IQuoteDataCallBack* pCallBack)
{
    {
        std::lock_guard lock(m_mutex);
        std::erase(m_callBacks, pCallBack);
        m_removed.push_back(pCallBack);
    }
    if (m_pTarget)
        m_pTarget->RemoveCallBack(pCallBack);
}

void CRecordingDataRequest::Subscribe(const stockkey_t* pKeys, int nCount, int nMode)
{
    {
        std::lock_guard lock(m_mutex);
        SubscribeCall call;
        if (pKeys && nCount > 0)
            call.keys.assign(pKeys, pKeys + nCount);
        call.nMode = nMode;
        m_subscriptions.push_back(std::move(call));
    }
    if (m_pTarget)
        m_pTarget->Subscribe(pKeys, nCount, nMode);
}

void CRecordingDataRequest::RequestNewsIndex(const stockkey_t* pKey, time_t tSince)
{
    {
        std::lock_guard lock(m_mutex);
        NewsCall call;
        call.bHasKey = pKey != nullptr;
        if (pKey)
            call.key = *pKey;
        call.tSince = tSince;
        m_news.push_back(call);
    }
    if (m_pTarget)
        m_pTarget->RequestNewsIndex(pKey, tSince);
}

std::vector<CRecordingDataRequest::HistoryCall> CRecordingDataRequest::HistoryRequests() const
{
    std::lock_guard lock(m_mutex);
    return m_history;
}

void CRecordingDataRequest::RecordHistory(const char* szKind, const stockkey_t* pKey, int nDate, int nCount, int nPaging)
{
    std::lock_guard lock(m_mutex);
    HistoryCall call;
    call.strKind = szKind;
    if (pKey)
        call.key = *pKey;
    call.nDate = nDate;
    call.nCount = nCount;
    call.nPaging = nPaging;
    m_history.push_back(call);
}

// Everything else is only handed on.
void CRecordingDataRequest::AddSelfSelectStk(const char* a, DWORD b)
{
    {
        std::lock_guard lock(m_mutex);
        m_selfSelected.push_back({a ? a : "", b});
    }
    if (m_pTarget)
        m_pTarget->AddSelfSelectStk(a, b);
}
void CRecordingDataRequest::DelSelfSelectStk(const char* a, DWORD b)
{
    if (m_pTarget)
        m_pTarget->DelSelfSelectStk(a, b);
}
bool CRecordingDataRequest::CheckStock(const char* a, DWORD b) { return m_pTarget && m_pTarget->CheckStock(a, b); }
ICategoryMgr* CRecordingDataRequest::GetBlockRoot() { return m_pTarget ? m_pTarget->GetBlockRoot() : nullptr; }
IStkCodeTable* CRecordingDataRequest::GetCodeTable()
{
    if (m_pCodeTable)
        return m_pCodeTable;
    return m_pTarget ? m_pTarget->GetCodeTable() : nullptr;
}
IFinanceTable* CRecordingDataRequest::GetFinanceTable()
{
    if (m_pFinanceTable)
        return m_pFinanceTable;
    return m_pTarget ? m_pTarget->GetFinanceTable() : nullptr;
}
IRatingTable* CRecordingDataRequest::GetRatingTable() { return m_pTarget ? m_pTarget->GetRatingTable() : nullptr; }
IDRDataSource* CRecordingDataRequest::GetDRDataSource() { return m_pTarget ? m_pTarget->GetDRDataSource() : nullptr; }
ICategoryMgr* CRecordingDataRequest::GetCategory(int n) { return m_pTarget ? m_pTarget->GetCategory(n) : nullptr; }
ICategoryMgr* CRecordingDataRequest::GetStockCategories(stockkey_t key)
{
    return m_pTarget ? m_pTarget->GetStockCategories(key) : nullptr;
}

#define TRELLIS_FORWARD(call) \
    if (m_pTarget)            \
        m_pTarget->call;

void CRecordingDataRequest::SubscribeFields(const stockkey_t* a, int b, DWORD c) { TRELLIS_FORWARD(SubscribeFields(a, b, c)) }
void CRecordingDataRequest::RequestSort(int a, int b, int c, int d, int e) { TRELLIS_FORWARD(RequestSort(a, b, c, d, e)) }
void CRecordingDataRequest::RequestDeals(const stockkey_t* a, int b) { TRELLIS_FORWARD(RequestDeals(a, b)) }
void CRecordingDataRequest::RequestDealsBackward(const stockkey_t* a, int b, DWORD c, DWORD* d, int e)
{
    TRELLIS_FORWARD(RequestDealsBackward(a, b, c, d, e))
}
void CRecordingDataRequest::RequestDealsForward(const stockkey_t* a, int b, DWORD c, DWORD* d, int e)
{
    TRELLIS_FORWARD(RequestDealsForward(a, b, c, d, e))
}
void CRecordingDataRequest::RequestMinute(const stockkey_t* a, int b, int c) { TRELLIS_FORWARD(RequestMinute(a, b, c)) }
void CRecordingDataRequest::RequestKDataDay(const stockkey_t* a, int b, int c, int d)
{
    RecordHistory("kday", a, b, c, d);
    TRELLIS_FORWARD(RequestKDataDay(a, b, c, d))
}
void CRecordingDataRequest::RequestKDataWeek(const stockkey_t* a, int b, int c, int d)
{
    RecordHistory("kweek", a, b, c, d);
    TRELLIS_FORWARD(RequestKDataWeek(a, b, c, d))
}
void CRecordingDataRequest::RequestKDataMonth(const stockkey_t* a, int b, int c, int d)
{
    RecordHistory("kmonth", a, b, c, d);
    TRELLIS_FORWARD(RequestKDataMonth(a, b, c, d))
}
void CRecordingDataRequest::RequestKDataYear(const stockkey_t* a, int b, int c, int d)
{
    RecordHistory("kyear", a, b, c, d);
    TRELLIS_FORWARD(RequestKDataYear(a, b, c, d))
}
void CRecordingDataRequest::RequestRankings(int a) { TRELLIS_FORWARD(RequestRankings(a)) }
void CRecordingDataRequest::RequestBlockStat(int a) { TRELLIS_FORWARD(RequestBlockStat(a)) }
void CRecordingDataRequest::SubscribeFundFlow(const stockkey_t* a, int b, int c) { TRELLIS_FORWARD(SubscribeFundFlow(a, b, c)) }
void CRecordingDataRequest::SubscribeFundFlowList(const stockkey_t* a, int b, int c) { TRELLIS_FORWARD(SubscribeFundFlowList(a, b, c)) }
void CRecordingDataRequest::RequestSortEx(int a, int b, int c, int d, int e) { TRELLIS_FORWARD(RequestSortEx(a, b, c, d, e)) }
void CRecordingDataRequest::RequestPriceTable(const stockkey_t* a, int b) { TRELLIS_FORWARD(RequestPriceTable(a, b)) }
void CRecordingDataRequest::RequestKData1Min(const stockkey_t* a, int b, int c, int d) { TRELLIS_FORWARD(RequestKData1Min(a, b, c, d)) }
void CRecordingDataRequest::RequestKData5Min(const stockkey_t* a, int b, int c, int d) { TRELLIS_FORWARD(RequestKData5Min(a, b, c, d)) }
void CRecordingDataRequest::RequestKData15Min(const stockkey_t* a, int b, int c, int d) { TRELLIS_FORWARD(RequestKData15Min(a, b, c, d)) }
void CRecordingDataRequest::RequestKData30Min(const stockkey_t* a, int b, int c, int d) { TRELLIS_FORWARD(RequestKData30Min(a, b, c, d)) }
void CRecordingDataRequest::RequestKData60Min(const stockkey_t* a, int b, int c, int d) { TRELLIS_FORWARD(RequestKData60Min(a, b, c, d)) }
void CRecordingDataRequest::RequestHisMinute(const stockkey_t* a, int b, int c) { TRELLIS_FORWARD(RequestHisMinute(a, b, c)) }
void CRecordingDataRequest::RequestFundFlowDay(const stockkey_t* a, int b, int c, int d)
{
    RecordHistory("ffday", a, b, c, d);
    TRELLIS_FORWARD(RequestFundFlowDay(a, b, c, d))
}
void CRecordingDataRequest::RequestFundFlowMinute(const stockkey_t* a, int b, int c) { TRELLIS_FORWARD(RequestFundFlowMinute(a, b, c)) }
void CRecordingDataRequest::SubscribeAlerts(DWORD a) { TRELLIS_FORWARD(SubscribeAlerts(a)) }

#undef TRELLIS_FORWARD

} // namespace testsupport
