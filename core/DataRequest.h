// The host's data-request object as the library calls it, and the callback that receives its
// packets.
//
// IDataRequest is a plain abstract class called by virtual-table slot (no IUnknown base, no
// reference counting). The library calls it on the user-interface thread only; answers and
// pushes come back through IQuoteDataCallBack::OnQuoteData, possibly on the host's data thread.
// Slots the library never calls are placeholders with empty bodies, so that every operation sits
// at its slot. "paging" arguments are 1 while a panel steps through stocks with Page Up and Page
// Down, else 0; a negative count asks for that many records back from the given date.
#pragma once

#include "core/StockKey.h"
#include "core/QuoteRecords.h"

#include <ctime>
#include <vector>

class ICategoryMgr;
class IStkCodeTable;

// Receives every packet of the data-request object it is registered with. The packet belongs to
// the sender and is valid only during the call.
class IQuoteDataCallBack {
public:
    virtual void OnQuoteData(void* pPacket) = 0;

protected:
    ~IQuoteDataCallBack() = default;
};

// Finance records by stock (IDataRequest slot 13).
class IFinanceTable {
public:
    virtual void Reserved0() {}
    virtual void Reserved1() {}
    // The record of the stock, or NULL; valid while the table lives.
    virtual const stockfinance_t* FindByCode(const char* szCode, DWORD dwMarket) = 0;
    virtual const stockfinance_t* Find(stockkey_t key) = 0;

protected:
    ~IFinanceTable() = default;
};

// Rating records by stock (IDataRequest slot 14).
class IRatingTable {
public:
    virtual void Reserved0() {}
    virtual void Reserved1() {}
    virtual void Reserved2() {}
    virtual const stockrating_t* Find(stockkey_t key) = 0;

protected:
    ~IRatingTable() = default;
};

// Rights and dividend records by stock (IDataRequest slot 15).
class IDRDataSource {
public:
    virtual void Reserved0() {}
    virtual void Reserved1() {}
    virtual void Reserved2() {}
    // Appends the stock's records in date order to *pRecords; nothing for an unknown stock.
    virtual void GetDRData(std::vector<drdata_t>* pRecords, stockkey_t key) = 0;

protected:
    ~IDRDataSource() = default;
};

class IDataRequest {
public:
    virtual void AddCallBack(IQuoteDataCallBack* pCallBack) = 0; // 0
    // After it returns, no packet reaches the callback.
    virtual void RemoveCallBack(IQuoteDataCallBack* pCallBack) = 0; // 1
    virtual void Reserved2() {}
    virtual void Reserved3() {}
    virtual void Reserved4() {}
    virtual void Reserved5() {}
    // The user's own stocks (category 999999).
    virtual void AddSelfSelectStk(const char* szCode, DWORD dwMarket) = 0; // 6
    virtual void DelSelfSelectStk(const char* szCode, DWORD dwMarket) = 0; // 7
    // Whether the code table knows the stock.
    virtual bool CheckStock(const char* szCode, DWORD dwMarket) = 0; // 8
    virtual void Reserved9() {}
    // The sector tree, in which a sector is found by the number in its code.
    virtual ICategoryMgr* GetBlockRoot() = 0; // 10
    virtual void Reserved11() {}
    virtual IStkCodeTable* GetCodeTable() = 0;     // 12
    virtual IFinanceTable* GetFinanceTable() = 0;  // 13
    virtual IRatingTable* GetRatingTable() = 0;    // 14
    virtual IDRDataSource* GetDRDataSource() = 0;  // 15
    // A category source 1..7 gives the tree of a list's category tabs; another id a tree whose
    // root holds that category.
    virtual ICategoryMgr* GetCategory(int nCategory) = 0; // 16
    virtual void Reserved17() {}
    // The categories the stock belongs to.
    virtual ICategoryMgr* GetStockCategories(stockkey_t key) = 0; // 18
    virtual void Reserved19() {}
    // PK_REPORT pushes of the keys; nMode SUBSCRIBE_*.
    virtual void Subscribe(const stockkey_t* pKeys, int nCount, int nMode) = 0; // 20
    // PK_REPORT_FIELDS pushes carrying only the fields of the mask.
    virtual void SubscribeFields(const stockkey_t* pKeys, int nCount, DWORD dwFieldMask) = 0; // 21
    // PK_SORT_RESULT: the category ranked by report item 0..25; nOrder 1 descending, 0 ascending.
    virtual void RequestSort(int nCategory, int nReportItem, int nOrder, int nStart, int nCount) = 0; // 22
    virtual void Reserved23() {}
    virtual void Reserved24() {}
    virtual void Reserved25() {}
    virtual void Reserved26() {}
    // PK_DEALS of today's newest page.
    virtual void RequestDeals(const stockkey_t* pKey, int nPaging) = 0; // 27
    // PK_DEALS of the pages set in *pdwRequested (in) and not yet in dwReceived; *pdwRequested
    // becomes the pages asked for (out).
    virtual void RequestDealsBackward(const stockkey_t* pKey, int nPageCount, DWORD dwReceived, DWORD* pdwRequested,
                                      int nPaging) = 0; // 28
    virtual void RequestDealsForward(const stockkey_t* pKey, int nPageCount, DWORD dwReceived, DWORD* pdwRequested,
                                     int nPaging) = 0; // 29
    virtual void Reserved30() {}
    // PK_MINUTE and PK_MINUTE_OWN of today from nFromTime (hhmmss).
    virtual void RequestMinute(const stockkey_t* pKey, int nFromTime, int nPaging) = 0; // 31
    // Bars back from nDate (YYYYMMDD; 0 = today); nCount < 0 that many, 0 the default amount.
    virtual void RequestKDataDay(const stockkey_t* pKey, int nDate, int nCount, int nPaging) = 0;   // 32
    virtual void RequestKDataWeek(const stockkey_t* pKey, int nDate, int nCount, int nPaging) = 0;  // 33
    virtual void RequestKDataMonth(const stockkey_t* pKey, int nDate, int nCount, int nPaging) = 0; // 34
    virtual void RequestKDataYear(const stockkey_t* pKey, int nDate, int nCount, int nPaging) = 0;  // 35
    // PK_RANKINGS, then PK_RANKINGS_PUSH while trading.
    virtual void RequestRankings(int nCategory) = 0; // 36
    // PK_NEWS_INDEX of the stock, or market-wide with a NULL key, since tSince.
    virtual void RequestNewsIndex(const stockkey_t* pKey, time_t tSince) = 0; // 37
    virtual void Reserved38() {}
    virtual void Reserved39() {}
    virtual void Reserved40() {}
    // PK_BLOCK_STAT of a sector group (0 = every sector).
    virtual void RequestBlockStat(int nGroup) = 0; // 41
    virtual void Reserved42() {}
    virtual void Reserved43() {}
    // PK_FF_MINUTE pushes; nMode SUBSCRIBE_*.
    virtual void SubscribeFundFlow(const stockkey_t* pKey, int nCount, int nMode) = 0; // 44
    // PK_FF_LIST rows of the keys.
    virtual void SubscribeFundFlowList(const stockkey_t* pKeys, int nCount, int nMode) = 0; // 45
    virtual void Reserved46() {}
    // As RequestSort, for report items 27..50 (fund flow).
    virtual void RequestSortEx(int nCategory, int nReportItem, int nOrder, int nStart, int nCount) = 0; // 47
    // PK_PRICE_TABLE of today.
    virtual void RequestPriceTable(const stockkey_t* pKey, int nPaging) = 0; // 48
    virtual void Reserved49() {}
    virtual void Reserved50() {}
    // Minute-period bars of nCount (< 0) trading days back from nDate.
    virtual void RequestKData1Min(const stockkey_t* pKey, int nDate, int nCount, int nPaging) = 0;  // 51
    virtual void RequestKData5Min(const stockkey_t* pKey, int nDate, int nCount, int nPaging) = 0;  // 52
    virtual void RequestKData15Min(const stockkey_t* pKey, int nDate, int nCount, int nPaging) = 0; // 53
    virtual void RequestKData30Min(const stockkey_t* pKey, int nDate, int nCount, int nPaging) = 0; // 54
    virtual void RequestKData60Min(const stockkey_t* pKey, int nDate, int nCount, int nPaging) = 0; // 55
    // PK_HIS_MINUTE of a date, or with nDate 0 of the trading day nDayOffset (-k) before today.
    virtual void RequestHisMinute(const stockkey_t* pKey, int nDate, int nDayOffset) = 0; // 56
    // PK_FF_DAY records back from nDate.
    virtual void RequestFundFlowDay(const stockkey_t* pKey, int nDate, int nCount, int nPaging) = 0; // 57
    virtual void Reserved58() {}
    virtual void Reserved59() {}
    virtual void Reserved60() {}
    virtual void Reserved61() {}
    // PK_FF_MINUTE and PK_FF_MINUTE_RAW of today from nFromTime (hhmmss).
    virtual void RequestFundFlowMinute(const stockkey_t* pKey, int nFromTime, int nPaging) = 0; // 62
    // PK_ALERT pushes of the market-wide short-term alerts whose types are set (bit t - 1 for
    // type t, 1..24). Never cancelled.
    virtual void SubscribeAlerts(DWORD dwTypeMask) = 0; // 63

protected:
    ~IDataRequest() = default;
};

// Declares every operation of IDataRequest as an override, in a class that implements them all
// (the host's data-request object, the tests' recording one): one list beside the interface, which
// the compiler holds to it (each line must override a slot, and a class that leaves one out cannot
// be made).
#define DECLARE_DATAREQUEST_OPERATIONS() \
    void AddCallBack(IQuoteDataCallBack* pCallBack) override; \
    void RemoveCallBack(IQuoteDataCallBack* pCallBack) override; \
    void AddSelfSelectStk(const char* szCode, DWORD dwMarket) override; \
    void DelSelfSelectStk(const char* szCode, DWORD dwMarket) override; \
    bool CheckStock(const char* szCode, DWORD dwMarket) override; \
    ICategoryMgr* GetBlockRoot() override; \
    IStkCodeTable* GetCodeTable() override; \
    IFinanceTable* GetFinanceTable() override; \
    IRatingTable* GetRatingTable() override; \
    IDRDataSource* GetDRDataSource() override; \
    ICategoryMgr* GetCategory(int nCategory) override; \
    ICategoryMgr* GetStockCategories(stockkey_t key) override; \
    void Subscribe(const stockkey_t* pKeys, int nCount, int nMode) override; \
    void SubscribeFields(const stockkey_t* pKeys, int nCount, DWORD dwFieldMask) override; \
    void RequestSort(int nCategory, int nReportItem, int nOrder, int nStart, int nCount) override; \
    void RequestDeals(const stockkey_t* pKey, int nPaging) override; \
    void RequestDealsBackward(const stockkey_t* pKey, int nPageCount, DWORD dwReceived, DWORD* pdwRequested, \
                              int nPaging) override; \
    void RequestDealsForward(const stockkey_t* pKey, int nPageCount, DWORD dwReceived, DWORD* pdwRequested, \
                             int nPaging) override; \
    void RequestMinute(const stockkey_t* pKey, int nFromTime, int nPaging) override; \
    void RequestKDataDay(const stockkey_t* pKey, int nDate, int nCount, int nPaging) override; \
    void RequestKDataWeek(const stockkey_t* pKey, int nDate, int nCount, int nPaging) override; \
    void RequestKDataMonth(const stockkey_t* pKey, int nDate, int nCount, int nPaging) override; \
    void RequestKDataYear(const stockkey_t* pKey, int nDate, int nCount, int nPaging) override; \
    void RequestRankings(int nCategory) override; \
    void RequestNewsIndex(const stockkey_t* pKey, time_t tSince) override; \
    void RequestBlockStat(int nGroup) override; \
    void SubscribeFundFlow(const stockkey_t* pKey, int nCount, int nMode) override; \
    void SubscribeFundFlowList(const stockkey_t* pKeys, int nCount, int nMode) override; \
    void RequestSortEx(int nCategory, int nReportItem, int nOrder, int nStart, int nCount) override; \
    void RequestPriceTable(const stockkey_t* pKey, int nPaging) override; \
    void RequestKData1Min(const stockkey_t* pKey, int nDate, int nCount, int nPaging) override; \
    void RequestKData5Min(const stockkey_t* pKey, int nDate, int nCount, int nPaging) override; \
    void RequestKData15Min(const stockkey_t* pKey, int nDate, int nCount, int nPaging) override; \
    void RequestKData30Min(const stockkey_t* pKey, int nDate, int nCount, int nPaging) override; \
    void RequestKData60Min(const stockkey_t* pKey, int nDate, int nCount, int nPaging) override; \
    void RequestHisMinute(const stockkey_t* pKey, int nDate, int nDayOffset) override; \
    void RequestFundFlowDay(const stockkey_t* pKey, int nDate, int nCount, int nPaging) override; \
    void RequestFundFlowMinute(const stockkey_t* pKey, int nFromTime, int nPaging) override; \
    void SubscribeAlerts(DWORD dwTypeMask) override;
