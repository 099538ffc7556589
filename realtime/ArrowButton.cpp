/*
 * Draws a framed arrow with strokes of one red pen. Both functions first reject a missing DC or an
 * empty rectangle, then create a CArrowPen, which draws the frame at once and keeps its pen
 * selected until the function returns. The shaft and the head are then drawn through the same
 * object.
 */
#include "realtime/ArrowButton.h"

namespace {

constexpr COLORREF kArrowColor = RGB(255, 0, 0);

// The frame along the rectangle's edges and the pen selected for the strokes that follow.
class CArrowPen {
public:
    CArrowPen(CDC* pDC, const RECT& rc) : m_pDC(pDC), m_pen(PS_SOLID, 1, kArrowColor)
    {
        m_pOldPen = m_pDC->SelectObject(&m_pen);
        // Right and bottom are exclusive, hence the - 1: a 20 x 20 rectangle at 0,0 has its last
        // corner at 19,19. LineTo leaves out its end point, which the next side then draws as its
        // start.
        Line(rc.left, rc.top, rc.right - 1, rc.top);
        Line(rc.right - 1, rc.top, rc.right - 1, rc.bottom - 1);
        Line(rc.right - 1, rc.bottom - 1, rc.left, rc.bottom - 1);
        Line(rc.left, rc.bottom - 1, rc.left, rc.top);
    }
    // The old pen goes back before m_pen is destroyed, since a GDI pen must not be deleted while a
    // DC has it selected.
    ~CArrowPen() { m_pDC->SelectObject(m_pOldPen); }
    CArrowPen(const CArrowPen&) = delete;
    CArrowPen& operator=(const CArrowPen&) = delete;

    void Line(int x1, int y1, int x2, int y2)
    {
        m_pDC->MoveTo(x1, y1);
        m_pDC->LineTo(x2, y2);
    }

private:
    CDC* m_pDC;
    CPen m_pen;
    CPen* m_pOldPen = nullptr;
};

bool Drawable(const RECT& rc, const CDC* pDC) { return pDC && rc.right > rc.left && rc.bottom > rc.top; }

} // namespace

void DrawArrowButton(BOOL bRight, RECT rc, CDC* pDC)
{
    if (!Drawable(rc, pDC))
        return;
    CArrowPen pen(pDC, rc);
    const int nMid = (rc.top + rc.bottom) / 2;
    pen.Line(rc.left + 2, nMid, rc.right - 2, nMid);
    if (bRight) {
        // In that 20 x 20 rectangle the strokes run from 14,6 and 14,14 to the tip at 18,10.
        pen.Line(rc.right - 6, nMid - 4, rc.right - 2, nMid);
        pen.Line(rc.right - 6, nMid + 4, rc.right - 2, nMid);
    } else {
        pen.Line(rc.left + 6, nMid - 4, rc.left + 2, nMid);
        pen.Line(rc.left + 6, nMid + 4, rc.left + 2, nMid);
    }
}

void DrawVArrowButton(BOOL bDown, RECT rc, CDC* pDC)
{
    if (!Drawable(rc, pDC))
        return;
    CArrowPen pen(pDC, rc);
    const int nMid = (rc.left + rc.right) / 2;
    pen.Line(nMid, rc.top + 2, nMid, rc.bottom - 2);
    if (bDown) {
        // Unlike the horizontal head, this one spreads with the rectangle's width; only its height
        // is fixed at 4 pixels.
        pen.Line(nMid, rc.bottom - 2, rc.left + 2, rc.bottom - 6);
        pen.Line(nMid, rc.bottom - 2, rc.right - 2, rc.bottom - 6);
    } else {
        pen.Line(nMid, rc.top + 2, rc.left + 2, rc.top + 6);
        pen.Line(nMid, rc.top + 2, rc.right - 2, rc.top + 6);
    }
}
