/*
 * Makes a bitmap through GDI and gives its handle to Attach.
 */
#include "platform/gdi/CBitmap.h"

#include "platform/gdi/CDC.h"

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight)
{
    return Attach(::CreateCompatibleBitmap(pDC ? pDC->GetSafeHdc() : nullptr, nWidth, nHeight));
}
