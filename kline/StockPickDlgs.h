// The charts' stock dialogs: CAddIndexDlg picks the stock a chart lays over its own bars (from the
// market indices, the user's own stocks, the stocks related to the chart's and the sector
// indices); CBlockDlg lists the sectors a stock belongs to with the class of each. Both read the
// host's category tree and code table.
#pragma once

#include "core/ChartDialogs.h"
#include "core/StockKey.h"
#include "platform/mfc.h"

#include <array>
#include <memory>
#include <vector>

class ICategoryNode;

enum : UINT {
    IDD_ADDINDEX = 355,
    IDC_ADDINDEX_LIST = 357,
    IDC_ADDINDEX_TREE = 1082,
    IDC_SECTOR_BUTTON_FIRST = 20000, // 20000..20009: the sector classes
    IDC_ASSOC_BUTTON_FIRST = 21000,  // 21000..21009: the related categories
    IDD_BLOCK = 360,
    IDC_BLOCK_LIST = 1095,
};

// The stocks of a category's stock list: lines of a two-letter market prefix ("SH", "SZ", "BI")
// and a six-character code, read within the text's length; lines with another prefix or a short
// code are skipped.
std::vector<stockkey_t> ParseStockList(const char* pText, int nLength);

class CAddIndexDlg : public CDialog, public IAddIndexDlg {
    DECLARE_DYNCREATE(CAddIndexDlg)
public:
    CAddIndexDlg();
    ~CAddIndexDlg() override;

    void SetCurrentStock(stockkey_t key) override { m_inKey = key; }
    BOOL GetPickedStock(stockkey_t* pOut) const override;

    CTreeCtrl m_tree;
    CListCtrl m_list;
    stockkey_t m_inKey{};
    stockkey_t m_outKey{}; // all zero until a row is double-clicked
    std::array<std::unique_ptr<CButton>, 10> m_sectorButtons;
    std::array<std::unique_ptr<CButton>, 10> m_assocButtons;
    std::vector<stockkey_t> m_rowKeys; // the stock of every row of m_list

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnSelChangedTree(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnDblClkList(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    void FillFromCategory(ICategoryNode* pNode);
    void ClearList();
    // The list below the button row (bLower) or in its place.
    void PlaceList(bool bLower);
    // A row of buttons, one per child of pParent (ten at most); the buttons of the row before go.
    void BuildRow(std::array<std::unique_ptr<CButton>, 10>& row, UINT nFirstId, ICategoryNode* pParent);
    static void HideRow(std::array<std::unique_ptr<CButton>, 10>& row);
    void FillSector(int i);
    void FillAssociated(int i);
};

class CBlockDlg : public CDialog, public IBlockDlg {
    DECLARE_DYNCREATE(CBlockDlg)
public:
    CBlockDlg();
    void SetBlockStock(stockkey_t key) override { m_key = key; }

    stockkey_t m_key{};
    CListCtrl m_list;

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnDblClkList(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()
};
