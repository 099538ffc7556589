// Reading web pages of hostile shapes, each at two lengths: blocks nested without end, and
// paragraphs that make a reader open ever more formatting elements again, beside a plain wide
// page of items. Each is measured against its baseline, a page of plain text of the same length
// read in the same run: a reader linear in the page's length keeps each ratio to the baseline
// about the same at both lengths, and reads the long page in about twice the time of the short
// one. (The hostile pages are cut early, so their long and short pages cost alike, and their
// ratio to the baseline halves.)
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

// A page of one paragraph of plain words, as long as the page given.
std::string PlainTextLike(const std::string& page)
{
    const std::string head = "<html><body><p>", tail = "</p></body></html>";
    std::string words = Repeat("word ", static_cast<int>(page.size() / 5 + 1));
    words.resize(page.size() > head.size() + tail.size() ? page.size() - head.size() - tail.size() : 0);
    return head + words + tail;
}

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

void BM_NestedBlocksPlain(benchmark::State& state)
{
    Read(state, PlainTextLike(NestedBlocks(static_cast<int>(state.range(0)))));
}
BENCHMARK(BM_NestedBlocksPlain)->Arg(25000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_ReopenedFormattingPlain(benchmark::State& state)
{
    Read(state, PlainTextLike(ReopenedFormatting(static_cast<int>(state.range(0)))));
}
BENCHMARK(BM_ReopenedFormattingPlain)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_WideItemsPlain(benchmark::State& state) { Read(state, PlainTextLike(WideItems(static_cast<int>(state.range(0))))); }
BENCHMARK(BM_WideItemsPlain)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(
        argc, argv,
        "Each page against plain text of its length (linear: the same at both lengths), and at twice the length "
        "against its length (linear: 2 at most; a page cut early: about 1):",
        {
            {"BM_NestedBlocks/25000", "BM_NestedBlocksPlain/25000"},
            {"BM_NestedBlocks/50000", "BM_NestedBlocksPlain/50000"},
            {"BM_ReopenedFormatting/10000", "BM_ReopenedFormattingPlain/10000"},
            {"BM_ReopenedFormatting/20000", "BM_ReopenedFormattingPlain/20000"},
            {"BM_WideItems/20000", "BM_WideItemsPlain/20000"},
            {"BM_WideItems/40000", "BM_WideItemsPlain/40000"},
            {"BM_NestedBlocks/50000", "BM_NestedBlocks/25000"},
            {"BM_ReopenedFormatting/20000", "BM_ReopenedFormatting/10000"},
            {"BM_WideItems/40000", "BM_WideItems/20000"},
            {"BM_WideItemsPlain/40000", "BM_WideItemsPlain/20000"},
        });
}
