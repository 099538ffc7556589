// Alert lines are coloured by the direction of their alert type.
#include "core/AlertTypeColor.h"
#include "tests/support/ColorFontFile.h"

#include <gtest/gtest.h>

namespace {

using testsupport::ColorSection;

// Maps alert types to colours through a temporary colour table and compares each result with the
// rise, fall or text colour. Types 1 to 24 have a direction; others take the text colour.
TEST(AlertTypeColor, RisingTypesTakeTheRiseColourFallingOnesTheFallColour)
{
    // Three different colours are needed so that a wrong branch shows.
    testsupport::ScopedColorTable colors(ColorSection(L"clrRise", 255, 0, 0) + ColorSection(L"clrFall", 0, 255, 0) +
                                         ColorSection(L"clrText", 200, 200, 200));
    const COLORREF rise = RGB(255, 0, 0), fall = RGB(0, 255, 0), text = RGB(200, 200, 200);
    // Parity does not decide the direction: 2 and 12 rise, 3 and 11 fall. 0x103 has low byte 3 and
    // falls, while -1 has low byte 255 and takes the text colour.
    const struct {
        int type;
        COLORREF clr;
    } cases[] = {
        {1, rise},  {2, rise},  {5, rise},  {7, rise},  {9, rise},   {12, rise},  {13, rise},  {15, rise},
        {17, rise}, {19, rise}, {21, rise}, {23, rise}, {3, fall},   {4, fall},   {6, fall},   {8, fall},
        {10, fall}, {11, fall}, {14, fall}, {16, fall}, {18, fall},  {20, fall},  {22, fall},  {24, fall},
        {0, text},  {25, text}, {-1, text}, {0x103, fall}, {0x201, rise}, // only the low byte counts
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetAlertTypeColor(c.type), c.clr) << c.type;
}

} // namespace
