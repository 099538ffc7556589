// The quote board of the quote detail repainted on each of 10,000 quote pushes: each push goes
// through the painter's intake (quote, minute, tick, price table) and the whole 200 x 600 board
// is drawn again, quote block, order book and newest ticks. The baseline is the cost of filling
// the same board's background once; the ratio of the two is printed at the end.
#include "bench/BenchCanvas.h"
#include "core/ColorFont.h"
#include "core/QuoteRecords.h"
#include "platform/mfc.h"
#include "realtime/DetailPainter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace {

constexpr int kWidth = 200, kHeight = 600;
constexpr int kPushes = 10000;

report_t Quote(int i)
{
    report_t r{};
    r.m_dwMarket = MARKET_SHSE;
    std::memcpy(r.m_szCode, "600000", 6);
    r.m_time = 1704850200 + 3 * i; // from 09:30 on 2024-01-10, a push every three seconds
    r.m_dwFlags = REPORT_FLAG_NEW_DEAL | (i % 3 ? REPORT_FLAG_BUY : REPORT_FLAG_SELL);
    r.m_fPrevClose = 10.0f;
    r.m_fOpen = 10.02f;
    r.m_fPrice = 10.0f + 0.01f * static_cast<float>(i % 40 - 20);
    r.m_fHigh = 10.25f;
    r.m_fLow = 9.8f;
    r.m_fVolume = 1000.0f * static_cast<float>(i + 1);
    r.m_fAmount = r.m_fVolume * r.m_fPrice;
    for (int k = 0; k < 5; ++k) {
        r.m_fBuyPrice[k] = r.m_fPrice - 0.01f * static_cast<float>(k + 1);
        r.m_fSellPrice[k] = r.m_fPrice + 0.01f * static_cast<float>(k + 1);
        r.m_fBuyVolume[k] = 100.0f * static_cast<float>(i % 50 + k + 1);
        r.m_fSellVolume[k] = 100.0f * static_cast<float>(i % 70 + k + 1);
    }
    r.m_fInnerVolume = r.m_fVolume * 0.45f;
    r.m_fVolumeRatio = 1.2f;
    r.m_fLastVolume = 100.0f * static_cast<float>(i % 30 + 1);
    r.m_fTurnover = 0.3f;
    return r;
}

// The painter with its owner window, as the view holds it.
struct Board {
    Board()
    {
        owner.CreateEx(0, nullptr, L"board", WS_POPUP, 0, 0, kWidth, kHeight, nullptr, nullptr);
        painter.m_pOwner = &owner;
        painter.SetStock(MakeStockKey(MARKET_SHSE, "600000"));
    }
    ~Board() { owner.DestroyWindow(); }
    CWnd owner;
    CDetailPainter painter;
};

void BM_BoardBackground(benchmark::State& state)
{
    BenchCanvas canvas(kWidth, kHeight);
    const CRect rc(0, 0, kWidth, kHeight);
    const COLORREF clr = GetColorFont()->m_clrRoles[CColorFont::clrBaseBK];
    for (auto _ : state) {
        canvas.dc.FillSolidRect(&rc, clr);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BoardBackground);

void BM_QuoteBoardPush(benchmark::State& state)
{
    BenchCanvas canvas(kWidth, kHeight);
    const CRect rc(0, 0, kWidth, kHeight);
    std::vector<report_t> quotes;
    for (int i = 0; i < kPushes; ++i)
        quotes.push_back(Quote(i));
    for (auto _ : state) {
        state.PauseTiming();
        Board board;
        state.ResumeTiming();
        for (report_t& q : quotes) {
            quote_packet_t packet{};
            packet.m_nType = PK_REPORT;
            packet.m_nCount = 1;
            packet.m_pData = &q;
            packet.m_nDataLen = sizeof q;
            board.painter.OnData(&packet);
            board.painter.Draw(&canvas.dc, rc);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPushes);
    state.counters["per_push"] = benchmark::Counter(static_cast<double>(state.iterations()) * kPushes,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_QuoteBoardPush)->Unit(benchmark::kMillisecond);

// Prints each run as usual and keeps the time of one item of every benchmark.
class CRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const double dItems = run.counters.count("items_per_second") ? run.counters.at("items_per_second").value : 0;
            if (dItems > 0)
                m_secondsPerItem[run.benchmark_name()] = 1.0 / dItems;
        }
    }
    std::map<std::string, double> m_secondsPerItem;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto& t = reporter.m_secondsPerItem;
    const auto push = t.find("BM_QuoteBoardPush"), fill = t.find("BM_BoardBackground");
    if (push != t.end() && fill != t.end())
        std::printf("quote board per push: %.1f us, %.1f x the board's background fill (%.2f us)\n", push->second * 1e6,
                    push->second / fill->second, fill->second * 1e6);
    benchmark::Shutdown();
    return 0;
}
