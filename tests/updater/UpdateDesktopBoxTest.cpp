// The program qnUpdate on a desktop (an Xvfb display of the test's own): the box that says why an
// update was refused is a window there, and stays until its user answers it.
#include "tests/support/Snapshot.h"
#include "tests/support/XDisplay.h"
#include "tests/updater/UpdaterFixture.h"

#include <algorithm>
#include <cstdint>
#include <sys/wait.h>

namespace {

using hostwindow::PollUntil;
using updatertest::run_t;

class UpdateDesktopBoxTest : public updatertest::UpdaterProgramTest {
protected:
    void SetUp() override
    {
        std::string why;
        if (!m_display.Start(&why))
            GTEST_SKIP() << "no X display for the desktop test: " << why;
    }
    // An xdotool command on the display.
    void X(const std::string& strArgs)
    {
        int nExit = 0;
        m_display.Run("xdotool " + strArgs, &nExit);
        EXPECT_EQ(nExit, 0) << "xdotool " << strArgs;
    }

    hostwindow::XDisplay m_display;
};

TEST_F(UpdateDesktopBoxTest, TheReasonOfARefusedUpdateIsShownUntilTheUserAnswers)
{
    Install();
    WriteInstalledControl("[UPDATEINFO]\r\nUPDATENAME=Main.exe\r\nMAINNAME=Main.exe\r\n");
    Stage();
    Write("Data.dll.upd", "data 2, changed on the way");
    m_mapBefore["Data.dll.upd"] = "data 2, changed on the way";

    const pid_t run = StartProgram("run", {"DISPLAY=" + m_display.Name()});
    std::string window;
    ASSERT_TRUE(PollUntil([&] {
        window = m_display.Run("xdotool search --name '^qnUpdate$'");
        return window.find_first_of("0123456789") != std::string::npos || !IsRunning(run);
    })) << "no window named qnUpdate";
    ASSERT_TRUE(IsRunning(run)) << "qnUpdate ended without showing its box: " << ErrorsOf("run");
    window = window.substr(0, window.find('\n'));
    // The box as the user sees it, once it is drawn: the reason, and the client back.
    hostwindow::XPicture shown;
    ASSERT_TRUE(PollUntil([&] {
        hostwindow::XPicture now = hostwindow::Capture(m_display, window);
        const bool bRests = !now.pixels.empty() && now.pixels == shown.pixels &&
                            std::any_of(now.pixels.begin(), now.pixels.end(), [](std::uint32_t p) { return p != 0; });
        shown = std::move(now);
        return bRests;
    })) << "the box is not drawn";
    plat::Surface picture(shown.nWidth, shown.nHeight);
    for (int y = 0; y < shown.nHeight; ++y)
        for (int x = 0; x < shown.nWidth; ++x)
            picture.Row(y)[x] = shown.At(x, y);
    EXPECT_TRUE(testsupport::MatchesSnapshot(picture, "tests/updater/snapshots/updater-refused-box.png"));
    // The client was started again before the box, and the box waits for its user.
    EXPECT_TRUE(PollUntil([&] { return CountStarts(m_app.string()) == 1; }));
    EXPECT_TRUE(IsRunning(run));

    // As a user answers it: the pointer over the box, and Enter.
    X("mousemove --window " + window + " 5 5");
    X("windowfocus " + window);
    X("key Return");
    const run_t result = WaitProgram(run, "run");
    EXPECT_TRUE(result.Exited(1)) << result.strErr;
    EXPECT_EQ(StartsSeen(m_app.string()), std::vector<std::string>{"version 1 data 1"});
    ExpectUntouched();
}

} // namespace
