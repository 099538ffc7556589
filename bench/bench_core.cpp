// The list column model as a list drives it: the text of every one of the 149 columns for 5,000
// rows, against a plain loop formatting one double per cell with swprintf; and a local sort of
// 10,000 rows by CompareRowsByColumn, against std::sort of 10,000 doubles. After the run each
// figure is printed as a ratio to its baseline.
#include "bench/BenchRun.h"
#include "core/ListColumns.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// Two list operations are timed, each beside a plain baseline over rows from the same MakeRows,
// whose fixed seed gives equal rows for equal counts. The rows are built ahead of the timed loops.
// RatioReporter collects the times while the runs are reported, and main then looks them up by the
// names of the benchmark functions and prints the quotients. Times are stored without their unit,
// so both sides of a pair have to be registered with the same one.
constexpr int kTextRows = 5000;
constexpr int kSortRows = 10000;

// Rows of varied quotes with every block filled, one in twenty without a quote at all.
std::vector<stock_row_t> MakeRows(int n)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> change(-0.1f, 0.1f);
    std::vector<stock_row_t> rows(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        stock_row_t& row = rows[static_cast<std::size_t>(i)];
        report_t& r = row.m_report;
        r.m_dwMarket = i % 2 ? MARKET_SZSE : MARKET_SHSE;
        // Even rows get Shanghai codes from 600000 up, odd rows Shenzhen codes padded to six
        // digits: row 0 is "600000", row 41 is "000041".
        std::snprintf(r.m_szCode, sizeof r.m_szCode, "%06d", i % 2 ? i : 600000 + i);
        // These rows keep only their market and code: 250 of 5,000, or 500 of 10,000.
        if (i % 20 == 0)
            continue;
        // Runs from 5.0 to about 34.9 and repeats every 300 rows; the price then lies within 10%
        // of it.
        r.m_fPrevClose = 5.0f + static_cast<float>(i % 300) * 0.1f;
        r.m_fPrice = r.m_fPrevClose * (1.0f + change(random));
        r.m_fOpen = r.m_fPrevClose;
        r.m_fHigh = std::max(r.m_fPrice, r.m_fOpen) * 1.01f;
        r.m_fLow = std::min(r.m_fPrice, r.m_fOpen) * 0.99f;
        r.m_fVolume = 1e6f + static_cast<float>(i) * 977.0f;
        r.m_fAmount = r.m_fVolume * r.m_fPrice;
        for (int k = 0; k < 5; ++k) {
            // The book steps away from the price by 0.01 a level: a price of 10.00 gives bids of
            // 9.99 to 9.95 and offers of 10.01 to 10.05.
            r.m_fBuyPrice[k] = r.m_fPrice - 0.01f * static_cast<float>(k + 1);
            r.m_fSellPrice[k] = r.m_fPrice + 0.01f * static_cast<float>(k + 1);
            r.m_fBuyVolume[k] = static_cast<float>(100 * (k + 1 + i % 7));
            r.m_fSellVolume[k] = static_cast<float>(100 * (5 - k + i % 5));
        }
        r.m_fInnerVolume = r.m_fVolume * 0.45f;
        r.m_fVolumeRatio = 1.2f;
        r.m_fRiseSpeed = change(random);
        r.m_fLastVolume = static_cast<float>(i % 9 - 4) * 100.0f;
        r.m_fTurnover = 1.5f;
        row.m_nDate = 20240105;
        row.m_fundFlow.m_fNetInflow = static_cast<float>(i) * 1.5e5f;
        row.m_finance.m_dwMarket = r.m_dwMarket;
        // The length is that of the destination, so the code array of report_t must be at least as
        // large.
        std::memcpy(row.m_finance.m_szCode, r.m_szCode, sizeof row.m_finance.m_szCode);
        row.m_finance.m_fEps = 0.3f;
        row.m_finance.m_fNetAssetsPerShare = 4.0f;
        row.m_finance.m_fTotalShares = 2e9f;
        row.m_finance.m_fAShares = 1.5e9f;
        row.m_rating.m_nGrowthStars = i % 5;
        row.m_plate.m_fChangePercent = change(random) * 100.0f;
    }
    return rows;
}

void BM_FormatDoublesBaseline(benchmark::State& state)
{
    const std::vector<stock_row_t> rows = MakeRows(kTextRows);
    wchar_t buffer[64];
    for (auto _ : state) {
        for (const stock_row_t& row : rows)
            for (int nColumn = LIST_COLUMN_FIRST; nColumn <= LIST_COLUMN_LAST; ++nColumn) {
                // Adding the column number gives each cell of a row a different value to format.
                std::swprintf(buffer, 64, L"%.2f", static_cast<double>(row.m_report.m_fPrice) + nColumn);
                benchmark::DoNotOptimize(buffer);
            }
    }
    // This is the number of cells only while LIST_COLUMN_FIRST is 1.
    state.SetItemsProcessed(state.iterations() * kTextRows * LIST_COLUMN_LAST);
}

void BM_GetCellText(benchmark::State& state)
{
    std::vector<stock_row_t> rows = MakeRows(kTextRows);
    for (auto _ : state) {
        for (stock_row_t& row : rows)
            for (int nColumn = LIST_COLUMN_FIRST; nColumn <= LIST_COLUMN_LAST; ++nColumn) {
                // The string is built and released inside the timed loop, so that cost counts,
                // while the baseline writes into one stack buffer.
                CString s = GetCellText(row, nColumn);
                benchmark::DoNotOptimize(s);
            }
    }
    state.SetItemsProcessed(state.iterations() * kTextRows * LIST_COLUMN_LAST);
}

void BM_SortDoublesBaseline(benchmark::State& state)
{
    std::vector<stock_row_t> rows = MakeRows(kSortRows);
    std::vector<double> values;
    for (const stock_row_t& row : rows)
        values.push_back(row.m_report.m_fPrice);
    for (auto _ : state) {
        // Without a fresh copy, later iterations would sort input that is already sorted. The copy
        // is timed here and in BM_CompareRowsSort alike.
        std::vector<double> v = values;
        std::sort(v.begin(), v.end());
        benchmark::DoNotOptimize(v.data());
    }
    state.SetItemsProcessed(state.iterations() * kSortRows);
}

// A list sorts its row links; here pointers to the rows, by change in percent (column 6).
void BM_CompareRowsSort(benchmark::State& state)
{
    std::vector<stock_row_t> rows = MakeRows(kSortRows);
    std::vector<stock_row_t*> order;
    for (stock_row_t& row : rows)
        order.push_back(&row);
    for (auto _ : state) {
        std::vector<stock_row_t*> v = order;
        // The test is strictly below zero because std::sort needs equal rows to compare false both
        // ways.
        std::sort(v.begin(), v.end(), [](stock_row_t* a, stock_row_t* b) { return CompareRowsByColumn(6, *a, *b) < 0; });
        benchmark::DoNotOptimize(v.data());
    }
    state.SetItemsProcessed(state.iterations() * kSortRows);
}

BENCHMARK(BM_FormatDoublesBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetCellText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortDoublesBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompareRowsSort)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's time per iteration for the ratios printed after the run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // Aggregates such as the mean are left out, as are failed runs. Repetitions share one
        // name, so the time of the last one stays.
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !BenchRunFailed(run))
                m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    // Prints nothing when either name has no time, as after a filter. For example, 30 ms against
    // 12 ms prints 2.50.
    void PrintRatio(const char* szName, const char* szBaseline) const
    {
        const auto it = m_times.find(szName);
        const auto base = m_times.find(szBaseline);
        if (it != m_times.end() && base != m_times.end() && base->second > 0)
            std::printf("%-20s %8.2f x %s\n", szName, it->second / base->second, szBaseline);
    }

private:
    std::map<std::string, double> m_times;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Initialize has already taken out the flags it knows; anything left over ends the program
    // before a benchmark runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.PrintRatio("BM_GetCellText", "BM_FormatDoublesBaseline");
    reporter.PrintRatio("BM_CompareRowsSort", "BM_SortDoublesBaseline");
    return 0;
}
