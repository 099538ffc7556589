// The host's window as a desktop window: it is resized like one, and its copy reaches the other
// programs of the display.
#include "HostWindow.h"

#include <cstdint>
#include <regex>

namespace {

using hostwindow::HostWindowTest;
using hostwindow::Capture;
using hostwindow::PollUntil;
using hostwindow::XPicture;

// Whether the top-left corner (the list's column-set tabs) is the same in both pictures.
bool SameCorner(const XPicture& a, const XPicture& b, int nWidth, int nHeight)
{
    if (a.nWidth < nWidth || b.nWidth < nWidth || a.nHeight < nHeight || b.nHeight < nHeight)
        return false;
    for (int y = 0; y < nHeight; ++y)
        for (int x = 0; x < nWidth; ++x)
            if (a.At(x, y) != b.At(x, y))
                return false;
    return true;
}

TEST_F(HostWindowTest, AResizedWindowLaysItsPageOutAgainInsteadOfStretchingIt)
{
    // After the close the list stands still, so that pictures of it can be compared.
    Open("--view 3070 --size 800x500 --at 202401101530");
    ASSERT_TRUE(WaitFor("MAIN: 4111 view changed: view 3070"));
    XPicture before;
    // The first answers arrive and are painted; two equal pictures in a row mean it rests.
    ASSERT_TRUE(PollUntil([&] {
        XPicture now = Capture(m_display, m_strWindow);
        const bool bRests = !now.pixels.empty() && now.pixels == before.pixels;
        before = std::move(now);
        return bRests;
    }));
    X("windowsize --sync " + m_strWindow + " 1100 640");
    // The X window takes the new size at once; the page is drawn into it once the host laid it
    // out: its corner as before (not stretched), and the list reaching into the new width.
    const auto drawnOnTheRight = [](const XPicture& p) {
        for (int y = 0; y < p.nHeight; ++y)
            for (int x = 1000; x < 1100; ++x)
                if (p.At(x, y) != 0)
                    return true;
        return false;
    };
    XPicture after;
    ASSERT_TRUE(PollUntil([&] {
        after = Capture(m_display, m_strWindow);
        return after.nWidth == 1100 && after.nHeight == 640 && drawnOnTheRight(after);
    })) << "the page did not take the new size (" << after.nWidth << "x" << after.nHeight << ")";
    EXPECT_TRUE(SameCorner(before, after, 300, 18)) << "the picture was stretched";
}

TEST_F(HostWindowTest, CopyingARowPutsItOnTheDesktopsClipboard)
{
    Open("--view 3070 --size 960x600 --at 202401101530");
    ASSERT_TRUE(WaitFor("MAIN: 4111 view changed: view 3070"));
    // The first row is there once the list has its rows: a click on it, then Ctrl+C.
    const std::regex row(R"(^\d+\t\d{6}\t)");
    std::string text;
    ASSERT_TRUE(PollUntil([&] {
        X("mousemove --window " + m_strWindow + " 150 50 click 1");
        X("key ctrl+c");
        text = m_display.Run("xclip -o -selection clipboard");
        return std::regex_search(text, row);
    })) << "the clipboard holds: " << text;
}

} // namespace
