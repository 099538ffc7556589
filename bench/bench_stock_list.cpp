// The stock list as a list view drives it: filling a list of all A shares, and taking a push of
// quotes, each found by key and copied into its row (whole, or by field mask), at 500, 5,000 and
// 50,000 rows. The per-quote figure ("per_quote") must grow no faster than the index lookup.
#include "core/RowConverters.h"
#include "core/QuotePacket.h"
#include "core/StockList.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// n quotes of distinct stocks (n up to 600,000).
std::vector<report_t> MakeQuotes(int n)
{
    std::vector<report_t> quotes(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        report_t& r = quotes[static_cast<std::size_t>(i)];
        r.m_dwMarket = i % 2 ? MARKET_SZSE : MARKET_SHSE;
        std::snprintf(r.m_szCode, sizeof(r.m_szCode), "%06d", (600000 - i + 1000000) % 1000000);
        r.m_time = 1709865000 + i;
        r.m_fPrice = 10.0f + static_cast<float>(i % 100) * 0.01f;
    }
    return quotes;
}

void Fill(CStockList& list, const std::vector<report_t>& quotes)
{
    for (const report_t& r : quotes) {
        stock_row_t row;
        row.m_report.m_dwMarket = r.m_dwMarket;
        std::memcpy(row.m_report.m_szCode, r.m_szCode, sizeof(r.m_szCode));
        list.Add(row);
    }
}

void PerQuote(benchmark::State& state, std::size_t nQuotes)
{
    state.counters["per_quote"] = benchmark::Counter(static_cast<double>(state.iterations() * nQuotes),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_FillList(benchmark::State& state)
{
    const std::vector<report_t> quotes = MakeQuotes(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CStockList list;
        Fill(list, quotes);
        benchmark::DoNotOptimize(list.GetCount());
    }
    PerQuote(state, quotes.size());
}

template <bool bMasked>
void BM_PushQuotes(benchmark::State& state)
{
    const std::vector<report_t> quotes = MakeQuotes(static_cast<int>(state.range(0)));
    CStockList list;
    Fill(list, quotes);
    for (auto _ : state) {
        list.Lock();
        for (const report_t& r : quotes) {
            char code[8];
            CopyRecordText(code, r.m_szCode);
            int nIndex = -1;
            if (!list.Find(MakeStockKey(r.m_dwMarket, code), nullptr, &nIndex))
                continue;
            if constexpr (bMasked)
                ApplyReportFields(&r, 0x20, list.GetAt(nIndex));
            else
                ReportToStockRow(&r, list.GetAt(nIndex));
        }
        list.Unlock();
    }
    PerQuote(state, quotes.size());
}

} // namespace

BENCHMARK(BM_FillList)->Arg(500)->Arg(5000)->Arg(50000);
BENCHMARK_TEMPLATE(BM_PushQuotes, false)->Arg(500)->Arg(5000)->Arg(50000);
BENCHMARK_TEMPLATE(BM_PushQuotes, true)->Arg(500)->Arg(5000)->Arg(50000);
BENCHMARK_MAIN();
