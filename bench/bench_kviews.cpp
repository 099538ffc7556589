// What the K-line view costs a user: opening it on a stock with 15 years of day bars until its
// first paint (the window made, the bars received, the full-HD chart with its tabs drawn), a
// period switch from day to week and back with the paint that follows, and the repaint a quote
// packet causes in one chart (with simple and with exponential averages on its main chart, over
// those bars and over about 20,000 day bars) and in the nine-period view of the same frame. Each
// figure is also given as x_fill, its time over that of FillSolidRect of the same 1920 x 1080
// frame measured in the same run; the nine-period view's repaint and the exponential averages'
// are also printed as ratios to one chart's with simple averages over the same bars.
#include "bench/BenchBars.h"
#include "bench/BenchCanvas.h"
#include "bench/RatioReporter.h"
#include "core/ColorFont.h"
#include "core/QuoteRecords.h"
#include "core/StockProfile.h"
#include "indicators/OverlayTechs.h"
#include "indicators/TechniqueSet.h"
#include "kline/KLineItem.h"
#include "kline/LongPeriods.h"
#include "kline/MultiKLineItem.h"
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

// Day bars of the weekdays from January 5 of nFirstYear to January 4, 2024, a random walk around 10.
std::vector<kdata_t> WeekdayBars(int nFirstYear)
{
    std::vector<kdata_t> bars;
    bench::CWalkBars walk;
    std::int64_t t = *plat::MakeLocalTimeStrict(nFirstYear, 1, 5);
    const std::int64_t tEnd = *plat::MakeLocalTimeStrict(2024, 1, 5);
    for (; t < tEnd; t += 86400) {
        const std::tm tm = plat::LocalTime(t);
        if (tm.tm_wday == 0 || tm.tm_wday == 6)
            continue;
        bars.push_back(walk.Next(static_cast<DWORD>((tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday)));
    }
    return bars;
}

// The 15 years from 2009.
const std::vector<kdata_t>& FifteenYears()
{
    static const std::vector<kdata_t> s_bars = WeekdayBars(2009);
    return s_bars;
}

// About 20,000 day bars, from 1947.
const std::vector<kdata_t>& TwentyThousandDays()
{
    static const std::vector<kdata_t> s_bars = WeekdayBars(1947);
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

// A packet of records of one kind (the records borrowed).
template <typename T>
quote_packet_t PacketOf(int nType, const std::vector<T>& records)
{
    quote_packet_t p{};
    p.m_nType = nType;
    p.m_nCount = static_cast<int>(records.size());
    p.m_pData = const_cast<T*>(records.data());
    p.m_nDataLen = records.size() * sizeof(T);
    return p;
}

// A full-HD top window holding a view of SHSE 600000.
template <class TItem>
struct Frame {
    Frame()
    {
        PrepareProfile();
        top.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr, nullptr);
        pItem = new TItem; // deletes itself with its window
        pItem->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(kFrame), &top, 100);
        pItem->SetStock(MakeStockKey(MARKET_SHSE, "600000"), 0);
        pItem->Reload();
    }
    ~Frame() { top.DestroyWindow(); }
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;
    // Bars handed to the view as the data-request object hands a packet.
    void Send(int nType, const std::vector<kdata_t>& bars)
    {
        quote_packet_t p = PacketOf(nType, bars);
        pItem->SendMessage(WM_QUOTE_DATA, 0, reinterpret_cast<LPARAM>(&p));
    }

    CWnd top;
    TItem* pItem = nullptr;
};

// The K-line view that has received its day bars, drawn.
struct View : Frame<CKLineItem> {
    explicit View(const std::vector<kdata_t>& bars = FifteenYears())
    {
        Send(PK_KDATA_DAY, bars);
        plat::RenderWindow(top.GetSafeHwnd());
    }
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

// The bars of the last ten sessions of the walk in bars of nMinutes (the 09:30 bar left out, as
// the server sends them), each timed at its end.
std::vector<kdata_t> MinuteBars(int nMinutes)
{
    const std::vector<kdata_t>& days = FifteenYears();
    std::vector<kdata_t> bars;
    bench::CWalkBars walk;
    for (std::size_t d = days.size() - 10; d < days.size(); ++d) {
        const DWORD dwDay = days[d].m_date;
        const std::int64_t tOpen = *plat::MakeLocalTimeStrict(static_cast<int>(dwDay / 10000),
                                                              static_cast<int>(dwDay / 100 % 100),
                                                              static_cast<int>(dwDay % 100), 9, 30);
        for (int k = nMinutes; k <= 240; k += nMinutes) {
            kdata_t bar = walk.Next(dwDay);
            // The afternoon session starts at 13:00, 90 minutes after the morning's end.
            bar.m_time = static_cast<std::int32_t>(tOpen + 60 * (k <= 120 ? k : k + 90));
            bars.push_back(bar);
        }
    }
    return bars;
}

// A quote of SHSE 600000 in session the day after the last bar, its price stepping with k.
report_t QuoteOf(int k)
{
    report_t q{};
    q.m_dwMarket = MARKET_SHSE;
    std::memcpy(q.m_szCode, "600000", 6);
    q.m_time = static_cast<std::int32_t>(*plat::MakeLocalTimeStrict(2024, 1, 5, 10, 30));
    q.m_fPrevClose = FifteenYears().back().m_fClose;
    q.m_fOpen = q.m_fPrevClose;
    q.m_fPrice = q.m_fPrevClose * (1.0f + 0.001f * static_cast<float>(k % 10));
    q.m_fHigh = q.m_fPrevClose * 1.01f;
    q.m_fLow = q.m_fPrevClose * 0.99f;
    q.m_fVolume = 100000.0f + static_cast<float>(k % 10);
    q.m_fAmount = q.m_fVolume * q.m_fPrice;
    return q;
}

// The nine-period view with the bars of every period, drawn.
struct NinePeriods : Frame<CPreiodKLineItem> {
    NinePeriods()
    {
        CKData day;
        for (const kdata_t& bar : FifteenYears())
            day.Add(bar);
        Send(PK_KDATA_DAY, FifteenYears());
        const struct {
            int nType, nKType;
        } longs[] = {{PK_KDATA_WEEK, KTYPE_WEEK}, {PK_KDATA_MONTH, KTYPE_MONTH}, {PK_KDATA_YEAR, KTYPE_YEAR}};
        for (const auto& l : longs) {
            CKData built(l.nKType);
            BuildLongPeriod(day, l.nKType, &built);
            Send(l.nType, std::vector<kdata_t>(built.GetData(), built.GetData() + built.GetSize()));
        }
        const struct {
            int nType, nMinutes;
        } minutes[] = {{PK_KDATA_1MIN, 1}, {PK_KDATA_5MIN, 5}, {PK_KDATA_15MIN, 15}, {PK_KDATA_30MIN, 30}, {PK_KDATA_60MIN, 60}};
        for (const auto& m : minutes)
            Send(m.nType, MinuteBars(m.nMinutes));
        plat::RenderWindow(top.GetSafeHwnd());
    }
};

// One quote packet handed to a view and the repaint it causes, until the frame is composed.
template <class TView>
void QuoteRepaint(benchmark::State& state, TView& view)
{
    int k = 0;
    double total = 0;
    for (auto _ : state) {
        const std::vector<report_t> quote{QuoteOf(++k)};
        quote_packet_t p = PacketOf(PK_REPORT, quote);
        const auto t0 = Clock::now();
        view.pItem->SendMessage(WM_QUOTE_DATA, 0, reinterpret_cast<LPARAM>(&p));
        plat::RenderWindow(view.top.GetSafeHwnd());
        total += std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
    }
    Report(state, total);
}

// The baseline: one K-line view (its chart, windows and tabs) of the frame.
void BM_QuoteRepaintOneChart(benchmark::State& state)
{
    View view;
    QuoteRepaint(state, view);
}
BENCHMARK(BM_QuoteRepaintOneChart)->Unit(benchmark::kMillisecond);

// The same chart with the main chart's averages of a type (1 simple, 2 exponential) over bars.
void QuoteRepaintWithAverages(benchmark::State& state, int nMAType, const std::vector<kdata_t>& bars)
{
    CMA& ma = GetStockProfile()->m_techSet.m_ma;
    ma.m_nMAType = nMAType;
    {
        View view(bars);
        QuoteRepaint(state, view);
    }
    ma.m_nMAType = 1;
}

// The exponential averages over the same bars, printed as a ratio to the simple averages'.
void BM_QuoteRepaintOneChartEMA(benchmark::State& state)
{
    QuoteRepaintWithAverages(state, 2, FifteenYears());
}
BENCHMARK(BM_QuoteRepaintOneChartEMA)->Unit(benchmark::kMillisecond);

// Both over about 20,000 day bars, the exponential averages as a ratio to the simple ones.
void BM_QuoteRepaint20000Days(benchmark::State& state)
{
    QuoteRepaintWithAverages(state, 1, TwentyThousandDays());
}
BENCHMARK(BM_QuoteRepaint20000Days)->Unit(benchmark::kMillisecond);

void BM_QuoteRepaint20000DaysEMA(benchmark::State& state)
{
    QuoteRepaintWithAverages(state, 2, TwentyThousandDays());
}
BENCHMARK(BM_QuoteRepaint20000DaysEMA)->Unit(benchmark::kMillisecond);

// The nine-period view of the same frame: each of its nine charts takes the quote.
void BM_QuoteRepaintNinePeriods(benchmark::State& state)
{
    NinePeriods view;
    QuoteRepaint(state, view);
}
BENCHMARK(BM_QuoteRepaintNinePeriods)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv, "ratios in this run",
                                   {
                                       {"BM_QuoteRepaintNinePeriods", "BM_QuoteRepaintOneChart"},
                                       {"BM_QuoteRepaintOneChartEMA", "BM_QuoteRepaintOneChart"},
                                       {"BM_QuoteRepaint20000DaysEMA", "BM_QuoteRepaint20000Days"},
                                   });
}
