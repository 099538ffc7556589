// Bar inserts and rights adjustment of the stock-data library.
//
// The inserts report the time per bar (counter "per_bar") at 1,000, 10,000 and 100,000 bars
// already held: appending in date order, and putting a page of 250 older bars in front bar by
// bar, newest of the page first or oldest first. The figure must stay flat as the history grows.
#include "outside/tallybase/Tallybase.h"
#include "platform/base/chinatime.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kPage = 250;

// n consecutive calendar days from 1900-01-01, as bars with a gently moving close.
std::vector<kdata_t> MakeBars(int n)
{
    std::vector<kdata_t> bars(static_cast<std::size_t>(n));
    const std::int64_t start = *plat::MakeLocalTimeStrict(1900, 1, 1);
    for (int k = 0; k < n; ++k) {
        const std::tm day = plat::LocalTime(start + std::int64_t{k} * 86400);
        kdata_t& bar = bars[static_cast<std::size_t>(k)];
        bar.m_date = static_cast<DWORD>((day.tm_year + 1900) * 10000 + (day.tm_mon + 1) * 100 + day.tm_mday);
        bar.m_fClose = 10.0f + static_cast<float>(k % 97) * 0.05f;
        bar.m_fOpen = bar.m_fClose - 0.02f;
        bar.m_fHigh = bar.m_fClose + 0.1f;
        bar.m_fLow = bar.m_fClose - 0.1f;
        bar.m_fVolume = 1000.0f + static_cast<float>(k % 13);
        bar.m_fAmount = bar.m_fVolume * bar.m_fClose;
    }
    return bars;
}

void PerBar(benchmark::State& state, std::int64_t nBarsPerIteration)
{
    state.SetItemsProcessed(state.iterations() * nBarsPerIteration);
    state.counters["per_bar"] = benchmark::Counter(static_cast<double>(state.iterations() * nBarsPerIteration),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Appends the next 250 bars in date order to a series already holding state.range(0) bars.
void BM_InsertInDateOrder(benchmark::State& state)
{
    const int nHeld = static_cast<int>(state.range(0));
    const std::vector<kdata_t> bars = MakeBars(nHeld + kPage);
    CKData held;
    for (int k = 0; k < nHeld; ++k)
        held.InsertKDataSort(bars[static_cast<std::size_t>(k)]);
    for (auto _ : state) {
        state.PauseTiming();
        CKData kdata = held;
        state.ResumeTiming();
        for (int k = nHeld; k < nHeld + kPage; ++k)
            benchmark::DoNotOptimize(kdata.InsertKDataSort(bars[static_cast<std::size_t>(k)]));
    }
    PerBar(state, kPage);
}

// Puts a page of 250 older bars in front of a series holding state.range(0) bars, bar by bar;
// state.range(1) = 1: newest of the page first, 0: oldest first.
void BM_InsertPageInFront(benchmark::State& state)
{
    const int nHeld = static_cast<int>(state.range(0));
    const bool bNewestFirst = state.range(1) != 0;
    const std::vector<kdata_t> bars = MakeBars(nHeld + kPage);
    CKData held;
    for (int k = kPage; k < nHeld + kPage; ++k)
        held.InsertKDataSort(bars[static_cast<std::size_t>(k)]);
    for (auto _ : state) {
        state.PauseTiming();
        CKData kdata = held;
        state.ResumeTiming();
        for (int n = 0; n < kPage; ++n)
            benchmark::DoNotOptimize(
                kdata.InsertKDataSort(bars[static_cast<std::size_t>(bNewestFirst ? kPage - 1 - n : n)]));
    }
    PerBar(state, kPage);
}

// The history of a chart: 10,000 bars in date order.
void BM_HistoryInDateOrder(benchmark::State& state)
{
    const std::vector<kdata_t> bars = MakeBars(40 * kPage);
    for (auto _ : state) {
        CKData kdata;
        for (const kdata_t& bar : bars)
            kdata.InsertKDataSort(bar);
        benchmark::DoNotOptimize(kdata.GetData());
    }
    PerBar(state, 40 * kPage);
}

// The history of a chart paged back: the newest 250 bars, then 40 older pages of 250 put in
// front bar by bar (state.range(0) = 1: each page newest first, 0: oldest first).
void BM_HistoryPagesInFront(benchmark::State& state)
{
    const bool bNewestFirst = state.range(0) != 0;
    const std::vector<kdata_t> bars = MakeBars(41 * kPage);
    for (auto _ : state) {
        CKData kdata;
        for (int page = 40; page >= 0; --page)
            for (int n = 0; n < kPage; ++n)
                kdata.InsertKDataSort(bars[static_cast<std::size_t>(page * kPage + (bNewestFirst ? kPage - 1 - n : n))]);
        benchmark::DoNotOptimize(kdata.GetData());
    }
    PerBar(state, 41 * kPage);
}

// One rights conversion of 10,000 day bars with 20 events, alternating forward and backward
// (each conversion starts again from the raw bars).
void BM_RightsAdjust(benchmark::State& state)
{
    const std::vector<kdata_t> bars = MakeBars(10000);
    CKData kdata;
    for (const kdata_t& bar : bars)
        kdata.InsertKDataSort(bar);
    CDRData records;
    for (int e = 0; e < 20; ++e) {
        drdata_t r{};
        r.m_date = bars[static_cast<std::size_t>(250 + e * 480)].m_date;
        r.m_fBonus = e % 2 ? 0.3f : 0.0f;
        r.m_fRights = e % 3 == 0 ? 0.2f : 0.0f;
        r.m_fRightsPrice = 6.0f;
        r.m_fDividend = 0.15f;
        records.InsertDRDataSort(r);
    }
    kdata.SetDRData(records);
    int nMode = RIGHTS_FORWARD;
    for (auto _ : state) {
        kdata.ChangeCurFormat(nMode, 20040519, 11.0);
        nMode = nMode == RIGHTS_FORWARD ? RIGHTS_BACKWARD : RIGHTS_FORWARD;
        benchmark::DoNotOptimize(kdata.GetData());
    }
    PerBar(state, kdata.GetSize());
}

} // namespace

BENCHMARK(BM_InsertInDateOrder)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_InsertPageInFront)->ArgsProduct({{1000, 10000, 100000}, {1, 0}})->ArgNames({"held", "newest_first"});
BENCHMARK(BM_HistoryInDateOrder);
BENCHMARK(BM_HistoryPagesInFront)->Arg(1)->Arg(0)->ArgName("newest_first");
BENCHMARK(BM_RightsAdjust)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
