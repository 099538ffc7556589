// Control containment: the sites through which windows host ActiveX-style controls (here the
// web-browser control). A program installs its own manager to give controls sites of its own;
// each control asks the installed manager for a site when its window is created.
#pragma once

#include "platform/wnd/CWinApp.h"
#include "platform/wnd/winuser.h"

class CWnd;
class IDocHostUIHandler;

// The window that holds controls.
class COleControlContainer {
public:
    explicit COleControlContainer(HWND hWnd) : m_hWnd(hWnd) {}
    HWND m_hWnd; // the holding window
};

class COleControlSite {
public:
    explicit COleControlSite(COleControlContainer* pCtrlCont) : m_pCtrlCont(pCtrlCont) {}
    virtual ~COleControlSite() = default;
    COleControlSite(const COleControlSite&) = delete;
    COleControlSite& operator=(const COleControlSite&) = delete;

    // The document-host handler the site offers its control; none by default.
    virtual IDocHostUIHandler* GetDocHostUIHandler() { return nullptr; }

    COleControlContainer* m_pCtrlCont; // not owned
    HWND m_hWnd = nullptr;             // the control's window, once made
};

class COccManager {
public:
    virtual ~COccManager() = default;
    // A new site for a control of the container; the control owns it.
    virtual COleControlSite* CreateSite(COleControlContainer* pCtrlCont);
};

// The manager AfxEnableControlContainer installed; NULL for the default one.
COccManager* AfxGetOccManager();
