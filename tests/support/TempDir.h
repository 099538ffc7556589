// A temporary folder for one test, removed with everything in it when the fixture goes.
#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    // Native path of a file inside, and the same as a Windows-style wide path.
    std::string File(const std::string& name) const { return (m_path / name).string(); }
    std::wstring WinPath(const std::string& name) const;
    // Writes raw bytes to a file inside (folders are created); answers its native path.
    std::string Write(const std::string& name, const std::string& bytes) const;
    std::string Read(const std::string& name) const;

private:
    std::filesystem::path m_path;
};

// Bytes of a text in an encoding, for building fixture files.
std::string Gbk(const std::wstring& text);
std::string Utf16LeWithBom(const std::wstring& text);

} // namespace testsupport
