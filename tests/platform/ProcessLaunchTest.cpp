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
// environment are those it was given, every time.
TEST(ProcessLaunch, AProcessAskedTheMomentItStartedTellsItsWholeLaunch)
{
    const plat::ProcessLaunch given{{"/bin/sleep", "30"}, "/", {"TRELLIS_LAUNCH_TEST=1", "LANG=C"}};
    for (int i = 0; i < 100; ++i) {
        Child child;
        const auto pid = plat::SpawnProcess("/bin/sleep", given);
        ASSERT_TRUE(pid);
        child.pid = *pid;
        const auto launch = plat::ReadProcessLaunch(*pid);
        ASSERT_TRUE(launch) << "start " << i;
        EXPECT_EQ(launch->argv, given.argv) << "start " << i;
        EXPECT_EQ(launch->cwd, given.cwd) << "start " << i;
        EXPECT_EQ(launch->env, given.env) << "start " << i;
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
