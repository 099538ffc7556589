// Reading packets safely, applying a field mask, and handing a packet to a window.
//
// Receivers read records through these functions: every count is bounded by the bytes the packet
// holds, so a count larger than its data yields only the whole records present, and a negative
// count or a NULL data pointer yields none.
#pragma once

#include "core/QuoteRecords.h"

#include <cstddef>
#include <span>

// The record types that travel directly behind m_pData.
template <typename T>
std::span<const T> GetPacketRecords(const quote_packet_t* pPacket)
{
    if (!pPacket || !pPacket->m_pData || pPacket->m_nCount <= 0)
        return {};
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(pPacket->m_nCount),
                                                pPacket->m_nDataLen / sizeof(T));
    return {static_cast<const T*>(pPacket->m_pData), n};
}

// Quotes of a PK_REPORT_FIELDS packet and their mask (0 when there are none). The header's count
// is bounded by the records that follow it.
std::span<const report_t> GetReportFieldsRecords(const quote_packet_t* pPacket, DWORD* pdwMask);
// Deals of a PK_DEALS packet (m_nCount of them, bounded) and its head (zeroed when absent).
std::span<const deal_data_t> GetDealRecords(const quote_packet_t* pPacket, deals_head_t* pHead);
// Pairs of a PK_PRICE_TABLE packet (the head's count, bounded) and its head.
std::span<const price_pair_t> GetPriceTablePairs(const quote_packet_t* pPacket, price_table_head_t* pHead);

// The report_t byte range [first, first + size) that a field-mask bit carries; FALSE for a bit
// that carries nothing.
BOOL GetReportFieldRange(DWORD dwBit, std::size_t* pFirst, std::size_t* pSize);
// Copies into *pTarget the fields of source whose mask bits are set; every other byte stays.
void ApplyReportFieldMask(report_t* pTarget, const report_t& source, DWORD dwMask);

// Copies a text field that need not be terminated: at most nSourceSize bytes, cut to fit the
// target, always terminated. Answers the number of characters copied.
std::size_t CopyRecordText(char* pTarget, std::size_t nTargetSize, const char* pSource, std::size_t nSourceSize);
template <std::size_t N, std::size_t M>
std::size_t CopyRecordText(char (&target)[N], const char (&source)[M])
{
    return CopyRecordText(target, N, source, M);
}
