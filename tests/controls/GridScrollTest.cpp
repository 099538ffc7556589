// Scrolling the grid: the ranges, what each scroll code does and tells the parent, the wheel,
// and scrolling a cell into view.
#include "GridTestSupport.h"

#include <algorithm>

using namespace gridtest;

namespace {

using GridScroll = GridTest;

// Ten a row up to the last page, plus the page: the bar's largest position shows the last page
// whole.
TEST_F(GridScroll, RangesCountTenPerRowUpToTheLastPagePlusTheVisibleHeight)
{
    struct Case {
        int nRows;
        int nClientHeight;
        // For 51 rows this is 599. The bar's largest position is the range less the visible
        // height, 599 - 200 + 1 = 400, which is row 41 at the top.
        int nVMax;
    } cases[] = {
        {51, 220, 40 * 10 + 200 - 1}, // 50 body rows of 20 pixels in 200: rows 41 to 50 end it
        {5, 220, 0},              // everything fits
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        Make(c.nRows, 8, 1, 1, CSize(400, c.nClientHeight));
        m_grid.RecalcScrollRanges();
        EXPECT_EQ(m_grid.m_nVScrollMax, c.nVMax) << c.nRows;
        // The host is told once even when everything fits and the vertical range is 0.
        EXPECT_EQ(m_host.m_nScrollRanges, 1) << c.nRows;
        // Horizontal ranges count pixels and not ten a column, so seven columns of 60 end at 419.
        EXPECT_EQ(m_grid.m_nHScrollMax, 7 * 60 - 1) << "seven body columns in 340 pixels";
    }
}

TEST_F(GridScroll, AWindowInsideTheHeaderBandKeepsTheRangesItHad)
{
    Make(51, 3, 1, 1, CSize(400, 220));
    const int nMax = m_grid.m_nVScrollMax;
    // As high as the header row alone, which leaves no pixel for body rows. The recalculation must
    // then leave the old range standing and tell the host nothing.
    m_grid.MoveWindow(0, 0, 400, 20);
    // Clears what the host noted during the resize, so that only the recalculation below is
    // counted.
    m_host.Forget();
    m_grid.RecalcScrollRanges();
    EXPECT_EQ(m_grid.m_nVScrollMax, nMax);
    EXPECT_EQ(m_host.m_nScrollRanges, 0);

    // The full height comes back first, so that the missing body rows are the only reason left for
    // the ranges to stay as they are.
    m_grid.MoveWindow(0, 0, 400, 220);
    m_grid.SetRowCount(1); // nothing below the header row
    m_host.Forget();
    m_grid.RecalcScrollRanges();
    EXPECT_EQ(m_host.m_nScrollRanges, 0);
}

// 50 body rows of 20 pixels under one header row, 200 pixels to show them in.
TEST_F(GridScroll, EachScrollCodeMovesAndTellsAsTheTableSays)
{
    Make(51, 3, 1, 1, CSize(400, 220));
    const int nLargest = 400; // rows 41 to 50, the last page, shown whole
    struct Case {
        const char* name;
        int nFrom;
        UINT nCode;
        int nTo;
        // The first body row is row 1, so it is the position divided by ten, plus one: position 90
        // shows row 10 first.
        int nFirstRow;
        bool bTold;
    } cases[] = {
        {"line down from the top shows the next row", 0, SB_LINEDOWN, 10, 2, true},
        {"line up at the first body row", 0, SB_LINEUP, 0, 1, false},
        {"line up to the first body row", 10, SB_LINEUP, 0, 1, true},
        {"line up", 100, SB_LINEUP, 90, 10, true},
        {"line down at the end", nLargest, SB_LINEDOWN, nLargest, 41, false},
        {"page down takes the rows that fill a page", 0, SB_PAGEDOWN, 100, 11, true},
        {"page up", 300, SB_PAGEUP, 200, 21, true},
        {"page up near the top takes the rows there are", 30, SB_PAGEUP, 0, 1, true},
        {"page down near the end stops at the last page", 350, SB_PAGEDOWN, nLargest, 41, true},
        {"top", 250, SB_TOP, 0, 1, true},
        {"top at the top", 0, SB_TOP, 0, 1, false},
        {"bottom shows the last page whole", 0, SB_BOTTOM, nLargest, 41, true},
        {"end of scroll", 100, SB_ENDSCROLL, 100, 11, false},
    };
    for (const Case& c : cases) {
        // One grid serves all cases, so each sets its own start. The host forgets afterwards, and
        // what it then holds comes from the scroll message alone.
        m_grid.SetScrollPosition(c.nFrom, SB_VERT);
        m_host.Forget();
        m_grid.SendMessage(WM_VSCROLL, c.nCode, 0);
        EXPECT_EQ(m_grid.GetScrollPosition(SB_VERT), c.nTo) << c.name;
        EXPECT_EQ(m_grid.GetFirstShownCell().row, c.nFirstRow) << c.name;
        // The parent hears of a scroll only if the position moved: a line up at the top or a line
        // down at the end stays silent.
        EXPECT_EQ(m_host.m_vscrolled.size(), c.bTold ? 1u : 0u) << c.name;
        EXPECT_TRUE(m_grid.IsCellShown(std::min(c.nFirstRow + 9, 50), 1)) << c.name << ": a page of rows shows";
    }
}

TEST_F(GridScroll, WhenEverythingFitsOnlyTheThumbTellsTheParent)
{
    // Four body rows take 80 of the 200 pixels, so there is nowhere to scroll to.
    Make(5, 3, 1, 1, CSize(400, 220));
    for (UINT nCode : {SB_LINEUP, SB_LINEDOWN, SB_PAGEUP, SB_PAGEDOWN, SB_TOP, SB_BOTTOM})
        m_grid.SendMessage(WM_VSCROLL, nCode, 0);
    EXPECT_TRUE(m_host.m_vscrolled.empty());
    EXPECT_EQ(m_grid.GetScrollPosition(SB_VERT), 0);
    // The position stays 0, yet the parent is told, unlike with the codes above.
    m_grid.SendMessage(WM_VSCROLL, SB_THUMBTRACK, 0);
    EXPECT_EQ(m_host.m_vscrolled.size(), 1u);
}

TEST_F(GridScroll, ColumnsScrollByTheirOwnWidths)
{
    Make(5, 10, 1, 1, CSize(400, 220));
    m_grid.SetColumnWidth(1, 100);
    // The first column is now 100 wide, so the ranges are computed again before scrolling. A step
    // right moves by the width of the column that leaves: 100 first, then 60 more.
    m_grid.RecalcScrollRanges();
    m_grid.SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
    EXPECT_EQ(m_grid.GetScrollPosition(SB_HORZ), 100);
    EXPECT_EQ(m_grid.GetFirstShownCell().col, 2);
    m_grid.SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
    EXPECT_EQ(m_grid.GetScrollPosition(SB_HORZ), 160);
    m_grid.SendMessage(WM_HSCROLL, SB_LINELEFT, 0);
    EXPECT_EQ(m_grid.GetScrollPosition(SB_HORZ), 100);
    m_grid.SendMessage(WM_HSCROLL, SB_RIGHT, 0);
    // The body is 100 + 8 * 60 = 580 pixels wide and 340 show beside the fixed column, so the
    // right end is 579 - 340 + 1 = 240.
    EXPECT_EQ(m_grid.GetScrollPosition(SB_HORZ), m_grid.m_nHScrollMax - 340 + 1);
    m_grid.SendMessage(WM_HSCROLL, SB_LEFT, 0);
    EXPECT_EQ(m_grid.GetScrollPosition(SB_HORZ), 0);
    EXPECT_TRUE(m_host.m_vscrolled.empty()) << "the parent hears only of vertical scrolls";
}

TEST_F(GridScroll, AWheelNotchScrollsThreeLines)
{
    Make(51, 3, 1, 1, CSize(400, 220));
    m_grid.SetScrollPosition(100, SB_VERT);
    ClickCell(12, 1); // the grid has the focus, so the wheel reaches it
    // One notch up is three lines of ten, from 100 to 70. The later -240 is two notches down, 60
    // in all, from 70 to 130.
    plat::SendMouseInput(m_host.m_hWnd, plat::MouseAction::Wheel, plat::MouseButton::None, CPoint(100, 100), 0, 120);
    EXPECT_EQ(m_grid.GetScrollPosition(SB_VERT), 100) << "the steps are posted";
    plat::PumpMessages();
    EXPECT_EQ(m_grid.GetScrollPosition(SB_VERT), 70);
    plat::SendMouseInput(m_host.m_hWnd, plat::MouseAction::Wheel, plat::MouseButton::None, CPoint(100, 100), 0, -240);
    plat::PumpMessages();
    EXPECT_EQ(m_grid.GetScrollPosition(SB_VERT), 130);
}

TEST(GridWheel, TheWheelLinesComeFromTheRegistry)
{
    struct Case {
        const wchar_t* lines;
        // A notch is 120, and positive values scroll up. Five lines at -120 move from 200 to 250,
        // while 40 is only a third of a notch.
        short delta;
        int nTo;    // from position 200; -1: only where it ends counts
        int nShown; // a row shown afterwards, -1: none checked
    } cases[] = {
        {L"-1", 120, 100, -1}, // one page up of ten rows
        {L"1", 40, 200, -1},   // a part of a notch moves nothing
        {L"5", -120, 250, -1},
        // Line counts beyond the rows scroll to an end, and never the wrong way.
        {L"100000", -120, -1, 50},
        {L"2147483647", -120, -1, 50},
        {L"2147483647", 120, -1, 1},
    };
    plat::SetClock(plat::ClockMode::Stepped, 1'700'000'000'000);
    for (const Case& c : cases) {
        plat::SetRegistryString(L"HKCU\\Control Panel\\Desktop", L"WheelScrollLines", std::wstring(c.lines));
        CWnd host;
        ASSERT_TRUE(host.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, 0, 0, 400, 220, nullptr, nullptr));
        CGridCtrl grid;
        ASSERT_TRUE(grid.Create(CRect(0, 0, 400, 220), &host));
        grid.HideScrollBars();
        grid.SetColumnCount(2);
        grid.SetRowCount(51);
        grid.SetFixedRowCount(1);
        for (int r = 0; r < 51; ++r)
            grid.SetRowHeight(r, 20);
        grid.RecalcScrollRanges();
        grid.SetScrollPosition(200, SB_VERT);
        // The delta travels in the high word. The cast keeps the 16 bits of a negative value,
        // which the receiver reads back as signed.
        grid.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(c.delta)), 0);
        int nPosted = 0;
        // Takes only this grid's vertical scroll messages and dispatches each one, so the steps
        // are counted and still carried out.
        for (MSG msg; PeekMessage(&msg, grid.m_hWnd, WM_VSCROLL, WM_VSCROLL, PM_REMOVE); ++nPosted)
            DispatchMessage(&msg);
        // Keeps a huge line count in the registry from flooding the queue with one message a line.
        EXPECT_LE(nPosted, 51) << plat::WideToUtf8(c.lines) << ": no more steps than rows";
        plat::PumpMessages();
        if (c.nTo >= 0) {
            EXPECT_EQ(grid.GetScrollPosition(SB_VERT), c.nTo) << plat::WideToUtf8(c.lines);
        }
        if (c.nShown >= 0) {
            EXPECT_TRUE(grid.IsCellShown(c.nShown, 1)) << plat::WideToUtf8(c.lines) << " row " << c.nShown;
        }
        grid.DestroyWindow();
        host.DestroyWindow();
    }
    // The setting outlives this test, and the wheel test above counts on three lines a notch.
    plat::SetRegistryString(L"HKCU\\Control Panel\\Desktop", L"WheelScrollLines", std::wstring(L"3"));
    plat::SetClock(plat::ClockMode::Real);
}

TEST_F(GridScroll, EnsureVisibleBringsTheCellIn)
{
    // The 190 pixels below the header hold nine and a half rows, so the last row on screen is cut.
    Make(51, 12, 1, 1, CSize(400, 210));
    m_grid.EnsureVisible(30, 9);
    EXPECT_TRUE(m_grid.IsCellShown(30, 9));
    CRect rc, rcClient;
    ASSERT_TRUE(m_grid.GetCellRect(30, 9, &rc));
    m_grid.GetClientRect(&rcClient);
    EXPECT_LE(rc.right, rcClient.right) << "a column cut by the edge scrolls once more";
    // The cell must also clear the fixed columns on the left, or they would cover part of it.
    EXPECT_GE(rc.left, m_grid.GetHeaderColumnsWidth());

    m_grid.EnsureVisible(3, 2);
    EXPECT_TRUE(m_grid.IsCellShown(3, 2)) << "back up and left";

    m_grid.EnsureVisible(-1, -1);
    EXPECT_EQ(m_grid.GetFirstShownCell(), CCellID(1, 1)) << "back to the first row and column";
}

TEST_F(GridScroll, AScrollTakesTheFocus)
{
    Make(51, 3, 1, 1, CSize(400, 220));
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, 500, 0, 50, 50, nullptr, nullptr));
    // Moves the focus away first; otherwise the grid might have it already and the check would
    // prove nothing.
    other.SetFocus();
    m_grid.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(CWnd::GetFocus(), &m_grid);
    other.DestroyWindow();
}

} // namespace
