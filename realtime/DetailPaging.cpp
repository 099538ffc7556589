/*
 * Turns a rectangle into columns and rows, and a stored first row into the index a page begins at.
 * Nothing is kept between calls: the caller passes in record count and page size and stores what
 * comes back. TickListStart and PriceTableStart give the row to draw, where -1 has become a real
 * index, while the two PriceTop functions give the row to remember after a key and may hand back
 * -1.
 */
#include "realtime/DetailPaging.h"

#include <algorithm>

namespace {

int ClampToRows(int nIndex, int nCount, int nOutside)
{
    return nIndex >= 0 && nIndex < nCount ? nIndex : nOutside;
}

} // namespace

int FullPageColumns(const RECT& rcClient)
{
    return std::max(1, static_cast<int>(rcClient.right - rcClient.left) / DETAIL_COLUMN_WIDTH);
}

int FullPageRows(const RECT& rcClient)
{
    return std::max(1, static_cast<int>(rcClient.bottom - rcClient.top - 48) / DETAIL_ROW_PITCH);
}

RECT FullPageColumnRect(const RECT& rcClient, int nColumn)
{
    const LONG left = rcClient.left + DETAIL_COLUMN_WIDTH * nColumn;
    return RECT{left, rcClient.top + 24, left + DETAIL_COLUMN_WIDTH, rcClient.bottom};
}

int LastPageStart(int nCount, int nPageSize)
{
    if (nPageSize < 1 || nCount <= nPageSize)
        return 0;
    // Counting from the last index avoids an empty last page: 45 records in pages of 20 start at
    // 40, but 40 records start at 20.
    return (nCount - 1) / nPageSize * nPageSize;
}

int TickListStart(int nTop, int nAnchorIndex, BOOL bPageUp, int nCount, int nPageSize)
{
    int nStart = nTop;
    if (nTop < 0) {
        nStart = LastPageStart(nCount, nPageSize);
    } else if (nAnchorIndex >= 0) {
        if (bPageUp)
            nStart = nAnchorIndex - nPageSize;
        else
            nStart = nAnchorIndex + nPageSize < nCount ? nAnchorIndex + nPageSize : nAnchorIndex;
    }
    return ClampToRows(nStart, nCount, 0);
}

int PriceTableStart(int nTop, int nCount, int nPageSize)
{
    const int nStart = nTop == -1 ? LastPageStart(nCount, nPageSize) : nTop;
    return ClampToRows(nStart, nCount, 0);
}

int PriceTopAfterPageUp(int nTop, int nCount, int nPageSize)
{
    if (nTop == 0)
        return 0;
    const int nNew = nTop == -1 ? LastPageStart(nCount, nPageSize) - nPageSize : nTop - nPageSize;
    return ClampToRows(nNew, nCount, -1);
}

int PriceTopAfterPageDown(int nTop, int nCount, int nPageSize)
{
    if (nTop >= 0 && nTop + nPageSize < nCount)
        return nTop + nPageSize;
    return nTop;
}
