// The own-drawn row of tabs along the bottom of the minute-chart pages, drawn as the list pages
// draw theirs: each tab a rectangle and a caption; the row is laid out by the page, and its widths follow the captions once painted.
#pragma once

#include "panels/ListTab.h"
#include "platform/mfc.h"

#include <vector>

using BottomTabRow = std::vector<_tag_listTab>;

// Lays the row out again from its first tab's left, top and bottom, each tab as wide as its
// caption in font role lfTabText2 plus 10 pixels, and draws it: a clrBorder frame, the inside
// in the selected or unselected tab colour, the caption centred. Tabs with an empty rectangle
// are not drawn.
void DrawBottomTabs(CDC* pDC, BottomTabRow& tabs, int nCurTab);
// The tab under the point, or -1.
int HitBottomTab(const BottomTabRow& tabs, CPoint point);
// Invalidates (with erase) every tab's rectangle in the window.
void InvalidateBottomTabs(CWnd* pWnd, const BottomTabRow& tabs);
// A 1-pixel clrBorder line from (x1, y1) to (x2, y2), the end point not drawn.
void DrawBorderLine(CDC* pDC, int x1, int y1, int x2, int y2);
