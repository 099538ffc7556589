// Combo boxes as drop-down lists: items with data, the list dropping and choosing, the keys.
#include "CtlTestSupport.h"

namespace {

// The fixture gives each test an open host window and a drop-down list of seven items whose data
// runs from 15 down to -15, with item 3 selected. Tests drive the list with clicks in a control,
// clicks at screen points, keys sent to the host, or direct calls. They then read the outcome from
// the combo and from the notifications the host has kept in its commands. The host must open
// first, as it is the combo's parent, and keys reach the combo only while it has the focus.
class ComboBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.Open());
        // The template's height holds the dropped list too; the field keeps its own height.
        ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, CRect(10, 10, 170, 160), &host, 2419));
        const std::pair<const wchar_t*, int> items[] = {{L"强烈买进", 15}, {L"买进", 10}, {L"微弱买进", 5}, {L"无", 0},
                                                        {L"微弱卖出", -5}, {L"卖出", -10}, {L"强烈卖出", -15}};
        // Without CBS_SORT the items keep this order, so the tests can rely on fixed indexes.
        // Negative values survive the trip through DWORD_PTR because the tests cast them back to
        // int.
        for (const auto& [text, value] : items)
            combo.SetItemData(combo.AddString(text), static_cast<DWORD_PTR>(value));
        combo.SetCurSel(3);
    }
    // The dropped list is a top-level window, not a child of the combo, so it is searched for by
    // class name. Null means that no list is showing; a hidden one does not count.
    HWND DroppedList() const
    {
        for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT)) {
            wchar_t cls[32] = {};
            GetClassName(h, cls, 32);
            if (std::wstring(cls) == L"ComboLBox" && IsWindowVisible(h))
                return h;
        }
        return nullptr;
    }
    void ClickScreen(HWND hWnd, POINT ptClient)
    {
        ClientToScreen(hWnd, &ptClient);
        plat::SendScreenMouseInput(plat::MouseAction::Down, plat::MouseButton::Left, ptClient);
        plat::SendScreenMouseInput(plat::MouseAction::Up, plat::MouseButton::Left, ptClient);
    }
    // Declared before the combo, so it is destroyed after it.
    ctltest::HostWnd host;
    CComboBox combo;
};

TEST_F(ComboBoxTest, ItemsKeepTheirDataAndTheFieldShowsTheSelection)
{
    CRect rc;
    combo.GetWindowRect(&rc);
    EXPECT_LT(rc.Height(), 40);
    EXPECT_EQ(combo.GetCount(), 7);
    EXPECT_EQ(static_cast<int>(combo.GetItemData(combo.GetCurSel())), 0);
    CString text;
    combo.GetWindowText(text);
    EXPECT_EQ(text, L"无");
    EXPECT_EQ(combo.FindStringExact(-1, L"卖出"), 5);
    // Index 9 is past the last item, 6: the call fails and also clears the selection, so GetCurSel
    // gives -1 and not the earlier 3.
    EXPECT_EQ(combo.SetCurSel(9), CB_ERR);
    EXPECT_EQ(combo.GetCurSel(), -1);
    EXPECT_EQ(static_cast<int>(combo.GetItemData(1)), 10);
}

TEST_F(ComboBoxTest, AClickDropsTheListAndAClickOnAnItemChoosesIt)
{
    ctltest::Click(combo, POINT{20, 8});
    const HWND hList = DroppedList();
    ASSERT_NE(hList, nullptr);
    EXPECT_TRUE(combo.GetDroppedState());
    EXPECT_TRUE(host.Got(2419, CBN_DROPDOWN, host.commands));
    EXPECT_EQ(CWnd::GetFocus(), &combo); // the list takes the mouse, not the focus
    // The list lies just below the field, as wide.
    CRect field, list;
    combo.GetWindowRect(&field);
    GetWindowRect(hList, &list);
    EXPECT_EQ(list.top, field.bottom);
    EXPECT_EQ(list.Width(), field.Width());
    const int h = combo.GetItemHeight(0);
    // The middle of the sixth row: with a row height of 16 this is y = 5 * 16 + 8 = 88. It counts
    // on the list showing item 0 at its top.
    ClickScreen(hList, POINT{20, 5 * h + h / 2});
    EXPECT_EQ(DroppedList(), nullptr);
    EXPECT_EQ(combo.GetCurSel(), 5);
    EXPECT_EQ(static_cast<int>(combo.GetItemData(combo.GetCurSel())), -10);
    EXPECT_TRUE(host.Got(2419, CBN_SELCHANGE, host.commands));
    EXPECT_TRUE(host.Got(2419, CBN_CLOSEUP, host.commands));
}

TEST_F(ComboBoxTest, AClickElsewhereOrEscClosesTheListChoosingNothing)
{
    ctltest::Click(combo, POINT{20, 8});
    ASSERT_NE(DroppedList(), nullptr);
    // The point is inside the 400 by 300 host but clear of both the field and the list.
    ClickScreen(host, POINT{350, 250});
    EXPECT_EQ(DroppedList(), nullptr);
    EXPECT_EQ(combo.GetCurSel(), 3);
    EXPECT_FALSE(host.Got(2419, CBN_SELCHANGE, host.commands));
    combo.ShowDropDown(TRUE);
    ctltest::Key(host, VK_DOWN);
    ctltest::Key(host, VK_ESCAPE, 0x1B);
    EXPECT_EQ(DroppedList(), nullptr);
    EXPECT_EQ(combo.GetCurSel(), 3);
    // The same Down as before Esc, but Enter keeps the move: 3 becomes 4.
    combo.ShowDropDown(TRUE);
    ctltest::Key(host, VK_DOWN);
    ctltest::Key(host, VK_RETURN, L'\r');
    EXPECT_EQ(combo.GetCurSel(), 4);
}

TEST_F(ComboBoxTest, ArrowsOnTheClosedFieldStepTheSelectionAndTellTheParent)
{
    combo.SetFocus();
    ctltest::Key(host, VK_UP);
    EXPECT_EQ(combo.GetCurSel(), 2);
    ctltest::Key(host, VK_END);
    EXPECT_EQ(combo.GetCurSel(), 6);
    ctltest::Key(host, VK_DOWN);
    EXPECT_EQ(combo.GetCurSel(), 6);
    // Up (3 to 2) and End (2 to 6) each tell the parent; Down on the last item changes nothing and
    // tells nothing.
    EXPECT_EQ(host.Count(CBN_SELCHANGE, host.commands), 2);
    // Item 1 is the only one that begins with this character, so the search has to go round from
    // item 6 to the start.
    ctltest::Type(host, L"买");
    EXPECT_EQ(combo.GetCurSel(), 1);
}

} // namespace
