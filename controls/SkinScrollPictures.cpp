/*
 * Draws bitmap resources at full size or stretched. Both functions pass their copying step to
 * WithPicture, which loads the bitmap, selects it into a temporary DC and frees everything
 * afterwards, so nothing is cached between calls.
 */
#include "controls/SkinScrollPictures.h"

namespace skinbar {
namespace {

// Selects the picture into a memory DC for the call.
template <class Blit>
void WithPicture(CDC* pDC, UINT nId, Blit blit)
{
    CBitmap bitmap;
    if (!bitmap.LoadBitmap(nId))
        return;
    CDC picture;
    picture.CreateCompatibleDC(pDC);
    CBitmap* pOld = picture.SelectObject(&bitmap);
    blit(picture);
    // The bitmap is deselected before it is destroyed, as GDI does not delete one still selected
    // into a DC.
    picture.SelectObject(pOld);
}

} // namespace

void DrawPicture(CDC* pDC, UINT nId, const CRect& rcDest)
{
    WithPicture(pDC, nId, [&](CDC& picture) {
        pDC->BitBlt(rcDest.left, rcDest.top, rcDest.Width(), rcDest.Height(), &picture, 0, 0, SRCCOPY);
    });
}

void StretchPicture(CDC* pDC, UINT nId, const CRect& rcDest, CSize szSource)
{
    WithPicture(pDC, nId, [&](CDC& picture) {
        pDC->StretchBlt(rcDest.left, rcDest.top, rcDest.Width(), rcDest.Height(), &picture, 0, 0, szSource.cx,
                        szSource.cy, SRCCOPY);
    });
}

} // namespace skinbar
