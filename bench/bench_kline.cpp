// What a K-line chart costs a user: a full repaint of a full-HD chart, a repaint at the widest
// zoom, a cross-hair move, a zoom step over a long history and the first draw after a page of
// history arrived. Each figure is also given as x_fill, its time over that of FillSolidRect of
// the same 1920 x 1080 frame measured in the same run, and the ratios are printed again at the
// end. The colour table is the host folder's ColorFont.ini.
#include "bench/BenchBars.h"
#include "bench/BenchCanvas.h"
#include "bench/RatioReporter.h"
#include "core/ColorFont.h"
#include "core/QuoteRecords.h"
#include "indicators/TechniqueSet.h"
#include "kline/KLineProfile.h"
#include "kline/StockGraph.h"
#include "platform/base/files.h"
#include "platform/gdi/DrawRecorder.h"
#include "platform/gdi/GdiApi.h"
#include "platform/mfc.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWidth = 1920, kHeight = 1080;
const RECT kFrame{0, 0, kWidth, kHeight};

// FillSolidRect of the frame, in nanoseconds: the best of several rounds.
double FillNs()
{
    static const double s_ns = MeasureFillNs(kWidth, kHeight);
    return s_ns;
}

// Runs body once per iteration and reports its time over the fill's.
template <typename Body>
void Measure(benchmark::State& state, Body&& body)
{
    double total = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        body();
        total += std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
    }
    state.counters["x_fill"] = total / static_cast<double>(state.iterations()) / FillNs();
}

std::vector<kdata_t> Bars(int n, DWORD dwFirstYear)
{
    std::vector<kdata_t> bars;
    bench::CWalkBars walk;
    // Calendar days of 28 per month keep every date real without a calendar.
    for (int i = 0; i < n; ++i)
        bars.push_back(walk.Next((dwFirstYear + static_cast<DWORD>(i / 336)) * 10000 +
                                 static_cast<DWORD>(i / 28 % 12 + 1) * 100 + static_cast<DWORD>(i % 28 + 1)));
    return bars;
}

void Feed(CStockGraph& g, const std::vector<kdata_t>& bars)
{
    quote_packet_t p{};
    p.m_nType = PK_KDATA_DAY;
    p.m_nCount = static_cast<int>(bars.size());
    p.m_pData = const_cast<kdata_t*>(bars.data());
    p.m_nDataLen = bars.size() * sizeof(kdata_t);
    g.OnReceiveData(&p);
}

// A full-HD owner window and its engine over n bars with MA and VOL, MACD and KDJ.
struct Chart {
    explicit Chart(int nBars, float fPitch)
    {
        static const bool s_host = [] {
            GetColorFont(); // read from the program's own folder first
            const auto dir = std::filesystem::temp_directory_path() / "trellis-bench-kline";
            std::filesystem::create_directories(dir);
            plat::SetHostExePath((dir / "trellis-host").string());
            return true;
        }();
        (void)s_host;
        CSPDWordArray& techs = ProfileTechs();
        techs.RemoveAll();
        for (DWORD id : {14u, 12u, 30u})
            techs.Add(id);
        CSPDWordArray& main = ProfileKLineTechs();
        main.RemoveAll();
        main.Add(1);
        wnd.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr, nullptr);
        graph.m_pOwner = &wnd;
        stockkey_t key = MakeStockKey(MARKET_SHSE, "600000");
        graph.SetStock(key);
        graph.BindData();
        Feed(graph, Bars(nBars, 1990));
        graph.m_fPitch = fPitch;
        graph.Draw(&canvas.dc, FALSE, kFrame);
    }
    ~Chart() { wnd.DestroyWindow(); }
    void Draw() { graph.Draw(&canvas.dc, FALSE, kFrame); }

    CWnd wnd;
    CStockGraph graph;
    BenchCanvas canvas{kWidth, kHeight};
};

void BM_FillSolidRect1080p(benchmark::State& state)
{
    BenchCanvas canvas(kWidth, kHeight);
    int k = 0;
    Measure(state, [&] { canvas.dc.FillSolidRect(&kFrame, RGB(++k & 0xff, 0, 0)); });
}
BENCHMARK(BM_FillSolidRect1080p)->Unit(benchmark::kMicrosecond);

// Every pixel of the chart again: 250 bars filling the width, MA and three windows.
void BM_FullRepaint250Bars(benchmark::State& state)
{
    Chart chart(250, 7.4f);
    Measure(state, [&] { chart.Draw(); });
}
BENCHMARK(BM_FullRepaint250Bars)->Unit(benchmark::kMicrosecond);

// The widest zoom: 0.2 pixel a bar over 100,000 bars, about 9,300 of them on the screen, with
// several bars in every pixel column.
void BM_WidestZoomRepaint100kBars(benchmark::State& state)
{
    Chart chart(100000, 0.2f);
    Measure(state, [&] { chart.Draw(); });
}
BENCHMARK(BM_WidestZoomRepaint100kBars)->Unit(benchmark::kMicrosecond);

// What the widest zoom's picture costs at the least: the one-pixel columns its draw hands the
// DC (recorded from the chart's own draw, in its order and colours), stored into the frame with
// the plainest loop and nothing else: no lookup, no clipping, no text, no fills.
void BM_WidestZoomColumnPixelsAlone(benchmark::State& state)
{
    struct column_t {
        int x, nTop, nBottom;
        std::uint32_t px;
    };
    std::vector<column_t> columns;
    Chart chart(100000, 0.2f);
    plat::DrawRecorder recorder;
    plat::AttachRecorder(chart.canvas.dc.GetSafeHdc(), &recorder);
    chart.Draw();
    plat::AttachRecorder(chart.canvas.dc.GetSafeHdc(), nullptr);
    for (const plat::DrawRecord& r : recorder.OfKind(plat::DrawKind::Polyline)) {
        if (r.points.size() != 2 || r.points[0].x != r.points[1].x || r.points[0].x < 0 || r.points[0].x >= kWidth)
            continue;
        const POINT a = r.points[0], b = r.points[1];
        const int nTop = std::max(0, a.y < b.y ? a.y : b.y + 1), nBottom = std::min(kHeight, a.y < b.y ? b.y : a.y + 1);
        if (nTop < nBottom)
            columns.push_back(column_t{a.x, nTop, nBottom, plat::ToPixel(r.penColor)});
    }
    plat::Surface& frame = *plat::BitmapSurface(static_cast<HBITMAP>(chart.canvas.bitmap.GetSafeHandle()));
    Measure(state, [&] {
        for (const column_t& c : columns) {
            std::uint32_t* p = frame.Row(c.nTop) + c.x;
            for (int y = c.nTop; y < c.nBottom; ++y, p += kWidth)
                *p = c.px;
        }
        benchmark::ClobberMemory();
    });
    state.counters["columns"] = static_cast<double>(columns.size());
}
BENCHMARK(BM_WidestZoomColumnPixelsAlone)->Unit(benchmark::kMicrosecond);

// The mouse moving one bar in cross-hair mode: the XOR cross-hair, the cursor box and the
// titles' values, nothing recomputed.
void BM_CrossHairMove(benchmark::State& state)
{
    Chart chart(250, 7.4f);
    const RECT& rc = chart.graph.m_rcBars;
    const POINT a{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    chart.graph.OnLButtonDblClk(a);
    int k = 0;
    Measure(state, [&] { chart.graph.OnMouseMove(POINT{a.x + (++k % 2) * 8, a.y + k % 3}); });
}
BENCHMARK(BM_CrossHairMove)->Unit(benchmark::kMicrosecond);

// A zoom step in from 9 pixels per bar with its repaint, over a history of 100,000 bars.
void BM_ZoomStep100kBars(benchmark::State& state)
{
    Chart chart(100000, 9.0f);
    Measure(state, [&] {
        chart.graph.m_fPitch = 9.0f;
        chart.graph.ZoomIn();
        chart.Draw();
    });
}
BENCHMARK(BM_ZoomStep100kBars)->Unit(benchmark::kMicrosecond);

// A page of 250 bars arriving in front of 10,000: every indicator is computed afresh.
void BM_FirstDrawAfterHistoryPage10k(benchmark::State& state)
{
    Chart chart(10000, 7.4f);
    const std::vector<kdata_t> all = Bars(10000, 1990);
    const std::vector<kdata_t> page(all.begin(), all.begin() + 250);
    Measure(state, [&] {
        Feed(chart.graph, page);
        chart.Draw();
    });
}
BENCHMARK(BM_FirstDrawAfterHistoryPage10k)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv, "ratios in this run",
                                   {
                                       {"BM_FullRepaint250Bars", "BM_FillSolidRect1080p"},
                                       {"BM_WidestZoomRepaint100kBars", "BM_FillSolidRect1080p"},
                                       {"BM_WidestZoomColumnPixelsAlone", "BM_FillSolidRect1080p"},
                                       {"BM_CrossHairMove", "BM_FullRepaint250Bars"},
                                       {"BM_ZoomStep100kBars", "BM_FillSolidRect1080p"},
                                   });
}
