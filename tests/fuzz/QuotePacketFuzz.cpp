// The packet readers: whatever a packet's kind, count and bytes, every reader answers records
// that lie inside the packet's data, and a field mask copies only the bytes its bits name.
#include "core/QuotePacket.h"
#include "tests/fuzz/FuzzSupport.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Builds a quote packet of arbitrary kind, count and data, passes it to one reader after another,
// and reads through each span returned. The mask from the report reader is then joined with one
// from the input, and the resulting field copy is compared byte by byte with a map built from the
// field ranges. Last, raw packet bytes are copied as text into a small buffer.
template <typename T>
void CheckInside(std::span<const T> records, const quote_packet_t& packet)
{
    if (records.empty())
        return;
    const auto* pFirst = reinterpret_cast<const BYTE*>(records.data());
    const auto* pData = static_cast<const BYTE*>(packet.m_pData);
    FUZZ_CHECK(pData && pFirst >= pData);
    FUZZ_CHECK(pFirst + records.size_bytes() <= pData + packet.m_nDataLen);
    volatile BYTE sum = 0; // the sanitizer sees every byte of every record read
    for (std::size_t i = 0; i < records.size_bytes(); ++i)
        sum = static_cast<BYTE>(sum + pFirst[i]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    FuzzedDataProvider input(bytes, size);
    quote_packet_t packet{};
    packet.m_nType = input.ConsumeIntegral<int>();
    // The count is independent of the data length, so it can be negative or claim more records
    // than the bytes hold.
    packet.m_nCount = input.ConsumeIntegral<int>();
    const DWORD dwMask = input.ConsumeIntegral<DWORD>();
    std::vector<BYTE> data = input.ConsumeRemainingBytes<BYTE>();
    // With no data the readers get a null pointer and length 0; CheckInside then accepts only
    // empty spans.
    packet.m_pData = data.empty() ? nullptr : data.data();
    packet.m_nDataLen = data.size();

    CheckInside(GetPacketRecords<report_t>(&packet), packet);
    CheckInside(GetPacketRecords<minute_t>(&packet), packet);
    CheckInside(GetPacketRecords<kdata_t>(&packet), packet);
    CheckInside(GetPacketRecords<newsindex_t>(&packet), packet);
    CheckInside(GetPacketRecords<sortrank_t>(&packet), packet);
    DWORD dwFields = 0;
    const auto reports = GetReportFieldsRecords(&packet, &dwFields);
    CheckInside(reports, packet);
    deals_head_t dealsHead;
    CheckInside(GetDealRecords(&packet, &dealsHead), packet);
    price_table_head_t priceHead;
    CheckInside(GetPriceTablePairs(&packet, &priceHead), packet);

    // The mask: bytes of bits it has are the source's, every other byte stays the target's.
    report_t source, target;
    // The two fills differ in every byte, so without a record a byte copied outside the mask shows
    // up as 0xA5 where 0x5A should remain.
    std::memset(&source, 0xA5, sizeof source);
    std::memset(&target, 0x5A, sizeof target);
    if (!reports.empty())
        std::memcpy(&source, reports.data(), sizeof source);
    ApplyReportFieldMask(&target, source, dwMask | dwFields);
    std::vector<bool> copied(sizeof(report_t), false);
    // Shifting 0x80000000 left gives 0, which ends the loop after all 32 bits.
    for (DWORD bit = 1; bit; bit <<= 1) {
        std::size_t nFirst = 0, nSize = 0;
        // A set bit for which GetReportFieldRange answers false marks nothing, so it must copy
        // nothing.
        if ((dwMask | dwFields) & bit && GetReportFieldRange(bit, &nFirst, &nSize)) {
            FUZZ_CHECK(nFirst + nSize <= sizeof(report_t));
            for (std::size_t i = nFirst; i < nFirst + nSize; ++i)
                copied[i] = true;
        }
    }
    const auto* t = reinterpret_cast<const BYTE*>(&target);
    const auto* s = reinterpret_cast<const BYTE*>(&source);
    for (std::size_t i = 0; i < sizeof(report_t); ++i)
        FUZZ_CHECK(t[i] == (copied[i] ? s[i] : 0x5A));

    char text[8];
    // Up to 32 source bytes meet an 8-byte buffer, so n may be at most 7, leaving room for the
    // terminator.
    const std::size_t n = CopyRecordText(text, sizeof text, reinterpret_cast<const char*>(packet.m_pData),
                                         std::min<std::size_t>(data.size(), 32));
    FUZZ_CHECK(n < sizeof text && text[n] == '\0');
    return 0;
}
