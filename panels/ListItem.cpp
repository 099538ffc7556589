// CListItem: list kinds, category tabs, loading, subscriptions, sorting, packets and timers.
#include "panels/ListItem.h"

#include "core/CategoryIds.h"
#include "core/ColorFont.h"
#include "core/HostInterfaces.h"
#include "core/ListColumns.h"
#include "core/QuoteMarshal.h"
#include "core/RowConverters.h"
#include "core/StockProfile.h"
#include "core/StockTime.h"
#include "core/ViewMessages.h"
#include "panels/ListCodeText.h"
#include "platform/base/textcodec.h"

#include <algorithm>
#include <cstring>
#include <string>

IMPLEMENT_DYNCREATE(CListItem, CItem)

BEGIN_MESSAGE_MAP(CListItem, CItem)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_TIMER()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SETFOCUS()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEWHEEL()
    ON_WM_MOUSEMOVE()
    ON_WM_KEYDOWN()
    ON_WM_KEYUP()
    ON_MESSAGE(WM_HSCROLL, OnHScrollMsg)
    ON_MESSAGE(WM_QUOTE_DATA, OnQuoteDataMsg)
    ON_MESSAGE(WM_GRID_VSCROLLED, OnGridVScrolled)
    ON_MESSAGE(WM_GRID_ROWCHANGED, OnGridRowChanged)
    ON_NOTIFY(TABN_SELECTED, IDC_LIST_TABS, OnTabNotify)
    ON_COMMAND(ID_LIST_ADD_OWN, OnAddOwn)
    ON_COMMAND(ID_LIST_DEL_OWN, OnDelOwn)
    ON_COMMAND(ID_LIST_OPEN, OnOpen)
    ON_COMMAND_RANGE(65004, 65019, OnRankCategory)
    ON_COMMAND_RANGE(ID_LIST_COLUMNSET_FIRST, ID_LIST_COLUMNSET_LAST, OnColumnSet)
    ON_COMMAND(ID_LIST_BLOCKS, OnBlocks)
    ON_COMMAND(ID_LIST_AUTO_PAGE, OnAutoPage)
    ON_COMMAND(ID_LIST_DELETE_COLUMN, OnDeleteColumn)
    ON_COMMAND_RANGE(ID_LIST_INSERT_COLUMN_FIRST, ID_LIST_INSERT_COLUMN_LAST, OnInsertColumn)
    ON_COMMAND_RANGE(ID_LIST_REPLACE_COLUMN_FIRST, ID_LIST_REPLACE_COLUMN_LAST, OnReplaceColumn)
    ON_COMMAND_RANGE(ID_LIST_CATEGORY_FIRST, ID_LIST_CATEGORY_LAST, OnCategoryCommand)
END_MESSAGE_MAP()

namespace {

// The key of a market and a code field read up to nMax characters.
stockkey_t KeyOf(DWORD dwMarket, const char* pCode, std::size_t nMax)
{
    stockkey_t key{};
    key.m_dwMarket = dwMarket;
    std::size_t n = 0;
    // The scan ends at nMax, at the key's last byte or at a terminator, whichever comes first. A
    // record whose code field is full and not terminated is thus read no further than nMax, and
    // the zeroed key still ends its text.
    while (n < nMax && n < sizeof(key.m_szCode) - 1 && pCode[n] != '\0')
        ++n;
    std::memcpy(key.m_szCode, pCode, n);
    return key;
}

// How many records of nRecordSize the packet really carries: its count, bounded by its bytes.
int RecordsIn(const quote_packet_t* pPacket, std::size_t nRecordSize, std::size_t nHead = 0)
{
    // The head is compared with the length before it is subtracted, as the unsigned difference
    // would otherwise wrap to a huge number. For example, 100 bytes with records of 40 and a count
    // of 5 give 2. Null data gives 0, so callers may pass the pointer on together with the count.
    if (!pPacket->m_pData || pPacket->m_nCount <= 0 || pPacket->m_nDataLen < nHead)
        return 0;
    const std::size_t nFit = (pPacket->m_nDataLen - nHead) / nRecordSize;
    return static_cast<int>(std::min<std::size_t>(nFit, static_cast<std::size_t>(pPacket->m_nCount)));
}

bool Holds(const std::vector<int>& vec, int nId) { return std::find(vec.begin(), vec.end(), nId) != vec.end(); }

} // namespace

CListItem::CListItem() = default;

CListItem::~CListItem()
{
    // The profile pages through this grid only while it exists.
    CStockProfile* pProfile = GetStockProfile();
    if (pProfile->m_pLastListGrid == &m_Grid)
        pProfile->m_pLastListGrid = nullptr;
    m_pRowLinks.clear();
    TakeCategoryTree(nullptr);
}

// ---- List kinds ---------------------------------------------------------------------------------

void CListItem::SetListKind(int nListType)
{
    // Indexed by the list kind; entry 0 is not reached, because kinds below 1 return first. A
    // source of 0 means that the categories depend on the list's stock, as BuildCategoryTabs
    // shows. Kind 7, for example, takes source 4, and kinds 1 to 5 share source 1.
    static const int kSource[20] = {-1, 1, 1, 1, 1, 1, 0, 4, 5, 2, 2, 2, 0, 0, 3, 0, 0, 0, 6, 7};
    if (nListType < 1 || nListType > 19)
        return;
    ListType = nListType;
    m_nCategorySource = kSource[nListType];
    if (nListType <= 5)
        GetStockProfile()->m_pLastListGrid = &m_Grid;
}

BOOL CListItem::IsWindowedCategory() const
{
    // The categories named here are subscribed whole and sorted locally. Any other category is
    // subscribed only around its visible rows, and the server may sort it, since the figures of
    // its remaining rows may be out of date here.
    const int id = m_nCategoryId;
    return !((id >= 970050 && id <= 970053) || id == 990001 || id == 990002 || id == CATEGORY_MY_STOCKS);
}

BOOL CListItem::IsServerSort()
{
    const int id = GetSortColumnId();
    return id != -1 && GetStockProfile()->IsServerSortColumn(id) && IsWindowedCategory();
}

// ---- Creation and destruction -------------------------------------------------------------------

int CListItem::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CItem::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (m_pDataRequest)
        m_pDataRequest->AddCallBack(this);
    CRect rc;
    GetClientRect(&rc);
    if (!m_Grid.Create(rc, this))
        return -1;
    CColorFont* pColors = GetColorFont();
    m_Grid.SetRowOwner(this);
    m_Grid.SetEditable(FALSE);
    m_Grid.SetListMode(TRUE);
    m_Grid.SetSingleRowSelection(TRUE);
    m_Grid.EnableDragAndDrop(TRUE);
    m_Grid.SetGridLines(GRIDLINES_NONE);
    m_Grid.SetRowResize(FALSE);
    m_Grid.SetColumnResize(TRUE);
    m_Grid.SetSortOnHeaderClick(FALSE); // the list sorts on header clicks itself
    m_Grid.SetBkColor(pColors->m_clrRoles[CColorFont::clrBaseBK]);
    m_Grid.SetTextBkColor(pColors->m_clrRoles[CColorFont::clrBaseBK]);
    m_Grid.SetHighLightColor(pColors->m_clrRoles[CColorFont::clrListSelect]);
    m_Grid.Invalidate();
    m_Grid.HideScrollBars();

    m_TabCtrl.Create(L"CCustomTabCtrl", L"", WS_CHILD | WS_VISIBLE, CRect(), this, IDC_LIST_TABS);
    const auto& fonts = m_nMode != 0 ? pColors->m_lfBig : pColors->m_lfNormal;
    m_TabCtrl.SetControlFont(&fonts[CColorFont::lfTabCrlHor], TRUE);

    // The order matters: SetListKind fixes the source that BuildCategoryTabs reads, and
    // SetupColumns makes the columns among which SetSortColumnById looks for id 6.
    SetListKind(ListType);
    SetupColumns(ListType);
    SetSortColumnById(6);
    BuildCategoryTabs();
    if (ListType == 16) {
        m_nCategoryId = 110002;
        RequestSort();
    } else if (ListType == 17) {
        SetTopListCategory(110003);
    }

    // The bars are the list's siblings, so they can stand outside its rectangle.
    CWnd* pParent = GetParent();
    const DWORD dwBarStyle = WS_CHILD | WS_VISIBLE | WS_GROUP | SS_NOTIFY;
    m_VScroll.m_pTarget = &m_Grid;
    m_HScroll.m_pTarget = &m_Grid;
    if (pParent) {
        m_VScroll.Create(nullptr, dwBarStyle, CRect(), pParent, IDC_LIST_VSCROLL);
        m_HScroll.Create(nullptr, dwBarStyle, CRect(), pParent, IDC_LIST_HSCROLL);
    }
    LayoutTabStrip();
    LayoutScrollBars();
    return 0;
}

void CListItem::OnDestroy()
{
    KillTimer(IDT_LIST_REFRESH);
    KillTimer(IDT_LIST_SCROLLED);
    if (m_pDataRequest)
        m_pDataRequest->RemoveCallBack(this);
    // The bars are children of the parent window, so Windows does not destroy them together with
    // the list; they have to be destroyed here.
    if (::IsWindow(m_VScroll.GetSafeHwnd()))
        m_VScroll.DestroyWindow();
    if (::IsWindow(m_HScroll.GetSafeHwnd()))
        m_HScroll.DestroyWindow();
    CItem::OnDestroy();
}

// The list holds one tree at a time and releases it when another takes its place. Null gives up
// the held tree, as in the destructor, while the same pointer handed in again is kept without a
// release.
void CListItem::TakeCategoryTree(ICategoryMgr* pTree)
{
    // A tree given up is released, also when new tabs replace it.
    if (m_pCategoryTree && m_pCategoryTree != pTree)
        m_pCategoryTree->Release();
    m_pCategoryTree = pTree;
}

// ---- Category tabs ------------------------------------------------------------------------------

BOOL CListItem::LoadFirstStockNode(ICategoryNode* pNode)
{
    // Goes down through first children only, without trying their siblings, and loads the first
    // node on that path that has stocks. A null node gives FALSE.
    for (; pNode; pNode = pNode->GetFirstChild())
        if (pNode->HasStocks()) {
            LoadCategory(pNode);
            return TRUE;
        }
    return FALSE;
}

// Fetches the tree for the list's source, makes a tab for each child of the parent node, then
// loads a category and selects its tab. m_arrTabCategory holds the category id of the tab at the
// same index, so the tabs and this array must be emptied and filled together.
void CListItem::BuildCategoryTabs()
{
    m_bBlockMode = FALSE;
    if (::IsWindow(m_TabCtrl.GetSafeHwnd()))
        m_TabCtrl.DeleteAllItems();
    m_arrTabCategory.clear();

    stockkey_t key{};
    if (m_nCategorySource != 0) {
        if (m_pDataRequest)
            TakeCategoryTree(m_pDataRequest->GetCategory(m_nCategorySource));
    } else if (GetStockKey(&key) && m_pDataRequest) {
        // With source 0 the stock decides: a sector uses the tree of blocks, with its own code as
        // the category number, and any other stock uses the categories found for it. Without a
        // stock, the tree held before stays.
        if (key.m_dwMarket == MARKET_CNBI) {
            TakeCategoryTree(m_pDataRequest->GetBlockRoot());
            m_bBlockMode = TRUE;
        } else {
            TakeCategoryTree(m_pDataRequest->GetStockCategories(key));
        }
    }

    ICategoryNode* pParentNode = nullptr;
    // In block mode the code is read as a number, so "000123" looks for category 123.
    if (m_pCategoryTree)
        pParentNode = m_bBlockMode ? m_pCategoryTree->GetCategory(std::atoi(key.m_szCode)) : m_pCategoryTree->GetRoot();
    if (m_pCategoryTree && pParentNode && ::IsWindow(m_TabCtrl.GetSafeHwnd())) {
        for (ICategoryNode* pChild = pParentNode->GetFirstChild(); pChild; pChild = pChild->GetNext()) {
            m_TabCtrl.InsertItem(m_TabCtrl.GetItemCount(), CString(plat::GbkToWide(pChild->GetName()).c_str()));
            m_arrTabCategory.push_back(pChild->GetId());
        }
    }
    if (::IsWindow(m_TabCtrl.GetSafeHwnd())) {
        m_TabCtrl.AddStyle(TABSTYLE_AUTOHIDEBUTTONS);
        m_TabCtrl.RecalcLayout(TABLAYOUT_REFIT, m_TabCtrl.GetCurSel());
        m_TabCtrl.Invalidate();
    }
    if (!m_pCategoryTree || !pParentNode)
        return;

    if (ListType >= 1 && ListType <= 5) {
        ICategoryNode* pAll = m_pCategoryTree->GetCategory(CATEGORY_HS_A);
        if (!pAll)
            return;
        // This load comes before the search for the tab, because LoadCategory sets the
        // m_nCategoryId that is searched for.
        LoadFirstStockNode(pAll);
        if (m_TabCtrl.GetItemCount() > 0) {
            // The tab of the category shown, so that the strip names what the list holds and a
            // click on another tab loads it; the second tab when the category has none.
            const auto it = std::find(m_arrTabCategory.begin(), m_arrTabCategory.end(), m_nCategoryId);
            const int nTab = it != m_arrTabCategory.end() ? static_cast<int>(it - m_arrTabCategory.begin()) : 1;
            m_TabCtrl.SetCurSel(nTab, FALSE);
            m_nCurTab = nTab;
        }
        return;
    }
    // A parent that has stocks of its own is shown itself, and no tab is selected for it.
    if (pParentNode->HasStocks()) {
        LoadCategory(pParentNode);
        return;
    }
    ICategoryNode* pFirst = pParentNode->GetFirstChild();
    int nIndex = 0;
    // -1 means that no category was chosen yet. If the category held is among the new tabs, only
    // its tab is selected and nothing is loaded here; if it is not, the first one with stocks is
    // loaded and the first tab selected.
    if (m_nCategoryId == -1) {
        LoadFirstStockNode(pFirst);
    } else {
        const auto it = std::find(m_arrTabCategory.begin(), m_arrTabCategory.end(), m_nCategoryId);
        if (it != m_arrTabCategory.end())
            nIndex = static_cast<int>(it - m_arrTabCategory.begin());
        else
            LoadFirstStockNode(pFirst);
    }
    if (nIndex < m_TabCtrl.GetItemCount()) {
        m_TabCtrl.SetCurSel(nIndex, FALSE);
        m_nCurTab = nIndex;
    }
}

// ---- Loading a category -------------------------------------------------------------------------

void CListItem::LoadCategory(ICategoryNode* pNode)
{
    if (!pNode)
        return;
    // Another category starts at its top: the place in a longer one may lie past its end. A
    // reload of the one shown (the own stocks after a change) keeps its place.
    if (pNode->GetId() != m_nCategoryId && ::IsWindow(m_Grid.GetSafeHwnd()))
        m_Grid.SetScrollPosition(0, SB_VERT);
    m_nCategoryId = pNode->GetId();
    GetStockProfile()->m_nCurCategory = m_nCategoryId;
    // An order asked for the previous category will not come for this one.
    m_bSortPending = FALSE;
    m_StockList.Clear();
    int nLength = 0;
    // The node is asked twice: without a buffer it gives the length of its text, then it fills a
    // buffer of that size.
    pNode->GetStockList(nullptr, &nLength);
    if (nLength > 0) {
        // One byte more than asked for, so the text ends whatever the host writes.
        std::string text(static_cast<std::size_t>(nLength) + 1, '\0');
        int nGot = nLength;
        pNode->GetStockList(text.data(), &nGot);
        // The second call reports a length of its own. Holding it between 0 and nLength keeps
        // ParseCodeList inside the buffer.
        nGot = std::clamp(nGot, 0, nLength);
        ParseCodeList(text.data(), nGot);
    }
    // The grid's rows reach the list's rows through links, so they must be rebuilt after each
    // change of the list. This runs for an empty category too, so that the rows of the previous
    // one do not stay on the screen.
    RebuildRows();
}

void CListItem::ParseCodeList(const char* pText, int nLength)
{
    m_StockList.Clear();
    std::string_view text(pText, static_cast<std::size_t>(nLength));
    // The text ends at its first zero byte; when there is none, find gives npos and substr keeps
    // the whole.
    text = text.substr(0, text.find('\0'));
    const std::vector<stockkey_t> keys = ParseCodeText(text);
    m_StockList.Reserve(static_cast<int>(keys.size()));
    // Each row is made and filled from the tables while it is at hand, in one pass: a market's
    // rows are megabytes, that a pass a table would read again each time.
    IFinanceTable* pFinance = m_pDataRequest ? m_pDataRequest->GetFinanceTable() : nullptr;
    IRatingTable* pRating = m_pDataRequest ? m_pDataRequest->GetRatingTable() : nullptr;
    IStkCodeTable* pCodes = m_pDataRequest ? m_pDataRequest->GetCodeTable() : nullptr;
    stock_row_t row;
    for (const stockkey_t& key : keys) {
        row.m_report.m_dwMarket = key.m_dwMarket;
        std::memcpy(row.m_report.m_szCode, key.m_szCode, 6);
        // A repeated key's row is the first one's, emptied again by Add.
        stock_row_t* pRow = m_StockList.GetAt(m_StockList.Add(row));
        if (pFinance)
            if (const stockfinance_t* pRecord = pFinance->Find(key))
                pRow->m_finance = *pRecord;
        if (pRating)
            if (const stockrating_t* pRecord = pRating->Find(key))
                pRow->m_rating = *pRecord;
        if (pCodes)
            if (const stkcode_t* pCode = pCodes->FindByKey(key)) {
                CopyGbkField(pRow->m_report.m_szName, sizeof(pRow->m_report.m_szName), pCode->m_strName);
                pRow->m_code = *pCode;
            }
    }
}

// The rows made here carry only a market and a code, in the order of the packet. The caller then
// rebuilds the grid and subscribes the visible rows, which brings the figures.
void CListItem::ReplaceRowsFromSort(const quote_packet_t* pPacket)
{
    m_StockList.Clear();
    const int n = RecordsIn(pPacket, sizeof(sortresult_t));
    const auto* pRecords = static_cast<const sortresult_t*>(pPacket->m_pData);
    for (int i = 0; i < n; ++i) {
        stock_row_t row;
        const stockkey_t key = KeyOf(pRecords[i].m_dwMarket, pRecords[i].m_szCode, 7);
        row.m_report.m_dwMarket = key.m_dwMarket;
        std::memcpy(row.m_report.m_szCode, key.m_szCode, 7);
        m_StockList.Add(row);
    }
}

void CListItem::ShowBlock(stockkey_t key)
{
    // The stock must be set first: BuildCategoryTabs reads it back through GetStockKey to find the
    // sector's node.
    SetStock(key, 0);
    BuildCategoryTabs();
}

// Loads a sector's stocks while the tabs stay as they are, unlike ShowBlock. When the key is no
// sector, or its node is missing or has no stocks, both the stock and the rows stay unchanged.
void CListItem::LoadBlock(stockkey_t key)
{
    if (key.m_dwMarket != MARKET_CNBI || !m_pDataRequest)
        return;
    ICategoryMgr* pRoot = m_pDataRequest->GetBlockRoot();
    ICategoryNode* pNode = pRoot ? pRoot->GetCategory(std::atoi(key.m_szCode)) : nullptr;
    if (pNode && pNode->HasStocks()) {
        SetStock(key, 0);
        LoadCategory(pNode);
    }
}

void CListItem::ReloadIfFavourites()
{
    if (m_nCategoryId == CATEGORY_MY_STOCKS)
        ReloadFavourites();
}

void CListItem::ReloadFavourites()
{
    ICategoryNode* pNode = m_pCategoryTree ? m_pCategoryTree->GetCategory(CATEGORY_MY_STOCKS) : nullptr;
    if (pNode && pNode->HasStocks())
        LoadCategory(pNode);
}

void CListItem::SetTopListCategory(int nCategoryId)
{
    if (!IsTopList())
        return;
    m_nCategoryId = nCategoryId;
    RequestSort();
}

// ---- Subscriptions ------------------------------------------------------------------------------

DWORD CListItem::GetDataNeeds()
{
    // Bit k of the result says that some column belongs to the k-th list below, so quote and plate
    // columns together give 0x11. SubscribeVisibleRows acts on 0x01, 0x02 and 0x10 only; the
    // finance and rating figures are copied from their tables in ParseCodeList.
    CStockProfile* pProfile = GetStockProfile();
    const std::vector<int>* lists[] = {&pProfile->GetQuoteColumnChoices(), &pProfile->GetFundFlowColumnChoices(),
                                       &pProfile->GetFinanceColumnChoices(), &pProfile->GetRatingColumnChoices(),
                                       &pProfile->GetPlateColumnChoices()};
    DWORD dwNeeds = 0;
    for (int id : ColumnIds())
        for (int k = 0; k < 5; ++k) {
            const DWORD dwBit = 1u << k;
            if ((dwNeeds & dwBit) == 0 && Holds(*lists[k], id)) {
                dwNeeds |= dwBit;
                break;
            }
        }
    return dwNeeds;
}

void CListItem::SubscribeVisibleRows()
{
    // The window subscribed now is the one a pending re-subscription would have sent.
    if (::IsWindow(m_hWnd))
        KillTimer(IDT_LIST_SCROLLED);
    int nStart = 0;
    int nCount = m_StockList.GetCount();
    if (IsWindowedCategory()) {
        const cellrange_t range = m_Grid.GetShownBodyRange();
        // A margin of a fifth of the shown rows, between 2 and 10, is added around them. With rows
        // 101 to 130 shown, n is 30 and m is 6, so nStart is 97 and nCount 36. List positions
        // count from 0 and grid rows from 1, which makes this grid rows 98 to 133, three more on
        // either side.
        const int n = range.nMaxRow - range.nMinRow + 1;
        const int m = std::clamp(n / 5, 2, 10);
        nStart = std::max(0, range.nMinRow - m / 2 - 1);
        nCount = std::min(n + m, m_StockList.GetCount());
    }
    m_StockList.Lock();
    const int nRows = m_StockList.GetCount();
    if (nStart < 0 || nCount <= 0 || nRows == 0) {
        m_StockList.Unlock();
        return;
    }
    // Near the end the window is cut to the rows that remain: from position 97 in a list of 120,
    // only 23 are left.
    nCount = std::min(nCount, nRows - nStart);
    if (nCount <= 0) {
        m_StockList.Unlock();
        return;
    }
    std::vector<stockkey_t> keys(static_cast<std::size_t>(nCount));
    // The keys are taken by grid row and not by position in m_StockList, because sorting moves the
    // grid's rows and leaves the list in its own order. A row without a link leaves an empty key
    // in its place.
    for (int i = 0; i < nCount; ++i)
        if (rowlink_t* pLink = LinkOfRow(1 + nStart + i); pLink && pLink->pRow)
            keys[static_cast<std::size_t>(i)] = KeyOf(pLink->pRow->m_report.m_dwMarket, pLink->pRow->m_report.m_szCode, 15);
    if (m_pDataRequest) {
        const DWORD dwNeeds = GetDataNeeds();
        if (dwNeeds & 0x01) {
            // Kind 1 subscribes without a field mask; the other kinds go through
            // SubscribeQuoteFields, which asks for the fields that their columns need.
            if (ListType == 1)
                m_pDataRequest->Subscribe(keys.data(), nCount, SUBSCRIBE_BEGIN);
            else
                SubscribeQuoteFields(keys.data(), nCount);
        }
        if (dwNeeds & 0x02)
            m_pDataRequest->SubscribeFundFlowList(keys.data(), nCount, SUBSCRIBE_BEGIN);
        if (dwNeeds & 0x10) {
            // 990002 has to be tested first, because it also lies in the range below and would
            // give 2 there. In that range the last four digits are the number asked for: 970051
            // gives 51.
            if (m_nCategoryId == 990002)
                m_pDataRequest->RequestBlockStat(0);
            else if (m_nCategoryId > 900000 && m_nCategoryId <= 999999)
                m_pDataRequest->RequestBlockStat(m_nCategoryId % 10000);
        }
    }
    m_StockList.Unlock();
}

void CListItem::ResumeAfterHidden()
{
    if (!m_bMissedWhileHidden || !::IsWindow(m_hWnd))
        return;
    m_bMissedWhileHidden = FALSE;
    // The dropped packets may have included the awaited order, so that is asked for again.
    // Otherwise a new subscription of the visible rows is enough.
    if (m_bSortPending)
        RequestSort();
    else
        SubscribeVisibleRows();
}

void CListItem::SubscribeQuoteFields(const stockkey_t* pKeys, int nCount)
{
    if (!pKeys || nCount < 0 || !m_pDataRequest || m_Grid.GetColumnCount() <= 0)
        return;
    // Bit 0 goes with every request, so the mask alone cannot tell whether a column needs
    // anything; bAny does, and without it no request is sent.
    DWORD dwMask = 1;
    bool bAny = false;
    for (int id : ColumnIds())
        if (const DWORD dw = GetColumnRequestMask(id); dw > 0) {
            dwMask |= dw;
            bAny = true;
        }
    if (bAny)
        m_pDataRequest->SubscribeFields(pKeys, nCount, dwMask);
}

// ---- Sorting ------------------------------------------------------------------------------------

void CListItem::SetSortColumnById(int nColumnId)
{
    // When no column has this id, the sort column and its mark stay as they were.
    for (int c = 0; c < m_Grid.GetColumnCount(); ++c)
        if (ColumnIdAt(c) == nColumnId) {
            ClearSortMark();
            nColSort = c;
        }
}

int CListItem::GetSortColumnId()
{
    if (nColSort < 0 || nColSort >= m_Grid.GetColumnCount())
        return -1;
    return ColumnIdAt(nColSort);
}

void CListItem::RequestSort()
{
    // A new request supersedes the one outstanding; it is set again when an order is asked for.
    m_bSortPending = FALSE;
    // The column may be unset or no longer exist. A jump to a stock that waits for the order is
    // still carried out, as there will be no order to wait for.
    if (nColSort < 0 || nColSort >= m_Grid.GetColumnCount()) {
        TRACE(L"RequestSort nColSort=%d, m_Grid.GetColumnCount=%d\n", nColSort, m_Grid.GetColumnCount());
        FinishPendingSort();
        return;
    }
    const int id = ColumnIdAt(nColSort);
    // Column id 1 is not sorted by; the rows keep their order.
    if (id == 1) {
        FinishPendingSort();
        return;
    }
    // For column 0 the field of the previous request stays in force.
    if (nColSort > 0)
        ReportItem = GetSortFieldId(id);
    const int nOrder = SortOrder();
    // Fields 0 to 25 and 27 to 50 go out by different calls, and any other value, 26 included,
    // sends nothing and leaves m_bSortPending FALSE. It uses m_pDataRequest unchecked, so each
    // caller tests that pointer first.
    const auto ask = [&](int nCount) {
        if (ReportItem >= 0 && ReportItem <= 25)
            m_pDataRequest->RequestSort(m_nCategoryId, ReportItem, nOrder, 0, nCount);
        else if (ReportItem >= 27 && ReportItem <= 50)
            m_pDataRequest->RequestSortEx(m_nCategoryId, ReportItem, nOrder, 0, nCount);
        else
            return;
        m_bSortPending = TRUE;
    };
    // There are three ways to sort. A top list asks for ten ranked stocks, whatever rows it has
    // now, because the answer itself supplies the rows. A server-sorted list asks for as many
    // places as it has rows. Any other list is sorted here at once.
    if (IsTopList() && ReportItem != -1 && m_pDataRequest) {
        TRACE(L"RequestSort Top10List ReportItem=%d\n", ReportItem);
        ShowSortMark();
        ask(10);
    } else if (IsServerSort()) {
        TRACE(L"RequestSort SortByServ ReportItem=%d\n", ReportItem);
        if (ReportItem != -1 && m_pDataRequest) {
            ShowSortMark();
            // An empty list has nothing to put in order, so no answer is awaited for it.
            if (m_StockList.GetCount() > 0)
                ask(m_StockList.GetCount());
        } else {
            nColSort = -1;
        }
    } else {
        TRACE(L"RequestSort SortByLocal ItemID=%d\n", id);
        SortLocally(id);
    }
    // While an order is outstanding the waiting jump is held back, since the rows would move again
    // after it.
    if (!m_bSortPending)
        FinishPendingSort();
}

std::vector<const rowlink_t*> CListItem::ShownLinks()
{
    std::vector<const rowlink_t*> links;
    const cellrange_t range = m_Grid.GetShownBodyRange();
    // Grid row 0 is the heading and stands for no stock.
    for (int r = std::max(range.nMinRow, 1); r <= range.nMaxRow; ++r)
        links.push_back(LinkOfRow(r));
    return links;
}

void CListItem::SortLocally(int nColumnId)
{
    ShowSortMark();
    // CompareRows reads the column from this member, so it must be set before SortItems runs.
    m_nLocalSortId = nColumnId;
    const CCellID focus = m_Grid.GetFocusCell();
    // The link is kept and not the row number: the sort moves the row, and OnRowPlaced writes its
    // new place into the same link.
    rowlink_t* pFocusLink = focus.row > 0 ? LinkOfRow(focus.row) : nullptr;
    m_StockList.Lock();
    const std::vector<const rowlink_t*> shownBefore = ShownLinks();
    m_Grid.SortItems(m_bSortAscending, reinterpret_cast<LPARAM>(this));
    // A windowed category has only the rows around the shown ones subscribed: rows the sort
    // brings into view are subscribed once the order rests, as after a scroll.
    if (IsWindowedCategory() && ShownLinks() != shownBefore)
        OnGridVScrolled(0, 0);
    m_StockList.Unlock();
    // The selection follows its stock to the row the sort gave it.
    if (pFocusLink && pFocusLink->nGridRow > 0 && pFocusLink->nGridRow < m_Grid.GetRowCount()) {
        const CCellID cell(pFocusLink->nGridRow, std::max(0, focus.col));
        m_Grid.SelectRowSpan(cell);
        m_Grid.MoveFocusCell(cell);
    }
    if (::IsWindow(m_Grid.GetSafeHwnd()))
        m_Grid.Invalidate();
}

void CListItem::FinishPendingSort()
{
    m_bSortPending = FALSE;
    // Such a jump was put off while the rows could still move.
    if (m_bGotoPending)
        GoToStockCode(m_gotoKey);
}

// Keeps a link's nGridRow equal to the row where the grid has put it. SortLocally and
// ApplyServerOrder depend on this to find a stock's row again after rows have moved.
void CListItem::OnRowPlaced(LPARAM lItemData, int nRow)
{
    if (auto* pLink = reinterpret_cast<rowlink_t*>(lItemData))
        pLink->nGridRow = nRow;
}

int CListItem::CompareRows(LPARAM lItemData1, LPARAM lItemData2, LPARAM lParamSort)
{
    auto* pList = reinterpret_cast<CListItem*>(lParamSort);
    auto* pLink1 = reinterpret_cast<rowlink_t*>(lItemData1);
    auto* pLink2 = reinterpret_cast<rowlink_t*>(lItemData2);
    // Rows that lack a link or data count as equal.
    if (!pList || pList->m_nLocalSortId < 0 || !pLink1 || !pLink2 || !pLink1->pRow || !pLink2->pRow)
        return 0;
    return CompareRowsByColumn(pList->m_nLocalSortId, *pLink1->pRow, *pLink2->pRow, pList->m_bSortAscending);
}

// ---- Packets ------------------------------------------------------------------------------------

void CListItem::OnQuoteData(void* pPacket) { MarshalQuotePacket(m_hWnd, pPacket); }

LRESULT CListItem::OnQuoteDataMsg(WPARAM, LPARAM lParam)
{
    const auto* pPacket = reinterpret_cast<const quote_packet_t*>(lParam);
    if (!pPacket)
        return 0;
    // A hidden list does not keep the packet, only the fact that it missed one; ResumeAfterHidden
    // then asks for current data.
    if (!IsWindowVisible()) {
        m_bMissedWhileHidden = TRUE;
        return 0;
    }
    switch (pPacket->m_nType) {
    case PK_REPORT:
        OnReport(pPacket);
        break;
    case PK_REPORT_FIELDS:
        OnReportFields(pPacket);
        break;
    case PK_FF_LIST:
        ApplyToRows(static_cast<const fflist_t*>(pPacket->m_pData), RecordsIn(pPacket, sizeof(fflist_t)),
                    [](stock_row_t& row, const fflist_t& r) { row.m_fundFlow = r; });
        break;
    case PK_BLOCK_STAT:
        ApplyToRows(static_cast<const blockstat_t*>(pPacket->m_pData), RecordsIn(pPacket, sizeof(blockstat_t)),
                    [](stock_row_t& row, const blockstat_t& r) { row.m_plate = r; });
        // New figures can change a local order, so it is made again. Lists ordered by the server,
        // and top lists, ask for a new order from the refresh timer instead.
        if (!IsServerSort() && !IsTopList())
            RequestSort();
        break;
    case PK_SORT_RESULT:
        ApplyServerOrder(pPacket);
        break;
    default:
        break;
    }
    return 0;
}

void CListItem::OnReport(const quote_packet_t* pPacket)
{
    const int n = RecordsIn(pPacket, sizeof(report_t));
    // Held from the update to the end of the sort, so that the rows do not change in between.
    // ApplyToRows and SortLocally take the same lock again inside it, so it must allow nested
    // locking by one thread.
    m_StockList.Lock();
    const int nChanged = ApplyToRows(static_cast<const report_t*>(pPacket->m_pData), n,
                                     [](stock_row_t& row, const report_t& r) { ReportToStockRow(&r, &row); });
    if (nChanged > 0 && !IsServerSort() && !IsTopList())
        RequestSort();
    m_StockList.Unlock();
}

void CListItem::OnReportFields(const quote_packet_t* pPacket)
{
    if (pPacket->m_nCount <= 0 || !pPacket->m_pData || pPacket->m_nDataLen < sizeof(report_fields_head_t))
        return;
    report_fields_head_t head{};
    std::memcpy(&head, pPacket->m_pData, sizeof(head));
    // The record count of the head is bounded by the bytes that follow it.
    const std::size_t nFit = (pPacket->m_nDataLen - sizeof(head)) / sizeof(report_t);
    // A negative count in the head becomes 0 before it is made unsigned; it would otherwise pass
    // as a huge one.
    const int n = static_cast<int>(std::min<std::size_t>(nFit, static_cast<std::size_t>(std::max(0, head.m_nCount))));
    const auto* pRecords = reinterpret_cast<const report_t*>(static_cast<const BYTE*>(pPacket->m_pData) + sizeof(head));
    m_StockList.Lock();
    // The mask stands once in the head and applies to each record of the packet.
    const int nChanged = ApplyToRows(pRecords, n, [&head](stock_row_t& row, const report_t& r) {
        ApplyReportFields(&r, head.m_dwMask, &row);
    });
    if (nChanged > 0 && !IsServerSort() && !IsTopList())
        RequestSort();
    m_StockList.Unlock();
}

// Copies each record into the row with the same market and code, and redraws the cells of that
// row. Records of stocks that are not in the list are passed over. The result counts the rows
// changed, and callers sort again only when it is above 0. With n at 0 the records are not
// touched, so the pointer may then be null.
template <class TRecord, class FCopy>
int CListItem::ApplyToRows(const TRecord* pRecords, int n, FCopy copy)
{
    int nChanged = 0;
    m_StockList.Lock();
    for (int i = 0; i < n; ++i) {
        int nIndex = -1;
        if (!m_StockList.Find(KeyOf(pRecords[i].m_dwMarket, pRecords[i].m_szCode, 7), nullptr, &nIndex))
            continue;
        stock_row_t* pRow = m_StockList.GetAt(nIndex);
        copy(*pRow, pRecords[i]);
        UpdateRowCells(pRow);
        ++nChanged;
    }
    m_StockList.Unlock();
    return nChanged;
}

void CListItem::ApplyServerOrder(const quote_packet_t* pPacket)
{
    const int n = RecordsIn(pPacket, sizeof(sortresult_t));
    if (n <= 0 || !IsServerSort())
        return;
    const auto* pRecords = static_cast<const sortresult_t*>(pPacket->m_pData);
    // An answer can arrive after the user has changed the category, the column or the direction.
    // Its first record names all three, and an answer to an earlier question is dropped while the
    // newer one stays pending.
    if (pRecords[0].m_nCategory != m_nCategoryId || pRecords[0].m_byReportItem != ReportItem ||
        pRecords[0].m_byOrder != SortOrder())
        return;
    TRACE(L"ListItem Receive Sort:ListType %d, recv count %d, listsize %d\n", ListType, n, m_StockList.GetCount());
    if (IsTopList()) {
        // The rows are made anew: the mark goes with its stock when it is still ranked.
        const CCellID focus = m_Grid.GetFocusCell();
        stockkey_t marked{};
        const BOOL bMarked = focus.row > 0 && RowKey(LinkOfRow(focus.row), &marked);
        ReplaceRowsFromSort(pPacket);
        RebuildRows();
        if (bMarked)
            MarkRowOf(marked, focus.col);
        SubscribeVisibleRows();
        m_bSortPending = FALSE;
        return;
    }
    const int nRows = m_StockList.GetCount();
    if (nRows < n) {
        TRACE(L"Sort waning:ListType %d, recv count %d, listsize %d\n", ListType, n, nRows);
        return;
    }
    m_StockList.Lock();
    const CCellID focus = m_Grid.GetFocusCell();
    const rowlink_t* pFocusLink = focus.row > 0 ? LinkOfRow(focus.row) : nullptr;
    m_Grid.ClearSelection();
    int nMissing = 0;
    for (int i = 0; i < n; ++i) {
        // Ranks count from 0 and include stocks that this list does not hold, so each one missing
        // moves the later ones up. If the stock of rank 1 is unknown, those of ranks 2 and 3 go to
        // places 1 and 2, and no gap is left.
        const int nTarget = std::max(0, pRecords[i].m_nPosition - nMissing);
        int nIndex = -1;
        if (!m_StockList.Find(KeyOf(pRecords[i].m_dwMarket, pRecords[i].m_szCode, 7), nullptr, &nIndex)) {
            ++nMissing;
            TRACE(L"ListItem Receive Sort: dec: %d\n", nMissing);
            continue;
        }
        rowlink_t* pLink = m_StockList.GetAt(nIndex)->m_pListRow;
        // A record that cannot be placed is skipped; the rest of the order still applies.
        if (nTarget >= nRows || !pLink || pLink->nGridRow <= 0 || pLink->nGridRow >= m_Grid.GetRowCount()) {
            TRACE(L"Sort waning:ListType %d, nSN %d, listsize %d\n", ListType, pRecords[i].m_nPosition, nRows);
            continue;
        }
        // The row goes to its place by an exchange, and the row that stood there takes the old
        // place. For rows A B C and the order C A B, C changes with A to give C B A, then A with B
        // to give C A B. This works because an exchange also updates nGridRow, so the second step
        // finds A in row 3.
        const int a = pLink->nGridRow;
        const int b = nTarget + 1;
        if (a == b)
            continue;
        // Every column's cells and the heights, column 0's new occupants reported as SetCell
        // reports them; cells not made yet go along unmade.
        m_Grid.ExchangeRows(a, b);
    }
    // The highlight follows its stock to the row of its rank, so that Enter opens what it shows.
    CCellID cell = focus;
    if (pFocusLink && pFocusLink->nGridRow > 0 && pFocusLink->nGridRow < m_Grid.GetRowCount())
        cell.row = pFocusLink->nGridRow;
    if (m_Grid.IsValid(cell)) {
        m_Grid.SelectRowSpan(cell);
        m_Grid.MoveFocusCell(cell);
    }
    m_StockList.Unlock();
    if (::IsWindow(m_Grid.GetSafeHwnd()))
        m_Grid.Invalidate();
    // Other stocks may now stand in the visible rows, and those must be subscribed.
    SubscribeVisibleRows();
    m_bSortPending = FALSE;
    if (m_bGotoPending) {
        TRACE(L"ListItem Receive Sort: GoToStockCode: %hs\n", m_gotoKey.m_szCode);
        GoToStockCode(m_gotoKey);
    }
}

// ---- Timers -------------------------------------------------------------------------------------

void CListItem::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == IDT_LIST_REFRESH) {
        // Outside trading time the timer keeps running but asks for nothing.
        if (!IsTradingTime())
            return;
        // Asking for the order is enough here, because ApplyServerOrder subscribes the visible
        // rows once it has applied the answer.
        if (IsServerSort() || IsTopList())
            RequestSort();
        else
            SubscribeVisibleRows();
        return;
    }
    if (nIDEvent == IDT_LIST_SCROLLED) {
        // A window timer repeats until it is killed, and this one is meant to fire once for each
        // rest.
        KillTimer(IDT_LIST_SCROLLED);
        SubscribeVisibleRows();
        return;
    }
    CItem::OnTimer(nIDEvent);
}

LRESULT CListItem::OnGridVScrolled(WPARAM, LPARAM)
{
    // Each scroll starts the wait afresh, so one subscription goes out after the grid has rested
    // for LIST_SCROLL_REST_MS, not one for each step. Categories that are not windowed have their
    // rows subscribed already and need no timer. SortLocally calls this too when a sort brings
    // other rows into view.
    KillTimer(IDT_LIST_SCROLLED);
    if (IsWindowedCategory())
        SetTimer(IDT_LIST_SCROLLED, LIST_SCROLL_REST_MS, nullptr);
    return 0;
}
