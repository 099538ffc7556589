// A host category manager for tests: categories by id, each with a name and a member text
// ("SH600000\nSZ000001\n"), which tests may change at any time.
#pragma once

#include "core/HostInterfaces.h"

#include <map>
#include <string>

namespace testsupport {

class CFakeCategory : public ICategoryNode {
public:
    CFakeCategory(int nId, std::string strName, std::string strMembers)
        : m_nId(nId), m_strName(std::move(strName)), m_strMembers(std::move(strMembers))
    {
    }
    int GetId() override { return m_nId; }
    const char* GetName() override { return m_strName.c_str(); }
    ICategoryNode* GetNextMember() override { return nullptr; }
    ICategoryNode* GetNext() override { return nullptr; }
    ICategoryNode* GetFirstChild() override { return nullptr; }
    ICategoryNode* GetFirstMember() override { return nullptr; }
    bool HasStocks() override { return !m_strMembers.empty(); }
    // The member text: its length without a buffer, else at most *pnLength bytes of it.
    void GetStockList(char* pBuffer, int* pnLength) override;

    int m_nId;
    std::string m_strName;    // GBK
    std::string m_strMembers;
};

class CFakeCategories : public ICategoryMgr {
public:
    ICategoryNode* GetRoot() override { return nullptr; }
    ICategoryNode* GetCategory(int nId) override;
    // Adds or replaces a category; the name is given as text and kept in GBK.
    CFakeCategory& Add(int nId, const std::wstring& strName, std::string strMembers = std::string());

    std::map<int, CFakeCategory> m_categories;
};

} // namespace testsupport
