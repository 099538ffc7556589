// The host program end to end: it loads the library, wires the bus, creates and destroys the
// main dialog and writes a picture of its window.
#include "platform/gdi/Png.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct HostRun {
    int nExit;
    std::string output;
};

HostRun RunHost(const std::string& args)
{
    HostRun run{-1, {}};
    const std::string command = std::string(TRELLIS_HOST_PROGRAM) + " " + args + " 2>&1";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buf[512];
    while (std::fgets(buf, sizeof buf, pipe))
        run.output += buf;
    const int status = ::pclose(pipe);
    run.nExit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(HostProgram, WritesASnapshotOfItsWindowAfterWiringTheBus)
{
    testsupport::TempDir dir;
    const std::string png = dir.File("shot.png");
    const HostRun run = RunHost("--snapshot " + png + " --size 640x400 --settle 100");
    ASSERT_EQ(run.nExit, 0) << run.output;
    // "MAIN" heard that the main dialog exists.
    EXPECT_NE(run.output.find("MAIN: 4110"), std::string::npos) << run.output;
    const auto image = plat::ReadPng(png);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->Width(), 640);
    EXPECT_EQ(image->Height(), 400);
}

TEST(HostProgram, RejectsBadArgumentsWithAMessage)
{
    const struct {
        const char* args;
        const char* message;
    } cases[] = {
        {"--bogus", "unknown argument"},
        {"--size 10x10", "--size"},
        {"--at 2024", "--at"},
        {"--view 3030 --stock XX123456 --settle 0 --snapshot /dev/null", "--stock"},
        {"--seed", "needs a value"},
    };
    for (const auto& c : cases) {
        const HostRun run = RunHost(c.args);
        EXPECT_EQ(run.nExit, 2) << c.args << ": " << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.args << ": " << run.output;
    }
}

TEST(HostProgram, DumpsWhatTheMarketAnswers)
{
    const HostRun run = RunHost("--dump kday SH600000 --count -3 --at 202401101030");
    ASSERT_EQ(run.nExit, 0) << run.output;
    EXPECT_NE(run.output.find("packet kind 2, 3 records"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("SHSE 600000 20240110"), std::string::npos) << run.output;
}

} // namespace
