// The grid as the user profile's browse list: paging from one stock to the next walks the rows of
// the list shown last, in the order the grid shows them, and forgets the grid once it is gone.
#include "GridTestSupport.h"

#include "core/StockProfile.h"
#include "core/StockRow.h"

#include <cstring>
#include <deque>
#include <memory>

using namespace gridtest;

namespace {

std::string Code(const stockkey_t& key) { return std::string(key.m_szCode, strnlen(key.m_szCode, sizeof key.m_szCode)); }

class GridBrowseList : public GridTest {
protected:
    // A stock list's grid: a header row, then one row link per stock in column 0.
    void MakeList(CGridCtrl& grid, const std::vector<const char*>& codes)
    {
        grid.SetColumnCount(3);
        grid.SetRowCount(static_cast<int>(codes.size()) + 1);
        grid.SetFixedRowCount(1);
        for (std::size_t i = 0; i < codes.size(); ++i) {
            stock_row_t& row = m_rows.emplace_back();
            const stockkey_t key = MakeStockKey(MARKET_SHSE, codes[i]);
            row.m_report.m_dwMarket = key.m_dwMarket;
            std::memcpy(row.m_report.m_szCode, key.m_szCode, sizeof row.m_report.m_szCode);
            rowlink_t& link = m_links.emplace_back(rowlink_t{&row, static_cast<int>(i) + 1});
            grid.GetCell(static_cast<int>(i) + 1, 0)->m_lParam = reinterpret_cast<LPARAM>(&link);
        }
    }

    std::deque<stock_row_t> m_rows;
    std::deque<rowlink_t> m_links;
    CStockProfile m_profile;
};

TEST_F(GridBrowseList, PagingFollowsTheRowsAsTheGridShowsThem)
{
    MakeList(m_grid, {"600000", "600036", "601398"});
    m_profile.m_pLastListGrid = &m_grid;
    stockkey_t out{};
    ASSERT_TRUE(m_profile.GetNextStock(MakeStockKey(MARKET_SHSE, "600000"), out));
    EXPECT_EQ(Code(out), "600036");

    // The list sorts its rows: paging follows the new order.
    CGridCell* pFirst = m_grid.GetCell(1, 0);
    CGridCell* pLast = m_grid.GetCell(3, 0);
    m_grid.SetCell(1, 0, pLast);
    m_grid.SetCell(3, 0, pFirst);
    ASSERT_TRUE(m_profile.GetNextStock(MakeStockKey(MARKET_SHSE, "601398"), out));
    EXPECT_EQ(Code(out), "600036");
    ASSERT_TRUE(m_profile.GetPrevStock(MakeStockKey(MARKET_SHSE, "601398"), out));
    EXPECT_EQ(Code(out), "600000") << "before the first row comes the last";
}

TEST_F(GridBrowseList, ADestroyedGridIsNoLongerRead)
{
    auto pGrid = std::make_unique<CGridCtrl>();
    MakeList(*pGrid, {"600000", "600036"});
    m_profile.m_pLastListGrid = pGrid.get();
    EXPECT_EQ(m_profile.m_pLastListGrid.Get(), pGrid.get());
    pGrid.reset();
    EXPECT_EQ(m_profile.m_pLastListGrid.Get(), nullptr);
    stockkey_t out{};
    EXPECT_FALSE(m_profile.GetNextStock(MakeStockKey(MARKET_SHSE, "600000"), out))
        << "the rows of a grid that is gone are not paged through";
}

} // namespace
