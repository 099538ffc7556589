// Runs of the program qnUpdate that meet on one folder: a second run while the first is midway
// through its change, two runs started together, and a folder another process keeps locked.
#include "tests/updater/UpdaterFixture.h"

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

using updatertest::run_t;

// What a run says while another one has the folder.
constexpr const char* kWaitReport = "is updating this folder";

class UpdateLockTest : public updatertest::UpdaterProgramTest {
protected:
    ~UpdateLockTest() override
    {
        if (m_nHeld >= 0)
            ::close(m_nHeld);
    }

    // Takes the lock a run of qnUpdate takes on the folder, as another run holds it.
    void HoldFolder()
    {
        m_nHeld = ::open(m_app.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(m_nHeld, 0);
        ASSERT_EQ(::flock(m_nHeld, LOCK_EX | LOCK_NB), 0);
    }
    void ReleaseFolder()
    {
        ::close(m_nHeld);
        m_nHeld = -1;
    }

    // Every client started found the new program and the new data, and no open folder.
    void ExpectStartsOnTheNewFiles(std::size_t nStarts) const
    {
        const std::vector<std::string> seen = StartsSeen(m_app.string());
        EXPECT_EQ(seen, std::vector<std::string>(nStarts, "version 2 data 2"));
    }

    // Waits for two runs and checks that both succeeded with the update whole: the first starts
    // the new client, the second finds nothing left to do and starts it too.
    void ExpectBothDone(pid_t first, pid_t second)
    {
        const run_t a = WaitProgram(first, "first");
        const run_t b = WaitProgram(second, "second");
        ReapAll();
        EXPECT_TRUE(a.Exited(0)) << a.strErr;
        EXPECT_TRUE(b.Exited(0)) << b.strErr;
        ExpectUpdated();
        ExpectStartsOnTheNewFiles(2);
    }

    int m_nHeld = -1;
};

TEST_F(UpdateLockTest, ARunWaitsWhileAnotherHoldsTheFolderAndUpdatesOnceItIsFree)
{
    Install();
    Stage();
    HoldFolder();
    const pid_t pid = StartProgram("run");
    ASSERT_TRUE(WaitForReport(pid, "run", kWaitReport)) << "the run did not wait: " << ErrorsOf("run");
    ExpectUntouched();
    EXPECT_TRUE(IsRunning(pid));

    ReleaseFolder();
    const run_t run = WaitProgram(pid, "run");
    ReapAll();
    EXPECT_TRUE(run.Exited(0)) << run.strErr;
    ExpectUpdated();
    ExpectStartsOnTheNewFiles(1);
}

// The first run is stopped right after its N-th rename (of Main.exe, Data.dll, Readme.txt and
// UpdateInfo.ini); the second starts then.
class StoppedRunTest : public UpdateLockTest, public ::testing::WithParamInterface<int> {};

TEST_P(StoppedRunTest, ASecondRunWaitsForTheFirstAndNeitherUndoesTheOther)
{
    Install();
    Stage();
    UseHookedProgram();
    const pid_t first = StartProgram("first", {"QNUPDATE_TEST_STOP_AFTER_RENAMES=" + std::to_string(GetParam())});
    ASSERT_TRUE(WaitForStop(first)) << ErrorsOf("first");

    const pid_t second = StartProgram("second");
    EXPECT_TRUE(WaitForReport(second, "second", kWaitReport)) << "the second run went on: " << ErrorsOf("second");
    ::kill(first, SIGCONT);
    ExpectBothDone(first, second);
}

INSTANTIATE_TEST_SUITE_P(AfterRename, StoppedRunTest, ::testing::Values(1, 2, 3, 4),
                         [](const auto& info) { return std::to_string(info.param); });

TEST_F(UpdateLockTest, TwoRunsStartedTogetherLeaveTheUpdateWholeRoundAfterRound)
{
    for (int nRound = 0; nRound < 8; ++nRound) {
        SCOPED_TRACE("round " + std::to_string(nRound));
        ClearApp();
        Install();
        Stage();
        const pid_t first = StartProgram("first");
        const pid_t second = StartProgram("second");
        ExpectBothDone(first, second);
        if (HasFailure())
            break;
    }
}

} // namespace
