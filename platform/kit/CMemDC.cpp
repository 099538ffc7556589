#include "platform/kit/CMemDC.h"

#include "platform/base/debug.h"

CMemDC::CMemDC(CDC* pDC, const RECT* pRect) : m_pTarget(pDC)
{
    ASSERT(pDC && pDC->GetSafeHdc());
    if (pRect && !::IsRectEmpty(pRect))
        m_rect = *pRect;
    else
        pDC->GetClipBox(&m_rect);
    m_rect.NormalizeRect();
    CreateCompatibleDC(pDC);
    if (m_rect.IsRectEmpty())
        return; // nothing can be drawn: the DC keeps its 1 x 1 bitmap and nothing is copied back
    m_bitmap.CreateCompatibleBitmap(pDC, m_rect.Width(), m_rect.Height());
    m_pOldBitmap = SelectObject(&m_bitmap);
    // Device (0, 0) of the bitmap is the rectangle's top-left corner in the target's coordinates.
    SetWindowOrg(m_rect.left, m_rect.top);
    BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), pDC, m_rect.left, m_rect.top, SRCCOPY);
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
