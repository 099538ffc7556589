// Transfers that reshape or key the source: StretchBlt's stretch modes, TransparentBlt, PlgBlt and
// DrawState, at exact pixels on tiny bitmaps and at clip edges.
#include "tests/platform/GdiFixture.h"

#include "platform/wnd/SysColors.h"

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr COLORREF kKey = RGB(255, 0, 255);

// A source DC whose bitmap is drawn from rows of legend characters ('m' is the key magenta).
class GdiTransfer : public GdiFixture {
protected:
    void SetUp() override { SetUpCanvas(8, 6); }
    void TearDown() override
    {
        if (m_pOldSrc)
            m_src.SelectObject(m_pOldSrc);
        GdiFixture::TearDown();
    }
    void Source(const std::vector<std::string>& rows)
    {
        ASSERT_TRUE(m_src.CreateCompatibleDC(&m_dc));
        ASSERT_TRUE(m_srcBitmap.CreateCompatibleBitmap(&m_dc, static_cast<int>(rows[0].size()), static_cast<int>(rows.size())));
        m_pOldSrc = m_src.SelectObject(&m_srcBitmap);
        for (int y = 0; y < static_cast<int>(rows.size()); ++y)
            for (int x = 0; x < static_cast<int>(rows[0].size()); ++x)
                m_src.SetPixel(x, y, plat::ToColorRef(Legend().at(rows[y][x])));
    }
    static const testsupport::Legend& Legend()
    {
        static const testsupport::Legend legend = [] {
            testsupport::Legend l = testsupport::DefaultLegend();
            l['m'] = 0xFF00FF;
            l['y'] = 0xFFFF00;
            return l;
        }();
        return legend;
    }
    ::testing::AssertionResult LooksKeyed(const std::vector<std::string>& rows) { return testsupport::PixelsAre(Pixels(), rows, Legend()); }

    CDC m_src;
    CBitmap m_srcBitmap;
    CBitmap* m_pOldSrc = nullptr;
};

TEST_F(GdiTransfer, StretchBltDoublesEveryPixelIntoATwoByTwoBlock)
{
    Source({"rg", "by"});
    m_dc.StretchBlt(1, 1, 4, 4, &m_src, 0, 0, 2, 2, SRCCOPY);
    EXPECT_TRUE(LooksKeyed({"........", ".rrgg...", ".rrgg...", ".bbyy...", ".bbyy...", "........"}));
}

// Halving a row of pairs: how the two pixels that fall on one combine, by the stretch mode.
struct HalveCase {
    int nMode;
    const char* row; // the destination's 2 pixels
};

class GdiStretchMode : public GdiTransfer, public ::testing::WithParamInterface<HalveCase> {};

TEST_P(GdiStretchMode, HalvingCombinesThePixelsThatFallOnOne)
{
    // Pairs: red with yellow, green with white.
    Source({"ryg."});
    m_dc.SetStretchBltMode(GetParam().nMode);
    m_dc.StretchBlt(0, 0, 2, 1, &m_src, 0, 0, 4, 1, SRCCOPY);
    const std::string row = GetParam().row;
    EXPECT_TRUE(LooksKeyed({row + "......", "........", "........", "........", "........", "........"}));
}

INSTANTIATE_TEST_SUITE_P(Modes, GdiStretchMode,
                         ::testing::Values(HalveCase{BLACKONWHITE, "rg"},  // AND: red & yellow, green & white
                                           HalveCase{WHITEONBLACK, "y."},  // OR: yellow, white
                                           HalveCase{COLORONCOLOR, "y."})); // the pixel nearest the centre

// A source one pixel high or wide, stretched: every row (or column) of the picture is the one a
// stretch to a single row (column) draws, whatever the stretch mode, mirroring, raster operation
// or a source reaching past its bitmap (a skin's track drawn along a scroll bar is such a source).
struct StripCase {
    const char* name;
    std::vector<std::string> source;
    int xSrc, ySrc, srcWidth, srcHeight;
    int width, height; // negative: mirrored
    int nMode;
    DWORD rop;
};
void PrintTo(const StripCase& c, std::ostream* os) { *os << c.name; }

class GdiStretchStrip : public GdiTransfer, public ::testing::WithParamInterface<StripCase> {
protected:
    void SetUp() override { SetUpCanvas(24, 16); }
    // The stretch with its destination's top-left pixel at (x, y), whatever its signs.
    void Stretch(int x, int y, int width, int height)
    {
        const StripCase& c = GetParam();
        m_dc.SetStretchBltMode(c.nMode);
        m_dc.StretchBlt(width < 0 ? x - width - 1 : x, height < 0 ? y - height - 1 : y, width, height, &m_src, c.xSrc,
                        c.ySrc, c.srcWidth, c.srcHeight, c.rop);
    }
};

TEST_P(GdiStretchStrip, EveryRowOrColumnIsTheOneAStretchToASingleDraws)
{
    const StripCase& c = GetParam();
    Source(c.source);
    m_dc.FillSolidRect(0, 0, 24, 16, RGB(0, 255, 0));
    const int w = std::abs(c.width), h = std::abs(c.height);
    const bool bRow = std::abs(c.srcHeight) == 1;
    Stretch(0, 0, c.width, c.height);
    // The single row below the picture, or the single column right of it.
    constexpr int kApart = 12;
    if (bRow)
        Stretch(0, kApart, c.width, c.height < 0 ? -1 : 1);
    else
        Stretch(kApart, 0, c.width < 0 ? -1 : 1, c.height);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t want = bRow ? At(x, kApart) : At(kApart, y);
            ASSERT_EQ(At(x, y), want) << "at (" << x << ", " << y << ")";
        }
    // The single one is not the canvas's background everywhere: the stretch drew.
    bool bDrew = false;
    for (int k = 0; k < (bRow ? w : h); ++k)
        bDrew = bDrew || (bRow ? At(k, kApart) : At(kApart, k)) != plat::ToPixel(RGB(0, 255, 0));
    EXPECT_TRUE(bDrew);
}

INSTANTIATE_TEST_SUITE_P(
    Strips, GdiStretchStrip,
    ::testing::Values(StripCase{"ShrunkAndCombinedByAnd", {"rgby.m"}, 0, 0, 6, 1, 4, 5, BLACKONWHITE, SRCCOPY},
                      StripCase{"ShrunkAndCombinedByOr", {"rgby.m"}, 0, 0, 6, 1, 4, 5, WHITEONBLACK, SRCCOPY},
                      StripCase{"ShrunkAndAveraged", {"rgby.m"}, 0, 0, 6, 1, 5, 7, HALFTONE, SRCCOPY},
                      StripCase{"ShrunkAndMirroredBothWays", {"rgby.m"}, 0, 0, 6, 1, -4, -5, BLACKONWHITE, SRCCOPY},
                      StripCase{"EnlargedThroughARasterOperation", {"rgby"}, 0, 0, 4, 1, 9, 6, BLACKONWHITE, SRCINVERT},
                      StripCase{"ReachingPastTheBitmap", {"rgby.m"}, -2, 0, 7, 1, 5, 4, BLACKONWHITE, SRCCOPY},
                      StripCase{"RowOfATallerSource", {"rgby", "mmmm", "yyyy"}, 0, 1, 4, 1, 3, 6, HALFTONE, SRCCOPY},
                      StripCase{"ColumnShrunkAndCombinedByAnd", {"r", "g", "b", "y", ".", "m"}, 0, 0, 1, 6, 5, 4, BLACKONWHITE, SRCCOPY},
                      StripCase{"ColumnShrunkAndAveraged", {"r", "g", "b", "y", ".", "m"}, 0, 0, 1, 6, 7, 5, HALFTONE, SRCCOPY},
                      StripCase{"ColumnMirrored", {"r", "g", "b", "y", ".", "m"}, 0, 0, 1, 6, -5, -4, WHITEONBLACK, SRCCOPY},
                      StripCase{"ColumnReachingPastTheBitmap", {"r", "g", "b", "y"}, 0, -1, 1, 5, 6, 3, WHITEONBLACK, SRCCOPY},
                      StripCase{"ColumnThroughARasterOperation", {"r", "g", "b", "y"}, 0, 0, 1, 4, 6, 8, BLACKONWHITE, SRCAND}),
    [](const ::testing::TestParamInfo<StripCase>& info) { return std::string(info.param.name); });

TEST_F(GdiTransfer, StretchBltStopsAtTheClipEdge)
{
    Source({"rg", "by"});
    m_dc.IntersectClipRect(0, 0, 3, 3);
    m_dc.StretchBlt(1, 1, 4, 4, &m_src, 0, 0, 2, 2, SRCCOPY);
    EXPECT_TRUE(LooksKeyed({"........", ".rr.....", ".rr.....", "........", "........", "........"}));
}

TEST_F(GdiTransfer, TransparentBltLeavesTheKeyColourOut)
{
    Source({"mrm", "rrr", "mbm"});
    m_dc.FillSolidRect(0, 0, 8, 6, RGB(0, 255, 0));
    EXPECT_TRUE(m_dc.TransparentBlt(1, 1, 3, 3, &m_src, 0, 0, 3, 3, kKey));
    EXPECT_TRUE(LooksKeyed({"gggggggg", "ggrggggg", "grrrgggg", "ggbggggg", "gggggggg", "gggggggg"}));
}

TEST_F(GdiTransfer, TransparentBltStretchesAndClips)
{
    Source({"mr", "bm"});
    m_dc.IntersectClipRect(0, 0, 7, 3);
    EXPECT_TRUE(m_dc.TransparentBlt(2, 0, 6, 4, &m_src, 0, 0, 2, 2, kKey));
    EXPECT_TRUE(LooksKeyed({".....rr.", ".....rr.", "..bbb...", "........", "........", "........"}));
}

TEST_F(GdiTransfer, TransparentBltRefusesSizesThatAreNotPositive)
{
    Source({"rg"});
    EXPECT_FALSE(m_dc.TransparentBlt(0, 0, -2, 1, &m_src, 0, 0, 2, 1, kKey));
    EXPECT_FALSE(m_dc.TransparentBlt(0, 0, 2, 1, &m_src, 0, 0, 0, 1, kKey));
    EXPECT_TRUE(LooksKeyed({"........", "........", "........", "........", "........", "........"}));
}

TEST_F(GdiTransfer, PlgBltQuarterTurnPutsSourcePointXYAtTminus1minusYX)
{
    // A strip 3 wide (L) and 2 high (T), turned so that it runs down the window.
    Source({"rgb", "ymr"});
    const int L = 3, T = 2;
    POINT pts[3] = {{T, 0}, {T, L}, {0, 0}};
    EXPECT_TRUE(m_dc.PlgBlt(pts, &m_src, 0, 0, L, T));
    // Strip point (x, y) lands at (T - 1 - y, x): its near edge (y = 0) is at the right.
    EXPECT_TRUE(LooksKeyed({"yr......", "mg......", "rb......", "........", "........", "........"}));
}

TEST_F(GdiTransfer, PlgBltCopiesOnlyWhereTheMaskIsSet)
{
    Source({"rgb", "ymr"});
    // Rows of 16-bit words: 101 / 010.
    const BYTE bits[] = {0xA0, 0x00, 0x40, 0x00};
    CBitmap mask;
    ASSERT_TRUE(mask.CreateBitmap(3, 2, 1, 1, bits));
    POINT pts[3] = {{4, 1}, {7, 1}, {4, 3}}; // no turn, moved to (4, 1)
    EXPECT_TRUE(m_dc.PlgBlt(pts, &m_src, 0, 0, 3, 2, mask, 0, 0));
    EXPECT_TRUE(LooksKeyed({"........", "....r.b.", ".....m..", "........", "........", "........"}));
}

TEST_F(GdiTransfer, AOneBitMaskMakesTheImagesBlackPixelsTransparent)
{
    // The image's mask: white where the image is black (the background colour of the conversion).
    Source({"#r#", "gb#"});
    CDC maskDc;
    CBitmap mask;
    ASSERT_TRUE(maskDc.CreateCompatibleDC(&m_dc));
    ASSERT_TRUE(mask.CreateBitmap(3, 2, 1, 1, nullptr));
    CBitmap* pOldMask = maskDc.SelectObject(&mask);
    m_src.SetBkColor(RGB(0, 0, 0));
    maskDc.BitBlt(0, 0, 3, 2, &m_src, 0, 0, SRCCOPY);
    // Over a yellow destination: the mask with SRCAND, then the image with SRCPAINT.
    m_dc.FillSolidRect(0, 0, 8, 6, RGB(255, 255, 0));
    m_dc.SetBkColor(RGB(255, 255, 255));
    m_dc.SetTextColor(RGB(0, 0, 0));
    m_dc.BitBlt(1, 1, 3, 2, &maskDc, 0, 0, SRCAND);
    m_dc.BitBlt(1, 1, 3, 2, &m_src, 0, 0, SRCPAINT);
    maskDc.SelectObject(pOldMask);
    EXPECT_TRUE(LooksKeyed({"yyyyyyyy", "yyryyyyy", "ygbyyyyy", "yyyyyyyy", "yyyyyyyy", "yyyyyyyy"}));
}

TEST_F(GdiTransfer, DrawStateDisabledEmbossesTheShapeInTheShadowColours)
{
    // A black 2 x 2 square on white: white is not part of the shape.
    Source({"##.", "##.", "..."});
    const COLORREF light = GetSysColor(COLOR_3DHIGHLIGHT), dark = GetSysColor(COLOR_3DSHADOW);
    m_dc.FillSolidRect(0, 0, 8, 6, RGB(0, 0, 255));
    EXPECT_TRUE(m_dc.DrawState(CPoint(1, 1), CSize(0, 0), m_srcBitmap, DSS_DISABLED));
    testsupport::Legend legend = Legend();
    legend['h'] = plat::ToPixel(light);
    legend['s'] = plat::ToPixel(dark);
    EXPECT_TRUE(testsupport::PixelsAre(Pixels(), {"bbbbbbbb", "bssbbbbb", "bsshbbbb", "bbhhbbbb", "bbbbbbbb", "bbbbbbbb"},
                                       legend))
        << "the highlight shows right of and below the shadow";
}

TEST_F(GdiTransfer, DrawStateMonoFillsTheShapeWithTheBrush)
{
    Source({"r.", ".g"});
    CBrush blue(RGB(0, 0, 255));
    EXPECT_TRUE(m_dc.DrawState(CPoint(0, 0), CSize(2, 2), &m_srcBitmap, DSS_MONO, &blue));
    EXPECT_TRUE(LooksKeyed({"b.......", ".b......", "........", "........", "........", "........"}));
}

} // namespace
