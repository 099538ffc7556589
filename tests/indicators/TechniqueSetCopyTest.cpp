// Copying one indicator's parameters from the user's set into a working set.
#include "indicators/TechniqueSet.h"
#include "tests/support/TechBars.h"

#include <gtest/gtest.h>

namespace {

TEST(TechniqueSetCopyTest, EveryParameterOfTheMemberIsCopiedAndTheCacheDropped)
{
    CTechniqueSet user, work;
    CKData bars = techtest::RandomBars(200);
    work.m_macd.m_pKData = &bars;
    double a = 0, b = 0, dif = 0, dea = 0;
    // The lines are computed with the default parameters before any copy, so the cache holds old
    // values that the last comparison would expose if it stayed.
    ASSERT_TRUE(work.m_macd.ComputeLines4(&a, &b, &dif, &dea, 150, FALSE));
    EXPECT_FALSE(work.CopyParamsFrom(user, 12)); // the same parameters: the cache stays
    user.m_macd.m_nShortPeriod = 5;
    user.m_macd.m_nSellIntensity = -3;
    EXPECT_TRUE(work.CopyParamsFrom(user, 12));
    EXPECT_EQ(work.m_macd.m_nShortPeriod, 5);
    EXPECT_EQ(work.m_macd.m_nSellIntensity, -3);
    // This reference indicator has no earlier cache. Its sell intensity stays at the default, so
    // equal dif values also show that the line does not depend on it.
    CMACD fresh(&bars);
    fresh.m_nShortPeriod = 5;
    double fa = 0, fb = 0, fdif = 0, fdea = 0;
    ASSERT_TRUE(fresh.ComputeLines4(&fa, &fb, &fdif, &fdea, 150, FALSE));
    ASSERT_TRUE(work.m_macd.ComputeLines4(&a, &b, &dif, &dea, 150, FALSE));
    EXPECT_DOUBLE_EQ(dif, fdif);
}

TEST(TechniqueSetCopyTest, ListsAndParametersOutsideTheProfileFileAreCopiedToo)
{
    CTechniqueSet user, work;
    // The default periods go first, so the size of 1 checked below means the list was replaced and
    // not appended to.
    user.m_ma.m_adwPeriods.RemoveAll();
    user.m_ma.m_adwPeriods.Add(7);
    user.m_dmi.m_nADXPeriod = 9;
    user.m_zjl.m_nLongPeriod = 40;
    EXPECT_TRUE(work.CopyParamsFrom(user, 1));
    EXPECT_TRUE(work.CopyParamsFrom(user, 35));
    EXPECT_TRUE(work.CopyParamsFrom(user, 61));
    ASSERT_EQ(work.m_ma.m_adwPeriods.GetSize(), 1);
    EXPECT_EQ(work.m_ma.m_adwPeriods[0], 7u);
    EXPECT_EQ(work.m_dmi.m_nADXPeriod, 9);
    EXPECT_EQ(work.m_zjl.m_nLongPeriod, 40);
    // Only the member asked for.
    user.m_kdj.m_nPeriod = 20;
    work.CopyParamsFrom(user, 1);
    EXPECT_NE(work.m_kdj.m_nPeriod, 20);
    // Id 59 has no member in the set, so there is nothing to copy and the answer is FALSE.
    EXPECT_FALSE(work.CopyParamsFrom(user, 59));
}

} // namespace
