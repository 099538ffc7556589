// The memory-DC kit: flicker-free drawing through an off-screen bitmap.
//
// A CMemDC is a memory device context over a rectangle of a target DC: the target's clip box, or
// the rectangle given (in the target's logical coordinates). It starts with the target's pixels
// of that rectangle and uses the same logical coordinates, so a view draws into it exactly as it
// would into the target; when it goes out of scope the rectangle is copied back in one blit.
#pragma once

#include "platform/gdi/CDC.h"

class CMemDC : public CDC {
public:
    // pRect NULL or empty: the target's clip box. The target must outlive the memory DC.
    explicit CMemDC(CDC* pDC, const RECT* pRect = nullptr);
    // Copies the drawing to the target.
    ~CMemDC() override;
    CMemDC(const CMemDC&) = delete;
    CMemDC& operator=(const CMemDC&) = delete;

    CMemDC* operator->() { return this; }
    operator CMemDC*() { return this; }

    // The rectangle covered, in the target's logical coordinates (empty: nothing is copied back).
    const CRect& GetRect() const { return m_rect; }

private:
    CDC* m_pTarget; // not owned
    CRect m_rect;
    CBitmap m_bitmap;
    CBitmap* m_pOldBitmap = nullptr;
};
