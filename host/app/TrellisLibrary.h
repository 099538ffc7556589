// The view library loaded at run time, as the client program loads it.
#pragma once

#include <string>

class IMsgCallBack;

class CTrellisLibrary {
public:
    CTrellisLibrary() = default;
    ~CTrellisLibrary();
    CTrellisLibrary(const CTrellisLibrary&) = delete;
    CTrellisLibrary& operator=(const CTrellisLibrary&) = delete;

    // Loads the library from a path and finds GetModule; FALSE with a message in *pError.
    bool Load(const std::string& strPath, std::string* pError);
    // The module object GetModule answers; NULL before Load.
    IMsgCallBack* GetModule() const { return m_pModule; }
    // Unloads the library: its shutdown runs and its static objects go.
    void Unload();

private:
    void* m_hLibrary = nullptr;
    IMsgCallBack* m_pModule = nullptr;
};
