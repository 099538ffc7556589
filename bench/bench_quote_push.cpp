// Quote pushes for 5,000 subscribed stocks delivered through the callback and stored in the
// stock-data containers: records per second.
#include "core/DataRequest.h"
#include "core/QuotePacket.h"
#include "outside/tallybase/Tallybase.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <vector>

namespace {

constexpr int kStocks = 5000;

// The receiving side: one CReport per stock, found by code.
class CStoringReceiver final : public IQuoteDataCallBack {
public:
    CStoringReceiver()
    {
        for (int i = 0; i < kStocks; ++i)
            m_reports[i];
    }
    void OnQuoteData(void* pPacket) override
    {
        const auto* p = static_cast<const quote_packet_t*>(pPacket);
        if (p->m_nType != PK_REPORT)
            return;
        for (const report_t& r : GetPacketRecords<report_t>(p)) {
            const int n = std::atoi(r.m_szCode);
            const auto it = m_reports.find(n);
            if (it != m_reports.end())
                it->second.InsertReportSort(r);
        }
    }
    std::map<int, CReport> m_reports;
};

void BM_QuotePush5000(benchmark::State& state)
{
    std::vector<report_t> reports(kStocks);
    for (int i = 0; i < kStocks; ++i) {
        reports[i].m_dwMarket = MARKET_SHSE;
        std::snprintf(reports[i].m_szCode, sizeof(reports[i].m_szCode), "%06d", i);
        reports[i].m_fPrice = 10.0f + static_cast<float>(i % 100) * 0.01f;
    }
    CStoringReceiver receiver;
    IQuoteDataCallBack* callback = &receiver;
    std::int32_t t = 1704853800;
    for (auto _ : state) {
        for (report_t& r : reports)
            r.m_time = t;
        t += 3;
        quote_packet_t packet{};
        packet.m_nType = PK_REPORT;
        packet.m_nCount = kStocks;
        packet.m_pData = reports.data();
        packet.m_nDataLen = reports.size() * sizeof(report_t);
        callback->OnQuoteData(&packet);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kStocks);
}
BENCHMARK(BM_QuotePush5000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
