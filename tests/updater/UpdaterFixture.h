// A client installation in a temporary folder, for the updater's tests.
//
// The folder app/ holds a fake client program (Main.exe, a copy of updater_fake_client with a
// version tag appended), a data file, UpdateInfo.ini and, with Stage(), a complete update: the
// new client and data file, a new file, and UpdateInfo.ini.upd listing their digests. The tests
// run the updater on it, in this process (the dialog) or as the program qnUpdate, and read what
// the folder and the fake clients' client.log say afterwards.
#pragma once

#include "platform/base/process.h"
#include "platform/base/wintypes.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <sys/types.h>

class CqnUpdateDlg;

namespace updatertest {

// One downloaded file of an update: the name it replaces and its new bytes.
struct download_t {
    std::string strName;
    std::string strBytes;
};

// The text an update's control file holds.
struct control_t {
    std::string strUpdateName = "Main.exe";
    std::string strMainName = "Main.exe";
    std::string strPublicKey;                                // PUBLICKEY, empty for none
    std::string strVersion = "2";                            // VERSION, empty for none
    std::string strSignature;                                // SIGNATURE, empty for none
    std::vector<std::pair<std::string, std::string>> files;  // [UPDATEFILES] name -> hex digest
};

std::string Sha256Hex(const std::string& bytes);
// The bytes of the fake client with a tag appended (a program that still runs, but differs).
std::string FakeClient(const std::string& strTag);
// The control file's INI text.
std::string ControlText(const control_t& control);
// The text the signature covers, written out as the README gives it.
std::string SignedText(const control_t& control);

class UpdaterFolderTest : public ::testing::Test {
public:
    UpdaterFolderTest();
    ~UpdaterFolderTest() override;

    // app/<name>, native.
    std::string App(const std::string& strName) const { return (m_app / strName).string(); }
    void Write(const std::string& strName, const std::string& strBytes, unsigned nMode = 0644) const;
    std::string Read(const std::string& strName) const;
    bool Exists(const std::string& strName) const;
    // Every name in app/, sorted.
    std::vector<std::string> Listing() const;

    // The installed client: Main.exe (version 1), Data.dll, and UpdateInfo.ini with
    // UPDATENAME=Main.exe and MAINNAME=Gone.exe, so that a start of Main.exe proves that MAINNAME
    // was read from the new control file. With a key, the control file carries it and VERSION=1,
    // as an installation of signed release 1 has it.
    void Install(const std::string& strPublicKey = "");
    // A complete update beside it, release 2: Main.exe.upd (version 2, without execute
    // permission, as a download arrives), Data.dll.upd, Readme.txt.upd (a file the update adds)
    // and UpdateInfo.ini.upd listing their digests, unsigned.
    void Stage();
    // The control file of Stage(), for tests that change it.
    control_t StagedControl() const;
    void WriteControlUpd(const control_t& control);
    // Replaces the installed UpdateInfo.ini.
    void WriteInstalledControl(const std::string& strText);
    // Whether app/ holds exactly the installed client before the update, downloads still there.
    void ExpectUntouched() const { ExpectFolder(m_mapBefore, "before the update"); }
    // Whether app/ holds exactly the updated client, nothing left of the update.
    void ExpectUpdated() const { ExpectFolder(m_mapAfter, "after the update"); }
    void ExpectFolder(const std::map<std::string, std::string>& files, const char* szWhen) const;

    // Starts a fake client at path with --run, --slow or --stubborn (and the extra arguments,
    // in the folder strCwd when one is given), and waits until it is ready.
    pid_t StartClient(const std::string& strPath, const std::string& strMode, const std::vector<std::string>& extra = {},
                      const std::string& strCwd = "");
    // The same with --held: the client tells of the request to end (WaitForEndRequest, false when
    // none came within 20 s) and ends only once let go (LetGo), so that the test acts while the
    // updater waits.
    pid_t StartHeldClient(const std::string& strPath);
    bool WaitForEndRequest();
    void LetGo();
    // The clients of this user now running the program at strPath; they are ended with the
    // test.
    std::vector<pid_t> ClientsRunning(const std::string& strPath);
    // The same as another user (nobody), for a test run as root.
    pid_t StartClientAsNobody(const std::string& strPath);
    bool IsRunning(pid_t pid) const;
    // Waits for every child process (and every orphan handed to this process) to end, keeping how
    // each ended. Children still meant to run must be ended first.
    void ReapAll();
    // How a reaped child ended (waitpid status); -1 when it was not reaped.
    int StatusOf(pid_t pid) const;
    // The lines of client.log in a folder ("started <pid>", "ended <pid>").
    std::vector<std::string> ClientLog(const std::string& strFolder) const;
    int CountStarts(const std::string& strFolder) const;
    // What each start of a client in the folder found: "<program's tag> <Data.dll>", with
    // " folder-open" when it was handed an open descriptor of its folder.
    std::vector<std::string> StartsSeen(const std::string& strFolder) const;
    // Empties app/ but for the program qnUpdate and its resources, for another round.
    void ClearApp() const;

    testsupport::TempDir m_dir;
    std::filesystem::path m_app;
    std::string m_strPublicKey;
    std::vector<pid_t> m_vecClients;     // started by StartClient*, or found by ClientsRunning
    int m_nHeld = -1;                    // the socket to a held client
    std::map<pid_t, int> m_mapStatus;    // reaped children and how they ended
    // The files of app/ (name -> bytes) before the update and after it.
    std::map<std::string, std::string> m_mapBefore, m_mapAfter;
};

// The updater's dialog run in this process as the updater installed in app/, its message boxes
// answered and kept, its standard error kept.
class UpdaterDialogTest : public UpdaterFolderTest {
protected:
    ~UpdaterDialogTest() override;

    // Runs the dialog; answers its exit status.
    int Run();
    // The same with a dialog made after UseUpdaterResources, as the program makes its own.
    int Run(CqnUpdateDlg& dlg);
    // Runs the updater with the current directory in another folder, as a client may start it.
    int RunFromElsewhere();

    static void UseUpdaterResources();
    void ExpectReported(const std::string& strText) const
    {
        EXPECT_NE(m_strErr.find(strText), std::string::npos) << m_strErr;
    }

    std::string m_strCwd = std::filesystem::current_path().string();
    std::vector<std::wstring> m_vecBoxes;
    std::string m_strErr;
    DWORD m_nEndWaitMs = 0; // the dialog's own wait for a client to end when 0
};

// What a run of the program qnUpdate left.
struct run_t {
    int nStatus = -1;     // waitpid status; -1 while it has not ended
    std::string strOut;
    std::string strErr;
    // Whether it exited by itself with that status.
    bool Exited(int nCode) const;
};

// The folder with the program qnUpdate copied into it with its resources, run as the client
// starts it: with no arguments, from the test's folder (not the updater's).
class UpdaterProgramTest : public UpdaterFolderTest {
public:
    UpdaterProgramTest();

    // Replaces app/qnUpdate by the tests' build of it, which takes the test hooks of
    // tests/updater/programs/HookedUpdater.cpp from its environment.
    void UseHookedProgram() const;
    // Starts app/qnUpdate with the arguments and extra environment entries; its output goes to
    // files named after strRun. The child is not reaped.
    pid_t StartProgram(const std::string& strRun, const std::vector<std::string>& env = {},
                       const std::vector<std::string>& args = {});
    // Waits until the hooked run (UseHookedProgram) has stopped itself where a
    // QNUPDATE_TEST_STOP_* hook of its environment says; false when it ended instead.
    bool WaitForStop(pid_t pid);
    // Waits up to nTimeoutMs for the run to end (killing it then, so that a hung run fails the
    // test instead of holding it) and answers what it left.
    run_t WaitProgram(pid_t pid, const std::string& strRun, int nTimeoutMs = 20000);
    // Starts the program and waits for it, and for the client it started.
    run_t RunProgram(const std::vector<std::string>& args, const std::vector<std::string>& env = {});
    // What the run has written to standard error so far.
    std::string ErrorsOf(const std::string& strRun) const;
    // Waits (up to nTimeoutMs) until the run's standard error holds the text; false when it
    // ended without, or the time ran out.
    bool WaitForReport(pid_t pid, const std::string& strRun, const std::string& strText, int nTimeoutMs = 10000);
};

// Collects what a piece of code writes to standard error.
class StderrCapture {
public:
    StderrCapture();
    ~StderrCapture();
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;
    // Ends the capture (once) and answers the text.
    std::string Text();

private:
    int m_nSaved = -1;
    std::string m_strPath;
    std::string m_strText;
};

} // namespace updatertest
