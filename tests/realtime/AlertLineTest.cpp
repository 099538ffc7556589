// Alert lines: what a pushed alert shows, the stock a double click finds in a line, and the
// choice of alert types in sl.ini.
#include "core/ColorFont.h"
#include "platform/base/files.h"
#include "platform/base/textcodec.h"
#include "realtime/AlertFilter.h"
#include "realtime/AlertLine.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The time packs the hour in the high byte and the minute in the low byte, so 0x0905 is 9:05 and
// 0x0E1E is 14:30. Fields not set here stay zero.
alert_t Alert(WORD wTime, DWORD dwMarket, const char* szCode, const std::string& gbkName, int nType, float fPrice)
{
    alert_t a{};
    a.m_wTime = wTime;
    a.m_dwMarket = dwMarket;
    // The terminator is not copied: a shorter text ends at the zeros of the initialised struct,
    // and one that fills the field has no terminator at all. The cap keeps a longer text out of
    // the next field.
    std::memcpy(a.m_code, szCode, std::min<std::size_t>(std::strlen(szCode), sizeof a.m_code));
    std::memcpy(a.m_name, gbkName.data(), std::min(gbkName.size(), sizeof a.m_name));
    a.m_nType = static_cast<signed char>(nType);
    a.m_fPrice = fPrice;
    return a;
}

std::string Gbk(const wchar_t* s) { return plat::WideToGbk(s); }

COLORREF Role(int n) { return GetColorFont()->m_clrRoles[static_cast<std::size_t>(n)]; }

// The numbers before the l are the decimal values of the market constants. A type without a name
// leaves an empty text between its two blanks, so the sector line has two blanks before the price,
// and with an empty name as well there are three. Such types take the plain text colour.
TEST(AlertLine, ShowsTimeNameTypePriceAndTheStockBehindTenSpaces)
{
    const struct {
        const char* szCase;
        alert_t alert;
        const wchar_t* szLine;
        int nColorRole;
    } cases[] = {
        {"five past nine, a falling type", Alert(0x0905, MARKET_SHSE, "600000", Gbk(L"浦发银行"), 3, 12.34f),
         L"9:05 浦发银行 高台跳水 12.340000          1163085907l 600000", CColorFont::clrFall},
        {"half past two, a rising type", Alert(0x0E1E, MARKET_SZSE, "000001", Gbk(L"平安银行"), 1, 8.5f),
         L"14:30 平安银行 火箭发射 8.500000          1163090515l 000001", CColorFont::clrRise},
        {"type 0 has no name", Alert(0x0A00, MARKET_CNBI, "500475", Gbk(L"板块"), 0, 1.0f),
         L"10:00 板块  1.000000          1229082179l 500475", CColorFont::clrText},
        {"type 25 has no name", Alert(0x0A00, MARKET_SHSE, "600000", "", 25, 1.0f),
         L"10:00   1.000000          1163085907l 600000", CColorFont::clrText},
        {"a negative type has no name", Alert(0x0A00, MARKET_SHSE, "600000", "", -100, 1.0f),
         L"10:00   1.000000          1163085907l 600000", CColorFont::clrText},
    };
    for (const auto& c : cases) {
        // A start value that FormatAlertLine has to overwrite.
        COLORREF clr = 1;
        EXPECT_EQ(FormatAlertLine(c.alert, &clr), CString(c.szLine)) << c.szCase;
        EXPECT_EQ(clr, Role(c.nColorRole)) << c.szCase;
    }
}

// With no zero to stop at, the reader has to stop at the field size, so 16 characters of each
// field come out. The minute byte 0x31 is 49, hence 9:49, and a null colour pointer is accepted.
TEST(AlertLine, ReadsCodeAndNameWithinTheirSixteenBytes)
{
    alert_t a = Alert(0x0931, MARKET_SHSE, "", "", 5, 2.0f);
    std::memset(a.m_code, '6', sizeof a.m_code); // no terminator in either field
    std::memset(a.m_name, 'N', sizeof a.m_name);
    const CString line = FormatAlertLine(a, nullptr);
    EXPECT_EQ(line, CString(L"9:49 NNNNNNNNNNNNNNNN 大笔买入 2.000000          1163085907l 6666666666666666"));
}

// The end of the line identifies the stock: ten characters of market number, the l, a blank and
// six of code make 18. The number 12345 fills only five of the ten and the wide gap supplies the
// rest, so the price is not reached. The refused line has 17 characters.
TEST(AlertLine, ADoubleClickFindsTheStockOfTheLine)
{
    const struct {
        const char* szCase;
        const wchar_t* szLine;
        BOOL bFound;
        DWORD dwMarket;
        const char* szCode;
    } cases[] = {
        {"Shanghai", L"9:05 浦发银行 高台跳水 12.340000          1163085907l 600000", TRUE, MARKET_SHSE, "600000"},
        {"a sector", L"10:00 板块  1.000000          1229082179l 500475", TRUE, MARKET_CNBI, "500475"},
        {"a short market number, padded by the spaces", L"9:05 X Y 1.000000          12345l 600000", TRUE, 12345,
         "600000"},
        {"blanks around the line", L"  9:05 X Y 1.0          1163090515l 000001 \t", TRUE, MARKET_SZSE, "000001"},
        {"shorter than 18 characters", L"1163085907l 60000", FALSE, 0, ""},
    };
    for (const auto& c : cases) {
        // Starts as another stock, so a parse that reports success without writing the key fails
        // below.
        stockkey_t key = MakeStockKey(MARKET_WNKU, "999999");
        EXPECT_EQ(ParseAlertLine(c.szLine, &key), c.bFound) << c.szCase;
        if (!c.bFound)
            continue;
        EXPECT_EQ(key.m_dwMarket, c.dwMarket) << c.szCase;
        EXPECT_STREQ(key.m_szCode, c.szCode) << c.szCase;
    }
    // A formatted line reads back as its own stock.
    stockkey_t key{};
    ASSERT_TRUE(ParseAlertLine(FormatAlertLine(Alert(0x0905, MARKET_SZSE, "300750", Gbk(L"宁德时代"), 7, 180.5f), nullptr), &key));
    EXPECT_EQ(key.m_dwMarket, MARKET_SZSE);
    EXPECT_STREQ(key.m_szCode, "300750");
}

// Each test gets a new fixture and so its own folder, where sl.ini is missing until the test
// writes it.
class AlertFilterTest : public ::testing::Test {
protected:
    std::wstring Path() const { return m_dir.WinPath("sl.ini"); }
    void Write(const std::string& bytes) { m_dir.Write("sl.ini", bytes); }
    testsupport::TempDir m_dir;
};

// 火箭发射 chosen, 高台跳水 at 2, 大笔买入 not chosen, the others missing.
const wchar_t kChoice[] = L"[火箭发射]\r\nName=1\r\n[高台跳水]\r\nName=2\r\n[大笔买入]\r\nName=0\r\n";

// Type t sits at bit t-1 of the mask and at index t-1 of the choices: types 1 and 3 give 0b101,
// and type 5 with the value 0 leaves bit 4 clear. Both encodings must read alike.
TEST_F(AlertFilterTest, AnyValueButZeroSubscribesWhileTheDialogChecksOnlyOne)
{
    const std::wstring text = kChoice;
    const struct {
        const char* szEncoding;
        std::string bytes;
    } files[] = {
        {"GBK", testsupport::Gbk(text)},
        {"UTF-16LE", testsupport::Utf16LeWithBom(text)},
    };
    for (const auto& f : files) {
        Write(f.bytes);
        EXPECT_EQ(ReadAlertTypeMask(Path().c_str()), 0b101u) << f.szEncoding;
        const auto choices = ReadAlertChoices(Path().c_str());
        EXPECT_TRUE(choices[0]) << f.szEncoding;
        EXPECT_FALSE(choices[2]) << f.szEncoding; // the value 2 subscribes but shows unchecked
        EXPECT_FALSE(choices[4]) << f.szEncoding;
    }
}

TEST_F(AlertFilterTest, AMissingFileChoosesNothingAndSavingWritesEveryType)
{
    EXPECT_EQ(ReadAlertTypeMask(Path().c_str()), 0u);
    std::array<BOOL, 24> choices{};
    choices[1] = TRUE;
    choices[23] = TRUE;
    ASSERT_TRUE(WriteAlertChoices(choices, Path().c_str()));
    EXPECT_EQ(ReadAlertTypeMask(Path().c_str()), (1u << 1) | (1u << 23));
    const std::wstring text = plat::GbkToWide(m_dir.Read("sl.ini"));
    for (int t = 1; t <= ALERT_TYPE_COUNT; ++t)
        EXPECT_NE(text.find(std::wstring(L"[") + SLANames[t] + L"]"), std::wstring::npos) << t;
}

// Reading turns the 2 into unchecked and writing stores unchecked as 0, so the mask goes from
// 0b101 to 0b1.
TEST_F(AlertFilterTest, SavingOverAValueOfTwoWritesZero)
{
    Write(testsupport::Gbk(kChoice));
    ASSERT_TRUE(WriteAlertChoices(ReadAlertChoices(Path().c_str()), Path().c_str()));
    EXPECT_EQ(ReadAlertTypeMask(Path().c_str()), 0b1u);
}

} // namespace
