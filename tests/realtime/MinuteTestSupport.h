// Fixtures of the minute-chart tests: records and packets of a known day, a data-request object
// that logs every request as a line of text (and hands it on to the simulated market when one is
// given), a code table and category tree of a few stocks, and a window to put a view in.
#pragma once

#include "core/DataRequest.h"
#include "core/HostInterfaces.h"
#include "core/QuoteRecords.h"
#include "core/StockCode.h"
#include "core/StockKey.h"
#include "platform/mfc.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace minutetest {

// "SH600000", "SZ399001", "BI500475".
stockkey_t Key(const char* szPrefixed);
// "SHSE600000": market and code, as the request log writes keys.
std::string KeyText(const stockkey_t& key);

// A record time: China time of that day and minute; fields beyond their ranges carry over.
std::int32_t At(int y, int mo, int d, int h, int mi, int s = 0);
minute_t Minute(const stockkey_t& key, std::int32_t t, float fPrice, float fVolume);
report_t Report(const stockkey_t& key, std::int32_t t, float fPrevClose, float fPrice, float fVolume);

// A packet over records that the caller keeps alive during the delivery.
template <class T>
quote_packet_t Packet(int nKind, std::vector<T>& records)
{
    quote_packet_t p{};
    p.m_nType = nKind;
    p.m_nCount = static_cast<int>(records.size());
    p.m_pData = records.data();
    p.m_nDataLen = records.size() * sizeof(T);
    return p;
}

// Names by key.
class CFakeCodeTable final : public IStkCodeTable {
public:
    void Add(const stockkey_t& key, const std::string& strUtf8Name);
    const stkcode_t* Find(const char* szCode, DWORD dwMarket) override;
    const stkcode_t* FindByKey(stockkey_t key) override;

private:
    std::map<std::string, stkcode_t> m_entries;
};

// Categories with member stocks, found by id.
class CFakeCategories final : public ICategoryMgr {
public:
    CFakeCategories();
    ~CFakeCategories();
    void SetStocks(int nId, const std::vector<stockkey_t>& keys);
    ICategoryNode* GetRoot() override;
    ICategoryNode* GetCategory(int nId) override;

private:
    class CNode;
    std::map<int, std::unique_ptr<CNode>> m_nodes;
    std::unique_ptr<CNode> m_pRoot;
};

// Logs requests as "Subscribe SHSE600000 1", "RequestMinute SHSE600000 92500 0",
// "RequestHisMinute SHSE600000 0 -1", ... and hands every call on to the target when one is
// given. Without a target the code table is the fake one.
class CCallLogDataRequest final : public IDataRequest {
public:
    explicit CCallLogDataRequest(IDataRequest* pTarget = nullptr) : m_pTarget(pTarget) {}

    std::vector<std::string> Calls() const;
    // The calls that start with the prefix ("Subscribe", "RequestHisMinute SHSE600000").
    std::vector<std::string> CallsOf(const std::string& strPrefix) const;
    void Clear();
    std::vector<IQuoteDataCallBack*> CallBacks() const;
    // Hands a packet to every registered callback on the calling thread.
    void Deliver(quote_packet_t packet);

    CFakeCodeTable m_codeTable;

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

    IDataRequest* m_pTarget;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_calls;
    std::vector<IQuoteDataCallBack*> m_callBacks;
};

// A visible top-level window of the given client size that views are put into, and that logs
// the notifications its children send it (message, wParam, the key of a stockkey_t lParam).
class CHostWnd : public CWnd {
public:
    struct notice_t {
        UINT nMsg;
        WPARAM wParam;
        std::string strKey; // KeyText of the lParam key for the stock notifications, else empty
    };
    BOOL CreateTop(int cx, int cy);
    std::vector<notice_t> m_notices;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

} // namespace minutetest
