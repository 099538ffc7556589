// The read-only rich edit's context menu: what it offers while nothing or something is selected,
// and what its two commands do.
#include "controls/QNRichEdit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Right-clicks a read-only rich edit and checks the popup menu it shows and what the chosen
// command does. A hook stands in for the user: it copies the menu's entries into plain records
// while the menu is open, then answers with a command or a dismissal. The tests compare those
// records and afterwards look at focus, selection and clipboard.
struct MenuItem {
    UINT nId;
    std::wstring strText;
    bool bGrayed;
    bool operator==(const MenuItem&) const = default;
};

class QNRichEdit : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_host.CreateEx(0, nullptr, L"Info", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
        // This second control lies below the rich edit, clear of the click point (40, 20). It
        // holds the focus at the start, so a test can see the click move it.
        ASSERT_TRUE(m_other.Create(L"Edit", L"", WS_CHILD | WS_VISIBLE, CRect(0, 160, 300, 200), &m_host, 2));
        ASSERT_TRUE(m_edit.CreateEx(0, WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY, CRect(0, 0, 300, 150), &m_host, 1));
        m_edit.SetWindowText(L"浦发银行 主营业务");
        m_other.SetFocus();
        plat::ClearClipboard();
    }
    void TearDown() override
    {
        // Destroying the host also destroys its two child windows.
        if (m_host.GetSafeHwnd())
            m_host.DestroyWindow();
    }

    // Right-clicks the edit; the menu it shows is read and answered with nChoice (0: dismissed).
    std::vector<MenuItem> RightClick(UINT nChoice)
    {
        std::vector<MenuItem> items;
        // The returned number is the command picked from the menu, with 0 for none; other modal
        // requests also get 0. Entries are copied here because the menu need not exist after the
        // answer.
        plat::ScopedModalHook hook([&](const plat::ModalRequest& request) {
            if (request.kind != plat::ModalKind::PopupMenu)
                return 0;
            EXPECT_TRUE(request.nType & TPM_RIGHTBUTTON);
            CMenu* pMenu = CMenu::FromHandle(request.hMenu);
            for (UINT i = 0; i < pMenu->GetMenuItemCount(); ++i) {
                CString s;
                pMenu->GetMenuString(i, s, MF_BYPOSITION);
                const UINT nState = pMenu->GetMenuState(i, MF_BYPOSITION);
                items.push_back(MenuItem{pMenu->GetMenuItemID(static_cast<int>(i)), s.GetString(), (nState & MF_GRAYED) != 0});
            }
            return static_cast<int>(nChoice);
        });
        plat::SendMouseInput(m_host.m_hWnd, plat::MouseAction::Down, plat::MouseButton::Right, CPoint(40, 20));
        plat::SendMouseInput(m_host.m_hWnd, plat::MouseAction::Up, plat::MouseButton::Right, CPoint(40, 20));
        // Runs what the click and the chosen command left in the queue while the hook is still
        // installed, so callers see the finished effect.
        plat::PumpMessages();
        return items;
    }

    CWnd m_host;
    CWnd m_other;
    CQNRichEdit m_edit;
};

TEST_F(QNRichEdit, WithNothingSelectedOnlySelectAllIsOffered)
{
    const std::vector<MenuItem> items = RightClick(0);
    EXPECT_EQ(items, (std::vector<MenuItem>{{ID_QNRICHEDIT_COPY, L"复制", true}, {ID_QNRICHEDIT_SELECTALL, L"全选", false}}));
    EXPECT_EQ(::GetFocus(), m_edit.m_hWnd) << "the edit took the focus, though the menu was dismissed";
    long nStart = 0, nEnd = 0;
    m_edit.GetSel(nStart, nEnd);
    EXPECT_EQ(nStart, nEnd) << "the right button selects nothing";
}

TEST_F(QNRichEdit, SelectAllThenCopyPutsTheWholeTextOnTheClipboard)
{
    RightClick(ID_QNRICHEDIT_SELECTALL);
    // Starting at -1 shows that GetSel really filled both values. The text has 9 characters, so
    // the full selection runs from 0 to 9.
    long nStart = -1, nEnd = -1;
    m_edit.GetSel(nStart, nEnd);
    EXPECT_EQ(nStart, 0);
    EXPECT_EQ(nEnd, m_edit.GetTextLength());

    // This second right click must leave the selection alone, or copying would be greyed out.
    // SetUp emptied the clipboard, so the text found there comes from this copy.
    const std::vector<MenuItem> items = RightClick(ID_QNRICHEDIT_COPY);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_FALSE(items[0].bGrayed) << "with a selection copying is offered";
    EXPECT_EQ(plat::GetClipboardText(), std::wstring(L"浦发银行 主营业务"));
}

} // namespace
