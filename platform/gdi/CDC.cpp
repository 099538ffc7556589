/*
 * Ties HDC handles to CDC objects through one map and carries out the CDC operations that need
 * more than a single forwarded call. Attach enters an object as the permanent wrapper of its
 * handle and Detach takes it out. FromHandle looks a handle up and supplies a temporary wrapper
 * through the same map, which a delete observer clears when the DC goes.
 */
#include "platform/gdi/CDC.h"

#include "platform/gdi/GdiObjectTable.h"
#include "platform/gdi/WrapperMap.h"

#include <vector>

namespace {

plat::WrapperMap<HDC, CDC>& Wrappers()
{
    static auto* wrappers = new plat::WrapperMap<HDC, CDC>; // used by static CDCs until the very end
    return *wrappers;
}

// Clearing both handles keeps ~CDC of the temporary from calling DeleteDC a second time on the
// same handle.
void ForgetTemporary(HDC h)
{
    Wrappers().HandleDeleted(h, [](CDC& gone) { gone.m_hDC = gone.m_hAttribDC = nullptr; }); // the DC is already gone
}

// Answers the previously selected object, not the new one. GDI swaps an object for one of its own
// kind, hence the cast to T. A null object leaves the DC as it was.
template <class T>
T* Select(HDC hdc, CGdiObject* object)
{
    if (!object)
        return nullptr;
    return static_cast<T*>(CGdiObject::FromHandle(::SelectObject(hdc, object->m_hObject)));
}

} // namespace

CDC::~CDC()
{
    // Detach runs first, as the argument, so the map no longer lists this object when the handle
    // dies.
    if (m_hDC)
        ::DeleteDC(Detach());
}

CDC* CDC::FromHandle(HDC hDC)
{
    if (!hDC)
        return nullptr;
    // The static initializer runs once, before the first temporary is made, so no temporary can
    // miss the deletion of its DC.
    static const bool observing = [] {
        plat::SetDcDeleteObserver(ForgetTemporary);
        return true;
    }();
    (void)observing;
    return Wrappers().Find(hDC, [](HDC handle) {
        auto wrapper = std::make_unique<CDC>();
        // Set directly, because Attach would register the wrapper as permanent.
        wrapper->m_hDC = wrapper->m_hAttribDC = handle;
        return wrapper;
    });
}

BOOL CDC::Attach(HDC hDC)
{
    // A failed create call arrives here as null and so turns into FALSE. An object that already
    // holds a DC must be detached or deleted first.
    if (!hDC || m_hDC)
        return FALSE;
    m_hDC = m_hAttribDC = hDC;
    Wrappers().AddPermanent(hDC, this);
    return TRUE;
}

HDC CDC::Detach()
{
    HDC h = m_hDC;
    m_hDC = m_hAttribDC = nullptr;
    if (h)
        Wrappers().RemovePermanent(h, this);
    return h;
}

BOOL CDC::DeleteDC()
{
    if (!m_hDC)
        return FALSE;
    return ::DeleteDC(Detach());
}

CPen* CDC::SelectObject(CPen* pPen) { return Select<CPen>(m_hDC, pPen); }
CBrush* CDC::SelectObject(CBrush* pBrush) { return Select<CBrush>(m_hDC, pBrush); }
CFont* CDC::SelectObject(CFont* pFont) { return Select<CFont>(m_hDC, pFont); }
CBitmap* CDC::SelectObject(CBitmap* pBitmap) { return Select<CBitmap>(m_hDC, pBitmap); }

CGdiObject* CDC::SelectObject(CGdiObject* pObject)
{
    // For a region ::SelectObject answers a kind code, not a handle, so there would be nothing to
    // wrap.
    if (pObject && pObject->GetObjectType() == OBJ_REGION)
        return nullptr; // regions are selected through SelectClipRgn
    return Select<CGdiObject>(m_hDC, pObject);
}

int CDC::SelectObject(CRgn* pRgn) { return SelectClipRgn(pRgn); }

CGdiObject* CDC::SelectStockObject(int nIndex)
{
    HGDIOBJ stock = ::GetStockObject(nIndex);
    return stock ? CGdiObject::FromHandle(::SelectObject(m_hDC, stock)) : nullptr;
}

CPoint CDC::SetViewportOrg(int x, int y)
{
    // Zeroed first, so a call that fails without writing gives (0, 0). The other getters and
    // setters below do the same.
    POINT prev{0, 0};
    ::SetViewportOrgEx(m_hDC, x, y, &prev);
    return prev;
}

CPoint CDC::OffsetViewportOrg(int nWidth, int nHeight)
{
    POINT prev{0, 0};
    ::OffsetViewportOrgEx(m_hDC, nWidth, nHeight, &prev);
    return prev;
}

CPoint CDC::GetViewportOrg() const
{
    POINT pt{0, 0};
    ::GetViewportOrgEx(m_hDC, &pt);
    return pt;
}

CPoint CDC::SetWindowOrg(int x, int y)
{
    POINT prev{0, 0};
    ::SetWindowOrgEx(m_hDC, x, y, &prev);
    return prev;
}

CPoint CDC::GetWindowOrg() const
{
    POINT pt{0, 0};
    ::GetWindowOrgEx(m_hDC, &pt);
    return pt;
}

CPoint CDC::OffsetWindowOrg(int nWidth, int nHeight)
{
    POINT prev{0, 0};
    ::OffsetWindowOrgEx(m_hDC, nWidth, nHeight, &prev);
    return prev;
}

CSize CDC::SetWindowExt(int cx, int cy)
{
    SIZE prev{0, 0};
    ::SetWindowExtEx(m_hDC, cx, cy, &prev);
    return prev;
}

CSize CDC::GetWindowExt() const
{
    SIZE size{0, 0};
    ::GetWindowExtEx(m_hDC, &size);
    return size;
}

CSize CDC::SetViewportExt(int cx, int cy)
{
    SIZE prev{0, 0};
    ::SetViewportExtEx(m_hDC, cx, cy, &prev);
    return prev;
}

CSize CDC::GetViewportExt() const
{
    SIZE size{0, 0};
    ::GetViewportExtEx(m_hDC, &size);
    return size;
}

CPoint CDC::SetBrushOrg(int x, int y)
{
    POINT prev{0, 0};
    ::SetBrushOrgEx(m_hDC, x, y, &prev);
    return prev;
}

CPoint CDC::GetCurrentPosition() const
{
    POINT pt{0, 0};
    ::GetCurrentPositionEx(m_hDC, &pt);
    return pt;
}

CSize CDC::GetTextExtent(LPCWSTR lpszString, int nCount) const
{
    SIZE size{0, 0};
    ::GetTextExtentPoint32W(m_hDC, lpszString, nCount, &size);
    return size;
}

int CDC::GetTextFace(CString& rString) const
{
    std::vector<wchar_t> buffer(LF_FACESIZE, 0);
    const int n = ::GetTextFaceW(m_hDC, LF_FACESIZE, buffer.data());
    // A count of 0 leaves rString empty.
    rString = CString(buffer.data(), n);
    return n;
}
