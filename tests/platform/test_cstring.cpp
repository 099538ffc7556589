/*
 * Holds CString and the wide formatting functions to the Windows rules: which width of text each
 * format letter takes, how indexes are clamped, and how narrow text passes through GBK. The format
 * tests build a table whose rows each format into one shared string and keep a copy, and a common
 * helper then compares the copies. The remaining tests work on strings of their own.
 */
#include "platform/base/cstring.h"
#include "platform/base/textcodec.h"

#include <gtest/gtest.h>

namespace {

// got is a copy, not a reference: the rows of a table all reuse one string, and a reference would
// show the last row's text in each of them.
struct FormatCase {
    CString got;
    const wchar_t* want;
};

// N is deduced from the array, so a table can grow without a count to keep in step.
template <std::size_t N>
void ExpectTexts(const FormatCase (&cases)[N])
{
    for (const FormatCase& c : cases)
        EXPECT_EQ(c.got, CString(c.want)) << plat::WideToUtf8(c.got.str());
}

TEST(CStringFormat, FollowsMsvcRulesForWideStrings)
{
    CString s;
    // The comma expression formats first and then yields s, which is copied into the row. In a
    // wide format %s takes wide text and %S narrow text. LONG and DWORD are 32 bits, so %ld and
    // %lu must read 32-bit arguments whatever the size of the host's long.
    const FormatCase cases[] = {
        {(s.Format(L"%s", L"宽字符"), s), L"宽字符"},
        {(s.Format(L"%S", "\xC4\xE3\xBA\xC3"), s), L"你好"}, // GBK bytes
        {(s.Format(L"%hs|%ls", "ab", L"cd"), s), L"ab|cd"},
        {(s.Format(L"%c%C", L'中', 'x'), s), L"中x"},
        {(s.Format(L"%ld %lu %lx", static_cast<LONG>(-7), static_cast<DWORD>(4000000000u), static_cast<DWORD>(255)), s),
         L"-7 4000000000 ff"},
        {(s.Format(L"%I64d %lld", static_cast<long long>(1) << 40, -(static_cast<long long>(1) << 33)), s),
         L"1099511627776 -8589934592"},
        {(s.Format(L"%5.2f|%-6.1f|%+d|%05d", 3.14159, 2.25, 4, 42), s), L" 3.14|2.2   |+4|00042"},
        {(s.Format(L"%-4s|%4s|%.2s", L"ab", L"ab", L"abcdef"), s), L"ab  |  ab|ab"},
        {(s.Format(L"%*d|%-*d|", 4, 7, 3, 1), s), L"   7|1  |"},
        {(s.Format(L"100%%"), s), L"100%"},
        {(s.Format(L"%s", static_cast<const wchar_t*>(nullptr)), s), L"(null)"},
    };
    ExpectTexts(cases);
}

// The values a chart shows: whole numbers and prices to a fixed number of decimals, rounded as
// the C library rounds the stored binary value, the arguments after them still in their places.
TEST(CStringFormat, PlainNumbersAndPricesRoundAsTheCLibraryDoes)
{
    CString s;
    // 2.675 is stored slightly low and gives 2.67, 10.005 slightly high and gives 10.01. 0.125 and
    // 0.375 are exact ties and go to the even digit, 0.12 and 0.38. A negative precision passed
    // through * counts as none given, hence six decimals for 0.1.
    const FormatCase cases[] = {
        {(s.Format(L"%d|%i|%d", 0, -2147483647 - 1, 2147483647), s), L"0|-2147483648|2147483647"},
        {(s.Format(L"%.2f|%.2f|%.2f|%.2f", 2.675, 0.125, 0.375, 10.005), s), L"2.67|0.12|0.38|10.01"},
        {(s.Format(L"%.0f|%.0f|%.0f|%.1f", 0.5, 1.5, 2.5, -0.04), s), L"0|2|2|-0.0"},
        {(s.Format(L"%f|%.3f|%.2f", 1.0 / 3, -12345.6785, 1e15 + 0.25), s), L"0.333333|-12345.678|1000000000000000.25"},
        {(s.Format(L"%.*f|%.*f", 1, 9.96, -1, 0.1), s), L"10.0|0.100000"},
        {(s.Format(L"%.2f%%|%s|%ld", 3.14159, L"万", static_cast<LONG>(-3)), s), L"3.14%|万|-3"},
    };
    ExpectTexts(cases);
}

TEST(CStringFormat, AppendFormatKeepsWhatWasThere)
{
    CString s(L"a=");
    s.AppendFormat(L"%d,", 1);
    s.AppendFormat(L"%d", 2);
    EXPECT_EQ(s, L"a=1,2");
}

TEST(CStringEdit, ClampsIndexesLikeMfc)
{
    const CString s(L"abcdef");
    EXPECT_EQ(s.Left(3), L"abc");
    EXPECT_EQ(s.Left(-1), L"");
    EXPECT_EQ(s.Left(99), L"abcdef");
    EXPECT_EQ(s.Right(2), L"ef");
    EXPECT_EQ(s.Mid(4), L"ef");
    EXPECT_EQ(s.Mid(2, 2), L"cd");
    EXPECT_EQ(s.Mid(10), L"");
    // Index 6 equals the length and reads the terminator.
    EXPECT_EQ(s.GetAt(6), L'\0');
    EXPECT_EQ(s.Find(L'c'), 2);
    // The match starts at 3, before the starting index 4, so it is not found.
    EXPECT_EQ(s.Find(L"de", 4), -1);
    EXPECT_EQ(s.ReverseFind(L'a'), 0);
}

TEST(CStringEdit, TrimReplaceAndTokenize)
{
    CString s(L"  \t12, 34 ,,5 \r\n");
    s.Trim();
    EXPECT_EQ(s, L"12, 34 ,,5");
    CString t(L"a.b.c");
    EXPECT_EQ(t.Replace(L".", L"::"), 2);
    EXPECT_EQ(t, L"a::b::c");

    const CString list(L",12,,34,");
    int pos = 0;
    std::vector<CString> tokens;
    // Runs of separators, also at the ends, are skipped and give no empty tokens. The loop ends on
    // pos becoming -1, not on the token's text; "34" still arrives with pos other than -1.
    for (CString tok = list.Tokenize(L",", pos); pos != -1; tok = list.Tokenize(L",", pos))
        tokens.push_back(tok);
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(tokens[0], L"12");
    EXPECT_EQ(tokens[1], L"34");
}

TEST(CStringEdit, CompareNoCaseAndBuffers)
{
    EXPECT_EQ(CString(L"TradeTime").CompareNoCase(L"TRADETIME"), 0);
    EXPECT_LT(CString(L"a").Compare(L"b"), 0);
    CString s;
    wchar_t* p = s.GetBuffer(16);
    wcscpy(p, L"xyz");
    // Without a length, ReleaseBuffer measures up to the terminator, which is how the length
    // becomes 3 after the raw write. p must not be used after this.
    s.ReleaseBuffer();
    EXPECT_EQ(s.GetLength(), 3);
    EXPECT_EQ(s, L"xyz");
}

TEST(CStringAnsi, ConvertsThroughGbkBothWays)
{
    const CString wide(L"浦发银行");
    const CStringA ansi(wide);
    // The bytes are spelled out, two to a character, because a round trip alone would also pass if
    // both directions were wrong in the same way.
    EXPECT_EQ(ansi.str(), std::string("\xC6\xD6\xB7\xA2\xD2\xF8\xD0\xD0"));
    EXPECT_EQ(CString(ansi), wide);
    EXPECT_EQ(CString("\xC6\xD6\xB7\xA2"), L"浦发");
}

TEST(WideFormatting, BufferFunctionsTruncateAndReport)
{
    wchar_t buf[6];
    EXPECT_EQ(swprintf_s(buf, 6, L"%d", 12345), 5);
    EXPECT_STREQ(buf, L"12345");
    // Six places hold five characters and the terminator: "12345" just fits, while "toolong" is
    // cut to "toolo" and answers -1.
    EXPECT_EQ(_snwprintf_s(buf, 6, L"%s", L"toolong"), -1);
    EXPECT_STREQ(buf, L"toolo");
    EXPECT_EQ(_wtoi(L" 42abc"), 42);
    EXPECT_EQ(_wtoi(L"abc"), 0);
    // Too large for an int, so it stops at the maximum instead of wrapping.
    EXPECT_EQ(_wtoi(L"99999999999"), INT32_MAX);
}

} // namespace
