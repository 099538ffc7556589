/*
 * Narrows the recorded data requests to the operations the detail tests check, and answers table
 * lookups from maps the tests fill. The constructor installs the tables and the tick-page rule
 * only when there is no target. The tables hold a reference to the log and look into its maps at
 * each call, so records added later are found too. Calls and Names filter the whole recording,
 * while CallsOf picks one operation, all through the same list of names.
 */
#include "tests/realtime/DetailRequestLog.h"

#include <set>

namespace detailtest {

stockkey_t Key(DWORD dwMarket, const char* szCode) { return MakeStockKey(dwMarket, szCode); }

// The finance, rating and code tables over the log's records.
class CDetailRequestLog::CTables final : public IFinanceTable, public IStkCodeTable {
public:
    explicit CTables(CDetailRequestLog& log) : m_log(log) {}
    const stockfinance_t* FindByCode(const char* szCode, DWORD) override
    {
        // A null code is looked up as an empty one. The market plays no part, so equal codes of
        // two markets share a record.
        auto it = m_log.m_finance.find(szCode ? szCode : "");
        // The pointer leads into the log's map and holds until that entry is erased.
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

CDetailRequestLog::CDetailRequestLog(IDataRequest* pTarget)
    : CRecordingDataRequest(pTarget), m_pTables(std::make_unique<CTables>(*this)),
      m_pRatings(std::make_unique<CRatings>(*this))
{
    if (pTarget)
        return;
    SetCodeTable(m_pTables.get());
    SetFinanceTable(m_pTables.get());
    SetRatingTable(m_pRatings.get());
    m_onDealPages = [](int nPageCount, DWORD dwReceived, DWORD* pdwRequested) {
        // Three pages give the mask 111 in binary; with 001 received, 110 is requested. A count of
        // 32 or more is handled apart because shifting a 32-bit value by 32 is undefined.
        const DWORD dwAll = nPageCount >= 32 ? 0xFFFFFFFFu : nPageCount <= 0 ? 0u : (1u << nPageCount) - 1;
        *pdwRequested |= dwAll & ~dwReceived;
    };
}

// Defaulted here because the unique_ptr members need the complete CTables and CRatings to delete
// them.
CDetailRequestLog::~CDetailRequestLog() = default;

namespace {

// The operations the detail tests look at.
bool IsLogged(const std::string& strName)
{
    static const std::set<std::string> logged = {
        "AddCallBack",       "RemoveCallBack",  "Subscribe",         "RequestDeals",
        "RequestDealsBackward", "RequestDealsForward", "RequestMinute", "RequestKDataDay",
        "SubscribeFundFlow", "RequestPriceTable", "SubscribeAlerts"};
    return logged.count(strName) != 0;
}

} // namespace

std::vector<RequestCall> CDetailRequestLog::Calls() const
{
    std::vector<RequestCall> out = Requests();
    std::erase_if(out, [](const RequestCall& call) { return !IsLogged(call.strName); });
    return out;
}

std::vector<RequestCall> CDetailRequestLog::CallsOf(const std::string& strName) const
{
    // A name outside the list gives nothing even if it was recorded, which keeps this in step with
    // Calls.
    return IsLogged(strName) ? RequestsOf(strName) : std::vector<RequestCall>{};
}

std::vector<std::string> CDetailRequestLog::Names() const
{
    std::vector<std::string> out;
    for (const RequestCall& call : Calls())
        out.push_back(call.strName);
    return out;
}

} // namespace detailtest
