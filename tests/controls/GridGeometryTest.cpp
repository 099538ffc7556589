// Where the grid's cells lie on screen as it scrolls, which cell a point hits, the ranges shown,
// and the sizes the font and the content give.
#include "GridTestSupport.h"

using namespace gridtest;

namespace {

using GridGeometry = GridTest;

TEST_F(GridGeometry, CellsAndPointsAgreeWhileScrolled)
{
    // Five columns of 60 pixels end at x 300 inside a window of 400, so the hit at x 350 below
    // falls where no column lies.
    Make(40, 5, 1, 1, CSize(400, 300));
    m_grid.SetScrollPosition(20, SB_VERT); // two rows down
    EXPECT_EQ(m_grid.GetFirstShownCell(), CCellID(3, 1));

    CRect rc;
    ASSERT_TRUE(m_grid.GetCellRect(3, 1, &rc));
    // Row 3 now lies straight under the 20-pixel header row. The last pixel belongs to the cell,
    // which gives 60 + 60 - 1 = 119 and 20 + 20 - 1 = 39.
    EXPECT_EQ(rc, CRect(60, 20, 119, 39)) << "right and bottom included";
    ASSERT_TRUE(m_grid.GetCellRect(0, 2, &rc));
    EXPECT_EQ(rc, CRect(120, 0, 179, 19)) << "a header cell of a shown column";
    EXPECT_FALSE(m_grid.GetCellRect(2, 1, &rc)) << "a row scrolled away has no place";
    EXPECT_FALSE(m_grid.GetCellRect(2, 0, &rc)) << "nor has its row header";

    // bFixed says whether header cells count as hits. At (10, 50) the row header answers with
    // column 0 when it is TRUE and with -1 when it is FALSE, and row 4 is found both times: a miss
    // in one direction leaves the other index valid.
    struct Hit {
        CPoint pt;
        BOOL bFixed;
        CCellID cell;
    } hits[] = {
        {CPoint(60, 20), TRUE, CCellID(3, 1)},   {CPoint(119, 39), TRUE, CCellID(3, 1)},
        {CPoint(120, 40), TRUE, CCellID(4, 2)},  {CPoint(10, 50), TRUE, CCellID(4, 0)},
        {CPoint(10, 50), FALSE, CCellID(4, -1)}, {CPoint(70, 5), TRUE, CCellID(0, 1)},
        {CPoint(350, 50), TRUE, CCellID(4, -1)}, // right of the last column
        {CPoint(-1, 50), TRUE, CCellID(4, -1)},
    };
    for (const Hit& h : hits)
        EXPECT_EQ(m_grid.HitTestCell(h.pt, h.bFixed), h.cell) << h.pt.x << "," << h.pt.y;
}

TEST_F(GridGeometry, TheShownRangeCountsCutRowsAndTheWhollyShownOneDoesNot)
{
    // The headers take 60 pixels of the width and 20 of the height, which leaves 340 / 60 = 5.67
    // columns and 270 / 20 = 13.5 rows. With a cut cell on both sides, the two ranges must differ
    // by one row and one column.
    Make(40, 10, 1, 1, CSize(400, 290)); // 13.5 body rows and 5.67 body columns fit
    CRect rcShown;
    const cellrange_t shown = m_grid.GetShownBodyRange(&rcShown);
    EXPECT_EQ(shown.nMinRow, 1);
    EXPECT_EQ(shown.nMaxRow, 14);
    EXPECT_EQ(shown.nMinCol, 1);
    EXPECT_EQ(shown.nMaxCol, 6);
    EXPECT_EQ(rcShown, CRect(0, 0, 400, 290));
    const cellrange_t whole = m_grid.GetWhollyShownRange();
    EXPECT_EQ(whole.nMaxRow, 13);
    EXPECT_EQ(whole.nMaxCol, 5);
    EXPECT_TRUE(m_grid.IsCellShown(14, 6)) << "partly shown counts";
    EXPECT_FALSE(m_grid.IsCellShown(15, 1));

    // Three columns of 60 pixels end at 180, so the rectangle stops there and not at the window's
    // 400. Its right edge is exclusive, unlike the one GetCellRect gives.
    m_grid.SetColumnCount(3); // the columns end inside the window
    m_grid.GetShownBodyRange(&rcShown);
    EXPECT_EQ(rcShown.right, 180);
}

TEST_F(GridGeometry, AutoSizedColumnsStayBetween20And300Pixels)
{
    Make(4, 3, 1, 1);
    // The loop starts at row 0 because the header's text counts towards the fitted width too.
    for (int r = 0; r < 4; ++r) {
        m_grid.SetItemText(r, 1, L"");
        m_grid.SetItemText(r, 2, L"");
    }
    m_grid.SetItemText(2, 2, CString(L'W', 200));
    ASSERT_TRUE(m_grid.FitColumnWidth(1));
    EXPECT_EQ(m_grid.GetColumnWidth(1), 20);
    ASSERT_TRUE(m_grid.FitColumnWidth(2));
    EXPECT_EQ(m_grid.GetColumnWidth(2), 300);
    // The grid has columns 0 to 2, so 3 is out of range and the call reports failure.
    EXPECT_FALSE(m_grid.FitColumnWidth(3));
}

TEST_F(GridGeometry, AutoSizeMeasuresHeadersBoldWithFourMarginsAndSix)
{
    Make(3, 2, 1, 1);
    m_grid.SetItemText(0, 1, L"成交量");
    // The body texts are shorter than the header's, so the header alone decides the width.
    m_grid.SetItemText(1, 1, L"1");
    m_grid.SetItemText(2, 1, L"22");
    ASSERT_TRUE(m_grid.FitColumnWidth(1));
    CClientDC dc(&m_grid);
    LOGFONT lf = *m_grid.GetItemFont(0, 1);
    lf.lfWeight = FW_SEMIBOLD;
    CFont bold;
    bold.CreateFontIndirect(&lf);
    CFont* pOld = dc.SelectObject(&bold);
    const int nText = dc.GetTextExtent(CString(L"成交量")).cx;
    // The font must leave the DC before it is destroyed, and bold is destroyed before dc because
    // it was declared later.
    dc.SelectObject(pOld);
    EXPECT_EQ(m_grid.GetColumnWidth(1), nText + 4 * m_grid.GetMargin() + 6);
}

TEST_F(GridGeometry, ANewFontSetsTheDefaultsButKeepsTheSizesThereAre)
{
    Make(2, 2, 1, 1);
    LOGFONT lf{};
    lf.lfHeight = -20;
    wcscpy(lf.lfFaceName, L"宋体");
    CFont font;
    font.CreateFontIndirect(&lf);
    // The font gives new defaults for margin, row height and column width, but row 1 keeps the
    // height it had.
    m_grid.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(font)), TRUE);
    EXPECT_EQ(m_grid.GetRowHeight(1), kRowHeight);

    CClientDC dc(&m_grid);
    CFont* pOld = dc.SelectObject(&font);
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    const int nSpace = dc.GetTextExtent(CString(L" ")).cx;
    dc.SelectObject(pOld);
    EXPECT_EQ(m_grid.GetMargin(), nSpace);
    EXPECT_EQ(m_grid.GetItemFont(1, 1)->lfHeight, -20) << "every cell takes the font";
    // Row 2 is added after the font change, so it is the first row to take the new default height;
    // column 2 does the same for the width below.
    m_grid.SetRowCount(3);
    EXPECT_EQ(m_grid.GetRowHeight(2), tm.tmHeight + tm.tmExternalLeading + 2 * nSpace);
    m_grid.SetColumnCount(3);
    EXPECT_EQ(m_grid.GetColumnWidth(2), 12 * tm.tmAveCharWidth + 2 * nSpace);
    EXPECT_NE(reinterpret_cast<HFONT>(m_grid.SendMessage(WM_GETFONT)), nullptr);
}

} // namespace
