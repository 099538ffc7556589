// A stand-in for the client program that the updater stops, replaces and starts again.
//
// Every line it writes goes to client.log in its own folder:
//   (no arguments)     as the updater starts it: writes "started <pid> <tag> <data>" and exits,
//                      where <tag> is the last line of its own program (the version the tests
//                      append) and <data> the first line of Data.dll beside it ("-" when there
//                      is none), so that a test sees which files a start found; " folder-open"
//                      follows when it was handed an open descriptor of its folder.
//   --run FD           runs until asked to end: on SIGTERM writes "ended <pid>" and exits.
//   --slow FD          the same, but takes 300 ms to end after SIGTERM.
//   --stubborn FD      ignores SIGTERM; only SIGKILL ends it.
//   --held FD          the same as --run, but FD is a socket to the test: on SIGTERM it writes "t"
//                      there and ends only once the test answers with a byte, so that the test
//                      acts while the updater waits for it to end.
// With FD it writes one byte to that descriptor once its signal handling is in place, so the
// test knows that it is ready; a descriptor that is no pipe or socket (a client started again
// with the same arguments, where that number is some other file or none) is left alone. Any
// arguments after FD are the test's own, kept so that a start "as it was" can be seen.
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

char g_szLog[PATH_MAX];
volatile sig_atomic_t g_bTerm = 0;

void WriteLog(const char* what, const std::string& strNote = "")
{
    char line[512];
    const int n = std::snprintf(line, sizeof line, "%s %d%s\n", what, static_cast<int>(getpid()), strNote.c_str());
    const int fd = open(g_szLog, O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd >= 0) {
        (void)!write(fd, line, static_cast<size_t>(n));
        close(fd);
    }
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// What the start found: the tag of the program running and the data file beside it.
std::string DescribeStart(const std::string& dir)
{
    std::string exe = ReadAll("/proc/self/exe");
    while (!exe.empty() && exe.back() == '\n')
        exe.pop_back();
    const std::string tag = exe.substr(exe.rfind('\n') + 1);
    std::string data = ReadAll(dir + "/Data.dll");
    data = data.empty() ? "-" : data.substr(0, data.find('\n'));
    std::string note = " " + tag + " " + data;

    struct stat folder{};
    ::stat(dir.c_str(), &folder);
    if (DIR* fds = ::opendir("/proc/self/fd")) {
        while (const dirent* e = ::readdir(fds)) {
            struct stat st{};
            const std::string path = std::string("/proc/self/fd/") + e->d_name;
            if (e->d_name[0] != '.' && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
                st.st_ino == folder.st_ino && st.st_dev == folder.st_dev && std::atoi(e->d_name) != ::dirfd(fds))
                note += " folder-open";
        }
        ::closedir(fds);
    }
    return note;
}

void OnTerm(int)
{
    WriteLog("ended");
    _exit(0);
}

void OnTermSlow(int) { g_bTerm = 1; }

int g_nHeld = -1;

void OnTermHeld(int)
{
    char c = 0;
    (void)!write(g_nHeld, "t", 1);
    (void)!read(g_nHeld, &c, 1);
    WriteLog("ended");
    _exit(0);
}

// The test's pipe or socket under that number; -1 when it is none.
int TestChannel(const char* fd)
{
    const int n = std::atoi(fd);
    struct stat st{};
    return n > 2 && fstat(n, &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) ? n : -1;
}

void SayReady(int fd, bool bKeep)
{
    if (fd < 0)
        return;
    (void)!write(fd, "r", 1);
    if (!bKeep)
        close(fd);
}

} // namespace

int main(int argc, char** argv)
{
    char exe[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0)
        return 3;
    exe[n] = '\0';
    std::string dir(exe);
    dir.erase(dir.rfind('/'));
    std::snprintf(g_szLog, sizeof g_szLog, "%s/client.log", dir.c_str());

    if (argc == 1) {
        WriteLog("started", DescribeStart(dir));
        return 0;
    }
    if (argc < 3)
        return 2;
    const std::string mode = argv[1];
    const int fd = TestChannel(argv[2]);
    if (mode == "--run")
        std::signal(SIGTERM, OnTerm);
    else if (mode == "--held") {
        // Started again with the same arguments, it has no test to wait for.
        g_nHeld = fd;
        std::signal(SIGTERM, fd >= 0 ? OnTermHeld : OnTerm);
    }
    else if (mode == "--slow")
        std::signal(SIGTERM, OnTermSlow);
    else if (mode == "--stubborn")
        std::signal(SIGTERM, SIG_IGN);
    else
        return 2;
    // SIGTERM is only taken inside sigsuspend, so that it cannot slip in between the test of
    // the flag and the wait.
    sigset_t term, old;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    sigprocmask(SIG_BLOCK, &term, &old);
    SayReady(fd, g_nHeld >= 0);
    while (!g_bTerm)
        sigsuspend(&old);
    const timespec wait{0, 300 * 1000 * 1000};
    nanosleep(&wait, nullptr);
    WriteLog("ended");
    return 0;
}
