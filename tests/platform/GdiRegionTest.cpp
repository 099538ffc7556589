// Regions: combining, testing points, moving and comparing.
#include "platform/gdi.h"
#include "platform/gdi/Region.h"

#include <gtest/gtest.h>

namespace {

// Regions are built from rectangles, ellipses and polygons, combined or moved, and then probed by
// point, bounding box or equality. Each combine case carries a mode, the region kind CombineRgn
// should answer and the expected membership of four probe points; one parameterised test runs them
// all on the same two overlapping squares. The later tests cover edges, merging of neighbouring
// rectangles, fill rules and deleted handles.
struct CombineCase {
    int mode;
    int kind;
    bool inA, inB, inBoth, outside; // (1,1) only in a, (7,7) only in b, (4,4) in both, (20,20) in none
    // GoogleTest finds this by argument-dependent lookup and uses it to name the parameter in its
    // messages.
    friend void PrintTo(const CombineCase& c, std::ostream* os) { *os << "mode " << c.mode; }
};

class RegionCombine : public ::testing::TestWithParam<CombineCase> {};

TEST_P(RegionCombine, HoldsThePointsItsModeSays)
{
    const CombineCase& c = GetParam();
    CRgn a, b, out;
    a.CreateRectRgn(0, 0, 6, 6);
    b.CreateRectRgn(3, 3, 9, 9);
    // CombineRgn writes into an existing region, so the destination is created first, even if
    // empty.
    out.CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(out.CombineRgn(&a, &b, c.mode), c.kind);
    EXPECT_EQ(out.PtInRegion(1, 1), c.inA);
    EXPECT_EQ(out.PtInRegion(7, 7), c.inB);
    EXPECT_EQ(out.PtInRegion(4, 4), c.inBoth);
    EXPECT_EQ(out.PtInRegion(20, 20), c.outside);
}

// The squares overlap in 3..6 by 3..6. RGN_DIFF takes that corner out of a and leaves an L shape,
// which one rectangle cannot describe, hence COMPLEXREGION; RGN_AND leaves just the corner and
// RGN_COPY just a, both SIMPLEREGION.
INSTANTIATE_TEST_SUITE_P(Modes, RegionCombine,
    ::testing::Values(CombineCase{RGN_AND, SIMPLEREGION, false, false, true, false},
                      CombineCase{RGN_OR, COMPLEXREGION, true, true, true, false},
                      CombineCase{RGN_XOR, COMPLEXREGION, true, true, false, false},
                      CombineCase{RGN_DIFF, COMPLEXREGION, true, false, false, false},
                      CombineCase{RGN_COPY, SIMPLEREGION, true, false, true, false}));

TEST(Region, RectangleRegionsExcludeTheirRightAndBottomEdges)
{
    CRgn r;
    r.CreateRectRgn(2, 3, 5, 7);
    EXPECT_TRUE(r.PtInRegion(2, 3));
    EXPECT_TRUE(r.PtInRegion(4, 6));
    EXPECT_FALSE(r.PtInRegion(5, 6));
    EXPECT_FALSE(r.PtInRegion(4, 7));
    CRect box;
    EXPECT_EQ(r.GetRgnBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, CRect(2, 3, 5, 7));
}

TEST(Region, UnionOfTouchingRectanglesIsOneRectangle)
{
    CRgn a, b, out;
    a.CreateRectRgn(0, 0, 4, 2);
    b.CreateRectRgn(0, 2, 4, 5);
    out.CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(out.CombineRgn(&a, &b, RGN_OR), SIMPLEREGION);
    CRgn same;
    same.CreateRectRgn(0, 0, 4, 5);
    EXPECT_TRUE(out.EqualRgn(&same));
}

TEST(Region, DifferenceOfEqualRegionsIsEmpty)
{
    CRgn a, b, out;
    a.CreateEllipticRgn(0, 0, 30, 20);
    b.CreateEllipticRgn(0, 0, 30, 20);
    out.CreateRectRgn(0, 0, 0, 0);
    // NULLREGION reports success with an empty result; it is not the same value as ERROR.
    EXPECT_EQ(out.CombineRgn(&a, &b, RGN_DIFF), NULLREGION);
}

TEST(Region, PolygonRegionsFollowTheFillMode)
{
    // A five-pointed star: its centre is outside by the alternate rule and inside by winding.
    const POINT star[] = {{10, 0}, {16, 20}, {0, 7}, {20, 7}, {4, 20}};
    CRgn alternate, winding;
    alternate.CreatePolygonRgn(star, 5, ALTERNATE);
    winding.CreatePolygonRgn(star, 5, WINDING);
    // A ray going right from (10, 11) crosses two edges, both running downwards: an even count is
    // outside for ALTERNATE, a winding number of 2 is inside for WINDING.
    EXPECT_FALSE(alternate.PtInRegion(10, 11));
    EXPECT_TRUE(winding.PtInRegion(10, 11));
    EXPECT_TRUE(alternate.PtInRegion(10, 3));
    EXPECT_FALSE(alternate.PtInRegion(1, 1));
}

TEST(Region, OffsetMovesEveryPoint)
{
    CRgn r;
    r.CreateEllipticRgn(0, 0, 10, 10);
    r.OffsetRgn(100, 50);
    EXPECT_TRUE(r.PtInRegion(105, 55));
    EXPECT_FALSE(r.PtInRegion(5, 5));
    CRect box;
    r.GetRgnBox(&box);
    EXPECT_EQ(box, CRect(100, 50, 110, 60));
}

TEST(Region, RectInRegionFindsAnyOverlap)
{
    CRgn r;
    const POINT tri[] = {{0, 0}, {10, 0}, {0, 10}};
    r.CreatePolygonRgn(tri, 3, ALTERNATE);
    CRect near(8, 8, 12, 12), touching(1, 1, 2, 2);
    // The rectangle overlaps the triangle's bounding box in 8..10, but the slanted side runs along
    // x + y = 10, so no point is shared; testing the box alone would answer wrongly.
    EXPECT_FALSE(r.RectInRegion(&near));
    EXPECT_TRUE(r.RectInRegion(&touching));
}

TEST(Region, BandsNeverRepeatTheBandAbove)
{
    const plat::Region a(RECT{0, 0, 5, 3}), b(RECT{0, 3, 5, 6});
    const plat::Region u = plat::Region::Combine(a, b, plat::Region::Op::Or);
    // Both rectangles span x 0..5 and meet at y = 3, so their bands merge into one and the union
    // equals a region built directly as 0..6.
    EXPECT_EQ(u.Bands().size(), 1u);
    EXPECT_EQ(u, plat::Region(RECT{0, 0, 5, 6}));
}

TEST(Region, StaleRegionHandlesFail)
{
    HRGN h = CreateRectRgn(0, 0, 4, 4);
    ASSERT_TRUE(DeleteObject(h));
    EXPECT_FALSE(PtInRegion(h, 1, 1));
    EXPECT_EQ(OffsetRgn(h, 1, 1), ERROR);
    EXPECT_FALSE(DeleteObject(h));
}

} // namespace
