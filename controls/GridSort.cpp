// The grid's sorting: a quicksort of the non-fixed rows by a column's text or by the row owner's
// comparison. Rows move only by exchanging their cell pointers through SetCell, so the row owner
// and the parent hear of every row that moved, and cells keep everything they carry.
#include "controls/GridCtrl.h"

#include <utility>

void CGridCtrl::ExchangeRows(int nRow1, int nRow2)
{
    for (int c = 0; c < m_nCols; ++c) {
        CGridCell* pCell1 = GetCell(nRow1, c);
        CGridCell* pCell2 = GetCell(nRow2, c);
        SetCell(nRow1, c, pCell2);
        SetCell(nRow2, c, pCell1);
    }
    std::swap(m_arRowHeights[static_cast<std::size_t>(nRow1)], m_arRowHeights[static_cast<std::size_t>(nRow2)]);
}

// compare(row, pivot) and compare(row, row) answer <0, 0 or >0; the pivot is taken from the
// middle row before anything moves. Not stable: rows that compare equal may change places.
template <class Sorter>
void CGridCtrl::QuickSortRows(int nLow, int nHigh, const Sorter& sorter)
{
    if (nLow >= nHigh)
        return;
    const auto pivot = sorter.Key((nLow + nHigh) / 2);
    // The order of a row against the pivot, turned round for a descending sort.
    auto order = [&](int nRow) {
        const int n = sorter.Compare(sorter.Key(nRow), pivot);
        const int nSign = (n > 0) - (n < 0);
        return sorter.bAscending ? nSign : -nSign;
    };
    int i = nLow, j = nHigh;
    while (j >= i) {
        while (i < nHigh && order(i) < 0)
            ++i;
        while (j > nLow && order(j) > 0)
            --j;
        if (j < i)
            break;
        if (sorter.Compare(sorter.Key(i), sorter.Key(j)) != 0)
            ExchangeRows(i, j);
        ++i;
        --j;
    }
    if (nLow < j)
        QuickSortRows(nLow, j, sorter);
    if (i < nHigh)
        QuickSortRows(i, nHigh, sorter);
}

void CGridCtrl::QuickSortByText(int nCol, BOOL bAscending)
{
    ClearSelection();
    if (nCol < 0 || nCol >= m_nCols)
        return;
    struct TextSorter {
        const CGridCtrl& grid;
        int nCol;
        BOOL bAscending;
        CString Key(int nRow) const { return grid.GetItemText(nRow, nCol); }
        int Compare(const CString& a, const CString& b) const { return a.Compare(b); }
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
