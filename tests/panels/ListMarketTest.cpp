// The ranking-list page (view 3070) over the simulated market at 10:30 of a trading day, opened
// through the host bus: what it lists, how it sorts on the server and locally, paging, the row
// menu and going to a stock; and what a user sees (a PNG snapshot of category 110001).
#include "core/ColorFont.h"
#include "core/ListColumns.h"
#include "core/ModuleMessages.h"
#include "core/StockProfile.h"
#include "core/TrellisApp.h"
#include "core/TrellisDlg.h"
#include "core/ViewIds.h"
#include "core/ViewRecords.h"
#include "host/market/CSimDataRequest.h"
#include "panels/ListItem.h"
#include "panels/ListItemPanel.h"
#include "platform/base/chinatime.h"
#include "platform/base/clock.h"
#include "platform/base/files.h"
#include "platform/base/textcodec.h"
#include "platform/wnd/Input.h"
#include "platform/wnd/ModalHook.h"
#include "tests/panels/MarketHost.h"
#include "tests/support/ColorFontFile.h"
#include "tests/support/MenuChoice.h"
#include "tests/support/Snapshot.h"
#include "tests/support/SpyPanels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <set>
#include <string>
#include <vector>

namespace {

using testsupport::PumpUntil;

// The figure a cell reads, its unit applied ("12.34亿" is 1.234e9, "5.60万" 56000); NaN for a
// text that is no figure.
double ShownFigure(const CString& text)
{
    std::wstring s = text.GetString();
    double dUnit = 1.0;
    if (!s.empty() && (s.back() == L'亿' || s.back() == L'万')) {
        dUnit = s.back() == L'亿' ? 1e8 : 1e4;
        s.pop_back();
    }
    wchar_t* pEnd = nullptr;
    const double d = std::wcstod(s.c_str(), &pEnd);
    return !s.empty() && pEnd && *pEnd == L'\0' ? d * dUnit : std::nan("");
}

std::string CodeOfRow(CListItem& list, int nRow)
{
    const auto* pLink = reinterpret_cast<const rowlink_t*>(list.m_Grid.GetItemData(nRow, 0));
    return pLink && pLink->pRow ? std::string(pLink->pRow->m_report.m_szCode) : std::string();
}

class ListMarketTest : public panelstest::MarketHost {
protected:
    void SetUp() override
    {
        MarketHost::SetUp();
        m_host.ShowView(VIEW_RANKLIST);
        ASSERT_NE(Panel(), nullptr);
        ASSERT_NE(List(), nullptr);
    }

    CListItemPanel* Panel()
    {
        CtrellisDlg* pDlg = GetExistingMainDlg();
        return pDlg ? dynamic_cast<CListItemPanel*>(pDlg->m_PanelMag.GetActivePanel()) : nullptr;
    }
    CListItem* List() { return Panel() ? Panel()->m_pListItem : nullptr; }
    // Waits until every shown row has a price (and its fund-flow row, with bFundFlow).
    bool WaitForQuotes(bool bFundFlow = false)
    {
        return PumpUntil([&] {
            const cellrange_t range = List()->m_Grid.GetShownBodyRange();
            if (range.nMinRow < 1)
                return false;
            for (int r = range.nMinRow; r <= range.nMaxRow; ++r) {
                const auto* pLink = reinterpret_cast<const rowlink_t*>(List()->m_Grid.GetItemData(r, 0));
                if (!pLink || !pLink->pRow || pLink->pRow->m_report.m_fPrice <= 0)
                    return false;
                if (bFundFlow && pLink->pRow->m_fundFlow.m_dwMarket == 0)
                    return false;
            }
            return true;
        });
    }
    bool WaitForSortAnswer()
    {
        return PumpUntil([&] { return !List()->m_bSortPending; });
    }

    // A mouse event at a point of the grid's client area, as the user makes it.
    void MouseOnGrid(plat::MouseAction action, plat::MouseButton button, CPoint ptGrid)
    {
        List()->m_Grid.ClientToScreen(&ptGrid);
        m_host.Parent().ScreenToClient(&ptGrid);
        plat::SendMouseInput(m_host.Parent().GetSafeHwnd(), action, button, ptGrid);
    }
    void ClickGrid(CPoint ptGrid, plat::MouseButton button = plat::MouseButton::Left)
    {
        MouseOnGrid(plat::MouseAction::Down, button, ptGrid);
        MouseOnGrid(plat::MouseAction::Up, button, ptGrid);
    }
    // The centre of a cell in the grid's client area.
    CPoint CellCentre(int nRow, int nCol)
    {
        CRect rc;
        List()->m_Grid.GetCellRect(nRow, nCol, &rc);
        return rc.CenterPoint();
    }
    int ColumnOf(int nColumnId)
    {
        for (int c = 0; c < List()->m_Grid.GetColumnCount(); ++c)
            if (List()->m_Grid.GetItemData(0, c) == nColumnId)
                return c;
        return -1;
    }
    // Every row's link names the grid row that shows it.
    bool LinksMatchRows()
    {
        CListItem& list = *List();
        for (int r = 1; r < list.m_Grid.GetRowCount(); ++r) {
            const auto* pLink = reinterpret_cast<const rowlink_t*>(list.m_Grid.GetItemData(r, 0));
            if (!pLink || pLink->nGridRow != r)
                return false;
        }
        return true;
    }

};

TEST_F(ListMarketTest, OpensOnAllASharesWithTheFundFlowColumnsAndLiveQuotes)
{
    CListItem& list = *List();
    EXPECT_EQ(list.m_nCategoryId, 110001);
    EXPECT_EQ(list.ListType, 2);
    EXPECT_EQ(Panel()->m_nCurTab, 1);
    EXPECT_EQ(list.GetSortColumnId(), 6);
    EXPECT_EQ(list.m_TabCtrl.GetCurSel(), 1); // the tab of 110001, after the own stocks
    EXPECT_EQ(list.m_nCurTab, 1);
    EXPECT_FALSE(list.m_bSortAscending);
    EXPECT_EQ(list.m_Grid.GetRowCount(), list.m_StockList.GetCount() + 1);
    EXPECT_GT(list.m_StockList.GetCount(), 100);
    ASSERT_TRUE(WaitForQuotes());
}

TEST_F(ListMarketTest, AHeaderClickAsksTheServerAndMovesTheRowsInPlace)
{
    ASSERT_TRUE(WaitForSortAnswer());
    CListItem& list = *List();
    const int nRows = list.m_Grid.GetRowCount();
    const int nCol = ColumnOf(4); // the price: the server ranks it
    ASSERT_GT(nCol, 0);
    ClickGrid(CellCentre(0, nCol));
    EXPECT_EQ(list.nColSort, nCol);
    EXPECT_FALSE(list.m_bSortAscending);
    EXPECT_TRUE(list.m_bSortPending);
    EXPECT_EQ(list.m_Grid.GetItemText(0, nCol).Left(1), CString(L"↓"));
    ASSERT_TRUE(WaitForSortAnswer());
    EXPECT_EQ(list.m_Grid.GetRowCount(), nRows);
    EXPECT_TRUE(LinksMatchRows());
    // The shown rows, subscribed after the answer, descend by price.
    ASSERT_TRUE(WaitForQuotes());
    const cellrange_t shown = list.m_Grid.GetShownBodyRange();
    double dPrev = 1e30;
    for (int r = shown.nMinRow; r <= shown.nMaxRow; ++r) {
        const auto* pLink = reinterpret_cast<const rowlink_t*>(list.m_Grid.GetItemData(r, 0));
        ASSERT_TRUE(pLink && pLink->pRow);
        double d = 0;
        ASSERT_TRUE(GetCellValue(4, *pLink->pRow, &d)) << r;
        EXPECT_LE(d, dPrev + 1e-6) << "row " << r;
        dPrev = d;
    }
    // A second click sorts ascending; the column keeps one arrow only.
    ClickGrid(CellCentre(0, nCol));
    EXPECT_TRUE(list.m_bSortAscending);
    EXPECT_EQ(list.m_Grid.GetItemText(0, nCol).Left(1), CString(L"↑"));
    EXPECT_EQ(list.m_Grid.GetItemText(0, ColumnOf(6)).Left(1), CString(L"涨"));
    ASSERT_TRUE(WaitForSortAnswer());
    EXPECT_TRUE(LinksMatchRows());
}

TEST_F(ListMarketTest, ALocalSortKeepsTheSelectionOnItsStock)
{
    ASSERT_TRUE(WaitForSortAnswer());
    CListItem& list = *List();
    ClickGrid(CellCentre(3, 1));
    ASSERT_EQ(list.m_Grid.GetFocusCell().row, 3);
    const std::string strCode = CodeOfRow(list, 3);
    stockkey_t key{};
    ASSERT_TRUE(list.GetStockKey(&key));
    EXPECT_EQ(std::string(key.m_szCode), strCode);
    // The code column is not ranked by the server: the list sorts itself, as it does when a
    // panel switches its sort column.
    list.SetSortColumnById(2);
    list.RequestSort();
    EXPECT_FALSE(list.m_bSortPending);
    EXPECT_EQ(list.m_nLocalSortId, 2);
    const int nRow = list.m_Grid.GetFocusCell().row;
    EXPECT_EQ(CodeOfRow(list, nRow), strCode);
    EXPECT_TRUE(list.m_Grid.GetItemState(nRow, 1) & GCS_SELECTED);
    EXPECT_GE(CodeOfRow(list, 1), CodeOfRow(list, 2));
    EXPECT_TRUE(LinksMatchRows());
}

// Rows first shown after a sort moved them (the list makes a row's cells where it is looked at)
// read their place in the list and their own stock, as the rows shown from the start do.
TEST_F(ListMarketTest, RowsFirstShownAfterASortReadTheirPlaceAndTheirStock)
{
    ASSERT_TRUE(WaitForSortAnswer());
    CListItem& list = *List();
    ASSERT_EQ(ColumnOf(1), 0) << "the row numbers lead";
    const int nCodeCol = ColumnOf(2);
    ASSERT_GT(nCodeCol, 0);
    for (const BOOL bAscending : {FALSE, TRUE}) {
        SCOPED_TRACE(bAscending ? "ascending" : "descending");
        list.m_bSortAscending = bAscending;
        list.SetSortColumnById(2); // the code, which the list sorts itself
        list.RequestSort();
        ASSERT_EQ(list.m_nLocalSortId, 2);
        ClickGrid(CellCentre(list.m_Grid.GetShownBodyRange().nMinRow, 1));
        for (const UINT nKey : {VK_END, VK_PRIOR, VK_PRIOR}) {
            plat::SendKeyInput(m_host.Parent().GetSafeHwnd(), nKey, true);
            plat::SendKeyInput(m_host.Parent().GetSafeHwnd(), nKey, false);
            PumpUntil([] { return false; }, 20);
            const cellrange_t shown = list.m_Grid.GetShownBodyRange();
            ASSERT_GT(shown.nMinRow, 1);
            for (int r = shown.nMinRow; r <= shown.nMaxRow; ++r) {
                EXPECT_EQ(list.m_Grid.GetItemText(r, 0), CString(std::to_wstring(r).c_str())) << "row " << r;
                EXPECT_EQ(plat::WideToUtf8(list.m_Grid.GetItemText(r, nCodeCol).GetString()), CodeOfRow(list, r))
                    << "row " << r;
            }
            const std::string strFirst = CodeOfRow(list, shown.nMinRow), strLast = CodeOfRow(list, shown.nMaxRow);
            EXPECT_TRUE(bAscending ? strFirst < strLast : strFirst > strLast) << strFirst << " .. " << strLast;
        }
        EXPECT_TRUE(LinksMatchRows());
        plat::SendKeyInput(m_host.Parent().GetSafeHwnd(), VK_HOME, true);
        plat::SendKeyInput(m_host.Parent().GetSafeHwnd(), VK_HOME, false);
        PumpUntil([] { return false; }, 20);
    }
}

TEST_F(ListMarketTest, PageDownShowsTheNextPage)
{
    ASSERT_TRUE(WaitForSortAnswer());
    CListItem& list = *List();
    ClickGrid(CellCentre(1, 1));
    const cellrange_t before = list.m_Grid.GetShownBodyRange();
    ASSERT_EQ(before.nMinRow, 1);
    const int nPage = before.nMaxRow - before.nMinRow;
    plat::SendKeyInput(m_host.Parent().GetSafeHwnd(), VK_NEXT, true);
    plat::SendKeyInput(m_host.Parent().GetSafeHwnd(), VK_NEXT, false);
    PumpUntil([] { return false; }, 50);
    const cellrange_t after = list.m_Grid.GetShownBodyRange();
    EXPECT_GE(after.nMinRow, before.nMinRow + nPage - 1);
    EXPECT_GT(list.m_Grid.GetFocusCell().row, before.nMaxRow - 1);
    // The rows now shown are subscribed once the scrolling rested, and their quotes arrive.
    plat::StepClock(150);
    ASSERT_TRUE(WaitForQuotes());
}

TEST_F(ListMarketTest, TheRowMenuAddsTheStockToTheOwnStocks)
{
    ASSERT_TRUE(WaitForSortAnswer());
    CListItem& list = *List();
    const std::string strCode = CodeOfRow(list, 2);
    std::vector<std::wstring> entries;
    plat::ScopedModalHook hook([&](const plat::ModalRequest& r) {
        if (r.kind != plat::ModalKind::PopupMenu)
            return 0;
        CMenu* pMenu = CMenu::FromHandle(r.hMenu);
        for (UINT i = 0; i < pMenu->GetMenuItemCount(); ++i) {
            CString text;
            pMenu->GetMenuString(i, text, MF_BYPOSITION);
            entries.push_back(text.GetString());
        }
        return static_cast<int>(ID_LIST_ADD_OWN);
    });
    ClickGrid(CellCentre(2, 1), plat::MouseButton::Right);
    PumpUntil([] { return false; }, 50);
    const std::vector<std::wstring> expected = {L"打开", L"所属板块", L"综合排名", L"栏目切换", L"加入自选股", L"删除自选股", L"自动翻页"};
    EXPECT_EQ(entries, expected);
    ICategoryMgr* pTree = m_data.GetCategory(1);
    ASSERT_NE(pTree, nullptr);
    ICategoryNode* pOwn = pTree->GetCategory(999999);
    ASSERT_NE(pOwn, nullptr);
    int nLength = 0;
    pOwn->GetStockList(nullptr, &nLength);
    std::string text(static_cast<std::size_t>(nLength) + 1, '\0');
    pOwn->GetStockList(text.data(), &nLength);
    EXPECT_NE(text.find(strCode), std::string::npos) << text;
}

TEST_F(ListMarketTest, GoingToAStockWaitsForTheServerOrderAndShowsItsRow)
{
    ASSERT_TRUE(WaitForSortAnswer());
    CListItem& list = *List();
    // A Shenzhen stock near the end of the list: "rtToList" shows the second tab, all A shares,
    // where it has its row.
    const rowlink_t* pLink = nullptr;
    for (int r = list.m_Grid.GetRowCount() - 1; r > 0 && !pLink; --r) {
        const auto* p = reinterpret_cast<const rowlink_t*>(list.m_Grid.GetItemData(r, 0));
        if (p && p->pRow && p->pRow->m_report.m_dwMarket == MARKET_SZSE)
            pLink = p;
    }
    ASSERT_TRUE(pLink && pLink->pRow);
    const stockkey_t key = MakeStockKey(pLink->pRow->m_report.m_dwMarket, pLink->pRow->m_report.m_szCode);
    viewcmd_t cmd{};
    cmd.nKind = 2;
    cmd.nViewId = VIEW_RANKLIST;
    cmd.dwMarket = key.m_dwMarket;
    std::memcpy(cmd.szCode, key.m_szCode, sizeof cmd.szCode);
    std::strcpy(cmd.szCmd, "rtToList");
    list.RequestSort(); // an order is outstanding: the list waits for it
    ASSERT_TRUE(list.m_bSortPending);
    ShowViewInMain(&cmd);
    EXPECT_TRUE(list.m_bGotoPending);
    ASSERT_TRUE(WaitForSortAnswer());
    EXPECT_EQ(list.m_nCategoryId, 110001);
    EXPECT_FALSE(list.m_bGotoPending);
    const int nRow = list.m_Grid.GetFocusCell().row;
    ASSERT_GT(nRow, 0);
    EXPECT_EQ(CodeOfRow(list, nRow), std::string(key.m_szCode));
    EXPECT_TRUE(list.m_Grid.IsCellShown(nRow, 0));
}

} // namespace

namespace {

TEST_F(ListMarketTest, Snapshot)
{
    ASSERT_TRUE(WaitForSortAnswer());
    ASSERT_TRUE(WaitForQuotes(true));
    PumpUntil([] { return false; }, 20);
    SettleMarket();
    EXPECT_TRUE(testsupport::WindowMatchesSnapshot(Panel()->GetSafeHwnd(), "tests/panels/snapshots/list-110001.png"));
}

} // namespace

namespace {

class ListPanelTest : public ListMarketTest {
protected:
    void ClickTab(int nTab)
    {
        Panel()->UpdateWindow(); // lays the tabs out
        CPoint pt = CRect(Panel()->m_arrTabs[static_cast<std::size_t>(nTab)].rect).CenterPoint();
        Panel()->ClientToScreen(&pt);
        m_host.Parent().ScreenToClient(&pt);
        plat::SendMouseInput(m_host.Parent().GetSafeHwnd(), plat::MouseAction::Down, plat::MouseButton::Left, pt);
        plat::SendMouseInput(m_host.Parent().GetSafeHwnd(), plat::MouseAction::Up, plat::MouseButton::Left, pt);
    }
};

TEST_F(ListPanelTest, EachColumnSetKeepsItsOwnSort)
{
    CListItem& list = *List();
    ASSERT_TRUE(WaitForSortAnswer());
    ClickTab(0);
    EXPECT_EQ(list.ListType, 1);
    EXPECT_EQ(Panel()->m_nCurTab, 0);
    // Quotes sorted ascending by price.
    list.SetSortColumnById(4);
    list.m_bSortAscending = TRUE;
    list.RequestSort();
    ClickTab(1);
    EXPECT_EQ(list.ListType, 2);
    EXPECT_EQ(list.GetSortColumnId(), 6);
    EXPECT_FALSE(list.m_bSortAscending);
    ClickTab(0);
    EXPECT_EQ(list.ListType, 1);
    EXPECT_EQ(list.GetSortColumnId(), 4);
    EXPECT_TRUE(list.m_bSortAscending);
    // The tab already highlighted changes nothing.
    ClickTab(0);
    EXPECT_EQ(list.ListType, 1);
    EXPECT_EQ(list.GetSortColumnId(), 4);
}

TEST_F(ListPanelTest, TheKeyboardFairysListCodesChooseACategoryTab)
{
    CListItem& list = *List();
    m_host.ShowViewText(VIEW_RANKLIST, "61");
    EXPECT_EQ(list.m_nCategoryId, list.m_arrTabCategory[3]);
    EXPECT_EQ(list.GetSortColumnId(), 6);
    m_host.ShowViewText(VIEW_RANKLIST, "62");
    EXPECT_EQ(list.m_nCategoryId, list.m_arrTabCategory[3]);
    m_host.ShowViewText(VIEW_RANKLIST, "F6");
    EXPECT_EQ(list.m_nCategoryId, list.m_arrTabCategory[0]);
}

TEST_F(ListPanelTest, TheListsOwnColumnSetCommandHighlightsItsTab)
{
    CListItem& list = *List();
    list.SendMessage(WM_COMMAND, 65021, 0); // 财务股本
    EXPECT_EQ(list.ListType, 3);
    EXPECT_EQ(Panel()->m_nCurTab, 2);
    list.SendMessage(WM_COMMAND, 65021, 0);
    EXPECT_EQ(list.ListType, 3);
}

// 栏目切换 in the row menu keeps the column sorted by where the new set has it; a set without it
// sorts as it was left, as its tab does.
TEST_F(ListPanelTest, TheRowMenusColumnSetKeepsTheSortColumnWhereItCan)
{
    CListItem& list = *List();
    ASSERT_TRUE(WaitForSortAnswer());
    const auto switchSet = [&](const wchar_t* szSet) {
        testsupport::ScopedMenuChoice choice(szSet);
        ClickGrid(CellCentre(2, 1), plat::MouseButton::Right);
        PumpUntil([] { return false; }, 20);
        ASSERT_EQ(choice.m_nChosen, 1) << "栏目切换 offers " << plat::WideToUtf8(szSet);
        ASSERT_TRUE(WaitForSortAnswer());
    };
    const auto clickTitle = [&](int nColumnId) {
        const int nCol = ColumnOf(nColumnId);
        ASSERT_GT(nCol, 0) << nColumnId;
        list.m_Grid.EnsureVisible(1, nCol);
        ClickGrid(CellCentre(0, nCol));
        ASSERT_TRUE(WaitForSortAnswer());
    };
    switchSet(L"实时行情");
    ASSERT_EQ(list.ListType, 1);
    ASSERT_EQ(list.GetSortColumnId(), 6);
    ASSERT_FALSE(list.m_bSortAscending);
    clickTitle(6); // 涨幅% once more: ascending
    ASSERT_EQ(list.GetSortColumnId(), 6);
    ASSERT_TRUE(list.m_bSortAscending);

    switchSet(L"资金流"); // which has 涨幅% elsewhere
    EXPECT_EQ(list.ListType, 2);
    EXPECT_EQ(Panel()->m_nCurTab, 1);
    EXPECT_EQ(list.GetSortColumnId(), 6);
    EXPECT_TRUE(list.m_bSortAscending);
    EXPECT_EQ(list.m_Grid.GetItemText(0, ColumnOf(6)).Left(1), CString(L"↑"));

    // 资金净流 is no quote column: the quotes sort as they were left.
    clickTitle(41);
    ASSERT_EQ(list.GetSortColumnId(), 41);
    ASSERT_FALSE(list.m_bSortAscending);
    switchSet(L"实时行情");
    EXPECT_EQ(list.ListType, 1);
    EXPECT_EQ(list.GetSortColumnId(), 6);
    EXPECT_TRUE(list.m_bSortAscending);
    // And the fund-flow tab finds its own sort again.
    ClickTab(1);
    EXPECT_EQ(list.GetSortColumnId(), 41);
    EXPECT_FALSE(list.m_bSortAscending);
}

} // namespace

namespace {

// The pages a row opens stand in as spies.
class ListOpenTest : public ListMarketTest {
protected:
    testsupport::ScopedSpyPanels m_spies{{"CIndividualSharePanel", "CMarketIndexPanel", "CPlateMonitorPanel"}};
};

TEST_F(ListOpenTest, ADoubleClickOpensTheViewOfTheRowsKind)
{
    struct Case {
        int nCategory; // 0: the list as it opened
        const char* szPanel;
        int nView;
    };
    const Case cases[] = {{0, "CIndividualSharePanel", 3031}, {990001, "CMarketIndexPanel", 3011}, {990002, "CPlateMonitorPanel", 3023}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szPanel);
        m_host.ShowView(VIEW_RANKLIST);
        CListItem& list = *List();
        if (c.nCategory) {
            ICategoryMgr* pTree = m_data.GetCategory(c.nCategory);
            ASSERT_NE(pTree, nullptr);
            list.LoadCategory(pTree->GetCategory(c.nCategory));
        }
        ASSERT_GT(list.m_Grid.GetRowCount(), 2);
        const std::string strCode = CodeOfRow(list, 2);
        MouseOnGrid(plat::MouseAction::DoubleClick, plat::MouseButton::Left, CellCentre(2, 1));
        auto* pSpy = dynamic_cast<testsupport::CSpyPanel*>(GetExistingMainDlg()->m_PanelMag.GetActivePanel());
        ASSERT_NE(pSpy, nullptr);
        EXPECT_EQ(pSpy->Name(), c.szPanel);
        ASSERT_FALSE(pSpy->m_vecCommands.empty());
        EXPECT_EQ(pSpy->m_vecCommands.back().nViewId, c.nView);
        EXPECT_EQ(pSpy->m_vecCommands.back().nKind, 1);
        EXPECT_EQ(std::string(pSpy->m_vecCommands.back().szCode), strCode);
    }
}

} // namespace

namespace {

TEST_F(ListMarketTest, AClickOnACategoryTabLoadsItsCategory)
{
    CListItem& list = *List();
    const CCustomTabCtrlItem* pTab = list.m_TabCtrl.GetItem(2);
    ASSERT_NE(pTab, nullptr);
    CPoint pt = pTab->m_rectText.CenterPoint();
    list.m_TabCtrl.ClientToScreen(&pt);
    m_host.Parent().ScreenToClient(&pt);
    plat::SendMouseInput(m_host.Parent().GetSafeHwnd(), plat::MouseAction::Down, plat::MouseButton::Left, pt);
    plat::SendMouseInput(m_host.Parent().GetSafeHwnd(), plat::MouseAction::Up, plat::MouseButton::Left, pt);
    EXPECT_EQ(list.m_nCurTab, 2);
    EXPECT_EQ(list.m_nCategoryId, list.m_arrTabCategory[2]);
    EXPECT_EQ(GetStockProfile()->m_nCurCategory, list.m_nCategoryId);
    EXPECT_EQ(list.m_Grid.GetRowCount(), list.m_StockList.GetCount() + 1);
}

TEST_F(ListMarketTest, TheLargeModeTakesTheLargeFontsAndKeepsTheRowHeight)
{
    CListItem& list = *List();
    const int nCode = ColumnOf(2);
    ASSERT_GE(nCode, 0);
    Panel()->SetMode(1);
    EXPECT_EQ(list.m_nMode, 1);
    EXPECT_EQ(list.m_Grid.GetItemFont(1, nCode)->lfHeight, GetColorFont()->m_lfBig[CColorFont::lfSystem].lfHeight);
    EXPECT_EQ(list.m_Grid.GetItemFont(0, nCode)->lfHeight, GetColorFont()->m_lfBig[CColorFont::lfListText].lfHeight);
    EXPECT_EQ(list.m_Grid.GetRowHeight(1), LIST_ROW_HEIGHT);
    Panel()->SetMode(0);
    EXPECT_EQ(list.m_Grid.GetItemFont(1, nCode)->lfHeight, GetColorFont()->m_lfNormal[CColorFont::lfSystem].lfHeight);
}

// Row 5 highlighted, then a click on 代码 (sorted here) or on 现价 (sorted by the server): the
// highlight stays on its stock wherever the order puts it, and Enter opens that stock.
TEST_F(ListOpenTest, AHeaderClickKeepsTheHighlightOnItsStockForEnter)
{
    for (const int nColumnId : {2, 4}) {
        SCOPED_TRACE(nColumnId);
        m_host.ShowView(VIEW_RANKLIST);
        ASSERT_TRUE(WaitForSortAnswer());
        CListItem& list = *List();
        ClickGrid(CellCentre(5, 1));
        const std::string strCode = CodeOfRow(list, 5);
        ASSERT_FALSE(strCode.empty());
        ClickGrid(CellCentre(0, ColumnOf(nColumnId)));
        ASSERT_EQ(list.GetSortColumnId(), nColumnId);
        ASSERT_TRUE(WaitForSortAnswer());
        const int nRow = list.m_Grid.GetFocusCell().row;
        ASSERT_GT(nRow, 0);
        EXPECT_EQ(CodeOfRow(list, nRow), strCode);
        EXPECT_TRUE(list.m_Grid.GetItemState(nRow, 1) & GCS_SELECTED) << "the highlight shows";
        plat::SendKeyInput(m_host.Parent().GetSafeHwnd(), VK_RETURN, true);
        plat::SendKeyInput(m_host.Parent().GetSafeHwnd(), VK_RETURN, false);
        auto* pSpy = dynamic_cast<testsupport::CSpyPanel*>(GetExistingMainDlg()->m_PanelMag.GetActivePanel());
        ASSERT_NE(pSpy, nullptr);
        ASSERT_FALSE(pSpy->m_vecCommands.empty());
        EXPECT_EQ(std::string(pSpy->m_vecCommands.back().szCode), strCode);
    }
}

} // namespace

namespace {

// A drag of the divider between 名称 and 现价, and a double click on it, size the column and
// sort nothing.
TEST_F(ListMarketTest, ADividerGestureSizesAndNeverSorts)
{
    ASSERT_TRUE(WaitForSortAnswer());
    CListItem& list = *List();
    const int nName = ColumnOf(3);
    ASSERT_GT(nName, 0);
    const int nSortId = list.GetSortColumnId();
    const BOOL bAscending = list.m_bSortAscending;
    const auto sorts = [&] { return m_data.RequestsOf("RequestSort").size() + m_data.RequestsOf("RequestSortEx").size(); };
    const std::size_t nSorts = sorts();
    CRect rcName;
    ASSERT_TRUE(list.m_Grid.GetCellRect(0, nName, &rcName));
    const CPoint edge(rcName.right - 1, rcName.CenterPoint().y);
    const int nWidth = list.m_Grid.GetColumnWidth(nName);

    MouseOnGrid(plat::MouseAction::Move, plat::MouseButton::None, edge);
    MouseOnGrid(plat::MouseAction::Down, plat::MouseButton::Left, edge);
    MouseOnGrid(plat::MouseAction::Move, plat::MouseButton::Left, edge + CPoint(30, 0));
    MouseOnGrid(plat::MouseAction::Up, plat::MouseButton::Left, edge + CPoint(30, 0));
    EXPECT_GT(list.m_Grid.GetColumnWidth(nName), nWidth) << "the drag sized the column";
    EXPECT_EQ(list.GetSortColumnId(), nSortId);
    EXPECT_EQ(list.m_bSortAscending, bAscending);

    ASSERT_TRUE(list.m_Grid.GetCellRect(0, nName, &rcName));
    const CPoint edge2(rcName.right - 1, rcName.CenterPoint().y);
    MouseOnGrid(plat::MouseAction::Move, plat::MouseButton::None, edge2);
    MouseOnGrid(plat::MouseAction::Down, plat::MouseButton::Left, edge2);
    MouseOnGrid(plat::MouseAction::Up, plat::MouseButton::Left, edge2);
    MouseOnGrid(plat::MouseAction::DoubleClick, plat::MouseButton::Left, edge2);
    MouseOnGrid(plat::MouseAction::Up, plat::MouseButton::Left, edge2);
    EXPECT_EQ(list.GetSortColumnId(), nSortId);
    EXPECT_EQ(list.m_bSortAscending, bAscending);
    EXPECT_EQ(sorts(), nSorts) << "nothing was asked of the server";
}

// From the top, a click on the bar's lower arrow shows the next row first, the upper arrow the
// first row again, and one notch of the wheel shows the fourth row first.
TEST_F(ListMarketTest, OneLineStepFromTheTopMovesOneRow)
{
    ASSERT_TRUE(WaitForSortAnswer());
    CListItem& list = *List();
    const auto firstShown = [&] { return list.m_Grid.GetShownBodyRange().nMinRow; };
    ASSERT_EQ(firstShown(), 1);
    CRect rcBar;
    list.m_VScroll.GetWindowRect(&rcBar);
    m_host.Parent().ScreenToClient(&rcBar);
    const auto clickBar = [&](CPoint pt) {
        plat::SendMouseInput(m_host.Parent().GetSafeHwnd(), plat::MouseAction::Down, plat::MouseButton::Left, pt);
        plat::SendMouseInput(m_host.Parent().GetSafeHwnd(), plat::MouseAction::Up, plat::MouseButton::Left, pt);
        PumpUntil([] { return false; }, 20);
    };
    const int xBar = rcBar.left + std::min(5, rcBar.Width() / 2);
    clickBar(CPoint(xBar, rcBar.bottom - 5));
    EXPECT_EQ(firstShown(), 2) << "the lower arrow: one row on";
    clickBar(CPoint(xBar, rcBar.top + 5));
    EXPECT_EQ(firstShown(), 1) << "the upper arrow: one row back";
    list.m_Grid.SendMessage(WM_VSCROLL, SB_TOP, 0); // the top, whatever the arrows left
    ASSERT_EQ(firstShown(), 1);

    ClickGrid(CellCentre(1, 1));
    CPoint pt = CellCentre(3, 4);
    list.m_Grid.ClientToScreen(&pt);
    m_host.Parent().ScreenToClient(&pt);
    plat::SendMouseInput(m_host.Parent().GetSafeHwnd(), plat::MouseAction::Wheel, plat::MouseButton::None, pt, 0, -WHEEL_DELTA);
    PumpUntil([] { return false; }, 20);
    EXPECT_EQ(firstShown(), 4) << "three lines a notch";
}

// End, and 自动翻页 to the last page, show a full last page ending with the last row.
TEST_F(ListMarketTest, TheLastPageIsFullAndEndsWithTheLastRow)
{
    ASSERT_TRUE(WaitForSortAnswer());
    CListItem& list = *List();
    ClickGrid(CellCentre(1, 1));
    const cellrange_t first = list.m_Grid.GetShownBodyRange();
    const int nPage = first.nMaxRow - first.nMinRow;
    const int nLast = list.m_Grid.GetRowCount() - 1;
    plat::SendKeyInput(m_host.Parent().GetSafeHwnd(), VK_END, true);
    plat::SendKeyInput(m_host.Parent().GetSafeHwnd(), VK_END, false);
    PumpUntil([] { return false; }, 20);
    cellrange_t shown = list.m_Grid.GetShownBodyRange();
    EXPECT_EQ(shown.nMaxRow, nLast);
    EXPECT_GE(shown.nMaxRow - shown.nMinRow, nPage - 1) << "a full page";
    EXPECT_TRUE(list.m_Grid.IsCellShown(nLast, 1));

    // 自动翻页, chosen in the row menu, pages on from the top until the last page, which is full,
    // then starts again.
    plat::SendKeyInput(m_host.Parent().GetSafeHwnd(), VK_HOME, true);
    plat::SendKeyInput(m_host.Parent().GetSafeHwnd(), VK_HOME, false);
    PumpUntil([] { return false; }, 20);
    ASSERT_EQ(list.m_Grid.GetShownBodyRange().nMinRow, 1);
    testsupport::ScopedMenuChoice choice(L"自动翻页");
    const auto autoPage = [&] {
        ClickGrid(CellCentre(list.m_Grid.GetShownBodyRange().nMinRow, 1), plat::MouseButton::Right);
        PumpUntil([] { return false; }, 20);
    };
    for (int nPages = 0; nPages < nLast && list.m_Grid.GetShownBodyRange().nMaxRow < nLast; ++nPages)
        autoPage();
    ASSERT_EQ(choice.m_nChosen, choice.m_nMenus) << "every row menu offers 自动翻页";
    shown = list.m_Grid.GetShownBodyRange();
    EXPECT_EQ(shown.nMaxRow, nLast);
    EXPECT_GE(shown.nMaxRow - shown.nMinRow, nPage - 1) << "a full last page";
    autoPage();
    EXPECT_EQ(list.m_Grid.GetShownBodyRange().nMinRow, 1) << "after the last page the first";
}

// 流通市值 and 总市值 sort by the market values they show: read off the cells ("8018.93亿",
// "5437.20万"), each row's figure is at most the one above it.
TEST_F(ListMarketTest, MarketValuesSortByTheirFigures)
{
    ASSERT_TRUE(WaitForSortAnswer());
    // A market value is a price times a count of shares: the shown rows have their prices first.
    ASSERT_TRUE(WaitForQuotes());
    CListItem& list = *List();
    list.SendMessage(WM_COMMAND, 65021, 0); // 栏目切换: 财务股本
    for (const int nColumnId : {112, 113}) {
        SCOPED_TRACE(nColumnId);
        const int nCol = ColumnOf(nColumnId);
        ASSERT_GT(nCol, 0);
        list.m_Grid.EnsureVisible(1, nCol);
        ClickGrid(CellCentre(0, nCol));
        ASSERT_EQ(list.GetSortColumnId(), nColumnId);
        ASSERT_TRUE(WaitForSortAnswer());
        double dPrev = HUGE_VAL;
        int nDiffering = 0;
        for (int r = 1; r < list.m_Grid.GetRowCount(); ++r) {
            const CString text = list.m_Grid.GetItemText(r, nCol);
            const double d = ShownFigure(text);
            ASSERT_FALSE(std::isnan(d)) << "row " << r << " reads " << plat::WideToUtf8(text.GetString());
            EXPECT_LE(d, dPrev) << "row " << r << " reads " << plat::WideToUtf8(text.GetString());
            nDiffering += d != dPrev;
            dPrev = d;
        }
        EXPECT_GT(nDiffering, 2) << "the stocks have market values to sort by";
    }
}

// In the large mode (host message 4119) every title and every figure shown fits its column, in
// the fund-flow set and in the ratings with their stars, with the fonts the host ships.
TEST_F(ListMarketTest, TheLargeModeWidensTheColumnsToItsFonts)
{
    const testsupport::ScopedColorFile shipped(
        plat::FromNativePath(std::string(TRELLIS_SOURCE_DIR) + "/host/data/ColorFont.ini"));
    constexpr auto kListText = static_cast<std::size_t>(CColorFont::lfListText);
    ASSERT_GT(std::abs(GetColorFont()->m_lfBig[kListText].lfHeight), std::abs(GetColorFont()->m_lfNormal[kListText].lfHeight))
        << "the large fonts are larger";
    ASSERT_TRUE(WaitForSortAnswer());
    CListItem& list = *List();
    m_host.Send(WM_MODULE_TOGGLE_LIST);
    ASSERT_EQ(list.m_nMode, 1);
    for (const UINT nSet : {65022u, 65023u}) { // 资金流, Quenor特色列表
        SCOPED_TRACE(nSet);
        list.SendMessage(WM_COMMAND, nSet, 0);
        ASSERT_TRUE(WaitForSortAnswer());
        ASSERT_TRUE(WaitForQuotes(nSet == 65022u));
        CClientDC dc(&list.m_Grid);
        const cellrange_t shown = list.m_Grid.GetShownBodyRange();
        std::vector<int> rows = {0}; // the titles, then the rows shown
        for (int r = shown.nMinRow; r >= 1 && r <= shown.nMaxRow; ++r)
            rows.push_back(r);
        ASSERT_GT(rows.size(), 5u);
        for (int c = 0; c < list.m_Grid.GetColumnCount(); ++c)
            for (const int r : rows)
                EXPECT_LE(list.m_Grid.MeasureCellText(r, c, &dc).cx, list.m_Grid.GetColumnWidth(c))
                    << "column " << list.m_Grid.GetItemData(0, c) << " row " << r << ": "
                    << plat::WideToUtf8(list.m_Grid.GetItemText(r, c).GetString());
    }
    m_host.Send(WM_MODULE_TOGGLE_LIST);
    EXPECT_EQ(list.m_nMode, 0);
}

} // namespace

namespace {

// What a user meets when the list's answers or rows come in an unlucky order.
TEST_F(ListMarketTest, ACategoryOpensAtItsTopAfterALongerOneWasScrolled)
{
    ASSERT_TRUE(WaitForSortAnswer());
    CListItem& list = *List();
    ClickGrid(CellCentre(1, 1));
    for (int i = 0; i < 3; ++i) {
        plat::SendKeyInput(m_host.Parent().GetSafeHwnd(), VK_NEXT, true);
        plat::SendKeyInput(m_host.Parent().GetSafeHwnd(), VK_NEXT, false);
    }
    PumpUntil([] { return false; }, 50);
    ASSERT_GT(list.m_Grid.GetShownBodyRange().nMinRow, 40);
    // The tab of the ChiNext board, a category far shorter than all A shares.
    int nTab = -1;
    for (int i = 0; i < list.m_TabCtrl.GetItemCount(); ++i)
        if (list.m_TabCtrl.GetItem(i)->m_strText == CString(L"创业板"))
            nTab = i;
    ASSERT_GE(nTab, 0);
    CPoint pt = list.m_TabCtrl.GetItem(nTab)->m_rectText.CenterPoint();
    list.m_TabCtrl.ClientToScreen(&pt);
    m_host.Parent().ScreenToClient(&pt);
    plat::SendMouseInput(m_host.Parent().GetSafeHwnd(), plat::MouseAction::Down, plat::MouseButton::Left, pt);
    plat::SendMouseInput(m_host.Parent().GetSafeHwnd(), plat::MouseAction::Up, plat::MouseButton::Left, pt);
    ASSERT_EQ(list.m_nCategoryId, list.m_arrTabCategory[static_cast<std::size_t>(nTab)]);
    ASSERT_LT(list.m_StockList.GetCount(), 1000);
    EXPECT_EQ(list.m_Grid.GetScrollPosition(SB_VERT), 0);
    const cellrange_t shown = list.m_Grid.GetShownBodyRange();
    EXPECT_EQ(shown.nMinRow, 1);
    EXPECT_GE(shown.nMaxRow, std::min(list.m_Grid.GetRowCount() - 1, 20)) << "a page of rows, not one";
}

// After the close the market sends quotes and orders only when asked: nothing comes on its own.
class ListAfterCloseTest : public ListMarketTest {
protected:
    ListAfterCloseTest() { m_nStartHour = 15; }
    // The first shown row without a price, or 0.
    int FirstRowWithoutQuote()
    {
        const cellrange_t range = List()->m_Grid.GetShownBodyRange();
        for (int r = range.nMinRow; r >= 1 && r <= range.nMaxRow; ++r) {
            const auto* pLink = reinterpret_cast<const rowlink_t*>(List()->m_Grid.GetItemData(r, 0));
            if (pLink && pLink->pRow && pLink->pRow->m_report.m_fPrice <= 0)
                return r;
        }
        return 0;
    }

    testsupport::ScopedSpyPanels m_spies{{"CIndividualSharePanel"}};
};

TEST_F(ListAfterCloseTest, AListLeftBeforeItsOrderCameAsksAgainWhenItShows)
{
    CListItem& list = *List();
    ASSERT_TRUE(list.m_bSortPending);
    // "股票排行榜" of a chart: the tab of all A shares and a stock to go to once the order is there.
    viewcmd_t cmd{};
    cmd.nKind = 2;
    cmd.nViewId = VIEW_RANKLIST;
    cmd.dwMarket = MARKET_SHSE;
    std::memcpy(cmd.szCode, "600036", 6);
    std::strcpy(cmd.szCmd, "rtToList");
    ShowViewInMain(&cmd);
    ASSERT_EQ(list.m_nCategoryId, 110001);
    ASSERT_TRUE(list.m_bGotoPending);
    ASSERT_GT(list.FindGridRow(MakeStockKey(MARKET_SHSE, "600036")), 0);
    // The user goes on to a stock page at once; the answers come while the list is hidden.
    m_host.ShowView(VIEW_STOCK_REALTIME, MARKET_SHSE, "600000");
    ASSERT_FALSE(list.IsWindowVisible());
    SettleMarket();
    ASSERT_TRUE(list.m_bSortPending);

    m_host.ShowView(VIEW_RANKLIST);
    ASSERT_TRUE(list.IsWindowVisible());
    ASSERT_TRUE(WaitForSortAnswer());
    plat::StepClock(150); // the rows around the stock gone to are subscribed once it rested
    ASSERT_TRUE(WaitForQuotes());
    EXPECT_FALSE(list.m_bGotoPending);
    const int nRow = list.m_Grid.GetFocusCell().row;
    EXPECT_EQ(CodeOfRow(list, nRow), "600036");
    EXPECT_TRUE(list.m_Grid.IsCellShown(nRow, 0));
}

TEST_F(ListAfterCloseTest, RowsALocalSortBringsIntoViewGetTheirQuotes)
{
    ASSERT_TRUE(WaitForSortAnswer());
    ASSERT_TRUE(WaitForQuotes());
    CListItem& list = *List();
    ClickGrid(CellCentre(0, ColumnOf(2))); // the code: the list sorts itself
    ASSERT_FALSE(list.m_bSortPending);
    ASSERT_EQ(list.m_nLocalSortId, 2);
    ASSERT_GT(FirstRowWithoutQuote(), 0) << "the sort showed other stocks";
    plat::StepClock(150);
    EXPECT_TRUE(WaitForQuotes()) << "row " << FirstRowWithoutQuote() << " has no quote";
}

} // namespace
