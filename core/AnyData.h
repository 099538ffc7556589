// CAnyData: a growable array of plain records, and the news index kept in time order.
#pragma once

#include "platform/base/debug.h"

#include <algorithm>
#include <cstddef>
#include <vector>

template <class T>
class CAnyData {
public:
    // nGrowBy: records added beyond the count when the array must grow (0: only what is needed).
    explicit CAnyData(int nGrowBy = 0) : m_nGrowBy(nGrowBy) {}
    virtual ~CAnyData() = default;

    int GetSize() const { return static_cast<int>(m_records.size()); }
    const T& operator[](int nIndex) const
    {
        ASSERT(nIndex >= 0 && nIndex < GetSize());
        return m_records[static_cast<std::size_t>(nIndex)];
    }
    const T* GetData() const { return m_records.data(); }

    // 0 frees the records; more than the capacity grows to the larger of capacity + grow-by and
    // the count. New records are zero-filled.
    void SetSize(int nCount)
    {
        if (nCount <= 0) {
            m_records.clear();
            m_records.shrink_to_fit();
            return;
        }
        const auto n = static_cast<std::size_t>(nCount);
        if (n > m_records.capacity())
            m_records.reserve(std::max(m_records.capacity() + static_cast<std::size_t>(std::max(m_nGrowBy, 0)), n));
        m_records.resize(n, T{});
    }
    // Inserts at the index; an index at or past the end appends, zero records filling the gap.
    void InsertAt(int nIndex, const T& record)
    {
        const int nOld = GetSize();
        if (nIndex >= nOld) {
            SetSize(nIndex + 1);
            m_records[static_cast<std::size_t>(nIndex)] = record;
            return;
        }
        SetSize(nOld + 1);
        const auto at = m_records.begin() + std::max(nIndex, 0);
        std::move_backward(at, m_records.end() - 1, m_records.end());
        *at = record;
    }
    // Keeps the array in ascending time order: searching from the last record back, a record of
    // the same time and the same news id is overwritten; otherwise the record goes after the last
    // one whose time is not later (at 0 when there is none). Answers its index.
    int InsertDataSort(const T& record)
    {
        int i = GetSize() - 1;
        for (; i >= 0; --i) {
            const T& r = m_records[static_cast<std::size_t>(i)];
            if (r.m_time == record.m_time && r.m_nNewsId == record.m_nNewsId) {
                m_records[static_cast<std::size_t>(i)] = record;
                return i;
            }
            if (r.m_time < record.m_time)
                break;
        }
        // Records of the same time but another id stay where they are: the new one follows them.
        int nAt = i + 1;
        while (nAt < GetSize() && m_records[static_cast<std::size_t>(nAt)].m_time == record.m_time)
            ++nAt;
        InsertAt(nAt, record);
        return nAt;
    }

private:
    std::vector<T> m_records;
    int m_nGrowBy;
};
