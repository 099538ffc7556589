// An Xvfb server on a display of its own (it picks the number itself), for tests that show a real
// window there and drive it with real X input through xdotool: polling waits, child processes
// ended with their objects, and pictures of X windows through xwd. Every wait polls for a
// condition within a bound; nothing sleeps and hopes.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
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

// A picture of an X window through xwd: its size and its pixels (0x00RRGGBB), row by row.
struct XPicture {
    int nWidth = 0;
    int nHeight = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * nWidth + x]; }
};

inline std::uint32_t BigEndian(const std::string& data, std::size_t at)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(data[at])) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(data[at + 1])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(data[at + 2])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(data[at + 3]));
}

// A 32-bit ZPixmap dump of the window; an empty picture when xwd gave none.
inline XPicture Capture(const hostwindow::XDisplay& display, const std::string& strWindow)
{
    XPicture picture;
    const std::string data = display.Run("xwd -silent -id " + strWindow);
    if (data.size() < 100)
        return picture;
    const std::uint32_t nHeader = BigEndian(data, 0), nBits = BigEndian(data, 44), nLine = BigEndian(data, 48),
                        nColours = BigEndian(data, 76);
    picture.nWidth = static_cast<int>(BigEndian(data, 16));
    picture.nHeight = static_cast<int>(BigEndian(data, 20));
    const std::size_t nOffset = nHeader + nColours * 12;
    if (nBits != 32 || data.size() < nOffset + static_cast<std::size_t>(nLine) * picture.nHeight)
        return XPicture{};
    for (int y = 0; y < picture.nHeight; ++y)
        for (int x = 0; x < picture.nWidth; ++x) {
            const std::size_t at = nOffset + static_cast<std::size_t>(y) * nLine + static_cast<std::size_t>(x) * 4;
            picture.pixels.push_back(static_cast<std::uint32_t>(static_cast<unsigned char>(data[at + 2])) << 16 |
                                     static_cast<std::uint32_t>(static_cast<unsigned char>(data[at + 1])) << 8 |
                                     static_cast<unsigned char>(data[at]));
        }
    return picture;
}

} // namespace hostwindow
