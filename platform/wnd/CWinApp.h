// CWinApp: the module's application object. The most recently constructed one is the current
// application (AfxGetApp) until it is destroyed. A shared library has no WinMain: whoever loads it
// starts and stops it with plat::StartApp and plat::StopApp.
#pragma once

#include "platform/wnd/CCmdTarget.h"

#include <string>

class CWnd;

// The command of the application's help.
constexpr UINT ID_HELP = 0xE146;

class CWinApp : public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(LPCWSTR lpszAppName = nullptr);
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual BOOL InitInstance();
    virtual int ExitInstance();
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // Where the registry would keep settings; nothing is stored in a registry here.
    void SetRegistryKey(LPCWSTR lpszRegistryKey);
    void SetRegistryKey(UINT nIDRegistryKey);
    virtual CWnd* GetMainWnd();
    // The host's icons and cursors by id (shared, see ::LoadIcon and ::LoadCursor), and the
    // system's by IDC_* name.
    HICON LoadIcon(UINT nIDResource) const;
    HICON LoadIcon(LPCWSTR lpszResourceName) const;
    HCURSOR LoadCursor(UINT nIDResource) const;
    HCURSOR LoadCursor(LPCWSTR lpszResourceName) const;
    HCURSOR LoadStandardCursor(LPCWSTR lpszCursorName) const;
    // The standard handler of ID_HELP. There is no help file to open: it says so in a debug line.
    void OnHelp();

    LPCWSTR m_pszAppName = nullptr;
    CWnd* m_pMainWnd = nullptr; // not owned
    HINSTANCE m_hInstance = nullptr;

private:
    std::wstring m_strAppName;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
LPCWSTR AfxGetAppName();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
// Installs the control-containment manager whose sites controls made from now on get (not
// owned); NULL: the default manager, whose plain sites offer the controls nothing of their own.
class COccManager;
void AfxEnableControlContainer(COccManager* pOccManager = nullptr);
// A message box owned by the main window (or the active one), captioned with the app's name.
int AfxMessageBox(LPCWSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
// The box of string resource nIDPrompt.
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = static_cast<UINT>(-1));

namespace plat {
// Runs the current application's InitInstance once; answers its result.
BOOL StartApp();
// Runs ExitInstance once after StartApp; answers its result.
int StopApp();
} // namespace plat
