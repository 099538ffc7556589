/*
 * Stands between the library and an optional target: operations are written to one list of
 * RequestCall entries and then passed on, and getters prefer the objects a test has set. The typed
 * views and the text log are worked out from copies of that list whenever they are asked for, so
 * Clear empties them too. Callbacks are kept in a second list, which Deliver uses. One mutex
 * guards these two lists; it is not recursive, so it is held only for the list access itself and
 * never while a callback, the target or Record is called.
 */
#include "tests/support/RecordingDataRequest.h"

#include <algorithm>
#include <cstring>

namespace testsupport {

std::string KeyText(const stockkey_t& key)
{
    // The fifth byte stays zero and ends the text. The market's four bytes are taken in memory
    // order, so "SHSE" followed by code "600000" gives "SHSE600000".
    char market[5] = {};
    std::memcpy(market, &key.m_dwMarket, 4);
    // A code that fills the whole array has no terminating zero, so the length is bounded by the
    // array size.
    return std::string(market) + std::string(key.m_szCode, strnlen(key.m_szCode, sizeof key.m_szCode));
}

// --- The record ----------------------------------------------------------------------------------

std::vector<RequestCall> CRecordingDataRequest::Requests() const
{
    // The copy is made under the lock, so callers can walk through the result while other threads
    // go on recording.
    std::lock_guard lock(m_mutex);
    return m_calls;
}

std::vector<RequestCall> CRecordingDataRequest::RequestsOf(const std::string& strName) const
{
    std::vector<RequestCall> out;
    // Requests returns a copy, so moving entries out of it leaves the record itself untouched.
    for (RequestCall& call : Requests())
        if (call.strName == strName)
            out.push_back(std::move(call));
    return out;
}

void CRecordingDataRequest::Clear()
{
    // Added and Removed read the record and so become empty here, while CallBacks keeps its own
    // list.
    std::lock_guard lock(m_mutex);
    m_calls.clear();
}

std::vector<IQuoteDataCallBack*> CRecordingDataRequest::CallBacks() const
{
    std::lock_guard lock(m_mutex);
    return m_callBacks;
}

std::vector<IQuoteDataCallBack*> CRecordingDataRequest::Added() const
{
    std::vector<IQuoteDataCallBack*> out;
    // Callbacks that have been removed since are still listed; CallBacks gives those registered
    // now.
    for (const RequestCall& call : RequestsOf("AddCallBack"))
        out.push_back(call.pCallBack);
    return out;
}

std::vector<IQuoteDataCallBack*> CRecordingDataRequest::Removed() const
{
    std::vector<IQuoteDataCallBack*> out;
    for (const RequestCall& call : RequestsOf("RemoveCallBack"))
        out.push_back(call.pCallBack);
    return out;
}

std::vector<CRecordingDataRequest::SubscribeCall> CRecordingDataRequest::Subscriptions() const
{
    std::vector<SubscribeCall> out;
    // The key list is empty for a call made with a null pointer or a count below one, so such a
    // call still shows up as an entry with its mode.
    for (const RequestCall& call : RequestsOf("Subscribe"))
        out.push_back({call.keys, call.nMode});
    return out;
}

std::vector<CRecordingDataRequest::NewsCall> CRecordingDataRequest::NewsRequests() const
{
    std::vector<NewsCall> out;
    // Record fills keys only for a non-null pointer, so bHasKey tells a request without a key from
    // one whose key is all zero.
    for (const RequestCall& call : RequestsOf("RequestNewsIndex"))
        out.push_back({!call.keys.empty(), call.key, call.tSince});
    return out;
}

std::vector<CRecordingDataRequest::SelfSelectCall> CRecordingDataRequest::SelfSelected() const
{
    std::vector<SelfSelectCall> out;
    for (const RequestCall& call : RequestsOf("AddSelfSelectStk"))
        out.push_back({call.strCode, call.key.m_dwMarket});
    return out;
}

std::vector<CRecordingDataRequest::HistoryCall> CRecordingDataRequest::HistoryRequests() const
{
    // Maps operation names to the short kinds. Bars of minutes are recorded too but have no entry
    // here, so this view leaves them out; RequestsOf finds them.
    static const std::map<std::string, std::string> kinds = {
        {"RequestKDataDay", "kday"},     {"RequestKDataWeek", "kweek"}, {"RequestKDataMonth", "kmonth"},
        {"RequestKDataYear", "kyear"},   {"RequestFundFlowDay", "ffday"}};
    std::vector<HistoryCall> out;
    for (const RequestCall& call : Requests())
        if (const auto it = kinds.find(call.strName); it != kinds.end())
            out.push_back({it->second, call.key, call.nDate, call.nCount, call.nPaging});
    return out;
}

void CRecordingDataRequest::Deliver(quote_packet_t* pPacket)
{
    // Goes through a copy with the mutex free, so a callback may register, unregister or send
    // requests from inside OnQuoteData without a deadlock. The copy also means that a callback
    // removed during the delivery still gets this packet and one added during it does not.
    for (IQuoteDataCallBack* pCallBack : CallBacks())
        pCallBack->OnQuoteData(pPacket);
}

void CRecordingDataRequest::Deliver(int nType, int nCount, const void* pData, std::size_t nBytes)
{
    // The packet lives on the stack and points at the caller's bytes without copying them, so both
    // are good only until the call returns. Fields not set here stay zero.
    quote_packet_t packet{};
    packet.m_nType = nType;
    packet.m_nCount = nCount;
    // The packet's pointer is not const, so the cast is needed to take read-only test data; a
    // receiver must not write through it.
    packet.m_pData = const_cast<void*>(pData);
    packet.m_nDataLen = nBytes;
    Deliver(&packet);
}

void CRecordingDataRequest::SetCategory(int nCategory, ICategoryMgr* pTree)
{
    // Erasing, rather than storing a null, lets GetCategory treat a found entry as an answer and
    // otherwise ask the target. The map is not under the mutex, so set the trees before other
    // threads make calls.
    if (pTree)
        m_categories[nCategory] = pTree;
    else
        m_categories.erase(nCategory);
}

void CRecordingDataRequest::Record(RequestCall call, const stockkey_t* pKeys, int nKeys)
{
    // The keys are copied because the caller's array may be gone when a test reads the record.
    // With no keys, call.key stays as the caller of Record set it, which RecordStock relies on.
    if (pKeys && nKeys > 0) {
        call.keys.assign(pKeys, pKeys + nKeys);
        call.key = pKeys[0];
    }
    std::lock_guard lock(m_mutex);
    m_calls.push_back(std::move(call));
}

void CRecordingDataRequest::RecordStock(const char* szName, const char* szCode, DWORD dwMarket)
{
    // A null code is recorded as an empty one, since a std::string must not be built from a null
    // pointer. The target still receives the pointer as it was given.
    Record({.strName = szName, .key = MakeStockKey(dwMarket, szCode ? szCode : ""), .strCode = szCode ? szCode : ""});
}

// --- The calls -----------------------------------------------------------------------------------

#define FORWARD(call)  \
    if (m_pTarget)     \
        m_pTarget->call;

void CRecordingDataRequest::AddCallBack(IQuoteDataCallBack* pCallBack)
{
    {
        std::lock_guard lock(m_mutex);
        m_callBacks.push_back(pCallBack);
    }
    // By now the callback is registered and the call is about to be recorded, so a target that
    // answers from within its own AddCallBack finds both in place.
    Record({.strName = "AddCallBack", .pCallBack = pCallBack});
    FORWARD(AddCallBack(pCallBack))
}

void CRecordingDataRequest::RemoveCallBack(IQuoteDataCallBack* pCallBack)
{
    {
        std::lock_guard lock(m_mutex);
        // Drops every registration of the pointer. One added twice gets each packet twice until
        // then, and a single removal ends both.
        std::erase(m_callBacks, pCallBack);
    }
    Record({.strName = "RemoveCallBack", .pCallBack = pCallBack});
    FORWARD(RemoveCallBack(pCallBack))
}

void CRecordingDataRequest::AddSelfSelectStk(const char* szCode, DWORD dwMarket)
{
    RecordStock("AddSelfSelectStk", szCode, dwMarket);
    FORWARD(AddSelfSelectStk(szCode, dwMarket))
}

void CRecordingDataRequest::DelSelfSelectStk(const char* szCode, DWORD dwMarket)
{
    RecordStock("DelSelfSelectStk", szCode, dwMarket);
    FORWARD(DelSelfSelectStk(szCode, dwMarket))
}

bool CRecordingDataRequest::CheckStock(const char* szCode, DWORD dwMarket)
{
    RecordStock("CheckStock", szCode, dwMarket);
    // The call is recorded whichever side answers, so tests can see that a stock was checked.
    return m_pTarget ? m_pTarget->CheckStock(szCode, dwMarket) : true;
}

// The getters: what the test set, else the target's.
#define ANSWER(Getter, pSet)                                                                                           \
    Record({.strName = #Getter});                                                                                      \
    if (pSet)                                                                                                          \
        return pSet;                                                                                                   \
    return m_pTarget ? m_pTarget->Getter() : nullptr;

// In each of these getters the call is recorded first, even when the answer is null. An object set
// by the test hides the target's, and without either the answer is null.
ICategoryMgr* CRecordingDataRequest::GetBlockRoot() { ANSWER(GetBlockRoot, m_pBlockRoot) }
IStkCodeTable* CRecordingDataRequest::GetCodeTable() { ANSWER(GetCodeTable, m_pCodeTable) }
IFinanceTable* CRecordingDataRequest::GetFinanceTable() { ANSWER(GetFinanceTable, m_pFinanceTable) }
IRatingTable* CRecordingDataRequest::GetRatingTable() { ANSWER(GetRatingTable, m_pRatingTable) }
IDRDataSource* CRecordingDataRequest::GetDRDataSource() { ANSWER(GetDRDataSource, m_pDRSource) }

#undef ANSWER

ICategoryMgr* CRecordingDataRequest::GetCategory(int nCategory)
{
    Record({.strName = "GetCategory", .nCategory = nCategory});
    // Only this category is replaced; other numbers still go to the target.
    if (const auto it = m_categories.find(nCategory); it != m_categories.end())
        return it->second;
    return m_pTarget ? m_pTarget->GetCategory(nCategory) : nullptr;
}

ICategoryMgr* CRecordingDataRequest::GetStockCategories(stockkey_t key)
{
    // The key arrives by value, so it is recorded as an array of one and is never missing.
    Record({.strName = "GetStockCategories"}, &key, 1);
    if (m_pStockCategories)
        return m_pStockCategories;
    return m_pTarget ? m_pTarget->GetStockCategories(key) : nullptr;
}

void CRecordingDataRequest::Subscribe(const stockkey_t* pKeys, int nCount, int nMode)
{
    // nCount is kept as given, next to the keys really copied: a null pointer with a count of 3
    // records nCount 3 and no keys.
    Record({.strName = "Subscribe", .nCount = nCount, .nMode = nMode}, pKeys, nCount);
    FORWARD(Subscribe(pKeys, nCount, nMode))
}

void CRecordingDataRequest::SubscribeFields(const stockkey_t* pKeys, int nCount, DWORD dwFieldMask)
{
    Record({.strName = "SubscribeFields", .nCount = nCount, .dwMask = dwFieldMask}, pKeys, nCount);
    FORWARD(SubscribeFields(pKeys, nCount, dwFieldMask))
}

void CRecordingDataRequest::SubscribeFundFlowList(const stockkey_t* pKeys, int nCount, int nMode)
{
    Record({.strName = "SubscribeFundFlowList", .nCount = nCount, .nMode = nMode}, pKeys, nCount);
    FORWARD(SubscribeFundFlowList(pKeys, nCount, nMode))
}

void CRecordingDataRequest::SubscribeFundFlow(const stockkey_t* pKey, int nCount, int nMode)
{
    // pKey is a single key whatever nCount says, so Record is told 1; passing nCount would read
    // past it.
    Record({.strName = "SubscribeFundFlow", .nCount = nCount, .nMode = nMode}, pKey, 1);
    FORWARD(SubscribeFundFlow(pKey, nCount, nMode))
}

// The rankings of a category by report item; RequestSortEx for the fund-flow items.
#define SORT(Name)                                                                                                     \
    void CRecordingDataRequest::Name(int nCategory, int nReportItem, int nOrder, int nStart, int nCount)             \
    {                                                                                                                  \
        Record({.strName = #Name, .nCount = nCount, .nCategory = nCategory, .nReportItem = nReportItem,              \
                .nOrder = nOrder, .nStart = nStart});                                                                  \
        FORWARD(Name(nCategory, nReportItem, nOrder, nStart, nCount))                                                  \
    }
// Each use defines one member function, and #Name makes the recorded operation name match the
// function's. Designated initialisers must follow the order in which RequestCall declares its
// fields, so a new field has to be put in at the matching place.
SORT(RequestSort)
SORT(RequestSortEx)
#undef SORT

void CRecordingDataRequest::RequestDeals(const stockkey_t* pKey, int nPaging)
{
    // A null key is allowed: the call is recorded with an empty key list and a zero key.
    Record({.strName = "RequestDeals", .nPaging = nPaging}, pKey, 1);
    FORWARD(RequestDeals(pKey, nPaging))
}

void CRecordingDataRequest::RequestPriceTable(const stockkey_t* pKey, int nPaging)
{
    Record({.strName = "RequestPriceTable", .nPaging = nPaging}, pKey, 1);
    FORWARD(RequestPriceTable(pKey, nPaging))
}

// The pages asked for are recorded after the target (or m_onDealPages) has left them in the mask.
#define PAGES(Name)                                                                                                    \
    void CRecordingDataRequest::Name(const stockkey_t* pKey, int nPageCount, DWORD dwReceived, DWORD* pdwRequested,  \
                                     int nPaging)                                                                      \
    {                                                                                                                  \
        const DWORD dwRequestedIn = pdwRequested ? *pdwRequested : 0;                                                  \
        if (m_pTarget)                                                                                                 \
            m_pTarget->Name(pKey, nPageCount, dwReceived, pdwRequested, nPaging);                                      \
        else if (pdwRequested && m_onDealPages)                                                                        \
            m_onDealPages(nPageCount, dwReceived, pdwRequested);                                                       \
        Record({.strName = #Name, .nPaging = nPaging, .nPageCount = nPageCount, .dwReceived = dwReceived,            \
                .dwRequestedIn = dwRequestedIn, .dwRequestedOut = pdwRequested ? *pdwRequested : 0},                  \
               pKey, 1);                                                                                               \
    }
// Unlike the other operations, these two reach the record only after the target has returned, so
// calls the target makes back into this object meanwhile come before them. The mask is read before
// and after: handed in as 0x3 with the hook adding bit 2, it is recorded as 0x3 in and 0x7 out. A
// null mask is recorded as 0 both times, and m_onDealPages is not called for it.
PAGES(RequestDealsBackward)
PAGES(RequestDealsForward)
#undef PAGES

// Today's minutes and fund-flow minutes from a time.
#define FROM_TIME(Name)                                                                                                \
    void CRecordingDataRequest::Name(const stockkey_t* pKey, int nFromTime, int nPaging)                             \
    {                                                                                                                  \
        Record({.strName = #Name, .nPaging = nPaging, .nFromTime = nFromTime}, pKey, 1);                              \
        FORWARD(Name(pKey, nFromTime, nPaging))                                                                        \
    }
FROM_TIME(RequestMinute)
FROM_TIME(RequestFundFlowMinute)
#undef FROM_TIME

// The requests of records back from a date: bars of every period and daily fund flow.
#define RANGE(Name)                                                                                                    \
    void CRecordingDataRequest::Name(const stockkey_t* pKey, int nDate, int nCount, int nPaging)                     \
    {                                                                                                                  \
        Record({.strName = #Name, .nCount = nCount, .nDate = nDate, .nPaging = nPaging}, pKey, 1);                    \
        FORWARD(Name(pKey, nDate, nCount, nPaging))                                                                    \
    }
RANGE(RequestKDataDay)
RANGE(RequestKDataWeek)
RANGE(RequestKDataMonth)
RANGE(RequestKDataYear)
RANGE(RequestKData1Min)
RANGE(RequestKData5Min)
RANGE(RequestKData15Min)
RANGE(RequestKData30Min)
RANGE(RequestKData60Min)
RANGE(RequestFundFlowDay)
#undef RANGE

void CRecordingDataRequest::RequestHisMinute(const stockkey_t* pKey, int nDate, int nDayOffset)
{
    // nDate and nDayOffset are recorded as given; no date is worked out from them here.
    Record({.strName = "RequestHisMinute", .nDate = nDate, .nDayOffset = nDayOffset}, pKey, 1);
    FORWARD(RequestHisMinute(pKey, nDate, nDayOffset))
}

void CRecordingDataRequest::RequestNewsIndex(const stockkey_t* pKey, time_t tSince)
{
    Record({.strName = "RequestNewsIndex", .tSince = tSince}, pKey, 1);
    FORWARD(RequestNewsIndex(pKey, tSince))
}

void CRecordingDataRequest::RequestRankings(int nCategory)
{
    Record({.strName = "RequestRankings", .nCategory = nCategory});
    FORWARD(RequestRankings(nCategory))
}

void CRecordingDataRequest::RequestBlockStat(int nGroup)
{
    // The group shares the nCategory field with the category calls, so look at strName before
    // reading it.
    Record({.strName = "RequestBlockStat", .nCategory = nGroup});
    FORWARD(RequestBlockStat(nGroup))
}

void CRecordingDataRequest::SubscribeAlerts(DWORD dwTypeMask)
{
    // dwMask also holds the field mask of SubscribeFields; strName tells which of the two it is.
    Record({.strName = "SubscribeAlerts", .dwMask = dwTypeMask});
    FORWARD(SubscribeAlerts(dwTypeMask))
}

#undef FORWARD

// --- Texts ---------------------------------------------------------------------------------------

std::vector<std::string> CTextRequestLog::Calls() const
{
    std::vector<std::string> out;
    // Texts are made when asked for, not when the call is recorded, and from a copy without the
    // lock, so an override of Text may itself read the record. A call for which it returns nothing
    // is skipped without leaving a gap.
    for (const RequestCall& call : Requests())
        if (std::optional<std::string> text = Text(call))
            out.push_back(std::move(*text));
    return out;
}

std::vector<std::string> CTextRequestLog::CallsOf(const std::string& strPrefix) const
{
    std::vector<std::string> out;
    for (std::string& text : Calls())
        if (text.compare(0, strPrefix.size(), strPrefix) == 0)
            out.push_back(std::move(text));
    return out;
}

} // namespace testsupport
