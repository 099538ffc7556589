/*
 * Keeps the process-wide list of run-time class records and answers questions about them. Static
 * registration objects add a record when their library loads and remove it on unload, while
 * lookups by name search the list under the same mutex. Inheritance tests need no list: they
 * follow the base pointers from record to record.
 */
#include "platform/wnd/CObject.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

struct Registry {
    std::mutex lock;
    std::vector<CRuntimeClass*> classes;
};

Registry& GetRegistry()
{
    // Built on first use, because registrations in other source files may run before this file's
    // own statics are set up.
    static Registry* registry = new Registry; // libraries unregister during static destruction
    return *registry;
}

} // namespace

// Written out by hand because the macros need a base class, and this record is where each base
// chain ends.
CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), 0xFFFF, nullptr, nullptr};
static plat::RuntimeClassRegistration s_registrationCObject(&CObject::classCObject);

CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const { return GetRuntimeClass()->IsDerivedFrom(pClass); }

CObject* CRuntimeClass::CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const
{
    if (!pBaseClass)
        return FALSE;
    // Records are compared by address, not by name, and a class counts as derived from itself. For
    // a CMenu the walk visits CMenu, then CObject, then stops at null.
    for (const CRuntimeClass* p = this; p; p = p->m_pBaseClass)
        if (p == pBaseClass)
            return TRUE;
    return FALSE;
}

CRuntimeClass* CRuntimeClass::FromName(LPCSTR lpszClassName) { return plat::FindRuntimeClass(lpszClassName); }

namespace plat {

CRuntimeClass* FindRuntimeClass(const char* name)
{
    if (!name)
        return nullptr;
    Registry& r = GetRegistry();
    // The lock covers the list, not the record returned, which belongs to the library that defined
    // it.
    std::lock_guard guard(r.lock);
    // The latest registration wins, so a class loaded later can stand in for an earlier one.
    for (auto it = r.classes.rbegin(); it != r.classes.rend(); ++it)
        if (std::strcmp((*it)->m_lpszClassName, name) == 0)
            return *it;
    return nullptr;
}

RuntimeClassRegistration::RuntimeClassRegistration(CRuntimeClass* pClass) : m_pClass(pClass)
{
    Registry& r = GetRegistry();
    std::lock_guard guard(r.lock);
    r.classes.push_back(pClass);
}

RuntimeClassRegistration::~RuntimeClassRegistration()
{
    Registry& r = GetRegistry();
    std::lock_guard guard(r.lock);
    std::erase(r.classes, m_pClass);
}

} // namespace plat
