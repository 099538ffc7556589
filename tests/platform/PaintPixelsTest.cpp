// Painting lands in the top-level window's pixels: views draw through OnDraw, children on top of
// their parents and clipped to them, dialogs erase with their class brush.
#include "WndTestSupport.h"

#include "platform/gdi/Surface.h"

namespace {

// A view that fills its client area with one colour and frames it in another.
class FillView : public CView {
public:
    explicit FillView(COLORREF clr) : m_clr(clr) {}
    BOOL CreateChild(CWnd* pParent, const RECT& rc)
    {
        return Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rc, pParent, 0);
    }
    BOOL CreateTop(const RECT& rc)
    {
        return CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, rc.left, rc.top, rc.right - rc.left,
                        rc.bottom - rc.top, nullptr, nullptr);
    }
    int m_nDraws = 0;

protected:
    void OnDraw(CDC* pDC) override
    {
        ++m_nDraws;
        CRect rc;
        GetClientRect(&rc);
        pDC->FillSolidRect(rc, m_clr);
    }
    void PostNcDestroy() override {} // owned by the test

private:
    COLORREF m_clr;
};

std::uint32_t Px(HWND hTop, int x, int y) { return plat::GetWindowSurface(hTop)->At(x, y); }

TEST(PaintPixels, ChildrenPaintOverTheirParentAndAreClippedToIt)
{
    FillView top(RGB(255, 0, 0)), child(RGB(0, 0, 255)), grandchild(RGB(0, 255, 0));
    ASSERT_TRUE(top.CreateTop(CRect(0, 0, 40, 30)));
    ASSERT_TRUE(child.CreateChild(&top, CRect(10, 10, 50, 20)));      // runs past the parent's right edge
    ASSERT_TRUE(grandchild.CreateChild(&child, CRect(-5, 2, 5, 40))); // runs past both its ancestors
    top.Invalidate();
    plat::RenderWindow(top.m_hWnd);

    struct Probe {
        int x, y;
        COLORREF clr;
    } probes[] = {
        {0, 0, RGB(255, 0, 0)},   {9, 10, RGB(255, 0, 0)},  {10, 10, RGB(0, 0, 255)}, {39, 19, RGB(0, 0, 255)},
        {10, 20, RGB(255, 0, 0)}, {10, 12, RGB(0, 255, 0)}, {14, 19, RGB(0, 255, 0)}, {15, 12, RGB(0, 0, 255)},
        {12, 25, RGB(255, 0, 0)}, // the grandchild below its parent's bottom is clipped away
    };
    for (const auto& p : probes)
        EXPECT_EQ(Px(top.m_hWnd, p.x, p.y), plat::ToPixel(p.clr)) << p.x << "," << p.y;
    top.DestroyWindow();
}

TEST(PaintPixels, ARepaintOfOneChildLeavesTheRestAlone)
{
    FillView top(RGB(255, 0, 0)), child(RGB(0, 0, 255));
    ASSERT_TRUE(top.CreateTop(CRect(0, 0, 20, 20)));
    ASSERT_TRUE(child.CreateChild(&top, CRect(5, 5, 15, 15)));
    top.Invalidate();
    plat::RenderWindow(top.m_hWnd);
    const int nTopDraws = top.m_nDraws;
    child.Invalidate(FALSE);
    plat::RenderWindow(top.m_hWnd);
    EXPECT_EQ(top.m_nDraws, nTopDraws);
    EXPECT_EQ(child.m_nDraws, 2);
    top.DestroyWindow();
}

TEST(PaintPixels, DialogsEraseWithTheButtonFaceColour)
{
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, L"#32770", L"", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr));
    wnd.Invalidate(TRUE);
    plat::RenderWindow(wnd.m_hWnd);
    EXPECT_EQ(Px(wnd.m_hWnd, 5, 5), plat::ToPixel(GetSysColor(COLOR_3DFACE)));
    wnd.DestroyWindow();
}

} // namespace
