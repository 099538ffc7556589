// What the profile reads of the grid of a stock list, and a weak handle to such a grid.
//
// The profile pages through the rows of the market list shown last. That list, and its grid with
// it, may be destroyed long before the profile is (the main dialog goes, the list panel closes),
// so the profile holds the grid through CListGridRef, which answers NULL from the moment the grid
// is destroyed instead of pointing at freed memory.
//
// A grid plugs in by deriving from IListGrid and overriding the four readers; nothing else is
// needed: IListGrid's own destructor ends every handle to the grid.
#pragma once

#include "platform/base/wintypes.h"

#include <memory>

class IListGrid {
public:
    // Header rows at the top; body rows follow them.
    virtual int GetFixedRowCount() const = 0;
    // All rows, header rows included.
    virtual int GetRowCount() const = 0;
    virtual int GetColumnCount() const = 0;
    // The item data of a cell; 0 for a cell outside the grid. In a stock list the first cell of
    // a body row holds the row's rowlink_t (core/StockRow.h).
    virtual LPARAM GetItemData(int nRow, int nCol) const = 0;

protected:
    IListGrid() : m_pSelf(std::make_shared<const IListGrid*>(this)) {}
    // A copy is another grid: handles to the original do not follow it.
    IListGrid(const IListGrid&) : IListGrid() {}
    IListGrid& operator=(const IListGrid&) { return *this; }
    virtual ~IListGrid() = default;

private:
    friend class CListGridRef;
    // Owned here only; handles keep weak references, which expire with this grid.
    std::shared_ptr<const IListGrid*> m_pSelf;
};

// A non-owning handle to a grid that never dangles. User-interface thread only, like the grids.
class CListGridRef {
public:
    CListGridRef() = default;
    CListGridRef(const IListGrid* pGrid) { *this = pGrid; }
    // Points the handle at a grid (NULL clears it).
    CListGridRef& operator=(const IListGrid* pGrid)
    {
        m_pGrid = pGrid ? std::weak_ptr<const IListGrid*>(pGrid->m_pSelf) : std::weak_ptr<const IListGrid*>();
        return *this;
    }
    // The grid, or NULL when none was set or it has been destroyed since.
    const IListGrid* Get() const
    {
        const std::shared_ptr<const IListGrid*> p = m_pGrid.lock();
        return p ? *p : nullptr;
    }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const IListGrid* pGrid) const { return Get() == pGrid; }

private:
    std::weak_ptr<const IListGrid*> m_pGrid;
};
