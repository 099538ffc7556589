// What the minute chart costs: a full repaint of a 1920 x 1080 chart of a whole day with its
// volume bars and a two-line sub-chart, next to FillSolidRect of the same frame; a cursor move
// next to that repaint; and a whole-market push of 5,000 quotes while the chart is shown,
// delivered and painted on the user-interface thread, per quote next to a plain pass of the
// packet filter over the same quotes. The ratios are printed at the end of the run.
#include "bench/BenchCanvas.h"
#include "core/QuotePacket.h"
#include "core/RowConverters.h"
#include "core/StockKey.h"
#include "platform/base/chinatime.h"
#include "platform/base/clock.h"
#include "platform/mfc.h"
#include "realtime/RealTime.h"
#include "realtime/RealTimeIds.h"
#include "realtime/RealtimeItem.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kQuotes = 5000;

std::int32_t At(int h, int m)
{
    std::tm local{};
    local.tm_year = 2024 - 1900;
    local.tm_mon = 0;
    local.tm_mday = 10;
    local.tm_hour = h;
    local.tm_min = m;
    return static_cast<std::int32_t>(plat::MakeLocalTime(local).value());
}

const stockkey_t kStock = MakeStockKey(MARKET_SHSE, "600000");

template <class T>
void SetCode(T& record, const stockkey_t& key)
{
    record.m_dwMarket = key.m_dwMarket;
    std::memcpy(record.m_szCode, key.m_szCode, 6);
}

// A whole trading day of minutes, auxiliary minutes and fund-flow minutes of the stock.
void FillDay(CRealTime& rt)
{
    rt.m_lastReport.m_fPrevClose = 10.0f;
    std::vector<minute_t> minutes, ext;
    std::vector<amount_minute_data_t> flows;
    for (int i = 0; i <= 240; ++i) {
        const int m = i <= 120 ? 9 * 60 + 30 + i : 13 * 60 + (i - 120);
        minute_t r{};
        r.m_nType = 1;
        SetCode(r, kStock);
        r.m_time = At(m / 60, m % 60);
        r.m_fPrice = static_cast<float>(10.0 + 0.2 * std::sin(i / 17.0) + 0.03 * std::sin(i * 1.3));
        r.m_fVolume = 1000.0f * (i + 1) + 300.0f * (i % 7);
        minutes.push_back(r);
        ext_minute_t e{};
        std::memcpy(&e, &r, 20);
        e.m_fInnerVolume = r.m_fVolume * 0.45f;
        e.m_fOuterVolume = r.m_fVolume * 0.55f;
        e.m_nTradeDiff = i * 13;
        minute_t em;
        std::memcpy(&em, &e, sizeof em);
        ext.push_back(em);
        amount_minute_data_t f{};
        SetCode(f, kStock);
        f.m_time = r.m_time;
        for (int k = 0; k < 5; ++k)
            f.m_fNetInflow[k] = static_cast<float>(1e6 * std::sin(i / (9.0 + k)));
        flows.push_back(f);
    }
    const auto send = [&](int nKind, void* pData, std::size_t nCount, std::size_t nSize) {
        quote_packet_t p{};
        p.m_nType = nKind;
        p.m_nCount = static_cast<int>(nCount);
        p.m_pData = pData;
        p.m_nDataLen = nCount * nSize;
        rt.OnReceiveData(&p);
    };
    send(PK_MINUTE, minutes.data(), minutes.size(), sizeof(minute_t));
    send(PK_MINUTE_OWN, ext.data(), ext.size(), sizeof(minute_t));
    send(PK_FF_MINUTE_RAW, flows.data(), flows.size(), sizeof(amount_minute_data_t));
}

// The clock at 15:00 of the day: the whole session is drawn.
struct SessionClock {
    SessionClock() { plat::SetClock(plat::ClockMode::Stepped, static_cast<std::int64_t>(At(15, 0)) * 1000); }
    ~SessionClock() { plat::SetClock(plat::ClockMode::Real); }
};

void BM_FillSolidRect1080p(benchmark::State& state)
{
    BenchCanvas canvas(kWidth, kHeight);
    const CRect all(0, 0, kWidth, kHeight);
    int value = 0;
    for (auto _ : state) {
        canvas.dc.FillSolidRect(&all, RGB(value++ & 0xff, 0, 0));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FillSolidRect1080p)->Unit(benchmark::kMicrosecond);

// A whole day's chart of the stock with its 资金线 sub-chart on a full-HD frame, at 15:00.
struct DayChart {
    DayChart()
    {
        owner.CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, kWidth, kHeight, nullptr, nullptr);
        rt.m_pOwner = &owner;
        rt.SetStock(kStock);
        FillDay(rt);
        rt.m_nSubMode = RT_SUB_FUND_LINE;
    }
    ~DayChart() { owner.DestroyWindow(); }

    SessionClock clock;
    BenchCanvas canvas{kWidth, kHeight};
    CWnd owner;
    CRealTime rt;
    const CRect all{0, 0, kWidth, kHeight};
};

// The view's repaint: the chart drawn into a memory DC and copied to the frame.
void BM_MinuteRepaint1080p(benchmark::State& state)
{
    DayChart chart;
    for (auto _ : state) {
        CMemDC dc(&chart.canvas.dc, &chart.all);
        chart.rt.Draw(chart.all, &dc, TRUE, TRUE);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MinuteRepaint1080p)->Unit(benchmark::kMicrosecond);

// The view's repaint as a shown window has it: the memory DC over the window's DC.
void BM_MinuteRepaintInWindow1080p(benchmark::State& state)
{
    DayChart chart;
    CWnd frame;
    frame.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr, nullptr);
    {
        CClientDC target(&frame);
        for (auto _ : state) {
            CMemDC dc(&target, &chart.all);
            chart.rt.Draw(chart.all, &dc, TRUE, TRUE);
            benchmark::ClobberMemory();
        }
    }
    frame.DestroyWindow();
}
BENCHMARK(BM_MinuteRepaintInWindow1080p)->Unit(benchmark::kMicrosecond);

// The engine's drawing alone, straight into the frame (no memory DC).
void BM_MinuteDraw1080p(benchmark::State& state)
{
    DayChart chart;
    for (auto _ : state) {
        chart.rt.Draw(chart.all, &chart.canvas.dc, TRUE, TRUE);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MinuteDraw1080p)->Unit(benchmark::kMicrosecond);

// What a mouse move draws with the cross on: the old cursor off, the new one on, the cursor box;
// nothing is recomputed.
void BM_MinuteCursorMove1080p(benchmark::State& state)
{
    DayChart chart;
    CRealTime& rt = chart.rt;
    CDC& dc = chart.canvas.dc;
    rt.Draw(chart.all, &dc, TRUE, TRUE);
    rt.m_bCross = true;
    int i = 0;
    for (auto _ : state) {
        rt.DrawCrossCursor(&dc);
        rt.m_nCursorIndex = i++ % 241;
        rt.m_nCursorYDrawn = rt.m_rcPrice.top + (i * 7) % rt.m_rcPrice.Height();
        rt.DrawCrossCursor(&dc);
        rt.DrawCursorInfo(rt.m_rcInfo, &dc);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MinuteCursorMove1080p)->Unit(benchmark::kMicrosecond);

std::vector<report_t> MarketQuotes()
{
    std::vector<report_t> quotes(kQuotes);
    for (int i = 0; i < kQuotes; ++i) {
        report_t& r = quotes[static_cast<std::size_t>(i)];
        r.m_dwMarket = i % 2 ? MARKET_SZSE : MARKET_SHSE;
        std::snprintf(r.m_szCode, sizeof r.m_szCode, "%06d", i % 2 ? i : 600000 + i);
        r.m_fPrevClose = 10.0f;
        r.m_fPrice = r.m_fHigh = r.m_fLow = 10.0f + static_cast<float>(i % 100) * 0.01f;
        r.m_fVolume = 1e6f;
    }
    return quotes; // quote 0 is SHSE 600000, the stock shown
}

// The baseline of the push: the packet filter alone over the same quotes.
void BM_FilterPass5000(benchmark::State& state)
{
    const std::vector<report_t> quotes = MarketQuotes();
    for (auto _ : state) {
        int n = 0;
        for (const report_t& r : quotes) {
            char szCode[9];
            CopyRecordText(szCode, r.m_szCode);
            n += IsSameStock(r.m_dwMarket, szCode, kStock);
        }
        benchmark::DoNotOptimize(n);
    }
    state.counters["per_quote_ns"] = benchmark::Counter(static_cast<double>(state.iterations()) * kQuotes,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FilterPass5000)->Unit(benchmark::kMicrosecond);

// The chart in a shown window of 1920 x 1080: each push of the market goes through the view's
// message handler; with argument 1 the repaint it asks for is painted before the next push.
void BM_MarketPush5000WhileShown(benchmark::State& state)
{
    const bool bPaint = state.range(0) != 0;
    plat::SetClock(plat::ClockMode::Stepped, static_cast<std::int64_t>(At(14, 0)) * 1000);
    CWnd top;
    top.CreateEx(0, nullptr, L"bench", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr, nullptr);
    auto* pItem = new CRealtimeItem; // deletes itself with its window
    pItem->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), &top, IDC_REALTIME_CHART);
    pItem->SetStock(kStock, 0);
    pItem->Reload();
    FillDay(pItem->m_realTime);
    plat::RenderWindow(top.m_hWnd);
    std::vector<report_t> quotes = MarketQuotes();
    std::int32_t t = At(14, 0);
    for (auto _ : state) {
        t += 3;
        for (report_t& r : quotes)
            r.m_time = t;
        quote_packet_t packet{};
        packet.m_nType = PK_REPORT;
        packet.m_nCount = kQuotes;
        packet.m_pData = quotes.data();
        packet.m_nDataLen = quotes.size() * sizeof(report_t);
        pItem->SendMessage(WM_QUOTE_DATA, 0, reinterpret_cast<LPARAM>(&packet));
        if (bPaint)
            plat::RenderWindow(top.m_hWnd);
    }
    state.counters["per_quote_ns"] = benchmark::Counter(static_cast<double>(state.iterations()) * kQuotes,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    top.DestroyWindow();
    plat::SetClock(plat::ClockMode::Real);
}
BENCHMARK(BM_MarketPush5000WhileShown)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Keeps the time per iteration of every benchmark for the ratios.
class CRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintRatio(const char* szWhat, const std::string& a, const std::string& b, double dScale = 1) const
    {
        const auto ia = m_times.find(a), ib = m_times.find(b);
        if (ia != m_times.end() && ib != m_times.end() && ib->second > 0)
            std::printf("%-58s %8.2f\n", szWhat, ia->second / ib->second * dScale);
    }

private:
    std::map<std::string, double> m_times;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nratios in this run\n");
    reporter.PrintRatio("repaint of a whole day 1920x1080 / FillSolidRect of it", "BM_MinuteRepaint1080p", "BM_FillSolidRect1080p");
    reporter.PrintRatio("the same in a shown window / FillSolidRect", "BM_MinuteRepaintInWindow1080p", "BM_FillSolidRect1080p");
    reporter.PrintRatio("drawing alone (no memory DC) / FillSolidRect", "BM_MinuteDraw1080p", "BM_FillSolidRect1080p");
    reporter.PrintRatio("cursor move / repaint", "BM_MinuteCursorMove1080p", "BM_MinuteRepaint1080p");
    reporter.PrintRatio("push of 5,000 quotes, stored / filter pass over them", "BM_MarketPush5000WhileShown/0", "BM_FilterPass5000");
    reporter.PrintRatio("push of 5,000 quotes, stored and painted / repaint", "BM_MarketPush5000WhileShown/1", "BM_MinuteRepaint1080p");
    benchmark::Shutdown();
    return 0;
}
