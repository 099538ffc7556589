// Fund-flow snapshots for the chart tests: every class and side a different amount, so that a
// slip between the record's order (retail first, sell before buy) and the charts' order
// (super-institution first) shows.
#pragma once

#include "core/QuoteRecords.h"
#include "core/StockKey.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace detailtest {

// Amounts by class in the charts' order: super-institution, institution, large, medium, retail.
struct class_amounts_t {
    float fBuy[5];
    float fSell[5];
};

inline ffsnap_t Snap(const stockkey_t& key, const class_amounts_t& a)
{
    ffsnap_t s{};
    s.m_dwMarket = key.m_dwMarket;
    std::memcpy(s.m_szCode, key.m_szCode, std::min(sizeof s.m_szCode - 1, std::strlen(key.m_szCode)));
    s.m_time = 1704853800; // 2024-01-10 10:30 China time
    for (int i = 0; i < 5; ++i) {
        s.m_class[4 - i].m_fBuy = a.fBuy[i];
        s.m_class[4 - i].m_fSell = a.fSell[i];
    }
    return s;
}

// Net inflows (buy - sell) by class in the charts' order, as buys of the value and no sells for
// positive values, and sells for negative ones.
inline ffsnap_t NetSnap(const stockkey_t& key, const float (&net)[5])
{
    class_amounts_t a{};
    for (int i = 0; i < 5; ++i) {
        a.fBuy[i] = net[i] > 0 ? net[i] : 0;
        a.fSell[i] = net[i] < 0 ? -net[i] : 0;
    }
    return Snap(key, a);
}

inline quote_packet_t FundFlowPacket(const std::vector<ffsnap_t>& snaps)
{
    quote_packet_t p{};
    p.m_nType = PK_FF_MINUTE;
    p.m_nCount = static_cast<int>(snaps.size());
    p.m_pData = const_cast<ffsnap_t*>(snaps.data());
    p.m_nDataLen = snaps.size() * sizeof(ffsnap_t);
    return p;
}

} // namespace detailtest
