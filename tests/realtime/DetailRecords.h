// Records and packets for the quote-detail tests, built as the data service sends them.
#pragma once

#include "core/QuoteRecords.h"
#include "core/StockKey.h"
#include "platform/base/chinatime.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace detailtest {

// 2024-01-10 (a Wednesday) at hh:mm:ss China time.
inline std::int32_t At(int hh, int mm, int ss = 0)
{
    // The result is dereferenced without a check, so the arguments must form a real time of day.
    // The cast narrows it to the 32-bit time the records carry.
    return static_cast<std::int32_t>(*plat::MakeLocalTimeStrict(2024, 1, 10, hh, mm, ss));
}

// Fits any record with a market and a code array; m_szCode must be a true array, since sizeof
// gives its capacity.
template <typename T>
void SetCode(T& record, const stockkey_t& key)
{
    record.m_dwMarket = key.m_dwMarket;
    std::memset(record.m_szCode, 0, sizeof record.m_szCode);
    // At most the capacity less one is copied, so the zeroed last byte still ends a code that had
    // to be cut.
    std::memcpy(record.m_szCode, key.m_szCode, std::min(sizeof record.m_szCode - 1, std::strlen(key.m_szCode)));
}

// A quote of the stock with its order book around the price.
inline report_t Quote(const stockkey_t& key, std::int32_t t, float fPrevClose, float fPrice, DWORD dwFlags = 0,
                      float fLastVolume = 0)
{
    report_t r{};
    SetCode(r, key);
    r.m_time = t;
    r.m_dwFlags = dwFlags;
    r.m_fPrevClose = fPrevClose;
    r.m_fOpen = fPrevClose;
    r.m_fHigh = fPrice + 0.1f;
    r.m_fLow = fPrice - 0.1f;
    r.m_fPrice = fPrice;
    r.m_fVolume = 123400;
    r.m_fAmount = fPrice * 123400;
    // At a price of 10 the buy side runs from 9.99 down to 9.95 with volumes 1000 to 5000, the
    // sell side from 10.01 up to 10.05 with 2000 to 10000.
    for (int i = 0; i < 5; ++i) {
        r.m_fBuyPrice[i] = fPrice - 0.01f * (i + 1);
        r.m_fSellPrice[i] = fPrice + 0.01f * (i + 1);
        r.m_fBuyVolume[i] = 1000.0f * (i + 1);
        r.m_fSellVolume[i] = 2000.0f * (i + 1);
    }
    r.m_fLastVolume = fLastVolume;
    return r;
}

inline deal_data_t Deal(const stockkey_t& key, std::int32_t t, float fPrice, float fVolume, int nSide)
{
    deal_data_t d{};
    SetCode(d, key);
    d.m_time = t;
    d.m_fPrice = fPrice;
    d.m_fVolume = fVolume;
    d.m_nSide = nSide;
    return d;
}

inline kdata_t DayBar(const stockkey_t& key, DWORD date, std::int32_t t, float o, float h, float l, float c, float v)
{
    kdata_t k{};
    SetCode(k, key);
    k.m_date = date;
    k.m_time = t;
    k.m_fOpen = o;
    k.m_fHigh = h;
    k.m_fLow = l;
    k.m_fClose = c;
    k.m_fVolume = v;
    // The whole volume is valued at the close: 1000 at 10.5 gives 10500.
    k.m_fAmount = v * c;
    return k;
}

// The bytes of a PK_DEALS packet: the head, then the deals.
inline std::vector<BYTE> DealsBytes(int nPageCount, DWORD dwPageBit, const std::vector<deal_data_t>& deals)
{
    std::vector<BYTE> bytes(sizeof(deals_head_t) + deals.size() * sizeof(deal_data_t));
    const deals_head_t head{nPageCount, dwPageBit, 0};
    std::memcpy(bytes.data(), &head, sizeof head);
    // An empty vector may return a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!deals.empty())
        std::memcpy(bytes.data() + sizeof head, deals.data(), deals.size() * sizeof(deal_data_t));
    return bytes;
}

// The bytes of a PK_PRICE_TABLE packet: the head with its count, then the pairs.
inline std::vector<BYTE> PriceTableBytes(const stockkey_t& key, const std::vector<price_pair_t>& pairs, int nCount = -1)
{
    std::vector<BYTE> bytes(sizeof(price_table_head_t) + pairs.size() * sizeof(price_pair_t));
    price_table_head_t head{};
    SetCode(head, key);
    // Any nCount from 0 up replaces the real number, so a head can disagree with its pairs: two
    // pairs with nCount 5 give a head of 5 over the bytes of two.
    head.m_nCount = nCount < 0 ? static_cast<std::int32_t>(pairs.size()) : nCount;
    std::memcpy(bytes.data(), &head, sizeof head);
    if (!pairs.empty())
        std::memcpy(bytes.data() + sizeof head, pairs.data(), pairs.size() * sizeof(price_pair_t));
    return bytes;
}

// A packet over bytes the caller keeps.
inline quote_packet_t Packet(int nType, int nCount, const void* pData, std::size_t nBytes)
{
    quote_packet_t p{};
    p.m_nType = nType;
    p.m_nCount = nCount;
    p.m_pData = const_cast<void*>(pData);
    p.m_nDataLen = nBytes;
    return p;
}

// The count is in records and the length in bytes. A byte vector passed this way would count its
// bytes, so packets with a head use the overload below, where the caller states the count.
template <typename T>
quote_packet_t Packet(int nType, const std::vector<T>& records)
{
    return Packet(nType, static_cast<int>(records.size()), records.data(), records.size() * sizeof(T));
}

inline quote_packet_t Packet(int nType, int nCount, const std::vector<BYTE>& bytes)
{
    return Packet(nType, nCount, bytes.data(), bytes.size());
}

} // namespace detailtest
