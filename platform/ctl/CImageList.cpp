/*
 * Manages the lifetime of one image list handle and adds or draws images through it. Create and
 * Attach take ownership, while DeleteImageList and Detach leave the object empty and ready for
 * another list.
 */
#include "platform/ctl/CImageList.h"

#include "platform/gdi/CDC.h"

BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow)
{
    // Frees any earlier list first, as the handle is about to be overwritten; if creation then
    // fails, the object is left empty.
    DeleteImageList();
    m_hImageList = ImageList_Create(cx, cy, nFlags, nInitial, nGrow);
    return m_hImageList != nullptr;
}

BOOL CImageList::Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask)
{
    DeleteImageList();
    m_hImageList = ImageList_LoadBitmap(nullptr, MAKEINTRESOURCEW(nBitmapID), cx, nGrow, crMask);
    return m_hImageList != nullptr;
}

BOOL CImageList::DeleteImageList()
{
    if (!m_hImageList)
        return FALSE;
    ImageList_Destroy(m_hImageList);
    m_hImageList = nullptr;
    return TRUE;
}

BOOL CImageList::Attach(HIMAGELIST hImageList)
{
    // Refuses to replace a list already held, which would otherwise leak; call Detach or
    // DeleteImageList first.
    if (m_hImageList || !hImageList)
        return FALSE;
    m_hImageList = hImageList;
    return TRUE;
}

HIMAGELIST CImageList::Detach()
{
    // The caller now has to destroy the handle, since the destructor no longer sees it.
    const HIMAGELIST h = m_hImageList;
    m_hImageList = nullptr;
    return h;
}

int CImageList::Add(CBitmap* pbmImage, CBitmap* pbmMask)
{
    // The list copies the bitmaps, so the caller keeps both and may delete them afterwards.
    return pbmImage ? ImageList_Add(m_hImageList, *pbmImage, pbmMask ? static_cast<HBITMAP>(*pbmMask) : nullptr) : -1;
}

int CImageList::Add(CBitmap* pbmImage, COLORREF crMask)
{
    return pbmImage ? ImageList_AddMasked(m_hImageList, *pbmImage, crMask) : -1;
}

BOOL CImageList::Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle)
{
    return pDC ? ImageList_Draw(m_hImageList, nImage, pDC->m_hDC, pt.x, pt.y, nStyle) : FALSE;
}
