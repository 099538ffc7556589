// The grid's rows, columns and cells: counts, insertion and deletion, new cells' formats, and
// what the owner and the parent hear when a row object lands in a row.
#include "GridTestSupport.h"

#include <cstring>
#include <cwchar>
#include <functional>
#include <vector>

using namespace gridtest;

namespace {

using GridStructure = GridTest;

TEST_F(GridStructure, ANewGridIsEmptyAndItsFirstColumnMakesTheHeaderRow)
{
    // No window is created: counts, texts, formats and the measuring of the heading have to work
    // without one.
    CGridCtrl grid;
    EXPECT_EQ(grid.GetRowCount(), 0);
    EXPECT_EQ(grid.GetColumnCount(), 0);
    // The grid has no rows yet, so inserting the column also adds row 0 to hold the heading.
    EXPECT_EQ(grid.InsertColumn(L"代码"), 0);
    EXPECT_EQ(grid.GetRowCount(), 1);
    EXPECT_EQ(grid.GetColumnCount(), 1);
    EXPECT_EQ(grid.GetItemText(0, 0), L"代码");
    EXPECT_EQ(grid.GetItemFormat(0, 0), UINT(DT_CENTER | DT_VCENTER | DT_SINGLELINE));
    EXPECT_GT(grid.GetColumnWidth(0), grid.GetMargin() * 2) << "the heading's width, margins included";
}

TEST_F(GridStructure, CountChangesKeepFixedCountsAndTheFocusInsideTheTable)
{
    Make(10, 5, 2, 1);
    EXPECT_TRUE(m_grid.SetRowCount(10));
    EXPECT_EQ(m_grid.GetItemText(9, 4), L"9:4") << "the same count changes nothing";

    // Six rows leave indices 0 to 5, so a focus in row 7 has no cell to stay on.
    m_grid.MoveFocusCell(7, 3);
    m_grid.SetRowCount(6);
    EXPECT_EQ(m_grid.GetFocusCell(), CCellID(-1, -1)) << "the focus row went";
    EXPECT_EQ(m_grid.GetFixedRowCount(), 2);
    m_grid.SetRowCount(1);
    EXPECT_EQ(m_grid.GetFixedRowCount(), 1) << "fewer rows than fixed ones lower the fixed count";

    m_grid.MoveFocusCell(0, 4);
    // Three columns leave indices 0 to 2, and column 4 goes just as the focus row did above.
    m_grid.SetColumnCount(3);
    EXPECT_EQ(m_grid.GetFocusCell(), CCellID(-1, -1));
    m_grid.SetColumnCount(0);
    EXPECT_EQ(m_grid.GetFixedColumnCount(), 0);

    // Only one row is left here. Lowering the row count pulls the fixed count down with it, while
    // raising the fixed count pushes the row count up, so fixed rows never exceed rows.
    EXPECT_TRUE(m_grid.SetFixedRowCount(4));
    EXPECT_EQ(m_grid.GetRowCount(), 4) << "fixed rows beyond the rows add rows";
}

// The focus cell swallowed by more fixed rows or columns loses its focus mark with the focus:
// after a click elsewhere the grid has one focused cell, the one clicked.
TEST_F(GridStructure, FixingTheFocusRowOrColumnLeavesOneFocusedCellAfterTheNextClick)
{
    const struct {
        const char* what;
        bool bRows;
    } cases[] = {{"fixed rows", true}, {"fixed columns", false}};
    for (const auto& c : cases) {
        Make(10, 6, 1, 1);
        ClickCell(2, 2);
        ASSERT_EQ(m_grid.GetFocusCell(), CCellID(2, 2)) << c.what;
        // Three fixed rows cover rows 0 to 2, and three fixed columns cover columns 0 to 2, so
        // either change takes in the focused cell (2,2).
        EXPECT_TRUE(c.bRows ? m_grid.SetFixedRowCount(3) : m_grid.SetFixedColumnCount(3));
        EXPECT_EQ(m_grid.GetFocusCell(), CCellID(-1, -1)) << c.what;
        ClickCell(5, 4);
        std::vector<CCellID> focused;
        // The state bits of all cells are read, headers included, because GetFocusCell names one
        // cell and would not show a mark left behind in another.
        for (int r = 0; r < m_grid.GetRowCount(); ++r)
            for (int col = 0; col < m_grid.GetColumnCount(); ++col)
                if (m_grid.GetItemState(r, col) & GCS_FOCUSED)
                    focused.emplace_back(r, col);
        EXPECT_EQ(focused, std::vector<CCellID>{CCellID(5, 4)}) << c.what;
        // Make creates both windows again on the next pass, so these have to go first, the grid
        // before its parent.
        m_grid.DestroyWindow();
        m_host.DestroyWindow();
    }
}

TEST_F(GridStructure, NewRowsTakeTheFormatAboveAndNewColumnsAreCentred)
{
    Make(3, 2, 1, 0);
    const UINT nRight = DT_RIGHT | DT_VCENTER | DT_SINGLELINE;
    // Row 2 is the last row. Row 3 takes its format from it and row 4 from row 3, column by
    // column, which is why column 0 keeps format 0.
    m_grid.GetCell(2, 1)->m_nFormat = nRight;
    m_grid.SetRowCount(5);
    EXPECT_EQ(m_grid.GetItemFormat(3, 1), nRight);
    EXPECT_EQ(m_grid.GetItemFormat(4, 1), nRight);
    EXPECT_EQ(m_grid.GetItemFormat(4, 0), 0u);

    // The old column 1 moves to index 2, and its right-aligned cells have no effect on the format
    // of the new column beside it.
    EXPECT_EQ(m_grid.InsertColumn(L"名称", 1), 1);
    EXPECT_EQ(m_grid.GetColumnCount(), 3);
    EXPECT_EQ(m_grid.GetItemText(0, 1), L"名称");
    EXPECT_EQ(m_grid.GetItemText(2, 2), L"2:1") << "the old column moved right";
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(m_grid.GetItemFormat(r, 1), UINT(DT_CENTER | DT_VCENTER | DT_SINGLELINE)) << r;
    // The columns are now 0 to 2; a position equal to the count is refused, not taken as an
    // append.
    EXPECT_EQ(m_grid.InsertColumn(L"x", 3), -1) << "a column past the end";
}

TEST_F(GridStructure, DeletingFixedRowsAndColumnsLowersTheFixedCounts)
{
    Make(6, 4, 2, 2);
    // Four cells are selected first, so a count of zero after the deletion means something.
    m_grid.ApplySelectionRange(2, 2, 3, 3);
    // Row 1 is one of the two fixed rows, so the fixed count falls from 2 to 1 together with the
    // row count from 6 to 5.
    EXPECT_TRUE(m_grid.DeleteRow(1));
    EXPECT_EQ(m_grid.GetFixedRowCount(), 1);
    EXPECT_EQ(m_grid.GetRowCount(), 5);
    EXPECT_EQ(m_grid.GetSelectedCount(), 0) << "deleting clears the selection";
    EXPECT_TRUE(m_grid.DeleteColumn(0));
    EXPECT_EQ(m_grid.GetFixedColumnCount(), 1);
    // With row 1 and column 0 gone, the cell made as row 2, column 1 sits at (1,0).
    EXPECT_EQ(m_grid.GetItemText(1, 0), L"2:1");
    // Five rows end at index 4; an index past the end or below zero is refused with FALSE.
    EXPECT_FALSE(m_grid.DeleteRow(5));
    EXPECT_FALSE(m_grid.DeleteColumn(-1));
    EXPECT_TRUE(m_grid.DeleteAllItems());
    EXPECT_EQ(m_grid.GetRowCount() + m_grid.GetColumnCount() + m_grid.GetFixedRowCount() + m_grid.GetFixedColumnCount(), 0);
}

// Column 0 of a row below the headers carries the row object: putting a cell there tells the
// row owner where the object now sits and the parent which row changed.
TEST_F(GridStructure, PuttingACellInColumnZeroReportsTheRow)
{
    Make(5, 3, 1, 1);
    CRowOwner owner;
    m_grid.SetRowOwner(&owner);
    RowObject object{7, -1};
    CGridCell* pCell = m_grid.GetCell(3, 0);
    pCell->m_lParam = reinterpret_cast<LPARAM>(&object);

    struct Case {
        int row, col;
        bool bData;
        int nGridRow; // what the row object says afterwards
        std::vector<int> rows;
    } cases[] = {
        {4, 0, true, 4, {4}},   // a row below the headers
        {0, 0, true, -1, {}},   // the header row
        {2, 1, true, -1, {}},   // another column
        {1, 0, false, -1, {1}}, // no item data: nothing to write, the row still changed
    };
    for (const Case& c : cases) {
        // Starting from -1 makes a write by the owner visible, and its absence too.
        object.nGridRow = -1;
        pCell->m_lParam = c.bData ? reinterpret_cast<LPARAM>(&object) : 0;
        // SetCell leaves the cell it replaces alone, so the pointer is kept here to put that cell
        // back.
        CGridCell* pOld = m_grid.GetCell(c.row, c.col);
        m_host.Forget();
        m_grid.SetCell(c.row, c.col, pCell);
        EXPECT_EQ(object.nGridRow, c.nGridRow) << c.row << "," << c.col;
        EXPECT_EQ(m_host.m_rowsChanged, c.rows) << c.row << "," << c.col;
        // Until this line pCell sits in two places at once. Putting the old cell back leaves it in
        // row 3 alone before the next case; the report this causes is dropped by the next Forget.
        m_grid.SetCell(c.row, c.col, pOld);
    }
}

// Item data that is no row object (a number, say) is never written through: without a row
// owner nothing but the parent hears of the move.
TEST_F(GridStructure, ItemDataIsNeverWrittenThroughWithoutARowOwner)
{
    Make(4, 2, 1, 0);
    CGridCell* pCell = m_grid.GetCell(2, 0);
    pCell->m_lParam = 0x1234; // not a pointer
    // Fetched before row 3 is overwritten, as afterwards the grid no longer leads to this cell.
    CGridCell* pOther = m_grid.GetCell(3, 0);
    m_grid.SetCell(3, 0, pCell);
    m_grid.SetCell(2, 0, pOther);
    // One notice for each SetCell in the order of the calls: row 3 first, then row 2.
    EXPECT_EQ(m_host.m_rowsChanged, (std::vector<int>{3, 2}));
    EXPECT_EQ(m_grid.GetItemData(3, 0), 0x1234);
}

TEST_F(GridStructure, AccessorsAnswerNothingOutsideTheTable)
{
    Make(3, 3, 1, 1);
    // Indices run from 0 to 2. Outside them a read answers with a null pointer, an empty text, 0
    // or -1, and a write returns FALSE.
    EXPECT_EQ(m_grid.GetCell(3, 0), nullptr);
    EXPECT_EQ(m_grid.GetItemText(-1, 0), L"");
    EXPECT_EQ(m_grid.GetItemData(0, 3), 0);
    EXPECT_FALSE(m_grid.SetItemText(0, 5, L"x"));
    EXPECT_FALSE(m_grid.SetItemState(9, 9, GCS_SELECTED));
    EXPECT_EQ(m_grid.GetRowHeight(3), -1);
    // Column 1 exists; here the negative width is what gets refused.
    EXPECT_FALSE(m_grid.SetColumnWidth(1, -5));
    griditem_t item;
    item.row = 5;
    item.mask = GIM_TEXT;
    EXPECT_FALSE(m_grid.GetItem(&item));
    item.row = 2;
    item.col = 1;
    // The mask names the fields wanted, so both text and state are asked for before they are
    // compared.
    item.mask = GIM_TEXT | GIM_STATE;
    m_grid.SetItemState(2, 1, GCS_READONLY);
    ASSERT_TRUE(m_grid.GetItem(&item));
    EXPECT_EQ(item.strText, L"2:1");
    EXPECT_EQ(item.nState, UINT(GCS_READONLY));
}

TEST_F(GridStructure, TheSelectionMapFollowsTheSelectedBitAndKeepsRowsBeyond65535Apart)
{
    CGridCtrl grid;
    grid.SetColumnCount(2);
    grid.SetRowCount(70000);
    // 65537 is 65536 + 1, so cut to 16 bits it equals 1. A map that kept only 16 bits of the row
    // would take this cell and (1,1) for the same one and count a single selected cell.
    ASSERT_TRUE(grid.SetItemState(65537, 1, GCS_SELECTED));
    ASSERT_TRUE(grid.SetItemState(1, 1, GCS_SELECTED));
    EXPECT_EQ(grid.GetSelectedCount(), 2) << "row 65537 and row 1 are two cells";
    const cellrange_t bounds = grid.GetSelectionBounds();
    EXPECT_EQ(bounds.nMinRow, 1);
    EXPECT_EQ(bounds.nMaxRow, 65537);
    // Freeing a selected cell must take it out of the selection map as well, or the count would
    // include a cell that is gone. Asking for its state afterwards still works and shows it
    // unselected.
    grid.FreeCell(grid.GetCell(65537, 1), 65537, 1);
    EXPECT_EQ(grid.GetSelectedCount(), 1);
    EXPECT_FALSE(grid.GetItemState(65537, 1) & GCS_SELECTED);
}

TEST_F(GridStructure, EditingMarksCellsBelowAndRightOfTheHeadersOnly)
{
    Make(3, 3, 1, 1);
    // One fixed row and one fixed column make (0,2) and (2,0) headers. They get no mark of their
    // own, yet the grid as a whole counts as modified.
    m_grid.SetModified(0, 2);
    m_grid.SetModified(2, 0);
    EXPECT_FALSE(m_grid.GetItemState(0, 2) & GCS_MODIFIED);
    EXPECT_FALSE(m_grid.GetItemState(2, 0) & GCS_MODIFIED);
    EXPECT_TRUE(m_grid.IsModified());
    m_grid.SetModified(1, 1);
    EXPECT_TRUE(m_grid.GetItemState(1, 1) & GCS_MODIFIED);
    // The read-only bit closes this one cell to editing, whereas SetEditable(FALSE) below also
    // closes (2,1), which could be edited just before.
    m_grid.SetItemState(2, 2, GCS_READONLY);
    EXPECT_FALSE(m_grid.CanEditCell(2, 2));
    EXPECT_TRUE(m_grid.CanEditCell(2, 1));
    m_grid.SetEditable(FALSE);
    EXPECT_FALSE(m_grid.CanEditCell(2, 1));
}

// A grid makes a row's cells where they are first looked at: whatever was done to the grid
// before, a cell made late must be the cell a grid that made it at once holds there.
TEST(GridCellsMadeLate, ACellMadeWhenFirstLookedAtIsTheCellMadeWithItsRow)
{
    using Step = std::function<void(CGridCtrl&)>;
    // Neither format is 0 or the centred one of inserted columns, so a cell that took its format
    // from the wrong place shows up.
    const UINT nRight = DT_RIGHT | DT_VCENTER | DT_SINGLELINE, nLeft = DT_LEFT | DT_SINGLELINE;
    LOGFONT lfBig{};
    lfBig.lfHeight = -18;
    lfBig.lfWeight = FW_BOLD;
    // At most LF_FACESIZE - 1 characters go into the zeroed structure, so the name always ends in
    // a null.
    std::wcsncpy(lfBig.lfFaceName, L"Arial", LF_FACESIZE - 1);
    CFont big;
    ASSERT_TRUE(big.CreateFontIndirect(&lfBig));
    const Step grow = [](CGridCtrl& g) { g.SetRowCount(g.GetRowCount() + 3); };
    // GetCell makes this one cell even in the late grid, and rows added below must then take its
    // format in both.
    const Step rightAbove = [&](CGridCtrl& g) { g.GetCell(g.GetRowCount() - 1, 1)->m_nFormat = nRight; };
    const Step wider = [](CGridCtrl& g) { g.SetColumnCount(g.GetColumnCount() + 2); };
    const Step insert = [](CGridCtrl& g) { g.InsertColumn(L"新", 1); };
    const Step deleteColumn = [](CGridCtrl& g) { g.DeleteColumn(2); };
    const Step deleteRow = [](CGridCtrl& g) { g.DeleteRow(2); };
    const Step font = [&](CGridCtrl& g) { g.SetFont(&big); };
    const Step exchange = [](CGridCtrl& g) { g.ExchangeRows(1, g.GetRowCount() - 1); };
    const Step sort = [](CGridCtrl& g) { g.QuickSortByText(1, FALSE); };
    // Rows 3 to 7 are new after this. Following leftInColumn2 they take the left format of row 2,
    // the last row kept, and nothing from the rows dropped.
    const Step shrinkThenGrow = [](CGridCtrl& g) {
        g.SetRowCount(3);
        g.SetRowCount(8);
    };
    const Step leftInColumn2 = [&](CGridCtrl& g) {
        // Every second row only, so neighbours differ and a format taken from the wrong row is
        // noticed.
        for (int r = 0; r < g.GetRowCount(); r += 2)
            g.GetCell(r, 2)->m_nFormat = nLeft;
    };
    const Step fixed = [](CGridCtrl& g) {
        g.SetFixedRowCount(2);
        g.SetFixedColumnCount(1);
    };
    // The cells with the rows' item data move to column 1, and the late grid must show the data
    // there and not in the new column 0.
    const Step frontColumn = [](CGridCtrl& g) { g.InsertColumn(L"前", 0); };
    const Step deleteFront = [](CGridCtrl& g) { g.DeleteColumn(0); };
    const Step itemsOnAll = [](CGridCtrl& g) {
        // 200 and up, where the setup gives 100 and up, so an old value left in place is told
        // apart.
        for (int r = 0; r < g.GetRowCount(); ++r)
            g.SetItemData(r, 0, 200 + r);
    };
    const Step cellPutInFront = [](CGridCtrl& g) {
        auto* pCell = new CGridCell;
        pCell->m_lParam = 77;
        // SetCell does not free the cell it replaces, so that is done here; deleting a null
        // pointer does nothing if there is none. Nothing may look at (2,0) before the next line,
        // as the grid could still hold the freed pointer.
        delete g.PeekCell(2, 0);
        g.SetCell(2, 0, pCell);
    };
    const Step emptied = [](CGridCtrl& g) {
        g.DeleteAllItems();
        g.SetColumnCount(3);
        g.SetRowCount(4);
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"rows added under a cell of its own format", {rightAbove, grow, grow}},
        {"columns added and inserted", {wider, insert, grow}},
        {"a column and a row taken out", {leftInColumn2, deleteColumn, deleteRow, grow}},
        {"the font set between additions", {grow, font, wider, grow}},
        {"rows exchanged and sorted before they are looked at", {rightAbove, grow, exchange, sort, grow}},
        {"fewer rows, then more", {leftInColumn2, shrinkThenGrow, insert}},
        {"fixed rows and columns set", {grow, fixed, wider, grow}},
        {"everything deleted and made again", {rightAbove, font, emptied, grow}},
        {"item data carried by rows exchanged, sorted and taken out", {exchange, sort, deleteRow, grow, itemsOnAll, sort}},
        {"a column put in front of the item data", {grow, frontColumn}},
        {"a column put in front of item data given again, then taken out", {grow, frontColumn, itemsOnAll, deleteFront, sort}},
        {"a cell put into column 0 over item data", {cellPutInFront, sort, shrinkThenGrow}},
    };
    // This test does not use the GridTest fixture, so it sets the stepped clock itself and returns
    // to the real one at the end.
    plat::SetClock(plat::ClockMode::Stepped, 1'700'000'000'000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CWnd host;
        ASSERT_TRUE(host.CreateEx(0, nullptr, L"", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr));
        CGridCtrl atOnce, late;
        ASSERT_TRUE(atOnce.Create(CRect(0, 0, 200, 300), &host));
        // Both grids are 200 by 300 and lie side by side in the host, so size cannot make them
        // differ.
        ASSERT_TRUE(late.Create(CRect(200, 0, 400, 300), &host));
        const auto lookAtAll = [](CGridCtrl& g) {
            for (int r = 0; r < g.GetRowCount(); ++r)
                for (int col = 0; col < g.GetColumnCount(); ++col)
                    g.GetCell(r, col);
        };
        for (CGridCtrl* pGrid : {&atOnce, &late}) {
            pGrid->SetColumnCount(3);
            pGrid->SetRowCount(4);
            for (int r = 0; r < 4; ++r) {
                CString s;
                // The texts fall from 3 to 0 down the rows. Exchanging rows 1 and 3 gives 3, 0, 1,
                // 2, so the downward sort that follows has rows to move.
                s.Format(L"%d", 3 - r);
                pGrid->SetItemText(r, 1, s);
                pGrid->SetItemData(r, 0, 100 + r); // the row's object, given before any cell is made
            }
        }
        for (const Step& step : c.steps) {
            // After each step all cells of the first grid are made, while the late grid has only
            // those a step itself touched. Looking at the late grid here would make the two alike
            // and the test empty.
            step(atOnce);
            lookAtAll(atOnce);
            step(late);
        }
        // The loops below use one pair of indices for both grids, so unequal counts stop the test
        // here.
        ASSERT_EQ(late.GetRowCount(), atOnce.GetRowCount());
        ASSERT_EQ(late.GetColumnCount(), atOnce.GetColumnCount());
        for (int r = 0; r < atOnce.GetRowCount(); ++r) {
            // Read before the cells are made: the item data is the row's all the same.
            EXPECT_EQ(late.GetItemData(r, 0), atOnce.GetItemData(r, 0)) << "row " << r;
            for (int col = 0; col < atOnce.GetColumnCount(); ++col) {
                const CGridCell* pWant = atOnce.GetCell(r, col);
                // Most cells of the late grid may be made only by this call, after all the steps
                // have run.
                const CGridCell* pGot = late.GetCell(r, col);
                // Stops on a cell that one grid has and the other lacks, so pGot can be read below
                // whenever pWant is not null.
                ASSERT_EQ(pGot != nullptr, pWant != nullptr) << r << "," << col;
                if (!pWant)
                    continue;
                EXPECT_EQ(pGot->m_strText, pWant->m_strText) << r << "," << col;
                EXPECT_EQ(pGot->m_nFormat, pWant->m_nFormat) << r << "," << col;
                EXPECT_EQ(pGot->m_nState, pWant->m_nState) << r << "," << col;
                EXPECT_EQ(pGot->m_crBkClr, pWant->m_crBkClr) << r << "," << col;
                EXPECT_EQ(pGot->m_crFgClr, pWant->m_crFgClr) << r << "," << col;
                EXPECT_EQ(pGot->m_nImage, pWant->m_nImage) << r << "," << col;
                EXPECT_EQ(pGot->m_lParam, pWant->m_lParam) << r << "," << col;
                // Compares all bytes, including those after the end of the face name, so both
                // grids must fill the structure in the same way.
                EXPECT_EQ(std::memcmp(&pGot->m_lfFont, &pWant->m_lfFont, sizeof(LOGFONT)), 0) << r << "," << col;
            }
        }
        atOnce.DestroyWindow();
        late.DestroyWindow();
        host.DestroyWindow();
    }
    plat::SetClock(plat::ClockMode::Real);
}

} // namespace
