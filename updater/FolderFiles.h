// The entries of the updater's folder, named as Windows names files: without regard to case.
//
// The folder is listed once, when it is opened; from then on a name is matched in a table of
// that listing, which the changes made through this object keep up to date, where the platform's
// path functions search the whole folder for every name that does not exist as spelled. An
// update of thousands of files so costs one step per file, whatever names are absent. Nothing
// here follows a link at a name of the folder unless it says so, and each step that decides what
// a power cut leaves is told to plat::g_pfnFileStep, as the platform's own steps are.
#pragma once

#include "platform/base/cstring.h"
#include "platform/base/files.h"

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <sys/types.h>

// Which file an entry is: what a name led to, compared before and after a step.
struct file_id_t {
    dev_t dev = 0;
    ino_t ino = 0;
    bool operator==(const file_id_t&) const = default;
};

class CFolderFiles {
public:
    // Lists the folder, a Windows-style path. FALSE with errno set when it cannot be read.
    BOOL Open(const CString& strFolder);
    // The folder's native path.
    const std::string& Folder() const { return m_strFolder; }

    // The name on disk of the entry that strName spells: strName when it is there, else the
    // entry spelled the same without regard to case, else strName (there is none).
    CString OnDisk(const CString& strName) const;
    // The native path of that entry.
    std::string NativePath(const CString& strName) const;
    // The names of the folder that end in the suffix (compared without regard to case), in no
    // particular order.
    std::vector<CString> NamesEndingIn(const CString& strSuffix) const;

    // What the entry is itself (a link is not followed).
    plat::EntryKind KindOf(const CString& strName) const;
    // GetFileAttributesW of the entry (a link is followed, as there).
    DWORD AttributesOf(const CString& strName) const;
    BOOL Exists(const CString& strName) const { return AttributesOf(strName) != INVALID_FILE_ATTRIBUTES; }
    // Which file the entry is itself; nullopt when there is none.
    std::optional<file_id_t> IdOf(const CString& strName) const;

    // Opens a regular file for reading: never through a link at the name, never waiting on a
    // pipe or a device. -1 with errno set otherwise (ELOOP for a link, EINVAL for an entry that
    // is not a regular file).
    int OpenRegular(const CString& strName) const;
    // Makes a file anew for writing with the permission bits: an entry under its name (a
    // leftover, or a link someone planted) is removed first, never followed or written into
    // (O_CREAT | O_EXCL | O_NOFOLLOW). The descriptor, or -1 with errno set.
    int CreateNew(const CString& strName, mode_t nMode = 0666);
    // Flushes the bytes of an open file of the folder to the disk. FALSE with errno set.
    BOOL SyncFile(int fd, const CString& strName) const;
    // What a read hands on: each block of bytes in turn; FALSE stops the read.
    using block_fn = std::function<BOOL(const char* p, std::size_t n)>;
    // Reads a regular file (OpenRegular) through one descriptor to its end, handing each block to
    // onBlock; *pnMode gets the file's permission bits. FALSE with errno set when it cannot be
    // opened or read, or onBlock stopped it.
    BOOL ReadThrough(const CString& strName, const block_fn& onBlock, mode_t* pnMode = nullptr) const;
    // The bytes of a regular file (ReadThrough); nullopt with errno set.
    std::optional<std::string> ReadWhole(const CString& strName) const;
    // Copies a regular file, read once (ReadThrough, each block also handed to onBlock), to
    // strCopy made anew, with the permission bits nMode (the file's own without one), flushed to
    // the disk. Which file the copy is, or nullopt with errno set (the copy then removed).
    std::optional<file_id_t> CopyThrough(const CString& strFrom, const CString& strCopy, std::optional<mode_t> nMode,
                                         const block_fn& onBlock = {});
    // Writes the file whole: the bytes go to strTemp made anew and are flushed, beforeRename runs
    // (a test's door), strTemp is renamed over strName, then the folder is flushed. FALSE with
    // errno set, strTemp removed.
    BOOL WriteWhole(const CString& strName, const CString& strTemp, const std::string& bytes,
                    const std::function<void()>& beforeRename = {});

    // Renames an entry with MoveFileExW's rules: an existing target is replaced only with
    // bReplace, and never when it is a folder or a read-only file. FALSE with errno set.
    BOOL Move(const CString& strFrom, const CString& strTo, BOOL bReplace);
    // Renames a file of the updater's own over strTo, whatever entry stands there but a folder.
    // FALSE with errno set.
    BOOL TakeName(const CString& strFrom, const CString& strTo);
    // A second name for the entry (a link at strExisting is not followed). FALSE with errno set
    // when strNew exists or the file system keeps no hard links.
    BOOL Link(const CString& strExisting, const CString& strNew);
    // A copy of a regular file's bytes and permission bits under a new name (which must be free),
    // made through strTemp (CopyThrough), for a file system without hard links. FALSE with errno.
    BOOL Copy(const CString& strExisting, const CString& strNew, const CString& strTemp);
    BOOL Remove(const CString& strName);
    // Flushes the folder's entries to the disk. FALSE with errno set.
    BOOL SyncFolder() const;

private:
    // The name on disk (UTF-8) of what strName spells.
    std::string Resolve(const CString& strName) const;
    std::string PathTo(const std::string& strName) const { return m_strFolder + "/" + strName; }
    void Added(const std::string& strName);
    void Removed(const std::string& strName);

    std::string m_strFolder;                                   // native
    std::unordered_set<std::string> m_setNames;                // every entry, as on disk
    std::unordered_map<std::wstring, std::string> m_mapFolded; // folded name -> an entry of that name
};
