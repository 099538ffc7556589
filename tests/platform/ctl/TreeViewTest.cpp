// The tree view through clicks, keys and messages: selection changes asked and told, refusals,
// expanding, double clicks, and images from a bitmap with a mask colour.
#include "CtlTestSupport.h"

#include "platform/gdi/Png.h"

#include "../../support/TempDir.h"

namespace {

using ctltest::HostWnd;

// Each test gets a fresh fixture, so the handles and the handler one test leaves behind never
// reach the next. The members go in reverse order of declaration: the tree, a child window, is
// destroyed before its host, so keep host declared first.
class TreeViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.Open());
        ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                                CRect(10, 10, 210, 210), &host, 77));
        // Two roots, the first with two children. Only the children get item data, 1 and 2, which
        // lets a test recognise them by lParam.
        hA = tree.InsertItem(L"大盘指数");
        hA1 = tree.InsertItem(L"上证指数", hA);
        hA2 = tree.InsertItem(L"深证成指", hA);
        hB = tree.InsertItem(L"自选股");
        tree.SetItemData(hA1, 1);
        tree.SetItemData(hA2, 2);
    }
    // The client point in the middle of an item's text.
    POINT TextPoint(HTREEITEM h)
    {
        // TRUE asks for the text's rectangle alone, so the point misses the button and the image.
        // The item has to be visible: callers expand hA before asking for a child's point, or the
        // rectangle cannot be had.
        CRect rc;
        EXPECT_TRUE(tree.GetItemRect(h, &rc, TRUE));
        return rc.CenterPoint();
    }
    HostWnd host;
    CTreeCtrl tree;
    HTREEITEM hA = nullptr, hA1 = nullptr, hA2 = nullptr, hB = nullptr;
};

TEST_F(TreeViewTest, ARefusedSelectionChangeKeepsTheOldSelection)
{
    tree.Expand(hA, TVE_EXPAND);
    // Selected before the handler is set, so this change is neither refused nor counted.
    ASSERT_TRUE(tree.SelectItem(hA1));
    bool bRefuse = true;
    int nChanged = 0;
    HTREEITEM hOldSeen = nullptr, hNewSeen = nullptr;
    host.onNotify = [&](NMHDR* hdr) -> LRESULT {
        auto* nm = reinterpret_cast<NMTREEVIEW*>(hdr);
        if (hdr->code == TVN_SELCHANGING) {
            hOldSeen = nm->itemOld.hItem;
            hNewSeen = nm->itemNew.hItem;
            // A non-zero answer to TVN_SELCHANGING vetoes the change, zero lets it through. The
            // flag is captured by reference, so the test can switch from refusing to allowing
            // without a new handler.
            return bRefuse ? 1 : 0; // a page that cannot take its values refuses
        }
        if (hdr->code == TVN_SELCHANGED)
            ++nChanged;
        return 0;
    };
    ctltest::Click(tree, TextPoint(hA2));
    EXPECT_EQ(tree.GetSelectedItem(), hA1);
    EXPECT_EQ(hOldSeen, hA1);
    EXPECT_EQ(hNewSeen, hA2);
    EXPECT_EQ(nChanged, 0);
    // The keys ask the same way.
    ctltest::Key(host, VK_DOWN);
    // Down from hA1 would land on hA2, so an unchanged selection shows that the key was refused
    // too.
    EXPECT_EQ(tree.GetSelectedItem(), hA1);
    bRefuse = false;
    ctltest::Click(tree, TextPoint(hA2));
    EXPECT_EQ(tree.GetSelectedItem(), hA2);
    // Exactly one: the refused click and the refused key added nothing, and the allowed click told
    // its change once.
    EXPECT_EQ(nChanged, 1);
}

TEST_F(TreeViewTest, SelectionChangesTellTheirActionAndTheItemData)
{
    tree.Expand(hA, TVE_EXPAND);
    std::vector<std::pair<UINT, LPARAM>> changed;
    host.onNotify = [&](NMHDR* hdr) -> LRESULT {
        if (hdr->code == TVN_SELCHANGED) {
            auto* nm = reinterpret_cast<NMTREEVIEW*>(hdr);
            changed.emplace_back(nm->action, nm->itemNew.lParam);
        }
        return 0;
    };
    ctltest::Click(tree, TextPoint(hA1));
    // Down goes to the next visible item, from hA1 to hA2, so the second entry carries item data
    // 2.
    ctltest::Key(host, VK_DOWN);
    tree.SelectItem(hB);
    // Fatal on a wrong count, because the lines below index the vector.
    ASSERT_EQ(changed.size(), 3u);
    EXPECT_EQ(changed[0], std::make_pair(UINT{TVC_BYMOUSE}, LPARAM{1}));
    EXPECT_EQ(changed[1], std::make_pair(UINT{TVC_BYKEYBOARD}, LPARAM{2}));
    EXPECT_EQ(changed[2].first, UINT{TVC_UNKNOWN});
}

TEST_F(TreeViewTest, ButtonsAndDoubleClicksOpenBranchesAndDoubleClicksAreTold)
{
    // The next visible item passes over hidden children: it is hB while hA is closed and becomes
    // hA1 once hA is open, so it checks the layout as well as the state bit.
    EXPECT_EQ(tree.GetNextVisibleItem(hA), hB); // collapsed at first
    CRect rc;
    tree.GetItemRect(hA, &rc, FALSE);
    UINT flags = 0;
    // The button sits left of the text, in the root's column of lines.
    CRect text;
    tree.GetItemRect(hA, &text, TRUE);
    POINT button{text.left - 12, rc.CenterPoint().y};
    // The hit test comes before the click, so a shifted layout fails here with its flags instead
    // of as a branch that did not open.
    tree.HitTest(button, &flags);
    ASSERT_TRUE(flags & TVHT_ONITEMBUTTON) << flags;
    ctltest::Click(tree, button);
    EXPECT_TRUE(tree.GetItemState(hA, TVIS_EXPANDED) & TVIS_EXPANDED);
    EXPECT_EQ(tree.GetNextVisibleItem(hA), hA1);
    // The branch is open by now, so the double click has to toggle it shut.
    ctltest::DoubleClick(tree, TextPoint(hA));
    EXPECT_FALSE(tree.GetItemState(hA, TVIS_EXPANDED) & TVIS_EXPANDED);
    // 77 is the control id the tree was created with in SetUp.
    EXPECT_TRUE(host.Got(77, NM_DBLCLK, host.notifies));
    // The Right key opens a branch, Left closes it and then goes to the parent.
    tree.SelectItem(hA);
    tree.SetFocus();
    ctltest::Key(host, VK_RIGHT);
    EXPECT_TRUE(tree.GetItemState(hA, TVIS_EXPANDED) & TVIS_EXPANDED);
    // hA2 has no children to close, so a single Left goes straight to its parent.
    tree.SelectItem(hA2);
    ctltest::Key(host, VK_LEFT);
    EXPECT_EQ(tree.GetSelectedItem(), hA);
}

TEST_F(TreeViewTest, DeletingAnItemTakesItsChildrenAndTheSelection)
{
    tree.Expand(hA, TVE_EXPAND);
    tree.SelectItem(hA2);
    int nDeleted = 0;
    host.onNotify = [&](NMHDR* hdr) -> LRESULT {
        nDeleted += hdr->code == TVN_DELETEITEM ? 1 : 0;
        return 0;
    };
    EXPECT_TRUE(tree.DeleteItem(hA));
    // The parent and its two children each tell their own deletion: 1 + 2 = 3.
    EXPECT_EQ(nDeleted, 3);
    EXPECT_EQ(tree.GetCount(), 1u);
    // hB is still there, but the selection does not move on to it.
    EXPECT_EQ(tree.GetSelectedItem(), nullptr);
    EXPECT_EQ(tree.GetRootItem(), hB);
    EXPECT_EQ(tree.GetItemText(hA1), L""); // a stale item answers nothing
}

TEST_F(TreeViewTest, ImagesComeFromABitmapStripWithItsMaskColourLeftOut)
{
    // Two 16 x 16 images: red with a green (mask) border, and blue.
    plat::Surface strip(32, 16, plat::ToPixel(RGB(0, 255, 0)));
    // Filling 2 to 13 both ways leaves a two-pixel green frame, wide enough for a probe one pixel
    // in from the corner to land on the mask colour.
    for (int y = 2; y < 14; ++y)
        for (int x = 2; x < 14; ++x)
            strip.Set(x, y, plat::ToPixel(RGB(255, 0, 0)));
    for (int y = 0; y < 16; ++y)
        for (int x = 16; x < 32; ++x)
            strip.Set(x, y, plat::ToPixel(RGB(0, 0, 255)));
    testsupport::TempDir dir;
    const auto path = dir.Path() / "tree.png";
    ASSERT_TRUE(plat::WritePng(strip, path));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.Attach(plat::LoadBitmapFile(path)));
    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 1));
    // Add answers the index of the first image added. The strip is 32 wide and the list's images
    // are 16, so one call adds images 0 and 1.
    EXPECT_EQ(images.Add(&bitmap, RGB(0, 255, 0)), 0);
    EXPECT_EQ(images.GetImageCount(), 2);
    tree.SetImageList(&images, TVSIL_NORMAL);
    tree.SetItemImage(hA, 0, 0);
    tree.SetItemImage(hB, 1, 1);
    CRect text;
    tree.GetItemRect(hA, &text, TRUE);
    // The image is 16 wide with a gap of 3 before the text, and is centred in the text's height.
    // Offset 8 therefore probes its middle and offset 1 its frame. The 19 used for hB below is the
    // same 16 + 3.
    const int imageLeft = text.left - 16 - 3;
    const int y = text.top + (text.Height() - 16) / 2;
    EXPECT_EQ(ctltest::PixelAt(tree, POINT{imageLeft + 8, y + 8}), RGB(255, 0, 0));
    // The mask colour is not drawn: the tree's background shows there.
    EXPECT_EQ(ctltest::PixelAt(tree, POINT{imageLeft + 1, y + 1}), GetSysColor(COLOR_WINDOW));
    CRect textB;
    tree.GetItemRect(hB, &textB, TRUE);
    EXPECT_EQ(ctltest::PixelAt(tree, POINT{textB.left - 19 + 8, textB.top + (textB.Height() - 16) / 2 + 8}), RGB(0, 0, 255));
}

} // namespace
