// The rankings board on a window of its own: the boxes' layout and rows, what a record draws,
// which boxes a packet repaints, the paging list it leaves in the profile, and marking entries.
#include "core/StockProfile.h"
#include "panels/SynthesisSortItem.h"
#include "platform/gdi/DrawRecorder.h"
#include "platform/wnd/Composition.h"
#include "tests/panels/ListFakes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Builds a full ranking whose codes count up from the first one: "600100" gives 600100, 600101 and
// so on. Price and value are the same in each entry, so only the flag, the first code and the
// value tell two rankings apart.
sortrank_t Ranking(int nFlag, const char* szFirstCode, float fValue)
{
    sortrank_t rank{};
    rank.m_nFlag = nFlag;
    for (int k = 0; k < RANK_ENTRY_COUNT; ++k) {
        sortrank_entry_t& e = rank.m_entries[k];
        const DWORD dwMarket = MARKET_SHSE;
        std::memcpy(&e.m_dwMarket, &dwMarket, sizeof dwMarket);
        char code[8];
        // atoi drops leading zeros and %06d puts them back: "000009" with k = 1 becomes 10 and
        // then "000010".
        std::snprintf(code, sizeof code, "%06d", std::atoi(szFirstCode) + k);
        // Only the six digits are copied, not the terminator; readers of m_code have to go by the
        // length of six.
        std::memcpy(e.m_code, code, 6);
        std::strcpy(e.m_szName, "ABC");
        e.m_fPrice = 10.0f;
        e.m_fRefPrice = 9.0f;
        e.m_fValue = fValue;
    }
    return rank;
}

// Runs the board alone in a 900 by 600 popup with a recording data request, without host or
// market. Deliver calls the board directly, so a test can check the effect of a Push on the next
// line. The item belongs to its window, which is why TearDown destroys only the top window and
// deletes nothing.
class RankingsBoardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_top.CreateEx(0, nullptr, L"top", WS_POPUP | WS_VISIBLE, 0, 0, 900, 600, nullptr, nullptr));
        m_pItem = static_cast<CSynthesisSortItem*>(RUNTIME_CLASS(CSynthesisSortItem)->CreateObject());
        // Has to be set before Create: by the end of SetUp the item has already asked for its
        // rankings through it.
        m_pItem->m_pDataRequest = &m_request;
        ASSERT_TRUE(m_pItem->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 600), &m_top, IDC_SYNTH_SORT_ITEM));
        plat::RenderWindow(m_top.GetSafeHwnd()); // lays the boxes out and validates the window
    }
    void TearDown() override { m_top.DestroyWindow(); }
    void Push(std::vector<sortrank_t> ranks, int nType = PK_RANKINGS_PUSH)
    {
        quote_packet_t packet = listfakes::MakePacket(nType, ranks);
        m_request.Deliver(&packet);
    }
    // The bounding rectangle of what still waits to be painted. Asking does not validate it, so a
    // test must render between two pushes to see the second one's effect alone.
    CRect Pending()
    {
        CRect rc;
        ::GetUpdateRect(m_pItem->GetSafeHwnd(), &rc, FALSE);
        return rc;
    }

    testsupport::CRecordingDataRequest m_request;
    CWnd m_top;
    CSynthesisSortItem* m_pItem = nullptr; // deletes itself with its window
};

TEST_F(RankingsBoardTest, AsksForAllASharesAndLaysOutNineBoxes)
{
    const std::vector<testsupport::RequestCall> rankings = m_request.RequestsOf("RequestRankings");
    ASSERT_EQ(rankings.size(), 1u);
    EXPECT_EQ(rankings[0].nCategory, 110001);
    const CSynthesisSortBoard& board = m_pItem->m_board;
    // The boxes run down the columns, three to each. Box 5 is column 5 / 3 = 1 and row 5 % 3 = 2,
    // so it starts at (300, 400); box 6 starts the third column at the top.
    EXPECT_EQ(board.m_rcBoxes[0], CRect(0, 0, 300, 200));
    EXPECT_EQ(board.m_rcBoxes[5], CRect(300, 400, 600, 600));
    EXPECT_EQ(board.m_rcBoxes[6], CRect(600, 0, 900, 200));
    EXPECT_EQ(CSynthesisSortBoard::RowHeight(CRect(0, 0, 10, 140)), 19);
    // A box with no room for rows gets height 0, not a negative one.
    EXPECT_EQ(CSynthesisSortBoard::RowHeight(CRect(0, 0, 10, 28)), 0);
}

TEST_F(RankingsBoardTest, OnlyTheBoxesWhoseRankingChangedRepaint)
{
    Push({Ranking(RANK_FALL, "600100", -3.5f)});
    // The falling ranking belongs to box 1, and the pending area is exactly that box; a wider one
    // would mean that neighbours repaint as well.
    EXPECT_EQ(Pending(), m_pItem->m_board.m_rcBoxes[1]);
    plat::RenderWindow(m_top.GetSafeHwnd());
    Push({Ranking(RANK_FALL, "600100", -3.5f)}); // the same again
    EXPECT_TRUE(Pending().IsRectEmpty());
    // A ranking that has no box is kept, repaints nothing, and the paging list still has the board.
    Push({Ranking(RANK_EXTRA, "600900", 1.0f)});
    EXPECT_TRUE(Pending().IsRectEmpty());
    // The slot just past the nine boxes holds the ranking that is not drawn.
    const int nFlag = m_pItem->m_board.m_slots[RANK_BOX_COUNT].m_nFlag; // a packed field, read by value
    EXPECT_EQ(nFlag, static_cast<int>(RANK_EXTRA));
    const auto& keys = GetStockProfile()->m_vecRankingKeys;
    // Nine boxes of six entries. A key's place is box * 6 + entry, so the first stock of box 1 is
    // keys[6], and the box still without data keeps its six places with empty codes.
    ASSERT_EQ(keys.size(), 54u);
    EXPECT_STREQ(keys[6].m_szCode, "600100");
    EXPECT_EQ(keys[0].m_szCode[0], '\0');
}

TEST_F(RankingsBoardTest, AnEmptyFirstBoxLeavesTheCurrentStock)
{
    const stockkey_t before = MakeStockKey(MARKET_SZSE, "000001");
    // Only box 1 is filled by the next push, so the first key of the paging list is empty. An
    // empty key must not replace the stock set here; the rising ranking then fills box 0 and does.
    GetStockProfile()->SetCurrentStock(before);
    Push({Ranking(RANK_FALL, "600100", -3.5f)});
    stockkey_t current{};
    ASSERT_TRUE(GetStockProfile()->GetCurrentStock(current));
    EXPECT_STREQ(current.m_szCode, "000001");
    Push({Ranking(RANK_RISE, "600200", 4.0f)});
    ASSERT_TRUE(GetStockProfile()->GetCurrentStock(current));
    EXPECT_STREQ(current.m_szCode, "600200");
}

TEST_F(RankingsBoardTest, ValuesShowInTheirBoxesUnits)
{
    Push({Ranking(RANK_NETFLOW, "600300", 123456789.0f), Ranking(RANK_VOLRATIO, "600400", 1.234f)});
    plat::DrawRecorder recorder;
    {
        plat::ScopedDrawRecording recording(recorder);
        // Marks the whole board, not just the two boxes pushed, so that the titles of the others
        // are drawn into the recording too.
        m_pItem->Invalidate();
        plat::RenderWindow(m_top.GetSafeHwnd());
    }
    // The flow is shown in units of ten thousand: 123456789 / 10000 is 12345.7, rounded to 12346.
    // The ratio keeps two decimals, 1.234 as 1.23.
    EXPECT_TRUE(recorder.FindText(L"12346万"));
    EXPECT_TRUE(recorder.FindText(L"1.23"));
    EXPECT_TRUE(recorder.FindText(L"资金净流排名"));
    EXPECT_TRUE(recorder.FindText(L"今日委比后六名"));
}

TEST_F(RankingsBoardTest, AClickBetweenRowsKeepsTheBoxButDropsTheMark)
{
    Push({Ranking(RANK_RISE, "600200", 4.0f)});
    CSynthesisSortBoard& board = m_pItem->m_board;
    const CRect box = board.m_rcBoxes[4];
    const int h = CSynthesisSortBoard::RowHeight(box);
    // The title takes the top 20 pixels and rows of height h follow, so 2 * h + 1 below the title
    // is one pixel into the third row, index 2. Box 4 has no data here: the selection goes by
    // position alone.
    board.Select(CPoint(box.left + 20, box.top + 20 + 2 * h + 1));
    EXPECT_EQ(board.m_nSelectedBox, 4);
    EXPECT_EQ(board.m_nSelectedRow, 2);
    board.Select(CPoint(box.left + 20, box.top + 5)); // on the title
    EXPECT_EQ(board.m_nSelectedBox, 4);
    // -1 stands for no row, while the box stays selected.
    EXPECT_EQ(board.m_nSelectedRow, -1);
}

} // namespace
