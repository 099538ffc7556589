// The mouse over a splitter layout: the edge cursor, the XOR line of a drag, the capture, and tab
// clicks that switch a leaf's view.
#include "panels/MouseSet.h"
#include "platform/wnd/Composition.h"
#include "tests/support/ScriptedHost.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A window that records the layout messages it receives.
class CLayoutOwner : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_LAYOUT_CREATE_VIEW || message == WM_LAYOUT_SHOW_VIEW)
            m_messages.push_back({message, reinterpret_cast<layoutnode_t*>(lParam)});
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<std::pair<UINT, layoutnode_t*>> m_messages;
};

// Side by side at x = 100; the right part carries tabs 3 (current) and 4.
const char kLayout[] = "<splitter><root index=\"1\" left=\"0\" top=\"0\" right=\"300\" bottom=\"200\" position=\"1\">"
                       "<leftNode index=\"2\" left=\"0\" top=\"0\" right=\"100\" bottom=\"200\" data=\"1\"/>"
                       "<rightNode index=\"3\" left=\"100\" top=\"0\" right=\"300\" bottom=\"200\" data=\"3\" tabParam=\"3@K|4@M\"/>"
                       "</root></splitter>";

class LayoutMouse : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::SetResourceFolder(testsupport::HostResourceFolder());
        ASSERT_TRUE(m_owner.CreateEx(0, nullptr, L"owner", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
        ASSERT_TRUE(m_layout.LoadLayout(m_dir.Write("layout.xml", kLayout)));
        m_layout.SetRootRect({0, 0}, {300, 200});
        m_mouse.m_pOwner = &m_owner;
        m_mouse.m_pContain = &m_layout;
    }
    void TearDown() override
    {
        if (CWnd::GetCapture())
            ::ReleaseCapture();
        m_owner.DestroyWindow();
    }
    COLORREF PixelAt(int x, int y)
    {
        const plat::Surface* pSurface = plat::GetWindowSurface(m_owner.GetSafeHwnd());
        return pSurface ? pSurface->At(x, y) : CLR_INVALID;
    }
    layoutnode_t* Node(std::size_t i)
    {
        std::vector<layoutnode_t*> nodes;
        m_layout.GetNodeList(nodes);
        return nodes.at(i);
    }

    testsupport::TempDir m_dir;
    CLayoutOwner m_owner;
    QN::CUIContain m_layout{std::make_unique<QN::CUITree>()};
    CMouseSet m_mouse;
};

TEST_F(LayoutMouse, HoveringAnEdgeShowsTheSplitCursor)
{
    const HCURSOR hBefore = ::GetCursor();
    m_mouse.OnMouseMove(50, 80);
    EXPECT_FALSE(m_mouse.m_bArmed);
    EXPECT_EQ(::GetCursor(), hBefore);
    m_mouse.OnMouseMove(100, 80);
    EXPECT_TRUE(m_mouse.m_bArmed);
    EXPECT_EQ(m_mouse.m_nEdge, LAYOUT_EDGE_RIGHT);
    const HCURSOR hSplit = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(IDC_SPLIT_WE));
    ASSERT_NE(hSplit, nullptr);
    EXPECT_EQ(::GetCursor(), hSplit);
    EXPECT_EQ(m_mouse.m_snapshot.index, 2);
    // The outer frame is no edge.
    m_mouse.OnMouseMove(0, 80);
    EXPECT_FALSE(m_mouse.m_bArmed);
}

TEST_F(LayoutMouse, ADragMovesAnXorLineAndThenTheEdge)
{
    plat::RenderWindow(m_owner.GetSafeHwnd());
    const COLORREF clrGround = PixelAt(100, 50);
    m_mouse.OnMouseMove(100, 80);
    m_mouse.BeginDrag(100, 80);
    EXPECT_EQ(CWnd::GetCapture(), &m_owner);
    EXPECT_NE(PixelAt(100, 50), clrGround);
    m_mouse.OnMouseMove(150, 80);
    EXPECT_EQ(PixelAt(100, 50), clrGround); // the second draw restored the first place
    EXPECT_NE(PixelAt(150, 50), clrGround);
    EXPECT_TRUE(m_mouse.EndDrag(150, 80));
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    EXPECT_FALSE(m_mouse.m_bArmed);
    EXPECT_FALSE(m_mouse.m_bDragging);
    EXPECT_DOUBLE_EQ(Node(1)->right, 150);
    EXPECT_DOUBLE_EQ(Node(2)->left, 150);
    // A second release without a drag ends nothing.
    EXPECT_FALSE(m_mouse.EndDrag(150, 80));
}

TEST_F(LayoutMouse, APressAwayFromAnEdgeTakesNoCaptureAndDrawsNothing)
{
    plat::RenderWindow(m_owner.GetSafeHwnd());
    m_mouse.OnMouseMove(100, 80); // armed once
    m_mouse.OnMouseMove(60, 80);  // left the edge
    const COLORREF clrGround = PixelAt(60, 50);
    m_mouse.BeginDrag(60, 80);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    EXPECT_EQ(PixelAt(60, 50), clrGround);
    EXPECT_FALSE(m_mouse.EndDrag(90, 80));
    EXPECT_DOUBLE_EQ(Node(1)->right, 100);
}

TEST_F(LayoutMouse, TabClicksSwitchTheLeafsView)
{
    CWnd viewK, viewM;
    ASSERT_TRUE(viewK.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(101, 1, 299, 183), &m_owner, 1));
    ASSERT_TRUE(viewM.Create(nullptr, nullptr, WS_CHILD, CRect(101, 1, 299, 183), &m_owner, 2));
    ASSERT_TRUE(m_layout.SetNodeView(3, &viewK));
    layoutnode_t* pLeaf = Node(2);
    // The current tab (K, 100..200) does nothing; a point outside the tab row neither.
    EXPECT_FALSE(m_mouse.OnTabClick(150, 190));
    EXPECT_FALSE(m_mouse.OnTabClick(250, 100));
    EXPECT_TRUE(m_owner.m_messages.empty());
    // M has never had a view: K is hidden and the owner is asked to make one.
    EXPECT_TRUE(m_mouse.OnTabClick(250, 190));
    EXPECT_FALSE(viewK.IsWindowVisible());
    EXPECT_EQ(pLeaf->data, 4);
    EXPECT_EQ(pLeaf->view, nullptr);
    ASSERT_EQ(m_owner.m_messages.size(), 1u);
    EXPECT_EQ(m_owner.m_messages[0].first, WM_LAYOUT_CREATE_VIEW);
    EXPECT_EQ(m_owner.m_messages[0].second, pLeaf);
    m_layout.SetNodeView(3, &viewM);
    viewM.ShowWindow(SW_SHOW);
    // Back to K: its recorded view is shown again, after the owner was told.
    EXPECT_TRUE(m_mouse.OnTabClick(150, 190));
    EXPECT_FALSE(viewM.IsWindowVisible());
    EXPECT_TRUE(viewK.IsWindowVisible());
    EXPECT_EQ(pLeaf->view, &viewK);
    ASSERT_EQ(m_owner.m_messages.size(), 2u);
    EXPECT_EQ(m_owner.m_messages[1].first, WM_LAYOUT_SHOW_VIEW);
    EXPECT_TRUE(pLeaf->tabs[0].selected);
    EXPECT_FALSE(pLeaf->tabs[1].selected);
    EXPECT_EQ(pLeaf->tabs[1].view, &viewM);
}

} // namespace
