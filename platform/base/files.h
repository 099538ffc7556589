// Paths and files with Windows habits on a Linux file system.
//
// The system builds paths the Windows way ("C:\App\Config\HQConfig.ini", ".\TechIndexNote.dat").
// Every function here takes such a path: backslashes map to '/', a drive letter is dropped, and a
// relative path is taken from the current directory. Names of existing files and folders are
// matched without regard to case when the exact spelling does not exist, as on Windows.
//
// The host executable's path is answered with backslashes ("\opt\client\trellis-host"), so that
// code cutting it at its last backslash finds the host's folder. Tests may set it.
#pragma once

#include "platform/base/cstring.h"

#include <cstdio>
#include <optional>
#include <string>

namespace plat {

// Native (UTF-8, '/') path of a Windows-style path, resolving case where needed.
std::string ToNativePath(LPCWSTR path);
// Windows-style spelling of a native path ('/' becomes '\').
CString FromNativePath(const std::string& native);

// The path GetModuleFileNameW answers for the process; empty restores /proc/self/exe.
void SetHostExePath(const std::string& nativePath);

// Whole file as bytes; nullopt when it cannot be read.
std::optional<std::string> ReadFileBytes(LPCWSTR path);
// The same for a native path (ToNativePath already applied).
std::optional<std::string> ReadNativeFileBytes(const std::string& native);
// Opens a regular file for reading in binary: never through a link at path, and never waiting on
// a pipe or a device. NULL with errno set otherwise (ELOOP for a link, EINVAL for an entry that is
// not a regular file).
std::FILE* OpenRegularFile(LPCWSTR path);

// What the entry at path is itself (a link at path is not followed).
enum class EntryKind {
    None,   // nothing there
    File,   // a regular file
    Folder,
    Link,   // a symbolic link, whatever it points at
    Other,  // a pipe, a device, a socket
};
EntryKind GetEntryKind(LPCWSTR path);

// The native path with every link, "." and ".." resolved; nullopt when it does not exist.
std::optional<std::string> ResolvedPath(const std::string& native);
// Writes the whole file through a temporary file (WriteNewFile) and a rename, so that a failed
// write leaves the old file intact. FALSE on failure.
BOOL WriteFileBytes(LPCWSTR path, const std::string& bytes);
// The temporary file beside path that a whole-file write goes to before ReplaceFileWith: same
// folder (so that the rename stays on one file system), a name of this process's own.
CString TempPathFor(LPCWSTR path);
// Makes the file anew with the bytes, for a temporary file: an entry already under its name (a
// leftover, or a link someone planted) is removed first, never followed or written into, and the
// file is created only where none is (O_CREAT | O_EXCL | O_NOFOLLOW; OpenNewFile of filesync.h).
// FALSE with errno set on failure, the file then removed.
BOOL WriteNewFile(LPCWSTR path, const std::string& bytes);
// Renames tempPath over path in one step: a reader sees the old file or the new one whole,
// never a part, and so does the next start after a power cut (the temporary's bytes are flushed
// before the rename, the folder after it; filesync.h). On failure tempPath is removed and the
// answer is FALSE with errno set (one debug line).
BOOL ReplaceFileWith(LPCWSTR path, LPCWSTR tempPath);

} // namespace plat

// The executable's path (hModule must be NULL) with backslashes; answers the length copied, or
// nSize when the buffer was too small (the text is then truncated and terminated).
DWORD GetModuleFileNameW(HMODULE hModule, LPWSTR buffer, DWORD nSize);
BOOL SetCurrentDirectoryW(LPCWSTR path);
DWORD GetCurrentDirectoryW(DWORD nSize, LPWSTR buffer);

#define INVALID_FILE_ATTRIBUTES ((DWORD)-1)
#define FILE_ATTRIBUTE_READONLY 0x1
#define FILE_ATTRIBUTE_DIRECTORY 0x10
#define FILE_ATTRIBUTE_NORMAL 0x80
// FILE_ATTRIBUTE_DIRECTORY for a folder; FILE_ATTRIBUTE_READONLY for a file without any write
// permission bit, else FILE_ATTRIBUTE_NORMAL.
DWORD GetFileAttributesW(LPCWSTR path);
BOOL PathFileExistsW(LPCWSTR path);
BOOL CreateDirectoryW(LPCWSTR path, void* securityAttributes);
BOOL DeleteFileW(LPCWSTR path);

// Renames a file, with Windows rules: with MOVEFILE_REPLACE_EXISTING an existing target is
// replaced in one step (rename(2): at every moment the target is the old file or the new one);
// without it an existing target fails. A read-only target (FILE_ATTRIBUTE_READONLY: no write
// permission bits) or a directory is never replaced. FALSE with errno set on failure.
#define MOVEFILE_REPLACE_EXISTING 0x00000001
BOOL MoveFileExW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, DWORD dwFlags);
namespace plat {
// Whether MoveFileExW's rules refuse the entry at the native path as the target of a rename with
// the flags (it exists without MOVEFILE_REPLACE_EXISTING, or is a folder or a read-only file);
// errno then says why.
bool RefusesMoveOnto(const std::string& nativeTarget, DWORD dwFlags);
} // namespace plat
// A second name for an existing file; FALSE with errno set when the target exists or the file
// system keeps no hard links.
BOOL CreateHardLinkW(LPCWSTR lpFileName, LPCWSTR lpExistingFileName, void* securityAttributes);
// Copies the bytes and permission bits of a file, through a temporary file and a rename, so that
// the target is never seen half-written; bFailIfExists refuses an existing target. FALSE with
// errno set on failure.
BOOL CopyFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, BOOL bFailIfExists);

namespace plat {
// Gives `to` the permission bits of `from`. FALSE with errno set on failure.
BOOL CopyFileMode(LPCWSTR from, LPCWSTR to);
} // namespace plat

// fopen with a Windows-style path and mode ("r", "rb", "w", "a+", ...; "t" is ignored).
std::FILE* _wfopen(LPCWSTR path, LPCWSTR mode);

// A binary file.
class CFile {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareDenyNone = 0x0040,
        typeText = 0x4000,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
    };
    CFile() = default;
    virtual ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    virtual BOOL Open(LPCWSTR path, UINT nOpenFlags);
    virtual void Close();
    BOOL IsOpen() const { return m_fp != nullptr; }
    UINT Read(void* buffer, UINT nCount);
    BOOL Write(const void* buffer, UINT nCount);
    BOOL Flush();
    ULONGLONG GetLength() const;
    CString GetFilePath() const { return m_strPath; }

protected:
    std::FILE* m_fp = nullptr;
    CString m_strPath;
};

// A text file read and written line by line. Lines are bytes of the ANSI code page (GBK);
// ReadString into a CString converts them, every byte of the line counting as one byte of GBK.
class CStdioFile : public CFile {
public:
    // The next line without its end ("\n" or "\r\n"); FALSE at the end of the file.
    BOOL ReadString(CStringA& line);
    BOOL ReadString(CString& line);
    // Writes the text as GBK; "\n" is written as it stands.
    BOOL WriteString(LPCWSTR text);
};
