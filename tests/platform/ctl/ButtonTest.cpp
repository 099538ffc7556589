// Buttons through the mouse, the space bar and messages; owner-drawn buttons and reflected
// notifications; the default button's look.
#include "CtlTestSupport.h"

namespace {

// Drives buttons inside a host window and checks the notifications they send, the state they keep
// and the pixels they paint. The fixture opens the host before each test, and Make adds child
// buttons that live as long as the fixture. Simulated mouse and key input goes in, and the host's
// command log is then counted; the log grows through a test, so the expected counts are running
// totals. The final test uses no window: it draws frames onto a memory surface and reads the
// pixels back.
class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(host.Open()); }
    // The fixture keeps ownership and the caller gets a plain pointer. Later calls may grow the
    // vector, but that moves only the unique_ptrs, so pointers handed out earlier stay valid. A
    // failed Create is recorded as a test failure and the pointer is still returned.
    CButton* Make(DWORD dwStyle, UINT nID, CRect rc = CRect(10, 10, 110, 34))
    {
        buttons.push_back(std::make_unique<CButton>());
        EXPECT_TRUE(buttons.back()->Create(L"按钮", WS_CHILD | WS_VISIBLE | dwStyle, rc, &host, nID));
        return buttons.back().get();
    }
    ctltest::HostWnd host;
    // Declared after host so that it is destroyed first: the buttons go while their parent object
    // still exists.
    std::vector<std::unique_ptr<CButton>> buttons;
};

TEST_F(ButtonTest, AClickIsAPressAndAReleaseInsideTheButton)
{
    CButton* b = Make(BS_PUSHBUTTON, 42);
    ctltest::Click(*b, POINT{20, 10});
    EXPECT_EQ(host.Count(BN_CLICKED, host.commands), 1);
    EXPECT_EQ(CWnd::GetFocus(), b);
    // Released outside: no click, and the button is no longer drawn pressed.
    ctltest::Mouse(*b, plat::MouseAction::Down, POINT{20, 10});
    EXPECT_TRUE(b->GetState() & BST_PUSHED);
    // Points are relative to the button, which is 100 by 24 here, so (300, 200) is well outside.
    // MK_LBUTTON says the left button is still held during the move.
    ctltest::Mouse(*b, plat::MouseAction::Move, POINT{300, 200}, plat::MouseButton::None, MK_LBUTTON);
    EXPECT_FALSE(b->GetState() & BST_PUSHED);
    ctltest::Mouse(*b, plat::MouseAction::Up, POINT{300, 200});
    EXPECT_EQ(host.Count(BN_CLICKED, host.commands), 1);
    // The space bar clicks on its release.
    plat::SendKeyInput(host, VK_SPACE, true, L' ');
    // Still 1 after the key went down. The key is sent through the host and acts on the button
    // because the first click gave it the focus.
    EXPECT_EQ(host.Count(BN_CLICKED, host.commands), 1);
    plat::SendKeyInput(host, VK_SPACE, false);
    EXPECT_EQ(host.Count(BN_CLICKED, host.commands), 2);
    // A disabled button takes no clicks.
    b->EnableWindow(FALSE);
    ctltest::Click(*b, POINT{20, 10});
    b->SendMessage(BM_CLICK);
    EXPECT_EQ(host.Count(BN_CLICKED, host.commands), 2);
}

TEST_F(ButtonTest, AutomaticBoxesChangeBeforeTheParentHearsOfTheClick)
{
    CButton* check = Make(BS_AUTOCHECKBOX, 1);
    CButton* tri = Make(BS_AUTO3STATE, 2, CRect(10, 40, 110, 60));
    CButton* plain = Make(BS_CHECKBOX, 3, CRect(10, 70, 110, 90));
    // Start from an empty log, so that the total at the end counts just the clicks below.
    host.commands.clear();
    ctltest::Click(*check, POINT{5, 8});
    EXPECT_EQ(check->GetCheck(), BST_CHECKED);
    ctltest::Click(*check, POINT{5, 8});
    EXPECT_EQ(check->GetCheck(), BST_UNCHECKED);
    // One click per state: unchecked goes to checked, then indeterminate, then back to unchecked.
    for (int expected : {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}) {
        ctltest::Click(*tri, POINT{5, 8});
        EXPECT_EQ(tri->GetCheck(), expected);
    }
    ctltest::Click(*plain, POINT{5, 8});
    EXPECT_EQ(plain->GetCheck(), BST_UNCHECKED); // a plain box leaves it to its owner
    // Two clicks on check, three on tri and one on plain; the plain box notifies even though its
    // state did not change.
    EXPECT_EQ(host.Count(BN_CLICKED, host.commands), 6);
    plain->SetCheck(BST_INDETERMINATE); // only three-state boxes have a third state
    EXPECT_EQ(plain->GetCheck(), BST_CHECKED);
}

TEST_F(ButtonTest, AClickInsideAGroupBoxReachesTheButtonBeneathIt)
{
    // The group box, made first, lies above the buttons it frames; it lets the mouse through.
    Make(BS_GROUPBOX, 20, CRect(5, 5, 200, 100));
    CButton* a = Make(BS_AUTORADIOBUTTON | WS_GROUP, 21, CRect(15, 25, 100, 43));
    CButton* b = Make(BS_AUTORADIOBUTTON, 22, CRect(15, 50, 100, 68));
    a->SetCheck(BST_CHECKED);
    // Point (5, 8) of b is (20, 58) in the host, which also lies within the group box's rectangle,
    // so both windows compete for this click.
    ctltest::Click(*b, POINT{5, 8});
    EXPECT_EQ(b->GetCheck(), BST_CHECKED);
    EXPECT_EQ(a->GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(CWnd::GetFocus(), b);
}

TEST_F(ButtonTest, AnAutomaticRadioButtonClearsTheOthersOfItsGroupOnly)
{
    CButton* a = Make(BS_AUTORADIOBUTTON | WS_GROUP, 11, CRect(10, 10, 100, 28));
    CButton* b = Make(BS_AUTORADIOBUTTON, 12, CRect(10, 30, 100, 48));
    CButton* c = Make(BS_AUTORADIOBUTTON, 13, CRect(10, 50, 100, 68));
    // WS_GROUP starts a new group here, which ends the one made of a, b and c.
    CButton* other = Make(BS_AUTORADIOBUTTON | WS_GROUP, 14, CRect(10, 80, 100, 98));
    other->SetCheck(BST_CHECKED);
    ctltest::Click(*b, POINT{5, 8});
    EXPECT_EQ(b->GetCheck(), BST_CHECKED);
    ctltest::Click(*c, POINT{5, 8});
    // BST_UNCHECKED is 0, so a sum of 0 means that neither button is checked.
    EXPECT_EQ(a->GetCheck() + b->GetCheck(), 0);
    EXPECT_EQ(c->GetCheck(), BST_CHECKED);
    EXPECT_EQ(other->GetCheck(), BST_CHECKED);
}

// An owner-drawn button drawing its face in the colour of its state, with the parent still
// hearing of clicks the button also takes for itself.
class FaceButton : public CButton {
public:
    // One entry for each DrawItem call, in order, so the last one is the state most recently
    // drawn.
    std::vector<UINT> states;
    int nReflected = 0;
    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override
    {
        states.push_back(lpDIS->itemState);
        plat::FillSolidRect(lpDIS->hDC, lpDIS->rcItem, (lpDIS->itemState & ODS_SELECTED) ? RGB(255, 0, 0) : RGB(0, 0, 255));
    }

protected:
    // The result decides where the reflected notification goes next: FALSE lets it continue to the
    // parent, while TRUE would end it here.
    afx_msg BOOL OnClicked()
    {
        ++nReflected;
        return FALSE; // the parent hears of it too
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(FaceButton, CButton)
    ON_CONTROL_REFLECT_EX(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

TEST_F(ButtonTest, AnOwnerDrawnButtonDrawsItselfAndStillNotifiesItsParent)
{
    FaceButton b;
    ASSERT_TRUE(b.Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 60, 40), &host, 7));
    EXPECT_EQ(ctltest::PixelAt(b, POINT{25, 15}), RGB(0, 0, 255));
    ctltest::Mouse(b, plat::MouseAction::Down, POINT{25, 15});
    EXPECT_EQ(ctltest::PixelAt(b, POINT{25, 15}), RGB(255, 0, 0));
    ctltest::Mouse(b, plat::MouseAction::Up, POINT{25, 15});
    EXPECT_EQ(b.nReflected, 1);
    EXPECT_TRUE(host.Got(7, BN_CLICKED, host.commands));
    ASSERT_FALSE(b.states.empty());
    // The press gave the button the focus, so its latest drawing must carry the focus flag.
    EXPECT_TRUE(b.states.back() & ODS_FOCUS);
    // This button is a local, not one of the fixture's, so its window is destroyed here while the
    // object is still complete.
    b.DestroyWindow();
}

TEST_F(ButtonTest, TheDefaultButtonWearsADarkFrameUntilAnotherButtonHasTheFocus)
{
    CButton* ok = Make(BS_DEFPUSHBUTTON, IDOK, CRect(10, 10, 90, 36));
    CButton* cancel = Make(BS_PUSHBUTTON, IDCANCEL, CRect(100, 10, 180, 36));
    const COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
    // The button is 80 wide, so (40, 0) is the middle of its top edge, where the frame shows.
    EXPECT_EQ(ctltest::PixelAt(*ok, POINT{40, 0}), frame);
    EXPECT_NE(ctltest::PixelAt(*cancel, POINT{40, 0}), frame);
    cancel->SetFocus();
    EXPECT_NE(ctltest::PixelAt(*ok, POINT{40, 0}), frame);
    EXPECT_EQ(ctltest::PixelAt(*cancel, POINT{40, 0}), frame);
    // Only the look moved to the focused button; ok still reports itself as the default.
    EXPECT_EQ(ok->SendMessage(WM_GETDLGCODE), LRESULT{DLGC_BUTTON | DLGC_DEFPUSHBUTTON});
}

TEST(FrameControls, PushFacesAndFocusRectanglesFollowTheClassicLook)
{
    plat::Surface surface(40, 20, 0);
    const HDC hdc = plat::CreateSurfaceDC(&surface);
    RECT rc{0, 0, 40, 20};
    ASSERT_TRUE(DrawFrameControl(hdc, &rc, DFC_BUTTON, DFCS_BUTTONPUSH));
    EXPECT_EQ(plat::ToColorRef(surface.At(0, 0)), GetSysColor(COLOR_3DHILIGHT));
    // The right and bottom of the rectangle are exclusive, so (39, 19) is its last pixel, on the
    // outer edge, and (38, 18) is on the inner one.
    EXPECT_EQ(plat::ToColorRef(surface.At(39, 19)), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(plat::ToColorRef(surface.At(38, 18)), GetSysColor(COLOR_3DSHADOW));
    EXPECT_EQ(plat::ToColorRef(surface.At(20, 10)), GetSysColor(COLOR_3DFACE));
    ASSERT_TRUE(DrawFrameControl(hdc, &rc, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED));
    // Pushed, the dark edges move to the top left, where the highlight was.
    EXPECT_EQ(plat::ToColorRef(surface.At(0, 0)), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(plat::ToColorRef(surface.At(1, 1)), GetSysColor(COLOR_3DSHADOW));
    EXPECT_FALSE(DrawFrameControl(hdc, &rc, 99, 0));
    // A focus rectangle drawn twice leaves the pixels as they were.
    const std::vector<std::uint32_t> before = surface.Pixels();
    RECT focus{4, 4, 36, 16};
    DrawFocusRect(hdc, &focus);
    // The rectangle is drawn by XOR. This check shows that the first call did change pixels;
    // otherwise the equality after the second would prove nothing.
    EXPECT_NE(surface.Pixels(), before);
    DrawFocusRect(hdc, &focus);
    EXPECT_EQ(surface.Pixels(), before);
    DeleteDC(hdc);
}

} // namespace
