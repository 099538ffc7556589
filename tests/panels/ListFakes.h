// Small stand-ins for the host's side of a stock list: a category tree whose nodes have children
// and member texts, and the packets a list is sent. The tests' recording data-request object
// answers the trees and hands the packets to the registered lists.
#pragma once

#include "core/DataRequest.h"
#include "core/HostInterfaces.h"
#include "core/QuoteRecords.h"
#include "platform/base/textcodec.h"
#include "tests/support/RecordingDataRequest.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace listfakes {

class CNode final : public ICategoryNode {
public:
    CNode(int nId, std::string strGbkName) : m_nId(nId), m_strName(std::move(strGbkName)) {}
    int GetId() override { return m_nId; }
    const char* GetName() override { return m_strName.c_str(); }
    ICategoryNode* GetNextMember() override { return m_pNext; }
    ICategoryNode* GetNext() override { return m_pNext; }
    ICategoryNode* GetFirstChild() override { return m_children.empty() ? nullptr : m_children.front(); }
    ICategoryNode* GetFirstMember() override { return GetFirstChild(); }
    bool HasStocks() override { return !m_strMembers.empty(); }
    void GetStockList(char* pBuffer, int* pnLength) override
    {
        if (!pnLength)
            return;
        if (!pBuffer) {
            *pnLength = static_cast<int>(m_strMembers.size());
            return;
        }
        const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max(0, *pnLength)), m_strMembers.size());
        std::memcpy(pBuffer, m_strMembers.data(), n);
        *pnLength = static_cast<int>(n);
    }

    int m_nId;
    std::string m_strName;
    std::string m_strMembers; // "SH600000\nSZ000001"
    CNode* m_pNext = nullptr;
    std::vector<CNode*> m_children;
};

class CTree final : public ICategoryMgr {
public:
    CTree() { m_nodes.emplace_back(0, std::string()); }
    void Release() override { ++m_nReleased; }
    ICategoryNode* GetRoot() override { return &m_nodes.front(); }
    ICategoryNode* GetCategory(int nId) override
    {
        for (CNode& node : m_nodes)
            if (node.m_nId == nId && &node != &m_nodes.front())
                return &node;
        return nullptr;
    }
    // A node under the parent (the root for NULL), named in text, with its member text.
    CNode& Add(CNode* pParent, int nId, const std::wstring& strName, std::string strMembers = {})
    {
        m_nodes.emplace_back(nId, plat::WideToGbk(strName));
        CNode& node = m_nodes.back();
        node.m_strMembers = std::move(strMembers);
        CNode& parent = pParent ? *pParent : m_nodes.front();
        if (!parent.m_children.empty())
            parent.m_children.back()->m_pNext = &node;
        parent.m_children.push_back(&node);
        return node;
    }

    int m_nReleased = 0;

private:
    std::deque<CNode> m_nodes; // nodes keep their address
};

// The member text of n stocks SH600000, SH600001, ...
inline std::string Members(int n, int nFirst = 600000)
{
    std::string text;
    for (int i = 0; i < n; ++i) {
        if (i)
            text += '\n';
        text += "SH" + std::to_string(nFirst + i);
    }
    return text;
}

// A packet of records as the host sends it.
template <class TRecord>
quote_packet_t MakePacket(int nType, std::vector<TRecord>& records)
{
    quote_packet_t packet{};
    packet.m_nType = nType;
    packet.m_nCount = static_cast<int>(records.size());
    packet.m_pData = records.data();
    packet.m_nDataLen = records.size() * sizeof(TRecord);
    return packet;
}

// The server's answer naming codes in rank order.
inline std::vector<sortresult_t> SortAnswer(const std::vector<std::string>& codes, int nCategory, int nItem, int nOrder)
{
    std::vector<sortresult_t> records;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        sortresult_t r{};
        r.m_dwMarket = MARKET_SHSE;
        std::memcpy(r.m_szCode, codes[i].data(), std::min<std::size_t>(codes[i].size(), 11));
        r.m_nPosition = static_cast<int>(i);
        r.m_nCategory = nCategory;
        r.m_byReportItem = static_cast<BYTE>(nItem);
        r.m_byOrder = static_cast<BYTE>(nOrder);
        records.push_back(r);
    }
    return records;
}

} // namespace listfakes
