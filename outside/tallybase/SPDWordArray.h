// Array of unsigned 32-bit values (the period lists of the indicators, the profile's id lists).
#pragma once

#include "platform/base/debug.h"
#include "platform/base/wintypes.h"

#include <vector>

class CSPArchive;

class CSPDWordArray {
public:
    int GetSize() const { return static_cast<int>(m_values.size()); }
    // Elements in place; the index must be in [0, GetSize()).
    DWORD& ElementAt(int i)
    {
        ASSERT(i >= 0 && i < GetSize());
        return m_values[static_cast<std::size_t>(i)];
    }
    DWORD ElementAt(int i) const
    {
        ASSERT(i >= 0 && i < GetSize());
        return m_values[static_cast<std::size_t>(i)];
    }
    DWORD& operator[](int i) { return ElementAt(i); }
    DWORD operator[](int i) const { return ElementAt(i); }
    DWORD GetAt(int i) const { return ElementAt(i); }
    DWORD* GetData() { return m_values.data(); }
    const DWORD* GetData() const { return m_values.data(); }
    int Add(DWORD value)
    {
        m_values.push_back(value);
        return GetSize() - 1;
    }
    void RemoveAll() { m_values.clear(); }
    // Removes the values of [i, i + count) that lie in the array; nothing when none does.
    void RemoveAt(int i, int count = 1);
    // Resizes at the end; new values are 0. nGrowBy is a growth hint of the interface; the array
    // grows geometrically whatever it says.
    void SetSize(int n, int /*nGrowBy*/ = -1) { m_values.resize(n > 0 ? static_cast<std::size_t>(n) : 0, 0); }
    void Copy(const CSPDWordArray& other) { m_values = other.m_values; }
    bool operator==(const CSPDWordArray& other) const { return m_values == other.m_values; }
    // Stored as a 32-bit count followed by the values; a load that runs out of data leaves the
    // array empty and the archive in its failed state.
    void Serialize(CSPArchive& ar);

private:
    std::vector<DWORD> m_values;
};
