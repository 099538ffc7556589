/*
 * Pairs each GDI handle with the wrapper that holds it, through one map shared by all wrappers.
 * Attach and Detach change a wrapper's handle and its map entry together, and DeleteObject goes
 * through Detach. FromHandle looks a handle up and, when no wrapper holds it, builds a temporary
 * one of the matching class, which an observer empties when the handle is deleted.
 */
#include "platform/gdi/CGdiObject.h"

#include "platform/base/debug.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/CRgn.h"
#include "platform/gdi/GdiObjectTable.h"
#include "platform/gdi/WrapperMap.h"


namespace {

plat::WrapperMap<HGDIOBJ, CGdiObject>& Wrappers()
{
    static auto* wrappers = new plat::WrapperMap<HGDIOBJ, CGdiObject>; // used by static wrappers until the very end
    return *wrappers;
}

void ForgetTemporary(HGDIOBJ h)
{
    Wrappers().HandleDeleted(h, [](CGdiObject& gone) { gone.m_hObject = nullptr; }); // the handle is already gone
}

std::unique_ptr<CGdiObject> MakeWrapper(int nType)
{
    switch (nType) {
    case OBJ_PEN: return std::make_unique<CPen>();
    case OBJ_BRUSH: return std::make_unique<CBrush>();
    case OBJ_FONT: return std::make_unique<CFont>();
    case OBJ_BITMAP: return std::make_unique<CBitmap>();
    case OBJ_REGION: return std::make_unique<CRgn>();
    default: return nullptr;
    }
}

} // namespace

CGdiObject::~CGdiObject() { DeleteObject(); }

CGdiObject* CGdiObject::FromHandle(HGDIOBJ h)
{
    if (!h)
        return nullptr;
    // Runs once, on the first non-null handle, so the observer is in place before a temporary
    // wrapper can be made.
    static const bool observing = [] {
        plat::SetObjectDeleteObserver(ForgetTemporary);
        return true;
    }();
    (void)observing;
    if (CGdiObject* pExisting = Wrappers().Existing(h))
        return pExisting;
    // The kind is asked before the map is locked (see WrapperMap::Find).
    const int nType = ::GetObjectType(h);
    return Wrappers().Find(h, [nType](HGDIOBJ handle) {
        std::unique_ptr<CGdiObject> wrapper = MakeWrapper(nType);
        // Set directly, since Attach would enter the wrapper in the map as a permanent one.
        if (wrapper)
            wrapper->m_hObject = handle;
        return wrapper;
    });
}

BOOL CGdiObject::Attach(HGDIOBJ h)
{
    if (!h || m_hObject)
        return FALSE;
    m_hObject = h;
    Wrappers().AddPermanent(h, this);
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ h = m_hObject;
    if (!h)
        return nullptr;
    m_hObject = nullptr;
    Wrappers().RemovePermanent(h, this);
    return h;
}

BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject)
        return FALSE;
    // Detach empties the wrapper before the handle is deleted, so a second call, or the
    // destructor, finds no handle and returns FALSE.
    return ::DeleteObject(Detach());
}
