// CBitmap: a 32-bit colour or a monochrome bitmap.
#pragma once

#include "platform/gdi/CGdiObject.h"

class CDC;

class CBitmap : public CGdiObject {
public:
    static CBitmap* FromHandle(HBITMAP h) { return static_cast<CBitmap*>(CGdiObject::FromHandle(h)); }
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }

    // A colour bitmap of the size, black; pDC is only a compatibility argument here.
    BOOL CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight);
    BOOL CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits)
    {
        return Attach(::CreateBitmap(nWidth, nHeight, nPlanes, nBitcount, lpBits));
    }
    // The bitmap resource of the id or name, from the file the resource layer names for it.
    BOOL LoadBitmap(UINT nIDResource) { return Attach(plat::LoadBitmapResource(nIDResource, nullptr)); }
    BOOL LoadBitmap(LPCWSTR lpszResourceName) { return Attach(plat::LoadBitmapResource(0, lpszResourceName)); }
    int GetBitmap(BITMAP* pBitMap) const { return GetObject(sizeof(BITMAP), pBitMap); }
};
