// The anchoring dialog: controls move or grow by their share of the change of the dialog's
// size, within their width bounds, and minimising moves nothing.
#include "controls/ResizableDlg.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The test template 920: buttons 395, 394, 393 at the right edge, a panel 1001 below them.
class CAnchoredDlg : public CResizableDlg {
public:
    explicit CAnchoredDlg(std::vector<resizeanchor_t> anchors) : CResizableDlg(920), m_anchors(std::move(anchors)) {}

    CRect ItemRect(int nID) const
    {
        CRect rc;
        GetDlgItem(nID)->GetWindowRect(&rc);
        ScreenToClient(&rc);
        return rc;
    }

protected:
    BOOL OnInitDialog() override
    {
        CResizableDlg::OnInitDialog();
        CRect rc;
        GetClientRect(&rc);
        m_nLastWidth = rc.Width();
        m_nLastHeight = rc.Height();
        m_pAnchors = m_anchors.data();
        m_nAnchors = static_cast<int>(m_anchors.size());
        return TRUE;
    }

private:
    std::vector<resizeanchor_t> m_anchors;
};

class ResizableDlg : public ::testing::Test {
protected:
    void SetUp() override { plat::SetResourceFolder(std::string(TRELLIS_SOURCE_DIR) + "/tests/controls/data"); }
    void TearDown() override { plat::SetResourceFolder(std::string(TRELLIS_SOURCE_DIR) + "/host/res"); }
};

TEST_F(ResizableDlg, TheCaptionButtonsFollowTheRightEdgeAndMinimisingMovesNothing)
{
    CAnchoredDlg dlg({{395, RESIZE_MOVE_X, 100, 0, 0}, {394, RESIZE_MOVE_X, 100, 0, 0}, {393, RESIZE_MOVE_X, 100, 0, 0}});
    ASSERT_TRUE(dlg.Create(920));
    const CRect close = dlg.ItemRect(393), minimise = dlg.ItemRect(395);
    dlg.MoveWindow(0, 0, 520, 300);
    EXPECT_EQ(dlg.ItemRect(393), close + CPoint(120, 0));
    EXPECT_EQ(dlg.ItemRect(395), minimise + CPoint(120, 0));
    EXPECT_EQ(dlg.ItemRect(1001).left, 10) << "a control outside the table stays";

    dlg.ShowWindow(SW_MINIMIZE);
    dlg.ShowWindow(SW_RESTORE);
    EXPECT_EQ(dlg.ItemRect(393), close + CPoint(120, 0)) << "restoring measures from the size before";
    dlg.DestroyWindow();
}

// A button that notes, each time it hears it has moved, where another control of its dialog
// stands at that moment.
class CWatchingButton : public CWnd {
public:
    CWnd* m_pDlg = nullptr;
    int m_nWatched = 0;
    std::vector<CRect> m_seen;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_MOVE) {
            CRect rc;
            m_pDlg->GetDlgItem(m_nWatched)->GetWindowRect(&rc);
            m_pDlg->ScreenToClient(&rc);
            m_seen.push_back(rc);
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST_F(ResizableDlg, TheControlsMoveTogether)
{
    CAnchoredDlg dlg({{395, RESIZE_MOVE_X, 100, 0, 0}, {394, RESIZE_MOVE_X, 100, 0, 0}, {393, RESIZE_MOVE_X, 100, 0, 0}});
    ASSERT_TRUE(dlg.Create(920));
    // The first button of the table hears of its move when the last one has its new place too.
    CWatchingButton first;
    first.m_pDlg = &dlg;
    first.m_nWatched = 393;
    ASSERT_TRUE(first.SubclassDlgItem(395, &dlg));
    const CRect close = dlg.ItemRect(393);
    dlg.MoveWindow(0, 0, 450, 300);
    EXPECT_EQ(first.m_seen, std::vector<CRect>{close + CPoint(50, 0)});
    first.UnsubclassWindow();
    dlg.DestroyWindow();
}

TEST_F(ResizableDlg, EachModeMovesOrGrowsItsShareTruncated)
{
    struct Case {
        resizeanchor_t anchor;
        CSize newSize;    // from 400 x 300
        CRect (*expect)(CRect);
    } cases[] = {
        {{1001, RESIZE_MOVE_XY, 50, 0, 0}, CSize(399, 299), [](CRect rc) { return rc; }}, // -50 / 100 is 0
        {{1001, RESIZE_MOVE_Y, 100, 0, 0}, CSize(410, 320), [](CRect rc) { return rc + CPoint(0, 20); }},
        {{1001, RESIZE_GROW_XY, 100, 0, 0}, CSize(410, 320), [](CRect rc) { rc.right += 10; rc.bottom += 20; return rc; }},
        {{1001, RESIZE_GROW_X, 50, 0, 0}, CSize(411, 320), [](CRect rc) { rc.right += 5; return rc; }},
        {{1001, 7, 100, 0, 0}, CSize(410, 320), [](CRect rc) { return rc; }},             // no such mode
        {{1001, RESIZE_MOVE_X, 150, 0, 0}, CSize(410, 320), [](CRect rc) { return rc; }}, // beyond 100 %
        {{1001, RESIZE_MOVE_X, -1, 0, 0}, CSize(410, 320), [](CRect rc) { return rc; }},
        {{1001, RESIZE_MOVE_X, 100, 300, 800}, CSize(410, 320), [](CRect rc) { return rc + CPoint(10, 0); }},
        {{1001, RESIZE_MOVE_X, 100, 500, 800}, CSize(410, 320), [](CRect rc) { return rc; }}, // 400 is out of bounds
        {{4242, RESIZE_MOVE_X, 100, 0, 0}, CSize(410, 320), [](CRect rc) { return rc; }},     // no such control
    };
    for (const Case& c : cases) {
        CAnchoredDlg dlg({c.anchor});
        ASSERT_TRUE(dlg.Create(920));
        const CRect before = dlg.ItemRect(1001);
        dlg.MoveWindow(0, 0, c.newSize.cx, c.newSize.cy);
        EXPECT_EQ(dlg.ItemRect(1001), c.expect(before))
            << "id " << c.anchor.nID << " mode " << c.anchor.nMode << " percent " << c.anchor.nPercent;
        dlg.DestroyWindow();
    }
}

TEST_F(ResizableDlg, BoundsAreTakenFromTheWidthBeforeEachChange)
{
    CAnchoredDlg dlg({{1001, RESIZE_MOVE_X, 100, 300, 800}});
    ASSERT_TRUE(dlg.Create(920));
    const int nLeft = dlg.ItemRect(1001).left;
    dlg.MoveWindow(0, 0, 900, 300); // from 400: applies
    EXPECT_EQ(dlg.ItemRect(1001).left, nLeft + 500);
    dlg.MoveWindow(0, 0, 1000, 300); // from 900: beyond the bound
    EXPECT_EQ(dlg.ItemRect(1001).left, nLeft + 500);
    dlg.DestroyWindow();
}

} // namespace
