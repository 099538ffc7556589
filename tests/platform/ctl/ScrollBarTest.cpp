// Scroll bars: the control and the windows' own bars, driven by the mouse, and the SCROLLINFO
// state behind them.
#include "CtlTestSupport.h"

namespace {

// A parent that moves the bar as an application does: to the tracking position while the thumb
// is dragged and at its release, by a line or a page for the other parts.
class ScrollHost : public ctltest::HostWnd {
public:
    std::vector<std::pair<UINT, int>> codes; // code, tracking position read during the message
    CScrollBar* pBar = nullptr;

protected:
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
    {
        SCROLLINFO si{};
        pScrollBar->GetScrollInfo(&si, SIF_ALL);
        codes.emplace_back(nSBCode, si.nTrackPos);
        int pos = si.nPos;
        switch (nSBCode) {
        case SB_LINELEFT: pos -= 1; break;
        case SB_LINERIGHT: pos += 1; break;
        case SB_PAGELEFT: pos -= static_cast<int>(si.nPage); break;
        case SB_PAGERIGHT: pos += static_cast<int>(si.nPage); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            EXPECT_EQ(static_cast<int>(nPos), si.nTrackPos);
            pos = si.nTrackPos;
            break;
        default: return;
        }
        pScrollBar->SetScrollPos(pos);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ScrollHost, CWnd)
    ON_WM_HSCROLL()
END_MESSAGE_MAP()

class ScrollBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.Open());
        ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, CRect(10, 10, 227, 27), &host, 0xFFFF));
        SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 109, 10, 0, 0};
        bar.SetScrollInfo(&si);
    }
    void TearDown() override { host.DestroyWindow(); }
    // The thumb's rectangle in the bar's client coordinates: what lies on the track in another
    // colour than the track's.
    CRect Thumb()
    {
        const int y = 8;
        const COLORREF track = ctltest::PixelAt(bar, POINT{199, y});
        int left = -1, right = 200;
        for (int x = 17; x < 200; ++x) {
            const bool bTrack = ctltest::PixelAt(bar, POINT{x, y}) == track;
            if (!bTrack && left < 0)
                left = x;
            if (bTrack && left >= 0) {
                right = x;
                break;
            }
        }
        return CRect(left, 0, right, 17);
    }
    wndtest::SteppedClock clock;
    ScrollHost host;
    CScrollBar bar;
};

TEST_F(ScrollBarTest, TheTrackingPositionFollowsADragAndIsThePositionAfterRelease)
{
    const CRect thumb = Thumb();
    // 217 pixels, arrows of 17: a track of 183, a thumb of 183 * 10 / 110 = 16, 100 positions.
    EXPECT_EQ(thumb.Width(), 16);
    const POINT grab{thumb.left + 5, 8};
    ctltest::Mouse(bar, plat::MouseAction::Down, grab);
    int lastTrack = -1;
    for (int dx : {20, 40, 90}) {
        ctltest::Mouse(bar, plat::MouseAction::Move, POINT{grab.x + dx, 8}, plat::MouseButton::None, MK_LBUTTON);
        SCROLLINFO si{};
        bar.GetScrollInfo(&si, SIF_TRACKPOS | SIF_POS);
        EXPECT_EQ(si.nTrackPos, (dx * 100 + 167 / 2) / 167) << dx; // the thumb moves over 183 - 16 pixels
        EXPECT_EQ(si.nPos, si.nTrackPos); // the parent followed the thumb
        lastTrack = si.nTrackPos;
    }
    ctltest::Mouse(bar, plat::MouseAction::Up, POINT{grab.x + 90, 8});
    EXPECT_EQ(bar.GetScrollPos(), lastTrack);
    ASSERT_GE(host.codes.size(), 5u);
    EXPECT_EQ(host.codes[host.codes.size() - 2].first, UINT{SB_THUMBPOSITION});
    EXPECT_EQ(host.codes[host.codes.size() - 2].second, lastTrack);
    EXPECT_EQ(host.codes.back().first, UINT{SB_ENDSCROLL});
    EXPECT_EQ(Thumb().left, thumb.left + 90 - (90 - (lastTrack * 167 + 50) / 100));
}

TEST_F(ScrollBarTest, AHeldArrowRepeatsUntilReleased)
{
    const POINT right{208, 8};
    ctltest::Mouse(bar, plat::MouseAction::Down, right);
    EXPECT_EQ(bar.GetScrollPos(), 1);
    plat::StepClock(400); // the first repeat waits longer
    plat::PumpUntilIdle();
    EXPECT_EQ(bar.GetScrollPos(), 2);
    for (int i = 0; i < 3; ++i) {
        plat::StepClock(50);
        plat::PumpUntilIdle();
    }
    EXPECT_EQ(bar.GetScrollPos(), 5);
    ctltest::Mouse(bar, plat::MouseAction::Up, right);
    plat::StepClock(500);
    plat::PumpUntilIdle();
    EXPECT_EQ(bar.GetScrollPos(), 5);
    // A press on the track after the thumb pages.
    ctltest::Click(bar, POINT{190, 8});
    EXPECT_EQ(bar.GetScrollPos(), 15);
}

TEST(WindowScrollBars, TheStateHasWindowsRules)
{
    ctltest::HostWnd host;
    ASSERT_TRUE(host.Open());
    CWnd view;
    ASSERT_TRUE(view.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &host, 1));
    CRect client;
    view.GetClientRect(&client);
    EXPECT_EQ(client.Width(), 200);
    // A range larger than the page shows the bar; the client area gives it room.
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, 99, 20, 0, 0};
    view.SetScrollInfo(SB_VERT, &si);
    EXPECT_TRUE(view.GetStyle() & WS_VSCROLL);
    view.GetClientRect(&client);
    EXPECT_EQ(client.Width(), 200 - GetSystemMetrics(SM_CXVSCROLL));
    // The position stays within the range less the page.
    EXPECT_EQ(view.SetScrollPos(SB_VERT, 500), 0);
    EXPECT_EQ(view.GetScrollPos(SB_VERT), 80);
    EXPECT_EQ(view.GetScrollLimit(SB_VERT), 80);
    // A page that holds the whole range hides the bar again, unless asked to keep it.
    si.nPage = 100;
    view.SetScrollInfo(SB_VERT, &si);
    EXPECT_FALSE(view.GetStyle() & WS_VSCROLL);
    si.fMask |= SIF_DISABLENOSCROLL;
    view.SetScrollInfo(SB_VERT, &si);
    EXPECT_TRUE(view.GetStyle() & WS_VSCROLL);
    // Flat scroll bars are the same bars.
    ASSERT_TRUE(InitializeFlatSB(view));
    FlatSB_SetScrollRange(view, SB_HORZ, 0, 300, FALSE);
    FlatSB_SetScrollPos(view, SB_HORZ, 120, TRUE);
    EXPECT_EQ(view.GetScrollPos(SB_HORZ), 120);
    FlatSB_ShowScrollBar(view, SB_BOTH, FALSE);
    EXPECT_FALSE(view.GetStyle() & (WS_HSCROLL | WS_VSCROLL));
    EXPECT_EQ(view.GetScrollPos(SB_HORZ), 120); // a hidden bar keeps its state
    view.GetClientRect(&client);
    EXPECT_EQ(client, CRect(0, 0, 200, 100));
}

// A window that takes its whole rectangle as client area, as the grid does, whatever its style.
class NoFrameWnd : public CWnd {
protected:
    afx_msg void OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) { ShowScrollBar(SB_BOTH, FALSE); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(NoFrameWnd, CWnd)
    ON_WM_NCCALCSIZE()
END_MESSAGE_MAP()

TEST(WindowScrollBars, AWindowAnsweringNcCalcSizeItselfDecidesItsClientArea)
{
    ctltest::HostWnd host;
    ASSERT_TRUE(host.Open());
    NoFrameWnd grid;
    ASSERT_TRUE(grid.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_HSCROLL | WS_VSCROLL,
                              CRect(0, 0, 200, 100), &host, 1012));
    CRect client;
    grid.GetClientRect(&client);
    EXPECT_EQ(client, CRect(0, 0, 200, 100));
    EXPECT_FALSE(grid.GetStyle() & (WS_HSCROLL | WS_VSCROLL));
    grid.MoveWindow(0, 0, 150, 80);
    grid.GetClientRect(&client);
    EXPECT_EQ(client, CRect(0, 0, 150, 80));
}

// Ten stripes of growing blue, painted anew each time.
class Striped : public CWnd {
public:
    int nPaints = 0;
    CRect rcLastPaint;

protected:
    afx_msg void OnPaint()
    {
        CPaintDC dc(this);
        ++nPaints;
        rcLastPaint = dc.m_ps.rcPaint;
        for (int y = 0; y < 100; y += 10)
            dc.FillSolidRect(0, y, 100, 10, RGB(0, 0, y * 2));
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Striped, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

TEST(ScrollWindow, ThePixelsMoveAndTheUncoveredStripIsRepainted)
{
    ctltest::HostWnd host;
    ASSERT_TRUE(host.Open());
    Striped view;
    ASSERT_TRUE(view.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), &host, 1));
    ctltest::Render(view);
    const int before = view.nPaints;
    view.ScrollWindow(0, -10);
    // Row 20 now shows what row 30 showed; the last 10 rows wait to be painted again.
    const plat::Surface& s = *plat::GetWindowSurface(host);
    EXPECT_EQ(plat::ToColorRef(s.At(50, 25)), RGB(0, 0, 60));
    CRect update;
    ASSERT_TRUE(GetUpdateRect(view, &update, FALSE));
    EXPECT_EQ(update, CRect(0, 90, 100, 100));
    ctltest::Render(view);
    EXPECT_EQ(view.nPaints, before + 1);
    EXPECT_EQ(view.rcLastPaint, CRect(0, 90, 100, 100));
}

} // namespace
