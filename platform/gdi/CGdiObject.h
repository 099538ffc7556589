// CGdiObject, the MFC wrapper of a GDI object handle, and the base of CPen, CBrush, CFont,
// CBitmap and CRgn.
//
// A wrapper owns the handle it holds and deletes it when it is destroyed. FromHandle answers the
// wrapper that holds a handle, or a temporary one that lives until the handle is deleted (stock
// objects keep theirs for the process).
#pragma once

#include "platform/gdi/GdiApi.h"

class CGdiObject {
public:
    CGdiObject() = default;
    virtual ~CGdiObject();
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    HGDIOBJ m_hObject = nullptr;

    operator HGDIOBJ() const { return m_hObject; }
    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    static CGdiObject* FromHandle(HGDIOBJ h);

    // Takes ownership of h; FALSE when this already holds a handle or h is NULL.
    BOOL Attach(HGDIOBJ h);
    // Gives up the handle without deleting it.
    HGDIOBJ Detach();
    BOOL DeleteObject();
    int GetObject(int nCount, LPVOID lpObject) const { return ::GetObjectW(m_hObject, nCount, lpObject); }
    UINT GetObjectType() const { return static_cast<UINT>(::GetObjectType(m_hObject)); }
    BOOL CreateStockObject(int nIndex) { return Attach(::GetStockObject(nIndex)); }
    BOOL UnrealizeObject() { return m_hObject != nullptr; }
    bool operator==(const CGdiObject& other) const { return m_hObject == other.m_hObject; }
};
