// The grid's sorting: a quicksort of the non-fixed rows by a column's text or by the row owner's
// comparison. The quicksort runs over the rows' keys, read once; the rows then move to their
// places in one pass, whole (cells and heights), and the row owner and the parent hear of every
// row that changed occupant, as SetCell tells them of a cell put into column 0; the cells keep
// everything they carry.
#include "controls/GridCtrl.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Sorts rows[nLow..nHigh] by key with the grid's quicksort: the pivot is the key at the middle
// place before anything moves, and places whose keys compare equal are not exchanged, so rows
// that compare equal may change places (not stable). nOrder(a, b) answers the sign in which a
// comes before b. The smaller side is sorted by recursion and the larger by the loop, which keeps
// the recursion shallow; the sides hold different places, so the order in which they are sorted
// changes nothing.
template <class Rows, class Order>
void QuickSortKeyed(Rows& rows, int nLow, int nHigh, const Order& nOrder)
{
    const auto key = [&](int nPlace) -> const auto& { return rows[static_cast<std::size_t>(nPlace)].key; };
    while (nLow < nHigh) {
        const auto pivot = key((nLow + nHigh) / 2);
        int i = nLow, j = nHigh;
        while (j >= i) {
            while (i < nHigh && nOrder(key(i), pivot) < 0)
                ++i;
            while (j > nLow && nOrder(key(j), pivot) > 0)
                --j;
            if (j < i)
                break;
            if (nOrder(key(i), key(j)) != 0)
                std::swap(rows[static_cast<std::size_t>(i)], rows[static_cast<std::size_t>(j)]);
            ++i;
            --j;
        }
        if (j - nLow < nHigh - i) {
            if (nLow < j)
                QuickSortKeyed(rows, nLow, j, nOrder);
            nLow = i;
        } else {
            if (i < nHigh)
                QuickSortKeyed(rows, i, nHigh, nOrder);
            nHigh = j;
        }
    }
}

int Sign(int n) { return (n > 0) - (n < 0); }

} // namespace

void CGridCtrl::PrefetchSlot(int nRow, int nCol) const
{
    const GridRow& row = m_RowData[static_cast<std::size_t>(nRow)];
    if (static_cast<std::size_t>(nCol) < row.size())
        __builtin_prefetch(row.data() + nCol);
}

void CGridCtrl::PrefetchCell(int nRow, int nCol) const
{
    const GridRow& row = m_RowData[static_cast<std::size_t>(nRow)];
    if (static_cast<std::size_t>(nCol) >= row.size())
        return;
    if (const CGridCell* pCell = row[static_cast<std::size_t>(nCol)].Cell()) {
        __builtin_prefetch(&pCell->m_lParam);
        __builtin_prefetch(&pCell->m_strText);
    }
}

// Sorts the rows nLow..nHigh by sorter.Key(row), compared by sorter.Compare (<0, 0 or >0) and
// turned round when sorter.bAscending is FALSE; sorter.Item(key, row) is the item data of the
// row's column 0. kept is room for the keys, kept empty between sorts.
template <class Sorter, class Key>
void CGridCtrl::QuickSortRows(int nLow, int nHigh, const Sorter& sorter, std::vector<keyed_row_t<Key>>& kept)
{
    nHigh = std::min({nHigh, static_cast<int>(m_RowData.size()) - 1, static_cast<int>(m_arRowHeights.size()) - 1});
    if (nLow < 0 || nLow >= nHigh)
        return;
    // The kept room is in use while a sort's reports set off another sort: that one has its own.
    std::vector<keyed_row_t<Key>> own;
    std::vector<keyed_row_t<Key>>& rows = kept.empty() ? kept : own;
    rows.reserve(static_cast<std::size_t>(nHigh - nLow + 1));
    // The cells are read row by row, each asked for a few rows ahead.
    constexpr int kSlotsAhead = 16, kCellsAhead = 8;
    for (int r = nLow; r <= nHigh; ++r) {
        if (r + kSlotsAhead <= nHigh)
            for (int nCol : sorter.Columns())
                PrefetchSlot(r + kSlotsAhead, nCol);
        if (r + kCellsAhead <= nHigh)
            for (int nCol : sorter.Columns())
                PrefetchCell(r + kCellsAhead, nCol);
        const Key key = sorter.Key(r);
        rows.push_back(keyed_row_t<Key>{key, sorter.Item(key, r), r});
    }
    const int nSign = sorter.bAscending ? 1 : -1;
    QuickSortKeyed(rows, 0, static_cast<int>(rows.size()) - 1,
                   [&](const Key& a, const Key& b) { return nSign * Sign(sorter.Compare(a, b)); });

    // Row nLow + k takes the row that was at rows[k].nFrom: each cycle of the permutation is
    // followed once, every row moved once, its height with it. A place filled is marked by its
    // nFrom turned to ~nFrom.
    PlacesChanged();
    const auto row = [&](int nPlace) -> keyed_row_t<Key>& { return rows[static_cast<std::size_t>(nPlace - nLow)]; };
    const auto from = [&](int nPlace) { return row(nPlace).nFrom; };
    for (int nStart = nLow; nStart <= nHigh; ++nStart) {
        if (from(nStart) < 0 || from(nStart) == nStart)
            continue;
        GridRow held = std::move(m_RowData[static_cast<std::size_t>(nStart)]);
        const UINT nHeldHeight = m_arRowHeights[static_cast<std::size_t>(nStart)];
        int nTo = nStart;
        while (from(nTo) != nStart) {
            const int nFrom = from(nTo);
            m_RowData[static_cast<std::size_t>(nTo)] = std::move(m_RowData[static_cast<std::size_t>(nFrom)]);
            m_arRowHeights[static_cast<std::size_t>(nTo)] = m_arRowHeights[static_cast<std::size_t>(nFrom)];
            row(nTo).nFrom = ~nFrom;
            nTo = nFrom;
        }
        m_RowData[static_cast<std::size_t>(nTo)] = std::move(held);
        m_arRowHeights[static_cast<std::size_t>(nTo)] = nHeldHeight;
        row(nTo).nFrom = ~nStart;
    }
    // Each row that changed occupant is told of as SetCell tells of a cell put into column 0,
    // from the top, with the item data read with its key (the cells are not read again) while
    // nothing a report set off changed the places.
    if (m_nCols > 0) {
        CWnd* pParent = GetParent();
        const unsigned nChanges = m_nPlaceChanges;
        for (int r = nLow; r <= nHigh; ++r) {
            if (from(r) >= 0)
                continue;
            if (m_nPlaceChanges == nChanges)
                ReportItemPlaced(r, row(r).lItem, pParent);
            else if (r < m_nRows)
                ReportRowPlaced(r, pParent);
            else
                break; // the rows from here were taken out
        }
    }
    rows.clear();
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
        std::array<int, 2> Columns() const { return {nCol, 0}; }
        LPARAM Item(std::wstring_view, int nRow) const { return grid.GetItemData(nRow, 0); }
        int Compare(std::wstring_view a, std::wstring_view b) const { return a.compare(b); }
    };
    QuickSortRows(m_nFixedRows, m_nRows - 1, TextSorter{*this, nCol, bAscending}, m_textSortRows);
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
        LPARAM Item(LPARAM lKey, int) const { return lKey; }
        std::array<int, 1> Columns() const { return {0}; }
        int Compare(LPARAM a, LPARAM b) const { return owner.CompareRows(a, b, lParamSort); }
    };
    QuickSortRows(m_nFixedRows, m_nRows - 1, ItemSorter{*this, *m_pRowOwner, lParamSort, bAscending}, m_itemSortRows);
}
