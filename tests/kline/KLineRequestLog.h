// A data-request object for the K-line view tests: logs the calls the views make as short texts
// ("Subscribe SHSE600000 4", "RequestKDataDay SHSE600000 20240315 -100 0", "RequestNewsIndex - 100",
// "SubscribeFundFlow SHSE600000 1", ...) and hands every call on to a target (the simulated
// market) when one is given.
#pragma once

#include "core/DataRequest.h"

#include <ctime>
#include <mutex>
#include <string>
#include <vector>

namespace klinetest {

std::string KeyText(const stockkey_t& key);

class CKLineRequestLog final : public IDataRequest {
public:
    explicit CKLineRequestLog(IDataRequest* pTarget = nullptr) : m_pTarget(pTarget) {}

    std::vector<std::string> Calls() const;
    // The calls whose text starts with the prefix.
    std::vector<std::string> CallsOf(const std::string& strPrefix) const;
    void Clear();
    std::vector<IQuoteDataCallBack*> CallBacks() const;
    // Hands a packet to every registered callback on the calling thread.
    void Deliver(quote_packet_t* pPacket);
    // The clock the news spans are read against (days back from it).
    time_t m_tNow = 0;
    // Answers of the tables while set (not owned); else the target's.
    IFinanceTable* m_pFinance = nullptr;
    IDRDataSource* m_pRights = nullptr;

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
    void Log(std::string strCall);
    void LogBars(const char* szName, const stockkey_t* pKey, int nDate, int nCount, int nPaging);

    IDataRequest* m_pTarget;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_calls;
    std::vector<IQuoteDataCallBack*> m_callBacks;
};

} // namespace klinetest
