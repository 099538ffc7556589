// What the grid looks like: its cells, headers, highlight and lines, held by snapshots and pixel
// probes, and what a paint draws (only the cells on screen).
#include "GridTestSupport.h"

#include "platform/wnd/Composition.h"
#include "tests/support/Snapshot.h"

#include <cwchar>
#include <functional>
#include <memory>
#include <vector>

using namespace gridtest;

namespace {

// Surface pixels and COLORREF values are compared only after this conversion, so the probes don't
// depend on how a surface orders its colour bytes.
std::uint32_t Px(COLORREF clr) { return plat::ToPixel(clr); }

class GridPaint : public GridTest {
protected:
    // Reads from the host's surface, so x and y are host coordinates. The probes work out a cell's
    // place from columns of 60 and rows of 20 pixels: cell (2, 1) starts at (60, 40).
    std::uint32_t At(int x, int y) const { return plat::GetWindowSurface(m_host.m_hWnd)->At(x, y); }
    // RenderWindow paints what has been invalidated, so host and grid are both marked whole first.
    // A test that wants a partial paint must call InvalidateRect and RenderWindow itself instead.
    void Render()
    {
        m_host.Invalidate();
        m_grid.Invalidate();
        plat::RenderWindow(m_host.m_hWnd);
    }
};

// A grid as a user meets it: a header row and two fixed columns (number and name) shaded by
// their owner, prices in their own colours right-aligned, a selected row and the focus in it.
void FillQuoteGrid(CGridCtrl& grid)
{
    // Picked by r % 5 for body rows, which start at 1: row 1 shows the second name, and row 5
    // wraps round to the first.
    static const wchar_t* names[] = {L"浦发银行", L"白云机场", L"东风汽车", L"中国国贸", L"首创股份"};
    grid.SetItemText(0, 0, L"序");
    grid.SetItemText(0, 1, L"名称");
    for (int c = 2; c < grid.GetColumnCount(); ++c) {
        CString s;
        s.Format(L"列%d", c);
        grid.SetItemText(0, c, s);
    }
    // Works on any grid with at least two columns and a cell in every place. The fixed row and
    // column counts must be set before the call, because the shading at the end reads them.
    for (int r = 1; r < grid.GetRowCount(); ++r) {
        CString s;
        s.Format(L"%d", r);
        grid.SetItemText(r, 0, s);
        grid.SetItemText(r, 1, names[r % 5]);
        for (int c = 2; c < grid.GetColumnCount(); ++c) {
            // Prices are computed from the row and column, so every run draws the same text for
            // the snapshots. Row 1, column 2 gives 10 + 13 % 40 = 23 and 15 % 100 = 15, hence
            // "23.15"; the whole part stays within 10 to 49.
            s.Format(L"%d.%02d", 10 + (r * 7 + c * 3) % 40, (r * 13 + c) % 100);
            grid.SetItemText(r, c, s);
            CGridCell* pCell = grid.GetCell(r, c);
            pCell->m_nFormat = DT_RIGHT | DT_VCENTER | DT_SINGLELINE;
            // Colours run in diagonals: (1, 2) sums to 3 and is red, (1, 3) sums to 4 and is
            // green, and (1, 4) sums to 5 and keeps the colour it had.
            if ((r + c) % 3 == 0)
                pCell->m_crFgClr = RGB(255, 0, 0);
            else if ((r + c) % 3 == 1)
                pCell->m_crFgClr = RGB(0, 128, 0);
        }
        grid.GetCell(r, 0)->m_nFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
        grid.GetCell(r, 1)->m_nFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
    }
    for (int c = 0; c < grid.GetColumnCount(); ++c)
        grid.GetCell(0, c)->m_nFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    // The owner shades its headers.
    for (int r = 0; r < grid.GetRowCount(); ++r)
        for (int c = 0; c < grid.GetColumnCount(); ++c)
            if (r < grid.GetFixedRowCount() || c < grid.GetFixedColumnCount())
                grid.GetCell(r, c)->m_crBkClr = ::GetSysColor(COLOR_BTNFACE);
}

TEST_F(GridPaint, AGridOf40RowsAnd20ColumnsWithFixedRowsAndColumns)
{
    Make(40, 20, 1, 2, CSize(560, 380));
    FillQuoteGrid(m_grid);
    m_grid.SetColumnWidth(0, 36);
    m_grid.SetColumnWidth(1, 72);
    // The ranges depend on the column widths, so they are computed again after the two fixed
    // columns change and before anything scrolls.
    m_grid.RecalcScrollRanges();
    // List mode and single row selection are set before the click, so that the click on (4, 3)
    // selects under them and the picture shows the whole row highlighted.
    m_grid.SetListMode(TRUE);
    m_grid.SetSingleRowSelection(TRUE);
    ClickCell(4, 3);
    Render();
    EXPECT_TRUE(testsupport::WindowMatchesSnapshot(m_grid.m_hWnd, "tests/controls/snapshots/grid-40x20-top.png"));

    // Scrolled to the middle both ways: the headers stay, the body moves under them.
    m_grid.SetScrollPosition(150, SB_VERT);
    // The message carries no position of its own (its high word is 0); the place to scroll to is
    // the one set just before. Vertical positions count ten a row, so 150 is 15 rows down, while
    // horizontal ones are pixels, so 420 is seven columns of 60.
    m_grid.SendMessage(WM_VSCROLL, SB_THUMBTRACK, 0);
    m_grid.SetScrollPosition(420, SB_HORZ);
    m_grid.SendMessage(WM_HSCROLL, SB_THUMBTRACK, 0);
    Render();
    EXPECT_TRUE(testsupport::WindowMatchesSnapshot(m_grid.m_hWnd, "tests/controls/snapshots/grid-40x20-scrolled.png"));
}

TEST_F(GridPaint, CellsWithoutColoursOfTheirOwnFollowTheGridsColours)
{
    // Six rows of 20 and four columns of 60 fill the 240 x 120 window exactly. The texts are
    // emptied and the lines turned off, so a probe inside a cell can only meet its background.
    Make(6, 4, 1, 1, CSize(240, 120));
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 4; ++c)
            m_grid.SetItemText(r, c, L"");
    m_grid.SetGridLines(GRIDLINES_NONE);
    m_grid.GetCell(2, 2)->m_crBkClr = RGB(0, 0, 255);
    Render();
    EXPECT_EQ(At(90, 50), Px(::GetSysColor(COLOR_WINDOW))) << "cell (2, 1) of no colour of its own";
    EXPECT_EQ(At(30, 50), Px(::GetSysColor(COLOR_WINDOW))) << "a fixed cell fills like the others";
    EXPECT_EQ(At(130, 50), Px(RGB(0, 0, 255))) << "cell (2, 2) keeps its own";

    // Changes the background of cells that have no colour of their own; (2, 2) has one and must
    // stay blue.
    m_grid.SetTextBkColor(RGB(255, 255, 0));
    Render();
    EXPECT_EQ(At(90, 50), Px(RGB(255, 255, 0)));
    EXPECT_EQ(At(130, 50), Px(RGB(0, 0, 255)));

    m_grid.SetBkColor(RGB(0, 255, 0));
    // The cells covered the whole window until now. With three rows left they end at y 60, which
    // leaves the probe at y 100 on the bare window background.
    m_grid.SetRowCount(3);
    Render();
    EXPECT_EQ(At(100, 100), Px(RGB(0, 255, 0))) << "below the last row, the window background";
}

TEST_F(GridPaint, TheHighlightFillsSelectedCellsAndTheHeadersOfTheFocusRowAndKeepsTheTextColour)
{
    Make(6, 4, 1, 1, CSize(240, 120));
    m_grid.SetGridLines(GRIDLINES_NONE);
    m_grid.SetHighLightColor(RGB(0, 0, 128));
    m_grid.GetCell(3, 2)->m_crFgClr = RGB(255, 0, 0);
    // Selects the one cell (3, 2). The focus goes to another row below, so that the marks of
    // selection and of focus can be told apart.
    m_grid.ApplySelectionRange(3, 2, 3, 2);
    // The flag is added to the state the cell already has, since SetItemState is handed the whole
    // state and not a single bit.
    m_grid.SetItemState(0, 3, m_grid.GetItemState(0, 3) | GCS_SELECTED);
    m_grid.MoveFocusCell(2, 1);

    plat::DrawRecorder recorder;
    {
        plat::ScopedDrawRecording recording(recorder);
        Render();
    }
    const std::uint32_t highlight = Px(RGB(0, 0, 128));
    // The probes sit 5 pixels right of and 1 below a cell's corner, clear of its text. Cell (3, 2)
    // starts at (120, 60), which gives (125, 61).
    EXPECT_EQ(At(125, 61), highlight) << "selected cell (3, 2)";
    EXPECT_EQ(At(5, 41), highlight) << "the row header of the focus row (2)";
    EXPECT_EQ(At(185, 1), highlight) << "a selected header cell (0, 3)";
    EXPECT_EQ(At(65, 41), Px(::GetSysColor(COLOR_WINDOW))) << "the focus cell has no mark of its own";
    // Row 3 holds a selected cell, yet its header stays plain: row headers follow the focus and
    // not the selection.
    EXPECT_EQ(At(5, 61), Px(::GetSysColor(COLOR_WINDOW))) << "another row's header";
    plat::DrawRecord text;
    // A fatal check, because the record is read on the next line and would hold nothing useful if
    // the text had not been drawn.
    ASSERT_TRUE(recorder.FindText(L"3:2", &text));
    EXPECT_EQ(text.textColor, RGB(255, 0, 0)) << "the highlight changes only the background";
}

// An image list of one 16 x 16 blue square.
void MakeBlueSquareList(CImageList* pList)
{
    // A fatal googletest check returns from the function it stands in, so this helper must return
    // void and hand its list back through the pointer. The caller goes on after a failure here.
    ASSERT_TRUE(pList->Create(16, 16, ILC_COLOR32, 1, 1));
    CClientDC screen(nullptr);
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    // Made compatible with the screen and not with the memory DC: a fresh memory DC holds a
    // monochrome bitmap, and a bitmap made to match it could not hold the blue.
    bitmap.CreateCompatibleBitmap(&screen, 16, 16);
    CBitmap* pOld = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, 16, 16, RGB(0, 0, 255));
    // The bitmap is taken out of the DC before the image list gets it, because a bitmap can be
    // selected into only one DC at a time.
    dc.SelectObject(pOld);
    // Add answers the index of the new image. It must be 0, the index that the tests store in
    // m_nImage.
    ASSERT_EQ(pList->Add(&bitmap, static_cast<CBitmap*>(nullptr)), 0);
}

TEST_F(GridPaint, ACellShowsItsImageAtItsLeftAndItsTextAfterIt)
{
    Make(4, 3, 1, 1, CSize(240, 120));
    m_grid.SetGridLines(GRIDLINES_NONE);
    // The index is set once and stays through both cases; without a list it must have no effect on
    // the drawing or on where the text starts.
    m_grid.GetCell(2, 1)->m_nImage = 0;
    m_grid.GetCell(0, 2)->m_nImage = 0; // a header cell shows its image too
    const int m = m_grid.GetMargin();
    // Cell (2, 1) starts at (60, 40), the header (0, 2) at (120, 0).
    struct Case {
        const char* szCase;
        bool bList;
        // With the image the text moves right by the image's 16 pixels and a second margin: the
        // image covers 60 + m to 60 + m + 15, and the text starts at 60 + m + 16 + m.
        int nTextLeft; // where the text of (2, 1) starts
        bool bBlue;
    } cases[] = {
        {"without a list only the text", false, 60 + m, false},
        {"with a list the image, then the text", true, 60 + m + m + 16, true},
    };
    CImageList images;
    MakeBlueSquareList(&images);
    for (const Case& c : cases) {
        m_grid.SetImageList(c.bList ? &images : nullptr);
        plat::DrawRecorder recorder;
        {
            plat::ScopedDrawRecording recording(recorder);
            Render();
        }
        const std::uint32_t blue = Px(RGB(0, 0, 255));
        // Comparing the match with bBlue lets the same probes serve both cases: blue is required
        // with the list and forbidden without it. This probe and the next lie near opposite
        // corners of the image, so a shifted or shrunken one fails.
        EXPECT_EQ(At(60 + m + 1, 41) == blue, c.bBlue) << c.szCase;
        EXPECT_EQ(At(60 + m + 15, 40 + 15) == blue, c.bBlue) << c.szCase;
        EXPECT_EQ(At(120 + m + 8, 8) == blue, c.bBlue) << c.szCase;
        EXPECT_NE(At(60 + m + 16, 41), blue) << c.szCase << ": the image keeps its size";
        EXPECT_NE(At(60 + m + 1, 81), blue) << c.szCase << ": the cell below has no image";
        plat::DrawRecord text;
        ASSERT_TRUE(recorder.FindText(L"2:1", &text)) << c.szCase;
        EXPECT_EQ(text.rect.left, c.nTextLeft) << c.szCase;
    }

    // Fitting the column makes room for the image as well as the text.
    m_grid.SetImageList(nullptr);
    // Measured first without a list, to have a width to compare with. Only cell (2, 1) in this
    // column has an image, so it alone makes the second fit wider.
    ASSERT_TRUE(m_grid.FitColumnWidth(1));
    const int nWithout = m_grid.GetColumnWidth(1);
    m_grid.SetImageList(&images);
    ASSERT_TRUE(m_grid.FitColumnWidth(1));
    EXPECT_EQ(m_grid.GetColumnWidth(1), nWithout + 16);
    // The list is a local of this test while the grid belongs to the fixture and outlives it, so
    // the grid has to let go of the list first.
    m_grid.SetImageList(nullptr);
}

TEST_F(GridPaint, GridLinesFollowTheirMode)
{
    struct Case {
        int nMode;
        std::size_t nVertical, nHorizontal;
    } cases[] = {{GRIDLINES_NONE, 0, 0}, {GRIDLINES_HORZ, 0, 5}, {GRIDLINES_VERT, 3, 0}, {GRIDLINES_BOTH, 3, 5}};
    for (const Case& c : cases) {
        // Each case gets a new grid. Tearing down first and setting up after leaves one live
        // fixture at the end of the loop, which googletest's own TearDown then takes away.
        TearDown();
        SetUp();
        Make(6, 4, 1, 1, CSize(400, 300)); // 5 body rows and 3 body columns, all on screen
        m_grid.SetGridLines(c.nMode);
        plat::DrawRecorder recorder;
        {
            plat::ScopedDrawRecording recording(recorder);
            Render();
        }
        std::size_t nVertical = 0, nHorizontal = 0;
        for (const plat::DrawRecord& r : recorder.OfKind(plat::DrawKind::Line)) {
            // Counts only lines in the grid line colour, so other strokes of the paint don't enter
            // the sums. There is one line for each body row and each body column, which gives 5
            // and 3.
            if (r.penColor != RGB(192, 192, 192))
                continue;
            // Equal x at both ends means a vertical line; every other line is taken as horizontal.
            if (r.points[0].x == r.points[1].x)
                ++nVertical;
            else
                ++nHorizontal;
        }
        EXPECT_EQ(nVertical, c.nVertical) << c.nMode;
        EXPECT_EQ(nHorizontal, c.nHorizontal) << c.nMode;
    }
}

TEST_F(GridPaint, NothingIsDrawnWhileDrawingIsNotAllowed)
{
    Make(6, 4, 1, 1);
    CClientDC dc(&m_grid);
    m_grid.SetAllowDraw(FALSE);
    // With drawing off the calls must report FALSE even though the cells exist. The same
    // RepaintCell call answers TRUE once drawing is allowed again, so the refusal comes from the
    // switch alone.
    EXPECT_FALSE(m_grid.RepaintCell(2, 2));
    EXPECT_FALSE(m_grid.InvalidateCellArea(CCellID(2, 2)));
    EXPECT_FALSE(m_grid.PaintBodyCell(&dc, 2, 2, CRect(0, 0, 10, 10)));
    EXPECT_FALSE(m_grid.PaintHeaderCell(&dc, 0, 0, CRect(0, 0, 10, 10)));
    m_grid.SetAllowDraw(TRUE);
    EXPECT_TRUE(m_grid.RepaintCell(2, 2));
    // Row 9 and column 9 lie outside the 6 x 4 grid. Drawing is allowed by now, so this FALSE can
    // only come from the cell.
    EXPECT_FALSE(m_grid.PaintBodyCell(&dc, 9, 9, CRect(0, 0, 10, 10))) << "a missing cell";
}

// A grid that counts the cells it paints.
class CCountingGrid : public CGridCtrl {
public:
    int m_nBody = 0;
    int m_nHeader = 0;
    BOOL PaintBodyCell(CDC* pDC, int nRow, int nCol, const CRect& rect) override
    {
        // Counted before the base class runs, so the number is of cells visited, whether or not
        // the base paints anything for them.
        ++m_nBody;
        return CGridCtrl::PaintBodyCell(pDC, nRow, nCol, rect);
    }
    BOOL PaintHeaderCell(CDC* pDC, int nRow, int nCol, const CRect& rect) override
    {
        ++m_nHeader;
        return CGridCtrl::PaintHeaderCell(pDC, nRow, nCol, rect);
    }
};

TEST(GridPaintCost, APaintVisitsOnlyTheCellsOnScreen)
{
    // This test has no fixture, so it sets the stepped clock itself and must put the real one back
    // at its end for the tests after it.
    plat::SetClock(plat::ClockMode::Stepped, 1'700'000'000'000);
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, 0, 0, 400, 210, nullptr, nullptr));
    CCountingGrid grid;
    ASSERT_TRUE(grid.Create(CRect(0, 0, 400, 210), &host));
    grid.HideScrollBars();
    // Drawing stays off while the 5001 rows are built and sized, and comes back before the ranges
    // are computed and the first paint is asked for.
    grid.SetAllowDraw(FALSE);
    grid.SetColumnCount(30);
    grid.SetRowCount(5001);
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(1);
    for (int r = 0; r < 5001; ++r)
        grid.SetRowHeight(r, 20);
    for (int c = 0; c < 30; ++c)
        grid.SetColumnWidth(c, 60);
    grid.SetAllowDraw(TRUE);
    grid.RecalcScrollRanges();
    // Ten a row, so 25000 skips 2500 body rows and row 2501 is the first one below the header.
    grid.SetScrollPosition(25000, SB_VERT);
    grid.Invalidate();
    plat::RenderWindow(host.m_hWnd);
    // 9.5 body rows and 5.67 body columns show: 10 x 6 body cells, their 10 row headers, the
    // 6 column headers and the corner.
    EXPECT_EQ(grid.m_nBody, 60);
    EXPECT_EQ(grid.m_nHeader, 10 + 6 + 1);

    grid.m_nBody = grid.m_nHeader = 0;
    CRect rc;
    ASSERT_TRUE(grid.GetCellRect(2503, 3, &rc));
    // A square of 2 x 2 pixels, two pixels inside the cell's edges, so the area to paint touches
    // no neighbour.
    grid.InvalidateRect(CRect(rc.left + 2, rc.top + 2, rc.left + 4, rc.top + 4), FALSE);
    plat::RenderWindow(host.m_hWnd);
    EXPECT_EQ(grid.m_nBody, 1) << "a paint of one cell's pixels paints that cell";
    grid.DestroyWindow();
    host.DestroyWindow();
    plat::SetClock(plat::ClockMode::Real);
}

// Paints each cell through a DC object of its own over the paint's DC, as a cell painted alone
// does; being a grid class of its own, it has the grid's backgrounds filled beneath its cells and
// its buffer read from the window first.
class CCellsAloneGrid : public CGridCtrl {
public:
    BOOL PaintBodyCell(CDC* pDC, int nRow, int nCol, const CRect& rect) override
    {
        return Alone(pDC, [&](CDC* pOwn) { return CGridCtrl::PaintBodyCell(pOwn, nRow, nCol, rect); });
    }
    BOOL PaintHeaderCell(CDC* pDC, int nRow, int nCol, const CRect& rect) override
    {
        return Alone(pDC, [&](CDC* pOwn) { return CGridCtrl::PaintHeaderCell(pOwn, nRow, nCol, rect); });
    }

private:
    template <class PaintF>
    static BOOL Alone(CDC* pDC, PaintF paint)
    {
        // A null DC is handed on as it is, so the base class meets it just as it would without
        // this wrapper.
        if (!pDC)
            return paint(pDC);
        CDC own;
        // The temporary object wraps the same HDC, so drawing lands in the same place with the
        // same selected objects, but each cell sees a different CDC object. Anything the grid
        // would carry from cell to cell by way of that object is lost here.
        own.Attach(pDC->GetSafeHdc());
        const BOOL bPainted = paint(&own);
        // Must come before own is destroyed: the destructor of a CDC deletes the handle it still
        // holds, and this one belongs to the paint that is still running.
        own.Detach();
        return bPainted;
    }
};

struct PaintCase {
    const char* name;
    int nRows, nCols;
    // Called without a test, so it must hold a function; a case with nothing to prepare passes an
    // empty lambda. It runs on a filled grid with drawing allowed. thenChange may be left empty.
    std::function<void(CGridCtrl&)> setUp;
    std::function<void(CGridCtrl&)> thenChange; // after the first paint, before the second
};

// What the host shows after a grid of the class is made as the case says and painted (twice when
// the case changes it after the first paint).
template <class Grid>
std::vector<std::uint32_t> GridPicture(const PaintCase& c)
{
    CWnd host;
    // The function returns a value, which rules out googletest's fatal checks, so a failure is
    // only noted here. The host is 10 pixels larger than the grid each way, so paint that spills
    // past the grid shows up in the picture too.
    EXPECT_TRUE(host.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr));
    Grid grid;
    EXPECT_TRUE(grid.Create(CRect(0, 0, 390, 290), &host));
    grid.HideScrollBars();
    grid.SetAllowDraw(FALSE);
    grid.SetRowCount(c.nRows);
    grid.SetColumnCount(c.nCols);
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(2);
    for (int r = 0; r < c.nRows; ++r)
        grid.SetRowHeight(r, 20);
    for (int col = 0; col < c.nCols; ++col)
        grid.SetColumnWidth(col, 60);
    // Comes after the fixed counts are set, as the filling shades the cells that those counts make
    // headers.
    FillQuoteGrid(grid);
    grid.SetAllowDraw(TRUE);
    grid.RecalcScrollRanges();
    // Runs after drawing is switched on, so that a case can switch it off again and have that hold
    // for the paint.
    c.setUp(grid);
    host.Invalidate();
    grid.Invalidate();
    plat::RenderWindow(host.m_hWnd);
    if (c.thenChange) {
        c.thenChange(grid);
        // Nothing is invalidated here, so the second paint covers only what the change itself
        // marked. The rest of the picture is left from the first paint.
        plat::RenderWindow(host.m_hWnd);
    }
    // Taken into a vector while the window still exists, because its surface is looked up through
    // the window handle.
    std::vector<std::uint32_t> pixels = plat::GetWindowSurface(host.m_hWnd)->Pixels();
    grid.DestroyWindow();
    host.DestroyWindow();
    return pixels;
}

LOGFONT FontLike(const CGridCtrl& grid, LONG weight, LONG height, const wchar_t* face = nullptr)
{
    // Starts from the font of cell (0, 0), which must be there. The font case changes rows from 1
    // on, so this base stays the same throughout its loop.
    LOGFONT lf = *grid.GetItemFont(0, 0);
    lf.lfWeight = weight;
    lf.lfHeight = height;
    if (face)
        std::wcsncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

TEST(GridPaintAsCellsAlone, TheGridLooksAsItsCellsPaintedEachAloneOverItsBackgrounds)
{
    plat::SetClock(plat::ClockMode::Stepped, 1'700'000'000'000);
    CImageList images;
    MakeBlueSquareList(&images);
    const auto nothing = [](CGridCtrl&) {};
    const auto takeOut = [](CGridCtrl& g, int r, int col) {
        // The pointer takes over the old cell before the grid's slot is cleared and frees it when
        // the lambda ends. In that order the grid never holds a pointer to a deleted cell.
        std::unique_ptr<CGridCell> pOld(g.GetCell(r, col));
        g.SetCell(r, col, nullptr);
    };
    const PaintCase cases[] = {
        {"a quote grid", 40, 12, nothing, {}},
        {"fewer rows and columns than the window holds", 6, 4, nothing, {}},
        {"cells missing in the body and the headers", 40, 12,
         [&](CGridCtrl& g) {
             // One gap of each kind: a body cell, a row header and a column header.
             takeOut(g, 3, 4);
             takeOut(g, 5, 0);
             takeOut(g, 0, 3);
         },
         {}},
        {"drawing not allowed", 40, 12, [](CGridCtrl& g) { g.SetAllowDraw(FALSE); }, {}},
        {"a selection, the focus and a drop target", 40, 12,
         [](CGridCtrl& g) {
             g.ApplySelectionRange(4, 3, 6, 5);
             g.MoveFocusCell(5, 4);
             g.SetItemState(8, 2, g.GetItemState(8, 2) | GCS_DROPTARGET);
         },
         {}},
        {"cells in fonts of their own", 40, 12,
         [](CGridCtrl& g) {
             for (int r = 1; r < 14; ++r)
                 for (int col = 0; col < 7; ++col) {
                     // Mixes three fonts along each row, so that neighbours keep switching: k 1 is
                     // bold, k 3 is Arial at a larger height, and the others keep the grid's font.
                     // In row 1, column 0 gives 3 and column 3 gives 6 % 5 = 1.
                     const int k = (r * 3 + col) % 5;
                     if (k == 1 || k == 3) {
                         const LOGFONT lf = FontLike(g, k == 1 ? FW_BOLD : FW_NORMAL, k == 1 ? -12 : -16,
                                                     k == 3 ? L"Arial" : nullptr);
                         g.SetItemFont(r, col, &lf);
                     }
                 }
         },
         {}},
        {"scrolled part of a row and a column", 40, 12,
         [](CGridCtrl& g) {
             g.SetScrollPosition(130, SB_VERT);
             // One and a half columns of 60 pixels, so this position falls inside a column and not
             // on its edge.
             g.SetScrollPosition(90, SB_HORZ);
         },
         {}},
        {"a text not clipped, over the next cells", 40, 12,
         [](CGridCtrl& g) {
             g.SetItemText(6, 3, L"1234567890.1234567890");
             g.GetCell(6, 3)->m_nFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP;
             // The long text of (6, 3) runs into this cell. Its own colour makes the order
             // visible: whether its background is filled before or after that text changes the
             // pixels.
             g.GetCell(6, 4)->m_crBkClr = RGB(255, 230, 230);
         },
         {}},
        {"an image wider than its narrow column", 40, 12,
         [&](CGridCtrl& g) {
             g.SetImageList(&images);
             // Nine pixels are less than the 16 of the image, so the image in (3, 4) has to be
             // cut. The one in column 2 has room and serves as the ordinary case.
             g.SetColumnWidth(4, 9);
             g.GetCell(3, 4)->m_nImage = 0;
             g.GetCell(7, 2)->m_nImage = 0;
         },
         {}},
        {"no grid lines", 40, 12, [](CGridCtrl& g) { g.SetGridLines(GRIDLINES_NONE); }, {}},
        {"vertical lines", 10, 5, [](CGridCtrl& g) { g.SetGridLines(GRIDLINES_VERT); }, {}},
        {"without the memory DC", 40, 12, [](CGridCtrl& g) { g.SetDoubleBuffering(FALSE); }, {}},
        {"a part painted again after cells changed", 40, 12, nothing,
         [](CGridCtrl& g) {
             for (int r = 2; r < 9; ++r)
                 for (int col = 1; col < 6; ++col) {
                     g.SetItemText(r, col, L"8.88");
                     g.GetCell(r, col)->m_crBkClr = RGB(255, 255, 200);
                 }
             // Cuts through cells on purpose: x 75 to 230 runs from inside column 1 to inside
             // column 3, and y 50 to 130 from inside row 2 to inside row 6. More cells were
             // changed than the area covers.
             g.InvalidateRect(CRect(75, 50, 230, 130), FALSE);
         }},
        {"a part painted again after a cell went missing", 40, 12, nothing,
         [&](CGridCtrl& g) {
             takeOut(g, 4, 3);
             g.GetCell(5, 3)->m_crBkClr = RGB(200, 255, 255);
             // Cell (4, 3), now gone, covers x 180 to 240 and y 80 to 100 and so lies wholly in
             // this area. What the first paint left there has to be replaced by the background.
             g.InvalidateRect(CRect(120, 60, 250, 140), FALSE);
         }},
    };
    for (const PaintCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case runs twice, once for each class, so its functions must do the same each time
        // and change nothing but the grid they are given.
        const std::vector<std::uint32_t> got = GridPicture<CGridCtrl>(c), alone = GridPicture<CCellsAloneGrid>(c);
        ASSERT_EQ(got.size(), alone.size());
        std::size_t nDiffer = 0, nFirst = got.size();
        for (std::size_t i = 0; i < got.size(); ++i)
            if (got[i] != alone[i] && nDiffer++ == 0)
                nFirst = i;
        // Pixels lie row after row in the host's width of 400, so index 2025 would be x 25, y 5.
        EXPECT_EQ(nDiffer, 0u) << "first at x " << nFirst % 400 << ", y " << nFirst / 400;
    }
    plat::SetClock(plat::ClockMode::Real);
}

} // namespace
