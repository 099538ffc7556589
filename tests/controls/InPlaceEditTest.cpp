// Editing a cell in place: what starts the editor and how the first key prepares it, how Enter,
// Esc, Tab and the arrows end it, what the grid stores and tells its owner, and how the editor
// widens while typing.
#include "GridTestSupport.h"

#include "controls/InPlaceEdit.h"

using namespace gridtest;

namespace {

class InPlaceEditing : public GridTest {
protected:
    // The open editor: the window with the focus, when it is the grid's editor.
    CEdit* Editor() const
    {
        HWND hFocus = ::GetFocus();
        if (!hFocus || ::GetParent(hFocus) != m_grid.m_hWnd || ::GetDlgCtrlID(hFocus) != IDC_INPLACE_EDIT)
            return nullptr;
        return dynamic_cast<CEdit*>(CWnd::FromHandlePermanent(hFocus));
    }
    CString EditorText() const
    {
        CString s;
        if (CEdit* pEdit = Editor())
            pEdit->GetWindowText(s);
        return s;
    }
    std::pair<int, int> EditorSelection() const
    {
        int nStart = -1, nEnd = -1;
        if (CEdit* pEdit = Editor())
            pEdit->GetSel(nStart, nEnd);
        return {nStart, nEnd};
    }
    CRect EditorRect() const
    {
        CRect rc;
        if (CEdit* pEdit = Editor()) {
            pEdit->GetWindowRect(&rc);
            m_grid.ScreenToClient(&rc);
        }
        return rc;
    }
    // Types the text into whatever has the focus.
    void Type(const wchar_t* text)
    {
        for (const wchar_t* p = text; *p; ++p)
            Key(0, *p);
    }
    // Closes what the editors posted.
    void Settle() { plat::PumpMessages(); }

    // A cell "abc" at (2, 2), the focus on it.
    void MakeWithFocus()
    {
        Make(6, 5, 1, 1);
        m_grid.SetItemText(2, 2, L"abc");
        ClickCell(2, 2);
        m_host.Forget();
    }
};

struct FirstKeyCase {
    UINT nKey;
    wchar_t ch;
    const wchar_t* text;
    std::pair<int, int> selection;
};

// Each case on a grid of its own: a second click on the focus cell would open the editor by
// the mouse before the key.
class FirstKey : public InPlaceEditing, public ::testing::WithParamInterface<FirstKeyCase> {};

TEST_P(FirstKey, PreparesTheEditor)
{
    const FirstKeyCase& c = GetParam();
    MakeWithFocus();
    Key(c.nKey, c.ch);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(EditorText(), c.text);
    EXPECT_EQ(EditorSelection(), c.selection);
    CRect rcCell;
    m_grid.GetCellRect(2, 2, &rcCell);
    EXPECT_EQ(EditorRect().TopLeft(), rcCell.TopLeft()) << "the editor lies over the cell";
    EXPECT_EQ(m_host.Codes(), std::vector<UINT>{LVN_BEGINLABELEDITW});
}

INSTANTIATE_TEST_SUITE_P(InPlaceEditing, FirstKey,
                         ::testing::Values(FirstKeyCase{'7', L'7', L"7", {1, 1}},         // a character replaces the text
                                           FirstKeyCase{VK_BACK, L'\b', L"ab", {2, 2}},  // Backspace takes the last character
                                           FirstKeyCase{VK_SPACE, L' ', L"abc", {0, 3}})); // a space selects the text

TEST_F(InPlaceEditing, EnterStoresTheTextAndMarksTheCell)
{
    MakeWithFocus();
    Type(L"42");
    Key(VK_RETURN, L'\r');
    Settle();
    EXPECT_EQ(Editor(), nullptr) << "the editor is gone";
    EXPECT_EQ(::GetFocus(), m_grid.m_hWnd);
    EXPECT_EQ(m_grid.GetItemText(2, 2), L"42");
    EXPECT_TRUE(m_grid.GetItemState(2, 2) & GCS_MODIFIED);
    EXPECT_TRUE(m_grid.IsModified());
    EXPECT_EQ(m_host.Codes(), (std::vector<UINT>{LVN_BEGINLABELEDITW, LVN_ENDLABELEDITW}));
    EXPECT_EQ(m_grid.GetFocusCell(), CCellID(2, 2)) << "Enter stays on the cell";
}

TEST_F(InPlaceEditing, EscKeepsTheOldTextButStillTellsTheOwner)
{
    MakeWithFocus();
    Type(L"zz");
    Key(VK_ESCAPE, 27);
    Settle();
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_EQ(m_grid.GetItemText(2, 2), L"abc");
    EXPECT_FALSE(m_grid.GetItemState(2, 2) & GCS_MODIFIED);
    EXPECT_FALSE(m_grid.IsModified());
    EXPECT_EQ(m_host.Codes(), (std::vector<UINT>{LVN_BEGINLABELEDITW, LVN_ENDLABELEDITW}));
}

TEST_F(InPlaceEditing, TabStoresAndEditsTheNextCellWithItsTextSelected)
{
    MakeWithFocus();
    Type(L"x");
    Key(VK_TAB, L'\t');
    Settle();
    EXPECT_EQ(m_grid.GetItemText(2, 2), L"x");
    EXPECT_EQ(m_grid.GetFocusCell(), CCellID(2, 3));
    ASSERT_NE(Editor(), nullptr) << "the next cell is being edited";
    EXPECT_EQ(EditorText(), L"2:3");
    EXPECT_EQ(EditorSelection(), std::make_pair(0, 3));
    CRect rcCell;
    m_grid.GetCellRect(2, 3, &rcCell);
    EXPECT_EQ(EditorRect().TopLeft(), rcCell.TopLeft());

    // At the last column Tab wraps to the first body column of the next row.
    Key(VK_TAB, L'\t');
    Key(VK_TAB, L'\t');
    Settle();
    EXPECT_EQ(m_grid.GetFocusCell(), CCellID(3, 1));
    EXPECT_EQ(EditorText(), L"3:1");
}

// Opened by the keys, an arrow ends the edit and edits the neighbour; opened by the mouse, the
// arrows move the caret inside the text.
TEST_F(InPlaceEditing, ArrowsEndAKeyboardEditButMoveTheCaretOfAMouseEdit)
{
    MakeWithFocus();
    Type(L"5");
    Key(VK_DOWN);
    Settle();
    EXPECT_EQ(m_grid.GetItemText(2, 2), L"5");
    EXPECT_EQ(m_grid.GetFocusCell(), CCellID(3, 2));
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(EditorText(), L"3:2");
    Key(VK_ESCAPE, 27);
    Settle();
    ASSERT_EQ(Editor(), nullptr);

    Click(CellPoint(3, 2)); // on the focus cell: the release opens the editor
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(EditorSelection(), std::make_pair(3, 3)) << "the caret after the text";
    Key(VK_LEFT);
    Key(VK_LEFT);
    Key(VK_DOWN); // Down moves right in a one-line edit
    EXPECT_EQ(EditorSelection(), std::make_pair(2, 2)) << "the caret moved; the edit goes on";
    Type(L"-");
    Key(VK_RETURN, L'\r');
    Settle();
    EXPECT_EQ(m_grid.GetItemText(3, 2), L"3:-2");
    EXPECT_EQ(m_grid.GetFocusCell(), CCellID(3, 2));
}

TEST_F(InPlaceEditing, ADoubleClickEditsWithTheCaretAtTheEnd)
{
    MakeWithFocus();
    Click(CellPoint(3, 1));
    Mouse(plat::MouseAction::DoubleClick, CellPoint(3, 1));
    Mouse(plat::MouseAction::Up, CellPoint(3, 1));
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(EditorText(), L"3:1");
    EXPECT_EQ(EditorSelection(), std::make_pair(3, 3));
}

TEST_F(InPlaceEditing, HeaderCellsChangeWithoutTheirModifiedMark)
{
    Make(6, 5, 1, 1);
    m_grid.SetFixedRowCount(0);
    m_grid.SetFixedColumnCount(0);
    ClickCell(0, 2);
    Type(L"h");
    Key(VK_RETURN, L'\r');
    Settle();
    EXPECT_EQ(m_grid.GetItemText(0, 2), L"h");
    EXPECT_FALSE(m_grid.GetItemState(0, 2) & GCS_MODIFIED);
    EXPECT_TRUE(m_grid.IsModified()) << "the grid knows it changed";
}

TEST_F(InPlaceEditing, TheEditorWidensWithTheTextUpToTheGridsEdge)
{
    Make(6, 5, 1, 1, CSize(280, 200)); // columns 60 wide: column 3 ends at 240
    ClickCell(2, 3);
    Type(L"1");
    const int nStart = EditorRect().Width();
    Type(L"23456789");
    const int nTyped = EditorRect().Width();
    EXPECT_GT(nTyped, nStart);
    Type(L"0123456789012345678901234567890123456789");
    const CRect rc = EditorRect();
    EXPECT_EQ(rc.right, 280) << "never past the grid's right edge";
    Key(VK_BACK, L'\b');
    EXPECT_EQ(EditorRect().right, 280) << "and never narrower again";
}

TEST_F(InPlaceEditing, NoEditorOpensWhereNothingMayBeEdited)
{
    MakeWithFocus();
    m_grid.SetItemState(2, 2, m_grid.GetItemState(2, 2) | GCS_READONLY);
    Key('7', L'7');
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_TRUE(m_host.Codes().empty());

    m_grid.SetItemState(2, 2, m_grid.GetItemState(2, 2) & ~GCS_READONLY);
    m_grid.SetEditable(FALSE);
    Key('7', L'7');
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_EQ(m_grid.GetItemText(2, 2), L"abc");
}

// Resizing the grid takes the focus, which ends the edit with the text typed.
TEST_F(InPlaceEditing, ResizingTheGridEndsTheEdit)
{
    MakeWithFocus();
    Type(L"88");
    ASSERT_NE(Editor(), nullptr);
    m_grid.MoveWindow(0, 0, 380, 280);
    Settle();
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_EQ(m_grid.GetItemText(2, 2), L"88");
    EXPECT_EQ(m_host.Codes(), (std::vector<UINT>{LVN_BEGINLABELEDITW, LVN_ENDLABELEDITW}));
}

// An editor still open when its grid goes away ends with it and reports nothing to a grid that
// is being destroyed.
TEST_F(InPlaceEditing, DestroyingTheGridWithAnOpenEditorLeavesNothingBehind)
{
    MakeWithFocus();
    Type(L"9");
    ASSERT_NE(Editor(), nullptr);
    const HWND hEditor = ::GetFocus();
    m_grid.DestroyWindow();
    Settle();
    EXPECT_FALSE(::IsWindow(hEditor));
}

} // namespace
