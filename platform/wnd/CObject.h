// CObject and run-time classes.
//
// Every class with DECLARE_DYNAMIC / DECLARE_DYNCREATE has one CRuntimeClass record naming its
// base, which IsKindOf walks. IMPLEMENT_DYNAMIC registers the record by class name while the
// defining library is loaded, so plat::FindRuntimeClass finds a class once its library is linked
// in or loaded and not before (nor after it is unloaded).
#pragma once

#include "platform/base/wintypes.h"

class CObject;

struct CRuntimeClass {
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;
    CObject* (*m_pfnCreateObject)(); // NULL unless DECLARE_DYNCREATE
    CRuntimeClass* m_pBaseClass;     // NULL for CObject

    // A new object of the class, owned by the caller; NULL for a class without DYNCREATE.
    CObject* CreateObject() const;
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
    // The registered class of that name, or NULL.
    static CRuntimeClass* FromName(LPCSTR lpszClassName);
};

class CObject {
public:
    virtual ~CObject() = default;
    virtual CRuntimeClass* GetRuntimeClass() const;
    BOOL IsKindOf(const CRuntimeClass* pClass) const;

    static CRuntimeClass classCObject;

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

namespace plat {

// The registered run-time class of that name (case-sensitive), or NULL.
CRuntimeClass* FindRuntimeClass(const char* name);

// Registers a run-time class for the lifetime of the object (one per IMPLEMENT_DYNAMIC).
class RuntimeClassRegistration {
public:
    explicit RuntimeClassRegistration(CRuntimeClass* pClass);
    ~RuntimeClassRegistration();
    RuntimeClassRegistration(const RuntimeClassRegistration&) = delete;
    RuntimeClassRegistration& operator=(const RuntimeClassRegistration&) = delete;

private:
    CRuntimeClass* m_pClass;
};

} // namespace plat

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name) \
public:                             \
    static CRuntimeClass class##class_name; \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name)       \
    static CObject* CreateObject();

#define TRELLIS_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, pfnNew)                                      \
    CRuntimeClass class_name::class##class_name = {#class_name, static_cast<int>(sizeof(class_name)), 0xFFFF, \
                                                   pfnNew, RUNTIME_CLASS(base_class_name)};                  \
    CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }                 \
    static ::plat::RuntimeClassRegistration s_registration##class_name(RUNTIME_CLASS(class_name));

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
    TRELLIS_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)            \
    CObject* class_name::CreateObject() { return new class_name; } \
    TRELLIS_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, class_name::CreateObject)
