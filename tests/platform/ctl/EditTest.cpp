// Edits: typing and selections, the ES_ styles, the clipboard, the notifications, focus loss and
// the lines of a multi-line edit.
#include "CtlTestSupport.h"
#include <cstring>

namespace {

// The tests create edits of various styles in one host window, feed them keys and messages, and
// check text, selection and notifications. Make builds an edit and gives it the focus, and since
// keys are sent to the host, they land in whichever edit was made or focused last. The clipboard
// is shared beyond a single test, so it is emptied before each one. The parameterised fixture runs
// the same typing step over a table of styles.
class EditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::ClearClipboard();
        ASSERT_TRUE(host.Open());
    }
    // Ids start at 101, because the size is read after the new edit is added. The edits are held
    // by pointer, so a reference returned earlier stays valid when a second edit makes the vector
    // grow. A failed creation is reported with EXPECT_TRUE, as the ASSERT macros cannot be used in
    // a function that returns a value.
    CEdit& Make(DWORD dwStyle, CRect rc = CRect(10, 10, 150, 32))
    {
        edits.push_back(std::make_unique<CEdit>());
        EXPECT_TRUE(edits.back()->CreateEx(WS_EX_CLIENTEDGE, L"Edit", nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP | dwStyle, rc,
                                          &host, 100 + static_cast<UINT>(edits.size())));
        edits.back()->SetFocus();
        return *edits.back();
    }
    // Declared before the edits, so their objects go first and the parent last.
    ctltest::HostWnd host;
    std::vector<std::unique_ptr<CEdit>> edits;
};

TEST_F(EditTest, TypingInsertsAtTheCaretAndReplacesTheSelection)
{
    CEdit& e = Make(ES_AUTOHSCROLL);
    ctltest::Type(host, L"600000");
    EXPECT_EQ(ctltest::TextOf(e), L"600000");
    // Positions 2 to 4 cover two of the zeros: "60", then "9", then "00" gives "60900".
    e.SetSel(2, 4);
    ctltest::Type(host, L"9");
    EXPECT_EQ(ctltest::TextOf(e), L"60900");
    ctltest::Key(host, VK_HOME);
    // Shift is pressed and released by hand, since it has to stay down over two arrow presses.
    plat::SendKeyInput(host, VK_SHIFT, true);
    ctltest::Key(host, VK_RIGHT);
    ctltest::Key(host, VK_RIGHT);
    plat::SendKeyInput(host, VK_SHIFT, false);
    int start = 0, end = 0;
    e.GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 2);
    ctltest::Key(host, VK_DELETE);
    EXPECT_EQ(ctltest::TextOf(e), L"900");
    ctltest::Key(host, VK_END);
    ctltest::Key(host, VK_BACK, 0x08);
    EXPECT_EQ(ctltest::TextOf(e), L"90");
    // Six digits, the "9", Delete and Backspace make nine changes; the test asks for no more than
    // a lower bound of five.
    EXPECT_GE(host.Count(EN_CHANGE, host.commands), 5);
    EXPECT_TRUE(e.CanUndo());
    // Takes back the Backspace alone, not the Delete before it.
    e.Undo();
    EXPECT_EQ(ctltest::TextOf(e), L"900");
}

struct StyleCase {
    DWORD dwStyle;
    const wchar_t* typed;
    const wchar_t* result;
};

class EditStyleTest : public EditTest, public ::testing::WithParamInterface<StyleCase> {};

TEST_P(EditStyleTest, StylesDecideWhatTypingLeaves)
{
    CEdit& e = Make(GetParam().dwStyle);
    ctltest::Type(host, GetParam().typed);
    EXPECT_EQ(ctltest::TextOf(e), GetParam().result);
}

// ES_NUMBER drops the letter but keeps the digits after it. A typed return vanishes in a
// single-line edit, while the multi-line one stores it as the pair \r\n.
INSTANTIATE_TEST_SUITE_P(Styles, EditStyleTest,
                         ::testing::Values(StyleCase{ES_NUMBER, L"12a3", L"123"}, StyleCase{ES_UPPERCASE, L"sh60", L"SH60"},
                                           StyleCase{ES_LOWERCASE, L"SZ00", L"sz00"}, StyleCase{ES_READONLY, L"abc", L""},
                                           StyleCase{0, L"一\r二", L"一二"}, StyleCase{ES_MULTILINE | ES_WANTRETURN, L"一\r二", L"一\r\n二"}));

TEST_F(EditTest, ReplaceSelAndTheSelectionMessagesFollowWindowsRules)
{
    CEdit& e = Make(ES_AUTOHSCROLL);
    e.SetWindowText(L"abcdef");
    e.SetSel(0, -1);
    int start = 0, end = 0;
    e.GetSel(start, end);
    EXPECT_EQ(end, 6);
    e.SetSel(-1, 0); // no selection; the caret stays where it was
    e.GetSel(start, end);
    EXPECT_EQ(start, end);
    // An end of -1 means the end of the text, here also 6, so the selection is empty and
    // ReplaceSel appends.
    e.SetSel(6, -1);
    e.ReplaceSel(L"gh");
    EXPECT_EQ(ctltest::TextOf(e), L"abcdefgh");
    e.GetSel(start, end);
    EXPECT_EQ(start, 8);
    // Eight characters are in, so one more fits: "x" is taken, and the refused rest brings
    // EN_MAXTEXT.
    e.LimitText(9);
    ctltest::Type(host, L"xyz");
    EXPECT_EQ(ctltest::TextOf(e), L"abcdefghx");
    EXPECT_TRUE(host.Got(e.GetDlgCtrlID(), EN_MAXTEXT, host.commands));
}

TEST_F(EditTest, CopyCutAndPasteGoThroughTheClipboard)
{
    CEdit& e = Make(ES_AUTOHSCROLL);
    e.SetWindowText(L"浦发银行");
    e.SetSel(0, 2);
    ctltest::KeyWith(host, VK_CONTROL, 'C');
    EXPECT_EQ(plat::GetClipboardText(), std::optional<std::wstring>(L"浦发"));
    // Copying left the selection in place, so the cut removes the same two characters.
    ctltest::KeyWith(host, VK_CONTROL, 'X');
    EXPECT_EQ(ctltest::TextOf(e), L"银行");
    ctltest::Key(host, VK_END);
    ctltest::KeyWith(host, VK_CONTROL, 'V');
    EXPECT_EQ(ctltest::TextOf(e), L"银行浦发");
    // Text another program left as CF_TEXT (GBK) pastes too.
    ASSERT_TRUE(OpenClipboard(nullptr));
    // Removes the Unicode text left by the cut, so the paste has just the CF_TEXT to work from.
    EmptyClipboard();
    const std::string gbk = plat::WideToGbk(L"万科");
    // CF_TEXT must end in a zero byte, hence the extra one: two characters of two GBK bytes each
    // need 5 bytes.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, gbk.size() + 1);
    std::memcpy(GlobalLock(h), gbk.c_str(), gbk.size() + 1);
    GlobalUnlock(h);
    // Once this succeeds the clipboard owns the memory, so it must not be freed here. Closing the
    // clipboard next lets the edit open it for the paste.
    SetClipboardData(CF_TEXT, h);
    CloseClipboard();
    e.SetSel(0, -1);
    e.Paste();
    EXPECT_EQ(ctltest::TextOf(e), L"万科");
    // A password edit gives nothing to copy.
    CEdit& pw = Make(ES_PASSWORD);
    pw.SetWindowText(L"secret");
    pw.SetSel(0, -1);
    pw.Copy();
    EXPECT_EQ(plat::GetClipboardText(), std::optional<std::wstring>(L"万科"));
}

TEST_F(EditTest, LosingTheFocusTellsTheParentAndHidesTheSelection)
{
    CEdit& e = Make(ES_AUTOHSCROLL);
    CEdit& other = Make(ES_AUTOHSCROLL, CRect(10, 40, 150, 62));
    // Making the second edit moved the focus there, so it is brought back first.
    e.SetFocus();
    e.SetWindowText(L"88");
    e.SetSel(0, -1);
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    // Looks along one row for a pixel of exactly the highlight colour; a single point could fall
    // on a letter. PixelAt paints first, so each call sees the current state.
    auto anyHighlight = [&]() {
        for (int x = 1; x < 40; ++x)
            if (ctltest::PixelAt(e, POINT{x, 10}) == highlight)
                return true;
        return false;
    };
    EXPECT_TRUE(anyHighlight());
    other.SetFocus();
    EXPECT_TRUE(host.Got(e.GetDlgCtrlID(), EN_KILLFOCUS, host.commands));
    EXPECT_TRUE(host.Got(other.GetDlgCtrlID(), EN_SETFOCUS, host.commands));
    EXPECT_FALSE(anyHighlight());
}

TEST_F(EditTest, AMultiLineEditCountsScrollsAndReadsItsLines)
{
    CEdit& e = Make(ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, CRect(10, 10, 150, 60));
    e.SetWindowText(L"一\r\n二\r\n三\r\n四\r\n五\r\n六");
    EXPECT_EQ(e.GetLineCount(), 6);
    EXPECT_EQ(e.LineIndex(2), 6);
    // The argument is a character position, not a line number: 6 lies in the third line, whose
    // length leaves out the line break.
    EXPECT_EQ(e.LineLength(6), 1);
    wchar_t line[8] = {};
    EXPECT_EQ(e.GetLine(3, line, 8), 1);
    EXPECT_EQ(line[0], L'四');
    EXPECT_EQ(e.GetFirstVisibleLine(), 0);
    e.LineScroll(2);
    EXPECT_EQ(e.GetFirstVisibleLine(), 2);
    // The scroll bar counts in lines, so its position equals the first visible line.
    EXPECT_EQ(e.GetScrollPos(SB_VERT), 2);
    e.SetSel(0, 0);
    e.SendMessage(EM_SCROLLCARET);
    EXPECT_EQ(e.GetFirstVisibleLine(), 0);
    // The caret goes down the lines with the arrow.
    ctltest::Key(host, VK_DOWN);
    int start = 0, end = 0;
    e.GetSel(start, end);
    // One line down in the same column: past the first character and its \r\n.
    EXPECT_EQ(start, 3);
}

} // namespace
