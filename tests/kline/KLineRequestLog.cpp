#include "tests/kline/KLineRequestLog.h"

#include <algorithm>
#include <cstring>

namespace klinetest {

std::string KeyText(const stockkey_t& key)
{
    char market[5] = {};
    std::memcpy(market, &key.m_dwMarket, 4);
    return std::string(market) + std::string(key.m_szCode, strnlen(key.m_szCode, sizeof key.m_szCode));
}

namespace {
std::string Num(long long n) { return std::to_string(n); }
} // namespace

#define FORWARD(call)                                                                                                  \
    if (m_pTarget)                                                                                                     \
        m_pTarget->call;

std::vector<std::string> CKLineRequestLog::Calls() const
{
    std::lock_guard lock(m_mutex);
    return m_calls;
}

std::vector<std::string> CKLineRequestLog::CallsOf(const std::string& strPrefix) const
{
    std::vector<std::string> out;
    for (const std::string& s : Calls())
        if (s.compare(0, strPrefix.size(), strPrefix) == 0)
            out.push_back(s);
    return out;
}

void CKLineRequestLog::Clear()
{
    std::lock_guard lock(m_mutex);
    m_calls.clear();
}

std::vector<IQuoteDataCallBack*> CKLineRequestLog::CallBacks() const
{
    std::lock_guard lock(m_mutex);
    return m_callBacks;
}

void CKLineRequestLog::Deliver(quote_packet_t* pPacket)
{
    for (IQuoteDataCallBack* p : CallBacks())
        p->OnQuoteData(pPacket);
}

void CKLineRequestLog::Log(std::string strCall)
{
    std::lock_guard lock(m_mutex);
    m_calls.push_back(std::move(strCall));
}

void CKLineRequestLog::LogBars(const char* szName, const stockkey_t* pKey, int nDate, int nCount, int nPaging)
{
    Log(std::string(szName) + " " + (pKey ? KeyText(*pKey) : "-") + " " + Num(nDate) + " " + Num(nCount) + " " +
        Num(nPaging));
}

void CKLineRequestLog::AddCallBack(IQuoteDataCallBack* p)
{
    {
        std::lock_guard lock(m_mutex);
        m_callBacks.push_back(p);
    }
    FORWARD(AddCallBack(p))
}

void CKLineRequestLog::RemoveCallBack(IQuoteDataCallBack* p)
{
    {
        std::lock_guard lock(m_mutex);
        m_callBacks.erase(std::remove(m_callBacks.begin(), m_callBacks.end(), p), m_callBacks.end());
    }
    FORWARD(RemoveCallBack(p))
}

void CKLineRequestLog::AddSelfSelectStk(const char* szCode, DWORD dwMarket)
{
    Log("AddSelfSelectStk " + KeyText(MakeStockKey(dwMarket, szCode)));
    FORWARD(AddSelfSelectStk(szCode, dwMarket))
}
void CKLineRequestLog::DelSelfSelectStk(const char* szCode, DWORD dwMarket) { FORWARD(DelSelfSelectStk(szCode, dwMarket)) }
bool CKLineRequestLog::CheckStock(const char* szCode, DWORD dwMarket)
{
    return m_pTarget ? m_pTarget->CheckStock(szCode, dwMarket) : true;
}
ICategoryMgr* CKLineRequestLog::GetBlockRoot() { return m_pTarget ? m_pTarget->GetBlockRoot() : nullptr; }
IStkCodeTable* CKLineRequestLog::GetCodeTable() { return m_pTarget ? m_pTarget->GetCodeTable() : nullptr; }
IFinanceTable* CKLineRequestLog::GetFinanceTable()
{
    if (m_pFinance)
        return m_pFinance;
    return m_pTarget ? m_pTarget->GetFinanceTable() : nullptr;
}
IRatingTable* CKLineRequestLog::GetRatingTable() { return m_pTarget ? m_pTarget->GetRatingTable() : nullptr; }
IDRDataSource* CKLineRequestLog::GetDRDataSource()
{
    Log("GetDRDataSource");
    if (m_pRights)
        return m_pRights;
    return m_pTarget ? m_pTarget->GetDRDataSource() : nullptr;
}
ICategoryMgr* CKLineRequestLog::GetCategory(int n) { return m_pTarget ? m_pTarget->GetCategory(n) : nullptr; }
ICategoryMgr* CKLineRequestLog::GetStockCategories(stockkey_t key)
{
    return m_pTarget ? m_pTarget->GetStockCategories(key) : nullptr;
}

void CKLineRequestLog::Subscribe(const stockkey_t* pKeys, int nCount, int nMode)
{
    std::string s = "Subscribe";
    for (int i = 0; i < nCount; ++i)
        s += " " + KeyText(pKeys[i]);
    Log(s + " " + Num(nMode));
    FORWARD(Subscribe(pKeys, nCount, nMode))
}
void CKLineRequestLog::SubscribeFields(const stockkey_t* a, int b, DWORD c) { FORWARD(SubscribeFields(a, b, c)) }
void CKLineRequestLog::RequestSort(int a, int b, int c, int d, int e) { FORWARD(RequestSort(a, b, c, d, e)) }
void CKLineRequestLog::RequestDeals(const stockkey_t* a, int b) { FORWARD(RequestDeals(a, b)) }
void CKLineRequestLog::RequestDealsBackward(const stockkey_t* a, int b, DWORD c, DWORD* d, int e)
{
    FORWARD(RequestDealsBackward(a, b, c, d, e))
}
void CKLineRequestLog::RequestDealsForward(const stockkey_t* a, int b, DWORD c, DWORD* d, int e)
{
    FORWARD(RequestDealsForward(a, b, c, d, e))
}
void CKLineRequestLog::RequestMinute(const stockkey_t* a, int b, int c) { FORWARD(RequestMinute(a, b, c)) }

#define LOGGED_BARS(Name)                                                                                              \
    void CKLineRequestLog::Name(const stockkey_t* a, int b, int c, int d)                                            \
    {                                                                                                                  \
        LogBars(#Name, a, b, c, d);                                                                                    \
        FORWARD(Name(a, b, c, d))                                                                                      \
    }
LOGGED_BARS(RequestKDataDay)
LOGGED_BARS(RequestKDataWeek)
LOGGED_BARS(RequestKDataMonth)
LOGGED_BARS(RequestKDataYear)
LOGGED_BARS(RequestKData1Min)
LOGGED_BARS(RequestKData5Min)
LOGGED_BARS(RequestKData15Min)
LOGGED_BARS(RequestKData30Min)
LOGGED_BARS(RequestKData60Min)
LOGGED_BARS(RequestFundFlowDay)
#undef LOGGED_BARS

void CKLineRequestLog::RequestRankings(int a) { FORWARD(RequestRankings(a)) }
void CKLineRequestLog::RequestNewsIndex(const stockkey_t* pKey, time_t tSince)
{
    Log("RequestNewsIndex " + (pKey ? KeyText(*pKey) : std::string("-")) + " " + Num((m_tNow - tSince) / 86400));
    FORWARD(RequestNewsIndex(pKey, tSince))
}
void CKLineRequestLog::RequestBlockStat(int a) { FORWARD(RequestBlockStat(a)) }
void CKLineRequestLog::SubscribeFundFlow(const stockkey_t* pKey, int nCount, int nMode)
{
    Log("SubscribeFundFlow " + KeyText(*pKey) + " " + Num(nMode));
    FORWARD(SubscribeFundFlow(pKey, nCount, nMode))
}
void CKLineRequestLog::SubscribeFundFlowList(const stockkey_t* a, int b, int c) { FORWARD(SubscribeFundFlowList(a, b, c)) }
void CKLineRequestLog::RequestSortEx(int a, int b, int c, int d, int e) { FORWARD(RequestSortEx(a, b, c, d, e)) }
void CKLineRequestLog::RequestPriceTable(const stockkey_t* a, int b) { FORWARD(RequestPriceTable(a, b)) }
void CKLineRequestLog::RequestHisMinute(const stockkey_t* a, int b, int c) { FORWARD(RequestHisMinute(a, b, c)) }
void CKLineRequestLog::RequestFundFlowMinute(const stockkey_t* a, int b, int c) { FORWARD(RequestFundFlowMinute(a, b, c)) }
void CKLineRequestLog::SubscribeAlerts(DWORD a) { FORWARD(SubscribeAlerts(a)) }

#undef FORWARD

} // namespace klinetest
