// Weeks, months and years of the K-line view as the market's answers reach it: bars rebuilt from
// day bars and the market's own week bars in one series, the overlay stock in the long periods,
// and a rights change that keeps the view on its dates.
#include "kline/LongPeriods.h"
#include "kline/StockPickDlgs.h"
#include "tests/kline/KLineItemFixture.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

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

// The week chart asks for its own weeks: the first page reaches the current week on every day of
// it, and each further page the weeks before the oldest one held, a week cut short by holidays
// included.
class WeekPagesTest : public LongPeriodsTest {
protected:
    // The market's weeks of SH600000 as of now, oldest first.
    std::vector<DWORD> MarketWeeks(int nCount)
    {
        const simmarket::CSimMarket& market = m_market.Market();
        std::vector<DWORD> weeks;
        for (const kdata_t& bar : market.Bars(market.Find(Sh600000()), SimPeriod::Week, 0, -nCount, plat::Now()))
            weeks.push_back(bar.m_date);
        return weeks;
    }
    static void SetClockOn(DWORD dwDay)
    {
        plat::SetClock(plat::ClockMode::Stepped,
                       *plat::MakeLocalTimeStrict(static_cast<int>(dwDay / 10000), static_cast<int>(dwDay / 100 % 100),
                                                  static_cast<int>(dwDay % 100), 10, 30) * 1000);
    }
    // SH600000 opened in weeks, the chart's requests answered by the market.
    void OpenWeekChart()
    {
        Open(Sh600000());
        MenuCommand(kWeekCommand);
        ASSERT_EQ(Chart().m_nKType, KTYPE_WEEK);
        Render();
        ASSERT_GT(AnswerBarRequests(), 0);
        Render();
    }
    std::vector<DWORD> ChartDates()
    {
        std::vector<DWORD> dates;
        for (int i = 0; i < Bars().GetSize(); ++i)
            dates.push_back(Bars()[i].m_date);
        return dates;
    }
};

TEST_F(WeekPagesTest, TheFirstPageEndsWithTheCurrentWeekOnEveryDayOfIt)
{
    for (DWORD dwDay : {20240311u, 20240312u, 20240313u, 20240314u, 20240315u}) {
        SetClockOn(dwDay);
        Open(Key(MARKET_SZSE, "000001")); // another stock first, so that the week chart starts afresh
        OpenWeekChart();
        const std::vector<DWORD> market = MarketWeeks(3);
        ASSERT_EQ(market.size(), 3u);
        ASSERT_EQ(market.back(), dwDay) << "the market dates the current week today";
        const std::vector<DWORD> shown = ChartDates();
        ASSERT_GE(shown.size(), 3u) << dwDay;
        EXPECT_EQ(std::vector<DWORD>(shown.end() - 3, shown.end()), market) << dwDay;
        MenuCommand(ID_KLINE_PERIOD_DAY);
    }
}

TEST_F(WeekPagesTest, AFurtherPageHoldsTheWeekBeforeTheOldestOneHeld)
{
    // A day on which the first page's oldest week is the one cut short by the May holidays of
    // 2019 (dated Tuesday 2019-04-30), from the market's own weeks up to a day late enough to hold
    // a whole page after it.
    SetClockOn(20240628);
    const std::vector<DWORD> all = MarketWeeks(1000);
    const auto it = std::find(all.begin(), all.end(), 20190430u);
    ASSERT_NE(it, all.end());
    ASSERT_NE(it, all.begin());
    const DWORD dwWeekBefore = *(it - 1);
    ASSERT_LT(it - all.begin() + 249, static_cast<long>(all.size()));
    SetClockOn(*(it + 249));
    OpenWeekChart();
    ASSERT_EQ(Bars()[0].m_date, 20190430u);
    // The user pages back to the oldest week: the chart asks for the weeks before it.
    for (int k = 0; k < 10 && Chart().m_nFirst > 0; ++k)
        PressKey(VK_LEFT, true);
    ASSERT_EQ(Chart().m_nFirst, 0);
    Render();
    ASSERT_GT(AnswerBarRequests(), 0);
    Render();
    const std::vector<DWORD> shown = ChartDates();
    ASSERT_GT(shown.size(), 260u);
    const std::vector<DWORD> market = MarketWeeks(static_cast<int>(shown.size()));
    EXPECT_NE(std::find(shown.begin(), shown.end(), dwWeekBefore), shown.end()) << dwWeekBefore;
    EXPECT_EQ(shown, market);
}

// Rights in the long periods: every week, month and year is the candle of its adjusted days,
// in whatever period or stock the mode was chosen.
class LongRightsTest : public WeekPagesTest {
protected:
    // The market's unadjusted day bars of SH600000, by date.
    std::map<DWORD, kdata_t> MarketDays()
    {
        const simmarket::CSimMarket& market = m_market.Market();
        std::map<DWORD, kdata_t> days;
        for (const kdata_t& bar : market.Bars(market.Find(Sh600000()), SimPeriod::Day, 0, -10000, plat::Now()))
            days[bar.m_date] = bar;
        return days;
    }
    // Each bar of the chart's period against the adjusted day bars of the chart: open of its
    // first day, close of its last, highest high, lowest low. The periods that do not match.
    std::vector<DWORD> PeriodsUnlikeTheirDays()
    {
        const CKData& days = *Chart().GetKData(KTYPE_DAY);
        std::map<DWORD, std::vector<kdata_t>> byPeriod;
        for (int i = 0; i < days.GetSize(); ++i)
            byPeriod[PeriodOf(days[i].m_date, Chart().m_nKType)].push_back(days[i]);
        std::vector<DWORD> unlike;
        for (int i = 0; i < Bars().GetSize(); ++i) {
            const kdata_t& bar = Bars()[i];
            const auto it = byPeriod.find(PeriodOf(bar.m_date, Chart().m_nKType));
            bool bLike = it != byPeriod.end();
            if (bLike) {
                const std::vector<kdata_t>& d = it->second;
                float fHigh = d[0].m_fHigh, fLow = d[0].m_fLow;
                for (const kdata_t& k : d) {
                    fHigh = std::max(fHigh, k.m_fHigh);
                    fLow = std::min(fLow, k.m_fLow);
                }
                bLike = bar.m_fOpen == d.front().m_fOpen && bar.m_fClose == d.back().m_fClose && bar.m_fHigh == fHigh &&
                        bar.m_fLow == fLow;
            }
            if (!bLike)
                unlike.push_back(bar.m_date);
        }
        return unlike;
    }
    // The title the chart draws.
    bool TitleHas(const wchar_t* szText)
    {
        plat::DrawRecorder recorder;
        plat::ScopedDrawRecording recording(recorder);
        m_pItem->Invalidate(TRUE);
        Render();
        for (const std::wstring& t : recorder.Texts())
            if (t.find(szText) != std::wstring::npos)
                return true;
        return false;
    }
};

TEST_F(LongRightsTest, EveryLongPeriodInARightsModeIsTheCandleOfItsAdjustedDays)
{
    // The day chart in 前复权 holds its first page only; the long periods reach far further back.
    Open(Sh600000());
    Render();
    AnswerBarRequests();
    MenuCommand(ID_KLINE_RIGHTS_FORWARD);
    ASSERT_EQ(Chart().m_nRights, RIGHTS_FORWARD);
    const std::map<DWORD, kdata_t> raw = MarketDays();
    for (UINT nCommand : {kWeekCommand, kMonthCommand, UINT(ID_KLINE_PERIOD_YEAR)}) {
        MenuCommand(nCommand);
        Render();
        AnswerBarRequests();
        Render();
        ASSERT_GT(Bars().GetSize(), 3) << nCommand;
        // The whole history, adjusted.
        EXPECT_EQ(PeriodOf(Bars()[0].m_date, Chart().m_nKType), PeriodOf(raw.begin()->first, Chart().m_nKType));
        EXPECT_EQ(PeriodsUnlikeTheirDays(), std::vector<DWORD>{}) << nCommand;
        EXPECT_TRUE(TitleHas(L"(前复权)")) << nCommand;
        // Across a period boundary the price moves as the market's own days moved: no candle
        // jumps by an ex-date inside it.
        const CKData& days = *Chart().GetKData(KTYPE_DAY);
        int nChecked = 0;
        for (int i = 1; i < Bars().GetSize(); ++i) {
            const int d = days.GetIndexByDate(Bars()[i - 1].m_date);
            ASSERT_GE(d, 0);
            if (d + 1 >= days.GetSize())
                break;
            const auto before = raw.find(days[d].m_date), first = raw.find(days[d + 1].m_date);
            ASSERT_NE(before, raw.end());
            ASSERT_NE(first, raw.end());
            const double dMarket = first->second.m_fOpen / before->second.m_fClose;
            const double dShown = Bars()[i].m_fOpen / Bars()[i - 1].m_fClose;
            // An ex-date on the period's first day moves the market's open, not the adjusted one.
            if (std::fabs(dShown / dMarket - 1.0) > 0.005) {
                EXPECT_LT(std::fabs(days[d + 1].m_fOpen / days[d].m_fClose / dShown - 1.0), 1e-4) << Bars()[i].m_date;
            }
            ++nChecked;
        }
        EXPECT_GT(nChecked, 2);
    }
}

TEST_F(LongRightsTest, TheCheckedModeHoldsThroughPeriodAndStockSwitches)
{
    Open(Sh600000());
    Render();
    AnswerBarRequests();
    MenuCommand(ID_KLINE_RIGHTS_FORWARD); // chosen in days
    MenuCommand(kMonthCommand);
    Render();
    AnswerBarRequests();
    Render();
    const simmarket::CSimMarket& market = m_market.Market();
    const auto monthsMoved = [&] {
        int nMoved = 0;
        for (const kdata_t& bar : market.Bars(market.Find(Sh600000()), SimPeriod::Month, 0, -10000, plat::Now())) {
            const int i = FindPeriodBar(Bars(), bar.m_date, KTYPE_MONTH);
            nMoved += i >= 0 && std::fabs(Bars()[i].m_fClose / bar.m_fClose - 1.0f) > 0.01f ? 1 : 0;
        }
        return nMoved;
    };
    EXPECT_EQ(Chart().m_nRightsCmd, static_cast<UINT>(ID_KLINE_RIGHTS_FORWARD));
    EXPECT_GT(monthsMoved(), 0) << "months of the market's own prices under 前复权";
    EXPECT_EQ(PeriodsUnlikeTheirDays(), std::vector<DWORD>{});
    EXPECT_TRUE(TitleHas(L"(前复权)"));

    // Another stock and back, in months: the mode holds.
    Open(Key(MARKET_SZSE, "000001"));
    Render();
    AnswerBarRequests();
    Open(Sh600000());
    Render();
    AnswerBarRequests();
    Render();
    EXPECT_EQ(Chart().m_nRights, RIGHTS_FORWARD);
    EXPECT_GT(monthsMoved(), 0) << "after a stock switch";
    EXPECT_EQ(PeriodsUnlikeTheirDays(), std::vector<DWORD>{});
    EXPECT_TRUE(TitleHas(L"(前复权)"));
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
