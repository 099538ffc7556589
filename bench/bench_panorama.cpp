// A whole-market push of 5,000 quotes while the panorama is shown: the three minute charts, the
// three K-line charts and the four lists over the simulated market each take the packet as the
// data thread would hand it to them, against a baseline measured in the same run: the same
// records stored in one quote history per stock.
#include "core/QuotePacket.h"
#include "core/QuoteRecords.h"
#include "host/market/CSimDataRequest.h"
#include "outside/tallybase/Tallybase.h"
#include "core/Item.h"
#include "panels/PanoramaPanel.h"
#include "platform/base/chinatime.h"
#include "platform/base/clock.h"
#include "platform/base/debug.h"
#include "platform/mfc.h"
#include "platform/res/Resources.h"
#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <vector>

namespace {

constexpr int kQuotes = 5000;

// The views of the panel that take the market's packets, as the data thread hands them on.
std::vector<IQuoteDataCallBack*> ReceiversOf(CPanel* pPanel)
{
    std::vector<IQuoteDataCallBack*> receivers;
    for (CItem* pItem : pPanel->GetItems())
        if (auto* p = dynamic_cast<IQuoteDataCallBack*>(pItem))
            receivers.push_back(p);
    return receivers;
}

// 5,000 quotes of the market's securities (repeated when it has fewer), prices moving a little
// at every push.
std::vector<report_t> MakeQuotes(const CSimDataRequest& market)
{
    const auto& securities = market.Market().Universe().Securities();
    std::vector<report_t> quotes(kQuotes);
    for (int i = 0; i < kQuotes; ++i) {
        const auto& s = securities[static_cast<std::size_t>(i) % securities.size()];
        report_t& r = quotes[static_cast<std::size_t>(i)];
        r.m_dwMarket = s.key.m_dwMarket;
        std::copy_n(s.key.m_szCode, std::min(sizeof r.m_szCode, sizeof s.key.m_szCode), r.m_szCode);
        r.m_szCode[sizeof r.m_szCode - 1] = '\0';
        r.m_fPrevClose = 10.0f;
        r.m_fOpen = r.m_fHigh = r.m_fLow = r.m_fPrice = 10.0f + static_cast<float>(i % 50) * 0.01f;
        r.m_fVolume = 1000.0f + static_cast<float>(i);
    }
    return quotes;
}

void NextPrices(std::vector<report_t>& quotes, std::int32_t t)
{
    for (report_t& r : quotes) {
        r.m_time = t;
        r.m_fPrice += (t % 2 ? 0.01f : -0.01f);
        r.m_fVolume += 100.0f;
    }
}

quote_packet_t PacketOf(std::vector<report_t>& quotes)
{
    quote_packet_t packet{};
    packet.m_nType = PK_REPORT;
    packet.m_nCount = static_cast<int>(quotes.size());
    packet.m_pData = quotes.data();
    packet.m_nDataLen = static_cast<int>(quotes.size() * sizeof(report_t));
    return packet;
}

void PumpFor(int nMs)
{
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(nMs);
    while (std::chrono::steady_clock::now() < tEnd) {
        plat::PumpUntilIdle();
        plat::StepClock(10);
    }
}

void BM_StoreQuotesBaseline(benchmark::State& state)
{
    CSimDataRequest market{3};
    std::vector<report_t> quotes = MakeQuotes(market);
    std::map<std::pair<DWORD, std::string>, CReport> reports;
    std::int32_t t = *plat::MakeLocalTimeStrict(2024, 1, 10, 10, 30);
    for (auto _ : state) {
        NextPrices(quotes, ++t);
        for (const report_t& r : quotes)
            reports[{r.m_dwMarket, std::string(r.m_szCode)}].InsertReportSort(r);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kQuotes);
}
BENCHMARK(BM_StoreQuotesBaseline)->Unit(benchmark::kMillisecond);

void BM_PanoramaPush5000(benchmark::State& state)
{
    plat::SetResourceFolder(TRELLIS_SOURCE_DIR "/host/res");
    const std::int64_t tStart = *plat::MakeLocalTimeStrict(2024, 1, 10, 10, 30);
    plat::SetClock(plat::ClockMode::Stepped, tStart * 1000);
    CSimDataRequest market{3};
    market.SetSentMessagePump([] {
        MSG msg;
        PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
    });
    market.Start();
    CWnd top;
    top.CreateEx(0, nullptr, L"panorama", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, nullptr, nullptr);
    auto* pPanel = static_cast<CPanoramaPanel*>(RUNTIME_CLASS(CPanoramaPanel)->CreateObject());
    pPanel->m_pDataRequest = &market;
    pPanel->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1024, 768), &top, 100);
    pPanel->OnShow();
    // The lists and charts take their first answers before the pushes are measured.
    PumpFor(500);
    std::vector<report_t> quotes = MakeQuotes(market);
    const std::vector<IQuoteDataCallBack*> receivers = ReceiversOf(pPanel);
    std::int32_t t = static_cast<std::int32_t>(tStart);
    for (auto _ : state) {
        NextPrices(quotes, ++t);
        quote_packet_t packet = PacketOf(quotes);
        for (IQuoteDataCallBack* p : receivers)
            p->OnQuoteData(&packet);
        // What the pushes invalidated is painted, as the message loop would.
        plat::PumpUntilIdle();
    }
    state.SetItemsProcessed(state.iterations() * kQuotes);
    pPanel->Close();
    top.DestroyWindow();
    plat::PumpUntilIdle();
    market.Stop();
    plat::SetClock(plat::ClockMode::Real);
}
BENCHMARK(BM_PanoramaPush5000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    plat::SetDebugOutputToStderr(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    CBenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.PrintRatio("BM_PanoramaPush5000", "BM_StoreQuotesBaseline");
    return 0;
}
