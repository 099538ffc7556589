// The chip distribution: its window, the volume of a level, the levels, and the profit ratio,
// average cost and cost ranges the chip page shows.
#include "indicators/ChipDistribution.h"
#include "tests/support/TechBars.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

using namespace techtest;

std::vector<DWORD> Values(const CSPDWordArray& a)
{
    return std::vector<DWORD>(a.GetData(), a.GetData() + a.GetSize());
}

CSPDWordArray Array(std::initializer_list<DWORD> values)
{
    CSPDWordArray a;
    for (DWORD v : values)
        a.Add(v);
    return a;
}

// n bars 9 to 10 with the given volume.
CKData Bars(int n, double dVolume)
{
    return MakeKData(std::vector<Ohlcv>(static_cast<std::size_t>(n), {9.5, 10, 9, 9.5, dVolume, 0}));
}

TEST(ChipWindow, CountsBarsWithoutACapital)
{
    // 1.5 × 100 = 150: the window is the 151 bars counted back from bar 199.
    CKData kd = Bars(300, 1000);
    CCW cw(&kd);
    const double dNoCapital = 0;
    EXPECT_EQ(cw.FindStartIndex(199, &dNoCapital), 49);
    EXPECT_EQ(cw.FindStartIndex(199, nullptr), 49);
    EXPECT_EQ(cw.FindStartIndex(100, &dNoCapital), 0) << "fewer bars than the count";
    EXPECT_EQ(cw.FindStartIndex(-1, &dNoCapital), 299 - 150) << "outside the bars: from the last";
    cw.m_dTurnoverRatio = 0.5;
    EXPECT_EQ(cw.FindStartIndex(199, &dNoCapital), 199 - 50);
}

TEST(ChipWindow, CountsVolumeAgainstACapital)
{
    // 2,000,000 × 1.5 = 3,000,000: the fourth bar of 1,000,000 back passes it.
    CKData kd = Bars(20, 1000000);
    kd.ElementAt(17).m_fVolume = std::numeric_limits<float>::quiet_NaN(); // counts as nothing
    CCW cw(&kd);
    const double dCapital = 2000000;
    EXPECT_EQ(cw.FindStartIndex(19, &dCapital), 15);
    const double dSmall = 999999; // below a million: bars are counted
    EXPECT_EQ(cw.FindStartIndex(19, &dSmall), 0);
}

TEST(ChipWindow, ShareLeftAfterTheWindowTurnedOver)
{
    struct Case {
        const char* szName;
        double dVolumeAfter;
        double dCapital;
        int nEnd, nOffset;
        double dRemain;
    };
    const Case cases[] = {
        // Without a capital the capital is L × 100 / nOffset, so 1 - L / (L × 1.5) whatever L is.
        {"bars counted, little traded after", 10, 0, 299, 100, 1.0 / 3},
        {"bars counted, much traded after", 1000000, 0, 299, 100, 1.0 / 3},
        {"nothing traded after", 0, 0, 299, 100, 0},
        {"a capital", 1000000, 200000000, 299, 100, 1 - 100 * 1000000 / (200000000 * 1.5)},
        {"a capital turned over more than once", 1000000, 20000000, 299, 100, 0},
        {"no bars after", 1000000, 0, 299, 0, 0},
        {"a capital and no bars after", 1000000, 2000000, 299, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        CKData kd = Bars(300, 1000);
        for (int i = c.nEnd - c.nOffset + 1; i <= c.nEnd; ++i)
            kd.ElementAt(i).m_fVolume = static_cast<float>(c.dVolumeAfter);
        CCW cw(&kd);
        CSPDWordArray prices, volumes;
        double dRemain = -1;
        ASSERT_TRUE(cw.CalcDistribution(c.nEnd, c.nOffset, &c.dCapital, prices, volumes, nullptr, nullptr, nullptr,
                                        &dRemain, 0.1));
        EXPECT_NEAR(dRemain, c.dRemain, 1e-12);
    }
}

TEST(ChipWindow, EndsOffsetBarsBeforeTheEnd)
{
    // The window of bar 50 with an offset of 50 is bar 0 alone: only its range makes levels.
    CKData kd = Bars(300, 1000);
    kd.ElementAt(0).m_fHigh = 12;
    kd.ElementAt(0).m_fLow = 11;
    CCW cw(&kd);
    CSPDWordArray prices, volumes;
    ASSERT_TRUE(cw.CalcDistribution(50, 50, nullptr, prices, volumes, nullptr, nullptr, nullptr, nullptr, 0.5));
    EXPECT_EQ(Values(prices), (std::vector<DWORD>{11000, 11500}));
    EXPECT_EQ(Values(volumes), (std::vector<DWORD>{0, 1000}));

    // The whole distribution is that of the window FindStartIndex gives.
    CSPDWordArray p2, v2;
    ASSERT_TRUE(cw.CalcDistribution(299, 100, nullptr, prices, volumes, nullptr, nullptr, nullptr, nullptr, 0.25));
    ASSERT_TRUE(cw.BuildDistribution(49, 199, nullptr, p2, v2, nullptr, nullptr, nullptr, 0.25));
    EXPECT_EQ(Values(prices), Values(p2));
    EXPECT_EQ(Values(volumes), Values(v2));

    EXPECT_FALSE(cw.CalcDistribution(50, 51, nullptr, prices, volumes, nullptr, nullptr, nullptr, nullptr, 0.5));
    EXPECT_FALSE(cw.CalcDistribution(290, -20, nullptr, prices, volumes, nullptr, nullptr, nullptr, nullptr, 0.5));
    EXPECT_TRUE(cw.CalcDistribution(400, 0, nullptr, prices, volumes, nullptr, nullptr, nullptr, nullptr, 0.5))
        << "an end outside the bars is the last bar";
}

TEST(ChipLevels, TriangularWeightOverTheBarsRange)
{
    // High 10, low 9, volume 1000.
    CKData kd = MakeKData({{9.5, 10, 9, 9.5, 1000, 0}});
    CCW cw(&kd);
    struct Case {
        double dPrice, dStep, dVolume;
    };
    const Case cases[] = {
        {9.5, 0.1, 0.1 * 1000 / 1 * 4 * 0.5 / 1}, // the middle weighs 2
        {9.25, 0.1, 0.1 * 1000 * 4 * 0.25},
        {9.0, 0.1, 0},   // the low itself
        {10.0, 0.1, 0},  // the high itself
        {10.5, 0.1, 0},  // above the bar
        {9.5, 2.0, 1000 * 4 * 0.5}, // a step wider than the range takes the whole volume
    };
    for (const Case& c : cases)
        EXPECT_NEAR(cw.VolumeAtPrice(0, 0, c.dPrice, c.dStep), c.dVolume, 1e-9) << c.dPrice << " step " << c.dStep;
}

class ChipOneBar : public ::testing::Test {
protected:
    // Levels 9.00, 9.25, 9.50 and 9.75 (not 10.00, the high) with volumes 0, 250, 500 and 250.
    void SetUp() override
    {
        ASSERT_TRUE(m_cw.BuildDistribution(0, 0, nullptr, m_prices, m_volumes, &m_dMin, &m_dMax, &m_dTotal, 0.25));
    }
    CKData m_kd = MakeKData({{9.5, 10, 9, 9.5, 1000, 0}});
    CCW m_cw{&m_kd};
    CSPDWordArray m_prices, m_volumes;
    double m_dMin = -1, m_dMax = -1, m_dTotal = -1;
};

TEST_F(ChipOneBar, LevelsFromTheLowUpToTheHigh)
{
    EXPECT_EQ(Values(m_prices), (std::vector<DWORD>{9000, 9250, 9500, 9750}));
    EXPECT_EQ(Values(m_volumes), (std::vector<DWORD>{0, 250, 500, 250}));
    EXPECT_DOUBLE_EQ(m_dTotal, 1000);
    EXPECT_DOUBLE_EQ(m_dMin, 0);
    EXPECT_DOUBLE_EQ(m_dMax, 505);
}

TEST_F(ChipOneBar, ProfitRatioAndAverageCost)
{
    struct Case {
        double dPrice, dRatio;
    };
    for (const Case& c : {Case{9.5, 0.75}, Case{9.4, 0.25}, Case{8, 0}, Case{10, 1}}) {
        double d = -1;
        EXPECT_TRUE(CCW::GetProfitRatio(&d, m_prices, m_volumes, c.dPrice));
        EXPECT_DOUBLE_EQ(d, c.dRatio) << c.dPrice;
    }
    double dCost = 0;
    EXPECT_TRUE(CCW::GetAverageCost(&dCost, m_prices, m_volumes));
    EXPECT_DOUBLE_EQ(dCost, (250 * 9.25 + 500 * 9.5 + 250 * 9.75) / 1000);
}

TEST_F(ChipOneBar, CostRanges)
{
    // 90 %: tails of 50 cut level 0 (0) below and nothing above.
    double dLow = 0, dHigh = 0, dConcentration = -1;
    ASSERT_TRUE(CCW::GetCostRange(&dLow, &dHigh, &dConcentration, m_prices, 0.9, m_volumes));
    EXPECT_DOUBLE_EQ(dLow, 9.25);
    EXPECT_DOUBLE_EQ(dHigh, 9.75);
    EXPECT_NEAR(dConcentration, (9.75 - 9.25) / (9.75 - 9.0), 1e-12);
    // 50 %: tails of 250 leave the middle level.
    ASSERT_TRUE(CCW::GetCostRange(&dLow, &dHigh, &dConcentration, m_prices, 0.5, m_volumes));
    EXPECT_DOUBLE_EQ(dLow, 9.5);
    EXPECT_DOUBLE_EQ(dHigh, 9.5);
    EXPECT_DOUBLE_EQ(dConcentration, 0);
}

TEST(ChipCostRange, TailsAndBadArguments)
{
    const CSPDWordArray prices = Array({10000, 10100, 10200});
    const CSPDWordArray volumes = Array({10, 80, 10});
    double dLow = 0, dHigh = 0, dConcentration = -1;
    ASSERT_TRUE(CCW::GetCostRange(&dLow, &dHigh, &dConcentration, prices, 0.9, volumes)); // tail 5
    EXPECT_DOUBLE_EQ(dLow, 10.0);
    EXPECT_DOUBLE_EQ(dHigh, 10.2);
    EXPECT_DOUBLE_EQ(dConcentration, 1);
    ASSERT_TRUE(CCW::GetCostRange(&dLow, &dHigh, &dConcentration, prices, 0.7, volumes)); // tail 15
    EXPECT_DOUBLE_EQ(dLow, 10.1);
    EXPECT_DOUBLE_EQ(dHigh, 10.1);
    EXPECT_DOUBLE_EQ(dConcentration, 0);

    EXPECT_FALSE(CCW::GetCostRange(&dLow, &dHigh, nullptr, prices, 0.9, Array({10, 80})));
    EXPECT_FALSE(CCW::GetCostRange(&dLow, &dHigh, nullptr, prices, 1.2, volumes));
    EXPECT_FALSE(CCW::GetCostRange(&dLow, &dHigh, nullptr, prices, -0.1, volumes));
    // Half and half with no share: each tail is half, and the bands cross.
    EXPECT_FALSE(CCW::GetCostRange(&dLow, &dHigh, nullptr, Array({10000, 10100}), 0.0, Array({50, 50})));
    // No volume: TRUE and nothing written.
    dLow = dHigh = dConcentration = -7;
    EXPECT_TRUE(CCW::GetCostRange(&dLow, &dHigh, &dConcentration, prices, 0.9, Array({0, 0, 0})));
    EXPECT_EQ(dLow, -7);
    EXPECT_EQ(dHigh, -7);
    EXPECT_EQ(dConcentration, -7);
    double dRatio = -1, dCost = -1;
    EXPECT_TRUE(CCW::GetProfitRatio(&dRatio, prices, Array({0, 0, 0}), 11));
    EXPECT_TRUE(CCW::GetAverageCost(&dCost, prices, Array({0, 0, 0})));
    EXPECT_EQ(dRatio, 0);
    EXPECT_EQ(dCost, 0);
}

TEST(ChipLevels, FlatBarsMakeEmptyLevelsOrNone)
{
    // Flat bars at two prices: levels between them that no bar's range holds.
    CKData two = MakeKData({{9, 9, 9, 9, 500, 0}, {10, 10, 10, 10, 500, 0}});
    CCW cw(&two);
    CSPDWordArray prices, volumes;
    double dMin = -1, dMax = -1, dTotal = -1;
    ASSERT_TRUE(cw.CalcDistribution(1, 0, nullptr, prices, volumes, &dMin, &dMax, &dTotal, nullptr, 0.5));
    EXPECT_EQ(Values(volumes), (std::vector<DWORD>{0, 0}));
    EXPECT_EQ(dTotal, 0) << "the chip page draws nothing";
    EXPECT_EQ(dMin, 0);
    EXPECT_EQ(dMax, 3);
    // Flat bars at one price: no range, no level.
    CKData one = MakeKData({{9, 9, 9, 9, 500, 0}, {9, 9, 9, 9, 500, 0}});
    CCW cw1(&one);
    EXPECT_FALSE(cw1.CalcDistribution(1, 0, nullptr, prices, volumes, &dMin, &dMax, &dTotal, nullptr, 0.5));
}

TEST(ChipLevels, ValuesBeyond32BitsAreStoredAsTheLargest)
{
    // Levels at 5,000,000 and 5,000,001 store 5,000,000,000 and more as prices; the middle level
    // gets the whole 8,000,000,000 of volume.
    CKData kd = MakeKData({{5000001, 5000002, 5000000, 5000001, 8e9, 0}});
    CCW cw(&kd);
    CSPDWordArray prices, volumes;
    double dTotal = 0;
    ASSERT_TRUE(cw.BuildDistribution(0, 0, nullptr, prices, volumes, nullptr, nullptr, &dTotal, 1.0));
    EXPECT_EQ(Values(prices), (std::vector<DWORD>{0xFFFFFFFFu, 0xFFFFFFFFu}));
    EXPECT_EQ(Values(volumes), (std::vector<DWORD>{0, 0xFFFFFFFFu}));
    EXPECT_DOUBLE_EQ(dTotal, 8e9);
}

TEST(ChipLevels, BadInputGivesNoDistribution)
{
    CSPDWordArray prices, volumes;
    CCW none;
    EXPECT_FALSE(none.CalcDistribution(0, 0, nullptr, prices, volumes, nullptr, nullptr, nullptr, nullptr, 0.5));
    CKData empty;
    CCW cwEmpty(&empty);
    EXPECT_FALSE(cwEmpty.CalcDistribution(0, 0, nullptr, prices, volumes, nullptr, nullptr, nullptr, nullptr, 0.5));

    CKData kd = Bars(10, 1000);
    CCW cw(&kd);
    EXPECT_FALSE(cw.BuildDistribution(0, 9, nullptr, prices, volumes, nullptr, nullptr, nullptr, 0.00009));
    EXPECT_FALSE(cw.BuildDistribution(0, 10, nullptr, prices, volumes, nullptr, nullptr, nullptr, 0.5));
    EXPECT_FALSE(cw.BuildDistribution(-1, 9, nullptr, prices, volumes, nullptr, nullptr, nullptr, 0.5));
    // A broken high far above the rest would need ten million levels.
    kd.ElementAt(3).m_fHigh = 1000;
    EXPECT_FALSE(cw.BuildDistribution(0, 9, nullptr, prices, volumes, nullptr, nullptr, nullptr, 0.0001));

    // A volume that is not a number adds nothing; an invalid ratio becomes 1.5.
    CKData nan = Bars(10, 1000);
    nan.ElementAt(5).m_fVolume = std::numeric_limits<float>::quiet_NaN();
    CCW cwNan(&nan);
    cwNan.m_dTurnoverRatio = 0;
    double dTotal = 0;
    ASSERT_TRUE(cwNan.CalcDistribution(9, 0, nullptr, prices, volumes, nullptr, nullptr, &dTotal, nullptr, 0.25));
    EXPECT_EQ(cwNan.m_dTurnoverRatio, 1.5);
    EXPECT_DOUBLE_EQ(dTotal, 9 * 1000);
}

} // namespace
