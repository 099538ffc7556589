// What the stock list costs with a whole market in it, on a full-HD window: a push of 5,000
// quotes into a shown list of 5,000 rows (time per quote on the user-interface thread, the paint
// that follows included, and how many rows the push leaves to repaint), a server order of 5,000
// records applied in place, and the list's first paint from opening it.
// Baselines measured in the same run: the cell texts of one row (what a changed quote needs at
// the least), std::sort of 5,000 keys, and FillSolidRect of the frame; the ratios are printed
// after the run, with the rows repainted per push.
#include "bench/BenchCanvas.h"
#include "bench/RatioReporter.h"
#include "core/CategoryIds.h"
#include "core/HostPath.h"
#include "core/ListColumns.h"
#include "panels/ListItem.h"
#include "platform/base/clock.h"
#include "platform/base/files.h"
#include "platform/mfc.h"
#include "tests/panels/ListFakes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kRows = 5000;

// A shown list of kind 1 (quotes) over a category of 5,000 stocks, its first server order applied.
struct ListFrame {
    ListFrame()
    {
        // The host's resources as the build lays them out beside the programs: the skinned scroll
        // bars' pictures.
        plat::SetResourceFolder(plat::ToNativePath(GetHostExeDir()) + "/res");
        plat::SetClock(plat::ClockMode::Stepped, 1'700'000'000'000);
        tree.Add(nullptr, CATEGORY_HS_A, L"沪深A股", listfakes::Members(kRows));
        request.SetCategory(1, &tree);
        host.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr, nullptr);
        Open();
    }
    ~ListFrame()
    {
        Close();
        host.DestroyWindow();
        plat::SetClock(plat::ClockMode::Real);
    }
    void Open()
    {
        pList = static_cast<CListItem*>(RUNTIME_CLASS(CListItem)->CreateObject());
        pList->m_pDataRequest = &request;
        pList->SetListKind(1);
        pList->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, kWidth - 16, kHeight), &host, 330);
    }
    void Close()
    {
        if (pList && ::IsWindow(pList->GetSafeHwnd()))
            pList->DestroyWindow();
        pList = nullptr;
    }
    // The server's order for the list's request, reversing the rows.
    void ApplyOrder(bool bReverse)
    {
        std::vector<std::string> codes;
        for (int i = 0; i < kRows; ++i)
            codes.push_back(std::to_string(600000 + (bReverse ? kRows - 1 - i : i)));
        std::vector<sortresult_t> records = listfakes::SortAnswer(codes, pList->m_nCategoryId, pList->ReportItem, 1);
        quote_packet_t packet = listfakes::MakePacket(PK_SORT_RESULT, records);
        request.Deliver(&packet);
    }

    listfakes::CTree tree;
    testsupport::CRecordingDataRequest request;
    CWnd host;
    CListItem* pList = nullptr; // deletes itself with its window
};

std::vector<report_t> MarketQuotes(float fPrice)
{
    std::vector<report_t> quotes(kRows);
    for (int i = 0; i < kRows; ++i) {
        report_t& q = quotes[static_cast<std::size_t>(i)];
        q.m_dwMarket = MARKET_SHSE;
        std::snprintf(q.m_szCode, sizeof q.m_szCode, "%d", 600000 + i);
        q.m_fPrevClose = 10.0f;
        q.m_fOpen = 10.0f;
        q.m_fHigh = fPrice + 0.5f;
        q.m_fLow = 9.5f;
        q.m_fPrice = fPrice + static_cast<float>(i % 100) * 0.01f;
        q.m_fVolume = 1e6f + static_cast<float>(i);
        q.m_fAmount = 1e7f + static_cast<float>(i);
    }
    return quotes;
}

void BM_RowTextsBaseline(benchmark::State& state)
{
    ListFrame frame;
    stock_row_t row;
    const std::vector<report_t> quotes = MarketQuotes(10.3f);
    row.m_report = quotes[7];
    std::vector<int> ids;
    for (int c = 0; c < frame.pList->m_Grid.GetColumnCount(); ++c)
        ids.push_back(static_cast<int>(frame.pList->m_Grid.GetItemData(0, c)));
    for (auto _ : state)
        for (int id : ids) {
            CString text = GetCellText(row, id);
            benchmark::DoNotOptimize(text);
        }
}
BENCHMARK(BM_RowTextsBaseline)->Unit(benchmark::kMicrosecond);

int s_nRepaintedRows = -1;
int s_nShownRows = -1;

// 5,000 quotes in one packet, then the paint they call for; the figure is per quote.
void BM_WholeMarketPush(benchmark::State& state)
{
    ListFrame frame;
    frame.ApplyOrder(false);
    plat::RenderWindow(frame.host.m_hWnd);
    std::vector<report_t> quotes[2] = {MarketQuotes(10.3f), MarketQuotes(10.6f)};
    int n = 0;
    for (auto _ : state) {
        quote_packet_t packet = listfakes::MakePacket(PK_REPORT, quotes[n++ & 1]);
        frame.request.Deliver(&packet);
        if (s_nRepaintedRows < 0) {
            CRect rc;
            ::GetUpdateRect(frame.pList->m_Grid.GetSafeHwnd(), &rc, FALSE);
            s_nRepaintedRows = rc.Height() / LIST_ROW_HEIGHT;
            const cellrange_t shown = frame.pList->m_Grid.GetShownBodyRange();
            s_nShownRows = shown.nMaxRow - shown.nMinRow + 1;
        }
        plat::RenderWindow(frame.host.m_hWnd);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kRows);
}
BENCHMARK(BM_WholeMarketPush)->Unit(benchmark::kMicrosecond);

void BM_SortKeysBaseline(benchmark::State& state)
{
    std::mt19937 random(3);
    std::vector<int> keys(kRows);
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

// A server order of 5,000 records that turns the rows round, applied in place.
void BM_ServerOrder5000(benchmark::State& state)
{
    ListFrame frame;
    bool bReverse = true;
    for (auto _ : state) {
        frame.pList->m_bSortPending = TRUE;
        frame.ApplyOrder(bReverse);
        bReverse = !bReverse;
    }
}
BENCHMARK(BM_ServerOrder5000)->Unit(benchmark::kMicrosecond);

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

// Opening the list on 5,000 stocks and painting it the first time.
void BM_FirstPaint(benchmark::State& state)
{
    ListFrame frame;
    for (auto _ : state) {
        state.PauseTiming();
        frame.Close();
        state.ResumeTiming();
        frame.Open();
        plat::RenderWindow(frame.host.m_hWnd);
    }
}
BENCHMARK(BM_FirstPaint)->Unit(benchmark::kMicrosecond);

// The paint alone, of the list already open.
void BM_Repaint(benchmark::State& state)
{
    ListFrame frame;
    frame.ApplyOrder(false);
    for (auto _ : state) {
        frame.pList->m_Grid.Invalidate();
        plat::RenderWindow(frame.host.m_hWnd);
    }
}
BENCHMARK(BM_Repaint)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    CBenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    reporter.PrintRatio("BM_WholeMarketPush", "BM_RowTextsBaseline");
    std::printf("%-36s %8.4f x BM_RowTextsBaseline (per quote)\n", "BM_WholeMarketPush",
                reporter.Ratio("BM_WholeMarketPush", "BM_RowTextsBaseline") / kRows);
    std::printf("%-36s %d of %d rows (%d shown)\n", "rows repainted per push", s_nRepaintedRows, kRows, s_nShownRows);
    reporter.PrintRatio("BM_ServerOrder5000", "BM_SortKeysBaseline");
    reporter.PrintRatio("BM_FirstPaint", "BM_FillSolidRectFrame");
    reporter.PrintRatio("BM_Repaint", "BM_FillSolidRectFrame");
    benchmark::Shutdown();
    return 0;
}
