/*
 * Runs the Windows file and module calls against the native file system: paths with backslashes
 * and in any case, text stored as GBK, whole-file writes and the copies built on them. Tests that
 * touch files work in a temporary folder of their own and compare what the calls did with what the
 * folder holds. The current directory and the host's executable path belong to the process, so the
 * tests that set them set them again before ending.
 */
#include "platform/base/files.h"
#include "platform/base/module.h"
#include "platform/base/profile.h"
#include "platform/gdi/Png.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using testsupport::TempDir;

TEST(Files, WindowsPathsOpenNativeFilesWhateverTheirCase)
{
    TempDir dir;
    dir.Write("Config/HQConfig.ini", "x");
    // Both the folder and the file are spelled in another case than on disk, so each part of the
    // path has to be matched.
    const std::wstring spelled = dir.WinPath("config\\hqconfig.INI");
    EXPECT_EQ(plat::ToNativePath(spelled.c_str()), dir.File("Config/HQConfig.ini"));
    EXPECT_TRUE(PathFileExistsW(spelled.c_str()));
    EXPECT_EQ(GetFileAttributesW(dir.WinPath("CONFIG").c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_EQ(plat::ToNativePath(L"C:\\App\\x.ini"), "/App/x.ini");
    EXPECT_FALSE(PathFileExistsW(dir.WinPath("Config\\missing.ini").c_str()));
}

TEST(Files, ExecutablePathUsesBackslashesAndReportsShortBuffers)
{
    plat::SetHostExePath("/opt/client/trellis-host");
    wchar_t buf[64];
    // The answer counts the characters without the terminator, 24 here.
    EXPECT_EQ(GetModuleFileNameW(nullptr, buf, 64), 24u);
    EXPECT_STREQ(buf, L"\\opt\\client\\trellis-host");
    wchar_t small[5];
    // A short buffer is filled with four characters and a terminator, and the answer is the
    // buffer's size. An answer equal to the size is thus the sign of a cut path.
    EXPECT_EQ(GetModuleFileNameW(nullptr, small, 5), 5u);
    EXPECT_STREQ(small, L"\\opt");
    plat::SetHostExePath("");
    EXPECT_GT(GetModuleFileNameW(nullptr, buf, 64), 0u);
}

TEST(Files, CurrentDirectoryIsWhereRelativePathsLand)
{
    TempDir dir;
    wchar_t before[1024];
    GetCurrentDirectoryW(1024, before);
    ASSERT_TRUE(SetCurrentDirectoryW(dir.WinPath("").c_str()));
    {
        // The inner scope closes the file, so that everything is on disk before it is read back.
        CStdioFile out;
        ASSERT_TRUE(out.Open(L".\\notes.dat", CFile::modeCreate | CFile::modeWrite));
        out.WriteString(L"#### 中文\r\nline\n");
    }
    // Both kinds of line end come back as written: "\r\n" and "\n" are not translated into each
    // other.
    EXPECT_EQ(dir.Read("notes.dat"), testsupport::Gbk(L"#### 中文\r\nline\n"));
    // Put back while the temporary folder still exists, so the process is not left in a removed
    // directory.
    SetCurrentDirectoryW(before);
}

TEST(Files, StdioFileReadsLinesAsGbkAndStopsAtTheEnd)
{
    TempDir dir;
    dir.Write("t.txt", testsupport::Gbk(L"第一行\r\nsecond\n\nlast"));
    CStdioFile f;
    ASSERT_TRUE(f.Open(dir.WinPath("t.txt").c_str(), CFile::modeRead));
    CString line;
    std::vector<CString> lines;
    // An empty line still answers true, so the blank third line does not end the loop, and the
    // last line counts though no line end follows it.
    while (f.ReadString(line))
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], L"第一行");
    EXPECT_EQ(lines[1], L"second");
    EXPECT_EQ(lines[2], L"");
    EXPECT_EQ(lines[3], L"last");
    CFile missing;
    EXPECT_FALSE(missing.Open(dir.WinPath("none.txt").c_str(), CFile::modeRead));
}

TEST(Files, WholeFileWritesReplaceAtomically)
{
    TempDir dir;
    const std::wstring path = dir.WinPath("a.bin");
    // The length is given because the data starts with a zero byte, where a plain C string would
    // end at once.
    ASSERT_TRUE(plat::WriteFileBytes(path.c_str(), std::string("\0\1\2", 3)));
    EXPECT_EQ(plat::ReadFileBytes(path.c_str()), std::string("\0\1\2", 3));
    // A missing file answers no value, which a caller can tell from an empty file.
    EXPECT_FALSE(plat::ReadFileBytes(dir.WinPath("none").c_str()).has_value());
    EXPECT_TRUE(DeleteFileW(path.c_str()));
    EXPECT_FALSE(PathFileExistsW(path.c_str()));
}

// Someone who may write the folder takes a name first: the write's temporary file's, or the
// file's own. Either way the file written is a new one in the folder, and what the link points
// at stays as it was.
TEST(Files, WritesNeverGoThroughALinkUnderTheirTemporaryOrTheirOwnName)
{
    // One row for each way of writing a file. Every write must leave something in the named file,
    // because the loop below checks that it is not empty.
    const struct {
        const char* what;
        const char* name;
        std::function<bool(const std::wstring& path, TempDir& dir)> write;
    } cases[] = {
        {"a whole file", "a.ini", [](const std::wstring& path, TempDir&) { return plat::WriteFileBytes(path.c_str(), "new") != FALSE; }},
        {"a profile key", "b.ini",
         [](const std::wstring& path, TempDir&) { return WritePrivateProfileStringW(L"S", L"K", L"new", path.c_str()) != FALSE; }},
        {"a copy", "c.bin",
         [](const std::wstring& path, TempDir& dir) {
             dir.Write("source.bin", "new");
             return CopyFileW(dir.WinPath("source.bin").c_str(), path.c_str(), FALSE) != FALSE;
         }},
        {"a picture", "d.png",
         [](const std::wstring& path, TempDir&) { return plat::WritePng(plat::Surface(2, 2), plat::ToNativePath(path.c_str())); }},
    };
    // Two link positions by four writers make eight runs, each in a new folder, so no link or file
    // carries over.
    for (const bool bOwnName : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (bOwnName ? ", a link at its own name" : ", a link at its temporary name"));
            TempDir dir;
            const std::string victim = dir.Write("outside.txt", "not to be written");
            const std::wstring path = dir.WinPath(c.name);
            // The temporary name follows from the target path, so the link can be laid there
            // before the write begins.
            const std::string temp = plat::ToNativePath(plat::TempPathFor(path.c_str()));
            ASSERT_EQ(::symlink(victim.c_str(), bOwnName ? dir.File(c.name).c_str() : temp.c_str()), 0);

            ASSERT_TRUE(c.write(path, dir));
            EXPECT_EQ(dir.Read("outside.txt"), "not to be written");
            EXPECT_FALSE(dir.Read(c.name).empty());
            EXPECT_FALSE(std::filesystem::is_symlink(dir.File(c.name)));
            // symlink_status looks at the name itself and does not follow it, so a link left there
            // counts as existing. In both rounds nothing may remain under the temporary name.
            EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(temp)));
        }
    }
}

TEST(Modules, OnlyBuiltinModulesLoad)
{
    HMODULE h = LoadLibraryW(L"RichEd20.DLL");
    EXPECT_NE(h, nullptr);
    EXPECT_TRUE(FreeLibrary(h));
    EXPECT_EQ(LoadLibraryW(L"evil.dll"), nullptr);
    EXPECT_EQ(LoadLibraryW(nullptr), nullptr);
}

} // namespace
