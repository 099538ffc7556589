// What the controls cost on the screen: a dialog with every kind of control painted whole, and a
// list view of 200 rows painted whole. Each figure is also given as x_fill, its time over that of
// FillSolidRect of the same area measured in the same run.
#include "bench/BenchCanvas.h"
#include "platform/ctl.h"
#include "platform/mfc.h"
#include "tests/platform/ctl/ControlsShowcase.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// FillSolidRect of a cx x cy area, in nanoseconds: the best of several rounds.
double FillNs(int cx, int cy)
{
    static std::map<std::pair<int, int>, double> s_cache;
    auto& ns = s_cache[{cx, cy}];
    if (ns > 0)
        return ns;
    BenchCanvas canvas(cx, cy);
    const RECT rc{0, 0, cx, cy};
    double best = 1e18;
    for (int round = 0; round < 5; ++round) {
        const auto t0 = Clock::now();
        for (int k = 0; k < 200; ++k)
            canvas.dc.FillSolidRect(&rc, RGB(k, 0, 0));
        best = std::min(best, std::chrono::duration<double, std::nano>(Clock::now() - t0).count() / 200);
    }
    ns = best;
    return ns;
}

// Paints the window's whole tree once per iteration.
void PaintWhole(benchmark::State& state, HWND hWnd, int cx, int cy)
{
    double total = 0;
    for (auto _ : state) {
        RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
        const auto t0 = Clock::now();
        plat::RenderWindow(GetAncestor(hWnd, GA_ROOT));
        total += std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
    }
    state.counters["x_fill"] = total / static_cast<double>(state.iterations()) / FillNs(cx, cy);
}

void BM_FillSolidRect_Dialog(benchmark::State& state)
{
    BenchCanvas canvas(520, 360);
    const RECT rc{0, 0, 520, 360};
    for (auto _ : state)
        canvas.dc.FillSolidRect(&rc, RGB(1, 2, 3));
}
BENCHMARK(BM_FillSolidRect_Dialog)->Unit(benchmark::kMicrosecond);

void BM_PaintControlsDialog(benchmark::State& state)
{
    plat::SetResourceFolder(std::string(TRELLIS_SOURCE_DIR) + "/tests/platform/data");
    CWnd host;
    host.CreateEx(0, nullptr, L"bench", WS_POPUP | WS_VISIBLE, 0, 0, 520, 360, nullptr, nullptr);
    ctltest::ControlsShowcase dlg;
    if (!dlg.Create(ctltest::ControlsShowcase::kTemplate, &host)) {
        state.SkipWithError("the dialog template is missing");
        return;
    }
    plat::PumpUntilIdle();
    PaintWhole(state, dlg, 520, 360);
    dlg.DestroyWindow();
    host.DestroyWindow();
}
BENCHMARK(BM_PaintControlsDialog)->Unit(benchmark::kMicrosecond);

void BM_PaintListView200(benchmark::State& state)
{
    constexpr int cx = 600, cy = 400;
    CWnd host;
    host.CreateEx(0, nullptr, L"bench", WS_POPUP | WS_VISIBLE, 0, 0, cx, cy, nullptr, nullptr);
    CListCtrl list;
    list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, cx, cy), &host, 1);
    list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    const wchar_t* heads[] = {L"代码", L"名称", L"最新", L"涨幅", L"成交量"};
    for (int c = 0; c < 5; ++c)
        list.InsertColumn(c, heads[c], c >= 2 ? LVCFMT_RIGHT : LVCFMT_LEFT, 110);
    for (int i = 0; i < 200; ++i) {
        list.InsertItem(i, std::to_wstring(600000 + i).c_str());
        list.SetItemText(i, 1, L"浦发银行");
        list.SetItemText(i, 2, std::to_wstring(10 + i % 7).c_str());
        list.SetItemText(i, 3, L"+1.25%");
        list.SetItemText(i, 4, std::to_wstring(123456 + i * 37).c_str());
    }
    list.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
    plat::PumpUntilIdle();
    PaintWhole(state, list, cx, cy);
    host.DestroyWindow();
}
BENCHMARK(BM_PaintListView200)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
