// What the mouse and the keys do in a chart: cursor moves with Shift and Ctrl, zoom steps and
// limits, hits on bars, drag zooms, the menus, window splitters, the windows' buttons, the
// cross-hair drawn with XOR and the double click.
#include "host/market/CSimDataRequest.h"
#include "core/HostInterfaces.h"
#include "core/CurrentView.h"
#include "core/HostObjects.h"
#include "kline/TechConfigFile.h"
#include "platform/wnd/ModalHook.h"
#include "tests/support/ScriptedHost.h"
#include "tests/kline/KLineFixture.h"
#include "tests/platform/WndTestSupport.h"
#include "tests/support/RecordingDataRequest.h"

#include <algorithm>

namespace {

using namespace klinetest;

// Dispatches what is queued for this thread until nothing is left, and does not wait for more.
// TrackedMenu calls it so that a command posted when a menu closes has reached the owner before
// the test reads m_commands.
void PumpMessages()
{
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(&msg);
}

// The texts of a menu's items, submenus as "name>" followed by their items in brackets.
std::vector<std::wstring> MenuTexts(HMENU hMenu)
{
    std::vector<std::wstring> texts;
    // FromHandle only wraps the handle; the menu still belongs to whoever tracks it, so nothing is
    // destroyed here.
    CMenu* pMenu = CMenu::FromHandle(hMenu);
    for (UINT i = 0; i < pMenu->GetMenuItemCount(); ++i) {
        CString s;
        pMenu->GetMenuString(i, s, MF_BYPOSITION);
        // GetSubMenu gives null for a plain item, which decides between the two forms of text.
        if (CMenu* pSub = pMenu->GetSubMenu(static_cast<int>(i))) {
            texts.push_back(s.str() + L">");
            // Each level adds two spaces, so an item directly inside a submenu reads "  日线" and
            // one a level deeper starts with four.
            for (const std::wstring& t : MenuTexts(pSub->GetSafeHmenu()))
                texts.push_back(L"  " + t);
        } else {
            texts.push_back(s.str());
        }
    }
    return texts;
}

// Compares whole texts, including the ">" of a submenu and the indent of its items: "日线" does not
// find "  日线".
bool Has(const std::vector<std::wstring>& texts, const std::wstring& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Starts each test with a painted chart of 300 day bars and two windows, so the view range, the
// scale and the button rectangles can be used at once. After a change of profile, stock or size a
// test has to call Paint() again before it reads positions.
class InputTest : public KLineTest {
protected:
    // The dialogs the chart opens are closed at once; their templates are kept.
    InputTest()
        : m_dialogs(std::make_shared<std::vector<UINT>>()), m_hook([dialogs = m_dialogs](const plat::ModalRequest& r) {
              // Popup menus come through the same hook, so only dialogs are recorded.
              if (r.kind == plat::ModalKind::Dialog)
                  dialogs->push_back(r.nTemplateId);
              // For a menu, 0 means that no command was chosen.
              return 0;
          })
    {
    }
    void SetUp() override
    {
        KLineTest::SetUp();
        plat::SetResourceFolder(testsupport::HostResourceFolder()); // the dialogs' templates
        // The first list holds the indicators of the windows from top to bottom. The second
        // belongs to the bars, which share window 0 with the first list's first entry.
        ResetProfile({14, 12}, {7});
        Feed(PK_KDATA_DAY, WalkBars(Sh600000(), 20230102, 300));
        Paint();
    }
    // A point inside the body column of a visible bar, in the middle of the bars area.
    POINT BarPoint(int i)
    {
        // One pixel right of the left edge, because the edge itself still hits the bar before (see
        // HitTest). The scale is that of the last paint.
        return POINT{G().BarScale().Left(i) + 1, (G().m_rcBars.top + G().m_rcBars.bottom) / 2};
    }
    // The menu tracked by f, described, and the command chosen.
    std::vector<std::wstring> TrackedMenu(const std::function<void()>& f, int nAnswer = 0)
    {
        std::vector<std::wstring> texts;
        // While this hook lives it answers in place of m_hook, so a dialog opened by f would not
        // be recorded in m_dialogs. nAnswer is returned as the chosen command, and 0 chooses none.
        plat::ScopedModalHook hook([&](const plat::ModalRequest& r) {
            // The menu has to be described here, while it is being tracked; its handle need not
            // outlive f.
            if (r.kind == plat::ModalKind::PopupMenu)
                texts = MenuTexts(r.hMenu);
            return nAnswer;
        });
        f();
        PumpMessages();
        return texts;
    }

    // Must stay declared before m_hook: members are initialised in this order, and the hook's
    // lambda copies this pointer.
    std::shared_ptr<std::vector<UINT>> m_dialogs;
    plat::ScopedModalHook m_hook;
};

TEST_F(InputTest, ArrowKeysMoveTheCursorAndShiftSelects)
{
    // 300 bars were fed, so the indices run from 0 to 299.
    const int nNewest = 299;
    G().m_nCursor = 298;
    G().OnKeyDown(VK_RIGHT, FALSE, FALSE);
    G().OnKeyDown(VK_RIGHT, FALSE, FALSE);
    EXPECT_EQ(G().m_nCursor, nNewest); // the newest bar is as far as it goes
    for (int k = 0; k < 3; ++k)
        G().OnKeyDown(VK_LEFT, TRUE, FALSE);
    EXPECT_EQ(G().m_nCursor, nNewest - 3);
    // The bar where Shift was first held counts too: 299, 298, 297 and 296.
    EXPECT_EQ(G().m_arrSelected.size(), 4u);
    EXPECT_FALSE(G().m_bRightGap);
    G().OnKeyDown(VK_LEFT, FALSE, FALSE);
    EXPECT_TRUE(G().m_arrSelected.empty());
    // The mouse makes the bar under it the cursor and drops a selection.
    G().OnKeyDown(VK_LEFT, TRUE, FALSE);
    // The Shift step just before made a new selection, so the empty list below is the mouse's
    // doing.
    G().OnMouseMove(BarPoint(G().m_nFirst + 5));
    EXPECT_EQ(G().m_nCursor, G().m_nFirst + 5);
    EXPECT_TRUE(G().m_arrSelected.empty());
    EXPECT_FALSE(m_owner->m_cursorBars.empty());
}

TEST_F(InputTest, CtrlArrowsMoveAPageAndScrollTheView)
{
    G().m_fPitch = 27.0f; // 20 bars fit
    G().m_bRightGap = FALSE;
    G().ResetView();
    // Set again after ResetView, so that the paint runs without the gap whatever the reset left.
    G().m_bRightGap = FALSE;
    Paint();
    ASSERT_EQ(G().m_nLast - G().m_nFirst, 19);
    G().m_nCursor = 290;
    G().OnKeyDown(VK_LEFT, FALSE, TRUE);
    EXPECT_EQ(G().m_nCursor, 276); // 19 - 5 bars back
    const int nPaints = m_owner->m_nPaints;
    G().OnKeyDown(VK_LEFT, FALSE, TRUE); // left of the view: it scrolls, and shows it
    // The page is again 14 bars, as the view still spans 20: 276 - 14 = 262, and the step right
    // comes back to 276.
    EXPECT_EQ(G().m_nCursor, 262);
    EXPECT_EQ(G().m_nFirst, 262);
    EXPECT_GT(m_owner->m_nPaints, nPaints);
    G().OnKeyDown(VK_RIGHT, FALSE, TRUE);
    EXPECT_EQ(G().m_nCursor, 276);
}

TEST_F(InputTest, ZoomStepsAndTheirLimits)
{
    G().OnKeyDown(VK_UP, FALSE, FALSE);
    // From 9.0 one step in multiplies by 1.4. A step out multiplies by 0.6, which is not the
    // inverse: in and out again ends at 7.56, not at 9.
    EXPECT_FLOAT_EQ(G().m_fPitch, 12.6f);
    G().OnKeyDown(VK_DOWN, FALSE, FALSE);
    EXPECT_FLOAT_EQ(G().m_fPitch, 12.6f * 0.6f);
    G().m_fPitch = 70.0f; // 7 bars fit: no closer
    G().ZoomIn();
    EXPECT_FLOAT_EQ(G().m_fPitch, 70.0f);
    // A step out would give 0.18, so the pitch stops at the lower limit of 0.2.
    G().m_fPitch = 0.3f;
    G().ZoomOut();
    EXPECT_FLOAT_EQ(G().m_fPitch, 0.2f);
}

TEST_F(InputTest, AZoomInCrossHairModeKeepsTheCursorBarInPlace)
{
    // A view in the middle of the 300 bars leaves room on both sides. Zooming out to a pitch of
    // 5.4 shows about 100 bars, and keeping bar 130 in place then needs bars from about 80 to 179.
    G().m_bRightGap = FALSE;
    G().m_nFirst = 100;
    G().m_nLast = 159;
    Paint();
    ASSERT_EQ(G().m_nFirst, 100);
    G().OnLButtonDblClk(BarPoint(130)); // cross-hair on
    ASSERT_TRUE(G().m_bCrossHair);
    const int nCursor = G().m_nCursor;
    const int x = G().BarScale().Left(nCursor);
    G().ZoomOut();
    Paint();
    // The view starts at a whole bar, so the cursor bar can be off by up to one column, 5.4 pixels
    // at the new pitch.
    EXPECT_NEAR(G().BarScale().Left(nCursor), x, 6);
}

struct hit_case_t {
    const char* name;
    int dx;          // from the left edge of visible bar 10's column
    int nExpected;   // visible bar (relative to the first), -1 none
};

class HitTest : public InputTest, public ::testing::WithParamInterface<hit_case_t> {};

TEST_P(HitTest, ColumnsHoldTheirEdges)
{
    const hit_case_t& c = GetParam();
    const int i = G().m_nFirst + 10;
    const POINT pt{G().BarScale().Left(i) + c.dx, G().m_rcBars.top + 40};
    const int nHit = G().HitTestBar(pt);
    // Any negative result counts as a miss; a hit is made relative to the first visible bar, so
    // the table does not depend on the scroll position.
    EXPECT_EQ(nHit < 0 ? -1 : nHit - G().m_nFirst, c.nExpected);
}

// At a pitch of 9 a column excludes its left edge and includes its right one. Bar 10 covers dx 1
// to 9, dx 0 still belongs to bar 9, and dx 10 is the first pixel of bar 11.
INSTANTIATE_TEST_SUITE_P(Table, HitTest,
                         ::testing::Values(hit_case_t{"LeftEdgeBelongsToTheBarBefore", 0, 9}, hit_case_t{"Inside", 4, 10},
                                           hit_case_t{"SharedEdgeGoesToTheEarlierBar", 9, 10},
                                           hit_case_t{"NextColumn", 10, 11}, hit_case_t{"LeftOfTheChart", -600, -1}),
                         [](const ::testing::TestParamInfo<hit_case_t>& info) { return std::string(info.param.name); });

TEST_F(InputTest, ADragRightwardsZoomsIntoItsBarsAndLeftwardsOut)
{
    const int f = G().m_nFirst;
    const auto Drag = [&](int a, int b) {
        G().OnLButtonDown(BarPoint(a));
        G().OnMouseMove(BarPoint(b));
        G().OnLButtonUp(BarPoint(b));
    };
    Drag(f + 10, f + 14); // fewer than five bars apart: nothing
    EXPECT_FLOAT_EQ(G().m_fPitch, 9.0f);
    Drag(f + 10, f + 40);
    // Two steps in: at 17.64 about 30 bars fit, so the view can lie within the 31 bars dragged
    // over. One step, 12.6, would still show about 42.
    EXPECT_FLOAT_EQ(G().m_fPitch, 9.0f * 1.4f * 1.4f);
    EXPECT_GE(G().m_nFirst, f + 10);
    EXPECT_LE(G().m_nLast, f + 40);
    const float fPitch = G().m_fPitch;
    Drag(G().m_nFirst + 20, G().m_nFirst + 5);
    // 0.216 is 0.6 cubed, three steps out.
    EXPECT_NEAR(G().m_fPitch, fPitch * 0.216f, 1e-4);
    // Every drag has to give the mouse capture back, including the short one that changes nothing.
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

TEST_F(InputTest, ARightDragOffersIntervalStatisticsAndAClickTheMenu)
{
    const int f = G().m_nFirst;
    const auto texts = TrackedMenu(
        [&] {
            G().OnRButtonDown(BarPoint(f + 20));
            G().OnMouseMove(BarPoint(f + 8));
            G().OnRButtonUp(BarPoint(f + 8));
        },
        ID_KLINE_INTERVAL_STATS);
    EXPECT_EQ(texts, std::vector<std::wstring>{L"区间统计"});
    // The drag ran leftwards, from bar 20 to bar 8, yet the range is kept with its lower index
    // first.
    EXPECT_EQ(G().m_nSelFirst, f + 8);
    EXPECT_EQ(G().m_nSelLast, f + 20);
    ASSERT_EQ(m_owner->m_commands.size(), 1u);
    EXPECT_EQ(m_owner->m_commands[0], ID_KLINE_INTERVAL_STATS);

    // A click without a drag: the full menu, with the period and rights marked.
    const auto menu = TrackedMenu([&] {
        G().OnRButtonDown(BarPoint(f + 20));
        G().OnRButtonUp(BarPoint(f + 20));
    });
    for (const wchar_t* t : {L"分析周期>", L"加入自选股", L"基本资料", L"复权处理>", L"叠加品种>", L"技术指标>",
                             L"当前指标>", L"窗口个数>", L"所属板块", L"切换K线/分时", L"  十个窗口", L"  日线"})
        EXPECT_TRUE(Has(menu, t)) << CString(t).str().size();
    // This entry needs the host's index category and view id 3040, which a later test sets up and
    // this one does not.
    EXPECT_FALSE(Has(menu, L"选择大盘>"));
    EXPECT_FALSE(Has(menu, L"股票排行榜"));
}

TEST_F(InputTest, ASectorChartsMenuHasNoPeriodsOwnListOrBaseInfo)
{
    G().SetStock(Key(MARKET_CNBI, "500475"));
    Feed(PK_KDATA_DAY, WalkBars(Key(MARKET_CNBI, "500475"), 20230102, 100));
    Paint();
    // The button's release alone opens the menu; no press is needed before it.
    const auto menu = TrackedMenu([&] { G().OnRButtonUp(BarPoint(G().m_nFirst)); });
    EXPECT_FALSE(Has(menu, L"分析周期>"));
    EXPECT_FALSE(Has(menu, L"加入自选股"));
    EXPECT_FALSE(Has(menu, L"基本资料"));
    // Shows that a menu was opened at all: the checks above would also pass on an empty list.
    EXPECT_TRUE(Has(menu, L"复权处理>"));
}

// A host category of many indices, for "选择大盘".
class CIndexCategory final : public ICategoryMgr, public ICategoryNode {
public:
    explicit CIndexCategory(std::string text) : m_text(std::move(text)) {}
    ICategoryNode* GetRoot() override { return this; }
    // One object plays both the manager and its single category, known by this id alone; the null
    // links below make it a leaf without siblings.
    ICategoryNode* GetCategory(int nId) override { return nId == 990001 ? this : nullptr; }
    int GetId() override { return 990001; }
    const char* GetName() override { return "indices"; }
    ICategoryNode* GetNextMember() override { return nullptr; }
    ICategoryNode* GetNext() override { return nullptr; }
    ICategoryNode* GetFirstChild() override { return nullptr; }
    ICategoryNode* GetFirstMember() override { return nullptr; }
    bool HasStocks() override { return true; }
    // Works in two calls: with a null buffer it only reports the length, with a buffer it copies
    // at most *pnLength bytes. Either way *pnLength ends as the full length, even if less was
    // copied, and no terminating zero is written.
    void GetStockList(char* pBuffer, int* pnLength) override
    {
        if (pBuffer)
            std::memcpy(pBuffer, m_text.data(), std::min<std::size_t>(m_text.size(), static_cast<std::size_t>(*pnLength)));
        *pnLength = static_cast<int>(m_text.size());
    }

private:
    std::string m_text;
};

TEST_F(InputTest, ThePanoramasIndexChoiceHoldsNoMoreThanItsCommands)
{
    CSimDataRequest market(3);
    std::string text;
    for (const auto& s : market.Market().Universe().Securities()) {
        if (s.key.m_dwMarket != MARKET_SHSE && s.key.m_dwMarket != MARKET_SZSE)
            continue;
        // One security per line, the market's prefix before the code, as in "SH600000".
        text += (s.key.m_dwMarket == MARKET_SHSE ? "SH" : "SZ") + std::string(s.key.m_szCode) + "\n";
    }
    // With more codes than there are commands, the limit is what cuts the list. Being an ASSERT,
    // it must come before the host's globals are set, or a failure would leave them set.
    ASSERT_GT(std::count(text.begin(), text.end(), '\n'), 60);
    CIndexCategory category(text);
    SetHostCategoryMgr(&category);
    SetHostDataRequest(&market);
    SetProfileCurViewId(3040);
    const auto menu = TrackedMenu([&] { G().OnRButtonUp(BarPoint(G().m_nFirst)); });
    // The globals point at locals of this test, so they are cleared before those go out of scope;
    // later tests would otherwise reach destroyed objects.
    SetProfileCurViewId(0);
    SetHostDataRequest(nullptr);
    SetHostCategoryMgr(nullptr);
    EXPECT_TRUE(Has(menu, L"选择大盘>"));
    // Both ends count: 65200 - 65150 + 1 = 51.
    EXPECT_EQ(G().m_arrIndexChoices.size(), 51u); // commands 65150 to 65200
}

TEST_F(InputTest, ALeftDragConfinesTheMouseToTheBarsAndASplitterShowsItsCursor)
{
    // The clip area before the drag, which the release of the button has to bring back.
    RECT rcFree{};
    ::GetClipCursor(&rcFree);
    const POINT pt = BarPoint(G().m_nFirst + 10);
    G().OnLButtonDown(pt);
    RECT rc{};
    ::GetClipCursor(&rc);
    CRect rcBars(G().m_rcBars);
    rcBars.DeflateRect(5, 5);
    // GetClipCursor reports screen coordinates, so the expected rectangle is converted as well.
    m_owner->ClientToScreen(&rcBars);
    EXPECT_EQ(CRect(rc), rcBars);
    G().OnLButtonUp(pt);
    ::GetClipCursor(&rc);
    EXPECT_EQ(CRect(rc), CRect(rcFree));

    // The host's north-south split cursor (shipped with the splitter layouts).
    const HCURSOR hSplitter = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(IDC_KLINE_SPLITTER));
    // Two pixels below the window's top is still on the splitter; thirty is well inside the
    // window.
    G().OnMouseMove({300, G().m_arrWindows[1].top + 2});
    EXPECT_EQ(::GetCursor(), hSplitter);
    G().OnMouseMove({300, G().m_arrWindows[1].top + 30});
    EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_ARROW));
}

TEST_F(InputTest, SplitterDragsAreClampedAndKeptThroughLayouts)
{
    ASSERT_EQ(G().m_arrWindows.size(), 2u);
    const int ySplitter = G().m_arrWindows[1].top;
    const POINT over{300, ySplitter + 2};
    G().OnMouseMove(over);
    // Hovering is enough to set this, before any button is down. The index names the window below
    // the splitter.
    ASSERT_TRUE(G().m_bSplitterDrag);
    EXPECT_EQ(G().m_nSplitter, 1);
    G().OnLButtonDown(over);
    G().OnMouseMove({300, 5});
    G().OnLButtonUp({300, 5}); // far above the first window's top
    Paint();
    for (const CRect& rc : G().m_arrWindows)
        EXPECT_GE(rc.Height(), MinPaneHeight(17));
    const int nFirstHeight = G().m_arrWindows[0].Height();
    EXPECT_EQ(nFirstHeight, MinPaneHeight(17));
    // Another draw, and another size: the dragged proportions stay.
    Paint();
    EXPECT_EQ(G().m_arrWindows[0].Height(), nFirstHeight);
    m_owner->MoveWindow(0, 0, 600, 800);
    Paint();
    // The chart grows from 400 to 800 pixels in height, so the pane about doubles; the margin
    // allows for rounding and for strips of fixed height.
    EXPECT_NEAR(G().m_arrWindows[0].Height(), 2 * nFirstHeight, 3);
}

TEST_F(InputTest, MaximiseShowsOneWindowAndRestoreBringsTheOthersBack)
{
    ResetProfile({14, 12, 61, 63}, {7});
    Paint();
    const int nOldMainBottom = G().m_rcMain.bottom;
    // Copied, since the next paint lays the buttons out anew.
    const CRect rcMax = G().m_arrMaxButtons[1];
    G().OnLButtonDown(rcMax.CenterPoint());
    // The click changes the profile at once; the windows follow only with the next Paint().
    ASSERT_EQ(ProfileTechs().GetSize(), 1);
    EXPECT_EQ(ProfileTechs()[0], 12u);
    // The full list is stored before it is cut to one entry, and restoring reads the four windows
    // back in their old order.
    EXPECT_EQ(ReadTechConfig(L"TECH_MAX_HIST", L"", 128), CString(L"14,12,61,63,"));
    Paint();
    ASSERT_EQ(G().m_arrWindows.size(), 1u);
    EXPECT_EQ(G().m_rcMain.bottom, nOldMainBottom); // the window fills the space of the four
    EXPECT_EQ(G().m_arrWindows[0].bottom, 400 - 18);
    EXPECT_TRUE(G().m_bKeepMainBottom);

    // The one window left has index 0, and its button's place is known only since the last paint.
    G().OnLButtonDown(G().m_arrMaxButtons[0].CenterPoint()); // restore
    ASSERT_EQ(ProfileTechs().GetSize(), 4);
    EXPECT_EQ(ProfileTechs()[2], 61u);
    Paint();
    EXPECT_EQ(G().m_arrWindows.size(), 4u);
}

TEST_F(InputTest, DeletingAWindowLaysTheChartOutAgain)
{
    ResetProfile({14, 12, 30}, {7});
    Paint();
    G().OnLButtonDown(G().m_arrDelButtons[1].CenterPoint());
    ASSERT_EQ(ProfileTechs().GetSize(), 2);
    EXPECT_EQ(ProfileTechs()[1], 30u);
    Paint();
    EXPECT_EQ(G().m_arrWindows.size(), 2u);
    // 19 pixels at the top and 18 at the bottom are taken off, and the rest is cut into whole
    // sixths: 363 / 6 = 60. With two windows the main one gets four of them, so it ends at 19 +
    // 240 = 259.
    EXPECT_EQ(G().m_rcMain.bottom, 19 + 4 * ((400 - 37) / 6));
}

TEST_F(InputTest, TheNotesButtonOpensTheNotesOfItsWindow)
{
    G().OnLButtonDown(G().m_arrNoteButtons[0].CenterPoint());
    EXPECT_EQ(*m_dialogs, std::vector<UINT>{501});
    EXPECT_EQ(ProfileTechs().GetSize(), 2);
}

TEST_F(InputTest, SelectingAWindowNamesItsIndicator)
{
    G().SelectWindowAt({300, G().m_arrWindows[1].top + 30});
    EXPECT_EQ(G().m_nSelWindow, 1);
    EXPECT_EQ(G().m_nSelTech, 12);
    ResetProfile({14, 12}, {4});
    // In window 0 the indicator named is the one drawn over the bars, 4, not the window's own
    // entry 14.
    G().SelectWindowAt(BarPoint(G().m_nFirst));
    EXPECT_EQ(G().m_nSelWindow, 0);
    EXPECT_EQ(G().m_nSelTech, 4);
    // A point in no window clears both values.
    G().SelectWindowAt({5, 5});
    EXPECT_EQ(G().m_nSelWindow, -1);
    EXPECT_EQ(G().m_nSelTech, -1);
}

TEST_F(InputTest, TheCrossHairDrawnTwiceRestoresEveryPixel)
{
    const POINT pt = BarPoint(G().m_nFirst + 20);
    G().OnLButtonDblClk(pt);
    ASSERT_TRUE(G().m_bCrossHair);
    Paint(); // the paint draws the cross-hair once more over the fresh chart
    const plat::Surface with = Pixels();
    // Each call flips the cross-hair through XOR, so the order matters: this one removes it and
    // the next brings it back.
    G().RedrawCursor(); // erases it
    const plat::Surface without = Pixels();
    int nChanged = 0;
    for (int y = 0; y < with.Height(); ++y)
        for (int x = 0; x < with.Width(); ++x)
            if (with.At(x, y) != without.At(x, y)) {
                ++nChanged;
                // Only the cursor's column and row may differ; any other changed pixel would mean
                // that something else was drawn.
                EXPECT_TRUE(x == pt.x || y == pt.y) << x << "," << y;
            }
    EXPECT_GT(nChanged, 300);
    G().RedrawCursor();
    EXPECT_EQ(Pixels().Pixels(), with.Pixels());
}

TEST_F(InputTest, ADoubleClickBetweenBarsTogglesTheCrossHairOnly)
{
    const int i = G().m_nFirst + 20;
    const CKData& bars = *G().GetKData(KTYPE_DAY);
    // Above the bar's high, on no candle.
    const int yAbove = G().m_rcBars.top + 1;
    // Heights grow downwards, so a smaller y lies above the high and the point cannot touch the
    // candle.
    ASSERT_LT(yAbove, PriceY(bars[i].m_fHigh));
    G().OnLButtonDblClk({G().BarScale().Left(i) + 1, yAbove});
    EXPECT_TRUE(G().m_bCrossHair);
    EXPECT_TRUE(m_dialogs->empty());
    // Halfway between open and close lies in the candle's body. The double click opens the dialog
    // and also toggles the cross-hair, which the first one had turned on, off again.
    G().OnLButtonDblClk({G().BarScale().Centre(i), (PriceY(bars[i].m_fOpen) + PriceY(bars[i].m_fClose)) / 2});
    EXPECT_EQ(*m_dialogs, std::vector<UINT>{343}); // the past day's minutes
    EXPECT_FALSE(G().m_bCrossHair);
}

TEST_F(InputTest, ThePeriodBoxOffersThePeriodsWithTheCurrentOneChecked)
{
    G().m_bShowPeriodBox = TRUE;
    Paint();
    UINT nState = 0;
    std::vector<std::wstring> texts;
    {
        // Not TrackedMenu, because the state of an item has to be read too while the menu is open.
        plat::ScopedModalHook hook([&](const plat::ModalRequest& r) {
            texts = MenuTexts(r.hMenu);
            nState = CMenu::FromHandle(r.hMenu)->GetMenuState(ID_KLINE_PERIOD_DAY, MF_BYCOMMAND);
            return 42008;
        });
        G().OnLButtonDown(CRect(G().m_rcPeriodBox).CenterPoint());
        PumpMessages();
    }
    EXPECT_EQ(texts.size(), 9u);
    EXPECT_EQ(texts.front(), L"1分钟");
    EXPECT_EQ(texts.back(), L"年线");
    // GetMenuState returns several flags together, so only the check mark's bit is tested.
    EXPECT_TRUE(nState & MF_CHECKED);
    ASSERT_EQ(m_owner->m_commands.size(), 1u);
    EXPECT_EQ(m_owner->m_commands[0], 42008u);
}

} // namespace
