// The grid under the mouse: selecting cells and rows with Shift and Ctrl, header presses,
// resizing columns and rows by their edges, and what the owner hears.
#include "GridTestSupport.h"

#include "platform/wnd/Composition.h"

using namespace gridtest;

namespace {

class GridMouse : public GridTest {
protected:
    // As the stock list runs its grid.
    void ListMode()
    {
        m_grid.SetListMode(TRUE);
        m_grid.SetSingleRowSelection(TRUE);
        m_grid.SetSortOnHeaderClick(FALSE);
    }
    // A double click that stands still, as a hand does: press, release, press again and release
    // at the same point with no move between them.
    void StillDoubleClick(CPoint pt)
    {
        Mouse(plat::MouseAction::Down, pt);
        Mouse(plat::MouseAction::Up, pt);
        Mouse(plat::MouseAction::DoubleClick, pt);
        Mouse(plat::MouseAction::Up, pt);
    }
};

TEST_F(GridMouse, InListModeAClickSelectsTheWholeRowHeadersIncluded)
{
    Make(10, 5, 1, 1);
    ListMode();
    ClickCell(5, 3);
    EXPECT_EQ(SelectedRows(), std::vector<int>{5});
    EXPECT_EQ(SelectedCells().size(), 5u) << "nothing but row 5";
    EXPECT_EQ(m_grid.GetFocusCell(), CCellID(5, 3));

    ClickCell(7, 2, MK_CONTROL);
    EXPECT_EQ(SelectedRows(), std::vector<int>{7}) << "single-row selection drops the old row even with Ctrl";
    EXPECT_EQ(SelectedCells().size(), 5u);
}

TEST_F(GridMouse, CtrlAddsCellsAndShiftSpansFromTheFocus)
{
    Make(10, 6, 1, 1);
    ClickCell(2, 2);
    ClickCell(4, 3, MK_CONTROL);
    EXPECT_EQ(SelectedCells(), (std::vector<CCellID>{CCellID(2, 2), CCellID(4, 3)}));

    ClickCell(2, 2);
    ClickCell(4, 4, MK_SHIFT);
    std::vector<CCellID> block;
    for (int r = 2; r <= 4; ++r)
        for (int c = 2; c <= 4; ++c)
            block.emplace_back(r, c);
    EXPECT_EQ(SelectedCells(), block);
    EXPECT_EQ(m_grid.GetFocusCell(), CCellID(4, 4));
}

TEST_F(GridMouse, DraggingAcrossCellsSelectsTheRectangle)
{
    Make(10, 6, 1, 1);
    Mouse(plat::MouseAction::Down, CellPoint(2, 2));
    Mouse(plat::MouseAction::Move, CellPoint(3, 4), MK_LBUTTON);
    Mouse(plat::MouseAction::Up, CellPoint(3, 4));
    EXPECT_EQ(SelectedCells().size(), 6u);
    EXPECT_EQ(m_grid.GetFocusCell(), CCellID(3, 4));
}

TEST_F(GridMouse, AHeaderPressPutsTheFocusInTheFirstBodyRowOfItsColumn)
{
    Make(10, 5, 1, 1);
    ClickCell(0, 3);
    EXPECT_EQ(m_grid.GetFocusCell(), CCellID(1, 3));
    std::vector<CCellID> column;
    for (int r = 1; r < 10; ++r)
        column.emplace_back(r, 3);
    EXPECT_EQ(SelectedCells(), column) << "outside list mode the column is selected";

    ListMode();
    ClickCell(4, 2);
    ClickCell(0, 1);
    EXPECT_EQ(m_grid.GetFocusCell(), CCellID(1, 1));
    EXPECT_EQ(SelectedRows(), std::vector<int>{4}) << "in list mode a header press selects nothing";

    ClickCell(3, 0);
    EXPECT_EQ(SelectedRows(), std::vector<int>{3}) << "a row header selects its row";
}

TEST_F(GridMouse, TheFocusMovesWithNoticesBeforeAndAfter)
{
    Make(10, 5, 1, 1);
    ClickCell(2, 2);
    m_host.Forget();
    ClickCell(6, 3);
    const std::vector<Notice> expected = {{LVN_ITEMCHANGING, 2, 2}, {LVN_ITEMCHANGED, 6, 3}};
    EXPECT_EQ(m_host.m_notices, expected);
    plat::PumpMessages();
    EXPECT_EQ(m_host.m_nCommands, 2) << "one WM_COMMAND after each release";
}

// A second click on the row already selected, where a drag could start but does not, is a
// plain click: the row stays selected and the focus goes to the cell clicked.
TEST_F(GridMouse, AClickOnTheSelectedRowThatDoesNotMoveKeepsItSelected)
{
    Make(10, 5, 1, 1);
    ListMode();
    m_grid.EnableDragAndDrop(TRUE);
    ClickCell(5, 1);
    ASSERT_EQ(SelectedRows(), std::vector<int>{5});
    ClickCell(5, 3);
    EXPECT_EQ(SelectedRows(), std::vector<int>{5});
    EXPECT_EQ(m_grid.GetFocusCell(), CCellID(5, 3));
    EXPECT_EQ(m_grid.GetMouseMode(), GMM_NONE);
}

TEST_F(GridMouse, APressOnTheFocusCellPreparesAnEdit)
{
    Make(10, 5, 1, 1);
    ClickCell(3, 3);
    m_host.Forget();
    Mouse(plat::MouseAction::Down, CellPoint(3, 3));
    EXPECT_EQ(m_grid.GetMouseMode(), GMM_PREPARE_EDIT);
    Mouse(plat::MouseAction::Up, CellPoint(3, 3));
    EXPECT_EQ(m_host.Codes(), std::vector<UINT>{LVN_BEGINLABELEDITW}) << "the release opens the editor";
    EXPECT_EQ(SelectedCells(), std::vector<CCellID>{CCellID(3, 3)});
}

// The column headers' band: a pointer within three pixels of a column's right edge sizes that
// column, dragged to where the button goes up.
TEST_F(GridMouse, DraggingAColumnEdgeSizesTheColumn)
{
    Make(10, 5, 1, 1);
    const CPoint edge(179, 10); // the right edge of column 2
    Mouse(plat::MouseAction::Move, edge);
    EXPECT_EQ(m_grid.GetMouseMode(), GMM_OVER_COLUMN_DIVIDER);
    Mouse(plat::MouseAction::Down, edge);
    EXPECT_EQ(m_grid.GetMouseMode(), GMM_SIZING_COLUMN);
    Mouse(plat::MouseAction::Move, CPoint(200, 12), MK_LBUTTON);
    Mouse(plat::MouseAction::Up, CPoint(215, 12));
    EXPECT_EQ(m_grid.GetColumnWidth(2), 215 - 120);
    EXPECT_EQ(m_grid.GetMouseMode(), GMM_NONE);

    // Just right of column 3's left edge the edge belongs to column 2.
    Mouse(plat::MouseAction::Move, CPoint(217, 10));
    Mouse(plat::MouseAction::Down, CPoint(217, 10));
    Mouse(plat::MouseAction::Up, CPoint(190, 10));
    EXPECT_EQ(m_grid.GetColumnWidth(2), 190 - 120);
    EXPECT_EQ(m_grid.GetColumnWidth(3), 60);
}

// A size drag that loses the mouse to another window (a pop-up, another program) ends at once:
// the inverted band goes and the grid is idle again, instead of waiting for a release that
// never comes.
TEST_F(GridMouse, LosingTheCaptureWhileSizingEndsTheDragAndErasesTheBand)
{
    Make(10, 5, 1, 1);
    plat::RenderWindow(m_host.m_hWnd);
    const plat::Surface before = *plat::GetWindowSurface(m_host.m_hWnd);
    Mouse(plat::MouseAction::Move, CPoint(179, 10));
    Mouse(plat::MouseAction::Down, CPoint(179, 10));
    Mouse(plat::MouseAction::Move, CPoint(230, 10), MK_LBUTTON);
    EXPECT_NE(plat::GetWindowSurface(m_host.m_hWnd)->At(231, 100), before.At(231, 100)) << "the band shows";

    CWnd popup;
    ASSERT_TRUE(popup.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, 600, 0, 40, 40, nullptr, nullptr));
    popup.SetCapture();
    EXPECT_EQ(m_grid.GetMouseMode(), GMM_NONE);
    EXPECT_EQ(plat::GetWindowSurface(m_host.m_hWnd)->Pixels(), before.Pixels()) << "the band is gone";
    ::ReleaseCapture();
    EXPECT_EQ(m_grid.GetColumnWidth(2), 60) << "nothing was sized";
    popup.DestroyWindow();
}

TEST_F(GridMouse, AStillDoubleClickOnAColumnEdgeFitsTheColumn)
{
    Make(10, 5, 1, 1);
    m_grid.SetItemText(4, 2, L"a text much wider than sixty pixels");
    CClientDC dc(&m_grid);
    int nFitted = 0;
    for (int r = 0; r < 10; ++r)
        nFitted = std::max(nFitted, static_cast<int>(m_grid.MeasureCellText(r, 2, &dc).cx));
    ASSERT_GT(nFitted, kColWidth);
    Mouse(plat::MouseAction::Move, CPoint(179, 10)); // onto the right edge of column 2
    StillDoubleClick(CPoint(179, 10));
    EXPECT_EQ(m_grid.GetColumnWidth(2), nFitted);
    EXPECT_EQ(m_grid.GetColumnWidth(3), kColWidth);
}

TEST_F(GridMouse, ADoubleClickOnARowEdgeFitsTheRowAboveOrTheRowItself)
{
    Make(10, 5, 1, 1);
    m_grid.SetRowHeight(3, 50); // rows 3 at 60..109 and 4 at 110..149
    m_grid.SetRowHeight(4, 40);
    m_grid.RecalcScrollRanges();
    auto doubleClick = [&](CPoint pt) {
        Mouse(plat::MouseAction::Move, pt);
        ASSERT_EQ(m_grid.GetMouseMode(), GMM_OVER_ROW_DIVIDER) << pt.y;
        StillDoubleClick(pt);
    };
    CClientDC dc(&m_grid);
    const int nFitted = m_grid.MeasureCellText(3, 1, &dc).cy;
    ASSERT_LT(nFitted, 40);

    doubleClick(CPoint(10, 112)); // just below row 4's top: the edge of row 3
    EXPECT_EQ(m_grid.GetRowHeight(3), nFitted);
    EXPECT_EQ(m_grid.GetRowHeight(4), 40);

    const int nRow4Top = 60 + nFitted;
    doubleClick(CPoint(10, nRow4Top + 38)); // just above row 4's bottom
    EXPECT_EQ(m_grid.GetRowHeight(4), nFitted);
}

} // namespace
