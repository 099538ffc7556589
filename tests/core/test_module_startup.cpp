// The module's start-up: the menu drawing style from the client's system file, the indicator
// notes from the current directory, and the paths in the host's folder.
#include "core/HostPath.h"
#include "core/TrellisApp.h"
#include "platform/base/files.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using testsupport::TempDir;

// Points the executable path into a temporary client folder and the current directory at it;
// both are put back afterwards.
class ClientFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        GetCurrentDirectoryW(1024, m_szCwd);
        plat::SetHostExePath(m_dir.File("client.exe"));
        ASSERT_TRUE(SetCurrentDirectoryW(m_dir.WinPath("").c_str()));
    }
    void TearDown() override
    {
        SetCurrentDirectoryW(m_szCwd);
        plat::SetHostExePath("");
        CTrellisApp& app = *GetTrellisApp();
        app.ExitInstance();
        app.InitInstance();
    }
    // Runs the start-up again in this folder.
    CTrellisApp& Restart()
    {
        CTrellisApp& app = *GetTrellisApp();
        app.ExitInstance();
        app.InitInstance();
        return app;
    }
    TempDir m_dir;
    wchar_t m_szCwd[1024] = {};
};

TEST_F(ClientFolder, MenuDrawModeComesFromTheSystemFileWithinItsRange)
{
    struct Case {
        const char* file; // nullptr: no file
        int mode;
    } cases[] = {
        {nullptr, 8}, {"[HQUI]\r\nCD_MODE=-1\r\n", 8}, {"[HQUI]\r\nCD_MODE=12\r\n", 8},
        {"[HQUI]\r\nCD_MODE=0\r\n", 0}, {"[HQUI]\r\nCD_MODE=11\r\n", 11}, {"[HQUI]\r\nCD_MODE=abc\r\n", 0},
        {"[HQUI]\r\nOTHER=3\r\n", 8}, {"[hqui]\r\ncd_mode = 5\r\n", 5},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(m_dir.Path() / "Config" / "QNClientSystemInfo_RV.ini");
        if (c.file)
            m_dir.Write("Config/QNClientSystemInfo_RV.ini", c.file);
        EXPECT_EQ(Restart().m_nMenuDrawMode, c.mode) << (c.file ? c.file : "no file");
        EXPECT_EQ(CNewMenu::GetMenuDrawMode(), static_cast<UINT>(c.mode));
        EXPECT_EQ(CNewMenu::GetMenuTransparency(), 255);
    }
}

TEST_F(ClientFolder, NotesAreReadBySectionFromGbkText)
{
    m_dir.Write("TechIndexNote.dat", testsupport::Gbk(L"lost before any section\n"
                                                      L"####  MACD  \n"
                                                      L"平滑异同移动平均线\n"
                                                      L"第二行\r\n"
                                                      L"#### KDJ\n"
                                                      L"随机指标\n"
                                                      L"#### MACD\n"
                                                      L"a later MACD is dropped\n"
                                                      L"#### RSI\n"
                                                      L"\n"
                                                      L"相对强弱"));
    CTrellisApp& app = Restart();
    ASSERT_EQ(app.m_mapTechNotes.size(), 3u);
    EXPECT_EQ(app.m_mapTechNotes.count(L"MACD"), 1u); // the name is trimmed
    EXPECT_EQ(app.m_mapTechNotes[L"MACD"], (std::vector<CString>{L"平滑异同移动平均线\n", L"第二行\n"}));
    EXPECT_EQ(app.m_mapTechNotes[L"KDJ"], (std::vector<CString>{L"随机指标\n"}));
    // The last section needs no "#" after it.
    EXPECT_EQ(app.m_mapTechNotes[L"RSI"], (std::vector<CString>{L"\n", L"相对强弱\n"}));

    // A second read keeps what is there without reading the file again.
    m_dir.Write("TechIndexNote.dat", "#### OTHER\nx\n");
    EXPECT_TRUE(app.LoadTechIndexNotes());
    EXPECT_EQ(app.m_mapTechNotes.count(L"OTHER"), 0u);
}

TEST_F(ClientFolder, MissingNotesLeaveTheMapEmptyAndShutdownClearsIt)
{
    CTrellisApp& app = Restart();
    EXPECT_TRUE(app.m_mapTechNotes.empty());
    EXPECT_FALSE(app.LoadTechIndexNotes());
    m_dir.Write("TechIndexNote.dat", "#### BOLL\nband\n");
    EXPECT_TRUE(app.LoadTechIndexNotes());
    EXPECT_EQ(app.m_mapTechNotes.size(), 1u);
    app.ExitInstance();
    EXPECT_TRUE(app.m_mapTechNotes.empty());
}

TEST(HostPaths, AreBuiltFromTheExecutablesFolder)
{
    plat::SetHostExePath("/App/host.exe");
    EXPECT_EQ(MakeHostPath(L"\\Config\\HQConfig.ini"), L"\\App\\Config\\HQConfig.ini");
    EXPECT_EQ(GetHostExeDir(), L"\\App");
    plat::SetHostExePath("host.exe"); // a path without a folder
    EXPECT_EQ(MakeHostPath(L"\\ColorFont.ini"), L".\\ColorFont.ini");
    EXPECT_EQ(GetHostExeDir(), L"host.exe");
    plat::SetHostExePath("");
}

} // namespace
