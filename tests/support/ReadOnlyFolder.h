// A folder made read-only for the life of the guard, so that tests can show what a save does when
// it cannot write. Run as root, the calling thread also gives up its right to override file
// permissions for that time, so the folder is read-only for it too.
#pragma once

#include <filesystem>

namespace testsupport {

class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::filesystem::path folder);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

private:
    std::filesystem::path m_folder;
    std::filesystem::perms m_perms;
    bool m_bDroppedOverride = false;
};

} // namespace testsupport
