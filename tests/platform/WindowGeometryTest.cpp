// Window rectangles, coordinates, hit testing, show states, z-order, focus and capture.
#include "WndTestSupport.h"

namespace {

using wndtest::LogWnd;

// Creates small window trees at known places, changes them through window calls and compares the
// answers with coordinates worked out by hand from a 23 pixel caption, frames of 3 or 4 pixels and
// a 1920 x 1080 screen. Where notifications matter, logging windows turn messages into text, so
// their order and their absence can be checked too. SizeLog does this for WM_SIZE, and
// WholeClientSizeLog keeps that log but replaces the measurement of the client area. All windows
// are locals of the test that makes them.
TEST(WindowGeometry, ACaptionedWindowHasAFrameAroundItsClientArea)
{
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_CAPTION | WS_THICKFRAME, 100, 100, 400, 300, nullptr, nullptr));
    CRect rcWindow, rcClient;
    wnd.GetWindowRect(&rcWindow);
    wnd.GetClientRect(&rcClient);
    EXPECT_EQ(rcWindow, CRect(100, 100, 500, 400));
    // The sizing frame takes 4 pixels on each side and the caption 23 at the top, leaving 392 x
    // 269. The client origin is therefore at 100 + 4 = 104 and 100 + 4 + 23 = 127 on the screen.
    EXPECT_EQ(rcClient, CRect(0, 0, 400 - 2 * 4, 300 - 23 - 2 * 4));
    CPoint pt(0, 0);
    wnd.ClientToScreen(&pt);
    EXPECT_EQ(pt, CPoint(104, 127));
    // SWP_FRAMECHANGED makes the window measure its client area again after the style change; with
    // no frame left it fills the unchanged 400 x 300 window.
    wnd.ModifyStyle(WS_CAPTION | WS_THICKFRAME, 0, SWP_FRAMECHANGED);
    wnd.GetClientRect(&rcClient);
    EXPECT_EQ(rcClient, CRect(0, 0, 400, 300));
}

TEST(WindowGeometry, ChildCoordinatesNestThroughTheirParents)
{
    CWnd top, child, grand;
    ASSERT_TRUE(top.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_CAPTION, 100, 100, 400, 300, nullptr, nullptr));
    ASSERT_TRUE(child.Create(nullptr, nullptr, WS_VISIBLE, CRect(10, 20, 110, 120), &top, 1));
    ASSERT_TRUE(grand.Create(nullptr, nullptr, WS_VISIBLE, CRect(5, 5, 25, 25), &child, 2));
    CPoint pt(1, 2);
    grand.ClientToScreen(&pt);
    // Without WS_THICKFRAME the frame is 3 pixels wide, not 4, so the client origin is (103, 126).
    // Adding both child offsets and the point gives (119, 153).
    const CPoint topClient(100 + 3, 100 + 3 + 23);
    EXPECT_EQ(pt, CPoint(topClient.x + 10 + 5 + 1, topClient.y + 20 + 5 + 2));
    grand.ScreenToClient(&pt);
    EXPECT_EQ(pt, CPoint(1, 2));
    CRect rc;
    grand.GetWindowRect(&rc);
    // Converts both corners, so the size stays 20 x 20 and the origin is the sum of the child
    // offsets, 10 + 5 and 20 + 5.
    top.ScreenToClient(&rc);
    EXPECT_EQ(rc, CRect(15, 25, 35, 45));
    EXPECT_EQ(grand.GetParent(), &child);
    EXPECT_EQ(top.GetDlgItem(1), &child);
    EXPECT_EQ(top.GetDlgItem(2), nullptr); // only direct children
    EXPECT_EQ(grand.GetDlgCtrlID(), 2);
}

TEST(WindowGeometry, HitTestingFollowsZOrderVisibilityAndEnabledState)
{
    CWnd top, front, back;
    ASSERT_TRUE(top.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr, nullptr));
    ASSERT_TRUE(front.Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 100, 100), &top, 1));
    // Overlaps front from (50, 50) to (100, 100), so the point (60, 60) lies in both children and
    // only the z-order decides.
    ASSERT_TRUE(back.Create(nullptr, nullptr, WS_VISIBLE, CRect(50, 50, 150, 150), &top, 2));
    EXPECT_EQ(::WindowFromPoint(POINT{60, 60}), front.m_hWnd); // first created is on top
    EXPECT_EQ(::WindowFromPoint(POINT{120, 120}), back.m_hWnd);
    EXPECT_EQ(::WindowFromPoint(POINT{180, 20}), top.m_hWnd);
    // SWP_NOMOVE and SWP_NOSIZE make the zero coordinates ignored; only the place among the
    // siblings changes.
    back.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(::WindowFromPoint(POINT{60, 60}), back.m_hWnd);
    back.ShowWindow(SW_HIDE);
    EXPECT_EQ(::WindowFromPoint(POINT{60, 60}), front.m_hWnd);
    EXPECT_EQ(::ChildWindowFromPoint(top.m_hWnd, POINT{120, 120}), back.m_hWnd); // includes hidden ones
    // With the hidden child skipped no child holds the point, so the answer is the parent itself.
    // A point outside the parent, as in the last check, gives null instead.
    EXPECT_EQ(::ChildWindowFromPointEx(top.m_hWnd, POINT{120, 120}, CWP_SKIPINVISIBLE), top.m_hWnd);
    // A disabled child lets the hit fall through to its parent.
    front.EnableWindow(FALSE);
    EXPECT_EQ(::WindowFromPoint(POINT{10, 10}), top.m_hWnd);
    EXPECT_EQ(::ChildWindowFromPoint(top.m_hWnd, POINT{500, 500}), nullptr);
}

class SizeLog : public CWnd {
public:
    std::vector<std::string> log;

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy)
    {
        // Writes type:widthxheight, where type 0 is restored, 1 minimised and 2 maximised.
        log.push_back(std::to_string(nType) + ":" + std::to_string(cx) + "x" + std::to_string(cy));
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SizeLog, CWnd)
    ON_WM_SIZE()
END_MESSAGE_MAP()

TEST(WindowGeometry, ShowStatesMaximiseMinimiseAndRestore)
{
    SizeLog wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, nullptr, WS_POPUP, 10, 10, 300, 200, nullptr, nullptr));
    // ShowWindow returns whether the window was visible before the call, not whether it succeeded.
    EXPECT_FALSE(wnd.ShowWindow(SW_SHOWMAXIMIZED)); // was hidden
    EXPECT_TRUE(wnd.IsZoomed());
    EXPECT_TRUE(wnd.IsWindowVisible());
    wnd.ShowWindow(SW_RESTORE);
    EXPECT_FALSE(wnd.IsZoomed());
    CRect rc;
    wnd.GetWindowRect(&rc);
    EXPECT_EQ(rc, CRect(10, 10, 310, 210));
    wnd.ShowWindow(SW_MINIMIZE);
    EXPECT_TRUE(wnd.IsIconic());
    wnd.ShowWindow(SW_SHOWNORMAL);
    EXPECT_FALSE(wnd.IsIconic());
    EXPECT_TRUE(wnd.ShowWindow(SW_HIDE));
    EXPECT_FALSE(wnd.IsWindowVisible());
    // One entry each for creation, maximising to the full screen, restoring, minimising and
    // showing normally. Hiding changes no size and adds none.
    const std::vector<std::string> expected{"0:300x200", "2:1920x1080", "0:300x200", "1:0x0", "0:300x200"};
    EXPECT_EQ(wnd.log, expected);
}

// A window that measures its client area as the whole window, whatever bars its style asks for,
// as a control does that hides its own scroll bars while it measures its frame.
class WholeClientSizeLog : public SizeLog {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_NCCALCSIZE)
            return 0; // the proposed rectangle, the whole window, stays the client area
        return SizeLog::WindowProc(message, wParam, lParam);
    }
};

TEST(WindowGeometry, AFrameChangeThatKeepsTheMeasuredClientSizeSendsNoSize)
{
    WholeClientSizeLog wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VSCROLL, 10, 10, 300, 200, nullptr, nullptr));
    // Drops the entries made during creation, so only the calls below count.
    wnd.log.clear();
    // The style alone would give a narrower client area; the window's own answer is what counts.
    wnd.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    // A pure move must not report a size either.
    wnd.SetWindowPos(nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_TRUE(wnd.log.empty());
    // A real change of width is still reported, once, which shows that the empty log above was not
    // due to a silent handler.
    wnd.SetWindowPos(nullptr, 0, 0, 320, 200, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(wnd.log, std::vector<std::string>{"0:320x200"});
}

TEST(WindowGeometry, TopmostWindowsStayAboveTheOthers)
{
    CWnd a, b;
    ASSERT_TRUE(a.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr));
    ASSERT_TRUE(b.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr));
    EXPECT_EQ(::WindowFromPoint(POINT{5, 5}), b.m_hWnd); // new top-level windows come to the top
    a.SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_TRUE(a.GetExStyle() & WS_EX_TOPMOST);
    // wndTop raises b only within its own group, the windows that are not topmost, so a stays in
    // front.
    b.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(::WindowFromPoint(POINT{5, 5}), a.m_hWnd);
    // Clearing the topmost state puts both windows in one group again, so the next raise of b can
    // pass a.
    a.SetWindowPos(&CWnd::wndNoTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_FALSE(a.GetExStyle() & WS_EX_TOPMOST);
    b.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(::WindowFromPoint(POINT{5, 5}), b.m_hWnd);
}

TEST(WindowGeometry, FocusAndCaptureChangesAreAnnounced)
{
    std::vector<std::string> log;
    const std::vector<UINT> watch{WM_SETFOCUS, WM_KILLFOCUS, WM_CAPTURECHANGED};
    // top watches no messages, so the shared log holds only what the two children hear.
    LogWnd top("T", &log, {}), a("A", &log, watch), b("B", &log, watch);
    ASSERT_TRUE(top.CreateTop(CRect(0, 0, 100, 100)));
    ASSERT_TRUE(a.CreateChild(&top, CRect(0, 0, 10, 10)));
    ASSERT_TRUE(b.CreateChild(&top, CRect(20, 0, 30, 10)));
    a.SetFocus();
    // SetFocus returns the window that had the focus before. The old holder hears of its loss
    // before the new one hears of its gain.
    EXPECT_EQ(b.SetFocus(), &a);
    EXPECT_EQ(CWnd::GetFocus(), &b);
    // Disabling the focused window takes the focus away without giving it to another, which logs
    // the last KILLFOCUS.
    b.EnableWindow(FALSE);
    EXPECT_EQ(CWnd::GetFocus(), nullptr);
    // Taking a free capture announces nothing. Passing it to b tells a, and releasing it tells b.
    a.SetCapture();
    b.SetCapture();
    ReleaseCapture();
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    const std::vector<std::string> expected{"A:SETFOCUS", "A:KILLFOCUS", "B:SETFOCUS", "B:KILLFOCUS",
                                            "A:CAPTURECHANGED", "B:CAPTURECHANGED"};
    EXPECT_EQ(log, expected);
}

TEST(WindowGeometry, TextAndSystemMetrics)
{
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, L"综合排名", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    CString text;
    wnd.GetWindowText(text);
    EXPECT_EQ(text, L"综合排名");
    wchar_t small[3];
    // The size of 3 includes the terminator, so two characters fit and the returned count leaves
    // the terminator out.
    EXPECT_EQ(wnd.GetWindowText(small, 3), 2);
    EXPECT_STREQ(small, L"综合");
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1080);
    EXPECT_EQ(GetSystemMetrics(SM_CXICON), 32);
    // An index that names no metric yields 0.
    EXPECT_EQ(GetSystemMetrics(9999), 0);
}

} // namespace
