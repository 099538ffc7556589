// The registry values the library reads and the system settings that come from them.
#include "platform/mfc.h"

#include <gtest/gtest.h>

namespace {

// Reads the wheel setting through the registry calls and again through SystemParametersInfo, where
// both must say three. On the way it checks the size query, a short buffer, missing names and a
// handle closed twice.
TEST(Registry, TheWheelScrollLinesAreWindowsDefaultOfThree)
{
    HKEY hKey = nullptr;
    ASSERT_EQ(::RegOpenKeyEx(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, KEY_QUERY_VALUE, &hKey), ERROR_SUCCESS);
    DWORD dwType = 0, cb = 0;
    // A null data pointer asks for the size alone. The name is in lower case here, so the lookup
    // must ignore case.
    ASSERT_EQ(::RegQueryValueEx(hKey, L"wheelscrolllines", nullptr, &dwType, nullptr, &cb), ERROR_SUCCESS);
    EXPECT_EQ(dwType, DWORD(REG_SZ));
    // The size is in bytes and counts the terminator: one digit and one null.
    EXPECT_EQ(cb, 2 * sizeof(wchar_t));
    wchar_t small[1];
    DWORD cbSmall = sizeof(small);
    EXPECT_EQ(::RegQueryValueEx(hKey, L"WheelScrollLines", nullptr, nullptr, reinterpret_cast<LPBYTE>(small), &cbSmall),
              ERROR_MORE_DATA);
    wchar_t text[8] = {};
    DWORD cbText = sizeof(text);
    ASSERT_EQ(::RegQueryValueEx(hKey, L"WheelScrollLines", nullptr, nullptr, reinterpret_cast<LPBYTE>(text), &cbText),
              ERROR_SUCCESS);
    EXPECT_STREQ(text, L"3");
    EXPECT_EQ(::RegQueryValueEx(hKey, L"Missing", nullptr, nullptr, nullptr, &cb), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(::RegCloseKey(hKey), ERROR_SUCCESS);
    EXPECT_EQ(::RegCloseKey(hKey), ERROR_INVALID_HANDLE);
    EXPECT_EQ(::RegOpenKeyEx(HKEY_CURRENT_USER, L"Software\\Nowhere", 0, KEY_READ, &hKey), ERROR_FILE_NOT_FOUND);

    UINT nLines = 0;
    ASSERT_TRUE(::SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &nLines, 0));
    EXPECT_EQ(nLines, 3u);
}

TEST(SystemParameters, TheMessageFontComesInEitherRecordSize)
{
    // The second size stops just before iPaddedBorderWidth, the form of the record without that
    // last member.
    for (UINT cb : {UINT(sizeof(NONCLIENTMETRICS)), UINT(offsetof(NONCLIENTMETRICS, iPaddedBorderWidth))}) {
        NONCLIENTMETRICS ncm{};
        ncm.cbSize = cb;
        // A marker value: if the call wrote past the short record, 77 would be gone.
        ncm.iPaddedBorderWidth = 77;
        ASSERT_TRUE(::SystemParametersInfo(SPI_GETNONCLIENTMETRICS, cb, &ncm, 0)) << cb;
        EXPECT_STREQ(ncm.lfMessageFont.lfFaceName, L"宋体");
        EXPECT_EQ(ncm.lfMessageFont.lfHeight, -12);
        if (cb < sizeof(NONCLIENTMETRICS)) {
            EXPECT_EQ(ncm.iPaddedBorderWidth, 77) << "the short record is written no further";
        }
    }
    NONCLIENTMETRICS ncm{};
    // Matches neither accepted size, so the call must refuse it.
    ncm.cbSize = 12;
    EXPECT_FALSE(::SystemParametersInfo(SPI_GETNONCLIENTMETRICS, 12, &ncm, 0));
}

} // namespace
