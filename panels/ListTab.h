// The own-drawn tab rows of the panels: one tab is a rectangle and a caption.
#pragma once

#include "platform/mfc.h"

#include <vector>

struct _tag_listTab {
    RECT rect{};
    CString caption;
};

// Lays the tabs out from the first tab's left edge, each as wide as its caption in font role
// lfTabText2 plus 10 pixels, at the first tab's top and bottom, and paints them: a clrBorder
// frame, the inside in clrTabSelBK for tab nCurTab and clrTabNoselBK for the others, the caption
// centred in clrTabSelText or clrTabNoSelText. Tabs with an empty rectangle are not painted.
void DrawListTabs(CDC* pDC, std::vector<_tag_listTab>& tabs, int nCurTab);
// The index of the tab holding the point; -1 for none.
int HitListTab(const std::vector<_tag_listTab>& tabs, CPoint point);
