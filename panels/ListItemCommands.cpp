// CListItem: what the user does with the list: header clicks, opening and choosing rows, the row
// menu, the category tabs with their popups, the commands, and the forwarding of mouse and key
// messages to the skinned bars.
#include "panels/ListItem.h"

#include "core/ChartDialogs.h"
#include "core/ColorFont.h"
#include "core/HostInterfaces.h"
#include "core/ListColumns.h"
#include "core/Panel.h"
#include "core/StockClass.h"
#include "core/StockProfile.h"
#include "core/TrellisApp.h"
#include "core/TrellisDlg.h"
#include "core/ViewIds.h"
#include "core/ViewMessages.h"
#include "core/ViewRecords.h"
#include "panels/RankingCategories.h"
#include "platform/base/textcodec.h"

#include <algorithm>
#include <cstring>

namespace {

// Both halves go through short, so a position left of or above the window keeps its sign: a low
// word of 0xFFFF gives x = -1, not 65535.
CPoint PointOf(LPARAM lParam)
{
    return CPoint(static_cast<short>(LOWORD(static_cast<DWORD>(lParam))), static_cast<short>(HIWORD(static_cast<DWORD>(lParam))));
}

// A node without a name gives an empty string instead of passing null to the converter.
CString NameOf(ICategoryNode* pNode) { return CString(plat::GbkToWide(pNode->GetName() ? pNode->GetName() : "").c_str()); }

// The command lives on this stack frame, so it can only be relied on for the duration of ShowView.
// Without a main dialog the call does nothing.
void SendViewCommand(int nViewId, const stockkey_t& key)
{
    viewcmd_t cmd{};
    cmd.nKind = 1;
    cmd.nViewId = nViewId;
    cmd.dwMarket = key.m_dwMarket;
    // The length is the destination's size, so m_szCode in the key must be at least as long as
    // szCode.
    std::memcpy(cmd.szCode, key.m_szCode, sizeof cmd.szCode);
    if (CtrellisDlg* pMain = GetExistingMainDlg())
        pMain->m_PanelMag.ShowView(&cmd);
}

} // namespace

// ---- Messages for the grid ----------------------------------------------------------------------

BOOL CListItem::PreTranslateMessage(MSG* pMsg)
{
    // Only messages for the grid window are looked at here. The code below runs before the grid
    // gets the message, and the FALSE at the end still lets the grid have it, so focus and
    // highlight read here are those from before the press.
    if (!pMsg || !::IsWindow(m_Grid.GetSafeHwnd()) || pMsg->hwnd != m_Grid.GetSafeHwnd())
        return CItem::PreTranslateMessage(pMsg);
    // Cell (0, 0) can only be measured when there is a row and a column. Without them rcHeader
    // means nothing, so each use of it depends on bCells.
    const bool bCells = m_Grid.GetRowCount() > 0 && m_Grid.GetColumnCount() > 0;
    CRect rcHeader;
    if (bCells)
        m_Grid.GetCellRect(0, 0, &rcHeader);
    // For key messages lParam holds no position; only the mouse cases use the point.
    const CPoint point = PointOf(pMsg->lParam);
    switch (pMsg->message) {
    case WM_LBUTTONDBLCLK:
        // The second press of a double click on the header is a press of its own: on a divider
        // it fits the column, elsewhere its release sorts again.
        if (bCells && point.y >= rcHeader.top && point.y <= rcHeader.bottom)
            NoteHeaderPress(point);
        // A double click within the header's height opens nothing. Row 0 is the header, so only
        // hits from row 1 up lead to a stock.
        if (bCells && (point.y < rcHeader.top || point.y > rcHeader.bottom)) {
            const CCellID cell = m_Grid.HitTestCell(point, TRUE);
            if (cell.row > 0 && cell.row < m_Grid.GetRowCount())
                OpenRow(LinkOfRow(cell.row));
        }
        break;
    case WM_KEYDOWN:
        if (pMsg->wParam == VK_RETURN) {
            // Enter opens the row the keyboard is on, wherever the mouse pointer is.
            const CCellID focus = m_Grid.GetFocusCell();
            if (bCells && focus.row > 0 && focus.row < m_Grid.GetRowCount())
                OpenRow(LinkOfRow(focus.row));
            break;
        }
        // The key is posted to the list itself, whose OnKeyDown passes it on to the bars. The
        // posted copy carries the list's window handle, so it fails the first test of this method
        // and does not come round again. Enter has left the case by then and is not forwarded.
        PostMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
        break;
    case WM_KEYUP:
        PostMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
        break;
    case WM_LBUTTONDOWN:
        // Cleared at each press, so a press on a row can't leave an old header press behind for
        // the release to act on.
        m_bHeaderPress = FALSE;
        // The row is chosen from the position before the grid handles the press. Below the last
        // row the hit fails the range test and the selection stays as it was.
        if (bCells && point.y >= rcHeader.bottom) {
            const CCellID cell = m_Grid.HitTestCell(point, TRUE);
            if (cell.row > 0 && cell.row < m_Grid.GetRowCount())
                SelectRow(LinkOfRow(cell.row));
        } else if (bCells && point.y >= rcHeader.top) {
            NoteHeaderPress(point);
        }
        break;
    case WM_LBUTTONUP: {
        // Only a press on a header that was no divider gesture sorts; either way the stock the
        // user highlighted keeps its highlight, which the grid moved to the first row on the press.
        const BOOL bSortClick = m_bHeaderPress && !m_bHeaderSizing;
        if (m_bHeaderPress)
            RestoreHeaderFocus();
        // The press is used up here, whichever branch follows, so a second release without a press
        // doesn't sort again.
        m_bHeaderPress = FALSE;
        if (!bCells) {
            TRACE(L"WM_LBUTTONUP nColumnCount=%d, nRowCount=%d\n", m_Grid.GetColumnCount(), m_Grid.GetRowCount());
        } else if (!bSortClick) {
            TRACE(L"WM_LBUTTONUP without a header click: no sort\n");
        } else if (point.y >= rcHeader.top && point.y <= rcHeader.bottom) {
            const CCellID cell = m_Grid.HitTestCell(point, TRUE);
            if (cell.col < 0 || cell.col >= m_Grid.GetColumnCount()) {
                TRACE(L"WM_LBUTTONUP cell.col=%d, nColumnCount=%d\n", cell.col, m_Grid.GetColumnCount());
            } else {
                // A newly clicked column starts descending, and clicking it again flips the order.
                // With column 5 sorted descending, a click on 5 gives ascending, the next one
                // descending again, and a click on 7 gives 7 descending.
                const BOOL bAscending = cell.col == nColSort && !m_bSortAscending;
                // This must come before nColSort changes: it restores the title of the column
                // nColSort still points to. Afterwards the old header would keep its arrow.
                ClearSortMark();
                nColSort = cell.col;
                m_bSortAscending = bAscending;
                RequestSort();
                m_Grid.Invalidate();
            }
        } else {
            TRACE(L"WM_LBUTTONUP pt.y=%d, rectCell.top=%d, rectCell.bottom=%d\n", point.y, rcHeader.top, rcHeader.bottom);
        }
        break;
    }
    case WM_RBUTTONDOWN:
        if (!bCells)
            break;
        // A right click on the header only records where it happened. ColumnAtHeaderPoint turns
        // the screen position back into a column when a column command runs.
        if (point.y < rcHeader.bottom) {
            CPoint ptScreen = point;
            m_Grid.ClientToScreen(&ptScreen);
            m_ptHeaderMenu = ptScreen;
        } else {
            const CCellID cell = m_Grid.HitTestCell(point, TRUE);
            if (cell.row > 0 && cell.row < m_Grid.GetRowCount())
                if (rowlink_t* pLink = LinkOfRow(cell.row)) {
                    // ShowRowMenu expects a point in the list's client area, while the message
                    // gives one in the grid's, so it goes through screen coordinates.
                    CPoint ptList = point;
                    m_Grid.ClientToScreen(&ptList);
                    ScreenToClient(&ptList);
                    ShowRowMenu(pLink, ptList);
                }
        }
        break;
    default:
        break;
    }
    return FALSE;
}

// Has to run before the grid handles the press, because the grid moves the focus then. The focused
// stock is kept by key and not by row number, as a sort may give it another row.
void CListItem::NoteHeaderPress(CPoint point)
{
    m_bHeaderPress = TRUE;
    // The grid sizes the column when the pointer hovers a divider or the press lands on one.
    const int nMode = m_Grid.GetMouseMode();
    m_bHeaderSizing = nMode == GMM_OVER_COLUMN_DIVIDER || nMode == GMM_OVER_ROW_DIVIDER || m_Grid.HitColumnEdge(point);
    const CCellID focus = m_Grid.GetFocusCell();
    // Stays false when the focus is on the header, on no row, or on a row without a stock;
    // RestoreHeaderFocus then leaves the highlight alone.
    m_bHeaderFocusKept = focus.row > 0 && RowKey(LinkOfRow(focus.row), &m_headerFocusKey);
    m_nHeaderFocusCol = focus.col;
}

// Clears the flag before marking, so one noted press restores the highlight once at most.
void CListItem::RestoreHeaderFocus()
{
    if (!m_bHeaderFocusKept)
        return;
    m_bHeaderFocusKept = FALSE;
    MarkRowOf(m_headerFocusKey, m_nHeaderFocusCol);
}

// Looks up the row the stock has now. If the stock is no longer in the list, FindGridRow gives -1
// and the highlight stays where it is.
void CListItem::MarkRowOf(const stockkey_t& key, int nCol)
{
    const int nRow = FindGridRow(key);
    if (nRow <= 0)
        return;
    // A noted column of -1 becomes 0, so the row can still be marked.
    const CCellID cell(nRow, std::max(0, nCol));
    if (!m_Grid.IsValid(cell))
        return;
    m_Grid.SelectRowSpan(cell);
    m_Grid.MoveFocusCell(cell);
}

BOOL CListItem::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The grid gets the first chance at a command; only what it doesn't handle goes on to the
    // list's own handlers.
    if (::IsWindow(m_Grid.GetSafeHwnd()) && m_Grid.OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CItem::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// ---- Row actions --------------------------------------------------------------------------------

BOOL CListItem::RowKey(rowlink_t* pLink, stockkey_t* pKey)
{
    // On failure *pKey is left untouched, so callers must check the result before using the key.
    if (!pLink || !pLink->pRow)
        return FALSE;
    *pKey = stockkey_t{};
    pKey->m_dwMarket = pLink->pRow->m_report.m_dwMarket;
    // All but the last byte of the row's code is copied into a key that was just zeroed, so a code
    // that fills its field still ends in a NUL. The key's buffer must be no shorter than the
    // row's.
    std::memcpy(pKey->m_szCode, pLink->pRow->m_report.m_szCode, sizeof pLink->pRow->m_report.m_szCode - 1);
    return TRUE;
}

// Lists of kinds 1 to 5 first hand the stock to the parent when it is a CPanel; with another
// parent the cast gives null and only the view opens.
void CListItem::OpenRow(rowlink_t* pLink)
{
    stockkey_t key{};
    if (!RowKey(pLink, &key))
        return;
    if (ListType >= 1 && ListType <= 5)
        if (auto* pPanel = dynamic_cast<CPanel*>(GetParent()))
            pPanel->SetStock(key);
    // The market is tested first, so a MARKET_CNBI row gets the plate view without being asked
    // whether it is an index.
    const int nView = key.m_dwMarket == MARKET_CNBI ? VIEW_PLATE_REALTIME
                      : GetIndexKind(key) != 0   ? VIEW_INDEX_REALTIME
                                                 : VIEW_STOCK_REALTIME;
    SendViewCommand(nView, key);
}

// Sets the list's own stock, then tells the parent in the way its kind calls for. Kinds without a
// case, such as 1 to 5, stop after SetStock.
void CListItem::SelectRow(rowlink_t* pLink)
{
    CWnd* pParent = GetParent();
    stockkey_t key{};
    if (!pParent || !RowKey(pLink, &key))
        return;
    SetStock(key, 0);
    // The message carries the address of a local key. That holds only because SendMessage returns
    // after the receiver is done: a receiver must copy the key, and posting the message would
    // leave a dangling pointer.
    const LPARAM lKey = reinterpret_cast<LPARAM>(&key);
    switch (ListType) {
    // Kind 6 opens the stock view for whatever row was chosen; it makes no distinction for plates
    // or indices as OpenRow does.
    case 6: {
        viewcmd_t cmd{};
        cmd.nKind = 1;
        cmd.nViewId = VIEW_STOCK_REALTIME;
        cmd.dwMarket = key.m_dwMarket;
        std::memcpy(cmd.szCode, key.m_szCode, sizeof cmd.szCode);
        ShowViewInMain(&cmd);
        break;
    }
    case 9:
    case 10:
    case 11:
    case 14:
        pParent->SendMessage(WM_LIST_ROW_SELECTED, 0, lKey);
        break;
    case 12:
        // The same message as for the kinds above, with wParam 1 so that the parent can tell this
        // list from them.
        pParent->SendMessage(WM_LIST_ROW_SELECTED, 1, lKey);
        break;
    case 16:
    case 17:
    case 18:
        pParent->SendMessage(WM_RANK_ROW_SELECTED, 0, lKey);
        break;
    case 19:
        pParent->SendMessage(WM_OWNLIST_ROW_SELECTED, 0, lKey);
        break;
    default:
        break;
    }
}

void CListItem::ShowRowMenu(rowlink_t* pLink, CPoint point)
{
    stockkey_t key{};
    if (!RowKey(pLink, &key))
        return;
    // Menu commands carry no row: their handlers ask GetStockKey. The clicked row's stock
    // therefore has to be set before the menu appears.
    SetStock(key, 0);
    CNewMenu menu;
    menu.CreatePopupMenu();
    if (ListType >= 1 && ListType <= 4) {
        menu.AppendMenu(MF_STRING, ID_LIST_OPEN, L"打开");
        menu.AppendMenu(MF_STRING, ID_LIST_BLOCKS, L"所属板块");
        CNewMenu ranks;
        ranks.CreatePopupMenu();
        AppendRankCategories(ranks);
        // Detach gives the popup to the outer menu, which destroys it along with itself. Without
        // it the local object would destroy the submenu when it goes out of scope.
        menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(ranks.Detach()), L"综合排名");
        CNewMenu sets;
        sets.CreatePopupMenu();
        // The ids are tied to the table in OnColumnSet, not to the order shown here; entries may
        // move, but an id must keep its meaning.
        sets.AppendMenu(MF_STRING, 65020, L"实时行情");
        sets.AppendMenu(MF_STRING, 65022, L"资金流");
        sets.AppendMenu(MF_STRING, 65021, L"财务股本");
        sets.AppendMenu(MF_STRING, 65023, L"Quenor特色列表");
        menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sets.Detach()), L"栏目切换");
        menu.AppendMenu(MF_STRING, ID_LIST_ADD_OWN, L"加入自选股");
        menu.AppendMenu(MF_STRING, ID_LIST_DEL_OWN, L"删除自选股");
        menu.AppendMenu(MF_STRING, ID_LIST_AUTO_PAGE, L"自动翻页");
    } else if (ListType >= 16 && ListType <= 18) {
        menu.AppendMenu(MF_STRING, ID_LIST_ADD_OWN, L"加入自选股");
        menu.AppendMenu(MF_STRING, ID_LIST_DEL_OWN, L"删除自选股");
        menu.AppendMenu(MF_STRING, ID_LIST_BLOCKS, L"所属板块");
    } else {
        // The remaining kinds have no row menu, though the right click has already made the row's
        // stock the current one.
        return;
    }
    ClientToScreen(&point);
    menu.TrackPopupMenu(TPM_LEFTALIGN, point.x, point.y, this);
}

// ---- Category tabs ------------------------------------------------------------------------------

void CListItem::OnTabNotify(NMHDR* pNMHDR, LRESULT* pResult)
{
    // The tab strip's notification must begin with an NMHDR and be a whole tabnotify_t, since the
    // item and its text rectangle are read past the header.
    const auto* pNotify = reinterpret_cast<const tabnotify_t*>(pNMHDR);
    if (pNotify && pNotify->nItem >= 0)
        OnTabSelected(pNotify->nItem, pNotify->rectText);
    if (pResult)
        *pResult = 0;
}

void CListItem::SelectTab(int nIndex)
{
    if (!::IsWindow(m_TabCtrl.GetSafeHwnd()) || nIndex < 0 || nIndex >= m_TabCtrl.GetItemCount())
        return;
    m_TabCtrl.SetCurSel(nIndex, FALSE);
    // There is no text rectangle here, so a group's popup opens relative to the top left corner of
    // the tab strip.
    OnTabSelected(nIndex, RECT{});
}

// A tab leads to one of three things: the linked stock's block (kind 18, tab 1), a category loaded
// straight away, or a popup whose choice arrives later in OnCategoryCommand.
void CListItem::OnTabSelected(int nItem, const RECT& rcText)
{
    if (ListType == 18 && nItem == 1) {
        if (m_linkedStock.m_szCode[0] != '\0') {
            LoadBlock(m_linkedStock);
        } else {
            m_nCategoryId = -1;
            // Deleting from the bottom keeps the indices of the rows still to go valid, and the
            // fixed header stays. The grid rows go before m_pRowLinks is cleared, because their
            // column 0 holds pointers into it.
            for (int r = m_Grid.GetRowCount() - 1; r >= m_Grid.GetFixedRowCount(); --r)
                m_Grid.DeleteRow(r);
            // The rows go with their grid rows: an empty list asks the server for nothing and
            // subscribes nothing on the refresh.
            m_StockList.Lock();
            m_StockList.Clear();
            m_pRowLinks.clear();
            // GoToStockCode puts off its jump while this flag is set, so it mustn't stay set for a
            // list that was emptied.
            m_bSortPending = FALSE;
            m_StockList.Unlock();
            m_Grid.Invalidate();
        }
        m_nCurTab = 1;
        return;
    }
    CRect rcTab;
    m_TabCtrl.GetWindowRect(&rcTab);
    // The text rectangle is relative to the tab strip and is moved to screen coordinates for the
    // popup: a strip at x = 100 and a text at 30 give 130.
    rcTab = CRect(rcTab.left + rcText.left, rcTab.top + rcText.top, rcTab.left + rcText.right, rcTab.top + rcText.bottom);

    // Ids of the previous popup stop resolving here, even if the method returns early below. The
    // map only borrows the nodes, which belong to the category tree.
    m_mapPopupNodes.clear();
    if (nItem < 0 || nItem >= static_cast<int>(m_arrTabCategory.size()) || !m_pCategoryTree)
        return;
    ICategoryNode* pNode = m_pCategoryTree->GetCategory(m_arrTabCategory[static_cast<std::size_t>(nItem)]);
    if (!pNode)
        return;
    if (pNode->HasStocks()) {
        // Choosing the current tab again doesn't reload it. A real change also drops the check
        // mark, which belonged to a popup member no longer shown.
        if (nItem != m_nCurTab) {
            LoadCategory(pNode);
            m_nCheckedCmd = -1;
            m_nCurTab = nItem;
        }
        return;
    }
    // A group: a popup of its members, one command id per category, however many there are.
    UINT nNextId = ID_LIST_CATEGORY_FIRST;
    // Ids are given out in the order of the walk, so an unchanged group gets the same ids each
    // time it opens, which lets m_nCheckedCmd find the entry to check. Once the id range is used
    // up, further entries are left out.
    const auto addEntry = [&](CNewMenu& target, ICategoryNode* pEntry, UINT nFlags) {
        if (nNextId > ID_LIST_CATEGORY_LAST)
            return;
        const UINT nId = nNextId++;
        m_mapPopupNodes[static_cast<int>(nId)] = pEntry;
        target.AppendMenu(MF_STRING | nFlags | (static_cast<int>(nId) == m_nCheckedCmd ? MF_CHECKED : 0), nId,
                          NameOf(pEntry).GetString());
    };
    CNewMenu menu;
    menu.CreatePopupMenu();
    // The popup goes three levels deep. A node with stocks becomes an entry and one without
    // becomes a submenu, except at the third level, where nodes without stocks are skipped.
    for (ICategoryNode* pChild = pNode->GetFirstChild(); pChild; pChild = pChild->GetNext()) {
        if (pChild->HasStocks()) {
            addEntry(menu, pChild, 0);
            continue;
        }
        CNewMenu sub;
        sub.CreatePopupMenu();
        int nRunning = 0;
        for (ICategoryNode* pGrand = pChild->GetFirstChild(); pGrand; pGrand = pGrand->GetNext()) {
            if (pGrand->HasStocks()) {
                // Starts a new menu column after every 20 entries: entries 0 to 19 fill the first,
                // 20 opens the second, 40 the third. Submenus aren't counted.
                addEntry(sub, pGrand, nRunning > 0 && nRunning % 20 == 0 ? MF_MENUBARBREAK : 0);
                ++nRunning;
                continue;
            }
            CNewMenu subsub;
            subsub.CreatePopupMenu();
            for (ICategoryNode* p = pGrand->GetFirstChild(); p; p = p->GetNext())
                if (p->HasStocks())
                    addEntry(subsub, p, 0);
            sub.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(subsub.Detach()), NameOf(pGrand).GetString());
        }
        menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.Detach()), NameOf(pChild).GetString());
    }
    // The group counts as the current tab even if the popup is dismissed, so going back to the
    // earlier category tab loads it again.
    m_nCurTab = nItem;
    menu.TrackPopupMenu(TPM_LEFTALIGN, rcTab.left - 10, rcTab.top + 20, this);
}

// The command arrives after the popup has closed, so the id is looked up in the map that
// OnTabSelected left behind. An id without an entry is ignored.
void CListItem::OnCategoryCommand(UINT nID)
{
    const auto it = m_mapPopupNodes.find(static_cast<int>(nID));
    if (it == m_mapPopupNodes.end())
        return;
    m_nCheckedCmd = static_cast<int>(nID);
    LoadCategory(it->second);
}

// ---- Commands -----------------------------------------------------------------------------------

void CListItem::ChangeOwnStocks(BOOL bAdd)
{
    stockkey_t key{};
    if (!GetStockKey(&key) || !m_pDataRequest)
        return;
    if (bAdd)
        m_pDataRequest->AddSelfSelectStk(key.m_szCode, key.m_dwMarket);
    else
        m_pDataRequest->DelSelfSelectStk(key.m_szCode, key.m_dwMarket);
    // The list reloads itself first if it shows this category; the parent is told in either case,
    // so it can refresh what else depends on the user's stocks.
    if (m_nCategoryId == 999999)
        ReloadFavourites();
    if (CWnd* pParent = GetParent())
        pParent->SendMessage(WM_OWNLIST_CHANGED, 0, 0);
}

void CListItem::OnAddOwn() { ChangeOwnStocks(TRUE); }
void CListItem::OnDelOwn() { ChangeOwnStocks(FALSE); }

// Uses the current stock rather than a row, and opens the stock view without OpenRow's choice
// between plate, index and stock.
void CListItem::OnOpen()
{
    stockkey_t key{};
    if (GetStockKey(&key))
        SendViewCommand(VIEW_STOCK_REALTIME, key);
}

void CListItem::OnRankCategory(UINT nID)
{
    const int nCategory = RankCommandToCategory(nID);
    if (nCategory < 0)
        return;
    if (CtrellisDlg* pMain = GetExistingMainDlg())
        pMain->ShowSynthSortDlg(nCategory);
}

void CListItem::SwitchColumnSet(int nListType)
{
    // A parent that keeps a sort for each set (the list panel) switches the set itself.
    if (CWnd* pParent = GetParent())
        if (pParent->SendMessage(WM_LIST_COLUMNSET_CHANGED, static_cast<WPARAM>(nListType), 0) != 0)
            return;
    // The parent has been asked by now, even for the set already shown; only a list that switches
    // by itself stops here.
    if (nListType == ListType)
        return;
    // Read before SetupColumns, since nColSort is a position in the old set. The id survives the
    // change: a column at position 6 may sit at 9 in the new set.
    const int nSortId = GetSortColumnId();
    SetListKind(nListType);
    SetupColumns(nListType);
    // The column sorted by stays where the new set has it; else the list is unsorted.
    nColSort = -1;
    if (nSortId != -1)
        SetSortColumnById(nSortId);
    // Comes last, because the rows' cells are filled by the column ids in the new header.
    RebuildRows();
}

void CListItem::OnColumnSet(UINT nID)
{
    // The index is the id's distance from the first one, so nID must be one of these four: 65022
    // gives index 2 and with it set 2.
    static const int kKinds[] = {1, 3, 2, 4}; // 65020 quotes, 65021 finance, 65022 fund flow, 65023 ratings
    SwitchColumnSet(kKinds[nID - ID_LIST_COLUMNSET_FIRST]);
}

void CListItem::OnBlocks()
{
    stockkey_t key{};
    if (GetStockKey(&key))
        ShowStockBlocks(key, this);
}

// Moves one page per call and starts again at the top after the last page.
void CListItem::OnAutoPage()
{
    if (!::IsWindow(m_Grid.GetSafeHwnd()))
        return;
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    int nPos = 0;
    int nLimit = 0;
    if (::FlatSB_GetScrollInfo(m_Grid.GetSafeHwnd(), SB_VERT, &si)) {
        nPos = si.nPos;
        // The highest position a bar can reach is nMax - nPage + 1: with nMax 999 and a page of
        // 200 it is 800. Comparing with nMax itself would never find the end.
        nLimit = si.nMax - static_cast<int>(si.nPage) + 1;
    } else {
        nPos = m_Grid.GetScrollPos(SB_VERT);
        nLimit = m_Grid.GetScrollLimit(SB_VERT);
    }
    // With nothing to scroll both values are 0, which counts as the end and goes to the top.
    m_Grid.SendMessage(WM_VSCROLL, nPos >= nLimit ? SB_TOP : SB_PAGEDOWN, 0);
}

// The saved screen point is tested against the grid as it is now, so a scroll or a column change
// since the right click changes the answer.
int CListItem::ColumnAtHeaderPoint()
{
    CPoint point = m_ptHeaderMenu;
    m_Grid.ScreenToClient(&point);
    return m_Grid.HitTestCell(point, TRUE).col;
}

void CListItem::OnDeleteColumn()
{
    const int c = ColumnAtHeaderPoint();
    // Column 0 holds the row links: it stays.
    if (c <= 0)
        return;
    m_Grid.DeleteColumn(c);
    // Keeps nColSort on the same column: with 5 sorted, deleting 3 makes it 4, deleting 7 leaves
    // it, and deleting 5 leaves the list unsorted.
    if (nColSort == c)
        nColSort = -1;
    else if (nColSort > c)
        --nColSort;
    m_Grid.Invalidate();
}

void CListItem::OnInsertColumn(UINT nID)
{
    const int c = ColumnAtHeaderPoint();
    if (c < 0)
        return;
    // The command's distance from the first id of the range is the column id itself.
    const int id = static_cast<int>(nID - ID_LIST_INSERT_COLUMN_FIRST);
    m_Grid.InsertColumn(GetColumnTitle(id).GetString(), c);
    // The column must exist before its header cell can be written. The new cell has no list font
    // yet, hence TRUE; OnReplaceColumn passes FALSE because its cell keeps the one it has.
    SetHeaderCell(c, id, TRUE);
    if (CGridCell* pCell = m_Grid.GetCell(0, c))
        pCell->m_nFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    // A column inserted at or left of the sorted one pushes that one right: with 5 sorted,
    // inserting at 5 makes it 6.
    if (nColSort >= c)
        ++nColSort;
    RebuildRows();
}

void CListItem::OnReplaceColumn(UINT nID)
{
    const int c = ColumnAtHeaderPoint();
    if (c < 0)
        return;
    const int id = static_cast<int>(nID - ID_LIST_REPLACE_COLUMN_FIRST);
    SetHeaderCell(c, id, FALSE);
    if (CGridCell* pCell = m_Grid.GetCell(0, c))
        pCell->m_nFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    // The header now carries another column id, so the cells must be made again to show that
    // column's data.
    RebuildRows();
}

// ---- Forwarding to the bars ---------------------------------------------------------------------

BOOL CListItem::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    // Packs the message again as Windows sends it, flags low and distance high. The WORD cast
    // keeps the bits of a backward turn: -120 becomes 0xFF88, which reads as -120 again through a
    // short.
    if (::IsWindow(m_HScroll.GetSafeHwnd()))
        m_HScroll.PostMessage(WM_MOUSEWHEEL, MAKEWPARAM(nFlags, static_cast<WORD>(zDelta)), MAKELPARAM(pt.x, pt.y));
    if (::IsWindow(m_VScroll.GetSafeHwnd()))
        m_VScroll.UpdateThumbPosition();
    return CItem::OnMouseWheel(nFlags, zDelta, pt);
}

void CListItem::OnMouseMove(UINT nFlags, CPoint point)
{
    if (::IsWindow(m_HScroll.GetSafeHwnd()))
        m_HScroll.PostMessage(WM_MOUSEMOVE, nFlags, MAKELPARAM(point.x, point.y));
    if (::IsWindow(m_VScroll.GetSafeHwnd()))
        m_VScroll.UpdateThumbPosition();
    CItem::OnMouseMove(nFlags, point);
}

void CListItem::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Keys pressed in the grid get here too, posted by PreTranslateMessage. The repeat count goes
    // back into the low word and the flags into the high word.
    if (::IsWindow(m_HScroll.GetSafeHwnd()))
        m_HScroll.PostMessage(WM_KEYDOWN, nChar, MAKELPARAM(nRepCnt, nFlags));
    if (::IsWindow(m_VScroll.GetSafeHwnd()))
        m_VScroll.UpdateThumbPosition();
    CItem::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CListItem::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (::IsWindow(m_HScroll.GetSafeHwnd()))
        m_HScroll.PostMessage(WM_KEYUP, nChar, MAKELPARAM(nRepCnt, nFlags));
    if (::IsWindow(m_VScroll.GetSafeHwnd()))
        m_VScroll.UpdateThumbPosition();
    CItem::OnKeyUp(nChar, nRepCnt, nFlags);
}

LRESULT CListItem::OnHScrollMsg(WPARAM wParam, LPARAM lParam)
{
    if (::IsWindow(m_HScroll.GetSafeHwnd()))
        m_HScroll.PostMessage(WM_HSCROLL, wParam, lParam);
    return 0;
}

void CListItem::OnLButtonDown(UINT nFlags, CPoint point)
{
    // The focus doesn't stay on the list: OnSetFocus hands it on to the grid.
    if ((GetStyle() & WS_TABSTOP) && ::IsWindow(m_TabCtrl.GetSafeHwnd()) && m_TabCtrl.GetCurSel() >= 0)
        SetFocus();
    if (::IsWindow(m_HScroll.GetSafeHwnd()) && ::IsWindow(m_Grid.GetSafeHwnd())) {
        CRect rcGrid;
        m_Grid.GetClientRect(&rcGrid);
        const int w = GetTabStripWidth();
        // Shifts the click towards the bar's own origin, following LayoutScrollBars: the bar
        // begins after the tab strip, or 1 pixel in when there is none. With a strip of 300 and a
        // grid 400 high, a click at (340, 410) becomes (40, 6). Clicks above the bar give a
        // negative y.
        const int x = w > 0 ? point.x - (rcGrid.left + w) : point.x - (rcGrid.left + 1);
        const int y = point.y - rcGrid.bottom - 4;
        m_HScroll.PostMessage(WM_LBUTTONDOWN, nFlags, MAKELPARAM(x, y));
    }
    UpdateThumbs();
    CItem::OnLButtonDown(nFlags, point);
}
