/*
 * Sets up a client installation in a temporary folder, runs the updater on it as a child process
 * or as a dialog in this process, and compares the folder with what it should hold. Install and
 * Stage write the files and record their bytes in two maps, one for the folder before the update
 * and one for after it; Install replaces both maps, so it comes before the other set-up calls.
 * Child processes report readiness through a pipe or socket and leave their output in files or a
 * log. Their wait statuses can be collected only once, so a run is waited for before ReapAll takes
 * whatever children are left.
 */
#include "tests/updater/UpdaterFixture.h"

#include "platform/base/files.h"
#include "platform/res/Resources.h"
#include "platform/wnd/ModalHook.h"
#include "updater/qnUpdateDlg.h"

#include <sodium.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <grp.h>
#include <poll.h>
#include <sstream>
#include <string_view>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace updatertest {
namespace {

// A file that cannot be opened reads as empty, so a folder without client.log simply has no
// starts.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Files of app/ that belong to the test's set-up, not to the client.
bool IsFixtureFile(const std::string& name) { return name == "client.log" || name == "qnUpdate" || name == "qnUpdate.res"; }

} // namespace

std::string Sha256Hex(const std::string& bytes)
{
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    // Two digits for each of the 32 digest bytes and one place for the terminator: 65 characters.
    char hex[2 * sizeof digest + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return hex;
}

// The system loads a program by its headers and ignores bytes after its end, so the copy still
// runs. The line break before the tag puts it on a line of its own.
std::string FakeClient(const std::string& strTag) { return ReadAll(FAKE_CLIENT_PROGRAM) + "\n" + strTag + "\n"; }

std::string ControlText(const control_t& c)
{
    std::string text = "[UPDATEINFO]\r\nUPDATENAME=" + c.strUpdateName + "\r\nMAINNAME=" + c.strMainName + "\r\n";
    // An empty value leaves out the whole line, so a test gets a file without the entry and not
    // one with an empty entry.
    if (!c.strPublicKey.empty())
        text += "PUBLICKEY=" + c.strPublicKey + "\r\n";
    if (!c.strVersion.empty())
        text += "VERSION=" + c.strVersion + "\r\n";
    if (!c.strSignature.empty())
        text += "SIGNATURE=" + c.strSignature + "\r\n";
    text += "[UPDATEFILES]\r\n";
    for (const auto& [name, digest] : c.files)
        text += name + "=" + digest + "\r\n";
    return text;
}

// Unlike ControlText this ends lines with LF alone, keeps the PUBLICKEY and VERSION lines even
// when they are empty, and has no SIGNATURE line, since a signature cannot cover itself. The files
// keep the order of c.files in both texts.
std::string SignedText(const control_t& c)
{
    std::string text = "[UPDATEINFO]\nUPDATENAME=" + c.strUpdateName + "\nMAINNAME=" + c.strMainName +
                       "\nPUBLICKEY=" + c.strPublicKey + "\nVERSION=" + c.strVersion + "\n[UPDATEFILES]\n";
    for (const auto& [name, digest] : c.files)
        text += name + "=" + digest + "\n";
    return text;
}

// m_app is built from m_dir, so m_dir must stay declared before it in the class.
UpdaterFolderTest::UpdaterFolderTest() : m_app(m_dir.Path() / "app")
{
    std::filesystem::create_directories(m_app);
    // Readable by everyone, for the clients run as another user.
    ::chmod(m_dir.Path().c_str(), 0755);
    ::chmod(m_app.c_str(), 0755);
    // Clients that the program qnUpdate starts are handed to this process when it ends.
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
}

UpdaterFolderTest::~UpdaterFolderTest()
{
    // The order matters: a held client is let go, clients without a recorded status are killed,
    // and then ReapAll can block without hanging on one of them. A pid already reaped is skipped
    // because the system may have given its number to another process.
    LetGo();
    for (pid_t pid : m_vecClients)
        if (!m_mapStatus.count(pid))
            ::kill(pid, SIGKILL);
    ReapAll();
}

void UpdaterFolderTest::Write(const std::string& strName, const std::string& strBytes, unsigned nMode) const
{
    const std::string path = App(strName);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ::chmod(path.c_str(), 0644);
    // The stream is a temporary that closes at the end of this statement, so the bytes are written
    // before the final mode is set. The mode set before it lets a read-only file from an earlier
    // call be opened again.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << strBytes;
    ::chmod(path.c_str(), nMode);
}

std::string UpdaterFolderTest::Read(const std::string& strName) const { return ReadAll(App(strName)); }

bool UpdaterFolderTest::Exists(const std::string& strName) const { return std::filesystem::exists(App(strName)); }

std::vector<std::string> UpdaterFolderTest::Listing() const
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(m_app))
        if (!IsFixtureFile(e.path().filename().string()))
            names.push_back(e.path().filename().string());
    // Directory order is unspecified; sorted names compare directly with the key order of the maps
    // in ExpectFolder.
    std::sort(names.begin(), names.end());
    return names;
}

void UpdaterFolderTest::Install(const std::string& strPublicKey)
{
    m_strPublicKey = strPublicKey;
    const std::string ini = "[UPDATEINFO]\r\nUPDATENAME=Main.exe\r\nMAINNAME=Gone.exe\r\n" +
                            (strPublicKey.empty() ? std::string() : "PUBLICKEY=" + strPublicKey + "\r\nVERSION=1\r\n");
    m_mapBefore = {{"Main.exe", FakeClient("version 1")}, {"Data.dll", "data 1"}, {"UpdateInfo.ini", ini}};
    Write("Main.exe", m_mapBefore["Main.exe"], 0755);
    Write("Data.dll", m_mapBefore["Data.dll"]);
    Write("UpdateInfo.ini", ini);
    // Files that an update does not touch are expected unchanged afterwards. Stage and
    // WriteControlUpd then overwrite only the entries they replace.
    m_mapAfter = m_mapBefore;
}

control_t UpdaterFolderTest::StagedControl() const
{
    control_t c;
    c.strPublicKey = m_strPublicKey;
    // The digests come from the bytes expected after the update, so Stage must have recorded them
    // first; at() throws for a name that is not there.
    for (const char* name : {"Main.exe", "Data.dll", "Readme.txt"})
        c.files.emplace_back(name, Sha256Hex(m_mapAfter.at(name)));
    return c;
}

void UpdaterFolderTest::Stage()
{
    const std::vector<download_t> downloads = {
        {"Main.exe", FakeClient("version 2")}, {"Data.dll", "data 2"}, {"Readme.txt", "readme 2"}};
    // Each download is expected under its .upd name before the update and under its real name
    // after it. Data.dll, for example, starts as "data 1" beside a Data.dll.upd of "data 2", and
    // ends as "data 2" alone.
    for (const download_t& d : downloads) {
        Write(d.strName + ".upd", d.strBytes);
        m_mapBefore[d.strName + ".upd"] = d.strBytes;
        m_mapAfter[d.strName] = d.strBytes;
    }
    WriteControlUpd(StagedControl());
}

void UpdaterFolderTest::WriteControlUpd(const control_t& control)
{
    const std::string text = ControlText(control);
    Write("UpdateInfo.ini.upd", text);
    m_mapBefore["UpdateInfo.ini.upd"] = text;
    m_mapAfter["UpdateInfo.ini"] = text;
}

void UpdaterFolderTest::WriteInstalledControl(const std::string& strText)
{
    Write("UpdateInfo.ini", strText);
    m_mapBefore["UpdateInfo.ini"] = strText;
    // With an update's control file staged, that file replaces this one, so the expected result
    // stays the update's text. Without one, the text written here is what should remain.
    if (!m_mapBefore.count("UpdateInfo.ini.upd"))
        m_mapAfter["UpdateInfo.ini"] = strText;
}

void UpdaterFolderTest::ExpectFolder(const std::map<std::string, std::string>& files, const char* szWhen) const
{
    std::vector<std::string> expected;
    for (const auto& [name, bytes] : files) {
        expected.push_back(name);
        // Compared whole, without printing bytes that may be a program's.
        EXPECT_TRUE(Read(name) == bytes) << name << " is not as it should be " << szWhen;
    }
    // Comparing the complete list catches extra files, and also a missing file whose expected
    // content is empty, which the loop above would accept.
    EXPECT_EQ(Listing(), expected) << szWhen;
    EXPECT_EQ(::access(App("Main.exe").c_str(), X_OK), 0) << "the client is not executable " << szWhen;
}

pid_t UpdaterFolderTest::StartClient(const std::string& strPath, const std::string& strMode,
                                     const std::vector<std::string>& extra, const std::string& strCwd)
{
    int fds[2];
    const bool bHeld = strMode == "--held";
    // The client writes one byte to its end when it is ready. A held client also has to receive
    // the byte that lets it go, which needs a socket pair, as a pipe carries data one way only.
    EXPECT_EQ(bHeld ? ::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) : ::pipe(fds), 0);
    ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    const std::string fd = std::to_string(fds[1]);
    // These pointers borrow from strPath, strMode, fd and extra, which all outlive the spawn call.
    std::vector<char*> argv = {const_cast<char*>(strPath.c_str()), const_cast<char*>(strMode.c_str()),
                               const_cast<char*>(fd.c_str())};
    for (const std::string& a : extra)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!strCwd.empty())
        posix_spawn_file_actions_addchdir_np(&actions, strCwd.c_str());
    pid_t pid = -1;
    EXPECT_EQ(::posix_spawn(&pid, strPath.c_str(), &actions, nullptr, argv.data(), environ), 0) << strPath;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    // This process has closed its copy of the writing end, so a client that dies before it is
    // ready gives end of file here, and the check fails instead of the read blocking for good.
    char c = 0;
    EXPECT_EQ(::read(fds[0], &c, 1), 1) << "the fake client did not get ready";
    if (bHeld)
        m_nHeld = fds[0];
    else
        ::close(fds[0]);
    m_vecClients.push_back(pid);
    return pid;
}

pid_t UpdaterFolderTest::StartHeldClient(const std::string& strPath) { return StartClient(strPath, "--held"); }

bool UpdaterFolderTest::WaitForEndRequest()
{
    // Bounded: an updater that never asks (it refused the update first) fails the test.
    pollfd p{m_nHeld, POLLIN, 0};
    char c = 0;
    // A client that ended without asking also wakes poll, but its read returns 0 and the answer is
    // false. The byte is consumed, so a second call waits for another request.
    return m_nHeld >= 0 && ::poll(&p, 1, 20000) == 1 && ::read(m_nHeld, &c, 1) == 1 && c == 't';
}

void UpdaterFolderTest::LetGo()
{
    if (m_nHeld >= 0) {
        // A client already ended forcefully reads nothing; that is no fault of the test's.
        (void)!::send(m_nHeld, "g", 1, MSG_NOSIGNAL);
        ::close(m_nHeld);
        // Makes a second call do nothing; the destructor calls this even when the test already
        // has.
        m_nHeld = -1;
    }
}

std::vector<pid_t> UpdaterFolderTest::ClientsRunning(const std::string& strPath)
{
    std::vector<pid_t> running;
    for (const pid_t pid : plat::FindProcessesByExe(strPath))
        if (IsRunning(pid)) {
            // Clients started by the updater are unknown to the fixture until found here. Adding
            // them, once each, to m_vecClients lets the destructor kill them.
            running.push_back(pid);
            if (std::find(m_vecClients.begin(), m_vecClients.end(), pid) == m_vecClients.end())
                m_vecClients.push_back(pid);
        }
    return running;
}

pid_t UpdaterFolderTest::StartClientAsNobody(const std::string& strPath)
{
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        // The user is changed last, because without root's rights the groups could no longer be
        // changed. The child leaves by _exit so that it does not run the test process's exit
        // handlers or flush its copied buffers.
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(126);
        ::execl(strPath.c_str(), strPath.c_str(), "--run", fd.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    char c = 0;
    EXPECT_EQ(::read(fds[0], &c, 1), 1) << "the other user's client did not get ready";
    ::close(fds[0]);
    m_vecClients.push_back(pid);
    return pid;
}

bool UpdaterFolderTest::IsRunning(pid_t pid) const
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return false;
    // The line reads "pid (name) state ...", and the name may itself hold spaces or parentheses,
    // so the last ')' is the one to trust. In "812 (Main.exe) Z 1" it is at 13 and the state at
    // 15. Z is a process that has ended but is not reaped, which counts as not running.
    const std::size_t paren = line.rfind(')');
    return paren != std::string::npos && paren + 2 < line.size() && line[paren + 2] != 'Z';
}

void UpdaterFolderTest::ReapAll()
{
    int status = 0;
    // Goes on until waitpid has no child left to report. Clients orphaned by qnUpdate become
    // children of this process, so the same loop collects them; an interrupted wait is retried and
    // stores nothing.
    for (pid_t pid; (pid = ::waitpid(-1, &status, 0)) > 0 || (pid < 0 && errno == EINTR);)
        if (pid > 0)
            m_mapStatus[pid] = status;
}

int UpdaterFolderTest::StatusOf(pid_t pid) const
{
    const auto it = m_mapStatus.find(pid);
    return it == m_mapStatus.end() ? -1 : it->second;
}

std::vector<std::string> UpdaterFolderTest::ClientLog(const std::string& strFolder) const
{
    std::istringstream in(ReadAll(strFolder + "/client.log"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

int UpdaterFolderTest::CountStarts(const std::string& strFolder) const
{
    const auto lines = ClientLog(strFolder);
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("started "); }));
}

// The first test keeps -1, the mark for a run without a status, away from the wait macros.
bool run_t::Exited(int nCode) const { return nStatus >= 0 && WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == nCode; }

UpdaterProgramTest::UpdaterProgramTest()
{
    const std::filesystem::path program = QNUPDATE_PROGRAM;
    std::filesystem::copy_file(program, App("qnUpdate"));
    ::chmod(App("qnUpdate").c_str(), 0755);
    std::filesystem::copy(program.parent_path() / "qnUpdate.res", App("qnUpdate.res"),
                          std::filesystem::copy_options::recursive);
}

void UpdaterProgramTest::UseHookedProgram() const
{
    // The constructor has already put a qnUpdate there, so overwriting must be allowed. Call this
    // before starting a run, as Linux refuses writes to a program file that is being executed.
    std::filesystem::copy_file(HOOKED_QNUPDATE_PROGRAM, App("qnUpdate"), std::filesystem::copy_options::overwrite_existing);
    ::chmod(App("qnUpdate").c_str(), 0755);
}

pid_t UpdaterProgramTest::StartProgram(const std::string& strRun, const std::vector<std::string>& env,
                                       const std::vector<std::string>& args)
{
    const std::string out = m_dir.File(strRun + ".out"), err = m_dir.File(strRun + ".err");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Each start empties the files of its name, so runs that overlap need different values of
    // strRun.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::string program = App("qnUpdate");
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // The tests' runs have no desktop to show boxes on, unless a test gives one.
    std::vector<char*> envp;
    // Display entries are dropped before the test's own are appended, so one given by a test is
    // the only one of its name.
    for (char** e = environ; *e; ++e)
        if (!std::string_view(*e).starts_with("DISPLAY=") && !std::string_view(*e).starts_with("WAYLAND_DISPLAY="))
            envp.push_back(*e);
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    pid_t pid = -1;
    EXPECT_EQ(::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

run_t UpdaterProgramTest::WaitProgram(pid_t pid, const std::string& strRun, int nTimeoutMs)
{
    run_t run;
    // Time is counted in sleeps of 5 ms, so the default limit of 20000 allows 4000 of them, and
    // the real wait is somewhat longer.
    for (int nWaited = 0;; nWaited += 5) {
        const pid_t ended = ::waitpid(pid, &run.nStatus, WNOHANG);
        if (ended == pid)
            break;
        // Reached, for instance, when ReapAll has already taken this run's status.
        if (ended < 0 && errno != EINTR) {
            ADD_FAILURE() << "run " << strRun << " cannot be waited for";
            break;
        }
        if (nWaited >= nTimeoutMs) {
            ADD_FAILURE() << "run " << strRun << " did not end within " << nTimeoutMs << " ms; ended by the test";
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &run.nStatus, 0);
            // Drops the status of the test's own kill, so that Exited is false for every code.
            run.nStatus = -1;
            break;
        }
        ::usleep(5000);
    }
    run.strOut = m_dir.Read(strRun + ".out");
    run.strErr = m_dir.Read(strRun + ".err");
    return run;
}

run_t UpdaterProgramTest::RunProgram(const std::vector<std::string>& args, const std::vector<std::string>& env)
{
    // StartProgram takes the environment before the arguments, the reverse of this method; both
    // have the same type, so the compiler would not notice a swap.
    const run_t run = WaitProgram(StartProgram("run", env, args), "run");
    // The client it started, handed to this process once qnUpdate ended.
    ReapAll();
    return run;
}

bool UpdaterProgramTest::WaitForStop(pid_t pid)
{
    int nStatus = 0;
    pid_t waited;
    // WUNTRACED makes waitpid report a stop as well as an end. A stopped run can still be waited
    // for afterwards, while one that ended has had its status consumed here.
    while ((waited = ::waitpid(pid, &nStatus, WUNTRACED)) < 0 && errno == EINTR) {
    }
    return waited == pid && WIFSTOPPED(nStatus);
}

std::string UpdaterProgramTest::ErrorsOf(const std::string& strRun) const { return m_dir.Read(strRun + ".err"); }

bool UpdaterProgramTest::WaitForReport(pid_t pid, const std::string& strRun, const std::string& strText, int nTimeoutMs)
{
    for (int nWaited = 0; nWaited < nTimeoutMs; nWaited += 5) {
        if (ErrorsOf(strRun).find(strText) != std::string::npos)
            return true;
        // The run may have written the text between the look above and its end, so the file is
        // read once more. Nothing is reaped here, which leaves the status for WaitProgram.
        if (!IsRunning(pid))
            return ErrorsOf(strRun).find(strText) != std::string::npos;
        ::usleep(5000);
    }
    return false;
}

std::vector<std::string> UpdaterFolderTest::StartsSeen(const std::string& strFolder) const
{
    std::vector<std::string> seen;
    for (const std::string& line : ClientLog(strFolder)) {
        if (!line.starts_with("started "))
            continue;
        // "started " takes 8 characters, so the search begins at the pid. In "started 812 version
        // 2 data 2" the space is found at 11 and "version 2 data 2" is kept. A line with nothing
        // after the pid adds an empty string, so the number of starts stays right.
        const std::size_t after = line.find(' ', 8);
        seen.push_back(after == std::string::npos ? std::string() : line.substr(after + 1));
    }
    return seen;
}

// client.log goes too, so starts are counted afresh. The maps keep the previous round's files
// until Install replaces them.
void UpdaterFolderTest::ClearApp() const
{
    for (const auto& e : std::filesystem::directory_iterator(m_app))
        if (e.path().filename() != "qnUpdate" && e.path().filename() != "qnUpdate.res")
            std::filesystem::remove_all(e.path());
}

UpdaterDialogTest::~UpdaterDialogTest()
{
    // The program path and the current directory belong to the whole process, so they are reset
    // for the tests that run after this one.
    plat::SetHostExePath("");
    ::chdir(m_strCwd.c_str());
}

int UpdaterDialogTest::Run()
{
    UseUpdaterResources();
    CqnUpdateDlg dlg;
    return Run(dlg);
}

int UpdaterDialogTest::Run(CqnUpdateDlg& dlg)
{
    plat::SetHostExePath(App("qnUpdate"));
    // A test may run the dialog more than once; only the boxes of the latest run are kept.
    m_vecBoxes.clear();
    plat::ScopedModalHook hook([&](const plat::ModalRequest& r) {
        if (r.kind == plat::ModalKind::MessageBox)
            m_vecBoxes.push_back(r.strText);
        return 0;
    });
    StderrCapture capture;
    if (m_nEndWaitMs)
        dlg.m_nEndWaitMs = m_nEndWaitMs;
    const INT_PTR nResult = dlg.DoModal();
    // Ends the capture before the check below. DoModal's result only shows how the dialog closed;
    // success or failure of the update is in m_nExitCode.
    m_strErr = capture.Text();
    EXPECT_EQ(nResult, IDCANCEL) << "the dialog does not end itself";
    return dlg.m_nExitCode;
}

int UpdaterDialogTest::RunFromElsewhere()
{
    std::filesystem::create_directories(m_dir.Path() / "elsewhere");
    // Bait: an updater that searched the current directory instead of its own folder would come
    // upon this file.
    m_dir.Write("elsewhere/Stray.dat.upd", "not part of the update");
    ::chdir((m_dir.Path() / "elsewhere").c_str());
    return Run();
}

void UpdaterDialogTest::UseUpdaterResources() { plat::SetResourceFolder(TRELLIS_SOURCE_DIR "/updater/res"); }

StderrCapture::StderrCapture()
{
    char path[] = "/tmp/updater-stderr-XXXXXX";
    const int fd = ::mkstemp(path);
    m_strPath = path;
    // Text still buffered from before the capture must go to the real standard error, not into the
    // file.
    std::fflush(stderr);
    m_nSaved = ::dup(2);
    ::dup2(fd, 2);
    ::close(fd);
}

StderrCapture::~StderrCapture()
{
    // Puts standard error back if nobody asked for the text, before the file is removed.
    Text();
    std::remove(m_strPath.c_str());
}

std::string StderrCapture::Text()
{
    if (m_nSaved >= 0) {
        // Buffered output has to reach the file before the descriptor is switched back. m_nSaved
        // then marks the capture as ended, and later calls return the stored text.
        std::fflush(stderr);
        ::dup2(m_nSaved, 2);
        ::close(m_nSaved);
        m_nSaved = -1;
        m_strText = ReadAll(m_strPath);
    }
    return m_strText;
}

} // namespace updatertest
