// Resources from the host's XML files: what they hold, and a clear diagnostic and failure for
// missing or malformed files and entries.
#include "WndTestSupport.h"

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// A resource folder of the test's own, removed afterwards.
class TempFolder {
public:
    // The process id keeps test processes running side by side apart, and the counter does the
    // same for folders made within one process.
    TempFolder() : m_path(fs::temp_directory_path() / ("trellis-res-" + std::to_string(::getpid()) + "-" + std::to_string(++s_nCount)))
    {
        fs::create_directories(m_path);
    }
    ~TempFolder() { fs::remove_all(m_path); }
    // The stream is a temporary, so the file is flushed and closed by the end of the statement and
    // can be loaded straight away.
    void Write(const std::string& name, const std::string& text) const { std::ofstream(m_path / name) << text; }
    std::string Path() const { return m_path.string(); }

private:
    inline static int s_nCount = 0;
    fs::path m_path;
};

TEST(Resources, TheTestTemplateHoldsItsControls)
{
    // The folder is a setting of the library and not of one test, so each test here sets its own
    // before loading anything.
    plat::SetResourceFolder(wndtest::TestResourceFolder());
    const auto t = plat::LoadDialogTemplate(900);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->strCaption, L"测试对话框");
    EXPECT_EQ(t->sz.cx, 240);
    EXPECT_EQ(t->sz.cy, 120);
    EXPECT_EQ(t->dwStyle, static_cast<DWORD>(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME));
    ASSERT_EQ(t->controls.size(), 4u);
    const auto& edit = t->controls[1];
    EXPECT_EQ(edit.strClass, L"Edit");
    EXPECT_EQ(edit.nId, 1001u);
    EXPECT_EQ(edit.strText, L"600000");
    EXPECT_EQ(CRect(edit.rc), CRect(80, 10, 180, 30));
    EXPECT_EQ(edit.dwStyle, static_cast<DWORD>(WS_CHILD | WS_VISIBLE | WS_TABSTOP));
    EXPECT_EQ(t->controls[0].nId, 0xFFFFu); // id -1, a static without an id
}

TEST(Resources, TheHostHoldsTheMainDialogTemplate)
{
    plat::SetResourceFolder(wndtest::HostResourceFolder());
    const auto t = plat::LoadDialogTemplate(302);
    ASSERT_TRUE(t);
    // The template is a child without WS_VISIBLE, so a dialog made from it does not show until
    // something shows it.
    EXPECT_TRUE(t->dwStyle & WS_CHILD);
    EXPECT_FALSE(t->dwStyle & WS_VISIBLE);
    ASSERT_EQ(t->controls.size(), 1u);
    EXPECT_EQ(t->controls[0].nId, 5015u);
}

// One faulty input. The file name also selects the loader that the test calls, and diagnostic is a
// part of the message that the loader must report.
struct BadFile {
    const char* name;
    const char* file;
    const char* text; // nullptr: the file is missing
    const char* diagnostic;
};

class BadResourceTest : public ::testing::TestWithParam<BadFile> {};

// Runs once for each row of the table below. The loaders are asked for id 1, which is why most
// rows describe an entry with that id and put the fault elsewhere.
TEST_P(BadResourceTest, FailsWithADiagnostic)
{
    const BadFile& c = GetParam();
    TempFolder folder;
    if (c.text)
        folder.Write(c.file, c.text);
    plat::SetResourceFolder(folder.Path());
    // Capturing starts before the load, since the diagnostic is reported while the loader runs.
    wndtest::DebugCapture capture;
    // Made a std::string so that the comparisons below look at the text and not at pointers.
    const std::string file = c.file;
    if (file == "dialogs.xml") {
        EXPECT_FALSE(plat::LoadDialogTemplate(1));
    } else if (file == "menus.xml") {
        EXPECT_EQ(plat::LoadMenuResource(1), nullptr);
    } else {
        wchar_t buffer[8] = L"x";
        EXPECT_EQ(LoadString(nullptr, 1, buffer, 8), 0);
        CString s(L"kept");
        // A failed load must leave the string as it was, not empty it.
        EXPECT_FALSE(s.LoadString(1));
        EXPECT_EQ(s, L"kept");
    }
    EXPECT_TRUE(capture.Contains(c.diagnostic)) << c.diagnostic;
}

// The numeric rows sit where careless arithmetic would pass them. An x of 2147483647 fits 32 bits,
// but adding the width of 1 puts the right edge one beyond. 4294967306 is 2^32 + 10 and would wrap
// to 10, and the hexadecimal value is 2^64, which would wrap to 0. A doubled minus sign must not
// be read as a negated negative number. Control ids may go down to -1, dialog ids only to 1. The
// closing lambda names each case, so the names must be unique and hold just letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Files, BadResourceTest,
    ::testing::Values(
        BadFile{"MissingDialogs", "dialogs.xml", nullptr, "cannot open"},
        BadFile{"MissingMenus", "menus.xml", nullptr, "cannot open"},
        BadFile{"MissingStrings", "strings.xml", nullptr, "cannot open"},
        BadFile{"TruncatedXml", "dialogs.xml", "<dialogs><dialog id=\"1\" width=\"5\"", "malformed at line"},
        BadFile{"NotXml", "strings.xml", "\x01\x02 binary", "malformed"},
        BadFile{"WrongRoot", "menus.xml", "<dialogs/>", "no <menus> root"},
        BadFile{"UnknownStyle", "dialogs.xml",
                "<dialogs><dialog id=\"1\" width=\"5\" height=\"5\" style=\"WS_CHILD | WS_BOGUS\"/></dialogs>", "WS_BOGUS"},
        BadFile{"DanglingBar", "dialogs.xml",
                "<dialogs><dialog id=\"1\" width=\"5\" height=\"5\" style=\"WS_CHILD |\"/></dialogs>", "unknown style"},
        BadFile{"NegativeSize", "dialogs.xml", "<dialogs><dialog id=\"1\" width=\"-5\" height=\"5\"/></dialogs>",
                "dialogs.xml line 1: width=\"-5\" of <dialog> is not a number in 0..32767"},
        BadFile{"MissingSize", "dialogs.xml", "<dialogs><dialog id=\"1\" width=\"5\"/></dialogs>", "width and height"},
        // Numbers that do not fit are refused, not wrapped, cut or read past a second sign.
        BadFile{"EdgeOverflows", "dialogs.xml",
                "<dialogs><dialog id=\"1\" x=\"2147483647\" y=\"0\" width=\"1\" height=\"5\"/></dialogs>",
                "dialogs.xml line 1: x=\"2147483647\""},
        BadFile{"CoordinateBeyond32Bits", "dialogs.xml",
                "<dialogs><dialog id=\"1\" x=\"0\" y=\"4294967306\" width=\"1\" height=\"5\"/></dialogs>",
                "y=\"4294967306\""},
        BadFile{"HexBeyond64Bits", "dialogs.xml",
                "<dialogs><dialog id=\"1\" x=\"0x10000000000000000\" y=\"0\" width=\"1\" height=\"5\"/></dialogs>",
                "x=\"0x10000000000000000\""},
        BadFile{"DoubleSignId", "dialogs.xml", "<dialogs><dialog id=\"--1\" width=\"5\" height=\"5\"/></dialogs>",
                "id=\"--1\" of <dialog> is not a number in 1..65535"},
        BadFile{"MostNegativeControlId", "dialogs.xml",
                "<dialogs><dialog id=\"1\" width=\"5\" height=\"5\"><control class=\"Static\" "
                "id=\"--9223372036854775808\" x=\"0\" y=\"0\" width=\"1\" height=\"1\"/></dialog></dialogs>",
                "id=\"--9223372036854775808\""},
        BadFile{"ControlIdBelowMinusOne", "dialogs.xml",
                "<dialogs><dialog id=\"1\" width=\"5\" height=\"5\"><control class=\"Static\" "
                "id=\"-9223372036854775808\" x=\"0\" y=\"0\" width=\"1\" height=\"1\"/></dialog></dialogs>",
                "not a number in -1..65535"},
        // An attribute left open at a UTF-8 lead byte at the very end of the file.
        BadFile{"OpenAttributeAtLeadByte", "dialogs.xml", "<l n=\"\xE8", "malformed"},
        BadFile{"ControlWithoutClass", "dialogs.xml",
                "<dialogs><dialog id=\"1\" width=\"5\" height=\"5\"><control id=\"3\" x=\"0\" y=\"0\" width=\"1\" "
                "height=\"1\"/></dialog></dialogs>",
                "needs a class"},
        BadFile{"ItemWithoutId", "menus.xml", "<menus><menu id=\"1\"><item text=\"a\"/></menu></menus>", "needs an id"},
        BadFile{"MissingDialogId", "dialogs.xml", "<dialogs/>", "is in no dialogs file"}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

// Files named after a kind plus a suffix are searched together with the plain one. Dialogs 1 and 2
// come from different files, and a malformed third file is reported without keeping the others
// from loading.
TEST(Resources, EachAreaKeepsItsOwnFileOfAKind)
{
    TempFolder folder;
    folder.Write("dialogs.xml", "<dialogs><dialog id=\"1\" caption=\"main\" width=\"5\" height=\"5\"/></dialogs>");
    folder.Write("dialogs-kline.xml", "<dialogs><dialog id=\"2\" caption=\"kline\" width=\"5\" height=\"5\"/></dialogs>");
    folder.Write("dialogs-broken.xml", "<dialogs><dialog");
    folder.Write("strings-panels.xml", "<strings><string id=\"7\">面板</string></strings>");
    plat::SetResourceFolder(folder.Path());
    wndtest::DebugCapture capture;
    const auto main = plat::LoadDialogTemplate(1);
    const auto kline = plat::LoadDialogTemplate(2);
    ASSERT_TRUE(main && kline);
    EXPECT_EQ(main->strCaption, L"main");
    EXPECT_EQ(kline->strCaption, L"kline");
    EXPECT_TRUE(capture.Contains("dialogs-broken.xml is malformed"));
    CString s;
    EXPECT_TRUE(s.LoadString(7)); // found although strings.xml itself is missing
    EXPECT_EQ(s, L"面板");
}

TEST(Resources, WithoutAFolderNothingLoads)
{
    plat::SetResourceFolder("");
    wndtest::DebugCapture capture;
    // The host's folder holds dialog 302, so the failure comes from the folder setting and not
    // from the number.
    EXPECT_FALSE(plat::LoadDialogTemplate(302));
    EXPECT_TRUE(capture.Contains("no resource folder"));
}

TEST(Resources, MenusKeepTheirStructureAndStates)
{
    plat::SetResourceFolder(wndtest::TestResourceFolder());
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(800));
    EXPECT_EQ(menu.GetMenuItemCount(), 2u);
    // Counted by position from zero, so this is the second of the two entries.
    CMenu* pView = menu.GetSubMenu(1);
    ASSERT_NE(pView, nullptr);
    EXPECT_EQ(pView->GetMenuItemCount(), 4u);
    EXPECT_EQ(pView->GetMenuItemID(0), 200u);
    EXPECT_EQ(pView->GetMenuItemID(1), 0u);                     // separator
    EXPECT_EQ(pView->GetMenuItemID(3), static_cast<UINT>(-1)); // submenu
    // The state is a set of flags, so the one in question is masked out before it is compared.
    EXPECT_EQ(pView->GetMenuState(200, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
    EXPECT_EQ(pView->GetMenuState(201, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
    CString text;
    EXPECT_EQ(menu.GetMenuString(202, text, MF_BYCOMMAND), 2); // found in a nested submenu
    EXPECT_EQ(text, L"分时");
    // CheckMenuItem returns the state before the call: unchecked the first time, then checked by
    // the line above. EnableMenuItem answers in the same way, so item 201 still reports grayed
    // while it is being enabled.
    EXPECT_EQ(menu.CheckMenuItem(202, MF_BYCOMMAND | MF_CHECKED), static_cast<UINT>(MF_UNCHECKED));
    EXPECT_EQ(menu.CheckMenuItem(202, MF_BYCOMMAND | MF_UNCHECKED), static_cast<UINT>(MF_CHECKED));
    EXPECT_EQ(menu.EnableMenuItem(201, MF_BYCOMMAND | MF_ENABLED), static_cast<UINT>(MF_GRAYED));
    // An id found nowhere in the menu gives -1, which cannot be mistaken for an earlier state.
    EXPECT_EQ(menu.EnableMenuItem(9999, MF_BYCOMMAND), static_cast<UINT>(-1));
    // Copied out first, so that nothing is read through pView once the menu is destroyed.
    const HMENU hSub = pView->m_hMenu;
    menu.DestroyMenu();
    EXPECT_FALSE(IsMenu(hSub)); // submenus go with their menu
}

TEST(Resources, StringsLoadAndTruncateSafely)
{
    plat::SetResourceFolder(wndtest::TestResourceFolder());
    CString s;
    EXPECT_TRUE(s.LoadString(301));
    EXPECT_EQ(s, L"关于 Trellis(&A)...");
    // An empty entry counts as a failed load, and s keeps the text of string 301.
    EXPECT_FALSE(s.LoadString(302)); // present but empty
    wchar_t small[4];
    // A buffer of four holds three characters and the terminator: two Chinese characters and the
    // space.
    EXPECT_EQ(LoadString(nullptr, 301, small, 4), 3);
    EXPECT_STREQ(small, L"关于 ");
    // Without a buffer the call returns the full length, 17 here. The comparison relies on s still
    // holding string 301 after the failed load of 302.
    EXPECT_EQ(LoadString(nullptr, 301, nullptr, 0), s.GetLength());
    EXPECT_EQ(LoadString(nullptr, 999, small, 4), 0);
}

} // namespace
