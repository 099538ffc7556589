// What the grid costs with a whole market in it: a full repaint of a full-HD grid of 5,000 rows
// and 30 columns scrolled to the middle (and of 500 and 50,000 rows, which must cost the same),
// a scroll by one page, 5,000 cell updates followed by one repaint, and sorts of 5,000 rows.
// Baselines measured in the same run: FillSolidRect of the frame for the paints, std::sort of
// the same keys for the sorts; the ratios are printed after the run.
#include "bench/BenchCanvas.h"
#include "bench/RatioReporter.h"
#include "controls/GridCtrl.h"
#include "platform/base/clock.h"
#include "platform/mfc.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Each grid benchmark builds a GridFrame ahead of its timed loop, so that filling the grid and
// painting it once stay out of the figures. The loop then drives the grid and renders the host
// window, or only sorts. A row is tied to its RowObject through the item data of its first cell,
// and the row owner compares and places rows through that pointer. RunBenchmarksWithRatios divides
// the reported times without converting units, so every benchmark here is registered in
// microseconds.
constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kCols = 30;

struct RowObject {
    int nKey = 0;
    int nGridRow = -1;
};

class CRowOwner : public IGridRowOwner {
public:
    void OnRowPlaced(LPARAM lItemData, int nRow) override { reinterpret_cast<RowObject*>(lItemData)->nGridRow = nRow; }
    int CompareRows(LPARAM a, LPARAM b, LPARAM) override
    {
        // Keys lie between 0 and 99,999, so the difference cannot overflow: 300 against 500 gives
        // -200, and equal keys give 0.
        return reinterpret_cast<RowObject*>(a)->nKey - reinterpret_cast<RowObject*>(b)->nKey;
    }
};

// A full-HD window holding a grid of the rows: a header row, a number column, prices.
struct GridFrame {
    explicit GridFrame(int nRows)
    {
        // Set before the windows exist and put back to real time by the destructor. Two frames
        // must not overlap, or the first one destroyed takes the other off the stepped clock.
        plat::SetClock(plat::ClockMode::Stepped, 1'700'000'000'000);
        host.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr, nullptr);
        grid.Create(CRect(0, 0, kWidth, kHeight), &host);
        grid.HideScrollBars();
        grid.SetListMode(TRUE);
        grid.SetSingleRowSelection(TRUE);
        grid.SetGridLines(GRIDLINES_NONE);
        grid.SetRowOwner(&owner);
        // Drawing stays off while up to 50,001 x 30 cells are filled.
        grid.SetAllowDraw(FALSE);
        grid.SetColumnCount(kCols);
        grid.SetRowCount(nRows + 1);
        grid.SetFixedRowCount(1);
        grid.SetFixedColumnCount(1);
        // Sized once, before the loop: the cells keep the addresses of its elements, and growing
        // it later could move them.
        objects.resize(static_cast<std::size_t>(nRows));
        std::mt19937 random(7);
        CString s;
        for (int r = 0; r <= nRows; ++r) {
            for (int c = 0; c < kCols; ++c) {
                if (r == 0)
                    s.Format(L"列%d", c);
                else if (c == 0)
                    s.Format(L"%d", r);
                else
                    s.Format(L"%d.%02d", static_cast<int>(random() % 100), static_cast<int>(random() % 100));
                grid.SetItemText(r, c, s);
                if (r > 0 && c > 0)
                    grid.GetCell(r, c)->m_nFormat = DT_RIGHT | DT_VCENTER | DT_SINGLELINE;
            }
            if (r > 0) {
                objects[static_cast<std::size_t>(r - 1)].nKey = static_cast<int>(random() % 100000);
                // Row 0 is the header, so grid row r belongs to objects[r - 1].
                grid.GetCell(r, 0)->m_lParam = reinterpret_cast<LPARAM>(&objects[static_cast<std::size_t>(r - 1)]);
            }
        }
        for (int c = 0; c < kCols; ++c)
            grid.SetColumnWidth(c, 70);
        grid.SetAllowDraw(TRUE);
        grid.RecalcScrollRanges();
        // The integer division comes first: 5,000 rows give position 25,000 and 500 give 2,500.
        // The message that follows carries 0 in its own position word, so the target has to be set
        // beforehand.
        grid.SetScrollPosition(nRows / 2 * 10, SB_VERT);
        grid.SendMessage(WM_VSCROLL, SB_THUMBTRACK, 0);
        grid.MoveFocusCell(nRows / 2 + 3, 2);
        grid.SelectRowSpan(CCellID(nRows / 2 + 3, 2));
        Repaint();
    }
    // Members are destroyed only after this body, so owner and objects, which the grid was given
    // pointers to, are still alive while the windows go.
    ~GridFrame()
    {
        grid.DestroyWindow();
        host.DestroyWindow();
        plat::SetClock(plat::ClockMode::Real);
    }
    void Repaint()
    {
        grid.Invalidate();
        plat::RenderWindow(host.m_hWnd);
    }

    CWnd host;
    CGridCtrl grid;
    CRowOwner owner;
    std::vector<RowObject> objects;
};

void BM_FillSolidRectFrame(benchmark::State& state)
{
    BenchCanvas canvas(kWidth, kHeight);
    const CRect all(0, 0, kWidth, kHeight);
    int n = 0;
    for (auto _ : state) {
        canvas.dc.FillSolidRect(&all, RGB(n++ & 0xff, 0, 0));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FillSolidRectFrame)->Unit(benchmark::kMicrosecond);

void BM_GridRepaint(benchmark::State& state)
{
    GridFrame frame(static_cast<int>(state.range(0)));
    for (auto _ : state)
        frame.Repaint();
}
// The argument becomes part of the name, as in BM_GridRepaint/500, and the pairs in main rely on
// that.
BENCHMARK(BM_GridRepaint)->Arg(500)->Arg(5000)->Arg(50000)->Unit(benchmark::kMicrosecond);

void BM_GridScrollOnePage(benchmark::State& state)
{
    GridFrame frame(5000);
    bool bDown = true;
    for (auto _ : state) {
        // Down and up alternate, so the view swings around the middle instead of running into the
        // end of the grid. Marking what to repaint is left to the grid's scroll handling.
        frame.grid.SendMessage(WM_VSCROLL, bDown ? SB_PAGEDOWN : SB_PAGEUP, 0);
        plat::RenderWindow(frame.host.m_hWnd);
        bDown = !bDown;
    }
}
BENCHMARK(BM_GridScrollOnePage)->Unit(benchmark::kMicrosecond);

// A market's worth of pushes: 5,000 cells anywhere in the grid get new text, then one paint.
void BM_Grid5000UpdatesThenRepaint(benchmark::State& state)
{
    GridFrame frame(5000);
    std::mt19937 random(11);
    std::vector<CCellID> cells;
    std::vector<CString> texts;
    for (int i = 0; i < 5000; ++i) {
        // Rows 1 to 5,000 and columns 1 to 29 leave out the header and the number column. A cell
        // may be drawn twice, and then its later text stays.
        cells.emplace_back(1 + static_cast<int>(random() % 5000), 1 + static_cast<int>(random() % (kCols - 1)));
        CString s;
        s.Format(L"%d.%02d", static_cast<int>(random() % 100), static_cast<int>(random() % 100));
        texts.push_back(s);
    }
    for (auto _ : state) {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            frame.grid.SetItemText(cells[i].row, cells[i].col, texts[i]);
            frame.grid.InvalidateCellArea(cells[i]);
        }
        plat::RenderWindow(frame.host.m_hWnd);
    }
}
BENCHMARK(BM_Grid5000UpdatesThenRepaint)->Unit(benchmark::kMicrosecond);

// Draws its keys from seed 3 just as BM_GridSortItems does, so both sort the same values. They are
// refilled with the timer paused, because the previous pass left them sorted.
void BM_SortKeysBaseline(benchmark::State& state)
{
    std::mt19937 random(3);
    std::vector<int> keys(5000);
    for (auto _ : state) {
        state.PauseTiming();
        for (int& k : keys)
            k = static_cast<int>(random() % 100000);
        state.ResumeTiming();
        std::sort(keys.begin(), keys.end());
        benchmark::DoNotOptimize(keys.data());
    }
}
BENCHMARK(BM_SortKeysBaseline)->Unit(benchmark::kMicrosecond);

void BM_GridSortItems(benchmark::State& state)
{
    GridFrame frame(5000);
    std::mt19937 random(3);
    for (auto _ : state) {
        state.PauseTiming();
        for (RowObject& o : frame.objects)
            o.nKey = static_cast<int>(random() % 100000);
        state.ResumeTiming();
        frame.grid.SortItems(TRUE, 0);
    }
}
BENCHMARK(BM_GridSortItems)->Unit(benchmark::kMicrosecond);

void BM_GridSortByText(benchmark::State& state)
{
    GridFrame frame(5000);
    BOOL bAscending = TRUE;
    int nCol = 1;
    for (auto _ : state) {
        frame.grid.QuickSortByText(nCol, bAscending);
        bAscending = !bAscending;
        // Steps through columns 1 to 29 and wraps: 28 % 29 + 1 = 29, then 29 % 29 + 1 = 1. As 29
        // is odd, a column comes round again with the opposite direction.
        nCol = nCol % (kCols - 1) + 1;
    }
}
BENCHMARK(BM_GridSortByText)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // A figure near 1 for 50,000 rows against 500 means that the paint cost does not grow with the
    // row count. A pair with a benchmark that was filtered out prints no line.
    return RunBenchmarksWithRatios(argc, argv, "ratios in this run",
                                   {
                                       {"BM_GridRepaint/5000", "BM_FillSolidRectFrame"},
                                       {"BM_GridRepaint/50000", "BM_GridRepaint/500"},
                                       {"BM_GridScrollOnePage", "BM_FillSolidRectFrame"},
                                       {"BM_Grid5000UpdatesThenRepaint", "BM_FillSolidRectFrame"},
                                       {"BM_Grid5000UpdatesThenRepaint", "BM_GridRepaint/5000"},
                                       {"BM_GridSortItems", "BM_SortKeysBaseline"},
                                       {"BM_GridSortByText", "BM_SortKeysBaseline"},
                                   });
}
