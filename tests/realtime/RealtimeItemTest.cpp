// The minute-chart view through the doors a panel and a user use: SetStock and Reload, the
// request log, packets, mouse clicks on tabs and buttons, Ctrl with the arrow keys, the context
// menu and its commands.
#include "core/ChartDialogs.h"
#include "core/ColorFont.h"
#include "core/CurrentView.h"
#include "core/HostObjects.h"
#include "core/ModuleMessages.h"
#include "core/TrellisApp.h"
#include "core/TrellisDlg.h"
#include "core/ViewIds.h"
#include "core/ViewMessages.h"
#include "platform/base/clock.h"
#include "platform/gdi/DrawRecorder.h"
#include "realtime/RealTimeIds.h"
#include "realtime/RealTimeScale.h"
#include "realtime/RealtimeItem.h"
#include "tests/realtime/MinuteTestSupport.h"
#include "tests/support/ScriptedHost.h"
#include "tests/support/SpyLog.h"
#include "tests/support/SpyPanels.h"
#include "tests/support/SpyPopups.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using minutetest::At;
using minutetest::Key;
using minutetest::Minute;
using minutetest::Packet;

using Calls = std::vector<std::string>;

// The overlay picker as the K-line charts' dialogs will offer it: here it picks what the test
// says without a window, or is cancelled.
class CFakeAddIndexDlg : public CDialog, public IAddIndexDlg {
    // The view creates the picker from its run-time class, so the fake needs dynamic creation as
    // well as the IAddIndexDlg interface.
    DECLARE_DYNCREATE(CFakeAddIndexDlg)
public:
    // These are static because the view makes the dialog object itself and the test never holds
    // it. The test sets s_pick before the command and reads s_shown after it. Both outlive a test,
    // so each use has to set s_pick first.
    static inline stockkey_t s_pick{};
    static inline stockkey_t s_shown{};
    void SetCurrentStock(stockkey_t key) override { s_shown = key; }
    BOOL GetPickedStock(stockkey_t* pOut) const override
    {
        // An empty code stands for a cancelled picker. pOut is then left untouched.
        if (s_pick.m_szCode[0] == '\0')
            return FALSE;
        *pOut = s_pick;
        return TRUE;
    }
    // Answers at once without a modal loop, and by the same rule as GetPickedStock, so IDOK comes
    // just when there is a stock to fetch.
    INT_PTR DoModal() override { return s_pick.m_szCode[0] ? IDOK : IDCANCEL; }
};
IMPLEMENT_DYNCREATE(CFakeAddIndexDlg, CDialog)

CRuntimeClass* FakePickerClass()
{
    // Registered under the picker's name for one test.
    static CRuntimeClass named = [] {
        // The name is changed in a copy, so the fake's own run-time class keeps its name. The copy
        // is a static local, built once, so its address stays valid however long a registration
        // refers to it.
        CRuntimeClass c = CFakeAddIndexDlg::classCFakeAddIndexDlg;
        c.m_lpszClassName = ADD_INDEX_DLG_CLASS;
        return c;
    }();
    return &named;
}

class RealtimeItemTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 700, kHeight = 420;

    // The clock and the host objects are set before the view is created, so the view finds them
    // from its first message on. The clock stands at Wednesday 10 January 2024, 10:30, during the
    // morning session.
    void SetUp() override
    {
        // The clock takes milliseconds. The seconds are widened before the multiplication, since a
        // current time times 1000 does not fit 32 bits.
        plat::SetClock(plat::ClockMode::Stepped, static_cast<std::int64_t>(At(2024, 1, 10, 10, 30)) * 1000);
        SetHostDataRequest(&m_data);
        SetHostCategoryMgr(&m_categories);
        m_data.m_codeTable.Add(Key("SH600000"), "浦发银行");
        m_data.m_codeTable.Add(Key("SH000001"), "上证指数");
        ASSERT_TRUE(m_host.CreateTop(kWidth, kHeight));
        m_pItem = MakeItem(&m_data);
        ASSERT_NE(m_pItem, nullptr);
    }
    void TearDown() override
    {
        // The window goes first, and the view with it, while the data object it uses is still
        // there. The host pointers, the view id and the clock are global and would otherwise carry
        // over into the next test.
        m_host.DestroyWindow();
        SetHostDataRequest(nullptr);
        SetHostCategoryMgr(nullptr);
        SetProfileCurViewId(0);
        plat::SetClock(plat::ClockMode::Real);
    }

    CRealtimeItem* MakeItem(IDataRequest* pData)
    {
        auto* pItem = new CRealtimeItem; // deletes itself with its window
        // Set before Create, so the window never exists without its data object. A null pData is
        // allowed and gives a view that asks for nothing.
        pItem->m_pDataRequest = pData;
        if (!pItem->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), &m_host, IDC_REALTIME_CHART))
            return nullptr;
        return pItem;
    }
    // Changes the stock in the order StopPush, SetStock, Reload: the pushes have to end while the
    // view still knows the old stock. A failed assertion here leaves this helper but not the
    // calling test.
    void Open(const char* szKey)
    {
        m_pItem->StopPush();
        ASSERT_TRUE(m_pItem->SetStock(Key(szKey), 0));
        m_pItem->Reload();
    }
    void Render() { plat::RenderWindow(m_host.m_hWnd); }
    // The view sits at (0, 0) of the host window, so its own coordinates serve as the host's. The
    // pump lets messages posted by the click run before the test looks at the result.
    void Click(CPoint pt)
    {
        plat::SendMouseInput(m_host.m_hWnd, plat::MouseAction::Down, plat::MouseButton::Left, pt);
        plat::SendMouseInput(m_host.m_hWnd, plat::MouseAction::Up, plat::MouseButton::Left, pt);
        plat::PumpUntilIdle();
    }
    void ClickTab(int i)
    {
        Render(); // the tabs take their widths from the captions when painted
        Click(m_pItem->m_arrTabs[static_cast<std::size_t>(i)]->m_rcTab.CenterPoint());
    }
    void PressKey(UINT nKey, bool bDown) { plat::SendKeyInput(m_host.m_hWnd, nKey, bDown); }
    // Ctrl is held around the whole key press and released at the end, so no test starts its next
    // step with Ctrl still down.
    void CtrlKey(UINT nKey)
    {
        PressKey(VK_CONTROL, true);
        PressKey(nKey, true);
        PressKey(nKey, false);
        PressKey(VK_CONTROL, false);
    }
    // Sends the command as a menu would, without opening the menu first.
    void Command(UINT nId) { m_pItem->SendMessage(WM_COMMAND, nId, 0); }
    std::vector<std::wstring> TabCaptions() const
    {
        std::vector<std::wstring> out;
        for (const auto& tab : m_pItem->m_arrTabs)
            out.push_back(tab->GetText().GetString());
        return out;
    }
    // Gives the index the current tab carries itself, or -1 when no tab is current.
    int CurrentTab() const { return m_pItem->m_pCurTab ? m_pItem->m_pCurTab->m_nIndex : -1; }

    // Declared before m_host, so it is destroyed after the window that may still refer to it.
    minutetest::CCallLogDataRequest m_data;
    minutetest::CFakeCategories m_categories;
    minutetest::CHostWnd m_host;
    // Not owned: the view deletes itself with its window, so the pointer is dead once TearDown has
    // destroyed the host.
    CRealtimeItem* m_pItem = nullptr;
};

TEST_F(RealtimeItemTest, TabsFollowTheKindOfStockAndEachTabSelectsItsSubChart)
{
    // modes[i] belongs to tab i + 1, since tab 0 has no sub-chart of its own. Tab number and mode
    // differ: tab 4 of a stock gives mode 3 and tab 5 gives mode 5, because mode 4 (涨跌率) is
    // offered to an index alone.
    const struct {
        const char* szKey;
        std::vector<std::wstring> captions;
        std::vector<int> modes; // of a click on tabs 1, 2, ...
    } cases[] = {
        {"SH600000", {L"指标", L"成交量", L"资金线", L"资金异动", L"交易差", L"量比", L"买卖总量"}, {0, 1, 2, 3, 5, 6}},
        {"SH000001", {L"指标", L"成交量", L"资金线", L"涨跌率"}, {0, 1, 4}},
        {"BI500475", {L"指标", L"成交量"}, {0}},
    };
    for (const auto& c : cases) {
        Open(c.szKey);
        EXPECT_EQ(TabCaptions(), c.captions) << c.szKey;
        for (std::size_t i = 0; i < c.modes.size(); ++i) {
            ClickTab(static_cast<int>(i + 1));
            EXPECT_EQ(m_pItem->m_realTime.m_nSubMode, c.modes[i]) << c.szKey << " tab " << i + 1;
            EXPECT_EQ(CurrentTab(), static_cast<int>(i + 1));
        }
        // 指标 keeps the sub-chart that is shown.
        ClickTab(0);
        EXPECT_EQ(m_pItem->m_realTime.m_nSubMode, c.modes.back()) << c.szKey;
        EXPECT_EQ(CurrentTab(), 0);
    }
}

TEST_F(RealtimeItemTest, AfterAStockChangeTheCurrentTabAndTheDrawnSubChartAgree)
{
    // The position of the tab is kept if the new stock has it, and the mode follows the position.
    // Tab 3 of the index is 涨跌率, and after the change to a stock tab 3 stays current but shows
    // RT_SUB_FUND_CHANGE. Tab 6 does not exist among the four tabs of an index, so tab 1 without a
    // sub-chart takes over.
    const struct {
        const char* szFrom;
        int nTab;
        const char* szTo;
        int nCurrent, nMode;
    } cases[] = {
        {"SH600000", 6, "SH000001", 1, RT_SUB_NONE},     // 买卖总量 has no index tab
        {"SH600000", 2, "SH000001", 2, RT_SUB_FUND_LINE}, // 资金线 has one
        {"SH600000", 3, "BI500475", 1, RT_SUB_NONE},
        {"SH000001", 3, "SH600000", 3, RT_SUB_FUND_CHANGE},
    };
    for (const auto& c : cases) {
        Open(c.szFrom);
        ClickTab(c.nTab);
        Open(c.szTo);
        EXPECT_EQ(CurrentTab(), c.nCurrent) << c.szFrom << " > " << c.szTo;
        EXPECT_EQ(m_pItem->m_realTime.m_nSubMode, c.nMode) << c.szFrom << " > " << c.szTo;
    }
    // 指标 current with a sub-chart the new kind has no tab for.
    Open("SH600000");
    // The sub-chart of tab 5 stays drawn when tab 0 is clicked. Tab 0 exists for the next stock
    // too, so looking at the tab position alone would leave a sub-chart that this stock does not
    // offer.
    ClickTab(5);
    ClickTab(0);
    Open("BI500475");
    EXPECT_EQ(CurrentTab(), 1);
    EXPECT_EQ(m_pItem->m_realTime.m_nSubMode, RT_SUB_NONE);
}

TEST_F(RealtimeItemTest, ReloadSubscribesAndAsksForTodaysMinutesFrom0925)
{
    // Set before Open, so the Reload inside it already asks for the two earlier days, -1 and -2,
    // besides today.
    m_pItem->m_realTime.m_nDays = 3;
    Open("SH600000");
    // The whole log is compared, so the order counts as well: the quote push, today's minutes, the
    // second push, past days, fund flow, news. 92500 is 09:25:00.
    EXPECT_EQ(m_data.Calls(), (Calls{"Subscribe SHSE600000 1", "RequestMinute SHSE600000 92500 0", "Subscribe SHSE600000 4",
                                     "RequestHisMinute SHSE600000 0 -1", "RequestHisMinute SHSE600000 0 -2",
                                     "RequestFundFlowMinute SHSE600000 92500 0", "RequestNewsIndex SHSE600000"}));
    EXPECT_EQ(m_data.CallBacks(), std::vector<IQuoteDataCallBack*>{m_pItem});

    // A compact chart asks for no fund flow.
    m_data.Clear();
    m_pItem->m_bShowSubChart = 0;
    m_pItem->m_realTime.m_nDays = 1;
    m_pItem->Reload();
    EXPECT_EQ(m_data.CallsOf("RequestFundFlowMinute"), Calls{});
    EXPECT_EQ(m_data.CallsOf("RequestMinute").size(), 1u);

    // Without a data-request object nothing is asked and no callback is registered.
    CRealtimeItem* pLone = MakeItem(nullptr);
    m_data.Clear();
    pLone->SetStock(Key("SH600000"), 0);
    pLone->Reload();
    EXPECT_EQ(m_data.Calls(), Calls{});
    // Clear empties the log of calls but not the callbacks, so the one left is that of the
    // fixture's view.
    EXPECT_EQ(m_data.CallBacks().size(), 1u);
}

TEST_F(RealtimeItemTest, CtrlAndTheArrowsChangeTheDaysAndAskOnlyForDaysNotAskedForYet)
{
    Open("SH600000");
    // Key input goes to the window with the focus, so the view needs it before the first key.
    m_pItem->SetFocus();
    // The steps build on one another: each starts from the number of days the step before left.
    // One day is the lower end, so the last VK_UP changes nothing.
    const struct {
        UINT nKey;
        bool bCtrl;
        int nDays;
        Calls requests;
    } steps[] = {
        {VK_DOWN, true, 2, {"RequestHisMinute SHSE600000 0 -1"}},
        {VK_DOWN, true, 3, {"RequestHisMinute SHSE600000 0 -2"}},
        {VK_UP, true, 2, {}},
        {VK_DOWN, true, 3, {}}, // asked for already
        {VK_DOWN, false, 3, {}},
        {VK_UP, true, 2, {}},
        {VK_UP, true, 1, {}},
        {VK_UP, true, 1, {}},
    };
    for (const auto& s : steps) {
        // Cleared for each step, so the requests compared are those of this key press alone.
        m_data.Clear();
        if (s.bCtrl)
            CtrlKey(s.nKey);
        else {
            PressKey(s.nKey, true);
            PressKey(s.nKey, false);
        }
        EXPECT_EQ(m_pItem->m_realTime.m_nDays, s.nDays);
        EXPECT_EQ(m_data.CallsOf("RequestHisMinute"), s.requests) << s.nDays;
    }
    // Twelve presses from one day would give 13; the view stops at ten. Today is one of them, so
    // the oldest day asked for is -9.
    for (int i = 0; i < 12; ++i)
        CtrlKey(VK_DOWN);
    EXPECT_EQ(m_pItem->m_realTime.m_nDays, 10);
    EXPECT_EQ(m_data.CallsOf("RequestHisMinute").back(), "RequestHisMinute SHSE600000 0 -9");

    // Reload asks for all the days shown again.
    m_data.Clear();
    m_pItem->Reload();
    // Days -1 to -9 are asked for again even though they were requested before. Only the arrow
    // keys skip known days.
    EXPECT_EQ(m_data.CallsOf("RequestHisMinute").size(), 9u);
}

TEST_F(RealtimeItemTest, CtrlCountsWhileItIsHeldWhereverItWentDown)
{
    Open("SH600000");
    // Ctrl goes down while the host's window has the focus, then the view takes it.
    m_host.SetFocus();
    PressKey(VK_CONTROL, true);
    m_pItem->SetFocus();
    PressKey(VK_DOWN, true);
    PressKey(VK_DOWN, false);
    EXPECT_EQ(m_pItem->m_realTime.m_nDays, 2);
    // Ctrl comes up elsewhere: the arrows are plain arrows again in the view.
    m_host.SetFocus();
    PressKey(VK_CONTROL, false);
    m_pItem->SetFocus();
    PressKey(VK_DOWN, true);
    PressKey(VK_DOWN, false);
    // The release went to the host's window too. A view that had noted Ctrl as down would go on to
    // three days here.
    EXPECT_EQ(m_pItem->m_realTime.m_nDays, 2);
}

TEST_F(RealtimeItemTest, AHistoryChartIgnoresTheDayKeys)
{
    // Open is not used, because its Reload would add requests of its own to the log compared
    // below.
    m_pItem->SetStock(Key("SH600000"), 0);
    // The view and its engine each hold a history flag, and both are set before the day is chosen.
    m_pItem->m_bHistoryMode = 1;
    m_pItem->m_realTime.m_bHistory = 1;
    // The day is asked for by its date with offset 0, while the day keys ask with date 0 and a
    // negative offset.
    m_pItem->SetHistoryDay(20240108, 10.0f);
    EXPECT_EQ(m_data.Calls(), Calls{"RequestHisMinute SHSE600000 20240108 0"});
    m_pItem->SetFocus();
    CtrlKey(VK_DOWN);
    CtrlKey(VK_DOWN);
    EXPECT_EQ(m_pItem->m_realTime.m_nDays, 1);
    EXPECT_EQ(m_data.Calls().size(), 1u);
    EXPECT_EQ(m_pItem->m_hisDates, std::vector<int>{20240108});
}

TEST_F(RealtimeItemTest, MinutesArrivingWhileTheViewIsHiddenAreDrawnWhenItShows)
{
    Open("SH600000");
    // Packets are still taken in while the view is hidden; just the drawing has to wait.
    m_pItem->ShowWindow(SW_HIDE);
    std::vector<minute_t> minutes;
    for (int i = 0; i < 30; ++i)
        minutes.push_back(Minute(Key("SH600000"), At(2024, 1, 10, 9, 31 + i), 10.0f + 0.01f * (i % 7), 100.0f * (i + 1)));
    m_pItem->m_realTime.m_lastReport.m_fPrevClose = 10.0f;
    m_data.Deliver(Packet(PK_MINUTE, minutes));
    EXPECT_EQ(m_pItem->m_realTime.m_days[0].GetSize(), 30);
    m_pItem->ShowWindow(SW_SHOW);
    Render();
    const CRealTime& rt = m_pItem->m_realTime;
    const plat::Surface* pSurface = plat::GetWindowSurface(m_host.m_hWnd);
    ASSERT_NE(pSurface, nullptr);
    // The expected pixel is worked out with the view's own scale. Its rectangles and price range
    // come from the paint, so this has to follow Render. Minute 10 is 09:41 at a price of 10.03.
    const int x = TradeSecondToX(rt.m_rcPrice.left, rt.m_rcPrice.right, RecordTradeSeconds(minutes[10].m_time));
    int y = 0;
    ASSERT_TRUE(ValueToY(minutes[10].m_fPrice, rt.m_rcPrice.top, rt.m_rcPrice.bottom, rt.m_dMin, rt.m_dMax, &y));
    EXPECT_EQ(pSurface->At(x, y), plat::ToPixel(GetColorFont()->m_clrRoles[CColorFont::clrIndex1]));
}

// The 240 minute times of a session, 09:31 to 11:30 and 13:01 to 15:00.
std::vector<std::int32_t> SessionMinutes(int y, int mo, int d)
{
    std::vector<std::int32_t> times;
    // A minute is stamped with the time it ends at, so the morning starts at 09:31. The last step,
    // 9:150, carries over to 11:30.
    for (int i = 0; i < 120; ++i)
        times.push_back(At(y, mo, d, 9, 31 + i));
    for (int i = 0; i < 120; ++i)
        times.push_back(At(y, mo, d, 13, 1 + i));
    return times;
}

// A whole session of a stock as the market answers it: minutes, auxiliary minutes and fund-flow
// minutes, all of them moving from minute to minute.
void DeliverSession(minutetest::CCallLogDataRequest& data, const stockkey_t& key, int y, int mo, int d)
{
    std::vector<minute_t> minutes, ext;
    std::vector<amount_minute_data_t> funds;
    int i = 0;
    for (std::int32_t t : SessionMinutes(y, mo, d)) {
        // The price runs through nine steps from 10.00 to 10.40 and starts again, while the volume
        // is a running total up to 240000.
        minutes.push_back(Minute(key, t, 10.0f + 0.05f * static_cast<float>(i % 9), 1000.0f * static_cast<float>(i + 1)));
        ext_minute_t e{};
        e.m_nType = 1;
        e.m_dwMarket = key.m_dwMarket;
        std::memcpy(e.m_szCode, key.m_szCode, 6);
        e.m_time = t;
        // The second term makes the steps uneven, so the curves drawn from these values do not run
        // straight: i = 3 gives 2700 and i = 4 gives 2400.
        e.m_fOuterVolume = 600.0f * static_cast<float>(i) + 300.0f * static_cast<float>(i % 4);
        e.m_fInnerVolume = 400.0f * static_cast<float>(i) + 500.0f * static_cast<float>(i % 3);
        e.m_nTradeDiff = 40 * i + 70 * (i % 5);
        minute_t m;
        // An auxiliary minute travels in a packet of minute_t records. The bytes are copied rather
        // than the pointer cast, which C++ does not allow between unrelated types.
        std::memcpy(&m, &e, sizeof m);
        ext.push_back(m);
        amount_minute_data_t f{};
        f.m_dwMarket = key.m_dwMarket;
        std::memcpy(f.m_szCode, key.m_szCode, 6);
        f.m_time = t;
        // The remainder lies between 0 and 16, so each of the five series moves between -80000 and
        // 80000 and crosses zero. The factor k + 2 gives each its own rhythm.
        for (int k = 0; k < 5; ++k)
            f.m_fNetInflow[k] = 10000.0f * static_cast<float>((i * (k + 2)) % 17) - 80000.0f;
        funds.push_back(f);
        ++i;
    }
    data.Deliver(Packet(PK_MINUTE, minutes));
    data.Deliver(Packet(PK_MINUTE_OWN, ext));
    data.Deliver(Packet(PK_FF_MINUTE_RAW, funds));
}

TEST_F(RealtimeItemTest, OnASaturdayTheSubChartsRunToTheCloseAsThePriceLineDoes)
{
    // Saturday 2024-01-13 at 10:30: the chart shows Friday's session.
    plat::SetClock(plat::ClockMode::Stepped, static_cast<std::int64_t>(At(2024, 1, 13, 10, 30)) * 1000);
    Open("SH600000");
    m_pItem->m_realTime.m_lastReport.m_fPrevClose = 10.0f;
    DeliverSession(m_data, Key("SH600000"), 2024, 1, 12);
    const CRealTime& rt = m_pItem->m_realTime;
    // The rightmost x of the day column at which the sub-chart shows its first series' colour.
    const auto lastX = [&] {
        const plat::Surface* pSurface = plat::GetWindowSurface(m_host.m_hWnd);
        const std::uint32_t clr = plat::ToPixel(GetColorFont()->m_clrRoles[CColorFont::clrIndex1]);
        const CRect& col = rt.m_dayPriceRects[0];
        int x = -1;
        // Goes from left to right and overwrites x at each hit, so the last one kept is the
        // rightmost. Without a surface or a hit the result is -1. The top 21 rows of the sub-chart
        // are left out of the scan.
        for (int cx = col.left; pSurface && cx < col.right; ++cx)
            for (int y = rt.m_rcSub.top + 21; y < rt.m_rcSub.bottom - 1; ++y)
                if (pSurface->At(cx, y) == clr)
                    x = cx;
        return x;
    };
    // The x of a time in the day column (laid out by the paint).
    const auto xOf = [&](std::int32_t t) {
        return TradeSecondToX(rt.m_dayPriceRects[0].left, rt.m_dayPriceRects[0].right, RecordTradeSeconds(t));
    };
    const struct {
        int nTab;
        int nMode;
    } cases[] = {{2, RT_SUB_FUND_LINE}, {3, RT_SUB_FUND_CHANGE}, {4, RT_SUB_TRADE_DIFF}, {6, RT_SUB_BUY_SELL}};
    for (const auto& c : cases) {
        // ClickTab paints before the click to find the tab; the Render after it draws the newly
        // chosen sub-chart, which is the one scanned.
        ClickTab(c.nTab);
        ASSERT_EQ(rt.m_nSubMode, c.nMode);
        Render();
        ASSERT_FALSE(rt.m_dayPriceRects.empty());
        // A curve that ends up to five minutes before the 15:00 close still passes. One cut off at
        // the clock's 10:30 would fail by far.
        EXPECT_GE(lastX(), xOf(At(2024, 1, 12, 14, 55))) << "tab " << c.nTab;
    }
    // On a trading day the sub-charts stop at the time of day, as the price line does.
    plat::SetClock(plat::ClockMode::Stepped, static_cast<std::int64_t>(At(2024, 1, 12, 10, 30)) * 1000);
    ClickTab(4);
    Render();
    // Needed beside the next check, since a sub-chart that drew nothing would give -1 and pass it.
    EXPECT_GT(lastX(), 0);
    EXPECT_LE(lastX(), xOf(At(2024, 1, 12, 10, 31)));
}

TEST_F(RealtimeItemTest, BeforeTheOpenTheTitleShowsNoChange)
{
    // 09:20, in the call auction: a price but no open yet.
    plat::SetClock(plat::ClockMode::Stepped, static_cast<std::int64_t>(At(2024, 1, 10, 9, 20)) * 1000);
    Open("SH600000");
    // The price is 10.20 against a previous close of 10.00 in both cases. The change of 0.20 is
    // shown only once there is an open; a zero open gives 0.00.
    const struct {
        float fOpen;
        const wchar_t* szChange;
    } cases[] = {{0.0f, L"0.00"}, {10.05f, L"0.20"}};
    for (const auto& c : cases) {
        std::vector<report_t> quotes = {minutetest::Report(Key("SH600000"), At(2024, 1, 10, 9, 20), 10.0f, 10.2f, 5000)};
        quotes[0].m_fOpen = c.fOpen;
        m_data.Deliver(Packet(PK_REPORT, quotes));
        plat::DrawRecorder recorder;
        {
            // The recording ends with this block, so the recorder holds the texts of this one
            // paint when they are read. Invalidate makes sure that the title is painted again.
            plat::ScopedDrawRecording recording(recorder);
            m_pItem->Invalidate();
            Render();
        }
        const std::vector<std::wstring> texts = recorder.Texts();
        const auto it = std::find(texts.begin(), texts.end(), L"涨跌:");
        ASSERT_NE(it, texts.end());
        ASSERT_NE(it + 1, texts.end());
        // The value is drawn right after its label, so the text following 涨跌: is the change.
        EXPECT_EQ(*(it + 1), c.szChange) << "open " << c.fOpen;
    }
}

TEST_F(RealtimeItemTest, AChartWithoutMinutesAsksAgainOnceAfterFifteenSeconds)
{
    Open("SH600000");
    ASSERT_EQ(m_data.CallsOf("RequestMinute").size(), 1u);
    // No minutes are delivered, so the view runs into its retry. The four refresh periods would
    // allow several; the count of two below shows that one was made.
    for (int i = 0; i < 4; ++i) {
        plat::StepClock(REALTIME_REFRESH_MS);
        plat::PumpUntilIdle();
    }
    EXPECT_EQ(m_data.CallsOf("RequestMinute").size(), 2u);
    // A reload asks anew, with one retry of its own.
    m_pItem->Reload();
    for (int i = 0; i < 4; ++i) {
        plat::StepClock(REALTIME_REFRESH_MS);
        plat::PumpUntilIdle();
    }
    // Two requests from before, one from Reload and its single retry make four.
    EXPECT_EQ(m_data.CallsOf("RequestMinute").size(), 4u);
}

TEST_F(RealtimeItemTest, CommandsNotifyTheParentWithTheStock)
{
    Open("SH600000");
    // The second value is the notice the parent gets. The last is the data call expected beside
    // it, where null means that the command asks the data object for nothing.
    const struct {
        UINT nCommand;
        UINT nNotice;
        const char* szCall;
    } cases[] = {
        {ID_SWITCH_TO_KLINE, WM_REALTIME_TO_KLINE, nullptr},
        {ID_RT_ADD_SELFSELECT, WM_OWNLIST_CHANGED, "AddSelfSelectStk SHSE600000"},
        {ID_CHART_BASEINFO, WM_SHOW_BASEINFO, nullptr},
    };
    // A value other than zero, so the check of wParam shows that the notice carries this view's
    // index and not a default.
    m_pItem->m_nIndex = 2;
    for (const auto& c : cases) {
        m_host.m_notices.clear();
        m_data.Clear();
        Command(c.nCommand);
        ASSERT_EQ(m_host.m_notices.size(), 1u) << c.nCommand;
        EXPECT_EQ(m_host.m_notices[0].nMsg, c.nNotice);
        EXPECT_EQ(m_host.m_notices[0].wParam, 2u);
        EXPECT_EQ(m_host.m_notices[0].strKey, "SHSE600000");
        EXPECT_EQ(m_data.Calls(), c.szCall ? Calls{c.szCall} : Calls{});
    }
    // An index entry the last menu did not hold, and the ranking list without a main dialog.
    m_host.m_notices.clear();
    // No menu has been opened in this test, so the list of index keys is empty and entry 3 has
    // nothing to select.
    Command(ID_RT_SELECT_INDEX_FIRST + 3);
    Command(ID_RT_RANKLIST);
    EXPECT_TRUE(m_host.m_notices.empty());
}

// The menu's entries as "id caption", submenus as "[caption]" followed by their entries.
std::vector<std::string> MenuLines(HMENU hMenu)
{
    // Calls itself for submenus and indents their lines by two spaces a level. A submenu has no
    // command id of its own, so its caption alone is listed.
    std::vector<std::string> lines;
    for (int i = 0; i < ::GetMenuItemCount(hMenu); ++i) {
        wchar_t text[64] = {};
        ::GetMenuString(hMenu, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
        if (HMENU hSub = ::GetSubMenu(hMenu, i)) {
            lines.push_back("[" + plat::WideToUtf8(text) + "]");
            for (const std::string& line : MenuLines(hSub))
                lines.push_back("  " + line);
        } else {
            lines.push_back(std::to_string(::GetMenuItemID(hMenu, i)) + " " + plat::WideToUtf8(text));
        }
    }
    return lines;
}

TEST_F(RealtimeItemTest, TheContextMenuOffersWhatTheStockAndTheViewAllow)
{
    // These entries come first for each stock and view below; the extra ones follow in the order
    // given.
    const std::vector<std::string> common = {"[叠加品种]", "  43004 叠加指定的品种", "  43005 删除叠加品种", "43006 所属板块",
                                             "65031 切换K线/分时"};
    const struct {
        const char* szKey;
        int nView;
        std::vector<std::string> extra;
    } cases[] = {
        {"SH600000", VIEW_STOCK_REALTIME, {"65202 加入自选股", "65204 基本资料", "65205 股票排行榜"}},
        {"BI500475", VIEW_STOCK_REALTIME, {"65205 股票排行榜"}},
        {"SH600000", VIEW_STOCK_KLINE, {"65202 加入自选股", "65204 基本资料"}},
        {"SH600000", VIEW_PANORAMA, {"65202 加入自选股", "65204 基本资料"}}, // no index category: no 选择大盘
    };
    for (const auto& c : cases) {
        Open(c.szKey);
        SetProfileCurViewId(c.nView);
        std::vector<std::string> got;
        // Stands in for the menu's modal loop, which would otherwise wait for a user. It reads the
        // entries while the menu exists and returns 0, so no command follows.
        plat::ScopedModalHook hook([&](const plat::ModalRequest& r) {
            got = MenuLines(r.hMenu);
            return 0;
        });
        // The menu opens on the release of the right button, so no press is sent.
        plat::SendMouseInput(m_host.m_hWnd, plat::MouseAction::Up, plat::MouseButton::Right, CPoint(300, 100));
        std::vector<std::string> expected = common;
        expected.insert(expected.end(), c.extra.begin(), c.extra.end());
        EXPECT_EQ(got, expected) << c.szKey << " " << c.nView;
    }
}

TEST_F(RealtimeItemTest, ThePanoramaOffersAtMostFiftyNamedIndicesEachWithItsOwnCommand)
{
    std::vector<stockkey_t> indices;
    for (int i = 0; i < 60; ++i) {
        // Adding 1000000 and cutting the first digit keeps the leading zeros: 1000001 becomes
        // 000001.
        const std::string code = std::to_string(1000001 + i).substr(1); // 000001, 000002, ...
        indices.push_back(MakeStockKey(MARKET_SHSE, code.c_str()));
        // Index 1, code 000002, gets no name, so 59 of the 60 can be offered. Code 000001 already
        // has a name from SetUp, and the entry expected below shows that the new one replaces it.
        if (i != 1)
            m_data.m_codeTable.Add(indices.back(), "指数" + std::to_string(i));
    }
    m_categories.SetStocks(CATEGORY_INDEX_CHOICES, indices);
    Open("SH600000");
    SetProfileCurViewId(VIEW_PANORAMA);
    std::vector<std::string> got;
    // The second command of the range. The unnamed index is skipped, so it has to lead to 指数2 with
    // code 000003 and not to the second stock of the category.
    UINT nChosen = ID_RT_SELECT_INDEX_FIRST + 1;
    plat::ScopedModalHook hook([&](const plat::ModalRequest& r) {
        got = MenuLines(r.hMenu);
        return static_cast<int>(nChosen);
    });
    plat::SendMouseInput(m_host.m_hWnd, plat::MouseAction::Up, plat::MouseButton::Right, CPoint(300, 100));
    plat::PumpUntilIdle();
    const auto first = std::find(got.begin(), got.end(), "[选择大盘]");
    ASSERT_NE(first, got.end());
    // Takes all lines up to the end of the menu, so the count of 50 also shows that the submenu
    // comes last.
    const std::vector<std::string> entries(first + 1, got.end());
    ASSERT_EQ(entries.size(), 50u);
    EXPECT_EQ(entries[0], "  65100 指数0");
    EXPECT_EQ(entries[1], "  65101 指数2") << "an index without a name leaves no gap";
    // From the second entry on the names run one ahead of the position, so entry 49 is 指数50.
    EXPECT_EQ(entries[49], "  65149 指数50");
    EXPECT_EQ(m_pItem->m_realTime.m_indexKeys.size(), 50u);
    // The command chosen names the second named index.
    ASSERT_EQ(m_host.m_notices.size(), 1u);
    EXPECT_EQ(m_host.m_notices[0].nMsg, WM_REALTIME_SELECT_INDEX);
    EXPECT_EQ(m_host.m_notices[0].strKey, "SHSE000003");
}

TEST_F(RealtimeItemTest, OverlaySubscriptionsEndWhenTheOverlayGoes)
{
    // The registration lasts as long as this object, so the fake answers to the picker's name in
    // this test alone.
    plat::RuntimeClassRegistration picker(FakePickerClass());
    Open("SH600000");
    m_data.Clear();
    CFakeAddIndexDlg::s_pick = Key("SZ399001");
    Command(ID_OVERLAY_ADD);
    EXPECT_EQ(minutetest::KeyText(CFakeAddIndexDlg::s_shown), "SHSE600000");
    // An overlay is asked for like the own stock, with both pushes and today's minutes, but
    // without past days, fund flow or news.
    EXPECT_EQ(m_data.Calls(), (Calls{"Subscribe SZSE399001 1", "RequestMinute SZSE399001 92500 0", "Subscribe SZSE399001 4"}));
    EXPECT_EQ(m_pItem->m_realTime.m_bOverlay, 1);

    // Another pick replaces the overlay and ends the first one's pushes.
    m_data.Clear();
    CFakeAddIndexDlg::s_pick = Key("SH000300");
    Command(ID_OVERLAY_ADD);
    // The push of the old overlay ends, with a closing 2, before the new one is requested.
    EXPECT_EQ(m_data.Calls(), (Calls{"Subscribe SZSE399001 2", "Subscribe SHSE000300 1", "RequestMinute SHSE000300 92500 0",
                                     "Subscribe SHSE000300 4"}));

    // A cancelled picker changes nothing.
    m_data.Clear();
    CFakeAddIndexDlg::s_pick = stockkey_t{};
    Command(ID_OVERLAY_ADD);
    EXPECT_EQ(m_data.Calls(), Calls{});

    // The stock leaving ends both pushes, and Reload asks for both again.
    m_pItem->StopPush();
    // StopPush ends the pushes but keeps the overlay itself, which is why Reload can subscribe to
    // it again.
    EXPECT_EQ(m_data.CallsOf("Subscribe"), (Calls{"Subscribe SHSE600000 2", "Subscribe SHSE000300 2"}));
    m_data.Clear();
    m_pItem->Reload();
    EXPECT_EQ(m_data.CallsOf("Subscribe SHSE000300").size(), 2u);

    m_data.Clear();
    Command(ID_OVERLAY_REMOVE);
    EXPECT_EQ(m_data.Calls(), Calls{"Subscribe SHSE000300 2"});
    EXPECT_EQ(m_pItem->m_realTime.m_bOverlay, 0);
    m_data.Clear();
    m_pItem->StopPush();
    // With the overlay gone, its push must not be ended a second time.
    EXPECT_EQ(m_data.Calls(), Calls{"Subscribe SHSE600000 2"});
}

TEST_F(RealtimeItemTest, ToggleButtonsTellTheParentTheirNewState)
{
    Open("SH600000");
    // The button rectangles are laid out by the paint, so their centres can be read only after it.
    Render();
    CRealTime& rt = m_pItem->m_realTime;
    const CPoint right = rt.m_rcRightButton.CenterPoint(), bottom = rt.m_rcBottomButton.CenterPoint();
    Click(right); // hidden: nothing
    EXPECT_TRUE(m_host.m_notices.empty());
    rt.m_bShowRightButton = 1;
    rt.m_bShowBottomButton = 1;
    // The first click reports 0 and the second 1: the notice carries the state after the click,
    // and both buttons start from 1.
    Click(right);
    Click(right);
    Click(bottom);
    ASSERT_EQ(m_host.m_notices.size(), 3u);
    EXPECT_EQ(m_host.m_notices[0].nMsg, WM_REALTIME_TOGGLE_R);
    EXPECT_EQ(m_host.m_notices[0].wParam, 0u);
    EXPECT_EQ(m_host.m_notices[1].wParam, 1u);
    EXPECT_EQ(m_host.m_notices[2].nMsg, WM_REALTIME_TOGGLE_B);
    EXPECT_EQ(m_host.m_notices[2].wParam, 0u);
    // A click 30 pixels beside the button must send nothing, so the count stays at three.
    Click(CPoint(right.x - 30, right.y));
    EXPECT_EQ(m_host.m_notices.size(), 3u);
}

TEST_F(RealtimeItemTest, TheCursorBoxShowsTheMinuteUnderTheMouse)
{
    Open("SH600000");
    m_pItem->m_realTime.m_lastReport.m_fPrevClose = 10.0f;
    std::vector<minute_t> minutes;
    for (int i = 0; i < 60; ++i)
        minutes.push_back(Minute(Key("SH600000"), At(2024, 1, 10, 9, 31 + i), 10.0f + 0.01f * i, 100.0f * (i + 1)));
    m_data.Deliver(Packet(PK_MINUTE, minutes));
    Render();
    const CRealTime& rt = m_pItem->m_realTime;
    const auto xOf = [&](int i) { return TradeSecondToX(rt.m_rcPrice.left, rt.m_rcPrice.right, RecordTradeSeconds(minutes[i].m_time)); };

    plat::DrawRecorder recorder;
    plat::ScopedDrawRecording recording(recorder);
    // Minute 14 is 09:45 at 10.14, which is 1.40% above the previous close of 10.00. These are the
    // three texts looked for below.
    const CPoint pt(xOf(14), rt.m_rcPrice.top + 30);
    plat::SendMouseInput(m_host.m_hWnd, plat::MouseAction::DoubleClick, plat::MouseButton::Left, pt);
    plat::PumpUntilIdle();
    EXPECT_TRUE(rt.m_bCross);
    EXPECT_EQ(rt.m_nCursorIndex, 14);
    EXPECT_TRUE(recorder.FindText(L"09:45"));
    EXPECT_TRUE(recorder.FindText(L"10.14"));
    EXPECT_TRUE(recorder.FindText(L"1.40%"));

    // The texts of the first cursor position are dropped, so a match below comes from the move to
    // minute 40: 10:11 at 10.40.
    recorder.Clear();
    plat::SendMouseInput(m_host.m_hWnd, plat::MouseAction::Move, plat::MouseButton::None, CPoint(xOf(40), pt.y));
    EXPECT_EQ(rt.m_nCursorIndex, 40);
    EXPECT_TRUE(recorder.FindText(L"10:11"));
    EXPECT_TRUE(recorder.FindText(L"10.40"));
}

// The view's commands and marks that go through the main dialog: the ranking list, the news.
class RealtimeItemMainDialogTest : public RealtimeItemTest {
protected:
    void SetUp() override
    {
        // The fixture's data object and view come first, because the main dialog is handed m_data
        // before its window is created. The log is cleared last, so that lines written during
        // creation do not count.
        RealtimeItemTest::SetUp();
        m_scripted.Send(WM_MODULE_SET_DATAREQUEST, static_cast<IDataRequest*>(&m_data), sizeof(void*));
        ASSERT_EQ(m_scripted.CreateMainWnd(), 1);
        testsupport::ClearSpyLog();
    }
    void TearDown() override
    {
        // Goes in the reverse order of SetUp: the main dialog uses m_data, so it is deleted before
        // the base class resets the host objects.
        DeleteMainDlg();
        testsupport::ClearSpyLog();
        RealtimeItemTest::TearDown();
    }
    // Members are constructed before SetUp runs, so the spy panels and popups are in place when
    // the main window is created.
    testsupport::ScopedSpyPanels m_spies;
    testsupport::ScopedSpyPopups m_popups;
    testsupport::ScriptedHost m_scripted;
};

TEST_F(RealtimeItemMainDialogTest, TheRankingListOpensTheListView)
{
    Open("SH600000");
    // The same command does nothing without a main dialog, as the test of the commands above
    // shows. Here it has to reach the list panel with the stock.
    Command(ID_RT_RANKLIST);
    const auto lines = testsupport::SpyLinesOf("CListItemPanel");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "OnViewCommand 2 3070 SHSE 600000 rtToList"), lines.end());
}

TEST_F(RealtimeItemMainDialogTest, ADoubleClickOnANewsMarkOpensItsPage)
{
    Open("SH600000");
    m_pItem->m_realTime.m_lastReport.m_fPrevClose = 10.0f;
    // The chart gets one minute of the day at 10:00, and the news of 10:05 belongs to that same
    // day.
    std::vector<minute_t> minutes = {Minute(Key("SH600000"), At(2024, 1, 10, 10, 0), 10.0f, 100)};
    m_data.Deliver(Packet(PK_MINUTE, minutes));
    std::vector<newsindex_t> news(1);
    news[0].m_dwMarket = MARKET_SHSE;
    std::memcpy(news[0].m_szCode, "600000", 6);
    news[0].m_time = At(2024, 1, 10, 10, 5);
    news[0].m_nNewsId = 77;
    m_data.Deliver(Packet(PK_NEWS_INDEX, news));
    // The markers' rectangles come from the paint, so the mark can be located only after it.
    Render();
    ASSERT_EQ(m_pItem->m_realTime.m_markers.size(), 1u);
    // The centre is copied before the double click, since painting again may build the markers
    // anew.
    const CPoint mark = CRect(m_pItem->m_realTime.m_markers[0].rc).CenterPoint();
    plat::SendMouseInput(m_host.m_hWnd, plat::MouseAction::DoubleClick, plat::MouseButton::Left, mark);
    plat::PumpUntilIdle();
    const auto lines = testsupport::SpyLinesOf("NewsDlg");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "ShowInfoMine 600000 77"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "SetTitle 信息地雷"), lines.end());
    EXPECT_FALSE(m_pItem->m_realTime.m_bCross) << "a click on a mark is no cursor toggle";

    // Inside the news band but off the mark the cross cursor toggles.
    plat::SendMouseInput(m_host.m_hWnd, plat::MouseAction::DoubleClick, plat::MouseButton::Left, CPoint(mark.x + 40, mark.y));
    EXPECT_TRUE(m_pItem->m_realTime.m_bCross);
}

} // namespace
