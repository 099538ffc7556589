// Frames and captions as the mouse meets them: hit testing, dragging the caption and the borders,
// the caption buttons, and what the frame looks like.
#include "WndTestSupport.h"
#include "tests/support/Snapshot.h"

namespace {

using plat::MouseAction;
using plat::MouseButton;

// A sizable top-level window at (100, 100), 300 x 200, that can refuse to become smaller than a
// minimum and logs the moving and sizing messages.
class FrameWnd : public CWnd {
public:
    // CreateEx takes a position and a size, so the rectangle is converted: CRect(100, 100, 400,
    // 300) becomes 300 x 200 at (100, 100). The default style has a sizing frame, a caption and
    // its buttons.
    BOOL CreateAt(const CRect& rc, DWORD dwStyle = WS_POPUP | WS_VISIBLE | WS_OVERLAPPEDWINDOW)
    {
        return CreateEx(0, nullptr, L"行情", dwStyle, rc.left, rc.top, rc.Width(), rc.Height(), nullptr, nullptr);
    }
    // A width of 0 means that no minimum is asked for; the height is then ignored too.
    CSize m_minTrack{0, 0};
    std::vector<std::string> m_log;

protected:
    // Logs or adjusts first and then hands each message on to the base class, so the window
    // behaves as it would without the log.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_ENTERSIZEMOVE: m_log.push_back("enter"); break;
        case WM_EXITSIZEMOVE: m_log.push_back("exit"); break;
        case WM_CAPTURECHANGED: m_log.push_back("capture-changed"); break;
        case WM_GETMINMAXINFO:
            // lParam points to the sender's structure, so the minimum is written straight into it;
            // the other limits keep what the sender filled in.
            if (m_minTrack.cx)
                reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = POINT{m_minTrack.cx, m_minTrack.cy};
            break;
        default: break;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class NonClient : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_wnd.CreateAt(CRect(100, 100, 400, 300))); }

    // WM_NCHITTEST takes screen coordinates packed into lParam and returns the part of the frame
    // as its result.
    int Hit(int x, int y) { return static_cast<int>(m_wnd.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(x, y))); }
    // A press, moves and a release of the left button at screen points.
    void Drag(POINT from, POINT to)
    {
        plat::SendScreenMouseInput(MouseAction::Down, MouseButton::Left, from);
        // A stop halfway makes the drag two steps: (250, 110) to (300, 160) passes (275, 135). An
        // offset wrongly added up from move to move would show in the final rectangle.
        plat::SendScreenMouseInput(MouseAction::Move, MouseButton::None, POINT{(from.x + to.x) / 2, (from.y + to.y) / 2});
        plat::SendScreenMouseInput(MouseAction::Move, MouseButton::None, to);
        plat::SendScreenMouseInput(MouseAction::Up, MouseButton::Left, to);
    }
    // Press and release at the same point, which is what a caption button needs in order to act.
    void Click(POINT pt)
    {
        plat::SendScreenMouseInput(MouseAction::Down, MouseButton::Left, pt);
        plat::SendScreenMouseInput(MouseAction::Up, MouseButton::Left, pt);
    }
    CRect WindowRect()
    {
        CRect rc;
        m_wnd.GetWindowRect(&rc);
        return rc;
    }

    FrameWnd m_wnd;
};

// Screen points of the window at (100, 100): a 4-pixel sizing frame, the caption below it from
// y 104 to 127 with the icon at its left and the minimise, maximise and close buttons (36 wide)
// at its right.
struct HitCase {
    // Screen coordinates, not relative to the window.
    int x, y;
    int nHit;
};

class NonClientHit : public NonClient, public ::testing::WithParamInterface<HitCase> {};

TEST_P(NonClientHit, AnswersThePartUnderThePoint)
{
    EXPECT_EQ(Hit(GetParam().x, GetParam().y), GetParam().nHit) << "at " << GetParam().x << ", " << GetParam().y;
}

// Counted from the right edge at 400: the frame takes 396 to 399, close 360 to 395, maximise 324
// to 359 and minimise 288 to 323, so 380, 340 and 300 fall inside the three buttons. The right and
// bottom edges are exclusive, so y 300 is already outside.
INSTANTIATE_TEST_SUITE_P(Parts, NonClientHit,
                         ::testing::Values(HitCase{250, 110, HTCAPTION}, HitCase{110, 110, HTSYSMENU},
                                           HitCase{300, 110, HTMINBUTTON}, HitCase{340, 110, HTMAXBUTTON},
                                           HitCase{380, 110, HTCLOSE}, HitCase{250, 200, HTCLIENT},
                                           HitCase{101, 200, HTLEFT}, HitCase{398, 200, HTRIGHT},
                                           HitCase{250, 101, HTTOP}, HitCase{250, 298, HTBOTTOM},
                                           HitCase{101, 101, HTTOPLEFT}, HitCase{398, 101, HTTOPRIGHT},
                                           HitCase{101, 298, HTBOTTOMLEFT}, HitCase{398, 298, HTBOTTOMRIGHT},
                                           // The corners reach along the sides as far as the caption does.
                                           HitCase{101, 120, HTTOPLEFT}, HitCase{120, 298, HTBOTTOMLEFT},
                                           HitCase{99, 200, HTNOWHERE}, HitCase{250, 300, HTNOWHERE}));

TEST_F(NonClient, AFrameThatDoesNotSizeIsABorderAndAMaximisedOneDoesNotSize)
{
    // Has a caption and a close button but no sizing frame, so its edge answers HTBORDER and
    // offers no direction to size in.
    FrameWnd dialog;
    ASSERT_TRUE(dialog.CreateAt(CRect(500, 100, 700, 200), WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU));
    EXPECT_EQ(dialog.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(501, 150)), HTBORDER);
    EXPECT_EQ(dialog.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(680, 110)), HTCLOSE);
    EXPECT_EQ(dialog.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(600, 110)), HTCAPTION) << "no minimise or maximise box";
    m_wnd.ShowWindow(SW_MAXIMIZE);
    CRect rc;
    m_wnd.GetClientRect(&rc);
    CPoint corner(rc.right, rc.bottom);
    // The client area's lower right corner, on the screen. One pixel further is the frame, which
    // would be HTBOTTOMRIGHT if the window were not maximised.
    m_wnd.ClientToScreen(&corner);
    EXPECT_EQ(Hit(corner.x + 1, corner.y + 1), HTBORDER);
}

TEST_F(NonClient, DraggingTheCaptionMovesTheWindow)
{
    // The pointer travels 50 right and 50 down, and the window keeps its size and moves by the
    // same amount.
    Drag(POINT{250, 110}, POINT{300, 160});
    EXPECT_EQ(WindowRect(), CRect(150, 150, 450, 350));
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    // Both moves lie within one enter and exit pair, and the capture is given up before the exit
    // is announced.
    EXPECT_EQ(m_wnd.m_log, (std::vector<std::string>{"enter", "capture-changed", "exit"}));
}

// One drag of a border or corner. The name becomes part of the test's name, so it must be unique
// and hold only letters, digits and underscores.
struct SizeCase {
    const char* name;
    POINT from;
    POINT to;
    CRect rc; // the window afterwards
};

class NonClientSize : public NonClient, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(NonClientSize, DraggingABorderSizesTheWindowFromThatSide)
{
    Drag(GetParam().from, GetParam().to);
    EXPECT_EQ(WindowRect(), GetParam().rc);
}

// Only the edges that were gripped follow the pointer. "Right" moves by (40, 60), so the right
// edge goes from 400 to 440 and the 60 is ignored; "TopLeft" moves by (-10, 20), so left becomes
// 90 and top 120.
INSTANTIATE_TEST_SUITE_P(Borders, NonClientSize,
                         ::testing::Values(SizeCase{"Right", {398, 200}, {438, 260}, CRect(100, 100, 440, 300)},
                                           SizeCase{"Left", {101, 200}, {131, 150}, CRect(130, 100, 400, 300)},
                                           SizeCase{"Top", {250, 101}, {250, 81}, CRect(100, 80, 400, 300)},
                                           SizeCase{"BottomRight", {398, 298}, {418, 318}, CRect(100, 100, 420, 320)},
                                           SizeCase{"TopLeft", {101, 101}, {91, 121}, CRect(90, 120, 400, 300)}),
                         [](const ::testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

TEST_F(NonClient, SizingStopsAtTheMinimumTheWindowAsksFor)
{
    // The window is 300 wide and may shrink to 280, so the left edge can go from 100 to 120 at
    // most.
    m_wnd.m_minTrack = CSize(280, 150);
    Drag(POINT{101, 200}, POINT{201, 200}); // 100 pixels narrower asked, 20 allowed
    EXPECT_EQ(WindowRect(), CRect(120, 100, 400, 300)) << "the right edge stays";
}

TEST_F(NonClient, EscapePutsADraggedWindowBack)
{
    // Pressed and moved without Drag, as Esc has to arrive while the button is still down.
    plat::SendScreenMouseInput(MouseAction::Down, MouseButton::Left, POINT{250, 110});
    plat::SendScreenMouseInput(MouseAction::Move, MouseButton::None, POINT{350, 210});
    EXPECT_EQ(WindowRect(), CRect(200, 200, 500, 400));
    // Esc ends the drag and restores the rectangle from before the press; the release that follows
    // must find no drag to finish.
    plat::SendKeyInput(m_wnd, VK_ESCAPE, true);
    plat::SendKeyInput(m_wnd, VK_ESCAPE, false);
    EXPECT_EQ(WindowRect(), CRect(100, 100, 400, 300));
    plat::SendScreenMouseInput(MouseAction::Up, MouseButton::Left, POINT{350, 210});
    EXPECT_EQ(WindowRect(), CRect(100, 100, 400, 300)) << "the release after the cancel moves nothing";
}

TEST_F(NonClient, CaptionButtonsMaximiseRestoreAndMinimise)
{
    // A fixed work area makes the maximised and minimised positions below independent of the
    // screen's size.
    RECT rcWork{0, 0, 800, 600};
    SystemParametersInfo(SPI_SETWORKAREA, 0, &rcWork, 0);
    Click(POINT{340, 110});
    EXPECT_TRUE(m_wnd.IsZoomed());
    // The frame lies just outside the work area, so the client area and caption fill it.
    EXPECT_EQ(WindowRect(), CRect(-4, -4, 804, 604));
    // The maximise button is now the restore button, in the same place from the right.
    Click(POINT{804 - 4 - 36 - 18, 10});
    // The restore button was hit at x 746: from the right edge 804, less the frame (4), the close
    // button (36) and half a button (18).
    EXPECT_FALSE(m_wnd.IsZoomed());
    // The rectangle from before maximising was kept and is used again.
    EXPECT_EQ(WindowRect(), CRect(100, 100, 400, 300));
    Click(POINT{300, 110});
    EXPECT_TRUE(m_wnd.IsIconic());
    CRect rc = WindowRect();
    EXPECT_EQ(rc.left, 0);
    EXPECT_EQ(rc.bottom, 600) << "minimised windows line up along the bottom of the work area";
    // The work area is shared by all windows, so it is set back to the whole screen for the tests
    // that follow.
    RECT rcScreen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfo(SPI_SETWORKAREA, 0, &rcScreen, 0);
}

TEST_F(NonClient, DoubleClickingTheCaptionMaximisesAndRestores)
{
    plat::SendScreenMouseInput(MouseAction::Down, MouseButton::Left, POINT{250, 110});
    plat::SendScreenMouseInput(MouseAction::Up, MouseButton::Left, POINT{250, 110});
    // A double click arrives as press, release, double click, release: the third event takes the
    // place of the second press.
    plat::SendScreenMouseInput(MouseAction::DoubleClick, MouseButton::Left, POINT{250, 110});
    plat::SendScreenMouseInput(MouseAction::Up, MouseButton::Left, POINT{250, 110});
    EXPECT_TRUE(m_wnd.IsZoomed());
}

TEST_F(NonClient, ACaptionButtonActsOnlyWhenReleasedOverIt)
{
    // The press lands on the close button but the release over the client area, so nothing may
    // happen.
    plat::SendScreenMouseInput(MouseAction::Down, MouseButton::Left, POINT{380, 110});
    plat::SendScreenMouseInput(MouseAction::Up, MouseButton::Left, POINT{250, 200});
    EXPECT_TRUE(::IsWindow(m_wnd.m_hWnd));
    // A complete click closes the window, and the default handling of that destroys it, so the
    // handle is no longer valid.
    Click(POINT{380, 110});
    EXPECT_FALSE(::IsWindow(m_wnd.m_hWnd)) << "the close button closes the window";
}

TEST_F(NonClient, TheCaptionShowsWhetherTheWindowIsActive)
{
    plat::RenderWindow(m_wnd);
    const plat::Surface* pSurface = plat::GetWindowSurface(m_wnd);
    ASSERT_NE(pSurface, nullptr);
    // Surface points are relative to the window's corner: (150, 8) is in the caption, between the
    // icon and the buttons.
    EXPECT_EQ(pSurface->At(150, 8), plat::ToPixel(GetSysColor(COLOR_ACTIVECAPTION)));
    EXPECT_EQ(pSurface->At(1, 100), plat::ToPixel(GetSysColor(COLOR_3DFACE))) << "the sizing frame";
    FrameWnd other;
    // A new visible top-level window takes the activation, which leaves the first one inactive.
    ASSERT_TRUE(other.CreateAt(CRect(600, 600, 700, 700)));
    // The surface keeps the old picture until the window is drawn again, so this has to come
    // before the second reading.
    plat::RenderWindow(m_wnd);
    EXPECT_EQ(pSurface->At(150, 8), plat::ToPixel(GetSysColor(COLOR_INACTIVECAPTION)));
}

TEST_F(NonClient, TheFrameLooksAsAUserExpects)
{
    FrameWnd dialog;
    // Created after m_wnd and so the active window of the two, which gives one snapshot of each
    // state. It can be minimised but not sized.
    ASSERT_TRUE(dialog.CreateAt(CRect(500, 300, 700, 380), WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU |
                                                               WS_MINIMIZEBOX));
    EXPECT_TRUE(testsupport::WindowMatchesSnapshot(m_wnd, "tests/platform/snapshots/frame-sizable-inactive.png"));
    EXPECT_TRUE(testsupport::WindowMatchesSnapshot(dialog, "tests/platform/snapshots/frame-dialog-active.png"));
}

} // namespace
