// Sorting the grid's rows: by the owner's comparison of its row objects, by a column's text, and
// by header clicks; rows move whole and every move is reported.
#include "GridTestSupport.h"

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace gridtest;

namespace {

// Checks sorting by filling the grid from a list of integer keys, running a sort and reading back
// what the rows, the row objects and the parent's record say. MakeRows stores the address of an
// m_objects element as the item data of each row below the header, and Keys and
// ExpectRowLinksInPlace follow those addresses wherever the rows go. During a sort m_owner
// compares the objects' keys and writes each object's new row number. A test that needs several
// grids calls TearDown and SetUp before each MakeRows, since that creates the windows anew. The
// order of equal keys is checked against PlainQuickSort, run on plain pairs.
class GridSort : public GridTest {
protected:
    // One header row and a row per key; each row's object in column 0.
    void MakeRows(const std::vector<int>& keys)
    {
        Make(static_cast<int>(keys.size()) + 1, 3, 1, 1);
        // The vector gets its full size before any address is taken; growing it afterwards would
        // leave the item data pointing at freed memory.
        m_objects.assign(keys.size(), RowObject{});
        m_grid.SetRowOwner(&m_owner);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const int nRow = static_cast<int>(i) + 1;
            // Writing m_lParam straight into the cell calls no owner, so the row number is filled
            // in by hand: keys[0] belongs to row 1.
            m_objects[i] = RowObject{keys[i], nRow};
            m_grid.GetCell(nRow, 0)->m_lParam = reinterpret_cast<LPARAM>(&m_objects[i]);
            CString s;
            s.Format(L"%d", keys[i]);
            m_grid.SetItemText(nRow, 1, s);
        }
        // Drops whatever setting up reported, so a test counts the moves of its own sort only.
        m_host.Forget();
    }
    std::vector<int> Keys() const
    {
        std::vector<int> keys;
        // Row 0 is the header and has no row object to read, so the walk starts at 1; a grid of
        // just the header gives an empty list.
        for (int r = 1; r < m_grid.GetRowCount(); ++r)
            keys.push_back(reinterpret_cast<const RowObject*>(m_grid.GetItemData(r, 0))->nKey);
        return keys;
    }
    void ExpectRowLinksInPlace() const
    {
        for (int r = 1; r < m_grid.GetRowCount(); ++r)
            EXPECT_EQ(reinterpret_cast<const RowObject*>(m_grid.GetItemData(r, 0))->nGridRow, r);
    }

    // Sorting moves rows, not these elements, so index i stays the object that started in row i +
    // 1.
    std::vector<RowObject> m_objects;
    CRowOwner m_owner;
};

TEST_F(GridSort, SortItemsOrdersRowsByTheOwnersComparisonAndReportsEveryMove)
{
    // The fixed seed gives the same keys on each run; 200 keys drawn from 50 values are bound to
    // repeat.
    std::mt19937 random(20240601);
    std::vector<int> many(200);
    for (int& k : many)
        k = static_cast<int>(random() % 50);
    struct Case {
        std::vector<int> keys;
        BOOL bAscending;
    } cases[] = {{{3, 1, 2}, TRUE}, {{3, 1, 2}, FALSE}, {{2, 2, 1}, TRUE}, {many, TRUE}, {many, FALSE}};
    for (const Case& c : cases) {
        // The windows of the previous pass must go before MakeRows can create them again; on the
        // first pass there are none to destroy.
        TearDown();
        SetUp();
        MakeRows(c.keys);
        // Gives the grid a focus cell, so that finding none afterwards shows the sort dropped it.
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
            // Only an object that ended in another row must have been reported. Keys 3, 1, 2
            // sorted up put object 0 in row 3, object 1 in row 1 and object 2 in row 2, so all
            // three rows have to be in the record.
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
        // The focus is dropped even when there is nothing to exchange.
        EXPECT_EQ(m_grid.GetFocusCell(), CCellID(-1, -1));
    }
}

TEST_F(GridSort, RowsMoveWithEverythingTheirCellsCarry)
{
    MakeRows({5, 1, 3});
    // Rows 5, 1, 3 become 1, 3, 5, so row 1 goes to row 3 and its height of 33 has to go with it.
    m_grid.SetRowHeight(1, 33);
    CGridCell* pCell = m_grid.GetCell(1, 2);
    pCell->m_crFgClr = RGB(255, 0, 0);
    pCell->m_nState |= GCS_READONLY;
    m_grid.SortItems(TRUE, 0);
    // The same pointer in the new row means the cell object itself moved, so its colour and
    // read-only state came along without copying.
    EXPECT_EQ(m_grid.GetCell(3, 2), pCell) << "the key-5 row went last";
    EXPECT_EQ(m_grid.GetRowHeight(3), 33);
    EXPECT_EQ(m_grid.GetRowHeight(1), kRowHeight);
    EXPECT_EQ(m_grid.GetItemText(3, 1), L"5");
}

TEST_F(GridSort, TextSortsCompareCharacterCodes)
{
    MakeRows({0, 0, 0, 0});
    // By code the digits come before capitals and capitals before small letters. "10" precedes "9"
    // because 1 is below 9: numbers are not compared by value and case is not ignored.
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
    // Column 2 runs parallel to the keys, a with 1, b with 2 and c with 3. After the second click
    // c is on top, so a on top after the third can only come from a new sort.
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

// The rows' order as the plain quicksort leaves it, exchanging whole rows as it goes: rows of
// equal keys land where it puts them, whatever way the grid moves its rows.
template <class Key, class Less>
void PlainQuickSort(std::vector<std::pair<Key, int>>& rows, int nLow, int nHigh, bool bAscending, Less less)
{
    // An empty list arrives as 0 and -1 and ends here, before a pivot is read.
    if (nLow >= nHigh)
        return;
    // A copy, because the exchanges below may move the row the pivot came from.
    const Key pivot = rows[static_cast<std::size_t>((nLow + nHigh) / 2)].first;
    // Strict in both directions, so a key equal to the pivot stops either scan.
    const auto before = [&](const Key& a, const Key& b) { return bAscending ? less(a, b) : less(b, a); };
    int i = nLow, j = nHigh;
    while (j >= i) {
        while (i < nHigh && before(rows[static_cast<std::size_t>(i)].first, pivot))
            ++i;
        while (j > nLow && before(pivot, rows[static_cast<std::size_t>(j)].first))
            --j;
        if (j < i)
            break;
        const Key& ki = rows[static_cast<std::size_t>(i)].first;
        const Key& kj = rows[static_cast<std::size_t>(j)].first;
        // Rows of equal keys are not exchanged, but those equal to the pivot can still change
        // order. Keys 2, 2, 1 sorted up have pivot 2; the first and last rows change places,
        // giving 1, 2, 2 from old places 2, 1, 0, so the two 2s end up reversed.
        if (less(ki, kj) || less(kj, ki))
            std::swap(rows[static_cast<std::size_t>(i)], rows[static_cast<std::size_t>(j)]);
        // Both ends step on even without an exchange; otherwise two keys equal to the pivot would
        // hold the loop forever.
        ++i;
        --j;
    }
    if (nLow < j)
        PlainQuickSort(rows, nLow, j, bAscending, less);
    if (i < nHigh)
        PlainQuickSort(rows, i, nHigh, bAscending, less);
}

TEST_F(GridSort, RowsOfEqualKeysLandWhereThePlainQuicksortPutsThem)
{
    std::mt19937 random(77);
    std::vector<int> few(300), many(300);
    for (int& k : few)
        k = static_cast<int>(random() % 4);
    for (int& k : many)
        k = static_cast<int>(random() % 40);
    std::vector<int> sorted(60);
    // Each key comes three times in a row: 0, 0, 0, 1, 1, 1 and so on up to 19.
    for (std::size_t i = 0; i < sorted.size(); ++i)
        sorted[i] = static_cast<int>(i / 3);
    std::vector<int> falling(sorted.rbegin(), sorted.rend()), same(50, 7);
    const wchar_t* const texts[] = {L"b", L"a", L"", L"B", L"ab", L"a"};
    for (const std::vector<int>* pKeys : {&few, &many, &sorted, &falling, &same}) {
        for (BOOL bAscending : {TRUE, FALSE}) {
            for (bool bByText : {false, true}) {
                SCOPED_TRACE(::testing::Message() << pKeys->size() << " keys, ascending " << bAscending << ", by text "
                                                  << bByText);
                TearDown();
                SetUp();
                MakeRows(*pKeys);
                const int nRows = static_cast<int>(pKeys->size());
                std::vector<std::pair<int, int>> byKey;
                std::vector<std::pair<std::wstring, int>> byText;
                for (int i = 0; i < nRows; ++i) {
                    // Keys 1 and 5 both get "a", so rows of different keys can tie by text.
                    const wchar_t* text = texts[static_cast<std::size_t>((*pKeys)[static_cast<std::size_t>(i)]) % 6];
                    m_grid.SetItemText(i + 1, 2, text);
                    byKey.emplace_back((*pKeys)[static_cast<std::size_t>(i)], i);
                    byText.emplace_back(text, i);
                }
                std::vector<int> expected;
                if (bByText) {
                    m_grid.QuickSortByText(2, bAscending);
                    PlainQuickSort(byText, 0, nRows - 1, bAscending != FALSE, std::less<std::wstring>());
                    for (const auto& [text, nFrom] : byText)
                        expected.push_back(nFrom);
                } else {
                    m_grid.SortItems(bAscending, 0);
                    PlainQuickSort(byKey, 0, nRows - 1, bAscending != FALSE, std::less<int>());
                    for (const auto& [key, nFrom] : byKey)
                        expected.push_back(nFrom);
                }
                std::vector<int> got;
                // The distance from the start of m_objects is the row's old place counted from 0,
                // the same number the pairs carry as nFrom.
                for (int r = 1; r <= nRows; ++r)
                    got.push_back(static_cast<int>(reinterpret_cast<const RowObject*>(m_grid.GetItemData(r, 0)) -
                                                   m_objects.data()));
                EXPECT_EQ(got, expected);
                ExpectRowLinksInPlace();
            }
        }
    }
}

// An owner that checks each row it is told of against what the grid holds there at that moment,
// and once, at a chosen report, changes the grid.
class CCheckingOwner : public CRowOwner {
public:
    CGridCtrl* m_pGrid = nullptr;
    int m_nActAt = -1; // the report (from 0) at which m_act runs
    std::function<void(CGridCtrl&)> m_act;
    int m_nReports = 0;
    std::vector<std::string> m_wrong;

    void OnRowPlaced(LPARAM lItemData, int nRow) override
    {
        // The row count is tested first, since a row past the end has no item to compare.
        if (nRow >= m_pGrid->GetRowCount())
            m_wrong.push_back("row " + std::to_string(nRow) + " told of past the last row");
        else if (m_pGrid->GetItemData(nRow, 0) != lItemData)
            m_wrong.push_back("row " + std::to_string(nRow) + " told of another row's item");
        CRowOwner::OnRowPlaced(lItemData, nRow);
        // The change can call back in here before it returns. By then the count has passed
        // m_nActAt and m_act has been moved out, so it runs once.
        if (m_nReports++ == m_nActAt && m_act) {
            const auto act = std::move(m_act);
            act(*m_pGrid);
        }
    }
};

TEST_F(GridSort, EveryRowToldOfHoldsTheItemItHoldsWhenItIsToldOfThoughAReportChangesTheGrid)
{
    std::mt19937 random(5);
    std::vector<int> keys(120);
    for (int& k : keys)
        k = static_cast<int>(random() % 1000);
    struct Case {
        const char* name;
        std::function<void(CGridCtrl&)> act;
    };
    const Case cases[] = {
        {"nothing", [](CGridCtrl&) {}},
        {"two rows further down exchanged", [](CGridCtrl& g) { g.ExchangeRows(g.GetRowCount() - 1, g.GetRowCount() - 5); }},
        {"the last rows deleted",
         [](CGridCtrl& g) {
             // 120 keys and the header make 121 rows; 91 are left, and a later report for row 91
             // or beyond would be recorded as wrong.
             for (int i = 0; i < 30; ++i)
                 g.DeleteRow(g.GetRowCount() - 1);
         }},
        {"the rows cut down", [](CGridCtrl& g) { g.SetRowCount(20); }},
        {"a row taken out at the top", [](CGridCtrl& g) { g.DeleteRow(1); }},
        {"sorted again the other way", [](CGridCtrl& g) { g.SortItems(FALSE, 0); }},
        {"sorted again by text", [](CGridCtrl& g) { g.QuickSortByText(1, TRUE); }},
    };
    for (const Case& c : cases) {
        // Report 0 changes the grid before any other row is told of, report 10 when ten have been.
        for (int nActAt : {0, 10}) {
            SCOPED_TRACE(::testing::Message() << c.name << " at report " << nActAt);
            TearDown();
            SetUp();
            MakeRows(keys);
            CCheckingOwner owner;
            owner.m_pGrid = &m_grid;
            owner.m_nActAt = nActAt;
            owner.m_act = c.act;
            m_grid.SetRowOwner(&owner);
            m_grid.SortItems(TRUE, 0);
            EXPECT_EQ(owner.m_wrong, std::vector<std::string>{});
            // Measured against the rows left after the sort, so a notice sent before the change
            // for a row it then removed would fail too.
            for (int r : m_host.m_rowsChanged)
                EXPECT_LT(r, m_grid.GetRowCount()) << "WM_GRID_ROWCHANGED for a row gone";
            // The checking owner ends with this pass, so the grid must let go of it first.
            m_grid.SetRowOwner(&m_owner);
        }
    }
}

} // namespace
