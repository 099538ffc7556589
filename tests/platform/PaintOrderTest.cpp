// Composition of a window tree: who paints, in which order, and where the drawing may land.
#include "WndTestSupport.h"

#include "platform/gdi/Surface.h"
#include "platform/wnd/PaintTarget.h"

#include <algorithm>

namespace {

using wndtest::LogWnd;

// Builds a small window tree and records which window erases and paints, and when. The top window
// is 200 by 200 with two overlapping children, and inner sits inside back, the lower of the two.
// The windows write into one shared log, as the window's name followed by the message. SetUp
// renders once and empties the log, so a test sees just the painting it causes, either through
// RenderWindow or through the message loop. Other tests ask for the paint target and check its
// origin and clip in the top window's coordinates.
class PaintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(top.CreateTop(CRect(100, 100, 300, 300)));
        ASSERT_TRUE(front.CreateChild(&top, CRect(0, 0, 100, 100)));  // created first: top of the z-order
        ASSERT_TRUE(back.CreateChild(&top, CRect(50, 50, 150, 150))); // created second: below it
        ASSERT_TRUE(inner.CreateChild(&back, CRect(10, 10, 40, 40)));
        plat::RenderWindow(top.m_hWnd);
        log.clear();
    }
    // Declared before the windows, which are given its address, so it is built before them and
    // destroyed after them.
    std::vector<std::string> log;
    const std::vector<UINT> watch{WM_ERASEBKGND, WM_PAINT};
    LogWnd top{"T", &log, watch}, front{"F", &log, watch}, back{"B", &log, watch}, inner{"I", &log, watch};
};

TEST_F(PaintTest, AParentPaintsBeforeItsChildrenAndSiblingsFromTheBottomUp)
{
    top.Invalidate();
    plat::RenderWindow(top.m_hWnd);
    const std::vector<std::string> expected{"T:ERASE", "T:PAINT", "B:ERASE", "B:PAINT", "I:ERASE",
                                            "I:PAINT", "F:ERASE", "F:PAINT"};
    EXPECT_EQ(log, expected);
}

TEST_F(PaintTest, TheMessageLoopPaintsInTheSameOrder)
{
    top.Invalidate();
    plat::PumpMessages();
    const std::vector<std::string> expected{"T:ERASE", "T:PAINT", "B:ERASE", "B:PAINT", "I:ERASE",
                                            "I:PAINT", "F:ERASE", "F:PAINT"};
    EXPECT_EQ(log, expected);
}

TEST_F(PaintTest, OnlyInvalidWindowsAndTheChildrenTheyCoverPaint)
{
    // FALSE asks for no erase, so a lone PAINT is expected and neither the parent nor a sibling
    // joins in.
    inner.Invalidate(FALSE);
    plat::RenderWindow(top.m_hWnd);
    EXPECT_EQ(log, (std::vector<std::string>{"I:PAINT"}));
    log.clear();
    // A parent area that covers the back child but not the front one.
    top.InvalidateRect(CRect(120, 120, 140, 140), TRUE);
    plat::RenderWindow(top.m_hWnd);
    // The area 120..140 lies inside back (50..150) but past front (0..100). Inner covers 60..90 in
    // the top window's coordinates, so it stays out as well.
    EXPECT_EQ(log, (std::vector<std::string>{"T:ERASE", "T:PAINT", "B:ERASE", "B:PAINT"}));
}

TEST_F(PaintTest, HiddenWindowsAndTheirChildrenDoNotPaint)
{
    back.ShowWindow(SW_HIDE);
    // Drops whatever hiding the window logged, so that the comparison covers the next render
    // alone.
    log.clear();
    top.Invalidate();
    plat::RenderWindow(top.m_hWnd);
    EXPECT_EQ(log, (std::vector<std::string>{"T:ERASE", "T:PAINT", "F:ERASE", "F:PAINT"}));
}

TEST_F(PaintTest, AWindowThatNeverValidatesIsReportedOnceAndNotPaintedForEver)
{
    wndtest::DebugCapture capture;
    // The window now leaves its update region standing after WM_PAINT. PumpUntilIdle must still
    // return, so each Invalidate gives one paint, two in all, while the report appears once.
    front.m_bValidatePaint = false;
    front.Invalidate();
    plat::PumpUntilIdle();
    front.Invalidate();
    plat::PumpUntilIdle();
    EXPECT_EQ(std::count(log.begin(), log.end(), "F:PAINT"), 2);
    EXPECT_TRUE(capture.Contains("did not validate"));
    EXPECT_EQ(capture.Count(), 1u);
}

TEST_F(PaintTest, ThePaintTargetIsOffsetAndClippedByEveryAncestor)
{
    plat::PaintTarget target;
    ASSERT_TRUE(plat::GetPaintTarget(inner.m_hWnd, plat::PaintArea::Client, &target));
    EXPECT_EQ(target.pSurface, plat::GetWindowSurface(top.m_hWnd));
    // The origin adds up the offsets of the ancestors: back at 50 plus inner at 10 gives 60, and
    // inner's width of 30 ends the clip at 90.
    EXPECT_EQ(target.ptOrigin.x, 60);
    EXPECT_EQ(target.ptOrigin.y, 60);
    EXPECT_EQ(CRect(target.rcClip), CRect(60, 60, 90, 90));
    // Moved half out of its parent, the inner window is clipped to the parent's client area.
    inner.MoveWindow(80, 80, 40, 40);
    ASSERT_TRUE(plat::GetPaintTarget(inner.m_hWnd, plat::PaintArea::Client, &target));
    // Inner now spans 130..170 in the top window's coordinates, and back ends at 150.
    EXPECT_EQ(CRect(target.rcClip), CRect(130, 130, 150, 150));
    // And by the top-level surface.
    back.MoveWindow(180, 180, 100, 100);
    ASSERT_TRUE(plat::GetPaintTarget(back.m_hWnd, plat::PaintArea::Client, &target));
    // Back would reach 280, but the top window's surface ends at 200.
    EXPECT_EQ(CRect(target.rcClip), CRect(180, 180, 200, 200));
    back.ShowWindow(SW_HIDE);
    // Inner is not hidden itself; its hidden parent leaves the call successful but the clip empty.
    ASSERT_TRUE(plat::GetPaintTarget(inner.m_hWnd, plat::PaintArea::Client, &target));
    EXPECT_TRUE(IsRectEmpty(&target.rcClip));
}

TEST_F(PaintTest, BeginPaintHandsOutTheUpdateRegionAndValidatesIt)
{
    front.InvalidateRect(CRect(10, 20, 30, 40), FALSE);
    plat::PaintTarget target;
    RECT rcUpdate;
    ASSERT_TRUE(plat::BeginWindowPaint(front.m_hWnd, &target, &rcUpdate));
    plat::EndWindowPaint(front.m_hWnd);
    EXPECT_EQ(CRect(rcUpdate), CRect(10, 20, 30, 40));
    // Front lies at the top window's origin, so the clip has the same numbers as the update
    // rectangle.
    EXPECT_EQ(CRect(target.rcClip), CRect(10, 20, 30, 40));
    RECT rc;
    EXPECT_FALSE(GetUpdateRect(front.m_hWnd, &rc, FALSE));
}

TEST_F(PaintTest, ATopLevelSurfaceFollowsTheWindowSize)
{
    plat::Surface* pSurface = plat::GetWindowSurface(top.m_hWnd);
    ASSERT_NE(pSurface, nullptr);
    EXPECT_EQ(pSurface->Width(), 200);
    top.SetWindowPos(nullptr, 0, 0, 320, 240, SWP_NOMOVE | SWP_NOZORDER);
    // The surface is fetched again after the resize instead of using the earlier pointer, and
    // through a child's handle, which leads to the top-level window's surface.
    EXPECT_EQ(plat::GetWindowSurface(front.m_hWnd)->Width(), 320);
    EXPECT_EQ(plat::GetWindowSurface(front.m_hWnd)->Height(), 240);
    plat::RenderWindow(top.m_hWnd); // the blank surface is painted again, children included
    EXPECT_EQ(std::count(log.begin(), log.end(), "I:PAINT"), 1);
}

} // namespace
