// The data-request log of the quote-detail and fund-flow chart tests: the calls the views make
// with their arguments, over the recording data-request object, which hands every call on to a
// target (the simulated market) when one is given; without one the tables answer from records the
// test sets, and a tick-page request asks for the pages of the page count not yet received.
#pragma once

#include "core/DataRequest.h"
#include "core/HostInterfaces.h"
#include "core/StockCode.h"
#include "tests/support/RecordingDataRequest.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace detailtest {

using testsupport::RequestCall;

class CDetailRequestLog final : public testsupport::CRecordingDataRequest {
public:
    explicit CDetailRequestLog(IDataRequest* pTarget = nullptr);
    ~CDetailRequestLog();

    // The calls the detail tests look at, in order: callbacks added and removed, subscriptions,
    // tick, minute, day-bar and price-table requests, fund-flow and alert subscriptions.
    std::vector<RequestCall> Calls() const;
    // The calls of one operation, in order.
    std::vector<RequestCall> CallsOf(const std::string& strName) const;
    std::vector<std::string> Names() const;

    // Without a target: the records the tables answer.
    std::map<std::string, stockfinance_t> m_finance; // by code
    std::map<std::string, stockrating_t> m_ratings;
    std::map<std::string, stkcode_t> m_codes;

private:
    class CTables;
    class CRatings;
    std::unique_ptr<CTables> m_pTables;
    std::unique_ptr<CRatings> m_pRatings;
};

// A key of market and code.
stockkey_t Key(DWORD dwMarket, const char* szCode);

} // namespace detailtest
