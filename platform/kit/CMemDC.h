// The memory-DC kit: flicker-free drawing through an off-screen bitmap.
//
// A CMemDC is a memory device context in the target's logical coordinates over the rectangle given
// or the target's whole area (client area, bitmap), clipped to the target's clip box, which alone
// is copied back in one blit when it goes out of scope. Its bitmap is the back buffer kept for the
// rectangle of the window or bitmap (CMemDC.cpp), read from the target only when it is new and the
// drawing may leave some of it as it was.
#pragma once

#include "platform/gdi/CDC.h"

class CMemDC : public CDC {
public:
    // pRect NULL or empty: the target's whole area. The target must outlive the memory DC.
    explicit CMemDC(CDC* pDC, const RECT* pRect = nullptr) : CMemDC(pDC, pRect, FALSE) {}
    // bPaintsClipBox: the caller paints every pixel of the clip box (GetClipBox) before it reads
    // any, so a new buffer need not begin as the target is: nothing it held before shows.
    CMemDC(CDC* pDC, const RECT* pRect, BOOL bPaintsClipBox);
    // Copies the drawing within the target's clip box to the target.
    ~CMemDC() override;
    CMemDC(const CMemDC&) = delete;
    CMemDC& operator=(const CMemDC&) = delete;

    CMemDC* operator->() { return this; }
    operator CMemDC*() { return this; }

    // The rectangle copied back (within the clip box), logical (empty: nothing is copied back).
    const CRect& GetRect() const { return m_rect; }

private:
    CDC* m_pTarget; // not owned
    CRect m_rect;
    CBitmap m_bitmap;
    CBitmap* m_pOldBitmap = nullptr;
};
