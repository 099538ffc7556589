/*
 * Exercises the Windows-style file calls of the platform layer: wildcard matching, folder
 * searches, moving a file and reading attributes. Matching is checked on plain strings, the rest
 * on real files that each test creates in its own temporary folder. The files are set up with the
 * standard library and chmod, then looked at through the Windows names, so the tests also cover
 * how paths and permissions are carried over. No test depends on another.
 */
#include "platform/base/files.h"
#include "platform/base/findfile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>

namespace {

using testsupport::TempDir;

TEST(FindFile, WildcardsMatchWithoutRegardToCase)
{
    struct Case {
        const wchar_t* szName;
        const wchar_t* szPattern;
        bool bMatch;
    };
    // The pattern has to cover the whole name, so "a.upd.bak" fails "*.upd". In "abcabd" against
    // "*abd" the first "ab" is followed by c, so the star has to be retried further on and take
    // "abc"; a matcher that never goes back would fail here. A star may stand for nothing, a
    // question mark needs exactly one character, and an empty pattern does not match "a".
    const Case cases[] = {
        {L"Main.exe.upd", L"*.upd", true},   {L"MAIN.EXE.UPD", L"*.upd", true}, {L"Main.exe", L"*.upd", false},
        {L"a.upd.bak", L"*.upd", false},     {L".upd", L"*.upd", true},         {L"x.upd", L"?.upd", true},
        {L"xy.upd", L"?.upd", false},        {L"abcabd", L"*abd", true},        {L"abcab", L"*abd", false},
        {L"数据.dll.upd", L"数据*", true},   {L"", L"*", true},                 {L"a", L"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plat::MatchesWildcard(c.szName, c.szPattern), c.bMatch) << c.szName << " / " << c.szPattern;
}

TEST(FindFile, ASearchListsTheMatchesOfAFolderOnce)
{
    TempDir dir;
    dir.Write("Main.exe.upd", "1");
    dir.Write("data.DLL.UPD", "22");
    dir.Write("Main.exe", "3");
    // A folder whose name fits the pattern is listed like a file, told apart only by its
    // attribute.
    std::filesystem::create_directory(dir.Path() / "sub.upd");

    WIN32_FIND_DATAW data;
    HANDLE h = FindFirstFileW(dir.WinPath("*.upd").c_str(), &data);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    std::vector<std::wstring> names;
    // FindFirstFileW has already filled in the first match, so it is recorded before the next one
    // is asked for.
    do {
        names.push_back(data.cFileName);
        if (names.back() == L"data.DLL.UPD") {
            EXPECT_EQ(data.nFileSizeLow, 2u);
        }
        if (names.back() == L"sub.upd") {
            EXPECT_TRUE(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
        }
    } while (FindNextFileW(h, &data));
    EXPECT_TRUE(FindClose(h));
    // Sorted so that the test does not depend on the order in which the folder is read. Capitals
    // sort first, which puts "Main.exe.upd" ahead of "data.DLL.UPD".
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Main.exe.upd", L"data.DLL.UPD", L"sub.upd"}));

    // An exact name finds the file whatever its case; a missing one finds nothing.
    h = FindFirstFileW(dir.WinPath("MAIN.EXE").c_str(), &data);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_STREQ(data.cFileName, L"Main.exe");
    EXPECT_FALSE(FindNextFileW(h, &data));
    FindClose(h);
    EXPECT_EQ(FindFirstFileW(dir.WinPath("Gone.exe").c_str(), &data), INVALID_HANDLE_VALUE);
    // A missing folder gives the same invalid handle as a missing file.
    EXPECT_EQ(FindFirstFileW(dir.WinPath("missing\\*.upd").c_str(), &data), INVALID_HANDLE_VALUE);
}

TEST(FindFile, MoveFileReplacesOnlyWhatWindowsWouldReplace)
{
    struct Case {
        const char* szName;
        // Prepares what stands at "to" before the move; a plain function pointer is enough because
        // the lambdas capture nothing.
        void (*pfnTarget)(const TempDir&);
        DWORD dwFlags;
        bool bMoved;
    };
    // The read-only case matters because a POSIX rename goes by the folder's permissions and would
    // replace such a file, whereas MoveFileExW must refuse even with the replace flag.
    const Case cases[] = {
        {"no target", [](const TempDir&) {}, 0, true},
        {"existing target without the flag", [](const TempDir& d) { d.Write("to", "old"); }, 0, false},
        {"existing target", [](const TempDir& d) { d.Write("to", "old"); }, MOVEFILE_REPLACE_EXISTING, true},
        {"read-only target", [](const TempDir& d) { ::chmod(d.Write("to", "old").c_str(), 0444); },
         MOVEFILE_REPLACE_EXISTING, false},
        {"folder in the way", [](const TempDir& d) { std::filesystem::create_directory(d.Path() / "to"); },
         MOVEFILE_REPLACE_EXISTING, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        // A new folder for each case, so no "from" or "to" is left over from the one before.
        TempDir dir;
        dir.Write("from", "new");
        c.pfnTarget(dir);
        EXPECT_EQ(MoveFileExW(dir.WinPath("from").c_str(), dir.WinPath("to").c_str(), c.dwFlags) != FALSE, c.bMoved);
        // A refused move must leave the source where it was, and a successful one must not leave a
        // copy behind.
        EXPECT_EQ(std::filesystem::exists(dir.Path() / "from"), !c.bMoved);
        if (c.bMoved) {
            EXPECT_EQ(dir.Read("to"), "new");
        }
    }
}

TEST(FindFile, ReadOnlyFilesSayItInTheirAttributes)
{
    TempDir dir;
    ::chmod(dir.Write("ro.ini", "x").c_str(), 0444);
    dir.Write("rw.ini", "x");
    // Compared for equality, not by bit: mode 0444 has no write bit and gives the read-only
    // attribute alone, and FILE_ATTRIBUTE_NORMAL is only valid when no other attribute is set.
    EXPECT_EQ(GetFileAttributesW(dir.WinPath("ro.ini").c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(GetFileAttributesW(dir.WinPath("rw.ini").c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL));
}

} // namespace
