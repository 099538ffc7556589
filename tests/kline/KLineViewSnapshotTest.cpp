// What a user sees of the K-line views over the simulated market at 10:30 of 2024-03-15, in the
// host's own colours, held as PNG snapshots.
#include "core/HostObjects.h"
#include "core/StockProfile.h"
#include "host/market/CSimDataRequest.h"
#include "kline/KLineItem.h"
#include "kline/MultiKLineItem.h"
#include "tests/kline/KLineFixture.h"
#include "tests/support/ScriptedHost.h"
#include "tests/support/Snapshot.h"

#include <functional>

namespace {

using namespace klinetest;

// Whole views in a real window, filled by a running market that answers their requests through
// messages, so a test has to wait for the data before it compares.
class KLineViewSnapshotTest : public KLineTest {
protected:
    void SetUp() override
    {
        KLineTest::SetUp();
        plat::SetResourceFolder(testsupport::HostResourceFolder());
        const std::string path = std::string(TRELLIS_SOURCE_DIR) + "/host/data/ColorFont.ini";
        GetColorFont()->LoadFrom(plat::FromNativePath(path));
        // Peeking with PM_NOREMOVE lets messages sent from other threads be delivered while posted
        // ones stay in the queue for the normal loop.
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
        // The window goes first, while the market its view points to is still running and
        // attached. A test that made no view has no window to destroy.
        if (m_top.GetSafeHwnd())
            m_top.DestroyWindow();
        m_market.Stop();
        SetHostDataRequest(nullptr);
        SetHostCategoryMgr(nullptr);
        KLineTest::TearDown();
    }
    // A view of the class filling a top-level window, given the market before its window exists.
    template <class TView>
    TView* CreateView(int cx, int cy, const std::function<void(TView*)>& setup = {})
    {
        // The child view gets the same size as the window, so cx and cy are also the size of the
        // snapshot.
        EXPECT_TRUE(m_top.CreateEx(0, nullptr, L"view", WS_POPUP | WS_VISIBLE, 0, 0, cx, cy, nullptr, nullptr));
        auto* pView = static_cast<TView*>(TView::CreateObject());
        // Set before Create, so that handlers run during creation already find the market; setup
        // runs at the same point for the same reason.
        pView->m_pDataRequest = &m_market;
        if (setup)
            setup(pView);
        EXPECT_TRUE(pView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, cx, cy), &m_top, 100));
        return pView;
    }
    void Settle(const std::function<bool()>& pred) { EXPECT_TRUE(testsupport::PumpUntil(pred)); }

    CSimDataRequest m_market{3};
    CWnd m_top;
};

TEST_F(KLineViewSnapshotTest, TheDayChartOfSh600000WithItsTabs)
{
    ResetProfile({14, 12}, {1});
    auto* pView = CreateView<CKLineItem>(900, 600);
    pView->SetStock(Sh600000(), 0);
    pView->Reload();
    // Bars and fund flow arrive separately; waiting for only one of them would leave the picture
    // dependent on timing.
    Settle([&] { return pView->m_graph.m_bDayLoaded && pView->m_graph.m_bFundFlowLoaded; });
    EXPECT_TRUE(testsupport::WindowMatchesSnapshot(pView->GetSafeHwnd(), "tests/kline/snapshots/klineview-sh600000-day.png"));
}

TEST_F(KLineViewSnapshotTest, NineStocksOfTheBrowseListInTheDayPeriod)
{
    auto* pView = CreateView<CMultiKLineItem>(900, 600);
    pView->SetStock(Sh600000(), 0);
    pView->Reload();
    // Holds until each cell has at least one day bar. The first empty cell ends the check, and the
    // next round starts again from the first.
    Settle([&] {
        for (CStockGraph& g : pView->m_graphs)
            if (g.GetKData(KTYPE_DAY)->GetSize() == 0)
                return false;
        return true;
    });
    EXPECT_TRUE(testsupport::WindowMatchesSnapshot(pView->GetSafeHwnd(), "tests/kline/snapshots/klineview-nine-stocks.png"));
}

} // namespace
