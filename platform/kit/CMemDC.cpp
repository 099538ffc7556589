// The memory-DC kit: drawing through into pixels that are off the screen already, or through a
// bitmap of its own.
//
// A window's pixels are the window layer's own back buffer, shown only when it composes the
// window's tree, and a bitmap's show only where it is copied: a memory DC over a window's DC or a
// memory DC's bitmap draws straight into those pixels, clipped to the rectangle and to the
// target's clip, with nothing to read first or to copy back. What the target showed and what was
// drawn straight onto it stays wherever the drawing does not go. Printers and other targets draw
// through a bitmap of the memory DC's own, read from the target and copied back.
#include "platform/kit/CMemDC.h"

#include "platform/base/debug.h"
#include "platform/gdi/GdiApi.h"
#include "platform/wnd/winuser.h"

namespace {

// Device rectangle to the DC's logical coordinates.
CRect DeviceToLogical(HDC hdc, RECT rc)
{
    POINT pts[2] = {{rc.left, rc.top}, {rc.right, rc.bottom}};
    ::DPtoLP(hdc, pts, 2);
    CRect logical(pts[0].x, pts[0].y, pts[1].x, pts[1].y);
    logical.NormalizeRect();
    return logical;
}

// The whole of what the target draws into, logical: a window DC's client area, a memory DC's
// bitmap. Empty when it draws into neither.
CRect DrawingArea(HDC hdc, HWND hWnd)
{
    RECT rc{};
    if (hWnd) {
        ::GetClientRect(hWnd, &rc);
    } else {
        BITMAP bm{};
        if (::GetObjectType(hdc) != OBJ_MEMDC ||
            ::GetObject(::GetCurrentObject(hdc, OBJ_BITMAP), sizeof bm, &bm) == 0)
            return CRect();
        rc = RECT{0, 0, bm.bmWidth, bm.bmHeight};
    }
    return DeviceToLogical(hdc, rc);
}

} // namespace

CMemDC::CMemDC(CDC* pDC, const RECT* pRect) : m_pTarget(pDC)
{
    ASSERT(pDC && pDC->GetSafeHdc());
    const HDC hTarget = pDC->GetSafeHdc();
    CRect rcClip;
    pDC->GetClipBox(&rcClip);
    const HWND hWnd = ::WindowFromDC(hTarget);
    CRect rect;
    if (pRect && !::IsRectEmpty(pRect)) {
        rect = *pRect;
    } else {
        rect = DrawingArea(hTarget, hWnd);
        rect.UnionRect(&rect, &rcClip);
    }
    rect.NormalizeRect();
    m_rect.IntersectRect(&rect, &rcClip);
    if (!m_rect.IsRectEmpty() && Attach(plat::CreateDrawThroughDC(hTarget, m_rect)))
        return;
    CreateCompatibleDC(pDC);
    if (m_rect.IsRectEmpty())
        return; // nothing can be drawn: the DC keeps its 1 x 1 bitmap and nothing is copied back
    if (!m_bitmap.CreateCompatibleBitmap(pDC, rect.Width(), rect.Height()))
        return;
    m_pOldBitmap = SelectObject(&m_bitmap);
    // Device (0, 0) of the bitmap is the rectangle's top-left corner in the target's coordinates.
    SetWindowOrg(rect.left, rect.top);
    BitBlt(rect.left, rect.top, rect.Width(), rect.Height(), pDC, rect.left, rect.top, SRCCOPY);
    IntersectClipRect(&m_rect);
}

CMemDC::~CMemDC()
{
    if (m_pOldBitmap) {
        m_pTarget->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, m_rect.left, m_rect.top,
                          SRCCOPY);
        SelectObject(m_pOldBitmap);
    }
    DeleteDC();
}
