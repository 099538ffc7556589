/*
 * Takes write permission off a folder and gives back the old permissions at the end. For root the
 * mode bits alone would not stop a write, so the thread's override capability is switched off as
 * well. Capabilities belong to a thread, so the guard must end on the thread that made it.
 */
#include "tests/support/ReadOnlyFolder.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <stdexcept>

namespace testsupport {

namespace {

// The calling thread's capability sets; the effective one decides what the thread may do now,
// the permitted one what it may take back.
struct capabilities_t {
    // A pid of 0 means the calling thread; version 3 of the interface needs two data elements.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
};

bool SetFileOverride(bool bOn)
{
    capabilities_t caps;
    if (::syscall(SYS_capget, &caps.header, caps.data) != 0)
        return false;
    const unsigned int bit = 1u << CAP_DAC_OVERRIDE;
    // The kernel refuses an effective bit that is not permitted, hence the mask.
    if (bOn)
        caps.data[0].effective |= bit & caps.data[0].permitted;
    else
        caps.data[0].effective &= ~bit;
    return ::syscall(SYS_capset, &caps.header, caps.data) == 0;
}

} // namespace

ReadOnlyFolder::ReadOnlyFolder(std::filesystem::path folder)
    : m_folder(std::move(folder)), m_perms(std::filesystem::status(m_folder).permissions())
{
    std::filesystem::permissions(m_folder,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                                     std::filesystem::perms::group_read | std::filesystem::perms::group_exec |
                                     std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
    if (::geteuid() == 0) {
        if (!SetFileOverride(false))
            throw std::runtime_error("cannot give up the file-permission override");
        m_bDroppedOverride = true;
    }
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    if (m_bDroppedOverride)
        SetFileOverride(true);
    // The error code overload keeps a failure from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::permissions(m_folder, m_perms, ec);
}

} // namespace testsupport
