/*
 * Builds the keys, times and records the minute-chart tests feed in, and plays the host around the
 * views: a code table, categories, a request log and a window that notes messages. The code table,
 * the log and the window's notices all write a stock as KeyText does, so their texts can be
 * compared. Tests match log lines word for word, so the wording and field order in Text are a
 * contract with them. Codes and records are plain values; the fakes own what their lookups point
 * to.
 */
#include "tests/realtime/MinuteTestSupport.h"

#include "core/StockTime.h"
#include "core/ViewMessages.h"
#include "platform/base/chinatime.h"
#include "platform/base/textcodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace minutetest {

// The first two characters are always cut off as the prefix, and anything but SZ or BI counts as
// Shanghai: "SZ000001" gives 000001 in Shenzhen, while a bare "600000" would become 0000. Text
// shorter than two characters makes substr throw.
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

std::int32_t At(int y, int mo, int d, int h, int mi, int s)
{
    time_t t = 0;
    // MakeTime takes minute, hour and day before the year and month, and no seconds; these are
    // added below. A failure is reported but does not stop the test.
    EXPECT_TRUE(MakeTime(mi, h, d, &t, y, mo));
    return static_cast<std::int32_t>(t + s);
}

minute_t Minute(const stockkey_t& key, std::int32_t t, float fPrice, float fVolume)
{
    minute_t m{};
    m.m_nType = 1;
    m.m_dwMarket = key.m_dwMarket;
    // At most size - 1 characters are copied, so the zeroed record keeps a terminator.
    std::memcpy(m.m_szCode, key.m_szCode, strnlen(key.m_szCode, sizeof m.m_szCode - 1));
    m.m_time = t;
    m.m_fPrice = m.m_fHigh = m.m_fLow = fPrice;
    m.m_fVolume = fVolume;
    // The amount follows from the other two, so the average price equals the price: 100 at 10.5
    // gives 1050.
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
    // High and low follow the price and not the open, which is the previous close; a test of the
    // day's range has to set them itself.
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
    // Tests write names in UTF-8, but the entry holds GBK. Adding a key again replaces its entry.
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

// A node with no children, members or siblings: walking the tree from the root finds nothing, and
// categories are reached by id through GetCategory.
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
        // Called first without a buffer to learn the length, which leaves out the terminator, then
        // with one. "SH600000\nSZ000001" has 17 characters: a buffer of 17 gets them unterminated,
        // one of 18 gets the zero too, and one of 10 is cut to "SH600000\nS".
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
// Defined here because deleting a CNode needs the full class, which this file alone has.
CFakeCategories::~CFakeCategories() = default;

void CFakeCategories::SetStocks(int nId, const std::vector<stockkey_t>& keys)
{
    // An existing node is refilled, not replaced, so a pointer from GetCategory stays good. An
    // empty list leaves a node without stocks.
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

std::string Keys(const std::vector<stockkey_t>& keys)
{
    // No keys give an empty text, which leaves two spaces in a row in the log line.
    std::string s;
    for (std::size_t i = 0; i < keys.size(); ++i)
        s += (i ? "," : "") + KeyText(keys[i]);
    return s;
}

} // namespace

CCallLogDataRequest::CCallLogDataRequest(IDataRequest* pTarget) : CTextRequestLog(pTarget)
{
    // The log's own code table serves only when there is no target to forward to.
    if (!pTarget)
        SetCodeTable(&m_codeTable);
}

std::optional<std::string> CCallLogDataRequest::Text(const testsupport::RequestCall& call) const
{
    const std::string& name = call.strName;
    if (name == "AddSelfSelectStk")
        return name + " " + KeyText(call.key);
    if (name == "Subscribe")
        return name + " " + Keys(call.keys) + " " + std::to_string(call.nMode);
    if (name == "RequestMinute" || name == "RequestFundFlowMinute")
        return name + " " + Keys(call.keys) + " " + std::to_string(call.nFromTime) + " " + std::to_string(call.nPaging);
    if (name == "RequestNewsIndex")
        return name + " " + (call.keys.empty() ? std::string("-") : KeyText(call.key));
    if (name == "RequestHisMinute")
        return name + " " + Keys(call.keys) + " " + std::to_string(call.nDate) + " " + std::to_string(call.nDayOffset);
    // Other requests get no text.
    return std::nullopt;
}

// --- Host window ------------------------------------------------------------------------------

BOOL CHostWnd::CreateTop(int cx, int cy)
{
    return CreateEx(0, nullptr, L"host", WS_POPUP | WS_VISIBLE, 0, 0, cx, cy, nullptr, nullptr);
}

LRESULT CHostWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message >= WM_KLINE_CURSOR_BAR && message <= WM_REALTIME_TOGGLE_B) {
        // Only these four messages have lParam read as a stock key; for the rest it is never
        // dereferenced. The key is turned into text at once, as the sender's pointer need not
        // outlast the call.
        const bool bKey = message == WM_REALTIME_TO_KLINE || message == WM_REALTIME_SELECT_INDEX ||
                          message == WM_SHOW_BASEINFO || message == WM_OWNLIST_CHANGED;
        m_notices.push_back({message, wParam, bKey && lParam ? KeyText(*reinterpret_cast<const stockkey_t*>(lParam)) : ""});
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

} // namespace minutetest
