// Figures and fills: rectangles with their frames inside, ellipses, polygons, brush fills,
// pixels and flood fills.
#include "tests/platform/GdiFixture.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

class GdiFigures : public GdiFixture {
protected:
    void SetUp() override { SetUpCanvas(8, 6); }
    // Runs f with a pen and a brush selected, then selects the previous ones again.
    template <class F>
    void With(CPen* pen, CBrush* brush, F f)
    {
        // A null pen or brush leaves the DC's current one in place. The previous objects come back
        // even if f selected something else, and before the caller's pen and brush are destroyed,
        // so those can be locals of the test.
        CPen* oldPen = pen ? m_dc.SelectObject(pen) : nullptr;
        CBrush* oldBrush = brush ? m_dc.SelectObject(brush) : nullptr;
        f();
        if (oldPen)
            m_dc.SelectObject(oldPen);
        if (oldBrush)
            m_dc.SelectObject(oldBrush);
    }
};

TEST_F(GdiFigures, RectangleFramesInsideAndFillsTheRest)
{
    CBrush red(kRed);
    // With no pen passed, the DC's default black one-pixel pen draws the frame. Right and bottom
    // are exclusive, so the frame runs along columns 1 and 5 and rows 1 and 4, inside the box.
    With(nullptr, &red, [&] { m_dc.Rectangle(1, 1, 6, 5); });
    EXPECT_TRUE(Looks({"........", ".#####..", ".#rrr#..", ".#rrr#..", ".#####..", "........"}));
}

TEST_F(GdiFigures, RectangleWithoutAPenFillsOnePixelLessToTheRightAndBottom)
{
    CBrush red(kRed);
    CPen none(PS_NULL, 1, 0);
    // The box (1, 1, 6, 5) would span columns 1 to 5 and rows 1 to 4. With a null pen the last
    // column and row are dropped, which leaves 4 x 3 pixels.
    With(&none, &red, [&] { m_dc.Rectangle(1, 1, 6, 5); });
    EXPECT_TRUE(Looks({"........", ".rrrr...", ".rrrr...", ".rrrr...", "........", "........"}));
}

TEST_F(GdiFigures, RectangleWithTheHollowBrushDrawsOnlyTheFrame)
{
    m_dc.FillSolidRect(0, 0, 8, 6, kBlue);
    // A hollow brush fills nothing, so the blue laid down before must survive inside the frame.
    m_dc.SelectStockObject(HOLLOW_BRUSH);
    m_dc.Rectangle(0, 0, 8, 6);
    EXPECT_EQ(At(0, 0), 0u);
    EXPECT_EQ(At(7, 5), 0u);
    EXPECT_EQ(At(3, 3), 0x0000FFu);
}

TEST_F(GdiFigures, XorRectangleTwiceRestoresFrameAndInterior)
{
    // The left half is coloured and the right half stays white, so the rectangle crosses two
    // different grounds. The check between the two calls makes sure that something was drawn at
    // all.
    m_dc.FillSolidRect(0, 0, 4, 6, RGB(30, 60, 90));
    const plat::Surface before = Pixels();
    CPen pen(PS_SOLID, 1, RGB(255, 255, 255));
    CBrush brush(RGB(0, 255, 0));
    With(&pen, &brush, [&] {
        m_dc.SetROP2(R2_XORPEN);
        m_dc.Rectangle(1, 1, 7, 5);
        EXPECT_NE(Pixels().Pixels(), before.Pixels());
        m_dc.Rectangle(1, 1, 7, 5);
    });
    EXPECT_EQ(Pixels().Pixels(), before.Pixels());
}

TEST_F(GdiFigures, FillRectCoversTheRectangleLessRightAndBottomAndIgnoresTheRasterOperation)
{
    CBrush red(kRed);
    // If the XOR mode applied, red over white would come out as cyan. The expected rows show plain
    // red.
    m_dc.SetROP2(R2_XORPEN);
    m_dc.FillRect(CRect(1, 1, 6, 5), &red);
    m_dc.FillRect(CRect(6, 1, 4, 5), &red); // inverted: nothing
    EXPECT_TRUE(Looks({"........", ".rrrrr..", ".rrrrr..", ".rrrrr..", ".rrrrr..", "........"}));
}

TEST_F(GdiFigures, FrameRectAndInvertRect)
{
    CBrush red(kRed);
    m_dc.FrameRect(CRect(1, 1, 6, 5), &red);
    EXPECT_TRUE(Looks({"........", ".rrrrr..", ".r...r..", ".r...r..", ".rrrrr..", "........"}));
    const plat::Surface framed = Pixels();
    m_dc.InvertRect(CRect(0, 0, 8, 6));
    EXPECT_EQ(At(0, 0), 0u);
    // Inversion flips each colour channel: red 0xFF0000 becomes 0x00FFFF and white becomes 0. A
    // second inversion brings the frame back.
    EXPECT_EQ(At(1, 1), 0x00FFFFu);
    m_dc.InvertRect(CRect(0, 0, 8, 6));
    EXPECT_EQ(Pixels().Pixels(), framed.Pixels());
}

TEST_F(GdiFigures, Draw3dRectPutsTheCornersOfTheFarSidesInTheSecondColour)
{
    // The box covers columns 1 to 5 and rows 1 to 4. The top right pixel (5, 1) and the bottom
    // left pixel (1, 4) belong to the second colour, so the first colour stops one pixel short on
    // both of its sides.
    m_dc.Draw3dRect(1, 1, 5, 4, kRed, kBlue);
    EXPECT_TRUE(Looks({"........", ".rrrrb..", ".r...b..", ".r...b..", ".bbbbb..", "........"}));
}

// The frames of candles and volume bars, of every size and across the clip's edges, paint what
// filling their four edges one by one paints: clipped, around a hole, moved and scaled.
TEST_F(GdiFigures, Draw3dRectPaintsTheFillsOfItsFourEdges)
{
    struct Case {
        const char* name;
        void (*setUp)(CDC& dc);
    } cases[] = {
        {"plain", [](CDC&) {}},
        {"clip rectangle", [](CDC& dc) { dc.IntersectClipRect(3, 2, 27, 15); }},
        {"clip cutting frames between their sides", [](CDC& dc) { dc.IntersectClipRect(2, 1, 26, 14); }},
        {"hole in the clip", [](CDC& dc) { dc.ExcludeClipRect(8, 4, 19, 11); }},
        {"origin moved", [](CDC& dc) { dc.SetViewportOrg(-2, 3); }},
        {"scaled", [](CDC& dc) {
             dc.SetMapMode(MM_ANISOTROPIC);
             dc.SetWindowExt(2, 3);
             dc.SetViewportExt(3, 4);
         }},
    };
    for (const Case& c : cases) {
        // Draws the same series of frames on a new canvas, through Draw3dRect or as four fills,
        // and answers the pixels. Setting up the canvas and the case's mapping and clip anew for
        // both ways keeps their results comparable.
        const auto draw = [&](bool bFrames) {
            SetUpCanvas(30, 18);
            c.setUp(m_dc);
            for (int x = -2; x < 31; x += 3) {
                // The remainders scatter the frames. x = 7 gives left 7, top 49 % 11 - 2 = 3,
                // right 11 and bottom 12, a frame of 4 x 9. x = 4 gives a width of one. The first
                // step, x = -2, gives a rectangle whose right lies left of its left.
                const CRect rc(x, (x * 7) % 11 - 2, x + 1 + x % 4, (x * 7) % 11 - 1 + (x * 5) % 9);
                const COLORREF tl = RGB(x * 7, 90, 200), br = RGB(200, x * 5, 30);
                if (bFrames) {
                    m_dc.Draw3dRect(&rc, tl, br);
                    continue;
                }
                // The top and left fills leave out the far corners, which go to the second colour.
                // In a frame one unit wide the left and right fills share a column, so the order
                // matters: the second colour is painted later and wins.
                m_dc.FillSolidRect(CRect(rc.left, rc.top, rc.right - 1, rc.top + 1), tl);
                m_dc.FillSolidRect(CRect(rc.left, rc.top, rc.left + 1, rc.bottom - 1), tl);
                m_dc.FillSolidRect(CRect(rc.right - 1, rc.top, rc.right, rc.bottom), br);
                m_dc.FillSolidRect(CRect(rc.left, rc.bottom - 1, rc.right - 1, rc.bottom), br);
            }
            return Pixels().Pixels();
        };
        // The plain fills are the reference. The scaled case depends on this most, because there
        // one logical unit is not one pixel and the edges must round alike.
        const std::vector<std::uint32_t> edges = draw(false);
        EXPECT_EQ(draw(true), edges) << c.name;
    }
}

TEST_F(GdiFigures, FillSolidRectNormalizesAndLeavesItsColourAsTheBackground)
{
    // Negative extents count back from (5, 4), so the fill covers columns 2 to 4 and rows 2 and 3.
    // FillSolidRect works through the background colour and leaves it changed, which later text
    // and hatch drawing would pick up.
    m_dc.FillSolidRect(5, 4, -3, -2, kRed);
    EXPECT_TRUE(Looks({"........", "........", "..rrr...", "..rrr...", "........", "........"}));
    EXPECT_EQ(m_dc.GetBkColor(), kRed);
}

// Fills of every width up to past sixteen pixels, from every start within a few pixels, put the
// colour on exactly their own pixels: inside a clip that cuts them, on a DC moved by its
// viewport origin, through FillSolidRect and through FillRect with a brush.
TEST_F(GdiFigures, FillsOfEveryShortWidthPaintExactlyTheirPixels)
{
    constexpr int kWidth = 48, kHeight = 4;
    struct Case {
        const char* name;
        POINT org;      // viewport origin
        RECT clip;      // device coordinates
        bool bBrush;
    } cases[] = {
        {"whole canvas", {0, 0}, {0, 0, kWidth, kHeight}, false},
        {"clipped", {0, 0}, {7, 1, 19, 3}, false},
        {"moved", {3, 1}, {0, 0, kWidth, kHeight}, false},
        {"brush, clipped and moved", {-2, 0}, {5, 0, 23, kHeight}, true},
    };
    CBrush red(kRed);
    for (const Case& c : cases) {
        // Widths from 1 to 20 at six starts give fills that begin and end at many different
        // offsets in a row, on both sides of a sixteen-pixel boundary.
        for (int nWidth = 1; nWidth <= 20; ++nWidth) {
            for (int x = 0; x < 6; ++x) {
                SetUpCanvas(kWidth, kHeight);
                m_dc.SetViewportOrg(c.org.x, c.org.y);
                // IntersectClipRect takes logical coordinates and the viewport origin is already
                // set, so the origin is subtracted to make the clip land on the device rectangle
                // of the case.
                m_dc.IntersectClipRect(c.clip.left - c.org.x, c.clip.top - c.org.y, c.clip.right - c.org.x,
                                       c.clip.bottom - c.org.y);
                const RECT rc{x, 1, x + nWidth, 3};
                if (c.bBrush)
                    m_dc.FillRect(&rc, &red);
                else
                    m_dc.FillSolidRect(&rc, kRed);
                for (int py = 0; py < kHeight; ++py)
                    for (int px = 0; px < kWidth; ++px) {
                        // The device pixel is turned back into logical coordinates for the test
                        // against rc, while the clip is compared in device coordinates. In the
                        // brush case, width 20 from 0 covers device columns -2 to 17, and the clip
                        // leaves 5 to 17.
                        const int lx = px - c.org.x, ly = py - c.org.y;
                        const bool bInside = lx >= rc.left && lx < rc.right && ly >= rc.top && ly < rc.bottom &&
                                             px >= c.clip.left && px < c.clip.right && py >= c.clip.top &&
                                             py < c.clip.bottom;
                        ASSERT_EQ(At(px, py), bInside ? plat::ToPixel(kRed) : plat::ToPixel(RGB(255, 255, 255)))
                            << c.name << ": width " << nWidth << " from " << x << ", pixel " << px << "," << py;
                    }
            }
        }
    }
}

TEST_F(GdiFigures, SmallEllipseIsARoundRingInsideItsBox)
{
    SetUpCanvas(4, 4);
    // On a box this small the outline drops just the four corner pixels, and the interior of 2 x 2
    // is left white.
    m_dc.Ellipse(0, 0, 4, 4);
    EXPECT_TRUE(Looks({".##.", "#..#", "#..#", ".##."}));
}

TEST_F(GdiFigures, EllipseTouchesEverySideOfItsBoxAndIsSymmetric)
{
    SetUpCanvas(20, 9);
    CBrush red(kRed);
    // The box holds columns 1 to 17 and rows 1 to 7, so its middle pixel is (9, 4) and column x
    // mirrors to 18 - x. The rows and columns just outside it must stay white.
    With(nullptr, &red, [&] { m_dc.Ellipse(1, 1, 18, 8); });
    const auto rows = testsupport::AsRows(Pixels());
    EXPECT_EQ(rows[0], std::string(20, '.'));
    EXPECT_EQ(rows[8], std::string(20, '.'));
    EXPECT_NE(rows[1].find('#'), std::string::npos);
    EXPECT_NE(rows[7].find('#'), std::string::npos);
    EXPECT_EQ(rows[4][1], '#');
    EXPECT_EQ(rows[4][17], '#');
    EXPECT_EQ(rows[4][0], '.');
    EXPECT_EQ(rows[4][18], '.');
    EXPECT_EQ(rows[4][9], 'r');
    for (int y = 1; y < 8; ++y)
        for (int x = 1; x < 18; ++x)
            EXPECT_EQ(rows[y][x], rows[y][18 - x]) << "mirror of " << x << "," << y;
}

TEST_F(GdiFigures, RoundRectWithTwoPixelCornersIsAPlainFrame)
{
    m_dc.SelectStockObject(NULL_BRUSH);
    // Corners of 2 x 2 are too small to remove a pixel, so the result equals a rectangle's frame.
    m_dc.RoundRect(1, 1, 6, 5, 2, 2);
    EXPECT_TRUE(Looks({"........", ".#####..", ".#...#..", ".#...#..", ".#####..", "........"}));
}

TEST_F(GdiFigures, RoundRectCutsItsCorners)
{
    SetUpCanvas(10, 8);
    m_dc.SelectStockObject(NULL_BRUSH);
    // Corners of 6 x 6 leave the outermost pixels white, while the straight parts of the top and
    // left edges still lie on the border of the box.
    m_dc.RoundRect(0, 0, 10, 8, 6, 6);
    EXPECT_EQ(At(0, 0), 0xFFFFFFu);
    EXPECT_EQ(At(9, 7), 0xFFFFFFu);
    EXPECT_EQ(At(5, 0), 0u);
    EXPECT_EQ(At(0, 4), 0u);
}

// Rounded rectangles of many sizes and corners, drawn again and again across a paint, each with
// the pen and brush of its turn, paint their region's pixels: the inside in the brush, the
// pixels of its edge in the pen (what a one-pixel frame of the region covers), clipped, around a
// hole, moved, scaled and through XOR.
TEST_F(GdiFigures, RoundRectsPaintTheirRegionsFramedWhereverAndHoweverOftenDrawn)
{
    struct Case {
        const char* name;
        void (*setUp)(CDC& dc);
        bool bXor;
    } cases[] = {
        {"plain", [](CDC&) {}, false},
        {"clip rectangle", [](CDC& dc) { dc.IntersectClipRect(3, 2, 37, 21); }, false},
        {"hole in the clip", [](CDC& dc) { dc.ExcludeClipRect(9, 5, 23, 14); }, false},
        {"origin moved", [](CDC& dc) { dc.SetViewportOrg(-3, 2); }, false},
        {"scaled", [](CDC& dc) {
             dc.SetMapMode(MM_ANISOTROPIC);
             dc.SetWindowExt(2, 3);
             dc.SetViewportExt(3, 4);
         }, false},
        {"xor", [](CDC& dc) { dc.SetROP2(R2_XORPEN); }, true},
    };
    struct Shape {
        CRect rc;
        int cornerW, cornerH;
    };
    // Sizes come back at other places, after others have been drawn in between.
    std::vector<Shape> shapes;
    // The list mixes equal boxes with different corners, equal corners with different boxes, and a
    // 5 x 5 box with corners larger than itself. A result kept from a similar shape would
    // therefore show as a wrong one.
    const Shape sizes[] = {{CRect(0, 0, 11, 11), 2, 2}, {CRect(0, 0, 11, 11), 4, 4}, {CRect(0, 0, 11, 9), 2, 2},
                           {CRect(0, 0, 9, 11), 2, 2},  {CRect(0, 0, 14, 8), 6, 3}, {CRect(0, 0, 7, 12), 3, 7},
                           {CRect(0, 0, 5, 5), 9, 9},   {CRect(0, 0, 12, 6), 5, 5}, {CRect(0, 0, 3, 4), 2, 2},
                           {CRect(0, 0, 16, 10), 8, 6}};
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < 10; ++i) {
            // 3 and 10 have no common factor, so each round takes every size once. Round 0 goes 0,
            // 3, 6, 9, 2 and so on, and round 1 starts at 1, which changes the order.
            Shape s = sizes[(i * 3 + round) % 10];
            s.rc.OffsetRect((i * 7 + round * 5) % 30 - 2, (i * 5 + round * 3) % 16 - 2);
            shapes.push_back(s);
        }
    const auto penColour = [](std::size_t k) { return RGB(20 + 11 * (k % 7), 40, 200 - 9 * (k % 5)); };
    const auto brushColour = [](std::size_t k) { return RGB(200, 30 + 13 * (k % 6), 60); };
    // Every third shape, k = 2, 5, 8 and so on, has no brush, so what was painted earlier must
    // show through its interior.
    const bool bNoBrush[] = {false, false, true};
    for (const Case& c : cases) {
        // What each shape's region paints, drawn alone and then laid over what came before.
        SetUpCanvas(40, 24);
        std::vector<std::uint32_t> expected = Pixels().Pixels();
        const std::uint32_t white = expected[0];
        for (std::size_t k = 0; k < shapes.size(); ++k) {
            SetUpCanvas(40, 24);
            c.setUp(m_dc);
            CRect rc = shapes[k].rc;
            // The box is converted while the case's mapping is active, and the mapping is then
            // reset so that the region can be painted in device units. The clip made by setUp
            // stays in force, because it is kept in device terms.
            m_dc.LPtoDP(&rc);
            m_dc.SetMapMode(MM_TEXT);
            m_dc.SetViewportOrg(0, 0);
            m_dc.SetWindowOrg(0, 0);
            CRgn rgn;
            ASSERT_TRUE(rgn.CreateRoundRectRgn(rc.left, rc.top, rc.right, rc.bottom, shapes[k].cornerW, shapes[k].cornerH));
            CBrush brush(brushColour(k)), pen(penColour(k));
            if (!bNoBrush[k % 3])
                m_dc.FillRgn(&rgn, &brush);
            // The frame lies inside the region, so it has to be painted after the fill or the
            // brush would cover it.
            m_dc.FrameRgn(&rgn, &pen, 1, 1);
            const std::vector<std::uint32_t> alone = Pixels().Pixels();
            // No pen or brush colour used here is white, so a white pixel means the shape did not
            // touch it. With XOR a touched pixel is combined once, with the pen at the edge or the
            // brush inside, never with both.
            for (std::size_t i = 0; i < alone.size(); ++i)
                if (alone[i] != white)
                    expected[i] = c.bXor ? (expected[i] ^ alone[i]) & 0x00FFFFFFu : alone[i];
        }
        SetUpCanvas(40, 24);
        c.setUp(m_dc);
        // Here the shapes share one canvas and DC without a reset, so anything carried over from
        // one call to the next would show against the reference.
        for (std::size_t k = 0; k < shapes.size(); ++k) {
            CPen pen(PS_SOLID, 1, penColour(k));
            CBrush brush(brushColour(k));
            With(&pen, &brush, [&] {
                // The null brush is selected inside With, which puts the DC's earlier brush back
                // afterwards. This brush is therefore not selected any more when it is destroyed.
                if (bNoBrush[k % 3])
                    m_dc.SelectStockObject(NULL_BRUSH);
                m_dc.RoundRect(&shapes[k].rc, CPoint(shapes[k].cornerW, shapes[k].cornerH));
            });
        }
        EXPECT_EQ(Pixels().Pixels(), expected) << c.name;
    }
}

// A rounded rectangle of one size and corner takes the pen it is drawn with: wide, inside the
// frame or none, whatever drew that size before.
TEST_F(GdiFigures, RoundRectOfOneSizeFollowsThePenOfEachCall)
{
    // Box and corners are fixed, so the results can differ only through the pen.
    const auto draw = [&](int nWidth, UINT style) {
        SetUpCanvas(30, 20);
        CPen pen(style, nWidth, RGB(0, 0, 200));
        CBrush brush(kRed);
        With(&pen, &brush, [&] { m_dc.RoundRect(5, 4, 24, 17, 7, 5); });
        return Pixels().Pixels();
    };
    // These first results are the references. A solid wide pen is centred on the outline, while
    // PS_INSIDEFRAME keeps the whole stroke within the box, so the two must not look alike.
    const std::vector<std::uint32_t> wide = draw(4, PS_SOLID), inside = draw(4, PS_INSIDEFRAME), none = draw(1, PS_NULL);
    const std::vector<std::uint32_t> thin = draw(1, PS_SOLID);
    EXPECT_NE(thin, wide);
    EXPECT_NE(wide, inside);
    // The repeats run in another order than the first calls, and each follows a different pen. An
    // outline remembered by size and corners alone would give the wrong picture here.
    EXPECT_EQ(draw(4, PS_SOLID), wide);
    EXPECT_EQ(draw(1, PS_NULL), none);
    EXPECT_EQ(draw(4, PS_INSIDEFRAME), inside);
    EXPECT_EQ(draw(1, PS_SOLID), thin);
}

TEST_F(GdiFigures, PolygonFillsThePixelsWhoseCentresAreInside)
{
    const POINT tri[] = {{0, 0}, {6, 0}, {0, 6}};
    CPen none(PS_NULL, 1, 0);
    CBrush black(RGB(0, 0, 0));
    // In row 0 the centre of column 4 is (4.5, 0.5), whose sum 5 is below the slanted edge's 6, so
    // it is filled. Column 5 reaches exactly 6 and stays white.
    With(&none, &black, [&] { m_dc.Polygon(tri, 3); });
    EXPECT_TRUE(Looks({"#####...", "####....", "###.....", "##......", "#.......", "........"}));
}

TEST_F(GdiFigures, PolygonOutlineClosesTheFigure)
{
    const POINT box[] = {{1, 1}, {5, 1}, {5, 4}, {1, 4}};
    CBrush red(kRed);
    // The side from (1, 4) back to (1, 1) is not in the list but is drawn. Unlike Rectangle, the
    // outline passes through the given points, so column 5 and row 4 belong to it.
    With(nullptr, &red, [&] { m_dc.Polygon(box, 4); });
    EXPECT_TRUE(Looks({"........", ".#####..", ".#rrr#..", ".#rrr#..", ".#####..", "........"}));
}

TEST_F(GdiFigures, AlternateAndWindingFillModesDifferWhereFiguresOverlap)
{
    // The two squares share columns and rows 2 and 3. A ray from there crosses two edges, an even
    // number, so the alternate rule leaves the overlap out. Both squares run in the same
    // direction, so their windings add up to 2 and the winding rule fills it.
    const POINT pts[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {2, 2}, {6, 2}, {6, 6}, {2, 6}};
    const INT counts[] = {4, 4};
    CPen none(PS_NULL, 1, 0);
    CBrush black(RGB(0, 0, 0));
    With(&none, &black, [&] { m_dc.PolyPolygon(pts, counts, 2); });
    EXPECT_EQ(At(1, 1), 0u);
    EXPECT_EQ(At(2, 2), 0xFFFFFFu) << "the overlap is outside by the alternate rule";
    m_dc.SetPolyFillMode(WINDING);
    With(&none, &black, [&] { m_dc.PolyPolygon(pts, counts, 2); });
    EXPECT_EQ(At(2, 2), 0u);
    EXPECT_EQ(At(5, 5), 0u);
}

TEST_F(GdiFigures, HatchBrushDrawsItsLinesOverTheBackgroundColour)
{
    SetUpCanvas(10, 10);
    CBrush cross(HS_CROSS, kRed);
    m_dc.SetBkColor(kBlue);
    // The hatch lines lie on row 0 and column 0 and repeat after eight pixels, which makes (8, 5)
    // red again. The gaps take the background colour set on the DC, not the white canvas.
    m_dc.FillRect(CRect(0, 0, 10, 10), &cross);
    EXPECT_EQ(At(0, 3), 0xFF0000u);
    EXPECT_EQ(At(3, 0), 0xFF0000u);
    EXPECT_EQ(At(8, 5), 0xFF0000u);
    EXPECT_EQ(At(3, 3), 0x0000FFu);
}

TEST_F(GdiFigures, SetPixelAndGetPixel)
{
    EXPECT_EQ(m_dc.SetPixel(3, 2, kRed), kRed);
    EXPECT_EQ(m_dc.GetPixel(3, 2), kRed);
    EXPECT_EQ(m_dc.GetPixel(2, 2), RGB(255, 255, 255));
    // Column 8 is one past the canvas. Reading or writing outside it answers CLR_INVALID.
    EXPECT_EQ(m_dc.GetPixel(8, 0), CLR_INVALID);
    EXPECT_EQ(m_dc.SetPixel(-1, 0, kRed), CLR_INVALID);
}

TEST_F(GdiFigures, FloodFillStopsAtTheBorderColour)
{
    CBrush red(kRed);
    CBrush black(RGB(0, 0, 0));
    m_dc.FrameRect(CRect(1, 1, 6, 5), &black);
    CBrush* old = m_dc.SelectObject(&red);
    EXPECT_TRUE(m_dc.FloodFill(3, 2, RGB(0, 0, 0)));
    // The second call starts on a black pixel, so it fails and leaves the picture as the first
    // call made it.
    EXPECT_FALSE(m_dc.FloodFill(1, 1, RGB(0, 0, 0))) << "the seed is on the border";
    m_dc.SelectObject(old);
    EXPECT_TRUE(Looks({"........", ".#####..", ".#rrr#..", ".#rrr#..", ".#####..", "........"}));
}

TEST_F(GdiFigures, SurfaceFloodFillReplacesTheConnectedArea)
{
    CBrush black(RGB(0, 0, 0));
    m_dc.FillSolidRect(0, 2, 8, 1, kBlue); // splits the canvas in two
    CBrush* old = m_dc.SelectObject(&black);
    // In surface mode the colour names what gets replaced, not where to stop. The fill spreads
    // over connected white pixels, and the blue row keeps it from the lower half.
    EXPECT_TRUE(m_dc.ExtFloodFill(0, 0, RGB(255, 255, 255), FLOODFILLSURFACE));
    m_dc.SelectObject(old);
    EXPECT_TRUE(Looks({"########", "########", "bbbbbbbb", "........", "........", "........"}));
}

TEST_F(GdiFigures, BorderFloodFillLeaksThroughAGapInTheOutline)
{
    CBrush red(kRed);
    CBrush black(RGB(0, 0, 0));
    m_dc.FrameRect(CRect(1, 1, 6, 5), &black);
    m_dc.SetPixel(5, 2, RGB(255, 255, 255)); // a gap in the right side
    CBrush* old = m_dc.SelectObject(&red);
    // Border mode passes over any colour except black, so the fill leaves through (5, 2) and runs
    // around the outside of the frame. The other border pixels stay as they are.
    EXPECT_TRUE(m_dc.FloodFill(3, 2, RGB(0, 0, 0)));
    m_dc.SelectObject(old);
    EXPECT_TRUE(Looks({"rrrrrrrr", "r#####rr", "r#rrrrrr", "r#rrr#rr", "r#####rr", "rrrrrrrr"}));
}

TEST_F(GdiFigures, PieOfTheUpperHalfIsTheEllipseCutAlongItsMiddle)
{
    CBrush red(kRed);
    // Both radials lie on the horizontal through the centre and are drawn with the default black
    // pen, which closes the half with the solid row 2.
    With(nullptr, &red, [&] { m_dc.Pie(0, 0, 8, 6, 8, 3, 0, 3); }); // east, counter-clockwise to west
    EXPECT_TRUE(Looks({"..####..", ".#rrrr#.", "########", "........", "........", "........"}));
}

TEST_F(GdiFigures, FourQuarterPiesCoverTheEllipseOnceEach)
{
    // Without a pen the figure is one pixel smaller: 8 x 6, an even box, so no pixel centre lies
    // on a radial and the quarters share no pixel.
    CPen none(PS_NULL, 1, 0);
    CBrush red(kRed);
    const CRect box(0, 0, 9, 7);
    With(&none, &red, [&] {
        // XOR shows both kinds of mistake: a pixel painted by two quarters turns white again, and
        // one that no quarter reaches was never changed. Either would differ from the ellipse,
        // which is drawn once.
        m_dc.SetROP2(R2_XORPEN);
        const POINT east{9, 3}, north{4, 0}, west{0, 3}, south{4, 7};
        m_dc.Pie(box, east, north);
        m_dc.Pie(box, north, west);
        m_dc.Pie(box, west, south);
        m_dc.Pie(box, south, east);
        // With restores the pen and the brush but not the raster operation, so the mode is set
        // back by hand.
        m_dc.SetROP2(R2_COPYPEN);
    });
    const plat::Surface quarters = Pixels();
    m_dc.FillSolidRect(0, 0, 8, 6, RGB(255, 255, 255));
    // The ellipse is drawn through XOR as well, so that its colour, red over white, matches that
    // of the quarters.
    With(&none, &red, [&] {
        m_dc.SetROP2(R2_XORPEN);
        m_dc.Ellipse(box);
        m_dc.SetROP2(R2_COPYPEN);
    });
    EXPECT_EQ(quarters.Pixels(), Pixels().Pixels());
}

TEST_F(GdiFigures, PieWithBothRadialsOnOneLineIsTheWholeEllipse)
{
    CBrush red(kRed);
    // Both radial points are the same, so the sweep is a full turn. The result must equal the
    // plain ellipse, without a radial line from the centre to the edge.
    With(nullptr, &red, [&] { m_dc.Pie(0, 0, 8, 6, 8, 3, 8, 3); });
    const plat::Surface pie = Pixels();
    m_dc.FillSolidRect(0, 0, 8, 6, RGB(255, 255, 255));
    With(nullptr, &red, [&] { m_dc.Ellipse(0, 0, 8, 6); });
    EXPECT_EQ(pie.Pixels(), Pixels().Pixels());
}

} // namespace
