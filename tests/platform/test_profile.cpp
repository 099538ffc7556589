#include "platform/base/profile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using testsupport::Gbk;
using testsupport::TempDir;
using testsupport::Utf16LeWithBom;

const std::wstring kIni = L"; colours and sessions\r\n"
                          L"[TradeTime]\r\n"
                          L"AmStart = 925\r\n"
                          L"amend=1130\r\n"
                          L"PmEnd=abc\r\n"
                          L"Neg=-5\r\n"
                          L"Hex=0x1F\r\n"
                          L"Lead=12abc\r\n"
                          L"\r\n"
                          L"[字体]\r\n"
                          L"FaceName=  \"宋体\"  \r\n"
                          L"Empty=\r\n";

// The same file in both encodings a client's folder holds.
class ProfileFile : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        const std::string bytes = GetParam() ? Utf16LeWithBom(kIni) : Gbk(kIni);
        m_dir.Write("cfg.ini", bytes);
        m_path = m_dir.WinPath("cfg.ini");
    }
    TempDir m_dir;
    std::wstring m_path;
};

TEST_P(ProfileFile, IntegersFollowWindowsRules)
{
    struct Case {
        const wchar_t* section;
        const wchar_t* key;
        int def;
        int want;
    } cases[] = {
        {L"TradeTime", L"AmStart", 0, 925},   // blanks around '=' are trimmed
        {L"TRADETIME", L"AMEND", 0, 1130},    // names match without case
        {L"TradeTime", L"PmEnd", 1500, 0},    // present but not a number: 0, not the default
        {L"TradeTime", L"PmStart", 1300, 1300}, // missing key: the default
        {L"Missing", L"AmStart", 7, 7},       // missing section
        {L"TradeTime", L"Neg", 0, -5},
        {L"TradeTime", L"Hex", 0, 31},
        {L"TradeTime", L"Lead", 0, 12},
    };
    for (const auto& c : cases)
        EXPECT_EQ(static_cast<int>(GetPrivateProfileIntW(c.section, c.key, c.def, m_path.c_str())), c.want)
            << static_cast<const void*>(c.key);
}

TEST_P(ProfileFile, StringsAreTrimmedUnquotedAndTruncatedToTheBuffer)
{
    wchar_t buf[32];
    EXPECT_EQ(GetPrivateProfileStringW(L"字体", L"facename", L"x", buf, 32, m_path.c_str()), 2u);
    EXPECT_STREQ(buf, L"宋体");
    EXPECT_EQ(GetPrivateProfileStringW(L"字体", L"Empty", L"x", buf, 32, m_path.c_str()), 0u);
    EXPECT_STREQ(buf, L"");
    EXPECT_EQ(GetPrivateProfileStringW(L"字体", L"None", L"dflt  ", buf, 32, m_path.c_str()), 4u);
    EXPECT_STREQ(buf, L"dflt");
    wchar_t small[4];
    EXPECT_EQ(GetPrivateProfileStringW(L"TradeTime", L"AmStart", L"", small, 3, m_path.c_str()), 2u);
    EXPECT_STREQ(small, L"92");
}

TEST_P(ProfileFile, ListsSectionsAndKeys)
{
    wchar_t buf[64];
    const DWORD n = GetPrivateProfileStringW(nullptr, nullptr, nullptr, buf, 64, m_path.c_str());
    EXPECT_EQ(std::wstring(buf, n), std::wstring(L"TradeTime\0字体\0", 13));
    const DWORD k = GetPrivateProfileStringW(L"字体", nullptr, nullptr, buf, 64, m_path.c_str());
    EXPECT_EQ(std::wstring(buf, k), std::wstring(L"FaceName\0Empty\0", 15));
}

TEST_P(ProfileFile, WritingKeepsEncodingAndEveryOtherLine)
{
    ASSERT_TRUE(WritePrivateProfileStringW(L"tradetime", L"PmEnd", L"1600", m_path.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringW(L"字体", L"Height", L"-12", m_path.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringW(L"New", L"K", L"中文", m_path.c_str()));
    EXPECT_EQ(GetPrivateProfileIntW(L"TradeTime", L"PmEnd", 0, m_path.c_str()), 1600u);
    EXPECT_EQ(static_cast<int>(GetPrivateProfileIntW(L"字体", L"Height", 0, m_path.c_str())), -12);
    wchar_t buf[16];
    GetPrivateProfileStringW(L"New", L"K", L"", buf, 16, m_path.c_str());
    EXPECT_STREQ(buf, L"中文");
    const std::string bytes = m_dir.Read("cfg.ini");
    EXPECT_EQ(bytes.rfind("\xFF\xFE", 0) == 0, GetParam());
    const std::string comment = GetParam() ? Utf16LeWithBom(L"; colours").substr(2) : std::string("; colours");
    EXPECT_NE(bytes.find(comment), std::string::npos);

    ASSERT_TRUE(WritePrivateProfileStringW(L"TradeTime", L"AmStart", nullptr, m_path.c_str()));
    EXPECT_EQ(GetPrivateProfileIntW(L"TradeTime", L"AmStart", 1, m_path.c_str()), 1u);
    ASSERT_TRUE(WritePrivateProfileStringW(L"字体", nullptr, nullptr, m_path.c_str()));
    EXPECT_EQ(GetPrivateProfileStringW(L"字体", L"FaceName", L"gone", buf, 16, m_path.c_str()), 4u);
    EXPECT_EQ(GetPrivateProfileIntW(L"New", L"K", 9, m_path.c_str()), 0u); // section after it survived
}

INSTANTIATE_TEST_SUITE_P(Encodings, ProfileFile, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Utf16Le" : "Gbk"; });

TEST(Profile, MissingFileGivesDefaultsAndWritingCreatesAnAnsiFile)
{
    TempDir dir;
    const std::wstring path = dir.WinPath("Config\\..\\new.ini");
    EXPECT_EQ(GetPrivateProfileIntW(L"HQUI", L"CD_MODE", 8, path.c_str()), 8u);
    wchar_t buf[8];
    EXPECT_EQ(GetPrivateProfileStringW(L"A", L"B", nullptr, buf, 8, path.c_str()), 0u);
    ASSERT_TRUE(WritePrivateProfileStringW(L"TECH_INDEX", L"KLINE_CURRENT", L"3", dir.WinPath("new.ini").c_str()));
    EXPECT_EQ(dir.Read("new.ini"), "[TECH_INDEX]\r\nKLINE_CURRENT=3\r\n");
    EXPECT_FALSE(WritePrivateProfileStringW(L"A", L"B", L"C", dir.WinPath("no/such/dir/x.ini").c_str()));
}

} // namespace
