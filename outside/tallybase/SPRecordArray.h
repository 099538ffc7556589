// A growable array of records kept contiguous in place; the base of every record container.
//
// The records sit in one buffer with free room at both ends, and an insert moves the shorter
// side of the array. Appending and putting records in front are therefore both O(1) amortised,
// and a record inserted k places from either end costs O(k): a page of older records put in
// front record by record, in either order, costs the page's own size per record, however long
// the history already held. GetData() points at record 0 and the records follow contiguously.
#pragma once

#include "platform/base/debug.h"
#include "platform/base/wintypes.h"

#include <algorithm>
#include <cstddef>
#include <vector>

template <typename T>
class CSPRecordArray {
public:
    int GetSize() const { return static_cast<int>(m_nCount); }
    BOOL IsEmpty() const { return m_nCount == 0; }
    // Records in place; the index must be in [0, GetSize()).
    T& ElementAt(int i)
    {
        ASSERT(i >= 0 && static_cast<std::size_t>(i) < m_nCount);
        return m_store[m_nFirst + static_cast<std::size_t>(i)];
    }
    const T& ElementAt(int i) const
    {
        ASSERT(i >= 0 && static_cast<std::size_t>(i) < m_nCount);
        return m_store[m_nFirst + static_cast<std::size_t>(i)];
    }
    T& operator[](int i) { return ElementAt(i); }
    const T& operator[](int i) const { return ElementAt(i); }
    // Record 0, followed by the others; NULL while nothing was ever stored.
    T* GetData() { return m_store.empty() ? nullptr : m_store.data() + m_nFirst; }
    const T* GetData() const { return m_store.empty() ? nullptr : m_store.data() + m_nFirst; }

    // Appends without keeping the order; callers append records already in order.
    int Add(const T& record)
    {
        InsertAt(GetSize(), record);
        return GetSize() - 1;
    }
    // Inserts before index i (0..GetSize()); out-of-range indexes are clamped.
    void InsertAt(int i, const T& record)
    {
        const std::size_t at = static_cast<std::size_t>(std::clamp(i, 0, GetSize()));
        const bool bFrontShorter = at < m_nCount - at;
        if (bFrontShorter ? m_nFirst == 0 : m_nFirst + m_nCount == m_store.size())
            MakeRoom();
        T* base = m_store.data();
        if (bFrontShorter) {
            std::copy(base + m_nFirst, base + m_nFirst + at, base + m_nFirst - 1);
            --m_nFirst;
        } else {
            std::copy_backward(base + m_nFirst + at, base + m_nFirst + m_nCount, base + m_nFirst + m_nCount + 1);
        }
        base[m_nFirst + at] = record;
        ++m_nCount;
    }
    // Resizes at the end; new records are zero. SetSize(0) empties. nGrowBy is a growth hint of
    // the interface; the buffer grows geometrically whatever it says.
    void SetSize(int n, int nGrowBy = -1)
    {
        const std::size_t count = n > 0 ? static_cast<std::size_t>(n) : 0;
        if (count <= m_nCount) {
            m_nCount = count;
            if (count == 0)
                m_nFirst = m_store.size() / 2;
            return;
        }
        while (m_store.size() - m_nFirst < count)
            MakeRoom(count - m_nCount);
        std::fill(m_store.begin() + static_cast<std::ptrdiff_t>(m_nFirst + m_nCount),
                  m_store.begin() + static_cast<std::ptrdiff_t>(m_nFirst + count), T{});
        m_nCount = count;
    }
    void RemoveAll() { SetSize(0); }
    void Clear() { SetSize(0); }
    // Removes the records of [i, i + count) that lie in the array; nothing when none does.
    void RemoveAt(int i, int count = 1)
    {
        const int first = std::max(i, 0);
        const int last = std::min(i + std::max(count, 0), GetSize());
        if (first >= last)
            return;
        const std::size_t from = static_cast<std::size_t>(first), to = static_cast<std::size_t>(last);
        T* base = m_store.data() + m_nFirst;
        if (from < m_nCount - to) {
            std::copy_backward(base, base + from, base + to);
            m_nFirst += to - from;
        } else {
            std::copy(base + to, base + m_nCount, base + from);
        }
        m_nCount -= to - from;
    }

protected:
    // First index whose key is not below `key` (GetSize() when none); keyOf maps a record to its
    // key. Records must be in ascending key order.
    template <typename Key, typename KeyOf>
    int LowerBound(const Key& key, KeyOf keyOf) const
    {
        const T* base = m_store.data() + m_nFirst;
        const T* it = std::partition_point(base, base + m_nCount, [&](const T& r) { return keyOf(r) < key; });
        return static_cast<int>(it - base);
    }
    // First index whose key is above `key`.
    template <typename Key, typename KeyOf>
    int UpperBound(const Key& key, KeyOf keyOf) const
    {
        const T* base = m_store.data() + m_nFirst;
        const T* it = std::partition_point(base, base + m_nCount, [&](const T& r) { return !(key < keyOf(r)); });
        return static_cast<int>(it - base);
    }
    // Index of the record of exactly that key, or -1.
    template <typename Key, typename KeyOf>
    int FindKey(const Key& key, KeyOf keyOf) const
    {
        const int i = LowerBound(key, keyOf);
        return i < GetSize() && !(key < keyOf(ElementAt(i))) ? i : -1;
    }
    // Sorted insert by key: a record of a key already held replaces it. Records arriving in key
    // order, or in reverse order in front of those held, take the quick paths at either end.
    template <typename KeyOf>
    int InsertOrReplace(const T& record, KeyOf keyOf)
    {
        const auto key = keyOf(record);
        int i;
        if (m_nCount == 0 || keyOf(ElementAt(GetSize() - 1)) < key)
            i = GetSize();
        else if (key < keyOf(ElementAt(0)))
            i = 0;
        else
            i = LowerBound(key, keyOf);
        if (i < GetSize() && !(key < keyOf(ElementAt(i)))) {
            ElementAt(i) = record;
            return i;
        }
        InsertAt(i, record);
        return i;
    }

private:
    // Gives at least one free slot at each end (and at least `atLeast` in total), moving the
    // records to the middle of the buffer; grows the buffer when less than half of it is free.
    void MakeRoom(std::size_t atLeast = 1)
    {
        const std::size_t free = m_store.size() - m_nCount;
        std::size_t size = m_store.size();
        if (free < std::max<std::size_t>(m_nCount / 2, 2) || free < atLeast + 2)
            size = std::max<std::size_t>(16, 2 * m_nCount + atLeast + 2);
        const std::size_t first = (size - m_nCount - atLeast) / 2;
        if (size == m_store.size()) {
            T* base = m_store.data();
            if (first < m_nFirst)
                std::copy(base + m_nFirst, base + m_nFirst + m_nCount, base + first);
            else
                std::copy_backward(base + m_nFirst, base + m_nFirst + m_nCount, base + first + m_nCount);
        } else {
            std::vector<T> store(size);
            std::copy(m_store.begin() + static_cast<std::ptrdiff_t>(m_nFirst),
                      m_store.begin() + static_cast<std::ptrdiff_t>(m_nFirst + m_nCount),
                      store.begin() + static_cast<std::ptrdiff_t>(first));
            m_store.swap(store);
        }
        m_nFirst = first;
    }

    std::vector<T> m_store;    // the buffer; the records are m_store[m_nFirst .. m_nFirst + m_nCount)
    std::size_t m_nFirst = 0;  // free slots before record 0
    std::size_t m_nCount = 0;
};
