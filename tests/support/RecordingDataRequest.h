// A data-request object for tests: records the calls the library makes that tests look at
// (callbacks, subscriptions, news requests) and hands every call on to a target data-request
// object when one is given (the simulated market), so that answers arrive as in the host.
#pragma once

#include "core/DataRequest.h"

#include <ctime>
#include <mutex>
#include <string>
#include <vector>

namespace testsupport {

class CRecordingDataRequest final : public IDataRequest {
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

    std::vector<IQuoteDataCallBack*> CallBacks() const;  // registered now, in order
    std::vector<IQuoteDataCallBack*> Added() const;      // every AddCallBack, in order
    std::vector<IQuoteDataCallBack*> Removed() const;    // every RemoveCallBack, in order
    std::vector<SubscribeCall> Subscriptions() const;
    std::vector<NewsCall> NewsRequests() const;
    std::vector<SelfSelectCall> SelfSelected() const; // every AddSelfSelectStk, in order
    // The code table GetCodeTable answers instead of the target's (NULL: the target's again).
    void SetCodeTable(IStkCodeTable* pTable) { m_pCodeTable = pTable; }
    std::vector<HistoryCall> HistoryRequests() const;
    void Clear();
    // Answers of GetFinanceTable while set (not owned); else the target's.
    void SetFinanceTable(IFinanceTable* pTable) { m_pFinanceTable = pTable; }
    // Hands a packet to every registered callback on the calling thread, as the data thread would.
    void Deliver(quote_packet_t* pPacket);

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
    void RecordHistory(const char* szKind, const stockkey_t* pKey, int nDate, int nCount, int nPaging);

    IDataRequest* m_pTarget;
    IFinanceTable* m_pFinanceTable = nullptr;
    mutable std::mutex m_mutex;
    std::vector<IQuoteDataCallBack*> m_callBacks;
    std::vector<IQuoteDataCallBack*> m_added;
    std::vector<IQuoteDataCallBack*> m_removed;
    std::vector<SubscribeCall> m_subscriptions;
    std::vector<NewsCall> m_news;
    std::vector<SelfSelectCall> m_selfSelected;
    IStkCodeTable* m_pCodeTable = nullptr; // not owned
    std::vector<HistoryCall> m_history;
};

} // namespace testsupport
