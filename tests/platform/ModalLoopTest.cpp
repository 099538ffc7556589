// Modal dialogs, message boxes and pop-up menus: real nested loops that the modal hook answers.
#include "WndTestSupport.h"

#include "platform/wnd/Composition.h"
#include "platform/wnd/Input.h"

#include <ostream>
#include <utility>

namespace {

// The template most tests here load; the hook gets the same number back in nTemplateId.
constexpr UINT kTestDialog = 900;

// Gives each test its own visible, enabled owner window, so that disabling and enabling it around
// a modal loop can be observed.
class ModalTest : public ::testing::Test {
protected:
    // The folder is set before a test can load a template from it. A failed ASSERT here makes the
    // framework skip the test body.
    void SetUp() override
    {
        plat::SetResourceFolder(wndtest::TestResourceFolder());
        ASSERT_TRUE(owner.CreateEx(0, nullptr, L"owner", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300, nullptr, nullptr));
    }
    CWnd owner;
};

// Counts its initialisations and can end itself before the loop starts. The counters live in the
// C++ object, so they can be read after the window is gone.
class TestDialog : public CDialog {
public:
    TestDialog(CWnd* pParent) : CDialog(kTestDialog, pParent) {}
    int m_nInitCalls = 0;
    // To be set before DoModal; OnInitDialog then ends the dialog with 33.
    bool m_bEndInInit = false;

protected:
    // EndDialog does not stop this method, so the base class still does its own initialisation. No
    // button used here has the value 33, so a result of 33 can only come from this call.
    BOOL OnInitDialog() override
    {
        ++m_nInitCalls;
        if (m_bEndInInit)
            EndDialog(33);
        return CDialog::OnInitDialog();
    }
};

struct AnswerCase {
    // What the hook returns from inside the loop; 0 names no button and counts as a cancel.
    int answer;
    INT_PTR expected;
};

class DialogAnswerTest : public ModalTest, public ::testing::WithParamInterface<AnswerCase> {};

// DoModal blocks, so the state during the loop can be seen only from the hook. It copies the
// request and notes whether the owner is disabled, and the checks follow once DoModal has
// returned.
TEST_P(DialogAnswerTest, TheHooksAnswerEndsTheDialogAndTheOwnerIsEnabledAgain)
{
    TestDialog dlg(&owner);
    bool bOwnerDisabledInLoop = false;
    plat::ModalRequest seen;
    // Declared after the locals its lambda captures by reference, so it is destroyed before them.
    plat::ScopedModalHook hook([&](const plat::ModalRequest& r) {
        seen = r;
        bOwnerDisabledInLoop = !owner.IsWindowEnabled();
        return GetParam().answer;
    });
    EXPECT_EQ(dlg.DoModal(), GetParam().expected);
    EXPECT_EQ(seen.kind, plat::ModalKind::Dialog);
    EXPECT_EQ(seen.nTemplateId, kTestDialog);
    EXPECT_EQ(seen.strCaption, L"测试对话框");
    EXPECT_TRUE(bOwnerDisabledInLoop);
    EXPECT_TRUE(owner.IsWindowEnabled());
    // The window is destroyed and the handle cleared by the time DoModal returns, though the C++
    // object lives on.
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    EXPECT_EQ(dlg.m_nInitCalls, 1);
}

INSTANTIATE_TEST_SUITE_P(Answers, DialogAnswerTest,
                         ::testing::Values(AnswerCase{IDOK, IDOK}, AnswerCase{IDCANCEL, IDCANCEL},
                                           AnswerCase{0, IDCANCEL}));

// DoModal must put back the state it found. Enabling the owner without looking would give input to
// a window that someone else had disabled.
TEST_F(ModalTest, AnOwnerDisabledBeforeStaysDisabled)
{
    owner.EnableWindow(FALSE);
    TestDialog dlg(&owner);
    plat::ScopedModalHook hook([](const plat::ModalRequest&) { return IDOK; });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_FALSE(owner.IsWindowEnabled());
}

TEST_F(ModalTest, EndDialogInOnInitDialogSkipsTheLoop)
{
    TestDialog dlg(&owner);
    dlg.m_bEndInInit = true;
    int hookCalls = 0;
    // The hook only counts and leaves the dialog unanswered. Zero calls show that the loop was not
    // entered, as the dialog had ended in OnInitDialog.
    plat::ScopedModalHook hook([&](const plat::ModalRequest&) {
        ++hookCalls;
        return plat::kModalNoAnswer;
    });
    EXPECT_EQ(dlg.DoModal(), 33);
    EXPECT_EQ(hookCalls, 0);
    EXPECT_TRUE(owner.IsWindowEnabled());
}

TEST_F(ModalTest, AQuitMessageEndsTheModalLoopAndStaysForTheOuterLoop)
{
    TestDialog dlg(&owner);
    // The hook posts the quit message and presses no button, so only WM_QUIT can end the loop.
    plat::ScopedModalHook hook([](const plat::ModalRequest&) {
        PostQuitMessage(4);
        return plat::kModalNoAnswer;
    });
    EXPECT_EQ(dlg.DoModal(), -1);
    EXPECT_TRUE(owner.IsWindowEnabled());
    MSG msg;
    // The modal loop must leave WM_QUIT for the loop outside it, or the program would go on
    // running. Taking it out here, with its exit code 4 in wParam, also keeps it from reaching a
    // later test.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 4u);
}

// A dialog whose template has no tab stop (a history chart's, say): it takes the keyboard itself,
// so that Esc reaches it without a click.
TEST_F(ModalTest, ADialogWithoutATabStopTakesTheKeyboardItself)
{
    // Built from a template without a tab stop. It keeps what the idle callback saw of the focus,
    // as the window is gone when DoModal returns.
    class KeyDialog : public CDialog {
    public:
        explicit KeyDialog(CWnd* pParent) : CDialog(903, pParent) {}
        bool bHadFocus = false;
    };
    KeyDialog dlg(&owner);
    int nIdle = 0;
    // Runs whenever the modal loop is idle. The first call notes the focus and presses Esc; after
    // 50 calls the dialog is ended with 77, so a lost key fails the test instead of hanging it.
    plat::SetModalIdle([&] {
        if (++nIdle == 1) {
            dlg.bHadFocus = ::GetFocus() == dlg.m_hWnd;
            // The input names the owner's window, not the dialog, so Esc cancels the dialog only
            // if keys follow the focus.
            plat::SendKeyInput(owner.m_hWnd, VK_ESCAPE, true, 0x1B);
            plat::SendKeyInput(owner.m_hWnd, VK_ESCAPE, false);
        } else if (nIdle > 50) {
            ::EndDialog(dlg.m_hWnd, 77); // the key went elsewhere
        }
    });
    const INT_PTR result = dlg.DoModal();
    // The callback refers to locals of this test, so it has to be taken out before they go.
    plat::SetModalIdle({});
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(dlg.bHadFocus);
}

// A template that cannot be found must give -1, which is no button's value, and name its ID in the
// debug output. The owner must not be left disabled on this path.
TEST_F(ModalTest, AMissingTemplateFailsWithADiagnostic)
{
    wndtest::DebugCapture capture;
    CDialog dlg(4242, &owner);
    EXPECT_EQ(dlg.DoModal(), -1);
    EXPECT_TRUE(capture.Contains("4242"));
    EXPECT_TRUE(owner.IsWindowEnabled());
}

TEST_F(ModalTest, AModelessDialogBuildsItsControlsFromTheTemplate)
{
    TestDialog dlg(&owner);
    // Create returns at once without a loop, so the controls can be examined from here while the
    // dialog is open.
    ASSERT_TRUE(dlg.Create(kTestDialog, &owner));
    dlg.ShowWindow(SW_SHOW); // the keyboard goes to a dialog shown
    CString text;
    dlg.GetWindowText(text);
    EXPECT_EQ(text, L"测试对话框");
    CRect rcClient;
    dlg.GetClientRect(&rcClient);
    EXPECT_EQ(rcClient.Size(), CSize(240, 120));
    CWnd* pEdit = dlg.GetDlgItem(1001);
    // Fatal, as the pointer is used in the lines below.
    ASSERT_NE(pEdit, nullptr);
    pEdit->GetWindowText(text);
    EXPECT_EQ(text, L"600000");
    wchar_t cls[32];
    GetClassName(pEdit->m_hWnd, cls, 32);
    EXPECT_STREQ(cls, L"Edit");
    CRect rcEdit;
    pEdit->GetWindowRect(&rcEdit);
    // GetWindowRect answers in screen coordinates. Converted to the dialog's client area, the
    // rectangle no longer depends on where the dialog stands: (80, 10) to (180, 30) is an edit box
    // of 100 x 20.
    dlg.ScreenToClient(&rcEdit);
    EXPECT_EQ(rcEdit, CRect(80, 10, 180, 30));
    EXPECT_EQ(CWnd::GetFocus(), pEdit); // the first tab stop
    EXPECT_EQ(dlg.m_nInitCalls, 1);
    EXPECT_EQ(::GetParent(dlg.m_hWnd), owner.m_hWnd);
    // IDCANCEL routes to OnCancel, which ends (hides) a modeless dialog.
    ASSERT_TRUE(dlg.IsWindowVisible() || !(dlg.GetStyle() & WS_VISIBLE));
    // Ending a modeless dialog only hides it, so the window is still there after this and is
    // destroyed explicitly below.
    dlg.SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(dlg.IsWindowVisible());
    dlg.DestroyWindow();
}

// One control that cannot be created fails the whole dialog: Create returns FALSE, no half-built
// window stays behind, and the debug output names the class.
TEST_F(ModalTest, AControlOfAnUnknownClassFailsTheDialogWithADiagnostic)
{
    wndtest::DebugCapture capture;
    CDialog dlg;
    EXPECT_FALSE(dlg.Create(901, &owner));
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    EXPECT_TRUE(capture.Contains("NoSuchClass"));
}

TEST_F(ModalTest, EscapeAndEnterPressCancelAndTheDefaultButton)
{
    struct Key {
        WPARAM vk;
        INT_PTR expected;
    };
    // Each key gets a new dialog, since the one before was ended by its key.
    for (const Key key : {Key{VK_ESCAPE, IDCANCEL}, Key{VK_RETURN, IDOK}}) {
        TestDialog dlg(&owner);
        plat::ScopedModalHook hook([&](const plat::ModalRequest& r) {
            // Posted rather than sent, so the key waits in the queue until the loop takes it out
            // and treats it as dialog keyboard input. It goes to the control with the focus, not
            // to a button.
            PostMessage(GetFocus(), WM_KEYDOWN, key.vk, 0);
            (void)r;
            return plat::kModalNoAnswer;
        });
        EXPECT_EQ(dlg.DoModal(), key.expected) << "key " << key.vk;
    }
}

// One message box: its type, what the hook answers, what MessageBox must return, and whether the
// answer must be reported as fitting none of the box's buttons.
struct BoxCase {
    UINT uType;
    int answer;
    int expected;
    bool bDiagnostic;
};

class MessageBoxTest : public ModalTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(MessageBoxTest, AnswersWithTheButtonTheHookPressed)
{
    const BoxCase& c = GetParam();
    wndtest::DebugCapture capture;
    plat::ModalRequest seen;
    bool bOwnerDisabled = false;
    plat::ScopedModalHook hook([&](const plat::ModalRequest& r) {
        seen = r;
        bOwnerDisabled = !owner.IsWindowEnabled();
        return c.answer;
    });
    EXPECT_EQ(owner.MessageBox(L"参数无效", L"提示", c.uType), c.expected);
    EXPECT_EQ(seen.kind, plat::ModalKind::MessageBox);
    EXPECT_EQ(seen.strText, L"参数无效");
    EXPECT_EQ(seen.strCaption, L"提示");
    EXPECT_TRUE(bOwnerDisabled);
    EXPECT_TRUE(owner.IsWindowEnabled());
    // Compared both ways: an answer that fits must stay silent, just as a wrong one must be
    // reported.
    EXPECT_EQ(capture.Contains("not one of its buttons"), c.bDiagnostic);
}

// IDOK is no button of a Yes/No box, so it becomes IDNO with a diagnostic. 0 for an OK/Cancel box
// is a plain dismissal: IDCANCEL without a diagnostic.
INSTANTIATE_TEST_SUITE_P(Buttons, MessageBoxTest,
                         ::testing::Values(BoxCase{MB_OK, IDOK, IDOK, false}, BoxCase{MB_YESNO, IDYES, IDYES, false},
                                           BoxCase{MB_YESNO, IDNO, IDNO, false},
                                           BoxCase{MB_YESNO, IDOK, IDNO, true},
                                           BoxCase{MB_OKCANCEL, 0, IDCANCEL, false},
                                           BoxCase{MB_YESNOCANCEL | MB_ICONQUESTION, IDCANCEL, IDCANCEL, false}));

// A box answered from the keyboard, as a user answers it: the keys typed once it shows.
struct KeyedBoxCase {
    const char* szName;
    UINT uType;
    // Virtual key and the character it types, pressed and released in this order.
    std::vector<std::pair<UINT, wchar_t>> keys;
    int expected;
};

// The test framework finds this by the argument's namespace and prints the name; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const KeyedBoxCase& c, std::ostream* os) { *os << c.szName; }

class KeyedMessageBoxTest : public ModalTest, public ::testing::WithParamInterface<KeyedBoxCase> {};

TEST_P(KeyedMessageBoxTest, TheDefaultButtonHasTheKeyboardAndEnterEscAndSpaceAnswer)
{
    const KeyedBoxCase& c = GetParam();
    HWND hBox = nullptr;
    // Only keeps the box's handle for the way out below; the answer has to come from the keys.
    plat::ScopedModalHook hook([&](const plat::ModalRequest& r) {
        hBox = r.hWnd;
        return plat::kModalNoAnswer;
    });
    int nIdle = 0;
    bool bTyped = false;
    // The first idle call means that the box is up and its loop is running, so the keys are typed
    // then, and only once. If the box is still open after 50 more calls, it is ended with 77,
    // which matches no expected answer.
    plat::SetModalIdle([&] {
        if (!bTyped) {
            bTyped = true;
            for (const auto& [vk, ch] : c.keys) {
                // The keys name the owner's window although it is disabled behind the box, so they
                // must find the box through the focus.
                plat::SendKeyInput(owner.m_hWnd, vk, true, ch);
                plat::SendKeyInput(owner.m_hWnd, vk, false);
            }
        } else if (++nIdle > 50 && hBox) {
            ::EndDialog(hBox, 77); // the keys went elsewhere
        }
    });
    const int nAnswer = owner.MessageBox(L"成功保存当前指标为默认指标!", nullptr, c.uType);
    // Taken out before the locals it refers to go out of scope.
    plat::SetModalIdle({});
    EXPECT_EQ(nAnswer, c.expected);
    // The keyboard is back in the owner.
    EXPECT_EQ(::GetFocus(), owner.m_hWnd);
}

constexpr std::pair<UINT, wchar_t> kEnter{VK_RETURN, L'\r'}, kEsc{VK_ESCAPE, 0x1B}, kSpace{VK_SPACE, L' '},
    kTab{VK_TAB, L'\t'};

// Esc in a box with only OK answers IDOK, having no Cancel to press. In TabThenEnter the focus
// starts on No, Tab wraps round to Yes and Enter presses the focused button. MB_DEFBUTTON3 with a
// single button falls back to that button.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyedMessageBoxTest,
    ::testing::Values(KeyedBoxCase{"OkEnter", MB_OK, {kEnter}, IDOK}, KeyedBoxCase{"OkEsc", MB_OK, {kEsc}, IDOK},
                      KeyedBoxCase{"OkSpace", MB_OK | MB_ICONINFORMATION, {kSpace}, IDOK},
                      KeyedBoxCase{"OkCancelEnter", MB_OKCANCEL, {kEnter}, IDOK},
                      KeyedBoxCase{"OkCancelEsc", MB_OKCANCEL, {kEsc}, IDCANCEL},
                      KeyedBoxCase{"SecondDefaultEnter", MB_OKCANCEL | MB_DEFBUTTON2, {kEnter}, IDCANCEL},
                      KeyedBoxCase{"SecondDefaultSpace", MB_YESNO | MB_DEFBUTTON2, {kSpace}, IDNO},
                      KeyedBoxCase{"TabThenSpace", MB_YESNOCANCEL | MB_ICONQUESTION, {kTab, kSpace}, IDNO},
                      KeyedBoxCase{"TabThenEnter", MB_YESNO | MB_DEFBUTTON2, {kTab, kEnter}, IDYES},
                      KeyedBoxCase{"PastTheLastButton", MB_OK | MB_DEFBUTTON3, {kEnter}, IDOK}),
    [](const ::testing::TestParamInfo<KeyedBoxCase>& info) { return std::string(info.param.szName); });

// The icon a box was asked for stands at its top left: red for an error, amber for a warning,
// blue for information and a question; a box asked for none shows none.
TEST_F(ModalTest, ABoxShowsTheIconItWasAskedFor)
{
    enum class Hue { None, Red, Amber, Blue };
    const struct {
        UINT uType;
        Hue hue;
    } cases[] = {{MB_OK, Hue::None}, {MB_OK | MB_ICONERROR, Hue::Red}, {MB_OK | MB_ICONWARNING, Hue::Amber},
                 {MB_OK | MB_ICONINFORMATION, Hue::Blue}, {MB_YESNO | MB_ICONQUESTION, Hue::Blue}};
    // Sorts a pixel into one of the icon colours with wide gaps between them. White (255, 255,
    // 255) fails the tests for low channels and black fails those for high ones, so background and
    // text count as None.
    const auto hueOf = [](COLORREF c) {
        const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
        if (r > 150 && g < 80 && b < 80)
            return Hue::Red;
        if (r > 200 && g > 140 && b < 80)
            return Hue::Amber;
        if (b > 150 && r < 80)
            return Hue::Blue;
        return Hue::None;
    };
    for (const auto& c : cases) {
        int nHued = 0, nOther = 0;
        plat::ScopedModalHook hook([&](const plat::ModalRequest& r) {
            // Draws the box now, so that GetPixel does not depend on when the loop would paint it.
            plat::RenderWindow(r.hWnd);
            const HDC hdc = ::GetDC(r.hWnd);
            for (int y = 12; y < 44; ++y)
                for (int x = 12; x < 44; ++x) {
                    const Hue h = hueOf(::GetPixel(hdc, x, y));
                    // Coloured pixels are counted as the wanted hue or as another one. For a box
                    // without an icon the wanted hue is None, so each coloured pixel falls into
                    // nOther, which must stay 0.
                    nHued += h != Hue::None && h == c.hue;
                    nOther += h != Hue::None && h != c.hue;
                }
            ::ReleaseDC(r.hWnd, hdc);
            return 0;
        });
        // Returns only after the hook has counted and answered 0, so both totals are complete
        // below. The area read is 32 x 32, or 1024 pixels, of which more than 200 must have the
        // icon's colour.
        owner.MessageBox(L"您设定的参数不正确，请重新设定。", L"指标参数", c.uType);
        EXPECT_EQ(nOther, 0) << "type " << c.uType;
        if (c.hue == Hue::None)
            EXPECT_EQ(nHued, 0) << "type " << c.uType;
        else
            EXPECT_GT(nHued, 200) << "type " << c.uType;
    }
}

class PopupMenuTest : public ModalTest {
protected:
    // Replaces the fixture's SetUp, so it has to call that one itself to get the owner. The menu
    // has one command that can be chosen and one greyed, 42012, that must be refused.
    void SetUp() override
    {
        ModalTest::SetUp();
        ASSERT_TRUE(menu.CreatePopupMenu());
        menu.AppendMenu(MF_STRING, 42011, L"排行");
        menu.AppendMenu(MF_SEPARATOR);
        menu.AppendMenu(MF_STRING | MF_GRAYED, 42012, L"灰");
    }
    CMenu menu;
};

TEST_F(PopupMenuTest, ReturnsTheChosenCommand)
{
    plat::ScopedModalHook hook([&](const plat::ModalRequest& r) {
        EXPECT_EQ(r.kind, plat::ModalKind::PopupMenu);
        EXPECT_EQ(r.hMenu, menu.m_hMenu);
        EXPECT_EQ(r.hWnd, owner.m_hWnd);
        return 42011;
    });
    // With TPM_RETURNCMD the result is the command's ID itself, not a success flag.
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RIGHTBUTTON | TPM_RETURNCMD, 10, 10, &owner), 42011);
}

TEST_F(PopupMenuTest, ADisabledOrUnknownCommandIsACancel)
{
    // 42012 is in the menu but greyed, and 999 is not in it at all; either must give 0, the value
    // for no choice.
    for (int answer : {42012, 999}) {
        // A new capture for each answer, so the second cannot pass on the diagnostic of the first.
        wndtest::DebugCapture capture;
        plat::ScopedModalHook hook([&](const plat::ModalRequest&) { return answer; });
        EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 0, 0, &owner), 0);
        EXPECT_TRUE(capture.Contains("taken as a cancel"));
    }
}

class CommandSink : public CWnd {
public:
    std::vector<UINT> commands;

protected:
    // Keeps the command ID from the low word. TRUE says that the command was handled and ends its
    // routing.
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        commands.push_back(LOWORD(wParam));
        return TRUE;
    }
};

TEST_F(PopupMenuTest, WithoutReturnCmdTheCommandIsPostedToTheOwner)
{
    CommandSink sink;
    ASSERT_TRUE(sink.CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    plat::ScopedModalHook hook([](const plat::ModalRequest&) { return 42011; });
    // Without TPM_RETURNCMD the result only says whether the call succeeded; the ID travels in a
    // WM_COMMAND.
    EXPECT_TRUE(menu.TrackPopupMenu(TPM_RIGHTBUTTON, 0, 0, &sink));
    EXPECT_TRUE(sink.commands.empty()); // posted, not sent
    // Delivers the posted command; until then the sink has seen nothing.
    plat::PumpMessages();
    EXPECT_EQ(sink.commands, std::vector<UINT>{42011});
}

TEST_F(PopupMenuTest, AnUnansweredMenuRunsItsLoopUntilEndMenu)
{
    plat::ScopedModalHook hook([](const plat::ModalRequest&) {
        // A timer without a window, so its callback runs only if the menu's own loop dispatches
        // messages. It stops itself by the ID it is given, then closes the menu, and with nothing
        // chosen the result is 0.
        SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR id, DWORD) {
            KillTimer(nullptr, id);
            EndMenu();
        });
        return plat::kModalNoAnswer;
    });
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 0, 0, &owner), 0);
}

} // namespace
