// Every indicator class filling a whole series of 1,000, 10,000 and 100,000 bars, then repainted
// as a chart does. The fill is FillCache from an empty cache; the classes whose scale is fixed or
// read off the volumes (PSY, R, RSI, MFI, DPER, VRSI, NVRSI, VOLUME) do not walk their lines
// there, and for them the fill is the chart's first upward walk, which computes and caches every
// bar. The repaint is every line of every bar read upward by the callers' rule once the cache is
// full. The baseline, measured in the same run, is a plain loop that writes the 20-bar rolling
// mean of the closes of the same bars into an array. After the runs a table gives each class's
// fill time per bar and its ratio to the baseline per line, at each size (it must stay flat as the
// history grows, since no class may look back further than its parameters ask), and its repaint
// time per bar and line. The classes with a parameter that chooses how their lines are computed
// (the moving averages' type, KDJ's J line, SAR's first direction) are measured in their other
// mode as well, rows "MA:EMA" and so on, with a table of that mode's times over the default's.
// BM_KLineViewSet fills what a K-line view shows (MA, VOLUME, MACD and KDJ)
// over 100,000 bars. The classes that read fund-flow or finance data get records made for their
// bars. CKLine, which has no lines, takes the price range of the 200 bars ending at each bar, as
// the main chart's scale does; CCW, which has none either, builds the chip page of the last bar
// (BM_ChipPage, time per page).
#include "bench/BenchRun.h"
#include "indicators/ChipDistribution.h"
#include "tests/support/TechBars.h"
#include "tests/support/TechRegistry.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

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

constexpr int kSizes[] = {1000, 10000, 100000};

// The lines a class draws: its widest line computation, or one per period of its list.
int LinesOf(const techtest::TechKind& kind, CKData& kd)
{
    if (kind.nLines != 0)
        return kind.nLines;
    auto t = kind.pfnCreate(&kd);
    return std::min(techtest::PeriodsOf(*t)->GetSize(), 6);
}

// The classes whose FillCache leaves their lines to the first walk (see the head of the file).
bool FillsOnFirstWalk(const techtest::TechKind& kind)
{
    for (const char* szName : {"PSY", "R", "RSI", "MFI", "DPER", "VRSI", "NVRSI", "VOLUME"})
        if (std::string(kind.szName) == szName)
            return true;
    return false;
}

// The classes with a parameter that chooses how their lines are computed, in the other mode: a
// row of their own in the table, under the class name and the mode.
struct ModeVariant_t {
    const char* szKind; // the class as AllKinds names it
    const char* szMode;
    void (*pfnSet)(CTechnique& t);
};
const ModeVariant_t kModeVariants[] = {
    {"MA", "EMA", [](CTechnique& t) { static_cast<CMABase&>(t).m_nMAType = 2; }},
    {"MA2", "EMA", [](CTechnique& t) { static_cast<CMABase&>(t).m_nMAType = 2; }},
    {"KDJ", "J3D-2K", [](CTechnique& t) { static_cast<CKDJ&>(t).m_nJMode = 0; }},
    {"SAR", "falling", [](CTechnique& t) { static_cast<CSAR&>(t).m_nInitialTrend = 0; }},
};

// A class in the mode it is measured in: its defaults, or a variant's mode.
std::shared_ptr<CTechnique> Create(const techtest::TechKind& kind, const ModeVariant_t* pMode, CKData* pKData)
{
    auto t = kind.pfnCreate(pKData);
    if (pMode)
        pMode->pfnSet(*t);
    return t;
}

// Every line of every bar read upward by the callers' rule. The line computation is chosen once
// per walk and the values summed, so that the walk costs what a chart's own loop over the bars
// does and the figure is the class's.
void ReadUpward(CTechnique& t, const techtest::TechKind& kind, int nBars)
{
    std::array<double, 6> v{};
    double dSum = 0.0;
    bool bAny = false;
    auto walk = [&](auto&& compute) {
        for (int i = 0; i < nBars; ++i)
            if (compute(i, bAny)) {
                dSum += v[0];
                bAny = true;
            }
    };
    switch (kind.nLines) {
    case 0: {
        const CSPDWordArray& periods = *techtest::PeriodsOf(t);
        const int nPeriods = std::min(periods.GetSize(), 6);
        std::array<bool, 6> abHave{};
        for (int i = 0; i < nBars; ++i)
            for (int k = 0; k < nPeriods; ++k) {
                const auto s = static_cast<std::size_t>(k);
                abHave[s] = t.ComputeForPeriod(&v[s], i, static_cast<int>(periods[k]), abHave[s]);
                dSum += abHave[s] ? v[s] : 0.0;
            }
        break;
    }
    case 1:
        walk([&](int i, BOOL b) { return t.ComputeLines1(&v[0], i, b); });
        break;
    case 2:
        walk([&](int i, BOOL b) { return t.ComputeLines2(&v[0], &v[1], i, b); });
        break;
    case 3:
        walk([&](int i, BOOL b) { return t.ComputeLines3(&v[0], &v[1], &v[2], i, b); });
        break;
    case 4:
        walk([&](int i, BOOL b) { return t.ComputeLines4(&v[0], &v[1], &v[2], &v[3], i, b); });
        break;
    case 5:
        walk([&](int i, BOOL b) { return t.ComputeLines5(&v[0], &v[1], &v[2], &v[3], &v[4], i, b); });
        break;
    default:
        walk([&](int i, BOOL b) { return t.ComputeLines6(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], i, b); });
        break;
    }
    benchmark::DoNotOptimize(dSum);
}

// Every bar computed and cached from an empty cache.
void Fill(CTechnique& t, const techtest::TechKind& kind, int nBars)
{
    t.ReleaseCache();
    benchmark::DoNotOptimize(t.FillCache(0, -1, FALSE));
    if (FillsOnFirstWalk(kind))
        ReadUpward(t, kind, nBars);
}

void BM_Baseline(benchmark::State& state)
{
    const int nBars = static_cast<int>(state.range(0));
    const CKData& kd = Bars(nBars);
    std::vector<double> adMean(static_cast<std::size_t>(nBars));
    for (auto _ : state) {
        double dSum = 0.0;
        for (int i = 0; i < nBars; ++i) {
            dSum += kd[i].m_fClose;
            if (i >= 20)
                dSum -= kd[i - 20].m_fClose;
            adMean[static_cast<std::size_t>(i)] = i >= 19 ? dSum / 20 : 0.0;
        }
        benchmark::DoNotOptimize(adMean.data());
        benchmark::ClobberMemory();
    }
    PerBar(state, nBars);
}

void BM_Fill(benchmark::State& state, const techtest::TechKind& kind, const ModeVariant_t* pMode)
{
    const int nBars = static_cast<int>(state.range(0));
    CKData kd = Bars(nBars);
    auto t = Create(kind, pMode, &kd);
    for (auto _ : state)
        Fill(*t, kind, nBars);
    PerBar(state, nBars);
}

void BM_Repaint(benchmark::State& state, const techtest::TechKind& kind, const ModeVariant_t* pMode)
{
    const int nBars = static_cast<int>(state.range(0));
    CKData kd = Bars(nBars);
    auto t = Create(kind, pMode, &kd);
    Fill(*t, kind, nBars);
    for (auto _ : state)
        ReadUpward(*t, kind, nBars);
    PerBar(state, nBars);
}

const techtest::TechKind& KindNamed(const char* szName)
{
    for (const techtest::TechKind& kind : techtest::AllKinds())
        if (std::string(kind.szName) == szName)
            return kind;
    std::abort();
}

// What a K-line view fills over its bars: MA on the price chart, VOLUME, MACD and KDJ below.
void BM_KLineViewSet(benchmark::State& state)
{
    const int nBars = static_cast<int>(state.range(0));
    CKData kd = Bars(nBars);
    std::vector<std::pair<const techtest::TechKind*, std::shared_ptr<CTechnique>>> set;
    for (const char* szName : {"MA", "VOLUME", "MACD", "KDJ"})
        set.emplace_back(&KindNamed(szName), KindNamed(szName).pfnCreate(&kd));
    for (auto _ : state)
        for (auto& [pKind, t] : set)
            Fill(*t, *pKind, nBars);
    PerBar(state, nBars);
}

// Keeps the time per bar of every run for the table printed at the end.
class CPerBarReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !BenchRunFailed(run)) {
                const auto it = run.counters.find("per_bar");
                if (it == run.counters.end())
                    continue;
                std::string name = run.benchmark_name();
                const std::size_t nOption = name.find("/min_time:");
                if (nOption != std::string::npos)
                    name.erase(nOption);
                // With --benchmark_repetitions the fastest run stands: the others met more noise.
                const double dNs = it->second.value * 1e9;
                const auto kept = m_perBar.find(name);
                m_perBar[name] = kept == m_perBar.end() ? dNs : std::min(kept->second, dNs);
            }
        ConsoleReporter::ReportRuns(runs);
    }
    // ns per bar, or a negative number when the benchmark did not run.
    double PerBarNs(const std::string& name) const
    {
        const auto it = m_perBar.find(name);
        return it == m_perBar.end() ? -1.0 : it->second;
    }

private:
    std::map<std::string, double> m_perBar;
};

std::string VariantName(const ModeVariant_t& mode)
{
    return std::string(mode.szKind) + ":" + mode.szMode;
}

std::string SizedName(const std::string& name, int nBars)
{
    return name + "/" + std::to_string(nBars);
}

void PrintTable(const CPerBarReporter& reporter)
{
    double adBase[3] = {};
    std::printf("\nbaseline (20-bar rolling mean of the closes), ns per bar:");
    for (int s = 0; s < 3; ++s) {
        adBase[s] = reporter.PerBarNs(SizedName("BM_Baseline", kSizes[s]));
        std::printf("  %d bars %.2f", kSizes[s], adBase[s]);
    }
    std::printf("\nfill (FillCache from empty, or the first walk where it does not walk) and repaint (upward read "
                "of the filled cache)\n\n%-11s %3s | %10s %10s %10s | %8s %8s %8s | %9s | %s\n",
                "class", "lines", "ns/bar 1k", "ns/bar 10k", "ns/bar 100k", "x/line 1k", "x/line 10k", "x/line 100k",
                "repaint", "fill within 4x");
    std::printf("%-11s %3s | %10s %10s %10s | %8s %8s %8s | %9s |\n", "", "", "", "", "", "", "", "", "ns/line");
    CKData kd = techtest::RandomBars(300, 7);
    int nWithin = 0, nClasses = 0;
    const auto row = [&](const techtest::TechKind& kind, const std::string& name) {
        const int nLines = LinesOf(kind, kd);
        double adNs[3] = {}, adRatio[3] = {};
        bool bWithin = true, bRan = true;
        for (int s = 0; s < 3; ++s) {
            adNs[s] = reporter.PerBarNs(SizedName("BM_Fill/" + name, kSizes[s]));
            bRan = bRan && adNs[s] >= 0 && adBase[s] > 0;
            adRatio[s] = bRan ? adNs[s] / (adBase[s] * nLines) : 0.0;
            bWithin = bWithin && adRatio[s] <= 4.0;
        }
        if (!bRan)
            return;
        const double dRepaint = reporter.PerBarNs(SizedName("BM_Repaint/" + name, kSizes[2]));
        ++nClasses;
        nWithin += bWithin ? 1 : 0;
        std::printf("%-11s %3d | %10.1f %10.1f %10.1f | %8.2f %8.2f %8.2f | %9.2f | %s\n", name.c_str(), nLines, adNs[0],
                    adNs[1], adNs[2], adRatio[0], adRatio[1], adRatio[2], dRepaint >= 0 ? dRepaint / nLines : 0.0,
                    bWithin ? "yes" : "no");
    };
    for (const techtest::TechKind& kind : techtest::AllKinds())
        row(kind, kind.szName);
    for (const ModeVariant_t& mode : kModeVariants)
        row(KindNamed(mode.szKind), VariantName(mode));
    // The other mode against the default one, fill and repaint.
    std::printf("\nother mode / default mode:    fill 1k   fill 10k  fill 100k  repaint 100k\n");
    for (const ModeVariant_t& mode : kModeVariants) {
        std::printf("%-28s", VariantName(mode).c_str());
        for (int s = 0; s < 3; ++s) {
            const double dMode = reporter.PerBarNs(SizedName("BM_Fill/" + VariantName(mode), kSizes[s]));
            const double dDefault = reporter.PerBarNs(SizedName(std::string("BM_Fill/") + mode.szKind, kSizes[s]));
            std::printf(" %9.2f", dMode > 0 && dDefault > 0 ? dMode / dDefault : 0.0);
        }
        const double dMode = reporter.PerBarNs(SizedName("BM_Repaint/" + VariantName(mode), kSizes[2]));
        const double dDefault = reporter.PerBarNs(SizedName(std::string("BM_Repaint/") + mode.szKind, kSizes[2]));
        std::printf(" %12.2f\n", dMode > 0 && dDefault > 0 ? dMode / dDefault : 0.0);
    }
    std::printf("\nfill within 4x per line at every size: %d of %d classes\n", nWithin, nClasses);
    const double dSet = reporter.PerBarNs(SizedName("BM_KLineViewSet", 100000));
    if (dSet >= 0 && adBase[2] > 0)
        std::printf("\nK-line view set (MA, VOLUME, MACD, KDJ) over 100,000 bars: %.1f ns per bar, %.2f x baseline\n",
                    dSet, dSet / adBase[2]);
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
    benchmark::RegisterBenchmark("BM_Baseline", BM_Baseline)->Arg(1000)->Arg(10000)->Arg(100000)->MinTime(0.05);
    const auto registerKind = [](const techtest::TechKind& kind, const ModeVariant_t* pMode) {
        const std::string name = pMode ? VariantName(*pMode) : std::string(kind.szName);
        benchmark::RegisterBenchmark(("BM_Fill/" + name).c_str(),
                                     [&kind, pMode](benchmark::State& state) { BM_Fill(state, kind, pMode); })
            ->Arg(1000)
            ->Arg(10000)
            ->Arg(100000)
            ->MinTime(0.05)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_Repaint/" + name).c_str(),
                                     [&kind, pMode](benchmark::State& state) { BM_Repaint(state, kind, pMode); })
            ->Arg(100000)
            ->MinTime(0.05)
            ->Unit(benchmark::kMillisecond);
    };
    for (const techtest::TechKind& kind : techtest::AllKinds())
        registerKind(kind, nullptr);
    for (const ModeVariant_t& mode : kModeVariants)
        registerKind(KindNamed(mode.szKind), &mode);
    benchmark::RegisterBenchmark("BM_KLineViewSet", BM_KLineViewSet)->Arg(100000)->MinTime(0.05)->Unit(
        benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Walk/KLINE", BM_KLinePriceRange)
        ->Arg(1000)
        ->Arg(10000)
        ->Arg(100000)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ChipPage", BM_ChipPage)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    CPerBarReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintTable(reporter);
    benchmark::Shutdown();
    return 0;
}
