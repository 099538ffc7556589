/*
 * Turns recorded data-request calls into the short texts the K-line view tests compare, choosing
 * the parts by the call's name. The name comes first, then what that kind of call carries: keys,
 * mode, date, count and paging, or a span in days. A name outside the handled set gives no text at
 * all.
 */
#include "tests/kline/KLineRequestLog.h"

#include <set>

namespace klinetest {

namespace {

std::string Num(long long n) { return std::to_string(n); }

std::string KeyOrDash(const testsupport::RequestCall& call)
{
    return call.keys.empty() ? std::string("-") : KeyText(call.key);
}

} // namespace

std::optional<std::string> CKLineRequestLog::Text(const testsupport::RequestCall& call) const
{
    static const std::set<std::string> ranges = {
        "RequestKDataDay",  "RequestKDataWeek",  "RequestKDataMonth", "RequestKDataYear",  "RequestKData1Min",
        "RequestKData5Min", "RequestKData15Min", "RequestKData30Min", "RequestKData60Min", "RequestFundFlowDay"};
    const std::string& name = call.strName;
    if (name == "AddSelfSelectStk")
        return name + " " + KeyText(call.key);
    if (name == "GetDRDataSource")
        return name;
    if (name == "Subscribe") {
        std::string s = name;
        for (const stockkey_t& key : call.keys)
            s += " " + KeyText(key);
        return s + " " + Num(call.nMode);
    }
    if (ranges.count(name))
        return name + " " + KeyOrDash(call) + " " + Num(call.nDate) + " " + Num(call.nCount) + " " +
               Num(call.nPaging);
    // Whole days only: with m_tNow 200000 seconds after tSince, 200000 / 86400 gives 2. A test
    // sets m_tNow before the call, or the span is counted from zero.
    if (name == "RequestNewsIndex")
        return name + " " + KeyOrDash(call) + " " + Num((m_tNow - call.tSince) / 86400);
    if (name == "SubscribeFundFlow")
        return name + " " + KeyText(call.key) + " " + Num(call.nMode);
    return std::nullopt;
}

} // namespace klinetest
