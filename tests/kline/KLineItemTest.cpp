// The K-line view through the doors a panel and a user use: SetStock and Reload against a request
// log, packets, period and rights commands from the context menu, the two tab strips, keys, and
// the notifications its parent receives.
#include "core/ChartDialogs.h"
#include "core/QuoteRecords.h"
#include "core/StockProfile.h"
#include "core/ViewMessages.h"
#include "kline/KLineItem.h"
#include "kline/KLineServices.h"
#include "platform/wnd/Composition.h"
#include "platform/wnd/Input.h"
#include "platform/wnd/MessageLoop.h"
#include "platform/wnd/ModalHook.h"
#include "tests/kline/KLineFixture.h"
#include "tests/kline/KLineRequestLog.h"
#include "tests/support/ReadOnlyFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace klinetest;
using Calls = std::vector<std::string>;

// The panel around the view: logs what the view tells it.
class CParentWnd : public CWnd {
public:
    // One notification as the parent got it. The stock key is kept as text because lParam is only
    // a pointer, read while the message is being handled; strKey stays empty for messages that
    // carry no key.
    struct notice_t {
        UINT nMsg;
        WPARAM wParam;
        std::string strKey;
    };
    std::vector<notice_t> m_notices;
    // Counted apart from m_notices, so the checks on the number and order of notices are not
    // disturbed by quote data passing through.
    int m_nPackets = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_QUOTE_DATA) {
            ++m_nPackets;
            return 0;
        }
        // A range test: a view message is logged only if its number lies between these two ends,
        // inclusive. Others fall through to CWnd and leave no trace in m_notices.
        if (message >= WM_KLINE_CURSOR_BAR && message <= WM_OWNLIST_CHANGED) {
            // For these three messages lParam is read as a stockkey_t pointer. A new message that
            // carries a key must be added here, or its notice is logged with an empty key; one
            // that carries something else must stay out, as the cast would read a wrong address.
            const bool bKey = message == WM_KLINE_TO_REALTIME || message == WM_KLINE_SELECT_INDEX ||
                              message == WM_SHOW_BASEINFO;
            m_notices.push_back({message, wParam, bKey && lParam ? KeyText(*reinterpret_cast<stockkey_t*>(lParam)) : ""});
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// The view with its paints counted.
class CCountingKLineItem : public CKLineItem {
public:
    int m_nDraws = 0;
    void OnDraw(CDC* pDC) override
    {
        ++m_nDraws;
        CKLineItem::OnDraw(pDC);
    }
};

// The overlay picker for these tests: picks what the test says without a window, or is cancelled.
class CPickingAddIndexDlg : public CDialog, public IAddIndexDlg {
    DECLARE_DYNCREATE(CPickingAddIndexDlg)
public:
    // Static because the test never holds the dialog object itself. An empty code stands for a
    // cancelled dialog. The value lasts beyond a test, so whoever sets it clears it again.
    static inline stockkey_t s_pick{};
    void SetCurrentStock(stockkey_t) override {}
    // Leaves *pOut untouched when nothing was picked, and agrees with DoModal, which tests the
    // same first character of the code.
    BOOL GetPickedStock(stockkey_t* pOut) const override
    {
        if (s_pick.m_szCode[0] == '\0')
            return FALSE;
        *pOut = s_pick;
        return TRUE;
    }
    INT_PTR DoModal() override { return s_pick.m_szCode[0] ? IDOK : IDCANCEL; }
};
IMPLEMENT_DYNCREATE(CPickingAddIndexDlg, CDialog)

CRuntimeClass* PickerClass()
{
    // Registered under the picker's name for one test.
    static CRuntimeClass named = [] {
        // A copy, so that renaming it leaves the class's own runtime information as it was. It
        // still creates a CPickingAddIndexDlg.
        CRuntimeClass c = CPickingAddIndexDlg::classCPickingAddIndexDlg;
        c.m_lpszClassName = ADD_INDEX_DLG_CLASS;
        return c;
    }();
    // The copy is a function static: it is built on the first call, and the pointer stays valid
    // after a registration that uses it has ended.
    return &named;
}

// One view as a child of a logging parent, with its data requests going to m_log. Input goes in
// through the parent's window and packets through the log; results are read from the view's
// fields, the stock profile, the logged calls and the parent's notices.
class KLineItemTest : public KLineTest {
protected:
    static constexpr int kWidth = 800, kHeight = 500;

    void SetUp() override
    {
        KLineTest::SetUp();
        m_log.m_tNow = static_cast<time_t>(plat::Now());
        // A popup without a border has a client area of the full 800 by 500, so the view at (0, 0)
        // covers it exactly. The parent has to exist before MakeItem creates a child in it.
        ASSERT_TRUE(m_parent.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr, nullptr));
        m_pItem = MakeItem(1);
    }
    void TearDown() override
    {
        // Destroying the parent destroys the view too, which then deletes itself, so m_pItem must
        // not be deleted or used after this. The handle is tested because SetUp may have failed to
        // create the window.
        if (m_parent.GetSafeHwnd())
            m_parent.DestroyWindow();
        KLineTest::TearDown();
    }
    // Destroys the current view before making the next, so two views never listen to the log at
    // once. The caller must store the result in m_pItem, which otherwise points to a deleted
    // object.
    CCountingKLineItem* MakeItem(int bShowTabs)
    {
        if (m_pItem && m_pItem->GetSafeHwnd())
            m_pItem->DestroyWindow();
        auto* pItem = new CCountingKLineItem; // deletes itself with its window
        // The request target and the tab setting are in place before Create, so messages sent
        // during creation already find them.
        pItem->m_pDataRequest = &m_log;
        pItem->m_bShowTabs = bShowTabs;
        EXPECT_TRUE(pItem->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), &m_parent, 100));
        return pItem;
    }
    void Open(const stockkey_t& key)
    {
        // The push of the former stock is stopped while the view still knows that stock; SetStock
        // replaces it.
        m_pItem->StopPush();
        // A refused stock ends Open before the Reload, but not the test that called it: a fatal
        // assertion returns from its own function only.
        ASSERT_TRUE(m_pItem->SetStock(key, 0));
        m_pItem->Reload();
    }
    // Goes through the log's delivery to its registered callbacks, not straight into the view, so
    // it also exercises the view's registration.
    void FeedDays(const stockkey_t& key, int n = 300)
    {
        packet_t p = Packet(PK_KDATA_DAY, WalkBars(key, 20230102, n));
        m_log.Deliver(&p);
    }
    void Render() { plat::RenderWindow(m_parent.m_hWnd); }
    // The last period the parent was told of, or -1.
    int LastPeriodNotice() const
    {
        // Searched from the newest notice back, so earlier period changes in the same test do not
        // hide the last one.
        for (auto it = m_parent.m_notices.rbegin(); it != m_parent.m_notices.rend(); ++it)
            if (it->nMsg == WM_KLINE_PERIOD_CHANGED)
                return static_cast<int>(it->wParam);
        return -1;
    }
    // The point is in the parent's coordinates, which equal the view's because the view sits at
    // (0, 0). The queue is emptied before returning, so the effects of the click can be checked at
    // once.
    void Click(CPoint pt, plat::MouseButton button = plat::MouseButton::Left)
    {
        plat::SendMouseInput(m_parent.m_hWnd, plat::MouseAction::Down, button, pt);
        plat::SendMouseInput(m_parent.m_hWnd, plat::MouseAction::Up, button, pt);
        plat::PumpUntilIdle();
    }
    // A right click on the chart with the context menu answered by a command.
    void MenuCommand(UINT nId)
    {
        // The hook answers the popup menu with the command and other modal windows with 0. It
        // lives until this function returns, and Click pumps the queue before that, so the menu
        // opens while the hook is in force.
        plat::ScopedModalHook hook([&](const plat::ModalRequest& r) {
            return r.kind == plat::ModalKind::PopupMenu ? static_cast<int>(nId) : 0;
        });
        // Painted first so that m_rcBars below belongs to the current layout; the counter is reset
        // after it, so this paint does not count as the command's.
        Render();
        m_pItem->m_nDraws = 0; // what the command draws from here on
        const RECT& rc = m_pItem->m_graph.m_rcBars;
        Click(CPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2), plat::MouseButton::Right);
    }
    // Both tab managers are bases of the view and have an m_arrTabs, so the base must be named.
    // The index starts at 0 and is not checked, and the rectangle is meaningful only once the view
    // has been laid out, hence the Render before clicks on tabs.
    CPoint TechTab(int i) { return m_pItem->CTSKTabManager::m_arrTabs[static_cast<std::size_t>(i)]->m_rcTab.CenterPoint(); }
    CPoint FeatureTab(int i) { return m_pItem->CTSKTab2Manager::m_arrTabs[static_cast<std::size_t>(i)]->m_rcTab.CenterPoint(); }
    int CurrentFeatureTab() const
    {
        const auto* p = m_pItem->CTSKTab2Manager::m_pCurTab;
        return p ? p->m_nIndex : -1;
    }

    // Declared before the parent, so it is destroyed after it and outlives the windows that point
    // to it.
    CKLineRequestLog m_log;
    CParentWnd m_parent;
    CCountingKLineItem* m_pItem = nullptr;
};

TEST_F(KLineItemTest, ReloadSendsTheRequestsOfTheCurrentPeriod)
{
    // On the Shanghai exchange 000001 is an index; the 000001 of Shenzhen used further down is a
    // stock.
    const stockkey_t sh000001 = Key(MARKET_SHSE, "000001");
    // Each row lists the complete calls in order. The tab rows add news and fund flow requests;
    // the rows without tabs have none. Day and week ask for no bars of their own here. In the
    // minute rows the count is -12 times the bar's minutes: -12 * 5 = -60 for 5 minutes, -12 * 60
    // = -720 for an hour.
    const struct {
        stockkey_t key;
        int nPeriod;
        int bShowTabs;
        Calls calls;
    } cases[] = {
        {Sh600000(), KTYPE_DAY, 1,
         {"Subscribe SHSE600000 4", "RequestNewsIndex SHSE600000 300", "SubscribeFundFlow SHSE600000 1",
          "SubscribeFundFlow SHSE600000 4", "GetDRDataSource"}},
        {sh000001, KTYPE_DAY, 1,
         {"Subscribe SHSE000001 4", "RequestNewsIndex - 100", "SubscribeFundFlow SHSE000001 1",
          "SubscribeFundFlow SHSE000001 4", "GetDRDataSource"}},
        {Sh600000(), KTYPE_WEEK, 0, {"Subscribe SHSE600000 4", "GetDRDataSource"}},
        {Sh600000(), KTYPE_MONTH, 0, {"Subscribe SHSE600000 4", "RequestKDataMonth SHSE600000 20240315 0 0", "GetDRDataSource"}},
        {Sh600000(), KTYPE_YEAR, 0, {"Subscribe SHSE600000 4", "RequestKDataYear SHSE600000 20240315 0 0", "GetDRDataSource"}},
        {Sh600000(), KTYPE_MIN1, 0, {"Subscribe SHSE600000 4", "RequestKData1Min SHSE600000 20240315 -12 0", "GetDRDataSource"}},
        {Sh600000(), KTYPE_MIN5, 0, {"Subscribe SHSE600000 4", "RequestKData5Min SHSE600000 20240315 -60 0", "GetDRDataSource"}},
        {Sh600000(), KTYPE_MIN15, 0, {"Subscribe SHSE600000 4", "RequestKData15Min SHSE600000 20240315 -180 0", "GetDRDataSource"}},
        {Sh600000(), KTYPE_MIN30, 0, {"Subscribe SHSE600000 4", "RequestKData30Min SHSE600000 20240315 -360 0", "GetDRDataSource"}},
        {Sh600000(), KTYPE_MIN60, 0, {"Subscribe SHSE600000 4", "RequestKData60Min SHSE600000 20240315 -720 0", "GetDRDataSource"}},
    };
    for (const auto& c : cases) {
        // This runs after the Clear of the previous row, so a request sent while the former view
        // is destroyed would fail the row as well.
        m_pItem = MakeItem(c.bShowTabs);
        // Written straight to the field before Open: Reload finds the period in place, and no
        // period switch adds calls to the log.
        m_pItem->m_graph.m_nKType = c.nPeriod;
        Open(c.key);
        // A new view has no stock to cancel: the log starts with the view's own requests.
        EXPECT_EQ(m_log.Calls(), c.calls) << KeyText(c.key) << " period " << c.nPeriod;
        EXPECT_TRUE(m_pItem->m_graph.m_bHistory);
        m_log.Clear();
    }
    EXPECT_EQ(m_log.CallBacks().size(), 1u); // the views destroyed took their callbacks back
}

TEST_F(KLineItemTest, APeriodCommandFromTheMenuRequestsThatPeriodOnceAndRedraws)
{
    Open(Sh600000());
    FeedDays(Sh600000());
    m_log.Clear();
    MenuCommand(ID_KLINE_PERIOD_MIN1 + 1); // 5 minutes
    EXPECT_EQ(m_pItem->m_graph.m_nKType, KTYPE_MIN5);
    EXPECT_EQ(m_pItem->m_graph.m_nPeriodCmd, static_cast<UINT>(ID_KLINE_PERIOD_MIN1 + 1));
    // The filter "RequestKData" also takes in the longer names such as RequestKData5Min, so a
    // second request for another period would show up here too.
    EXPECT_EQ(m_log.CallsOf("RequestKData"), Calls{"RequestKData5Min SHSE600000 20240315 -60 0"});
    Render();
    EXPECT_GT(m_pItem->m_nDraws, 0);
    EXPECT_EQ(LastPeriodNotice(), KTYPE_MIN5);

    // Once 5-minute bars have arrived, coming back to 5 minutes only repaints.
    std::vector<kdata_t> bars = WalkBars(Sh600000(), 20240311, 40);
    const std::int64_t t0 = *plat::MakeLocalTimeStrict(2024, 3, 14, 9, 35);
    for (std::size_t i = 0; i < bars.size(); ++i)
        bars[i].m_time = static_cast<std::int32_t>(t0 + 300 * static_cast<std::int64_t>(i % 20) + 86400 * (i / 20));
    packet_t p = Packet(PK_KDATA_5MIN, bars);
    m_log.Deliver(&p);
    // Leaves the 5-minute period so that the next command is a real switch. The log is cleared
    // after it, which keeps requests of the day period out of the check.
    MenuCommand(ID_KLINE_PERIOD_DAY);
    EXPECT_EQ(m_pItem->m_graph.m_nKType, KTYPE_DAY);
    m_log.Clear();
    MenuCommand(ID_KLINE_PERIOD_MIN1 + 1);
    EXPECT_EQ(m_log.CallsOf("RequestKData"), Calls{});
    Render();
    EXPECT_GT(m_pItem->m_nDraws, 0);

    // Month bars are asked for while none arrived; week bars come with the chart's history.
    m_log.Clear();
    MenuCommand(ID_KLINE_PERIOD_DAY + 2);
    EXPECT_EQ(m_log.CallsOf("RequestKDataMonth"), Calls{"RequestKDataMonth SHSE600000 20240315 0 0"});
}

TEST_F(KLineItemTest, NextPeriodWalksTheCycleOfNinePeriods)
{
    Open(Sh600000());
    // The view starts in days, so the first step gives weeks and the ninth returns to days, which
    // proves that the cycle closes.
    const int order[] = {KTYPE_WEEK, KTYPE_MONTH, KTYPE_YEAR, KTYPE_MIN1, KTYPE_MIN5,
                         KTYPE_MIN15, KTYPE_MIN30, KTYPE_MIN60, KTYPE_DAY};
    for (int nPeriod : order) {
        m_pItem->NextPeriod();
        EXPECT_EQ(m_pItem->m_graph.m_nKType, nPeriod);
        EXPECT_EQ(LastPeriodNotice(), nPeriod);
    }
}

TEST_F(KLineItemTest, RightsApplyInLongPeriodsOnlyAndTheMenuMarkFollowsWhatApplied)
{
    Open(Sh600000());
    // In a minute period the command is refused in three places together: the graph's mode, the
    // mode stored in the profile and the command marked in the menu. If one of them moved alone,
    // the menu or the profile would claim a mode the chart does not show.
    m_pItem->SetPeriod(KTYPE_MIN30);
    m_pItem->SendMessage(WM_COMMAND, ID_KLINE_RIGHTS_BACKWARD, 0);
    EXPECT_EQ(m_pItem->m_graph.m_nRights, RIGHTS_NONE);
    EXPECT_EQ(GetStockProfile()->m_nRightsMode, RIGHTS_NONE);
    EXPECT_EQ(m_pItem->m_graph.m_nRightsCmd, static_cast<UINT>(ID_KLINE_RIGHTS_NONE));

    m_pItem->SetPeriod(KTYPE_DAY);
    m_pItem->SendMessage(WM_COMMAND, ID_KLINE_RIGHTS_FORWARD, 0);
    EXPECT_EQ(m_pItem->m_graph.m_nRights, RIGHTS_FORWARD);
    EXPECT_EQ(GetStockProfile()->m_nRightsMode, RIGHTS_FORWARD);
    EXPECT_EQ(m_pItem->m_graph.m_nRightsCmd, static_cast<UINT>(ID_KLINE_RIGHTS_FORWARD));
    // The mode was written to the profile as well as to the view, so it is put back to none before
    // the test ends.
    m_pItem->SendMessage(WM_COMMAND, ID_KLINE_RIGHTS_NONE, 0);
}

TEST_F(KLineItemTest, TabClicksPutTheirIndicatorsAndIndexOnlyTabsChangeNothingElsewhere)
{
    // Indicators 14 and 12 in two windows and 1 in the main chart: the state the checks below are
    // measured against.
    ResetProfile({14, 12}, {1});
    Open(Sh600000());
    FeedDays(Sh600000());
    Render();
    // Window numbers start at 0 below the main chart, so the tab replaces 14 with 30 and leaves 12
    // in the second window.
    m_pItem->m_graph.m_nSelWindow = 0;
    Click(TechTab(2)); // KDJ into the selected window
    EXPECT_EQ(ProfileWindows(), (std::vector<DWORD>{30, 12}));
    EXPECT_EQ(m_pItem->CTSKTabManager::m_pCurTab->m_nIndex, 2);

    Click(FeatureTab(12)); // 大盘生命线 on a stock: current tab, no indicator
    EXPECT_EQ(CurrentFeatureTab(), 12);
    EXPECT_EQ(GetStockProfile()->GetKLineTechs()[0], 1u);
    EXPECT_EQ(ProfileWindows(), (std::vector<DWORD>{30, 12}));

    // The same tab is clicked again with an index open: now the main chart's indicator becomes 11,
    // where the stock kept 1.
    Open(Key(MARKET_SHSE, "000001"));
    Render();
    Click(FeatureTab(12));
    EXPECT_EQ(GetStockProfile()->GetKLineTechs()[0], 11u);

    // 默认组合 restores the default windows.
    Click(FeatureTab(1));
    EXPECT_EQ(ProfileWindows(), (std::vector<DWORD>{14, 12, 61, 63}));
}

// With the main chart clicked last no window is selected: an indicator tab of a window indicator
// and 选择指标 leave the windows alone, a main-chart indicator's tab changes the main chart.
TEST_F(KLineItemTest, WithTheMainChartSelectedTabsAndTheChooserLeaveTheWindowsAlone)
{
    ResetProfile({14, 12}, {1});
    Open(Sh600000());
    FeedDays(Sh600000());
    Render();
    const RECT rc = m_pItem->m_graph.m_rcBars;
    Click(CPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2)); // the main chart selected
    Click(TechTab(2)); // KDJ
    EXPECT_EQ(ProfileWindows(), (std::vector<DWORD>{14, 12}));
    Click(FeatureTab(2)); // 资金净流
    EXPECT_EQ(ProfileWindows(), (std::vector<DWORD>{14, 12}));
    {
        // 选择指标, its chooser confirmed as it opens.
        plat::ScopedModalHook hook([](const plat::ModalRequest& r) {
            // One hook serves two modal windows in turn: the menu picks the chooser command, and
            // the dialog this opens is confirmed unchanged. The block ends the hook before the
            // next click.
            if (r.kind == plat::ModalKind::PopupMenu)
                return static_cast<int>(ID_KLINE_TECH_CHOOSE);
            return r.kind == plat::ModalKind::Dialog ? static_cast<int>(IDOK) : 0;
        });
        Click(CPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2), plat::MouseButton::Right);
    }
    EXPECT_EQ(ProfileWindows(), (std::vector<DWORD>{14, 12}));
    Click(TechTab(17)); // BOLL, a main-chart indicator
    EXPECT_EQ(GetStockProfile()->GetKLineTechs()[0], 4u);
    EXPECT_EQ(ProfileWindows(), (std::vector<DWORD>{14, 12}));
}

TEST_F(KLineItemTest, WindowCommandsRemoveAndCountTheIndicatorWindows)
{
    ResetProfile({14, 12, 30}, {1});
    Open(Sh600000());
    // The steps build on each other, each starting from the windows the last one left.
    // ID_KLINE_WINDOWS_1 + n means n + 1 windows with the main chart: + 4 fills {14, 30} up to
    // four indicators, + 2 cuts back to the first two, + 0 leaves none.
    const struct {
        UINT nCommand;
        int nSelWindow;
        std::vector<DWORD> windows;
    } steps[] = {
        {ID_KLINE_TECH_DELETE, 1, {14, 30}},
        {ID_KLINE_WINDOWS_1 + 4, -1, {14, 30, 12, 13}}, // five: the main chart and four windows
        {ID_KLINE_WINDOWS_1 + 2, -1, {14, 30}},
        {ID_KLINE_WINDOWS_1, -1, {}},
        {ID_KLINE_TECH_DEFAULTS, -1, {14, 12, 61, 63}},
    };
    for (const auto& s : steps) {
        m_pItem->m_graph.m_nSelWindow = s.nSelWindow;
        // Cleared before each command, so a TRUE afterwards comes from this command and not from
        // an earlier step.
        m_pItem->m_graph.m_bRelayout = FALSE;
        m_pItem->SendMessage(WM_COMMAND, s.nCommand, 0);
        EXPECT_EQ(ProfileWindows(), s.windows) << s.nCommand;
        EXPECT_TRUE(m_pItem->m_graph.m_bRelayout) << s.nCommand;
    }
}

TEST_F(KLineItemTest, WithoutTabsTheChartFillsTheWindowAndTakesTheBottomClicks)
{
    m_pItem = MakeItem(0);
    ResetProfile({14}, {1});
    Open(Sh600000());
    EXPECT_EQ(m_log.CallsOf("SubscribeFundFlow"), Calls{});
    FeedDays(Sh600000());
    Render();
    CRect rcClient;
    m_pItem->GetClientRect(&rcClient);
    EXPECT_EQ(m_pItem->m_graph.m_rcChart.bottom, rcClient.bottom);
    // Ten pixels above the bottom edge, inside the chart as checked above. The first indicator tab
    // stays current and no feature tab becomes so, which shows that hidden strips take no clicks.
    Click(CPoint(30, kHeight - 10));
    EXPECT_EQ(m_pItem->CTSKTabManager::m_pCurTab->m_nIndex, 0);
    EXPECT_EQ(CurrentFeatureTab(), -1);
    EXPECT_EQ(ProfileWindows(), std::vector<DWORD>{14});
}

TEST_F(KLineItemTest, PacketsReachTheChartAndTheParent)
{
    Open(Sh600000());
    FeedDays(Sh600000(), 120);
    EXPECT_EQ(m_pItem->m_graph.GetKData(KTYPE_DAY)->GetSize(), 120);
    // The parent sees the packet once, as well as the chart: taking the bars in does not stop the
    // view from passing the packet on.
    EXPECT_EQ(m_parent.m_nPackets, 1);
}

TEST_F(KLineItemTest, ARightsMarkerShowsItsRecordInTheViewsTip)
{
    Open(Sh600000());
    FeedDays(Sh600000());
    Render();
    CStockGraph& g = m_pItem->m_graph;
    drdata_t record{};
    record.m_date = 20230601;
    record.m_fDividend = 0.12f;
    // A marker of 10 by 10 pixels put in by hand after the paint. The mouse position used below is
    // 3 pixels inside its corner, so the hit does not depend on where the chart itself would place
    // markers.
    const RECT rcMark{g.m_rcBars.left + 40, g.m_rcBars.bottom - 12, g.m_rcBars.left + 50, g.m_rcBars.bottom - 2};
    g.m_arrRightsMarks = {rights_mark_t{rcMark, record}};
    g.OnMouseMove({rcMark.left + 3, rcMark.top + 3});
    CString strTip;
    m_pItem->m_toolTip.GetText(strTip, m_pItem, 1);
    EXPECT_EQ(strTip, FormatRightsTip(record));
    EXPECT_EQ(m_pItem->m_toolTip.GetMaxTipWidth(), 500);
}

TEST_F(KLineItemTest, SwitchCommandsTellTheParentWithTheStock)
{
    Open(Sh600000());
    m_pItem->m_nIndex = 2;
    // Two choices, so ID_KLINE_INDEX_FIRST + 1 is the last valid entry, SZSE399001, and + 2 lies
    // past the end and must send nothing. Five commands therefore give four notices.
    m_pItem->m_graph.m_arrIndexChoices = {Key(MARKET_SHSE, "000001"), Key(MARKET_SZSE, "399001")};
    // Opening the stock may already have notified the parent; those notices would shift the
    // positions checked below.
    m_parent.m_notices.clear();
    for (UINT nId : {UINT(ID_KLINE_TO_REALTIME), UINT(ID_KLINE_INDEX_FIRST + 1), UINT(ID_KLINE_INDEX_FIRST + 2),
                     UINT(ID_KLINE_BASE_INFO), UINT(ID_KLINE_ADD_OWN_STOCK)})
        m_pItem->SendMessage(WM_COMMAND, nId, 0);
    ASSERT_EQ(m_parent.m_notices.size(), 4u); // the third index is past the end of the list
    EXPECT_EQ(m_parent.m_notices[0].nMsg, WM_KLINE_TO_REALTIME);
    EXPECT_EQ(m_parent.m_notices[0].wParam, 2u);
    EXPECT_EQ(m_parent.m_notices[0].strKey, "SHSE600000");
    EXPECT_EQ(m_parent.m_notices[1].strKey, "SZSE399001");
    EXPECT_EQ(m_parent.m_notices[2].nMsg, WM_SHOW_BASEINFO);
    EXPECT_EQ(m_parent.m_notices[3].nMsg, WM_OWNLIST_CHANGED);
    EXPECT_EQ(m_log.CallsOf("AddSelfSelectStk"), Calls{"AddSelfSelectStk SHSE600000"});
}

TEST_F(KLineItemTest, TheOverlayPickerLaysThePickOverTheChartAndACancelChangesNothing)
{
    // Registered before the first overlay command, and only for this test: the registration ends
    // with the function.
    plat::RuntimeClassRegistration picker(PickerClass());
    Open(Sh600000());
    m_log.Clear();
    // The empty pick makes the dialog report a cancel, so neither the overlay flag nor the log may
    // change.
    CPickingAddIndexDlg::s_pick = stockkey_t{};
    m_pItem->SendMessage(WM_COMMAND, ID_KLINE_OVERLAY_ADD, 0);
    EXPECT_FALSE(m_pItem->m_graph.m_bOverlay);
    EXPECT_EQ(m_log.Calls(), Calls{});

    CPickingAddIndexDlg::s_pick = Key(MARKET_SZSE, "000001");
    m_pItem->SendMessage(WM_COMMAND, ID_KLINE_OVERLAY_ADD, 0);
    EXPECT_TRUE(m_pItem->m_graph.m_bOverlay);
    stockkey_t overlay{};
    m_pItem->m_graph.GetOverlayKey(&overlay);
    EXPECT_EQ(KeyText(overlay), "SZSE000001");
    // The comparison covers the whole log, so the overlay's day bars are asked for once and the
    // main stock is not requested again.
    EXPECT_EQ(m_log.Calls(), Calls{"RequestKDataDay SZSE000001 20240315 0 0"});
    CPickingAddIndexDlg::s_pick = stockkey_t{};
}

TEST_F(KLineItemTest, SaveAsDefaultSaysWhatTheWriteDid)
{
    Open(Sh600000());
    // Declared before the hook that holds a reference to it, so it outlives the hook.
    std::vector<std::wstring> texts;
    plat::ScopedModalHook hook([&](const plat::ModalRequest& r) {
        if (r.kind == plat::ModalKind::MessageBox)
            texts.push_back(r.strText);
        return IDOK;
    });
    m_pItem->SendMessage(WM_COMMAND, ID_KLINE_TECH_SAVE, 0);
    {
        // The folder is read-only for the second save alone. The guard ends with the block, so the
        // folder is released before the test is torn down.
        testsupport::ReadOnlyFolder guard(m_dir.Path());
        m_pItem->SendMessage(WM_COMMAND, ID_KLINE_TECH_SAVE, 0);
    }
    // Fatal, because the lines below index both texts. The failure message is checked only for
    // being different from the success message, so its wording may change.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], L"成功保存当前指标为默认指标!");
    EXPECT_NE(texts[1], texts[0]);
}

} // namespace
