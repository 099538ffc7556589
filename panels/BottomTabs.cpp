/*
 * Hands the bottom tab row's drawing and hit test to the list tabs' routines, and adds the row's
 * invalidation and a border line.
 */
#include "panels/BottomTabs.h"

#include "core/ChartDraw.h"
#include "core/ColorFont.h"

void DrawBottomTabs(CDC* pDC, BottomTabRow& tabs, int nCurTab) { DrawListTabs(pDC, tabs, nCurTab); }

int HitBottomTab(const BottomTabRow& tabs, CPoint point) { return HitListTab(tabs, point); }

void InvalidateBottomTabs(CWnd* pWnd, const BottomTabRow& tabs)
{
    if (!pWnd || !pWnd->GetSafeHwnd())
        return;
    for (const _tag_listTab& tab : tabs)
        pWnd->InvalidateRect(&tab.rect, TRUE);
}

void DrawBorderLine(CDC* pDC, int x1, int y1, int x2, int y2)
{
    CPen pen(PS_SOLID, 1, GetColorFont()->m_clrRoles[CColorFont::clrBorder]);
    CPen* pOld = pDC->SelectObject(&pen);
    pDC->MoveTo(x1, y1);
    pDC->LineTo(x2, y2);
    // The old pen goes back first: a pen still selected in a DC cannot be deleted.
    pDC->SelectObject(pOld);
}
