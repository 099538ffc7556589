// Blits between memory DCs: origins, clipping, raster operations, monochrome bitmaps, stretching.
#include "tests/platform/GdiFixture.h"

#include <algorithm>

namespace {

// A second memory DC with its own bitmap: the source of the blits.
class GdiBlit : public GdiFixture {
protected:
    // The canvas has to exist first, because m_src and its bitmap are made compatible with m_dc.
    // The bitmap that was selected before is kept for TearDown.
    void SetUp() override
    {
        SetUpCanvas(8, 6);
        ASSERT_TRUE(m_src.CreateCompatibleDC(&m_dc));
        ASSERT_TRUE(m_srcBitmap.CreateCompatibleBitmap(&m_dc, 4, 3));
        m_pOldSrc = m_src.SelectObject(&m_srcBitmap);
        // r g b r
        // g b r g
        // b r g b
        const COLORREF colours[3] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
        // The colour index (x + y) % 3 differs between neighbours in both directions, so a blit
        // that is off by one pixel shows. Pixel (2, 1) has index 0 and is red.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                m_src.SetPixel(x, y, colours[(x + y) % 3]);
    }
    void TearDown() override
    {
        // m_srcBitmap is destroyed before m_src, since members go in reverse order of declaration.
        // It must be out of the DC by then, as GDI does not delete a bitmap that is still
        // selected.
        m_src.SelectObject(m_pOldSrc);
        GdiFixture::TearDown();
    }

    CDC m_src;
    CBitmap m_srcBitmap;
    CBitmap* m_pOldSrc = nullptr;
};

// Pixel memory of a deleted bitmap may serve the next one: a new bitmap is black all the same,
// small or frame-sized.
TEST(GdiBitmaps, ANewBitmapIsBlackEvenWhereADeletedOneWasPainted)
{
    for (const SIZE size : {SIZE{8, 6}, SIZE{640, 480}, SIZE{1920, 1080}}) {
        // The second round allocates just after the first round's bitmap, painted white, has been
        // destroyed. Pixels left over from it would be non-zero and lower the count.
        for (int round = 0; round < 2; ++round) {
            CDC dc;
            ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
            CBitmap bitmap;
            ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, size.cx, size.cy));
            CBitmap* pOld = dc.SelectObject(&bitmap);
            const plat::Surface& pixels = *plat::DcSurface(dc);
            EXPECT_EQ(std::count(pixels.Pixels().begin(), pixels.Pixels().end(), 0u),
                      static_cast<std::ptrdiff_t>(size.cx) * size.cy)
                << size.cx << " x " << size.cy << ", round " << round;
            dc.FillSolidRect(0, 0, size.cx, size.cy, RGB(255, 255, 255));
            // bitmap leaves scope before dc does, so it is deselected here first.
            dc.SelectObject(pOld);
        }
    }
}

TEST_F(GdiBlit, CopiesTheSourceRectangle)
{
    ASSERT_TRUE(m_dc.BitBlt(2, 1, 4, 3, &m_src, 0, 0, SRCCOPY));
    EXPECT_TRUE(Looks({"........", "..rgbr..", "..gbrg..", "..brgb..", "........", "........"}));
}

TEST_F(GdiBlit, HonoursTheOriginsOfBothDcsAndTheDestinationClip)
{
    // Destination logical (-3, -2) plus the origin (3, 2) is device (0, 0), and source logical (2,
    // 1) plus (-1, 0) is pixel (1, 1). Destination (1, 1) therefore takes source (2, 2), whose
    // index 4 % 3 = 1 is green.
    m_dc.SetViewportOrg(3, 2);
    m_src.SetViewportOrg(-1, 0); // logical (1, 0) of the source is its pixel (0, 0)
    m_dc.IntersectClipRect(-2, -1, 2, 1);
    m_dc.BitBlt(-3, -2, 4, 3, &m_src, 2, 1, SRCCOPY);
    // Destination pixel (x, y) takes source pixel (x + 1, y + 1); the clip keeps device
    // (1..4, 1..2) and the source ends at column 3 and row 2.
    EXPECT_TRUE(Looks({"........", ".gb.....", "........", "........", "........", "........"}));
}

TEST_F(GdiBlit, SourcePixelsOutsideTheSourceBitmapLeaveTheDestinationAlone)
{
    // The black ground tells untouched pixels from copied ones. From (2, 1) on the source has two
    // columns and two rows left, so 2 x 2 pixels of the 8 x 6 request arrive.
    m_dc.FillSolidRect(0, 0, 8, 6, RGB(0, 0, 0));
    m_dc.BitBlt(0, 0, 8, 6, &m_src, 2, 1, SRCCOPY);
    EXPECT_TRUE(Looks({"rg######", "gb######", "########", "########", "########", "########"}));
}

// The inputs work as a truth table: the bit columns of F0, CC and AA run through the eight
// combinations of pattern, source and destination. One pixel thus checks an operation completely.
// SRCERASE, source and not destination, gives CC & 55 = 44.
struct Rop3Case {
    DWORD rop;
    const char* name;
    std::uint32_t expected; // with pattern 0xF0F0F0, source 0xCCCCCC, destination 0xAAAAAA
    friend void PrintTo(const Rop3Case& c, std::ostream* os) { *os << c.name; }
};

class GdiRop3 : public GdiFixture, public ::testing::WithParamInterface<Rop3Case> {};

TEST_P(GdiRop3, CombinesPatternSourceAndDestinationBitwise)
{
    CDC src;
    CBitmap bm;
    src.CreateCompatibleDC(&m_dc);
    bm.CreateCompatibleBitmap(&src, 1, 1);
    CBitmap* old = src.SelectObject(&bm);
    src.SetPixel(0, 0, plat::ToColorRef(0xCCCCCC));
    m_dc.FillSolidRect(0, 0, 12, 8, plat::ToColorRef(0xAAAAAA));
    CBrush brush(plat::ToColorRef(0xF0F0F0));
    CBrush* oldBrush = m_dc.SelectObject(&brush);
    // The blit is one pixel in size, so the neighbour (4, 3) has to keep the destination colour.
    m_dc.BitBlt(3, 3, 1, 1, &src, 0, 0, GetParam().rop);
    m_dc.SelectObject(oldBrush);
    src.SelectObject(old);
    EXPECT_EQ(At(3, 3), GetParam().expected);
    EXPECT_EQ(At(4, 3), 0xAAAAAAu);
}

// The expected bytes come from plain bit arithmetic: SRCPAINT is CC | AA = EE, SRCINVERT is CC ^
// AA = 66, MERGECOPY is F0 & CC = C0 and PATINVERT is F0 ^ AA = 5A.
INSTANTIATE_TEST_SUITE_P(Rops, GdiRop3,
    ::testing::Values(Rop3Case{SRCCOPY, "SRCCOPY", 0xCCCCCC}, Rop3Case{SRCPAINT, "SRCPAINT", 0xEEEEEE},
                      Rop3Case{SRCAND, "SRCAND", 0x888888}, Rop3Case{SRCINVERT, "SRCINVERT", 0x666666},
                      Rop3Case{PATCOPY, "PATCOPY", 0xF0F0F0}, Rop3Case{BLACKNESS, "BLACKNESS", 0x000000},
                      Rop3Case{WHITENESS, "WHITENESS", 0xFFFFFF}, Rop3Case{DSTINVERT, "DSTINVERT", 0x555555},
                      Rop3Case{NOTSRCCOPY, "NOTSRCCOPY", 0x333333}, Rop3Case{PATINVERT, "PATINVERT", 0x5A5A5A},
                      Rop3Case{MERGECOPY, "MERGECOPY", 0xC0C0C0}, Rop3Case{SRCERASE, "SRCERASE", 0x444444}));

TEST_F(GdiBlit, SrcInvertTwiceRestoresTheDestination)
{
    // The fill ends at column 3 and the blit reaches column 4, so XOR is tried over both the
    // colour and the white canvas. The inequality after the first blit rules out a blit that does
    // nothing.
    m_dc.FillSolidRect(0, 0, 4, 6, RGB(12, 34, 56));
    const plat::Surface before = Pixels();
    m_dc.BitBlt(1, 1, 4, 3, &m_src, 0, 0, SRCINVERT);
    EXPECT_NE(Pixels().Pixels(), before.Pixels());
    m_dc.BitBlt(1, 1, 4, 3, &m_src, 0, 0, SRCINVERT);
    EXPECT_EQ(Pixels().Pixels(), before.Pixels());
}

TEST_F(GdiBlit, OverlappingBlitWithinOneBitmapReadsTheSourceAsItWas)
{
    m_dc.BitBlt(0, 0, 4, 3, &m_src, 0, 0, SRCCOPY);
    // Source and destination share columns 1 to 3. Copying in place from left to right would smear
    // column 0 over the row, giving rrrrr where rrgbr is expected.
    m_dc.BitBlt(1, 0, 4, 3, &m_dc, 0, 0, SRCCOPY); // scroll right by one
    EXPECT_TRUE(Looks({"rrgbr...", "ggbrg...", "bbrgb...", "........", "........", "........"}));
}

TEST_F(GdiBlit, PatBltFillsWithTheBrushAndInverts)
{
    CBrush blue(RGB(0, 0, 255));
    CBrush* old = m_dc.SelectObject(&blue);
    m_dc.PatBlt(1, 1, 3, 2, PATCOPY);
    // From (6, 5) with extents of -2 the area is columns 4 and 5, rows 3 and 4. White inverts to
    // black there, and the blue brush plays no part.
    m_dc.PatBlt(6, 5, -2, -2, DSTINVERT); // negative extents count from the far corner
    m_dc.SelectObject(old);
    EXPECT_TRUE(Looks({"........", ".bbb....", ".bbb....", "....##..", "....##..", "........"}));
}

TEST_F(GdiBlit, MonochromeSourceTakesTheDestinationTextAndBackgroundColours)
{
    // Rows of 16 bits: 1 0 1 1 / 0 1 0 0 (set bits are white).
    const BYTE bits[] = {0xB0, 0x00, 0x40, 0x00};
    CBitmap mono;
    ASSERT_TRUE(mono.CreateBitmap(4, 2, 1, 1, bits));
    BITMAP info{};
    ASSERT_EQ(mono.GetBitmap(&info), static_cast<int>(sizeof(BITMAP)));
    EXPECT_EQ(info.bmBitsPixel, 1);
    // Four one-bit pixels need a single byte, but rows of a device-dependent bitmap are padded to
    // 16 bits. This is why bits has a zero byte after each row.
    EXPECT_EQ(info.bmWidthBytes, 2);
    CDC src;
    src.CreateCompatibleDC(&m_dc);
    CBitmap* old = src.SelectObject(&mono);
    m_dc.SetTextColor(RGB(255, 0, 0)); // black source pixels
    m_dc.SetBkColor(RGB(0, 0, 255));   // white source pixels
    m_dc.BitBlt(0, 0, 4, 2, &src, 0, 0, SRCCOPY);
    src.SelectObject(old);
    EXPECT_TRUE(Looks({"brbb....", "rbrr....", "........", "........", "........", "........"}));
}

TEST_F(GdiBlit, StretchBltRepeatsAndMirrorsPixels)
{
    m_dc.StretchBlt(0, 0, 8, 2, &m_src, 0, 0, 4, 1, SRCCOPY);
    // A negative width mirrors: the row covers columns 3 down to 0, so the source r g b r lands as
    // r b g r.
    m_dc.StretchBlt(3, 2, -4, 1, &m_src, 0, 0, 4, 1, SRCCOPY);
    EXPECT_TRUE(Looks({"rrggbbrr", "rrggbbrr", "rbgr....", "........", "........", "........"}));
}

TEST_F(GdiBlit, CompatibleBitmapIsColourAndStartsBlack)
{
    CBitmap bm;
    ASSERT_TRUE(bm.CreateCompatibleBitmap(&m_dc, 5, 3));
    BITMAP info{};
    bm.GetBitmap(&info);
    EXPECT_EQ(info.bmWidth, 5);
    EXPECT_EQ(info.bmHeight, 3);
    EXPECT_EQ(info.bmBitsPixel, 32);
    // Five pixels of 4 bytes each make a row of 20 bytes.
    EXPECT_EQ(info.bmWidthBytes, 20);
    EXPECT_EQ(plat::BitmapSurface(bm)->At(4, 2), 0u);
}

TEST_F(GdiBlit, ABitmapSitsInOneDcAtATime)
{
    CDC other;
    other.CreateCompatibleDC(&m_dc);
    // SetUp left m_srcBitmap selected in m_src, so a second DC is refused it and answers null.
    EXPECT_EQ(other.SelectObject(&m_srcBitmap), nullptr);
}

} // namespace
