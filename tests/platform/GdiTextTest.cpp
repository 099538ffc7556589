// Text: where it lands against what GetTextExtent measured, sizes, alignment, DrawText layout.
#include "tests/platform/GdiFixture.h"

#include "platform/base/textcodec.h"

#include <climits>
#include <cwchar>

namespace {

// Draws text on a white 160 by 60 canvas and checks where it lands against what the same DC
// measures. GdiText selects one shared font, and Ink() scans the pixels for the bounding box of
// whatever was drawn. GdiDrawText adds a recorder, so its tests can also compare the strings and
// rectangles DrawText reports. Tests that select a font of their own put m_font back before that
// local font is destroyed, and TearDown puts the original font back in turn.
class GdiText : public GdiFixture {
protected:
    void SetUp() override
    {
        SetUpCanvas(160, 60);
        const LOGFONTW lf = GdiFace(L"宋体", -14);
        ASSERT_TRUE(m_font.CreateFontIndirect(&lf));
        m_pOldFont = m_dc.SelectObject(&m_font);
        m_dc.SetBkMode(TRANSPARENT);
    }
    void TearDown() override
    {
        // Must come before the base TearDown and before m_font is destroyed: a GDI font should not
        // be deleted while a DC still has it selected.
        m_dc.SelectObject(m_pOldFont);
        GdiFixture::TearDown();
    }
    // Bounding box of every pixel that is not white; empty when there is none.
    CRect Ink()
    {
        // Starts inside out, so the first inked pixel replaces it in the union and later ones grow
        // it. If left is still INT_MAX after the scan, no pixel was found.
        CRect box(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
        for (int y = 0; y < Pixels().Height(); ++y)
            for (int x = 0; x < Pixels().Width(); ++x)
                if (At(x, y) != 0xFFFFFFu)
                    box |= CRect(x, y, x + 1, y + 1);
        return box.left == INT_MAX ? CRect() : box;
    }

    CFont m_font;
    CFont* m_pOldFont = nullptr;
};

struct AlignCase {
    UINT align;
    const wchar_t* text;
    const char* name;
    // googletest finds this by argument-dependent lookup and prints the case's name on failure
    // instead of the raw bytes.
    friend void PrintTo(const AlignCase& c, std::ostream* os) { *os << c.name; }
};

class GdiTextAlign : public GdiText, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(GdiTextAlign, InkLiesInTheMeasuredBoxFromTheAlignmentPoint)
{
    const AlignCase& c = GetParam();
    const CSize extent = m_dc.GetTextExtent(c.text, static_cast<int>(std::wcslen(c.text)));
    TEXTMETRICW tm{};
    ASSERT_TRUE(m_dc.GetTextMetrics(&tm));
    ASSERT_GT(extent.cx, 0);
    ASSERT_EQ(extent.cy, tm.tmHeight);
    const int x = 80, y = 30;
    CRect box(x, y, x + extent.cx, y + extent.cy);
    // TA_CENTER contains TA_RIGHT's bit, so it is compared as a whole and tested first; a plain
    // bit test would take centred text for right-aligned. With x = 80 and a width of 50, centred
    // text gets a box from 55 to 105 and right-aligned text one from 30 to 80.
    if ((c.align & TA_CENTER) == TA_CENTER)
        box.OffsetRect(-extent.cx / 2, 0);
    else if (c.align & TA_RIGHT)
        box.OffsetRect(-extent.cx, 0);
    // The same overlap: TA_BASELINE contains TA_BOTTOM's bit. On the baseline the box rises by the
    // ascent only, so descenders hang below y. TA_LEFT and TA_TOP are zero and need no branch.
    if ((c.align & TA_BASELINE) == TA_BASELINE)
        box.OffsetRect(0, -tm.tmAscent);
    else if (c.align & TA_BOTTOM)
        box.OffsetRect(0, -extent.cy);
    m_dc.SetTextAlign(c.align);
    m_dc.TextOut(x, y, c.text);
    const CRect ink = Ink();
    ASSERT_FALSE(ink.IsRectEmpty()) << "nothing drawn";
    EXPECT_GE(ink.left, box.left);
    EXPECT_LE(ink.right, box.right);
    EXPECT_GE(ink.top, box.top);
    EXPECT_LE(ink.bottom, box.bottom);
    // The ink spans the box, not some other place inside it.
    EXPECT_LE(ink.left - box.left, 3);
    EXPECT_LE(box.right - ink.right, 3);
}

// The case names become part of the test names, so they must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Alignments, GdiTextAlign,
    ::testing::Values(AlignCase{TA_LEFT | TA_TOP, L"Hello 123", "left_top"},
                      AlignCase{TA_RIGHT | TA_TOP, L"Hello 123", "right_top"},
                      AlignCase{TA_CENTER | TA_TOP, L"Hello 123", "center_top"},
                      AlignCase{TA_LEFT | TA_BOTTOM, L"Hello 123", "left_bottom"},
                      AlignCase{TA_RIGHT | TA_BASELINE, L"Hello 123", "right_baseline"},
                      AlignCase{TA_LEFT | TA_TOP, L"涨幅:1.23%", "chinese_left_top"},
                      AlignCase{TA_CENTER | TA_BASELINE, L"日线MA5", "chinese_center_baseline"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GdiText, ExtentsAddUpCharacterByCharacter)
{
    const std::wstring text = L"价格:12.34 Vol";
    int sum = 0;
    // Each character is measured alone with a count of 1, so no terminator is needed. The equality
    // below holds only if neighbouring characters are not kerned.
    for (wchar_t ch : text)
        sum += m_dc.GetTextExtent(&ch, 1).cx;
    EXPECT_EQ(m_dc.GetTextExtent(CString(text)).cx, sum);
    EXPECT_EQ(m_dc.GetTextExtent(L"", 0).cx, 0);
}

TEST_F(GdiText, NegativeHeightIsTheCharacterHeightAndPositiveTheCellHeight)
{
    for (LONG h : {12, 16, 20}) {
        CFont charHeight, cellHeight;
        LOGFONTW a = GdiFace(L"宋体", -h), b = GdiFace(L"宋体", h);
        charHeight.CreateFontIndirect(&a);
        cellHeight.CreateFontIndirect(&b);
        TEXTMETRICW tm{};
        m_dc.SelectObject(&charHeight);
        m_dc.GetTextMetrics(&tm);
        // For -16 the cell height less the internal leading must be 16; for +16, checked below,
        // the whole cell must be 16.
        EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, h);
        EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
        m_dc.SelectObject(&cellHeight);
        m_dc.GetTextMetrics(&tm);
        EXPECT_EQ(tm.tmHeight, h);
        m_dc.SelectObject(&m_font);
    }
}

TEST_F(GdiText, LatinFacesStillDrawChineseCharacters)
{
    for (const wchar_t* face : {L"Tahoma", L"Arial", L"System", L"微软雅黑", L"黑体", L"NoSuchFace"}) {
        CFont font;
        LOGFONTW lf = GdiFace(face, -14);
        font.CreateFontIndirect(&lf);
        m_dc.SelectObject(&font);
        // Wipes the previous face's glyph, which would otherwise satisfy the ink check for a face
        // that draws nothing.
        m_dc.FillSolidRect(0, 0, 160, 60, RGB(255, 255, 255));
        EXPECT_GT(m_dc.GetTextExtent(L"中", 1).cx, 8) << "face " << plat::WideToUtf8(face);
        m_dc.TextOut(2, 2, L"中");
        EXPECT_FALSE(Ink().IsRectEmpty()) << "face " << plat::WideToUtf8(face);
        m_dc.SelectObject(&m_font);
    }
}

TEST_F(GdiText, BoldIsWiderAndReportsItsWeight)
{
    CFont bold;
    LOGFONTW lf = GdiFace(L"宋体", -14, FW_BOLD);
    bold.CreateFontIndirect(&lf);
    // Measured while the normal font is still selected; once bold is selected this width can no
    // longer be had from the DC.
    const int normal = m_dc.GetTextExtent(L"ABC", 3).cx;
    m_dc.SelectObject(&bold);
    TEXTMETRICW tm{};
    m_dc.GetTextMetrics(&tm);
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
    EXPECT_GE(m_dc.GetTextExtent(L"ABC", 3).cx, normal);
    m_dc.SelectObject(&m_font);
}

TEST_F(GdiText, OpaqueBackgroundFillsExactlyTheTextBox)
{
    m_dc.SetBkMode(OPAQUE);
    m_dc.SetBkColor(RGB(0, 0, 255));
    // Text and background share one colour, so glyphs and fill merge and Ink() returns the filled
    // box itself.
    m_dc.SetTextColor(RGB(0, 0, 255));
    const CSize extent = m_dc.GetTextExtent(L"Ab", 2);
    m_dc.TextOut(10, 5, L"Ab");
    EXPECT_EQ(Ink(), CRect(10, 5, 10 + extent.cx, 5 + extent.cy));
    // At() gives red in the high byte, so blue is 0x0000FF here although the COLORREF RGB(0, 0,
    // 255) is 0xFF0000.
    EXPECT_EQ(At(10, 5), 0x0000FFu);
}

TEST_F(GdiText, UpdateCpStartsAtTheCurrentPositionAndMovesPastTheText)
{
    m_dc.SetTextAlign(TA_UPDATECP);
    m_dc.MoveTo(5, 10);
    // With TA_UPDATECP the coordinates passed are ignored; 999 lies far off the canvas, so using
    // them would leave no ink.
    m_dc.TextOut(999, 999, L"Abc");
    const int first = m_dc.GetTextExtent(L"Abc", 3).cx;
    EXPECT_EQ(m_dc.GetCurrentPosition(), CPoint(5 + first, 10));
    m_dc.TextOut(0, 0, L"de");
    EXPECT_EQ(m_dc.GetCurrentPosition().x, 5 + first + m_dc.GetTextExtent(L"de", 2).cx);
    const CRect ink = Ink();
    EXPECT_GE(ink.left, 5);
    EXPECT_GE(ink.top, 10);
}

TEST_F(GdiText, ExtTextOutOpaqueFillsItsRectangleAndClippedKeepsInkInside)
{
    m_dc.SetBkColor(RGB(255, 0, 0));
    CRect rc(20, 10, 30, 30);
    // The string starts at x = 22 and is far wider than the 10-pixel rectangle, so only
    // ETO_CLIPPED keeps the ink equal to rc.
    m_dc.ExtTextOut(22, 12, ETO_OPAQUE | ETO_CLIPPED, &rc, L"WWWWWWWW", 8, nullptr);
    const CRect ink = Ink();
    EXPECT_EQ(ink, rc);
    // Column 20 lies left of where the text starts, so this pixel shows the fill and not a glyph.
    EXPECT_EQ(At(20, 29), 0xFF0000u);
}

TEST_F(GdiText, GetTextFaceAnswersTheFaceAsked)
{
    CString face;
    m_dc.GetTextFace(face);
    EXPECT_EQ(face, CString(L"宋体"));
}

// DrawText, checked through where it says it drew (the recorder) against GetTextExtent.
class GdiDrawText : public GdiText {
protected:
    void SetUp() override
    {
        GdiText::SetUp();
        plat::AttachRecorder(m_dc, &m_recorder);
    }
    plat::DrawRecorder m_recorder;
};

struct DrawTextCase {
    UINT format;
    const char* name;
    friend void PrintTo(const DrawTextCase& c, std::ostream* os) { *os << c.name; }
};

class GdiDrawTextAlign : public GdiDrawText, public ::testing::WithParamInterface<DrawTextCase> {};

TEST_P(GdiDrawTextAlign, PlacesTheLineInTheRectangleAsTheFormatSays)
{
    // DT_VCENTER and DT_BOTTOM only take effect together with DT_SINGLELINE.
    const UINT format = GetParam().format | DT_SINGLELINE;
    const CRect rc(10, 5, 150, 55);
    CRect work = rc;
    const CString text(L"开盘 12.30");
    m_dc.DrawText(text, &work, format);
    const CSize ext = m_dc.GetTextExtent(text);
    int left = rc.left, top = rc.top;
    // Unlike the TA_ flags, these are separate bits, so plain tests suffice. A 70 by 14 text
    // centred both ways in this 140 by 50 rectangle starts at (10 + 35, 5 + 18) = (45, 23).
    if (format & DT_CENTER)
        left = rc.left + (rc.Width() - ext.cx) / 2;
    else if (format & DT_RIGHT)
        left = rc.right - ext.cx;
    if (format & DT_VCENTER)
        top = rc.top + (rc.Height() - ext.cy) / 2;
    else if (format & DT_BOTTOM)
        top = rc.bottom - ext.cy;
    plat::DrawRecord drawn;
    ASSERT_TRUE(m_recorder.FindText(text.str(), &drawn));
    EXPECT_EQ(CRect(drawn.rect), CRect(left, top, left + ext.cx, top + ext.cy));
    const CRect ink = Ink();
    EXPECT_TRUE(ink.left >= left && ink.right <= left + ext.cx && ink.top >= top && ink.bottom <= top + ext.cy);
}

INSTANTIATE_TEST_SUITE_P(Formats, GdiDrawTextAlign,
    ::testing::Values(DrawTextCase{DT_LEFT, "left"}, DrawTextCase{DT_CENTER, "center"}, DrawTextCase{DT_RIGHT, "right"},
                      DrawTextCase{DT_CENTER | DT_VCENTER, "center_vcenter"}, DrawTextCase{DT_RIGHT | DT_BOTTOM, "right_bottom"},
                      DrawTextCase{DT_LEFT | DT_VCENTER, "left_vcenter"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GdiDrawText, CalcRectMeasuresWithoutDrawing)
{
    // Deliberately too small: DT_CALCRECT keeps the top-left corner and moves the right and bottom
    // edges to fit the text.
    CRect rc(5, 5, 6, 6);
    const int height = m_dc.DrawText(CString(L"最高 10.5"), &rc, DT_SINGLELINE | DT_CALCRECT);
    const CSize ext = m_dc.GetTextExtent(L"最高 10.5", 7);
    EXPECT_EQ(rc, CRect(5, 5, 5 + ext.cx, 5 + ext.cy));
    EXPECT_EQ(height, ext.cy);
    EXPECT_TRUE(Ink().IsRectEmpty());
    EXPECT_TRUE(m_recorder.Texts().empty());

    CRect lines(0, 0, 100, 0);
    // "\r\n" counts as one break, giving three lines. The width shrinks from 100 to that of the
    // widest line.
    EXPECT_EQ(m_dc.DrawText(CString(L"a\nbb\r\nccc"), &lines, DT_CALCRECT), 3 * ext.cy);
    EXPECT_EQ(lines.Width(), m_dc.GetTextExtent(L"ccc", 3).cx);
}

TEST_F(GdiDrawText, EndEllipsisShortensTheTextToFit)
{
    CRect rc(0, 0, 60, 20);
    m_dc.DrawText(CString(L"上证指数 3000.00 点"), &rc, DT_SINGLELINE | DT_END_ELLIPSIS);
    // The recorder holds the string as drawn, after shortening, which is why its ending and width
    // can be checked.
    const std::vector<std::wstring> texts = m_recorder.Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].substr(texts[0].size() - 3), L"...");
    EXPECT_LE(m_dc.GetTextExtent(CString(texts[0])).cx, 60);
    EXPECT_LE(Ink().right, 60);
}

TEST_F(GdiDrawText, WordBreakWrapsEveryLineWithinTheWidth)
{
    CRect rc(0, 0, 70, 60);
    const CString text(L"one two three four five");
    m_dc.DrawText(text, &rc, DT_WORDBREAK);
    const std::vector<std::wstring> lines = m_recorder.Texts();
    ASSERT_GT(lines.size(), 1u);
    std::wstring joined;
    for (const std::wstring& line : lines) {
        EXPECT_LE(m_dc.GetTextExtent(CString(line)).cx, 70) << plat::WideToUtf8(line);
        // Rejoining with single spaces must restore the source, which shows that each break
        // consumed just its space and no word was lost, repeated or split.
        joined += (joined.empty() ? L"" : L" ") + line;
    }
    EXPECT_EQ(joined, text.str());
}

TEST_F(GdiDrawText, AmpersandsArePrefixesUnlessNoPrefix)
{
    CRect rc(0, 0, 150, 20);
    // A single ampersand is dropped and a doubled one is drawn as one; with DT_NOPREFIX the text
    // stays as written.
    m_dc.DrawText(CString(L"&File && Edit"), &rc, DT_SINGLELINE);
    m_dc.DrawText(CString(L"&File"), &rc, DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(m_recorder.Texts(), (std::vector<std::wstring>{L"File & Edit", L"&File"}));
}

TEST_F(GdiDrawText, ClipsToItsRectangleUnlessNoClip)
{
    CRect rc(10, 10, 20, 30);
    m_dc.DrawText(CString(L"WWWWWWWW"), &rc, DT_SINGLELINE);
    // Has to be checked before the DT_NOCLIP call, because the canvas is not cleared and Ink()
    // covers both drawings.
    EXPECT_LE(Ink().right, 20);
    m_dc.DrawText(CString(L"WWWWWWWW"), &rc, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_GT(Ink().right, 20);
}

} // namespace
