// CGridCtrl: a child window showing a table of text cells. The first rows and columns (the fixed
// ones) stay in place as headers while the rest scrolls under them. Each cell has its own text,
// format, colours, font, image, state bits and item data (GridCell.h).
//
// The window never shows scroll bars of its own: its owner drives it with WM_VSCROLL and
// WM_HSCROLL and reads the positions back. Vertical positions count 10 per row (one line step is
// one row), horizontal ones pixels. The parent hears of every vertical scroll, every new set of
// ranges and every row that moved (GridDefs.h). Selection, keys and mouse follow the list view's
// needs (list mode with single-row selection) as well as a spreadsheet's; the grid can sort its
// rows, edit a cell in place, exchange text by clipboard and drag and drop, and print itself.
//
// Geometry is in client pixels. A cell's rectangle from GetCellRect includes its right and
// bottom pixel: {x, y, x + width - 1, y + height - 1}; the next cell starts one pixel further.
//
// Work done per paint or per scroll step depends on the rows and columns shown, never on how
// many lie off screen; the sums over all rows are taken only when the ranges are recomputed.
//
// The grid is what the user profile pages through (IListGrid): the profile holds it by a weak
// handle that forgets it when the grid is destroyed.
#pragma once

#include "controls/GridCell.h"
#include "controls/GridDropTarget.h"
#include "core/ListGrid.h"
#include "platform/gdi/DcStateSaver.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

class CImageList;
class CInPlaceEdit;

class CGridCtrl : public CWnd, public IListGrid {
    DECLARE_DYNCREATE(CGridCtrl)
public:
    CGridCtrl();
    // Deletes every row and cell, the window and the fonts.
    ~CGridCtrl() override;

    using CWnd::Create;
    // Creates the window (style WS_CHILD | WS_VISIBLE | WS_BORDER | WS_HSCROLL | WS_VSCROLL |
    // WS_TABSTOP, control id IDC_GRIDCTRL) and registers it as a drop target.
    BOOL Create(const RECT& rect, CWnd* pParentWnd);
    // Applies the font description as WM_SETFONT does and resets the scroll bars.
    void PreSubclassWindow() override;

    // ---- Structure (each keeps every row at the column count and resets the scroll bars) ----
    int GetRowCount() const override { return m_nRows; }
    int GetColumnCount() const override { return m_nCols; }
    int GetFixedRowCount() const override { return m_nFixedRows; }
    int GetFixedColumnCount() const { return m_nFixedCols; }
    BOOL SetRowCount(int nRows);
    BOOL SetColumnCount(int nCols);
    BOOL SetFixedRowCount(int nFixedRows);
    BOOL SetFixedColumnCount(int nFixedCols);
    // Inserts a column before nColumn (negative: appends) with the heading in row 0; -1 for a
    // column at or past the end. Answers the new column.
    int InsertColumn(LPCTSTR lpszHeading, int nColumn = -1);
    BOOL DeleteColumn(int nColumn);
    BOOL DeleteRow(int nRow);
    BOOL DeleteAllItems();

    // ---- Cells (nothing repaints; the owner invalidates what it changed) ----
    // A row's cells are made where they are first asked for, with what NewCell gives a new
    // place (a market's list of thousands of rows makes the cells of the rows looked at): GetCell
    // makes the cell when it was not made yet and tells the row owner (OnCellMade).
    CGridCell* GetCell(int nRow, int nCol) const;
    // The cell when it was made already, else NULL: nothing is made.
    CGridCell* PeekCell(int nRow, int nCol) const;
    // Stores the pointer, which the grid then owns, without deleting what was there. A cell put
    // into column 0 of a row below the fixed rows is reported to the row owner and to the parent
    // (WM_GRID_ROWCHANGED).
    void SetCell(int nRow, int nCol, CGridCell* pCell);
    // Exchanges the cells of two rows, every column, and their heights, as SetCell of each
    // column's cells would: column 0's new occupants are reported, nRowA's first. Cells not made
    // yet stay so. FALSE for a row out of range.
    BOOL ExchangeRows(int nRowA, int nRowB);
    BOOL SetItemText(int nRow, int nCol, LPCTSTR lpszText);
    // The item data of a place, made or not: 0 for a place without a cell and no data given.
    LPARAM GetItemData(int nRow, int nCol) const override;
    // Gives a place its item data. Column 0's is kept for a cell not made yet, which takes it when
    // it is made; another column's cell is made. FALSE for a place out of range.
    BOOL SetItemData(int nRow, int nCol, LPARAM lParam);
    // Keeps the selected-cell map in step with GCS_SELECTED.
    BOOL SetItemState(int nRow, int nCol, UINT nState);
    UINT GetItemState(int nRow, int nCol) const;
    UINT GetItemFormat(int nRow, int nCol) const;
    BOOL SetItemFont(int nRow, int nCol, const LOGFONT* plf);
    // The cell's font, or the grid's for a missing cell.
    const LOGFONT* GetItemFont(int nRow, int nCol) const;
    BOOL GetItem(griditem_t* pItem) const;
    BOOL CanEditCell(int nRow, int nCol) const;
    // Marks the cell as changed by the user (rows and columns above 0 only) and the grid as modified.
    void SetModified(int nRow, int nCol);
    BOOL IsValid(int nRow, int nCol) const { return nRow >= 0 && nRow < m_nRows && nCol >= 0 && nCol < m_nCols; }
    BOOL IsValid(const CCellID& cell) const { return IsValid(cell.row, cell.col); }
    BOOL IsValid(const cellrange_t& range) const;

    // The owner of the row objects in column 0 (not owned; NULL for none).
    void SetRowOwner(IGridRowOwner* pOwner) { m_pRowOwner = pOwner; }

    // ---- Settings ----
    void SetTextColor(COLORREF clr) { m_crTextColour = clr; }
    COLORREF GetTextColor() const { return m_crTextColour; }
    void SetTextBkColor(COLORREF clr) { m_crTextBkColour = clr; }
    COLORREF GetTextBkColor() const { return m_crTextBkColour; }
    void SetBkColor(COLORREF clr) { m_crBkColour = clr; }
    COLORREF GetBkColor() const { return m_crBkColour; }
    void SetHighLightColor(COLORREF clr) { m_crHighlightColour = clr; }
    COLORREF GetHighLightColor() const { return m_crHighlightColour; }
    void SetFixedBkColor(COLORREF clr) { m_crFixedBkColour = clr; }
    COLORREF GetFixedBkColor() const { return m_crFixedBkColour; }
    void SetGridColor(COLORREF clr) { m_crGridColour = clr; }
    COLORREF GetGridColor() const { return m_crGridColour; }
    void SetGridLines(int nWhichLines) { m_nGridLines = nWhichLines; }
    int GetGridLines() const { return m_nGridLines; }
    void SetEditable(BOOL bEditable) { m_bEditable = bEditable; }
    BOOL IsEditable() const { return m_bEditable; }
    BOOL IsModified() const { return m_bModified; }
    void EnableDragAndDrop(BOOL bAllow) { m_bAllowDragAndDrop = bAllow; }
    void SetListMode(BOOL bListMode) { m_bListMode = bListMode; }
    void SetSingleRowSelection(BOOL bSingle) { m_bSingleRowSelection = bSingle; }
    void EnableSelection(BOOL bEnable) { m_bEnableSelection = bEnable; }
    void SetSortOnHeaderClick(BOOL bSort) { m_bSortOnClick = bSort; }
    void SetHandleTabKey(BOOL bHandle) { m_bHandleTabKey = bHandle; }
    void SetDoubleBuffering(BOOL bBuffer) { m_bDoubleBuffer = bBuffer; }
    void SetRowResize(BOOL bResize) { m_bAllowRowResize = bResize; }
    void SetColumnResize(BOOL bResize) { m_bAllowColumnResize = bResize; }
    // The images of cells (not owned); NULL draws none.
    void SetImageList(CImageList* pList) { m_pImageList = pList; }
    CImageList* GetImageList() const { return m_pImageList; }
    int GetMargin() const { return m_nMargin; }

    // ---- Geometry ----
    int GetRowHeight(int nRow) const;
    int GetColumnWidth(int nCol) const;
    BOOL SetRowHeight(int nRow, int nHeight);
    BOOL SetColumnWidth(int nCol, int nWidth);
    int GetHeaderRowsHeight() const;
    int GetHeaderColumnsWidth() const;
    int GetTotalHeight() const;
    int GetTotalWidth() const;
    // The heights of the rows above nRow (never past the last row).
    int GetRowTop(int nRow) const;
    CCellID GetFirstShownCell() const;
    BOOL GetCellCorner(int nRow, int nCol, LPPOINT pPoint) const;
    BOOL GetCellRect(int nRow, int nCol, LPRECT pRect) const;
    BOOL GetCellRect(const CCellID& cell, LPRECT pRect) const { return GetCellRect(cell.row, cell.col, pRect); }
    CCellID HitTestCell(CPoint point, BOOL bAllowFixedCellCheck = TRUE) const;
    // The rows and columns shown, partly shown ones included; pRect gets their bounds.
    cellrange_t GetShownBodyRange(LPRECT pRect = nullptr) const;
    // The same without a last row or column that the client edge cuts.
    cellrange_t GetWhollyShownRange() const;
    BOOL IsCellShown(int nRow, int nCol) const;
    BOOL FitColumnWidth(int nCol);
    BOOL FitRowHeight(int nRow);
    // The text's size in the grid font at weight 600, plus 2 margins both ways.
    CSize GetTextExtent(LPCTSTR lpszText);

    // ---- Scrolling ----
    void HideScrollBars();
    void RecalcScrollRanges();
    int GetScrollPosition(int nBar, BOOL bTracking = FALSE) const;
    void SetScrollPosition(int nPos, int nBar);
    void EnsureVisible(int nRow, int nCol);
    void EnsureVisible(const CCellID& cell) { EnsureVisible(cell.row, cell.col); }

    // ---- Selection ----
    CCellID GetFocusCell() const { return m_idCurrentCell; }
    // Moves the focus (with LVN_ITEMCHANGING and LVN_ITEMCHANGED); answers the previous focus.
    CCellID MoveFocusCell(int nRow, int nCol);
    CCellID MoveFocusCell(const CCellID& cell) { return MoveFocusCell(cell.row, cell.col); }
    void ApplySelectionRange(int nMinRow, int nMinCol, int nMaxRow, int nMaxCol);
    void ClearSelection();
    void SelectEverything();
    void SelectRowSpan(const CCellID& cell);
    void SelectColumnSpan(const CCellID& cell);
    void SelectCellSpan(const CCellID& cell);
    void ExtendSelection(const CCellID& cell);
    cellrange_t GetSelectionBounds() const;
    int GetSelectedCount() const { return static_cast<int>(m_SelectedCellMap.size()); }
    BOOL HitRowEdge(CPoint point) const;
    BOOL HitColumnEdge(CPoint point) const;
    int GetMouseMode() const { return m_nMouseMode; }

    // ---- Sorting (selection and focus are cleared first) ----
    // Every row that changed place is then told of from the top (IGridRowOwner::OnRowPlaced,
    // WM_GRID_ROWCHANGED) with the item data its column 0 held when the sort read it; once a
    // handler of those puts in, takes out or moves rows or cells, the rest are told of with the
    // item data as it is then. Item data written straight into a cell of a row not told of yet
    // is not seen by that sort's reports.
    void QuickSortByText(int nCol, BOOL bAscending);
    // Sorts by the row owner's comparison of the column-0 item data.
    void SortItems(BOOL bAscending, LPARAM lParamSort);
    int GetSortColumn() const { return m_nSortColumn; }
    BOOL GetSortAscending() const { return m_bAscending; }

    // ---- Clipboard and drag and drop ----
    void BeginDragSource();
    DROPEFFECT DropEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    DROPEFFECT DropOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    void DropLeave();
    BOOL DropData(COleDataObject* pDataObject);
    BOOL IsDragAndDropEnabled() const { return m_bAllowDragAndDrop; }

    // ---- Painting ----
    // Paints one cell at once (through a window DC when pDC is NULL; invalidates it without one).
    BOOL RepaintCell(int nRow, int nCol, CDC* pDC = nullptr);
    BOOL InvalidateCellArea(const CCellID& cell);
    // Painting and the scroll bars' resets pause while drawing is not allowed (bulk changes).
    void SetAllowDraw(BOOL bAllow) { m_bAllowDraw = bAllow; }
    BOOL IsAllowDraw() const { return m_bAllowDraw; }

    // ---- The operations a derived grid may change ----
    virtual CString GetItemText(int nRow, int nCol) const;
    virtual void ClearSelectedCells();
    // The selection as CF_TEXT, owned by the caller; NULL when nothing valid is selected.
    virtual COleDataSource* MakeSelectionDataSource();
    virtual BOOL PasteTextBlock(int nRow, int nCol, COleDataObject* pDataObject);
    virtual void OnEditCut();
    virtual void OnEditCopy();
    virtual void OnEditPaste();
    virtual void OnEditSelectAll();
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void PrintTitleRow(CDC* pDC, CPrintInfo* pInfo);
    virtual void PrintPageHead(CDC* pDC, CPrintInfo* pInfo);
    virtual void PrintPageFoot(CDC* pDC, CPrintInfo* pInfo);
    // A picture of the focus cell, owned by the caller; NULL without one.
    virtual CImageList* MakeDragImage(POINT* pSize);
    virtual void ClickColumnTitle(CCellID cell);
    virtual void ClickRowTitle(CCellID cell);
    virtual SIZE MeasureCellText(int nRow, int nCol, CDC* pDC);
    virtual void FinishCellEdit(int nRow, int nCol, CString strText);
    virtual void BeginCellEdit(int nRow, int nCol, UINT nFirstKey);
    virtual CInPlaceEdit* MakeCellEditor(const CRect& rect, DWORD dwStyle, UINT nID, int nRow, int nCol,
                                         LPCTSTR lpszText, UINT nFirstKey);
    virtual void OnDraw(CDC* pDC);
    virtual BOOL PaintHeaderCell(CDC* pDC, int nRow, int nCol, const CRect& rect);
    virtual BOOL PaintBodyCell(CDC* pDC, int nRow, int nCol, const CRect& rect);
    virtual CGridCell* NewCell(int nRow, int nCol);
    virtual void FreeCell(CGridCell* pCell, int nRow, int nCol);

    // Sends WM_NOTIFY with a gridnotify_t to the owner (or the parent); 0 without either.
    LRESULT NotifyOwner(int nRow, int nCol, UINT nCode);

    // Read by the list view directly.
    int m_nRows = 0;
    int m_nFixedRows = 0;
    int m_nCols = 0;
    int m_nFixedCols = 0;
    int m_nVScrollMax = 0;
    int m_nHScrollMax = 0;
    CCellID m_idCurrentCell; // the focus cell

protected:
    afx_msg LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetFont(WPARAM wParam, LPARAM lParam);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg LRESULT OnSysColorChange(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnNcCalcSize(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg LRESULT OnVScroll(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnHScroll(WPARAM wParam, LPARAM lParam);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg LRESULT OnGetDlgCode(WPARAM wParam, LPARAM lParam);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    afx_msg void OnCellEditDone(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnUpdateEditCopy(CCmdUI* pCmdUI);
    afx_msg void OnUpdateEditCut(CCmdUI* pCmdUI);
    afx_msg void OnUpdateEditPaste(CCmdUI* pCmdUI);
    afx_msg void OnUpdateEditSelectAll(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    // One place of a row: its cell (owned), none (NULL), or a cell not made yet, which carries
    // the format NewCell gives it when it is made. Cells are aligned, so a pointer is even.
    struct cell_slot_t {
        std::uintptr_t n = 0; // the cell's address, or the format << 1 | 1 of a cell not made yet

        static cell_slot_t Of(CGridCell* pCell) { return cell_slot_t{reinterpret_cast<std::uintptr_t>(pCell)}; }
        static cell_slot_t Unmade(UINT nFormat) { return cell_slot_t{(static_cast<std::uintptr_t>(nFormat) << 1) | 1}; }
        bool IsUnmade() const { return (n & 1) != 0; }
        UINT UnmadeFormat() const { return static_cast<UINT>(n >> 1); }
        CGridCell* Cell() const { return IsUnmade() ? nullptr : reinterpret_cast<CGridCell*>(n); }
    };
    // A row's places, and the item data of its column 0 while that cell is not made: the owner
    // of the rows gives each row its object at once, and the cell is made where it is looked at.
    struct GridRow : std::vector<cell_slot_t> {
        using std::vector<cell_slot_t>::vector;
        LPARAM lFirstItem = 0;
    };
    using CellMap = std::unordered_map<std::uint64_t, CCellID>;

    struct ShownSpan {
        cellrange_t range;
        int nRight = 0;  // where the last shown column ends
        int nBottom = 0; // where the last shown row ends
        CRect rcClient;
    };
    ShownSpan ShownBody() const;

    void ApplyFont(const LOGFONT& lf);
    BOOL CellCornerWithin(int nRow, int nCol, LPPOINT pPoint, int nMaxX, int nMaxY) const;
    CSize ImageSize() const;
    void ReadSystemColours();
    BOOL ReadyToDraw() const { return m_bAllowDraw && ::IsWindow(m_hWnd); }
    void DestroyRowCells(int nRow);
    // Frees and deletes the cell at row[nCol], leaving the place empty.
    void DeleteCellAt(GridRow& row, int nRow, int nCol);
    // The slot of a place in range.
    cell_slot_t& Slot(int nRow, int nCol) const
    {
        return m_RowData[static_cast<std::size_t>(nRow)][static_cast<std::size_t>(nCol)];
    }
    // The format a new cell at a place takes: the one its slot carries while not made, else that
    // of the cell above (0 in row 0 and under a place without a cell).
    UINT NewCellFormat(int nRow, int nCol) const;
    // Sets the format of every cell of a column, made or not.
    void SetColumnFormat(int nCol, UINT nFormat);
    BOOL AddRows(int nCount);
    BOOL AddColumns(int nCount);
    // A row in a sort: its key, the item data of its column 0 and where it was before the sort.
    template <class Key>
    struct keyed_row_t {
        Key key;
        LPARAM lItem;
        int nFrom;
    };
    // Asks for the slot of a place (ahead of reading its cell), then for the cell's parts a sort
    // reads (its item data, its text): a market's rows lie all over the memory.
    void PrefetchSlot(int nRow, int nCol) const;
    void PrefetchCell(int nRow, int nCol) const;
    template <class Sorter, class Key>
    void QuickSortRows(int nLow, int nHigh, const Sorter& sorter, std::vector<keyed_row_t<Key>>& kept);
    // What SetCell tells of a cell put into column 0 of a non-fixed row, told of the item data of
    // the row's column 0: the row owner, and pParent when there is one.
    void ReportRowPlaced(int nRow, CWnd* pParent) { ReportItemPlaced(nRow, GetItemData(nRow, 0), pParent); }
    // The same, told of lItem.
    void ReportItemPlaced(int nRow, LPARAM lItem, CWnd* pParent);
    // Rows or cells put in, taken out, moved or made: what was read of places before is stale.
    void PlacesChanged() const { ++m_nPlaceChanges; }
    void RepaintFixedOfColumn(int nCol);
    void RepaintFixedOfRow(int nRow);
    // Clears the focus cell, and its focus mark with it, without telling the owner.
    void DropFocusCell();
    void DrawSizingBand(int nAt, bool bColumn);
    void SelectAsPlainClick(UINT nFlags, const CCellID& cell);
    void KillAutoScroll();
    // The first row of the last page: the highest row from which the rows down to the last one
    // fit wholly in nHeight pixels.
    int LastPageTopRow(int nHeight) const;
    int RowsTakenUpwards(int nFrom, int nHeight) const;
    int RowsTakenDownwards(int nFrom, int nHeight) const;
    void CellPainter(CDC* pDC, int nRow, int nCol, const CRect& rect, bool bFixed);
    template <class PaintF>
    void ForEachPaintedCell(const CRect& clip, const cellrange_t& shown, PaintF&& paint);
    // Fills the backgrounds of a normal row's cells that a paint of the clip box paints, each run
    // of neighbours of one fill colour at once, ahead of their texts; FALSE, having filled
    // nothing, when a cell of the row may draw outside its own rectangle (an image, a text not
    // clipped), so that a later cell's fill must come after it.
    bool FillBodyRow(CDC* pDC, const CRect& clip, const cellrange_t& shown, int nRow, int nTop);
    // Whether the grid paints as this class does (no painter of a class derived from it): its
    // cells then draw inside their rectangles and cover their backgrounds.
    bool PaintsAsItsOwn() const;
    // The cells' fonts, made once per description and kept (the last few).
    CFont* CellFont(const LOGFONT& lf);
    // A paint of many cells into one DC: the DC saved once and set for them (restored when the
    // session ends), the font selected last kept in mind.
    class CellSession {
    public:
        CellSession(CGridCtrl& grid, CDC* pDC);
        ~CellSession();
        CellSession(const CellSession&) = delete;
        CellSession& operator=(const CellSession&) = delete;

        CGridCtrl& m_grid;
        CellSession* m_pPrevious;
        plat::DcStateSaver m_saver;
        CDC* m_pDC;
        CFont* m_pOriginalFont; // the DC's when the session began
        CFont* m_pFont = nullptr; // the cells' font selected last; NULL: the original one
        int m_nRowFilled = -1;    // the normal row whose cells' backgrounds are filled already
    };
    struct cell_font_t {
        LOGFONT lf;
        std::unique_ptr<CFont> pFont;
    };
    void DrawCellLines(CDC* pDC, const CRect& rect);
    void PrintLines(CDC* pDC, const CRect& rect, int nRow, int nCol);
    CString PrintAppTitle() const;
    CString PrintWindowTitle() const;
    int ScrollMax(int nBar) const { return nBar == SB_VERT ? m_nVScrollMax : m_nHScrollMax; }
    void SetScrollState(int nBar, int nMax, int nPage);

    // Row heights and column widths, one per row and column.
    std::vector<UINT> m_arRowHeights;
    std::vector<UINT> m_arColWidths;

    // Colours and the system colours they were taken from.
    COLORREF m_crTextColour = 0;
    COLORREF m_crTextBkColour = 0;
    COLORREF m_crBkColour = 0;
    COLORREF m_crHighlightColour = 0;
    COLORREF m_crFixedBkColour = 0;
    COLORREF m_crGridColour = RGB(192, 192, 192);
    COLORREF m_crWindowText = 0;
    COLORREF m_crWindowColour = 0;
    COLORREF m_cr3DFace = 0;
    COLORREF m_crShadow = 0;

    int m_nGridLines = GRIDLINES_BOTH;
    BOOL m_bEditable = TRUE;
    BOOL m_bModified = FALSE;
    BOOL m_bAllowDragAndDrop = FALSE;
    BOOL m_bListMode = FALSE;
    BOOL m_bSingleRowSelection = FALSE;
    BOOL m_bAllowDraw = TRUE;
    BOOL m_bEnableSelection = TRUE;
    BOOL m_bSortOnClick = TRUE;
    BOOL m_bHandleTabKey = TRUE;
    BOOL m_bDoubleBuffer = TRUE;

    int m_nMargin = 0;
    int m_nDefCellWidth = 30;
    int m_nDefCellHeight = 10;

    LOGFONT m_Logfont{};
    CFont m_PrinterFont;
    CFont m_Font;
    CImageList* m_pImageList = nullptr; // not owned

    // The rows' places; cells are made in them when first asked for, from const accessors too.
    mutable std::vector<GridRow> m_RowData;
    mutable unsigned m_nPlaceChanges = 0; // counts PlacesChanged

    int m_nMouseMode = GMM_NONE;
    CPoint m_LeftClickDownPoint;
    CPoint m_LastMousePoint;
    CCellID m_LeftClickDownCell;
    CCellID m_SelectionStartCell;
    UINT_PTR m_nTimerID = 0;
    UINT m_nTimerInterval = 25;
    int m_nResizeCaptureRange = 3;
    BOOL m_bAllowRowResize = TRUE;
    BOOL m_bAllowColumnResize = TRUE;
    BOOL m_bReleasingCapture = FALSE; // our own release of the capture is under way
    int m_nWheelLines = 3;

    CellMap m_SelectedCellMap;
    CellMap m_PrevSelectedCellMap;

    BOOL m_bMustUninitOLE = FALSE;
    CCellID m_LastDragOverCell;
    CGridDropTarget m_DropTarget;

    // Printing: the printer font's character size, the usable row height of a page, the logical
    // page and the paper in device pixels.
    CSize m_CharSize;
    int m_nPageHeight = 0;
    CSize m_LogicalPageSize;
    CSize m_PaperSize;

    BOOL m_bAscending = TRUE;
    int m_nSortColumn = -1;
    // The keys of the last sorts, kept for the next: a market's rows are sorted again and again,
    // and their room given back and taken again each time cost more than the sort's moves.
    std::vector<keyed_row_t<LPARAM>> m_itemSortRows;
    std::vector<keyed_row_t<std::wstring_view>> m_textSortRows;

    IGridRowOwner* m_pRowOwner = nullptr; // not owned

    std::vector<cell_font_t> m_cellFonts; // most recently used first
    // The fills of the row FillBodyRow fills: its columns, right excluded (none: no cell there).
    struct row_fill_t {
        int nLeft, nRight;
        COLORREF cr;
    };
    std::vector<row_fill_t> m_rowFills; // kept from row to row
    CellSession* m_pSession = nullptr;    // the paint of many cells under way, if any
};
