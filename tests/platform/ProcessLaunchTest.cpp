// How a process was started, read back from the system as the updater reads a client it ends
// and starts again.
#include "platform/base/process.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

struct Child {
    pid_t pid = -1;
    ~Child()
    {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
};

// A program asked about the instant it has been started: its arguments, folder and
// environment are those it was given, every time, and a program started again as a launch read
// back describes it is given that launch whole, however long its names and arguments.
TEST(ProcessLaunch, AProcessAskedTheMomentItStartedTellsItsWholeLaunch)
{
    const plat::ProcessLaunch launches[] = {
        {{"/bin/sleep", "30"}, "/", {"TRELLIS_LAUNCH_TEST=1", "LANG=C"}},
        // As a client installed in a folder of its own names itself, with options of its own.
        {{"/opt/the securities client, installed in a folder of its own/Main.exe", "00000000000000000000000030"},
         "/",
         {"TRELLIS_LAUNCH_TEST=an environment entry longer than a short string", "LANG=C"}},
    };
    for (const plat::ProcessLaunch& given : launches) {
        for (int i = 0; i < 100; ++i) {
            Child child;
            const auto pid = plat::SpawnProcess("/bin/sleep", given);
            ASSERT_TRUE(pid);
            child.pid = *pid;
            const auto launch = plat::ReadProcessLaunch(*pid);
            ASSERT_TRUE(launch) << given.argv[0] << ", start " << i;
            EXPECT_EQ(launch->argv, given.argv) << "start " << i;
            EXPECT_EQ(launch->cwd, given.cwd) << given.argv[0] << ", start " << i;
            EXPECT_EQ(launch->env, given.env) << given.argv[0] << ", start " << i;
            if (::testing::Test::HasFailure())
                return;
        }
    }
}

TEST(ProcessLaunch, AProcessThatIsGoneTellsNothing)
{
    const auto pid = plat::SpawnProcess("/bin/true", plat::ProcessLaunch{{"/bin/true"}, "/", {}});
    ASSERT_TRUE(pid);
    ASSERT_EQ(::waitpid(*pid, nullptr, 0), *pid);
    EXPECT_FALSE(plat::ReadProcessLaunch(*pid));
}

} // namespace
