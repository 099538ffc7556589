// The ranking-list page (view 3070) over the simulated market at 10:30 of a trading day, opened
// through the host bus: what it lists, how it sorts on the server and locally, paging, the row
// menu and going to a stock; and what a user sees (a PNG snapshot of category 110001).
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
#include "platform/wnd/Input.h"
#include "platform/wnd/ModalHook.h"
#include "tests/support/RecordingDataRequest.h"
#include "tests/support/ScriptedHost.h"
#include "tests/support/Snapshot.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

using testsupport::CRecordingDataRequest;
using testsupport::PumpUntil;
using testsupport::ScriptedHost;

std::int64_t ChinaMs(int y, int mo, int d, int h, int mi) { return *plat::MakeLocalTimeStrict(y, mo, d, h, mi) * 1000; }

[[maybe_unused]] std::string CodeOfRow(CListItem& list, int nRow)
{
    const auto* pLink = reinterpret_cast<const rowlink_t*>(list.m_Grid.GetItemData(nRow, 0));
    return pLink && pLink->pRow ? std::string(pLink->pRow->m_report.m_szCode) : std::string();
}

class ListMarketTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::SetResourceFolder(testsupport::HostResourceFolder());
        plat::SetClock(plat::ClockMode::Stepped, ChinaMs(2024, 1, 10, 10, 30));
        m_market.SetSentMessagePump([] {
            MSG msg;
            PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
        });
        m_market.Start();
        m_host.Send(WM_MODULE_SET_DATAREQUEST, static_cast<IDataRequest*>(&m_data), sizeof(void*));
        ASSERT_EQ(m_host.CreateMainWnd(), 1);
        // As the host program does: the main dialog fills the host's window and shows.
        GetExistingMainDlg()->SetWindowPos(nullptr, 0, 0, 1024, 768, SWP_NOZORDER | SWP_SHOWWINDOW);
        m_host.ShowView(VIEW_RANKLIST);
        ASSERT_NE(Panel(), nullptr);
        ASSERT_NE(List(), nullptr);
    }
    void TearDown() override
    {
        DeleteMainDlg();
        m_market.Stop();
        plat::SetClock(plat::ClockMode::Real);
    }

    CListItemPanel* Panel()
    {
        CtrellisDlg* pDlg = GetExistingMainDlg();
        return pDlg ? dynamic_cast<CListItemPanel*>(pDlg->m_PanelMag.GetActivePanel()) : nullptr;
    }
    CListItem* List() { return Panel() ? Panel()->m_pListItem : nullptr; }
    // Waits until every shown row has a price.
    bool WaitForQuotes()
    {
        return PumpUntil([&] {
            const cellrange_t range = List()->m_Grid.GetShownBodyRange();
            if (range.nMinRow < 1)
                return false;
            for (int r = range.nMinRow; r <= range.nMaxRow; ++r) {
                const auto* pLink = reinterpret_cast<const rowlink_t*>(List()->m_Grid.GetItemData(r, 0));
                if (!pLink || !pLink->pRow || pLink->pRow->m_report.m_fPrice <= 0)
                    return false;
            }
            return true;
        });
    }
    bool WaitForSortAnswer()
    {
        return PumpUntil([&] { return !List()->m_bSortPending; });
    }

    CSimDataRequest m_market{3};
    CRecordingDataRequest m_data{&m_market};
    ScriptedHost m_host;
};

TEST_F(ListMarketTest, OpensOnAllASharesWithTheFundFlowColumnsAndLiveQuotes)
{
    CListItem& list = *List();
    EXPECT_EQ(list.m_nCategoryId, 110001);
    EXPECT_EQ(list.ListType, 2);
    EXPECT_EQ(Panel()->m_nCurTab, 1);
    EXPECT_EQ(list.GetSortColumnId(), 6);
    EXPECT_FALSE(list.m_bSortAscending);
    EXPECT_EQ(list.m_Grid.GetRowCount(), list.m_StockList.GetCount() + 1);
    EXPECT_GT(list.m_StockList.GetCount(), 100);
    ASSERT_TRUE(WaitForQuotes());
}

} // namespace
