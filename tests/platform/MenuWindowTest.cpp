// Pop-up menus a user sees and works: the menu's windows with check marks, greyed items,
// submenus and columns, chosen with the mouse and the keys while the menu's loop runs.
#include "WndTestSupport.h"
#include "tests/support/Snapshot.h"

#include <functional>

namespace {

using plat::MouseAction;
using plat::MouseButton;

// A white owner window over the screen's corner.
class Owner : public CWnd {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_PAINT) {
            CPaintDC dc(this);
            CRect rc;
            GetClientRect(&rc);
            dc.FillSolidRect(&rc, RGB(255, 255, 255));
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class MenuWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::SetResourceFolder(wndtest::TestResourceFolder());
        // The cursor where no menu opens: one opened under where an earlier test left it would
        // highlight the item there.
        ::SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
        ASSERT_TRUE(m_owner.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 320, 200, nullptr, nullptr));
    }
    void TearDown() override { plat::SetModalIdle({}); }

    // Runs the menu with the steps done one by one while its loop waits; a menu still open after
    // the last step is cancelled.
    UINT Track(HMENU hMenu, int x, int y, std::vector<std::function<void()>> steps)
    {
        std::size_t nNext = 0;
        plat::SetModalIdle([&] {
            if (nNext < steps.size())
                steps[nNext++]();
            else
                EndMenu();
        });
        const UINT nCmd = static_cast<UINT>(::TrackPopupMenu(hMenu, TPM_RETURNCMD, x, y, 0, m_owner, nullptr));
        plat::SetModalIdle({});
        return nCmd;
    }
    static void Move(int x, int y) { plat::SendScreenMouseInput(MouseAction::Move, MouseButton::None, POINT{x, y}); }
    static void Click(int x, int y)
    {
        plat::SendScreenMouseInput(MouseAction::Down, MouseButton::Left, POINT{x, y});
        plat::SendScreenMouseInput(MouseAction::Up, MouseButton::Left, POINT{x, y});
    }
    static void Key(UINT vk)
    {
        plat::SendKeyInput(nullptr, vk, true);
        plat::SendKeyInput(nullptr, vk, false);
    }
    // What the screen shows over the owner.
    ::testing::AssertionResult ScreenMatches(const std::string& path)
    {
        plat::Surface screen(320, 200, 0);
        plat::ComposeScreen(screen, POINT{0, 0});
        return testsupport::MatchesSnapshot(screen, path);
    }

    Owner m_owner;
};

// Menu 800's second popup: 列表 (checked), a separator, K线 (greyed), 更多 (a submenu with 分时).
// At (40, 30) its items are 22 pixels high from y 32: 列表 32..54, the separator 54..61, K线
// 61..83, 更多 83..105.
TEST_F(MenuWindow, TheMouseOpensASubmenuAndChoosesFromIt)
{
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(800));
    const UINT nCmd = Track(menu.GetSubMenu(1)->GetSafeHmenu(), 40, 30,
                            {[&] { EXPECT_TRUE(ScreenMatches("tests/platform/snapshots/menu-checked-greyed.png")); },
                             [&] { Move(60, 94); },
                             [&] { EXPECT_TRUE(ScreenMatches("tests/platform/snapshots/menu-submenu.png")); },
                             [&] {
                                 CRect rc;
                                 ::GetWindowRect(::FindWindow(L"#32768", nullptr), &rc); // the newest level is on top
                                 Move(rc.left + 20, rc.top + 12);
                                 Click(rc.left + 20, rc.top + 12);
                             }});
    EXPECT_EQ(nCmd, 202u);
    EXPECT_EQ(::FindWindow(L"#32768", nullptr), nullptr) << "every level closed";
}

TEST_F(MenuWindow, GreyedItemsAndTheOpeningClickChooseNothingAndAClickOutsideCancels)
{
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(800));
    std::vector<std::string> log;
    const UINT nCmd = Track(menu.GetSubMenu(1)->GetSafeHmenu(), 40, 30,
                            {[&] { plat::SendScreenMouseInput(MouseAction::Up, MouseButton::Left, POINT{60, 40}); },
                             [&] { log.push_back(::FindWindow(L"#32768", nullptr) ? "open" : "closed"); },
                             [&] { Move(60, 72); },
                             [&] { Click(60, 72); },
                             [&] { log.push_back(::FindWindow(L"#32768", nullptr) ? "open" : "closed"); },
                             [&] { Click(300, 180); }});
    EXPECT_EQ(nCmd, 0u);
    EXPECT_EQ(log, (std::vector<std::string>{"open", "open"}));
}

TEST_F(MenuWindow, BreaksLayTheItemsOutInColumnsAndTheKeysChoose)
{
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(801));
    const UINT nCmd = Track(menu.GetSubMenu(0)->GetSafeHmenu(), 10, 10,
                            {[&] { EXPECT_TRUE(ScreenMatches("tests/platform/snapshots/menu-columns.png")); },
                             [&] { Key(VK_DOWN); },
                             [&] { Key(VK_DOWN); },
                             [&] { Key(VK_RETURN); }});
    EXPECT_EQ(nCmd, 301u);
}

TEST_F(MenuWindow, TheKeysWalkOverGreyedItemsIntoASubmenuAndBack)
{
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(800));
    // Down: 列表, K线 (greyed, but the highlight stops on it), 更多; Right opens it, Left closes
    // it again, Right and Enter choose 分时.
    const UINT nCmd = Track(menu.GetSubMenu(1)->GetSafeHmenu(), 40, 30,
                            {[&] { Key(VK_DOWN); }, [&] { Key(VK_DOWN); }, [&] { Key(VK_DOWN); }, [&] { Key(VK_RIGHT); },
                             [&] { Key(VK_LEFT); }, [&] { Key(VK_RIGHT); }, [&] { Key(VK_RETURN); }});
    EXPECT_EQ(nCmd, 202u);
}

TEST_F(MenuWindow, OpeningAMenuTakesTheCaptureFromTheWindowHoldingIt)
{
    class Holder : public CWnd {
    public:
        int m_nLost = 0;

    protected:
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            if (message == WM_CAPTURECHANGED)
                ++m_nLost;
            return CWnd::WindowProc(message, wParam, lParam);
        }
    } holder;
    ASSERT_TRUE(holder.Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 50, 50), &m_owner, 1));
    holder.SetCapture();
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(800));
    Track(menu.GetSubMenu(1)->GetSafeHmenu(), 40, 30, {[&] { Key(VK_ESCAPE); }});
    EXPECT_EQ(holder.m_nLost, 1);
}

} // namespace
