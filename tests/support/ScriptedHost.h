// The host's side of the bus for tests: a message centre subscribed by the library's module
// object, a module manager with recording "MAIN" and "QUICKPICK" modules, and a parent window
// for the main dialog, wired as the host program does. The module object is a process-wide
// singleton; the fixture puts its host pointers back and destroys a main dialog left over.
#pragma once

#include "core/ModuleMessages.h"
#include "core/TrellisApp.h"
#include "host/bus/HostModuleMgr.h"
#include "host/bus/HostMsgCenter.h"
#include "host/bus/RecordingModule.h"
#include "platform/mfc.h"

#include <functional>
#include <memory>

namespace testsupport {

class ScriptedHost {
public:
    enum class Modules { None, MainOnly, Both };

    // Wires the bus: SetMsgCenter with a new centre, and a module manager holding the modules
    // asked for (none: no module manager at all).
    explicit ScriptedHost(Modules modules = Modules::Both);
    ~ScriptedHost();
    ScriptedHost(const ScriptedHost&) = delete;
    ScriptedHost& operator=(const ScriptedHost&) = delete;

    // Delivers a host message through the centre, as the host's bus does.
    int Send(UINT nMsgId, void* pPayload = nullptr, int nLength = 0);
    // 4108 with the host window as parent; answers the library's result.
    int CreateMainWnd();
    int DestroyMainWnd() { return Send(WM_MODULE_DESTROY_MAINWND); }
    // 4113 for a view: with a market and code a stock request (kind 0), else the view id only.
    void ShowView(int nViewId, DWORD dwMarket = 0, const char* szCode = nullptr, BYTE bFlags = 0);
    // 4113 of kind 1 with a text (the host's 20 bytes, terminated or not).
    void ShowViewText(int nViewId, const char* szText, BYTE bFlags = 0);
    // 4114 with a request object of the view id.
    void ShowViewObj(int nViewId);

    CTrellisApp& App() { return *GetTrellisApp(); }
    CHostMsgCenter& Center() { return *m_pCenter; }
    CHostModuleMgr& ModuleMgr() { return m_modules; }
    CRecordingModule& Main() { return m_main; }
    CRecordingModule& Quickpick() { return m_quickpick; }
    CWnd& Parent() { return m_parent; }

private:
    std::unique_ptr<CHostMsgCenter> m_pCenter;
    CHostModuleMgr m_modules;
    CRecordingModule m_main{"MAIN"};
    CRecordingModule m_quickpick{"QUICKPICK"};
    CWnd m_parent;
};

// The folder of the host's resources in the source tree.
std::string HostResourceFolder();

// Runs the calling thread's messages (sent, posted, paints, due timers) until pred holds or
// nTimeoutMs of real time passed; answers whether pred held. The default is generous: a loaded
// machine running the sanitizer build answers many times slower, and a wait that holds ends at once.
bool PumpUntil(const std::function<bool()>& pred, int nTimeoutMs = 60000);

} // namespace testsupport
