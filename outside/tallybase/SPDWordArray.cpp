#include "outside/tallybase/SPDWordArray.h"

#include "outside/tallybase/SPArchive.h"

#include <algorithm>

void CSPDWordArray::RemoveAt(int i, int count)
{
    const int first = std::max(i, 0);
    const int last = std::min(i + std::max(count, 0), GetSize());
    if (first < last)
        m_values.erase(m_values.begin() + first, m_values.begin() + last);
}

void CSPDWordArray::Serialize(CSPArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(m_values.size());
        for (DWORD v : m_values)
            ar << v;
        return;
    }
    DWORD dwCount = 0;
    ar >> dwCount;
    m_values.clear();
    // The count comes from the file: reserve no more than a sane amount up front, so that a
    // damaged count fails at the end of the data instead of exhausting memory.
    m_values.reserve(std::min<DWORD>(dwCount, 4096));
    for (DWORD k = 0; k < dwCount && ar.IsOk(); ++k) {
        DWORD v = 0;
        ar >> v;
        m_values.push_back(v);
    }
    if (!ar.IsOk())
        m_values.clear();
}
