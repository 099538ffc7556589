#include "core/StockList.h"

#include "core/CategoryIds.h"
#include "core/StockHelpers.h"

#include <vector>

CStockList::CStockList() = default;

CStockList::~CStockList() = default;

int CStockList::Add(const stock_row_t& row)
{
    std::lock_guard lock(m_mutex);
    const stockkey_t key = GetStockRowKey(row);
    if (key.m_szCode[0] == '\0') {
        m_vecRows.push_back(row);
        return static_cast<int>(m_vecRows.size()) - 1;
    }
    const auto [it, bNew] = m_mapIndex.try_emplace(key, static_cast<int>(m_vecRows.size()));
    if (bNew) {
        m_vecRows.push_back(row);
        return it->second;
    }
    stock_row_t& existing = m_vecRows[static_cast<std::size_t>(it->second)];
    rowlink_t* pLink = existing.m_pListRow;
    CopyStockRow(existing, row);
    if (!existing.m_pListRow)
        existing.m_pListRow = pLink;
    return it->second;
}

BOOL CStockList::Find(stockkey_t key, stock_row_t* pOut, int* pIndex)
{
    std::lock_guard lock(m_mutex);
    if (key.m_szCode[0] == '\0')
        return FALSE;
    const auto it = m_mapIndex.find(key);
    if (it == m_mapIndex.end())
        return FALSE;
    if (pOut)
        CopyStockRow(*pOut, m_vecRows[static_cast<std::size_t>(it->second)]);
    if (pIndex)
        *pIndex = it->second;
    return TRUE;
}

BOOL CStockList::Clear()
{
    std::lock_guard lock(m_mutex);
    m_mapIndex.clear();
    m_vecRows.clear();
    return TRUE;
}

stock_row_t* CStockList::GetAt(int nIndex)
{
    if (nIndex < 0 || static_cast<std::size_t>(nIndex) >= m_vecRows.size()) {
        m_emptyRow = stock_row_t{};
        return &m_emptyRow;
    }
    return &m_vecRows[static_cast<std::size_t>(nIndex)];
}

int CStockList::GetCount() const { return static_cast<int>(m_vecRows.size()); }

BOOL CStockList::Lock()
{
    m_mutex.lock();
    return TRUE;
}

void CStockList::Unlock() { m_mutex.unlock(); }

CStockList* GetAllStockList()
{
    static CStockList s_list;
    s_list.Lock();
    std::vector<stockkey_t> keys;
    if (s_list.GetCount() == 0 && LoadCategoryStocks(keys, CATEGORY_HS_A)) {
        s_list.Clear();
        for (const stockkey_t& key : keys) {
            stock_row_t row;
            row.m_report.m_dwMarket = key.m_dwMarket;
            std::strncpy(row.m_report.m_szCode, key.m_szCode, 6);
            s_list.Add(row);
        }
    }
    s_list.Unlock();
    return &s_list;
}
