// The INI file held in memory: round trips in UTF-16LE and GBK, the line rules, names that
// differ in case, odd lines, and saves that cannot write.
#include "core/IniFile.h"
#include "platform/base/debug.h"
#include "tests/support/ReadOnlyFolder.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

using testsupport::Gbk;
using testsupport::TempDir;
using testsupport::Utf16LeWithBom;

class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override { plat::SetDebugOutputToStderr(false); }
    void TearDown() override { plat::SetDebugOutputToStderr(true); }

    std::wstring Path() const { return m_dir.WinPath("sl.ini"); }
    std::string Bytes() const { return m_dir.Read("sl.ini"); }

    TempDir m_dir;
};

// A file as a user's editor leaves it: unsorted, comments of both kinds, tabs and blanks.
const std::wstring kEdited = L"; 短线精灵的筛选\n"
                             L"[火箭发射]\n"
                             L"\tName = 1 \n"
                             L"# 涨速\n"
                             L"[封涨停板]\n"
                             L"Name=0\n"
                             L"备注=大单;买入\n";
// What Save writes of it: sections and keys in name order, comments with ";", CR LF endings.
const std::wstring kSaved = L"; 短线精灵的筛选\r\n"
                            L"\r\n"
                            L"[封涨停板]\r\n"
                            L"Name=0\r\n"
                            L"备注=大单;买入\r\n"
                            L"\r\n"
                            L"[火箭发射]\r\n"
                            L"; 涨速\r\n"
                            L"Name=1\r\n"
                            L"\r\n";

TEST_F(IniFileTest, AUtf16FileRoundTripsInUtf16)
{
    m_dir.Write("sl.ini", Utf16LeWithBom(kEdited));
    CIniFile ini(Path());
    ASSERT_TRUE(ini.Load());
    EXPECT_TRUE(ini.m_bUnicode);
    EXPECT_EQ(ini.GetInt(L"火箭发射", L"Name", 7), 1);
    EXPECT_EQ(ini.GetValue(L"封涨停板", L"备注"), L"大单;买入");
    ini.SetInt(L"新高", L"Name", 1);
    ASSERT_TRUE(ini.Save());
    EXPECT_EQ(Bytes(), Utf16LeWithBom(L"; 短线精灵的筛选\r\n\r\n[封涨停板]\r\nName=0\r\n备注=大单;买入\r\n\r\n"
                                      L"[新高]\r\nName=1\r\n\r\n[火箭发射]\r\n; 涨速\r\nName=1\r\n\r\n"));

    CIniFile again(Path());
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.GetInt(L"新高", L"Name", 0), 1);
}

TEST_F(IniFileTest, AGbkFileRoundTripsInGbkWithOneLineEnd)
{
    m_dir.Write("sl.ini", Gbk(kEdited));
    CIniFile ini(Path());
    ASSERT_TRUE(ini.Load());
    EXPECT_FALSE(ini.m_bUnicode);
    EXPECT_EQ(ini.GetValue(L"封涨停板", L"备注"), L"大单;买入");
    ASSERT_TRUE(ini.Save());
    EXPECT_EQ(Bytes(), Gbk(kSaved));
    EXPECT_EQ(Bytes().find("\r\r"), std::string::npos);

    // A file saved with doubled carriage returns by an older writer reads as single line ends.
    std::string doubled;
    for (char c : Gbk(kSaved))
        doubled += c == '\r' ? std::string("\r\r") : std::string(1, c);
    m_dir.Write("sl.ini", doubled);
    CIniFile old(Path());
    ASSERT_TRUE(old.Load());
    EXPECT_EQ(old.GetValue(L"火箭发射", L"Name"), L"1");
    ASSERT_TRUE(old.Save());
    EXPECT_EQ(Bytes(), Gbk(kSaved));
}

TEST_F(IniFileTest, LinesAreReadByTheirFirstMark)
{
    const struct {
        const wchar_t* line;
        const wchar_t* section; // where the line lands: a key ...
        const wchar_t* key;
        const wchar_t* value;
        const wchar_t* comment; // ... or a comment of section [s]
    } cases[] = {
        {L"a=b;c", L"s", L"a", L"b;c", nullptr},
        {L"x;y=1", L"s", nullptr, nullptr, L"y=1"},
        {L"#注释", L"s", nullptr, nullptr, L"注释"},
        {L"\t  key \t= v \t", L"s", L"key", L"v", nullptr},
        {L"   =v", L"s", L"", L"v", nullptr},
        {L"中文键=中文值", L"s", L"中文键", L"中文值", nullptr},
        {L"[a]b]\nk=1", L"a]b", L"k", L"1", nullptr},
        {L"[open\nk=2", L"s", L"k", L"2", nullptr},
        {L"no marks here\nk=3", L"s", L"k", L"3", nullptr},
    };
    int nCase = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(nCase++);
        CIniFile ini(L"unused.ini");
        ini.Parse(std::wstring(L"[s]\n") + c.line + L"\n");
        const CIniFile::Section& section = ini.m_mapSections.at(c.section);
        if (c.key) {
            ASSERT_EQ(section.m_mapKeys.count(c.key), 1u);
            EXPECT_EQ(section.m_mapKeys.at(c.key), c.value);
            EXPECT_TRUE(ini.m_mapSections.at(L"s").m_vecComments.empty());
        } else {
            ASSERT_EQ(section.m_vecComments.size(), 1u);
            EXPECT_EQ(section.m_vecComments[0], c.comment);
            EXPECT_TRUE(section.m_mapKeys.empty());
        }
    }
}

TEST_F(IniFileTest, KeysBeforeTheFirstSectionLandInTheUnnamedOne)
{
    m_dir.Write("sl.ini", Gbk(L"k=1\n[a]\nj=2\n"));
    CIniFile ini(Path());
    ASSERT_TRUE(ini.Load());
    EXPECT_EQ(ini.GetValue(L"", L"k"), L"1");
    ASSERT_TRUE(ini.Save());
    EXPECT_EQ(Bytes(), "[]\r\nk=1\r\n\r\n[a]\r\nj=2\r\n\r\n");
}

TEST_F(IniFileTest, AnOddLineIsKeptAndTheRestIsRead)
{
    // A stray control character at the start of a line (a damaged editor save).
    m_dir.Write("sl.ini", Gbk(L"[a]\nk=1\n\x01odd=2\n[b]\nj=3\n"));
    std::vector<std::string> trace;
    plat::SetDebugOutputSink([&](const std::string& s) { trace.push_back(s); });
    CIniFile ini(Path());
    ASSERT_TRUE(ini.Load());
    plat::SetDebugOutputSink({});
    EXPECT_EQ(trace.size(), 1u);
    EXPECT_EQ(ini.GetValue(L"b", L"j"), L"3");
    EXPECT_EQ(ini.GetValue(L"a", L"\x01odd"), L"2");
    ASSERT_TRUE(ini.Save());
    EXPECT_EQ(Bytes(), Gbk(L"[a]\r\n\x01odd=2\r\nk=1\r\n\r\n[b]\r\nj=3\r\n\r\n"));
}

TEST_F(IniFileTest, NamesMatchWithoutRegardToCase)
{
    m_dir.Write("sl.ini", Gbk(L"[Filter]\nNAME=1\n"));
    CIniFile ini(Path());
    ASSERT_TRUE(ini.Load());
    EXPECT_EQ(ini.GetInt(L"filter", L"name", 0), 1);
    ini.SetInt(L"FILTER", L"Name", 0);
    ini.AddSection(L"filter");
    EXPECT_TRUE(ini.AddSectionComment(L"fIlTeR", L"note"));
    EXPECT_FALSE(ini.AddSectionComment(L"other", L"note"));
    EXPECT_EQ(ini.GetInt(L"Filter", L"NAME", 7), 0) << "the value set is the one read";
    ASSERT_TRUE(ini.Save());
    EXPECT_EQ(Bytes(), "[Filter]\r\n;note\r\nNAME=0\r\n\r\n") << "the names keep their spelling";

    ini.m_bCaseInsensitive = FALSE;
    EXPECT_EQ(ini.GetInt(L"filter", L"NAME", 7), 7);
}

TEST_F(IniFileTest, NumbersAndDefaults)
{
    m_dir.Write("sl.ini", Gbk(L"[a]\nn=-12x\nt=abc\nbig=99999999999\n"));
    CIniFile ini(Path());
    ASSERT_TRUE(ini.Load());
    EXPECT_EQ(ini.GetInt(L"a", L"n", 5), -12);
    EXPECT_EQ(ini.GetInt(L"a", L"t", 5), 0);
    EXPECT_EQ(ini.GetInt(L"a", L"missing", 5), 5);
    EXPECT_EQ(ini.GetInt(L"b", L"n", -5), -5);
    EXPECT_EQ(ini.GetInt(L"a", L"big", 0), 2147483647);
    EXPECT_EQ(ini.GetValue(L"a", L"missing", L"d"), L"d");
}

TEST_F(IniFileTest, AMissingFileIsCreatedEmpty)
{
    CIniFile ini(Path());
    EXPECT_FALSE(ini.Load());
    EXPECT_TRUE(std::filesystem::exists(m_dir.File("sl.ini")));
    EXPECT_EQ(Bytes(), "");
    ini.AddFileComment(L"筛选");
    ini.SetInt(L"新高", L"Name", 1);
    ASSERT_TRUE(ini.Save());
    EXPECT_EQ(Bytes(), Gbk(L";筛选\r\n\r\n[新高]\r\nName=1\r\n\r\n")) << "a new file is ANSI";
}

TEST_F(IniFileTest, ASaveOfLessLeavesNoTraceOfTheOldContent)
{
    m_dir.Write("sl.ini", Gbk(L"[a]\nk=a long value that was here before\n[b]\nj=1\n"));
    CIniFile ini(Path());
    ASSERT_TRUE(ini.Load());
    ini.m_mapSections.erase(L"b");
    ini.SetValue(L"a", L"k", L"x");
    ASSERT_TRUE(ini.Save());
    EXPECT_EQ(Bytes(), "[a]\r\nk=x\r\n\r\n");
}

TEST_F(IniFileTest, ASaveIntoAReadOnlyFolderFailsAndKeepsTheFile)
{
    m_dir.Write("sl.ini", Utf16LeWithBom(L"[a]\r\nk=1\r\n"));
    const std::string before = Bytes();
    CIniFile ini(Path());
    ASSERT_TRUE(ini.Load());
    ini.SetInt(L"a", L"k", 2);
    {
        testsupport::ReadOnlyFolder readOnly(m_dir.Path());
        EXPECT_FALSE(ini.Save());
    }
    EXPECT_EQ(Bytes(), before);
}

TEST(IniFileCreation, AMissingFileIsCreatedOnlyWhereNothingIs)
{
    TempDir dir;
    // A link whose target does not exist yet: creating the file must not create the target.
    const std::string victim = dir.File("outside.ini");
    ASSERT_EQ(::symlink(victim.c_str(), dir.File("a.ini").c_str()), 0);
    CIniFile ini(dir.WinPath("a.ini"));
    EXPECT_FALSE(ini.Load());
    EXPECT_FALSE(std::filesystem::exists(victim));

    CIniFile missing(dir.WinPath("b.ini"));
    EXPECT_FALSE(missing.Load());
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.File("b.ini")));
}

} // namespace
