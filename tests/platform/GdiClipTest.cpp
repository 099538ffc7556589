// Clipping and origins: drawing stops exactly at the clip edges, in logical and device terms.
#include "tests/platform/GdiFixture.h"

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);

class GdiClip : public GdiFixture {
protected:
    void SetUp() override { SetUpCanvas(8, 6); }
    // The fill is far larger than the canvas on all sides, so the clip alone decides what gets
    // painted, even when a test has moved the origin by a few pixels.
    void FillAll() { m_dc.FillSolidRect(-50, -50, 100, 100, kBlack); }
};

TEST_F(GdiClip, IntersectClipRectStopsFillsAtItsRightAndBottomEdges)
{
    // Right and bottom are exclusive: columns 2 to 4 and rows 1 to 3 stay open. A single rectangle
    // is reported as SIMPLEREGION.
    EXPECT_EQ(m_dc.IntersectClipRect(2, 1, 5, 4), SIMPLEREGION);
    FillAll();
    EXPECT_TRUE(Looks({"........", "..###...", "..###...", "..###...", "........", "........"}));
}

TEST_F(GdiClip, ClipAppliesToLinesTextAndPixelsAlike)
{
    m_dc.IntersectClipRect(2, 1, 5, 4);
    m_dc.MoveTo(0, 2);
    m_dc.LineTo(8, 2);
    m_dc.SetPixel(6, 1, kBlack);
    // Pixel (6, 1) is on the canvas but outside the clip, so reading it fails just as writing it
    // has no effect.
    EXPECT_EQ(m_dc.GetPixel(6, 1), CLR_INVALID);
    EXPECT_TRUE(Looks({"........", "........", "..###...", "........", "........", "........"}));
}

// A slanted line may lie wholly inside the clip, or cross a hole in it: either way only its own
// pixels inside the clip change, once each, so an XOR line drawn twice leaves nothing behind.
TEST_F(GdiClip, ASlantedLineChangesOnlyItsPixelsInsideTheClip)
{
    // The line falls one row for two columns and leaves out its end point (8, 4). Columns 3 and 4
    // share row 2, which is just what the hole removes.
    const std::vector<std::string> whole{"#.......", ".##.....", "...##...", ".....##.", ".......#", "........"};
    const std::vector<std::string> holed{"#.......", ".##.....", "........", ".....##.", ".......#", "........"};
    for (bool hole : {false, true}) {
        SetUpCanvas(8, 6);
        if (hole)
            m_dc.ExcludeClipRect(3, 0, 5, 6);
        m_dc.MoveTo(0, 0);
        m_dc.LineTo(8, 4);
        EXPECT_TRUE(Looks(hole ? holed : whole)) << (hole ? "with a hole" : "inside");
        // XOR with white inverts a pixel: the black line turns white in the first pass and black
        // again in the second.
        CPen white(PS_SOLID, 1, RGB(255, 255, 255));
        CPen* pOld = m_dc.SelectObject(&white);
        const int nOldRop = m_dc.SetROP2(R2_XORPEN);
        for (int pass = 0; pass < 2; ++pass) {
            m_dc.MoveTo(0, 0);
            m_dc.LineTo(8, 4);
        }
        m_dc.SetROP2(nOldRop);
        m_dc.SelectObject(pOld);
        EXPECT_TRUE(Looks(hole ? holed : whole)) << (hole ? "with a hole" : "inside") << ", after two XOR lines";
    }
}

TEST_F(GdiClip, ExcludeClipRectLeavesAHole)
{
    // What remains around the hole cannot be described by one rectangle, hence COMPLEXREGION.
    EXPECT_EQ(m_dc.ExcludeClipRect(2, 2, 6, 4), COMPLEXREGION);
    FillAll();
    EXPECT_TRUE(Looks({"########", "########", "##....##", "##....##", "########", "########"}));
}

TEST_F(GdiClip, SuccessiveIntersectionsNarrowAndSelectClipRgnNullRemovesTheClip)
{
    m_dc.IntersectClipRect(0, 0, 6, 6);
    // Columns 0 to 5 and 3 to 7 have 3 to 5 in common, and rows 0 and 1 remain. Without a clip the
    // box is the whole bitmap again.
    m_dc.IntersectClipRect(3, 0, 8, 2);
    CRect box;
    EXPECT_EQ(m_dc.GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, CRect(3, 0, 6, 2));
    m_dc.SelectClipRgn(nullptr);
    EXPECT_EQ(m_dc.GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, CRect(0, 0, 8, 6));
}

TEST_F(GdiClip, ClipToAPolygonRegion)
{
    CRgn tri;
    const POINT pts[] = {{0, 0}, {6, 0}, {0, 6}};
    // A pixel belongs to the region when its centre is inside. In row 0 the centre of column 4 is
    // inside, while that of column 5 lies on the slanted edge and is out, so five pixels remain.
    ASSERT_TRUE(tri.CreatePolygonRgn(pts, 3, ALTERNATE));
    m_dc.SelectClipRgn(&tri);
    FillAll();
    EXPECT_TRUE(Looks({"#####...", "####....", "###.....", "##......", "#.......", "........"}));
}

TEST_F(GdiClip, TheDcKeepsItsOwnCopyOfASelectedClipRegion)
{
    CRgn rgn;
    rgn.CreateRectRgn(0, 0, 2, 2);
    m_dc.SelectClipRgn(&rgn);
    // Neither enlarging nor deleting the region after the selection may reach the clip, which
    // stays at 2 x 2.
    rgn.SetRectRgn(0, 0, 8, 6);
    rgn.DeleteObject();
    FillAll();
    EXPECT_EQ(At(1, 1), 0u);
    EXPECT_EQ(At(2, 2), 0xFFFFFFu);
}

TEST_F(GdiClip, ViewportOriginMovesDrawingAndClipRectsButNotClipRegions)
{
    m_dc.SetViewportOrg(2, 1);
    m_dc.IntersectClipRect(0, 0, 3, 3); // logical: device (2, 1) .. (5, 4)
    FillAll();
    EXPECT_TRUE(Looks({"........", "..###...", "..###...", "..###...", "........", "........"}));
    CRgn rgn;
    rgn.CreateRectRgn(0, 0, 1, 1); // device coordinates
    // The region replaces the earlier clip and is not shifted by the origin (2, 1). The next fill
    // starts at logical (-2, -1), which is device (0, 0), so it offers the whole canvas and one
    // pixel passes.
    m_dc.SelectClipRgn(&rgn);
    m_dc.FillSolidRect(-2, -1, 8, 6, RGB(255, 0, 0));
    EXPECT_EQ(At(0, 0), 0xFF0000u);
    EXPECT_EQ(At(1, 1), 0xFFFFFFu);
}

TEST_F(GdiClip, WindowOriginMovesTheOtherWay)
{
    // The window origin is subtracted where a viewport origin is added: logical (1, 1) becomes
    // device (0, 0).
    m_dc.SetWindowOrg(1, 1);
    m_dc.SetPixel(1, 1, kBlack);
    EXPECT_EQ(At(0, 0), 0u);
    CPoint pt(3, 3);
    m_dc.LPtoDP(&pt);
    EXPECT_EQ(pt, CPoint(2, 2));
}

TEST_F(GdiClip, PtVisibleAndRectVisibleFollowTheClip)
{
    m_dc.IntersectClipRect(2, 2, 4, 4);
    EXPECT_TRUE(m_dc.PtVisible(2, 2));
    EXPECT_FALSE(m_dc.PtVisible(4, 2));
    // The first rectangle shares just pixel (3, 3) with the clip. The second begins at the
    // exclusive corner (4, 4) and shares nothing.
    CRect inside(3, 3, 10, 10), outside(4, 4, 10, 10);
    EXPECT_TRUE(m_dc.RectVisible(&inside));
    EXPECT_FALSE(m_dc.RectVisible(&outside));
}

TEST_F(GdiClip, FiguresReachingFarOutsideTheBitmapDrawOnlyTheirVisiblePart)
{
    m_dc.MoveTo(-100, 3);
    m_dc.LineTo(100, 3);
    EXPECT_TRUE(Looks({"........", "........", "........", "########", "........", "........"}));
    CBrush red(RGB(255, 0, 0));
    CBrush* old = m_dc.SelectObject(&red);
    // The canvas lies deep inside both figures and their outlines pass outside it, so the corners
    // must show the brush and not the pen.
    m_dc.Ellipse(-20, -20, 40, 40);
    const POINT pts[] = {{-5, -5}, {50, 2}, {3, 60}};
    m_dc.Polygon(pts, 3);
    m_dc.SelectObject(old);
    EXPECT_EQ(At(0, 0), 0xFF0000u);
    EXPECT_EQ(At(7, 5), 0xFF0000u);
}

} // namespace
