// The news window as the main dialog opens it over the host's information server: the news
// station page and a stock's news item, moving and sizing through its own caption and borders,
// its picture buttons, and closing through its owner.
#include "panels/XWSJDlg.h"
#include "platform/wnd/Input.h"
#include "tests/panels/WebTestSupport.h"
#include "tests/support/Snapshot.h"

#include <string>

namespace {

class NewsWindowTest : public websupport::WebFixture {
protected:
    // Opens the news station through the main dialog and answers the window.
    CXWSJDlg* Open(int nNewsId)
    {
        CtrellisDlg* pMain = GetExistingMainDlg();
        pMain->ShowNewsStation(nNewsId);
        pMain->SetNewsStationTitle(L"股市情报站");
        const HWND hWnd = ::FindWindow(nullptr, L"股市情报站");
        return hWnd ? dynamic_cast<CXWSJDlg*>(CWnd::FromHandlePermanent(hWnd)) : nullptr;
    }
    std::wstring LastNavigation(CXWSJDlg* pDlg)
    {
        const auto all = plat::BrowserNavigations(pDlg->Browser().GetBrowserHwnd());
        return all.empty() ? std::wstring() : all.back();
    }
    static CRect WindowRect(CWnd* pWnd)
    {
        CRect rc;
        pWnd->GetWindowRect(&rc);
        return rc;
    }
    // A left-button drag in screen coordinates.
    static void Drag(CPoint from, CPoint to)
    {
        plat::SendScreenMouseInput(plat::MouseAction::Down, plat::MouseButton::Left, from);
        plat::SendScreenMouseInput(plat::MouseAction::Move, plat::MouseButton::Left, to, MK_LBUTTON);
        plat::SendScreenMouseInput(plat::MouseAction::Up, plat::MouseButton::Left, to);
        plat::PumpUntilIdle();
    }
};

TEST_F(NewsWindowTest, OpensTheStationAndANewsItemOfAStock)
{
    CXWSJDlg* pDlg = Open(2);
    ASSERT_NE(pDlg, nullptr);
    const HWND hBrowser = pDlg->Browser().GetBrowserHwnd();
    EXPECT_EQ(LastNavigation(pDlg), Url("/news/station?NewsId=2"));
    ASSERT_TRUE(WaitForPage(hBrowser));
    EXPECT_NE(plat::BrowserText(hBrowser).find(L"央行今日开展逆回购操作"), std::wstring::npos);

    pDlg->ShowInfoMine("600000", 3);
    EXPECT_EQ(LastNavigation(pDlg), Url("/news/stock?StockNo=600000&Id=3"));
    ASSERT_TRUE(WaitForPage(hBrowser));
    EXPECT_EQ(plat::BrowserTitle(hBrowser), L"信息地雷 600000");
    // A code with separators cannot add to the query.
    pDlg->ShowInfoMine("60&Id=9", 4);
    EXPECT_EQ(LastNavigation(pDlg), Url("/news/stock?StockNo=60%26Id%3D9&Id=4"));
    WaitForPage(hBrowser);

    pDlg->ShowNews(-1);
    EXPECT_EQ(LastNavigation(pDlg), Url("/news/station"));
    WaitForPage(hBrowser);
    // Without an "XWSJ" address nothing is opened.
    m_dir.Write("StockWebAddr.xml", "<webaddr/>");
    const std::size_t nBefore = plat::BrowserNavigations(hBrowser).size();
    pDlg->ShowNews(5);
    EXPECT_EQ(plat::BrowserNavigations(hBrowser).size(), nBefore);
}

TEST_F(NewsWindowTest, MovesAndSizesThroughItsCaptionAndBorders)
{
    CXWSJDlg* pDlg = Open(-1);
    ASSERT_NE(pDlg, nullptr);
    const CRect rc = WindowRect(pDlg);
    EXPECT_EQ(rc.Size(), CSize(800, 555));
    CRect rcClient;
    pDlg->GetClientRect(&rcClient);
    pDlg->ClientToScreen(&rcClient);

    // Hit codes of the caption, the corners and the sides.
    const struct {
        CPoint pt;
        LRESULT code;
    } hits[] = {
        {{rcClient.left + 200, rcClient.top + 10}, HTCAPTION},   {{rc.left + 2, rc.top + 2}, HTTOPLEFT},
        {{rc.right - 2, rc.top + 2}, HTTOPRIGHT},                {{rc.left + 2, rc.bottom - 2}, HTBOTTOMLEFT},
        {{rc.right - 1, rc.bottom - 1}, HTBOTTOMRIGHT},          {{rc.left + 1, rc.top + 200}, HTLEFT},
        {{rc.right - 1, rc.top + 200}, HTRIGHT},                 {{rc.left + 300, rc.bottom - 5}, HTBOTTOM},
    };
    for (const auto& h : hits)
        EXPECT_EQ(pDlg->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(h.pt.x, h.pt.y)), h.code) << h.pt.x << "," << h.pt.y;
    EXPECT_EQ(pDlg->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(rc.left + 300, rc.top + 300)), HTCLIENT);

    CRect rcCloseBefore;
    pDlg->GetDlgItem(CXWSJDlg::IDC_CLOSE)->GetWindowRect(&rcCloseBefore);
    const int nCloseMargin = rcClient.right - rcCloseBefore.right;

    // Dragging the caption moves the window.
    const CPoint ptCaption(rcClient.left + 200, rcClient.top + 10);
    Drag(ptCaption, ptCaption + CPoint(40, 30));
    EXPECT_EQ(WindowRect(pDlg), CRect(rc.left + 40, rc.top + 30, rc.right + 40, rc.bottom + 30));

    // The bottom-right corner sizes it, down to 300 x 200 at the least.
    const CRect moved = WindowRect(pDlg);
    Drag(CPoint(moved.right - 1, moved.bottom - 1), CPoint(moved.right - 101, moved.bottom - 51));
    EXPECT_EQ(WindowRect(pDlg).Size(), CSize(700, 505));
    const CRect sized = WindowRect(pDlg);
    Drag(CPoint(sized.right - 1, sized.bottom - 1), CPoint(sized.left + 10, sized.top + 10));
    EXPECT_EQ(WindowRect(pDlg).Size(), CSize(300, 200));
    EXPECT_EQ(WindowRect(pDlg).TopLeft(), sized.TopLeft());

    // The buttons keep to the right edge, and the page fills the frame.
    CRect rcClose, rcPage, rcNow;
    pDlg->GetDlgItem(CXWSJDlg::IDC_CLOSE)->GetWindowRect(&rcClose);
    pDlg->GetClientRect(&rcNow);
    pDlg->ClientToScreen(&rcNow);
    EXPECT_EQ(rcNow.right - rcClose.right, nCloseMargin);
    pDlg->Browser().GetWindowRect(&rcPage);
    EXPECT_EQ(rcPage, CRect(rcNow.left + 3, rcNow.top + 25, rcNow.right - 3, rcNow.bottom - 10));
}

TEST_F(NewsWindowTest, ButtonsMaximiseRestoreAndCloseThroughTheOwner)
{
    CXWSJDlg* pDlg = Open(-1);
    ASSERT_NE(pDlg, nullptr);
    const HWND hWnd = pDlg->GetSafeHwnd();
    pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(CXWSJDlg::IDC_MAXIMISE, BN_CLICKED),
                      reinterpret_cast<LPARAM>(pDlg->GetDlgItem(CXWSJDlg::IDC_MAXIMISE)->GetSafeHwnd()));
    EXPECT_TRUE(pDlg->IsMaximisedByButton());
    EXPECT_TRUE(pDlg->IsZoomed());
    pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(CXWSJDlg::IDC_MAXIMISE, BN_CLICKED),
                      reinterpret_cast<LPARAM>(pDlg->GetDlgItem(CXWSJDlg::IDC_MAXIMISE)->GetSafeHwnd()));
    EXPECT_FALSE(pDlg->IsMaximisedByButton());
    EXPECT_FALSE(pDlg->IsZoomed());

    // Esc leaves the closing to the owner, which destroys the window.
    pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(CXWSJDlg::IDC_CLOSE, BN_CLICKED),
                      reinterpret_cast<LPARAM>(pDlg->GetDlgItem(CXWSJDlg::IDC_CLOSE)->GetSafeHwnd()));
    plat::PumpUntilIdle();
    EXPECT_FALSE(::IsWindow(hWnd));
    EXPECT_EQ(::FindWindow(nullptr, L"股市情报站"), nullptr);
}

// The page's address is part of the picture: the server listens on a fixed port.
class NewsWindowSnapshotTest : public NewsWindowTest {
protected:
    int ServerPort() const override { return 18632; }
};

TEST_F(NewsWindowSnapshotTest, Station)
{
    CXWSJDlg* pDlg = Open(1);
    ASSERT_NE(pDlg, nullptr);
    ASSERT_TRUE(WaitForPage(pDlg->Browser().GetBrowserHwnd()));
    plat::PumpUntilIdle();
    EXPECT_TRUE(testsupport::WindowMatchesSnapshot(pDlg->GetSafeHwnd(), "tests/panels/snapshots/News-station.png"));
}

} // namespace
