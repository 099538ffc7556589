/*
 * Keeps list rows in chunks and finds them through an open-addressing hash index. Add hashes the
 * row's key, probes for its slot and either overwrites the row found there or appends a new one;
 * Find walks the same probe path. m_keys runs parallel to the rows, because a slot stores only
 * half the hash and a row number and needs the key to confirm a match. GetAllStockList fills one
 * shared list from a host category while holding its lock.
 */
#include "core/StockList.h"

#include "core/CategoryIds.h"
#include "core/StockHelpers.h"

#include <utility>
#include <vector>

CStockList::CStockList() = default;

CStockList::~CStockList() = default;

std::size_t CStockList::HashOf(const stockkey_t& key)
{
    std::size_t h = key.m_dwMarket * 0x9E3779B97F4A7C15ull;
    for (std::size_t i = 0; i < sizeof key.m_szCode && key.m_szCode[i] != '\0'; ++i)
        h = (h ^ static_cast<unsigned char>(key.m_szCode[i])) * 0x100000001B3ull;
    // Slots are chosen by the low bits, so the high bits are folded into them here.
    return h ^ (h >> 29);
}

CStockList::index_slot_t& CStockList::SlotOf(const stockkey_t& key, std::size_t nHash)
{
    const std::size_t nMask = m_index.size() - 1;
    const auto nShort = static_cast<std::uint32_t>(nHash);
    std::size_t i = nHash & nMask;
    // The probe ends at the key or at a free slot, and a free one exists because the table is at
    // most half full. An empty table must not get here: the mask would wrap.
    while (m_index[i].nRow >= 0 &&
           !(m_index[i].nHash == nShort && SameKey(m_keys[static_cast<std::size_t>(m_index[i].nRow)], key)))
        i = (i + 1) & nMask;
    return m_index[i];
}

void CStockList::GrowIndex(std::size_t nKeys)
{
    std::size_t nSize = 16;
    // Sizes stay powers of two so that the mask works: 9 keys need 18 slots and get 32.
    while (nSize < 2 * nKeys)
        nSize *= 2;
    if (nSize <= m_index.size())
        return;
    std::vector<index_slot_t> old = std::exchange(m_index, std::vector<index_slot_t>(nSize, index_slot_t{0, -1}));
    // The slots keep the hash's low half: a table of up to 2^32 slots places a key by it alone.
    for (const index_slot_t& slot : old)
        if (slot.nRow >= 0)
            SlotOf(m_keys[static_cast<std::size_t>(slot.nRow)], slot.nHash) = slot;
}

int CStockList::Append(const stock_row_t& row, const stockkey_t& key)
{
    // Row 130 goes to chunk 2, place 2. When m_chunks itself grows, the chunks' buffers are moved
    // rather than copied, so row addresses hold.
    const std::size_t nChunk = m_nRows / kChunkRows;
    if (nChunk == m_chunks.size()) {
        m_chunks.emplace_back();
        m_chunks.back().reserve(kChunkRows);
    }
    m_chunks[nChunk].push_back(row);
    m_keys.push_back(key);
    return static_cast<int>(m_nRows++);
}

int CStockList::Add(const stock_row_t& row)
{
    std::lock_guard lock(m_mutex);
    const stockkey_t key = GetStockRowKey(row);
    if (key.m_szCode[0] == '\0')
        return Append(row, key);
    // Growth comes before SlotOf, since a rebuilt table would leave the slot reference dangling.
    if (2 * (m_nIndexed + 1) > m_index.size())
        GrowIndex(m_nIndexed + 1);
    const std::size_t nHash = HashOf(key);
    index_slot_t& slot = SlotOf(key, nHash);
    if (slot.nRow < 0) {
        slot = index_slot_t{static_cast<std::uint32_t>(nHash), static_cast<int>(m_nRows)};
        ++m_nIndexed;
        return Append(row, key);
    }
    stock_row_t& existing = Row(static_cast<std::size_t>(slot.nRow));
    rowlink_t* pLink = existing.m_pListRow;
    CopyStockRow(existing, row);
    if (!existing.m_pListRow)
        existing.m_pListRow = pLink;
    return slot.nRow;
}

BOOL CStockList::Find(stockkey_t key, stock_row_t* pOut, int* pIndex)
{
    std::lock_guard lock(m_mutex);
    if (key.m_szCode[0] == '\0' || m_index.empty())
        return FALSE;
    const index_slot_t& slot = SlotOf(key, HashOf(key));
    if (slot.nRow < 0)
        return FALSE;
    if (pOut)
        CopyStockRow(*pOut, Row(static_cast<std::size_t>(slot.nRow)));
    if (pIndex)
        *pIndex = slot.nRow;
    return TRUE;
}

BOOL CStockList::Clear()
{
    std::lock_guard lock(m_mutex);
    // Slots are freed but the table keeps its size, so a refill need not grow it again.
    for (index_slot_t& slot : m_index)
        slot.nRow = -1;
    m_nIndexed = 0;
    for (std::vector<stock_row_t>& chunk : m_chunks)
        chunk.clear();
    m_keys.clear();
    m_nRows = 0;
    return TRUE;
}

void CStockList::Reserve(int nRows)
{
    std::lock_guard lock(m_mutex);
    if (nRows > 0) {
        GrowIndex(static_cast<std::size_t>(nRows));
        m_keys.reserve(static_cast<std::size_t>(nRows));
    }
}

stock_row_t* CStockList::GetAt(int nIndex)
{
    if (nIndex < 0 || static_cast<std::size_t>(nIndex) >= m_nRows) {
        m_emptyRow = stock_row_t{};
        return &m_emptyRow;
    }
    return &Row(static_cast<std::size_t>(nIndex));
}

int CStockList::GetCount() const { return static_cast<int>(m_nRows); }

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
    // A missing category leaves the count at 0, which is what makes the next call try again. Add
    // locks once more inside this lock, which the recursive mutex allows.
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
