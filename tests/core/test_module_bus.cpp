// The library's module object as the host's bus drives it: subscriptions, the dispatcher of
// host messages and the messages sent back to the host's modules.
#include "core/TrellisDlg.h"
#include "core/ViewIds.h"
#include "core/ViewRecords.h"
#include "tests/support/ScriptedHost.h"
#include "tests/support/SpyLog.h"
#include "tests/support/SpyPanels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <dlfcn.h>
#include <functional>

namespace {

using testsupport::ScriptedHost;

extern "C" IMsgCallBack* GetModule();

// A host view-request object that counts its releases.
class CountedRequest : public IViewRequest {
public:
    explicit CountedRequest(int nViewId) { m_nViewId = nViewId; }
    void Release() override { ++m_nReleases; }
    int m_nReleases = 0;
};

// Passing 1 in bFlags asks for the view to be shown without recording it in the history; 0 leaves
// recording on. The record starts zeroed, so a text shorter than the field ends in a terminator.
viewreq_t TextRequest(int nViewId, const char* szText, BYTE bFlags = 0)
{
    viewreq_t req{};
    req.m_bFlags = bFlags;
    req.m_nKind = 1;
    req.m_nViewId = nViewId;
    // The host may fill all 20 bytes without a terminator.
    std::memcpy(req.m_szText, szText, std::min(std::strlen(szText), sizeof req.m_szText));
    return req;
}

TEST(ModuleEntry, GetModuleIsAnUndecoratedExportAnsweringOneObject)
{
    using Fn = IMsgCallBack* (*)();
    // The lookup uses the plain name at run time, as a host loading the library would. It fails if
    // the function loses its C linkage or is no longer exported, which the direct call below would
    // not show.
    auto pfn = reinterpret_cast<Fn>(dlsym(RTLD_DEFAULT, "GetModule"));
    ASSERT_NE(pfn, nullptr);
    EXPECT_EQ(pfn(), GetModule());
    EXPECT_EQ(GetModule(), static_cast<IMsgCallBack*>(GetTrellisApp()));
    // IMsgCallBack is the first base: the object's address is its interface's address.
    EXPECT_EQ(static_cast<void*>(GetModule()), static_cast<void*>(GetTrellisApp()));
}

TEST(ModuleBus, SubscribesTheHostMessagesOncePerCentreInOrder)
{
    ScriptedHost host;
    const std::vector<UINT> expected{4106, 4107, 4108, 4109, 4113, 4114, 4118, 4119, 4120};
    EXPECT_EQ(host.Center().Subscriptions(), expected);
    // A second call with the same centre, or with NULL, subscribes nothing again, so no message
    // is delivered twice.
    host.App().SetMsgCenter(&host.Center());
    host.App().SetMsgCenter(nullptr);
    EXPECT_EQ(host.Center().Subscriptions(), expected);

    // The release count doubles as a delivery count: had the message been subscribed twice, the
    // handler would run twice and release the request twice.
    CountedRequest request(3030);
    host.Send(WM_MODULE_SHOW_VIEW_OBJ, &request, sizeof(void*));
    EXPECT_EQ(request.m_nReleases, 1);
}

TEST(ModuleBus, NothingIsSubscribedWithoutACentre)
{
    CTrellisApp& app = *GetTrellisApp();
    // The module object is shared by all tests in the process, so a centre left by an earlier one
    // is removed first.
    app.m_pMsgCenter = nullptr;
    app.SetMsgCenter(nullptr);
    EXPECT_EQ(app.m_pMsgCenter, nullptr);
}

TEST(ModuleBus, HostObjectsAreStoredOnlyWhenGiven)
{
    ScriptedHost host;
    // Only the addresses of these integers are compared. No dialog is created in this test that
    // would use them as the host's objects. The answer is 1 when a pointer was stored and 0 when
    // it was refused.
    int categories = 0, data = 0;
    EXPECT_EQ(host.Send(WM_MODULE_SET_CATEGORYMGR, nullptr, 0), 0);
    EXPECT_EQ(host.App().m_pCategoryMgr, nullptr);
    EXPECT_EQ(host.Send(WM_MODULE_SET_CATEGORYMGR, &categories, sizeof(void*)), 1);
    EXPECT_EQ(static_cast<void*>(host.App().m_pCategoryMgr), &categories);
    EXPECT_EQ(host.Send(WM_MODULE_SET_DATAREQUEST, nullptr, 0), 0);
    EXPECT_EQ(host.Send(WM_MODULE_SET_DATAREQUEST, &data, sizeof(void*)), 1);
    EXPECT_EQ(static_cast<void*>(host.App().m_pDataRequest), &data);
    // A later NULL does not clear what was stored.
    EXPECT_EQ(host.Send(WM_MODULE_SET_DATAREQUEST, nullptr, 0), 0);
    EXPECT_EQ(static_cast<void*>(host.App().m_pDataRequest), &data);
    host.App().SetHostContext(&data);
    host.App().SetHostContext(nullptr);
    EXPECT_EQ(host.App().m_pHostContext, &data);
}

TEST(ModuleBus, CreatingTheMainDialogTellsMainAndAnswersWithItsAnswer)
{
    ScriptedHost host;
    // 7 is a value the creation would not give by itself, so getting it back shows that MAIN's
    // answer is handed through to the host.
    host.Main().SetAnswer(WM_MODULE_MAINWND_CREATED, 7);
    EXPECT_EQ(host.CreateMainWnd(), 7);
    CtrellisDlg* pDlg = GetExistingMainDlg();
    ASSERT_NE(pDlg, nullptr);
    EXPECT_EQ(::GetParent(pDlg->GetSafeHwnd()), host.Parent().m_hWnd);
    const auto sent = host.Main().MessagesOf(WM_MODULE_MAINWND_CREATED);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].pPayload, pDlg);
    EXPECT_EQ(sent[0].nLength, static_cast<int>(sizeof(void*)));
    EXPECT_EQ(sent[0].nFlag, 3);
    EXPECT_EQ(sent[0].nArg1, 0);
    EXPECT_EQ(sent[0].nArg2, 0);
    EXPECT_TRUE(host.Quickpick().Messages().empty());

    // A second 4108 while the dialog exists changes nothing.
    EXPECT_EQ(host.CreateMainWnd(), 0);
    EXPECT_EQ(GetExistingMainDlg(), pDlg);
    EXPECT_EQ(host.Main().MessagesOf(WM_MODULE_MAINWND_CREATED).size(), 1u);
}

TEST(ModuleBus, AfterDestructionANewDialogIsCreatedAndAnnounced)
{
    ScriptedHost host;
    host.CreateMainWnd();
    host.DestroyMainWnd();
    EXPECT_EQ(GetExistingMainDlg(), nullptr);
    host.DestroyMainWnd(); // a second 4109 finds nothing to destroy
    EXPECT_EQ(host.CreateMainWnd(), 1);
    CtrellisDlg* pDlg = GetExistingMainDlg();
    ASSERT_NE(pDlg, nullptr);
    const auto sent = host.Main().MessagesOf(WM_MODULE_MAINWND_CREATED);
    // Both creations are announced, and the second message must carry the new dialog, since the
    // pointer from the first one is no longer valid.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].pPayload, pDlg);
}

TEST(ModuleBus, WithoutModulesTheDialogIsStillCreated)
{
    {
        // Each host lives in a block of its own, so the first is gone before the second is set up.
        ScriptedHost host(ScriptedHost::Modules::None);
        EXPECT_EQ(host.CreateMainWnd(), 1); // the result of the window creation
        EXPECT_NE(GetExistingMainDlg(), nullptr);
    }
    {
        ScriptedHost host(ScriptedHost::Modules::None);
        host.ModuleMgr().SetModule("QUICKPICK", &host.Quickpick());
        host.App().SetModuleManager(&host.ModuleMgr());
        // The answer is 0 although the dialog exists, because there was no MAIN to give one. A
        // caller therefore can't read 0 as a failed creation. QUICKPICK is registered but must not
        // receive the announcement in MAIN's place.
        EXPECT_EQ(host.CreateMainWnd(), 0); // a module manager without "MAIN"
        EXPECT_NE(GetExistingMainDlg(), nullptr);
        EXPECT_TRUE(host.Quickpick().Messages().empty());
    }
}

TEST(ModuleBus, MalformedAndUnknownMessagesAreIgnored)
{
    ScriptedHost host;
    EXPECT_EQ(host.Send(WM_MODULE_CREATE_MAINWND, nullptr, 0), 0);
    EXPECT_EQ(GetExistingMainDlg(), nullptr);
    // Without a dialog, requests, toggles and refreshes do nothing.
    viewreq_t req = TextRequest(VIEW_SYNTH_SORT, "81", 1);
    host.Send(WM_MODULE_SHOW_VIEW, &req, sizeof req);
    host.Send(WM_MODULE_TOGGLE_LIST);
    host.Send(WM_MODULE_REFRESH_ALL);
    // The request asked for no history and found no dialog, yet the flag must be back at 1; left
    // at 0 it would suppress the history of later views.
    EXPECT_EQ(host.App().m_bRecordHistory, 1);

    host.CreateMainWnd();
    host.Main().Clear();
    int payload = 1;
    // These ids lie between and outside the subscribed ones. They go straight to OnMsg, because
    // the centre would not pass on messages nobody subscribed to.
    for (UINT nId : {4110u, 4111u, 4112u, 4115u, 4116u, 4117u, 5000u, 0u})
        EXPECT_EQ(host.App().OnMsg(0, 0, &payload, sizeof payload, nId, 0), 0) << nId;
    // NULL or short payloads of messages that take one.
    EXPECT_EQ(host.App().OnMsg(0, 0, nullptr, 0, WM_MODULE_SHOW_VIEW, 0), 0);
    // An int is far shorter than a view request, so the handler must refuse it by its length
    // before reading any field.
    EXPECT_EQ(host.App().OnMsg(0, 0, &payload, sizeof payload, WM_MODULE_SHOW_VIEW, 0), 0);
    EXPECT_EQ(host.App().OnMsg(0, 0, nullptr, 0, WM_MODULE_SHOW_VIEW_OBJ, 0), 0);
    EXPECT_EQ(host.App().OnMsg(0, 0, nullptr, 0, WM_MODULE_COLOR_CHANGED, 0), 0);
    int scheme = 3;
    EXPECT_EQ(host.App().OnMsg(0, 0, &scheme, sizeof scheme, WM_MODULE_COLOR_CHANGED, 0), 0);
    EXPECT_NE(GetExistingMainDlg(), nullptr);
    EXPECT_TRUE(host.Main().Messages().empty());
}

TEST(ModuleBus, TheHistoryFlagIsRestoredOnEveryPathOfAViewRequest)
{
    ScriptedHost host;
    host.CreateMainWnd();
    // The rows leave the handler by different routes: a category found, none found, a toggle, and
    // a panel view with and without recording. The text of twenty characters fills its field, so
    // it has no terminator to stop a careless read.
    struct Case {
        const char* name;
        viewreq_t req;
    } cases[] = {
        {"sort with a known text", TextRequest(VIEW_SYNTH_SORT, "81", 1)},
        {"sort with an unknown text", TextRequest(VIEW_SYNTH_SORT, "zz", 1)},
        {"sort with a text that fills the record", TextRequest(VIEW_SYNTH_SORT, "88888888888888888888", 1)},
        {"toggle", TextRequest(VIEW_TOGGLE_LIST, "", 1)},
        {"a panel view", TextRequest(VIEW_STOCK, "F8", 1)},
        {"a panel view recording history", TextRequest(VIEW_STOCK, "F8", 0)},
    };
    for (auto& c : cases) {
        // Set again for each row, so that one failing path does not make the following rows fail
        // as well.
        host.App().m_bRecordHistory = 1;
        host.Send(WM_MODULE_SHOW_VIEW, &c.req, sizeof c.req);
        EXPECT_EQ(host.App().m_bRecordHistory, 1) << c.name;
    }
}

TEST(ModuleBus, ViewRequestObjectsAreReleasedExactlyOnce)
{
    for (const bool bDialog : {false, true}) {
        ScriptedHost host;
        if (bDialog)
            host.CreateMainWnd();
        // The unknown view 9999 and the rounds without a dialog count too: the handler owes the
        // release even if it shows nothing. A count of 0 would leak the host's object and 2 would
        // release it twice.
        for (int nViewId : {VIEW_SYNTH_SORT, VIEW_NEWS_STATION, VIEW_TOGGLE_LIST, VIEW_STOCK, 9999}) {
            CountedRequest request(nViewId);
            host.Send(WM_MODULE_SHOW_VIEW_OBJ, &request, sizeof(void*));
            EXPECT_EQ(request.m_nReleases, 1) << nViewId << (bDialog ? " with" : " without") << " a dialog";
        }
    }
}

TEST(ModuleBus, ViewRequestsTogglesRefreshesAndColourChangesReachTheDialogOnlyWhileItExists)
{
    testsupport::ScopedSpyPanels spies;
    // The 4118 row captures this by reference, so it has to outlive the table.
    int nScheme = 1;
    // The 4113 row spells out a change of panel: the new one is created and given its view id, the
    // old one is hidden before the new one is shown, activation follows, and the command arrives
    // last, when the panel is ready for it. The other rows act on the list already shown.
    const struct {
        const char* name;
        std::function<void(ScriptedHost&)> send;
        std::vector<std::string> whileDialog; // what the panels see with a dialog (a list shown)
    } cases[] = {
        {"4113", [](ScriptedHost& h) { h.ShowView(3030); },
         {"CIndividualSharePanel OnCreate", "CIndividualSharePanel SetViewId 0", "CListItemPanel OnHide",
          "CIndividualSharePanel OnShow", "CListItemPanel WM_ACTIVATE 0", "CIndividualSharePanel WM_ACTIVATE 1",
          "CIndividualSharePanel OnViewCommand 0 3030 - - -"}},
        {"4114", [](ScriptedHost& h) { h.ShowViewObj(3070); }, {"CListItemPanel OnViewCommand 0 3070 - - -"}},
        {"4119", [](ScriptedHost& h) { h.Send(WM_MODULE_TOGGLE_LIST); }, {"CListItemPanel SetMode 1"}},
        {"4120", [](ScriptedHost& h) { h.Send(WM_MODULE_REFRESH_ALL); }, {"CListItemPanel RefreshAll"}},
        {"4118", [&](ScriptedHost& h) { h.Send(WM_MODULE_COLOR_CHANGED, &nScheme, sizeof nScheme); },
         {"CListItemPanel RedrawAll"}},
    };
    for (const auto& c : cases) {
        ScriptedHost host;
        testsupport::ClearSpyLog();
        // Sent once before any dialog exists. The message must neither reach a panel nor create
        // the dialog as a side effect.
        c.send(host); // no dialog yet
        EXPECT_TRUE(testsupport::SpyLog().empty()) << c.name;
        EXPECT_EQ(GetExistingMainDlg(), nullptr) << c.name;
        host.CreateMainWnd();
        host.ShowView(3070);
        testsupport::ClearSpyLog();
        c.send(host);
        std::vector<std::string> seen = testsupport::SpyLog();
        // The OnCreate line goes on with details that are not part of this test, so it is cut to
        // its fixed beginning before the exact comparison.
        for (std::string& line : seen)
            if (line.rfind("CIndividualSharePanel OnCreate", 0) == 0)
                line = "CIndividualSharePanel OnCreate";
        EXPECT_EQ(seen, c.whileDialog) << c.name;
        DeleteMainDlg();
    }
    testsupport::ClearSpyLog();
}

TEST(ModuleBus, ViewsShowOtherViewsThroughTheMainDialogOnlyWhileItExists)
{
    testsupport::ScopedSpyPanels spies;
    ScriptedHost host;
    viewcmd_t cmd{};
    cmd.nViewId = 3040;
    // Does nothing instead of creating a dialog, so views may call it at any time.
    ShowViewInMain(&cmd);
    EXPECT_EQ(GetExistingMainDlg(), nullptr);
    host.CreateMainWnd();
    ShowViewInMain(&cmd);
    ASSERT_NE(GetExistingMainDlg()->m_PanelMag.GetActivePanel(), nullptr);
    EXPECT_EQ(GetExistingMainDlg()->m_PanelMag.GetActivePanel()->m_nViewId, 3040);
}

TEST(SynthSortCodes, MapToTheirCategories)
{
    // The whole text has to match: "8" is a mere prefix and "85 " has a trailing blank, and both
    // give -1. Two codes may share a category, as 813 and 815 do with 520520.
    const struct {
        const char* code;
        int category;
    } cases[] = {{"82", 120002},  {"83", 110003},  {"84", 120003},  {"85", 110001}, {"86", 120001},
                 {"89", 110004},  {"810", 520551}, {"812", 520536}, {"813", 520520}, {"814", 520535},
                 {"815", 520520}, {"81", -1},      {"811", -1},     {"8", -1},       {"", -1},
                 {"85 ", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(SynthSortCodeToCategory(c.code), c.category) << c.code;
    EXPECT_EQ(SynthSortCodeToCategory(nullptr), -1);
}

} // namespace

namespace {

TEST(ModuleBus, AMainDialogThatCannotBeCreatedIsNotAnnounced)
{
    testsupport::ScriptedHost host;
    // The folder is a setting of the whole process, so it must be put back before the test ends.
    // The checks in between are EXPECTs, which carry on after a failure, so the line that restores
    // it is always reached.
    plat::SetResourceFolder("/nonexistent"); // no template 302
    EXPECT_EQ(host.CreateMainWnd(), 0);
    EXPECT_EQ(GetExistingMainDlg(), nullptr);
    EXPECT_TRUE(host.Main().MessagesOf(WM_MODULE_MAINWND_CREATED).empty());
    // With the resources back, the next 4108 creates and announces it.
    plat::SetResourceFolder(testsupport::HostResourceFolder());
    // The failed attempt must not leave a half-made dialog behind, or this call would take it for
    // an existing one and answer 0.
    EXPECT_EQ(host.CreateMainWnd(), 1);
    EXPECT_NE(GetExistingMainDlg(), nullptr);
    EXPECT_EQ(host.Main().MessagesOf(WM_MODULE_MAINWND_CREATED).size(), 1u);
}

} // namespace
