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
// and with the current environment, through posix_spawn: no shell sees the path or the arguments.
// The new process id, or nullopt with errno set when the program could not be started.
std::optional<pid_t> SpawnProcess(const std::string& path, const std::vector<std::string>& args = {});

// True when path names a regular file that the calling user may execute.
bool IsExecutableFile(const std::string& path);

} // namespace plat
