// A data-request object for the quote-detail and fund-flow chart tests: logs every call the views
// make with its arguments, hands it on to a target (the simulated market) when one is given, and
// otherwise answers the tables from records the test sets.
#pragma once

#include "core/DataRequest.h"
#include "core/HostInterfaces.h"
#include "core/StockCode.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace detailtest {

struct RequestCall {
    std::string strName; // the operation: "Subscribe", "RequestDeals", "RequestDealsBackward", ...
    stockkey_t key{};    // the (first) key
    int nCount = 0;      // Subscribe: key count; RequestKDataDay: bar count
    int nMode = 0;       // Subscribe, SubscribeFundFlow: mode
    int nDate = 0;       // RequestKDataDay
    int nPageCount = 0;  // tick pages
    DWORD dwReceived = 0;
    DWORD dwRequestedIn = 0;  // the requested mask handed in
    DWORD dwRequestedOut = 0; // and what the call left in it
    DWORD dwMask = 0;         // SubscribeAlerts
};

class CDetailRequestLog final : public IDataRequest {
public:
    explicit CDetailRequestLog(IDataRequest* pTarget = nullptr);
    ~CDetailRequestLog();

    std::vector<RequestCall> Calls() const;
    // The calls of one operation, in order.
    std::vector<RequestCall> CallsOf(const std::string& strName) const;
    std::vector<std::string> Names() const;
    void Clear();
    std::vector<IQuoteDataCallBack*> CallBacks() const;
    // Hands a packet to every registered callback on the calling thread.
    void Deliver(quote_packet_t* pPacket);
    // Builds a packet of the bytes and delivers it.
    void Deliver(int nType, int nCount, const void* pData, std::size_t nBytes);

    // Without a target: what a tick-page request leaves in the requested mask (by default the
    // pages not received of the page count are added).
    std::function<void(int nPageCount, DWORD dwReceived, DWORD* pdwRequested)> m_onDealPages;
    // Without a target: the records the tables answer.
    std::map<std::string, stockfinance_t> m_finance; // by code
    std::map<std::string, stockrating_t> m_ratings;
    std::map<std::string, stkcode_t> m_codes;

    void AddCallBack(IQuoteDataCallBack* pCallBack) override;
    void RemoveCallBack(IQuoteDataCallBack* pCallBack) override;
    void AddSelfSelectStk(const char* szCode, DWORD dwMarket) override;
    void DelSelfSelectStk(const char* szCode, DWORD dwMarket) override;
    bool CheckStock(const char* szCode, DWORD dwMarket) override;
    ICategoryMgr* GetBlockRoot() override;
    IStkCodeTable* GetCodeTable() override;
    IFinanceTable* GetFinanceTable() override;
    IRatingTable* GetRatingTable() override;
    IDRDataSource* GetDRDataSource() override;
    ICategoryMgr* GetCategory(int nCategory) override;
    ICategoryMgr* GetStockCategories(stockkey_t key) override;
    void Subscribe(const stockkey_t* pKeys, int nCount, int nMode) override;
    void SubscribeFields(const stockkey_t* pKeys, int nCount, DWORD dwFieldMask) override;
    void RequestSort(int nCategory, int nReportItem, int nOrder, int nStart, int nCount) override;
    void RequestDeals(const stockkey_t* pKey, int nPaging) override;
    void RequestDealsBackward(const stockkey_t* pKey, int nPageCount, DWORD dwReceived, DWORD* pdwRequested,
                              int nPaging) override;
    void RequestDealsForward(const stockkey_t* pKey, int nPageCount, DWORD dwReceived, DWORD* pdwRequested,
                             int nPaging) override;
    void RequestMinute(const stockkey_t* pKey, int nFromTime, int nPaging) override;
    void RequestKDataDay(const stockkey_t* pKey, int nDate, int nCount, int nPaging) override;
    void RequestKDataWeek(const stockkey_t* pKey, int nDate, int nCount, int nPaging) override;
    void RequestKDataMonth(const stockkey_t* pKey, int nDate, int nCount, int nPaging) override;
    void RequestKDataYear(const stockkey_t* pKey, int nDate, int nCount, int nPaging) override;
    void RequestRankings(int nCategory) override;
    void RequestNewsIndex(const stockkey_t* pKey, time_t tSince) override;
    void RequestBlockStat(int nGroup) override;
    void SubscribeFundFlow(const stockkey_t* pKey, int nCount, int nMode) override;
    void SubscribeFundFlowList(const stockkey_t* pKeys, int nCount, int nMode) override;
    void RequestSortEx(int nCategory, int nReportItem, int nOrder, int nStart, int nCount) override;
    void RequestPriceTable(const stockkey_t* pKey, int nPaging) override;
    void RequestKData1Min(const stockkey_t* pKey, int nDate, int nCount, int nPaging) override;
    void RequestKData5Min(const stockkey_t* pKey, int nDate, int nCount, int nPaging) override;
    void RequestKData15Min(const stockkey_t* pKey, int nDate, int nCount, int nPaging) override;
    void RequestKData30Min(const stockkey_t* pKey, int nDate, int nCount, int nPaging) override;
    void RequestKData60Min(const stockkey_t* pKey, int nDate, int nCount, int nPaging) override;
    void RequestHisMinute(const stockkey_t* pKey, int nDate, int nDayOffset) override;
    void RequestFundFlowDay(const stockkey_t* pKey, int nDate, int nCount, int nPaging) override;
    void RequestFundFlowMinute(const stockkey_t* pKey, int nFromTime, int nPaging) override;
    void SubscribeAlerts(DWORD dwTypeMask) override;

private:
    class CTables;
    class CRatings;
    void Log(RequestCall call);

    IDataRequest* m_pTarget;
    mutable std::mutex m_mutex;
    std::vector<RequestCall> m_calls;
    std::vector<IQuoteDataCallBack*> m_callBacks;
    std::unique_ptr<CTables> m_pTables;
    std::unique_ptr<CRatings> m_pRatings;
};

// A key of market and code.
stockkey_t Key(DWORD dwMarket, const char* szCode);

} // namespace detailtest
