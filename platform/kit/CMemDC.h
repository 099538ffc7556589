// The memory-DC kit: flicker-free drawing off the screen.
//
// A CMemDC is a device context of its own, in the target's logical coordinates, over the
// rectangle given or the target's whole area (client area, bitmap), clipped to the target's clip.
// Over a window's DC or a memory DC's bitmap it draws straight into their pixels, which are off
// the screen already (a window's show only when the window layer composes the window's tree);
// over other targets (a printer's page) it draws into a bitmap of its own, read from the target
// and copied back within the target's clip box in one blit when it goes out of scope.
#pragma once

#include "platform/gdi/CDC.h"

class CMemDC : public CDC {
public:
    // pRect NULL or empty: the target's whole area. The target must outlive the memory DC.
    explicit CMemDC(CDC* pDC, const RECT* pRect = nullptr);
    // Copies the drawing of a bitmap of its own within the target's clip box to the target.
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
