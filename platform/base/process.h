// Other processes of the machine: finding them by their executable through /proc, asking them to
// end, and starting programs without a shell.
//
// Paths here are native (UTF-8, '/'); callers holding a Windows-style path pass it through
// plat::ToNativePath first.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace plat {

// The processes of the calling user (the process owner equals our effective user id) whose
// executable is the file at exePath. The path is compared after resolving links and "..", and a
// process still counts when its executable was deleted or replaced since it started (the kernel
// then reports the old path with " (deleted)"). Our own process is never listed. Empty when there
// is none or /proc cannot be read.
std::vector<pid_t> FindProcessesByExe(const std::string& exePath);

// Asks the process to end (SIGTERM) and waits up to `grace` for it; a process still running then
// is ended forcefully (SIGKILL) and waited for up to `force`. The process is held through a pid
// file descriptor, and is signalled only while it still runs exePath, so that a process id reused
// by another program is never touched. True when the process has ended (or was already gone).
bool EndProcess(pid_t pid, const std::string& exePath, std::chrono::milliseconds grace,
                std::chrono::milliseconds force);

// Starts the program at path with the arguments (argv[0] is the path), in the current directory
// and with the current environment, through posix_spawn: no shell sees the path or the arguments,
// and no descriptor of this process but the standard three is handed over.
// The new process id, or nullopt with errno set when the program could not be started.
std::optional<pid_t> SpawnProcess(const std::string& path, const std::vector<std::string>& args = {});

// How a process was started: its arguments (argv[0] first, as it was given), its working folder
// and its environment, as /proc shows them.
struct ProcessLaunch {
    std::vector<std::string> argv;
    std::string cwd;
    std::vector<std::string> env;
};
// How the process of the calling user was started; nullopt when /proc does not tell (a process
// of another user, one that is gone). A process caught in its first instant, before the kernel
// has put its arguments in place, is read once they are there.
std::optional<ProcessLaunch> ReadProcessLaunch(pid_t pid);
// Starts the program at path again as `launch` describes it: with its arguments (argv[0] as
// given there), in its working folder (in the current directory when that folder is gone) and
// with its environment, through posix_spawn. The new process id, or nullopt with errno set.
std::optional<pid_t> SpawnProcess(const std::string& path, const ProcessLaunch& launch);

// True when path names a regular file that the calling user may execute.
bool IsExecutableFile(const std::string& path);

} // namespace plat
