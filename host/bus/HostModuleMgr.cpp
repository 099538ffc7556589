/*
 * Looks modules up in a map by name; a null module is erased and not stored, so an entry that is
 * found has a module.
 */
#include "host/bus/HostModuleMgr.h"

IMsgCallBack* CHostModuleMgr::FindModule(const char* szName)
{
    // A std::string key cannot be built from a null pointer.
    if (!szName)
        return nullptr;
    const auto it = m_mapModules.find(szName);
    return it == m_mapModules.end() ? nullptr : it->second;
}

void CHostModuleMgr::SetModule(const std::string& strName, IMsgCallBack* pModule)
{
    if (pModule)
        m_mapModules[strName] = pModule;
    else
        m_mapModules.erase(strName);
}
