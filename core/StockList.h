// A locked table of list rows with an index by stock.
#pragma once

#include "core/StockRow.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

// The rows of a stock list in insertion order, found by stock key. The lock is re-entrant for
// the thread that holds it and waits without time-out. Add, Find and Clear take it; GetAt and
// GetCount do not, so a caller that reads or writes rows while other threads may change the list
// holds it with Lock and Unlock. Rows keep their address until Clear, also while rows are added.
class CStockList {
public:
    CStockList();
    virtual ~CStockList();
    CStockList(const CStockList&) = delete;
    CStockList& operator=(const CStockList&) = delete;

    // Adds a copy of the row and answers its index. A row whose key (GetStockRowKey) is already
    // in the list is copied over that row instead, which keeps its place and index, and its list
    // link unless the new row brings one. A row with an empty code has no key: it is appended
    // and cannot be found.
    virtual int Add(const stock_row_t& row);
    // The row of the same market and code (exact, as text). Copies it into *pOut and its index
    // into *pIndex, each when not NULL; FALSE, outputs untouched, for an empty code or no row.
    BOOL Find(stockkey_t key, stock_row_t* pOut, int* pIndex);
    // Removes every row; always TRUE.
    BOOL Clear();
    // Room for nRows rows found by key, made before many are added at once.
    void Reserve(int nRows);
    // The row in the table, or for an index outside it an empty row, never NULL. The empty row is
    // emptied again on every such answer, so what a caller wrote into it does not come back.
    stock_row_t* GetAt(int nIndex);
    int GetCount() const;

    // Waits for the lock; TRUE once it is held. Each Lock is paired with one Unlock on the same
    // thread.
    BOOL Lock();
    void Unlock();

private:
    // Keys are equal by market and code up to its end (what follows a code's NUL is no part of it).
    static bool SameKey(const stockkey_t& a, const stockkey_t& b)
    {
        return a.m_dwMarket == b.m_dwMarket && std::strncmp(a.m_szCode, b.m_szCode, sizeof(a.m_szCode)) == 0;
    }
    static std::size_t HashOf(const stockkey_t& key);
    // The index by key: a table open at every slot it has not filled, at most half full, each key
    // in the first free slot from its hash on. A market's list adds thousands of rows at a time,
    // and a key is found without allocating or comparing along a tree. A slot holds the key's
    // hash and row, the key itself lies in m_keys at its row: the slots a lookup runs through
    // are a third of the memory they would be with the keys in them.
    struct index_slot_t {
        std::uint32_t nHash;
        int nRow; // -1: free
    };
    index_slot_t& SlotOf(const stockkey_t& key, std::size_t nHash);
    void GrowIndex(std::size_t nKeys);
    stock_row_t& Row(std::size_t nIndex) { return m_chunks[nIndex / kChunkRows][nIndex % kChunkRows]; }
    int Append(const stock_row_t& row, const stockkey_t& key);

    // Rows lie in chunks of kChunkRows, each reserved whole, so that a row keeps its address while
    // rows are added; a Clear keeps the chunks' room for the next rows.
    static constexpr std::size_t kChunkRows = 64;

    stock_row_t m_emptyRow;
    std::vector<index_slot_t> m_index; // a power of two slots, or none
    std::size_t m_nIndexed = 0;        // keys in m_index; every row index in it is below the count
    std::vector<stockkey_t> m_keys;    // the key each row was indexed by, one a row (none: empty)
    std::vector<std::vector<stock_row_t>> m_chunks;
    std::size_t m_nRows = 0;
    std::recursive_mutex m_mutex;
};

// The list of all Shanghai and Shenzhen A shares (host category CATEGORY_HS_A), one row per
// member in member order, zero but for the quote's market and code. Built on the first call that
// finds the host's category; until then the list is empty and every call tries again. The list
// lives until the library unloads.
CStockList* GetAllStockList();
