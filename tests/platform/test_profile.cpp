/*
 * Checks the Windows profile calls on ini files: reading integers, strings and name lists, writing
 * and deleting entries, and seeing changes made behind the calls. The parameterised tests run on
 * one sample text stored once as GBK and once as UTF-16, and expect the same answers from both.
 * The others write small files of their own. Each call names the file by path, so there is nothing
 * to open or close between a write and the next read.
 */
#include "platform/base/profile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using testsupport::Gbk;
using testsupport::TempDir;
using testsupport::Utf16LeWithBom;

// The irregular lines are deliberate test data: blanks around the equals sign, a lower-case key, a
// value that is no number, a quoted name, an empty value. The tests below depend on them, and on
// the order of sections and keys, so change both together.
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
        // true picks UTF-16 with its byte order mark, false GBK. The file is written anew for each
        // test, so edits made in one are not seen by another.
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
    // The call returns an unsigned value, so -5 arrives as 4294967291 and is cast back before
    // comparing.
    for (const auto& c : cases)
        EXPECT_EQ(static_cast<int>(GetPrivateProfileIntW(c.section, c.key, c.def, m_path.c_str())), c.want)
            << static_cast<const void*>(c.key);
}

TEST_P(ProfileFile, StringsAreTrimmedUnquotedAndTruncatedToTheBuffer)
{
    wchar_t buf[32];
    // Two characters: the outer blanks go first, then the quotes they surrounded.
    EXPECT_EQ(GetPrivateProfileStringW(L"字体", L"facename", L"x", buf, 32, m_path.c_str()), 2u);
    EXPECT_STREQ(buf, L"宋体");
    // A key that is present but empty answers an empty string; the default is for missing keys
    // only.
    EXPECT_EQ(GetPrivateProfileStringW(L"字体", L"Empty", L"x", buf, 32, m_path.c_str()), 0u);
    EXPECT_STREQ(buf, L"");
    // The default loses its trailing blanks too, so six characters become four.
    EXPECT_EQ(GetPrivateProfileStringW(L"字体", L"None", L"dflt  ", buf, 32, m_path.c_str()), 4u);
    EXPECT_STREQ(buf, L"dflt");
    wchar_t small[4];
    // The size passed is 3, not the array's 4: two characters and a terminator fit, and the answer
    // is 2.
    EXPECT_EQ(GetPrivateProfileStringW(L"TradeTime", L"AmStart", L"", small, 3, m_path.c_str()), 2u);
    EXPECT_STREQ(small, L"92");
}

TEST_P(ProfileFile, ListsSectionsAndKeys)
{
    wchar_t buf[64];
    // A null section lists the section names. Each name's terminator is counted but the closing
    // one is not: 9 + 1 + 2 + 1 = 13. The string is built with that length because it contains
    // zeros.
    const DWORD n = GetPrivateProfileStringW(nullptr, nullptr, nullptr, buf, 64, m_path.c_str());
    EXPECT_EQ(std::wstring(buf, n), std::wstring(L"TradeTime\0字体\0", 13));
    const DWORD k = GetPrivateProfileStringW(L"字体", nullptr, nullptr, buf, 64, m_path.c_str());
    EXPECT_EQ(std::wstring(buf, k), std::wstring(L"FaceName\0Empty\0", 15));
}

TEST_P(ProfileFile, WritingKeepsEncodingAndEveryOtherLine)
{
    // Three kinds of write: replacing a value in a section named in another case, adding a key to
    // an existing section, and adding a new section at the same time as its key.
    ASSERT_TRUE(WritePrivateProfileStringW(L"tradetime", L"PmEnd", L"1600", m_path.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringW(L"字体", L"Height", L"-12", m_path.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringW(L"New", L"K", L"中文", m_path.c_str()));
    EXPECT_EQ(GetPrivateProfileIntW(L"TradeTime", L"PmEnd", 0, m_path.c_str()), 1600u);
    EXPECT_EQ(static_cast<int>(GetPrivateProfileIntW(L"字体", L"Height", 0, m_path.c_str())), -12);
    wchar_t buf[16];
    GetPrivateProfileStringW(L"New", L"K", L"", buf, 16, m_path.c_str());
    EXPECT_STREQ(buf, L"中文");
    const std::string bytes = m_dir.Read("cfg.ini");
    // rfind at position 0 tests for a prefix: the byte order mark must be there exactly when the
    // file began with one.
    EXPECT_EQ(bytes.rfind("\xFF\xFE", 0) == 0, GetParam());
    // The helper puts a mark before its text; dropping those two bytes leaves only the comment to
    // search for.
    const std::string comment = GetParam() ? Utf16LeWithBom(L"; colours").substr(2) : std::string("; colours");
    EXPECT_NE(bytes.find(comment), std::string::npos);

    // A null value deletes the key, and with it gone the default 1 comes back. A null key, below,
    // deletes the whole section.
    ASSERT_TRUE(WritePrivateProfileStringW(L"TradeTime", L"AmStart", nullptr, m_path.c_str()));
    EXPECT_EQ(GetPrivateProfileIntW(L"TradeTime", L"AmStart", 1, m_path.c_str()), 1u);
    ASSERT_TRUE(WritePrivateProfileStringW(L"字体", nullptr, nullptr, m_path.c_str()));
    EXPECT_EQ(GetPrivateProfileStringW(L"字体", L"FaceName", L"gone", buf, 16, m_path.c_str()), 4u);
    // The value is text, so reading it as a number gives 0. An answer of 9, the default, would
    // mean the section had been lost.
    EXPECT_EQ(GetPrivateProfileIntW(L"New", L"K", 9, m_path.c_str()), 0u); // section after it survived
}

// Lists that do not fit are cut like Windows': what fits, then two terminators, answering
// nSize − 2; nothing is written past the buffer, whichever name the end falls in.
TEST(Profile, ListsThatDoNotFitAreCutInsideTheBuffer)
{
    TempDir dir;
    dir.Write("l.ini", "[a]\r\n[b]\r\n[ccc]\r\nk=1\r\nlong=2\r\nm=3\r\n");
    const std::wstring path = dir.WinPath("l.ini");
    // The full section list needs 2 + 2 + 4 characters and a closing terminator, 9 in all: size 9
    // fits and answers 8, size 7 is cut and answers 5. The keys of ccc need 2 + 5 + 2 + 1 = 10, so
    // size 6 keeps "k" and "lo" and answers 4.
    struct Case {
        const wchar_t* section; // NULL: the section names
        DWORD nSize;
        std::wstring want; // the buffer's first nSize characters
        DWORD nWant;
    } cases[] = {
        {nullptr, 1, std::wstring(1, L'\0'), 0},
        {nullptr, 2, std::wstring(2, L'\0'), 0},
        {nullptr, 3, std::wstring(L"a\0\0", 3), 1}, // "a" ends one character before the end
        {nullptr, 4, std::wstring(L"a\0\0\0", 4), 2},
        {nullptr, 5, std::wstring(L"a\0b\0\0", 5), 3},
        {nullptr, 7, std::wstring(L"a\0b\0c\0\0", 7), 5},
        {nullptr, 9, std::wstring(L"a\0b\0ccc\0\0", 9), 8},
        {L"ccc", 3, std::wstring(L"k\0\0", 3), 1},
        {L"ccc", 6, std::wstring(L"k\0lo\0\0", 6), 4},
        {L"ccc", 10, std::wstring(L"k\0long\0m\0\0", 10), 9}, // exactly fits
    };
    for (const auto& c : cases) {
        // Eight marker characters follow the part the call is told about; the last check finds any
        // of them overwritten.
        std::wstring buf(c.nSize + 8, L'#');
        const DWORD n = GetPrivateProfileStringW(c.section, nullptr, nullptr, buf.data(), c.nSize, path.c_str());
        EXPECT_EQ(n, c.nWant) << "size " << c.nSize;
        EXPECT_EQ(buf.substr(0, c.nSize), c.want) << "size " << c.nSize;
        EXPECT_EQ(buf.substr(c.nSize), std::wstring(8, L'#')) << "written past a buffer of " << c.nSize;
    }
}

// Readers see every change of the file, however soon after the last one it comes and whether or
// not it keeps the size, and a file that goes away gives the defaults again.
TEST(Profile, ReadsFollowEveryChangeOfTheFile)
{
    TempDir dir;
    const std::wstring path = dir.WinPath("c.ini");
    // The values 10 to 29 all have two digits, so each rewrite keeps the file's size and follows
    // at once on the last. Neither the size nor a coarse file time could be relied on to show the
    // change.
    for (int i = 0; i < 20; ++i) {
        dir.Write("c.ini", "[s]\r\nv=" + std::to_string(10 + i) + "\r\n");
        // Reading again without a change must keep giving the same answer.
        for (int k = 0; k < 3; ++k)
            ASSERT_EQ(GetPrivateProfileIntW(L"s", L"v", 0, path.c_str()), static_cast<UINT>(10 + i)) << i;
    }
    ASSERT_TRUE(WritePrivateProfileStringW(L"s", L"v", L"77", path.c_str()));
    EXPECT_EQ(GetPrivateProfileIntW(L"s", L"v", 0, path.c_str()), 77u);
    // Removed directly and not through a profile call, so the last value read, 77, must not
    // linger.
    std::filesystem::remove(dir.File("c.ini"));
    EXPECT_EQ(GetPrivateProfileIntW(L"s", L"v", 5, path.c_str()), 5u);
}

// Runs each parameterised test once per encoding; the lambda names the runs, so a failure says
// which encoding it was.
INSTANTIATE_TEST_SUITE_P(Encodings, ProfileFile, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Utf16Le" : "Gbk"; });

TEST(Profile, MissingFileGivesDefaultsAndWritingCreatesAnAnsiFile)
{
    TempDir dir;
    // Names the same file as the plain path used for writing below, by way of a folder this test
    // never creates.
    const std::wstring path = dir.WinPath("Config\\..\\new.ini");
    EXPECT_EQ(GetPrivateProfileIntW(L"HQUI", L"CD_MODE", 8, path.c_str()), 8u);
    wchar_t buf[8];
    // A null default counts as an empty one.
    EXPECT_EQ(GetPrivateProfileStringW(L"A", L"B", nullptr, buf, 8, path.c_str()), 0u);
    ASSERT_TRUE(WritePrivateProfileStringW(L"TECH_INDEX", L"KLINE_CURRENT", L"3", dir.WinPath("new.ini").c_str()));
    // The whole file is compared: no byte order mark, no blank line before the section, and CR LF
    // line ends.
    EXPECT_EQ(dir.Read("new.ini"), "[TECH_INDEX]\r\nKLINE_CURRENT=3\r\n");
    // A missing folder is not created; the write fails.
    EXPECT_FALSE(WritePrivateProfileStringW(L"A", L"B", L"C", dir.WinPath("no/such/dir/x.ini").c_str()));
}

} // namespace
