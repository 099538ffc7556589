// How the minute-chart and K-line pages lay out their views: the fold buttons of the charts, the
// choices read from and written to TechIndexConfig.ini, the own-drawn bottom tabs, and the
// requests for other views that the charts raise.
#include "core/ColorFont.h"
#include "core/ViewIds.h"
#include "core/ViewMessages.h"
#include "kline/KLineItem.h"
#include "panels/IndividualSharePanel.h"
#include "panels/KLinePanel.h"
#include "panels/ListItem.h"
#include "panels/MarketIndexRealtimePanel.h"
#include "panels/RealTimePanel.h"
#include "realtime/BarChartItem.h"
#include "realtime/DetailItem.h"
#include "realtime/RealtimeItem.h"
#include "realtime/VolChartItem.h"
#include "tests/panels/PagesFixture.h"

#include <cstring>

namespace {

using pagestest::PagesFixture;
using pagestest::shownview_t;
using Views = std::vector<shownview_t>;

// Rectangles are compared as text so that a failed check prints the coordinates: CRect(0, 0, 80,
// 16) becomes "0,0 80,16".
std::string Text(const CRect& rc)
{
    return std::to_string(rc.left) + "," + std::to_string(rc.top) + " " + std::to_string(rc.right) + "," +
           std::to_string(rc.bottom);
}

CRect PlaceOf(CWnd* pWnd)
{
    // The window rectangle comes in screen coordinates; converting it to the parent's client area
    // makes it comparable with the rectangles the layout code assigns.
    CRect rc;
    pWnd->GetWindowRect(&rc);
    pWnd->GetParent()->ScreenToClient(&rc);
    return rc;
}

// Looks at the window's own style bit, so a hidden parent does not matter. Null counts as not
// visible.
bool Visible(CWnd* pWnd) { return pWnd && (pWnd->GetStyle() & WS_VISIBLE) != 0; }

void Click(CWnd* pWnd, CPoint pt)
{
    // The messages are sent, not posted, so the click has been handled when this returns. The
    // point is in the client coordinates of pWnd.
    pWnd->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    pWnd->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
}

class PagesLayoutTest : public PagesFixture {
protected:
    // Asks for the view through the host and returns the page then current. The result is null
    // when the active panel has no tabs or its page is of another class, so callers assert it
    // before use.
    template <class TPage>
    TPage* Page(int nViewId, const char* szStock)
    {
        Show(nViewId, szStock);
        auto* pTabs = dynamic_cast<CTabPagePanel*>(Active());
        return pTabs ? dynamic_cast<TPage*>(pTabs->m_pCurPage) : nullptr;
    }
    CSize ClientOf(CWnd* pWnd)
    {
        CRect rc;
        pWnd->GetClientRect(&rc);
        return rc.Size();
    }
    // Paints the host window, so that the charts lay out their buttons.
    void Render() { plat::RenderWindow(m_host.Parent().GetSafeHwnd()); }
    // Returns the one character after "key=", enough for the values 1 and 2 written here, or an
    // empty string when the section or key is absent. The key is searched from the section's head
    // onward. In this class the name hides the fixture's Key that presses a key.
    std::string Key(const char* szSection, const char* szKey)
    {
        const std::string text = ReadConfig();
        const std::string head = std::string("[") + szSection + "]";
        const auto at = text.find(head);
        if (at == std::string::npos)
            return {};
        const auto k = text.find(std::string(szKey) + "=", at);
        if (k == std::string::npos)
            return {};
        return text.substr(k + std::strlen(szKey) + 1, 1);
    }
};

TEST_F(PagesLayoutTest, TheStockMinutePageFoldsItsColumnAndStripAndKeepsTheChoice)
{
    auto* pPage = Page<CRealTimePanel>(VIEW_STOCK_REALTIME, "SH600000");
    ASSERT_NE(pPage, nullptr);
    const CSize sz = ClientOf(pPage);
    const int W = sz.cx, H = sz.cy;
    // From the right, the detail column takes 200 and the middle column 300; the strip at the
    // bottom takes 200, its lowest 16 for the tabs. On a page of 1000 by 600 the chart is
    // therefore 500 by 400, and the list runs from 400 down to 584.
    EXPECT_EQ(Text(PlaceOf(pPage->m_pRealtimeItem)), Text(CRect(0, 0, W - 500, H - 200)));
    EXPECT_EQ(Text(PlaceOf(pPage->m_pDetailItem)), Text(CRect(W - 200, 0, W, H)));
    EXPECT_EQ(Text(PlaceOf(pPage->m_pBarChartItem)), Text(CRect(W - 500, 0, W - 200, H / 4)));
    EXPECT_EQ(Text(PlaceOf(pPage->m_pVolChartItem)), Text(CRect(W - 500, H / 4, W - 200, H - 200)));
    EXPECT_EQ(Text(PlaceOf(pPage->m_pListItem)), Text(CRect(0, H - 200, W - 216, H - 16)));

    // The button rectangles are set by painting and move with the chart's edges, so each click is
    // preceded by a fresh Render.
    Render();
    CRealTime& chart = pPage->m_pRealtimeItem->m_realTime;
    Click(pPage->m_pRealtimeItem, chart.m_rcBottomButton.CenterPoint());
    EXPECT_EQ(chart.m_nBottomButtonState, 0);
    EXPECT_FALSE(Visible(pPage->m_pListItem));
    EXPECT_EQ(Text(PlaceOf(pPage->m_pRealtimeItem)), Text(CRect(0, 0, W - 500, H)));
    // The volume chart keeps its top at a quarter of the height and grows to the bottom: at 600
    // high, from 150 to 600, which is 450.
    EXPECT_EQ(PlaceOf(pPage->m_pVolChartItem).Height(), H - H / 4);
    // The file holds 2 for hidden and 1 for shown; BWAY is the bottom strip and RWAY the middle
    // column.
    EXPECT_EQ(Key("IndividualSharePanel_rpt", "BWAY"), "2");

    Render();
    Click(pPage->m_pRealtimeItem, chart.m_rcRightButton.CenterPoint());
    EXPECT_FALSE(Visible(pPage->m_pBarChartItem));
    EXPECT_FALSE(Visible(pPage->m_pVolChartItem));
    // Folding the middle column gives its 300 to the chart, which now ends at the detail column.
    EXPECT_EQ(Text(PlaceOf(pPage->m_pRealtimeItem)), Text(CRect(0, 0, W - 200, H)));
    EXPECT_EQ(Key("IndividualSharePanel_rpt", "RWAY"), "2");

    // Both back: the file says shown again.
    Render();
    Click(pPage->m_pRealtimeItem, chart.m_rcRightButton.CenterPoint());
    Render();
    Click(pPage->m_pRealtimeItem, chart.m_rcBottomButton.CenterPoint());
    EXPECT_TRUE(Visible(pPage->m_pListItem));
    EXPECT_TRUE(Visible(pPage->m_pVolChartItem));
    EXPECT_EQ(Text(PlaceOf(pPage->m_pRealtimeItem)), Text(CRect(0, 0, W - 500, H - 200)));
    EXPECT_EQ(Key("IndividualSharePanel_rpt", "RWAY"), "1");
    EXPECT_EQ(Key("IndividualSharePanel_rpt", "BWAY"), "1");
}

TEST_F(PagesLayoutTest, TheStoredChoicesAreReadWhenThePageIsMade)
{
    // 1 or less (and anything unreadable) is shown; above 1 hidden.
    WriteConfig("[IndividualSharePanel_rpt]\r\nRWAY=7\r\nBWAY=-3\r\n[MarketIndexPanel_rpt]\r\nRWAY=2\r\nBWAY=9\r\n"
                "[IndividualSharePanel_klpt]\r\nRWAY=0\r\n");
    // The file has to be written before this first request, because the page reads its choices
    // when it is made and not later in this test.
    auto* pStock = Page<CRealTimePanel>(VIEW_STOCK_REALTIME, "SH600000");
    ASSERT_NE(pStock, nullptr);
    EXPECT_EQ(pStock->m_pRealtimeItem->m_realTime.m_nRightButtonState, 0);
    EXPECT_EQ(pStock->m_pRealtimeItem->m_realTime.m_nBottomButtonState, 1);
    const CSize sz = ClientOf(pStock);
    // RWAY=7 hides the middle column, so only the detail column's 200 is taken from the width;
    // BWAY=-3 keeps the strip, so 200 is taken from the height.
    EXPECT_EQ(Text(PlaceOf(pStock->m_pRealtimeItem)), Text(CRect(0, 0, sz.cx - 200, sz.cy - 200)));

    auto* pKLine = Page<CKLinePanel>(VIEW_STOCK_KLINE, nullptr);
    ASSERT_NE(pKLine, nullptr);
    // The K-line page has a section of its own: its RWAY=0 means shown, although the minute page's
    // RWAY hides the column of the same stock panel.
    EXPECT_TRUE(pKLine->m_pKLineItem->m_graph.m_bToggleState);

    // The index minute page with both hidden: the chart takes all but the detail column.
    auto* pIndex = Page<CMarketIndexRealtimePanel>(VIEW_INDEX_REALTIME, "SH000001");
    ASSERT_NE(pIndex, nullptr);
    const CSize si = ClientOf(pIndex);
    EXPECT_EQ(Text(PlaceOf(pIndex->m_pRealtimeItem)), Text(CRect(0, 0, si.cx - 200, si.cy)));
    EXPECT_FALSE(Visible(pIndex->m_pListItem));
    EXPECT_FALSE(Visible(pIndex->m_pBarChartItem));
}

TEST_F(PagesLayoutTest, TheKLineColumnStandsOnlyOnTheStockPage)
{
    auto* pPage = Page<CKLinePanel>(VIEW_STOCK_KLINE, "SH600000");
    ASSERT_NE(pPage, nullptr);
    const CSize sz = ClientOf(pPage);
    const int W = sz.cx, H = sz.cy;
    // There is no bottom strip on this page, so the chart has the full height.
    EXPECT_EQ(Text(PlaceOf(pPage->m_pKLineItem)), Text(CRect(0, 0, W - 500, H)));
    EXPECT_EQ(Text(PlaceOf(pPage->m_pBarChartItem)), Text(CRect(W - 500, 0, W - 200, H / 4)));
    // The bottom edge is twice the rounded-down quarter, not half the height: at 602 high the
    // quarter is 150 and the edge 300, where a half would be 301.
    EXPECT_EQ(Text(PlaceOf(pPage->m_pVolChartItem)), Text(CRect(W - 500, H / 4, W - 200, H / 4 * 2)));
    EXPECT_TRUE(pPage->m_pDetailItem->m_bChipTab);

    CStockGraph& graph = pPage->m_pKLineItem->m_graph;
    // The day data arrives from the market while messages are pumped. The toggle is looked at only
    // after it is loaded and the chart painted.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return graph.m_bDayLoaded != FALSE; }));
    Render();
    ASSERT_TRUE(graph.m_bShowToggle);
    ASSERT_FALSE(CRect(graph.m_rcToggle).IsRectEmpty());
    // The button stands at the chart's top right corner, wherever that is.
    Click(pPage->m_pKLineItem, CRect(graph.m_rcToggle).CenterPoint());
    EXPECT_FALSE(graph.m_bToggleState);
    EXPECT_EQ(Text(PlaceOf(pPage->m_pKLineItem)), Text(CRect(0, 0, W - 200, H)));
    EXPECT_FALSE(Visible(pPage->m_pBarChartItem));
    EXPECT_EQ(Key("IndividualSharePanel_klpt", "RWAY"), "2");
    Render();
    Click(pPage->m_pKLineItem, CRect(graph.m_rcToggle).CenterPoint());
    EXPECT_EQ(Text(PlaceOf(pPage->m_pKLineItem)), Text(CRect(0, 0, W - 500, H)));
    EXPECT_EQ(Key("IndividualSharePanel_klpt", "RWAY"), "1");

    // The index panel's K-line page: no column and no toggle.
    auto* pIndex = Page<CKLinePanel>(VIEW_INDEX_KLINE, "SH000001");
    ASSERT_NE(pIndex, nullptr);
    const CSize si = ClientOf(pIndex);
    EXPECT_EQ(Text(PlaceOf(pIndex->m_pKLineItem)), Text(CRect(0, 0, si.cx - 200, si.cy)));
    EXPECT_FALSE(pIndex->m_pKLineItem->m_graph.m_bShowToggle);
    EXPECT_TRUE(pIndex->m_pKLineItem->m_graph.m_bShowPeriodBox);
    // Passes when the bar chart is hidden or when it is visible with an empty rectangle; either
    // way it takes no room.
    EXPECT_FALSE(Visible(pIndex->m_pBarChartItem) && !PlaceOf(pIndex->m_pBarChartItem).IsRectEmpty());
}

// A narrow K-line page keeps a usable chart: the middle column folds, and stands again on a
// wider page.
TEST_F(PagesLayoutTest, ANarrowKLinePageFoldsItsColumnForTheChart)
{
    auto* pPage = Page<CKLinePanel>(VIEW_STOCK_KLINE, "SH600000");
    ASSERT_NE(pPage, nullptr);
    const CSize sz = ClientOf(pPage);
    // The test needs a starting width at which the column stands: the chart must keep more than
    // 240 beside the 500 of the two columns.
    ASSERT_GT(sz.cx - 500, 240);
    ASSERT_TRUE(pPage->m_pKLineItem->m_graph.m_bToggleState);
    // With the column standing, the chart would be left 20, 100 and 200 wide. Folded, it gets 320,
    // 400 and 500 instead.
    for (const int W : {520, 600, 700}) {
        pPage->MoveWindow(0, 0, W, sz.cy);
        EXPECT_EQ(Text(PlaceOf(pPage->m_pKLineItem)), Text(CRect(0, 0, W - 200, sz.cy))) << W;
        EXPECT_FALSE(Visible(pPage->m_pBarChartItem)) << W;
        EXPECT_FALSE(Visible(pPage->m_pVolChartItem)) << W;
        EXPECT_EQ(Text(PlaceOf(pPage->m_pDetailItem)), Text(CRect(W - 200, 0, W, sz.cy))) << W;
    }
    pPage->MoveWindow(0, 0, sz.cx, sz.cy);
    EXPECT_EQ(Text(PlaceOf(pPage->m_pKLineItem)), Text(CRect(0, 0, sz.cx - 500, sz.cy)));
    EXPECT_TRUE(Visible(pPage->m_pBarChartItem));
    // The toggle is still on after the narrow widths, so folding for lack of room has not replaced
    // the user's choice, and the column returns without a click.
    EXPECT_TRUE(pPage->m_pKLineItem->m_graph.m_bToggleState);
}

TEST_F(PagesLayoutTest, BottomTabsTakeTheirCaptionsWidthOnceDrawnAndSwitchTheStrip)
{
    auto* pPage = Page<CRealTimePanel>(VIEW_STOCK_REALTIME, "SH600000");
    ASSERT_NE(pPage, nullptr);
    const int H = ClientOf(pPage).cy;
    ASSERT_EQ(pPage->m_arrBottomTabs.size(), 5u);
    // Until the first paint the tabs have preset widths, because their captions have not been
    // measured: the first ends at 80 and the third runs from 170 to 260.
    EXPECT_EQ(Text(pPage->m_arrBottomTabs[0].rect), Text(CRect(0, H - 16, 80, H)));
    EXPECT_EQ(Text(pPage->m_arrBottomTabs[2].rect), Text(CRect(170, H - 16, 260, H)));

    Render();
    CClientDC dc(pPage);
    int x = 0;
    for (const auto& tab : pPage->m_arrBottomTabs) {
        // The caption must be measured in the font the tabs are drawn with, or the widths would
        // not match. Each tab is the text width plus 10 and starts where the one before ends:
        // captions of 50 and 60 give 0 to 60 and 60 to 130.
        CFont* pOld = SelectLogFont(&dc, GetColorFont()->m_lfNormal[CColorFont::lfTabText2]);
        const int cx = dc.GetTextExtent(tab.caption).cx + 10;
        dc.SelectObject(pOld);
        EXPECT_EQ(tab.rect.left, x) << plat::WideToUtf8(tab.caption.GetString());
        EXPECT_EQ(tab.rect.right - tab.rect.left, cx);
        x += cx;
    }

    // A web tab hides the related list; clicking the current tab changes nothing.
    Click(pPage, CRect(pPage->m_arrBottomTabs[2].rect).CenterPoint());
    EXPECT_EQ(pPage->m_nCurBottomTab, 2);
    EXPECT_FALSE(Visible(pPage->m_pListItem));
    Click(pPage, CRect(pPage->m_arrBottomTabs[2].rect).CenterPoint());
    EXPECT_EQ(pPage->m_nCurBottomTab, 2);
    Click(pPage, CRect(pPage->m_arrBottomTabs[0].rect).CenterPoint());
    EXPECT_TRUE(Visible(pPage->m_pListItem));
    EXPECT_EQ(pPage->m_pListItem->ListType, 6);

    // The index page's tabs switch its list between sector and market indices.
    auto* pIndex = Page<CMarketIndexRealtimePanel>(VIEW_INDEX_REALTIME, "SH000001");
    ASSERT_NE(pIndex, nullptr);
    EXPECT_EQ(pIndex->m_pListItem->ListType, 7);
    Click(pIndex, CRect(pIndex->m_arrBottomTabs[1].rect).CenterPoint());
    EXPECT_EQ(pIndex->m_pListItem->ListType, 8);
    Click(pIndex, CRect(pIndex->m_arrBottomTabs[2].rect).CenterPoint());
    // The third tab hides the list here too, as the web tab does on the stock page.
    EXPECT_FALSE(Visible(pIndex->m_pListItem));
}

TEST_F(PagesLayoutTest, TheChartsAskForTheOtherPageOfTheStocksKind)
{
    // Each row names a page, the message its chart raises and the sibling page that must answer.
    // The stock and index rows differ so that a stock never lands on an index page or the reverse.
    const struct {
        int nView;
        const char* szStock;
        UINT nMsg;
        int nExpected;
    } cases[] = {
        {VIEW_STOCK_REALTIME, "SH600000", WM_REALTIME_TO_KLINE, VIEW_STOCK_KLINE},
        {VIEW_STOCK_KLINE, "SH600000", WM_KLINE_TO_REALTIME, VIEW_STOCK_REALTIME},
        {VIEW_INDEX_REALTIME, "SZ399001", WM_REALTIME_TO_KLINE, VIEW_INDEX_KLINE},
        {VIEW_INDEX_KLINE, "SZ399001", WM_KLINE_TO_REALTIME, VIEW_INDEX_REALTIME},
    };
    for (const auto& c : cases) {
        Show(c.nView, c.szStock);
        auto* pTabs = dynamic_cast<CTabPagePanel*>(Active());
        ASSERT_NE(pTabs, nullptr);
        // Drops what Show itself reported, so that the comparison below sees only the answer to
        // the chart's message.
        m_host.Main().Clear();
        const stockkey_t key = pagestest::StockOf(c.szStock);
        // The key is a local whose address travels in the message; that works because SendMessage
        // returns only after the page has handled it.
        pTabs->m_pCurPage->SendMessage(c.nMsg, 0, reinterpret_cast<LPARAM>(&key));
        // The request is answered inside the same panel: the page changes, and no other panel
        // becomes active.
        EXPECT_EQ(Active(), pTabs) << c.nView;
        EXPECT_EQ(Reported(), (Views{{c.nExpected, c.szStock}})) << c.nView;
        // A notification without a stock asks for nothing.
        m_host.Main().Clear();
        pTabs->m_pCurPage->SendMessage(c.nMsg, 0, 0);
        EXPECT_TRUE(Reported().empty()) << c.nView;
    }
}

} // namespace

namespace {

TEST_F(PagesLayoutTest, TinyPanelsLayOutWithoutNegativeSizes)
{
    for (int nView : {VIEW_STOCK_REALTIME, VIEW_STOCK_KLINE, VIEW_STOCK_DEALS, VIEW_INDEX_REALTIME, VIEW_INDEX_KLINE}) {
        // The ids below VIEW_STOCK belong to the index panel and get an index; the others get a
        // stock.
        Show(nView, nView < VIEW_STOCK ? "SH000001" : "SH600000");
        auto* pTabs = dynamic_cast<CTabPagePanel*>(Active());
        ASSERT_NE(pTabs, nullptr);
        // Heights of 3 and 0 are less than the 16 of the tab row, and 21 and 30 less than the 200
        // of the detail column. At 300 by 150 that column fits, but not the middle column beside
        // it nor a strip of 200.
        for (const CSize sz : {CSize(30, 3), CSize(21, 0), CSize(300, 150)}) {
            pTabs->MoveWindow(0, 0, sz.cx, sz.cy);
            // Painting also places buttons and tabs, so it is run at each size and not only the
            // move.
            Render();
            // Visits the direct children of the current page, hidden ones included, since the walk
            // does not look at the style.
            for (HWND h = ::GetWindow(pTabs->m_pCurPage->GetSafeHwnd(), GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
                CRect rc;
                ::GetClientRect(h, &rc);
                EXPECT_GE(rc.Width(), 0) << nView << " " << sz.cx << "x" << sz.cy;
                EXPECT_GE(rc.Height(), 0) << nView << " " << sz.cx << "x" << sz.cy;
            }
        }
    }
}

} // namespace
