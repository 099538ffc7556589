// An exclusive lock on a folder, between processes: flock(2) on the folder itself, so that no
// file is added to it. The lock belongs to the open folder, which a started program does not
// inherit, and it goes when the holder ends, however it ends.
#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace plat {

class FolderLock {
public:
    enum class Result {
        Taken,  // this object holds the lock
        Busy,   // another holder kept it for the whole wait
        Failed, // the folder cannot be opened or locked (errno set)
    };

    FolderLock() = default;
    ~FolderLock() { Release(); }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes the lock on the folder (a native path), waiting up to `wait` while another holds it;
    // onWait is called once, when the wait begins.
    Result Take(const std::string& folder, std::chrono::milliseconds wait, const std::function<void()>& onWait = {});
    void Release();
    bool IsHeld() const { return m_nFd >= 0; }

private:
    int m_nFd = -1;
};

} // namespace plat
