// The program qnUpdate in a folder where someone else may have put things: links planted under
// the names it writes, a pipe or a device in place of a download.
#include "tests/updater/UpdaterFixture.h"

#include <csignal>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using updatertest::run_t;

class UpdateFolderAttackTest : public updatertest::UpdaterProgramTest {
protected:
    // Starts app/qnUpdate as StartProgram does, once plant(pid) has run with the process id the
    // run has: names that hold the pid are known before it starts.
    template <typename Plant>
    pid_t StartPlanted(const std::string& strRun, Plant plant)
    {
        const std::string out = m_dir.File(strRun + ".out"), err = m_dir.File(strRun + ".err");
        const std::string program = App("qnUpdate");
        int fds[2];
        EXPECT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[1]);
            char c = 0;
            if (::read(fds[0], &c, 1) != 1)
                ::_exit(126);
            const int nOut = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int nErr = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(nOut, 1);
            ::dup2(nErr, 2);
            ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[0]);
        plant(pid);
        EXPECT_EQ(::write(fds[1], "g", 1), 1);
        ::close(fds[1]);
        return pid;
    }

public:
    // A file outside the client's folder, for a link planted inside to point at; answers its path.
    std::string Victim(const std::string& strName, const std::string& strBytes = "")
    {
        m_mapVictims[strName] = strBytes.empty() ? "not the updater's: " + strName : strBytes;
        return m_dir.Write("outside/" + strName, m_mapVictims[strName]);
    }
    void ExpectVictimsUntouched() const
    {
        for (const auto& [name, bytes] : m_mapVictims)
            EXPECT_TRUE(m_dir.Read("outside/" + name) == bytes) << name << " outside was written through a link";
    }

    std::map<std::string, std::string> m_mapVictims;
};

// Every name the updater writes beside the files it replaces, taken in advance by a link to a
// file outside: its journal's temporary file, the downloads' checked copies and its backups (and
// their own temporary files, for a file system without hard links).
TEST_F(UpdateFolderAttackTest, LinksPlantedUnderTheUpdatersOwnNamesAreNeverWrittenThrough)
{
    Install();
    Stage();
    const pid_t pid = StartPlanted("run", [&](pid_t run) {
        const std::string strPid = std::to_string(run);
        for (const std::string& name :
             {"qnUpdate.journal.tmp" + strPid, std::string("qnUpdate.journal.tmp"), std::string("Main.exe.qnbak"),
              std::string("Data.dll.qnbak"), "Main.exe.qnbak.tmp" + strPid, "Data.dll.qnbak.tmp" + strPid,
              std::string("Main.exe.qnbak.qnnew"), std::string("Data.dll.qnbak.qnnew"), std::string("Main.exe.qnnew"),
              std::string("Data.dll.qnnew"), std::string("Readme.txt.qnnew"), std::string("UpdateInfo.ini.qnnew")})
            ::symlink(Victim(name).c_str(), App(name).c_str());
    });
    const run_t run = WaitProgram(pid, "run");
    ReapAll();

    ExpectVictimsUntouched();
    EXPECT_TRUE(run.Exited(0)) << run.strErr;
    // The links the run had no use for may stay; with them gone, the update is whole.
    for (const auto& [name, bytes] : m_mapVictims)
        if (fs::is_symlink(fs::symlink_status(App(name))))
            fs::remove(App(name));
    ExpectUpdated();
    EXPECT_EQ(CountStarts(m_app.string()), 1);
}

struct PlantedDownloadCase {
    const char* szName;
    const char* szDownload; // the download it takes the place of
    void (*pfnPlant)(const std::string& strPath, const std::string& strBytes, UpdateFolderAttackTest& test);
    friend void PrintTo(const PlantedDownloadCase& c, std::ostream* os) { *os << c.szName; }
};

class PlantedDownloadTest : public UpdateFolderAttackTest, public ::testing::WithParamInterface<PlantedDownloadCase> {};

// A run ends, refusing the update, however long the planted entry would keep a reader waiting.
TEST_P(PlantedDownloadTest, OnlyARegularFileIsReadAsADownload)
{
    Install();
    Stage();
    const std::string name = GetParam().szDownload;
    const std::string bytes = Read(name);
    fs::remove(App(name));
    GetParam().pfnPlant(App(name), bytes, *this);
    const fs::file_type planted = fs::symlink_status(App(name)).type();

    const run_t run = WaitProgram(StartProgram("run"), "run", 5000);
    ReapAll();
    EXPECT_TRUE(run.Exited(1)) << run.strErr;
    EXPECT_NE(run.strErr.find(name + " is not a regular file"), std::string::npos) << run.strErr;
    EXPECT_EQ(fs::symlink_status(App(name)).type(), planted) << "the planted entry was not left where it lies";
    ExpectVictimsUntouched();
    // With the planted entry as it was, nothing else in the folder changed.
    fs::remove(App(name));
    Write(name, bytes);
    ExpectUntouched();
    EXPECT_EQ(CountStarts(m_app.string()), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, PlantedDownloadTest,
    ::testing::Values(
        PlantedDownloadCase{"Pipe", "Data.dll.upd",
                            [](const std::string& path, const std::string&, UpdateFolderAttackTest&) {
                                ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
                            }},
        PlantedDownloadCase{"PipeForTheList", "UpdateInfo.ini.upd",
                            [](const std::string& path, const std::string&, UpdateFolderAttackTest&) {
                                ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
                            }},
        PlantedDownloadCase{"Device", "Readme.txt.upd",
                            [](const std::string& path, const std::string&, UpdateFolderAttackTest&) {
                                ASSERT_EQ(::symlink("/dev/zero", path.c_str()), 0);
                            }},
        // The right bytes, but in a file outside that can change once it is installed.
        PlantedDownloadCase{"LinkToTheRightBytes", "Data.dll.upd",
                            [](const std::string& path, const std::string& bytes, UpdateFolderAttackTest& test) {
                                const std::string victim = test.Victim("Data.dll", bytes);
                                ASSERT_EQ(::symlink(victim.c_str(), path.c_str()), 0);
                            }}),
    [](const auto& info) { return std::string(info.param.szName); });

// While the updater waits for the client to end, the downloads it has checked are within reach
// of whoever can write in the folder.
struct SwapCase {
    const char* szName;
    void (*pfnSwap)(UpdateFolderAttackTest& test);
    friend void PrintTo(const SwapCase& c, std::ostream* os) { *os << c.szName; }
};

class SwapDuringTheWaitTest : public UpdateFolderAttackTest, public ::testing::WithParamInterface<SwapCase> {};

// What is installed is what was checked, or nothing: a download swapped once checked is never
// installed, no file outside the folder is changed through a link, and the client runs again.
TEST_P(SwapDuringTheWaitTest, ADownloadSwappedAfterItsCheckIsNeverInstalled)
{
    Install();
    Stage();
    const std::string victim = Victim("Data.dll", "data 2");
    ::chmod(victim.c_str(), 0600);
    // The run holds still once the client has ended, before its first rename: the swap comes
    // before the renames however long the test takes over it, even past the time the updater
    // gives the client before it ends the client forcefully.
    UseHookedProgram();
    const pid_t client = StartHeldClient(App("Main.exe"));
    const pid_t run = StartProgram("run", {"QNUPDATE_TEST_STOP_AFTER_RENAMES=0"});
    // The updater has checked every download and now waits for the client to end.
    ASSERT_TRUE(WaitForEndRequest()) << ErrorsOf("run");
    GetParam().pfnSwap(*this);
    const fs::file_type swapped = fs::symlink_status(App("Data.dll.upd")).type();
    const std::string strSwapped = Read("Data.dll.upd");
    LetGo();
    ASSERT_TRUE(WaitForStop(run)) << ErrorsOf("run");
    ::kill(run, SIGCONT);
    const run_t result = WaitProgram(run, "run");
    EXPECT_FALSE(IsRunning(client));

    EXPECT_TRUE(result.Exited(1)) << result.strErr;
    EXPECT_NE(result.strErr.find("Data.dll.upd was replaced by another file after it was checked"), std::string::npos)
        << result.strErr;
    ExpectVictimsUntouched();
    struct stat st{};
    ASSERT_EQ(::stat(victim.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u) << "the mode of a file outside the folder was changed";
    EXPECT_EQ(fs::symlink_status(App("Data.dll")).type(), fs::file_type::regular);
    // The swapped entry is left where it lies; the rest is as it was.
    EXPECT_EQ(fs::symlink_status(App("Data.dll.upd")).type(), swapped);
    EXPECT_TRUE(Read("Data.dll.upd") == strSwapped);
    fs::remove(App("Data.dll.upd"));
    Write("Data.dll.upd", m_mapBefore["Data.dll.upd"]);
    ExpectUntouched();
    // The client is started again, the program as it was.
    const std::vector<pid_t> running = ClientsRunning(App("Main.exe"));
    EXPECT_EQ(running.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Swaps, SwapDuringTheWaitTest,
    ::testing::Values(
        // Other bytes renamed over the download: they would be installed past its digest.
        SwapCase{"OtherBytes",
                 [](UpdateFolderAttackTest& test) {
                     test.Write("Data.dll.new", "data 2, swapped in while qnUpdate waited");
                     ASSERT_EQ(::rename(test.App("Data.dll.new").c_str(), test.App("Data.dll.upd").c_str()), 0);
                 }},
        // A link to a file outside with the very bytes checked: the file would take the mode of
        // the one it replaces, and be installed as a link to what can change at any time.
        SwapCase{"LinkToTheRightBytes",
                 [](UpdateFolderAttackTest& test) {
                     const std::string link = test.App("Data.dll.link");
                     ASSERT_EQ(::symlink(test.m_dir.File("outside/Data.dll").c_str(), link.c_str()), 0);
                     ASSERT_EQ(::rename(link.c_str(), test.App("Data.dll.upd").c_str()), 0);
                 }}),
    [](const auto& info) { return std::string(info.param.szName); });

} // namespace
