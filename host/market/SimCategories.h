// The host's category trees, code table and the finance, rating and rights tables over the
// simulated market.
#pragma once

#include "core/DataRequest.h"
#include "core/HostInterfaces.h"
#include "core/StockCode.h"
#include "host/market/SimMarket.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace simmarket {

// A node of a category tree. Its children are sub-categories; its member list (the second list
// of the interface) holds the same nodes as its children; its stocks answer GetStockList.
class CSimCategoryNode final : public ICategoryNode {
public:
    CSimCategoryNode(int nId, std::string strGbkName) : m_nId(nId), m_strName(std::move(strGbkName)) {}
    int GetId() override { return m_nId; }
    const char* GetName() override { return m_strName.c_str(); }
    ICategoryNode* GetNextMember() override { return m_pNext; }
    ICategoryNode* GetNext() override { return m_pNext; }
    ICategoryNode* GetFirstChild() override { return m_pFirstChild; }
    ICategoryNode* GetFirstMember() override { return m_pFirstChild; }
    bool HasStocks() override;
    void GetStockList(char* pBuffer, int* pnLength) override;

    // Builds the tree: the child is appended after the node's last child (not owned here).
    void AddChild(CSimCategoryNode* pChild);
    // The stocks are read from the market when asked for (the user's own stocks change).
    void SetStocks(const CSimMarket* pMarket, int nCategory);

private:
    std::string StockText();
    int m_nId;
    std::string m_strName;
    CSimCategoryNode* m_pNext = nullptr;       // not owned
    CSimCategoryNode* m_pFirstChild = nullptr; // not owned
    CSimCategoryNode* m_pLastChild = nullptr;  // not owned
    const CSimMarket* m_pMarket = nullptr;     // not owned
    int m_nStockCategory = 0;
};

// A category tree; owns its nodes.
class CSimCategoryMgr final : public ICategoryMgr {
public:
    CSimCategoryMgr();
    ICategoryNode* GetRoot() override { return m_pRoot; }
    ICategoryNode* GetCategory(int nId) override;
    // A new node (owned by the tree) under the parent (the root when NULL).
    CSimCategoryNode* Add(CSimCategoryNode* pParent, int nId, const std::string& strUtf8Name);

private:
    std::vector<std::unique_ptr<CSimCategoryNode>> m_nodes;
    CSimCategoryNode* m_pRoot;
    std::map<int, CSimCategoryNode*> m_byId;
};

class CSimCodeTable final : public IStkCodeTable {
public:
    explicit CSimCodeTable(const CSimMarket& market);
    const stkcode_t* Find(const char* szCode, DWORD dwMarket) override;
    const stkcode_t* FindByKey(stockkey_t key) override { return Find(key.m_szCode, key.m_dwMarket); }

private:
    const CSimMarket& m_market;
    std::vector<stkcode_t> m_entries; // by security index
};

class CSimFinanceTable final : public IFinanceTable {
public:
    explicit CSimFinanceTable(const CSimMarket& market);
    const stockfinance_t* FindByCode(const char* szCode, DWORD dwMarket) override;
    const stockfinance_t* Find(stockkey_t key) override { return FindByCode(key.m_szCode, key.m_dwMarket); }

private:
    const CSimMarket& m_market;
    std::vector<stockfinance_t> m_records;
};

class CSimRatingTable final : public IRatingTable {
public:
    explicit CSimRatingTable(const CSimMarket& market);
    const stockrating_t* Find(stockkey_t key) override;

private:
    const CSimMarket& m_market;
    std::vector<stockrating_t> m_records;
};

// Rights records as of the market clock.
class CSimDRDataSource final : public IDRDataSource {
public:
    explicit CSimDRDataSource(const CSimMarket& market) : m_market(market) {}
    void GetDRData(std::vector<drdata_t>* pRecords, stockkey_t key) override;

private:
    const CSimMarket& m_market;
};

// Every tree the host hands out: the whole category tree, the sector tree, the list-tab trees
// of the category sources 1..7, and the trees of the categories and sectors of each stock.
class CSimCategories {
public:
    explicit CSimCategories(const CSimMarket& market);
    CSimCategoryMgr* Tree() { return &m_tree; }
    CSimCategoryMgr* SectorTree() { return &m_sectors; }
    // Source 1..7: a list's tabs; any other id: a tree whose root holds that category; NULL when
    // the category does not exist.
    ICategoryMgr* ForSource(int nCategory);
    // The categories of the stock (its boards, index list and sectors) or, with bSectorsOnly,
    // its sectors in the order of the sector classes; NULL for an unknown stock.
    ICategoryMgr* ForStock(const stockkey_t& key, bool bSectorsOnly);

private:
    void Fill(CSimCategoryMgr& tree, CSimCategoryNode* pParent, int nId);
    const CSimMarket& m_market;
    CSimCategoryMgr m_tree;
    CSimCategoryMgr m_sectors;
    std::mutex m_mutex;
    std::map<int, std::unique_ptr<CSimCategoryMgr>> m_sources;
    std::map<std::pair<int, bool>, std::unique_ptr<CSimCategoryMgr>> m_stockTrees;
};

// The UTF-8 name of a category id of the market (empty when unknown).
std::string CategoryName(const CSimMarket& market, int nId);

} // namespace simmarket
