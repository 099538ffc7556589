// Reading web pages of hostile shapes, each at two lengths: blocks nested without end, and
// paragraphs that make a reader open ever more formatting elements again. A reader linear in the
// page's length reads the long page in about twice the time of the short one: the ratios of the
// long to the short page are printed, beside that of a plain wide page of items. (The hostile
// pages are cut early, so their long and short pages cost alike.)
#include "bench/RatioReporter.h"
#include "platform/base/debug.h"
#include "platform/browser/HtmlPage.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string Repeat(const std::string& s, int n)
{
    std::string out;
    out.reserve(s.size() * static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

std::string NestedBlocks(int n) { return "<html><body>" + Repeat("<div>", n) + "end</body></html>"; }

std::string ReopenedFormatting(int n)
{
    std::string page = "<html><body>";
    for (int i = 0; i < n; ++i)
        page += "<p><b id=\"b" + std::to_string(i) + "\">x";
    return page + "</body></html>";
}

std::string WideItems(int n) { return "<html><body><ul>" + Repeat("<li>item", n) + "</ul></body></html>"; }

void Read(benchmark::State& state, const std::string& page)
{
    plat::SetDebugOutputToStderr(false);
    for (auto _ : state)
        benchmark::DoNotOptimize(plat::html::ParsePage(page));
    plat::SetDebugOutputToStderr(true);
}

void BM_NestedBlocks(benchmark::State& state) { Read(state, NestedBlocks(static_cast<int>(state.range(0)))); }
BENCHMARK(BM_NestedBlocks)->Arg(25000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_ReopenedFormatting(benchmark::State& state) { Read(state, ReopenedFormatting(static_cast<int>(state.range(0)))); }
BENCHMARK(BM_ReopenedFormatting)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_WideItems(benchmark::State& state) { Read(state, WideItems(static_cast<int>(state.range(0)))); }
BENCHMARK(BM_WideItems)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv, "Each page at twice the length, against the page at its length (linear: 2 at most; a page cut early: about 1):",
                                   {
                                       {"BM_NestedBlocks/50000", "BM_NestedBlocks/25000"},
                                       {"BM_ReopenedFormatting/20000", "BM_ReopenedFormatting/10000"},
                                       {"BM_WideItems/40000", "BM_WideItems/20000"},
                                   });
}
