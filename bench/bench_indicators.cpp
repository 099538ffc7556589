// Every line of every indicator class computed over 1,000, 10,000 and 100,000 bars, walking
// upward as a chart does: the first bar with bUseLast FALSE, every later one with TRUE, from an
// empty cache. The counter "per_bar" is the time per bar; it must stay flat as the history grows,
// since no class may look back further than its parameters ask. The classes that read fund-flow or
// finance data get records made for their bars. CKLine, which has no lines, takes the price range
// of the 200 bars ending at each bar, as the main chart's scale does; CCW, which has none either,
// builds the chip page of the last bar (BM_ChipPage, time per page).
#include "indicators/ChipDistribution.h"
#include "tests/support/TechBars.h"
#include "tests/support/TechRegistry.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>

namespace {

const CKData& Bars(int nBars)
{
    static std::map<int, CKData> series;
    auto it = series.find(nBars);
    if (it == series.end())
        it = series.emplace(nBars, techtest::RandomBars(nBars, 7)).first;
    return it->second;
}

void PerBar(benchmark::State& state, int nBars)
{
    state.SetItemsProcessed(state.iterations() * nBars);
    state.counters["per_bar"] = benchmark::Counter(static_cast<double>(state.iterations()) * nBars,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void WalkEveryLine(benchmark::State& state, const techtest::TechKind& kind)
{
    const int nBars = static_cast<int>(state.range(0));
    CKData kd = Bars(nBars);
    auto t = kind.pfnCreate(&kd);
    for (auto _ : state) {
        t->ReleaseCache();
        techtest::LineValues io;
        for (int i = 0; i < nBars; ++i) {
            techtest::ComputeEveryLine(*t, kind, i, i > 0, io);
            benchmark::DoNotOptimize(io.adValue.data());
        }
    }
    PerBar(state, nBars);
}

void BM_KLinePriceRange(benchmark::State& state)
{
    const int nBars = static_cast<int>(state.range(0));
    CKData kd = Bars(nBars);
    CKLine kline(&kd);
    for (auto _ : state) {
        for (int i = 0; i < nBars; ++i) {
            double dMin = 0, dMax = 0;
            benchmark::DoNotOptimize(kline.GetPriceRange(std::max(0, i - 199), i, &dMin, &dMax, nullptr, nullptr));
        }
    }
    PerBar(state, nBars);
}

// What the chip page computes for the bar under the cursor: the distribution of the window 100
// bars before it in steps of 0.003 of the chart's price span, then the profit ratio, the average
// cost and the 90 % and 70 % cost ranges.
void BM_ChipPage(benchmark::State& state)
{
    const int nBars = static_cast<int>(state.range(0));
    CKData kd = Bars(nBars);
    const int nEnd = nBars - 1;
    float fLow = 0, fHigh = 0;
    kd.GetMinMaxInfo(std::max(0, nEnd - 199), nEnd, &fLow, &fHigh);
    const double dStep = 0.003 * (fHigh - fLow), dCapital = 0;
    CCW cw(&kd);
    CSPDWordArray prices, volumes;
    for (auto _ : state) {
        double dMin = 0, dMax = 0, dTotal = 0, dRemain = 0, d = 0, dLow = 0, dHigh = 0, dConcentration = 0;
        benchmark::DoNotOptimize(cw.CalcDistribution(nEnd, std::min(nEnd, 100), &dCapital, prices, volumes, &dMin,
                                                     &dMax, &dTotal, &dRemain, dStep));
        CCW::GetProfitRatio(&d, prices, volumes, kd[nEnd].m_fClose);
        CCW::GetAverageCost(&d, prices, volumes);
        CCW::GetCostRange(&dLow, &dHigh, &dConcentration, prices, 0.9, volumes);
        CCW::GetCostRange(&dLow, &dHigh, &dConcentration, prices, 0.7, volumes);
        benchmark::DoNotOptimize(dConcentration);
    }
    state.counters["levels"] = prices.GetSize();
}

} // namespace

int main(int argc, char** argv)
{
    for (const techtest::TechKind& kind : techtest::AllKinds())
        benchmark::RegisterBenchmark((std::string("BM_Walk/") + kind.szName).c_str(),
                                     [&kind](benchmark::State& state) { WalkEveryLine(state, kind); })
            ->Arg(1000)
            ->Arg(10000)
            ->Arg(100000)
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Walk/KLINE", BM_KLinePriceRange)
        ->Arg(1000)
        ->Arg(10000)
        ->Arg(100000)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ChipPage", BM_ChipPage)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
