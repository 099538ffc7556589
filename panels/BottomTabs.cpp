#include "panels/BottomTabs.h"

#include "core/ChartDraw.h"
#include "core/ColorFont.h"

void DrawBottomTabs(CDC* pDC, BottomTabRow& tabs, int nCurTab)
{
    if (!pDC || tabs.empty())
        return;
    CColorFont* pTable = GetColorFont();
    const auto& clr = pTable->m_clrRoles;
    CFont* pOldFont = SelectLogFont(pDC, pTable->m_lfNormal[CColorFont::lfTabText2]);
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    const RECT first = tabs.front().rc;
    int x = first.left;
    for (_tag_listTab& tab : tabs) {
        const int cx = pDC->GetTextExtent(tab.strCaption).cx + 10;
        tab.rc = RECT{x, first.top, x + cx, first.bottom};
        x += cx;
    }
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        const RECT rc = tabs[i].rc;
        if (rc.right <= rc.left || rc.bottom <= rc.top)
            continue;
        const bool bCur = static_cast<int>(i) == nCurTab;
        DrawRectFrame(clr[CColorFont::clrBorder], pDC, rc);
        const RECT inside{rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1};
        pDC->FillSolidRect(&inside, clr[bCur ? CColorFont::clrTabSelBK : CColorFont::clrTabNoselBK]);
        pDC->SetTextColor(clr[bCur ? CColorFont::clrTabSelText : CColorFont::clrTabNoSelText]);
        RECT rcText = rc;
        pDC->DrawText(tabs[i].strCaption, &rcText, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    pDC->SetBkMode(nOldMode);
    pDC->SelectObject(pOldFont);
}

int HitBottomTab(const BottomTabRow& tabs, CPoint point)
{
    for (std::size_t i = 0; i < tabs.size(); ++i)
        if (::PtInRect(&tabs[i].rc, point))
            return static_cast<int>(i);
    return -1;
}

void InvalidateBottomTabs(CWnd* pWnd, const BottomTabRow& tabs)
{
    if (!pWnd || !pWnd->GetSafeHwnd())
        return;
    for (const _tag_listTab& tab : tabs)
        pWnd->InvalidateRect(&tab.rc, TRUE);
}

void DrawBorderLine(CDC* pDC, int x1, int y1, int x2, int y2)
{
    CPen pen(PS_SOLID, 1, GetColorFont()->m_clrRoles[CColorFont::clrBorder]);
    CPen* pOld = pDC->SelectObject(&pen);
    pDC->MoveTo(x1, y1);
    pDC->LineTo(x2, y2);
    pDC->SelectObject(pOld);
}
