// Where the keyboard goes as the user moves through the views, through the host's bus and the
// window's key input: a page shown takes the keys of its list or chart at once, a hidden window
// never takes them, and the rankings dialog takes them when it opens and when it is asked for
// again.
#include "core/ViewIds.h"
#include "kline/KLineItem.h"
#include "panels/IndividualSharePanel.h"
#include "panels/KLinePanel.h"
#include "panels/ListItem.h"
#include "panels/ListItemPanel.h"
#include "panels/TabPagePanel.h"
#include "platform/wnd/Composition.h"
#include "platform/wnd/Input.h"
#include "platform/wnd/ModalHook.h"
#include "tests/panels/PagesFixture.h"
#include "tests/support/MenuChoice.h"

#include <string>

namespace {

using pagestest::PagesFixture;
using pagestest::shownview_t;

std::string CodeOfRow(CListItem& list, int nRow)
{
    const auto* pLink = reinterpret_cast<const rowlink_t*>(list.m_Grid.GetItemData(nRow, 0));
    return pLink && pLink->pRow ? std::string(pLink->pRow->m_report.m_szCode) : std::string();
}

class KeyboardFocusTest : public PagesFixture {
protected:
    CListItem* List()
    {
        auto* pPanel = dynamic_cast<CListItemPanel*>(Active());
        return pPanel ? pPanel->m_pListItem : nullptr;
    }
    CKLineItem* KLineChart()
    {
        auto* pTabs = dynamic_cast<CTabPagePanel*>(Active());
        auto* pPage = pTabs ? dynamic_cast<CKLinePanel*>(pTabs->m_pCurPage) : nullptr;
        return pPage ? pPage->m_pKLineItem : nullptr;
    }
    // A press and release of a mouse button at a point of the host's window, as the user clicks.
    void Click(POINT pt, plat::MouseButton button = plat::MouseButton::Left)
    {
        plat::SendScreenMouseInput(plat::MouseAction::Down, button, pt);
        plat::SendScreenMouseInput(plat::MouseAction::Up, button, pt);
    }
    // A point on the K-line chart clear of the dialogs centred over the window.
    static constexpr POINT kOnTheChart{60, 300};
    // The bars the K-line chart shows, once it has drawn them.
    int ShownBars()
    {
        plat::RenderWindow(m_host.Parent().GetSafeHwnd());
        CKLineItem* pChart = KLineChart();
        return pChart ? pChart->m_graph.m_nLast - pChart->m_graph.m_nFirst + 1 : 0;
    }
    // Whether the arrow keys reach the K-line chart: Down shows more bars (Up then zooms back).
    bool ArrowsZoomTheChart()
    {
        const int nBefore = ShownBars();
        Key(VK_DOWN);
        const int nAfter = ShownBars();
        Key(VK_UP);
        return nBefore > 0 && nAfter > nBefore;
    }
};

// The stock list, opened or come back to, answers Down and Enter without a click: Enter opens the
// row the keyboard moved to.
TEST_F(KeyboardFocusTest, TheStockListTakesTheKeysWhenItIsShown)
{
    for (const char* szBetween : {static_cast<const char*>(nullptr), "SH600036"}) {
        if (szBetween) {
            Show(VIEW_STOCK_REALTIME, szBetween);
            Settle();
        }
        Show(VIEW_RANKLIST);
        Settle();
        CListItem* pList = List();
        ASSERT_NE(pList, nullptr);
        const int nRow = pList->m_Grid.GetFocusCell().IsValid() ? pList->m_Grid.GetFocusCell().row : 0;
        const std::string strNext = CodeOfRow(*pList, nRow + 1);
        ASSERT_FALSE(strNext.empty());
        m_host.Main().Clear();
        Key(VK_DOWN);
        Key(VK_RETURN);
        Settle();
        ASSERT_FALSE(Reported().empty()) << (szBetween ? "back on the list" : "the list opened");
        EXPECT_EQ(Reported().back().nViewId, VIEW_STOCK_REALTIME);
        EXPECT_EQ(Reported().back().strStock.substr(2), strNext);
    }
}

// The minute page hidden behind the K-line page receives its list's answers; the arrows still
// reach the K-line chart.
TEST_F(KeyboardFocusTest, AHiddenPageNeverTakesTheKeysOfTheChartShown)
{
    Show(VIEW_STOCK_KLINE, "SH600000");
    Settle(300);
    EXPECT_TRUE(ArrowsZoomTheChart());
}

// Opened, the rankings dialog answers Esc at once; asked for again while the main window is in
// front, it comes to the front and answers it again. Either time the keys go back to the chart.
TEST_F(KeyboardFocusTest, TheRankingsDialogTakesTheKeysWhenItOpensAndWhenAskedForAgain)
{
    Show(VIEW_STOCK_KLINE, "SH600000");
    Settle(300);
    for (const char* szCode : {"81", "82"}) {
        m_host.ShowViewText(VIEW_SYNTH_SORT, szCode);
        Settle();
        ASSERT_NE(Dlg()->GetSortDlg(), nullptr) << szCode;
        if (std::string(szCode) == "82") {
            // The user works on the chart, then asks for the rankings again.
            Click(kOnTheChart);
            ASSERT_NE(::GetActiveWindow(), Dlg()->GetSortDlg()->m_hWnd);
            m_host.ShowViewText(VIEW_SYNTH_SORT, szCode);
            Settle();
            EXPECT_EQ(::GetActiveWindow(), Dlg()->GetSortDlg()->m_hWnd) << "not brought to the front";
        }
        Key(VK_ESCAPE);
        Settle();
        EXPECT_EQ(Dlg()->GetSortDlg(), nullptr) << szCode << ": Esc did not close the rankings";
        EXPECT_TRUE(ArrowsZoomTheChart()) << szCode << ": the keys did not go back to the chart";
        if (Dlg()->GetSortDlg())
            Dlg()->GetSortDlg()->SendMessage(WM_CLOSE);
        Settle();
    }
}

// The box the K-line chart's 保存当前 raises answers Enter, Esc and Space on its default button,
// and the keys then go back to the chart.
TEST_F(KeyboardFocusTest, TheChartsMessageBoxAnswersTheKeyboard)
{
    EnterHostFolder(); // the defaults are saved there
    Show(VIEW_STOCK_KLINE, "SH600000");
    Settle(300);
    const struct {
        UINT nKey;
        wchar_t ch;
    } keys[] = {{VK_RETURN, L'\r'}, {VK_ESCAPE, 0x1B}, {VK_SPACE, L' '}};
    for (const auto& k : keys) {
        HWND hBox = nullptr;
        bool bKeyed = false, bClosedByKey = false;
        plat::ScopedModalHook hook([&](const plat::ModalRequest& r) {
            if (r.kind == plat::ModalKind::PopupMenu)
                return static_cast<int>(testsupport::MenuCommandOf(r.hMenu, L"保存当前"));
            hBox = r.hWnd;
            return plat::kModalNoAnswer;
        });
        int nIdle = 0;
        plat::SetModalIdle([&] {
            if (!hBox || !::IsWindowVisible(hBox))
                return;
            if (!bKeyed) {
                bKeyed = true;
                plat::SendKeyInput(m_host.Parent().GetSafeHwnd(), k.nKey, true, k.ch);
                plat::SendKeyInput(m_host.Parent().GetSafeHwnd(), k.nKey, false);
                bClosedByKey = !::IsWindowVisible(hBox);
            } else if (++nIdle > 50) {
                ::EndDialog(hBox, IDCANCEL); // the key went elsewhere
            }
        });
        Click(kOnTheChart, plat::MouseButton::Right);
        plat::PumpUntilIdle(); // the menu's command comes as a message
        plat::SetModalIdle({});
        ASSERT_NE(hBox, nullptr) << "no box opened";
        EXPECT_TRUE(bClosedByKey) << "key " << k.nKey << " did not answer the box";
        EXPECT_TRUE(ArrowsZoomTheChart()) << "key " << k.nKey << ": the keys did not go back to the chart";
    }
}

} // namespace
