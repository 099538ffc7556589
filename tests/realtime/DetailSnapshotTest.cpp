// What the quote detail looks like over the simulated market at 10:30 of a trading day: the
// board of a stock on its pages, an index's pages, the alerts tab and the full-page tick list.
#include "core/ColorFont.h"
#include "platform/base/files.h"
#include "platform/gdi/DrawRecorder.h"
#include "platform/wnd/Composition.h"
#include "realtime/AlertFilter.h"
#include "realtime/AlertLine.h"
#include "realtime/DetailItem.h"
#include "realtime/RealtimeItem.h"
#include "realtime/SLFairyDlg.h"
#include "tests/realtime/MarketViewFixture.h"
#include "tests/support/Snapshot.h"
#include "tests/support/TempDir.h"

#include <array>

namespace {

using testsupport::WindowMatchesSnapshot;

// Show brings up a view and waits for its quote; ClickTab then switches pages by mouse messages.
// Each test settles on the data its page needs before comparing the picture, since a picture taken
// earlier could miss rows still on their way.
class DetailSnapshotTest : public detailtest::MarketViewFixture {
protected:
    // A view of the size, showing the stock once its quote has arrived.
    CDetailItem* Show(DWORD dwMarket, const char* szCode, int cx = 200, int cy = 600, int nMode = DETAIL_MODE_PAGES)
    {
        // A full-page mode is set together with an empty page; the default mode leaves the painter
        // as it was created.
        auto* pItem = CreateView<CDetailItem>(cx, cy, [nMode](CDetailItem* p) {
            if (nMode != DETAIL_MODE_PAGES) {
                p->m_painter.m_nDisplayMode = nMode;
                p->m_painter.m_nPage = DETAIL_PAGE_NONE;
            }
        });
        pItem->SetStock(MakeStockKey(dwMarket, szCode), 0);
        pItem->Reload();
        // A price above zero is the sign that the quote has arrived. Ticks, prices and day bars
        // may still be missing, so callers wait for those themselves.
        Settle([&] { return pItem->m_painter.m_lastReport.m_fPrice > 0; });
        return pItem;
    }
    void ClickTab(CDetailItem* pItem, int nTab)
    {
        // The tab's rectangle is read only after a rendering, so that the click uses its place in
        // the current layout.
        plat::RenderWindow(m_top.GetSafeHwnd());
        const CPoint pt = pItem->m_arrTabs[static_cast<std::size_t>(nTab)]->m_rcTab.CenterPoint();
        // SendMessage returns once the message is handled, so both halves of the click are done
        // when this method ends.
        pItem->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        pItem->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    }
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

    // The index tab: the Shanghai composite's minute chart below the quote block.
    ClickTab(pItem, 0);
    plat::RenderWindow(m_top.GetSafeHwnd());
    ClickTab(pItem, 3);
    CRealTime& chart = pItem->m_pIndexChart->m_realTime;
    // Both are awaited because the chart's minutes and its quote are separate data, and either may
    // come first.
    Settle([&] { return chart.m_days[0].GetSize() > 0 && chart.m_lastReport.m_fPrice > 0; });
    EXPECT_TRUE(WindowMatchesSnapshot(pItem->GetSafeHwnd(), "tests/realtime/snapshots/detail-sh600000-index.png"));
}

TEST_F(DetailSnapshotTest, AnIndexsTicksAndValues)
{
    // The market decides what the code means: 000001 is the composite index in Shanghai, but a
    // stock in Shenzhen, as in the tick-list test below.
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

TEST_F(DetailSnapshotTest, TheFullPagePriceTableShowsEveryRowOnTheBackground)
{
    CDetailItem* pItem = Show(MARKET_SHSE, "600000", 660, 420, DETAIL_MODE_PRICES);
    Settle([&] { return pItem->m_painter.m_prices.size() > 5; });
    plat::DrawRecorder recorder;
    {
        plat::ScopedDrawRecording recording(recorder);
        // Without this a view already drawn might not paint again, and the recorder would hold no
        // texts.
        pItem->Invalidate();
        plat::RenderWindow(m_top.GetSafeHwnd());
    }
    // The rows of the first column start 24 pixels below its top, which is 24 below the view's.
    const COLORREF clrBack = GetColorFont()->m_clrRoles[CColorFont::clrBaseBK];
    // If the two colours were equal, the checks below could not tell a row on the background from
    // one on the border colour.
    ASSERT_NE(clrBack, GetColorFont()->m_clrRoles[CColorFont::clrBorder]);
    const CString strFirst = pItem->m_painter.PriceText(pItem->m_painter.m_prices.begin()->first);
    int nRowTexts = 0;
    for (const plat::DrawRecord& r : recorder.OfKind(plat::DrawKind::Text)) {
        // Keeps the texts that start at y 48, the first row, and left of x 220, a third of the
        // 660-pixel view and so within the first column.
        if (r.points.empty() || r.points[0].y != 24 + 24 || r.points[0].x >= 220)
            continue;
        ++nRowTexts;
        // Transparent text brings no background of its own; opaque text must bring the base
        // colour.
        EXPECT_TRUE(r.bkMode == TRANSPARENT || r.bkColor == clrBack) << r.text;
    }
    EXPECT_EQ(nRowTexts, 2) << "the price and the lots of the first row";
    ASSERT_TRUE(recorder.FindText(strFirst.GetString()));
    const plat::Surface* pSurface = plat::GetWindowSurface(m_top.GetSafeHwnd());
    ASSERT_NE(pSurface, nullptr);
    // The check on the records lets transparent text pass whatever lies beneath it, so the painted
    // pixel is read as well.
    EXPECT_EQ(pSurface->At(3, 24 + 24), plat::ToPixel(clrBack)) << "behind the first price";
    EXPECT_TRUE(WindowMatchesSnapshot(pItem->GetSafeHwnd(), "tests/realtime/snapshots/detail-sh600000-pricetable.png"));
}

TEST_F(DetailSnapshotTest, TheAlertWindowWithTheAlertsOfThreeMinutes)
{
    // Every type chosen, in the sl.ini of the current directory.
    testsupport::TempDir dir;
    std::array<BOOL, ALERT_TYPE_COUNT> all;
    // The array starts uninitialised, so every choice has to be set before it is written out.
    all.fill(TRUE);
    // The choices are written, and the directory changed, before the view exists, so they are in
    // place whenever it reads them.
    ASSERT_TRUE(WriteAlertChoices(all, dir.WinPath("sl.ini").c_str()));
    // The current directory belongs to the whole process, so the old one is kept here and put back
    // at the end for the tests that follow.
    wchar_t szOldDir[MAX_PATH]{};
    ::GetCurrentDirectoryW(MAX_PATH, szOldDir);
    ::SetCurrentDirectoryW(dir.WinPath("").c_str());

    CDetailItem* pItem = Show(MARKET_SHSE, "600000", 200, 400);
    ClickTab(pItem, 5);
    // One step of the clock: the alerts of those three minutes arrive in one run, oldest first.
    plat::StepClock(180 * 1000);
    CSLFairyDlg& alerts = *pItem->m_pSLFairyDlg;
    // Waits for at least eight alerts, because the clock step alone does not show that the list
    // has received them.
    Settle([&] { return alerts.m_list.GetCount() >= 8; });
    EXPECT_TRUE(WindowMatchesSnapshot(pItem->GetSafeHwnd(), "tests/realtime/snapshots/detail-alerts.png"));
    ::SetCurrentDirectoryW(szOldDir);
}

} // namespace
