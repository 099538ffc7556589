// Switching a stock's page between its minute chart and its K-line chart, as the user does with
// the tab strip: the tab panel hides one page, shows the other with the same stock and the frame
// is painted (the first paint of the page shown). Over the simulated market after the close, with
// every answer in. The baseline fills the same 1280 x 800 frame once; the ratio is printed.
#include "bench/BenchCanvas.h"
#include "bench/RatioReporter.h"
#include "core/ColorFont.h"
#include "core/HostObjects.h"
#include "core/HostPath.h"
#include "core/ViewIds.h"
#include "core/ViewRecords.h"
#include "host/market/CSimDataRequest.h"
#include "panels/IndividualSharePanel.h"
#include "platform/base/chinatime.h"
#include "platform/base/clock.h"
#include "platform/base/files.h"
#include "platform/mfc.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace {

constexpr int kWidth = 1280, kHeight = 800;

// The stock panel of SH600000 with both chart pages made and their data in, in a top-level window.
struct StockPages {
    StockPages()
    {
        // The host's resources as the build lays them out beside the programs.
        plat::SetResourceFolder(plat::ToNativePath(GetHostExeDir()) + "/res");
        GetColorFont()->LoadFrom(plat::FromNativePath(std::string(TRELLIS_SOURCE_DIR) + "/host/data/ColorFont.ini"));
        plat::SetClock(plat::ClockMode::Stepped, *plat::MakeLocalTimeStrict(2024, 1, 10, 15, 30) * 1000);
        market.SetSentMessagePump([] {
            MSG msg;
            PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
        });
        market.Start();
        SetHostDataRequest(&market);
        SetHostCategoryMgr(market.Categories().Tree());
        top.CreateEx(0, nullptr, L"pages", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr, nullptr);
        pPanel = static_cast<CIndividualSharePanel*>(CIndividualSharePanel::CreateObject());
        pPanel->m_pDataRequest = &market;
        pPanel->m_pCategoryMgr = market.Categories().Tree();
        pPanel->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), &top, 100);
        pPanel->SetViewId(0);
        Show(VIEW_STOCK_REALTIME, "600000");
        Show(VIEW_STOCK_KLINE, nullptr);
        Show(VIEW_STOCK_REALTIME, nullptr);
        Settle();
    }
    ~StockPages()
    {
        top.DestroyWindow();
        plat::PumpUntilIdle();
        market.Stop();
        SetHostDataRequest(nullptr);
        SetHostCategoryMgr(nullptr);
        plat::SetClock(plat::ClockMode::Real);
    }
    void Show(int nViewId, const char* szCode)
    {
        viewcmd_t cmd{};
        cmd.nViewId = nViewId;
        if (szCode) {
            cmd.nKind = 1;
            cmd.dwMarket = MARKET_SHSE;
            std::memcpy(cmd.szCode, szCode, std::strlen(szCode));
        }
        pPanel->OnViewCommand(&cmd);
    }
    // The market's answers, until it has been quiet for a while.
    void Settle()
    {
        int nQuiet = 0;
        for (int i = 0; i < 4000 && nQuiet < 20; ++i) {
            plat::PumpUntilIdle();
            plat::RenderWindow(top.GetSafeHwnd()); // paints ask for more history
            nQuiet = market.IsIdle() ? nQuiet + 1 : 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    CSimDataRequest market{1};
    CWnd top;
    CIndividualSharePanel* pPanel = nullptr; // deletes itself with its window
};

void BM_FrameFill(benchmark::State& state)
{
    BenchCanvas canvas(kWidth, kHeight);
    const CRect rc(0, 0, kWidth, kHeight);
    const COLORREF clr = GetColorFont()->m_clrRoles[CColorFont::clrBaseBK];
    for (auto _ : state) {
        canvas.dc.FillSolidRect(&rc, clr);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FrameFill);

void BM_SwitchMinuteAndKLinePages(benchmark::State& state)
{
    StockPages pages;
    const HWND hTop = pages.top.GetSafeHwnd();
    bool bKLine = false;
    for (auto _ : state) {
        bKLine = !bKLine;
        pages.Show(bKLine ? VIEW_STOCK_KLINE : VIEW_STOCK_REALTIME, nullptr);
        plat::RenderWindow(hTop);
    }
}
BENCHMARK(BM_SwitchMinuteAndKLinePages);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv, "One page switch until its first paint, against one fill of the frame:",
                                   {
                                       {"BM_SwitchMinuteAndKLinePages", "BM_FrameFill"},
                                   });
}
