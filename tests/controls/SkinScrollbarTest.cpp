// The skinned scroll bars: where the thumb stands for the target's position, what presses,
// holds, drags and releases send to the target (and when), how a target that cannot scroll and
// a bar too short for its buttons behave, a bar driving the grid, and what the bars look like.
#include "GridTestSupport.h"

#include "controls/SkinHorizontalScrollbar.h"
#include "controls/SkinVerticleScrollbar.h"
#include "platform/wnd/Composition.h"
#include "platform/gdi/Surface.h"
#include "tests/support/Snapshot.h"

#include <cstdint>
#include <vector>

namespace {

// A window that scrolls nothing itself: it keeps a position and a limit in its own bars and
// records every scroll message with the position it held when the message came.
class CScrollTarget : public CWnd {
public:
    struct Sent {
        UINT nMsg;
        UINT nCode;
        UINT nHigh;
        int nPosThen;
        DWORD dwTick;
    };
    std::vector<Sent> m_sent;

    void SetLimit(int nBar, int nLimit, int nPos = 0)
    {
        SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, nLimit, 0, nPos, 0};
        CWnd::SetScrollInfo(nBar, &si, FALSE);
    }
    std::vector<UINT> Codes() const
    {
        std::vector<UINT> codes;
        for (const Sent& s : m_sent)
            codes.push_back(s.nCode);
        return codes;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_HSCROLL || message == WM_VSCROLL) {
            EXPECT_EQ(lParam, 0);
            m_sent.push_back(Sent{message, LOWORD(wParam), HIWORD(wParam),
                                  GetScrollPos(message == WM_HSCROLL ? SB_HORZ : SB_VERT), ::GetTickCount()});
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

const CPoint kVert(320, 0);  // the vertical bar, 16 x 300
const CPoint kHorz(0, 330);  // the horizontal bar, 300 x 16

class SkinScrollbar : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::SetClock(plat::ClockMode::Stepped, 1'700'000'000'000);
        // The bars' pictures come from the host's resource files.
        plat::SetResourceFolder(std::string(TRELLIS_SOURCE_DIR) + "/host/res");
        ASSERT_TRUE(m_host.CreateEx(0, nullptr, L"Bars", WS_POPUP | WS_VISIBLE, 0, 0, 400, 400, nullptr, nullptr));
        ASSERT_TRUE(m_target.Create(nullptr, L"", WS_CHILD, CRect(0, 0, 300, 300), &m_host, 1));
        ASSERT_TRUE(m_vert.Create(nullptr, WS_CHILD | WS_VISIBLE | WS_GROUP | SS_NOTIFY, CRect(), &m_host, 0xFFFF));
        ASSERT_TRUE(m_horz.Create(nullptr, WS_CHILD | WS_VISIBLE | WS_GROUP | SS_NOTIFY, CRect(), &m_host, 123));
        m_vert.m_pTarget = &m_target;
        m_horz.m_pTarget = &m_target;
        m_vert.MoveWindow(kVert.x, kVert.y, 16, 300);
        m_horz.MoveWindow(kHorz.x, kHorz.y, 300, 16);
    }
    void TearDown() override
    {
        if (::GetCapture())
            ::ReleaseCapture();
        m_horz.DestroyWindow();
        m_vert.DestroyWindow();
        if (m_host.GetSafeHwnd())
            m_host.DestroyWindow();
        plat::SetClock(plat::ClockMode::Real);
    }

    void Mouse(plat::MouseAction action, CPoint pt, UINT nFlags = 0)
    {
        const auto button = action == plat::MouseAction::Move ? plat::MouseButton::None : plat::MouseButton::Left;
        plat::SendMouseInput(m_host.m_hWnd, action, button, pt, nFlags);
    }
    void Step(int ms)
    {
        plat::StepClock(ms);
        plat::PumpMessages();
    }

    CWnd m_host;
    CScrollTarget m_target;
    CSkinVerticleScrollbar m_vert;
    CSkinHorizontalScrollbar m_horz;
};

TEST_F(SkinScrollbar, TheThumbStandsForTheTargetsPosition)
{
    struct Case {
        bool bVertical;
        int nLength;
        int nLimit;
        int nPos;
        int nThumb;
    } cases[] = {
        {false, 300, 0, 0, 17},          // nothing to scroll: the thumb rests
        {false, 300, 100, 0, 17},
        {true, 300, 1, 0, 17},           // one step: rest, then the far end
        {true, 300, 1, 1, 243},
        {false, 300, 1, 1, 242},
        {false, 300, 100, 100, 242},     // the horizontal thumb stops a pixel short of the arrow
        {true, 300, 100, 100, 243},      // the vertical one reaches it
        {true, 330, 131072, 65536, 145}, // positions past the 16 bits of a scroll message
        {true, 60, 100, 50, 17},         // too short for its buttons: the thumb rests
        {false, 20, 100, 100, 17},
    };
    for (const Case& c : cases) {
        m_target.SetLimit(c.bVertical ? SB_VERT : SB_HORZ, c.nLimit, c.nPos);
        CSkinScrollbar& bar = c.bVertical ? static_cast<CSkinScrollbar&>(m_vert) : m_horz;
        if (c.bVertical)
            bar.MoveWindow(kVert.x, kVert.y, 16, c.nLength);
        else
            bar.MoveWindow(kHorz.x, kHorz.y, c.nLength, 16);
        bar.UpdateThumbPosition();
        EXPECT_EQ(bar.GetThumbPosition(), c.nThumb) << c.bVertical << " " << c.nLength << " " << c.nLimit << " " << c.nPos;
    }
    EXPECT_TRUE(m_target.m_sent.empty()) << "placing the thumb sends nothing";
}

// Quick clicks step once, on release; a held arrow starts repeating after 250 + 50 ms and then
// steps every 50 ms, and once more when released over it.
TEST_F(SkinScrollbar, ArrowsStepOnReleaseAndRepeatWhileHeld)
{
    m_target.SetLimit(SB_VERT, 1000);
    const CPoint up = kVert + CPoint(8, 8), down = kVert + CPoint(8, 292);
    Mouse(plat::MouseAction::Down, up);
    Step(100);
    EXPECT_TRUE(m_target.m_sent.empty()) << "nothing before the release";
    Mouse(plat::MouseAction::Up, up);
    EXPECT_EQ(m_target.Codes(), std::vector<UINT>{SB_LINEUP});

    m_target.m_sent.clear();
    const DWORD dwPressed = ::GetTickCount();
    Mouse(plat::MouseAction::Down, down);
    for (int t = 0; t < 1000; t += 50)
        Step(50);
    ASSERT_FALSE(m_target.m_sent.empty());
    EXPECT_EQ(m_target.m_sent.front().dwTick - dwPressed, 300u);
    for (std::size_t i = 1; i < m_target.m_sent.size(); ++i)
        EXPECT_EQ(m_target.m_sent[i].dwTick - m_target.m_sent[i - 1].dwTick, 50u);
    EXPECT_EQ(m_target.m_sent.size(), 15u) << "300, 350, ... 1000 ms";
    Mouse(plat::MouseAction::Up, down);
    EXPECT_EQ(m_target.m_sent.size(), 16u);
    EXPECT_EQ(m_target.Codes(), std::vector<UINT>(16, SB_LINEDOWN));
    Step(500);
    EXPECT_EQ(m_target.m_sent.size(), 16u) << "the release stopped the repeat";
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(SkinScrollbar, ReleasesPageAndStepAsEachBarDoes)
{
    m_target.SetLimit(SB_VERT, 1000, 500);
    m_target.SetLimit(SB_HORZ, 1000, 500);
    m_vert.UpdateThumbPosition();
    m_horz.UpdateThumbPosition();
    ASSERT_EQ(m_vert.GetThumbPosition(), 130);
    struct Case {
        const char* what;
        CPoint press;
        CPoint release;
        std::vector<UINT> codes;
        UINT nMsg;
    } cases[] = {
        {"vertical track below the thumb", kVert + CPoint(8, 250), kVert + CPoint(8, 250), {SB_PAGEDOWN}, WM_VSCROLL},
        {"vertical track above the thumb", kVert + CPoint(8, 60), kVert + CPoint(8, 60), {SB_PAGEUP}, WM_VSCROLL},
        // The up arrow pressed, the down arrow released: no line, but a page beyond the thumb.
        {"vertical up to down", kVert + CPoint(8, 8), kVert + CPoint(8, 292), {SB_PAGEDOWN}, WM_VSCROLL},
        // Across the bar, past the 16-pixel hit areas, the arrow is track.
        {"vertical wide bar", kVert + CPoint(17, 8), kVert + CPoint(17, 8), {SB_PAGEUP}, WM_VSCROLL},
        {"horizontal left to right", kHorz + CPoint(8, 8), kHorz + CPoint(292, 8), {SB_LINERIGHT}, WM_HSCROLL},
        {"horizontal track right", kHorz + CPoint(250, 8), kHorz + CPoint(250, 8), {SB_PAGERIGHT}, WM_HSCROLL},
        {"horizontal tall bar", kHorz + CPoint(8, 17), kHorz + CPoint(8, 17), {SB_PAGELEFT}, WM_HSCROLL},
    };
    m_vert.MoveWindow(kVert.x, kVert.y, 20, 300);
    m_horz.MoveWindow(kHorz.x, kHorz.y, 300, 20);
    for (const Case& c : cases) {
        m_target.m_sent.clear();
        Mouse(plat::MouseAction::Down, c.press);
        Mouse(plat::MouseAction::Up, c.release);
        EXPECT_EQ(m_target.Codes(), c.codes) << c.what;
        for (const auto& s : m_target.m_sent)
            EXPECT_EQ(s.nMsg, c.nMsg) << c.what;
    }
}

// The thumb follows the pointer held at its middle; the target's own position is set before
// each SB_THUMBTRACK, both within 0 .. limit, and the thumb stays between the arrows.
TEST_F(SkinScrollbar, DraggingTheThumbSetsThePositionThenTellsTheTarget)
{
    m_target.SetLimit(SB_VERT, 226);
    m_vert.UpdateThumbPosition();
    const CPoint grip = kVert + CPoint(8, 37);
    Mouse(plat::MouseAction::Down, grip);
    // Taking the mouse is followed by a move where the pointer is: the thumb, held at its
    // middle, stays where it was.
    plat::PumpMessages();
    ASSERT_EQ(m_target.Codes(), std::vector<UINT>{SB_THUMBTRACK});
    EXPECT_EQ(m_target.m_sent[0].nHigh, 0u);
    EXPECT_EQ(m_vert.GetThumbPosition(), 17);
    struct Step {
        int y;
        int nPos;
        int nThumb;
    } steps[] = {
        {37 + 100, 100, 117},
        {-50, 0, 17},     // beyond the top
        {600, 226, 243},  // beyond the bottom
        {37 + 13, 13, 30},
    };
    for (const Step& s : steps) {
        m_target.m_sent.clear();
        Mouse(plat::MouseAction::Move, kVert + CPoint(8, s.y), MK_LBUTTON);
        ASSERT_EQ(m_target.m_sent.size(), 1u) << s.y;
        EXPECT_EQ(m_target.m_sent[0].nCode, UINT(SB_THUMBTRACK));
        EXPECT_EQ(m_target.m_sent[0].nHigh, UINT(s.nPos));
        EXPECT_EQ(m_target.m_sent[0].nPosThen, s.nPos) << "the position was set first";
        EXPECT_EQ(m_vert.GetThumbPosition(), s.nThumb) << s.y;
    }
    m_target.m_sent.clear();
    Mouse(plat::MouseAction::Up, kVert + CPoint(8, 50));
    EXPECT_TRUE(m_target.m_sent.empty()) << "the vertical bar sends nothing when a drag ends";
}

TEST_F(SkinScrollbar, ATargetThatCannotScrollStillHearsTheClicks)
{
    // A range of its own: a window's bar that was never set answers the default 0 .. 100 once
    // a position is set on it.
    m_target.SetLimit(SB_VERT, 0);
    m_vert.UpdateThumbPosition();
    EXPECT_EQ(m_vert.GetThumbPosition(), 17);
    Mouse(plat::MouseAction::Down, kVert + CPoint(8, 8));
    Mouse(plat::MouseAction::Up, kVert + CPoint(8, 8));
    Mouse(plat::MouseAction::Down, kVert + CPoint(8, 30)); // where the thumb rests, unseen
    Mouse(plat::MouseAction::Move, kVert + CPoint(8, 200), MK_LBUTTON);
    Mouse(plat::MouseAction::Up, kVert + CPoint(8, 200));
    // The thumb taken (and the move that follows taking the mouse) and dragged: both at 0.
    ASSERT_EQ(m_target.Codes(), (std::vector<UINT>{SB_LINEUP, SB_THUMBTRACK, SB_THUMBTRACK}));
    EXPECT_EQ(m_target.m_sent[1].nHigh, 0u) << "a drag sends position 0";
    EXPECT_EQ(m_target.m_sent[2].nHigh, 0u) << "a drag sends position 0";

    // The thumb is not painted: its place shows the track's picture as below it.
    plat::RenderWindow(m_host.m_hWnd);
    const plat::Surface* s = plat::GetWindowSurface(m_host.m_hWnd);
    EXPECT_EQ(s->At(kVert.x + 8, kVert.y + 37), s->At(kVert.x + 8, kVert.y + 150));
}

// Positions past 65535 arrive cut to the high word's 16 bits; the target's own is exact.
TEST_F(SkinScrollbar, LargePositionsAreSetExactly)
{
    m_target.SetLimit(SB_HORZ, 100000);
    Mouse(plat::MouseAction::Down, kHorz + CPoint(37, 8));
    plat::PumpMessages(); // the move where the mouse was taken: the thumb stays at 0
    m_target.m_sent.clear();
    Mouse(plat::MouseAction::Move, kHorz + CPoint(290, 8), MK_LBUTTON);
    Mouse(plat::MouseAction::Up, kHorz + CPoint(150, 8));
    ASSERT_FALSE(m_target.m_sent.empty());
    EXPECT_EQ(m_target.m_sent[0].nHigh, 100000u & 0xFFFF);
    EXPECT_EQ(m_target.GetScrollPos(SB_HORZ), 100000);
}

TEST_F(SkinScrollbar, TheHorizontalBarPagesWithTheKeysAndPassesScrollsOn)
{
    m_target.SetLimit(SB_HORZ, 1000);
    m_horz.SendMessage(WM_KEYDOWN, VK_LEFT);
    m_horz.SendMessage(WM_KEYDOWN, VK_RIGHT);
    m_horz.SendMessage(WM_KEYDOWN, VK_UP);
    m_horz.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 77));
    ASSERT_EQ(m_target.Codes(), (std::vector<UINT>{SB_PAGELEFT, SB_PAGERIGHT, SB_THUMBTRACK}));
    EXPECT_EQ(m_target.m_sent[2].nHigh, 0u) << "the position is dropped";
}

// The list's bars beside a grid: dragging the thumb shows the rows of that position, an arrow
// steps one row, and the grid tells its parent of each scroll.
TEST_F(SkinScrollbar, TheVerticalBarDrivesTheGrid)
{
    gridtest::CGridHost host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, L"List", WS_POPUP | WS_VISIBLE, 0, 0, 320, 220, nullptr, nullptr));
    CGridCtrl grid;
    ASSERT_TRUE(grid.Create(CRect(0, 0, 300, 220), &host));
    grid.HideScrollBars();
    grid.SetRowCount(201);
    grid.SetColumnCount(3);
    grid.SetFixedRowCount(1);
    for (int r = 0; r < 201; ++r)
        grid.SetRowHeight(r, 20);
    grid.RecalcScrollRanges();
    CSkinVerticleScrollbar bar;
    ASSERT_TRUE(bar.Create(nullptr, WS_CHILD | WS_VISIBLE | WS_GROUP | SS_NOTIFY, CRect(), &host, 0xFFFF));
    bar.m_pTarget = &grid;
    bar.MoveWindow(304, 0, 12, 220);
    bar.UpdateThumbPosition();
    host.Forget();

    const int nLimit = grid.GetScrollLimit(SB_VERT);
    ASSERT_EQ(nLimit, (201 - 10 - 1) * 10) << "ten a row, to the last page of ten rows shown whole";
    // Halfway down the track of 220 - 74 pixels.
    plat::SendMouseInput(host.m_hWnd, plat::MouseAction::Down, plat::MouseButton::Left, CPoint(310, 37));
    plat::PumpMessages(); // the move where the mouse was taken holds the thumb where it is
    EXPECT_EQ(grid.GetScrollPos(SB_VERT), 0);
    host.Forget();
    plat::SendMouseInput(host.m_hWnd, plat::MouseAction::Move, plat::MouseButton::None, CPoint(310, 37 + 73), MK_LBUTTON);
    plat::SendMouseInput(host.m_hWnd, plat::MouseAction::Up, plat::MouseButton::Left, CPoint(310, 37 + 73));
    const int nPos = grid.GetScrollPos(SB_VERT);
    EXPECT_EQ(nPos, 73 * nLimit / 146);
    EXPECT_EQ(grid.GetFirstShownCell().row, 1 + nPos / 10) << "the grid shows the position the bar set";
    EXPECT_EQ(host.m_vscrolled.size(), 1u);

    plat::SendMouseInput(host.m_hWnd, plat::MouseAction::Down, plat::MouseButton::Left, CPoint(310, 215));
    plat::SendMouseInput(host.m_hWnd, plat::MouseAction::Up, plat::MouseButton::Left, CPoint(310, 215));
    EXPECT_EQ(grid.GetFirstShownCell().row, 1 + nPos / 10 + 1) << "one row down";
    EXPECT_EQ(bar.GetThumbPosition(), 17 + 146 * grid.GetScrollPos(SB_VERT) / nLimit)
        << "the thumb follows";
    bar.DestroyWindow();
    grid.DestroyWindow();
    host.DestroyWindow();
}

// The vertical bar's pixels as the host's window holds them.
std::vector<std::uint32_t> VerticalBarPixels(HWND hHost)
{
    const plat::Surface* pSurface = plat::GetWindowSurface(hHost);
    std::vector<std::uint32_t> pixels;
    for (int y = kVert.y; y < kVert.y + 300; ++y)
        for (int x = kVert.x; x < kVert.x + 16; ++x)
            pixels.push_back(pSurface->At(x, y));
    return pixels;
}

// A thumb moved shows where it stands: drawn at once on a bar already painted, and by the paint
// of a bar waiting for one (the bar's pixels then are those of a bar drawn anew).
TEST_F(SkinScrollbar, AMovedThumbShowsWhereItStandsOnceTheBarIsPainted)
{
    for (const bool bDue : {false, true}) {
        SCOPED_TRACE(bDue ? "the bar waits for its paint" : "the bar is painted");
        m_target.SetLimit(SB_VERT, 1000, 0);
        m_vert.UpdateThumbPosition();
        plat::RenderWindow(m_host.m_hWnd);
        const std::vector<std::uint32_t> before = VerticalBarPixels(m_host.m_hWnd);
        if (bDue)
            m_vert.Invalidate(FALSE);
        m_target.SetLimit(SB_VERT, 1000, 600);
        m_vert.UpdateThumbPosition();
        if (bDue)
            plat::RenderWindow(m_host.m_hWnd);
        const std::vector<std::uint32_t> shown = VerticalBarPixels(m_host.m_hWnd);
        m_vert.Draw();
        EXPECT_EQ(shown, VerticalBarPixels(m_host.m_hWnd));
        EXPECT_NE(shown, before);
    }
}

TEST_F(SkinScrollbar, BarsLookAsTheirPicturesDraw)
{
    m_target.SetLimit(SB_VERT, 1000, 300);
    m_target.SetLimit(SB_HORZ, 1000, 700);
    m_vert.MoveWindow(kVert.x, kVert.y, 12, 300);
    m_vert.UpdateThumbPosition();
    m_horz.UpdateThumbPosition();
    EXPECT_TRUE(testsupport::WindowMatchesSnapshot(m_vert.m_hWnd, "tests/controls/snapshots/skinbar-vertical.png"));
    EXPECT_TRUE(testsupport::WindowMatchesSnapshot(m_horz.m_hWnd, "tests/controls/snapshots/skinbar-horizontal.png"));
}

} // namespace
