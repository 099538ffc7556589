// What the quote detail looks like over the simulated market at 10:30 of a trading day: the
// board of a stock on its pages, an index's pages and the full-page tick list.
#include "core/HostObjects.h"
#include "host/market/CSimDataRequest.h"
#include "platform/base/chinatime.h"
#include "platform/base/clock.h"
#include "platform/mfc.h"
#include "realtime/DetailItem.h"
#include "tests/support/ScriptedHost.h"
#include "tests/support/Snapshot.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using testsupport::PumpUntil;
using testsupport::WindowMatchesSnapshot;

class DetailSnapshotTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::SetResourceFolder(testsupport::HostResourceFolder());
        plat::SetClock(plat::ClockMode::Stepped, *plat::MakeLocalTimeStrict(2024, 1, 10, 10, 30) * 1000);
        m_market.SetSentMessagePump([] {
            MSG msg;
            PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
        });
        m_market.Start();
        SetHostDataRequest(&m_market);
        SetHostCategoryMgr(m_market.Categories().Tree());
    }
    void TearDown() override
    {
        if (m_top.GetSafeHwnd())
            m_top.DestroyWindow();
        m_market.Stop();
        SetHostDataRequest(nullptr);
        SetHostCategoryMgr(nullptr);
        plat::SetClock(plat::ClockMode::Real);
    }
    // A view of the size, showing the stock once its quote and ticks have arrived.
    CDetailItem* Show(DWORD dwMarket, const char* szCode, int cx = 200, int cy = 600, int nMode = DETAIL_MODE_PAGES)
    {
        EXPECT_TRUE(m_top.CreateEx(0, nullptr, L"detail", WS_POPUP | WS_VISIBLE, 0, 0, cx, cy, nullptr, nullptr));
        auto* pItem = static_cast<CDetailItem*>(RUNTIME_CLASS(CDetailItem)->CreateObject());
        pItem->m_pDataRequest = &m_market;
        if (nMode != DETAIL_MODE_PAGES) {
            pItem->m_painter.m_nDisplayMode = nMode;
            pItem->m_painter.m_nPage = DETAIL_PAGE_NONE;
        }
        EXPECT_TRUE(pItem->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, cx, cy), &m_top, 335));
        pItem->SetStock(MakeStockKey(dwMarket, szCode), 0);
        pItem->Reload();
        EXPECT_TRUE(PumpUntil([&] { return pItem->m_painter.m_lastReport.m_fPrice > 0; }));
        return pItem;
    }
    void ClickTab(CDetailItem* pItem, int nTab)
    {
        plat::RenderWindow(m_top.GetSafeHwnd());
        const CPoint pt = pItem->m_arrTabs[static_cast<std::size_t>(nTab)]->m_rcTab.CenterPoint();
        pItem->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        pItem->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    }
    // Runs the market's answers to what the view just asked for.
    void Settle(const std::function<bool()>& pred) { EXPECT_TRUE(PumpUntil(pred)); }

    CSimDataRequest m_market{3};
    CWnd m_top;
};

TEST_F(DetailSnapshotTest, AStocksTicksPricesAndValues)
{
    CDetailItem* pItem = Show(MARKET_SHSE, "600000");
    Settle([&] { return pItem->m_painter.m_stockData.GetDealData().GetSize() >= 64; });
    EXPECT_TRUE(WindowMatchesSnapshot(pItem->GetSafeHwnd(), "tests/realtime/snapshots/detail-sh600000-ticks.png"));

    ClickTab(pItem, 1);
    Settle([&] { return pItem->m_painter.m_prices.size() > 5; });
    EXPECT_TRUE(WindowMatchesSnapshot(pItem->GetSafeHwnd(), "tests/realtime/snapshots/detail-sh600000-prices.png"));

    ClickTab(pItem, 4);
    Settle([&] { return pItem->m_painter.m_stockData.GetKData(5).GetSize() > 1; });
    EXPECT_TRUE(WindowMatchesSnapshot(pItem->GetSafeHwnd(), "tests/realtime/snapshots/detail-sh600000-values.png"));

    ClickTab(pItem, 2);
    EXPECT_TRUE(WindowMatchesSnapshot(pItem->GetSafeHwnd(), "tests/realtime/snapshots/detail-sh600000-rating.png"));
}

TEST_F(DetailSnapshotTest, AnIndexsTicksAndValues)
{
    CDetailItem* pItem = Show(MARKET_SHSE, "000001");
    EXPECT_TRUE(WindowMatchesSnapshot(pItem->GetSafeHwnd(), "tests/realtime/snapshots/detail-sh000001-ticks.png"));
    ClickTab(pItem, 4);
    Settle([&] { return pItem->m_painter.m_stockData.GetKData(5).GetSize() > 1; });
    EXPECT_TRUE(WindowMatchesSnapshot(pItem->GetSafeHwnd(), "tests/realtime/snapshots/detail-sh000001-values.png"));
}

TEST_F(DetailSnapshotTest, TheFullPageTickList)
{
    CDetailItem* pItem = Show(MARKET_SZSE, "000001", 660, 420, DETAIL_MODE_TICKS);
    Settle([&] { return pItem->m_painter.m_stockData.GetDealData().GetSize() >= 64; });
    EXPECT_TRUE(WindowMatchesSnapshot(pItem->GetSafeHwnd(), "tests/realtime/snapshots/detail-sz000001-deals.png"));
}

} // namespace
