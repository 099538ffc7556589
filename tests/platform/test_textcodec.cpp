#include "platform/base/textcodec.h"

#include <gtest/gtest.h>

namespace {

TEST(TextCodec, RoundTripsEveryEncoding)
{
    const std::wstring text = L"上证指数 000001 ABC";
    EXPECT_EQ(plat::GbkToWide(plat::WideToGbk(text)), text);
    EXPECT_EQ(plat::Utf8ToWide(plat::WideToUtf8(text)), text);
    EXPECT_EQ(plat::Utf16LeToWide(plat::WideToUtf16Le(text)), text);
    EXPECT_EQ(plat::WideToUtf16Le(L"A中"), std::string("A\0\x2d\x4e", 4));
}

TEST(TextCodec, BadBytesBecomeVisibleReplacementsAndTheRestSurvives)
{
    // 0xFF is not a GBK lead byte; a lone lead byte at the end is a truncated sequence.
    EXPECT_EQ(plat::GbkToWide("a\xFF" "b\xC4"), std::wstring(L"a\uFFFDb\uFFFD"));
    EXPECT_EQ(plat::Utf8ToWide("x\xC3"), std::wstring(L"x\uFFFD"));
    // A character GBK cannot hold.
    EXPECT_EQ(plat::WideToGbk(L"a\U0001F600b"), "a?b");
    // An odd trailing byte of UTF-16 is dropped.
    EXPECT_EQ(plat::Utf16LeToWide(std::string("A\0B", 3)), L"A");
}

TEST(TextCodec, WindowsConversionFunctionsFollowTheirSizeRules)
{
    const char* gbk = "\xC4\xE3\xBA\xC3"; // 你好
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, gbk, -1, nullptr, 0), 3); // with the terminator
    wchar_t out[3];
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, gbk, -1, out, 3), 3);
    EXPECT_STREQ(out, L"你好");
    wchar_t small[2];
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, gbk, -1, small, 2), 0);
    EXPECT_EQ(MultiByteToWideChar(1252, 0, gbk, -1, out, 3), 0); // a code page we do not have

    char bytes[8] = {};
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, L"你好", 2, bytes, 8, nullptr, nullptr), 4);
    EXPECT_EQ(std::string(bytes, 4), std::string(gbk));
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, L"中", -1, nullptr, 0, nullptr, nullptr), 4);
}

} // namespace
