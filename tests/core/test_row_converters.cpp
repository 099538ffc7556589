/*
 * Checks the functions that turn a raw quote (report_t) or a fund-flow snapshot (ffsnap_t) into
 * minute, day, deal and table-row records. The tests build their input with Quote or Snapshot, run
 * a converter and compare the fields it wrote. Many outputs are filled with 0xAB first, so a byte
 * the converter skips shows up as garbage instead of passing as an accidental zero. The fixture
 * stops the clock, because a quote without a usable time takes its date from the current day.
 */
#include "core/RowConverters.h"

#include "core/StockKey.h"
#include "outside/tallybase/Report.h"
#include "platform/base/chinatime.h"
#include "platform/base/clock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

namespace {

// Gives a moment as the 32-bit seconds value the records carry. The result of MakeLocalTimeStrict
// is dereferenced directly, so pass only dates and times that exist.
std::int32_t At(int year, int month, int day, int hour, int minute, int second)
{
    return static_cast<std::int32_t>(*plat::MakeLocalTimeStrict(year, month, day, hour, minute, second));
}

// Every test runs on a stopped clock at Friday 2024-03-08 14:00 China time.
class RowConverters : public ::testing::Test {
protected:
    // Has to name the same day as the clock set in SetUp, since records without a usable time are
    // expected to carry it.
    static constexpr int kToday = 20240308;
    // The clock takes seconds times 1000. The value is widened to 64 bits before the
    // multiplication, because 1.7 billion seconds times 1000 does not fit in 32 bits.
    void SetUp() override { plat::SetClock(plat::ClockMode::Stepped, std::int64_t{At(2024, 3, 8, 14, 0, 0)} * 1000); }
    // The clock setting outlives the fixture, so it goes back to real time for whatever test runs
    // next.
    void TearDown() override { plat::SetClock(plat::ClockMode::Real); }

    // Builds a quote with fixed prices and volumes that the expected results below are worked out
    // from; tests then overwrite the fields they care about.
    static report_t Quote(DWORD market, const char* code, std::int32_t time)
    {
        report_t r{};
        r.m_dwMarket = market;
        // Copies at most the size of the code field and adds no terminator. Shorter codes still
        // end in zero because the record was zeroed above; a code that fills the field stays
        // unterminated, which QuoteBecomesMinute relies on.
        std::memcpy(r.m_szCode, code, std::min(std::strlen(code), sizeof(r.m_szCode)));
        r.m_time = time;
        r.m_fPrevClose = 10;
        r.m_fOpen = 10.1f;
        r.m_fHigh = 10.8f;
        r.m_fLow = 9.9f;
        r.m_fPrice = 10.5f;
        r.m_fVolume = 120000;
        r.m_fAmount = 1250000;
        r.m_fInnerVolume = 50000;
        return r;
    }
};

// Checks the raw bytes from offset from up to, but not including, offset to. Padding inside the
// range counts too, and an empty range gives true.
template <typename T>
bool AllZero(const T& record, std::size_t from, std::size_t to)
{
    const auto* p = reinterpret_cast<const BYTE*>(&record);
    for (std::size_t i = from; i < to; ++i)
        if (p[i] != 0)
            return false;
    return true;
}

// A time that is not on a whole minute moves to the next one, so 10:31:01 gives 10:32:00 while
// 10:31:00 stays. 23:59:30 carries into the next day. Zero and negative times give 0. Rounding up
// the largest 32-bit value would overflow, so 2147483647 has to come out as 2147483640, the last
// whole minute that fits.
TEST_F(RowConverters, MinuteTimeIsRoundedUp)
{
    struct Case {
        std::int32_t time, expected;
    } cases[] = {
        {At(2024, 3, 4, 10, 31, 0), At(2024, 3, 4, 10, 31, 0)},
        {At(2024, 3, 4, 10, 31, 1), At(2024, 3, 4, 10, 32, 0)},
        {At(2024, 3, 4, 10, 31, 59), At(2024, 3, 4, 10, 32, 0)},
        {At(2024, 3, 4, 23, 59, 30), At(2024, 3, 5, 0, 0, 0)},
        {0, 0},
        {-1, 0},
        {std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max() / 60 * 60},
    };
    for (const Case& c : cases) {
        const report_t r = Quote(MARKET_SHSE, "600000", c.time);
        minute_t minute{};
        ASSERT_TRUE(ReportToMinute(&minute, &r));
        EXPECT_EQ(minute.m_time, c.expected) << c.time;
        // Both converters must agree on the stamp, or the two records of one quote would land on
        // different minutes.
        minute_t ext{};
        ReportToExtMinute(&ext, &r);
        EXPECT_EQ(ext.m_time, c.expected) << c.time;
    }
}

// The minute record needs a terminated code, so the eighth byte of a full code is dropped:
// 0000011X becomes 0000011.
TEST_F(RowConverters, QuoteBecomesMinute)
{
    report_t r = Quote(MARKET_SZSE, "0000011X", At(2024, 3, 8, 10, 31, 20)); // eight code bytes, no terminator
    // Every flag bit is on, and the type must still come out as 1.
    r.m_dwFlags = 0xFFFFFFFF;
    minute_t minute;
    std::memset(&minute, 0xAB, sizeof(minute));
    ASSERT_TRUE(ReportToMinute(&minute, &r));
    EXPECT_EQ(minute.m_nType, 1);
    EXPECT_EQ(minute.m_dwMarket, MARKET_SZSE);
    EXPECT_STREQ(minute.m_szCode, "0000011");
    EXPECT_EQ(minute.m_time, At(2024, 3, 8, 10, 32, 0));
    EXPECT_FLOAT_EQ(minute.m_fHigh, 10.8f);
    EXPECT_FLOAT_EQ(minute.m_fLow, 9.9f);
    EXPECT_FLOAT_EQ(minute.m_fPrice, 10.5f);
    EXPECT_FLOAT_EQ(minute.m_fVolume, 120000);
    EXPECT_FLOAT_EQ(minute.m_fAmount, 1250000);
}

// The bar's date follows the quote's own time, and midnight already belongs to the new day. A zero
// or negative time gives today's date, yet m_time is copied as it is, without rounding, so -1
// stays -1.
TEST_F(RowConverters, QuoteBecomesTodaysBar)
{
    struct Case {
        std::int32_t time;
        DWORD date;
    } cases[] = {
        {At(2024, 3, 7, 15, 0, 0), 20240307},
        {At(2024, 3, 8, 0, 0, 0), 20240308},
        {0, kToday},
        {-1, kToday},
    };
    for (const Case& c : cases) {
        const report_t r = Quote(MARKET_SHSE, "600000", c.time);
        kdata_t bar;
        std::memset(&bar, 0xAB, sizeof(bar));
        ASSERT_TRUE(ReportToKData(&r, &bar));
        EXPECT_EQ(bar.m_date, c.date) << c.time;
        EXPECT_EQ(bar.m_time, c.time);
        EXPECT_EQ(bar.m_dwMarket, MARKET_SHSE);
        EXPECT_STREQ(bar.m_szCode, "600000");
        EXPECT_FLOAT_EQ(bar.m_fOpen, 10.1f);
        EXPECT_FLOAT_EQ(bar.m_fHigh, 10.8f);
        EXPECT_FLOAT_EQ(bar.m_fLow, 9.9f);
        EXPECT_FLOAT_EQ(bar.m_fClose, 10.5f);
        EXPECT_FLOAT_EQ(bar.m_fVolume, 120000);
        EXPECT_FLOAT_EQ(bar.m_fAmount, 1250000);
        EXPECT_TRUE(AllZero(bar, offsetof(kdata_t, m_reserved), sizeof(bar)));
    }
}

// The top three flag bits decide the result. Without 0x20000000 there is no deal, which is why
// 0xDFFFFFFF fails with every other bit on. If 0x80000000 is clear, the side is 0; if it is set,
// 0x40000000 chooses between side 3 and side 2. So 0xA0000000 gives 2, 0xE0000000 gives 3 and
// 0x60000000 gives 0.
TEST_F(RowConverters, NewestQuoteBecomesDeal)
{
    struct Case {
        DWORD flags;
        float lastVolume;
        bool ok;
        int side;
    } cases[] = {
        {0x20000000, 300, true, 0},   {0xA0000000, 300, true, 2},  {0xE0000000, -300, true, 3},
        {0x60000000, 300, true, 0},   {0x80000000, 300, false, 0}, {0xC0000000, 300, false, 0},
        {0x00000000, 300, false, 0},  {0xDFFFFFFF, 300, false, 0},
    };
    for (const Case& c : cases) {
        CReport reports;
        // The older quote has valid deal flags and a volume of 999. A converter that read the
        // wrong row, or fell back to this one when the newest holds no deal, would be noticed.
        report_t older = Quote(MARKET_SHSE, "600000", At(2024, 3, 8, 10, 0, 0));
        older.m_dwFlags = 0xA0000000;
        older.m_fLastVolume = 999;
        reports.InsertReportSort(older);
        report_t newest = Quote(MARKET_SHSE, "600000", At(2024, 3, 8, 10, 0, 3));
        newest.m_dwFlags = c.flags;
        newest.m_fLastVolume = c.lastVolume;
        reports.InsertReportSort(newest);

        deal_data_t deal;
        std::memset(&deal, 0xAB, sizeof(deal));
        // Keeps the 0xAB pattern, so that a refused conversion can be shown to leave the whole
        // output alone.
        const deal_data_t untouched = deal;
        EXPECT_EQ(ReportToDeal(&deal, &reports), c.ok ? TRUE : FALSE) << std::hex << c.flags;
        if (!c.ok) {
            EXPECT_EQ(std::memcmp(&deal, &untouched, sizeof(deal)), 0);
            continue;
        }
        EXPECT_EQ(deal.m_nSide, c.side) << std::hex << c.flags;
        // The sign of the last volume is dropped: -300 also has to come out as 300.
        EXPECT_FLOAT_EQ(deal.m_fVolume, 300);
        EXPECT_FLOAT_EQ(deal.m_fPrice, 10.5f);
        EXPECT_EQ(deal.m_time, At(2024, 3, 8, 10, 0, 3));
        EXPECT_STREQ(deal.m_szCode, "600000");
        EXPECT_TRUE(AllZero(deal, offsetof(deal_data_t, m_reserved24), offsetof(deal_data_t, m_nSide)));
        EXPECT_TRUE(AllZero(deal, offsetof(deal_data_t, m_reserved32), sizeof(deal)));
    }
    CReport empty;
    deal_data_t deal{};
    EXPECT_FALSE(ReportToDeal(&deal, &empty));
}

// ReportToExtMinute stores the ext_minute_t layout in a minute_t and chooses the contents by
// market and code together: 000001 is an index in Shanghai but a stock in Shenzhen. Indices get
// advance and decline counts and an index line, stocks a trade difference. Anything else returns
// FALSE, but type, market, code and time are still filled in and the rest is zero. A market that
// starts with S and H but ends in XX still counts as a stock market.
TEST_F(RowConverters, AuxiliaryMinuteOfIndicesAndStocks)
{
    enum class Kind { Index, Stock, None };
    struct Case {
        DWORD market;
        const char* code;
        Kind kind;
    } cases[] = {
        {MARKET_SHSE, "000001", Kind::Index}, {MARKET_SHSE, "000003", Kind::Index},
        {MARKET_SZSE, "399006", Kind::Index}, {MARKET_SZSE, "399004", Kind::None},
        {MARKET_SHSE, "000300", Kind::None},  {MARKET_SHSE, "600000", Kind::Stock},
        {MARKET_SZSE, "000001", Kind::Stock}, {MARKET_SZSE, "300750", Kind::Stock},
        {MARKET_CNBI, "500475", Kind::None},  {MakeMarketCode('S', 'H', 'X', 'X'), "600000", Kind::Stock},
        {0, "600000", Kind::None},            {MARKET_SHSE, "", Kind::None},
    };
    for (const Case& c : cases) {
        report_t r = Quote(c.market, c.code, At(2024, 3, 8, 10, 31, 1));
        // The count is cut, not rounded: 812.9 becomes 812.
        r.m_fAdvance = 812.9f;
        r.m_fDecline = 1200;
        // The index line applies this percentage to the previous close: 10 * (1 + 1.5 / 100) =
        // 10.15.
        r.m_fSellPrice[2] = 1.5f; // byte 112: a percentage in index quotes
        r.m_nAux168 = 700;
        // For stocks the expected difference is 2000 - 2 * 700 = 600.
        r.m_nAux188 = 2000;
        minute_t out;
        std::memset(&out, 0xAB, sizeof(out));
        EXPECT_EQ(ReportToExtMinute(&out, &r), c.kind != Kind::None ? TRUE : FALSE) << c.code;
        // The bytes are copied into a record of the right type, because reading them through a
        // cast pointer would break the C++ aliasing rules. This needs minute_t to be at least as
        // large as ext_minute_t.
        ext_minute_t ext;
        std::memcpy(&ext, &out, sizeof(ext));
        EXPECT_EQ(ext.m_nType, 1) << c.code;
        EXPECT_EQ(ext.m_dwMarket, c.market) << c.code;
        EXPECT_STREQ(ext.m_szCode, c.code);
        EXPECT_EQ(ext.m_time, At(2024, 3, 8, 10, 32, 0)) << c.code;
        if (c.kind != Kind::None) {
            EXPECT_FLOAT_EQ(ext.m_fInnerVolume, 50000) << c.code;
            // Total volume minus inner volume: 120000 - 50000.
            EXPECT_FLOAT_EQ(ext.m_fOuterVolume, 70000) << c.code;
        }
        switch (c.kind) {
        case Kind::Index:
            EXPECT_EQ(ext.m_nAdvance, 812) << c.code;
            EXPECT_EQ(ext.m_nDecline, 1200) << c.code;
            EXPECT_FLOAT_EQ(ext.m_fIndexLine, 10.15f) << c.code;
            break;
        case Kind::Stock:
            EXPECT_EQ(ext.m_nAdvance, 0) << c.code;
            EXPECT_EQ(ext.m_nDecline, 0) << c.code;
            EXPECT_EQ(ext.m_nTradeDiff, 600) << c.code;
            break;
        case Kind::None:
            EXPECT_TRUE(AllZero(ext, offsetof(ext_minute_t, m_fInnerVolume), sizeof(ext))) << c.code;
            break;
        }
        EXPECT_TRUE(AllZero(ext, offsetof(ext_minute_t, m_reserved36), sizeof(ext))) << c.code;
    }
}

// Counts too large for their field stop at 32767 instead of wrapping. NaN has to become 0, and
// needs its own check because converting NaN to an integer is undefined in C++.
TEST_F(RowConverters, AuxiliaryMinuteClampsWhatItNarrows)
{
    report_t index = Quote(MARKET_SHSE, "000001", At(2024, 3, 8, 10, 31, 0));
    index.m_fAdvance = 1e9f;
    index.m_fDecline = std::numeric_limits<float>::quiet_NaN();
    minute_t out{};
    ASSERT_TRUE(ReportToExtMinute(&out, &index));
    ext_minute_t ext;
    std::memcpy(&ext, &out, sizeof(ext));
    EXPECT_EQ(ext.m_nAdvance, 32767);
    EXPECT_EQ(ext.m_nDecline, 0);

    // The difference aux188 - 2 * aux168 needs more than 32 bits before it is clamped. The largest
    // aux168 gives -4294967294, clamped to the minimum; the smallest gives 4294967296, clamped to
    // the maximum. The last case gives max - 20 + 10 = max - 10, which fits and must stay exact.
    struct Case {
        std::int32_t aux168, aux188, expected;
    } cases[] = {
        {std::numeric_limits<std::int32_t>::max(), 0, std::numeric_limits<std::int32_t>::min()},
        {std::numeric_limits<std::int32_t>::min(), 0, std::numeric_limits<std::int32_t>::max()},
        {-5, std::numeric_limits<std::int32_t>::max() - 20, std::numeric_limits<std::int32_t>::max() - 10},
    };
    for (const Case& c : cases) {
        report_t stock = Quote(MARKET_SHSE, "600000", At(2024, 3, 8, 10, 31, 0));
        stock.m_nAux168 = c.aux168;
        stock.m_nAux188 = c.aux188;
        ASSERT_TRUE(ReportToExtMinute(&out, &stock));
        std::memcpy(&ext, &out, sizeof(ext));
        EXPECT_EQ(ext.m_nTradeDiff, c.expected) << c.aux168 << " " << c.aux188;
    }
}

// The report block is replaced byte for byte and the row's date is derived from its time, while
// the other blocks keep what they held before.
TEST_F(RowConverters, QuoteBecomesRow)
{
    struct Case {
        std::int32_t time;
        int date;
    } cases[] = {{At(2024, 3, 7, 15, 0, 0), 20240307}, {0, kToday}, {-1, kToday}};
    for (const Case& c : cases) {
        stock_row_t row;
        row.m_fundFlow.m_fNetInflow = 5;
        row.m_code.m_strName = "浦发银行";
        const report_t r = Quote(MARKET_SHSE, "600000", c.time);
        ASSERT_TRUE(ReportToStockRow(&r, &row));
        EXPECT_EQ(std::memcmp(&row.m_report, &r, sizeof(r)), 0);
        EXPECT_EQ(row.m_nDate, c.date) << c.time;
        EXPECT_FLOAT_EQ(row.m_fundFlow.m_fNetInflow, 5) << "other blocks stay";
        EXPECT_EQ(row.m_code.m_strName, "浦发银行");
    }
}

// Mask 0x20 selects the price. The push's time is not stored, yet a positive one still moves the
// row's date: a push on the 8th turns 20240307 into 20240308. With time 0 or -1 the row keeps its
// date, unlike ReportToStockRow, which falls back to today.
TEST_F(RowConverters, MaskedPushWithoutTimeKeepsTheRowsDate)
{
    struct Case {
        std::int32_t pushTime;
        int date;
    } cases[] = {{0, 20240307}, {-1, 20240307}, {At(2024, 3, 8, 9, 30, 5), 20240308}};
    for (const Case& c : cases) {
        stock_row_t row;
        const report_t first = Quote(MARKET_SHSE, "600000", At(2024, 3, 7, 15, 0, 0));
        ReportToStockRow(&first, &row);
        report_t push = Quote(MARKET_SHSE, "600000", c.pushTime);
        push.m_fPrice = 11;
        ASSERT_TRUE(ApplyReportFields(&push, 0x20, &row));
        EXPECT_FLOAT_EQ(row.m_report.m_fPrice, 11);
        EXPECT_FLOAT_EQ(row.m_report.m_fVolume, first.m_fVolume);
        EXPECT_EQ(row.m_report.m_time, first.m_time) << "the mask carries no time";
        EXPECT_EQ(row.m_nDate, c.date) << c.pushTime;
    }
}

// Builds a snapshot whose five classes all differ, so a mixed-up index is noticed. Buy minus sell
// is 50 * (i + 1) - 400, which runs from -350 for class 0 to -150 for class 4.
ffsnap_t Snapshot(std::int32_t time)
{
    ffsnap_t s{};
    s.m_dwMarket = MARKET_SZSE;
    // Seven bytes, so the terminator is copied too.
    std::memcpy(s.m_szCode, "000001", 7);
    s.m_time = time;
    for (int i = 0; i < 5; ++i) {
        s.m_class[i].m_fSell = 100.0f * static_cast<float>(i + 1);
        s.m_class[i].m_fBuy = 150.0f * static_cast<float>(i + 1) - 400;
    }
    // Each word repeats its own byte value, so swapped or shifted words fail the comparison in
    // ExpectFundFlow.
    for (int i = 0; i < 6; ++i)
        s.m_dwExtra[i] = 0x01010101u * static_cast<DWORD>(i + 1);
    return s;
}

// Works for the minute and the day record alike, since both use the same field names and hold the
// extra words at byte 40.
template <typename Record>
void ExpectFundFlow(const Record& record, const ffsnap_t& snap)
{
    EXPECT_EQ(record.m_dwMarket, MARKET_SZSE);
    EXPECT_STREQ(record.m_szCode, "000001");
    const float expected[5] = {-350, -300, -250, -200, -150}; // buy - sell of each class
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(record.m_fNetInflow[i], expected[i]) << "class " << i;
    EXPECT_EQ(std::memcmp(reinterpret_cast<const BYTE*>(&record) + 40, snap.m_dwExtra, 24), 0);
}

// Both records take their date from the snapshot and fall back to today when its time is 0. Only
// the minute record rounds the time: 10:31:01 becomes 10:32:00 there and stays 10:31:01 in the
// daily one.
TEST_F(RowConverters, FundFlowSnapshotBecomesMinuteAndDay)
{
    struct Case {
        std::int32_t time, minuteTime;
        DWORD date;
    } cases[] = {
        {At(2024, 3, 7, 10, 31, 1), At(2024, 3, 7, 10, 32, 0), 20240307},
        {At(2024, 3, 7, 10, 31, 0), At(2024, 3, 7, 10, 31, 0), 20240307},
        {0, 0, kToday},
    };
    for (const Case& c : cases) {
        const ffsnap_t snap = Snapshot(c.time);
        amount_minute_data_t minute;
        std::memset(&minute, 0xAB, sizeof(minute));
        ASSERT_TRUE(FFMinuteToAmountMinute(&snap, &minute));
        ExpectFundFlow(minute, snap);
        EXPECT_EQ(minute.m_time, c.minuteTime);
        EXPECT_EQ(minute.m_date, c.date);

        amount_day_data_t day;
        std::memset(&day, 0xAB, sizeof(day));
        ASSERT_TRUE(FFMinuteToAmountDay(&snap, &day));
        ExpectFundFlow(day, snap);
        EXPECT_EQ(day.m_time, c.time) << "the daily record keeps the time as it is";
        EXPECT_EQ(day.m_date, c.date);
    }
}

// Each converter is called with one pointer null at a time and must return FALSE. The row, minute
// and bar start out zeroed, so the checks at the end show that nothing was written through the
// pointer that was valid.
TEST_F(RowConverters, NullPointersWriteNothing)
{
    const report_t r = Quote(MARKET_SHSE, "600000", At(2024, 3, 8, 10, 0, 0));
    const ffsnap_t snap = Snapshot(At(2024, 3, 8, 10, 0, 0));
    stock_row_t row;
    minute_t minute{};
    kdata_t bar{};
    deal_data_t deal{};
    amount_minute_data_t ffMinute{};
    amount_day_data_t ffDay{};
    CReport reports;
    EXPECT_FALSE(ReportToStockRow(nullptr, &row));
    EXPECT_FALSE(ReportToStockRow(&r, nullptr));
    EXPECT_FALSE(ApplyReportFields(nullptr, 0xFFFFFFFF, &row));
    EXPECT_FALSE(ApplyReportFields(&r, 0xFFFFFFFF, nullptr));
    EXPECT_FALSE(ReportToMinute(nullptr, &r));
    EXPECT_FALSE(ReportToMinute(&minute, nullptr));
    EXPECT_FALSE(ReportToExtMinute(nullptr, &r));
    EXPECT_FALSE(ReportToExtMinute(&minute, nullptr));
    EXPECT_FALSE(ReportToDeal(nullptr, &reports));
    EXPECT_FALSE(ReportToDeal(&deal, nullptr));
    EXPECT_FALSE(ReportToKData(nullptr, &bar));
    EXPECT_FALSE(ReportToKData(&r, nullptr));
    EXPECT_FALSE(FFMinuteToAmountMinute(nullptr, &ffMinute));
    EXPECT_FALSE(FFMinuteToAmountMinute(&snap, nullptr));
    EXPECT_FALSE(FFMinuteToAmountDay(nullptr, &ffDay));
    EXPECT_FALSE(FFMinuteToAmountDay(&snap, nullptr));
    EXPECT_EQ(row.m_nDate, 0);
    EXPECT_TRUE(AllZero(row.m_report, 0, sizeof(report_t)));
    EXPECT_TRUE(AllZero(minute, 0, sizeof(minute)));
    EXPECT_TRUE(AllZero(bar, 0, sizeof(bar)));
}

} // namespace
