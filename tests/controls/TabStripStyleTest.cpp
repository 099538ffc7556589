// The tab strip's scroll buttons under a visual style: their faces from the style's pictures of
// the spin buttons, state by state, the glyph's colours from the style, and plain buttons when
// the style is unusable. Styles are data the test writes into a temporary folder.
#include "controls/CustomTabCtrl.h"
#include "platform/base/clock.h"
#include "platform/base/files.h"
#include "platform/wnd/Composition.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

constexpr std::uint32_t kStateColours[4] = {0x2040C0, 0x20C040, 0xC02020, 0x808080}; // normal, hot, pressed, disabled
constexpr std::uint32_t kGlyphColours[4] = {0xFFFF00, 0x00FFFF, 0xFFFFFF, 0x000080};

// Four 16 x 16 state images in a row (or a column), each a 2-pixel dark frame round its colour.
plat::Surface SpinPicture(bool bSideBySide)
{
    plat::Surface s(bSideBySide ? 64 : 16, bSideBySide ? 16 : 64, 0x101010);
    for (int k = 0; k < 4; ++k) {
        const int x0 = bSideBySide ? 16 * k : 0, y0 = bSideBySide ? 0 : 16 * k;
        for (int y = 2; y < 14; ++y)
            for (int x = 2; x < 14; ++x)
                s.Set(x0 + x, y0 + y, kStateColours[k]);
    }
    return s;
}

// Four quarters of magenta with one pixel of each state's glyph colour somewhere inside.
plat::Surface GlyphPicture()
{
    plat::Surface s(32, 8, 0xFF00FF);
    for (int k = 0; k < 4; ++k)
        s.Set(8 * k + 3, 5, kGlyphColours[k]);
    return s;
}

class TabStripStyle : public ::testing::Test {
protected:
    void SetUp() override { plat::SetClock(plat::ClockMode::Stepped, 1'700'000'000'000); }
    void TearDown() override
    {
        if (m_host.GetSafeHwnd())
            m_host.DestroyWindow();
        plat::SetVisualStyle("");
        plat::SetClock(plat::ClockMode::Real);
    }

    // A style whose left spin button has nImageCount images.
    std::string WriteStyle(int nImageCount = 4, int nGlyphType = 1)
    {
        plat::WritePng(SpinPicture(true), m_dir.Path() / "left.png");
        plat::WritePng(SpinPicture(false), m_dir.Path() / "right.png");
        plat::WritePng(GlyphPicture(), m_dir.Path() / "glyph.png");
        const std::string path = (m_dir.Path() / "classic.msstyles").string();
        std::ofstream out(path);
        out << "<visualstyle>\n<class name=\"SPIN\">\n";
        auto part = [&](int nPart, const char* file, int nLayout, int nImages) {
            out << "<prop part=\"" << nPart << "\" id=\"4001\" value=\"0\"/>\n"
                << "<prop part=\"" << nPart << "\" id=\"2401\" value=\"" << nImages << "\"/>\n"
                << "<prop part=\"" << nPart << "\" id=\"3001\" value=\"" << file << "\"/>\n"
                << "<prop part=\"" << nPart << "\" id=\"4011\" value=\"" << nLayout << "\"/>\n"
                << "<prop part=\"" << nPart << "\" id=\"3601\" value=\"2 2 2 2\"/>\n";
        };
        part(4, "Images\\Left.png", 1, nImageCount);
        part(3, "Images\\Right.png", 0, 4);
        out << "<prop part=\"4\" id=\"4012\" value=\"" << nGlyphType << "\"/>\n"
            << "<prop part=\"4\" id=\"3008\" value=\"Images\\Glyph.png\"/>\n"
            << "<prop part=\"3\" state=\"1\" id=\"3819\" value=\"1 2 3\"/>\n"
            << "<prop part=\"3\" state=\"2\" id=\"3819\" value=\"4 5 6\"/>\n"
            << "<prop part=\"3\" state=\"3\" id=\"3819\" value=\"7 8 9\"/>\n"
            << "</class>\n"
            << "<bitmap name=\"IMAGES_LEFT_PNG\" file=\"left.png\"/>\n"
            << "<bitmap name=\"IMAGES_RIGHT_PNG\" file=\"right.png\"/>\n"
            << "<bitmap name=\"IMAGES_GLYPH_PNG\" file=\"glyph.png\"/>\n"
            << "</visualstyle>\n";
        return path;
    }

    // A horizontal strip of four tabs too wide for it: the buttons show.
    void MakeStrip()
    {
        ASSERT_TRUE(m_host.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 40, nullptr, nullptr));
        ASSERT_TRUE(m_tabs.Create(L"CCustomTabCtrl", L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 20), &m_host, IDC_TAB_CTRL));
        m_tabs.DeleteAllItems();
        for (const wchar_t* text : {L"沪深A股", L"上证A股", L"深证A股", L"创业板"})
            m_tabs.InsertItem(m_tabs.GetItemCount(), text);
        m_tabs.AddStyle(TABSTYLE_TOP);
        m_tabs.SetCurSel(0);
    }
    const plat::Surface& Render()
    {
        m_tabs.Invalidate();
        plat::RenderWindow(m_host.m_hWnd);
        return *plat::GetWindowSurface(m_host.m_hWnd);
    }

    testsupport::TempDir m_dir;
    CWnd m_host;
    CCustomTabCtrl m_tabs;
};

// The back button's face lies at (1, 1) .. (18, 18) of a 20-pixel strip.
TEST_F(TabStripStyle, ButtonFacesComeFromTheStylesPicturesStateByState)
{
    ASSERT_TRUE(plat::SetVisualStyle(WriteStyle()));
    MakeStrip();
    const plat::Surface& s = Render();
    EXPECT_EQ(s.At(4, 4), kStateColours[0]) << "the normal state's image, stretched inside its margins";
    EXPECT_EQ(s.At(1, 1), 0x101010u) << "its corner copied as it is";
    EXPECT_EQ(s.At(21, 4), kStateColours[0]) << "the forward button from the stacked picture";

    plat::SendMouseInput(m_host.m_hWnd, plat::MouseAction::Down, plat::MouseButton::Left, CPoint(8, 8));
    const plat::Surface& pressed = Render();
    EXPECT_EQ(pressed.At(4, 4), kStateColours[2]);
    plat::SendMouseInput(m_host.m_hWnd, plat::MouseAction::Up, plat::MouseButton::Left, CPoint(8, 8));
}

TEST_F(TabStripStyle, TheGlyphTakesTheColourOfItsStateFromTheGlyphPicture)
{
    ASSERT_TRUE(plat::SetVisualStyle(WriteStyle()));
    MakeStrip();
    const plat::Surface& s = Render();
    // The back glyph (a left triangle, 8 x 7) is centred on the 17 x 17 face at (1, 1).
    int nGlyph = 0;
    for (int y = 1; y < 18; ++y)
        for (int x = 1; x < 18; ++x)
            nGlyph += s.At(x, y) == kGlyphColours[0];
    EXPECT_GT(nGlyph, 6) << "the normal state's glyph colour";
}

TEST_F(TabStripStyle, AFontGlyphTakesItsColoursFromTheStylesTextColours)
{
    ASSERT_TRUE(plat::SetVisualStyle(WriteStyle(4, 2)));
    MakeStrip();
    const plat::Surface& s = Render();
    int nGlyph = 0;
    for (int y = 1; y < 18; ++y)
        for (int x = 1; x < 18; ++x)
            nGlyph += s.At(x, y) == plat::ToPixel(RGB(1, 2, 3));
    EXPECT_GT(nGlyph, 6);
}

TEST_F(TabStripStyle, AnUnusableStyleOrNoneGivesPlainButtons)
{
    for (const std::string& style : {WriteStyle(3), WriteStyle(4, 9), std::string()}) {
        ASSERT_TRUE(plat::SetVisualStyle(style) || style.empty());
        MakeStrip();
        const plat::Surface& s = Render();
        EXPECT_EQ(s.At(9, 3), plat::ToPixel(::GetSysColor(COLOR_BTNFACE))) << style;
        m_host.DestroyWindow();
    }
}

TEST_F(TabStripStyle, AStyleFileLoadsAsDataOnly)
{
    const std::string path = WriteStyle();
    const CString winPath = plat::FromNativePath(path);
    EXPECT_EQ(::LoadLibraryEx(winPath, nullptr, 0), nullptr) << "never as code";
    HMODULE hData = ::LoadLibraryEx(winPath, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(hData, nullptr);
    HBITMAP hBitmap = plat::LoadDataModuleBitmap(hData, L"IMAGES_GLYPH_PNG");
    EXPECT_NE(hBitmap, nullptr);
    ::DeleteObject(hBitmap);
    EXPECT_EQ(plat::LoadDataModuleBitmap(hData, L"NOTHING"), nullptr);
    EXPECT_TRUE(::FreeLibrary(hData));
    EXPECT_FALSE(::FreeLibrary(hData));
}

} // namespace
