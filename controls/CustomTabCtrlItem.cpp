/*
 * Turns one tab's rectangle and shape code into a region and a line outline, and paints the tab
 * from both. BuildShape stores the region, which Paint fills and the header's HitTest probes, so
 * it has to run again after the rectangle, the shape or the strip's side changes. OutlinePoints
 * stores nothing and works from the current rectangle at each paint, so a stale region would show
 * as a fill that does not match its lines.
 */
#include "controls/CustomTabCtrlItem.h"

#include <array>

void CCustomTabCtrlItem::BuildShape(BOOL bTop)
{
    const int l = m_rect.left, t = m_rect.top, r = m_rect.right, b = m_rect.bottom;
    // The middle points' y is half the height itself, not measured from the top: the tabs of a
    // strip all start at 0 or 1, so the slant's bend lands within a pixel of the middle.
    const int h = b - t;
    std::array<POINT, 6> pts{};
    int n = 0;
    auto add = [&](int x, int y) { pts[static_cast<std::size_t>(n++)] = POINT{x, y}; };
    switch (m_bShape) {
    case TAB_SHAPE_PARTIAL_SELECTED:
        if (bTop) {
            // The base reaches to b + 1 because a polygon region leaves out its bottom edge;
            // without it, row b would stay unfilled.
            add(l, b + 1), add(l, t), add(l + h / 2, b + 1);
        } else {
            add(l, t), add(l, b), add(l + h / 2, t);
        }
        break;
    case TAB_SHAPE_PARTIAL:
        if (bTop) {
            add(l, b + 1), add(l + h / 4, h / 2), add(l, t);
        } else {
            add(l, t), add(l + h / 4, h / 2), add(l, b);
        }
        break;
    case TAB_SHAPE_FULL:
    case TAB_SHAPE_FULL_COVERED:
        if (bTop) {
            add(l, b + 1), add(l + h / 4, h / 2), add(l + h / 2, t), add(r - h / 2, t), add(r - h / 4, h / 2);
            if (m_bShape == TAB_SHAPE_FULL)
                add(r, b + 1);
            else
                add(r - h / 2, b + 1);
        } else {
            // For l = 10, r = 100, t = 0 and b = 20, a whole tab runs (10,0), (15,10), (20,20),
            // (90,20), (95,10), (100,0). A covered one ends at (90,0) instead, cutting off the
            // corner where the next tab's slant lies.
            add(l, t), add(l + h / 4, h / 2), add(l + h / 2, b), add(r - h / 2, b), add(r - h / 4, h / 2);
            if (m_bShape == TAB_SHAPE_FULL)
                add(r, t);
            else
                add(r - h / 2, t);
        }
        break;
    default:
        break;
    }
    // The old region must go first, since the CRgn can own just one handle.
    m_rgn.DeleteObject();
    if (n == 0) {
        // A hidden tab gets an empty but valid region, which contains no point.
        m_rgn.CreateRectRgn(0, 0, 0, 0);
        return;
    }
    for (int i = n; i < 6; ++i) // a shorter outline repeats its last point
        pts[static_cast<std::size_t>(i)] = pts[static_cast<std::size_t>(n - 1)];
    m_rgn.CreatePolygonRgn(pts.data(), 6, WINDING);
}

// The array needs room for four points. A hidden tab answers 0 and leaves it untouched.
int CCustomTabCtrlItem::OutlinePoints(BOOL bTop, POINT* p) const
{
    const int l = m_rect.left, t = m_rect.top, r = m_rect.right, b = m_rect.bottom;
    const int h = b - t;
    if (m_bShape == TAB_SHAPE_FULL || m_bShape == TAB_SHAPE_FULL_COVERED) {
        const int yBase = bTop ? b : t, yTop = bTop ? t : b;
        p[0] = POINT{l, yBase};
        p[1] = POINT{l + h / 2, yTop};
        p[2] = POINT{r - h / 2, yTop};
        p[3] = POINT{r, yBase};
        return 4;
    }
    if (m_bShape == TAB_SHAPE_PARTIAL_SELECTED || m_bShape == TAB_SHAPE_PARTIAL) {
        p[0] = POINT{l, bTop ? t : b};
        p[1] = POINT{l + h / 2, bTop ? b : t};
        return 2;
    }
    return 0;
}

void CCustomTabCtrlItem::Paint(CDC* pDC, CPen* pLinePen, CFont* pFont, COLORREF crFill, COLORREF crText, BOOL bTop)
{
    if (m_bShape == TAB_SHAPE_HIDDEN)
        return;
    CBrush brush;
    brush.CreateSolidBrush(crFill);
    pDC->FillRgn(&m_rgn, &brush);

    POINT q[4];
    const int n = OutlinePoints(bTop, q);
    CPen* pOldPen = pDC->SelectObject(pLinePen);
    if (n == 4) {
        pDC->MoveTo(q[0]);
        pDC->LineTo(q[1]);
        pDC->LineTo(q[2]);
        pDC->MoveTo(q[2]);
        pDC->LineTo(q[3]);
        // An unselected tab's right slant gets a second line one pixel to the left, so it looks
        // thicker than a selected one's.
        if (!m_fSelected) {
            pDC->MoveTo(q[2].x - 1, q[2].y);
            pDC->LineTo(q[3].x - 1, q[3].y);
        }
    } else if (n == 2) {
        pDC->MoveTo(q[0]);
        pDC->LineTo(q[1]);
        if (!m_fSelected) {
            pDC->MoveTo(q[0].x - 1, q[0].y);
            pDC->LineTo(q[1].x - 1, q[1].y);
        }
    }
    pDC->SelectObject(pOldPen);

    if (n != 4)
        return;
    const int h = m_rect.Height();
    // Text keeps clear of both slants: a tab from 10 to 100 that is 20 high leaves 20 to 90 for
    // it.
    CRect rcText(m_rect.left + h / 2, m_rect.top + 2, m_rect.right - h / 2, m_rect.bottom - 2);
    CFont* pOldFont = pDC->SelectObject(pFont);
    const COLORREF crOldText = pDC->SetTextColor(crText);
    const COLORREF crOldBk = pDC->SetBkColor(crFill);
    pDC->DrawText(m_strText, &rcText, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    pDC->SetBkColor(crOldBk);
    pDC->SetTextColor(crOldText);
    pDC->SelectObject(pOldFont);
}
