// The main dialog as the host and the views drive it: its view menu, the list mode, the pop-ups it
// owns, the quotes and news it keeps for the host, the colour redraw and its layout.
#include "core/MainDlgIds.h"
#include "core/Panel.h"
#include "core/StockTime.h"
#include "core/TrellisDlg.h"
#include "core/ViewIds.h"
#include "core/ViewMessages.h"
#include "outside/quickpick/Quickpick.h"
#include "tests/support/RecordingDataRequest.h"
#include "tests/support/ScriptedHost.h"
#include "tests/support/SpyLog.h"
#include "tests/support/SpyPanels.h"
#include "tests/support/SpyPopups.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

using testsupport::ClearSpyLog;
using testsupport::CRecordingDataRequest;
using testsupport::CSpyPanel;
using testsupport::CSpySortDlg;
using testsupport::ScopedSpyPanels;
using testsupport::ScopedSpyPopups;
using testsupport::ScriptedHost;
using testsupport::SpyLinesOf;
using testsupport::SpyLog;
using Lines = std::vector<std::string>;

// Value-initialisation zeroes the fields not set here. A code as long as the field is copied
// without a terminator, so whoever reads m_szCode has to bound the length.
report_t Quote(DWORD dwMarket, const char* szCode, float fPrice)
{
    report_t q{};
    q.m_dwMarket = dwMarket;
    std::memcpy(q.m_szCode, szCode, std::min(std::strlen(szCode), sizeof q.m_szCode));
    q.m_fPrice = fPrice;
    return q;
}

// The default empty code makes an item of market news; a test passes a code to make it a stock's
// news, which the dialog leaves out. m_date stays 0, so a date found later was filled in by the
// dialog.
newsindex_t News(std::int32_t t, std::int32_t nId, const char* szCode = "")
{
    newsindex_t n{};
    n.m_time = t;
    n.m_nNewsId = nId;
    std::memcpy(n.m_szCode, szCode, std::min(std::strlen(szCode), sizeof n.m_szCode));
    return n;
}

// The packet borrows the vector's storage. The vector must outlive the delivery and must not grow
// in between, or m_pData dangles. The non-const reference also keeps a temporary from being
// passed. Count and byte length agree here; the test of overstated packets changes m_nCount
// afterwards.
template <class T>
quote_packet_t Packet(int nType, std::vector<T>& records)
{
    quote_packet_t p{};
    p.m_nType = nType;
    p.m_nCount = static_cast<int>(records.size());
    p.m_pData = records.data();
    p.m_nDataLen = records.size() * sizeof(T);
    return p;
}

class MainDialogTest : public ::testing::Test {
protected:
    // The data request goes in before the dialog is created, because a dialog created without one
    // has no index quotes and no timer. The final Clear drops what creation sent to MAIN, so the
    // tests count messages from zero.
    void SetUp() override
    {
        ClearSpyLog();
        QuickpickReset();
        m_host.Send(WM_MODULE_SET_DATAREQUEST, &m_data, sizeof(void*));
        m_host.CreateMainWnd();
        ASSERT_NE(Dlg(), nullptr);
        m_host.Main().Clear();
    }
    // The dialog is deleted while the fixture's members still exist, since its panels, pop-ups and
    // quote callback refer to them. The log is cleared last, because the deletions themselves
    // write to it.
    void TearDown() override
    {
        DeleteMainDlg();
        ClearSpyLog();
    }

    // Looked up on each call, because several tests delete the dialog and create another; a
    // pointer kept in the fixture would go stale. It is null while no dialog has a window.
    CtrellisDlg* Dlg() { return GetExistingMainDlg(); }
    CStockPanelMag& Mag() { return Dlg()->m_PanelMag; }
    // Null means either that no panel is active or that the active one is not a spy, so callers
    // check it before asking for the name.
    CSpyPanel* Active() { return dynamic_cast<CSpyPanel*>(Mag().GetActivePanel()); }
    // The command a view-menu item gives, chosen in the pop-up menu of the hidden button.
    void ChooseFromViewMenu(UINT nCommand)
    {
        UINT nOffered = 0;
        // The hook takes the place of the user: when the pop-up menu would open, it notes how many
        // items were offered and returns the command as the choice. Other modal requests get 0.
        plat::ScopedModalHook hook([&](const plat::ModalRequest& r) -> int {
            if (r.kind != plat::ModalKind::PopupMenu)
                return 0;
            nOffered = static_cast<UINT>(::GetMenuItemCount(r.hMenu));
            return static_cast<int>(nCommand);
        });
        CWnd* pButton = Dlg()->GetDlgItem(IDC_MAIN_MENU_BUTTON);
        ASSERT_NE(pButton, nullptr);
        // The button is hidden and can't be clicked, so its click notification is sent straight to
        // the dialog. Pumping follows while the hook is still in scope, so that anything posted by
        // the click is done before the caller looks at the panels.
        Dlg()->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_MAIN_MENU_BUTTON, BN_CLICKED),
                           reinterpret_cast<LPARAM>(pButton->GetSafeHwnd()));
        plat::PumpUntilIdle();
        EXPECT_GT(nOffered, 0u);
    }
    void Deliver(quote_packet_t packet) { m_data.Deliver(&packet); }

    ScopedSpyPanels m_spies;
    ScopedSpyPopups m_popups;
    CRecordingDataRequest m_data;
    ScriptedHost m_host;
};

TEST_F(MainDialogTest, TheMenuButtonIsHiddenAndItsMenuShowsTheViews)
{
    CWnd* pButton = Dlg()->GetDlgItem(IDC_MAIN_MENU_BUTTON);
    ASSERT_NE(pButton, nullptr);
    EXPECT_FALSE(pButton->GetStyle() & WS_VISIBLE);

    // The two index rows share a panel class, as do the two multi-stock rows, so the class name
    // alone can't tell them apart; the logged command can. Only the index rows carry a market and
    // a code, and their lines start with 1 instead of 0.
    const struct {
        UINT nCommand;
        const char* szPanel;
        const char* szCommand;
    } cases[] = {
        {ID_MAIN_RANKLIST, "CListItemPanel", "OnViewCommand 0 3070 - - -"},
        {ID_MAIN_SH_INDEX, "CMarketIndexPanel", "OnViewCommand 1 3010 SHSE 000001 -"},
        {ID_MAIN_SZ_INDEX, "CMarketIndexPanel", "OnViewCommand 1 3010 SZSE 399001 -"},
        {ID_MAIN_PLATE, "CPlateMonitorPanel", "OnViewCommand 0 3020 - - -"},
        {ID_MAIN_STOCK, "CIndividualSharePanel", "OnViewCommand 0 3030 - - -"},
        {ID_MAIN_MULTI_REALTIME, "CMultiStockPanel", "OnViewCommand 0 3051 - - -"},
        {ID_MAIN_MULTI_KLINE, "CMultiStockPanel", "OnViewCommand 0 3052 - - -"},
    };
    for (const auto& c : cases) {
        // Without this, a line left by an earlier row could satisfy the search below. The search
        // looks for one line instead of comparing the whole log, because creating and activating a
        // panel logs lines too.
        ClearSpyLog();
        ChooseFromViewMenu(c.nCommand);
        ASSERT_NE(Active(), nullptr) << c.nCommand;
        EXPECT_EQ(Active()->Name(), c.szPanel) << c.nCommand;
        const Lines lines = SpyLinesOf(c.szPanel);
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.szCommand), lines.end()) << c.nCommand;
    }
}

TEST_F(MainDialogTest, TwoMenuItemsDoNothing)
{
    // A panel is shown first, so that there is something the two commands could wrongly replace.
    ChooseFromViewMenu(ID_MAIN_STOCK);
    for (UINT nCommand : {42012u, 42017u}) {
        ClearSpyLog();
        ChooseFromViewMenu(nCommand);
        EXPECT_TRUE(SpyLog().empty()) << nCommand;
        EXPECT_EQ(Active()->Name(), "CIndividualSharePanel");
    }
}

TEST_F(MainDialogTest, TheListModeTogglesOnListsAndOpensTheListElsewhere)
{
    // The outcome depends on the view and not just on the panel class: 3031, 3035 and 3030 all
    // belong to the individual share panel, but the first two flip its mode while 3030 switches to
    // the list. A list opened this way ends in mode 1, whereas a toggle goes either way, 0 to 1 or
    // 1 to 0.
    const struct {
        const char* name;
        int nShown; // 0: no panel
        int nModeBefore;
        const char* szActiveAfter;
        int nModeAfter;
    } cases[] = {
        {"no panel", 0, 0, "none", 0},
        {"the list in mode 0", 3070, 0, "CListItemPanel", 1},
        {"the list in mode 1", 3070, 1, "CListItemPanel", 0},
        {"a stock's minute chart", 3031, 0, "CIndividualSharePanel", 1},
        {"a stock's deals in mode 1", 3035, 1, "CIndividualSharePanel", 0},
        {"a stock's page without a list", 3030, 0, "CListItemPanel", 1},
        {"the panorama", 3040, 0, "CListItemPanel", 1},
    };
    for (const auto& c : cases) {
        // Panels live as long as their dialog and keep their mode, so each row starts with a new
        // dialog. Otherwise the list panel of one row would bring its mode into the next.
        DeleteMainDlg();
        m_host.CreateMainWnd();
        if (c.nShown) {
            m_host.ShowView(c.nShown);
            Mag().GetActivePanel()->m_nMode = c.nModeBefore;
        }
        m_host.Send(WM_MODULE_TOGGLE_LIST);
        CSpyPanel* p = Active();
        EXPECT_EQ(p ? p->Name() : "none", c.szActiveAfter) << c.name;
        if (p) {
            EXPECT_EQ(p->m_nMode, c.nModeAfter) << c.name;
        }
    }
    // 4113 for view 3140 toggles as well.
    m_host.ShowView(VIEW_TOGGLE_LIST);
    // The last row left the list panel in mode 1, so one more toggle takes it back to 0.
    EXPECT_EQ(Active()->m_nMode, 0);
}

TEST_F(MainDialogTest, TheActivePanelFillsTheDialogWhenItIsResized)
{
    m_host.ShowView(3030);
    Dlg()->SetWindowPos(nullptr, 0, 0, 640, 480, SWP_NOMOVE | SWP_NOZORDER);
    CRect rc;
    // GetWindowRect answers in screen coordinates, so the rectangle is mapped into the dialog's
    // client area before it is compared.
    Mag().GetActivePanel()->GetWindowRect(&rc);
    Dlg()->ScreenToClient(&rc);
    EXPECT_EQ(rc, CRect(0, 0, 640, 480));
}

TEST_F(MainDialogTest, AColourChangeRedrawsTheActivePanelAndTheRankings)
{
    // The list is shown first and then covered by the stock view. It therefore exists as an
    // inactive panel, which must stay silent when the colours change.
    m_host.ShowView(3070);
    m_host.ShowView(3030);
    Dlg()->ShowSynthSortDlg(110001);
    // The rankings view's first paint has to be over before the loop, or its OnDraw would be
    // counted as a colour redraw.
    plat::PumpUntilIdle();
    // Schemes 1 and 2 are accepted; 3 is out of range and must leave both the panel and the
    // rankings untouched.
    for (int nScheme : {1, 2, 3}) {
        ClearSpyLog();
        m_host.Send(WM_MODULE_COLOR_CHANGED, &nScheme, sizeof nScheme);
        const bool bRedraw = nScheme != 3;
        EXPECT_EQ(SpyLinesOf("CIndividualSharePanel"), bRedraw ? Lines{"RedrawAll"} : Lines{}) << nScheme;
        EXPECT_EQ(SpyLinesOf("CListItemPanel"), Lines{}) << nScheme;
        // The rankings view is repainted at once.
        EXPECT_EQ(SpyLinesOf("SortItem"), bRedraw ? Lines{"OnDraw"} : Lines{}) << nScheme;
    }
}

TEST_F(MainDialogTest, RefreshAllReachesEveryPanel)
{
    m_host.ShowView(3070);
    m_host.ShowView(3030);
    ClearSpyLog();
    m_host.Send(WM_MODULE_REFRESH_ALL);
    // The whole log is compared, so the order counts as well: the panel shown first is refreshed
    // first, whether it is active or not.
    EXPECT_EQ(SpyLog(), (Lines{"CListItemPanel RefreshAll", "CIndividualSharePanel RefreshAll"}));
}

TEST_F(MainDialogTest, DestroyingTheDialogClosesItsPanelsAndPopups)
{
    m_host.ShowView(3070);
    m_host.ShowView(3030);
    Dlg()->ShowSynthSortDlg(110001);
    Dlg()->ShowNewsStation(-1);
    // An open news window switches Quickpick off. Destroying the main dialog must switch it on
    // again, as checked below, even though nobody closed the news window by hand.
    EXPECT_FALSE(QuickpickIsEnabled());
    ClearSpyLog();
    m_host.DestroyMainWnd();
    Lines deleted;
    for (const std::string& line : SpyLog())
        if (line.find("deleted") != std::string::npos)
            deleted.push_back(line);
    // Sorted because the test fixes which objects are deleted, and that each goes once, but not in
    // which order.
    std::sort(deleted.begin(), deleted.end());
    EXPECT_EQ(deleted, (Lines{"CIndividualSharePanel deleted", "CListItemPanel deleted", "NewsDlg deleted",
                              "SortDlg deleted", "SortItem deleted"}));
    EXPECT_TRUE(QuickpickIsEnabled());
    // The dialog must have withdrawn its quote callback, or the next packet would be delivered to
    // an object that is gone.
    EXPECT_EQ(m_data.CallBacks().size(), 0u);
}

TEST_F(MainDialogTest, TheRankingsDialogOpensOnceAndFollowsTheCategory)
{
    m_host.Main().Clear();
    Dlg()->ShowSynthSortDlg(110002);
    ASSERT_NE(Dlg()->GetSortDlg(), nullptr);
    auto* pSort = dynamic_cast<CSpySortDlg*>(Dlg()->GetSortDlg());
    ASSERT_NE(pSort, nullptr);
    // The suffixes record the order of calls around Create: sources and category are in place
    // before the window exists, and the owner is set once it does.
    EXPECT_EQ(SpyLinesOf("SortDlg"), (Lines{"SetSortSources before Create", "SetSortCategory 110002 before Create",
                                            "OnInitDialog 303", "SetSortOwner after Create"}));
    EXPECT_EQ(pSort->m_pDataRequest, &m_data);
    EXPECT_EQ(pSort->m_pOwner, Dlg());
    EXPECT_TRUE(pSort->GetStyle() & WS_VISIBLE);

    ClearSpyLog();
    Dlg()->ShowSynthSortDlg(120003);
    EXPECT_EQ(Dlg()->GetSortDlg(), pSort);
    // The second call keeps the object and passes the new category on. It travels from the dialog
    // to its list item and ends in a reload for 120003, with no second Create.
    EXPECT_EQ(SpyLog(), (Lines{"SortDlg SetSortCategory 120003 after Create", "SortDlg SetSortItemCategory 120003",
                               "SortDlg WM_SORTDLG_SETCATEGORY 120003", "SortItem Reload 120003"}));
    // Both times the host heard of view 3100, without a stock.
    const auto sent = m_host.Main().MessagesOf(WM_MODULE_VIEW_CHANGED);
    ASSERT_EQ(sent.size(), 2u);
    curview_t view;
    // The second message is decoded, the one sent when the dialog was already open. Its bytes are
    // copied into a record of the right type, which avoids relying on the buffer's alignment.
    std::memcpy(&view, sent[1].bytes.data(), sizeof view);
    EXPECT_EQ(view.nViewId, VIEW_SYNTH_SORT);
    EXPECT_EQ(view.dwMarket, 0u);
}

TEST_F(MainDialogTest, HostRequestsOpenTheRankingsOnTheirCategory)
{
    // "81" opens 110002 here although SynthSortCodeToCategory answers -1 for it, so the request
    // path has to resolve that text apart from the code table. Texts without a category must leave
    // the dialog unopened, not open it on a default.
    const struct {
        const char* szText;
        int nCategory; // -1: nothing opens
    } cases[] = {{"81", 110002}, {"85", 110001}, {"810", 520551}, {"zz", -1}, {"", -1}};
    for (const auto& c : cases) {
        // A rankings dialog left by the previous row would make the rows that expect none fail, so
        // each row gets a new main dialog.
        DeleteMainDlg();
        m_host.CreateMainWnd();
        ClearSpyLog();
        m_host.ShowViewText(VIEW_SYNTH_SORT, c.szText);
        auto* pSort = dynamic_cast<CSpySortDlg*>(Dlg()->GetSortDlg());
        if (c.nCategory < 0) {
            EXPECT_EQ(pSort, nullptr) << c.szText;
            continue;
        }
        ASSERT_NE(pSort, nullptr) << c.szText;
        EXPECT_EQ(pSort->m_nCategory, c.nCategory) << c.szText;
    }
    // A request object for 3100 opens all A shares; a stock request for 3100 opens nothing.
    DeleteMainDlg();
    m_host.CreateMainWnd();
    m_host.ShowView(VIEW_SYNTH_SORT, MARKET_SHSE, "600000");
    EXPECT_EQ(Dlg()->GetSortDlg(), nullptr);
    m_host.ShowViewObj(VIEW_SYNTH_SORT);
    auto* pSort = dynamic_cast<CSpySortDlg*>(Dlg()->GetSortDlg());
    ASSERT_NE(pSort, nullptr);
    EXPECT_EQ(pSort->m_nCategory, 110001);
}

TEST_F(MainDialogTest, APopupThatAsksToBeClosedIsDeletedAfterItsHandlerReturned)
{
    Dlg()->ShowSynthSortDlg(110001);
    Dlg()->ShowNewsStation(7);
    CDialog* pSort = Dlg()->GetSortDlg();
    CDialog* pNews = Dlg()->GetNewsWnd();
    ASSERT_TRUE(pSort && pNews);
    ClearSpyLog();
    // SendMessage returns only after the pop-up's cancel handler is done. By then the main dialog
    // has forgotten both pointers, but the objects are not deleted until the queue is pumped.
    pSort->SendMessage(WM_COMMAND, IDCANCEL, 0);
    pNews->SendMessage(WM_COMMAND, IDCANCEL, 0);
    // The windows went at once; the objects live until the handlers returned.
    EXPECT_EQ(Dlg()->GetSortDlg(), nullptr);
    EXPECT_EQ(Dlg()->GetNewsWnd(), nullptr);
    EXPECT_TRUE(QuickpickIsEnabled());
    plat::PumpUntilIdle();
    // The order is the point. Each OnCancel still reads its own members after its window was
    // closed, here the category 110001, and both "deleted" lines come after that. Deleting a
    // pop-up inside its own handler would move its line up and leave the handler running on freed
    // memory.
    const Lines expected{"SortDlg OnDestroy",        "SortItem deleted",
                         "SortDlg OnCancel returns, category 110001",
                         "NewsDlg OnCancel returns, owner kept",
                         "SortDlg deleted",          "NewsDlg deleted"};
    EXPECT_EQ(SpyLog(), expected);

    // Opened again, they are new objects.
    Dlg()->ShowSynthSortDlg(110003);
    // The earlier close must have cleared the stored pointer; otherwise this call would reuse the
    // deleted dialog instead of building one with category 110003.
    ASSERT_NE(Dlg()->GetSortDlg(), nullptr);
    EXPECT_EQ(dynamic_cast<CSpySortDlg*>(Dlg()->GetSortDlg())->m_nCategory, 110003);
}

TEST_F(MainDialogTest, TheNewsWindowOpensOnceAndIsRaisedThroughItsOwnWindow)
{
    Dlg()->ShowNewsStation(-1);
    CDialog* pNews = Dlg()->GetNewsWnd();
    ASSERT_NE(pNews, nullptr);
    EXPECT_FALSE(QuickpickIsEnabled());
    EXPECT_FALSE(pNews->GetStyle() & WS_CAPTION);
    CRect rc;
    pNews->GetWindowRect(&rc);
    EXPECT_EQ(rc.Size(), CSize(800, 555));
    EXPECT_EQ(SpyLinesOf("NewsDlg"), (Lines{"SetNewsOwner before Create", "ShowNews -1"}));

    // A window of another program with the news title must not be raised in its place.
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, nullptr, L"", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    // Minimised so that the next call has something to undo: it has to restore and show the
    // existing window, without leaving it topmost.
    pNews->ShowWindow(SW_MINIMIZE);
    ClearSpyLog();
    Dlg()->ShowNewsStation(42);
    EXPECT_EQ(Dlg()->GetNewsWnd(), pNews);
    EXPECT_FALSE(pNews->IsIconic());
    EXPECT_TRUE(pNews->GetStyle() & WS_VISIBLE);
    EXPECT_FALSE(pNews->GetExStyle() & WS_EX_TOPMOST);
    EXPECT_FALSE(other.GetStyle() & WS_VISIBLE);
    // A single ShowNews line proves that the window was reused, as a new one would log
    // SetNewsOwner first.
    EXPECT_EQ(SpyLinesOf("NewsDlg"), (Lines{"ShowNews 42"}));
    other.DestroyWindow();

    // The title goes to the window only while it exists.
    Dlg()->SetNewsStationTitle(L"股市情报站");
    CString title;
    pNews->GetWindowText(title);
    EXPECT_EQ(title, CString(L"股市情报站"));
    EXPECT_EQ(Dlg()->m_strNewsTitle, CString(L"股市情报站"));
}

TEST_F(MainDialogTest, TheNewsStationRequestOpensTheStationPageWithItsTitle)
{
    m_host.ShowViewObj(VIEW_NEWS_STATION);
    ASSERT_NE(Dlg()->GetNewsWnd(), nullptr);
    // The title comes last because it reaches the window only once that exists.
    EXPECT_EQ(SpyLinesOf("NewsDlg"), (Lines{"SetNewsOwner before Create", "ShowNews -1", "SetTitle 股市情报站"}));
}

// Uses no fixture, because the fixture's spy pop-ups would supply the very classes that must be
// absent here. In a build that links the real classes the test is skipped.
TEST(MainDialog, WithoutThePopupClassesNothingOpensAndItSaysSo)
{
    if (plat::FindRuntimeClass("CSynThesisSortDlg") || plat::FindRuntimeClass("CXWSJDlg"))
        GTEST_SKIP() << "the pop-ups are linked in";
    QuickpickReset();
    ScriptedHost host;
    host.CreateMainWnd();
    CtrellisDlg* pDlg = GetExistingMainDlg();
    std::vector<std::string> lines;
    plat::SetDebugOutputSink([&](const std::string& line) { lines.push_back(line); });
    host.ShowViewText(VIEW_SYNTH_SORT, "85");
    host.ShowViewObj(VIEW_NEWS_STATION);
    // The sink holds a reference to the local vector, so it is removed before the checks, where a
    // failing ASSERT could leave the function early.
    plat::SetDebugOutputSink({});
    EXPECT_EQ(pDlg->GetSortDlg(), nullptr);
    EXPECT_EQ(pDlg->GetNewsWnd(), nullptr);
    // A failed opening must not leave Quickpick switched off, since no window exists whose closing
    // would switch it on again. Nor may the host hear of a view that never appeared.
    EXPECT_TRUE(QuickpickIsEnabled());
    EXPECT_TRUE(host.Main().MessagesOf(WM_MODULE_VIEW_CHANGED).empty());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("CSynThesisSortDlg is not available"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("CXWSJDlg is not available"), std::string::npos) << lines[1];
}

TEST_F(MainDialogTest, AReferenceIndexQuoteUpdatesOnlyItsSlot)
{
    // The slots have a fixed order: 0 is Shanghai 000001, 1 is Shenzhen 399001 and 2 is Shanghai
    // 000300. The host receives them as one array, so the position tells it which index it reads.
    ASSERT_EQ(Dlg()->m_vecIndexQuotes.size(), 3u);
    std::vector<report_t> quotes{Quote(MARKET_SZSE, "399001", 9500.5f)};
    Deliver(Packet(PK_REPORT, quotes));
    // A reference to the dialog's own vector, so the checks after later deliveries see the new
    // prices without fetching it again.
    const auto& stored = Dlg()->m_vecIndexQuotes;
    EXPECT_STREQ(std::string(stored[0].m_szCode, 6).c_str(), "000001");
    EXPECT_EQ(stored[0].m_fPrice, 0.0f);
    EXPECT_EQ(stored[1].m_fPrice, 9500.5f);
    EXPECT_EQ(stored[2].m_fPrice, 0.0f);
    const auto sent = m_host.Main().MessagesOf(WM_MODULE_INDEX_QUOTES);
    ASSERT_EQ(sent.size(), 1u);
    // The message carries all three records even though one changed. The updated one therefore
    // sits one record into the payload, which is where the copy below reads it.
    EXPECT_EQ(sent[0].nLength, static_cast<int>(3 * sizeof(report_t)));
    ASSERT_EQ(sent[0].bytes.size(), 3 * sizeof(report_t));
    report_t second;
    std::memcpy(&second, sent[0].bytes.data() + sizeof(report_t), sizeof second);
    EXPECT_EQ(second.m_fPrice, 9500.5f);

    // A stock that is not a reference index (Ping An Bank shares the Shanghai index's code)
    // changes nothing and sends nothing.
    m_host.Main().Clear();
    // A slot is matched by market and code together. Matching by code alone would put the price
    // 11.0 into slot 0.
    std::vector<report_t> others{Quote(MARKET_SZSE, "000001", 11.0f), Quote(MARKET_SHSE, "600000", 7.0f)};
    Deliver(Packet(PK_REPORT, others));
    EXPECT_EQ(stored[0].m_fPrice, 0.0f);
    EXPECT_TRUE(m_host.Main().Messages().empty());

    // Several indices in one packet: one message.
    std::vector<report_t> both{Quote(MARKET_SHSE, "000001", 3000.0f), Quote(MARKET_SHSE, "000300", 3500.0f)};
    Deliver(Packet(PK_REPORT, both));
    EXPECT_EQ(m_host.Main().MessagesOf(WM_MODULE_INDEX_QUOTES).size(), 1u);
    EXPECT_EQ(stored[0].m_fPrice, 3000.0f);
    EXPECT_EQ(stored[2].m_fPrice, 3500.0f);
}

TEST_F(MainDialogTest, TodaysMarketNewsIsKeptOnceInTimeOrder)
{
    const auto today = static_cast<std::int32_t>(GetTodayMidnight());
    // Of the seven records three remain. 36000 seconds is 10:00 and 30000 is 08:20, so id 3 sorts
    // behind ids 1 and 2, which share a second and keep their order of arrival. The repeated id 3
    // is dropped, and midnight itself does not count as today: the time must be later.
    std::vector<newsindex_t> news{
        News(today + 36000, 3), News(today + 30000, 1), News(today - 600, 9), // yesterday's
        News(today + 33000, 4, "600000"),                                    // a stock's
        News(today + 30000, 2),                                              // same second, other news
        News(today + 36000, 3),                                              // the same news again
        News(today, 8),                                                      // midnight itself
    };
    Deliver(Packet(PK_NEWS_INDEX, news));
    const auto& stored = Dlg()->m_arrNews;
    ASSERT_EQ(stored.GetSize(), 3);
    EXPECT_EQ(stored[0].m_nNewsId, 1);
    EXPECT_EQ(stored[1].m_nNewsId, 2);
    EXPECT_EQ(stored[2].m_nNewsId, 3);
    const time_t t = today + 30000;
    // The date is derived from the item's own time, since the records arrived with m_date 0.
    EXPECT_EQ(static_cast<int>(stored[0].m_date), ToStockTimeDay(&t));
    const auto sent = m_host.Main().MessagesOf(WM_MODULE_NEWS_ARRIVED);
    ASSERT_EQ(sent.size(), 1u);
    // The payload is the ITrellis interface, not the dialog pointer. The two addresses can differ
    // in a class with several bases, hence the cast before comparing.
    EXPECT_EQ(sent[0].pPayload, static_cast<ITrellis*>(Dlg()));
    EXPECT_EQ(sent[0].nLength, static_cast<int>(sizeof(void*)));

    // Later news packets are ignored.
    std::vector<newsindex_t> later{News(today + 40000, 5)};
    // This record is today's market news and would pass the filter, so its absence shows that the
    // packet was refused as a whole.
    Deliver(Packet(PK_NEWS_INDEX, later));
    EXPECT_EQ(stored.GetSize(), 3);
    EXPECT_EQ(m_host.Main().MessagesOf(WM_MODULE_NEWS_ARRIVED).size(), 1u);
}

TEST_F(MainDialogTest, ANewsPacketWithoutTodaysMarketNewsLeavesTheDialogWaiting)
{
    const auto today = static_cast<std::int32_t>(GetTodayMidnight());
    // One record fails on its time, the other on its stock code. Since nothing is kept, the
    // received flag must stay 0, or the usable packet that follows would be ignored.
    std::vector<newsindex_t> none{News(today - 10, 1), News(today + 100, 2, "000001")};
    Deliver(Packet(PK_NEWS_INDEX, none));
    EXPECT_EQ(Dlg()->m_bNewsReceived, 0);
    EXPECT_TRUE(m_host.Main().MessagesOf(WM_MODULE_NEWS_ARRIVED).empty());
    std::vector<newsindex_t> some{News(today + 100, 3)};
    Deliver(Packet(PK_NEWS_INDEX, some));
    EXPECT_EQ(Dlg()->m_arrNews.GetSize(), 1);
    EXPECT_EQ(m_host.Main().MessagesOf(WM_MODULE_NEWS_ARRIVED).size(), 1u);
}

TEST_F(MainDialogTest, ADialogWhoseParentWentStartsAfreshInTheNextParent)
{
    const auto today = static_cast<std::int32_t>(GetTodayMidnight());
    std::vector<newsindex_t> news{News(today + 100, 1)};
    Deliver(Packet(PK_NEWS_INDEX, news));
    // Kept to show below that the object outlives its window: the same dialog is given a new
    // window in the next parent.
    CtrellisDlg* pDlg = GetMainDlg();
    // The host's window goes without 4109: the dialog's window goes with it.
    m_host.Parent().DestroyWindow();
    EXPECT_EQ(GetExistingMainDlg(), nullptr);
    EXPECT_TRUE(m_data.CallBacks().empty());

    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, L"host", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr));
    m_host.Main().Clear();
    EXPECT_EQ(m_host.Send(WM_MODULE_CREATE_MAINWND, &parent, sizeof(void*)), 1);
    ASSERT_EQ(GetExistingMainDlg(), pDlg);
    // News from the earlier life is gone. The received flag has to be reset too, or the same
    // packet delivered again below would be ignored and never announced.
    EXPECT_EQ(pDlg->m_arrNews.GetSize(), 0);
    EXPECT_EQ(m_data.CallBacks(), (std::vector<IQuoteDataCallBack*>{pDlg}));
    Deliver(Packet(PK_NEWS_INDEX, news));
    EXPECT_EQ(m_host.Main().MessagesOf(WM_MODULE_NEWS_ARRIVED).size(), 1u);
    // The dialog is a child of the local window, so it is deleted before that window is destroyed.
    DeleteMainDlg();
    parent.DestroyWindow();
}

TEST_F(MainDialogTest, PacketsThatClaimMoreRecordsThanTheyCarryAreReadAsFarAsTheyGo)
{
    std::vector<report_t> quotes{Quote(MARKET_SHSE, "000300", 3600.0f)};
    quote_packet_t packet = Packet(PK_REPORT, quotes);
    // The count claims 1000 records while the byte length covers one. The reader has to limit
    // itself by the length; going by the count would run far past the vector's storage.
    packet.m_nCount = 1000;
    Deliver(packet);
    EXPECT_EQ(Dlg()->m_vecIndexQuotes[2].m_fPrice, 3600.0f);
    // Here the data pointer is null and the length 0 despite a count of 5, so no record may be
    // read and the dialog goes on waiting for news.
    quote_packet_t empty{};
    empty.m_nType = PK_NEWS_INDEX;
    empty.m_nCount = 5;
    Deliver(empty);
    EXPECT_EQ(Dlg()->m_bNewsReceived, 0);
}

TEST_F(MainDialogTest, KeysReachTheViewsUntranslated)
{
    m_host.ShowView(3030);
    MSG msg{};
    msg.hwnd = Mag().GetActivePanel()->GetSafeHwnd();
    for (UINT nMsg : {static_cast<UINT>(WM_KEYDOWN), static_cast<UINT>(WM_CHAR)}) {
        msg.message = nMsg;
        msg.wParam = VK_RETURN;
        // False means that no window on the way up consumed the key. A dialog's default handling
        // would take Return for its default button, and the view would never see it.
        EXPECT_FALSE(plat::PreTranslateWalk(&msg)) << nMsg;
    }
}

TEST_F(MainDialogTest, TheAboutBoxOpensFromItsSystemCommand)
{
    UINT nTemplate = 0;
    // Records the template and returns at once, so the modal box never waits for a user.
    plat::ScopedModalHook hook([&](const plat::ModalRequest& r) {
        nTemplate = r.nTemplateId;
        return 0;
    });
    Dlg()->SendMessage(WM_SYSCOMMAND, IDM_ABOUTBOX, 0);
    EXPECT_EQ(nTemplate, IDD_ABOUTBOX);
}

TEST_F(MainDialogTest, ItShowsIcon128AndDrawsItCentredWhileMinimised)
{
    const HICON hIcon = LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(IDR_MAINFRAME));
    ASSERT_NE(hIcon, nullptr);
    EXPECT_EQ(Dlg()->GetIcon(TRUE), hIcon);
    EXPECT_EQ(Dlg()->GetIcon(FALSE), hIcon);
    EXPECT_EQ(reinterpret_cast<HICON>(Dlg()->SendMessage(WM_QUERYDRAGICON)), hIcon);

    Dlg()->ShowWindow(SW_MINIMIZE);
    ASSERT_TRUE(Dlg()->IsIconic());
    plat::DrawRecorder recorder;
    {
        plat::ScopedDrawRecording recording(recorder);
        Dlg()->SendMessage(WM_PAINT);
    }
    const auto icons = recorder.OfKind(plat::DrawKind::Icon);
    ASSERT_EQ(icons.size(), 1u);
    CRect rc;
    Dlg()->GetClientRect(&rc);
    const int cx = GetSystemMetrics(SM_CXICON), cy = GetSystemMetrics(SM_CYICON);
    // The icon is centred with the odd pixel rounded up. With a client width of 160 and an icon of
    // 32 the left edge is (160 - 32 + 1) / 2 = 64; with a width of 161 it is 65.
    const CRect expected((rc.Width() - cx + 1) / 2, (rc.Height() - cy + 1) / 2, (rc.Width() - cx + 1) / 2 + cx,
                         (rc.Height() - cy + 1) / 2 + cy);
    EXPECT_EQ(CRect(icons[0].rect), expected);

    Dlg()->ShowWindow(SW_RESTORE);
    // The recorder keeps adding up, so the icon drawn while minimised has to be removed before the
    // second paint is judged.
    recorder.Clear();
    {
        plat::ScopedDrawRecording recording(recorder);
        Dlg()->SendMessage(WM_PAINT);
    }
    EXPECT_TRUE(recorder.OfKind(plat::DrawKind::Icon).empty()) << "restored, it paints as a dialog does";
}

TEST(MainDialog, WithoutADataRequestNothingIsAskedForOrTimed)
{
    ScriptedHost host;
    host.CreateMainWnd();
    CtrellisDlg* pDlg = GetExistingMainDlg();
    ASSERT_NE(pDlg, nullptr);
    EXPECT_TRUE(pDlg->m_vecIndexQuotes.empty());
    // KillTimer succeeds only if the timer exists, so its failure shows that none was started.
    EXPECT_FALSE(::KillTimer(pDlg->GetSafeHwnd(), IDT_INDEX_QUOTES));
}

TEST(AnyData, InsertsInTimeOrderAndKeepsDistinctNewsOfOneSecond)
{
    // An equal time is no duplicate by itself; time and news id must both match. The last row
    // shows why comparing with one neighbour is not enough: when {10, 1} comes again, {10, 2}
    // already stands behind the first one, so the search has to cover the whole run of that
    // second.
    const struct {
        const char* name;
        std::vector<std::pair<int, int>> inserted; // time, news id
        std::vector<std::pair<int, int>> result;
    } cases[] = {
        {"out of order", {{30, 1}, {10, 2}, {20, 3}}, {{10, 2}, {20, 3}, {30, 1}}},
        {"before all", {{10, 1}, {20, 2}, {5, 3}}, {{5, 3}, {10, 1}, {20, 2}}},
        {"in between", {{10, 1}, {20, 2}, {30, 3}, {25, 4}}, {{10, 1}, {20, 2}, {25, 4}, {30, 3}}},
        {"the same news twice", {{10, 1}, {20, 2}, {10, 1}}, {{10, 1}, {20, 2}}},
        {"two news of one second", {{10, 1}, {10, 2}, {5, 3}}, {{5, 3}, {10, 1}, {10, 2}}},
        {"the first of one second again", {{10, 1}, {10, 2}, {10, 1}}, {{10, 1}, {10, 2}}},
    };
    for (const auto& c : cases) {
        CAnyData<newsindex_t> data;
        for (auto [t, id] : c.inserted)
            data.InsertDataSort(News(t, id));
        std::vector<std::pair<int, int>> got;
        for (int i = 0; i < data.GetSize(); ++i)
            got.emplace_back(data[i].m_time, data[i].m_nNewsId);
        EXPECT_EQ(got, c.result) << c.name;
    }
}

TEST(AnyData, GrowsWithZeroRecordsAndFreesAtSizeZero)
{
    CAnyData<newsindex_t> data;
    data.InsertAt(2, News(7, 7)); // past the end: the gap is zero records
    ASSERT_EQ(data.GetSize(), 3);
    EXPECT_EQ(data[0].m_time, 0);
    EXPECT_EQ(data[1].m_nNewsId, 0);
    EXPECT_EQ(data[2].m_nNewsId, 7);
    // Inserting at the front shifts the rest by one: id 7 moves from index 2 to 3 and the size
    // goes from 3 to 4.
    data.InsertAt(0, News(1, 1));
    EXPECT_EQ(data.GetSize(), 4);
    EXPECT_EQ(data[0].m_nNewsId, 1);
    EXPECT_EQ(data[3].m_nNewsId, 7);
    data.SetSize(0);
    EXPECT_EQ(data.GetSize(), 0);
}

} // namespace
