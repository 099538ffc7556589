// The PNG printer: its paper, its documents and pages, and each page written to its own file.
#include "platform/mfc.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Exercises printing through a device context whose pages end up as PNG files. The first test
// creates the printer by name and checks its measures, and that an unknown printer gives no
// context. The second walks the required order of StartDoc, StartPage, drawing, EndPage and
// EndDoc, with calls out of turn returning SP_ERROR, and then reads the pages back.
TEST(PrinterDc, ThePrinterIsA4At150DotsPerInch)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateDC(L"WINSPOOL", plat::kPrinterName, nullptr, nullptr));
    EXPECT_TRUE(dc.IsPrinting());
    // A4 is 210 by 297 mm: 210 / 25.4 * 150 is about 1240 and 297 / 25.4 * 150 about 1754.
    EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 1240);
    EXPECT_EQ(dc.GetDeviceCaps(VERTRES), 1754);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 150);
    EXPECT_EQ(dc.GetDeviceCaps(TECHNOLOGY), DT_RASPRINTER);
    EXPECT_EQ(::CreateDC(nullptr, L"Another Printer", nullptr, nullptr), nullptr);

    CDC screen;
    screen.CreateCompatibleDC(nullptr);
    EXPECT_FALSE(screen.IsPrinting());
}

TEST(PrinterDc, EachPageIsWrittenWhenItEndsAndStartsWhite)
{
    testsupport::TempDir dir;
    CDC dc;
    ASSERT_TRUE(dc.CreateDC(nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(dc.StartPage(), SP_ERROR) << "no document yet";
    const std::wstring output = dir.WinPath("out\\report.png");
    std::filesystem::create_directories(dir.Path() / "out");
    DOCINFO info{sizeof(DOCINFO), L"report", output.c_str(), nullptr, 0};
    ASSERT_GT(dc.StartDoc(&info), 0);
    EXPECT_EQ(dc.StartDoc(&info), SP_ERROR) << "one document at a time";
    for (int n = 1; n <= 2; ++n) {
        ASSERT_GT(dc.StartPage(), 0);
        // The red bar is 10 wide on page 1 and 20 on page 2, so x = 15 is white on the first and
        // red on the second.
        dc.FillSolidRect(CRect(0, 0, 10 * n, 10), RGB(255, 0, 0));
        ASSERT_GT(dc.EndPage(), 0);
    }
    EXPECT_EQ(dc.EndPage(), SP_ERROR) << "no page started";
    EXPECT_GT(dc.EndDoc(), 0);

    const std::optional<plat::Surface> page2 = plat::ReadPng(dir.Path() / "out" / "report-2.png");
    ASSERT_TRUE(page2);
    EXPECT_EQ(page2->At(15, 5), 0xFF0000u);
    EXPECT_EQ(page2->At(25, 5), 0xFFFFFFu);
    const std::optional<plat::Surface> page1 = plat::ReadPng(dir.Path() / "out" / "report-1.png");
    ASSERT_TRUE(page1);
    EXPECT_EQ(page1->At(15, 5), 0xFFFFFFu) << "a page starts white";
}

} // namespace
