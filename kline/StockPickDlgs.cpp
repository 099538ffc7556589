/*
 * Lets the user pick a stock from the host's category tree, and shows the sectors one stock
 * belongs to. In the picker a tree selection empties the list, and then, depending on the entry,
 * the list is refilled at once, a row of at most ten buttons appears that fill it when pressed, or
 * it stays empty. Stock text goes through ParseStockList and the code table, and m_rowKeys holds
 * the key behind each list row, so the two are filled and cleared together. The stock must be set
 * before either dialog is initialised, because OnInitDialog already reads it.
 */
#include "kline/StockPickDlgs.h"

#include "core/HostInterfaces.h"
#include "core/StockClass.h"
#include "core/StockCode.h"
#include "outside/ticksmith/Ticksmith.h"
#include "core/DataRequest.h"

#include <cstring>

namespace {

// The i-th child of a node (0 the first), or NULL.
ICategoryNode* ChildAt(ICategoryNode* pParent, int i)
{
    ICategoryNode* p = pParent ? pParent->GetFirstChild() : nullptr;
    for (; p && i > 0; --i)
        p = p->GetNext();
    return p;
}

// The result may be null, and callers pass it on unchecked: ChildAt, FillFromCategory and BuildRow
// each accept that.
ICategoryNode* CategoryOf(int nId)
{
    ICategoryMgr* pMgr = GetStockCategoryInst();
    return pMgr ? pMgr->GetCategory(nId) : nullptr;
}

// The children of this category serve twice: as the sector buttons of the picker and as the class
// column of CBlockDlg.
constexpr int kSectorGroup = 97;
constexpr int kMarketIndices = 990001;
constexpr int kOwnStocks = 999999;
// Must not exceed the ten slots of the button arrays, since BuildRow indexes them up to this
// count. It also sets the width of the two id ranges in OnCommand.
constexpr int kRowButtons = 10;

} // namespace

// Splits the text into lines and turns each usable one into a key. "SH600000\nSZ000001" with
// length 17 gives lines at 0 to 7 and 9 to 16, and so two keys; nStart then becomes 18 and the
// loop ends.
std::vector<stockkey_t> ParseStockList(const char* pText, int nLength)
{
    std::vector<stockkey_t> keys;
    if (!pText || nLength <= 0)
        return keys;
    int nStart = 0;
    while (nStart < nLength) {
        int nEnd = nStart;
        while (nEnd < nLength && pText[nEnd] != '\n' && pText[nEnd] != '\0')
            ++nEnd;
        const char* pLine = pText + nStart;
        const int nLine = nEnd - nStart;
        DWORD dwMarket = 0;
        // Eight characters are the prefix and the code. Anything after them on the line, such as a
        // carriage return, is ignored.
        if (nLine >= 8) {
            if (std::strncmp(pLine, "SH", 2) == 0)
                dwMarket = MARKET_SHSE;
            else if (std::strncmp(pLine, "SZ", 2) == 0)
                dwMarket = MARKET_SZSE;
            else if (std::strncmp(pLine, "BI", 2) == 0)
                dwMarket = MARKET_CNBI;
        }
        if (dwMarket) {
            // The seventh byte stays zero and terminates the code, as memcpy copies only six.
            char szCode[7] = {};
            std::memcpy(szCode, pLine + 2, 6);
            keys.push_back(MakeStockKey(dwMarket, szCode));
        }
        // A zero byte ends the whole list, even if nLength reaches beyond it.
        if (nEnd < nLength && pText[nEnd] == '\0')
            break;
        nStart = nEnd + 1;
    }
    return keys;
}

// --- The overlay picker -------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CAddIndexDlg, CDialog)

BEGIN_MESSAGE_MAP(CAddIndexDlg, CDialog)
    ON_NOTIFY(TVN_SELCHANGED, IDC_ADDINDEX_TREE, OnSelChangedTree)
    ON_NOTIFY(NM_DBLCLK, IDC_ADDINDEX_LIST, OnDblClkList)
END_MESSAGE_MAP()

CAddIndexDlg::CAddIndexDlg() : CDialog(IDD_ADDINDEX) {}

CAddIndexDlg::~CAddIndexDlg()
{
    m_inKey = stockkey_t{};
    m_rowKeys.clear();
}

BOOL CAddIndexDlg::GetPickedStock(stockkey_t* pOut) const
{
    // An empty code means that no row was double-clicked; *pOut is then left untouched.
    if (!pOut || m_outKey.m_szCode[0] == '\0')
        return FALSE;
    *pOut = m_outKey;
    return TRUE;
}

BOOL CAddIndexDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_tree.SubclassDlgItem(IDC_ADDINDEX_TREE, this);
    m_list.SubclassDlgItem(IDC_ADDINDEX_LIST, this);
    // OnSelChangedTree recognises the entries by their text, so a label changed here has to change
    // there too.
    m_tree.InsertItem(L"大盘指数");
    m_tree.InsertItem(L"自选股");
    // For an index the third entry has a text that OnSelChangedTree has no branch of its own for,
    // so selecting it just leaves the list empty.
    m_tree.InsertItem(GetIndexKind(m_inKey) > 0 ? L"个股走势" : L"关联个股");
    m_tree.InsertItem(L"板块指数");
    PlaceList(false);
    return TRUE;
}

void CAddIndexDlg::PlaceList(bool bLower)
{
    CRect rc;
    GetClientRect(&rc);
    // Both positions leave the same 26 pixels below the list. In a client area 400 high, the lower
    // one runs from 54 to 374 and the upper one from 32 to 374.
    const int nTop = bLower ? 54 : 32;
    const int nShorter = bLower ? 80 : 58;
    m_list.MoveWindow(rc.left + 80, rc.top + nTop, rc.Width() - 80, rc.Height() - nShorter);
}

void CAddIndexDlg::ClearList()
{
    m_list.DeleteAllItems();
    m_rowKeys.clear();
}

void CAddIndexDlg::FillFromCategory(ICategoryNode* pNode)
{
    IStkCodeTable* pCodes = GetStkCodeTable();
    if (!pNode || !pCodes)
        return;
    int nLength = 0;
    // The first call, without a buffer, only asks for the length; the second fills a buffer of
    // that size plus a terminating zero.
    pNode->GetStockList(nullptr, &nLength);
    if (nLength <= 0)
        return;
    std::vector<char> text(static_cast<std::size_t>(nLength) + 1, '\0');
    pNode->GetStockList(text.data(), &nLength);
    for (const stockkey_t& key : ParseStockList(text.data(), nLength)) {
        const stkcode_t* pEntry = pCodes->Find(key.m_szCode, key.m_dwMarket);
        // A stock missing from the code table is skipped before either the row or its key is
        // added, which keeps row i and m_rowKeys[i] together.
        if (!pEntry)
            continue;
        m_list.InsertItem(m_list.GetItemCount(), CString(pEntry->m_strName.c_str()));
        m_rowKeys.push_back(key);
    }
}

void CAddIndexDlg::HideRow(std::array<std::unique_ptr<CButton>, 10>& row)
{
    // The buttons are only hidden; they exist until BuildRow replaces them. Slots without a button
    // are null.
    for (auto& pButton : row)
        if (pButton && pButton->GetSafeHwnd())
            pButton->ShowWindow(SW_HIDE);
}

void CAddIndexDlg::BuildRow(std::array<std::unique_ptr<CButton>, 10>& row, UINT nFirstId, ICategoryNode* pParent)
{
    // The buttons of an earlier build go: a row never holds more than its ten.
    for (auto& pButton : row) {
        if (pButton && pButton->GetSafeHwnd())
            pButton->DestroyWindow();
        pButton.reset();
    }
    CRect rc;
    GetClientRect(&rc);
    ICategoryNode* pChild = pParent ? pParent->GetFirstChild() : nullptr;
    // A button's position, id and slot all come from the child's index. Child 2 of the sector row
    // gets id 20002 and spans 261 to 351 from the left edge, and OnCommand turns that id back into
    // 2. If a button cannot be created its slot stays null and the later ones keep their numbers.
    for (int i = 0; pChild && i < kRowButtons; ++i, pChild = pChild->GetNext()) {
        auto pButton = std::make_unique<CButton>();
        const CRect rcButton(rc.left + 81 + 90 * i, rc.top + 34, rc.left + 171 + 90 * i, rc.top + 54);
        if (pButton->Create(CString(pChild->GetName()), WS_CHILD | WS_VISIBLE, rcButton, this, nFirstId + i))
            row[static_cast<std::size_t>(i)] = std::move(pButton);
    }
}

void CAddIndexDlg::OnSelChangedTree(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    HTREEITEM hItem = m_tree.GetSelectedItem();
    if (!hItem)
        return;
    const CString strItem = m_tree.GetItemText(hItem);
    ClearList();
    if (strItem == L"大盘指数" || strItem == L"自选股") {
        HideRow(m_sectorButtons);
        HideRow(m_assocButtons);
        PlaceList(false);
        FillFromCategory(CategoryOf(strItem == L"大盘指数" ? kMarketIndices : kOwnStocks));
    } else if (strItem == L"板块指数") {
        HideRow(m_assocButtons);
        BuildRow(m_sectorButtons, IDC_SECTOR_BUTTON_FIRST, CategoryOf(kSectorGroup));
        PlaceList(true);
    } else if (strItem == L"关联个股") {
        HideRow(m_sectorButtons);
        ICategoryMgr* pAssoc = GetAssociateCategory(m_inKey.m_szCode, m_inKey.m_dwMarket);
        if (pAssoc)
            BuildRow(m_assocButtons, IDC_ASSOC_BUTTON_FIRST, pAssoc->GetRoot());
        PlaceList(pAssoc != nullptr);
    } else {
        HideRow(m_sectorButtons);
        PlaceList(false);
    }
    UpdateData(FALSE);
}

void CAddIndexDlg::FillSector(int i)
{
    ClearList();
    FillFromCategory(ChildAt(CategoryOf(kSectorGroup), i));
}

// The related category only supplies an id; the stocks are read from the host category with that
// id.
void CAddIndexDlg::FillAssociated(int i)
{
    ClearList();
    ICategoryMgr* pAssoc = GetAssociateCategory(m_inKey.m_szCode, m_inKey.m_dwMarket);
    ICategoryNode* pChild = pAssoc ? ChildAt(pAssoc->GetRoot(), i) : nullptr;
    if (pChild)
        FillFromCategory(CategoryOf(pChild->GetId()));
}

// Only OK and Cancel reach the base class. Every other command is consumed here, so a command
// handler added to the message map would not be called.
BOOL CAddIndexDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nId = LOWORD(wParam);
    if (nId == IDOK || nId == IDCANCEL)
        return CDialog::OnCommand(wParam, lParam);
    if (nId >= IDC_SECTOR_BUTTON_FIRST && nId < IDC_SECTOR_BUTTON_FIRST + kRowButtons)
        FillSector(static_cast<int>(nId - IDC_SECTOR_BUTTON_FIRST));
    else if (nId >= IDC_ASSOC_BUTTON_FIRST && nId < IDC_ASSOC_BUTTON_FIRST + kRowButtons)
        FillAssociated(static_cast<int>(nId - IDC_ASSOC_BUTTON_FIRST));
    return TRUE;
}

void CAddIndexDlg::OnDblClkList(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const auto* pItem = reinterpret_cast<const NMITEMACTIVATE*>(pNMHDR);
    // A double-click on the empty part of the list arrives with item -1 and picks nothing.
    if (!pItem || pItem->iItem < 0 || pItem->iItem >= m_list.GetItemCount() ||
        pItem->iItem >= static_cast<int>(m_rowKeys.size()))
        return;
    m_outKey = m_rowKeys[static_cast<std::size_t>(pItem->iItem)];
    // A pick closes the dialog the way Cancel does, so GetPickedStock, not the dialog's result,
    // tells whether a stock was chosen.
    OnCancel();
}

// --- The sectors of a stock ---------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CBlockDlg, CDialog)

BEGIN_MESSAGE_MAP(CBlockDlg, CDialog)
    ON_NOTIFY(NM_DBLCLK, IDC_BLOCK_LIST, OnDblClkList)
END_MESSAGE_MAP()

CBlockDlg::CBlockDlg() : CDialog(IDD_BLOCK) {}

BOOL CBlockDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_list.SubclassDlgItem(IDC_BLOCK_LIST, this);
    CRect rc;
    m_list.GetWindowRect(&rc);
    m_list.InsertColumn(0, L"板块名称", LVCFMT_LEFT, static_cast<int>(0.58 * rc.Width()));
    m_list.InsertColumn(1, L"板块类别", LVCFMT_LEFT, static_cast<int>(0.4 * rc.Width()));
    m_list.ModifyStyle(LVS_TYPEMASK, LVS_REPORT);
    m_list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);

    ICategoryNode* pClasses = CategoryOf(kSectorGroup);
    ICategoryMgr* pAssoc = GetAssociateCategory(m_key.m_szCode, m_key.m_dwMarket);
    if (pClasses && pAssoc && pAssoc->GetRoot()) {
        IDataRequest* pData = GetDataRequstInst();
        // Decides which of two chains is walked, children or members. The step at the end of the
        // loop has to follow the same one.
        const bool bChildren = pData && pData->CheckStock(m_key.m_szCode, m_key.m_dwMarket);
        ICategoryNode* pRoot = pAssoc->GetRoot();
        ICategoryNode* pSector = bChildren ? pRoot->GetFirstChild() : pRoot->GetFirstMember();
        ICategoryNode* pClass = pClasses->GetFirstChild();
        // Sectors and classes are matched purely by position, and the shorter chain ends the loop:
        // five sectors and three classes give three rows.
        for (int nRow = 0; pSector && pClass; ++nRow) {
            m_list.InsertItem(nRow, CString(pSector->GetName()));
            m_list.SetItemText(nRow, 1, CString(pClass->GetName()));
            pSector = bChildren ? pSector->GetNext() : pSector->GetNextMember();
            pClass = pClass->GetNext();
        }
    }
    IStkCodeTable* pCodes = GetStkCodeTable();
    const stkcode_t* pEntry = pCodes ? pCodes->FindByKey(m_key) : nullptr;
    if (pEntry)
        SetWindowText(CString(pEntry->m_strName.c_str()) + L"(" + CString(m_key.m_szCode) + L")所属板块");
    else
        SetWindowText(L"所属板块");
    return TRUE;
}

void CBlockDlg::OnDblClkList(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const auto* pItem = reinterpret_cast<const NMITEMACTIVATE*>(pNMHDR);
    if (pItem && pItem->iItem >= 0 && pItem->iItem < m_list.GetItemCount())
        OnCancel();
}
