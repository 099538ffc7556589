// The list view in report style: columns, item texts and data, selections asked and told, clicks
// and double clicks with the item hit, grid lines.
#include "CtlTestSupport.h"

namespace {

// Exercises a report list view and a tab control as children of a host window, using clicks aimed
// at rectangles that the controls themselves report. The list tests start from five rows in two
// columns, each row carrying its own number as item data. Two host hooks watch the notifications:
// onNotifyRecord copies what was told, while the value returned by onNotify can refuse a change. A
// refusal has to be in place before the click it should stop.
class ListViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.Open());
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL, CRect(10, 10, 310, 210), &host, 1095));
        // The columns cover x 0 to 173 and 174 to 293, so the tests use x = 20 for the first and x
        // = 250 for the second.
        list.InsertColumn(0, L"板块名称", LVCFMT_LEFT, 174);
        list.InsertColumn(1, L"板块类别", LVCFMT_LEFT, 120);
        list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
        for (int i = 0; i < 5; ++i) {
            // The row must exist before its second text and its data can be set, and the returned
            // index says where it went.
            const int at = list.InsertItem(i, (L"板块" + std::to_wstring(i)).c_str());
            list.SetItemText(at, 1, L"行业");
            list.SetItemData(at, static_cast<DWORD_PTR>(100 + i));
        }
    }
    // Gives a client point at mid-height of row i; the caller picks the column through x. The
    // check is an EXPECT because a fatal ASSERT cannot be used in a function that returns a value.
    POINT RowPoint(int i, int x)
    {
        CRect rc;
        EXPECT_TRUE(list.GetItemRect(i, &rc, LVIR_BOUNDS));
        return POINT{x, rc.CenterPoint().y};
    }
    ctltest::HostWnd host;
    CListCtrl list;
};

TEST_F(ListViewTest, ItemsHoldTheirTextsAndData)
{
    EXPECT_EQ(list.GetItemCount(), 5);
    EXPECT_EQ(list.GetItemText(3, 0), L"板块3");
    EXPECT_EQ(list.GetItemText(3, 1), L"行业");
    // There is no column 2; asking for its text gives an empty string.
    EXPECT_EQ(list.GetItemText(3, 2), L"");
    EXPECT_EQ(list.GetItemData(4), DWORD_PTR{104});
    EXPECT_EQ(list.GetColumnWidth(1), 120);
    EXPECT_EQ(list.GetExtendedStyle(), DWORD{LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT});
    list.DeleteItem(0);
    // The data moves with its row: once row 0 (100) is gone, the row with 101 is first.
    EXPECT_EQ(list.GetItemData(0), DWORD_PTR{101});
    list.DeleteAllItems();
    EXPECT_EQ(list.GetItemCount(), 0);
}

TEST_F(ListViewTest, AClickSelectsTheRowAndDoubleClicksNameTheItem)
{
    std::vector<NMLISTVIEW> changed;
    std::vector<int> dblclk;
    // Both larger structures begin with an NMHDR, so the code decides which cast is valid. The
    // contents are copied because the record belongs to the sender and need not outlive the call.
    host.onNotifyRecord = [&](NMHDR* hdr) {
        if (hdr->code == LVN_ITEMCHANGED)
            changed.push_back(*reinterpret_cast<NMLISTVIEW*>(hdr));
        if (hdr->code == NM_DBLCLK)
            dblclk.push_back(reinterpret_cast<NMITEMACTIVATE*>(hdr)->iItem);
    };
    // With full-row selection a click on the second column selects the row.
    ctltest::Click(list, RowPoint(2, 250));
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 2);
    ASSERT_FALSE(changed.empty());
    EXPECT_EQ(changed.back().iItem, 2);
    EXPECT_EQ(changed.back().lParam, 102);
    EXPECT_TRUE(changed.back().uNewState & LVIS_SELECTED);
    ctltest::Click(list, RowPoint(4, 20));
    POSITION pos = list.GetFirstSelectedItemPosition();
    // Moves pos on to the next selected row, which is why pos is null afterwards when only one row
    // is selected.
    EXPECT_EQ(list.GetNextSelectedItem(pos), 4);
    EXPECT_EQ(pos, nullptr); // one selected row only
    ctltest::DoubleClick(list, RowPoint(1, 20));
    CRect last;
    list.GetItemRect(4, &last, LVIR_BOUNDS);
    // 20 pixels below the last row is still inside the list but on no item; the double click is
    // reported all the same, with item -1.
    ctltest::DoubleClick(list, POINT{20, last.bottom + 20});
    ASSERT_EQ(dblclk.size(), 2u);
    EXPECT_EQ(dblclk[0], 1);
    EXPECT_EQ(dblclk[1], -1); // below the last row
    // Up goes from row 1, the last row hit, to row 0, although the double click after it landed on
    // no row.
    ctltest::Key(host, VK_UP);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 0);
}

TEST_F(ListViewTest, WithoutFullRowSelectionOnlyTheFirstColumnsTextSelects)
{
    // Replaces the whole extended style set in SetUp, so leaving out LVS_EX_FULLROWSELECT turns it
    // off.
    list.SetExtendedStyle(LVS_EX_GRIDLINES);
    ctltest::Click(list, RowPoint(2, 250));
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), -1);
    ctltest::Click(list, RowPoint(2, 15));
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 2);
}

TEST_F(ListViewTest, ARefusedChangeKeepsTheItemAsItWas)
{
    // Selected before the hook is installed, since the hook would refuse this change too.
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    host.onNotify = [](NMHDR* hdr) -> LRESULT { return hdr->code == LVN_ITEMCHANGING ? TRUE : 0; };
    // The click would take the selection from row 1 and give it to row 3; with both refused,
    // neither state changes.
    ctltest::Click(list, RowPoint(3, 20));
    EXPECT_EQ(list.GetItemState(1, LVIS_SELECTED), UINT{LVIS_SELECTED});
    EXPECT_EQ(list.GetItemState(3, LVIS_SELECTED), 0u);
}

TEST_F(ListViewTest, GridLinesRunUnderEveryRowAndBetweenColumns)
{
    list.SetFocus();
    CRect row;
    list.GetItemRect(0, &row, LVIR_BOUNDS);
    const COLORREF line = GetSysColor(COLOR_3DLIGHT);
    EXPECT_EQ(ctltest::PixelAt(list, POINT{100, row.bottom - 1}), line);
    // x = 173 is the last pixel of the 174-wide first column, and 3 pixels below row 0 is inside
    // row 1, clear of the horizontal lines. The probe at x = 100 on the same height shows that
    // only the column edge is coloured.
    EXPECT_EQ(ctltest::PixelAt(list, POINT{173, row.bottom + 3}), line);
    EXPECT_EQ(ctltest::PixelAt(list, POINT{100, row.bottom + 3}), GetSysColor(COLOR_WINDOW));
    // The header draws its titles.
    plat::DrawRecorder recorder;
    // Recording has to start before the render, and the whole list is invalidated so that the
    // header and all rows are drawn again.
    plat::ScopedDrawRecording recording(recorder);
    list.Invalidate();
    ctltest::Render(list);
    EXPECT_TRUE(recorder.FindText(L"板块类别"));
    EXPECT_TRUE(recorder.FindText(L"板块4"));
}

class TabControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.Open());
        ASSERT_TRUE(tab.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 310, 210), &host, 431));
        tab.InsertItem(0, L"权息资料");
        tab.InsertItem(1, L"分红");
    }
    ctltest::HostWnd host;
    CTabCtrl tab;
};

TEST_F(TabControlTest, AClickOnATabAsksThenTellsAndARefusalKeepsTheTab)
{
    EXPECT_EQ(tab.GetCurSel(), 0);
    CRect second;
    ASSERT_TRUE(tab.GetItemRect(1, &second));
    bool bRefuse = true;
    // bRefuse is captured by reference, so the test lifts the refusal later by changing the
    // variable. Only TCN_SELCHANGING is answered with TRUE.
    host.onNotify = [&](NMHDR* hdr) -> LRESULT { return hdr->code == TCN_SELCHANGING && bRefuse ? TRUE : 0; };
    ctltest::Click(tab, second.CenterPoint());
    EXPECT_EQ(tab.GetCurSel(), 0);
    EXPECT_FALSE(host.Got(431, TCN_SELCHANGE, host.notifies));
    bRefuse = false;
    ctltest::Click(tab, second.CenterPoint());
    EXPECT_EQ(tab.GetCurSel(), 1);
    EXPECT_TRUE(host.Got(431, TCN_SELCHANGE, host.notifies));
    // SetCurSel changes the tab without a word.
    host.notifies.clear();
    // Returns the tab selected before, which is 1. The list of notices was emptied first because
    // it still held those of the clicks.
    EXPECT_EQ(tab.SetCurSel(0), 1);
    EXPECT_TRUE(host.notifies.empty());
    // The page lies inside the frame below the tabs.
    CRect page(0, 0, 300, 200);
    tab.AdjustRect(FALSE, &page);
    EXPECT_GT(page.top, second.bottom);
    EXPECT_LT(page.Width(), 300);
    // TRUE is the reverse of FALSE: from the page back to the outer rectangle, which must come out
    // exactly as it went in.
    tab.AdjustRect(TRUE, &page);
    EXPECT_EQ(page, CRect(0, 0, 300, 200));
}

} // namespace
