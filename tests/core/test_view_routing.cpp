// View requests through the host's bus: the routing table, the panel manager's activation order,
// the view records given to the panels, the view history and the view changes reported to the
// host's modules.
#include "core/Panel.h"
#include "core/PanelMag.h"
#include "core/StockProfile.h"
#include "core/TrellisDlg.h"
#include "core/ViewChange.h"
#include "core/ViewIds.h"
#include "core/ViewRecords.h"
#include "outside/quickpick/Quickpick.h"
#include "tests/support/ScriptedHost.h"
#include "tests/support/SpyLog.h"
#include "tests/support/SpyPanels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

using testsupport::ClearSpyLog;
using testsupport::CSpyPanel;
using testsupport::ScopedSpyPanels;
using testsupport::ScriptedHost;
using testsupport::SpyLinesOf;
using testsupport::SpyLog;
using Lines = std::vector<std::string>;

// The window's own show state (the main dialog itself stays hidden in these tests).
bool Shown(const CWnd* pWnd) { return (pWnd->GetStyle() & WS_VISIBLE) != 0; }

bool Contains(const Lines& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// A host with its main dialog and spy panels under every routing name.
class RoutingTest : public ::testing::Test {
protected:
    // A derived fixture can pass another set of modules; by default the host has both.
    explicit RoutingTest(ScriptedHost::Modules modules = ScriptedHost::Modules::Both) : m_host(modules) {}

    void SetUp() override
    {
        // Log, view history and profile outlive a single test, so they are reset before the dialog
        // is created.
        ClearSpyLog();
        QuickpickReset();
        GetStockProfile()->m_nCurViewId = 0;
        m_host.CreateMainWnd();
        ASSERT_NE(Dlg(), nullptr);
    }
    void TearDown() override { ClearSpyLog(); }

    CtrellisDlg* Dlg() { return GetExistingMainDlg(); }
    // Dereferences the dialog unchecked, so it may only be used once SetUp has created it.
    CStockPanelMag& Mag() { return Dlg()->m_PanelMag; }
    // Null when no panel is active or the active one is not a spy.
    CSpyPanel* Active() { return dynamic_cast<CSpyPanel*>(Mag().GetActivePanel()); }
    std::string ActiveName()
    {
        CSpyPanel* p = Active();
        return p ? p->Name() : "none";
    }
    // Null until a view of that panel class has been opened, since panels are created on demand.
    CSpyPanel* PanelNamed(const std::string& name)
    {
        for (CPanel* p : Mag().GetPanels())
            if (auto* spy = dynamic_cast<CSpyPanel*>(p); spy && spy->Name() == name)
                return spy;
        return nullptr;
    }
    // Moves the active panel into a corner, so that a later relayout shows.
    void ShrinkActive()
    {
        if (CPanel* p = Mag().GetActivePanel())
            p->MoveWindow(1, 1, 5, 5);
    }
    // True only if the active panel covers the whole client area and has its visible style set,
    // which is what a relayout should leave behind.
    bool ActiveFillsDialog()
    {
        CPanel* p = Mag().GetActivePanel();
        if (!p)
            return false;
        CRect rcPanel, rcClient;
        // Window rectangles come in screen coordinates and must be mapped to the dialog before
        // they can be compared with its client area.
        p->GetWindowRect(&rcPanel);
        Dlg()->ScreenToClient(&rcPanel);
        Dlg()->GetClientRect(&rcClient);
        return rcPanel == rcClient && Shown(p);
    }

    // Declared before the host, so the spy classes are registered before the host exists and stay
    // registered until it has been destroyed.
    ScopedSpyPanels m_spies;
    ScriptedHost m_host;
};

TEST_F(RoutingTest, EveryRoutedViewOpensItsPanelClassAndIsFittedToTheDialog)
{
    // Several ids of one panel follow each other, so the test also covers a change of view without
    // a change of panel, such as 3010 to 3015.
    const struct {
        int nViewId;
        const char* szPanel;
    } cases[] = {
        {3010, "CMarketIndexPanel"},   {3015, "CMarketIndexPanel"},   {3020, "CPlateMonitorPanel"},
        {3021, "CPlateMonitorPanel"},  {3023, "CPlateMonitorPanel"},  {3026, "CPlateMonitorPanel"},
        {3030, "CIndividualSharePanel"}, {3035, "CIndividualSharePanel"}, {3040, "CPanoramaPanel"},
        {3050, "CMultiStockPanel"},    {3052, "CMultiStockPanel"},    {3060, "CPreiodKLinePanel"},
        {3070, "CListItemPanel"},      {3110, "CWebBrowserPanel"},    {21761, "CWebBrowserPanel"},
        {21778, "CWebBrowserPanel"},
    };
    for (const auto& c : cases) {
        // When the next view uses the same panel, only a fresh layout can bring it back from 5 by
        // 5 to full size. In the first round there is no panel yet and nothing happens.
        ShrinkActive();
        m_host.ShowView(c.nViewId);
        EXPECT_EQ(ActiveName(), c.szPanel) << c.nViewId;
        EXPECT_EQ(Active() ? Active()->m_nViewId : 0, c.nViewId);
        EXPECT_TRUE(ActiveFillsDialog()) << c.nViewId;
    }
    // Each class was created once however many of its ids were asked for.
    EXPECT_EQ(Mag().GetPanels().size(), 8u);
}

TEST_F(RoutingTest, ViewsWithoutARouteShowNothingButStillRelayout)
{
    // Opens a known panel first, so that any unwanted switch would show.
    m_host.ShowView(3030);
    // Many of these ids sit just outside a routed one: 3027 after 3026, 3036 after 3035, and 21760
    // and 21779 around 21761 to 21778.
    for (int nViewId : {3022, 3027, 3036, 3100, 3130, 3140, 21760, 21779, 0, -1}) {
        ShrinkActive();
        ClearSpyLog();
        // 3100, 3130 and 3140 reach the panel manager only through the view menu and the views.
        viewcmd_t cmd{};
        cmd.nViewId = nViewId;
        Mag().ShowView(&cmd);
        EXPECT_EQ(ActiveName(), "CIndividualSharePanel") << nViewId;
        // The panel hears nothing of the request, not even the command; it is only fitted to the
        // dialog again.
        EXPECT_TRUE(SpyLog().empty()) << nViewId;
        EXPECT_TRUE(ActiveFillsDialog()) << nViewId;
    }
    EXPECT_EQ(Mag().GetPanels().size(), 1u);
}

TEST_F(RoutingTest, TwoViewsOfOneClassShareOnePanelAndOneWindow)
{
    m_host.ShowView(3030);
    m_host.ShowView(3033);
    const Lines lines = SpyLinesOf("CIndividualSharePanel");
    // SpyLinesOf gives the lines without the panel name in front, so a line for a created window
    // begins with OnCreate. The second view must not add another.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("OnCreate", 0) == 0; }), 1);
    // The fields are kind, view id, market, code and text, with a dash for an empty one.
    EXPECT_TRUE(Contains(lines, "OnViewCommand 0 3030 - - -"));
    EXPECT_TRUE(Contains(lines, "OnViewCommand 0 3033 - - -"));
    EXPECT_EQ(Mag().GetPanels().size(), 1u);
    EXPECT_EQ(Active()->m_nViewId, 3033);
}

TEST_F(RoutingTest, TheFirstPanelIsCreatedShownAndActivatedWithoutHidingAnything)
{
    Dlg()->ShowWindow(SW_SHOW); // as the host shows it: a hidden window takes no keyboard
    m_host.ShowView(3070);
    // The panel is created with view id 0, and the real id only arrives with the command. The
    // command comes last, so the panel handles it when it is already shown and active.
    const Lines expected{
        "CListItemPanel OnCreate " + std::to_string(Active()->ChildId()),
        "CListItemPanel SetViewId 0",
        "CListItemPanel OnShow",
        "CListItemPanel WM_ACTIVATE 1",
        "CListItemPanel OnViewCommand 0 3070 - - -",
    };
    EXPECT_EQ(SpyLog(), expected);
    EXPECT_EQ(CWnd::GetFocus(), Active());
}

TEST_F(RoutingTest, ASwitchHidesTheOldPanelBeforeShowingTheNewOne)
{
    m_host.ShowView(3070);
    ClearSpyLog();
    m_host.ShowView(3030, MARKET_SHSE, "600000");
    // The new panel is created before the old one is hidden, and the old one is deactivated before
    // the new one is activated.
    const Lines expected{
        "CIndividualSharePanel OnCreate " + std::to_string(Active()->ChildId()),
        "CIndividualSharePanel SetViewId 0",
        "CListItemPanel OnHide",
        "CIndividualSharePanel OnShow",
        "CListItemPanel WM_ACTIVATE 0",
        "CIndividualSharePanel WM_ACTIVATE 1",
        "CIndividualSharePanel OnViewCommand 1 3030 SHSE 600000 -",
    };
    EXPECT_EQ(SpyLog(), expected);
    EXPECT_FALSE(Shown(PanelNamed("CListItemPanel")));
    EXPECT_TRUE(Shown(Active()));
    stockkey_t key{};
    // The stock that came with the request can be read back from the panel, which is how other
    // code learns what it shows.
    ASSERT_TRUE(Active()->GetStockKey(&key));
    EXPECT_STREQ(key.m_szCode, "600000");

    // Back to the hidden panel: it is shown again, not created again.
    ClearSpyLog();
    m_host.ShowView(3070);
    // The second visit has no OnCreate and no SetViewId line, unlike the first one.
    EXPECT_EQ(SpyLinesOf("CListItemPanel"), (Lines{"OnShow", "WM_ACTIVATE 1", "OnViewCommand 0 3070 - - -"}));
    EXPECT_EQ(SpyLinesOf("CIndividualSharePanel"), (Lines{"OnHide", "WM_ACTIVATE 0"}));
}

TEST_F(RoutingTest, ARequestForTheActivePanelOnlyPassesTheCommandAndRecordsTheHistory)
{
    m_host.ShowView(3070);
    ClearSpyLog();
    // Taken after the first request, so the check below counts only the second.
    const std::size_t nHistory = QuickpickGetHistory().size();
    m_host.ShowViewText(3070, "rtToList");
    // No hiding, showing or activating when the panel is already in front. Kind 2 marks a command
    // that carries text.
    EXPECT_EQ(SpyLog(), (Lines{"CListItemPanel OnViewCommand 2 3070 - - rtToList"}));
    EXPECT_EQ(QuickpickGetHistory().size(), nHistory + 1);
}

TEST_F(RoutingTest, BasicInformationOpensOnlyFromTheIndexAndStockPages)
{
    // The view id decides, not the panel class: 3014 allows the page and 3015 does not, though
    // 3010 and 3015 share a panel. 3034 and 3035 differ in the same way. No value means that
    // nothing was shown before.
    const struct {
        std::optional<int> shownBefore;
        bool bOpens;
    } cases[] = {
        {std::nullopt, false}, {3010, true}, {3014, true}, {3015, false}, {3030, true},
        {3031, true},          {3034, true}, {3035, false}, {3070, false}, {3040, false},
    };
    for (const auto& c : cases) {
        ScriptedHost host; // a dialog of its own per case
        host.CreateMainWnd();
        CStockPanelMag& mag = GetExistingMainDlg()->m_PanelMag;
        if (c.shownBefore)
            host.ShowView(*c.shownBefore);
        // Null in the case without an earlier view, where no panel may appear either.
        const CPanel* pBefore = mag.GetActivePanel();
        EXPECT_EQ(mag.CanShowBaseInfo(), c.bOpens) << c.shownBefore.value_or(0);
        host.ShowView(VIEW_BASEINFO);
        const auto* pActive = dynamic_cast<CSpyPanel*>(mag.GetActivePanel());
        // The cases that open the page all have an earlier view, so shownBefore can be
        // dereferenced in this branch.
        if (c.bOpens) {
            ASSERT_NE(pActive, nullptr);
            EXPECT_EQ(pActive->Name(), "CBasePanel") << *c.shownBefore;
        } else {
            EXPECT_EQ(mag.GetActivePanel(), pBefore) << c.shownBefore.value_or(0);
        }
        // Ends the case without a main dialog, so the next one creates its own. The reference mag
        // points into the deleted dialog and must not be used after this.
        DeleteMainDlg();
    }
}

TEST_F(RoutingTest, EachPanelGetsTheNextChildWindowId)
{
    // The counter runs through the whole process, so earlier tests may have used ids. The checks
    // therefore count from this value and not from the first id.
    const UINT nFirst = PeekNextPanelChildId();
    ASSERT_GE(nFirst, FIRST_PANEL_CHILD_ID);
    m_host.ShowView(3010);
    m_host.ShowView(3030);
    m_host.ShowView(3031); // the same panel: no id used
    m_host.ShowView(3070);
    const auto& panels = Mag().GetPanels();
    ASSERT_EQ(panels.size(), 3u);
    for (std::size_t i = 0; i < panels.size(); ++i) {
        // The panels are listed in the order of their creation, so the ids rise by one from panel
        // to panel.
        EXPECT_EQ(static_cast<UINT>(panels[i]->GetDlgCtrlID()), nFirst + i);
        EXPECT_EQ(GetParent(panels[i]->GetSafeHwnd()), Dlg()->GetSafeHwnd());
    }
    EXPECT_EQ(PeekNextPanelChildId(), nFirst + 3);
    // In a process whose first panels these are, the third one is 59650.
    if (nFirst == FIRST_PANEL_CHILD_ID) {
        // This is the first id plus two, which makes FIRST_PANEL_CHILD_ID 59648.
        EXPECT_EQ(panels[2]->GetDlgCtrlID(), 59650);
    }
}

TEST_F(RoutingTest, HostRecordsBecomeViewCommands)
{
    struct Case {
        const char* name;
        std::function<void(ScriptedHost&)> send;
        int nKind;
        const char* szCode;
        const char* szCmd;
    };
    // The kind follows from what was sent: 0 for an id alone, 1 for a stock, 2 for a text. Codes
    // are cut to six characters, so 00000199 arrives as 000001. Texts are cut to 19 to leave room
    // for the terminator, so the 20 letters from A to T lose the T.
    const Case cases[] = {
        {"a stock", [](ScriptedHost& h) { h.ShowView(3031, MARKET_SZSE, "000001"); }, 1, "000001", ""},
        {"a stock code of six characters only", [](ScriptedHost& h) { h.ShowView(3031, MARKET_SZSE, "00000199"); }, 1,
         "000001", ""},
        {"a text", [](ScriptedHost& h) { h.ShowViewText(3031, "F8"); }, 2, "", "F8"},
        {"a text of 19 characters", [](ScriptedHost& h) { h.ShowViewText(3031, "1234567890123456789"); }, 2, "",
         "1234567890123456789"},
        {"20 bytes of text without a terminator", [](ScriptedHost& h) { h.ShowViewText(3031, "ABCDEFGHIJKLMNOPQRST"); },
         2, "", "ABCDEFGHIJKLMNOPQRS"},
        {"a view id only", [](ScriptedHost& h) { h.ShowView(3031); }, 0, "", ""},
    };
    for (const Case& c : cases) {
        c.send(m_host);
        CSpyPanel* p = PanelNamed("CIndividualSharePanel");
        ASSERT_NE(p, nullptr) << c.name;
        // All cases go to the same panel, so the command just sent is its latest one.
        const viewcmd_t& cmd = p->m_vecCommands.back();
        EXPECT_EQ(cmd.nKind, c.nKind) << c.name;
        EXPECT_EQ(cmd.nViewId, 3031) << c.name;
        // The read is bounded by the field size, so a code or text without a terminator cannot run
        // past it.
        EXPECT_EQ(std::string(cmd.szCode, strnlen(cmd.szCode, sizeof cmd.szCode)), c.szCode) << c.name;
        EXPECT_EQ(std::string(cmd.szCmd, strnlen(cmd.szCmd, sizeof cmd.szCmd)), c.szCmd) << c.name;
        // The market is filled in only for a stock; the other kinds leave it at 0.
        EXPECT_EQ(cmd.dwMarket, c.nKind == 1 ? MARKET_SZSE : 0u) << c.name;
    }
}

TEST_F(RoutingTest, TheHistoryFlagHoldsWhileThePanelHandlesTheRequest)
{
    m_host.ShowView(3031, MARKET_SHSE, "600000", 1);
    m_host.ShowViewText(3032, "F8", 1);
    m_host.ShowView(3033, MARKET_SHSE, "600000", 0);
    m_host.ShowViewText(3034, "F8", 0xFE); // only bit 0 counts
    // A set bit 0 in the request means that the view is not to be recorded, so the flag the panel
    // sees is the opposite: 1, 1, 0 and 0xFE give 0, 0, 1, 1.
    EXPECT_EQ(PanelNamed("CIndividualSharePanel")->m_vecRecordHistory, (std::vector<int>{0, 0, 1, 1}));
    // Once a request has been handled the flag is back at 1, so one unrecorded view does not
    // affect the next.
    EXPECT_EQ(m_host.App().m_bRecordHistory, 1);
}

TEST_F(RoutingTest, AHostRequestOfKindTwoShowsNothingAndSendsNoRelayout)
{
    m_host.ShowView(3030);
    ShrinkActive();
    ClearSpyLog();
    viewreq_t req{};
    req.m_nKind = 2;
    // A view with a route, so only the kind can be the reason that nothing opens.
    req.m_nViewId = 3070;
    m_host.Send(WM_MODULE_SHOW_VIEW, &req, sizeof req);
    EXPECT_TRUE(SpyLog().empty());
    EXPECT_EQ(Mag().GetPanels().size(), 1u);
    // The panel is still shrunk. A view id without a route, in contrast, does lead to a new
    // layout.
    EXPECT_FALSE(ActiveFillsDialog());
}

TEST_F(RoutingTest, ARequestObjectReachesThePanelAndIsReleasedAfterwards)
{
    // Lives on the stack and only counts its releases; a Release that deleted the object would be
    // wrong here.
    class Request : public IViewRequest {
    public:
        void Release() override { ++m_nReleases; }
        int m_nReleases = 0;
    } request;
    request.m_nViewId = 3110;
    // The object itself is passed, but the length is that of a pointer and not the size of the
    // object.
    m_host.Send(WM_MODULE_SHOW_VIEW_OBJ, &request, sizeof(void*));
    CSpyPanel* p = PanelNamed("CWebBrowserPanel");
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->m_vecCommands.size(), 1u);
    EXPECT_EQ(p->m_vecCommands[0].nKind, 0);
    EXPECT_EQ(p->m_vecCommands[0].nViewId, 3110);
    // The spy keeps a copy of the command, which still leads to the request after its release.
    // That works here only because the object outlives the call.
    EXPECT_EQ(GetViewCmdRequest(&p->m_vecCommands[0]), &request);
    // Exactly one release: none would leak a request allocated on the heap, and a second would act
    // on one already gone.
    EXPECT_EQ(request.m_nReleases, 1);
}

TEST_F(RoutingTest, TheViewHistoryGetsEveryViewShownWithItsStock)
{
    m_host.ShowView(3030, MARKET_SHSE, "600000");
    m_host.ShowView(3070);
    m_host.ShowView(3040);
    const auto history = QuickpickGetHistory();
    ASSERT_EQ(history.size(), 3u);
    // Views outside the reporting list go with a zero key; the list and the panorama with the
    // panel's stock (the list panel's default stock here).
    EXPECT_EQ(history[0].nViewId, 3030);
    // The request did carry 600000, so the empty key shows that the stock is left out for this
    // view.
    EXPECT_EQ(history[0].key.m_dwMarket, 0u);
    EXPECT_STREQ(history[0].key.m_szCode, "");
    EXPECT_EQ(history[1].nViewId, 3070);
    EXPECT_STREQ(history[1].key.m_szCode, "601398");
    EXPECT_EQ(history[1].key.m_dwMarket, MARKET_SHSE);
    EXPECT_EQ(history[2].nViewId, 3040);
}

TEST(MissingPanels, ARouteWhoseClassIsNotLinkedInShowsNothingAndSaysSo)
{
    // The test needs a class that really cannot be found, which is impossible when the program
    // contains the real one.
    if (plat::FindRuntimeClass("CListItemPanel"))
        GTEST_SKIP() << "the list panel is linked in";
    std::vector<std::string> names = testsupport::AllSpyPanelNames();
    // Registers every spy but the list panel, so its route exists while its class does not.
    std::erase(names, "CListItemPanel");
    ScopedSpyPanels spies(names);
    ScriptedHost host;
    host.CreateMainWnd();
    CStockPanelMag& mag = GetExistingMainDlg()->m_PanelMag;
    // Gives the manager an active panel that the failed requests could wrongly hide or replace.
    host.ShowView(3040);
    CPanel* pPanorama = mag.GetActivePanel();
    ASSERT_NE(pPanorama, nullptr);

    std::vector<std::string> lines;
    // The sink writes to a local vector, so it has to be removed before the vector goes away.
    plat::SetDebugOutputSink([&](const std::string& line) { lines.push_back(line); });
    host.ShowView(3070);
    // The list mode toggle opens the list, which is missing: the panorama keeps its mode.
    host.Send(WM_MODULE_TOGGLE_LIST);
    plat::SetDebugOutputSink({});

    EXPECT_EQ(mag.GetActivePanel(), pPanorama);
    // The toggle must not switch the mode when the list it should lead to did not open.
    EXPECT_EQ(pPanorama->m_nMode, 0);
    EXPECT_EQ(mag.GetPanels().size(), 1u);
    // One line for the direct request and one for the toggle.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("view 3070 needs CListItemPanel"), std::string::npos) << lines[0];
}

// 4111 goes to each of "MAIN" and "QUICKPICK" that exists, "MAIN" first; one missing module
// keeps nothing from the other. The profile keeps the view id always.
TEST(ViewChange, IsReportedToEachModuleThatExists)
{
    ScopedSpyPanels spies;
    const struct {
        const char* name;
        bool bMain;
        bool bQuickpick;
    } cases[] = {{"no modules", false, false}, {"MAIN only", true, false}, {"QUICKPICK only", false, true},
                 {"both", true, true}};
    for (const auto& c : cases) {
        // Starts without modules and registers them by hand, so that each combination can be
        // tried.
        ScriptedHost host(ScriptedHost::Modules::None);
        if (c.bMain)
            host.ModuleMgr().SetModule(MODULE_MAIN, &host.Main());
        if (c.bQuickpick)
            host.ModuleMgr().SetModule(MODULE_QUICKPICK, &host.Quickpick());
        host.App().SetModuleManager(&host.ModuleMgr());
        std::vector<std::string> order;
        // Both modules write to the same vector, which makes the order between them visible.
        host.Main().SetLogger([&](const std::string& line) { order.push_back(line); });
        host.Quickpick().SetLogger([&](const std::string& line) { order.push_back(line); });
        host.CreateMainWnd();
        // Drops what was logged while the window was created; only lines caused by the view may
        // count.
        order.clear();
        GetStockProfile()->m_nCurViewId = 0;

        host.ShowView(3070);
        EXPECT_EQ(GetStockProfile()->m_nCurViewId, 3070) << c.name;
        EXPECT_EQ(host.Main().MessagesOf(WM_MODULE_VIEW_CHANGED).size(), c.bMain ? 1u : 0u) << c.name;
        EXPECT_EQ(host.Quickpick().MessagesOf(WM_MODULE_VIEW_CHANGED).size(), c.bQuickpick ? 1u : 0u) << c.name;
        if (!c.bQuickpick) {
            // Without QUICKPICK the only possible line is the one from MAIN, and the byte checks
            // below have nothing to read.
            EXPECT_EQ(order.size(), c.bMain ? 1u : 0u) << c.name;
            continue;
        }
        if (!c.bMain) {
            ASSERT_EQ(order.size(), 1u) << c.name;
            EXPECT_EQ(order[0].rfind("QUICKPICK: 4111", 0), 0u) << order[0];
            continue;
        }
        ASSERT_EQ(order.size(), 2u);
        EXPECT_EQ(order[0].rfind("MAIN: 4111", 0), 0u) << order[0];
        EXPECT_EQ(order[1].rfind("QUICKPICK: 4111", 0), 0u) << order[1];
        const auto sent = host.Quickpick().MessagesOf(WM_MODULE_VIEW_CHANGED)[0];
        // 18 bytes hold a view id of 4, a market of 4 and a code of 10.
        EXPECT_EQ(sent.nLength, 18);
        EXPECT_EQ(sent.nFlag, 3);
        ASSERT_EQ(sent.bytes.size(), 18u);
        curview_t view;
        // Copied rather than cast, because a byte buffer need not have the alignment of the
        // record.
        std::memcpy(&view, sent.bytes.data(), sizeof view);
        EXPECT_EQ(view.nViewId, 3070);
        EXPECT_EQ(view.dwMarket, MARKET_SHSE);
        // Compares all ten bytes, so the zeros behind the six characters count as well. The stock
        // is the one the spy list panel has by default.
        EXPECT_EQ(std::string(view.szCode, 10), std::string("601398\0\0\0\0", 10));
    }
}

TEST(ViewChange, TheRecordCarriesTheFirstSixCodeCharactersOrNothing)
{
    ScriptedHost host;
    const struct {
        const char* name;
        // No value is passed on as a null key, which must give market 0 and ten zero bytes.
        std::optional<stockkey_t> key;
        DWORD dwMarket;
        std::string code;
    } cases[] = {
        {"no key", std::nullopt, 0, std::string(10, '\0')},
        {"a long code", MakeStockKey(MARKET_SZSE, "1234567890"), MARKET_SZSE, std::string("123456\0\0\0\0", 10)},
        {"a short code", MakeStockKey(MARKET_CNBI, "5004"), MARKET_CNBI, std::string("5004\0\0\0\0\0\0", 10)},
    };
    for (const auto& c : cases) {
        // Removes the message of the case before, so that exactly one is expected each time.
        host.Main().Clear();
        GetStockProfile()->m_nCurViewId = 0;
        // Calls the notification directly, without a panel, so the key and the id are exactly
        // those of the case.
        NotifyViewChanged(c.key ? &*c.key : nullptr, 3100);
        const auto sent = host.Main().MessagesOf(WM_MODULE_VIEW_CHANGED);
        ASSERT_EQ(sent.size(), 1u) << c.name;
        curview_t view;
        std::memcpy(&view, sent[0].bytes.data(), sizeof view);
        EXPECT_EQ(view.nViewId, 3100) << c.name;
        EXPECT_EQ(view.dwMarket, c.dwMarket) << c.name;
        // The ten characters 1234567890 come out as 123456 and four zeros; the shorter 5004 is
        // filled up with six zeros.
        EXPECT_EQ(std::string(view.szCode, 10), c.code) << c.name;
        EXPECT_EQ(GetStockProfile()->m_nCurViewId, 3100) << c.name;
    }
}

} // namespace
