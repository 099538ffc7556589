// The host program's interactive window on a display of its own: an Xvfb server on a free display
// (it picks the number itself), `trellis-host --window` shown on it, and real X input through
// xdotool. Every wait polls for a condition within a bound; nothing sleeps and hopes.
#pragma once

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace hostwindow {

// How long any one condition may take on a loaded machine before the test fails.
constexpr int kBoundMs = 30000;

// Polls until ready() holds or nMaxMs passed; answers whether it held.
inline bool PollUntil(const std::function<bool()>& ready, int nMaxMs = kBoundMs)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(nMaxMs);
    while (!ready()) {
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// A child process, ended (SIGTERM, then SIGKILL after a bound) and reaped with this object.
class Child {
public:
    Child() = default;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() { Stop(); }

    // Runs argv with the environment additions; its stdout and stderr go to strLog (when given).
    bool Start(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& strLog)
    {
        m_pid = ::fork();
        if (m_pid < 0)
            return false;
        if (m_pid == 0) {
            for (const std::string& e : env)
                ::putenv(const_cast<char*>(e.c_str()));
            if (!strLog.empty()) {
                const int fd = ::open(strLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                ::dup2(fd, 1);
                ::dup2(fd, 2);
            } else {
                const int fd = ::open("/dev/null", O_WRONLY);
                ::dup2(fd, 1);
                ::dup2(fd, 2);
            }
            std::vector<char*> args;
            for (const std::string& a : argv)
                args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            ::execvp(args[0], args.data());
            ::_exit(127);
        }
        return true;
    }
    // Whether it still runs; once it ended, *pnStatus is its wait status.
    bool Running(int* pnStatus = nullptr)
    {
        if (m_pid <= 0)
            return false;
        int status = 0;
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            m_nStatus = status;
        }
        if (pnStatus)
            *pnStatus = m_nStatus;
        return m_pid > 0;
    }
    // Asks it to end and waits for it (SIGKILL after the bound); answers its wait status.
    int Stop()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            if (!PollUntil([this] { return !Running(); }, 10000)) {
                ::kill(m_pid, SIGKILL);
                ::waitpid(m_pid, &m_nStatus, 0);
                m_pid = -1;
            }
        }
        return m_nStatus;
    }
    pid_t Pid() const { return m_pid; }

private:
    pid_t m_pid = -1;
    int m_nStatus = 0;
};

// An Xvfb server on a display it chose itself.
class XDisplay {
public:
    // False (with the reason) when no Xvfb can start here.
    bool Start(std::string* pWhy)
    {
        int fds[2];
        if (::pipe(fds) != 0) {
            *pWhy = "no pipe";
            return false;
        }
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(fds[0]);
            const int fd = ::open("/dev/null", O_WRONLY);
            ::dup2(fd, 1);
            ::dup2(fd, 2);
            const std::string strFd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", strFd.c_str(), "-screen", "0", "1600x1000x24", "-nolisten", "tcp",
                     "-noreset", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        if (m_pid < 0) {
            ::close(fds[0]);
            *pWhy = "cannot fork";
            return false;
        }
        // Xvfb writes the display number once it listens.
        std::string number;
        char c;
        while (::read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(fds[0]);
        if (number.empty()) {
            int status = 0;
            ::waitpid(m_pid, &status, 0);
            m_pid = -1;
            *pWhy = "Xvfb did not start (is the package xvfb installed? tools/setup installs it)";
            return false;
        }
        m_strName = ":" + number;
        return true;
    }
    ~XDisplay()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            int status = 0;
            ::waitpid(m_pid, &status, 0);
        }
    }
    const std::string& Name() const { return m_strName; }

    // Runs a command on this display (bounded by `timeout`); answers its output, and its exit
    // status in *pnExit.
    std::string Run(const std::string& strCommand, int* pnExit = nullptr) const
    {
        const std::string command = "DISPLAY=" + m_strName + " timeout 20 " + strCommand + " 2>/dev/null";
        std::string out;
        if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
            char buf[4096];
            for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;)
                out.append(buf, n); // pictures hold zero bytes
            const int status = ::pclose(pipe);
            if (pnExit)
                *pnExit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        return out;
    }

private:
    pid_t m_pid = -1;
    std::string m_strName;
};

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
