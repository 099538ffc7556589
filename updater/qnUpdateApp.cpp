/*
 * Runs the whole update inside one modal dialog's OnInitDialog and carries its status through
 * m_nExitCode to ExitInstance.
 */
#include "updater/qnUpdateApp.h"

#include "platform/base/files.h"
#include "updater/UpdateFolder.h"
#include "updater/qnUpdateDlg.h"

BEGIN_MESSAGE_MAP(CqnUpdateApp, CWinApp)
    ON_COMMAND(ID_HELP, OnHelp)
END_MESSAGE_MAP()

CqnUpdateApp::CqnUpdateApp() : CWinApp(L"qnUpdate") {}

BOOL CqnUpdateApp::InitInstance()
{
    INITCOMMONCONTROLSEX InitCtrls{};
    InitCtrls.dwSize = sizeof(InitCtrls);
    InitCtrls.dwICC = ICC_WIN95_CLASSES;
    InitCommonControlsEx(&InitCtrls);
    CWinApp::InitInstance();
    AfxEnableControlContainer();
    // Must come before the dialog, whose constructor already loads an icon.
    plat::SetResourceFolder(plat::ToNativePath(GetExeDir() + L"\\qnUpdate.res"));

    CqnUpdateDlg dlg;
    m_pMainWnd = &dlg;
    // -1 means no dialog was created, so RunUpdate never ran.
    if (dlg.DoModal() == -1) {
        ReportUpdate(L"cannot make its dialog (template 102 of qnUpdate.res beside the program); nothing was done");
        m_nExitCode = CqnUpdateDlg::EXIT_FAILED;
    } else {
        m_nExitCode = dlg.m_nExitCode;
    }
    // dlg is a local; the pointer must not outlive it.
    m_pMainWnd = nullptr;
    return FALSE;
}

int CqnUpdateApp::ExitInstance() { return m_nExitCode; }
