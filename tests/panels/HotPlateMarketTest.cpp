// The hot-sector page over the simulated market: the sector list beside the member list, a press
// on a sector showing its members, the layout, and what the page looks like.
#include "core/ViewMessages.h"
#include "panels/HotPlatePanel.h"
#include "panels/ListItem.h"
#include "tests/panels/MarketHost.h"
#include "tests/support/Snapshot.h"

namespace {

using testsupport::PumpUntil;

class HotPlateMarketTest : public panelstest::MarketHost {
protected:
    void SetUp() override
    {
        MarketHost::SetUp();
        m_pPanel = static_cast<CHotPlatePanel*>(RUNTIME_CLASS(CHotPlatePanel)->CreateObject());
        m_pPanel->m_pDataRequest = &m_data;
        ASSERT_TRUE(m_pPanel->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 480), GetExistingMainDlg(), 100));
        m_pPanel->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        ASSERT_NE(m_pPanel->m_pSectorList, nullptr);
        ASSERT_NE(m_pPanel->m_pMemberList, nullptr);
    }
    void TearDown() override
    {
        if (::IsWindow(m_pPanel->GetSafeHwnd()))
            m_pPanel->DestroyWindow();
        MarketHost::TearDown();
    }
    // The first rows have their quotes and fund flow (members) or their sector statistics (sectors).
    static bool RowsFilled(CListItem& list, int nRows, bool bSectors)
    {
        for (int r = 1; r <= nRows && r < list.m_Grid.GetRowCount(); ++r) {
            const auto* pLink = reinterpret_cast<const rowlink_t*>(list.m_Grid.GetItemData(r, 0));
            if (!pLink || !pLink->pRow)
                return false;
            const stock_row_t& row = *pLink->pRow;
            if (bSectors ? row.m_plate.m_dwMarket == 0 : row.m_report.m_fPrice <= 0 || row.m_fundFlow.m_dwMarket == 0)
                return false;
        }
        return list.m_Grid.GetRowCount() > 1;
    }
    // The tab of every sector (the first), and a press on the first sector.
    void ShowFirstSector()
    {
        CListItem& sectors = *m_pPanel->m_pSectorList;
        sectors.SelectTab(0);
        ASSERT_EQ(sectors.m_nCategoryId, 990002);
        ASSERT_GT(sectors.m_Grid.GetRowCount(), 1);
        CRect rc;
        sectors.m_Grid.GetCellRect(1, 1, &rc);
        sectors.m_Grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rc.CenterPoint().x, rc.CenterPoint().y));
        MSG msg{sectors.m_Grid.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rc.CenterPoint().x, rc.CenterPoint().y), 0, {}};
        sectors.PreTranslateMessage(&msg);
    }

    CHotPlatePanel* m_pPanel = nullptr; // deletes itself with its window
};

TEST_F(HotPlateMarketTest, APressOnASectorListsItsMembers)
{
    CListItem& sectors = *m_pPanel->m_pSectorList;
    CListItem& members = *m_pPanel->m_pMemberList;
    // The page is laid out: the sectors left, the members 400 pixels wide from x = 384.
    CRect rcSectors, rcMembers;
    sectors.GetWindowRect(&rcSectors);
    members.GetWindowRect(&rcMembers);
    m_pPanel->ScreenToClient(&rcSectors);
    m_pPanel->ScreenToClient(&rcMembers);
    EXPECT_EQ(rcSectors, CRect(0, 0, 368, 480));
    EXPECT_EQ(rcMembers, CRect(384, 0, 784, 480));
    EXPECT_EQ(members.m_Grid.GetRowCount(), 1);
    ShowFirstSector();
    const auto* pLink = reinterpret_cast<const rowlink_t*>(sectors.m_Grid.GetItemData(1, 0));
    ASSERT_TRUE(pLink && pLink->pRow);
    stockkey_t key{};
    ASSERT_TRUE(members.GetStockKey(&key));
    EXPECT_EQ(key.m_dwMarket, MARKET_CNBI);
    EXPECT_STREQ(key.m_szCode, pLink->pRow->m_report.m_szCode);
    EXPECT_EQ(members.m_nCategoryId, std::atoi(key.m_szCode));
    EXPECT_GT(members.m_Grid.GetRowCount(), 1);
    // An empty code changes nothing.
    const int nCategory = members.m_nCategoryId;
    stockkey_t empty{};
    m_pPanel->SendMessage(WM_LIST_ROW_SELECTED, 0, reinterpret_cast<LPARAM>(&empty));
    EXPECT_EQ(members.m_nCategoryId, nCategory);
}

TEST_F(HotPlateMarketTest, MembersWhoseOrderCameWhileThePageWasHiddenAreAskedForAgain)
{
    CListItem& members = *m_pPanel->m_pMemberList;
    ShowFirstSector();
    ASSERT_TRUE(members.m_bSortPending);
    // The page is left at once (as its tab panel hides it); the answers come meanwhile.
    m_pPanel->ShowWindow(SW_HIDE);
    m_pPanel->OnHide();
    SettleMarket();
    ASSERT_TRUE(members.m_bSortPending);
    m_pPanel->ShowWindow(SW_SHOW);
    m_pPanel->OnShow();
    EXPECT_TRUE(PumpUntil([&] { return !members.m_bSortPending && RowsFilled(members, 5, false); }));
}

TEST_F(HotPlateMarketTest, Snapshot)
{
    ShowFirstSector();
    ASSERT_TRUE(PumpUntil([&] {
        return RowsFilled(*m_pPanel->m_pMemberList, 5, false) && RowsFilled(*m_pPanel->m_pSectorList, 5, true);
    }));
    PumpUntil([] { return false; }, 20);
    SettleMarket();
    EXPECT_TRUE(testsupport::WindowMatchesSnapshot(m_pPanel->GetSafeHwnd(), "tests/panels/snapshots/hotplate-990002.png"));
}

} // namespace
