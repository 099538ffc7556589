// Dialog data exchange: values into the controls when the dialog opens, back when it is
// confirmed, and a value that cannot be taken keeps the dialog open with the member unchanged.
#include "CtlTestSupport.h"

namespace {

constexpr UINT kDialog = 950;

class ParamDialog : public CDialog {
public:
    explicit ParamDialog(CWnd* pParent) : CDialog(kDialog, pParent) {}
    int m_nPeriod = 12;
    CString m_strFactor = L"0.02";
    int m_nShow = 1;
    CButton m_btnOK;
    int m_nExchanges = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        ++m_nExchanges;
        DDX_Control(pDX, IDOK, m_btnOK);
        DDX_Text(pDX, 1001, m_nPeriod);
        DDX_Text(pDX, 1002, m_strFactor);
        DDX_Check(pDX, 1003, m_nShow);
    }
};

class DialogDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::SetResourceFolder(wndtest::TestResourceFolder());
        ASSERT_TRUE(owner.Open());
    }
    ctltest::HostWnd owner;
};

TEST_F(DialogDataTest, OpeningShowsTheMembersAndConfirmingTakesTheEditedValues)
{
    ParamDialog dlg(&owner);
    plat::ScopedModalHook hook([&](const plat::ModalRequest& r) {
        EXPECT_EQ(ctltest::TextOf(GetDlgItem(r.hWnd, 1001)), L"12");
        EXPECT_EQ(ctltest::TextOf(GetDlgItem(r.hWnd, 1002)), L"0.02");
        EXPECT_EQ(IsDlgButtonChecked(r.hWnd, 1003), UINT{BST_CHECKED});
        EXPECT_EQ(dlg.m_btnOK.m_hWnd, GetDlgItem(r.hWnd, IDOK)); // bound by DDX_Control
        SetDlgItemText(r.hWnd, 1001, L"  -26 ");
        SetDlgItemText(r.hWnd, 1002, L"0.2");
        CheckDlgButton(r.hWnd, 1003, BST_UNCHECKED);
        return IDOK;
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nPeriod, -26);
    EXPECT_EQ(dlg.m_strFactor, L"0.2");
    EXPECT_EQ(dlg.m_nShow, 0);
}

struct BadNumber {
    const wchar_t* text;
};

class DialogBadNumberTest : public DialogDataTest, public ::testing::WithParamInterface<BadNumber> {};

TEST_P(DialogBadNumberTest, UpdateDataFailsTellsTheUserAndKeepsTheMember)
{
    ParamDialog dlg(&owner);
    ASSERT_TRUE(dlg.Create(kDialog, &owner));
    dlg.ShowWindow(SW_SHOW); // the user types into a dialog shown
    dlg.SetDlgItemText(1001, GetParam().text);
    dlg.SetDlgItemText(1002, L"9.9");
    std::vector<plat::ModalRequest> boxes;
    plat::ScopedModalHook hook([&](const plat::ModalRequest& r) {
        boxes.push_back(r);
        return IDOK;
    });
    EXPECT_FALSE(dlg.UpdateData(TRUE));
    EXPECT_EQ(dlg.m_nPeriod, 12);
    // The exchange stopped at the bad field: the fields after it were not taken either.
    EXPECT_EQ(dlg.m_strFactor, L"0.02");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, plat::ModalKind::MessageBox);
    EXPECT_EQ(boxes[0].strText, L"请输入一个整数。");
    // The field to correct has the focus, its text selected.
    EXPECT_EQ(GetFocus(), dlg.GetDlgItem(1001)->m_hWnd);
    DWORD start = 0, end = 0;
    dlg.GetDlgItem(1001)->SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, static_cast<DWORD>(std::wcslen(GetParam().text)));
    dlg.DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(Texts, DialogBadNumberTest,
                         ::testing::Values(BadNumber{L"12a"}, BadNumber{L""}, BadNumber{L"1 2"}, BadNumber{L"2147483648"},
                                           BadNumber{L"0x10"}));

TEST_F(DialogDataTest, ConfirmingABadNumberKeepsTheDialogOpenUntilItIsCorrected)
{
    ParamDialog dlg(&owner);
    int nBoxes = 0;
    plat::ScopedModalHook hook([&](const plat::ModalRequest& r) {
        if (r.kind == plat::ModalKind::MessageBox) {
            ++nBoxes;
            // The user corrects the number and confirms again.
            SetDlgItemText(dlg.m_hWnd, 1001, L"30");
            PostMessage(dlg.m_hWnd, WM_COMMAND, IDOK, 0);
            return IDOK;
        }
        SetDlgItemText(r.hWnd, 1001, L"12a");
        return IDOK;
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(nBoxes, 1);
    EXPECT_EQ(dlg.m_nPeriod, 30);
}

TEST_F(DialogDataTest, CheckRadioButtonChecksOneOfTheRange)
{
    CDialog dlg(951, &owner);
    ASSERT_TRUE(dlg.Create(951, &owner));
    dlg.ShowWindow(SW_SHOW); // the user types into a dialog shown
    dlg.CheckRadioButton(1102, 1104, 1103);
    EXPECT_EQ(dlg.GetCheckedRadioButton(1102, 1104), 1103);
    EXPECT_EQ(dlg.IsDlgButtonChecked(1102), UINT{BST_UNCHECKED});
    dlg.CheckRadioButton(1102, 1104, 1104);
    EXPECT_EQ(dlg.GetCheckedRadioButton(1102, 1104), 1104);
    EXPECT_EQ(dlg.IsDlgButtonChecked(1103), UINT{BST_UNCHECKED});
    dlg.DestroyWindow();
}

} // namespace
