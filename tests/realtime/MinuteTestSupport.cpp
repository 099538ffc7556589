#include "tests/realtime/MinuteTestSupport.h"

#include "core/StockTime.h"
#include "core/ViewMessages.h"
#include "platform/base/chinatime.h"
#include "platform/base/textcodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace minutetest {

stockkey_t Key(const char* szPrefixed)
{
    const std::string s(szPrefixed);
    DWORD dwMarket = MARKET_SHSE;
    if (s.compare(0, 2, "SZ") == 0)
        dwMarket = MARKET_SZSE;
    else if (s.compare(0, 2, "BI") == 0)
        dwMarket = MARKET_CNBI;
    return MakeStockKey(dwMarket, s.substr(2).c_str());
}

std::string KeyText(const stockkey_t& key)
{
    char market[5] = {};
    std::memcpy(market, &key.m_dwMarket, 4);
    return std::string(market) + std::string(key.m_szCode, strnlen(key.m_szCode, sizeof key.m_szCode));
}

std::int32_t At(int y, int mo, int d, int h, int mi, int s)
{
    time_t t = 0;
    EXPECT_TRUE(MakeTime(mi, h, d, &t, y, mo));
    return static_cast<std::int32_t>(t + s);
}

minute_t Minute(const stockkey_t& key, std::int32_t t, float fPrice, float fVolume)
{
    minute_t m{};
    m.m_nType = 1;
    m.m_dwMarket = key.m_dwMarket;
    std::memcpy(m.m_szCode, key.m_szCode, strnlen(key.m_szCode, sizeof m.m_szCode - 1));
    m.m_time = t;
    m.m_fPrice = m.m_fHigh = m.m_fLow = fPrice;
    m.m_fVolume = fVolume;
    m.m_fAmount = fVolume * fPrice;
    return m;
}

report_t Report(const stockkey_t& key, std::int32_t t, float fPrevClose, float fPrice, float fVolume)
{
    report_t r{};
    r.m_dwMarket = key.m_dwMarket;
    std::memcpy(r.m_szCode, key.m_szCode, strnlen(key.m_szCode, sizeof r.m_szCode - 1));
    r.m_time = t;
    r.m_fPrevClose = fPrevClose;
    r.m_fOpen = fPrevClose;
    r.m_fPrice = r.m_fHigh = r.m_fLow = fPrice;
    r.m_fVolume = fVolume;
    r.m_fAmount = fVolume * fPrice;
    return r;
}

// --- Code table and categories --------------------------------------------------------------

void CFakeCodeTable::Add(const stockkey_t& key, const std::string& strUtf8Name)
{
    stkcode_t entry;
    entry.m_strCode = key.m_szCode;
    entry.m_nMarket = static_cast<int>(key.m_dwMarket);
    entry.m_strName = plat::WideToGbk(plat::Utf8ToWide(strUtf8Name));
    m_entries[KeyText(key)] = entry;
}

const stkcode_t* CFakeCodeTable::Find(const char* szCode, DWORD dwMarket)
{
    return FindByKey(MakeStockKey(dwMarket, szCode));
}

const stkcode_t* CFakeCodeTable::FindByKey(stockkey_t key)
{
    const auto it = m_entries.find(KeyText(key));
    return it == m_entries.end() ? nullptr : &it->second;
}

class CFakeCategories::CNode final : public ICategoryNode {
public:
    explicit CNode(int nId) : m_nId(nId) {}
    int GetId() override { return m_nId; }
    const char* GetName() override { return ""; }
    ICategoryNode* GetNextMember() override { return nullptr; }
    ICategoryNode* GetNext() override { return nullptr; }
    ICategoryNode* GetFirstChild() override { return nullptr; }
    ICategoryNode* GetFirstMember() override { return nullptr; }
    bool HasStocks() override { return !m_strStocks.empty(); }
    void GetStockList(char* pBuffer, int* pnLength) override
    {
        if (!pBuffer) {
            *pnLength = static_cast<int>(m_strStocks.size());
            return;
        }
        const std::size_t n = std::min(m_strStocks.size(), static_cast<std::size_t>(*pnLength));
        std::memcpy(pBuffer, m_strStocks.data(), n);
        if (n < static_cast<std::size_t>(*pnLength))
            pBuffer[n] = '\0';
    }
    std::string m_strStocks;

private:
    int m_nId;
};

CFakeCategories::CFakeCategories() : m_pRoot(std::make_unique<CNode>(0)) {}
CFakeCategories::~CFakeCategories() = default;

void CFakeCategories::SetStocks(int nId, const std::vector<stockkey_t>& keys)
{
    auto& node = m_nodes[nId];
    if (!node)
        node = std::make_unique<CNode>(nId);
    node->m_strStocks.clear();
    for (const stockkey_t& key : keys) {
        const char* szPrefix = key.m_dwMarket == MARKET_SZSE ? "SZ" : key.m_dwMarket == MARKET_CNBI ? "BI" : "SH";
        if (!node->m_strStocks.empty())
            node->m_strStocks += '\n';
        node->m_strStocks += std::string(szPrefix) + key.m_szCode;
    }
}

ICategoryNode* CFakeCategories::GetRoot() { return m_pRoot.get(); }

ICategoryNode* CFakeCategories::GetCategory(int nId)
{
    const auto it = m_nodes.find(nId);
    return it == m_nodes.end() ? nullptr : it->second.get();
}

// --- The request log --------------------------------------------------------------------------

namespace {

std::string Keys(const stockkey_t* pKeys, int nCount)
{
    std::string s;
    for (int i = 0; pKeys && i < nCount; ++i)
        s += (i ? "," : "") + KeyText(pKeys[i]);
    return s;
}

} // namespace

std::vector<std::string> CCallLogDataRequest::Calls() const
{
    std::lock_guard lock(m_mutex);
    return m_calls;
}

std::vector<std::string> CCallLogDataRequest::CallsOf(const std::string& strPrefix) const
{
    std::vector<std::string> out;
    for (const std::string& call : Calls())
        if (call.compare(0, strPrefix.size(), strPrefix) == 0)
            out.push_back(call);
    return out;
}

void CCallLogDataRequest::Clear()
{
    std::lock_guard lock(m_mutex);
    m_calls.clear();
}

std::vector<IQuoteDataCallBack*> CCallLogDataRequest::CallBacks() const
{
    std::lock_guard lock(m_mutex);
    return m_callBacks;
}

void CCallLogDataRequest::Deliver(quote_packet_t packet)
{
    for (IQuoteDataCallBack* pCallBack : CallBacks())
        pCallBack->OnQuoteData(&packet);
}

void CCallLogDataRequest::Log(std::string strCall)
{
    std::lock_guard lock(m_mutex);
    m_calls.push_back(std::move(strCall));
}

#define FORWARD(call)     \
    if (m_pTarget)        \
        m_pTarget->call;

void CCallLogDataRequest::AddCallBack(IQuoteDataCallBack* pCallBack)
{
    {
        std::lock_guard lock(m_mutex);
        m_callBacks.push_back(pCallBack);
    }
    FORWARD(AddCallBack(pCallBack))
}

void CCallLogDataRequest::RemoveCallBack(IQuoteDataCallBack* pCallBack)
{
    {
        std::lock_guard lock(m_mutex);
        m_callBacks.erase(std::remove(m_callBacks.begin(), m_callBacks.end(), pCallBack), m_callBacks.end());
    }
    FORWARD(RemoveCallBack(pCallBack))
}

void CCallLogDataRequest::AddSelfSelectStk(const char* szCode, DWORD dwMarket)
{
    Log("AddSelfSelectStk " + KeyText(MakeStockKey(dwMarket, szCode)));
    FORWARD(AddSelfSelectStk(szCode, dwMarket))
}

void CCallLogDataRequest::DelSelfSelectStk(const char* szCode, DWORD dwMarket) { FORWARD(DelSelfSelectStk(szCode, dwMarket)) }
bool CCallLogDataRequest::CheckStock(const char* szCode, DWORD dwMarket) { return m_pTarget ? m_pTarget->CheckStock(szCode, dwMarket) : true; }
ICategoryMgr* CCallLogDataRequest::GetBlockRoot() { return m_pTarget ? m_pTarget->GetBlockRoot() : nullptr; }
IStkCodeTable* CCallLogDataRequest::GetCodeTable() { return m_pTarget ? m_pTarget->GetCodeTable() : &m_codeTable; }
IFinanceTable* CCallLogDataRequest::GetFinanceTable() { return m_pTarget ? m_pTarget->GetFinanceTable() : nullptr; }
IRatingTable* CCallLogDataRequest::GetRatingTable() { return m_pTarget ? m_pTarget->GetRatingTable() : nullptr; }
IDRDataSource* CCallLogDataRequest::GetDRDataSource() { return m_pTarget ? m_pTarget->GetDRDataSource() : nullptr; }
ICategoryMgr* CCallLogDataRequest::GetCategory(int n) { return m_pTarget ? m_pTarget->GetCategory(n) : nullptr; }
ICategoryMgr* CCallLogDataRequest::GetStockCategories(stockkey_t key) { return m_pTarget ? m_pTarget->GetStockCategories(key) : nullptr; }

void CCallLogDataRequest::Subscribe(const stockkey_t* pKeys, int nCount, int nMode)
{
    Log("Subscribe " + Keys(pKeys, nCount) + " " + std::to_string(nMode));
    FORWARD(Subscribe(pKeys, nCount, nMode))
}

void CCallLogDataRequest::SubscribeFields(const stockkey_t* pKeys, int nCount, DWORD dwFieldMask) { FORWARD(SubscribeFields(pKeys, nCount, dwFieldMask)) }
void CCallLogDataRequest::RequestSort(int a, int b, int c, int d, int e) { FORWARD(RequestSort(a, b, c, d, e)) }
void CCallLogDataRequest::RequestDeals(const stockkey_t* pKey, int nPaging) { FORWARD(RequestDeals(pKey, nPaging)) }
void CCallLogDataRequest::RequestDealsBackward(const stockkey_t* a, int b, DWORD c, DWORD* d, int e) { FORWARD(RequestDealsBackward(a, b, c, d, e)) }
void CCallLogDataRequest::RequestDealsForward(const stockkey_t* a, int b, DWORD c, DWORD* d, int e) { FORWARD(RequestDealsForward(a, b, c, d, e)) }

void CCallLogDataRequest::RequestMinute(const stockkey_t* pKey, int nFromTime, int nPaging)
{
    Log("RequestMinute " + Keys(pKey, 1) + " " + std::to_string(nFromTime) + " " + std::to_string(nPaging));
    FORWARD(RequestMinute(pKey, nFromTime, nPaging))
}

void CCallLogDataRequest::RequestKDataDay(const stockkey_t* a, int b, int c, int d) { FORWARD(RequestKDataDay(a, b, c, d)) }
void CCallLogDataRequest::RequestKDataWeek(const stockkey_t* a, int b, int c, int d) { FORWARD(RequestKDataWeek(a, b, c, d)) }
void CCallLogDataRequest::RequestKDataMonth(const stockkey_t* a, int b, int c, int d) { FORWARD(RequestKDataMonth(a, b, c, d)) }
void CCallLogDataRequest::RequestKDataYear(const stockkey_t* a, int b, int c, int d) { FORWARD(RequestKDataYear(a, b, c, d)) }
void CCallLogDataRequest::RequestRankings(int n) { FORWARD(RequestRankings(n)) }

void CCallLogDataRequest::RequestNewsIndex(const stockkey_t* pKey, time_t tSince)
{
    Log("RequestNewsIndex " + (pKey ? KeyText(*pKey) : std::string("-")));
    FORWARD(RequestNewsIndex(pKey, tSince))
}

void CCallLogDataRequest::RequestBlockStat(int n) { FORWARD(RequestBlockStat(n)) }
void CCallLogDataRequest::SubscribeFundFlow(const stockkey_t* a, int b, int c) { FORWARD(SubscribeFundFlow(a, b, c)) }
void CCallLogDataRequest::SubscribeFundFlowList(const stockkey_t* a, int b, int c) { FORWARD(SubscribeFundFlowList(a, b, c)) }
void CCallLogDataRequest::RequestSortEx(int a, int b, int c, int d, int e) { FORWARD(RequestSortEx(a, b, c, d, e)) }
void CCallLogDataRequest::RequestPriceTable(const stockkey_t* a, int b) { FORWARD(RequestPriceTable(a, b)) }
void CCallLogDataRequest::RequestKData1Min(const stockkey_t* a, int b, int c, int d) { FORWARD(RequestKData1Min(a, b, c, d)) }
void CCallLogDataRequest::RequestKData5Min(const stockkey_t* a, int b, int c, int d) { FORWARD(RequestKData5Min(a, b, c, d)) }
void CCallLogDataRequest::RequestKData15Min(const stockkey_t* a, int b, int c, int d) { FORWARD(RequestKData15Min(a, b, c, d)) }
void CCallLogDataRequest::RequestKData30Min(const stockkey_t* a, int b, int c, int d) { FORWARD(RequestKData30Min(a, b, c, d)) }
void CCallLogDataRequest::RequestKData60Min(const stockkey_t* a, int b, int c, int d) { FORWARD(RequestKData60Min(a, b, c, d)) }

void CCallLogDataRequest::RequestHisMinute(const stockkey_t* pKey, int nDate, int nDayOffset)
{
    Log("RequestHisMinute " + Keys(pKey, 1) + " " + std::to_string(nDate) + " " + std::to_string(nDayOffset));
    FORWARD(RequestHisMinute(pKey, nDate, nDayOffset))
}

void CCallLogDataRequest::RequestFundFlowDay(const stockkey_t* a, int b, int c, int d) { FORWARD(RequestFundFlowDay(a, b, c, d)) }

void CCallLogDataRequest::RequestFundFlowMinute(const stockkey_t* pKey, int nFromTime, int nPaging)
{
    Log("RequestFundFlowMinute " + Keys(pKey, 1) + " " + std::to_string(nFromTime) + " " + std::to_string(nPaging));
    FORWARD(RequestFundFlowMinute(pKey, nFromTime, nPaging))
}

void CCallLogDataRequest::SubscribeAlerts(DWORD dwTypeMask) { FORWARD(SubscribeAlerts(dwTypeMask)) }

#undef FORWARD

// --- Host window ------------------------------------------------------------------------------

BOOL CHostWnd::CreateTop(int cx, int cy)
{
    return CreateEx(0, nullptr, L"host", WS_POPUP | WS_VISIBLE, 0, 0, cx, cy, nullptr, nullptr);
}

LRESULT CHostWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message >= WM_KLINE_CURSOR_BAR && message <= WM_REALTIME_TOGGLE_B) {
        const bool bKey = message == WM_REALTIME_TO_KLINE || message == WM_REALTIME_SELECT_INDEX ||
                          message == WM_SHOW_BASEINFO || message == WM_OWNLIST_CHANGED;
        m_notices.push_back({message, wParam, bKey && lParam ? KeyText(*reinterpret_cast<const stockkey_t*>(lParam)) : ""});
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

} // namespace minutetest
