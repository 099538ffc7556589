// The program qnUpdate itself, copied into a client installation with its resources, run as the
// client would start it.
#include "tests/updater/UpdaterFixture.h"

#include <algorithm>
#include <filesystem>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using updatertest::run_t;

using UpdateProgramTest = updatertest::UpdaterProgramTest;

TEST_F(UpdateProgramTest, HelpSaysHowItIsRunAndWhatAnUpdateFolderHolds)
{
    Install();
    Stage();
    const run_t help = RunProgram({"--help"});
    ASSERT_TRUE(WIFEXITED(help.nStatus));
    EXPECT_EQ(WEXITSTATUS(help.nStatus), 0);
    for (const char* words : {"Usage: qnUpdate", "UpdateInfo.ini", "UPDATENAME", "MAINNAME", "Main.exe.upd",
                              "UpdateInfo.ini.upd", "[UPDATEFILES]", "SHA-256", "PUBLICKEY", "SIGNATURE", "VERSION", "Exit status"})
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

// Where the tests' build of the program kills itself: after the N-th rename (of Main.exe,
// Data.dll, Readme.txt and UpdateInfo.ini, in that order), or in the N-th write of the journal
// (before the first rename, and once every file is in place), before the new text takes the
// journal's name.
struct KillCase {
    const char* szHook;
    int nAt;
    bool bJournalLeft; // whether the change had begun, so that the journal is there
    friend void PrintTo(const KillCase& c, std::ostream* os) { *os << c.szHook << "=" << c.nAt; }
};

class InterruptedUpdateTest : public UpdateProgramTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(InterruptedUpdateTest, AnUpdateKilledMidwayIsRecoveredAndCompletedByTheNextRunWithNothingLeftBehind)
{
    Install();
    Stage();
    UseHookedProgram();
    const run_t killed = RunProgram({}, {std::string(GetParam().szHook) + "=" + std::to_string(GetParam().nAt)});
    ASSERT_TRUE(WIFSIGNALED(killed.nStatus)) << killed.strErr;
    EXPECT_EQ(WTERMSIG(killed.nStatus), SIGKILL);
    EXPECT_EQ(Exists("qnUpdate.journal"), GetParam().bJournalLeft);
    EXPECT_EQ(CountStarts(m_app.string()), 0);
    // Whatever the moment, the client is a whole program, the old one or the new one.
    EXPECT_EQ(::access(App("Main.exe").c_str(), X_OK), 0);

    const run_t next = RunProgram({});
    ASSERT_TRUE(WIFEXITED(next.nStatus));
    EXPECT_EQ(WEXITSTATUS(next.nStatus), 0) << next.strErr;
    ExpectUpdated();
    EXPECT_EQ(CountStarts(m_app.string()), 1);
}

INSTANTIATE_TEST_SUITE_P(Kills, InterruptedUpdateTest,
                         ::testing::Values(KillCase{"QNUPDATE_TEST_KILL_AFTER_RENAMES", 1, true},
                                           KillCase{"QNUPDATE_TEST_KILL_AFTER_RENAMES", 2, true},
                                           KillCase{"QNUPDATE_TEST_KILL_AFTER_RENAMES", 3, true},
                                           KillCase{"QNUPDATE_TEST_KILL_AFTER_RENAMES", 4, true},
                                           KillCase{"QNUPDATE_TEST_KILL_IN_JOURNAL_WRITE", 1, false},
                                           KillCase{"QNUPDATE_TEST_KILL_IN_JOURNAL_WRITE", 2, true}),
                         [](const auto& info) {
                             const std::string hook = info.param.szHook;
                             return (hook.ends_with("RENAMES") ? "AfterRename" : "InJournalWrite") +
                                    std::to_string(info.param.nAt);
                         });

// A power cut before the journal's bytes reached the disk left it empty, or cut short: the next
// run puts the folder back from the originals' second names, says so, and installs the update.
TEST_F(UpdateProgramTest, AJournalAPowerCutDamagedIsUndoneFromTheBackupsAndTheUpdateCompleted)
{
    const KillCase kills[] = {{"QNUPDATE_TEST_KILL_AFTER_RENAMES", 1, true},
                              {"QNUPDATE_TEST_KILL_AFTER_RENAMES", 4, true},
                              {"QNUPDATE_TEST_KILL_IN_JOURNAL_WRITE", 2, true}};
    for (const KillCase& kill : kills)
        for (const std::size_t nKept : {std::size_t{0}, std::size_t{25}}) {
            SCOPED_TRACE(std::string(kill.szHook) + "=" + std::to_string(kill.nAt) + ", " + std::to_string(nKept) +
                         " bytes kept");
            ClearApp();
            Install();
            Stage();
            UseHookedProgram();
            const run_t killed = RunProgram({}, {std::string(kill.szHook) + "=" + std::to_string(kill.nAt)});
            ASSERT_TRUE(WIFSIGNALED(killed.nStatus)) << killed.strErr;
            std::filesystem::resize_file(App("qnUpdate.journal"),
                                         std::min(nKept, std::filesystem::file_size(App("qnUpdate.journal"))));

            const run_t next = RunProgram({});
            ASSERT_TRUE(WIFEXITED(next.nStatus));
            EXPECT_EQ(WEXITSTATUS(next.nStatus), 0) << next.strErr;
            EXPECT_NE(next.strErr.find("qnUpdate.journal, left by an interrupted update, is damaged"), std::string::npos)
                << next.strErr;
            ExpectUpdated();
            EXPECT_EQ(CountStarts(m_app.string()), 1);
        }
}


} // namespace

namespace {

TEST_F(UpdateProgramTest, TheInstalledUpdaterObeysNoTestHookOfTheEnvironment)
{
    Install();
    Stage();
    const run_t run = RunProgram({}, {"QNUPDATE_TEST_KILL_AFTER_RENAMES=1"});
    ASSERT_TRUE(WIFEXITED(run.nStatus)) << "the installed updater stopped itself midway: " << run.strErr;
    EXPECT_EQ(WEXITSTATUS(run.nStatus), 0) << run.strErr;
    ExpectUpdated();
    EXPECT_EQ(CountStarts(m_app.string()), 1);
}

} // namespace
