// The grid's keys: moving the focus and the selection with the arrows, the page keys, Home, End
// and Tab, with Shift and Ctrl, scrolling sideways, and clearing a cell with Delete.
#include "GridTestSupport.h"

using namespace gridtest;

namespace {

class GridKeys : public GridTest {
protected:
    // 50 body rows under a header row, 10 of them to a page; 8 body columns, 5.67 to a page.
    void MakeList()
    {
        // The counts include the headers. The body is 400 - 60 = 340 pixels wide and 220 - 20 =
        // 200 high, so exactly ten rows fit and none is cut.
        Make(51, 9, 1, 1, CSize(400, 220));
        m_grid.SetListMode(TRUE);
        m_grid.SetSingleRowSelection(TRUE);
        m_grid.SetSortOnHeaderClick(FALSE);
    }
};

TEST_F(GridKeys, TheArrowsMoveTheFocusAndTheSelectedRowUpAndDown)
{
    MakeList();
    ClickCell(3, 2);
    Key(VK_DOWN);
    EXPECT_EQ(m_grid.GetFocusCell(), CCellID(4, 2));
    EXPECT_EQ(SelectedRows(), std::vector<int>{4});
    // Four presses from row 4 pass rows 3, 2 and 1; the fourth finds no body row above and changes
    // nothing.
    Key(VK_UP);
    Key(VK_UP);
    Key(VK_UP);
    Key(VK_UP);
    EXPECT_EQ(m_grid.GetFocusCell(), CCellID(1, 2)) << "the header row is never reached";
    EXPECT_EQ(SelectedRows(), std::vector<int>{1});
}

TEST_F(GridKeys, LeftAndRightScrollAColumnAndLeaveTheFocus)
{
    MakeList();
    ClickCell(3, 2);
    // The eight body columns need 480 pixels and have 340, so there is room to scroll by one
    // column. The focus cell stays the same although the view moves under it.
    Key(VK_RIGHT);
    EXPECT_EQ(m_grid.GetFocusCell(), CCellID(3, 2));
    EXPECT_EQ(m_grid.GetFirstShownCell().col, 2);
    Key(VK_LEFT);
    EXPECT_EQ(m_grid.GetFirstShownCell().col, 1);
    EXPECT_EQ(m_grid.GetFocusCell(), CCellID(3, 2));
}

TEST_F(GridKeys, PageKeysMoveByThePageAndStopAtTheEnds)
{
    MakeList();
    // Starting on the third row of the page tells a move by ten rows (3 to 13) from a jump to the
    // top of the new page, row 11.
    ClickCell(3, 2);
    Key(VK_NEXT);
    EXPECT_EQ(m_grid.GetFirstShownCell().row, 11) << "a page of ten rows on";
    EXPECT_EQ(m_grid.GetFocusCell().row, 13) << "the focus moves by the rows the page moved";
    Key(VK_END);
    EXPECT_EQ(m_grid.GetFocusCell().row, 50);
    Key(VK_NEXT);
    EXPECT_EQ(m_grid.GetFocusCell().row, 50) << "on the last page the focus goes to the last row";
    Key(VK_HOME);
    EXPECT_EQ(m_grid.GetFocusCell().row, 1);
    EXPECT_EQ(m_grid.GetFirstShownCell().row, 1);
    // Two steps down put the focus on row 3 while the first page stays in view, so Page Up cannot
    // scroll and has to move the focus to row 1 by itself.
    Key(VK_DOWN);
    Key(VK_DOWN);
    Key(VK_PRIOR);
    EXPECT_EQ(m_grid.GetFocusCell().row, 1) << "on the first page the focus goes to the first body row";
    EXPECT_EQ(SelectedRows(), std::vector<int>{1});
}

TEST_F(GridKeys, MovingPastTheBottomScrollsTheFocusRowIntoView)
{
    MakeList();
    // Rows 1 to 10 are in view. The first press reaches row 10 without scrolling, and the second
    // needs row 11, which is below the page.
    ClickCell(9, 2);
    Key(VK_DOWN);
    Key(VK_DOWN);
    EXPECT_EQ(m_grid.GetFocusCell().row, 11);
    EXPECT_TRUE(m_grid.IsCellShown(11, 2));
    EXPECT_GT(m_grid.GetFirstShownCell().row, 1);
    EXPECT_FALSE(m_host.m_vscrolled.empty()) << "the parent heard of the scroll";
}

TEST_F(GridKeys, TabWalksTheRowAndWrapsToTheNextOne)
{
    // The body is rows 1 and 2 with columns 1 to 3, so the walk runs from (1, 2) to the end of row
    // 1 and through row 2 to (2, 3), where it ends without wrapping to the top.
    Make(3, 4, 1, 1);
    ClickCell(1, 2);
    Key(VK_TAB);
    EXPECT_EQ(m_grid.GetFocusCell(), CCellID(1, 3));
    Key(VK_TAB);
    EXPECT_EQ(m_grid.GetFocusCell(), CCellID(2, 1)) << "past the last column, the next row's first body column";
    EXPECT_EQ(SelectedCells(), std::vector<CCellID>{CCellID(2, 1)});
    Key(VK_TAB);
    Key(VK_TAB);
    EXPECT_EQ(m_grid.GetFocusCell(), CCellID(2, 3));
    Key(VK_TAB);
    EXPECT_EQ(m_grid.GetFocusCell(), CCellID(2, 3)) << "the last cell keeps the focus";
    EXPECT_EQ(m_grid.SendMessage(WM_GETDLGCODE), DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTTAB);
    // Without DLGC_WANTTAB a dialog keeps the Tab key for moving between its controls.
    m_grid.SetHandleTabKey(FALSE);
    EXPECT_EQ(m_grid.SendMessage(WM_GETDLGCODE), DLGC_WANTARROWS | DLGC_WANTCHARS);
}

TEST_F(GridKeys, DeleteEmptiesAnEditableCellAndTellsTheOwner)
{
    Make(4, 4, 1, 1);
    ClickCell(2, 2);
    // Forgetting the click's notices leaves only those of the Delete key to compare. Delete
    // reports itself as a complete edit, begin and end, though no text is typed.
    m_host.Forget();
    Key(VK_DELETE);
    EXPECT_EQ(m_grid.GetItemText(2, 2), L"");
    EXPECT_TRUE(m_grid.GetItemState(2, 2) & GCS_MODIFIED);
    EXPECT_EQ(m_host.m_notices, (std::vector<Notice>{{LVN_BEGINLABELEDITW, 2, 2}, {LVN_ENDLABELEDITW, 2, 2}}));

    ClickCell(3, 3);
    // The flag is added to the state the cell already has, so its other bits survive. A read-only
    // cell keeps its text, and the owner gets no begin notice either.
    m_grid.SetItemState(3, 3, m_grid.GetItemState(3, 3) | GCS_READONLY);
    m_host.Forget();
    Key(VK_DELETE);
    EXPECT_EQ(m_grid.GetItemText(3, 3), L"3:3");
    EXPECT_TRUE(m_host.m_notices.empty());
}

// Shift and Ctrl with the keys, held as a user holds them: Shift grows the selection from where
// it started, Tab always starts afresh, Ctrl+A selects everything and leaves the arrows plain.
TEST_F(GridKeys, ShiftGrowsTheSelectionFromItsStartAndCtrlLeavesTheArrowsPlain)
{
    Make(8, 5, 1, 1);
    ClickCell(3, 2);
    auto cells = [](std::initializer_list<CCellID> list) { return std::vector<CCellID>(list); };
    // The cells are listed row by row because the comparison is ordered. The same holds for the
    // steps: growing upwards from row 3 still lists (2, 2) first.
    std::vector<CCellID> everything;
    for (int r = 1; r < 8; ++r)
        for (int c = 1; c < 5; ++c)
            everything.emplace_back(r, c);
    // The steps build on each other, each starting from the focus and selection the one before
    // left, so their order matters. A plain or Ctrl arrow also sets a new start: after Ctrl+Down
    // to (4, 1), Ctrl+Shift+Down selects rows 4 and 5 of column 1 and not the earlier cells.
    const struct {
        UINT nModifier; // 0: none
        UINT nKey;
        CCellID focus;
        std::vector<CCellID> selected;
    } steps[] = {
        {VK_SHIFT, VK_DOWN, CCellID(4, 2), cells({{3, 2}, {4, 2}})},
        {VK_SHIFT, VK_DOWN, CCellID(5, 2), cells({{3, 2}, {4, 2}, {5, 2}})},
        {VK_SHIFT, VK_UP, CCellID(4, 2), cells({{3, 2}, {4, 2}})},
        {VK_SHIFT, VK_UP, CCellID(3, 2), cells({{3, 2}})},
        {VK_SHIFT, VK_UP, CCellID(2, 2), cells({{2, 2}, {3, 2}})}, // across the start, upwards
        {0, VK_DOWN, CCellID(3, 2), cells({{3, 2}})},              // a plain arrow starts afresh
        {VK_SHIFT, VK_TAB, CCellID(3, 1), cells({{3, 1}})},        // Shift+Tab goes back, alone
        {VK_CONTROL, 'A', CCellID(3, 1), everything},
        {VK_CONTROL, VK_DOWN, CCellID(4, 1), cells({{4, 1}})},
        {VK_CONTROL | VK_SHIFT << 8, VK_DOWN, CCellID(5, 1), cells({{4, 1}, {5, 1}})},
    };
    for (const auto& s : steps) {
        // One number holds up to two modifier keys, the first in the low byte and the second in
        // the next; a zero byte means no key.
        const UINT modifiers[] = {s.nModifier & 0xFF, s.nModifier >> 8};
        for (UINT m : modifiers)
            if (m)
                plat::SendKeyInput(m_host.m_hWnd, m, true);
        Key(s.nKey);
        // The modifiers are let go after each step, or they would still be held during the next
        // one.
        for (UINT m : modifiers)
            if (m)
                plat::SendKeyInput(m_host.m_hWnd, m, false);
        EXPECT_EQ(m_grid.GetFocusCell(), s.focus) << s.nModifier << " " << s.nKey;
        EXPECT_EQ(SelectedCells(), s.selected) << s.nModifier << " " << s.nKey << " to " << s.focus;
    }
}

TEST_F(GridKeys, ShiftAndTheArrowsSelectWholeRowsInAList)
{
    Make(20, 5, 1, 1);
    m_grid.SetListMode(TRUE);
    // Several rows can stay selected only with single-row selection off. Shift then spans from the
    // clicked row 4 to the focus row 6, and the plain Up afterwards leaves row 5 alone selected.
    m_grid.SetSingleRowSelection(FALSE);
    ClickCell(4, 2);
    plat::SendKeyInput(m_host.m_hWnd, VK_SHIFT, true);
    Key(VK_DOWN);
    Key(VK_DOWN);
    plat::SendKeyInput(m_host.m_hWnd, VK_SHIFT, false);
    EXPECT_EQ(m_grid.GetFocusCell(), CCellID(6, 2));
    EXPECT_EQ(SelectedRows(), (std::vector<int>{4, 5, 6}));
    Key(VK_UP);
    EXPECT_EQ(SelectedRows(), std::vector<int>{5});
}

TEST_F(GridKeys, KeysWithoutAFocusCellDoNothing)
{
    Make(4, 4, 1, 1);
    // The window gets the keyboard focus without a click, so no cell has the focus and its
    // position stays (-1, -1). The keys must not use that as an index.
    m_grid.SetFocus();
    Key(VK_DOWN);
    Key(VK_DELETE);
    EXPECT_EQ(m_grid.GetFocusCell(), CCellID(-1, -1));
    EXPECT_EQ(m_grid.GetItemText(1, 1), L"1:1");
}

} // namespace
