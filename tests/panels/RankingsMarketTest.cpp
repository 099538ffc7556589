// The rankings dialog (view 3100) over the simulated market: it opens through the host bus with
// its title and its nine boxes filled, the pushes of the trading session change them, the menu
// switches the category, and the dialog looks as its snapshot.
#include "core/StockProfile.h"
#include "core/ViewIds.h"
#include "panels/SynThesisSortDlg.h"
#include "panels/SynthesisSortItem.h"
#include "platform/wnd/ModalHook.h"
#include "tests/panels/MarketHost.h"
#include "tests/support/Snapshot.h"

#include <cstring>

namespace {

using testsupport::PumpUntil;

// Opens the dialog over the simulated market and reaches it through the main dialog. Dlg() and
// Item() look their object up at each call and give null when the dialog is gone, so a test sees
// its closing without holding a dead pointer.
class RankingsMarketTest : public panelstest::MarketHost {
protected:
    CSynThesisSortDlg* Dlg()
    {
        CtrellisDlg* pMain = GetExistingMainDlg();
        return pMain ? dynamic_cast<CSynThesisSortDlg*>(pMain->GetSortDlg()) : nullptr;
    }
    CSynthesisSortItem* Item() { return Dlg() ? Dlg()->m_pItem : nullptr; }
    // A ranking counts as arrived once its first entry has a code.
    static bool Filled(const sortrank_t& rank) { return rank.m_entries[0].m_code[0] != '\0'; }
    // Needs an open dialog; the tests assert Item() before they call it. Slots past RANK_BOX_COUNT
    // are not waited for, since they have no box.
    bool BoardFilled()
    {
        for (int i = 0; i < RANK_BOX_COUNT; ++i)
            if (!Filled(Item()->m_board.m_slots[static_cast<std::size_t>(i)]))
                return false;
        return true;
    }
};

TEST_F(RankingsMarketTest, OpensWithItsBoxesFilledAndThePushesUpdateThem)
{
    m_host.ShowViewText(VIEW_SYNTH_SORT, "85");
    ASSERT_NE(Dlg(), nullptr);
    ASSERT_NE(Item(), nullptr);
    CString strTitle;
    Dlg()->GetWindowText(strTitle);
    EXPECT_EQ(strTitle, CString(L"综合排名---沪深A股"));
    EXPECT_EQ(GetStockProfile()->m_bRankingsOpen, 1);
    EXPECT_EQ(Item()->m_board.m_nCategoryId, 110001);
    // The boxes are filled by messages that arrive later, so the checks on the paging list must
    // wait for the whole board.
    ASSERT_TRUE(PumpUntil([&] { return BoardFilled(); }));
    // The paging list is the board's 54 stocks, the first of them current.
    const auto& keys = GetStockProfile()->m_vecRankingKeys;
    ASSERT_EQ(keys.size(), 54u);
    stockkey_t current{};
    ASSERT_TRUE(GetStockProfile()->GetCurrentStock(current));
    // Six bytes are compared because m_code is a plain run of six characters, not a string to rely
    // on for a terminator.
    EXPECT_EQ(std::memcmp(current.m_szCode, Item()->m_board.m_slots[0].m_entries[0].m_code, 6), 0);

    // A copy by value; a reference would follow the board and the comparison below could not find
    // a difference.
    const auto before = Item()->m_board.m_slots;
    // Moves the clock on by one minute, so the market has pushes to send without the test waiting
    // that long.
    plat::StepClock(60 * 1000);
    ASSERT_TRUE(PumpUntil([&] { return std::memcmp(&before, &Item()->m_board.m_slots, sizeof before) != 0; }));
}

TEST_F(RankingsMarketTest, TheMenuSwitchesTheCategoryAndTheTitle)
{
    m_host.ShowViewText(VIEW_SYNTH_SORT, "85");
    ASSERT_NE(Item(), nullptr);
    // Answers the popup menu with the command 65004 as if it had been chosen, and other modal
    // requests with 0. It must be in place before the right press, which opens the menu.
    plat::ScopedModalHook hook([](const plat::ModalRequest& r) { return r.kind == plat::ModalKind::PopupMenu ? 65004 : 0; });
    Item()->SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(50, 50));
    // The new category may arrive only after more messages have run, so it is waited for.
    ASSERT_TRUE(PumpUntil([&] { return Item()->m_board.m_nCategoryId != 110001; }));
    EXPECT_EQ(Item()->m_board.m_nCategoryId, 110002);
    EXPECT_EQ(Item()->m_nCategoryId, 110001); // the view's own category stays
    CString strTitle;
    Dlg()->GetWindowText(strTitle);
    EXPECT_EQ(strTitle, CString(L"综合排名---上证A股"));
}

TEST_F(RankingsMarketTest, ClosingTheDialogEndsTheRankingsPaging)
{
    m_host.ShowViewText(VIEW_SYNTH_SORT, "85");
    ASSERT_NE(Dlg(), nullptr);
    Dlg()->SendMessage(WM_COMMAND, IDCANCEL, 0);
    // The condition is never true, so this simply pumps messages for a short while and its result
    // is ignored. The dialog may finish closing in that time.
    PumpUntil([] { return false; }, 20);
    EXPECT_EQ(Dlg(), nullptr);
    EXPECT_EQ(GetStockProfile()->m_bRankingsOpen, 0);
}

TEST_F(RankingsMarketTest, Snapshot)
{
    m_host.ShowViewText(VIEW_SYNTH_SORT, "85");
    ASSERT_NE(Item(), nullptr);
    ASSERT_TRUE(PumpUntil([&] { return BoardFilled(); }));
    PumpUntil([] { return false; }, 20);
    // Comes after the boxes are filled, so the picture is taken of a market at rest and does not
    // depend on how many pushes came in between.
    SettleMarket();
    EXPECT_TRUE(testsupport::WindowMatchesSnapshot(Dlg()->GetSafeHwnd(), "tests/panels/snapshots/rankings-110001.png"));
}

} // namespace
