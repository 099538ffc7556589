// What the K-line view costs a user: opening it on a stock with 15 years of day bars until its
// first paint (the window made, the bars received, the full-HD chart with its tabs drawn), and a
// period switch from day to week and back with the paint that follows. Each figure is also given
// as x_fill, its time over that of FillSolidRect of the same 1920 x 1080 frame measured in the
// same run.
#include "bench/BenchBars.h"
#include "bench/BenchCanvas.h"
#include "core/ColorFont.h"
#include "core/QuoteRecords.h"
#include "core/StockProfile.h"
#include "kline/KLineItem.h"
#include "platform/base/chinatime.h"
#include "platform/base/files.h"
#include "platform/mfc.h"
#include "platform/wnd/Composition.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWidth = 1920, kHeight = 1080;
const RECT kFrame{0, 0, kWidth, kHeight};

double FillNs()
{
    static const double s_ns = MeasureFillNs(kWidth, kHeight);
    return s_ns;
}

void Report(benchmark::State& state, double dTotalNs)
{
    state.counters["x_fill"] = dTotalNs / static_cast<double>(state.iterations()) / FillNs();
}

// Day bars of the weekdays of 15 years from 2009, a random walk around 10.
const std::vector<kdata_t>& FifteenYears()
{
    static const std::vector<kdata_t> s_bars = [] {
        std::vector<kdata_t> bars;
        bench::CWalkBars walk;
        std::int64_t t = *plat::MakeLocalTimeStrict(2009, 1, 5);
        const std::int64_t tEnd = *plat::MakeLocalTimeStrict(2024, 1, 5);
        for (; t < tEnd; t += 86400) {
            const std::tm tm = plat::LocalTime(t);
            if (tm.tm_wday == 0 || tm.tm_wday == 6)
                continue;
            bars.push_back(walk.Next(static_cast<DWORD>((tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday)));
        }
        return bars;
    }();
    return s_bars;
}

void PrepareProfile()
{
    static const bool s_host = [] {
        GetColorFont();
        const auto dir = std::filesystem::temp_directory_path() / "trellis-bench-kviews";
        std::filesystem::create_directories(dir);
        plat::SetHostExePath((dir / "trellis-host").string());
        return true;
    }();
    (void)s_host;
    CStockProfile* p = GetStockProfile();
    CSPDWordArray& techs = p->GetTechs();
    techs.RemoveAll();
    for (DWORD id : {14u, 12u, 30u})
        techs.Add(id);
    CSPDWordArray& main = p->GetKLineTechs();
    main.RemoveAll();
    main.Add(1);
}

// A full-HD top window holding a K-line view of SHSE 600000 that has received its day bars.
struct View {
    View()
    {
        PrepareProfile();
        top.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr, nullptr);
        pItem = new CKLineItem; // deletes itself with its window
        pItem->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(kFrame), &top, 100);
        pItem->SetStock(MakeStockKey(MARKET_SHSE, "600000"), 0);
        pItem->Reload();
        const std::vector<kdata_t>& bars = FifteenYears();
        quote_packet_t p{};
        p.m_nType = PK_KDATA_DAY;
        p.m_nCount = static_cast<int>(bars.size());
        p.m_pData = const_cast<kdata_t*>(bars.data());
        p.m_nDataLen = bars.size() * sizeof(kdata_t);
        pItem->SendMessage(WM_QUOTE_DATA, 0, reinterpret_cast<LPARAM>(&p));
        plat::RenderWindow(top.GetSafeHwnd());
    }
    ~View() { top.DestroyWindow(); }

    CWnd top;
    CKLineItem* pItem = nullptr;
};

void BM_FillSolidRect1080p(benchmark::State& state)
{
    BenchCanvas canvas(kWidth, kHeight);
    int k = 0;
    double total = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        canvas.dc.FillSolidRect(&kFrame, RGB(++k & 0xff, 0, 0));
        total += std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
    }
    Report(state, total);
}
BENCHMARK(BM_FillSolidRect1080p)->Unit(benchmark::kMicrosecond);

// From nothing to the first paint of the view over 15 years of day bars; the window's end is
// not counted.
void BM_OpenKLineView15YearsToFirstPaint(benchmark::State& state)
{
    FifteenYears();
    double total = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        auto pView = std::make_unique<View>();
        total += std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
        pView.reset();
    }
    Report(state, total);
}
BENCHMARK(BM_OpenKLineView15YearsToFirstPaint)->Unit(benchmark::kMillisecond);

// One period command (day to week, then back) and the paint that follows it.
void BM_PeriodSwitchWithPaint(benchmark::State& state)
{
    View view;
    bool bWeek = false;
    double total = 0;
    for (auto _ : state) {
        bWeek = !bWeek;
        const auto t0 = Clock::now();
        view.pItem->OnPeriodCommand(bWeek ? ID_KLINE_PERIOD_DAY + 1 : ID_KLINE_PERIOD_DAY);
        plat::RenderWindow(view.top.GetSafeHwnd());
        total += std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
    }
    Report(state, total);
}
BENCHMARK(BM_PeriodSwitchWithPaint)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
