/*
 * Tracks the application objects of the process and runs their start and stop. Constructors append
 * to a shared list whose last entry is the current application, and the Afx functions read the
 * name, main window and instance handle from it. StartApp and StopApp use a second list to pair
 * InitInstance with ExitInstance. One mutex guards both lists and is not recursive, so AfxGetApp
 * must not be called while it is held.
 */
#include "platform/wnd/CWinApp.h"

#include "platform/base/cstring.h"
#include "platform/base/debug.h"
#include "platform/res/Resources.h"
#include "platform/wnd/CWnd.h"

#include <algorithm>
#include <mutex>
#include <vector>

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

namespace {

struct Apps {
    std::mutex lock;
    std::vector<CWinApp*> apps; // construction order; the last is current
    std::vector<CWinApp*> started;
};

Apps& GetApps()
{
    static Apps* apps = new Apps;
    return *apps;
}

} // namespace

CWinApp::CWinApp(LPCWSTR lpszAppName) : m_strAppName(lpszAppName ? lpszAppName : L"Trellis")
{
    // Points into m_strAppName's own buffer, so that string must stay unchanged for the life of
    // the object.
    m_pszAppName = m_strAppName.c_str();
    std::lock_guard guard(GetApps().lock);
    GetApps().apps.push_back(this);
}

CWinApp::~CWinApp()
{
    std::lock_guard guard(GetApps().lock);
    std::erase(GetApps().apps, this);
    // Removed from both lists, so neither AfxGetApp nor a later StartApp can meet a dangling
    // pointer.
    std::erase(GetApps().started, this);
}

BOOL CWinApp::InitInstance() { return TRUE; }
int CWinApp::ExitInstance() { return 0; }
BOOL CWinApp::PreTranslateMessage(MSG* pMsg) { return plat::PreTranslateWalk(pMsg); }
void CWinApp::SetRegistryKey(LPCWSTR) {}
void CWinApp::SetRegistryKey(UINT) {}
CWnd* CWinApp::GetMainWnd() { return m_pMainWnd; }
void CWinApp::OnHelp() { TRACE(L"%s: no help file\n", m_pszAppName); }

CWinApp* AfxGetApp()
{
    std::lock_guard guard(GetApps().lock);
    return GetApps().apps.empty() ? nullptr : GetApps().apps.back();
}

CWnd* AfxGetMainWnd()
{
    CWinApp* app = AfxGetApp();
    return app ? app->GetMainWnd() : nullptr;
}

LPCWSTR AfxGetAppName()
{
    CWinApp* app = AfxGetApp();
    return app ? app->m_pszAppName : L"Trellis";
}

HINSTANCE AfxGetInstanceHandle()
{
    // The module's handle: never NULL, which names the system in resource lookups.
    static const HINSTANCE hModule = reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(0x400000));
    CWinApp* app = AfxGetApp();
    return app && app->m_hInstance ? app->m_hInstance : hModule;
}

HINSTANCE AfxGetResourceHandle() { return AfxGetInstanceHandle(); }

int AfxMessageBox(LPCWSTR lpszText, UINT nType, UINT)
{
    CWnd* pMain = AfxGetMainWnd();
    // Falls back to the active window when there is no main window or its handle is no longer
    // valid.
    HWND hOwner = pMain && ::IsWindow(pMain->m_hWnd) ? pMain->m_hWnd : ::GetActiveWindow();
    return ::MessageBox(hOwner, lpszText, AfxGetAppName(), nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp)
{
    CString text;
    if (!text.LoadString(nIDPrompt))
        text.Format(L"%u", nIDPrompt); // a box without its text still shows which one it was
    // An nIDHelp of -1 means the prompt's own id doubles as the help id.
    return AfxMessageBox(text, nType, nIDHelp == static_cast<UINT>(-1) ? nIDPrompt : nIDHelp);
}

namespace plat {

BOOL StartApp()
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return FALSE;
    {
        std::lock_guard guard(GetApps().lock);
        auto& started = GetApps().started;
        if (std::find(started.begin(), started.end(), app) != started.end())
            return TRUE;
        // Recorded before InitInstance runs, so a repeated or nested call returns TRUE at once,
        // whatever the first InitInstance answered.
        started.push_back(app);
    }
    // Called after the lock is released, because InitInstance may well call AfxGetApp, which takes
    // the same lock.
    return app->InitInstance();
}

int StopApp()
{
    CWinApp* app = AfxGetApp();
    {
        std::lock_guard guard(GetApps().lock);
        auto& started = GetApps().started;
        if (!app || std::find(started.begin(), started.end(), app) == started.end())
            return 0;
        // Erased before ExitInstance, so a second StopApp returns 0, and a later StartApp would
        // run InitInstance again.
        std::erase(started, app);
    }
    return app->ExitInstance();
}

} // namespace plat

HICON CWinApp::LoadIcon(UINT nIDResource) const { return ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(nIDResource)); }
HICON CWinApp::LoadIcon(LPCWSTR lpszResourceName) const { return ::LoadIcon(AfxGetResourceHandle(), lpszResourceName); }
HCURSOR CWinApp::LoadCursor(UINT nIDResource) const
{
    return ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(nIDResource));
}
HCURSOR CWinApp::LoadCursor(LPCWSTR lpszResourceName) const { return ::LoadCursor(AfxGetResourceHandle(), lpszResourceName); }
HCURSOR CWinApp::LoadStandardCursor(LPCWSTR lpszCursorName) const { return ::LoadCursor(nullptr, lpszCursorName); }
