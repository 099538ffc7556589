// The picture button of a dialog: which picture shows at rest, hovered and pressed, the parent's
// pixels through the magenta ones (taken afresh after the parent is resized), clicks reaching the
// parent, check mode and the default-button answers.
#include "controls/CustomButton.h"

#include "platform/gdi/Surface.h"
#include "platform/wnd/Composition.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr UINT kButtonId = 394;
constexpr int kWidth = 8, kHeight = 6;
const CPoint kAt(20, 10); // the button's top-left corner in the dialog
constexpr COLORREF kRed = RGB(200, 0, 0), kGreen = RGB(0, 160, 0), kMagenta = RGB(255, 0, 255);

// A dialog whose background colour depends on its width, as a caption drawn across it does; it
// records the button commands it gets.
class CCaptionDialog : public CWnd {
public:
    static COLORREF BackgroundFor(int nWidth) { return RGB(0, 40, nWidth / 2); }
    std::vector<WPARAM> m_commands;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND)
            m_commands.push_back(wParam); // and on, so that the button sees its own click
        if (message == WM_PAINT) {
            CPaintDC dc(this);
            CRect rc;
            GetClientRect(&rc);
            dc.FillSolidRect(&rc, BackgroundFor(rc.Width()));
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class CustomButton : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dialog.CreateEx(0, nullptr, L"News", WS_POPUP | WS_VISIBLE, 0, 0, 200, 60, nullptr, nullptr));
        m_dialog.SetActiveWindow();
    }
    void TearDown() override
    {
        if (::GetCapture())
            ::ReleaseCapture();
        if (m_dialog.GetSafeHwnd())
            m_dialog.DestroyWindow();
    }

    // A picture of the button's size in the colour, its left column magenta.
    HBITMAP Picture(COLORREF clr)
    {
        CClientDC dcDialog(&m_dialog);
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(&dcDialog, kWidth, kHeight);
        CDC dc;
        dc.CreateCompatibleDC(&dcDialog);
        CBitmap* pOld = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, kWidth, kHeight, clr);
        dc.FillSolidRect(0, 0, 1, kHeight, kMagenta);
        dc.SelectObject(pOld);
        return static_cast<HBITMAP>(bitmap.Detach());
    }

    // A template button subclassed and set up as the dialog does it.
    void MakeButton(DWORD dwType = BS_PUSHBUTTON, bool bPictures = true)
    {
        HWND hButton = ::CreateWindowEx(0, L"Button", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | dwType, kAt.x, kAt.y,
                                        30, 20, m_dialog.m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kButtonId)),
                                        nullptr, nullptr);
        ASSERT_TRUE(m_button.SubclassWindow(hButton));
        m_button.UseParentBackground();
        if (bPictures) {
            ASSERT_EQ(m_button.SetBitmaps(Picture(kRed), Picture(kGreen)), 0);
        }
        m_button.SetHoverFrame(FALSE);
        m_button.SizeToContent();
    }

    // The colour shown at (x, y) of the button.
    std::uint32_t Shown(int x, int y)
    {
        plat::PumpMessages();
        plat::RenderWindow(m_dialog.m_hWnd);
        return plat::GetWindowSurface(m_dialog.m_hWnd)->At(kAt.x + x, kAt.y + y);
    }
    static std::uint32_t Px(COLORREF clr) { return plat::ToPixel(clr); }

    void Mouse(plat::MouseAction action, CPoint ptInButton, UINT nFlags = 0)
    {
        const auto button = action == plat::MouseAction::Move ? plat::MouseButton::None : plat::MouseButton::Left;
        plat::SendMouseInput(m_dialog.m_hWnd, action, button, kAt + ptInButton, nFlags);
    }

    CCaptionDialog m_dialog;
    CCustomButton m_button;
};

TEST_F(CustomButton, HoverAndPressShowTheFirstPictureAndLeavingTheSecond)
{
    MakeButton();
    CRect rc;
    m_button.GetWindowRect(&rc);
    EXPECT_EQ(rc.Size(), CSize(kWidth, kHeight)) << "the button takes its picture's size";
    const std::uint32_t bk = Px(CCaptionDialog::BackgroundFor(200));
    EXPECT_EQ(Shown(0, 2), bk) << "magenta shows the dialog behind";
    EXPECT_EQ(Shown(1, 2), Px(kGreen)) << "at rest the second picture";

    Mouse(plat::MouseAction::Move, CPoint(4, 2));
    EXPECT_EQ(Shown(1, 2), Px(kRed)) << "hovered the first";

    Mouse(plat::MouseAction::Down, CPoint(4, 2));
    EXPECT_EQ(Shown(1, 2), bk) << "pressed, the picture moves one pixel right";
    EXPECT_EQ(Shown(2, 3), Px(kRed));
    EXPECT_EQ(Shown(kWidth - 1, 2), Px(kRed));

    Mouse(plat::MouseAction::Up, CPoint(4, 2));
    EXPECT_EQ(m_dialog.m_commands, std::vector<WPARAM>{MAKEWPARAM(kButtonId, BN_CLICKED)});
    EXPECT_EQ(Shown(1, 2), Px(kRed)) << "released, still hovered";

    plat::SendMouseInput(m_dialog.m_hWnd, plat::MouseAction::Move, plat::MouseButton::None, CPoint(150, 50));
    EXPECT_EQ(Shown(1, 2), Px(kGreen)) << "left, the second picture again";
}

// A caption that changed under the button (the dialog maximised or restored) shows through
// the magenta pixels, not the copy taken before.
TEST_F(CustomButton, TheDialogsBackgroundIsTakenAgainAfterAResize)
{
    MakeButton();
    EXPECT_EQ(Shown(0, 2), Px(CCaptionDialog::BackgroundFor(200)));
    m_dialog.MoveWindow(0, 0, 320, 60);
    EXPECT_EQ(Shown(0, 2), Px(CCaptionDialog::BackgroundFor(320)));
}

TEST_F(CustomButton, ADisabledButtonShowsItsPictureEmbossedAndGivesUpTheFocus)
{
    MakeButton();
    m_button.SetFocus();
    m_button.EnableWindow(FALSE);
    EXPECT_NE(::GetFocus(), m_button.m_hWnd);
    EXPECT_EQ(Shown(3, 3), Px(::GetSysColor(COLOR_BTNSHADOW)));
    EXPECT_EQ(Shown(0, 2), Px(::GetSysColor(COLOR_BTNSHADOW))) << "the whole picture is one shape";
}

TEST_F(CustomButton, WithoutUsablePicturesOnlyTheDialogShows)
{
    MakeButton(BS_PUSHBUTTON, false);
    CRect rc;
    m_button.GetWindowRect(&rc);
    EXPECT_EQ(rc.Size(), CSize(30, 20)) << "no picture: SizeToContent changes nothing";

    HBITMAP hNotABitmap = reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(0x7ACE));
    EXPECT_EQ(m_button.SetBitmaps(hNotABitmap, nullptr), 1);
    m_button.SizeToContent();
    m_button.GetWindowRect(&rc);
    EXPECT_EQ(rc.Size(), CSize(30, 20));
    m_button.Invalidate();
    EXPECT_EQ(Shown(10, 10), Px(CCaptionDialog::BackgroundFor(200)));
}

// A template check box keeps a checked state that each click toggles; checked, it shows the
// first picture in place.
TEST_F(CustomButton, ACheckBoxTogglesOnEveryClick)
{
    MakeButton(BS_AUTOCHECKBOX);
    EXPECT_EQ(m_button.GetButtonStyle() & 0x1F, UINT(BS_OWNERDRAW));
    EXPECT_EQ(m_button.GetCheck(), BST_UNCHECKED);
    for (int nClick = 1; nClick <= 2; ++nClick) {
        Mouse(plat::MouseAction::Down, CPoint(4, 2));
        Mouse(plat::MouseAction::Up, CPoint(4, 2));
        EXPECT_EQ(m_button.GetCheck(), nClick == 1 ? BST_CHECKED : BST_UNCHECKED) << nClick;
    }
    EXPECT_EQ(m_dialog.m_commands.size(), 2u);
    plat::SendMouseInput(m_dialog.m_hWnd, plat::MouseAction::Move, plat::MouseButton::None, CPoint(150, 50));
    m_button.SetCheck(BST_CHECKED);
    EXPECT_EQ(Shown(1, 2), Px(kRed)) << "checked: the first picture, not shifted";
    m_button.SetCheck(BST_UNCHECKED);
    EXPECT_EQ(Shown(1, 2), Px(kGreen));
}

TEST_F(CustomButton, TheDefaultButtonSaysSoAndStaysOwnerDrawn)
{
    MakeButton(BS_DEFPUSHBUTTON);
    auto dlgCode = [&] { return static_cast<UINT>(m_button.SendMessage(WM_GETDLGCODE)); };
    EXPECT_TRUE(dlgCode() & DLGC_DEFPUSHBUTTON);
    EXPECT_FALSE(dlgCode() & DLGC_UNDEFPUSHBUTTON);
    m_button.SetButtonStyle(BS_PUSHBUTTON);
    EXPECT_TRUE(dlgCode() & DLGC_UNDEFPUSHBUTTON);
    EXPECT_FALSE(dlgCode() & DLGC_DEFPUSHBUTTON);
    EXPECT_EQ(m_button.GetButtonStyle() & 0x1F, UINT(BS_OWNERDRAW));
}

} // namespace
