// The host's window as a desktop window: it is resized like one, and its copy reaches the other
// programs of the display.
#include "HostWindow.h"

#include <cstdint>
#include <regex>

namespace {

using hostwindow::HostWindowTest;
using hostwindow::PollUntil;

// A picture of an X window through xwd: its size and its pixels (0x00RRGGBB), row by row.
struct XPicture {
    int nWidth = 0;
    int nHeight = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * nWidth + x]; }
};

std::uint32_t BigEndian(const std::string& data, std::size_t at)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(data[at])) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(data[at + 1])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(data[at + 2])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(data[at + 3]));
}

// A 32-bit ZPixmap dump of the window; an empty picture when xwd gave none.
XPicture Capture(const hostwindow::XDisplay& display, const std::string& strWindow)
{
    XPicture picture;
    const std::string data = display.Run("xwd -silent -id " + strWindow);
    if (data.size() < 100)
        return picture;
    const std::uint32_t nHeader = BigEndian(data, 0), nBits = BigEndian(data, 44), nLine = BigEndian(data, 48),
                        nColours = BigEndian(data, 76);
    picture.nWidth = static_cast<int>(BigEndian(data, 16));
    picture.nHeight = static_cast<int>(BigEndian(data, 20));
    const std::size_t nOffset = nHeader + nColours * 12;
    if (nBits != 32 || data.size() < nOffset + static_cast<std::size_t>(nLine) * picture.nHeight)
        return XPicture{};
    for (int y = 0; y < picture.nHeight; ++y)
        for (int x = 0; x < picture.nWidth; ++x) {
            const std::size_t at = nOffset + static_cast<std::size_t>(y) * nLine + static_cast<std::size_t>(x) * 4;
            picture.pixels.push_back(static_cast<std::uint32_t>(static_cast<unsigned char>(data[at + 2])) << 16 |
                                     static_cast<std::uint32_t>(static_cast<unsigned char>(data[at + 1])) << 8 |
                                     static_cast<unsigned char>(data[at]));
        }
    return picture;
}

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
