// The charts' toggle buttons, pixel by pixel, and the ANSI text conversion of the views.
#include "realtime/ArrowButton.h"
#include "realtime/TextConvert.h"
#include "platform/base/textcodec.h"
#include "tests/platform/GdiFixture.h"

#include <string>

namespace {

// Each string given to Looks is one pixel row and each character one pixel: r is drawn, a dot is
// untouched. The right and bottom of a rectangle are exclusive, so the frame of m_rc falls on
// column 11 and row 10.
class ArrowButtonTest : public GdiFixture {
protected:
    void SetUp() override { SetUpCanvas(12, 11); }
    const RECT m_rc{0, 0, 12, 11};
};

TEST_F(ArrowButtonTest, RightArrowHasItsHeadAtTheRightEnd)
{
    DrawArrowButton(TRUE, m_rc, &m_dc);
    EXPECT_TRUE(Looks({"rrrrrrrrrrrr",
                       "r.....r....r",
                       "r......r...r",
                       "r.......r..r",
                       "r........r.r",
                       "r.rrrrrrrr.r",
                       "r........r.r",
                       "r.......r..r",
                       "r......r...r",
                       "r.....r....r",
                       "rrrrrrrrrrrr"}));
}

// Not the mirror image of the right arrow: the arms of both start in column 6, here running back
// to column 3, and the shaft covers columns 2 to 9 in both.
TEST_F(ArrowButtonTest, LeftArrowHasItsHeadAtTheLeftEnd)
{
    DrawArrowButton(FALSE, m_rc, &m_dc);
    EXPECT_TRUE(Looks({"rrrrrrrrrrrr",
                       "r.....r....r",
                       "r....r.....r",
                       "r...r......r",
                       "r..r.......r",
                       "r.rrrrrrrr.r",
                       "r..r.......r",
                       "r...r......r",
                       "r....r.....r",
                       "r.....r....r",
                       "rrrrrrrrrrrr"}));
}

TEST_F(ArrowButtonTest, DownArrowHasItsHeadAtTheBottom)
{
    // Replaces the 12 by 11 canvas of SetUp, as this button is taller than it is wide.
    SetUpCanvas(11, 12);
    DrawVArrowButton(TRUE, RECT{0, 0, 11, 12}, &m_dc);
    EXPECT_TRUE(Looks({"rrrrrrrrrrr",
                       "r.........r",
                       "r....r....r",
                       "r....r....r",
                       "r....r....r",
                       "r....r....r",
                       "r....r....r",
                       "r..r.r..r.r",
                       "r...rr.r..r",
                       "r...rrr...r",
                       "r....r....r",
                       "rrrrrrrrrrr"}));
}

// The first rectangle has no width and the second no height.
TEST_F(ArrowButtonTest, NothingIsDrawnWithoutARectangleOrADc)
{
    DrawArrowButton(TRUE, RECT{5, 5, 5, 9}, &m_dc);
    DrawVArrowButton(TRUE, RECT{2, 6, 9, 6}, &m_dc);
    DrawArrowButton(TRUE, m_rc, nullptr);
    EXPECT_TRUE(Looks(std::vector<std::string>(11, "............")));
}

// The size counts wide characters of the buffer including the terminator, not source bytes: 3
// leaves room for two characters, although the source has 8 bytes.
TEST(AnsiToWide, ConvertsGbkAndCutsToTheBuffer)
{
    wchar_t buffer[8];
    const char gbk[] = "\xC6\xD6\xB7\xA2\xD2\xF8\xD0\xD0"; // 浦发银行
    EXPECT_EQ(AnsiToWide(gbk, 8, buffer, CP_ACP), buffer);
    EXPECT_EQ(std::wstring(buffer), L"浦发银行");
    EXPECT_EQ(AnsiToWide(gbk, 3, buffer, 936), buffer);
    EXPECT_EQ(std::wstring(buffer), L"浦发");
    // The buffer still holds the previous text, so the next check shows that an empty source
    // writes a terminator.
    EXPECT_EQ(AnsiToWide("", 8, buffer, CP_ACP), buffer);
    EXPECT_EQ(buffer[0], L'\0');
}

TEST(AnsiToWide, RefusesMissingPointersAndUnknownCodePages)
{
    wchar_t buffer[4] = L"x";
    EXPECT_EQ(AnsiToWide(nullptr, 4, buffer, CP_ACP), nullptr);
    EXPECT_EQ(AnsiToWide("abc", 4, nullptr, CP_ACP), nullptr);
    // A buffer of size 0 has no room even for the terminator.
    EXPECT_EQ(AnsiToWide("abc", 0, buffer, CP_ACP), nullptr);
    EXPECT_EQ(AnsiToWide("abc", 4, buffer, 1252), nullptr);
}

} // namespace
