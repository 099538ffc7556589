/*
 * Pins down the binary form of the quote records and how packets are read. Sizes and offsets are
 * compared with fixed numbers, and the field mask is tested by filling two reports with different
 * bytes and listing the offsets that changed. The packet tests lay out a head and records by hand,
 * claim more records than the buffer holds, and expect the accessors to return only what fits in
 * m_nDataLen. The last test applies the same caution to text fields that have no terminator.
 */
#include "core/QuotePacket.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Runtime spot checks of the protocol offsets, beside the static_asserts of the headers.
TEST(ProtocolLayout, RecordSizesAndOffsets)
{
    // Offsets inside arrays are worked out by hand from the element size. For m_class[4].m_fBuy
    // that is 4 * 8 + 4 = 36 past the start of m_class, which puts the array at 16 for a total of
    // 52. In the entry 5 row, 5 * 47 = 235 leaves 35 for the two offsetof terms to reach 270.
    struct Case {
        const char* name;
        std::size_t size, expected;
    } cases[] = {
        {"kdata_t", sizeof(kdata_t), 56},
        {"report_t", sizeof(report_t), 196},
        {"minute_t", sizeof(minute_t), 40},
        {"deal_data_t", sizeof(deal_data_t), 36},
        {"drdata_t", sizeof(drdata_t), 40},
        {"amount_day_data_t", sizeof(amount_day_data_t), 64},
        {"amount_minute_data_t", sizeof(amount_minute_data_t), 64},
        {"ffsnap_t", sizeof(ffsnap_t), 84},
        {"newsindex_t", sizeof(newsindex_t), 128},
        {"sortrank_t", sizeof(sortrank_t), 290},
        {"sortresult_t", sizeof(sortresult_t), 104},
        {"blockstat_t", sizeof(blockstat_t), 100},
        {"fflist_t", sizeof(fflist_t), 120},
        {"alert_t", sizeof(alert_t), 43},
        {"stockfinance_t", sizeof(stockfinance_t), 216},
        {"stockrating_t", sizeof(stockrating_t), 32},
        {"kdata_t.m_fClose", offsetof(kdata_t, m_fClose), 32},
        {"report_t.m_fPrice", offsetof(report_t, m_fPrice), 52},
        {"report_t.m_fSellVolume", offsetof(report_t, m_fSellVolume), 124},
        {"report_t.m_fInnerVolume", offsetof(report_t, m_fInnerVolume), 156},
        {"report_t.m_fTurnover", offsetof(report_t, m_fTurnover), 192},
        {"ffsnap_t.m_class[4].m_fBuy", offsetof(ffsnap_t, m_class) + 4 * 8 + 4, 52},
        {"sortrank_t entry 5 price", offsetof(sortrank_t, m_entries) + 5 * 47 + offsetof(sortrank_entry_t, m_fPrice), 270},
        {"alert_t.m_fPrice", offsetof(alert_t, m_fPrice), 39},
        {"stockfinance_t.m_fNetProfit", offsetof(stockfinance_t, m_fNetProfit), 144},
        {"blockstat_t.m_fNetInflow", offsetof(blockstat_t, m_fNetInflow), 76},
        {"fflist_t.m_fStrengthDays[2]", offsetof(fflist_t, m_fStrengthDays) + 8, 72},
        {"quote_packet_t.m_nCount", offsetof(quote_packet_t, m_nCount), 8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.size, c.expected) << c.name;
}

// Sets each byte of the report, not each field, to the value. Two reports filled with 0x11 and
// 0x22 differ at every offset, so no copied byte can go unnoticed.
report_t Filled(BYTE value)
{
    report_t r;
    std::memset(&r, value, sizeof(r));
    return r;
}

// Compares raw bytes rather than floats and returns the differing offsets in ascending order, the
// order in which Range lists them.
std::vector<std::size_t> ChangedBytes(const report_t& a, const report_t& b)
{
    std::vector<std::size_t> changed;
    const auto* pa = reinterpret_cast<const BYTE*>(&a);
    const auto* pb = reinterpret_cast<const BYTE*>(&b);
    for (std::size_t i = 0; i < sizeof(report_t); ++i)
        if (pa[i] != pb[i])
            changed.push_back(i);
    return changed;
}

// Both ends are included: Range(52, 55) is the four bytes of one float. A first greater than last
// gives an empty list.
std::vector<std::size_t> Range(std::size_t first, std::size_t last)
{
    std::vector<std::size_t> r;
    for (std::size_t i = first; i <= last; ++i)
        r.push_back(i);
    return r;
}

TEST(ReportFieldMask, ChangesOnlyTheMaskedBytes)
{
    // One bit may stand for a single float or for a group: 0x20 copies the price at 52, while
    // 0x800 copies the 20 bytes of the five sell volumes from 124. The next bit, 0x1000, continues
    // at 156, so offsets do not simply follow from bit numbers. Bits above 0x200000 are ignored.
    struct Case {
        DWORD mask;
        std::vector<std::size_t> bytes;
    } cases[] = {
        {0x20, Range(52, 55)},
        {0x100, Range(64, 83)},
        {0x800, Range(124, 143)},
        {0x0, {}},
        {0x1000, Range(156, 159)},
        {0x400000, {}}, // beyond the last field
    };
    for (const Case& c : cases) {
        report_t target = Filled(0x11);
        const report_t before = target;
        ApplyReportFieldMask(&target, Filled(0x22), c.mask);
        EXPECT_EQ(ChangedBytes(before, target), c.bytes) << std::hex << c.mask;
    }
    report_t target = Filled(0x11);
    // The lowest and the highest field bit together: both ends of the mask are applied in one
    // call, and nothing between them changes.
    ApplyReportFieldMask(&target, Filled(0x22), 0x1 | 0x200000);
    std::vector<std::size_t> expected = Range(32, 35);
    const std::vector<std::size_t> tail = Range(192, 195);
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(ChangedBytes(Filled(0x11), target), expected);
    // Every field of the mask together leaves name, code, market and the unread word 144 alone.
    report_t all = Filled(0x11);
    // 0x3FFFFF sets the 22 bits from 0x1 to 0x200000.
    ApplyReportFieldMask(&all, Filled(0x22), 0x3FFFFF);
    const auto changed = ChangedBytes(Filled(0x11), all);
    EXPECT_EQ(changed.front(), 32u);
    EXPECT_EQ(std::count(changed.begin(), changed.end(), 144u), 0);
    EXPECT_EQ(std::count(changed.begin(), changed.end(), 148u), 0);
    // That is 152 bytes: 196 less the 32 before the first field, the 4 at 144 and 8 more, whose
    // first byte, 148, is checked above.
    EXPECT_EQ(changed.size(), 196u - 32u - 4u - 8u);
}

// A packet whose claimed count is independent of the records really in its buffer. The packet
// points into the object's own vector, so a copy of the object would still point at the original's
// bytes.
struct FieldsPacket {
    std::vector<BYTE> bytes;
    quote_packet_t packet{};
    FieldsPacket(DWORD mask, int headCount, int records)
    {
        bytes.resize(sizeof(report_fields_head_t) + records * sizeof(report_t));
        report_fields_head_t head{mask, headCount};
        std::memcpy(bytes.data(), &head, sizeof(head));
        packet.m_nType = PK_REPORT_FIELDS;
        packet.m_nCount = headCount;
        packet.m_pData = bytes.data();
        // The length covers the head as well as the records, so with no records it is just the
        // size of the head.
        packet.m_nDataLen = bytes.size();
    }
};

TEST(PacketBounds, HeaderCountsAreBoundedByTheData)
{
    // The smaller of claim and content wins, and a negative claim counts as none. The last row
    // claims a billion records of 196 bytes, a product beyond 32 bits, so the bound must not come
    // from an int multiplication.
    struct Case {
        int headCount, records;
        std::size_t expected;
    } cases[] = {{2, 2, 2}, {5, 2, 2}, {0, 2, 0}, {-3, 2, 0}, {1, 0, 0}, {1000000000, 1, 1}};
    for (const Case& c : cases) {
        FieldsPacket p(0x20, c.headCount, c.records);
        DWORD mask = 0;
        EXPECT_EQ(GetReportFieldsRecords(&p.packet, &mask).size(), c.expected) << c.headCount;
        // The mask is delivered even when no record follows it.
        EXPECT_EQ(mask, 0x20u);
    }
    quote_packet_t shortPacket{};
    BYTE three[3] = {};
    shortPacket.m_pData = three;
    shortPacket.m_nDataLen = sizeof(three);
    // Three bytes are too short for the head. Starting at 7 shows that the mask is reset to 0
    // rather than left alone.
    DWORD mask = 7;
    EXPECT_TRUE(GetReportFieldsRecords(&shortPacket, &mask).empty());
    EXPECT_EQ(mask, 0u);
    EXPECT_TRUE(GetReportFieldsRecords(nullptr, &mask).empty());
}

TEST(PacketBounds, DealsAndPriceTables)
{
    std::vector<BYTE> deals(sizeof(deals_head_t) + 3 * sizeof(deal_data_t));
    const deals_head_t dh{4, 0x2, 0};
    std::memcpy(deals.data(), &dh, sizeof(dh));
    quote_packet_t p{};
    p.m_nType = PK_DEALS;
    // The packet claims ten deals, but only three fit behind the head.
    p.m_nCount = 10;
    p.m_pData = deals.data();
    p.m_nDataLen = deals.size();
    deals_head_t head{};
    EXPECT_EQ(GetDealRecords(&p, &head).size(), 3u);
    EXPECT_EQ(head.m_nPageCount, 4);
    EXPECT_EQ(head.m_dwPageBit, 0x2u);

    std::vector<BYTE> table(sizeof(price_table_head_t) + 2 * sizeof(price_pair_t));
    price_table_head_t th{};
    th.m_dwMarket = 1;
    th.m_nCount = 9;
    std::memcpy(table.data(), &th, sizeof(th));
    p.m_nType = PK_PRICE_TABLE;
    p.m_nCount = 1;
    p.m_pData = table.data();
    p.m_nDataLen = table.size();
    price_table_head_t got{};
    EXPECT_EQ(GetPriceTablePairs(&p, &got).size(), 2u);
    // The head is handed out as it was sent, still saying 9 for a table of two pairs. Loops must
    // therefore run over the returned records and not up to m_nCount.
    EXPECT_EQ(got.m_nCount, 9);
}

// Packets without a head take their claim from the packet's m_nCount: 6 is cut to the four bars
// present, and 0 gives none although data is there. A null data pointer gives none even with a
// length set.
TEST(PacketBounds, PlainRecords)
{
    std::vector<kdata_t> bars(4);
    quote_packet_t p{};
    p.m_nType = PK_KDATA_DAY;
    p.m_nCount = 6;
    p.m_pData = bars.data();
    p.m_nDataLen = bars.size() * sizeof(kdata_t);
    EXPECT_EQ(GetPacketRecords<kdata_t>(&p).size(), 4u);
    p.m_nCount = 0;
    EXPECT_TRUE(GetPacketRecords<kdata_t>(&p).empty());
    p.m_nCount = 2;
    p.m_pData = nullptr;
    EXPECT_TRUE(GetPacketRecords<kdata_t>(&p).empty());
}

TEST(RecordText, UnterminatedFieldsAreCopiedWithABound)
{
    alert_t alert;
    // Filling the whole record leaves no zero byte in it, so a copy that relied on a terminator
    // would run on into the next field.
    std::memset(&alert, 'A', sizeof(alert));
    char code[17];
    EXPECT_EQ(CopyRecordText(code, alert.m_code), 16u);
    EXPECT_EQ(std::strlen(code), 16u);
    // Here the destination is the limit: four characters and the terminator. The result counts
    // characters without the terminator.
    char small[5];
    EXPECT_EQ(CopyRecordText(small, alert.m_name), 4u);
    EXPECT_STREQ(small, "AAAA");
    sortrank_entry_t entry{};
    std::memcpy(entry.m_code, "600000", 6);
    // Text ends at the first zero byte, so the bytes after it must not show up in the name.
    std::memcpy(entry.m_szName, "ABC\0junk", 8);
    char entryCode[8], name[17];
    CopyRecordText(entryCode, entry.m_code);
    CopyRecordText(name, entry.m_szName);
    EXPECT_STREQ(entryCode, "600000");
    EXPECT_STREQ(name, "ABC");
    // A null source counts as empty text, and the destination, which still held ABC, is emptied.
    EXPECT_EQ(CopyRecordText(name, sizeof(name), nullptr, 4), 0u);
    EXPECT_STREQ(name, "");
}

} // namespace
