// FillSolidRect over a full-HD buffer against memset of the same bytes: the cost of a view's
// background fill, which every paint starts with.
#include "bench/BenchCanvas.h"
#include "platform/gdi.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

void BM_Memset(benchmark::State& state)
{
    plat::Surface surface(kWidth, kHeight);
    int value = 0;
    for (auto _ : state) {
        std::memset(surface.Pixels().data(), value++ & 0xff, surface.Pixels().size() * sizeof(std::uint32_t));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kWidth * kHeight * 4);
}
BENCHMARK(BM_Memset);

void BM_FillSolidRect(benchmark::State& state)
{
    BenchCanvas canvas(kWidth, kHeight);
    const CRect all(0, 0, kWidth, kHeight);
    int value = 0;
    for (auto _ : state) {
        canvas.dc.FillSolidRect(&all, RGB(value & 0xff, 0, 0));
        ++value;
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kWidth * kHeight * 4);
}
BENCHMARK(BM_FillSolidRect);

// The same fill through a clip of two rectangles (a view's paint with a child window excluded).
void BM_FillSolidRectClipped(benchmark::State& state)
{
    BenchCanvas canvas(kWidth, kHeight);
    canvas.dc.ExcludeClipRect(1500, 0, 1920, 400);
    const CRect all(0, 0, kWidth, kHeight);
    for (auto _ : state) {
        canvas.dc.FillSolidRect(&all, RGB(0, 0, 40));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kWidth * kHeight * 4);
}
BENCHMARK(BM_FillSolidRectClipped);

} // namespace

BENCHMARK_MAIN();
