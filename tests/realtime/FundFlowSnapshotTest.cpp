// What the fund-flow bar chart and the buy and sell structure discs look like over the simulated
// market at 10:30 of a trading day.
#include "realtime/BarChartItem.h"
#include "realtime/VolChartItem.h"
#include "tests/realtime/MarketViewFixture.h"
#include "tests/support/Snapshot.h"

namespace {

using testsupport::WindowMatchesSnapshot;

class FundFlowSnapshotTest : public detailtest::MarketViewFixture {};

TEST_F(FundFlowSnapshotTest, TheBarsOfAStock)
{
    // As the panels make it: created small, then placed (its chart window keeps no area).
    auto* pView = CreateView<CBarChartItem>(400, 220, {}, true);
    pView->SetStock(MakeStockKey(MARKET_SHSE, "600000"), 0);
    pView->Reload();
    Settle([&] { return pView->m_chart.m_data.m_bars.size() == 5; });
    EXPECT_TRUE(WindowMatchesSnapshot(pView->GetSafeHwnd(), "tests/realtime/snapshots/fundflow-bars-sh600000.png"));
}

TEST_F(FundFlowSnapshotTest, TheBuyAndSellStructureOfAStock)
{
    auto* pView = CreateView<CVolChartItem>(400, 240);
    pView->SetStock(MakeStockKey(MARKET_SHSE, "600000"), 0);
    pView->Reload();
    Settle([&] { return pView->m_soldChart.m_values.size() == 5; });
    EXPECT_TRUE(WindowMatchesSnapshot(pView->GetSafeHwnd(), "tests/realtime/snapshots/fundflow-structure-sh600000.png"));
}

} // namespace
