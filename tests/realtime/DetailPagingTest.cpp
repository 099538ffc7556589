// The paging arithmetic of the quote detail's full-page tick list and price table.
#include "realtime/DetailPaging.h"

#include <gtest/gtest.h>

namespace {

// The cases fit columns of 220 pixels and rows of 16 below a strip of 48: 660 / 220 = 3 while 659
// gives 2, and (200 - 48) / 16 = 9.5 is cut to 9.
TEST(DetailPaging, ClientSizeGivesColumnsAndRows)
{
    const struct {
        int nWidth, nHeight, nColumns, nRows;
    } cases[] = {
        {150, 200, 1, 9}, // narrower than a column still shows one
        {660, 64, 3, 1},
        {659, 40, 2, 1},  // too low for a row still shows one
        {440, 208, 2, 10},
    };
    for (const auto& c : cases) {
        const RECT rc{0, 0, c.nWidth, c.nHeight};
        EXPECT_EQ(FullPageColumns(rc), c.nColumns) << c.nWidth << "x" << c.nHeight;
        EXPECT_EQ(FullPageRows(rc), c.nRows) << c.nWidth << "x" << c.nHeight;
    }
    // Index 2 is the third column: left is 10 + 2 * 220 = 450, and the top lies 24 below the
    // rectangle's top of 5.
    const RECT column = FullPageColumnRect(RECT{10, 5, 700, 300}, 2);
    EXPECT_EQ(column.left, 450);
    EXPECT_EQ(column.right, 670);
    EXPECT_EQ(column.top, 29);
    EXPECT_EQ(column.bottom, 300);
}

// An exact multiple must not open an empty page: 20 items start at 10, 25 at 20. A page size of 0
// gives 0 instead of a division by zero.
TEST(DetailPaging, LastPageStartsAtAWholePage)
{
    const struct {
        int nCount, nPage, nStart;
    } cases[] = {
        {0, 10, 0}, {7, 10, 0}, {10, 10, 0}, {11, 10, 10}, {20, 10, 10}, {25, 10, 20}, {5, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LastPageStart(c.nCount, c.nPage), c.nStart) << c.nCount << " / " << c.nPage;
}

TEST(DetailPaging, TickListMovesFromTheAnchor)
{
    // 25 ticks, pages of 10: the newest page starts at 20.
    const struct {
        const char* szCase;
        // -1 means that no top or anchor is set. The anchor 25 equals the tick count, one past the
        // last index.
        int nTop, nAnchor, bUp, nStart;
    } cases[] = {
        {"first draw", -1, -1, 1, 20},
        {"page up from the anchor on tick 20", 20, 20, 1, 10},
        {"page down from 10", 10, 10, 0, 20},
        {"page down at the last page stays", 20, 20, 0, 20},
        {"page up from 5 runs before the list", 5, 5, 1, 0},
        {"an anchor no tick has", 10, 25, 1, 15},
        {"an anchor no tick has, paging down", 10, 25, 0, 0},
        {"no anchor keeps the row", 13, -1, 1, 13},
        {"a row past the list", 30, -1, 1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TickListStart(c.nTop, c.nAnchor, c.bUp, 25, 10), c.nStart) << c.szCase;
}

// A top of -1 stands for the last page, so paging up from it with 25 rows gives 20 - 10 = 10,
// while paging down leaves -1.
TEST(DetailPaging, PriceTablePagesClampToItsRows)
{
    EXPECT_EQ(PriceTableStart(-1, 25, 10), 20);
    EXPECT_EQ(PriceTableStart(-1, 7, 10), 0);
    EXPECT_EQ(PriceTableStart(30, 25, 10), 0);

    const struct {
        const char* szCase;
        int nTop, nCount, nUp, nDown;
    } cases[] = {
        {"last page of 25", -1, 25, 10, -1},
        {"one page of 7", -1, 7, -1, -1},
        {"the first page", 0, 25, 0, 10},
        {"the second page", 10, 25, 0, 20},
        {"the last page as a row", 20, 25, 10, 20},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PriceTopAfterPageUp(c.nTop, c.nCount, 10), c.nUp) << c.szCase;
        EXPECT_EQ(PriceTopAfterPageDown(c.nTop, c.nCount, 10), c.nDown) << c.szCase;
    }
}

} // namespace
