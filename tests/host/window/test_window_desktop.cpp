// The host's window as a desktop window: it is resized like one, its copy reaches the other
// programs of the display, and what they copy reaches its paste.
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

// Whether the patch of the picture is white all over (an empty part of an edit box).
bool WhiteAt(const XPicture& p, int x0, int y0, int x1, int y1)
{
    if (p.nWidth < x1 || p.nHeight < y1)
        return false;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (p.At(x, y) != 0xFFFFFF)
                return false;
    return true;
}

TEST_F(HostWindowTest, TextAnotherProgramCopiedIsWhatCtrlVPastesInAnEditBox)
{
    Open("--view 3032 --stock SH600000 --size 960x600 --at 202401101530");
    ASSERT_TRUE(WaitFor("MAIN: 4111 view changed: view 3032, stock SHSE 600000"));
    // The indicator parameters through the chart's menu (技术指标, then its first item), from the
    // keyboard; the dialog stands in the middle of the window, its first period box at 508,208.
    X("mousemove --window " + m_strWindow + " 300 200 click 3");
    X("key Up Up Up Up Up Up Right Return");
    XPicture picture;
    ASSERT_TRUE(PollUntil([&] {
        picture = Capture(m_display, m_strWindow);
        return WhiteAt(picture, 548, 212, 562, 226) && WhiteAt(picture, 696, 212, 710, 226);
    })) << "the parameter dialog did not open";
    const struct {
        const char* copied; // what the other program copies
        int x;              // the box pasted into
    } cases[] = {
        {"37", 540},
        // Copied after the window's own copy made it the clipboard's owner: the new text counts.
        {"42", 688},
    };
    for (const auto& c : cases) {
        m_display.Run(std::string("sh -c 'printf ") + c.copied + " | xclip -i -selection clipboard >/dev/null'");
        ASSERT_TRUE(PollUntil([&] { return m_display.Run("xclip -o -selection clipboard") == c.copied; }))
            << "xclip holds no text";
        // The box's text replaced by a paste, and a second paste after it: the text twice, which
        // the clipboard holds only once the window copied it.
        X("mousemove --window " + m_strWindow + " " + std::to_string(c.x) + " 219 click 1");
        X("key End shift+Home ctrl+v ctrl+v");
        // The box's text is read back through the window's own copy.
        X("key Home shift+End ctrl+c");
        std::string text;
        EXPECT_TRUE(PollUntil([&] {
            text = m_display.Run("xclip -o -selection clipboard");
            return text == std::string(c.copied) + c.copied;
        })) << c.copied << ": the box holds " << text;
    }
}

} // namespace
