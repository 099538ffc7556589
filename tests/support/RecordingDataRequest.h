// The tests' data-request object: records every call the library makes, with its arguments, and
// hands it on to a target data-request object when one is given (the simulated market), so that
// answers arrive as in the host. The tables and category trees a test sets are answered instead of
// the target's. The areas' request logs are views of this record (texts of the calls their tests
// look at).
#pragma once

#include "core/DataRequest.h"

#include <cstddef>
#include <ctime>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// "SHSE600000": market and code, as the request logs write keys.
std::string KeyText(const stockkey_t& key);

// One call of the data-request object. Only the fields of the operation's arguments are set.
struct RequestCall {
    std::string strName{};          // the operation: "Subscribe", "RequestDeals", "GetCodeTable", ...
    stockkey_t key{};               // the (first) key, or market and code of the own-stock calls
    std::vector<stockkey_t> keys{}; // every key handed in; none for a NULL key
    std::string strCode{};          // AddSelfSelectStk, DelSelfSelectStk, CheckStock: the code as given
    IQuoteDataCallBack* pCallBack = nullptr; // AddCallBack, RemoveCallBack
    int nCount = 0;      // the calls of keys: key count; bars, fund-flow days, sorts: record count
    int nMode = 0;       // Subscribe, SubscribeFundFlow, SubscribeFundFlowList: mode
    int nDate = 0;       // bars, fund-flow days, RequestHisMinute
    int nPaging = 0;
    int nFromTime = 0;   // RequestMinute, RequestFundFlowMinute (hhmmss)
    int nDayOffset = 0;  // RequestHisMinute
    int nCategory = 0;   // sorts, RequestRankings, GetCategory; RequestBlockStat: the group
    int nReportItem = 0; // sorts
    int nOrder = 0;      // sorts
    int nStart = 0;      // sorts
    int nPageCount = 0;  // tick pages
    DWORD dwReceived = 0;
    DWORD dwRequestedIn = 0;  // the requested mask handed in
    DWORD dwRequestedOut = 0; // and what the call left in it
    DWORD dwMask = 0;         // SubscribeFields: fields; SubscribeAlerts: alert types
    time_t tSince = 0;        // RequestNewsIndex
};

class CRecordingDataRequest : public IDataRequest {
public:
    struct SubscribeCall {
        std::vector<stockkey_t> keys;
        int nMode = 0;
    };
    // A request of bars or daily fund flow back from a date: "kday", "kweek", "kmonth", "kyear"
    // or "ffday", with its arguments.
    struct HistoryCall {
        std::string strKind;
        stockkey_t key{};
        int nDate = 0;
        int nCount = 0;
        int nPaging = 0;
    };
    struct NewsCall {
        bool bHasKey = false;
        stockkey_t key{};
        time_t tSince = 0;
    };
    struct SelfSelectCall {
        std::string strCode;
        DWORD dwMarket = 0;
    };

    // pTarget: NULL answers nothing; not owned.
    explicit CRecordingDataRequest(IDataRequest* pTarget = nullptr) : m_pTarget(pTarget) {}
    virtual ~CRecordingDataRequest() = default;
    CRecordingDataRequest(const CRecordingDataRequest&) = delete;
    CRecordingDataRequest& operator=(const CRecordingDataRequest&) = delete;

    // Every call since the start or the last Clear, in order.
    std::vector<RequestCall> Requests() const;
    // The calls of one operation, in order.
    std::vector<RequestCall> RequestsOf(const std::string& strName) const;
    // Forgets the calls; the registered callbacks stay.
    void Clear();

    std::vector<IQuoteDataCallBack*> CallBacks() const;  // registered now, in order
    std::vector<IQuoteDataCallBack*> Added() const;      // every AddCallBack, in order
    std::vector<IQuoteDataCallBack*> Removed() const;    // every RemoveCallBack, in order
    std::vector<SubscribeCall> Subscriptions() const;
    std::vector<NewsCall> NewsRequests() const;
    std::vector<SelfSelectCall> SelfSelected() const; // every AddSelfSelectStk, in order
    std::vector<HistoryCall> HistoryRequests() const;

    // Hands a packet to every registered callback on the calling thread, as the data thread would.
    void Deliver(quote_packet_t* pPacket);
    void Deliver(quote_packet_t packet) { Deliver(&packet); }
    // Builds a packet over the bytes and delivers it.
    void Deliver(int nType, int nCount, const void* pData, std::size_t nBytes);

    // What the getters answer instead of the target's while set (not owned; NULL: the target's
    // again).
    void SetCodeTable(IStkCodeTable* pTable) { m_pCodeTable = pTable; }
    void SetFinanceTable(IFinanceTable* pTable) { m_pFinanceTable = pTable; }
    void SetRatingTable(IRatingTable* pTable) { m_pRatingTable = pTable; }
    void SetDRDataSource(IDRDataSource* pSource) { m_pDRSource = pSource; }
    void SetBlockRoot(ICategoryMgr* pTree) { m_pBlockRoot = pTree; }
    void SetCategory(int nCategory, ICategoryMgr* pTree);
    void SetStockCategories(ICategoryMgr* pTree) { m_pStockCategories = pTree; }

    // Without a target: what a tick-page request leaves in the requested mask (by default it is
    // left as handed in).
    std::function<void(int nPageCount, DWORD dwReceived, DWORD* pdwRequested)> m_onDealPages;

    // IDataRequest. Without a target CheckStock knows every stock.
    DECLARE_DATAREQUEST_OPERATIONS()

private:
    // Appends the call, with the keys handed in (none for a NULL pointer or a count below one).
    void Record(RequestCall call, const stockkey_t* pKeys = nullptr, int nKeys = 0);
    // A call of the own stocks or CheckStock: the code as given and its key.
    void RecordStock(const char* szName, const char* szCode, DWORD dwMarket);

    IDataRequest* m_pTarget;
    mutable std::mutex m_mutex;
    std::vector<RequestCall> m_calls;
    std::vector<IQuoteDataCallBack*> m_callBacks;

    IStkCodeTable* m_pCodeTable = nullptr;       // not owned
    IFinanceTable* m_pFinanceTable = nullptr;    // not owned
    IRatingTable* m_pRatingTable = nullptr;      // not owned
    IDRDataSource* m_pDRSource = nullptr;        // not owned
    ICategoryMgr* m_pBlockRoot = nullptr;        // not owned
    ICategoryMgr* m_pStockCategories = nullptr;  // not owned
    std::map<int, ICategoryMgr*> m_categories;   // not owned
};

// A recording data-request object whose calls a test reads as short texts
// ("Subscribe SHSE600000 4"), in the form of its area; calls without a text are left out.
class CTextRequestLog : public CRecordingDataRequest {
public:
    using CRecordingDataRequest::CRecordingDataRequest;

    // The texts of the calls, in order.
    std::vector<std::string> Calls() const;
    // The texts that start with the prefix ("Subscribe", "RequestHisMinute SHSE600000").
    std::vector<std::string> CallsOf(const std::string& strPrefix) const;

protected:
    // The text of a call, or nothing for a call the log leaves out.
    virtual std::optional<std::string> Text(const RequestCall& call) const = 0;
};

} // namespace testsupport
