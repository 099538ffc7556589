// The grid's sorting: a quicksort of the non-fixed rows by a column's text or by the row owner's
// comparison. The quicksort runs over the rows' keys, read once; the rows then move to their
// places in one pass, whole (cells and heights), and the row owner and the parent hear of every
// row that changed occupant, as SetCell tells them of a cell put into column 0; the cells keep
// everything they carry.
#include "controls/GridCtrl.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Sorts order[nLow..nHigh] (indices into keys) with the grid's quicksort: the pivot is the key at
// the middle place before anything moves, and places whose keys compare equal are not
// exchanged, so rows that compare equal may change places (not stable). nOrder(a, b) answers
// the sign in which a comes before b. The smaller side is sorted by recursion and the larger by
// the loop, which keeps the recursion shallow; the sides hold different places, so the order in
// which they are sorted changes nothing.
template <class Key, class Order>
void QuickSortOrder(std::vector<int>& order, const std::vector<Key>& keys, int nLow, int nHigh, const Order& nOrder)
{
    const auto key = [&](int nPlace) -> const Key& {
        return keys[static_cast<std::size_t>(order[static_cast<std::size_t>(nPlace)])];
    };
    while (nLow < nHigh) {
        const Key& pivot = key((nLow + nHigh) / 2);
        int i = nLow, j = nHigh;
        while (j >= i) {
            while (i < nHigh && nOrder(key(i), pivot) < 0)
                ++i;
            while (j > nLow && nOrder(key(j), pivot) > 0)
                --j;
            if (j < i)
                break;
            if (nOrder(key(i), key(j)) != 0)
                std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(j)]);
            ++i;
            --j;
        }
        if (j - nLow < nHigh - i) {
            if (nLow < j)
                QuickSortOrder(order, keys, nLow, j, nOrder);
            nLow = i;
        } else {
            if (i < nHigh)
                QuickSortOrder(order, keys, i, nHigh, nOrder);
            nHigh = j;
        }
    }
}

int Sign(int n) { return (n > 0) - (n < 0); }

} // namespace

// Sorts the rows nLow..nHigh by sorter.Key(row), compared by sorter.Compare (<0, 0 or >0) and
// turned round when sorter.bAscending is FALSE.
template <class Sorter>
void CGridCtrl::QuickSortRows(int nLow, int nHigh, const Sorter& sorter)
{
    nHigh = std::min({nHigh, static_cast<int>(m_RowData.size()) - 1, static_cast<int>(m_arRowHeights.size()) - 1});
    if (nLow < 0 || nLow >= nHigh)
        return;
    const std::size_t nCount = static_cast<std::size_t>(nHigh - nLow + 1);
    std::vector<decltype(sorter.Key(nLow))> keys;
    keys.reserve(nCount);
    for (int r = nLow; r <= nHigh; ++r)
        keys.push_back(sorter.Key(r));
    std::vector<int> order(nCount);
    for (std::size_t k = 0; k < nCount; ++k)
        order[k] = static_cast<int>(k);
    const int nSign = sorter.bAscending ? 1 : -1;
    QuickSortOrder(order, keys, 0, static_cast<int>(nCount) - 1,
                   [&](const auto& a, const auto& b) { return nSign * Sign(sorter.Compare(a, b)); });

    // Row nLow + k takes the row that was at nLow + order[k].
    const std::size_t nBase = static_cast<std::size_t>(nLow);
    std::vector<std::unique_ptr<GridRow>> rows(nCount);
    std::vector<UINT> heights(nCount);
    for (std::size_t k = 0; k < nCount; ++k) {
        rows[k] = std::move(m_RowData[nBase + static_cast<std::size_t>(order[k])]);
        heights[k] = m_arRowHeights[nBase + static_cast<std::size_t>(order[k])];
    }
    for (std::size_t k = 0; k < nCount; ++k) {
        m_RowData[nBase + k] = std::move(rows[k]);
        m_arRowHeights[nBase + k] = heights[k];
    }
    // Each row that changed occupant is told of as SetCell tells of a cell put into column 0.
    CWnd* pParent = GetParent();
    for (std::size_t k = 0; k < nCount; ++k)
        if (order[k] != static_cast<int>(k) && !m_RowData[nBase + k]->empty())
            ReportRowPlaced(nLow + static_cast<int>(k), pParent);
}

void CGridCtrl::QuickSortByText(int nCol, BOOL bAscending)
{
    ClearSelection();
    if (nCol < 0 || nCol >= m_nCols)
        return;
    // The texts stay where they are while the keys are sorted: the cells move afterwards.
    struct TextSorter {
        const CGridCtrl& grid;
        int nCol;
        BOOL bAscending;
        std::wstring_view Key(int nRow) const
        {
            const CGridCell* pCell = grid.GetCell(nRow, nCol);
            return pCell ? std::wstring_view(pCell->m_strText.str()) : std::wstring_view();
        }
        int Compare(std::wstring_view a, std::wstring_view b) const { return a.compare(b); }
    };
    QuickSortRows(m_nFixedRows, m_nRows - 1, TextSorter{*this, nCol, bAscending});
}

void CGridCtrl::SortItems(BOOL bAscending, LPARAM lParamSort)
{
    ClearSelection();
    if (!m_pRowOwner) {
        TRACE(L"CGridCtrl::SortItems: no row owner compares the rows\n");
        return;
    }
    struct ItemSorter {
        const CGridCtrl& grid;
        IGridRowOwner& owner;
        LPARAM lParamSort;
        BOOL bAscending;
        LPARAM Key(int nRow) const { return grid.GetItemData(nRow, 0); }
        int Compare(LPARAM a, LPARAM b) const { return owner.CompareRows(a, b, lParamSort); }
    };
    QuickSortRows(m_nFixedRows, m_nRows - 1, ItemSorter{*this, *m_pRowOwner, lParamSort, bAscending});
}
