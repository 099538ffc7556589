/*
 * Measures, paints and hit-tests a row of tabs. DrawListTabs writes the measured rectangles back
 * into the caller's vector, and HitListTab reads them, so hits match the picture only after a
 * paint.
 */
#include "panels/ListTab.h"

#include "core/ColorFont.h"

namespace {

COLORREF Role(int nRole) { return GetColorFont()->m_clrRoles[static_cast<std::size_t>(nRole)]; }

} // namespace

void DrawListTabs(CDC* pDC, std::vector<_tag_listTab>& tabs, int nCurTab)
{
    if (!pDC || tabs.empty())
        return;
    // Selected before measuring, since GetTextExtent uses the current font.
    CFont* pOld = GetColorFont()->SelectFont(pDC, CColorFont::lfTabText2, FALSE);
    int x = tabs.front().rect.left;
    const int nTop = tabs.front().rect.top;
    const int nBottom = tabs.front().rect.bottom;
    for (_tag_listTab& tab : tabs) {
        const CSize size = pDC->GetTextExtent(tab.caption);
        // Captions 48 and 36 pixels wide, starting at 0, give tabs 0 to 58 and 58 to 104.
        tab.rect = {x, nTop, x + size.cx + 10, nBottom};
        x = tab.rect.right;
    }
    pDC->SetBkMode(TRANSPARENT);
    for (int i = 0; i < static_cast<int>(tabs.size()); ++i) {
        CRect rc(tabs[static_cast<std::size_t>(i)].rect);
        if (rc.IsRectEmpty())
            continue;
        const bool bCurrent = i == nCurTab;
        pDC->Draw3dRect(&rc, Role(CColorFont::clrBorder), Role(CColorFont::clrBorder));
        CRect rcInside(rc);
        rcInside.DeflateRect(1, 1);
        pDC->FillSolidRect(&rcInside, Role(bCurrent ? CColorFont::clrTabSelBK : CColorFont::clrTabNoselBK));
        pDC->SetTextColor(Role(bCurrent ? CColorFont::clrTabSelText : CColorFont::clrTabNoSelText));
        pDC->DrawText(tabs[static_cast<std::size_t>(i)].caption, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    // Puts the caller's font back, so the shared one does not stay selected in the DC.
    pDC->SelectObject(pOld);
}

int HitListTab(const std::vector<_tag_listTab>& tabs, CPoint point)
{
    // PtInRect leaves out the right and bottom edges, so a shared edge belongs to the tab on its
    // right.
    for (int i = 0; i < static_cast<int>(tabs.size()); ++i)
        if (CRect(tabs[static_cast<std::size_t>(i)].rect).PtInRect(point))
            return i;
    return -1;
}
