#include "kline/InfoBoxBuffer.h"

CInfoBoxBuffer::~CInfoBoxBuffer()
{
    if (m_pOldBitmap)
        m_dc.SelectObject(m_pOldBitmap);
}

CDC* CInfoBoxBuffer::Begin(CDC* pTarget, const RECT& rc, const look_t& look, const lines_t** ppShown)
{
    *ppShown = nullptr;
    const BOOL bSameRect = m_dc.GetSafeHdc() && rc.left == m_rc.left && rc.top == m_rc.top && rc.right == m_rc.right &&
                           rc.bottom == m_rc.bottom;
    if (!bSameRect) {
        if (m_pOldBitmap)
            m_dc.SelectObject(m_pOldBitmap);
        m_pOldBitmap = nullptr;
        m_bitmap.DeleteObject();
        m_dc.DeleteDC();
        m_bKept = FALSE;
        m_rc = rc;
        if (rc.right <= rc.left || rc.bottom <= rc.top || !m_dc.CreateCompatibleDC(pTarget) ||
            !m_bitmap.CreateCompatibleBitmap(pTarget, rc.right - rc.left + 1, rc.bottom - rc.top + 1)) {
            m_dc.DeleteDC();
            return nullptr;
        }
        m_pOldBitmap = m_dc.SelectObject(&m_bitmap);
        m_dc.SetWindowOrg(rc.left, rc.top);
    }
    if (m_bKept && m_look == look)
        *ppShown = &m_lines;
    m_look = look;
    return &m_dc;
}

void CInfoBoxBuffer::End(CDC* pTarget, const lines_t& lines, BOOL bFrame)
{
    m_lines = lines;
    m_bKept = TRUE;
    const int nWidth = m_rc.right - m_rc.left, nHeight = m_rc.bottom - m_rc.top;
    pTarget->BitBlt(m_rc.left, m_rc.top, nWidth, nHeight, &m_dc, m_rc.left, m_rc.top, SRCCOPY);
    if (!bFrame)
        return;
    pTarget->BitBlt(m_rc.right, m_rc.top, 1, nHeight, &m_dc, m_rc.right, m_rc.top, SRCCOPY);
    pTarget->BitBlt(m_rc.left, m_rc.bottom, nWidth, 1, &m_dc, m_rc.left, m_rc.bottom, SRCCOPY);
}
