// The K-line view under the user's mouse and keys: the cross-hair after keys that scroll the view,
// the indicator commands on the main chart, a right-drag across the windows' splitters, the
// interval dialog of a minute range and a double click on a stock's news mark.
#include "core/ModuleMessages.h"
#include "core/TrellisDlg.h"
#include "core/StockTime.h"
#include "kline/ChartInfoDlgs.h"
#include "platform/gdi/DrawRecorder.h"
#include "realtime/HisMinDlg.h"
#include "tests/kline/KLineItemFixture.h"
#include "tests/support/SpyLog.h"
#include "tests/support/SpyPanels.h"
#include "tests/support/SpyPopups.h"

#include <algorithm>
#include <cstdio>
#include <cwctype>
#include <iterator>
#include <map>

namespace {

using namespace klinetest;
using simmarket::SimPeriod;

// "yy-mm-dd" of a day code, as the cursor box writes it.
std::wstring BoxDate(DWORD dwDate)
{
    // Digits are cut from the numeric day code: 20240315 / 10000 % 100 gives 24, / 100 % 100 gives
    // 03 and % 100 gives 15, so the text is "24-03-15". Its eight characters and the terminator
    // fit the buffer.
    wchar_t sz[16];
    std::swprintf(sz, 16, L"%02u-%02u-%02u", dwDate / 10000 % 100, dwDate / 100 % 100, dwDate % 100);
    return sz;
}

// A test of shape, used to pick the cursor box's date out of the recorded texts: eight characters,
// dashes at positions 2 and 5, a digit at each end. The other positions go unchecked.
bool IsBoxDate(const std::wstring& s)
{
    return s.size() == 8 && s[2] == L'-' && s[5] == L'-' && std::iswdigit(s[0]) && std::iswdigit(s[7]);
}

class ItemInputTest : public KLineItemFixture {
protected:
    // Brings the view to a drawn state with 300 day bars up to today. The tests read the visible
    // range and the rectangles straight after this call, so the bars must be delivered and
    // rendered before it returns.
    void OpenDays(std::initializer_list<DWORD> windows = {})
    {
        ResetProfile(windows, {7});
        Open(Sh600000());
        DeliverBars(PK_KDATA_DAY, SimPeriod::Day, Sh600000(), -300);
        Render();
    }
};

TEST_F(ItemInputTest, TheCrossHairAndItsBoxFollowAKeyThatScrollsTheView)
{
    OpenDays();
    {
        // A double click on the chart turns the cross-hair on (a dialog of a hit bar closes at once).
        plat::ScopedModalHook hook([](const plat::ModalRequest&) { return 0; });
        // Three bars from the left edge is near enough for the page key below to pass the first
        // visible bar.
        const int i = Chart().m_nFirst + 3;
        Mouse(plat::MouseAction::DoubleClick, plat::MouseButton::Left, POINT{Chart().BarScale().Centre(i), Chart().m_rcBars.top + 40});
        Mouse(plat::MouseAction::Up, plat::MouseButton::Left, POINT{Chart().BarScale().Centre(i), Chart().m_rcBars.top + 40});
    }
    ASSERT_TRUE(Chart().m_bCrossHair);
    ASSERT_EQ(Chart().m_nCursor, Chart().m_nFirst + 3);
    // The rows run on one chart and their order matters: the first leaves the keyed bar as the
    // first visible one, which is where the plain Left of the second has to start to scroll at
    // all.
    const struct {
        const char* name;
        bool bCtrl;
    } keys[] = {{"Ctrl+Left", true}, {"Left at the first bar", false}};
    for (const auto& k : keys) {
        // A page is the visible span less five bars. With bars 200 to 299 visible and the cursor
        // on 203, the page is 94 and Ctrl+Left should land on 109; the plain Left that follows
        // should land on 108.
        const int nPage = Chart().m_nLast - Chart().m_nFirst - 5;
        const int nKeyed = k.bCtrl ? Chart().m_nCursor - nPage : Chart().m_nCursor - 1;
        ASSERT_LT(nKeyed, Chart().m_nFirst) << k.name << ": the key scrolls the view";
        plat::DrawRecorder recorder;
        {
            plat::ScopedDrawRecording recording(recorder);
            // PressKey pumps messages until idle, so the painting brought about by the key falls
            // inside the recording without a call of Render.
            PressKey(VK_LEFT, k.bCtrl);
        }
        EXPECT_EQ(Chart().m_nCursor, nKeyed) << k.name;
        EXPECT_EQ(Chart().m_nFirst, nKeyed) << k.name;
        // The cursor index and the cross-hair's point are separate state; hit-testing the point
        // shows that the two still name the same bar after the scroll.
        EXPECT_EQ(Chart().HitTestBar(Chart().m_ptCross), nKeyed) << k.name << ": the cross-hair is on the keyed bar";
        // More than one paint may be recorded, so the last date found is the one compared. If no
        // date was drawn the string stays empty and the comparison fails.
        std::wstring strLastDate;
        for (const std::wstring& s : recorder.Texts())
            if (IsBoxDate(s))
                strLastDate = s;
        EXPECT_EQ(strLastDate, BoxDate(Bars()[nKeyed].m_date)) << k.name << ": the box shows the keyed bar";
    }
}

// The cross-hair turned on at a bar of the freshly opened chart (three empty slots right of the
// newest bar), then keyed: it stays on the keyed bar through any repaint, with the box on it.
class CrossHairKeysTest : public ItemInputTest {
protected:
    // Puts the cross-hair on the bar nFromFirst places right of the first visible one. It returns
    // void because the ASSERT macros leave a function with a plain return.
    void StartAt(int nFromFirst)
    {
        OpenDays();
        plat::ScopedModalHook hook([](const plat::ModalRequest&) { return 0; });
        const POINT pt{Chart().BarScale().Centre(Chart().m_nFirst + nFromFirst), Chart().m_rcBars.top + 40};
        Mouse(plat::MouseAction::DoubleClick, plat::MouseButton::Left, pt);
        Mouse(plat::MouseAction::Up, plat::MouseButton::Left, pt);
        ASSERT_TRUE(Chart().m_bCrossHair);
        ASSERT_EQ(Chart().m_nCursor, Chart().m_nFirst + nFromFirst);
        ASSERT_TRUE(Chart().m_bRightGap);
    }
    // A repaint with no input, as the next quote brings; the date the box shows last.
    std::wstring RepaintedBoxDate()
    {
        plat::DrawRecorder recorder;
        {
            plat::ScopedDrawRecording recording(recorder);
            // The view is invalidated inside the recording, so that Render has something to draw
            // and the recorder receives it.
            m_pItem->Invalidate();
            Render();
        }
        std::wstring strLastDate;
        for (const std::wstring& t : recorder.Texts())
            if (IsBoxDate(t))
                strLastDate = t;
        return strLastDate;
    }
};

TEST_F(CrossHairKeysTest, AKeyedBarStaysUnderTheCrossHairThroughTheNextRepaint)
{
    StartAt(20);
    PressKey(VK_LEFT);
    const int nKeyed = Chart().m_nCursor;
    // The bar is remembered by its date, so the checks after each repaint do not depend on its
    // index or on the visible range staying the same.
    const DWORD dwKeyed = Bars()[nKeyed].m_date;
    // The second round catches a state that the first repaint itself would have changed.
    for (int k = 0; k < 2; ++k) {
        const std::wstring strDate = RepaintedBoxDate();
        // The cursor is used as an index on the next line, so a negative value must end the test
        // here.
        ASSERT_GE(Chart().m_nCursor, 0) << k;
        EXPECT_EQ(Bars()[Chart().m_nCursor].m_date, dwKeyed) << "repaint " << k;
        EXPECT_EQ(Chart().HitTestBar(Chart().m_ptCross), Chart().m_nCursor) << "repaint " << k;
        EXPECT_EQ(strDate, BoxDate(dwKeyed)) << "repaint " << k;
    }
}

TEST_F(CrossHairKeysTest, LeftOntoTheFirstVisibleBarMovesOneBar)
{
    StartAt(3);
    // Two keys take the cursor from the fourth visible bar to the second, offset 3 to offset 1,
    // with no scrolling. The third key below then steps onto the first visible bar.
    for (int k = 0; k < 2; ++k)
        PressKey(VK_LEFT);
    ASSERT_EQ(Chart().m_nCursor, Chart().m_nFirst + 1);
    // Read before the key is sent, because the key may move m_nFirst and the same expression would
    // then name another bar.
    const DWORD dwFirst = Bars()[Chart().m_nFirst].m_date;
    PressKey(VK_LEFT);
    ASSERT_GE(Chart().m_nCursor, 0);
    EXPECT_EQ(Bars()[Chart().m_nCursor].m_date, dwFirst);
    EXPECT_EQ(Chart().HitTestBar(Chart().m_ptCross), Chart().m_nCursor);
    EXPECT_EQ(RepaintedBoxDate(), BoxDate(dwFirst));
}

// A double click on a bar's body in any period and rights mode opens the history-minute dialog
// for a trading day of that bar, against the market's own close of the trading day before.
TEST_F(ItemInputTest, ADoubleClickedBarOpensTheMinutesOfItsTradingDayAgainstTheDayBefore)
{
    OpenDays();
    const simmarket::CSimMarket& market = m_market.Market();
    // Closes taken from the market rather than from the chart, so the chart's rights mode does not
    // enter the expected values. The map is ordered by date, which lets std::prev find the trading
    // day before.
    std::map<DWORD, float> rawCloses;
    for (const kdata_t& bar : market.Bars(market.Find(Sh600000()), SimPeriod::Day, 0, -300, plat::Now()))
        rawCloses[bar.m_date] = bar.m_fClose;
    // A packet type of 0 marks the rows whose bars come through AnswerBarRequests. That helper
    // knows the day, week, month and year requests but no minute ones, so the 5 minute row names
    // the packet to deliver by hand.
    const struct {
        const char* name;
        UINT nPeriod;
        UINT nRights;
        int nPacket;
        SimPeriod period;
    } cases[] = {
        {"day", ID_KLINE_PERIOD_DAY, ID_KLINE_RIGHTS_NONE, 0, SimPeriod::Day},
        {"week", ID_KLINE_PERIOD_DAY + 1, ID_KLINE_RIGHTS_NONE, 0, SimPeriod::Day},
        {"month", ID_KLINE_PERIOD_DAY + 2, ID_KLINE_RIGHTS_NONE, 0, SimPeriod::Day},
        {"5 minutes", ID_KLINE_PERIOD_MIN1 + 1, ID_KLINE_RIGHTS_NONE, PK_KDATA_5MIN, SimPeriod::Min5},
        {"day, 后复权", ID_KLINE_PERIOD_DAY, ID_KLINE_RIGHTS_BACKWARD, 0, SimPeriod::Day},
        {"week, 前复权", ID_KLINE_PERIOD_DAY + 1, ID_KLINE_RIGHTS_FORWARD, 0, SimPeriod::Day},
    };
    for (const auto& c : cases) {
        MenuCommand(c.nPeriod);
        MenuCommand(c.nRights);
        if (c.nPacket != 0)
            DeliverBars(c.nPacket, c.period, Sh600000(), -60);
        // This render comes before the answers so that requests made while drawing are answered
        // too; the second one lays out the delivered bars, whose positions are read next.
        Render();
        AnswerBarRequests();
        Render();
        const int i = Chart().m_nLast - 2;
        ASSERT_GT(i, Chart().m_nFirst) << c.name;
        const kdata_t bar = Bars()[i];
        const RECT& rc = Chart().m_rcBars;
        // Rebuilds the price scale from the chart's range and bars area to find a point inside the
        // candle. Halfway between the heights of open and close is on the body whether the bar
        // rose or fell.
        const value_scale_t scale{Chart().m_dMin, Chart().m_dMax, rc.bottom, rc.bottom - rc.top};
        const POINT pt{Chart().BarScale().Centre(i), (scale.Y(bar.m_fOpen) + scale.Y(bar.m_fClose)) / 2};
        // Start values that no trading day matches: if no dialog opens, the date stays 0 and the
        // checks below fail.
        int nDate = 0;
        float fPrevClose = -1;
        CString strCaption;
        {
            plat::ScopedModalHook hook([&](const plat::ModalRequest& r) {
                // The dialog's fields are read while it is being shown. Requests of other windows
                // give a null cast and are just answered with 0.
                if (auto* pDlg = dynamic_cast<CHisMinDlg*>(CWnd::FromHandlePermanent(r.hWnd))) {
                    nDate = pDlg->m_nDate;
                    fPrevClose = pDlg->m_fPrevClose;
                    pDlg->GetWindowText(strCaption);
                }
                return 0;
            });
            Mouse(plat::MouseAction::DoubleClick, plat::MouseButton::Left, pt);
            Mouse(plat::MouseAction::Up, plat::MouseButton::Left, pt);
        }
        // The bar's trading day: its own, or the last of its week or month.
        DWORD dwDay = bar.m_date;
        // A minute bar's m_date is a minute code, not a day code, so it goes through time_t to
        // reach the day under which rawCloses keeps its entry.
        if (c.nPacket != 0) {
            time_t t = 0;
            ASSERT_TRUE(FromStockTimeMin(bar.m_date, &t));
            dwDay = static_cast<DWORD>(ToStockTimeDay(&t));
        }
        const auto it = rawCloses.find(dwDay);
        ASSERT_NE(it, rawCloses.end()) << c.name << ": " << dwDay << " is a trading day";
        // The first entry has no day before it, and std::prev on begin() would be undefined.
        ASSERT_NE(it, rawCloses.begin());
        EXPECT_EQ(static_cast<DWORD>(nDate), dwDay) << c.name;
        EXPECT_FLOAT_EQ(fPrevClose, std::prev(it)->second) << c.name;
        CString strDate;
        strDate.Format(L"%u", static_cast<unsigned>(dwDay));
        EXPECT_EQ(strCaption.Right(8), strDate) << c.name << ": " << CStringA(strCaption).GetString();
        // Takes the rights mode off again, so that the next row's period command starts from
        // unadjusted bars.
        MenuCommand(ID_KLINE_RIGHTS_NONE);
    }
}

TEST_F(ItemInputTest, DeletingTheCurrentIndicatorOfTheMainChartKeepsTheWindows)
{
    OpenDays({14, 12});
    MenuCommand(ID_KLINE_TECH_DELETE); // right click on the main chart
    EXPECT_EQ(ProfileWindows(), (std::vector<DWORD>{14, 12}));
    Render();
    // The point lies in the second indicator window, so this time 12 goes and 14 remains. The
    // render above comes first because the rectangle is read from the chart's layout.
    MenuCommand(ID_KLINE_TECH_DELETE, CRect(Chart().m_arrWindows[1]).CenterPoint());
    EXPECT_EQ(ProfileWindows(), std::vector<DWORD>{14});
}

TEST_F(ItemInputTest, ARightDragAcrossTheSplittersStaysARangeAndLeavesTheChartAsItWas)
{
    OpenDays({14, 12});
    // A copy, since PanelPixels returns a reference to the window's own surface, which the drag
    // draws on.
    const plat::Surface before = PanelPixels();
    std::vector<std::wstring> menu;
    // Notes the first item of each popup menu and chooses nothing. The list therefore shows both
    // which menu came up and that it came up once.
    plat::ScopedModalHook hook([&](const plat::ModalRequest& r) {
        if (r.kind == plat::ModalKind::PopupMenu) {
            CString s;
            CMenu::FromHandle(r.hMenu)->GetMenuString(0, s, MF_BYPOSITION);
            menu.push_back(s.str());
        }
        return 0;
    });
    const CRect rcMain = Chart().m_rcMain, rcFirst = Chart().m_arrWindows[0], rcSecond = Chart().m_arrWindows[1];
    const int x = BarPoint(Chart().m_nFirst + 10).x;
    Mouse(plat::MouseAction::Down, plat::MouseButton::Right, BarPoint(Chart().m_nFirst + 10));
    // The path crosses both gaps between windows: one point lies just below the main chart,
    // another one pixel above the second indicator window. The moves carry MK_RBUTTON to say that
    // the button is still held.
    for (const POINT pt : {POINT{x + 20, rcMain.CenterPoint().y}, POINT{x + 40, rcMain.bottom + 1},
                           POINT{x + 60, rcFirst.CenterPoint().y}, POINT{x + 80, rcSecond.top - 1},
                           POINT{x + 100, rcSecond.CenterPoint().y}})
        Mouse(plat::MouseAction::Move, plat::MouseButton::None, pt, MK_RBUTTON);
    Mouse(plat::MouseAction::Up, plat::MouseButton::Right, POINT{x + 100, rcSecond.CenterPoint().y});
    EXPECT_EQ(menu, std::vector<std::wstring>{L"区间统计"});
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    EXPECT_FALSE(Chart().m_bSplitterDrag);
    // Every figure drawn for the drag is gone; only the windows' titles follow the cursor bar.
    const auto InTitle = [&](int y) {
        // Whole rows are left out, whatever the x. With a top of 100 and a title height of 16,
        // these are rows 101 to 115.
        for (const CRect& rc : {rcMain, rcFirst, rcSecond})
            if (y > rc.top && y < rc.top + Chart().m_nTitleHeight)
                return true;
        return false;
    };
    const plat::Surface& after = PanelPixels();
    int nChanged = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int px = 0; px < kWidth && !InTitle(y); ++px)
            nChanged += after.At(px, y) != before.At(px, y) ? 1 : 0;
    EXPECT_EQ(nChanged, 0);
}

TEST_F(ItemInputTest, TheIntervalDialogShowsAfternoonMinutesOnA24HourClock)
{
    OpenDays();
    MenuCommand(ID_KLINE_PERIOD_MIN1 + 3); // 30 minutes
    DeliverBars(PK_KDATA_30MIN, SimPeriod::Min30, Sh600000(), -360);
    Render();
    ASSERT_EQ(Chart().m_nKType, KTYPE_MIN30);
    int nFirst = -1;
    // Looks for a visible bar of 13:00 or later that has two more visible bars after it for the
    // drag to end on. The hour is the third and fourth digit from the right: 1330 / 100 gives 13.
    // From 13 on, a 12-hour clock would show a different figure.
    for (int i = Chart().m_nFirst; i + 2 <= Chart().m_nLast && nFirst < 0; ++i)
        if (Bars()[i].m_date % 10000 / 100 >= 13)
            nFirst = i;
    ASSERT_GE(nFirst, 0);
    const DWORD dwCode = Bars()[nFirst].m_date;
    CString strStart;
    // One hook serves two requests in turn: the menu of the right-drag is answered with the
    // statistics command, and the dialog which that opens has its start text read before the 0
    // closes it.
    plat::ScopedModalHook hook([&](const plat::ModalRequest& r) {
        if (r.kind == plat::ModalKind::PopupMenu)
            return static_cast<int>(ID_KLINE_INTERVAL_STATS);
        if (r.kind == plat::ModalKind::Dialog && r.nTemplateId == IDD_INTERVAL_STATS)
            CWnd::FromHandle(r.hWnd)->GetDlgItemText(IDC_INTERVAL_START, strStart);
        return 0;
    });
    Mouse(plat::MouseAction::Down, plat::MouseButton::Right, BarPoint(nFirst));
    Mouse(plat::MouseAction::Move, plat::MouseButton::None, BarPoint(nFirst + 2), MK_RBUTTON);
    Mouse(plat::MouseAction::Up, plat::MouseButton::Right, BarPoint(nFirst + 2));
    wchar_t szExpected[32];
    // The code's last eight digits are month, day, hour and minute: 03151330 is expected as
    // "03/15/13:30".
    std::swprintf(szExpected, 32, L"%02u/%02u/%02u:%02u", dwCode / 1000000 % 100, dwCode / 10000 % 100,
                  dwCode / 100 % 100, dwCode % 100);
    EXPECT_EQ(strStart.str(), std::wstring(szExpected));
}

// The view inside the main dialog, whose news window shows the news of a mark.
class NewsMarkTest : public ItemInputTest {
protected:
    void SetUp() override
    {
        ItemInputTest::SetUp();
        // The main dialog's module gets the same request object as the view, and gets it before
        // the main window is created. The log is cleared last, so lines written during the set-up
        // cannot satisfy a test.
        m_scripted.Send(WM_MODULE_SET_DATAREQUEST, static_cast<IDataRequest*>(&m_requests), sizeof(void*));
        ASSERT_EQ(m_scripted.CreateMainWnd(), 1);
        testsupport::ClearSpyLog();
    }
    void TearDown() override
    {
        // The main dialog goes first, while the panel and the request object it was given still
        // exist.
        DeleteMainDlg();
        testsupport::ClearSpyLog();
        ItemInputTest::TearDown();
    }
    // As members, the spies are in place before SetUp creates the main window.
    testsupport::ScopedSpyPanels m_spies;
    testsupport::ScopedSpyPopups m_popups;
    testsupport::ScriptedHost m_scripted;
};

TEST_F(NewsMarkTest, ADoubleClickOnAStocksNewsMarkOpensItsInformationPage)
{
    OpenDays();
    const DWORD dwDay = Bars()[Chart().m_nLast - 10].m_date;
    newsindex_t news{};
    news.m_dwMarket = MARKET_SHSE;
    // Copies the six digits without a terminator; the record was zeroed when it was declared.
    std::memcpy(news.m_szCode, "600000", 6);
    // Five past ten, local time, on the day of a bar well inside the visible range, so that the
    // mark has a bar to stand at.
    news.m_time = static_cast<std::int32_t>(
        *plat::MakeLocalTimeStrict(static_cast<int>(dwDay / 10000), static_cast<int>(dwDay / 100 % 100), static_cast<int>(dwDay % 100), 10, 5));
    news.m_nNewsId = 77;
    DeliverRecords(PK_NEWS_INDEX, std::vector<newsindex_t>{news});
    // The marks' rectangles are read from the chart after a repaint, so the view is invalidated
    // once the news has arrived.
    m_pItem->Invalidate();
    Render();
    ASSERT_EQ(Chart().m_arrNewsMarks.size(), 1u);
    Mouse(plat::MouseAction::DoubleClick, plat::MouseButton::Left, CRect(Chart().m_arrNewsMarks[0].rc).CenterPoint());
    const auto lines = testsupport::SpyLinesOf("NewsDlg");
    // The stock code and the id 77 set above must both reach the news window.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "ShowInfoMine 600000 77"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "SetTitle 信息地雷"), lines.end());
    EXPECT_FALSE(Chart().m_bCrossHair) << "a double click on a mark is no cross-hair toggle";
}

} // namespace
