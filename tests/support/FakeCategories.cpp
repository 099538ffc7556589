/*
 * Provides an in-memory category tree without links between nodes: categories are found by id in a
 * map that owns them.
 */
#include "tests/support/FakeCategories.h"

#include "tests/support/TempDir.h"

#include <algorithm>
#include <cstring>

namespace testsupport {

void CFakeCategory::GetStockList(char* pBuffer, int* pnLength)
{
    // Callers ask twice: first without a buffer for the length, then with one. The copy adds no
    // terminating zero and leaves *pnLength alone.
    if (!pBuffer) {
        *pnLength = static_cast<int>(m_strMembers.size());
        return;
    }
    std::memcpy(pBuffer, m_strMembers.data(), std::min<std::size_t>(m_strMembers.size(), static_cast<std::size_t>(*pnLength)));
}

ICategoryNode* CFakeCategories::GetCategory(int nId)
{
    const auto it = m_categories.find(nId);
    return it == m_categories.end() ? nullptr : &it->second;
}

CFakeCategory& CFakeCategories::Add(int nId, const std::wstring& strName, std::string strMembers)
{
    // emplace keeps an existing entry, so the old one goes first; pointers to it then dangle.
    m_categories.erase(nId);
    return m_categories.emplace(nId, CFakeCategory(nId, Gbk(strName), std::move(strMembers))).first->second;
}

} // namespace testsupport
