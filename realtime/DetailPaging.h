// The paging arithmetic of the quote detail's full-page lists: how a client rectangle divides
// into columns of rows, where the last page starts, and where a page key moves the first row.
// Pages are counted in whole page sizes from index 0.
#pragma once

#include "platform/base/wintypes.h"

// Width of one column of the full-page lists, and the pitch of their rows, in pixels.
constexpr int DETAIL_COLUMN_WIDTH = 220;
constexpr int DETAIL_ROW_PITCH = 16;

// Columns of a full-page list: width / 220, at least 1.
int FullPageColumns(const RECT& rcClient);
// Rows of each column: (height - 48) / 16 rounded toward zero, at least 1.
int FullPageRows(const RECT& rcClient);
// Column nColumn of the list: 220 pixels wide from left + 220 * nColumn, from top + 24 down to
// the bottom.
RECT FullPageColumnRect(const RECT& rcClient, int nColumn);

// Start of the last page of nCount records in pages of nPageSize: 0 while one page holds them
// all, else k * nPageSize with nCount - k * nPageSize in 1 .. nPageSize. 0 for a page size below 1.
int LastPageStart(int nCount, int nPageSize);

// First tick of the full-page tick list. nTop is the stored first row (-1: the newest page);
// nAnchorIndex the index of the first tick at the anchor time (nCount when no tick has that
// time), or -1 when no anchor is set. With an anchor the page moves one page back (bPageUp) or
// forward (when that stays below nCount) from the anchor. A result outside 0 .. nCount - 1 is 0.
int TickListStart(int nTop, int nAnchorIndex, BOOL bPageUp, int nCount, int nPageSize);
// First price of the full-page price table: -1 is the last page, anything outside
// 0 .. nCount - 1 becomes 0.
int PriceTableStart(int nTop, int nCount, int nPageSize);
// The first price after Page Up: nothing changes at 0; -1 (the last page) becomes the page before
// the last; any other value one page back; a result outside 0 .. nCount - 1 is -1 (the last page).
int PriceTopAfterPageUp(int nTop, int nCount, int nPageSize);
// The first price after Page Down: one page on when nTop is a row (not -1) and that stays below
// nCount; else nTop unchanged.
int PriceTopAfterPageDown(int nTop, int nCount, int nPageSize);
