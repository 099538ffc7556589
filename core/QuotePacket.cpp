/*
 * Reads quote packets laid out as a fixed head followed by an array of records, and copies
 * selected fields or text out of records. The three record readers share one path: AfterHead
 * checks the length, the head is copied out, and Bounded cuts the announced count to the bytes
 * present. The spans they return point into the packet, so they are valid only as long as its data
 * is.
 */
#include "core/QuotePacket.h"

#include <cstring>

namespace {

// Bytes behind the head, or nullptr when the packet does not even hold the head.
const BYTE* AfterHead(const quote_packet_t* pPacket, std::size_t nHead, std::size_t* pnRest)
{
    *pnRest = 0;
    if (!pPacket || !pPacket->m_pData || pPacket->m_nDataLen < nHead)
        return nullptr;
    *pnRest = pPacket->m_nDataLen - nHead;
    return static_cast<const BYTE*>(pPacket->m_pData) + nHead;
}

template <typename T>
std::span<const T> Bounded(const BYTE* p, std::size_t nRest, long long nCount)
{
    // A negative count must stop here, as the cast below would turn it into a huge one.
    if (!p || nCount <= 0)
        return {};
    // With 40 bytes left and 16-byte records, an announced count of 5 yields 2; the incomplete
    // third is dropped.
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(nCount), nRest / sizeof(T));
    return {reinterpret_cast<const T*>(p), n};
}

struct FieldRange {
    DWORD dwBit;
    std::size_t nFirst;
    std::size_t nSize;
};

// Byte offsets and sizes inside report_t, one entry per mask bit. They are literal numbers, so a
// change to the layout of report_t must be repeated here. Bytes 0 to 31 and 144 to 155 belong to
// no bit and are never copied by mask.
constexpr FieldRange kFieldRanges[] = {
    {0x1, 32, 4},        {0x2, 36, 4},        {0x4, 40, 4},        {0x8, 44, 4},       {0x10, 48, 4},
    {0x20, 52, 4},       {0x40, 56, 4},       {0x80, 60, 4},       {0x100, 64, 20},    {0x200, 84, 20},
    {0x400, 104, 20},    {0x800, 124, 20},    {0x1000, 156, 4},    {0x2000, 160, 4},   {0x4000, 164, 4},
    {0x8000, 168, 4},    {0x10000, 172, 4},   {0x20000, 176, 4},   {0x40000, 180, 4},  {0x80000, 184, 4},
    {0x100000, 188, 4},  {0x200000, 192, 4},
};

} // namespace

std::span<const report_t> GetReportFieldsRecords(const quote_packet_t* pPacket, DWORD* pdwMask)
{
    std::size_t nRest = 0;
    const BYTE* p = AfterHead(pPacket, sizeof(report_fields_head_t), &nRest);
    // Stays zero for a packet too short for its head, so the caller then gets mask 0 and no
    // records.
    report_fields_head_t head{};
    if (p)
        std::memcpy(&head, pPacket->m_pData, sizeof(head));
    if (pdwMask)
        *pdwMask = head.m_dwMask;
    return Bounded<report_t>(p, nRest, head.m_nCount);
}

std::span<const deal_data_t> GetDealRecords(const quote_packet_t* pPacket, deals_head_t* pHead)
{
    std::size_t nRest = 0;
    const BYTE* p = AfterHead(pPacket, sizeof(deals_head_t), &nRest);
    deals_head_t head{};
    if (p)
        std::memcpy(&head, pPacket->m_pData, sizeof(head));
    if (pHead)
        *pHead = head;
    // The count comes from the packet here, not from the head; testing p first avoids reading
    // through a null packet.
    return Bounded<deal_data_t>(p, nRest, p ? pPacket->m_nCount : 0);
}

std::span<const price_pair_t> GetPriceTablePairs(const quote_packet_t* pPacket, price_table_head_t* pHead)
{
    std::size_t nRest = 0;
    const BYTE* p = AfterHead(pPacket, sizeof(price_table_head_t), &nRest);
    price_table_head_t head{};
    if (p)
        std::memcpy(&head, pPacket->m_pData, sizeof(head));
    if (pHead)
        *pHead = head;
    return Bounded<price_pair_t>(p, nRest, head.m_nCount);
}

// Matches one bit exactly: a combined mask such as 0x3 answers FALSE and leaves the outputs
// untouched.
BOOL GetReportFieldRange(DWORD dwBit, std::size_t* pFirst, std::size_t* pSize)
{
    for (const FieldRange& r : kFieldRanges) {
        if (r.dwBit == dwBit) {
            if (pFirst)
                *pFirst = r.nFirst;
            if (pSize)
                *pSize = r.nSize;
            return TRUE;
        }
    }
    return FALSE;
}

void ApplyReportFieldMask(report_t* pTarget, const report_t& source, DWORD dwMask)
{
    if (!pTarget)
        return;
    auto* target = reinterpret_cast<BYTE*>(pTarget);
    const auto* from = reinterpret_cast<const BYTE*>(&source);
    // Mask 0x101 copies 4 bytes at offset 32 and 20 bytes at offset 64; bits without an entry are
    // ignored.
    for (const FieldRange& r : kFieldRanges) {
        if (dwMask & r.dwBit)
            std::memcpy(target + r.nFirst, from + r.nFirst, r.nSize);
    }
}

std::size_t CopyRecordText(char* pTarget, std::size_t nTargetSize, const char* pSource, std::size_t nSourceSize)
{
    if (!pTarget || nTargetSize == 0)
        return 0;
    // strnlen stops at the field's end, so the source needs no terminator. "601398" into a 5-byte
    // target leaves "6013" and returns 4; a null source gives an empty string.
    const std::size_t n = pSource ? std::min(strnlen(pSource, nSourceSize), nTargetSize - 1) : 0;
    if (n > 0)
        std::memcpy(pTarget, pSource, n);
    pTarget[n] = '\0';
    return n;
}
