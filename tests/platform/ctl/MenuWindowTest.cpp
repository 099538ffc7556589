// The pop-up menu on the screen, when no modal hook answers for the user.
#include "CtlTestSupport.h"

namespace {

// Opens real pop-up menus with TrackPopupMenu and plays the user from a timer. The call does not
// return until the menu closes, so the timer is set beforehand and its callback runs inside the
// menu's own loop. There it sends mouse input at points measured from the open menu windows, or
// keys through the host. With TPM_RETURNCMD the call returns the chosen command, or 0 when nothing
// was chosen.
class MenuWindowTest : public ::testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(host.Open(400, 300));
        sub = CreatePopupMenu();
        AppendMenu(sub, MF_STRING, 301, L"日线");
        AppendMenu(sub, MF_STRING | MF_CHECKED, 302, L"周线");
        menu = CreatePopupMenu();
        AppendMenu(menu, MF_STRING, 101, L"复制");
        AppendMenu(menu, MF_STRING | MF_GRAYED, 102, L"粘贴");
        AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenu(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), L"周期");
    }
    // A submenu attached with MF_POPUP is destroyed along with its parent, so sub needs no call of
    // its own.
    void TearDown() override { DestroyMenu(menu); }
    // The open menu windows, topmost first.
    std::vector<HWND> MenuWindows() const
    {
        std::vector<HWND> found;
        for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT)) {
            wchar_t cls[32] = {};
            GetClassName(h, cls, 32);
            // "#32768" is the window class that Windows uses for menus.
            if (std::wstring(cls) == L"#32768" && IsWindowVisible(h))
                found.push_back(h);
        }
        return found;
    }
    void Screen(plat::MouseAction action, POINT pt)
    {
        plat::SendScreenMouseInput(action, action == plat::MouseAction::Move ? plat::MouseButton::None : plat::MouseButton::Left, pt);
    }
    ctltest::HostWnd host;
    HMENU menu = nullptr;
    HMENU sub = nullptr;
};

TEST_F(MenuWindowTest, TheUserPicksAnItemOfASubmenuWithTheMouse)
{
    // The user's hand, played once the menu shows: a timer runs inside the menu's loop.
    std::vector<std::vector<HWND>> seen;
    // A timer callback is a plain function and its lambda can capture nothing, so the fixture is
    // reached through a static. It is assigned separately because a static's initialiser runs only
    // once.
    static MenuWindowTest* self = nullptr;
    self = this;
    static std::vector<std::vector<HWND>>* pSeen = nullptr;
    pSeen = &seen;
    SetTimer(host, 1, 10, [](HWND hWnd, UINT, UINT_PTR id, DWORD) {
        // Stops the timer first, so that the steps are played only once.
        KillTimer(hWnd, id);
        std::vector<HWND> open = self->MenuWindows();
        pSeen->push_back(open);
        // Without the expected menu, EndMenu lets TrackPopupMenu return instead of waiting for
        // input that never comes; the checks after it then fail.
        if (open.size() != 1)
            return EndMenu(), void();
        RECT rc;
        GetWindowRect(open[0], &rc);
        // The fourth item (after a separator) opens the submenu on hover.
        const POINT onPopup{rc.left + 30, rc.bottom - 12};
        self->Screen(plat::MouseAction::Move, onPopup);
        // Listed again after the hover: the submenu is now on top, so open[0] means the submenu
        // from here on.
        open = self->MenuWindows();
        pSeen->push_back(open);
        if (open.size() != 2)
            return EndMenu(), void();
        RECT rcSub;
        GetWindowRect(open[0], &rcSub);
        const POINT first{rcSub.left + 30, rcSub.top + 12};
        self->Screen(plat::MouseAction::Move, first);
        self->Screen(plat::MouseAction::Down, first);
        self->Screen(plat::MouseAction::Up, first);
    });
    const BOOL cmd = TrackPopupMenu(menu, TPM_RETURNCMD, 40, 40, 0, host, nullptr);
    EXPECT_EQ(cmd, 301);
    // Two entries mean that the callback got past its first check and reached the hover.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].size(), 2u);
    EXPECT_TRUE(MenuWindows().empty());
}

TEST_F(MenuWindowTest, GreyedItemsAreNotChosenAndAClickOutsideCancels)
{
    static MenuWindowTest* self = nullptr;
    self = this;
    SetTimer(host, 1, 10, [](HWND hWnd, UINT, UINT_PTR id, DWORD) {
        KillTimer(hWnd, id);
        const std::vector<HWND> open = self->MenuWindows();
        if (open.empty())
            return;
        RECT rc;
        GetWindowRect(open[0], &rc);
        // 3 + 16 + 8 = 27 pixels below the top edge, past the first item and on the greyed second
        // one.
        const POINT greyed{rc.left + 30, rc.top + 3 + 16 + 8};
        self->Screen(plat::MouseAction::Down, greyed);
        self->Screen(plat::MouseAction::Up, greyed);
        // Far from the menu opened at (40, 40). The click on the greyed item has to leave the menu
        // open, and this one closes it with no choice, hence 0.
        self->Screen(plat::MouseAction::Down, POINT{390, 290});
        self->Screen(plat::MouseAction::Up, POINT{390, 290});
    });
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 40, 40, 0, host, nullptr), 0);
}

TEST_F(MenuWindowTest, TheKeysWalkTheItemsAndEnterChooses)
{
    SetTimer(host, 1, 10, [](HWND hWnd, UINT, UINT_PTR id, DWORD) {
        KillTimer(hWnd, id);
        ctltest::Key(hWnd, VK_DOWN); // 复制
        ctltest::Key(hWnd, VK_DOWN); // 粘贴 is greyed but may be walked over
        ctltest::Key(hWnd, VK_DOWN); // 周期
        // Opens the submenu with its first item already highlighted, so a single Down reaches the
        // second, command 302.
        ctltest::Key(hWnd, VK_RIGHT);
        ctltest::Key(hWnd, VK_DOWN); // 周线
        ctltest::Key(hWnd, VK_RETURN, L'\r');
    });
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 40, 40, 0, host, nullptr), 302);
}

} // namespace
