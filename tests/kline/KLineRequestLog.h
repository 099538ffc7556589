// The data-request log of the K-line view tests: the calls the views make as short texts
// ("Subscribe SHSE600000 4", "RequestKDataDay SHSE600000 20240315 -100 0", "RequestNewsIndex - 100",
// "SubscribeFundFlow SHSE600000 1", ...), over the recording data-request object, which hands every
// call on to a target (the simulated market) when one is given.
#pragma once

#include "tests/support/RecordingDataRequest.h"

#include <ctime>

namespace klinetest {

using testsupport::KeyText;

// Texts of the own-stock additions, the rights source, the subscriptions, the bar and
// fund-flow-day requests and the news requests.
class CKLineRequestLog final : public testsupport::CTextRequestLog {
public:
    using CTextRequestLog::CTextRequestLog;

    // The clock the news spans are read against (days back from it).
    time_t m_tNow = 0;

protected:
    std::optional<std::string> Text(const testsupport::RequestCall& call) const override;
};

} // namespace klinetest
