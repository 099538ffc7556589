// The tab strip: how it lays its tabs out and scrolls them, what its owner hears of clicks, the
// quarter turn of a vertical strip (painted and hit alike), the auto-repeat of its buttons, and
// what it looks like.
#include "controls/CustomTabCtrl.h"
#include "core/ColorFont.h"
#include "platform/base/clock.h"
#include "platform/wnd/Composition.h"
#include "tests/support/ColorFontFile.h"
#include "tests/support/Snapshot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A notification cut down to its code and item, so the defaulted equality lets a test compare a
// whole list of notices, order included, in one expectation.
struct TabNotice {
    UINT code;
    int item;
    bool operator==(const TabNotice&) const = default;
};

// Parent window of the strip: it records the strip's notifications in order of arrival and handles
// nothing else itself.
class CTabHost : public CWnd {
public:
    std::vector<TabNotice> m_notices;
    // Full copy of the latest notice only. The copy keeps its text, rectangle and item data
    // readable after the handler has returned.
    tabnotify_t m_last{};

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Both strip makers create the strip with this control id, so notices from other controls
        // go on to CWnd and stay out of the record.
        if (message == WM_NOTIFY && wParam == IDC_TAB_CTRL) {
            m_last = *reinterpret_cast<const tabnotify_t*>(lParam);
            m_notices.push_back(TabNotice{m_last.hdr.code, m_last.nItem});
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// The host's scheme for the strip: a black ground, dark grey tabs, a dark red selected tab.
std::wstring StripColours()
{
    using testsupport::ColorSection;
    using testsupport::FontSection;
    // The two tab fills must differ: AVerticalStripIsHitWhereItIsPainted tells the selected tab
    // from the others by these colours alone.
    return ColorSection(L"clrBaseBK", 0, 0, 0) + ColorSection(L"clrTabCrlSelText", 255, 255, 255) +
           ColorSection(L"clrTabCrlNoSelText", 180, 180, 180) + ColorSection(L"clrTabCrlSelBK", 128, 0, 0) +
           ColorSection(L"clrTabCrlNoSelBK", 32, 32, 32) + FontSection(L"lfTabCrlHor", -12, 400, L"宋体", -14, 400, L"宋体") +
           FontSection(L"lfTabCrlVer", -12, 400, L"宋体", -14, 400, L"宋体");
}

// MakePanelStrip indexes this array by page number, so its nPages must not exceed the six labels
// here.
const wchar_t* const kPages[] = {L"分时走势", L"日线走势", L"分时成交", L"分价表", L"基本资料", L"股市情报站"};

class TabStrip : public ::testing::Test {
protected:
    // With a stepped clock, time passes only through Step, which makes the auto-repeat intervals
    // exact.
    void SetUp() override { plat::SetClock(plat::ClockMode::Stepped, 1'700'000'000'000); }
    void TearDown() override
    {
        if (m_host.GetSafeHwnd())
            m_host.DestroyWindow();
        plat::SetClock(plat::ClockMode::Real);
    }

    // As the tabbed panels make theirs: a vertical strip at the left, 20 pixels wide.
    void MakePanelStrip(int nHeight, int nPages = 6)
    {
        MakeHost(CSize(200, nHeight));
        ASSERT_TRUE(m_tabs.Create(L"CCustomTabCtrl", L"", WS_CHILD | WS_VISIBLE, CRect(), &m_host, IDC_TAB_CTRL));
        const LOGFONT lf = GetColorFont()->m_lfNormal[CColorFont::lfTabCrlVer];
        m_tabs.SetControlFont(&lf, TRUE);
        // Item data starts at 100, so it cannot be mistaken for the tab's index.
        for (int i = 0; i < nPages; ++i)
            m_tabs.InsertItem(i, kPages[i], 100 + i);
        m_tabs.AddStyle(TABSTYLE_TOP | TABSTYLE_VERTICAL);
        m_tabs.AddStyle(TABSTYLE_AUTOHIDEBUTTONS);
        m_tabs.AddStyle(TABSTYLE_EQUALWIDTH);
        m_tabs.SetCurSel(0, FALSE, FALSE);
        // The strip was created with an empty rectangle; here it gets its real size, so the layout
        // the tests see is the one for this height.
        m_tabs.MoveWindow(0, 0, 20, nHeight);
        // Each test starts with an empty record, whatever the set-up may have sent.
        m_host.m_notices.clear();
    }
    // As the stock list makes its own: a horizontal strip below the list.
    void MakeListStrip(int nWidth, const std::vector<CString>& tabs, DWORD dwAddStyle = TABSTYLE_AUTOHIDEBUTTONS)
    {
        MakeHost(CSize(nWidth, 40));
        ASSERT_TRUE(m_tabs.Create(L"CCustomTabCtrl", L"", WS_CHILD | WS_VISIBLE, CRect(), &m_host, IDC_TAB_CTRL));
        const LOGFONT lf = GetColorFont()->m_lfNormal[CColorFont::lfTabCrlHor];
        m_tabs.SetControlFont(&lf, TRUE);
        for (std::size_t i = 0; i < tabs.size(); ++i)
            m_tabs.InsertItem(static_cast<int>(i), tabs[i], static_cast<LPARAM>(i));
        // Passing 0 leaves out auto-hide, for the tests that need the buttons to stay whether or
        // not the tabs fit.
        if (dwAddStyle)
            m_tabs.AddStyle(dwAddStyle);
        m_tabs.MoveWindow(0, 0, nWidth, 20);
        m_tabs.SetCurSel(0, FALSE, FALSE);
        m_host.m_notices.clear();
    }
    void MakeHost(CSize size)
    {
        ASSERT_TRUE(m_host.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, 0, 0, size.cx, size.cy, nullptr, nullptr));
    }
    // Points are in the host's client coordinates. Both makers put the strip at (0, 0) of the
    // host, so a point from TabPoint can be passed unchanged.
    void Mouse(plat::MouseAction action, CPoint pt, plat::MouseButton button = plat::MouseButton::Left, UINT nFlags = 0)
    {
        plat::SendMouseInput(m_host.m_hWnd, action, button, pt, nFlags);
    }
    void Click(CPoint pt)
    {
        Mouse(plat::MouseAction::Down, pt);
        Mouse(plat::MouseAction::Up, pt);
    }
    // A point inside a tab (its text, or the middle of a partial tab), in the strip's client
    // coordinates.
    CPoint TabPoint(int nItem) const
    {
        // Item rectangles are kept as for a horizontal strip even when the strip is vertical, so
        // the point is chosen there first and turned afterwards.
        const CCustomTabCtrlItem* pItem = m_tabs.GetItem(nItem);
        // A partial tab is a thin triangle at its left edge.
        const CPoint frame = pItem->m_rectText.IsRectEmpty() ? CPoint(pItem->m_rect.left + 1, pItem->m_rect.Height() / 2)
                                                             : pItem->m_rectText.CenterPoint();
        if (!(m_tabs.GetStyle() & TABSTYLE_VERTICAL))
            return frame;
        CRect rc;
        m_tabs.GetClientRect(&rc);
        // With a width of 20, the layout point (38, 10) becomes the client point (9, 38): the
        // distance along the strip becomes y, and the depth counts back from the right edge.
        return CPoint(rc.Width() - 1 - frame.y, frame.x); // the painting's quarter turn
    }
    // The clock moves before the messages are pumped, so a timer that falls due in this step has
    // fired by the time Step returns.
    void Step(int ms)
    {
        plat::StepClock(ms);
        plat::PumpMessages();
    }

    // Declared before the host and the strip, so the colour table is in place when they are
    // constructed and outlives both.
    testsupport::ScopedColorTable m_colours{StripColours()};
    CTabHost m_host;
    CCustomTabCtrl m_tabs;
};

TEST_F(TabStrip, ThePanelsStripOfSixPagesFitsWhenTallEnough)
{
    MakePanelStrip(600);
    EXPECT_EQ(m_tabs.GetPrevButtonState(), 0) << "no buttons when everything fits";
    EXPECT_EQ(m_tabs.GetFirstVisible(), 0);
    const int nWidth = m_tabs.GetItem(0)->m_rect.Width();
    for (int i = 0; i + 1 < 6; ++i) {
        // The strip is 20 pixels thick, so the overlap is 10: a tab ending at 100 is followed by
        // one starting at 90.
        EXPECT_EQ(m_tabs.GetItem(i + 1)->m_rect.left, m_tabs.GetItem(i)->m_rect.right - 10) << "tabs overlap by T / 2";
        EXPECT_EQ(m_tabs.GetItem(i + 1)->m_rect.Width(), nWidth) << "equal widths";
    }
    EXPECT_EQ(m_tabs.GetItem(0)->m_bShape, TAB_SHAPE_FULL) << "the selected tab";
    EXPECT_EQ(m_tabs.GetItem(1)->m_bShape, TAB_SHAPE_FULL_COVERED);
    EXPECT_EQ(m_tabs.GetItem(5)->m_bShape, TAB_SHAPE_FULL) << "the last tab";
}

TEST_F(TabStrip, AShortStripScrollsBehindTwoButtonsAndAPartialTab)
{
    MakePanelStrip(160);
    // The button states met in these tests: 0 when there are no buttons, 1 when they show
    // unpressed, 3 while the button is held down.
    EXPECT_EQ(m_tabs.GetPrevButtonState(), 1);
    m_tabs.SetCurSel(3, FALSE, FALSE);
    const int nFirst = m_tabs.GetFirstVisible();
    // The partial tab is the one before the first visible tab, so without scrolling the index
    // below would be -1.
    ASSERT_GT(nFirst, 0);
    const CCustomTabCtrlItem* pPartial = m_tabs.GetItem(nFirst - 1);
    EXPECT_EQ(pPartial->m_bShape, TAB_SHAPE_PARTIAL);
    EXPECT_EQ(pPartial->m_rect.left, 37) << "after buttons of 17 pixels: 2 x 17 + 3";
    EXPECT_EQ(pPartial->m_rect.Width(), 10);
    // The partial tab and the first visible one share their left edge; the partial tab takes no
    // extra room along the strip.
    EXPECT_EQ(m_tabs.GetItem(nFirst)->m_rect.left, 37);

    // A click on the partial tab scrolls back one tab and selects it.
    Click(TabPoint(nFirst - 1));
    EXPECT_EQ(m_tabs.GetCurSel(), nFirst - 1);
    EXPECT_EQ(m_tabs.GetFirstVisible(), nFirst - 1);
}

TEST_F(TabStrip, InsertionAndSelectionAnswerTheirErrors)
{
    MakeListStrip(400, {L"沪深A股", L"上证A股"});
    EXPECT_EQ(m_tabs.InsertItem(2, CString(L'x', 29)), 2);
    // Index 3 is valid here, as the strip holds three tabs, so only the length can be refused: 29
    // characters pass and 30 do not.
    EXPECT_EQ(m_tabs.InsertItem(3, CString(L'x', 30)), TABERR_LONGTEXT);
    // The refused text added nothing, so there are still three tabs and 5 lies beyond the append
    // position.
    EXPECT_EQ(m_tabs.InsertItem(5, L"x"), TABERR_BADINDEX);
    EXPECT_EQ(m_tabs.InsertItem(-1, L"x"), TABERR_BADINDEX);
    m_tabs.SetCurSel(1, FALSE, FALSE);
    EXPECT_EQ(m_tabs.InsertItem(0, L"自选股"), 0);
    EXPECT_EQ(m_tabs.GetCurSel(), 2) << "the selection moves with its tab";
    EXPECT_EQ(m_tabs.SetCurSel(-1), TABERR_BADINDEX);
    // Four tabs are in the strip by now, so 4 is the first index past the end.
    EXPECT_EQ(m_tabs.SetCurSel(4), TABERR_BADINDEX);
    EXPECT_EQ(m_tabs.GetCurSel(), 2);
    EXPECT_TRUE(m_host.m_notices.empty()) << "SetCurSel sends nothing";
}

TEST_F(TabStrip, OneTabNeverGetsButtonsHoweverLong)
{
    // 25 characters stay within the accepted text length, so the tab really is inserted and is
    // simply too wide for 80 pixels.
    MakeListStrip(80, {CString(L'W', 25)});
    EXPECT_EQ(m_tabs.GetPrevButtonState(), 0);
}

TEST_F(TabStrip, WithoutAutoHideAnEmptyStripKeepsItsButtons)
{
    MakeListStrip(300, {}, 0);
    EXPECT_EQ(m_tabs.GetPrevButtonState(), 1);
    // An empty strip is a valid input for the layout, which returns 0 and not an error.
    EXPECT_EQ(m_tabs.CalcItemRects(), 0);
}

TEST_F(TabStrip, ClicksReachTheOwnerInOrder)
{
    MakeListStrip(400, {L"沪深A股", L"上证A股", L"深证A股"});
    Click(TabPoint(1));
    EXPECT_EQ(m_host.m_notices, (std::vector<TabNotice>{{NM_CLICK, 1}, {TABN_SELECTED, 1}}));
    // m_last holds the last of the two notices, TABN_SELECTED, so these checks are on what the
    // owner gets with the selection.
    EXPECT_EQ(CString(m_host.m_last.szText), L"上证A股");
    // MakeListStrip gives each tab its own index as item data, hence 1 for the second tab.
    EXPECT_EQ(m_host.m_last.lParam, 1);
    EXPECT_EQ(CRect(m_host.m_last.rectText), m_tabs.GetItem(1)->m_rectText);

    m_host.m_notices.clear();
    Click(TabPoint(1));
    EXPECT_EQ(m_host.m_notices, (std::vector<TabNotice>{{NM_CLICK, 1}, {TABN_SELECTED, 1}})) << "selected again";

    m_host.m_notices.clear();
    const CPoint pt = TabPoint(2);
    Mouse(plat::MouseAction::Down, pt);
    Mouse(plat::MouseAction::Up, pt);
    // The double click and its release add a second TABN_SELECTED and then NM_DBLCLK, but no
    // second NM_CLICK.
    Mouse(plat::MouseAction::DoubleClick, pt);
    Mouse(plat::MouseAction::Up, pt);
    EXPECT_EQ(m_host.m_notices,
              (std::vector<TabNotice>{{NM_CLICK, 2}, {TABN_SELECTED, 2}, {TABN_SELECTED, 2}, {NM_DBLCLK, 2}}));

    m_host.m_notices.clear();
    // This point lies past the last tab: the owner still hears the click, with TABHIT_NONE as the
    // item, but no selection follows.
    Click(CPoint(395, 10));
    Mouse(plat::MouseAction::Down, TabPoint(0), plat::MouseButton::Right);
    EXPECT_EQ(m_host.m_notices, (std::vector<TabNotice>{{NM_CLICK, TABHIT_NONE}, {NM_RCLICK, 0}}));
    // Neither the click on empty ground nor the right press on tab 0 moved the selection from tab
    // 2.
    EXPECT_EQ(m_tabs.GetCurSel(), 2);
}

// Every pixel of a vertical strip that shows a tab's fill hits that tab: the hit test turns
// points back exactly as the painting turned the strip, slanted corners included.
TEST_F(TabStrip, AVerticalStripIsHitWhereItIsPainted)
{
    MakePanelStrip(400);
    m_tabs.SetCurSel(2, FALSE, FALSE);
    m_tabs.Invalidate();
    plat::RenderWindow(m_host.m_hWnd);
    const plat::Surface& s = *plat::GetWindowSurface(m_host.m_hWnd);
    const std::uint32_t sel = plat::ToPixel(GetColorFont()->m_clrRoles[CColorFont::clrTabCrlSelBK]);
    const std::uint32_t other = plat::ToPixel(GetColorFont()->m_clrRoles[CColorFont::clrTabCrlNoSelBK]);
    ASSERT_NE(sel, other);
    int nChecked = 0;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 20; ++x) {
            const int nHit = m_tabs.HitTest(CPoint(x, y));
            // Only pure fill colours are judged. Pixels of text, borders and background match
            // neither colour and are passed over.
            if (s.At(x, y) == sel) {
                EXPECT_EQ(nHit, 2) << x << "," << y;
                ++nChecked;
            } else if (s.At(x, y) == other) {
                // The unselected tabs share one fill, so the pixel can only prove that some tab
                // other than 2 must be hit.
                EXPECT_TRUE(nHit >= 0 && nHit != 2) << x << "," << y << " hit " << nHit;
                ++nChecked;
            }
        }
    // Guards against an empty pass: if nothing had been painted in the tab colours, the loop would
    // have checked no pixel. The strip has 20 x 400 = 8000.
    EXPECT_GT(nChecked, 2000);

    // The tab after the selected one begins under the selected tab's slant: a click on the first
    // pixel of its own fill there selects it.
    const CCustomTabCtrlItem* pNext = m_tabs.GetItem(3);
    // The same quarter turn as in TabPoint, for a row 3 pixels below the tab's top: with a top of
    // 0 this is column 16.
    const int xWindow = 20 - 1 - (pNext->m_rect.top + 3);
    int yWindow = pNext->m_rect.left;
    // Walks down the window, which is along the strip, over the pixels still covered by the
    // selected tab. This must read the surface before the click below changes the selection.
    while (yWindow < pNext->m_rect.right && s.At(xWindow, yWindow) != other)
        ++yWindow;
    ASSERT_LT(yWindow, pNext->m_rect.left + pNext->m_rect.Height()) << "within the slant";
    Click(CPoint(xWindow, yWindow));
    EXPECT_EQ(m_tabs.GetCurSel(), 3);
}

TEST_F(TabStrip, AHeldButtonStepsAtOnceThenEvery300MillisecondsUntilTheFirstTab)
{
    MakePanelStrip(160);
    // Selecting the last tab scrolls the strip far enough to leave several steps back.
    m_tabs.SetCurSel(5, FALSE, FALSE);
    const int nFirst = m_tabs.GetFirstVisible();
    // Three single steps are checked below, and each needs a tab left to go back to.
    ASSERT_GE(nFirst, 3);
    // Turned back to the layout this is (8, 9), inside the first button, which is 17 pixels long.
    const CPoint back(10, 8); // the back button, turned
    Mouse(plat::MouseAction::Down, back);
    EXPECT_EQ(m_tabs.GetFirstVisible(), nFirst - 1) << "one step at once";
    EXPECT_EQ(m_tabs.GetPrevButtonState(), 3);
    Step(200);
    EXPECT_EQ(m_tabs.GetFirstVisible(), nFirst - 1);
    // 200 + 100 ms makes the full 300 since the press; the check before it shows that 200 were not
    // enough.
    Step(100);
    EXPECT_EQ(m_tabs.GetFirstVisible(), nFirst - 2) << "the next after about 300 ms";
    Step(300);
    EXPECT_EQ(m_tabs.GetFirstVisible(), nFirst - 3);

    // Moving off the button pauses the repeat; moving back resumes it.
    Mouse(plat::MouseAction::Move, CPoint(10, 100), plat::MouseButton::None, MK_LBUTTON);
    EXPECT_EQ(m_tabs.GetPrevButtonState(), 1);
    Step(600);
    const int nPaused = m_tabs.GetFirstVisible();
    Mouse(plat::MouseAction::Move, back, plat::MouseButton::None, MK_LBUTTON);
    Step(300);
    // The strip may already be at its first tab after the earlier steps, in which case the resumed
    // repeat has to leave it at 0.
    EXPECT_EQ(m_tabs.GetFirstVisible(), std::max(nPaused - 1, 0));
    // Ten repeat periods, more than the six tabs could use up, so the repeat must have run into
    // the first tab.
    Step(3000);
    EXPECT_EQ(m_tabs.GetFirstVisible(), 0) << "no further than the first tab";
    Mouse(plat::MouseAction::Up, back);
    // KillTimer returns FALSE when the window has no timer with that id, so this proves that the
    // repeat timer is already gone.
    EXPECT_FALSE(::KillTimer(m_tabs.m_hWnd, 1)) << "the release stopped the repeat";
}

// A release ends the repeat even when a relayout hid the buttons while one was held.
TEST_F(TabStrip, EveryReleaseAndLeaveStopsTheRepeat)
{
    MakePanelStrip(160);
    m_tabs.SetCurSel(5, FALSE, FALSE);
    Mouse(plat::MouseAction::Down, CPoint(10, 8));
    m_tabs.MoveWindow(0, 0, 20, 600); // everything fits now: the buttons go
    // The release below only tests the intended case if the held button has really disappeared.
    ASSERT_EQ(m_tabs.GetPrevButtonState(), 0);
    Mouse(plat::MouseAction::Up, CPoint(10, 8));
    EXPECT_FALSE(::KillTimer(m_tabs.m_hWnd, 1));

    // Short again, so the buttons come back for the second case.
    m_tabs.MoveWindow(0, 0, 20, 160);
    m_tabs.SetCurSel(5, FALSE, FALSE);
    Mouse(plat::MouseAction::Down, CPoint(10, 8));
    // Sent directly, with no button release before it: leaving must by itself end the repeat and
    // return the button to its unpressed state.
    m_tabs.SendMessage(WM_MOUSELEAVE);
    EXPECT_FALSE(::KillTimer(m_tabs.m_hWnd, 1));
    EXPECT_EQ(m_tabs.GetPrevButtonState(), 1);
    ::ReleaseCapture();
}

TEST_F(TabStrip, DeletingEveryTabKeepsTheFirstShownUntilTheNextInsertionRefits)
{
    MakeListStrip(200, {L"沪深A股", L"上证A股", L"深证A股", L"创业板", L"中小板", L"自选股"}, 0);
    m_tabs.SetCurSel(5, FALSE, FALSE);
    const int nFirst = m_tabs.GetFirstVisible();
    ASSERT_GT(nFirst, 0);
    m_tabs.DeleteAllItems();
    EXPECT_EQ(m_tabs.GetCurSel(), -1);
    // The first visible index outlives the tabs it referred to; with the strip empty it points at
    // no item.
    EXPECT_EQ(m_tabs.GetFirstVisible(), nFirst);
    m_tabs.InsertItem(0, L"分时走势");
    m_tabs.InsertItem(1, L"日线走势");
    // Two short tabs fit, so the old scroll position must be given up, or the new tabs would stay
    // hidden before it.
    EXPECT_EQ(m_tabs.GetFirstVisible(), 0);
    EXPECT_NE(m_tabs.GetItem(0)->m_bShape, TAB_SHAPE_HIDDEN);
}

TEST_F(TabStrip, TheListsStripScrolledBehindItsButtons)
{
    MakeListStrip(300, {L"沪深A股", L"上证A股", L"深证A股", L"创业板", L"中小板", L"自选股"});
    // Selecting the fifth of six tabs in 300 pixels brings the strip into its scrolled state
    // before the picture is taken.
    m_tabs.SetCurSel(4, TRUE, FALSE);
    m_tabs.Invalidate();
    plat::RenderWindow(m_host.m_hWnd);
    EXPECT_TRUE(testsupport::WindowMatchesSnapshot(m_tabs.m_hWnd, "tests/controls/snapshots/tabstrip-list-scrolled.png"));
}

TEST_F(TabStrip, ThePanelsStripStandsOnItsSideAndReadsDownwards)
{
    MakePanelStrip(420);
    m_tabs.SetCurSel(1, FALSE, FALSE);
    m_tabs.Invalidate();
    // The snapshot compares painted pixels, so the selection change has to be rendered first.
    plat::RenderWindow(m_host.m_hWnd);
    EXPECT_TRUE(testsupport::WindowMatchesSnapshot(m_tabs.m_hWnd, "tests/controls/snapshots/tabstrip-panel-vertical.png"));
}

} // namespace
