// The host program's interactive window on a display of its own (tests/support/XDisplay.h):
// `trellis-host --window` shown on it, and real X input through xdotool.
#pragma once

#include "tests/support/TempDir.h"
#include "tests/support/XDisplay.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace hostwindow {

// trellis-host --window on an Xvfb display, with its output kept in a file.
class HostWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string why;
        if (!m_display.Start(&why))
            GTEST_SKIP() << "no X display for the window tests: " << why;
    }

    // Starts the host's window with the arguments and waits until it shows the page it was asked
    // for and its X window is there.
    void Open(const std::string& strArgs, const std::vector<std::string>& env = {})
    {
        m_strLog = m_dir.File("host.log");
        std::vector<std::string> argv = {TRELLIS_HOST_PROGRAM, "--window", "--info-port", "0"};
        std::istringstream words(strArgs);
        for (std::string w; words >> w;)
            argv.push_back(w);
        std::vector<std::string> environment = {"DISPLAY=" + m_display.Name()};
        environment.insert(environment.end(), env.begin(), env.end());
        ASSERT_TRUE(m_host.Start(argv, environment, m_strLog));
        // The window says what it shows once it is on the screen.
        ASSERT_TRUE(PollUntil([&] { return Output().find("trellis-host: ") != std::string::npos || !m_host.Running(); }))
            << Output();
        ASSERT_TRUE(m_host.Running()) << Output();
        ASSERT_TRUE(PollUntil([&] {
            m_strWindow = m_display.Run("xdotool search --name '^Trellis$'");
            return m_strWindow.find_first_of("0123456789") != std::string::npos;
        })) << "no X window named Trellis";
        m_strWindow = m_strWindow.substr(0, m_strWindow.find('\n'));
        // The keyboard goes to the window under the pointer, as with no window manager.
        X("mousemove --window " + m_strWindow + " 5 5");
        X("windowfocus " + m_strWindow);
    }

    // An xdotool command on the host's display.
    void X(const std::string& strArgs)
    {
        int nExit = 0;
        m_display.Run("xdotool " + strArgs, &nExit);
        EXPECT_EQ(nExit, 0) << "xdotool " << strArgs;
    }

    std::string Output() const
    {
        std::ifstream in(m_strLog, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Where the output stands now: the lines after it are what an action caused.
    std::size_t Mark() const { return Output().size(); }
    // Waits until the output after nFrom holds the text.
    bool WaitFor(const std::string& strText, std::size_t nFrom = 0, int nMaxMs = kBoundMs) const
    {
        return PollUntil([&] {
            const std::string out = Output();
            return out.size() > nFrom && out.find(strText, nFrom) != std::string::npos;
        }, nMaxMs);
    }
    // Whether the output after nFrom holds the text now.
    bool Holds(const std::string& strText, std::size_t nFrom = 0) const
    {
        const std::string out = Output();
        return out.size() > nFrom && out.find(strText, nFrom) != std::string::npos;
    }

    testsupport::TempDir m_dir;
    XDisplay m_display;
    Child m_host;
    std::string m_strLog;
    std::string m_strWindow;
};

} // namespace hostwindow
