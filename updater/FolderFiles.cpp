/*
 * Turns a name asked for in whatever case into the entry on disk, then works on that entry with
 * plain POSIX calls. Open fills two tables, one of exact names and one of folded names, so it must
 * succeed before the other methods are used. Resolve answers from these tables alone, and they
 * change only after a system call has succeeded; entries that others add or delete later go
 * unnoticed. New content is written to a fresh file, flushed and then renamed into place. Failures
 * travel in errno, which is why cleanup steps save and restore it.
 */
#include "updater/FolderFiles.h"

#include "platform/base/filesync.h"
#include "platform/base/textcodec.h"
#include "updater/UpdateFolder.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Called only after a step has succeeded, so the listener hears of completed steps; without a
// listener it does nothing.
void TellStep(const char* szStep, const std::string& strPath, const std::string& strTo = std::string())
{
    if (plat::g_pfnFileStep)
        plat::g_pfnFileStep(szStep, strPath, strTo);
}

// Closes a descriptor on every path out, keeping errno as the step before left it.
struct fd_closer_t {
    int fd;
    ~fd_closer_t()
    {
        if (fd >= 0) {
            const int nError = errno;
            ::close(fd);
            errno = nError;
        }
    }
};

// One write may take fewer bytes than offered: if 40000 of 65536 are taken, the next round offers
// the remaining 25536. Zero bytes succeed without a write.
BOOL WriteAll(int fd, const char* p, std::size_t n)
{
    while (n > 0) {
        const ssize_t nDone = ::write(fd, p, n);
        if (nDone < 0 && errno == EINTR)
            continue;
        if (nDone <= 0) {
            // A write that returns 0 sets no errno, yet callers save errno as the reason for the
            // failure.
            if (nDone == 0)
                errno = EIO;
            return FALSE;
        }
        p += nDone;
        n -= static_cast<std::size_t>(nDone);
    }
    return TRUE;
}

} // namespace

BOOL CFolderFiles::Open(const CString& strFolder)
{
    m_strFolder = plat::ToNativePath(strFolder);
    m_setNames.clear();
    m_mapFolded.clear();
    DIR* pDir = ::opendir(m_strFolder.c_str());
    if (!pDir)
        return FALSE;
    // readdir returns null both at the end and on an error; only errno tells them apart, so it has
    // to be 0 before the loop.
    errno = 0;
    while (const dirent* e = ::readdir(pDir)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..")
            Added(name);
    }
    const int nError = errno;
    ::closedir(pDir);
    errno = nError;
    return nError == 0;
}

// With both "Data.dll" and "DATA.DLL" on disk, the folded table keeps whichever was added first,
// and the other is found only by its exact spelling.
void CFolderFiles::Added(const std::string& strName)
{
    m_setNames.insert(strName);
    // A name that is no text (bytes that do not decode) is never one the updater asks for.
    const std::wstring wide = plat::Utf8ToWide(strName);
    if (plat::WideToUtf8(wide) == strName)
        m_mapFolded.try_emplace(FoldedName(CString(wide)), strName);
}

void CFolderFiles::Removed(const std::string& strName)
{
    m_setNames.erase(strName);
    const auto it = m_mapFolded.find(FoldedName(CString(plat::Utf8ToWide(strName))));
    // The folded entry may belong to another spelling that is still on disk; it goes only when it
    // names the entry removed.
    if (it != m_mapFolded.end() && it->second == strName)
        m_mapFolded.erase(it);
}

// The exact spelling wins over the folded one. With only "Data.dll" on disk, "DATA.DLL" gives
// "Data.dll"; an unknown name comes back as spelled, which is how a new file gets its caller's
// spelling.
std::string CFolderFiles::Resolve(const CString& strName) const
{
    std::string name = plat::WideToUtf8(strName.str());
    if (m_setNames.contains(name))
        return name;
    const auto it = m_mapFolded.find(FoldedName(strName));
    return it == m_mapFolded.end() ? name : it->second;
}

CString CFolderFiles::OnDisk(const CString& strName) const { return CString(plat::Utf8ToWide(Resolve(strName))); }

std::string CFolderFiles::NativePath(const CString& strName) const { return PathTo(Resolve(strName)); }

std::vector<CString> CFolderFiles::NamesEndingIn(const CString& strSuffix) const
{
    // Every entry, two spelled alike but for case included.
    const std::wstring suffix = FoldedName(strSuffix);
    std::vector<CString> names;
    for (const std::string& name : m_setNames) {
        const CString strName(plat::Utf8ToWide(name));
        // The name must be longer than the suffix: for ".new", "a.new" matches but an entry called
        // just ".new" does not.
        if (static_cast<std::size_t>(strName.GetLength()) > suffix.size() &&
            FoldedName(strName.Right(static_cast<int>(suffix.size()))) == suffix)
            names.push_back(strName);
    }
    return names;
}

plat::EntryKind CFolderFiles::KindOf(const CString& strName) const
{
    struct stat st{};
    // Any failure of lstat counts as None, not only a missing entry.
    if (::lstat(NativePath(strName).c_str(), &st) != 0)
        return plat::EntryKind::None;
    if (S_ISLNK(st.st_mode))
        return plat::EntryKind::Link;
    if (S_ISREG(st.st_mode))
        return plat::EntryKind::File;
    if (S_ISDIR(st.st_mode))
        return plat::EntryKind::Folder;
    return plat::EntryKind::Other;
}

DWORD CFolderFiles::AttributesOf(const CString& strName) const
{
    struct stat st{};
    // A link whose target is missing fails here, so Exists says FALSE while KindOf says Link.
    if (::stat(NativePath(strName).c_str(), &st) != 0)
        return INVALID_FILE_ATTRIBUTES;
    if (S_ISDIR(st.st_mode))
        return FILE_ATTRIBUTE_DIRECTORY;
    // Read-only means that nobody has a write bit: 0444 & 0222 is 0, while 0644 & 0222 leaves 0200
    // and is normal.
    return (st.st_mode & 0222) == 0 ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL;
}

std::optional<file_id_t> CFolderFiles::IdOf(const CString& strName) const
{
    struct stat st{};
    if (::lstat(NativePath(strName).c_str(), &st) != 0)
        return std::nullopt;
    // Inode numbers are unique only within one file system, hence the device beside them.
    return file_id_t{st.st_dev, st.st_ino};
}

int CFolderFiles::OpenRegular(const CString& strName) const
{
    // Without O_NONBLOCK, opening a pipe would wait for a writer.
    const int fd = ::open(NativePath(strName).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st{};
    // The check is made on the open descriptor, so the file checked is the one read. F_SETFL with
    // 0 then takes O_NONBLOCK off again.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fcntl(fd, F_SETFL, 0) != 0) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

int CFolderFiles::CreateNew(const CString& strName, mode_t nMode)
{
    // Resolved once, before the unlink, so the new file takes over the spelling of the entry it
    // replaces.
    const std::string name = Resolve(strName);
    // Only an entry of this name goes, never what a link points at; a folder stays, and the
    // creation below then fails.
    if (::unlink(PathTo(name).c_str()) == 0)
        Removed(name);
    // O_EXCL makes this fail if an entry has appeared under the name since the unlink. The umask
    // still narrows nMode.
    const int fd = ::open(PathTo(name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, nMode);
    if (fd >= 0)
        Added(name);
    return fd;
}

BOOL CFolderFiles::SyncFile(int fd, const CString& strName) const
{
    // The flush goes by the descriptor; the name serves only to report the step.
    if (::fsync(fd) != 0)
        return FALSE;
    TellStep("sync", NativePath(strName));
    return TRUE;
}

BOOL CFolderFiles::ReadThrough(const CString& strName, const block_fn& onBlock, mode_t* pnMode) const
{
    const fd_closer_t in{OpenRegular(strName)};
    struct stat st{};
    if (in.fd < 0 || ::fstat(in.fd, &st) != 0)
        return FALSE;
    if (pnMode)
        *pnMode = st.st_mode & 07777;
    std::vector<char> buf(65536);
    // An empty file ends the loop at once: onBlock is never called and the read succeeds.
    for (ssize_t n; (n = ::read(in.fd, buf.data(), buf.size())) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return FALSE;
        if (!onBlock(buf.data(), static_cast<std::size_t>(n))) {
            // An errno that is already set, such as ENOSPC from WriteAll, is kept as the reason;
            // only a stop without one becomes ECANCELED.
            if (errno == 0)
                errno = ECANCELED;
            return FALSE;
        }
    }
    return TRUE;
}

std::optional<std::string> CFolderFiles::ReadWhole(const CString& strName) const
{
    std::string bytes;
    if (!ReadThrough(strName, [&](const char* p, std::size_t n) {
            bytes.append(p, n);
            return TRUE;
        }))
        return std::nullopt;
    return bytes;
}

// The two names must not resolve to the same entry, because the copy's name is cleared before the
// source is opened.
std::optional<file_id_t> CFolderFiles::CopyThrough(const CString& strFrom, const CString& strCopy,
                                                   std::optional<mode_t> nMode, const block_fn& onBlock)
{
    // Only the owner can open the copy while it is being filled; its final bits come after the
    // last byte.
    const int fd = CreateNew(strCopy, 0600);
    if (fd < 0)
        return std::nullopt;
    mode_t nFromMode = 0600;
    struct stat st{};
    errno = 0;
    BOOL bCopied = ReadThrough(
        strFrom, [&](const char* p, std::size_t n) { return WriteAll(fd, p, n) && (!onBlock || onBlock(p, n)); },
        &nFromMode);
    // fchmod is not subject to the umask, and it comes before the flush so that the flush covers
    // the new bits too.
    bCopied = bCopied && ::fchmod(fd, nMode.value_or(nFromMode)) == 0 && SyncFile(fd, strCopy) && ::fstat(fd, &st) == 0;
    int nError = bCopied ? 0 : errno;
    // close can report a late write error, which counts only when nothing failed earlier, so the
    // first error is the one returned.
    if (::close(fd) != 0 && bCopied) {
        bCopied = FALSE;
        nError = errno;
    }
    if (!bCopied) {
        Remove(strCopy);
        errno = nError;
        return std::nullopt;
    }
    return file_id_t{st.st_dev, st.st_ino};
}

BOOL CFolderFiles::WriteWhole(const CString& strName, const CString& strTemp, const std::string& bytes,
                              const std::function<void()>& beforeRename)
{
    const int fd = CreateNew(strTemp);
    if (fd < 0)
        return FALSE;
    // Flushed before the rename, or a power cut could leave strName leading to incomplete bytes.
    BOOL bWritten = WriteAll(fd, bytes.data(), bytes.size()) && SyncFile(fd, strTemp);
    int nError = bWritten ? 0 : errno;
    if (::close(fd) != 0 && bWritten) {
        bWritten = FALSE;
        nError = errno;
    }
    if (bWritten && beforeRename)
        beforeRename();
    // The temporary is this run's own: it takes the name whatever stood there.
    if (bWritten && !TakeName(strTemp, strName)) {
        bWritten = FALSE;
        nError = errno;
    }
    if (!bWritten) {
        Remove(strTemp);
        errno = nError;
        return FALSE;
    }
    // If this flush fails the answer is FALSE, although strName already leads to the new bytes.
    return SyncFolder();
}

BOOL CFolderFiles::Move(const CString& strFrom, const CString& strTo, BOOL bReplace)
{
    // rename would silently replace an existing file, so the target is checked first.
    if (plat::RefusesMoveOnto(NativePath(strTo), bReplace ? MOVEFILE_REPLACE_EXISTING : 0))
        return FALSE;
    return TakeName(strFrom, strTo);
}

BOOL CFolderFiles::TakeName(const CString& strFrom, const CString& strTo)
{
    // The target keeps its spelling on disk: renaming onto "DATA.DLL" where "Data.dll" stands
    // gives "Data.dll".
    const std::string from = Resolve(strFrom), to = Resolve(strTo);
    if (::rename(PathTo(from).c_str(), PathTo(to).c_str()) != 0)
        return FALSE;
    // Removed comes before Added so that a name renamed onto itself stays in the tables.
    Removed(from);
    Added(to);
    TellStep("rename", PathTo(from), PathTo(to));
    return TRUE;
}

BOOL CFolderFiles::Link(const CString& strExisting, const CString& strNew)
{
    const std::string name = Resolve(strNew);
    // As strNew is resolved first, a name taken in another case also fails with EEXIST.
    if (::linkat(AT_FDCWD, NativePath(strExisting).c_str(), AT_FDCWD, PathTo(name).c_str(), 0) != 0)
        return FALSE;
    Added(name);
    return TRUE;
}

BOOL CFolderFiles::Copy(const CString& strExisting, const CString& strNew, const CString& strTemp)
{
    // Looked at before the copy, so that a taken name costs no copying; Move checks the target
    // again afterwards.
    if (KindOf(strNew) != plat::EntryKind::None) {
        errno = EEXIST;
        return FALSE;
    }
    if (!CopyThrough(strExisting, strTemp, std::nullopt))
        return FALSE;
    if (!Move(strTemp, strNew, FALSE)) {
        const int nError = errno;
        Remove(strTemp);
        errno = nError;
        return FALSE;
    }
    return TRUE;
}

// unlink takes a link itself, not its target, and fails on a folder.
BOOL CFolderFiles::Remove(const CString& strName)
{
    const std::string name = Resolve(strName);
    if (::unlink(PathTo(name).c_str()) != 0)
        return FALSE;
    Removed(name);
    return TRUE;
}

// Of the methods here only WriteWhole calls this. After Move, TakeName, Link, Copy or Remove, the
// caller must do so for the change of names to be sure to outlast a power cut.
BOOL CFolderFiles::SyncFolder() const
{
    const fd_closer_t dir{::open(m_strFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (dir.fd < 0 || ::fsync(dir.fd) != 0)
        return FALSE;
    TellStep("sync folder", m_strFolder);
    return TRUE;
}
