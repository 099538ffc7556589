// Mapping modes: the window extent scaled onto the viewport extent, in each direction or with one
// scale; figures, clips, text and blits land where the mapping puts them; and MulDiv.
#include "GdiFixture.h"

#include <climits>

namespace {

using GdiMapping = GdiFixture;

// The tests give a canvas DC window and viewport extents, then compare pixels, extents and
// recorded draws with hand-worked figures. A logical coordinate becomes (logical - window origin)
// * viewport extent / window extent, so here x = 3 lands at (3 - 1) * 12 / 6 = 4. The mapping mode
// is set before the extents because MM_TEXT ignores new ones. MulDiv, plain scale-and-round
// arithmetic on integers, is tested without a DC at the end.
TEST_F(GdiMapping, AnAnisotropicMappingScalesEachDirectionOnItsOwn)
{
    SetUpCanvas(12, 8);
    EXPECT_EQ(m_dc.SetMapMode(MM_ANISOTROPIC), MM_TEXT);
    m_dc.SetWindowExt(6, 2);
    m_dc.SetViewportExt(12, 8); // x doubles, y quadruples
    m_dc.SetWindowOrg(1, 0);
    m_dc.FillSolidRect(CRect(1, 0, 3, 1), RGB(0, 0, 0));
    EXPECT_TRUE(Looks({
        "####........",
        "####........",
        "####........",
        "####........",
        "............",
        "............",
        "............",
        "............",
    }));
    POINT pts[2] = {{4, 1}, {7, 2}};
    m_dc.LPtoDP(pts, 2);
    EXPECT_EQ(pts[0].x, 6);
    EXPECT_EQ(pts[0].y, 4);
    m_dc.DPtoLP(pts, 2);
    EXPECT_EQ(pts[1].x, 7);
    EXPECT_EQ(pts[1].y, 2);
}

TEST_F(GdiMapping, AnIsotropicMappingKeepsTheSmallerScaleForBoth)
{
    m_dc.SetMapMode(MM_ISOTROPIC);
    m_dc.SetWindowExt(100, 100);
    // Against the 100 by 100 window the scales would be 4 and 2; the smaller one serves both
    // directions, which cuts the width to 200. The window extent must already be set, since the
    // scales are measured against it.
    m_dc.SetViewportExt(400, 200);
    EXPECT_EQ(m_dc.GetViewportExt(), CSize(200, 200));
    m_dc.SetViewportExt(-300, 600);
    EXPECT_EQ(m_dc.GetViewportExt(), CSize(-300, 300)) << "the sign stays";
    EXPECT_EQ(m_dc.SetMapMode(MM_TEXT), MM_ISOTROPIC);
    EXPECT_EQ(m_dc.GetWindowExt(), CSize(1, 1));
    EXPECT_EQ(m_dc.SetWindowExt(5, 5), CSize(1, 1)) << "MM_TEXT keeps its extents";
    EXPECT_EQ(m_dc.GetWindowExt(), CSize(1, 1));
}

TEST_F(GdiMapping, ClipsAndTheClipBoxFollowTheMapping)
{
    SetUpCanvas(12, 8);
    m_dc.SetMapMode(MM_ANISOTROPIC);
    m_dc.SetWindowExt(1, 1);
    m_dc.SetViewportExt(2, 2);
    m_dc.IntersectClipRect(1, 1, 4, 3); // device 2..8 x 2..6
    CRect box;
    m_dc.GetClipBox(&box);
    EXPECT_EQ(box, CRect(1, 1, 4, 3));
    // At scale 2 this fill covers device 0..12 by 0..8, the entire canvas, so a pixel that stays
    // white was held back by the clip.
    m_dc.FillSolidRect(CRect(0, 0, 6, 4), RGB(0, 0, 0));
    EXPECT_EQ(At(1, 2), 0xFFFFFFu);
    EXPECT_EQ(At(2, 2), 0u);
    EXPECT_EQ(At(7, 5), 0u);
    EXPECT_EQ(At(8, 5), 0xFFFFFFu);
}

// Text keeps its size in logical units: twice the scale, twice the pixels, and what
// GetTextExtent measures is the logical size of what is drawn.
TEST_F(GdiMapping, TextIsDrawnAtItsDeviceSizeAndMeasuredInLogicalUnits)
{
    SetUpCanvas(400, 120);
    CFont font;
    LOGFONT lf{};
    lf.lfHeight = -12;
    wcscpy(lf.lfFaceName, L"宋体");
    font.CreateFontIndirect(&lf);
    CFont* pOld = m_dc.SelectObject(&font);
    const CSize plain = m_dc.GetTextExtent(CString(L"成交量 1234"));

    m_dc.SetMapMode(MM_ANISOTROPIC);
    m_dc.SetWindowExt(100, 100);
    m_dc.SetViewportExt(200, 200);
    const CSize logical = m_dc.GetTextExtent(CString(L"成交量 1234"));
    EXPECT_NEAR(logical.cx, plain.cx, 2);
    EXPECT_NEAR(logical.cy, plain.cy, 2);

    plat::DrawRecorder recorder;
    plat::AttachRecorder(m_dc, &recorder);
    CRect rc(10, 10, 190, 50);
    m_dc.DrawText(CString(L"成交量 1234"), &rc, DT_LEFT | DT_TOP | DT_SINGLELINE);
    plat::AttachRecorder(m_dc, nullptr);
    ASSERT_EQ(recorder.OfKind(plat::DrawKind::Text).size(), 1u);
    const plat::DrawRecord text = recorder.OfKind(plat::DrawKind::Text)[0];
    EXPECT_EQ(text.points[0].x, 20);
    EXPECT_EQ(text.points[0].y, 20);
    EXPECT_EQ(text.fontHeight, -24) << "the glyphs are made for the device";
    EXPECT_NEAR(text.rect.right - text.rect.left, 2 * plain.cx, 4);
    m_dc.SetMapMode(MM_TEXT);
    // The font is destroyed before the fixture's DC, and deleting an object that is still selected
    // trips an assertion, so the old font goes back first.
    m_dc.SelectObject(pOld);
}

TEST_F(GdiMapping, ABlitIntoAScaledDcStretchesItsSource)
{
    SetUpCanvas(8, 4);
    CDC src;
    CBitmap bitmap;
    src.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&src, 2, 1);
    CBitmap* pOld = src.SelectObject(&bitmap);
    src.SetPixel(0, 0, RGB(0, 0, 0));
    src.SetPixel(1, 0, RGB(255, 0, 0));
    m_dc.SetMapMode(MM_ANISOTROPIC);
    m_dc.SetWindowExt(1, 1);
    m_dc.SetViewportExt(2, 2);
    // Only the destination is scaled: logical (1, 0) sized 2 by 1 becomes device (2, 0) sized 4 by
    // 2. The source DC is still in MM_TEXT, so each of its two pixels fills a 2 by 2 block.
    m_dc.BitBlt(1, 0, 2, 1, &src, 0, 0, SRCCOPY);
    EXPECT_TRUE(Looks({
        "..##rr..",
        "..##rr..",
        "........",
        "........",
    }));
    src.SelectObject(pOld);
}

TEST(MulDiv, RoundsHalvesAwayFromZeroAndFailsOnOverflow)
{
    // 5 * 1 / 2 is 2.5 and gives 3, while -2.5 gives -3. INT_MAX * 2 / 2 must survive a product
    // wider than an int. A result that does not fit, or a zero divisor, gives -1, which a caller
    // cannot tell from a genuine -1.
    struct Case {
        int n, num, den, expected;
    } cases[] = {
        {5, 1, 2, 3},   {-5, 1, 2, -3}, {5, 1, -2, -3}, {-5, -1, -2, -3}, {4, 1, 3, 1},
        {1240, 1754, 1240, 1754}, {INT_MAX, 2, 2, INT_MAX}, {INT_MAX, 2, 1, -1}, {7, 3, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(::MulDiv(c.n, c.num, c.den), c.expected) << c.n << " * " << c.num << " / " << c.den;
}

} // namespace
