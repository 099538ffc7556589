// The grid's text as other programs see it: the selection as GBK text, a block of text pasted
// at a cell, cells cleared, and a drag of the selection from one grid into another.
#include "GridTestSupport.h"

#include <algorithm>
#include <memory>

using namespace gridtest;

namespace {

// Checks how a grid's selection turns into GBK text and how such text comes back into cells, by
// direct calls, by the edit commands and by mouse drags. The expectations lean on the fixture's
// starting texts, where a cell reads "row:column", so a changed cell is easy to tell from an
// untouched one. Outgoing text is read from a data source or the clipboard, and incoming text goes
// through a data object, the clipboard or a drop. The drag tests add a second grid and must
// install their drag script before the mouse moves, because the whole drag runs inside that move.
std::string Bytes(COleDataSource* pSource)
{
    const std::vector<BYTE>* data = pSource ? pSource->FindData(CF_TEXT) : nullptr;
    return data ? std::string(data->begin(), data->end()) : std::string("<none>");
}

std::string Gbk(const wchar_t* text) { return plat::WideToGbk(text); }

class GridTextExchange : public GridTest {
protected:
    // Pastes the text (as GBK with its zero byte) at the cell.
    BOOL Paste(int nRow, int nCol, const wchar_t* text)
    {
        // The source lives on the stack and the data object refers to it, so both must outlast the
        // paste call. Being declared later, the data object is destroyed first.
        COleDataSource source;
        std::string bytes = plat::WideToGbk(text);
        // CF_TEXT is zero-terminated by convention, and the size passed on counts that zero.
        bytes.push_back('\0');
        source.CacheData(CF_TEXT, bytes.data(), bytes.size());
        COleDataObject data;
        data.Attach(&source);
        return m_grid.PasteTextBlock(nRow, nCol, &data);
    }
    // Whether the grid enables the command, as a menu or a tool bar asks it.
    bool Enabled(UINT nId)
    {
        // Records what the grid's update handler passes to Enable. It starts as FALSE, so a
        // command for which Enable is never called reads as disabled.
        struct Probe : CCmdUI {
            BOOL bOn = FALSE;
            void Enable(BOOL b) override { bOn = b; }
        } probe;
        probe.m_nID = nId;
        probe.DoUpdate(&m_grid);
        return probe.bOn != FALSE;
    }
};

TEST_F(GridTextExchange, ASelectedListRowBecomesOneLineOfGbkText)
{
    Make(4, 4, 1, 1);
    m_grid.SetItemText(2, 0, L"3");
    m_grid.SetItemText(2, 1, L"612345");
    m_grid.SetItemText(2, 2, L"测试");
    m_grid.SetItemText(2, 3, L"");
    // In list mode with single row selection, the click on (2, 2) selects the whole of row 2, so
    // all four columns are exported.
    m_grid.SetListMode(TRUE);
    m_grid.SetSingleRowSelection(TRUE);
    m_grid.SetSortOnHeaderClick(FALSE);
    ClickCell(2, 2);
    std::unique_ptr<COleDataSource> pSource(m_grid.MakeSelectionDataSource());
    // The empty cell in column 3 is written as one space, and no line break follows the last row.
    // The zero is appended as a separate string because a literal would be cut at an embedded
    // zero.
    EXPECT_EQ(Bytes(pSource.get()), "3\t612345\t" + Gbk(L"测试") + "\t " + std::string(1, '\0'));
}

TEST_F(GridTextExchange, BlocksJoinRowsWithCrLfAndPrefixColumnZero)
{
    Make(5, 5, 1, 1);
    // The arguments are first row, first column, last row, last column: rows 1 to 2 of columns 2
    // to 3. Column 0 lies outside the range, yet its text opens each line, as in "1:0", "1:2",
    // "1:3".
    m_grid.ApplySelectionRange(1, 2, 2, 3);
    std::unique_ptr<COleDataSource> pSource(m_grid.MakeSelectionDataSource());
    EXPECT_EQ(Bytes(pSource.get()), std::string("1:0\t1:2\t1:3\r\n2:0\t2:2\t2:3") + '\0');

    // A range of -1 empties the selection, and the result is then a null pointer rather than a
    // source with empty text.
    m_grid.ApplySelectionRange(-1, -1, -1, -1);
    EXPECT_EQ(m_grid.MakeSelectionDataSource(), nullptr) << "nothing selected, nothing to offer";
}

TEST_F(GridTextExchange, PastingFillsABlockFromTheCell)
{
    // Tabs and commas part the cells and line breaks part the rows. Neighbouring tabs count as
    // one, so "a", tab, tab, "b" fills columns 1 and 2 and leaves "1:3" alone. Blank lines do
    // count: two of them empty (1, 1) and (2, 1) before "z" lands in row 3. Surrounding spaces are
    // trimmed.
    struct Case {
        const wchar_t* text;
        std::vector<std::pair<CCellID, const wchar_t*>> cells;
    } cases[] = {
        {L"a\tb\r\nc,d", {{CCellID(1, 1), L"a"}, {CCellID(1, 2), L"b"}, {CCellID(2, 1), L"c"}, {CCellID(2, 2), L"d"}}},
        {L"a\t\tb", {{CCellID(1, 1), L"a"}, {CCellID(1, 2), L"b"}, {CCellID(1, 3), L"1:3"}}},
        {L"  x  ", {{CCellID(1, 1), L"x"}}},
        {L"\n\nz", {{CCellID(1, 1), L""}, {CCellID(2, 1), L""}, {CCellID(3, 1), L"z"}}},
        {L"1\t2\t3\t4\t5", {{CCellID(1, 3), L"3"}}}, // tokens past the last column are dropped
        {L"名称", {{CCellID(1, 1), L"名称"}}},
    };
    for (const Case& c : cases) {
        // The fixture is already set up when the loop starts, so it is torn down first and rebuilt
        // for each case. Otherwise texts and modified marks from one case would carry over into
        // the next.
        TearDown();
        SetUp();
        Make(4, 4, 1, 1);
        // The cell must be selected beforehand, or the last check of the loop would pass without
        // the paste having done anything.
        m_grid.ApplySelectionRange(1, 1, 1, 1);
        ASSERT_TRUE(Paste(1, 1, c.text));
        for (const auto& [cell, expected] : c.cells)
            EXPECT_EQ(m_grid.GetItemText(cell.row, cell.col), expected) << cell;
        EXPECT_TRUE(m_grid.GetItemState(1, 1) & GCS_MODIFIED);
        EXPECT_FALSE(m_grid.GetItemState(1, 1) & GCS_SELECTED) << "a pasted cell is no longer selected";
    }
}

// Only the cells that may be edited take pasted text: a read-only first cell refuses the whole
// paste, and a read-only cell further on keeps its text while the paste goes on around it.
TEST_F(GridTextExchange, PastingWritesNoReadOnlyCell)
{
    Make(4, 4, 1, 1);
    m_grid.SetItemState(1, 2, GCS_READONLY);
    // Drops earlier notices so that the count below covers the paste alone. Two cells are written
    // with two notices each, which makes 4; the read-only cell adds none.
    m_host.Forget();
    ASSERT_TRUE(Paste(1, 1, L"a\tb\tc"));
    EXPECT_EQ(m_grid.GetItemText(1, 1), L"a");
    EXPECT_EQ(m_grid.GetItemText(1, 2), L"1:2");
    EXPECT_EQ(m_grid.GetItemText(1, 3), L"c");
    EXPECT_EQ(m_host.m_notices.size(), 4u) << "a begin and an end for each cell written";

    m_grid.SetItemState(2, 1, GCS_READONLY);
    EXPECT_FALSE(Paste(2, 1, L"x"));
    EXPECT_EQ(m_grid.GetItemText(2, 1), L"2:1");
    m_grid.SetEditable(FALSE);
    EXPECT_FALSE(Paste(3, 3, L"x"));
}

TEST_F(GridTextExchange, ClearingEmptiesTheSelectedWritableCells)
{
    Make(4, 4, 1, 1);
    m_grid.ApplySelectionRange(1, 1, 2, 2);
    // The flag is added to the current state, since setting GCS_READONLY alone would also drop
    // GCS_SELECTED. The cell would then escape clearing for being unselected, not for being
    // read-only.
    m_grid.SetItemState(2, 2, m_grid.GetItemState(2, 2) | GCS_READONLY);
    m_grid.ClearSelectedCells();
    EXPECT_EQ(m_grid.GetItemText(1, 1), L"");
    EXPECT_EQ(m_grid.GetItemText(2, 1), L"");
    EXPECT_EQ(m_grid.GetItemText(2, 2), L"2:2");
    // Of the four selected cells, three are cleared and lose their selection; the read-only (2, 2)
    // keeps both its text and its selection.
    EXPECT_EQ(m_grid.GetSelectedCount(), 1) << "the cleared cells are no longer selected";

    m_grid.SetEditable(FALSE);
    m_grid.ApplySelectionRange(3, 3, 3, 3);
    m_grid.ClearSelectedCells();
    EXPECT_EQ(m_grid.GetItemText(3, 3), L"3:3");
}

TEST_F(GridTextExchange, TheEditCommandsAreEnabledAsTheGridAllows)
{
    Make(4, 4, 1, 1);
    auto enabled = [&](UINT nId) { return Enabled(nId); };
    // Nothing is selected yet, so there is nothing to copy, while selecting everything is already
    // possible.
    EXPECT_FALSE(enabled(ID_EDIT_COPY));
    EXPECT_TRUE(enabled(ID_EDIT_SELECT_ALL));
    m_grid.ApplySelectionRange(1, 1, 1, 2);
    EXPECT_TRUE(enabled(ID_EDIT_COPY));
    EXPECT_TRUE(enabled(ID_EDIT_CUT));
    // Cutting changes cells and depends on the grid being editable; copying just reads them and
    // stays enabled.
    m_grid.SetEditable(FALSE);
    EXPECT_FALSE(enabled(ID_EDIT_CUT));
    EXPECT_TRUE(enabled(ID_EDIT_COPY));
}

// The edit commands reach the clipboard other programs share: a copy leaves GBK text there, a
// paste takes the clipboard's text at the focus cell, a cut copies and then empties.
TEST_F(GridTextExchange, TheEditCommandsGoThroughTheClipboard)
{
    Make(5, 4, 1, 1);
    plat::ClearClipboard();
    m_grid.SetItemText(1, 1, L"浦发银行");
    ClickCell(1, 1);
    ClickCell(1, 2, MK_SHIFT);
    m_grid.SendMessage(WM_COMMAND, ID_EDIT_COPY);
    // Unlike the bytes taken from a data source above, these are compared without a closing zero.
    EXPECT_EQ(plat::GetClipboardAnsiBytes(), "1:0\t" + Gbk(L"浦发银行") + "\t1:2");
    EXPECT_EQ(plat::GetClipboardText(), std::wstring(L"1:0\t浦发银行\t1:2"));

    // Pasted at the focus cell (2, 1), the two lines of two tokens fill rows 2 to 3 of columns 1
    // to 2.
    plat::SetClipboardText(L"名称\t9\r\nx,y");
    ClickCell(2, 1);
    m_grid.SendMessage(WM_COMMAND, ID_EDIT_PASTE);
    EXPECT_EQ(m_grid.GetItemText(2, 1), L"名称");
    EXPECT_EQ(m_grid.GetItemText(2, 2), L"9");
    EXPECT_EQ(m_grid.GetItemText(3, 1), L"x");
    EXPECT_EQ(m_grid.GetItemText(3, 2), L"y");
    EXPECT_TRUE(m_grid.GetItemState(3, 2) & GCS_MODIFIED);

    ClickCell(4, 3);
    m_grid.SendMessage(WM_COMMAND, ID_EDIT_CUT);
    // One cell was selected, but the line still begins with the text of column 0.
    EXPECT_EQ(plat::GetClipboardAnsiBytes(), std::string("4:0\t4:3"));
    EXPECT_EQ(m_grid.GetItemText(4, 3), L"");

    // A grid that may not be edited copies but neither cuts nor pastes.
    m_grid.SetEditable(FALSE);
    // The "q" serves both checks: a paste would write it into (1, 3), and a cut would replace it
    // on the clipboard with "1:0", tab, "1:3".
    plat::SetClipboardText(L"q");
    ClickCell(1, 3);
    m_grid.SendMessage(WM_COMMAND, ID_EDIT_PASTE);
    m_grid.SendMessage(WM_COMMAND, ID_EDIT_CUT);
    EXPECT_EQ(m_grid.GetItemText(1, 3), L"1:3");
    EXPECT_EQ(plat::GetClipboardText(), std::wstring(L"q"));
}

// A picture of the focus cell for dragging: one image of the cell's size, the caller's to keep.
TEST_F(GridTextExchange, TheDragPictureIsTheFocusCell)
{
    Make(4, 4, 1, 1);
    POINT size{};
    EXPECT_EQ(m_grid.MakeDragImage(&size), nullptr) << "no focus cell, no picture";
    ClickCell(2, 2);
    std::unique_ptr<CImageList> pList(m_grid.MakeDragImage(&size));
    ASSERT_NE(pList, nullptr);
    CRect rcCell;
    m_grid.GetCellRect(2, 2, &rcCell);
    EXPECT_EQ(size.x, rcCell.Width());
    EXPECT_EQ(size.y, rcCell.Height());
    EXPECT_EQ(pList->GetImageCount(), 1);
    IMAGEINFO info{};
    ASSERT_TRUE(pList->GetImageInfo(0, &info));
    // rcImage tells where the image sits inside the list's bitmap, so its size is compared and not
    // its position.
    EXPECT_EQ(CRect(info.rcImage).Size(), CSize(rcCell.Width(), rcCell.Height()));
}

TEST_F(GridTextExchange, PasteIsOfferedOnlyWithTextOnTheClipboard)
{
    Make(4, 4, 1, 1);
    auto pasteEnabled = [&] { return Enabled(ID_EDIT_PASTE); };
    ClickCell(1, 1);
    plat::ClearClipboard();
    EXPECT_FALSE(pasteEnabled());
    plat::SetClipboardText(L"a");
    EXPECT_TRUE(pasteEnabled());
    // The clipboard still holds text here, so the read-only state of the focus cell alone turns
    // the command off.
    m_grid.SetItemState(1, 1, m_grid.GetItemState(1, 1) | GCS_READONLY);
    EXPECT_FALSE(pasteEnabled()) << "not onto a read-only focus cell";
}

// Two grids side by side in one window: the left one's selection is dragged with the mouse and
// dropped on a cell of the right one.
class GridDragDrop : public GridTest {
protected:
    void MakePair()
    {
        Make(5, 4, 1, 1, CSize(600, 200));
        // The left grid shrinks to x 0 to 280 so that the target fits beside it at 300 to 580.
        // TargetCell relies on that 300.
        m_grid.MoveWindow(0, 0, 280, 200);
        ASSERT_TRUE(m_target.Create(CRect(300, 0, 580, 200), &m_host));
        m_target.HideScrollBars();
        m_target.SetColumnCount(4);
        m_target.SetRowCount(5);
        m_target.SetFixedRowCount(1);
        m_target.SetFixedColumnCount(1);
        for (int r = 0; r < 5; ++r) {
            m_target.SetRowHeight(r, kRowHeight);
            for (int c = 0; c < 4; ++c)
                m_target.SetItemText(r, c, Name(r, c));
        }
        for (int c = 0; c < 4; ++c)
            m_target.SetColumnWidth(c, kColWidth);
        m_grid.EnableDragAndDrop(TRUE);
        m_target.EnableDragAndDrop(TRUE);
    }
    // The target is a child of the host window, so it goes before the base fixture cleans up. The
    // handle check covers a test that stopped before creating it.
    void TearDown() override
    {
        if (m_target.GetSafeHwnd())
            m_target.DestroyWindow();
        GridTest::TearDown();
    }
    // Selects (1, 1) .. (1, 2) in the left grid, then presses on (1, 1) and moves: the drag.
    void StartDrag()
    {
        ClickCell(1, 1);
        ClickCell(1, 2, MK_SHIFT);
        // The press falls on a cell that is already selected, so the following move with the
        // button held drags the selection. The hook's script runs within that move, and the drag
        // is over when this method returns.
        Mouse(plat::MouseAction::Down, CellPoint(1, 1));
        Mouse(plat::MouseAction::Move, CellPoint(1, 1) + CPoint(4, 0), MK_LBUTTON);
    }
    CPoint TargetCell(int nRow, int nCol) const
    {
        CRect rc;
        m_target.GetCellRect(nRow, nCol, &rc);
        // GetCellRect answers in the target's own coordinates; adding its left edge gives the host
        // coordinates that the drag script uses.
        return rc.CenterPoint() + CPoint(300, 0);
    }

    CGridCtrl m_target;
};

TEST_F(GridDragDrop, AMovedSelectionLandsInTheOtherGridAndLeavesItsPlace)
{
    MakePair();
    UINT nStateDuringDrag = 0;
    plat::ScopedDragDropHook hook([&](plat::DragDropScript& drag) {
        drag.MoveTo(m_host.m_hWnd, TargetCell(2, 1));
        drag.MoveTo(m_host.m_hWnd, TargetCell(3, 2));
        // Captured in mid-drag, because the frame is gone again once the text has been dropped.
        nStateDuringDrag = m_target.GetItemState(3, 2);
        EXPECT_FALSE(m_target.GetItemState(2, 1) & GCS_DROPTARGET) << "the frame left the first cell";
        drag.Drop(m_host.m_hWnd, TargetCell(3, 2));
    });
    StartDrag();
    EXPECT_TRUE(nStateDuringDrag & GCS_DROPTARGET) << "the cell under the drag is framed";
    EXPECT_FALSE(m_target.GetItemState(3, 2) & GCS_DROPTARGET);
    // The dragged line is "1:0", "1:1", "1:2". Dropped at column 2 of 4, its first two tokens land
    // in columns 2 and 3, and the third falls past the last column.
    EXPECT_EQ(m_target.GetItemText(3, 2), L"1:0") << "each line starts with its column-0 text";
    EXPECT_EQ(m_target.GetItemText(3, 3), L"1:1");
    EXPECT_EQ(m_grid.GetItemText(1, 1), L"") << "a move clears what was dragged";
    EXPECT_EQ(m_grid.GetItemText(1, 2), L"");
    EXPECT_EQ(m_grid.GetMouseMode(), GMM_NONE);
    const std::vector<UINT> codes = m_host.Codes();
    EXPECT_NE(std::find(codes.begin(), codes.end(), LVN_BEGINDRAG), codes.end());
}

TEST_F(GridDragDrop, CtrlCopiesAndASourceThatCannotBeEditedKeepsItsText)
{
    MakePair();
    // A grid that may not be edited can still be dragged from; its own cells simply stay as they
    // are.
    m_grid.SetEditable(FALSE);
    plat::ScopedDragDropHook hook([&](plat::DragDropScript& drag) {
        drag.MoveTo(m_host.m_hWnd, TargetCell(2, 2), MK_CONTROL);
        drag.Drop(m_host.m_hWnd, TargetCell(2, 2), MK_CONTROL);
    });
    StartDrag();
    EXPECT_EQ(m_target.GetItemText(2, 3), L"1:1");
    EXPECT_EQ(m_grid.GetItemText(1, 1), L"1:1");
}

TEST_F(GridDragDrop, AReadOnlyCellOrGridShowsNoFrameAndTakesNothing)
{
    MakePair();
    m_target.SetItemState(2, 2, GCS_READONLY);
    UINT nState = 0;
    plat::ScopedDragDropHook hook([&](plat::DragDropScript& drag) {
        drag.MoveTo(m_host.m_hWnd, TargetCell(2, 2));
        nState = m_target.GetItemState(2, 2);
        drag.Drop(m_host.m_hWnd, TargetCell(2, 2));
    });
    StartDrag();
    EXPECT_FALSE(nState & GCS_DROPTARGET);
    EXPECT_EQ(m_target.GetItemText(2, 2), L"2:2");
    EXPECT_EQ(m_grid.GetItemText(1, 1), L"1:1") << "no drop, nothing moved";

    m_target.SetEditable(FALSE);
    // The hook is still installed, so the same script runs again, this time against a target that
    // is not editable as a whole.
    StartDrag();
    EXPECT_EQ(m_target.GetItemText(2, 2), L"2:2");
}

TEST_F(GridDragDrop, EscCancelsTheDrag)
{
    MakePair();
    plat::ScopedDragDropHook hook([&](plat::DragDropScript& drag) {
        drag.MoveTo(m_host.m_hWnd, TargetCell(2, 2));
        drag.Cancel();
        // Cancelling ends the drag at once, inside the script, without any drop.
        EXPECT_TRUE(drag.Ended());
    });
    StartDrag();
    EXPECT_FALSE(m_target.GetItemState(2, 2) & GCS_DROPTARGET);
    EXPECT_EQ(m_target.GetItemText(2, 2), L"2:2");
    EXPECT_EQ(m_grid.GetItemText(1, 1), L"1:1");
}

} // namespace
