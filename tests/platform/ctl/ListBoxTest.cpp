// List boxes and check-list boxes through clicks, keys and messages.
#include "CtlTestSupport.h"

namespace {

// Creates list boxes inside a host window, drives them with simulated clicks, keys and messages,
// and compares selection, item data, scroll position and pixels with expected values. The host has
// to be open first, because the controls are made as its children, and it collects the
// notifications that the tests count. The check-list tests reach their control through a dialog,
// which fills the list while it is being created. Selection and checks carry over from step to
// step within a test, so the order of its actions matters.
class ListBoxTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(host.Open()); }
    ctltest::HostWnd host;
};

TEST_F(ListBoxTest, ClicksAndKeysSelectAndTellTheParent)
{
    CListBox list;
    // LBS_NOTIFY makes the list send LBN_SELCHANGE and LBN_DBLCLK to its parent; without it the
    // counts below would stay at 0.
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY, CRect(10, 10, 160, 110), &host, 354));
    for (const wchar_t* s : {L"9:05 浦发银行", L"9:06 万科A", L"9:07 平安银行"})
        list.AddString(s);
    list.SetItemData(1, RGB(255, 0, 0));
    const int h = list.GetItemHeight(0);
    // Item 1 covers y from h up to 2h, so h + h / 2 is its middle whatever the font: with h = 16
    // that is y = 24.
    ctltest::Click(list, POINT{20, h + h / 2});
    EXPECT_EQ(list.GetCurSel(), 1);
    EXPECT_EQ(host.Count(LBN_SELCHANGE, host.commands), 1);
    EXPECT_EQ(list.GetItemData(list.GetCurSel()), DWORD_PTR{RGB(255, 0, 0)});
    ctltest::Key(host, VK_DOWN);
    EXPECT_EQ(list.GetCurSel(), 2);
    ctltest::Key(host, VK_HOME);
    EXPECT_EQ(list.GetCurSel(), 0);
    // One notice each from the click, the Down key and the Home key.
    EXPECT_EQ(host.Count(LBN_SELCHANGE, host.commands), 3);
    // Home has already selected item 0, so this double click changes no selection and the count of
    // 3 still holds further down.
    ctltest::DoubleClick(list, POINT{20, h / 2});
    EXPECT_TRUE(host.Got(354, LBN_DBLCLK, host.commands));
    // Setting the selection by message tells nobody.
    list.SetCurSel(2);
    EXPECT_EQ(host.Count(LBN_SELCHANGE, host.commands), 3);
    CString text;
    list.GetText(2, text);
    EXPECT_EQ(text, L"9:07 平安银行");
    // With three items the valid indexes are 0 to 2. An index out of range returns LB_ERR and also
    // clears the selection, so the old 2 does not survive.
    EXPECT_EQ(list.SetCurSel(7), LB_ERR);
    EXPECT_EQ(list.GetCurSel(), -1);
}

TEST_F(ListBoxTest, InsertingAtTheTopMovesTheSelectionAlongAndSortingKeepsOrder)
{
    CListBox list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 160, 110), &host, 1));
    list.AddString(L"b");
    list.SetCurSel(0);
    // The selection belongs to the item, not to the index: "b" moves from 0 to 1 and stays
    // selected.
    EXPECT_EQ(list.InsertString(0, L"a"), 0);
    EXPECT_EQ(list.GetCurSel(), 1);
    // Two items allow insertion at 0 to 2; a larger index is refused, not taken as an append.
    EXPECT_EQ(list.InsertString(9, L"x"), LB_ERR);
    CListBox sorted;
    ASSERT_TRUE(sorted.Create(WS_CHILD | WS_VISIBLE | LBS_SORT, CRect(200, 10, 300, 110), &host, 2));
    // Added out of order and in mixed case. Sorting ignores case and gives ab, Bx, Cy; by
    // character code "ab" would come last.
    for (const wchar_t* s : {L"Cy", L"ab", L"Bx"})
        sorted.AddString(s);
    CString first;
    sorted.GetText(0, first);
    EXPECT_EQ(first, L"ab");
    // Starting from -1 searches from the top. The exact search needs the whole text but ignores
    // case, while FindString below is content with a prefix, so "c" finds "Cy".
    EXPECT_EQ(sorted.FindStringExact(-1, L"bx"), 1);
    EXPECT_EQ(sorted.FindString(-1, L"c"), 2);
}

// A list box whose lines its owner draws, as the alert list draws them.
class ColourList : public CListBox {
public:
    // Item indexes in drawing order. A repaint adds them again, so the test asks for at least two
    // entries, not exactly two.
    std::vector<UINT> drawn;
    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override
    {
        drawn.push_back(lpDIS->itemID);
        // The item data serves as the fill colour, so a single pixel tells which item was drawn
        // there.
        plat::FillSolidRect(lpDIS->hDC, lpDIS->rcItem, static_cast<COLORREF>(lpDIS->itemData));
    }
};

TEST_F(ListBoxTest, OwnerDrawnItemsAreDrawnByTheControlObjectAtTheirHeight)
{
    ColourList list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, CRect(10, 10, 110, 110), &host, 3));
    list.AddString(L"一");
    list.AddString(L"二");
    list.SetItemData(0, RGB(0, 0, 255));
    list.SetItemData(1, RGB(0, 128, 0));
    // At a height of 16, item 0 covers y 0 to 15 and item 1 covers 16 to 31. The probes at 8 and
    // 24 hit their middles, and 40 lies below both, where only the background shows.
    ASSERT_EQ(list.SetItemHeight(0, 16), 0);
    EXPECT_EQ(ctltest::PixelAt(list, POINT{50, 8}), RGB(0, 0, 255));
    EXPECT_EQ(ctltest::PixelAt(list, POINT{50, 24}), RGB(0, 128, 0));
    EXPECT_EQ(ctltest::PixelAt(list, POINT{50, 40}), GetSysColor(COLOR_WINDOW));
    EXPECT_GE(list.drawn.size(), 2u);
}

TEST_F(ListBoxTest, TheWindowsBarFollowsTheTopItemAndScrollMessagesMoveIt)
{
    CListBox list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL, CRect(10, 10, 160, 90), &host, 4));
    CRect client;
    list.GetClientRect(&client);
    EXPECT_EQ(client.Width(), 150); // no bar while nothing needs scrolling
    for (int i = 0; i < 30; ++i)
        list.AddString(std::to_wstring(i).c_str());
    list.GetClientRect(&client);
    EXPECT_EQ(client.Width(), 150 - GetSystemMetrics(SM_CXVSCROLL));
    list.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    list.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(list.GetTopIndex(), 2);
    EXPECT_EQ(list.GetScrollPos(SB_VERT), 2);
    // Whole lines only. The client is 80 pixels high, so an item height of 16 would give 5 visible
    // lines and a last top index of 25.
    const int visible = client.Height() / list.GetItemHeight(0);
    EXPECT_EQ(list.GetScrollLimit(SB_VERT), 30 - visible);
    list.SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(list.GetTopIndex(), 30 - visible);
    // A click on the bar's down arrow steps one line.
    list.SendMessage(WM_VSCROLL, SB_TOP, 0);
    CRect wr;
    list.GetWindowRect(&wr);
    // Relative to the window's corner, 8 pixels in from the right and bottom edges: in this window
    // of 150 by 80 that is (142, 72), on the bar's lower arrow.
    const POINT arrow{wr.right - 8 - wr.left, wr.bottom - 8 - wr.top};
    POINT pt{arrow.x - 1, arrow.y - 1};
    // The bar lies outside the list's client area, so the input goes through the host with the
    // window's offset added back.
    plat::SendMouseInput(host, plat::MouseAction::Down, plat::MouseButton::Left, POINT{wr.left + pt.x, wr.top + pt.y});
    plat::SendMouseInput(host, plat::MouseAction::Up, plat::MouseButton::Left, POINT{wr.left + pt.x, wr.top + pt.y});
    EXPECT_EQ(list.GetTopIndex(), 1);
}

class CheckListBoxTest : public ListBoxTest {
protected:
    void SetUp() override
    {
        // A failed assertion in the base returns only from the base's SetUp, so the next line
        // still runs; the test body is then skipped.
        ListBoxTest::SetUp();
        plat::SetResourceFolder(wndtest::TestResourceFolder());
    }
};

class FilterDialog : public CDialog {
public:
    explicit FilterDialog(CWnd* pParent) : CDialog(953, pParent) {}
    CCheckListBox m_checkList;

protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, 1085, m_checkList); }
    BOOL OnInitDialog() override
    {
        // The base call runs DoDataExchange, which attaches m_checkList to control 1085. Before it
        // the list has no window to take the style or the strings.
        CDialog::OnInitDialog();
        m_checkList.SetCheckStyle(BS_AUTOCHECKBOX);
        for (const wchar_t* s : {L"火箭发射", L"快速反弹", L"高台跳水"})
            m_checkList.AddString(s);
        // Both tests count on the second item being checked from the start.
        m_checkList.SetCheck(1, 1);
        return TRUE;
    }
};

TEST_F(CheckListBoxTest, TheSpaceKeyTogglesTheSelectedItemAndClicksToggleTheBox)
{
    FilterDialog dlg(&host);
    ASSERT_TRUE(dlg.Create(953, &host));
    dlg.ShowWindow(SW_SHOW); // the user types into a dialog shown
    CCheckListBox& list = dlg.m_checkList;
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetCheck(1), 1);
    list.SetFocus();
    list.SetCurSel(0);
    ctltest::Key(dlg, VK_SPACE, L' ');
    EXPECT_EQ(list.GetCheck(0), 1);
    EXPECT_EQ(list.GetCurSel(), 0);
    ctltest::Key(dlg, VK_SPACE, L' ');
    EXPECT_EQ(list.GetCheck(0), 0);
    // A click on the box of the third line checks it; a click on its text only selects it.
    CRect item;
    list.GetItemRect(2, &item);
    // 8 pixels from the item's left edge is on the box; the 60 used below is past it, on the text.
    ctltest::Click(list, POINT{item.left + 8, item.CenterPoint().y});
    EXPECT_EQ(list.GetCheck(2), 1);
    EXPECT_EQ(list.GetCurSel(), 2);
    list.GetItemRect(1, &item);
    ctltest::Click(list, POINT{item.left + 60, item.CenterPoint().y});
    // Still the check set in OnInitDialog: the click on the text moved the selection but did not
    // toggle it.
    EXPECT_EQ(list.GetCheck(1), 1);
    EXPECT_EQ(list.GetCurSel(), 1);
    // The boxes are drawn: the checked line's box holds the tick's dark pixels.
    const COLORREF inside = ctltest::PixelAt(list, POINT{item.left + 2 + 2 + 1 + 3, item.top + (item.Height() - 13) / 2 + 2 + 1 + 3});
    EXPECT_EQ(inside, GetSysColor(COLOR_WINDOWTEXT));
    dlg.DestroyWindow();
}

TEST_F(CheckListBoxTest, ChecksStayWithTheirItemsWhenItemsComeAndGo)
{
    FilterDialog dlg(&host);
    ASSERT_TRUE(dlg.Create(953, &host));
    dlg.ShowWindow(SW_SHOW); // the user types into a dialog shown
    CCheckListBox& list = dlg.m_checkList;
    list.InsertString(0, L"新");
    EXPECT_EQ(list.GetCheck(0), 0);
    EXPECT_EQ(list.GetCheck(2), 1); // "快速反弹" moved down with its check
    list.DeleteString(0);
    // Deleting the inserted line brings the checked item back from index 2 to 1.
    EXPECT_EQ(list.GetCheck(1), 1);
    dlg.DestroyWindow();
}

} // namespace
