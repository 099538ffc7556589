// The host's module manager: finds the modules on the bus by name.
#pragma once

#include "core/HostInterfaces.h"

#include <map>
#include <string>

class CHostModuleMgr : public IModuleMgr {
public:
    IMsgCallBack* FindModule(const char* szName) override;

    // Adds or replaces a module (not owned); NULL removes it.
    void SetModule(const std::string& strName, IMsgCallBack* pModule);

private:
    std::map<std::string, IMsgCallBack*> m_mapModules;
};
