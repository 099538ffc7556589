// The memory-DC kit: flicker-free drawing off the screen.
//
// A CMemDC is a device context of its own, in the target's logical coordinates, over the
// rectangle given or the target's whole area (client area, bitmap), clipped to the target's clip.
// Over a window's DC it draws straight into the window's pixels, which show only when the window
// layer composes the window's tree; over other targets it draws into a bitmap, the back buffer
// kept for the rectangle of a bitmap (CMemDC.cpp), read from the target only when it is new and
// the drawing may leave some of it as it was, and copied back within the target's clip box in one
// blit when it goes out of scope.
#pragma once

#include "platform/gdi/CDC.h"

class CMemDC : public CDC {
public:
    // pRect NULL or empty: the target's whole area. The target must outlive the memory DC.
    explicit CMemDC(CDC* pDC, const RECT* pRect = nullptr) : CMemDC(pDC, pRect, FALSE) {}
    // bPaintsClipBox: the caller paints every pixel of the clip box (GetClipBox) before it reads
    // any, so a new buffer need not begin as the target is: nothing it held before shows.
    CMemDC(CDC* pDC, const RECT* pRect, BOOL bPaintsClipBox);
    // Copies a bitmap's drawing within the target's clip box to the target.
    ~CMemDC() override;
    CMemDC(const CMemDC&) = delete;
    CMemDC& operator=(const CMemDC&) = delete;

    CMemDC* operator->() { return this; }
    operator CMemDC*() { return this; }

    // The rectangle drawn into (within the clip box), logical (empty: nothing can be drawn).
    const CRect& GetRect() const { return m_rect; }

private:
    CDC* m_pTarget; // not owned
    CRect m_rect;
    CBitmap m_bitmap;
    CBitmap* m_pOldBitmap = nullptr;
};
