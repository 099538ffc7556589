// The blits of the charts' paths over a full-HD frame, as ratios to FillSolidRect of the same
// frame measured in the same run: StretchBlt of a caption or background picture stretched up to
// the frame, and TransparentBlt of a keyed picture (the buttons' parent-background mode) over it.
#include "bench/BenchCanvas.h"
#include "bench/BenchRun.h"
#include "platform/gdi.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

// A source picture of the given size with a pattern of colours and the key colour in between.
struct Picture {
    Picture(int w, int h) : canvas(w, h)
    {
        for (int y = 0; y < h; y += 8)
            for (int x = 0; x < w; x += 8)
                canvas.dc.FillSolidRect(x, y, 8, 8, ((x + y) / 8) % 3 == 0 ? RGB(255, 0, 255) : RGB(x & 0xff, y & 0xff, 90));
    }
    BenchCanvas canvas;
};

void BM_FillSolidRect(benchmark::State& state)
{
    BenchCanvas frame(kWidth, kHeight);
    const CRect all(0, 0, kWidth, kHeight);
    int value = 0;
    for (auto _ : state) {
        frame.dc.FillSolidRect(&all, RGB(value++ & 0xff, 0, 0));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FillSolidRect);

void BM_StretchBltDouble(benchmark::State& state)
{
    BenchCanvas frame(kWidth, kHeight);
    Picture picture(kWidth / 2, kHeight / 2);
    for (auto _ : state) {
        frame.dc.StretchBlt(0, 0, kWidth, kHeight, &picture.canvas.dc, 0, 0, kWidth / 2, kHeight / 2, SRCCOPY);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_StretchBltDouble);

void BM_StretchBlt720pToFrame(benchmark::State& state)
{
    BenchCanvas frame(kWidth, kHeight);
    Picture picture(1280, 720);
    for (auto _ : state) {
        frame.dc.StretchBlt(0, 0, kWidth, kHeight, &picture.canvas.dc, 0, 0, 1280, 720, SRCCOPY);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_StretchBlt720pToFrame);

void BM_StretchBltHalve(benchmark::State& state)
{
    BenchCanvas frame(kWidth, kHeight);
    Picture picture(kWidth * 2, kHeight * 2);
    for (auto _ : state) {
        frame.dc.StretchBlt(0, 0, kWidth, kHeight, &picture.canvas.dc, 0, 0, kWidth * 2, kHeight * 2, SRCCOPY);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_StretchBltHalve)->Unit(benchmark::kMillisecond);

void BM_TransparentBlt(benchmark::State& state)
{
    BenchCanvas frame(kWidth, kHeight);
    Picture picture(kWidth, kHeight);
    for (auto _ : state) {
        frame.dc.TransparentBlt(0, 0, kWidth, kHeight, &picture.canvas.dc, 0, 0, kWidth, kHeight, RGB(255, 0, 255));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TransparentBlt);

// Prints, after the usual table, each benchmark's time as a ratio to FillSolidRect's.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !BenchRunFailed(run))
                m_times[run.benchmark_name()] = run.GetAdjustedRealTime() * TimeScale(run.time_unit);
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const auto base = m_times.find("BM_FillSolidRect");
        if (base == m_times.end() || base->second <= 0)
            return;
        std::printf("\nratio to FillSolidRect of the same 1920 x 1080 frame:\n");
        for (const auto& [name, t] : m_times)
            if (name != base->first)
                std::printf("  %-28s %8.2f\n", name.c_str(), t / base->second);
    }

private:
    static double TimeScale(benchmark::TimeUnit unit)
    {
        switch (unit) {
        case benchmark::kNanosecond: return 1e-9;
        case benchmark::kMicrosecond: return 1e-6;
        case benchmark::kMillisecond: return 1e-3;
        default: return 1.0;
        }
    }
    std::map<std::string, double> m_times;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
