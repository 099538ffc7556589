// CListItem: the stock list view. It shows the members of one category (a market, a sector, the
// user's own stocks, the sectors of a group, the stocks related to one stock) as rows of a grid,
// with a strip of category tabs under the grid and skinned scroll bars beside it.
//
// The rows live in m_StockList; each has a row link (rowlink_t) that the column-0 cell of its
// grid row carries as item data, and the grid keeps the link's grid row up to date whenever the
// cell moves. The list is kept sorted by one column: by the quote server (server-sortable
// columns of windowed categories), whose answer moves grid rows in place, or locally.
//
// The list kind (1..19, set by the creator before the window) decides where the tabs come from,
// which columns show, what a press on a row does and whether the list is a top-ten list.
//
// Source files: ListItem.cpp (tabs, loading, subscriptions, sorting, packets, timers),
// ListItemGrid.cpp (columns, cells, layout, painting, scrolling to a stock), ListItemCommands.cpp
// (mouse, keys, menus, commands). User-interface thread only; packets arrive through
// OnQuoteData, which hands them to the window with a blocking send.
#pragma once

#include "controls/CustomTabCtrl.h"
#include "controls/GridCtrl.h"
#include "controls/SkinHorizontalScrollbar.h"
#include "controls/SkinVerticleScrollbar.h"
#include "core/DataRequest.h"
#include "core/Item.h"
#include "core/StockList.h"

#include <map>
#include <memory>
#include <vector>

class ICategoryMgr;
class ICategoryNode;

// Control ids inside the list.
constexpr UINT IDC_LIST_TABS = 42000;
constexpr UINT IDC_LIST_VSCROLL = 0xFFFF;
constexpr UINT IDC_LIST_HSCROLL = 123;
// Timers: 1 the panels' periodic refresh, 2 the re-subscription once scrolling paused.
constexpr UINT_PTR IDT_LIST_REFRESH = 1;
constexpr UINT_PTR IDT_LIST_SCROLLED = 2;
constexpr UINT LIST_REFRESH_MS = 5000;
constexpr UINT LIST_SCROLL_REST_MS = 100;
// Grid row height of the body rows.
constexpr int LIST_ROW_HEIGHT = 22;

// Commands of the row menu, the header and the category popups.
constexpr UINT ID_LIST_ADD_OWN = 65000;
constexpr UINT ID_LIST_DEL_OWN = 65001;
constexpr UINT ID_LIST_OPEN = 65002;
constexpr UINT ID_LIST_COLUMNSET_FIRST = 65020;
constexpr UINT ID_LIST_COLUMNSET_LAST = 65023;
constexpr UINT ID_LIST_BLOCKS = 65030;
constexpr UINT ID_LIST_AUTO_PAGE = 65201;
constexpr UINT ID_LIST_DELETE_COLUMN = 40000;
constexpr UINT ID_LIST_INSERT_COLUMN_FIRST = 40001;
constexpr UINT ID_LIST_INSERT_COLUMN_LAST = 40150;
constexpr UINT ID_LIST_REPLACE_COLUMN_FIRST = 40501;
constexpr UINT ID_LIST_REPLACE_COLUMN_LAST = 40650;
// Category popup entries are numbered from here on, one id per entry, as many as the tree has.
constexpr UINT ID_LIST_CATEGORY_FIRST = 41000;
constexpr UINT ID_LIST_CATEGORY_LAST = 64999;

class CListItem : public CItem, public IQuoteDataCallBack, public IGridRowOwner {
    DECLARE_DYNCREATE(CListItem)
public:
    CListItem();
    // Frees the row links and releases the category tree the list holds.
    ~CListItem() override;

    // ---- Filling ----
    // Sets ListType and the category source; values outside 1..19 change nothing. Kinds 1..5
    // also make the grid the profile's last market-list grid.
    void SetListKind(int nListType);
    // The columns of the kind's column set; the rows are left as they are.
    void SetupColumns(int nListType);
    // Refills the grid from m_StockList, then sorts and subscribes.
    virtual void RebuildRows();
    // Refills the tabs from the kind's tree and loads a category.
    void BuildCategoryTabs();
    // Loads the node's members as rows (the id becomes the profile's current category).
    void LoadCategory(ICategoryNode* pNode);
    // Shows the categories of a stock, or the members of a sector.
    void ShowBlock(stockkey_t key);
    // Sector keys only: loads the members of the sector found by the number in its code.
    void LoadBlock(stockkey_t key);
    void ReloadIfFavourites();
    void ReloadFavourites();
    // Top-ten lists: the category they rank; asks the server at once.
    void SetTopListCategory(int nCategoryId);

    // ---- Sorting and data ----
    // Makes the grid column of that column id the sort column (the last match); sorts nothing.
    void SetSortColumnById(int nColumnId);
    // Column id of the sort column; -1 for none.
    int GetSortColumnId();
    // Sorts by nColSort: on the server for a server-sortable column of a windowed category or a
    // top-ten list, else locally at once.
    void RequestSort();
    // Subscribes the shown rows (with a margin) of a windowed category, else every row.
    void SubscribeVisibleRows();
    // For the panel that shows the list again: packets are dropped while it is hidden, so when
    // one was, it asks again for what it missed: the server's order while one is outstanding
    // (the rows are subscribed when it comes), else the data of the shown rows.
    void ResumeAfterHidden();
    void SetLinkedStock(stockkey_t key) { m_linkedStock = key; }
    // Chooses a tab as a click would.
    void SelectTab(int nIndex);
    // Scrolls to and selects the stock's row; waits for the server's order while one is asked.
    void GoToStockCode(stockkey_t key);
    // Re-applies the cells' text colours after a colour change.
    void RecolourCells();

    // ---- CItem ----
    // A list shows what its category holds: Reload, StopPush and Refresh leave it as it is.
    void Reload() override {}
    void StopPush() override {}
    void Refresh() override {}
    // Stores the mode and takes the fonts of that size (non-zero: large).
    void SetMode(int nMode) override;

    void OnQuoteData(void* pPacket) override;
    void OnDraw(CDC* pDC) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // ---- Row actions (mouse and keys) ----
    void OpenRow(rowlink_t* pLink);
    void SelectRow(rowlink_t* pLink);
    void ShowRowMenu(rowlink_t* pLink, CPoint point);

    // ---- Queries ----
    BOOL IsTopList() const { return ListType == 16 || ListType == 17; }
    // Windowed categories subscribe the rows around the shown ones and may sort on the server.
    BOOL IsWindowedCategory() const;
    BOOL IsServerSort();
    // What the columns need: 0x01 quotes, 0x02 fund flow, 0x04 finance, 0x08 ratings, 0x10
    // sector statistics.
    DWORD GetDataNeeds();
    // The tab strip's width for the layout: -1 without a window, 0 without tabs.
    int GetTabStripWidth();
    // Where the grid row of a stock is; -1 when it is not listed or has no row.
    int FindGridRow(stockkey_t key);

    CSkinHorizontalScrollbar m_HScroll;
    CSkinVerticleScrollbar m_VScroll;
    CStockList m_StockList;
    CGridCtrl m_Grid;
    CCustomTabCtrl m_TabCtrl;
    std::map<int, ICategoryNode*> m_mapPopupNodes; // command id -> category (host's)
    std::vector<int> m_arrTabCategory;             // category id of each tab
    int nColSort = -1;
    BOOL m_bSortAscending = FALSE;
    int ReportItem = -1;
    POINT m_ptHeaderMenu{};
    int m_nCategoryId = -1;
    int ListType = -1;
    ICategoryMgr* m_pCategoryTree = nullptr; // host's; released when the list lets go of it
    int m_nCategorySource = -1;
    int m_nLocalSortId = -1;
    std::vector<rowlink_t> m_pRowLinks; // one per row of m_StockList
    int m_nCurTab = -1;
    int m_nCheckedCmd = -1;
    BOOL m_bBlockMode = FALSE;
    stockkey_t m_linkedStock{};
    BOOL m_bSortPending = FALSE;
    BOOL m_bGotoPending = FALSE;
    stockkey_t m_gotoKey{};
    BOOL m_bMissedWhileHidden = FALSE; // a packet was dropped since the list was last shown
    // A left press on the header, until its release: whether it sized a column, and the stock
    // highlighted before it.
    BOOL m_bHeaderPress = FALSE;
    BOOL m_bHeaderSizing = FALSE;
    BOOL m_bHeaderFocusKept = FALSE;
    stockkey_t m_headerFocusKey{};
    int m_nHeaderFocusCol = -1;

    // What the data cells take from the last rebuild (and the last change of fonts): their
    // fonts, text and figures, and their background. The grid makes a row's cells when they are
    // first looked at, and they are filled then.
    struct cell_look_t {
        LOGFONT lfText{};
        LOGFONT lfFigures{};
        COLORREF crBk = 0;
    };
    cell_look_t m_cellLook;

protected:
    // IGridRowOwner
    void OnRowPlaced(LPARAM lItemData, int nRow) override;
    int CompareRows(LPARAM lItemData1, LPARAM lItemData2, LPARAM lParamSort) override;
    // A data cell the grid made when it was first asked for (shown, read, selected): it gets
    // what the rebuild would have given it, with the row's data as it is now.
    void OnCellMade(int nRow, int nCol, CGridCell* pCell) override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg LRESULT OnHScrollMsg(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnQuoteDataMsg(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGridVScrolled(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGridRowChanged(WPARAM wParam, LPARAM lParam);
    afx_msg void OnTabNotify(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnAddOwn();
    afx_msg void OnDelOwn();
    afx_msg void OnOpen();
    afx_msg void OnRankCategory(UINT nID);
    afx_msg void OnColumnSet(UINT nID);
    afx_msg void OnBlocks();
    afx_msg void OnAutoPage();
    afx_msg void OnDeleteColumn();
    afx_msg void OnInsertColumn(UINT nID);
    afx_msg void OnReplaceColumn(UINT nID);
    afx_msg void OnCategoryCommand(UINT nID);

    DECLARE_MESSAGE_MAP()

private:
    // Loading
    void ParseCodeList(const char* pText, int nLength);
    void ReplaceRowsFromSort(const quote_packet_t* pPacket);
    BOOL LoadFirstStockNode(ICategoryNode* pNode);
    void TakeCategoryTree(ICategoryMgr* pTree);
    // Sorting
    int SortOrder() const { return m_bSortAscending ? 0 : 1; }
    void SortLocally(int nColumnId);
    // The row links of the shown body rows, top to bottom.
    std::vector<const rowlink_t*> ShownLinks();
    void ApplyServerOrder(const quote_packet_t* pPacket);
    void FinishPendingSort();
    void SubscribeQuoteFields(const stockkey_t* pKeys, int nCount);
    // Packets
    void OnReport(const quote_packet_t* pPacket);
    void OnReportFields(const quote_packet_t* pPacket);
    // Copies each record into the row of its stock and rewrites that row; answers how many rows
    // changed.
    template <class TRecord, class FCopy>
    int ApplyToRows(const TRecord* pRecords, int n, FCopy copy);
    // Grid
    void UpdateRowCells(stock_row_t* pRow);
    // Format, font, background, text and text colour of a data cell of the row of that link.
    void FillDataCell(CGridCell& cell, int nColumnId, const rowlink_t& link);
    void RefreshFonts();
    void ShowSortMark();
    void ClearSortMark();
    void SetColumnWidthById(int nColumnId, int nColumn);
    void SetHeaderCell(int nColumn, int nColumnId, BOOL bWithFont);
    std::vector<int> ColumnIds();
    int ColumnIdAt(int nColumn);
    void LayoutTabStrip();
    // Places the bars beside the grid and draws them; false when they cannot be placed (no
    // parent, no grid), nothing done.
    bool LayoutScrollBars();
    void UpdateThumbs();
    // Commands
    BOOL RowKey(rowlink_t* pLink, stockkey_t* pKey);
    rowlink_t* LinkOfRow(int nRow);
    void OnTabSelected(int nItem, const RECT& rcText);
    void SwitchColumnSet(int nListType);
    int ColumnAtHeaderPoint();
    void ChangeOwnStocks(BOOL bAdd);
    void NoteHeaderPress(CPoint point);
    void RestoreHeaderFocus();
    // Selects and focuses the row of the stock (at that column), when it has one.
    void MarkRowOf(const stockkey_t& key, int nCol);
};
