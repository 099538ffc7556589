/*
 * Polls a non-blocking flock on the opened folder until it is granted or the deadline passes. The
 * open descriptor kept in m_nFd is the lock, and closing it gives the lock up.
 */
#include "platform/base/folderlock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace plat {

FolderLock::Result FolderLock::Take(const std::string& folder, std::chrono::milliseconds wait,
                                    const std::function<void()>& onWait)
{
    // A lock this object already holds is dropped first, even if the new attempt then fails.
    Release();
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return Result::Failed;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    bool bWaiting = false;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK) {
            // close may change errno, which the caller reads after Failed.
            const int nError = errno;
            ::close(fd);
            errno = nError;
            return Result::Failed;
        }
        // Tested after an attempt, so a wait of zero still tries once.
        if (std::chrono::steady_clock::now() >= deadline) {
            ::close(fd);
            return Result::Busy;
        }
        if (!bWaiting && onWait)
            onWait();
        bWaiting = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    m_nFd = fd;
    return Result::Taken;
}

void FolderLock::Release()
{
    if (m_nFd >= 0) {
        ::close(m_nFd);
        m_nFd = -1;
    }
}

} // namespace plat
