// What a chart pays on every paint for the parts every chart shares (the axis frame of an
// indicator window with its dotted grid rows and labels, its title bar with three buttons), and
// what a colour and font reload from the host costs. The table is the host folder's ColorFont.ini,
// which the build copies next to the programs.
#include "bench/BenchCanvas.h"
#include "core/ChartDraw.h"
#include "core/ColorFont.h"
#include "platform/gdi.h"

#include <benchmark/benchmark.h>

namespace {

void BM_ColorFontLoadAll(benchmark::State& state)
{
    for (auto _ : state)
        GetColorFont()->LoadAll();
}
BENCHMARK(BM_ColorFontLoadAll)->Unit(benchmark::kMicrosecond);

// An indicator window of a full-HD chart: 1600 x 200 pixels, 5 grid rows with labels.
void BM_DrawAxisFrame(benchmark::State& state)
{
    BenchCanvas canvas(1700, 220);
    const CRect rc(60, 10, 1660, 210);
    for (auto _ : state)
        benchmark::DoNotOptimize(DrawAxisFrame(&canvas.dc, nullptr, 17, 5, FALSE, TRUE, 2, rc, -12.5, 37.25));
}
BENCHMARK(BM_DrawAxisFrame)->Unit(benchmark::kMicrosecond);

void BM_DrawTechTitle(benchmark::State& state)
{
    BenchCanvas canvas(1700, 20);
    const CRect rc(0, 0, 1700, 18);
    const LOGFONTW lf = GetColorFont()->m_lfNormal[CColorFont::lfTechTitle];
    for (auto _ : state)
        benchmark::DoNotOptimize(DrawTechTitle(&canvas.dc, 12, 3, FALSE, L"MACD(12,26,9)", lf, 0, RGB(200, 200, 200), rc));
}
BENCHMARK(BM_DrawTechTitle)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
