// Keyboard navigation in dialogs: Tab and Shift+Tab walk the tab stops (into pages shown inside
// the dialog too), arrows walk a radio group, Enter presses the default or the focused button
// and Esc cancels.
#include "CtlTestSupport.h"

namespace {

class DialogKeysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::SetResourceFolder(wndtest::TestResourceFolder());
        ASSERT_TRUE(owner.Open());
    }
    HWND Focus() const { return GetFocus(); }
    ctltest::HostWnd owner;
};

TEST_F(DialogKeysTest, TabWalksTheTabStopsBothWaysAndSelectsAnEditsText)
{
    CDialog dlg(951, &owner);
    ASSERT_TRUE(dlg.Create(951, &owner));
    dlg.ShowWindow(SW_SHOW); // the user types into a dialog shown
    const HWND hEdit = dlg.GetDlgItem(1101)->m_hWnd;
    EXPECT_EQ(Focus(), hEdit);
    const std::vector<int> order = {1102, 1105, IDOK, IDCANCEL, 1101};
    for (int nID : order) {
        ctltest::Key(dlg, VK_TAB, L'\t');
        EXPECT_EQ(Focus(), dlg.GetDlgItem(nID)->m_hWnd) << nID;
    }
    DWORD start = 1, end = 0;
    ::SendMessage(hEdit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 6u);
    // Typing then replaces the selected text.
    ctltest::Type(dlg, L"1");
    EXPECT_EQ(ctltest::TextOf(hEdit), L"1");
    ctltest::KeyWith(dlg, VK_SHIFT, VK_TAB);
    EXPECT_EQ(Focus(), dlg.GetDlgItem(IDCANCEL)->m_hWnd);
    dlg.DestroyWindow();
}

TEST_F(DialogKeysTest, ArrowsMoveWithinARadioGroupAndCheckTheButtonReached)
{
    CDialog dlg(951, &owner);
    ASSERT_TRUE(dlg.Create(951, &owner));
    dlg.ShowWindow(SW_SHOW); // the user types into a dialog shown
    dlg.CheckRadioButton(1102, 1104, 1102);
    dlg.GetDlgItem(1102)->SetFocus();
    ctltest::Key(dlg, VK_DOWN);
    EXPECT_EQ(Focus(), dlg.GetDlgItem(1103)->m_hWnd);
    EXPECT_EQ(dlg.GetCheckedRadioButton(1102, 1104), 1103);
    ctltest::Key(dlg, VK_DOWN);
    ctltest::Key(dlg, VK_DOWN); // wraps to the group's first
    EXPECT_EQ(dlg.GetCheckedRadioButton(1102, 1104), 1102);
    ctltest::Key(dlg, VK_UP);
    EXPECT_EQ(dlg.GetCheckedRadioButton(1102, 1104), 1104);
    // The check box after the group is not reached by the arrows.
    EXPECT_EQ(dlg.IsDlgButtonChecked(1105), UINT{BST_UNCHECKED});
    // The edit keeps its arrows.
    dlg.GetDlgItem(1101)->SetFocus();
    ctltest::Key(dlg, VK_DOWN);
    EXPECT_EQ(Focus(), dlg.GetDlgItem(1101)->m_hWnd);
    dlg.DestroyWindow();
}

struct EnterCase {
    int nFocusId;     // 0: leave the focus on the edit
    UINT vk;
    INT_PTR expected;
};

class DialogEnterTest : public DialogKeysTest, public ::testing::WithParamInterface<EnterCase> {};

TEST_P(DialogEnterTest, EnterPressesTheFocusedOrTheDefaultButtonAndEscCancels)
{
    const EnterCase& c = GetParam();
    CDialog dlg(951, &owner);
    plat::ScopedModalHook hook([&](const plat::ModalRequest& r) {
        if (c.nFocusId)
            ::SetFocus(GetDlgItem(r.hWnd, c.nFocusId));
        ctltest::Key(r.hWnd, c.vk, c.vk == VK_RETURN ? L'\r' : 0x1B);
        return plat::kModalNoAnswer;
    });
    EXPECT_EQ(dlg.DoModal(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Keys, DialogEnterTest,
                         ::testing::Values(EnterCase{0, VK_RETURN, IDOK}, EnterCase{IDCANCEL, VK_RETURN, IDCANCEL},
                                           EnterCase{1105, VK_RETURN, IDOK}, EnterCase{0, VK_ESCAPE, IDCANCEL}));

// A dialog holding a page, as the indicator chooser holds its parameter pages.
class PageHolder : public CDialog {
public:
    explicit PageHolder(CWnd* pParent) : CDialog(951, pParent) {}
    CDialog m_page;

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        EXPECT_TRUE(m_page.Create(952, this));
        m_page.SetWindowPos(&CWnd::wndTop, 120, 10, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
        return TRUE;
    }
};

TEST_F(DialogKeysTest, TabWalksIntoAPageShownInsideTheDialogAndEscCancelsTheDialog)
{
    PageHolder dlg(&owner);
    ASSERT_TRUE(dlg.Create(951, &owner));
    dlg.ShowWindow(SW_SHOW); // the user types into a dialog shown
    ASSERT_TRUE(dlg.m_page.GetExStyle() & WS_EX_CONTROLPARENT);
    dlg.GetDlgItem(IDCANCEL)->SetFocus();
    ctltest::Key(dlg, VK_TAB, L'\t');
    EXPECT_EQ(Focus(), dlg.m_page.GetDlgItem(1201)->m_hWnd);
    ctltest::Key(dlg, VK_TAB, L'\t');
    EXPECT_EQ(Focus(), dlg.m_page.GetDlgItem(1202)->m_hWnd);
    ctltest::Key(dlg, VK_TAB, L'\t');
    EXPECT_EQ(Focus(), dlg.GetDlgItem(1101)->m_hWnd);
    // Esc inside the page reaches the dialog around it.
    dlg.m_page.GetDlgItem(1201)->SetFocus();
    ctltest::Key(dlg, VK_ESCAPE, 0x1B);
    EXPECT_FALSE(dlg.IsWindowVisible());
    dlg.DestroyWindow();
}

} // namespace
