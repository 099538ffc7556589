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

TEST_F(MemDcTest, EachBitmapHasABufferOfItsOwn)
{
    // Two targets of the same size drawn over the same rectangle: what one drew never shows in
    // the other, whose own pixels show where it draws nothing.
    CDC other;
    CBitmap otherBitmap;
    ASSERT_TRUE(other.CreateCompatibleDC(nullptr));
    ASSERT_TRUE(otherBitmap.CreateCompatibleBitmap(&other, 12, 8));
    CBitmap* pOld = other.SelectObject(&otherBitmap);
    other.FillSolidRect(0, 0, 12, 8, kBlue);
    const CRect rc(0, 0, 12, 8);
    for (int i = 0; i < 2; ++i) {
        {
            CMemDC mem(&m_dc, &rc);
            mem->FillSolidRect(0, 0, 6, 8, kRed);
        }
        {
            CMemDC mem(&other, &rc);
            mem->FillSolidRect(6, 0, 6, 8, kRed);
        }
    }
    EXPECT_EQ(At(9, 3), 0xFFFFFFu);
    EXPECT_EQ(plat::DcSurface(other)->At(3, 3), 0x0000FFu);
    EXPECT_EQ(plat::DcSurface(other)->At(9, 3), 0xFF0000u);
    other.SelectObject(pOld);
}

// A view that paints its whole client area in one colour through a memory DC.
class MemDcView : public CWnd {
public:
    COLORREF m_clr = kBlue;
    int m_nPaints = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_ERASEBKGND)
            return TRUE;
        if (message != WM_PAINT)
            return CWnd::WindowProc(message, wParam, lParam);
        CPaintDC dc(this);
        CRect rc;
        GetClientRect(&rc);
        CMemDC mem(&dc, &rc);
        mem->FillSolidRect(&rc, m_clr);
        ++m_nPaints;
        return 0;
    }
};

TEST(MemDcWindow, ARepaintChangesWhatWasInvalidatedAndANewSizeIsDrawnWhole)
{
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, L"top", WS_POPUP | WS_VISIBLE, 0, 0, 40, 30, nullptr, nullptr));
    MemDcView view;
    ASSERT_TRUE(view.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 20, 10), &top, 1));
    plat::RenderWindow(top.m_hWnd);
    const plat::Surface& screen = *plat::GetWindowSurface(top.m_hWnd);
    EXPECT_EQ(screen.At(10, 5), 0x0000FFu);

    view.m_clr = kRed;
    const CRect part(4, 2, 8, 6);
    view.InvalidateRect(&part, FALSE);
    plat::RenderWindow(top.m_hWnd);
    EXPECT_EQ(screen.At(5, 3), 0xFF0000u) << "the invalidated part shows the new drawing";
    EXPECT_EQ(screen.At(10, 5), 0x0000FFu) << "the rest is left as it was";
    EXPECT_EQ(screen.At(0, 0), 0x0000FFu);

    view.m_clr = RGB(0, 255, 0);
    view.MoveWindow(0, 0, 30, 20, FALSE);
    view.Invalidate(FALSE);
    plat::RenderWindow(top.m_hWnd);
    for (const POINT pt : {POINT{0, 0}, POINT{29, 19}, POINT{25, 15}, POINT{5, 3}})
        EXPECT_EQ(screen.At(pt.x, pt.y), 0x00FF00u) << pt.x << "," << pt.y;
    EXPECT_GE(view.m_nPaints, 3);
    view.DestroyWindow();
    top.DestroyWindow();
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
