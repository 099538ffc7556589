// Weeks, months and years of the K-line view as the market's answers reach it: bars rebuilt from
// day bars and the market's own week bars in one series, the overlay stock in the long periods,
// and a rights change that keeps the view on its dates.
#include "kline/StockPickDlgs.h"
#include "tests/kline/KLineItemFixture.h"

#include <map>

namespace {

using namespace klinetest;
using simmarket::SimPeriod;

constexpr UINT kWeekCommand = ID_KLINE_PERIOD_DAY + 1;
constexpr UINT kMonthCommand = ID_KLINE_PERIOD_DAY + 2;

class LongPeriodsTest : public KLineItemFixture {
protected:
    // How many bars of the series fall into each period.
    std::map<DWORD, int> BarsPerPeriod()
    {
        std::map<DWORD, int> counts;
        for (int i = 0; i < Bars().GetSize(); ++i)
            ++counts[PeriodOf(Bars()[i].m_date, Chart().m_nKType)];
        return counts;
    }
    // The bars of the series, by date.
    std::map<DWORD, kdata_t> BarsByDate()
    {
        std::map<DWORD, kdata_t> bars;
        for (int i = 0; i < Bars().GetSize(); ++i)
            bars[Bars()[i].m_date] = Bars()[i];
        return bars;
    }
    // SH600000 with eight years of day bars, shown in weeks.
    void OpenWeeks()
    {
        Open(Sh600000());
        DeliverBars(PK_KDATA_DAY, SimPeriod::Day, Sh600000(), -2000);
        MenuCommand(kWeekCommand);
        ASSERT_EQ(Chart().m_nKType, KTYPE_WEEK);
    }
};

TEST_F(LongPeriodsTest, MarketWeekBarsJoinWeeksRebuiltFromDayBarsAsOneBarAWeek)
{
    OpenWeeks();
    for (UINT nRights : {UINT(ID_KLINE_RIGHTS_NONE), UINT(ID_KLINE_RIGHTS_FORWARD)}) {
        MenuCommand(nRights); // the weeks are rebuilt from the day bars
        ASSERT_GT(Bars().GetSize(), 300) << nRights;
        const std::map<DWORD, kdata_t> rebuilt = BarsByDate();
        // The week bars another view asked for reach every chart.
        DeliverBars(PK_KDATA_WEEK, SimPeriod::Week, Sh600000(), -100);
        int nDoubled = 0;
        for (const auto& [dwWeek, nBars] : BarsPerPeriod())
            nDoubled += nBars > 1 ? 1 : 0;
        EXPECT_EQ(nDoubled, 0) << "weeks shown twice, rights command " << nRights;
        EXPECT_EQ(Bars().GetSize(), static_cast<int>(rebuilt.size())) << nRights;
        // Both sources date a week on its last trading day; the adjusted weeks keep their prices.
        int nMoved = 0, nRepriced = 0;
        for (const auto& [dwDate, bar] : BarsByDate()) {
            const auto it = rebuilt.find(dwDate);
            nMoved += it == rebuilt.end() ? 1 : 0;
            nRepriced += it != rebuilt.end() && bar.m_fClose != it->second.m_fClose ? 1 : 0;
        }
        EXPECT_EQ(nMoved, 0) << "weeks of other dates, rights command " << nRights;
        if (nRights == ID_KLINE_RIGHTS_FORWARD) {
            EXPECT_EQ(nRepriced, 0) << "adjusted weeks that lost their adjustment";
        }
    }
}

TEST_F(LongPeriodsTest, ARightsCommandKeepsTheViewOnItsDates)
{
    OpenWeeks();
    DeliverBars(PK_KDATA_WEEK, SimPeriod::Week, Sh600000(), -250); // the chart's own page of weeks
    Render();
    // Pages back until the view scrolls.
    for (int k = 0; k < 5 && Chart().m_nLast == Bars().GetSize() - 1; ++k)
        PressKey(VK_LEFT, true);
    Render();
    ASSERT_GT(Chart().m_nCursor, 0);
    ASSERT_LT(Chart().m_nLast, Bars().GetSize() - 1);
    const DWORD dwRightEdge = Bars()[Chart().m_nLast].m_date, dwCursor = Bars()[Chart().m_nCursor].m_date;
    const int nShown = Chart().m_nLast - Chart().m_nFirst;

    MenuCommand(ID_KLINE_RIGHTS_FORWARD, BarPoint(Chart().m_nCursor)); // eight years of weeks from the day bars
    Render();
    EXPECT_GT(Bars().GetSize(), 300);
    EXPECT_EQ(PeriodOf(Bars()[Chart().m_nLast].m_date, KTYPE_WEEK), PeriodOf(dwRightEdge, KTYPE_WEEK));
    EXPECT_EQ(Chart().m_nLast - Chart().m_nFirst, nShown);
    ASSERT_GE(Chart().m_nCursor, 0);
    EXPECT_EQ(PeriodOf(Bars()[Chart().m_nCursor].m_date, KTYPE_WEEK), PeriodOf(dwCursor, KTYPE_WEEK));
}

// The overlay stock laid over the chart in weeks, months and years: the main stock's bars are the
// market's own, the overlay's are built from its day bars.
TEST_F(LongPeriodsTest, TheOverlayDrawsInEveryLongPeriod)
{
    const stockkey_t overlay = Key(MARKET_SZSE, "000001");
    Open(Sh600000());
    Render();
    {
        // The user picks the overlay stock in the picker.
        plat::ScopedModalHook hook([&](const plat::ModalRequest& r) {
            if (auto* pDlg = dynamic_cast<CAddIndexDlg*>(CWnd::FromHandlePermanent(r.hWnd)))
                pDlg->m_outKey = overlay;
            return IDCANCEL;
        });
        m_pItem->SendMessage(WM_COMMAND, ID_KLINE_OVERLAY_ADD, 0);
    }
    ASSERT_TRUE(Chart().m_bOverlay);
    DeliverBars(PK_KDATA_DAY, SimPeriod::Day, overlay, -500);
    const struct {
        UINT nCommand;
        int nType;
        SimPeriod period;
        int nPeriod;
    } cases[] = {
        {kWeekCommand, PK_KDATA_WEEK, SimPeriod::Week, KTYPE_WEEK},
        {kMonthCommand, PK_KDATA_MONTH, SimPeriod::Month, KTYPE_MONTH},
        {ID_KLINE_PERIOD_YEAR, PK_KDATA_YEAR, SimPeriod::Year, KTYPE_YEAR},
    };
    const CKData& overlayDays = Chart().m_stockOverlay.GetKDataDay();
    ASSERT_GT(overlayDays.GetSize(), 400);
    for (const auto& c : cases) {
        MenuCommand(c.nCommand);
        DeliverBars(c.nType, c.period, Sh600000(), -100);
        Render();
        ASSERT_EQ(Chart().m_nKType, c.nPeriod);
        const RECT rc = Chart().m_rcBars;
        int nExpected = 0, nDrawn = 0;
        for (int i = Chart().m_nFirst; i <= Chart().m_nLast; ++i) {
            const DWORD dwPeriod = PeriodOf(Bars()[i].m_date, c.nPeriod);
            // Only periods the overlay's day bars cover whole.
            if (PeriodOf(overlayDays[0].m_date, c.nPeriod) >= dwPeriod ||
                PeriodOf(overlayDays[overlayDays.GetSize() - 1].m_date, c.nPeriod) < dwPeriod)
                continue;
            ++nExpected;
            const int x = Chart().BarScale().Centre(i);
            bool bOverlay = false;
            for (int y = rc.top; y < rc.bottom && !bOverlay; ++y)
                bOverlay = ViewPixel(x, y) == kCoords;
            nDrawn += bOverlay ? 1 : 0;
        }
        EXPECT_GT(nExpected, 0) << c.nPeriod;
        EXPECT_EQ(nDrawn, nExpected) << c.nPeriod;
    }
}

} // namespace
