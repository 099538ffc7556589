// The memory-DC kit and the menu kit.
#include "GdiFixture.h"
#include "WndTestSupport.h"

#include "platform/kit/CMemDC.h"
#include "platform/kit/CNewFrame.h"
#include "platform/kit/CNewMenu.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

class MemDcTest : public GdiFixture {};

TEST_F(MemDcTest, DrawsOffScreenAndCopiesTheRectangleBackAtTheEnd)
{
    m_dc.FillSolidRect(0, 0, 12, 1, kBlue); // already there: kept where nothing is drawn
    {
        const CRect rc(2, 0, 8, 4);
        CMemDC mem(&m_dc, &rc);
        EXPECT_EQ(mem.GetRect(), rc);
        mem->FillSolidRect(3, 1, 2, 2, kRed);
        mem->FillSolidRect(9, 5, 2, 2, kRed); // outside the rectangle: lost
        EXPECT_EQ(At(3, 1), 0xFFFFFFu);       // nothing shows before the end
    }
    EXPECT_TRUE(Looks({
        "bbbbbbbbbbbb",
        "...rr.......",
        "...rr.......",
        "............",
        "............",
        "............",
        "............",
        "............",
    }));
}

TEST_F(MemDcTest, CoversTheClipBoxWithoutARectangle)
{
    m_dc.IntersectClipRect(4, 2, 10, 6);
    {
        CMemDC mem(&m_dc);
        EXPECT_EQ(mem.GetRect(), CRect(4, 2, 10, 6));
        mem->FillSolidRect(0, 0, 12, 8, kRed);
        const CRect empty;
        CMemDC again(&m_dc, &empty); // an empty rectangle means the clip box too
        EXPECT_EQ(again.GetRect(), CRect(4, 2, 10, 6));
    }
    m_dc.SelectClipRgn(nullptr);
    EXPECT_TRUE(Looks({
        "............",
        "............",
        "....rrrrrr..",
        "....rrrrrr..",
        "....rrrrrr..",
        "....rrrrrr..",
        "............",
        "............",
    }));
}

TEST_F(MemDcTest, KeepsTheTargetsLogicalCoordinates)
{
    m_dc.SetViewportOrg(5, 3);
    {
        const CRect rc(0, 0, 3, 2);
        CMemDC mem(&m_dc, &rc);
        mem->FillSolidRect(1, 0, 2, 2, kRed);
    }
    m_dc.SetViewportOrg(0, 0);
    EXPECT_TRUE(Looks({
        "............",
        "............",
        "............",
        "......rr....",
        "......rr....",
        "............",
        "............",
        "............",
    }));
}

TEST_F(MemDcTest, NothingIsCopiedBackWhenNothingCanBeDrawn)
{
    m_dc.IntersectClipRect(3, 3, 3, 3);
    {
        CMemDC mem(&m_dc);
        EXPECT_TRUE(mem.GetRect().IsRectEmpty());
        mem->FillSolidRect(0, 0, 12, 8, kRed);
    }
    m_dc.SelectClipRgn(nullptr);
    EXPECT_EQ(At(3, 3), 0xFFFFFFu);
    EXPECT_EQ(At(0, 0), 0xFFFFFFu);
}

// A view on the kit's frame whose context menu is a kit menu with a submenu.
class KitView : public CNewFrame<CView> {
public:
    void OnDraw(CDC*) override {}
    std::vector<UINT> commands;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        commands.push_back(LOWORD(wParam));
        return TRUE;
    }
    void PostNcDestroy() override {} // a member of the test, not self-owned
};

TEST(MenuKit, ASubmenuChosenInAKitPopupReachesItsOwner)
{
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, L"top", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
    KitView view;
    ASSERT_TRUE(view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), &top, 1));

    CNewMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 43006, L"所属板块");
    CNewMenu indices;
    ASSERT_TRUE(indices.CreatePopupMenu());
    indices.AppendMenu(MF_STRING, 65150, L"上证指数");
    indices.AppendMenu(MF_STRING, 65151, L"深证成指");
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(indices.Detach()), L"选择大盘");

    CNewMenu* pSub = menu.GetSubMenu(1);
    ASSERT_NE(pSub, nullptr);
    EXPECT_TRUE(pSub->IsKindOf(RUNTIME_CLASS(CNewMenu)));
    EXPECT_EQ(menu.GetSubMenu(1), pSub); // one wrapper per submenu
    EXPECT_EQ(menu.GetSubMenu(0), nullptr);
    EXPECT_EQ(pSub->GetMenuItemID(1), 65151u);

    HMENU hOffered = nullptr;
    plat::ScopedModalHook hook([&](const plat::ModalRequest& r) {
        hOffered = r.hMenu;
        return 65151;
    });
    CPoint pt(10, 10);
    view.ClientToScreen(&pt);
    EXPECT_TRUE(menu.TrackPopupMenu(TPM_LEFTALIGN, pt.x, pt.y, &view));
    EXPECT_EQ(hOffered, menu.m_hMenu);
    plat::PumpUntilIdle();
    EXPECT_EQ(view.commands, std::vector<UINT>{65151});

    // The wrappers go with the menu; the submenu's handle went with its parent's.
    const HMENU hSub = pSub->m_hMenu;
    EXPECT_TRUE(menu.DestroyMenu());
    EXPECT_FALSE(::IsMenu(hSub));
    view.DestroyWindow();
    top.DestroyWindow();
}

TEST(MenuKit, KeepsTheDrawModeWithinItsRange)
{
    const UINT nBefore = CNewMenu::GetMenuDrawMode();
    CNewMenu::SetMenuDrawMode(11);
    EXPECT_EQ(CNewMenu::GetMenuDrawMode(), 11u);
    CNewMenu::SetMenuDrawMode(12);
    EXPECT_EQ(CNewMenu::GetMenuDrawMode(), 11u);
    CNewMenu::SetMenuDrawMode(nBefore);
}

} // namespace
