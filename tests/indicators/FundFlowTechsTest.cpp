// The fund-flow indicators 61 to 73: bars matched to the records of their dates, record windows,
// the amount scale, the big-order test, and records that are missing, out of order or absent.
#include "core/StockKey.h"
#include "indicators/FundFlowTechs.h"
#include "tests/support/TechBars.h"
#include "tests/support/TechStockData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace techtest;

// Five trading days; the fourth (20240105) has no fund-flow record.
constexpr DWORD kDays[] = {20240102u, 20240103u, 20240104u, 20240105u, 20240108u};

CKData DayBars(DWORD dwMarket, const char* szCode, int nBars)
{
    CKData kd;
    for (int i = 0; i < nBars; ++i) {
        kdata_t bar = MakeBar(i, {10, 11, 9, 10, 1000, 10000});
        bar.m_dwMarket = dwMarket;
        std::memset(bar.m_szCode, 0, sizeof(bar.m_szCode));
        std::memcpy(bar.m_szCode, szCode, std::min<std::size_t>(std::strlen(szCode), sizeof(bar.m_szCode)));
        bar.m_date = i < 5 ? kDays[i] : 20240109u + static_cast<DWORD>(i - 5);
        kd.Add(bar);
    }
    return kd;
}

// The records of the days, net flows in ten-thousands (a stock's amount unit) so that the lines
// read as small numbers. Per record (r), with M = N3+N4+N5, S = N1+N2, T = M+S, Q = R1+..+R5 and
// B = R3+R4+R5:
//   r0 20240102: M 12, S 3, T 15, Q 4, B 3
//   r1 20240103: M 5, S -1, T 4, Q 2, B 1.5
//   r2 20240104: M -2, S 0, T -2, Q 1, B 1
//   r3 20240108: M 15, S -2, T 13, Q 8, B 6
CFundFlowData FiveDayRecords()
{
    CFundFlowData ff;
    auto add = [&](DWORD dwDate, std::array<double, 5> net, std::array<double, 5> strength) {
        for (double& d : net)
            d *= 10000.0;
        ff.Add(MakeFlowRecord(dwDate, net, strength));
    };
    add(kDays[0], {1, 2, 3, 4, 5}, {0.5, 0.5, 1, 1, 1});
    add(kDays[1], {-2, 1, 4, -1, 2}, {0.25, 0.25, 0.5, 0.5, 0.5});
    add(kDays[2], {3, -3, 0, 2, -4}, {0, 0, 0.25, 0.25, 0.5});
    add(kDays[4], {-1, -1, 5, 5, 5}, {1, 1, 2, 2, 2});
    return ff;
}

// Every line of a fund-flow class at a bar.
BOOL Lines(CTechnique& t, int nLines, int i, std::array<double, 4>& v, BOOL bUseLast = FALSE)
{
    switch (nLines) {
    case 1:
        return t.ComputeLines1(&v[0], i, bUseLast);
    case 2:
        return t.ComputeLines2(&v[0], &v[1], i, bUseLast);
    case 3:
        return t.ComputeLines3(&v[0], &v[1], &v[2], i, bUseLast);
    default:
        return t.ComputeLines4(&v[0], &v[1], &v[2], &v[3], i, bUseLast);
    }
}

struct FlowClass {
    const char* szName;
    std::function<std::unique_ptr<CTechnique>()> create; // with short windows for five days
    int nLines;
};

const std::vector<FlowClass>& FlowClasses()
{
    static const std::vector<FlowClass> classes = {
        {"ZJL", [] { auto t = std::make_unique<CZJL>(); t->m_nShortPeriod = 2; t->m_nLongPeriod = 3; return t; }, 3},
        {"ZJQD", [] { auto t = std::make_unique<CZJQD>(); t->m_nShortPeriod = 2; t->m_nLongPeriod = 3; return t; }, 3},
        {"ZJX", [] { return std::make_unique<CZJX>(); }, 2},
        {"DDLD",
         [] {
             auto t = std::make_unique<CDDLD>();
             t->m_nPeriod = 3;
             t->m_nShortPeriod = 2;
             t->m_nLongPeriod = 3;
             return t;
         },
         4},
        {"ZJTD", [] { auto t = std::make_unique<CZJTD>(); t->m_nPeriod = 2; return t; }, 3},
        {"ZJC", [] { return std::make_unique<CZJC>(); }, 1},
        {"ZLCMJZD", [] { auto t = std::make_unique<CZLCMJZD>(); t->m_nPeriod = 2; return t; }, 1},
        {"DKBY", [] { auto t = std::make_unique<CDKBY>(); t->m_nPeriod = 2; return t; }, 2},
        {"CJJGX", [] { auto t = std::make_unique<CCJJGX>(); t->m_nPeriod = 2; return t; }, 2},
        {"JGX", [] { auto t = std::make_unique<CJGX>(); t->m_nPeriod = 2; return t; }, 2},
        {"DHX", [] { auto t = std::make_unique<CDHX>(); t->m_nPeriod = 2; return t; }, 2},
        {"ZHX", [] { auto t = std::make_unique<CZHX>(); t->m_nPeriod = 2; return t; }, 2},
        {"SHX", [] { auto t = std::make_unique<CSHX>(); t->m_nPeriod = 2; return t; }, 2},
    };
    return classes;
}

const FlowClass& ClassNamed(std::string_view name)
{
    for (const FlowClass& c : FlowClasses())
        if (name == c.szName)
            return c;
    ADD_FAILURE() << name;
    return FlowClasses().front();
}

class FundFlowLines : public ::testing::Test {
protected:
    CKData m_kd = DayBars(MARKET_SZSE, "000002", 5);
    CFundFlowData m_ff = FiveDayRecords();

    std::unique_ptr<CTechnique> Bound(const FlowClass& c)
    {
        auto t = c.create();
        t->m_pKData = &m_kd;
        t->m_pFundFlow = &m_ff;
        return t;
    }
};

TEST_F(FundFlowLines, OverFiveDaysByHand)
{
    // Windows of 2 and 3 records (DDLD: an average of period 3, whose weight 1/2 falls below a
    // thousandth after 10 records, so every record starts at record 0). Bar 4 is record r3:
    // its windows reach back over records, not bars, past the day without a record.
    struct Case {
        const char* szClass;
        int nBar;
        std::array<double, 4> expected;
    };
    const Case cases[] = {
        {"ZJL", 0, {15, 15, 15}},
        {"ZJL", 1, {4, (15 + 4) / 2.0, (15 + 4) / 2.0}},
        {"ZJL", 2, {-2, (4 - 2) / 2.0, (15 + 4 - 2) / 3.0}},
        {"ZJL", 4, {13, (-2 + 13) / 2.0, (4 - 2 + 13) / 3.0}},
        {"ZJQD", 1, {200, 300, 300}},
        {"ZJQD", 4, {800, 100 * (1 + 8) / 2.0, 100 * (2 + 1 + 8) / 3.0}},
        {"ZJX", 1, {5, -1}},
        {"ZJX", 4, {15, -2}},
        // E(r): seeded with B(r), then E = (B(j) + E)/2 for j = 0..r: E0 3, E1 1.875, E2 1.375, E3 4.
        {"DDLD", 0, {300, 3000, 3000, 3000}},
        {"DDLD", 2, {100, 1375, 1000 * (1.875 + 1.375) / 2, 1000 * (3 + 1.875 + 1.375) / 3}},
        {"DDLD", 4, {600, 4000, 1000 * (1.375 + 4) / 2, 1000 * (1.875 + 1.375 + 4) / 3}},
        {"ZJTD", 2, {(5 - 2) / 2.0, (1 - 3) / 2.0, (-2 + 3) / 2.0}},
        {"ZJTD", 4, {(-2 + 15) / 2.0, (-3 - 1) / 2.0, (3 - 1) / 2.0}},
        {"ZJC", 0, {9}},
        {"ZJC", 4, {17}},
        {"ZLCMJZD", 1, {100 * (3 + 1.5) / 2}},
        {"ZLCMJZD", 4, {100 * (1 + 6) / 2.0}},
        {"DKBY", 1, {12 + 5, 3 - 1}},
        {"DKBY", 4, {-2 + 15, 0 - 2}},
        {"CJJGX", 1, {2, 5 + 2}},
        {"JGX", 2, {2, -1 + 2}},
        {"DHX", 4, {5, 0 + 5}},
        {"ZHX", 2, {-3, 1 - 3}},
        {"SHX", 4, {-1, 3 - 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.szClass) + " at bar " + std::to_string(c.nBar));
        const FlowClass& kind = ClassNamed(c.szClass);
        auto t = Bound(kind);
        std::array<double, 4> v{};
        ASSERT_TRUE(Lines(*t, kind.nLines, c.nBar, v));
        for (int k = 0; k < kind.nLines; ++k)
            EXPECT_NEAR(v[static_cast<std::size_t>(k)], c.expected[static_cast<std::size_t>(k)], 1e-9) << "line " << k + 1;
    }
}

TEST_F(FundFlowLines, ADayWithoutARecordIsZeroAndStaysCachedUntilReleased)
{
    for (const FlowClass& kind : FlowClasses()) {
        SCOPED_TRACE(kind.szName);
        CFundFlowData ff = FiveDayRecords();
        auto t = Bound(kind);
        t->m_pFundFlow = &ff;
        std::array<double, 4> v;
        v.fill(7.0);
        ASSERT_TRUE(Lines(*t, kind.nLines, 3, v));
        for (int k = 0; k < kind.nLines; ++k)
            EXPECT_EQ(v[static_cast<std::size_t>(k)], 0.0);
        // The day's record arrives: the zeros stay until the owner releases the cache.
        const std::array<double, 5> net = {10000, 10000, 10000, 10000, 10000}, strength = {1, 1, 1, 1, 1};
        ASSERT_GE(ff.InsertFFDataSort(MakeFlowRecord(kDays[3], net, strength)), 0);
        ASSERT_TRUE(Lines(*t, kind.nLines, 3, v));
        EXPECT_EQ(v[0], 0.0);
        t->ReleaseCache();
        ASSERT_TRUE(Lines(*t, kind.nLines, 3, v));
        bool bAnyNonZero = false;
        for (int k = 0; k < kind.nLines; ++k)
            bAnyNonZero = bAnyNonZero || v[static_cast<std::size_t>(k)] != 0.0;
        EXPECT_TRUE(bAnyNonZero);
    }
}

TEST_F(FundFlowLines, NoValueWithoutRecordsBarsOrABarInside)
{
    CFundFlowData empty;
    for (const FlowClass& kind : FlowClasses()) {
        SCOPED_TRACE(kind.szName);
        std::array<double, 4> v{};
        auto t = Bound(kind);
        EXPECT_FALSE(Lines(*t, kind.nLines, -1, v));
        EXPECT_FALSE(Lines(*t, kind.nLines, 5, v));
        t->m_pFundFlow = nullptr;
        EXPECT_FALSE(Lines(*t, kind.nLines, 0, v));
        double dMin = 1, dMax = 1;
        EXPECT_FALSE(t->GetValueRange(0, 4, &dMin, &dMax));
        // Records held but none yet: every bar is a day without a record.
        t->m_pFundFlow = &empty;
        v.fill(7.0);
        EXPECT_TRUE(Lines(*t, kind.nLines, 0, v));
        EXPECT_EQ(v[0], 0.0);
        t->m_pFundFlow = &m_ff;
        t->m_pKData = nullptr;
        EXPECT_FALSE(Lines(*t, kind.nLines, 0, v));
    }
}

TEST_F(FundFlowLines, RecordsOutOfDateOrderNeverGiveAnotherDaysValues)
{
    // Appended in the order r3, r0, r2, r1: the search may miss a day, which then reads as a day
    // without a record, but a bar never shows the record of another date.
    const CFundFlowData sorted = FiveDayRecords();
    CFundFlowData shuffled;
    for (int r : {3, 0, 2, 1})
        shuffled.Add(sorted[r]);
    CZJX zjx(&m_kd);
    zjx.m_pFundFlow = &shuffled;
    const double expected[5][2] = {{12, 3}, {5, -1}, {-2, 0}, {0, 0}, {15, -2}};
    for (int i = 0; i < 5; ++i) {
        double m = 0, s = 0;
        ASSERT_TRUE(zjx.ComputeLines2(&m, &s, i, FALSE)) << "bar " << i;
        const bool bOwnDay = m == expected[i][0] && s == expected[i][1];
        EXPECT_TRUE(bOwnDay || (m == 0 && s == 0)) << "bar " << i << ": " << m << ", " << s;
    }
}

TEST_F(FundFlowLines, InvalidPeriodsAreReplacedByTheDefaults)
{
    CZJL zjl(&m_kd);
    zjl.m_pFundFlow = &m_ff;
    zjl.m_nShortPeriod = 0;
    zjl.m_nLongPeriod = 2000;
    double v[3] = {};
    ASSERT_TRUE(zjl.ComputeLines3(&v[0], &v[1], &v[2], 4, FALSE));
    EXPECT_EQ(zjl.m_nShortPeriod, 5);
    EXPECT_EQ(zjl.m_nLongPeriod, 30);
    EXPECT_NEAR(v[2], (15 + 4 - 2 + 13) / 4.0, 1e-9);
}

// Records r = 0 .. n-1 on consecutive days with N1 = (r + 1) × 10000 and nothing else.
struct CountingSeries {
    CKData kd;
    CFundFlowData ff;
    explicit CountingSeries(int n) : kd(DayBars(MARKET_SZSE, "000002", n))
    {
        for (int r = 0; r < n; ++r)
            ff.Add(MakeFlowRecord(kd[r].m_date, {(r + 1) * 10000.0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}));
    }
};

TEST(FundFlowWindows, TakeTheRecordsThatExistAtTheStart)
{
    CountingSeries series(12);
    CZJL zjl(&series.kd); // periods 5 and 30
    zjl.m_pFundFlow = &series.ff;
    double v[3] = {};
    ASSERT_TRUE(zjl.ComputeLines3(&v[0], &v[1], &v[2], 2, FALSE));
    EXPECT_DOUBLE_EQ(v[1], (1 + 2 + 3) / 3.0);
    EXPECT_DOUBLE_EQ(v[2], (1 + 2 + 3) / 3.0);
    ASSERT_TRUE(zjl.ComputeLines3(&v[0], &v[1], &v[2], 10, FALSE));
    EXPECT_DOUBLE_EQ(v[1], (7 + 8 + 9 + 10 + 11) / 5.0);
    EXPECT_DOUBLE_EQ(v[2], 66 / 11.0);

    CSHX shx(&series.kd); // period 20, a sum
    shx.m_pFundFlow = &series.ff;
    double d1 = 0, d2 = 0;
    ASSERT_TRUE(shx.ComputeLines2(&d1, &d2, 5, FALSE));
    EXPECT_DOUBLE_EQ(d1, 6);
    EXPECT_DOUBLE_EQ(d2, 1 + 2 + 3 + 4 + 5 + 6);
}

TEST(FundFlowWindows, BigOrderAveragesMatchADirectReference)
{
    // Each average computed by itself, as its definition reads, over records with gaps in the
    // bars' days: the default period 60 reaches 207 records back.
    CKData kd = RandomBars(400, 81);
    CFundFlowData ff = FundFlowFor(kd);
    auto b = [&](int r) { return double(ff[r].m_fStrength[2]) + ff[r].m_fStrength[3] + ff[r].m_fStrength[4]; };
    auto average = [&](int i) {
        double e = b(i);
        for (int j = std::max(0, i - 207); j <= i; ++j)
            e = (2 * b(j) + 59 * e) / 61;
        return e;
    };
    CDDLD ddld(&kd);
    ddld.m_pFundFlow = &ff;
    for (int i : {0, 4, 9, 10, 100, 207, 208, 250, 399}) {
        SCOPED_TRACE(i);
        const int r = FindFundFlowIndex(&ff, ff.GetSize(), kd[i].m_date);
        if (r < 0)
            continue;
        double mean5 = 0, mean10 = 0;
        for (int k = 0; k < 10 && r - k >= 0; ++k) {
            if (k < 5)
                mean5 += average(r - k) / std::min(5, r + 1);
            mean10 += average(r - k) / std::min(10, r + 1);
        }
        double v[4] = {};
        ASSERT_TRUE(ddld.ComputeLines4(&v[0], &v[1], &v[2], &v[3], i, FALSE));
        EXPECT_NEAR(v[0], 100 * b(r), 1e-9);
        EXPECT_NEAR(v[1], 1000 * average(r), 1e-9);
        EXPECT_NEAR(v[2], 1000 * mean5, 1e-9);
        EXPECT_NEAR(v[3], 1000 * mean10, 1e-9);
    }
}

// The lines of every bar of a walk, and whether each bar had them.
struct FlowLines {
    std::vector<std::array<double, 4>> values;
    std::vector<bool> have;
};

// Walks along the records that the lines keep from bar to bar must end where a cold computation
// of each bar does: over records for days without a bar, bars without a record, values that are
// not finite, records out of date order, and periods from 1 up.
class FundFlowWalks : public ::testing::Test {
protected:
    FundFlowWalks()
    {
        const CKData all = RandomBars(420, 17);
        m_ff = FundFlowFor(all); // every 7th bar without a record
        for (int i = 0; i < all.GetSize(); ++i)
            if (i % 11 != 5) // a record on these days, but no bar
                m_kd.Add(all[i]);
        m_ff.ElementAt(120).m_fStrength[3] = std::numeric_limits<float>::quiet_NaN();
        m_ff.ElementAt(250).m_fNetInflow[1] = std::numeric_limits<float>::infinity();
    }

    enum class Way { Cold, Filled, TrueFromOne };
    FlowLines Walk(const FlowClass& c, Way way)
    {
        const int nBars = m_kd.GetSize();
        FlowLines out{std::vector<std::array<double, 4>>(static_cast<std::size_t>(nBars)),
                      std::vector<bool>(static_cast<std::size_t>(nBars))};
        std::unique_ptr<CTechnique> t;
        auto bind = [&] {
            t = c.create();
            t->m_pKData = &m_kd;
            t->m_pFundFlow = &m_ff;
        };
        bind();
        if (way == Way::Filled)
            t->FillCache(0, -1, TRUE);
        std::array<double, 4> v{};
        for (int i = 0; i < nBars; ++i) {
            if (way == Way::Cold)
                bind();
            const auto s = static_cast<std::size_t>(i);
            out.have[s] = Lines(*t, c.nLines, i, v, way == Way::TrueFromOne && i > 0);
            out.values[s] = v;
        }
        return out;
    }

    void ExpectWalksAgree(const FlowClass& c)
    {
        const FlowLines cold = Walk(c, Way::Cold);
        for (Way way : {Way::Filled, Way::TrueFromOne}) {
            SCOPED_TRACE(way == Way::Filled ? "filled" : "walked with TRUE from bar 1");
            const FlowLines got = Walk(c, way);
            for (std::size_t k = 0; k < static_cast<std::size_t>(c.nLines); ++k) {
                double dScale = 0.0;
                for (std::size_t i = 0; i < cold.values.size(); ++i)
                    if (cold.have[i])
                        dScale = std::max(dScale, std::fabs(cold.values[i][k]));
                for (std::size_t i = 0; i < cold.values.size(); ++i) {
                    ASSERT_EQ(cold.have[i], got.have[i]) << "bar " << i;
                    if (cold.have[i]) {
                        ASSERT_NEAR(got.values[i][k], cold.values[i][k], 1e-9 * dScale)
                            << "bar " << i << " line " << k + 1;
                    }
                }
            }
        }
    }

    CKData m_kd;
    CFundFlowData m_ff;
};

TEST_F(FundFlowWalks, EndWhereTheColdComputationDoes)
{
    std::vector<FlowClass> classes = FlowClasses();
    auto ddld = [](int n, int nShort, int nLong) {
        return [=] {
            auto t = std::make_unique<CDDLD>();
            t->m_nPeriod = n, t->m_nShortPeriod = nShort, t->m_nLongPeriod = nLong;
            return t;
        };
    };
    classes.push_back({"DDLD 60, 5, 10", ddld(60, 5, 10), 4});
    classes.push_back({"DDLD 1, 1, 1", ddld(1, 1, 1), 4});
    classes.push_back({"DDLD 9, 12, 3", ddld(9, 12, 3), 4});
    classes.push_back({"ZJL 1, 40", [] { auto t = std::make_unique<CZJL>(); t->m_nShortPeriod = 1; t->m_nLongPeriod = 40; return t; }, 3});
    classes.push_back({"ZJTD 30", [] { auto t = std::make_unique<CZJTD>(); t->m_nPeriod = 30; return t; }, 3});
    classes.push_back({"ZLCMJZD 45", [] { auto t = std::make_unique<CZLCMJZD>(); t->m_nPeriod = 45; return t; }, 1});
    classes.push_back({"DKBY 1", [] { auto t = std::make_unique<CDKBY>(); t->m_nPeriod = 1; return t; }, 2});
    for (bool bShuffled : {false, true}) {
        SCOPED_TRACE(bShuffled ? "records out of order" : "records in order");
        if (bShuffled)
            std::swap(m_ff.ElementAt(200), m_ff.ElementAt(201));
        for (const FlowClass& c : classes) {
            SCOPED_TRACE(c.szName);
            ExpectWalksAgree(c);
        }
    }
}

TEST_F(FundFlowWalks, AFillAfterTheRecordsAreReplacedReadsTheNewOnes)
{
    // A walk over the first bars with one stock's records, then other records of the same count
    // (as when the owner hands over a fresh copy): the fill of the bars after them must not step
    // on from the windows or the averages the walk kept over the old records.
    CFundFlowData other = m_ff;
    for (int r = 0; r < other.GetSize(); ++r)
        for (int k = 0; k < 5; ++k) {
            other.ElementAt(r).m_fNetInflow[k] *= -2.0f;
            other.ElementAt(r).m_fStrength[k] += 0.5f;
        }
    const int nWalked = 150, nBars = m_kd.GetSize();
    for (const FlowClass& c : FlowClasses()) {
        SCOPED_TRACE(c.szName);
        auto t = c.create();
        t->m_pKData = &m_kd;
        t->m_pFundFlow = &m_ff;
        std::array<double, 4> v{};
        for (int i = 0; i < nWalked; ++i)
            Lines(*t, c.nLines, i, v, i > 0);
        t->m_pFundFlow = &other;
        ASSERT_TRUE(t->FillCache(nWalked, -1, FALSE));
        for (int i : {nWalked, nWalked + 1, nWalked + 40, nBars - 1}) {
            auto cold = c.create();
            cold->m_pKData = &m_kd;
            cold->m_pFundFlow = &other;
            std::array<double, 4> expected{}, got{};
            ASSERT_EQ(Lines(*cold, c.nLines, i, expected), Lines(*t, c.nLines, i, got)) << "bar " << i;
            for (std::size_t k = 0; k < static_cast<std::size_t>(c.nLines); ++k)
                EXPECT_NEAR(got[k], expected[k], 1e-9 * std::max(1.0, std::fabs(expected[k])))
                    << "bar " << i << " line " << k + 1;
        }
    }
}

TEST(FundFlowScale, MillionsOnAnIndexTenThousandsOnAStock)
{
    struct Case {
        DWORD dwMarket;
        const char* szCode;
        double dLine;
    };
    const Case cases[] = {
        {MARKET_SHSE, "000001", 250},   // the Shanghai composite
        {MARKET_SZSE, "399001", 250},   // the Shenzhen component index
        {MARKET_SHSE, "600000", 25000}, // a Shanghai stock
        {MARKET_SZSE, "000001", 25000}, // the same code is a stock in Shenzhen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szCode);
        CKData kd = DayBars(c.dwMarket, c.szCode, 1);
        CFundFlowData ff;
        ff.Add(MakeFlowRecord(kd[0].m_date, {250000000.0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}));
        CZJL zjl(&kd);
        zjl.m_pFundFlow = &ff;
        double d = 0;
        ASSERT_TRUE(zjl.ComputeLines3(&d, nullptr, nullptr, 0, FALSE));
        EXPECT_DOUBLE_EQ(d, c.dLine);
    }
}

TEST(FundFlowRange, ConcentrationKeepsItsBoundsOffZero)
{
    CountingSeries series(4);
    CZLCMJZD z(&series.kd);
    CFundFlowData zero; // every bar a day without a record: the line is 0 throughout
    z.m_pFundFlow = &zero;
    double dMin = 0, dMax = 0;
    ASSERT_TRUE(z.GetValueRange(0, 3, &dMin, &dMax));
    EXPECT_DOUBLE_EQ(dMin, -0.01);
    EXPECT_DOUBLE_EQ(dMax, 0.04);

    // B of 1, 2, 3 and 2 with a window of 1: the line runs 100 to 300.
    CFundFlowData ff;
    const double b[] = {1, 2, 3, 2};
    for (int r = 0; r < 4; ++r)
        ff.Add(MakeFlowRecord(series.kd[r].m_date, {0, 0, 0, 0, 0}, {0, 0, b[r], 0, 0}));
    z.m_pFundFlow = &ff;
    z.m_nPeriod = 1;
    z.ReleaseCache();
    ASSERT_TRUE(z.GetValueRange(0, 3, &dMin, &dMax));
    EXPECT_DOUBLE_EQ(dMin, 98);
    EXPECT_DOUBLE_EQ(dMax, 306);
    EXPECT_FALSE(z.GetValueRange(0, 4, &dMin, &dMax));
    EXPECT_FALSE(z.GetValueRange(-1, 3, &dMin, &dMax));
}

TEST(FindFundFlowIndex, BinarySearchOverTheRecordsGiven)
{
    CFundFlowData ff;
    for (DWORD d : {20240102u, 20240103u, 20240105u, 20240108u, 0x90000000u})
        ff.Add(MakeFlowRecord(d, {}, {}));
    struct Case {
        const char* szName;
        int nCount;
        DWORD dwDate;
        int nExpected;
    };
    const Case cases[] = {
        {"first", 5, 20240102u, 0},
        {"middle", 5, 20240105u, 2},
        {"a date compared unsigned", 5, 0x90000000u, 4},
        {"a day between records", 5, 20240104u, -1},
        {"before every record", 5, 20240101u, -1},
        {"after every record", 5, 0xFFFFFFFFu, -1},
        {"past the count given", 3, 20240108u, -1},
        {"a count beyond the records", 99, 20240108u, 3},
        {"no count", 0, 20240102u, -1},
        {"a negative count", -4, 20240102u, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindFundFlowIndex(&ff, c.nCount, c.dwDate), c.nExpected) << c.szName;
    EXPECT_EQ(FindFundFlowIndex(nullptr, 5, 20240102u), -1);
}

// Records 0..61 whose big-order value B (R3 here) is given per record, 0 elsewhere.
CFundFlowData BigOrders(const std::vector<std::pair<int, double>>& values, int nRecords = 62)
{
    CFundFlowData ff;
    for (int r = 0; r < nRecords; ++r) {
        double b = 0.0;
        for (const auto& [nRecord, dValue] : values)
            if (nRecord == r)
                b = dValue;
        ff.Add(MakeFlowRecord(20240101u + static_cast<DWORD>(r), {}, {0, 0, b, 0, 0}));
    }
    return ff;
}

TEST(BigOrderActive, FixedThresholdsFromRecord61)
{
    // Exactly at every threshold: B 1.0 at record 61, Σ5 = 5, Σ10 = 10, Σ60 = 20.
    std::vector<std::pair<int, double>> atThresholds;
    for (int r = 57; r <= 61; ++r)
        atThresholds.push_back({r, 1.0});
    for (int r = 52; r <= 56; ++r)
        atThresholds.push_back({r, 1.0});
    for (int r = 12; r <= 51; ++r)
        atThresholds.push_back({r, 0.25});
    // The thresholds with some records changed (the last value given for a record counts).
    auto with = [&](const std::vector<std::pair<int, double>>& changes) {
        std::vector<std::pair<int, double>> v = atThresholds;
        v.insert(v.end(), changes.begin(), changes.end());
        return v;
    };
    struct Case {
        const char* szName;
        std::vector<std::pair<int, double>> values;
        int nRecord;
        int nState;
    };
    const Case cases[] = {
        {"record 60 whatever it holds", {{60, 2.0}}, 60, 0},
        {"B above 1.5 at record 61", {{61, 2.0}}, 61, 1},
        {"B of 1.5 at record 61", {{61, 1.5}}, 61, 0},
        {"every sum at its threshold", atThresholds, 61, 0},
        {"the last 5 above 5", with({{61, 1.25}, {56, 0.75}}), 61, 1},
        {"the last 10 above 10", with({{55, 1.25}, {12, 0.0}}), 61, 1},
        {"the last 60 above 20", with({{20, 0.5}}), 61, 1},
        {"the 60 records before 61 only", with({{1, 5.0}}), 61, 0},
        {"a record past the last", {{61, 2.0}}, 62, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        CFundFlowData ff = BigOrders(c.values);
        CDDLD ddld; // no bars are needed
        ddld.m_pFundFlow = &ff;
        int nState = -1;
        EXPECT_EQ(ddld.IsBigOrderActive(c.nRecord, &nState), c.nState);
        EXPECT_EQ(nState, c.nState);
        EXPECT_EQ(ddld.IsBigOrderActive(c.nRecord, nullptr), c.nState);
    }
    CDDLD ddld;
    int nState = -1;
    EXPECT_FALSE(ddld.IsBigOrderActive(61, &nState));
    EXPECT_EQ(nState, 0);
}

} // namespace
