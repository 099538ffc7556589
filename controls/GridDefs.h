// What the grid control and its owner exchange: cell ids and ranges, cell state bits, the
// records of its notifications, its private messages to the parent and its fixed ids.
#pragma once

#include "platform/ctl/commctrl.h"
#include "platform/mfc.h"

#include <cstdint>

// Messages to the parent (sent): every vertical scroll that moved the view, every new set of
// scroll ranges, and every row that moved to a new place (wParam the row).
#define WM_GRID_VSCROLLED 1500
#define WM_GRID_SCROLLRANGE 1600
#define WM_GRID_ROWCHANGED 1601

#define IDC_GRIDCTRL 1012         // the grid window's control id
#define IDC_INPLACE_EDIT 8        // the in-place editor's control id
#define IDT_GRID_AUTOSCROLL 513   // the auto-scroll timer

// The grid's notifications carry the list-view codes (LVN_ITEMCHANGING, LVN_ITEMCHANGED,
// LVN_BEGINDRAG, LVN_BEGINLABELEDITW, LVN_ENDLABELEDITW) in its gridnotify_t.

// The framework's edit commands.
#ifndef ID_EDIT_COPY
#define ID_EDIT_COPY 0xE122
#endif
#ifndef ID_EDIT_CUT
#define ID_EDIT_CUT 0xE123
#endif
#ifndef ID_EDIT_PASTE
#define ID_EDIT_PASTE 0xE125
#endif
#ifndef ID_EDIT_SELECT_ALL
#define ID_EDIT_SELECT_ALL 0xE12A
#endif

// Cell state bits.
#define GCS_FOCUSED 0x01
#define GCS_SELECTED 0x02
#define GCS_DROPTARGET 0x04
#define GCS_READONLY 0x08
#define GCS_MODIFIED 0x20

// griditem_t mask bits.
#define GIM_TEXT 0x01
#define GIM_IMAGE 0x02
#define GIM_PARAM 0x04
#define GIM_STATE 0x08
#define GIM_BKCLR 0x10
#define GIM_FGCLR 0x20
#define GIM_FORMAT 0x40
#define GIM_FONT 0x80

// Grid-line modes.
#define GRIDLINES_NONE 0
#define GRIDLINES_HORZ 1
#define GRIDLINES_VERT 2
#define GRIDLINES_BOTH 3

// A cell colour that means "the grid's colour".
#define CLR_GRID_DEFAULT ((COLORREF)0xFF000000)

// The state of a pointer gesture.
enum GridMouseMode : int {
    GMM_NONE = 0,
    GMM_SELECT_ALL = 1,
    GMM_SELECT_COLUMNS = 2,
    GMM_SELECT_ROWS = 3,
    GMM_SELECT_CELLS = 4,
    GMM_OVER_ROW_DIVIDER = 6,
    GMM_SIZING_ROW = 7,
    GMM_OVER_COLUMN_DIVIDER = 8,
    GMM_SIZING_COLUMN = 9,
    GMM_PREPARE_EDIT = 10,
    GMM_PREPARE_DRAG = 11,
    GMM_DRAGGING = 12,
};

// A cell of the grid, (-1, -1) for none.
class CCellID {
public:
    int row;
    int col;

    CCellID(int nRow = -1, int nCol = -1) : row(nRow), col(nCol) {}
    // Both parts are set (the grid's IsValid also checks them against its counts).
    bool IsValid() const { return row >= 0 && col >= 0; }
    bool operator==(const CCellID& o) const { return row == o.row && col == o.col; }
    bool operator!=(const CCellID& o) const { return !(*this == o); }
};

// The key of a cell in the selection maps: row and column side by side in 64 bits.
inline std::uint64_t CellKey(int nRow, int nCol)
{
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(nRow)) << 32) | static_cast<std::uint32_t>(nCol);
}

// A block of cells, first and last row and column included.
struct cellrange_t {
    int nMinRow = -1;
    int nMinCol = -1;
    int nMaxRow = -1;
    int nMaxCol = -1;
};

// WM_NOTIFY of the grid (LVN_* codes).
struct gridnotify_t {
    NMHDR hdr;
    int iRow;
    int iColumn;
};

// A cell's content; mask says which fields count.
struct griditem_t {
    int row = 0;
    int col = 0;
    UINT mask = 0;
    UINT nState = 0;
    UINT nFormat = 0;
    CString strText;
    int iImage = -1;
    COLORREF crBkClr = CLR_GRID_DEFAULT;
    COLORREF crFgClr = CLR_GRID_DEFAULT;
    LPARAM lParam = 0;
    LOGFONT lfFont{};
};

// WM_NOTIFY of the in-place editor at the end of an edit.
struct griddispinfo_t {
    NMHDR hdr;
    griditem_t item;
};

class CGridCell;

// What the owner of the rows' item data does for the grid. Column 0 of each row carries the
// owner's row object; the grid tells the owner where a row object landed whenever a cell is put
// into column 0 of a row below the header rows, and asks it to compare two rows for SortItems.
class IGridRowOwner {
public:
    // The row object lItemData now sits in row nRow.
    virtual void OnRowPlaced(LPARAM lItemData, int nRow) = 0;
    // Negative when the first row comes before the second, 0 when equal, positive when after.
    virtual int CompareRows(LPARAM lItemData1, LPARAM lItemData2, LPARAM lParamSort) = 0;
    // The grid made the cell of a place the first time it was asked for (it makes a row's cells
    // where they are looked at): the owner may give it what the place shows.
    virtual void OnCellMade(int nRow, int nCol, CGridCell* pCell) {}

protected:
    ~IGridRowOwner() = default;
};
