/*
 * Opens a shared library, calls its exported GetModule and keeps the handle together with the
 * module object; both are dropped in one place, so the stored pointer does not outlast the
 * library's handle.
 */
#include "host/app/TrellisLibrary.h"

#include <dlfcn.h>

CTrellisLibrary::~CTrellisLibrary() { Unload(); }

bool CTrellisLibrary::Load(const std::string& strPath, std::string* pError)
{
    // The earlier library is let go first, even if the new one then fails to open.
    Unload();
    // RTLD_NOW makes an unresolved function fail here, with a message, and not at its first call.
    m_hLibrary = dlopen(strPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_hLibrary) {
        *pError = dlerror();
        return false;
    }
    using GetModuleFn = IMsgCallBack* (*)();
    auto pfnGetModule = reinterpret_cast<GetModuleFn>(dlsym(m_hLibrary, "GetModule"));
    if (!pfnGetModule) {
        *pError = strPath + " has no GetModule";
        Unload();
        return false;
    }
    m_pModule = pfnGetModule();
    return m_pModule != nullptr;
}

void CTrellisLibrary::Unload()
{
    m_pModule = nullptr;
    if (m_hLibrary) {
        dlclose(m_hLibrary);
        m_hLibrary = nullptr;
    }
}
