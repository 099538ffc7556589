// Window services the views lean on: regions, z-order and topmost windows, finding windows,
// capture and the cursor, deferred positioning, overlapping siblings, XOR drawing on a client DC,
// the keyboard state and system colours.
#include "WndTestSupport.h"
#include "tests/support/ImageCheck.h"

#include "platform/wnd/KeyState.h"

namespace {

using plat::MouseAction;
using plat::MouseButton;
using wndtest::LogWnd;

// A window that paints its client area in one colour and records the mouse messages it gets.
class ColourWnd : public CWnd {
public:
    explicit ColourWnd(COLORREF clr) : m_clr(clr) {}
    // Turns the rectangle into the position and size that CreateEx takes. The window is shown at
    // once, and hOwner makes it an owned popup, not a child.
    BOOL CreateTop(const CRect& rc, DWORD dwExStyle = 0, HWND hOwner = nullptr)
    {
        return CreateEx(dwExStyle, nullptr, nullptr, WS_POPUP | WS_VISIBLE, rc.left, rc.top, rc.Width(), rc.Height(), hOwner,
                        nullptr);
    }
    // rc is relative to the parent's client area. dwStyle only adds to the child and visible
    // flags, for instance WS_CLIPSIBLINGS.
    BOOL CreateChild(CWnd* pParent, const CRect& rc, DWORD dwStyle = 0)
    {
        return CWnd::CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE | dwStyle, rc, pParent, 0);
    }
    COLORREF m_clr;
    // Tells whether a window painted again even where the resulting pixels are the same.
    int m_nPaints = 0;
    std::vector<CPoint> m_clicks;
    // The window named in each WM_CAPTURECHANGED as the new holder, or null when nobody took over.
    std::vector<HWND> m_captureLostTo;

protected:
    // Painting and erasing are handled completely here. Clicks and capture changes are only
    // recorded and then go on to CWnd, so the default handling still happens.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_PAINT: {
            ++m_nPaints;
            // Needed even for a plain fill: CPaintDC begins and ends the paint, which marks the
            // area as painted. Without it the window would keep asking for WM_PAINT.
            CPaintDC dc(this);
            CRect rc;
            GetClientRect(&rc);
            dc.FillSolidRect(&rc, m_clr);
            return 0;
        }
        // Claims that the background is erased without drawing, so the fill in WM_PAINT is the
        // only source of pixels.
        case WM_ERASEBKGND: return TRUE;
        // The position is signed and relative to the window's client area, so a captured click can
        // have negative coordinates.
        case WM_LBUTTONDOWN: m_clicks.push_back(CPoint(lParam)); break;
        case WM_CAPTURECHANGED: m_captureLostTo.push_back(reinterpret_cast<HWND>(lParam)); break;
        default: break;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255);

// Paints what is pending and returns the surface by value, so a test can keep one picture and
// compare it with later drawing.
plat::Surface Rendered(CWnd& top)
{
    plat::RenderWindow(top);
    return *plat::GetWindowSurface(top);
}

TEST(WindowRegion, ClipsPaintingAndHitsAndShowsWhatIsBehind)
{
    ColourWnd back(kBlue), front(kRed);
    ASSERT_TRUE(back.CreateTop(CRect(0, 0, 8, 6)));
    ASSERT_TRUE(front.CreateTop(CRect(1, 1, 7, 5)));
    // A round rectangle with 4 x 4 corner ellipses: each corner loses its outermost pixel.
    CRgn rgn;
    // The region is given in the window's own coordinates, so (0, 0) is the window's corner, at
    // (1, 1) on the screen.
    ASSERT_TRUE(rgn.CreateRoundRectRgn(0, 0, 6, 4, 4, 4));
    EXPECT_TRUE(front.SetWindowRgn(rgn, TRUE));
    // Filled with white, which neither window uses, so a pixel that no window covered would show
    // up in the comparison.
    plat::Surface screen(8, 6, 0xFFFFFF);
    plat::ComposeScreen(screen, POINT{0, 0});
    // front covers columns 1 to 6 of rows 1 to 4. Its four cut corners, such as (1, 1) and (6, 1),
    // show the blue window behind.
    EXPECT_TRUE(testsupport::PixelsAre(screen, {"bbbbbbbb", "bbrrrrbb", "brrrrrrb", "brrrrrrb", "bbrrrrbb", "bbbbbbbb"}));
    EXPECT_EQ(::WindowFromPoint(POINT{1, 1}), back.m_hWnd) << "a corner outside the region hits what is behind";
    EXPECT_EQ(::WindowFromPoint(POINT{2, 1}), front.m_hWnd);
    CRgn copy;
    // GetWindowRgn copies into an existing region, so an empty one has to be created first.
    copy.CreateRectRgn(0, 0, 0, 0);
    // The cut corners make the shape more than one rectangle, hence the complex kind.
    EXPECT_EQ(front.GetWindowRgn(copy), COMPLEXREGION);
    EXPECT_TRUE(copy.EqualRgn(&rgn)) << "the handle stays valid for its owner";
}

TEST(WindowRegion, ChildRegionsClipTheirPaintingAndTheirHits)
{
    ColourWnd top(kBlue), child(kRed);
    ASSERT_TRUE(top.CreateTop(CRect(0, 0, 8, 6)));
    ASSERT_TRUE(child.CreateChild(&top, CRect(2, 1, 6, 5)));
    CRgn rgn;
    // Counted from the child's corner at (2, 1), so of columns 2 to 5 only 2 and 3 remain.
    rgn.CreateRectRgn(0, 0, 2, 4); // its left half only
    child.SetWindowRgn(rgn, TRUE);
    EXPECT_TRUE(testsupport::PixelsAre(Rendered(top), {"bbbbbbbb", "bbrrbbbb", "bbrrbbbb", "bbrrbbbb", "bbrrbbbb", "bbbbbbbb"}));
    // The point is inside the child's rectangle but 3 columns from its left edge, outside the
    // region, so the parent gets the click in its own coordinates.
    plat::SendMouseInput(top, MouseAction::Down, MouseButton::Left, POINT{5, 2});
    plat::SendMouseInput(top, MouseAction::Up, MouseButton::Left, POINT{5, 2});
    EXPECT_TRUE(child.m_clicks.empty());
    EXPECT_EQ(top.m_clicks, (std::vector<CPoint>{CPoint(5, 2)}));
}

TEST(ZOrder, TopmostWindowsStayOverOthersAndOwnedWindowsOverTheirOwner)
{
    ColourWnd owner(kBlue), owned(kRed), other(kGreen), topmost(kRed);
    ASSERT_TRUE(owner.CreateTop(CRect(0, 0, 100, 100)));
    ASSERT_TRUE(owned.CreateTop(CRect(10, 10, 50, 50), 0, owner));
    ASSERT_TRUE(topmost.CreateTop(CRect(40, 40, 60, 60), WS_EX_TOPMOST));
    // Created last and as large as the owner, so it covers the owner and the owned window; only
    // the topmost one stays in front of it.
    ASSERT_TRUE(other.CreateTop(CRect(0, 0, 100, 100)));
    EXPECT_EQ(::WindowFromPoint(POINT{20, 20}), other.m_hWnd);
    EXPECT_EQ(::WindowFromPoint(POINT{45, 45}), topmost.m_hWnd) << "a new window stays below a topmost one";
    // Bringing the owner up brings the window it owns with it, above it.
    owner.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // (20, 20) lies in the owned window and (80, 80) only in its owner, so the two checks show
    // both of them above the other window.
    EXPECT_EQ(::WindowFromPoint(POINT{20, 20}), owned.m_hWnd);
    EXPECT_EQ(::WindowFromPoint(POINT{80, 80}), owner.m_hWnd);
    EXPECT_EQ(::WindowFromPoint(POINT{45, 45}), topmost.m_hWnd);
    // Even put after a topmost window, a plain one stays below every topmost window.
    other.SetWindowPos(&topmost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(::WindowFromPoint(POINT{45, 45}), topmost.m_hWnd);
    EXPECT_EQ(::WindowFromPoint(POINT{80, 80}), other.m_hWnd);
    // Leaving the topmost group puts the window at the head of the ordinary ones, not back where
    // it was before.
    topmost.SetWindowPos(&CWnd::wndNoTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(::WindowFromPoint(POINT{45, 45}), topmost.m_hWnd) << "no longer topmost, but at the top of the others";
    EXPECT_FALSE(topmost.GetExStyle() & WS_EX_TOPMOST);
}

TEST(ZOrder, AClickActivatesTheWindowUnderItAndBringsItToTheTop)
{
    ColourWnd back(kBlue), front(kRed);
    ASSERT_TRUE(back.CreateTop(CRect(0, 0, 100, 100)));
    ASSERT_TRUE(front.CreateTop(CRect(0, 0, 50, 50)));
    // The window created last is the active one at the start.
    EXPECT_EQ(CWnd::GetActiveWindow(), &front);
    // front ends at 50, so this point belongs to back alone although front is above it.
    plat::SendScreenMouseInput(MouseAction::Down, MouseButton::Left, POINT{80, 80});
    plat::SendScreenMouseInput(MouseAction::Up, MouseButton::Left, POINT{80, 80});
    EXPECT_EQ(CWnd::GetActiveWindow(), &back);
    // Both windows cover this point, so the answer shows the new order.
    EXPECT_EQ(::WindowFromPoint(POINT{20, 20}), back.m_hWnd);
    // The click that activates the window is also delivered to it as an ordinary click.
    EXPECT_EQ(back.m_clicks, (std::vector<CPoint>{CPoint(80, 80)}));
}

TEST(FindWindow, FindsTopLevelWindowsByClassAndTitle)
{
    CWnd news, other;
    ASSERT_TRUE(news.CreateEx(0, nullptr, L"股市情报站", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    ASSERT_TRUE(other.CreateEx(0, nullptr, L"排名", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    EXPECT_EQ(::FindWindow(nullptr, L"股市情报站"), news.m_hWnd) << "hidden windows are found too";
    EXPECT_EQ(CWnd::FindWindow(L"trellisWND", L"排名"), &other) << "the class compares without case";
    // The title matches but the class does not, and both have to.
    EXPECT_EQ(::FindWindow(L"#32770", L"排名"), nullptr);
    EXPECT_EQ(::FindWindow(nullptr, L"股市"), nullptr) << "the title compares whole";
    CWnd child;
    ASSERT_TRUE(child.Create(nullptr, L"子窗口", WS_VISIBLE, CRect(0, 0, 5, 5), &news, 1));
    EXPECT_EQ(::FindWindow(nullptr, L"子窗口"), nullptr) << "only top-level windows";
}

TEST(Capture, LosingItSendsCaptureChangedWithTheNewHolder)
{
    ColourWnd top(kBlue), a(kRed), b(kGreen);
    ASSERT_TRUE(top.CreateTop(CRect(0, 0, 100, 100)));
    ASSERT_TRUE(a.CreateChild(&top, CRect(0, 0, 10, 10)));
    ASSERT_TRUE(b.CreateChild(&top, CRect(20, 0, 30, 10)));
    a.SetCapture();
    // One window at a time holds the capture, so this takes it from a and names b in the message.
    b.SetCapture();
    EXPECT_EQ(a.m_captureLostTo, (std::vector<HWND>{b.m_hWnd}));
    // Captured, b gets the mouse wherever it is.
    plat::SendMouseInput(top, MouseAction::Down, MouseButton::Left, POINT{5, 5});
    // The point (5, 5) of top is over a, but b receives it. b starts at x = 20, so it sees 5 - 20
    // = -15.
    EXPECT_EQ(b.m_clicks, (std::vector<CPoint>{CPoint(-15, 5)}));
    // Destroyed while it still holds the capture, with no window to take over, so the recorded
    // handle is null.
    b.DestroyWindow();
    EXPECT_EQ(b.m_captureLostTo, (std::vector<HWND>{nullptr})) << "a window going with the capture hears of it";
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    // Ends the press begun above, so the button does not stay down for the tests that follow.
    plat::SendMouseInput(top, MouseAction::Up, MouseButton::Left, POINT{5, 5});
}

TEST(Capture, ClipCursorConfinesInjectedMoves)
{
    ColourWnd top(kBlue);
    ASSERT_TRUE(top.CreateTop(CRect(0, 0, 100, 100)));
    std::vector<CPoint> moves;
    const RECT confine{10, 20, 30, 40};
    ClipCursor(&confine);
    CPoint pt;
    GetCursorPos(&pt);
    EXPECT_TRUE(PtInRect(&confine, pt)) << "the cursor moved inside at once";
    plat::SendScreenMouseInput(MouseAction::Move, MouseButton::None, POINT{90, 5});
    GetCursorPos(&pt);
    // 90 is pulled back to 29, the last column before the exclusive right edge at 30. 5 is raised
    // to 20, because the top edge belongs to the rectangle.
    EXPECT_EQ(pt, CPoint(29, 20)) << "the right and bottom edges are outside the confinement";
    RECT rc;
    GetClipCursor(&rc);
    EXPECT_EQ(CRect(rc), CRect(confine));
    // Null lifts the confinement. It is shared by all windows and would otherwise hold for later
    // tests too.
    ClipCursor(nullptr);
    plat::SendScreenMouseInput(MouseAction::Move, MouseButton::None, POINT{90, 5});
    GetCursorPos(&pt);
    EXPECT_EQ(pt, CPoint(90, 5));
}

// A window with a class cursor, and one that sets its own cursor in WM_SETCURSOR.
TEST(Cursor, TheWindowUnderThePointerSetsTheCursorBeforeTheMouseMessage)
{
    ColourWnd top(kBlue);
    ASSERT_TRUE(top.CreateTop(CRect(0, 0, 100, 100)));
    // Starts without a cursor, so the arrow found below can only come from the move.
    SetCursor(nullptr);
    plat::SendScreenMouseInput(MouseAction::Move, MouseButton::None, POINT{50, 50});
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_ARROW)) << "the class cursor of the default class";

    class HandWnd : public ColourWnd {
    public:
        HandWnd() : ColourWnd(kRed) {}

    protected:
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            // The low word of lParam is the hit-test code, so the hand is set only over the client
            // area and other parts keep the default handling.
            if (message == WM_SETCURSOR && LOWORD(lParam) == HTCLIENT) {
                ::SetCursor(LoadCursor(nullptr, IDC_HAND));
                // TRUE says that the cursor is settled. Passing the message on would let the
                // default handling put the class cursor back.
                return TRUE;
            }
            return ColourWnd::WindowProc(message, wParam, lParam);
        }
    } hand;
    ASSERT_TRUE(hand.CreateChild(&top, CRect(10, 10, 30, 30)));
    plat::SendScreenMouseInput(MouseAction::Move, MouseButton::None, POINT{15, 15});
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_HAND));
}

TEST(Cursor, WaitCursorsNestAndPutTheCursorBack)
{
    CCmdTarget target;
    // A cursor other than the arrow, so the last check can tell a restored cursor from a default
    // one.
    SetCursor(LoadCursor(nullptr, IDC_CROSS));
    target.BeginWaitCursor();
    target.BeginWaitCursor();
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_WAIT));
    // Two calls began the wait, so the first end leaves one open and the wait cursor stays. Only
    // the second brings the cross back.
    target.EndWaitCursor();
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_WAIT));
    target.EndWaitCursor();
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_CROSS));
}

// Logs the rectangles of its siblings when it hears of its own move.
class SiblingWatcher : public CWnd {
public:
    // Filled in after creation, so the size messages of creation itself record nothing.
    std::vector<HWND> m_siblings;
    std::vector<CRect> m_seen;

protected:
    // Runs on WM_SIZE, so a watcher records its siblings only when its own size changes. The test
    // therefore gives both windows a new size as well as a new place.
    afx_msg void OnSize(UINT, int, int)
    {
        for (HWND h : m_siblings) {
            CRect rc;
            ::GetWindowRect(h, &rc);
            m_seen.push_back(rc);
        }
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SiblingWatcher, CWnd)
    ON_WM_SIZE()
END_MESSAGE_MAP()

TEST(DeferWindowPos, EveryWindowHasItsNewPlaceBeforeAnyOfThemHearsOfIt)
{
    CWnd top;
    SiblingWatcher first, second;
    ASSERT_TRUE(top.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr));
    ASSERT_TRUE(first.Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 10, 10), &top, 1));
    ASSERT_TRUE(second.Create(nullptr, nullptr, WS_VISIBLE, CRect(20, 0, 30, 10), &top, 2));
    first.m_siblings = {second.m_hWnd};
    second.m_siblings = {first.m_hWnd};
    HDWP h = ::BeginDeferWindowPos(2);
    // Each call may return a different handle, so the result replaces the old one before the next
    // call.
    h = ::DeferWindowPos(h, first, nullptr, 0, 50, 40, 20, SWP_NOZORDER);
    h = ::DeferWindowPos(h, second, nullptr, 100, 50, 60, 30, SWP_NOZORDER);
    ASSERT_NE(h, nullptr);
    CRect rc;
    second.GetWindowRect(&rc);
    EXPECT_EQ(rc, CRect(20, 0, 30, 10)) << "nothing moves before the end";
    EXPECT_TRUE(::EndDeferWindowPos(h));
    // first already sees second at its new place, 100 + 60 = 160 by 50 + 30 = 80. Windows moved
    // one after another would have shown it the old (20, 0, 30, 10).
    EXPECT_EQ(first.m_seen, (std::vector<CRect>{CRect(100, 50, 160, 80)}));
    EXPECT_EQ(second.m_seen, (std::vector<CRect>{CRect(0, 50, 40, 70)}));
}

TEST(DeferWindowPos, AStaleWindowDropsTheBatch)
{
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    // Starts collecting debug output before the failing call, whose message is checked at the end.
    wndtest::DebugCapture capture;
    HDWP h = ::BeginDeferWindowPos(2);
    h = ::DeferWindowPos(h, top, nullptr, 5, 5, 10, 10, SWP_NOZORDER);
    // The value names no window, so the call fails with null. h is left unchanged so that the
    // batch can still be ended below.
    EXPECT_EQ(::DeferWindowPos(h, reinterpret_cast<HWND>(0x1234), nullptr, 0, 0, 1, 1, 0), nullptr);
    EXPECT_FALSE(::EndDeferWindowPos(h));
    CRect rc;
    top.GetWindowRect(&rc);
    // The move queued for the valid window is dropped with the rest: the batch is applied whole or
    // not at all.
    EXPECT_EQ(rc, CRect(0, 0, 50, 50));
    EXPECT_TRUE(capture.Contains("DeferWindowPos"));
}

// Two overlapping children of one parent: `upper` is above `lower` in the z-order.
class Siblings : public ::testing::Test {
protected:
    void Make(DWORD dwLowerStyle)
    {
        ASSERT_TRUE(top.CreateTop(CRect(0, 0, 8, 6)));
        // upper covers columns 1 to 4 of rows 1 to 3, and lower covers columns 3 to 6 of rows 2 to
        // 4. They share columns 3 and 4 of rows 2 and 3.
        ASSERT_TRUE(upper.CreateChild(&top, CRect(1, 1, 5, 4)));
        ASSERT_TRUE(lower.CreateChild(&top, CRect(3, 2, 7, 5), dwLowerStyle));
        // Gets the first paints out of the way before the counters are cleared, so a test counts
        // only the repaints it causes itself.
        Rendered(top);
        upper.m_nPaints = lower.m_nPaints = 0;
    }
    // top is declared first, so the two children are destroyed before their parent.
    ColourWnd top{RGB(255, 255, 255)}, upper{kRed}, lower{kBlue};
};

TEST_F(Siblings, TheUpperOneShowsAndTakesTheClickWhereTheyOverlap)
{
    Make(0);
    const std::vector<std::string> picture{"........", ".rrrr...", ".rrrrbb.", ".rrrrbb.", "...bbbb.", "........"};
    EXPECT_TRUE(testsupport::PixelsAre(*plat::GetWindowSurface(top), picture));
    // A point in the shared area. upper starts at (1, 1) and so sees it as (3, 2).
    plat::SendMouseInput(top, MouseAction::Down, MouseButton::Left, POINT{4, 3});
    plat::SendMouseInput(top, MouseAction::Up, MouseButton::Left, POINT{4, 3});
    EXPECT_EQ(upper.m_clicks, (std::vector<CPoint>{CPoint(3, 2)}));
    EXPECT_TRUE(lower.m_clicks.empty());
    // A repaint of the lower one alone still leaves the upper one on top: it paints again.
    lower.Invalidate();
    EXPECT_TRUE(testsupport::PixelsAre(Rendered(top), picture));
    // Without WS_CLIPSIBLINGS the lower window paints across the shared pixels, so the upper one
    // has to paint once more to cover them.
    EXPECT_EQ(upper.m_nPaints, 1);
}

TEST_F(Siblings, ClipSiblingsKeepsTheLowerOneOffTheUpperOne)
{
    Make(WS_CLIPSIBLINGS);
    lower.Invalidate();
    EXPECT_TRUE(testsupport::PixelsAre(Rendered(top), {"........", ".rrrr...", ".rrrrbb.", ".rrrrbb.", "...bbbb.", "........"}));
    EXPECT_EQ(upper.m_nPaints, 0) << "nothing of the upper one was painted over";
    // Its client DC cannot reach the upper one either.
    CClientDC dc(&lower);
    // The rectangle is the whole 4 x 3 client area, 12 pixels. The 4 shared with upper are clipped
    // away, so 8 turn green.
    dc.FillSolidRect(0, 0, 4, 3, kGreen);
    // Reads the surface without rendering first, because a client DC draws on it directly and a
    // repaint is not what is being tested.
    EXPECT_TRUE(testsupport::PixelsAre(*plat::GetWindowSurface(top),
                                       {"........", ".rrrr...", ".rrrrgg.", ".rrrrgg.", "...gggg.", "........"}));
}

TEST_F(Siblings, BroughtToTheTopTheLowerOneShowsAndTakesTheClicks)
{
    Make(0);
    // Changes only the order. The shared pixels turn blue, and the same click now reaches lower,
    // which starts at (3, 2) and sees (1, 1).
    lower.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_TRUE(testsupport::PixelsAre(Rendered(top), {"........", ".rrrr...", ".rrbbbb.", ".rrbbbb.", "...bbbb.", "........"}));
    plat::SendMouseInput(top, MouseAction::Down, MouseButton::Left, POINT{4, 3});
    plat::SendMouseInput(top, MouseAction::Up, MouseButton::Left, POINT{4, 3});
    EXPECT_EQ(lower.m_clicks, (std::vector<CPoint>{CPoint(1, 1)}));
}

TEST_F(Siblings, XorDrawnTwiceOnAClientDcRestoresEveryPixelAndClipsChildrenOut)
{
    // Uses its own layout in place of Make: the child fills columns 2 and 3 from top to bottom, so
    // the line has to cross it.
    ASSERT_TRUE(top.CreateTop(CRect(0, 0, 8, 6)));
    // Keeps the parent's DC off its children. Without this style the line would also invert the
    // red pixels.
    top.ModifyStyle(0, WS_CLIPCHILDREN);
    ASSERT_TRUE(upper.CreateChild(&top, CRect(2, 0, 4, 6)));
    const plat::Surface before = Rendered(top);
    auto drawCross = [&] {
        CClientDC dc(&top);
        CPen pen(PS_SOLID, 1, RGB(255, 255, 255));
        CPen* pOld = dc.SelectObject(&pen);
        const int nOldRop = dc.SetROP2(R2_XORPEN);
        dc.MoveTo(0, 3);
        // LineTo leaves out its end point, so 8 is needed to reach column 7, the last one.
        dc.LineTo(8, 3);
        dc.SetROP2(nOldRop);
        // The pen is declared after the DC and so destroyed before it; the old pen must be back in
        // place by then.
        dc.SelectObject(pOld);
    };
    drawCross();
    const plat::Surface once = *plat::GetWindowSurface(top);
    // XOR with white inverts a pixel, so the white background turns to 0, black.
    EXPECT_EQ(once.At(5, 3), 0u) << "white XOR white";
    EXPECT_EQ(once.At(2, 3), plat::ToPixel(kRed)) << "the child is clipped out of its parent's DC";
    drawCross();
    // Inverting twice gives back the first value, so every pixel must match the picture taken
    // before the first line.
    EXPECT_EQ(plat::GetWindowSurface(top)->Pixels(), before.Pixels());
}

TEST(KeyState, FollowsInjectedKeysAndButtons)
{
    // The key state is shared by all tests, so keys left down or toggled earlier are cleared
    // first.
    plat::detail::ResetKeyState();
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr));
    // The top bit of the result means down and makes the value negative. That is why the checks
    // compare with 0: below it the key is down, otherwise it is up.
    EXPECT_GE(GetKeyState(VK_CONTROL), 0);
    plat::SendKeyInput(top, VK_LCONTROL, true);
    EXPECT_LT(GetKeyState(VK_CONTROL), 0) << "either Ctrl key holds Ctrl down";
    EXPECT_LT(GetKeyState(VK_LCONTROL), 0);
    plat::SendKeyInput(top, VK_LCONTROL, false);
    EXPECT_GE(GetKeyState(VK_CONTROL), 0);
    // Caps Lock toggles with each press.
    plat::SendKeyInput(top, VK_CAPITAL, true);
    plat::SendKeyInput(top, VK_CAPITAL, false);
    // The low bit holds the toggle, apart from whether the key is down. The first press turns it
    // on and the second turns it off.
    EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 1);
    plat::SendKeyInput(top, VK_CAPITAL, true);
    plat::SendKeyInput(top, VK_CAPITAL, false);
    EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 0);
    // The asynchronous state reports a press once, even after its release.
    GetAsyncKeyState(VK_F5);
    plat::SendKeyInput(top, VK_F5, true);
    plat::SendKeyInput(top, VK_F5, false);
    // 1 without the top bit means pressed since the last query but not down now. Asking clears
    // that memory, so the next call gives 0.
    EXPECT_EQ(GetAsyncKeyState(VK_F5), 1);
    EXPECT_EQ(GetAsyncKeyState(VK_F5), 0);
    plat::SendMouseInput(top, MouseAction::Down, MouseButton::Left, POINT{5, 5});
    // Mouse buttons are kept in the same state as the keys and are read in the same way.
    EXPECT_LT(GetKeyState(VK_LBUTTON), 0);
    plat::SendMouseInput(top, MouseAction::Up, MouseButton::Left, POINT{5, 5});
    EXPECT_GE(GetKeyState(VK_LBUTTON), 0);
}

TEST(KeyState, AMouseMessageWithCtrlShowsCtrlDownToItsHandler)
{
    plat::detail::ResetKeyState();
    class CtrlWnd : public CWnd {
    public:
        std::vector<bool> m_ctrl;

    protected:
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            // True only if the key state and the message's own flags both report Ctrl, since a
            // handler may consult either.
            if (message == WM_LBUTTONDOWN)
                m_ctrl.push_back(GetKeyState(VK_CONTROL) < 0 && (wParam & MK_CONTROL));
            return CWnd::WindowProc(message, wParam, lParam);
        }
    } wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr));
    // Here Ctrl comes from the flag alone, without a key event, and the handler must still find
    // the key down.
    plat::SendMouseInput(wnd, MouseAction::Down, MouseButton::Left, POINT{5, 5}, MK_CONTROL);
    plat::SendMouseInput(wnd, MouseAction::Up, MouseButton::Left, POINT{5, 5}, MK_CONTROL);
    plat::SendKeyInput(wnd, VK_CONTROL, true); // held down: the next click carries it without flags
    plat::SendMouseInput(wnd, MouseAction::Down, MouseButton::Left, POINT{5, 5});
    plat::SendMouseInput(wnd, MouseAction::Up, MouseButton::Left, POINT{5, 5});
    plat::SendKeyInput(wnd, VK_CONTROL, false);
    EXPECT_EQ(wnd.m_ctrl, (std::vector<bool>{true, true}));
    // Neither the flagged click nor the released key may leave Ctrl down.
    EXPECT_GE(GetKeyState(VK_CONTROL), 0);
}

TEST(SysColors, AChangeReachesEveryWindowAndTheSystemBrushes)
{
    std::vector<std::string> log;
    LogWnd top("T", &log, {WM_SYSCOLORCHANGE}), child("C", &log, {WM_SYSCOLORCHANGE}), grand("G", &log, {WM_SYSCOLORCHANGE});
    ASSERT_TRUE(top.CreateTop(CRect(0, 0, 50, 50)));
    ASSERT_TRUE(child.CreateChild(&top, CRect(0, 0, 20, 20)));
    ASSERT_TRUE(grand.CreateChild(&child, CRect(0, 0, 5, 5)));
    // Kept so that the colour can be put back at the end.
    const COLORREF old = GetSysColor(COLOR_BTNFACE);
    // Fetched before the change: the test is whether a handle already held takes on the new
    // colour.
    HBRUSH hBrush = GetSysColorBrush(COLOR_BTNFACE);
    const INT index = COLOR_BTNFACE;
    const COLORREF fresh = RGB(10, 20, 30);
    ASSERT_TRUE(SetSysColors(1, &index, &fresh));
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), fresh);
    LOGBRUSH lb{};
    ::GetObject(hBrush, sizeof lb, &lb);
    EXPECT_EQ(lb.lbColor, fresh) << "the system brush keeps its handle and takes the colour";
    // Each window hears once, parents before children and down to the grandchild. The log is
    // compared before the old colour is restored, as that is another change.
    EXPECT_EQ(log, (std::vector<std::string>{"T:" + std::to_string(WM_SYSCOLORCHANGE), "C:" + std::to_string(WM_SYSCOLORCHANGE),
                                             "G:" + std::to_string(WM_SYSCOLORCHANGE)}));
    // System colours are shared by the whole process, so later tests need the old value back.
    ASSERT_TRUE(SetSysColors(1, &index, &old));
    // 99 names no system colour, so the call must be refused.
    const INT bad = 99;
    EXPECT_FALSE(SetSysColors(1, &bad, &fresh));
}

} // namespace
