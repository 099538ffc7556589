/*
 * Carries out Windows-style file calls on POSIX. Wide paths with backslashes and perhaps a drive
 * letter are first translated to native UTF-8 names, matching existing entries without regard to
 * case. Whole-file writes fill a temporary file beside the target, flush it, rename it over the
 * target and then flush the folder. Failure shows in the return value, often with the reason in
 * errno, which is why errno is saved across cleanup calls. The host executable path, guarded by a
 * mutex, and the step observer are shared state.
 */
#include "platform/base/files.h"

#include "platform/base/debug.h"
#include "platform/base/filesync.h"
#include "platform/base/textcodec.h"

#include <cerrno>
#include <cstring>
#include <cwctype>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace plat {
namespace {

std::mutex& ExeLock()
{
    static std::mutex lock;
    return lock;
}

// Read and written under ExeLock. Empty means that no path was set, and GetModuleFileNameW then
// asks the system.
std::string& ExeOverride()
{
    static std::string path;
    return path;
}

bool Exists(const std::string& native)
{
    struct stat st{};
    return ::stat(native.c_str(), &st) == 0;
}

bool EqualNoCase(const std::string& a, const std::string& b)
{
    return CString(Utf8ToWide(a)).CompareNoCase(Utf8ToWide(b).c_str()) == 0;
}

// Finds the entry of `dir` whose name equals `name` without regard to case; `name` itself when
// none does.
std::string MatchEntry(const std::string& dir, const std::string& name)
{
    if (name == "." || name == "..")
        return name;
    // An exact spelling wins, so where both Data and data exist the one asked for is taken. The
    // folder is scanned only when that fails.
    if (Exists(dir + "/" + name))
        return name;
    DIR* d = ::opendir(dir.c_str());
    if (!d)
        return name;
    std::string found = name;
    while (dirent* e = ::readdir(d)) {
        if (EqualNoCase(e->d_name, name)) {
            found = e->d_name;
            break;
        }
    }
    ::closedir(d);
    return found;
}

} // namespace

// C:\Data\a.txt becomes /Data/a.txt, which is returned at once if it exists. Otherwise the
// components are matched one by one: with a folder /data on disk the result is /data/a.txt. A null
// path gives an empty string, while an empty path or a bare C: gives the current folder.
std::string ToNativePath(LPCWSTR path)
{
    if (!path)
        return {};
    std::wstring p(path);
    for (auto& c : p)
        if (c == L'\\')
            c = L'/';
    // The drive letter is dropped, not mapped, so C:\x and D:\x name the same file.
    if (p.size() >= 2 && p[1] == L':' && std::iswalpha(static_cast<wint_t>(p[0])))
        p.erase(0, 2);
    const std::string utf8 = WideToUtf8(p);
    if (utf8.empty())
        return ".";
    if (Exists(utf8))
        return utf8;

    // Resolve each component; once one does not exist, the rest are taken as spelled.
    std::string out = !utf8.empty() && utf8[0] == '/' ? "/" : "";
    bool matching = true;
    std::size_t i = 0;
    // After the last part i is one past the size, which ends the loop. Empty parts from doubled or
    // trailing slashes are skipped, so a//b/ gives a/b.
    while (i <= utf8.size()) {
        std::size_t j = utf8.find('/', i);
        if (j == std::string::npos)
            j = utf8.size();
        const std::string part = utf8.substr(i, j - i);
        i = j + 1;
        if (part.empty())
            continue;
        const std::string name = matching ? MatchEntry(out.empty() ? "." : out, part) : part;
        out += (out.empty() || out.back() == '/' ? "" : "/") + name;
        matching = matching && Exists(out);
    }
    return out.empty() ? std::string(".") : out;
}

// No drive letter is added: /tmp/a becomes \tmp\a, which ToNativePath turns back into /tmp/a.
CString FromNativePath(const std::string& native)
{
    CString s(Utf8ToWide(native));
    s.Replace(L'/', L'\\');
    return s;
}

void SetHostExePath(const std::string& nativePath)
{
    std::lock_guard guard(ExeLock());
    ExeOverride() = nativePath;
}

std::optional<std::string> ReadFileBytes(LPCWSTR path) { return ReadNativeFileBytes(ToNativePath(path)); }

// An empty string means an empty file; a file that cannot be opened or fully read gives nullopt.
std::optional<std::string> ReadNativeFileBytes(const std::string& native)
{
    std::FILE* fp = std::fopen(native.c_str(), "rb");
    if (!fp)
        return std::nullopt;
    std::string bytes;
    char buf[8192];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, fp)) > 0;)
        bytes.append(buf, n);
    // fread returns 0 both at the end and on an error, so ferror has to tell them apart, and
    // before fclose ends the stream.
    const bool failed = std::ferror(fp) != 0;
    std::fclose(fp);
    if (failed)
        return std::nullopt;
    return bytes;
}

// The old contents stay in place until the rename. The target becomes a new file with default
// permissions, so CopyFileW sets the mode afterwards.
BOOL WriteFileBytes(LPCWSTR path, const std::string& bytes)
{
    const CString temp = TempPathFor(path);
    if (!WriteNewFile(temp, bytes)) {
        // Tracing may change errno, so it is saved for the message and put back for the caller.
        const int nError = errno;
        TRACE(L"cannot write %s: %S\n", path, std::strerror(nError));
        errno = nError;
        return FALSE;
    }
    return ReplaceFileWith(path, temp);
}

// Called after a step has succeeded: "sync" and "sync folder" come with an empty strTo, "rename"
// with source and target. Null means no observer.
void (*g_pfnFileStep)(const char* szStep, const std::string& strPath, const std::string& strTo) = nullptr;

int OpenNewFile(LPCWSTR path)
{
    if (!path) {
        errno = EINVAL;
        return -1;
    }
    const std::string native = ToNativePath(path);
    // Only an entry of this name goes, never what a link points at; a folder stays, and the
    // creation below then fails.
    ::unlink(native.c_str());
    // O_EXCL makes this fail if another entry takes the name after the unlink. The caller owns the
    // descriptor.
    return ::open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

// On a failure after creation the partial file is removed and errno tells the first cause. Empty
// bytes make an empty file.
BOOL WriteNewFile(LPCWSTR path, const std::string& bytes)
{
    const int fd = OpenNewFile(path);
    if (fd < 0)
        return FALSE;
    bool bWritten = true;
    for (std::size_t nDone = 0; bWritten && nDone < bytes.size();) {
        // write may take less than asked: 10 bytes taken as 4 and then 6 need two rounds. An
        // interrupted call is repeated, and a result of 0 counts as failure so that the loop
        // cannot spin.
        const ssize_t n = ::write(fd, bytes.data() + nDone, bytes.size() - nDone);
        if (n < 0 && errno == EINTR)
            continue;
        bWritten = n > 0;
        if (bWritten)
            nDone += static_cast<std::size_t>(n);
    }
    int nError = bWritten ? 0 : errno;
    // close can report a late write error; it counts only if no write failed before it.
    if (::close(fd) != 0 && bWritten) {
        bWritten = false;
        nError = errno;
    }
    if (!bWritten) {
        ::unlink(ToNativePath(path).c_str());
        // EIO fills in when the failure left errno at 0, so that a caller does not read it as
        // success.
        errno = nError ? nError : EIO;
        return FALSE;
    }
    return TRUE;
}

namespace {

// Opens native with the flags and flushes it to the disk, telling the step's observer.
BOOL SyncEntry(const std::string& native, int nFlags, const char* szStep)
{
    const int fd = ::open(native.c_str(), nFlags | O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return FALSE;
    const bool bSynced = ::fsync(fd) == 0;
    // close and the observer may both change errno, so the value from fsync is kept for the
    // caller.
    const int nError = errno;
    ::close(fd);
    if (bSynced && g_pfnFileStep)
        g_pfnFileStep(szStep, native, std::string());
    errno = nError;
    return bSynced ? TRUE : FALSE;
}

} // namespace

BOOL SyncFile(LPCWSTR path)
{
    if (!path) {
        errno = EINVAL;
        return FALSE;
    }
    return SyncEntry(ToNativePath(path), O_NOFOLLOW | O_NONBLOCK, "sync");
}

// A new name is recorded in the folder, not in the file, so the folder needs its own flush. For
// /a/b.txt that is /a, for /b.txt it is /, and for b.txt the current folder.
BOOL SyncFolderOf(LPCWSTR path)
{
    if (!path) {
        errno = EINVAL;
        return FALSE;
    }
    const std::string native = ToNativePath(path);
    const std::size_t nSlash = native.find_last_of('/');
    const std::string folder = nSlash == std::string::npos ? std::string(".")
                               : nSlash == 0                ? std::string("/")
                                                            : native.substr(0, nSlash);
    return SyncEntry(folder, O_DIRECTORY, "sync folder");
}

// Refuses a link in the last component, a folder, a pipe or a device. The type is checked on the
// open descriptor, so the entry cannot be swapped between check and use. The caller closes the
// stream.
std::FILE* OpenRegularFile(LPCWSTR path)
{
    if (!path) {
        errno = EINVAL;
        return nullptr;
    }
    // Without O_NONBLOCK, opening a pipe would wait for a writer.
    const int fd = ::open(ToNativePath(path).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat st{};
    // Setting the flags to 0 clears O_NONBLOCK, which only the open needed.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fcntl(fd, F_SETFL, 0) != 0) {
        ::close(fd);
        errno = EINVAL;
        return nullptr;
    }
    std::FILE* fp = ::fdopen(fd, "rb");
    // fdopen takes over the descriptor only when it succeeds; otherwise it must be closed here.
    if (!fp) {
        const int nError = errno;
        ::close(fd);
        errno = nError;
    }
    return fp;
}

// lstat looks at the entry itself, so a link is a Link even when its target is gone. A failed
// lookup of whatever cause gives None.
EntryKind GetEntryKind(LPCWSTR path)
{
    struct stat st{};
    if (!path || ::lstat(ToNativePath(path).c_str(), &st) != 0)
        return EntryKind::None;
    if (S_ISLNK(st.st_mode))
        return EntryKind::Link;
    if (S_ISREG(st.st_mode))
        return EntryKind::File;
    if (S_ISDIR(st.st_mode))
        return EntryKind::Folder;
    return EntryKind::Other;
}

// realpath needs the whole path to exist, so the name of a file not yet created gives nullopt.
std::optional<std::string> ResolvedPath(const std::string& native)
{
    char buf[PATH_MAX];
    if (!::realpath(native.c_str(), buf))
        return std::nullopt;
    return std::string(buf);
}

// The name stays in the target's folder because rename works only within one file system. In
// process 42, a.txt becomes a.txt.tmp42; the id keeps processes apart, so within one process a
// path may have one writer at a time.
CString TempPathFor(LPCWSTR path)
{
    CString temp(path ? path : L"");
    temp.AppendFormat(L".tmp%d", static_cast<int>(::getpid()));
    return temp;
}

// Uses up tempPath: it takes the target's name on success and is removed when the flush or the
// rename fails.
BOOL ReplaceFileWith(LPCWSTR path, LPCWSTR tempPath)
{
    if (!path || !tempPath)
        return FALSE;
    const std::string native = ToNativePath(path);
    const std::string temp = ToNativePath(tempPath);
    // The bytes reach the disk before the name does: after a power cut the file is the old one
    // or the new one whole, never a new name over nothing.
    const bool bSynced = SyncFile(tempPath);
    if (!bSynced || std::rename(temp.c_str(), native.c_str()) != 0) {
        const int nError = errno;
        TRACE(L"cannot replace %s: %S\n", path, std::strerror(nError));
        std::remove(temp.c_str());
        errno = nError;
        return FALSE;
    }
    if (g_pfnFileStep)
        g_pfnFileStep("rename", temp, native);
    // The rename has already happened, so a failed folder flush is only traced and the call still
    // succeeds.
    if (!SyncFolderOf(path))
        TRACE(L"%s is replaced, but its folder cannot be flushed: %S\n", path, std::strerror(errno));
    return TRUE;
}

} // namespace plat

// Serves only a null module handle. A path that does not fit is cut and terminated, and nSize is
// returned: 10 characters with nSize 8 copy 7 and return 8, while nSize 11 copies all and returns
// 10.
DWORD GetModuleFileNameW(HMODULE hModule, LPWSTR buffer, DWORD nSize)
{
    if (hModule || !buffer || nSize == 0)
        return 0;
    std::string native;
    {
        std::lock_guard guard(plat::ExeLock());
        native = plat::ExeOverride();
    }
    if (native.empty()) {
        std::vector<char> buf(4096);
        const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
        if (n <= 0)
            return 0;
        // readlink writes no terminator, so the length must come from its result.
        native.assign(buf.data(), static_cast<std::size_t>(n));
    }
    const CString path = plat::FromNativePath(native);
    const DWORD len = static_cast<DWORD>(path.GetLength());
    const DWORD copied = len < nSize ? len : nSize - 1;
    std::wmemcpy(buffer, path.GetString(), copied);
    buffer[copied] = L'\0';
    return len < nSize ? len : nSize;
}

BOOL SetCurrentDirectoryW(LPCWSTR path)
{
    return path && ::chdir(plat::ToNativePath(path).c_str()) == 0;
}

// Returns the length without the terminator on success, but the size including it when the buffer
// is null or too small: \tmp needs nSize 5, gives 5 below that and 4 from there on. 0 means
// failure.
DWORD GetCurrentDirectoryW(DWORD nSize, LPWSTR buffer)
{
    std::vector<char> buf(4096);
    if (!::getcwd(buf.data(), buf.size()))
        return 0;
    const CString path = plat::FromNativePath(buf.data());
    const DWORD len = static_cast<DWORD>(path.GetLength());
    if (!buffer || nSize <= len)
        return len + 1;
    std::wmemcpy(buffer, path.GetString(), len + 1);
    return len;
}

// stat follows links, so a link with a missing target counts as absent, also for PathFileExistsW.
// Read-only means no write bit for owner, group or others: 0444 is, 0644 is not.
DWORD GetFileAttributesW(LPCWSTR path)
{
    struct stat st{};
    if (!path || ::stat(plat::ToNativePath(path).c_str(), &st) != 0)
        return INVALID_FILE_ATTRIBUTES;
    if (S_ISDIR(st.st_mode))
        return FILE_ATTRIBUTE_DIRECTORY;
    return (st.st_mode & 0222) == 0 ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL;
}

BOOL PathFileExistsW(LPCWSTR path) { return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }

// Makes one level and fails if the name exists. As the path is matched without regard to case,
// asking for Data also fails beside data.
BOOL CreateDirectoryW(LPCWSTR path, void*)
{
    return path && ::mkdir(plat::ToNativePath(path).c_str(), 0755) == 0;
}

BOOL DeleteFileW(LPCWSTR path) { return path && ::unlink(plat::ToNativePath(path).c_str()) == 0; }

namespace plat {

// True, with errno set, when the move must not go ahead. Without MOVEFILE_REPLACE_EXISTING an
// existing entry blocks it, even a dangling link; with the flag, only a folder or a regular file
// without write bits does. rename would replace such a read-only file, since it looks at the
// folder's permissions.
bool RefusesMoveOnto(const std::string& nativeTarget, DWORD dwFlags)
{
    struct stat st{};
    if (::lstat(nativeTarget.c_str(), &st) != 0)
        return false;
    if (!(dwFlags & MOVEFILE_REPLACE_EXISTING))
        errno = EEXIST;
    else if (S_ISDIR(st.st_mode))
        errno = EISDIR;
    else if (S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0)
        errno = EACCES;
    else
        return false;
    return true;
}

} // namespace plat

BOOL MoveFileExW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, DWORD dwFlags)
{
    if (!lpExistingFileName || !lpNewFileName) {
        errno = EINVAL;
        return FALSE;
    }
    const std::string from = plat::ToNativePath(lpExistingFileName);
    const std::string to = plat::ToNativePath(lpNewFileName);
    if (plat::RefusesMoveOnto(to, dwFlags))
        return FALSE;
    // The contents must reach the disk before the new name does; if the flush fails, nothing has
    // been moved yet.
    if ((dwFlags & MOVEFILE_WRITE_THROUGH) && !plat::SyncFile(lpExistingFileName))
        return FALSE;
    if (::rename(from.c_str(), to.c_str()) != 0)
        return FALSE;
    if (plat::g_pfnFileStep)
        plat::g_pfnFileStep("rename", from, to);
    return TRUE;
}

BOOL CreateHardLinkW(LPCWSTR lpFileName, LPCWSTR lpExistingFileName, void*)
{
    if (!lpFileName || !lpExistingFileName) {
        errno = EINVAL;
        return FALSE;
    }
    // link takes the existing name first, the reverse of this function's parameters.
    return ::link(plat::ToNativePath(lpExistingFileName).c_str(), plat::ToNativePath(lpFileName).c_str()) == 0;
}

// Holds the whole source in memory and replaces the target in one rename. The mode is copied last,
// so a failure there returns FALSE with the new contents already in place.
BOOL CopyFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, BOOL bFailIfExists)
{
    if (!lpExistingFileName || !lpNewFileName) {
        errno = EINVAL;
        return FALSE;
    }
    const std::string to = plat::ToNativePath(lpNewFileName);
    struct stat st{};
    if (bFailIfExists && ::lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return FALSE;
    }
    const std::optional<std::string> bytes = plat::ReadFileBytes(lpExistingFileName);
    if (!bytes)
        return FALSE;
    if (!plat::WriteFileBytes(lpNewFileName, *bytes))
        return FALSE;
    return plat::CopyFileMode(lpExistingFileName, lpNewFileName);
}

namespace plat {

BOOL CopyFileMode(LPCWSTR from, LPCWSTR to)
{
    struct stat st{};
    if (!from || !to) {
        errno = EINVAL;
        return FALSE;
    }
    if (::stat(ToNativePath(from).c_str(), &st) != 0)
        return FALSE;
    // The mask keeps the permission, set-id and sticky bits and drops the file type.
    return ::chmod(ToNativePath(to).c_str(), st.st_mode & 07777) == 0;
}

} // namespace plat

std::FILE* _wfopen(LPCWSTR path, LPCWSTR mode)
{
    if (!path || !mode)
        return nullptr;
    // The text flag t is not a standard C mode letter, so rt is passed on as r.
    std::string m;
    for (const wchar_t* p = mode; *p; ++p)
        if (*p != L't')
            m += static_cast<char>(*p);
    return std::fopen(plat::ToNativePath(path).c_str(), m.c_str());
}

// ---------------------------------------------------------------------------------------------
// CFile, CStdioFile

CFile::~CFile() { Close(); }

// A file already open is closed first, even if the new open then fails. Writing without modeCreate
// needs an existing file and keeps its contents; modeCreate empties it unless modeNoTruncate is
// also set.
BOOL CFile::Open(LPCWSTR path, UINT nOpenFlags)
{
    Close();
    if (!path)
        return FALSE;
    const bool write = (nOpenFlags & (modeWrite | modeReadWrite)) != 0;
    const bool create = (nOpenFlags & modeCreate) != 0;
    const bool keep = (nOpenFlags & modeNoTruncate) != 0;
    const std::string native = plat::ToNativePath(path);
    const char* mode = "rb";
    if (write && create && !keep)
        mode = (nOpenFlags & modeReadWrite) ? "w+b" : "wb";
    else if (write)
        mode = "r+b";
    m_fp = std::fopen(native.c_str(), mode);
    // r+b does not create files, so a missing one is made by this second try.
    if (!m_fp && write && create && keep)
        m_fp = std::fopen(native.c_str(), "w+b");
    if (!m_fp)
        return FALSE;
    m_strPath = path;
    return TRUE;
}

void CFile::Close()
{
    if (m_fp) {
        std::fclose(m_fp);
        // Clearing the pointer lets Open and the destructor call Close again without a double
        // fclose.
        m_fp = nullptr;
    }
}

// A count below nCount means the end of the file or an error; the result does not tell which.
UINT CFile::Read(void* buffer, UINT nCount)
{
    if (!m_fp || !buffer)
        return 0;
    return static_cast<UINT>(std::fread(buffer, 1, nCount, m_fp));
}

BOOL CFile::Write(const void* buffer, UINT nCount)
{
    if (!m_fp || (!buffer && nCount))
        return FALSE;
    return std::fwrite(buffer, 1, nCount, m_fp) == nCount;
}

BOOL CFile::Flush() { return m_fp && std::fflush(m_fp) == 0; }

// This is the size the system knows; bytes still in the stream's buffer count only after Flush.
ULONGLONG CFile::GetLength() const
{
    struct stat st{};
    if (!m_fp || ::fstat(::fileno(m_fp), &st) != 0)
        return 0;
    return static_cast<ULONGLONG>(st.st_size);
}

// The bytes ab\r\n\r\ncd give ab, an empty line and cd, and then FALSE. The flag any is what tells
// an empty line from the end of the file.
BOOL CStdioFile::ReadString(CStringA& line)
{
    line.Empty();
    if (!m_fp)
        return FALSE;
    std::string bytes;
    int c;
    bool any = false;
    while ((c = std::fgetc(m_fp)) != EOF) {
        any = true;
        if (c == '\n')
            break;
        bytes += static_cast<char>(c);
    }
    if (!any)
        return FALSE;
    if (!bytes.empty() && bytes.back() == '\r')
        bytes.pop_back();
    line = CStringA(std::move(bytes));
    return TRUE;
}

// Decoding waits until the line is complete. Splitting at the byte \n cuts no character, because
// the second byte of a GBK pair is 0x40 or above.
BOOL CStdioFile::ReadString(CString& line)
{
    CStringA bytes;
    const BOOL ok = ReadString(bytes);
    line = CString(bytes);
    return ok;
}

// Adds no line ending and leaves \n as it is. The count is in GBK bytes, so two Chinese characters
// write 4.
BOOL CStdioFile::WriteString(LPCWSTR text)
{
    if (!text)
        return FALSE;
    const std::string bytes = plat::WideToGbk(text);
    return Write(bytes.data(), static_cast<UINT>(bytes.size()));
}
