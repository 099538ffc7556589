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
#include "tests/support/RecordingDataRequest.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace minutetest {

// "SH600000", "SZ399001", "BI500475".
stockkey_t Key(const char* szPrefixed);
using testsupport::KeyText;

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
// "RequestHisMinute SHSE600000 0 -1", ... (the own-stock additions, the subscriptions, the minute,
// past-minute, fund-flow-minute and news requests) and hands every call on to the target when one
// is given. Without a target the code table is the fake one.
class CCallLogDataRequest final : public testsupport::CTextRequestLog {
public:
    explicit CCallLogDataRequest(IDataRequest* pTarget = nullptr);

    CFakeCodeTable m_codeTable;

protected:
    std::optional<std::string> Text(const testsupport::RequestCall& call) const override;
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
