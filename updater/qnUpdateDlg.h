// The updater's one dialog. It is never seen: the whole update runs while it initialises, and
// the dialog ends itself before OnInitDialog returns.
#pragma once

#include "platform/mfc.h"
#include "updater/Resource.h"

#include <optional>
#include <vector>

class CqnUpdateDlg : public CDialog {
public:
    enum { IDD = IDD_QNUPDATE_DIALOG };
    // How a run ended: the program's exit status.
    enum : int {
        EXIT_DONE = 0,   // the update is in place (or there was none) and the client started, or
                         // MAINNAME is empty and nothing was to start
        EXIT_FAILED = 1, // refused or failed: every file as it was, nothing started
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

    // Replaces the files of the downloads found, the named program's first and the control file
    // last, as one change. FALSE (reported) when it failed and was rolled back.
    BOOL ReplaceUpdFiles();

    HICON m_hIcon = nullptr;
    CString m_strUpdateName;
    CString m_strMainName;
    CString m_strIniPath;
    CString m_strIniName;

private:
    int RunUpdate();
    // Lists the downloads of the folder. FALSE (reported) when one cannot be installed.
    BOOL FindUpdFiles();
    // Checks every download against the digests and signature of UpdateInfo.ini.upd.
    BOOL VerifyUpdFiles();
    // Whether a signed list is of a release newer than the one installed last, whose list is the
    // installed control file. FALSE (reported) when it is not, or either number is unreadable.
    BOOL IsNewerRelease(const CString& strOffered) const;
    // Ends the running client when the update replaces it.
    BOOL StopUpdatedProgram();
    int StartMainProgram();
    // Why strMain, named by a control file whose program to stop and replace is strUpdateName,
    // is not the client's program to start: the updater itself (by name or as the same file),
    // or another program than the one the update replaces. Empty when it is the client's.
    CString NotTheClient(const CString& strMain, const CString& strUpdateName) const;
    // Where the file of the folder leads when it is a link (or lies under one) to a file outside
    // the folder; nullopt when it is a file of the folder, or there is none.
    std::optional<CString> LeadsOutside(const CString& strName) const;
    CString PathOf(const CString& strName) const { return m_strFolder + L"\\" + strName; }

    CString m_strFolder;                // GetExeDir () of this run
    std::vector<CString> m_vecUpdNames; // files with a download, the named program first, then by name
    BOOL m_bControlUpd = FALSE;         // UpdateInfo.ini.upd is there
};
