/*
 * Begin hands out a memory DC and the lines its bitmap still shows; End records the newly drawn
 * lines and copies the image out. TakeBeneath must run before the box reaches the window, because
 * Clear restores from that copy. Both images are rebuilt by Fit only when their rectangle changes.
 */
#include "kline/InfoBoxBuffer.h"

CInfoBoxBuffer::CImage::~CImage()
{
    // m_bitmap is destroyed before m_dc, and GDI does not delete a bitmap still selected into a
    // DC.
    if (m_pOldBitmap)
        m_dc.SelectObject(m_pOldBitmap);
}

BOOL CInfoBoxBuffer::CImage::Fit(CDC* pTarget, const RECT& rc, BOOL* pbNew)
{
    *pbNew = !m_dc.GetSafeHdc() || !EqualRect(&rc, &m_rc);
    if (!*pbNew)
        return TRUE;
    if (m_pOldBitmap)
        m_dc.SelectObject(m_pOldBitmap);
    m_pOldBitmap = nullptr;
    m_bitmap.DeleteObject();
    m_dc.DeleteDC();
    m_rc = rc;
    if (rc.right <= rc.left || rc.bottom <= rc.top || !m_dc.CreateCompatibleDC(pTarget) ||
        !m_bitmap.CreateCompatibleBitmap(pTarget, rc.right - rc.left + 1, rc.bottom - rc.top + 1)) {
        // Without a DC the next Fit counts as new, so the same rectangle is tried again.
        m_dc.DeleteDC();
        return FALSE;
    }
    m_pOldBitmap = m_dc.SelectObject(&m_bitmap);
    // Logical (rc.left, rc.top) lands on bitmap pixel (0, 0).
    m_dc.SetWindowOrg(rc.left, rc.top);
    return TRUE;
}

void CInfoBoxBuffer::CImage::CopyTo(CDC* pTarget, BOOL bEdges)
{
    const int nWidth = m_rc.right - m_rc.left, nHeight = m_rc.bottom - m_rc.top;
    pTarget->BitBlt(m_rc.left, m_rc.top, nWidth, nHeight, &m_dc, m_rc.left, m_rc.top, SRCCOPY);
    if (!bEdges)
        return;
    pTarget->BitBlt(m_rc.right, m_rc.top, 1, nHeight, &m_dc, m_rc.right, m_rc.top, SRCCOPY);
    pTarget->BitBlt(m_rc.left, m_rc.bottom, nWidth, 1, &m_dc, m_rc.left, m_rc.bottom, SRCCOPY);
}

CDC* CInfoBoxBuffer::Begin(CDC* pTarget, const RECT& rc, const look_t& look, const lines_t** ppShown)
{
    *ppShown = nullptr;
    BOOL bNew = FALSE;
    const BOOL bFitted = m_box.Fit(pTarget, rc, &bNew);
    if (bNew)
        m_bKept = FALSE;
    if (!bFitted)
        return nullptr;
    // The pointer leads into m_lines, which End overwrites.
    if (m_bKept && m_look == look)
        *ppShown = &m_lines;
    m_look = look;
    return &m_box.m_dc;
}

void CInfoBoxBuffer::End(CDC* pTarget, const lines_t& lines, BOOL bFrame)
{
    m_lines = lines;
    m_bKept = TRUE;
    m_box.CopyTo(pTarget, bFrame);
}

void CInfoBoxBuffer::TakeBeneath(CDC* pSource, const RECT& rc)
{
    BOOL bNew = FALSE;
    m_bBeneath = m_beneath.Fit(pSource, rc, &bNew) &&
                 m_beneath.m_dc.BitBlt(rc.left, rc.top, rc.right - rc.left + 1, rc.bottom - rc.top + 1, pSource,
                                       rc.left, rc.top, SRCCOPY);
}

void CInfoBoxBuffer::Clear(CDC* pTarget)
{
    m_bKept = FALSE;
    // After a move or resize the saved pixels belong elsewhere, so they stay unused.
    if (m_bBeneath && EqualRect(&m_box.m_rc, &m_beneath.m_rc))
        m_beneath.CopyTo(pTarget, TRUE);
}
