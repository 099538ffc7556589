// The updater's one dialog. It is never seen: the whole update runs while it initialises, and
// the dialog ends itself before OnInitDialog returns.
#pragma once

#include "platform/base/process.h"
#include "platform/mfc.h"
#include "updater/FolderFiles.h"
#include "updater/Resource.h"
#include "updater/UpdateManifest.h"
#include "updater/UpdateTransaction.h"

#include <optional>
#include <vector>

class CqnUpdateDlg : public CDialog {
public:
    enum { IDD = IDD_QNUPDATE_DIALOG };
    // How a run ended: the program's exit status.
    enum : int {
        EXIT_DONE = 0,   // the update is in place (or there was none) and the client started, or
                         // MAINNAME is empty and nothing was to start
        EXIT_FAILED = 1, // refused or failed: every file as it was and the client started again as
                         // it was (or left running), or, when that could not be told, nothing started
    };

    explicit CqnUpdateDlg(CWnd* pParent = nullptr);

    int m_nExitCode = EXIT_FAILED;
    // How long the running client is given to end when asked, and then after it was ended
    // forcefully (milliseconds).
    DWORD m_nEndWaitMs = 5000;
    DWORD m_nKillWaitMs = 2000;
    // How long a run waits for another run of the same folder to finish (milliseconds): one run
    // at a time holds the folder, from the recovery of an interrupted update to the start of
    // the client.
    DWORD m_nLockWaitMs = 30000;

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg void OnPaint();
    afx_msg HCURSOR OnQueryDragIcon();
    DECLARE_MESSAGE_MAP()

    HICON m_hIcon = nullptr;
    CString m_strUpdateName;
    CString m_strMainName;
    CString m_strIniPath;
    CString m_strIniName;

private:
    // The update from the lock of the folder to its release: the client started (or started
    // again after a failure). Answers the exit status.
    int RunUpdate();
    int UpdateFolder();
    // Replaces the files of the downloads found, the named program's first and the control file
    // last, as the one change begun: the renames alone. FALSE (reported) when it failed and was
    // rolled back.
    BOOL ReplaceUpdFiles();
    // Lists the downloads of the folder. FALSE (reported) when one cannot be installed.
    BOOL FindUpdFiles();
    // Reads every download once, through one descriptor, into a copy that then takes the
    // download's name, checking the bytes copied against the digests and signature of
    // UpdateInfo.ini.upd: what is checked is what is installed. FALSE (reported) when the update
    // is refused; the downloads are then as they were.
    BOOL VerifyUpdFiles();
    // The permission bits a file's new copy is given: those of the file it replaces (the
    // download's own for a file the update adds).
    std::optional<mode_t> ModeFor(const CString& strName) const;
    // Why a signed list is not of a release newer than the one installed last, whose list is the
    // installed control file (either number unreadable, or not greater); empty when it is newer.
    CString NotNewerRelease(const CString& strOffered) const;
    // Ends the running client when the update replaces it.
    BOOL StopUpdatedProgram();
    int StartMainProgram();
    // After a failed or refused update, every file as it was: starts each client the run ended
    // again as it was started, or, when none was ended and none runs, the client that the
    // installed control file names, as a run's end does.
    void StartClientAgain();
    // Reports a failure, which the user is then shown in a message box too.
    void Fail(const CString& strText);
    // The message box that tells the user why the update was not installed.
    void ShowFailure();
    // Why strMain, named by a control file whose program to stop and replace is strUpdateName,
    // is not the client's program to start: the updater itself (by name or as the same file),
    // or another program than the one the update replaces. Empty when it is the client's.
    CString NotTheClient(const CString& strMain, const CString& strUpdateName) const;
    // Where the file of the folder leads when it is a link (or lies under one) to a file outside
    // the folder; nullopt when it is a file of the folder, or there is none.
    std::optional<CString> LeadsOutside(const CString& strName) const;
    CString PathOf(const CString& strName) const { return m_strFolder + L"\\" + strName; }

    CString m_strFolder;                // GetExeDir () of this run
    CFolderFiles m_files;               // its entries
    std::vector<CString> m_vecUpdNames; // files with a download, the named program first, then by name
    BOOL m_bControlUpd = FALSE;         // UpdateInfo.ini.upd is there
    CUpdateTransaction m_transaction{m_files};              // the change of those files
    std::vector<CUpdateTransaction::change_t> m_vecChanges; // the files to replace and their checked copies
    std::vector<plat::ProcessLaunch> m_vecEnded;             // how each client this run ended was started
    BOOL m_bAsItWas = TRUE;             // every file is as it was before the run (after a failure)
    BOOL m_bInstalled = FALSE;          // the update is in place
    std::vector<CString> m_vecFailures; // what failed, for the user's message box
    CString m_strClientNote;            // what became of the client after a failure
};
