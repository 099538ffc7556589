// The clipboard: text in both encodings, ownership of the blocks, and the open clipboard being
// one thread's at a time.
#include "CtlTestSupport.h"

#include <cstring>
#include <thread>

namespace {

// Checks clipboard text and its ownership rules, then the tracking of the mouse leaving a window.
// Block copies bytes into a movable global block, the form SetClipboardData takes; once that call
// succeeds the clipboard owns the block, so the tests do not free it. The clipboard outlives a
// single test, so the fixture clears it before each one. The tracking test uses no clipboard: it
// moves a simulated mouse between two child windows and counts the leave messages.
HGLOBAL Block(const void* bytes, std::size_t size)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, size);
    std::memcpy(GlobalLock(h), bytes, size);
    GlobalUnlock(h);
    return h;
}

class ClipboardTest : public ::testing::Test {
protected:
    void SetUp() override { plat::ClearClipboard(); }
};

TEST_F(ClipboardTest, UnicodeTextIsOfferedAsGbkAndTheOtherWayRound)
{
    ASSERT_TRUE(plat::SetClipboardText(L"浦发银行\t600000"));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    EXPECT_EQ(plat::GetClipboardAnsiBytes(), std::optional<std::string>(plat::WideToGbk(L"浦发银行\t600000")));
    // Rows of a grid copied as CF_TEXT read back as wide text.
    const std::string gbk = plat::WideToGbk(L"1\t平安银行\r\n2\t万科A");
    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    // The extra byte is the terminating zero that c_str provides and size leaves out.
    EXPECT_NE(SetClipboardData(CF_TEXT, Block(gbk.c_str(), gbk.size() + 1)), nullptr);
    ASSERT_TRUE(CloseClipboard());
    EXPECT_EQ(plat::GetClipboardText(), std::optional<std::wstring>(L"1\t平安银行\r\n2\t万科A"));
}

TEST_F(ClipboardTest, TextWithoutATerminatorIsReadNoFurtherThanItsBlock)
{
    const char bytes[4] = {'a', 'b', 'c', 'd'};
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(CF_TEXT, Block(bytes, sizeof(bytes)));
    CloseClipboard();
    // The block holds four bytes and no zero, so the reader has to stop at the block's size.
    EXPECT_EQ(plat::GetClipboardText(), std::optional<std::wstring>(L"abcd"));
}

TEST_F(ClipboardTest, TheClipboardMustBeOpenAndIsOneThreadsAtATime)
{
    EXPECT_EQ(SetClipboardData(CF_TEXT, Block("x", 2)), nullptr);
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
    ASSERT_TRUE(OpenClipboard(nullptr));
    // Starts as true, so the false expected below can only come from the thread's own refused
    // attempt.
    bool bOtherOpened = true;
    std::thread([&] { bOtherOpened = OpenClipboard(nullptr) != FALSE; }).join();
    EXPECT_FALSE(bOtherOpened);
    CloseClipboard();
    // The flag is false by now, so true proves a new success. The thread that opened the clipboard
    // also closes it.
    std::thread([&] {
        bOtherOpened = OpenClipboard(nullptr) != FALSE;
        CloseClipboard();
    }).join();
    EXPECT_TRUE(bOtherOpened);
    // The SetClipboardData refused at the start left nothing behind.
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(plat::GetClipboardText(), std::nullopt);
}

// A window that hears of the mouse leaving it.
class LeaveWnd : public CWnd {
public:
    int nLeaves = 0;
    // Needs an existing window, as the request is tied to m_hWnd. Each call asks for a single
    // leave message.
    void Track()
    {
        TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, m_hWnd, HOVER_DEFAULT};
        ::TrackMouseEvent(&tme);
    }

protected:
    afx_msg void OnMouseLeave() { ++nLeaves; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(LeaveWnd, CWnd)
    ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

TEST(MouseTracking, TheMouseLeavingATrackedWindowPostsOneMouseLeave)
{
    ctltest::HostWnd host;
    ASSERT_TRUE(host.Open());
    LeaveWnd a, b;
    ASSERT_TRUE(a.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), &host, 1));
    ASSERT_TRUE(b.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(100, 0, 200, 100), &host, 2));
    // Leave messages are posted, so the queue is emptied before a counter is read.
    auto move = [&](int x, int y) {
        plat::SendMouseInput(host, plat::MouseAction::Move, plat::MouseButton::None, POINT{x, y});
        plat::PumpUntilIdle();
    };
    move(50, 50);
    a.Track();
    move(60, 50);
    EXPECT_EQ(a.nLeaves, 0);
    TRACKMOUSEEVENT query{sizeof(query), TME_QUERY, a.m_hWnd, 0};
    TrackMouseEvent(&query);
    // The query overwrites dwFlags with the request still pending for the window.
    EXPECT_EQ(query.dwFlags, DWORD{TME_LEAVE});
    // Window a ends at x = 100, so x = 150 is over b.
    move(150, 50);
    EXPECT_EQ(a.nLeaves, 1);
    move(50, 50);
    move(150, 50);
    EXPECT_EQ(a.nLeaves, 1); // the request ended with its message
    // Asking while the mouse is elsewhere gets the message at once.
    a.Track();
    plat::PumpUntilIdle();
    EXPECT_EQ(a.nLeaves, 2);
    // A cancelled request sends nothing.
    b.Track();
    TRACKMOUSEEVENT cancel{sizeof(cancel), TME_LEAVE | TME_CANCEL, b.m_hWnd, 0};
    TrackMouseEvent(&cancel);
    // The mouse was over b at x = 150, so this move does leave it; the count stays 0 because of
    // the cancel.
    move(50, 50);
    EXPECT_EQ(b.nLeaves, 0);
    POINT pt{};
    GetCursorPos(&pt);
    EXPECT_EQ(pt.x, 50);
}

} // namespace
