#include "platform/base/process.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace plat {
namespace {

using Clock = std::chrono::steady_clock;

// The path with links and ".." resolved; a file that does not exist (yet) keeps its name under
// its resolved folder.
std::string CanonicalPath(const std::string& path)
{
    char buf[PATH_MAX];
    if (::realpath(path.c_str(), buf))
        return buf;
    const std::size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (!::realpath(dir.c_str(), buf))
        return path;
    const std::string resolved = buf;
    return resolved + (resolved == "/" ? "" : "/") + name;
}

// The executable of the process as the kernel names it, without the " (deleted)" it adds for a
// file removed or renamed over since; empty when it cannot be read (another user's process, a
// kernel thread, a process that is gone).
std::string ExeOf(pid_t pid)
{
    char buf[PATH_MAX];
    const std::string link = "/proc/" + std::to_string(pid) + "/exe";
    const ssize_t n = ::readlink(link.c_str(), buf, sizeof buf - 1);
    if (n <= 0)
        return {};
    std::string exe(buf, static_cast<std::size_t>(n));
    constexpr std::string_view kDeleted = " (deleted)";
    if (exe.size() > kDeleted.size() && exe.ends_with(kDeleted))
        exe.erase(exe.size() - kDeleted.size());
    return exe;
}

bool OwnedByUs(pid_t pid)
{
    struct stat st{};
    const std::string dir = "/proc/" + std::to_string(pid);
    return ::stat(dir.c_str(), &st) == 0 && st.st_uid == ::geteuid();
}

// The fields of /proc/<pid>/stat after the program's name, from the third (the state) on; empty
// when the process is gone.
std::vector<std::string> StatFields(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::vector<std::string> fields;
    const std::size_t paren = std::getline(stat, line) ? line.rfind(')') : std::string::npos;
    if (paren == std::string::npos)
        return fields;
    std::istringstream in(line.substr(paren + 1));
    for (std::string field; in >> field;)
        fields.push_back(field);
    return fields;
}

// A process that is gone or only waits to be reaped has ended.
bool HasEnded(pid_t pid)
{
    const std::vector<std::string> fields = StatFields(pid);
    return fields.empty() || fields[0] == "Z" || fields[0] == "X";
}

// Whether the kernel has put the arguments and environment of the process in place. Until the
// exec that starts a program has laid them out, /proc/<pid>/stat gives the end of the program's
// code (its 27th field) as 0: the kernel sets it only once they are there. True when stat does
// not tell (a process that is gone) and for a process without a program of its own (a kernel
// thread).
bool LaunchInPlace(pid_t pid)
{
    constexpr std::size_t kEndCode = 27 - 3;
    const std::vector<std::string> fields = StatFields(pid);
    return fields.size() <= kEndCode || fields[kEndCode] != "0" || ExeOf(pid).empty();
}

int OpenPidFd(pid_t pid) { return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)); }

int SignalPidFd(int fd, int sig) { return static_cast<int>(::syscall(SYS_pidfd_send_signal, fd, sig, nullptr, 0)); }

// Waits for the end of the process held by fd (or, without one, watched through /proc).
bool WaitForEnd(int fd, pid_t pid, std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (fd >= 0) {
            pollfd p{fd, POLLIN, 0};
            const int rc = ::poll(&p, 1, static_cast<int>(std::max<long long>(0, left.count())));
            if (rc > 0)
                return true;
            if (rc < 0 && errno == EINTR)
                continue;
            if (rc < 0)
                return HasEnded(pid);
            return false;
        }
        if (HasEnded(pid))
            return true;
        if (left.count() <= 0)
            return false;
        std::this_thread::sleep_for(std::min(left, std::chrono::milliseconds(10)));
    }
}

// The strings of a /proc file that separates them with zero bytes (cmdline, environ).
std::optional<std::vector<std::string>> ReadZeroSeparated(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::vector<std::string> strings;
    for (std::string s; std::getline(in, s, '\0');)
        strings.push_back(s);
    return strings;
}

// posix_spawn of the program in the folder (the current directory for NULL): no shell sees the
// path or the arguments, the new program starts with every signal at its default and none
// blocked, whatever this process ignores or blocks, and with no descriptor of this process but
// the standard three.
std::optional<pid_t> Spawn(const std::string& path, char* const* argv, char* const* envp, const char* szFolder)
{
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The program gets the standard descriptors and none of this process's others.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    if (szFolder)
        posix_spawn_file_actions_addchdir_np(&actions, szFolder);
    pid_t pid = 0;
    const int rc = ::posix_spawn(&pid, path.c_str(), &actions, &attr, argv, envp);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        errno = rc;
        return std::nullopt;
    }
    return pid;
}

} // namespace

std::vector<pid_t> FindProcessesByExe(const std::string& exePath)
{
    std::vector<pid_t> found;
    const std::string target = CanonicalPath(exePath);
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return found;
    const pid_t self = ::getpid();
    while (dirent* e = ::readdir(proc)) {
        char* end = nullptr;
        const long id = std::strtol(e->d_name, &end, 10);
        if (id <= 0 || !end || *end != '\0' || id == self)
            continue;
        const auto pid = static_cast<pid_t>(id);
        if (OwnedByUs(pid) && ExeOf(pid) == target)
            found.push_back(pid);
    }
    ::closedir(proc);
    return found;
}

bool EndProcess(pid_t pid, const std::string& exePath, std::chrono::milliseconds grace,
                std::chrono::milliseconds force)
{
    const int fd = OpenPidFd(pid);
    if (fd < 0 && errno == ESRCH)
        return true;
    const bool bHeld = fd >= 0;
    struct Closer {
        int fd;
        ~Closer()
        {
            if (fd >= 0)
                ::close(fd);
        }
    } closer{fd};

    // Checked once the process is held: a process id taken over by another program since the
    // search is left alone, for the one we looked for has ended.
    if (HasEnded(pid) || !OwnedByUs(pid) || ExeOf(pid) != CanonicalPath(exePath))
        return true;

    const auto send = [&](int sig) { return bHeld ? SignalPidFd(fd, sig) : ::kill(pid, sig); };
    if (send(SIGTERM) != 0)
        return errno == ESRCH;
    if (WaitForEnd(fd, pid, grace))
        return true;
    if (send(SIGKILL) != 0)
        return errno == ESRCH;
    return WaitForEnd(fd, pid, force);
}

std::optional<pid_t> SpawnProcess(const std::string& path, const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    return Spawn(path, argv.data(), environ, nullptr);
}

std::optional<ProcessLaunch> ReadProcessLaunch(pid_t pid)
{
    if (!OwnedByUs(pid))
        return std::nullopt;
    const std::string dir = "/proc/" + std::to_string(pid);
    // A process caught in its first instant, inside the exec that starts its program, shows that
    // program before the kernel has put its arguments and environment in place: for that moment
    // both read empty. They are read once the kernel says they are there, however long a loaded
    // machine keeps the new process from a processor (within a bound no exec comes near).
    if (!ReadZeroSeparated(dir + "/environ"))
        return std::nullopt;
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!LaunchInPlace(pid) && !HasEnded(pid) && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const auto argv = ReadZeroSeparated(dir + "/cmdline");
    const auto env = ReadZeroSeparated(dir + "/environ");
    char buf[PATH_MAX];
    const ssize_t n = ::readlink((dir + "/cwd").c_str(), buf, sizeof buf - 1);
    if (!argv || argv->empty() || !env || n <= 0)
        return std::nullopt;
    return ProcessLaunch{*argv, std::string(buf, static_cast<std::size_t>(n)), *env};
}

std::optional<pid_t> SpawnProcess(const std::string& path, const ProcessLaunch& launch)
{
    const auto pointers = [](const std::vector<std::string>& strings) {
        std::vector<char*> p;
        for (const std::string& s : strings)
            p.push_back(const_cast<char*>(s.c_str()));
        p.push_back(nullptr);
        return p;
    };
    // Pointers into strings that live until the spawn: the launch's own, or the one kept here.
    const std::vector<std::string> pathOnly{path};
    const std::vector<std::string>& args = launch.argv.empty() ? pathOnly : launch.argv;
    std::vector<char*> argv = pointers(args);
    std::vector<char*> envp = pointers(launch.env);
    struct stat st{};
    const bool bFolder = !launch.cwd.empty() && ::stat(launch.cwd.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    return Spawn(path, argv.data(), envp.data(), bFolder ? launch.cwd.c_str() : nullptr);
}

bool IsExecutableFile(const std::string& path)
{
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0111) != 0 &&
           ::access(path.c_str(), X_OK) == 0;
}

} // namespace plat
