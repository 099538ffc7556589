// Sorting the grid's rows: by the owner's comparison of its row objects, by a column's text, and
// by header clicks; rows move whole and every move is reported.
#include "GridTestSupport.h"

#include <algorithm>
#include <random>

using namespace gridtest;

namespace {

class GridSort : public GridTest {
protected:
    // One header row and a row per key; each row's object in column 0.
    void MakeRows(const std::vector<int>& keys)
    {
        Make(static_cast<int>(keys.size()) + 1, 3, 1, 1);
        m_objects.assign(keys.size(), RowObject{});
        m_grid.SetRowOwner(&m_owner);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const int nRow = static_cast<int>(i) + 1;
            m_objects[i] = RowObject{keys[i], nRow};
            m_grid.GetCell(nRow, 0)->m_lParam = reinterpret_cast<LPARAM>(&m_objects[i]);
            CString s;
            s.Format(L"%d", keys[i]);
            m_grid.SetItemText(nRow, 1, s);
        }
        m_host.Forget();
    }
    std::vector<int> Keys() const
    {
        std::vector<int> keys;
        for (int r = 1; r < m_grid.GetRowCount(); ++r)
            keys.push_back(reinterpret_cast<const RowObject*>(m_grid.GetItemData(r, 0))->nKey);
        return keys;
    }
    void ExpectRowLinksInPlace() const
    {
        for (int r = 1; r < m_grid.GetRowCount(); ++r)
            EXPECT_EQ(reinterpret_cast<const RowObject*>(m_grid.GetItemData(r, 0))->nGridRow, r);
    }

    std::vector<RowObject> m_objects;
    CRowOwner m_owner;
};

TEST_F(GridSort, SortItemsOrdersRowsByTheOwnersComparisonAndReportsEveryMove)
{
    std::mt19937 random(20240601);
    std::vector<int> many(200);
    for (int& k : many)
        k = static_cast<int>(random() % 50);
    struct Case {
        std::vector<int> keys;
        BOOL bAscending;
    } cases[] = {{{3, 1, 2}, TRUE}, {{3, 1, 2}, FALSE}, {{2, 2, 1}, TRUE}, {many, TRUE}, {many, FALSE}};
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        MakeRows(c.keys);
        ClickCell(2, 1);
        m_host.Forget();
        m_grid.SortItems(c.bAscending, 0);
        std::vector<int> expected = c.keys;
        if (c.bAscending)
            std::sort(expected.begin(), expected.end());
        else
            std::sort(expected.begin(), expected.end(), std::greater<int>());
        EXPECT_EQ(Keys(), expected);
        ExpectRowLinksInPlace();
        for (std::size_t i = 0; i < c.keys.size(); ++i) {
            const RowObject* pObject = &m_objects[i];
            const int nRow = pObject->nGridRow;
            if (nRow != static_cast<int>(i) + 1) {
                EXPECT_NE(std::find(m_host.m_rowsChanged.begin(), m_host.m_rowsChanged.end(), nRow),
                          m_host.m_rowsChanged.end())
                    << "row " << nRow << " moved unheard";
            }
        }
        EXPECT_EQ(m_grid.GetFocusCell(), CCellID(-1, -1));
        EXPECT_EQ(m_grid.GetSelectedCount(), 0);
    }
}

TEST_F(GridSort, FewerThanTwoBodyRowsMoveNothing)
{
    for (const std::vector<int>& keys : {std::vector<int>{}, std::vector<int>{4}}) {
        TearDown();
        SetUp();
        MakeRows(keys);
        if (!keys.empty())
            ClickCell(1, 1);
        m_grid.SortItems(TRUE, 0);
        EXPECT_TRUE(m_host.m_rowsChanged.empty());
        EXPECT_EQ(m_grid.GetFocusCell(), CCellID(-1, -1));
    }
}

TEST_F(GridSort, RowsMoveWithEverythingTheirCellsCarry)
{
    MakeRows({5, 1, 3});
    m_grid.SetRowHeight(1, 33);
    CGridCell* pCell = m_grid.GetCell(1, 2);
    pCell->m_crFgClr = RGB(255, 0, 0);
    pCell->m_nState |= GCS_READONLY;
    m_grid.SortItems(TRUE, 0);
    EXPECT_EQ(m_grid.GetCell(3, 2), pCell) << "the key-5 row went last";
    EXPECT_EQ(m_grid.GetRowHeight(3), 33);
    EXPECT_EQ(m_grid.GetRowHeight(1), kRowHeight);
    EXPECT_EQ(m_grid.GetItemText(3, 1), L"5");
}

TEST_F(GridSort, TextSortsCompareCharacterCodes)
{
    MakeRows({0, 0, 0, 0});
    const wchar_t* texts[] = {L"9", L"a", L"10", L"A"};
    for (int r = 1; r <= 4; ++r)
        m_grid.SetItemText(r, 2, texts[r - 1]);
    m_grid.QuickSortByText(2, TRUE);
    std::vector<CString> got;
    for (int r = 1; r <= 4; ++r)
        got.push_back(m_grid.GetItemText(r, 2));
    EXPECT_EQ(got, (std::vector<CString>{L"10", L"9", L"A", L"a"}));
    ExpectRowLinksInPlace();

    m_grid.QuickSortByText(3, TRUE); // no such column
    EXPECT_EQ(m_grid.GetItemText(1, 2), L"10");
}

TEST_F(GridSort, HeaderClicksInListModeSortUpThenDownAndAnotherColumnUpAgain)
{
    MakeRows({2, 3, 1});
    m_grid.SetListMode(TRUE);
    for (int r = 1; r <= 3; ++r)
        m_grid.SetItemText(r, 2, r == 1 ? L"b" : r == 2 ? L"c" : L"a");
    ClickCell(0, 1);
    EXPECT_EQ(Keys(), (std::vector<int>{1, 2, 3}));
    ClickCell(0, 1);
    EXPECT_EQ(Keys(), (std::vector<int>{3, 2, 1}));
    EXPECT_FALSE(m_grid.GetSortAscending());
    ClickCell(0, 2);
    EXPECT_EQ(m_grid.GetSortColumn(), 2);
    EXPECT_TRUE(m_grid.GetSortAscending());
    EXPECT_EQ(m_grid.GetItemText(1, 2), L"a");
    ExpectRowLinksInPlace();

    m_grid.SetSortOnHeaderClick(FALSE);
    ClickCell(0, 1);
    EXPECT_EQ(m_grid.GetItemText(1, 2), L"a") << "without sort on click a header press sorts nothing";
}

} // namespace
