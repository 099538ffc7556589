// The program qnUpdate itself, copied into a client installation with its resources, run as the
// client would start it.
#include "tests/updater/UpdaterFixture.h"

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>

extern char** environ;

namespace {

struct run_t {
    int nStatus = -1;
    std::string strOut;
    std::string strErr;
};

class UpdateProgramTest : public updatertest::UpdaterFolderTest {
protected:
    UpdateProgramTest()
    {
        const std::filesystem::path program = QNUPDATE_PROGRAM;
        std::filesystem::copy_file(program, App("qnUpdate"));
        ::chmod(App("qnUpdate").c_str(), 0755);
        std::filesystem::copy(program.parent_path() / "qnUpdate.res", App("qnUpdate.res"),
                              std::filesystem::copy_options::recursive);
    }

    // Runs app/qnUpdate with the arguments and extra environment entries, from the test's
    // folder (not the updater's), and waits for it.
    run_t RunProgram(const std::vector<std::string>& args, const std::vector<std::string>& env = {})
    {
        const std::string out = m_dir.File("out.txt"), err = m_dir.File("err.txt");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const std::string program = App("qnUpdate");
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (char** e = environ; *e; ++e)
            envp.push_back(*e);
        for (const std::string& e : env)
            envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);

        pid_t pid = -1;
        run_t run;
        EXPECT_EQ(::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
        EXPECT_EQ(::waitpid(pid, &run.nStatus, 0), pid);
        run.strOut = m_dir.Read("out.txt");
        run.strErr = m_dir.Read("err.txt");
        // The client it started, handed to this process once qnUpdate ended.
        ReapAll();
        return run;
    }
};

TEST_F(UpdateProgramTest, HelpSaysHowItIsRunAndWhatAnUpdateFolderHolds)
{
    Install();
    Stage();
    const run_t help = RunProgram({"--help"});
    ASSERT_TRUE(WIFEXITED(help.nStatus));
    EXPECT_EQ(WEXITSTATUS(help.nStatus), 0);
    for (const char* words : {"Usage: qnUpdate", "UpdateInfo.ini", "UPDATENAME", "MAINNAME", "Main.exe.upd",
                              "UpdateInfo.ini.upd", "[UPDATEFILES]", "SHA-256", "PUBLICKEY", "SIGNATURE", "Exit status"})
        EXPECT_NE(help.strOut.find(words), std::string::npos) << words;

    // Anything else is refused rather than taken for a run.
    const run_t typo = RunProgram({"--hlep"});
    ASSERT_TRUE(WIFEXITED(typo.nStatus));
    EXPECT_EQ(WEXITSTATUS(typo.nStatus), 2);
    EXPECT_NE(typo.strErr.find("unknown argument"), std::string::npos);
    ExpectUntouched();
}

TEST_F(UpdateProgramTest, AHeadlessRunReportsOnStandardErrorAndDoesNotWaitForAnyone)
{
    Install();
    WriteInstalledControl("[UPDATEINFO]\r\nMAINNAME=Main.exe\r\n");
    Stage();

    const run_t run = RunProgram({});
    ASSERT_TRUE(WIFEXITED(run.nStatus));
    EXPECT_EQ(WEXITSTATUS(run.nStatus), 0) << run.strErr;
    EXPECT_NE(run.strErr.find("qnUpdate: 找不到升级程序名"), std::string::npos) << run.strErr;
    ExpectUpdated();
    EXPECT_EQ(CountStarts(m_app.string()), 1);
}

TEST_F(UpdateProgramTest, AFailedUpdateEndsWithAFailureStatus)
{
    Install();
    Stage();
    Write("Data.dll.upd", "tampered");
    m_mapBefore["Data.dll.upd"] = "tampered";

    const run_t run = RunProgram({});
    ASSERT_TRUE(WIFEXITED(run.nStatus));
    EXPECT_EQ(WEXITSTATUS(run.nStatus), 1);
    EXPECT_NE(run.strErr.find("Data.dll.upd does not match"), std::string::npos) << run.strErr;
    ExpectUntouched();
    EXPECT_EQ(CountStarts(m_app.string()), 0);
}

// The update renames Main.exe, Data.dll, Readme.txt and UpdateInfo.ini, in that order.
class InterruptedUpdateTest : public UpdateProgramTest, public ::testing::WithParamInterface<int> {};

TEST_P(InterruptedUpdateTest, AnUpdateKilledBetweenTwoRenamesIsRecoveredAndCompletedByTheNextRun)
{
    Install();
    Stage();
    const run_t killed = RunProgram({}, {"QNUPDATE_TEST_KILL_AFTER_RENAMES=" + std::to_string(GetParam())});
    ASSERT_TRUE(WIFSIGNALED(killed.nStatus)) << killed.strErr;
    EXPECT_EQ(WTERMSIG(killed.nStatus), SIGKILL);
    EXPECT_TRUE(Exists("qnUpdate.journal"));
    EXPECT_EQ(CountStarts(m_app.string()), 0);
    // Whatever the moment, the client is a whole program, the old one or the new one.
    EXPECT_EQ(::access(App("Main.exe").c_str(), X_OK), 0);

    const run_t next = RunProgram({});
    ASSERT_TRUE(WIFEXITED(next.nStatus));
    EXPECT_EQ(WEXITSTATUS(next.nStatus), 0) << next.strErr;
    ExpectUpdated();
    EXPECT_EQ(CountStarts(m_app.string()), 1);
}

INSTANTIATE_TEST_SUITE_P(AfterRename, InterruptedUpdateTest, ::testing::Values(1, 2, 3, 4),
                         [](const auto& info) { return std::to_string(info.param); });

} // namespace
