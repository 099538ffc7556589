// Every way a chart reaches the lines of a class gives the values of a cold computation at each
// bar: walking up with bUseLast as the value ranges do, walking up with TRUE from bar 1 on,
// filling the cache in one call or around bars cached before, and all of these again after the cache was released under new
// bars or new parameters. The cold computation of a bar sums its windows and walks its smoothings
// directly, so the running sums, running extremes and per-bar states the walks keep must end where
// the direct computation does, on bars made to trip them: price gaps, runs of equal bars, bars of a
// single price, a stretch without volume and a bar whose close is not a number.
#include "core/StockKey.h"
#include "host/market/SimMarket.h"
#include "indicators/TechMath.h"
#include "platform/base/chinatime.h"
#include "tests/support/TechBars.h"
#include "tests/support/TechRegistry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace techtest;

// A random walk with a price gap every 41 bars, runs of 25 equal bars, bars whose open, high, low
// and close are one price, and (bBadBars) a stretch without volume and a close that is not a
// number.
CKData EdgeBars(int nBars, std::uint32_t seed, bool bBadBars)
{
    CKData kd = RandomBars(nBars, seed);
    for (int i = 1; i < nBars; ++i) {
        kdata_t& bar = kd.ElementAt(i);
        const kdata_t& prev = kd[i - 1];
        if (i % 41 == 0) {
            const float fGap = i % 82 == 0 ? 1.08f : 0.92f;
            bar.m_fOpen *= fGap;
            bar.m_fHigh *= fGap;
            bar.m_fLow *= fGap;
            bar.m_fClose *= fGap;
        }
        if (i % 150 >= 120 && i % 150 < 145) // a run of equal bars
            bar = prev, bar.m_date = prev.m_date + 1;
        if (i % 13 == 0) // a bar of one price
            bar.m_fOpen = bar.m_fHigh = bar.m_fLow = bar.m_fClose;
    }
    if (bBadBars) {
        for (int i = nBars / 2; i < nBars / 2 + 30 && i < nBars; ++i)
            kd.ElementAt(i).m_fVolume = kd.ElementAt(i).m_fAmount = 0.0f;
        kd.ElementAt(nBars * 3 / 4).m_fClose = std::numeric_limits<float>::quiet_NaN();
    }
    return kd;
}

enum class Way {
    Cold,         // a fresh indicator for every bar, bUseLast FALSE
    CallerRule,   // upward, TRUE once an earlier bar of the walk has computed
    TrueFromOne,  // upward, TRUE at every bar after bar 0 whether or not the bar before computed
    FilledCache,  // FillCache over all bars, then the values read back
    PartlyFilled, // a stretch computed cold, the second half filled, then all bars, then read back
};

// The lines at bar i; with bUseLast the outputs in io hold what this function wrote before.
void ComputeAt(CTechnique& t, const TechKind& kind, int i, BOOL bUseLast, bool bPerLineRule, LineValues& io)
{
    if (kind.nLines != 0 || bPerLineRule) {
        ComputeEveryLine(t, kind, i, bUseLast, io);
        return;
    }
    const CSPDWordArray& periods = *PeriodsOf(t);
    io.nLines = std::min(periods.GetSize(), 6);
    for (int k = 0; k < io.nLines; ++k) {
        const std::size_t s = static_cast<std::size_t>(k);
        io.abHave[s] = t.ComputeForPeriod(&io.adValue[s], i, static_cast<int>(periods[k]), bUseLast);
    }
}

using ParamSetter = std::function<void(CTechnique&)>;

std::vector<LineValues> Walk(const TechKind& kind, CKData& kd, Way way, const ParamSetter& setup)
{
    const int nBars = kd.GetSize();
    std::vector<LineValues> out(static_cast<std::size_t>(nBars));
    if (way == Way::Cold) {
        for (int i = 0; i < nBars; ++i) {
            auto t = kind.pfnCreate(&kd);
            setup(*t);
            ComputeAt(*t, kind, i, FALSE, true, out[static_cast<std::size_t>(i)]);
        }
        return out;
    }
    auto t = kind.pfnCreate(&kd);
    // The indicator has walked other bars with its defaults before: what it kept from them must be
    // gone once the cache is released.
    {
        CKData other = RandomBars(nBars, 99);
        CKData* pBars = t->m_pKData;
        t->m_pKData = &other;
        LineValues io;
        for (int i = 0; i < nBars; ++i)
            ComputeAt(*t, kind, i, i > 0, true, io);
        t->FillCache(0, -1, FALSE);
        t->m_pKData = pBars;
        setup(*t);
        t->ReleaseCache();
    }
    if (way == Way::FilledCache) {
        EXPECT_EQ(t->FillCache(0, -1, TRUE), t->GetValueRange(0, nBars - 1, nullptr, nullptr));
        for (int i = 0; i < nBars; ++i)
            ComputeAt(*t, kind, i, FALSE, true, out[static_cast<std::size_t>(i)]);
        return out;
    }
    if (way == Way::PartlyFilled) {
        // A fill that starts in the middle of the bars, and one that meets bars already cached
        // before, between and after the bars it computes.
        LineValues io;
        for (int i = nBars / 3; i < nBars / 3 + 40 && i < nBars; ++i)
            ComputeAt(*t, kind, i, FALSE, true, io);
        t->FillCache(nBars / 2, nBars - 1, FALSE);
        EXPECT_EQ(t->FillCache(0, -1, FALSE), t->GetValueRange(0, nBars - 1, nullptr, nullptr));
        for (int i = 0; i < nBars; ++i)
            ComputeAt(*t, kind, i, FALSE, true, out[static_cast<std::size_t>(i)]);
        return out;
    }
    LineValues io;
    bool bAny = false;
    for (int i = 0; i < nBars; ++i) {
        if (way == Way::CallerRule) {
            ComputeAt(*t, kind, i, bAny, true, io);
        } else {
            ComputeAt(*t, kind, i, i > 0, false, io);
        }
        out[static_cast<std::size_t>(i)] = io;
        for (int k = 0; k < io.nLines; ++k)
            bAny = bAny || io.abHave[static_cast<std::size_t>(k)];
    }
    return out;
}

// The largest magnitude of line k over the bars, the scale of a tolerance near zero.
double LineScale(const std::vector<LineValues>& values, std::size_t k)
{
    double d = 0.0;
    for (const LineValues& v : values)
        if (k < static_cast<std::size_t>(v.nLines) && v.abHave[k])
            d = std::max(d, std::fabs(v.adValue[k]));
    return d;
}

// Every line at every bar: computed in both or in neither, and within dRelative of the reference
// (or of the line's scale where the reference is near zero; of the largest scale of all lines with
// bAllLinesScale).
void ExpectSameLines(const std::vector<LineValues>& ref, const std::vector<LineValues>& got, double dRelative,
                     const char* szWay, bool bAllLinesScale = false)
{
    double dAllLines = 0.0;
    for (std::size_t k = 0; k < 6; ++k)
        dAllLines = std::max(dAllLines, LineScale(ref, k));
    SCOPED_TRACE(szWay);
    ASSERT_EQ(ref.size(), got.size());
    for (std::size_t i = 0; i < ref.size(); ++i) {
        ASSERT_EQ(ref[i].nLines, got[i].nLines) << "bar " << i;
        for (std::size_t k = 0; k < static_cast<std::size_t>(ref[i].nLines); ++k) {
            ASSERT_EQ(ref[i].abHave[k], got[i].abHave[k]) << "bar " << i << " line " << k + 1;
            if (!ref[i].abHave[k])
                continue;
            const double dScale = bAllLinesScale ? dAllLines : LineScale(ref, k);
            const double dTolerance = dRelative * std::max(std::fabs(ref[i].adValue[k]), dScale);
            ASSERT_NEAR(ref[i].adValue[k], got[i].adValue[k], dTolerance) << "bar " << i << " line " << k + 1;
        }
    }
}

void ExpectEveryWayAgrees(const TechKind& kind, CKData& kd, const ParamSetter& setup)
{
    const std::vector<LineValues> cold = Walk(kind, kd, Way::Cold, setup);
    const std::vector<LineValues> walked = Walk(kind, kd, Way::CallerRule, setup);
    bool bAny = false;
    for (const LineValues& v : walked)
        for (int k = 0; k < v.nLines; ++k)
            bAny = bAny || v.abHave[static_cast<std::size_t>(k)];
    ASSERT_TRUE(bAny) << "the walk computed nothing";
    if (kind.coldStart == ColdStart::Exact) {
        ExpectSameLines(cold, walked, 1e-9, "walked up by the callers' rule");
    } else {
        // A cold start keeps less than a thousandth of its start distance (in the scale of its
        // input, the largest of the lines) per smoothing; two smoothings in a row (KDJ's D, MACD's
        // DEA) carry somewhat more.
        ExpectSameLines(cold, walked, 5e-3, "walked up by the callers' rule", true);
    }
    // The other walks step the same recursion as the callers' rule, so they must give its values.
    ExpectSameLines(walked, Walk(kind, kd, Way::TrueFromOne, setup), 1e-9, "walked up with TRUE from bar 1");
    ExpectSameLines(walked, Walk(kind, kd, Way::FilledCache, setup), 1e-9, "filled in one call");
    // Bars computed cold, and a fill that starts cold in the middle, hold cold values.
    if (kind.coldStart == ColdStart::Exact)
        ExpectSameLines(walked, Walk(kind, kd, Way::PartlyFilled, setup), 1e-9, "filled around cached bars");
    else
        ExpectSameLines(walked, Walk(kind, kd, Way::PartlyFilled, setup), 5e-3, "filled around cached bars", true);
}

TEST(UpwardWalk, EveryClassEveryWayGivesTheDirectValues)
{
    for (bool bBadBars : {false, true}) {
        SCOPED_TRACE(bBadBars ? "with bad bars" : "with edge bars");
        CKData kd = EdgeBars(640, bBadBars ? 72 : 71, bBadBars);
        for (const TechKind& kind : AllKinds()) {
            SCOPED_TRACE(kind.szName);
            ExpectEveryWayAgrees(kind, kd, [](CTechnique&) {});
        }
    }
}

// Stretches of bars whose windows hold only terms of 0 for one class or another: bars that close
// where they open (from nCloseAtOpen), bars that fall all day, every day (from nFalling), bars
// that repeat the bar before (from nRepeated, -1 for none) and bars of one price (from nOnePrice,
// -1 for none), 40 or 50 bars each. Falling bars right after repeated ones leave DMI's smoothing
// windows without an upward move.
void PutStretches(CKData& kd, int nCloseAtOpen, int nFalling, int nRepeated, int nOnePrice)
{
    const auto in = [](int i, int nFrom, int n) { return nFrom >= 0 && i >= nFrom && i < nFrom + n; };
    for (int i = 1; i < kd.GetSize(); ++i) {
        kdata_t& bar = kd.ElementAt(i);
        const kdata_t prev = kd[i - 1];
        const float fPrev = prev.m_fClose;
        if (in(i, nCloseAtOpen, 40)) {
            bar.m_fOpen = bar.m_fClose = fPrev;
            bar.m_fHigh = fPrev * 1.01f;
            bar.m_fLow = fPrev * 0.99f;
        } else if (in(i, nFalling, 50)) {
            bar.m_fOpen = fPrev * 0.995f;
            bar.m_fHigh = bar.m_fOpen * 1.001f;
            bar.m_fClose = fPrev * 0.985f;
            bar.m_fLow = bar.m_fClose * 0.999f;
        } else if (in(i, nRepeated, 40)) {
            const DWORD dwDate = bar.m_date;
            bar = prev;
            bar.m_date = dwDate;
        } else if (in(i, nOnePrice, 40)) {
            bar.m_fOpen = bar.m_fHigh = bar.m_fLow = bar.m_fClose = fPrev;
        }
    }
}

// The day bars of a stock as the simulated market answers a chart's request for them.
CKData MarketDays(const stockkey_t& key, int nCount)
{
    const simmarket::CSimMarket market(3);
    const std::int64_t t = *plat::MakeLocalTimeStrict(2024, 3, 15, 10, 30);
    CKData kd;
    for (const kdata_t& bar : market.Bars(market.Find(key), simmarket::SimPeriod::Day, 0, nCount, t))
        kd.Add(bar);
    return kd;
}

struct zero_bars_t {
    const char* szName;
    CKData (*make)();
};

const zero_bars_t kZeroBars[] = {
    {"a random walk",
     [] {
         CKData kd = RandomBars(420, 5);
         PutStretches(kd, 150, 250, -1, -1);
         return kd;
     }},
    {"SH600000's days from the market",
     [] {
         CKData kd = MarketDays(MakeStockKey(MARKET_SHSE, "600000"), -500);
         PutStretches(kd, 250, 140, 100, 330);
         return kd;
     }},
    {"SZ000001's days from the market",
     [] {
         CKData kd = MarketDays(MakeStockKey(MARKET_SZSE, "000001"), -500);
         PutStretches(kd, 60, 240, 200, 330);
         return kd;
     }},
};

// Where a cold computation gives an exact figure, 0 where the terms of its sums are all 0 (RSI's
// 100 too, of a window without a fall), a walk up the bars gives that figure exactly, not the
// rounding its running sums left over: a title would print "-0.00" and a cross at a tie would be
// there cold and missing after the walk. The classes here meet such figures on these bars: window
// sums (MFI's flows, WVAD's and EMV's terms, CR's moves), the smoothed moves of RSI and DMI, and
// the averages of a line (DPER, ROC, PCNT, MAOSC, KST, VROC, DPO, CR's four).
TEST(UpwardWalk, AWalkedLineIsExactlyZeroWhereTheColdValueIs)
{
    const std::set<std::string> meets = {"MFI", "WVAD", "DPER", "RSI", "ROC", "PCNT", "MAOSC",
                                         "KST", "EMV",  "CR",   "VROC", "DPO", "DMI"};
    std::map<std::string, int> exact;
    for (const zero_bars_t& bars : kZeroBars) {
        SCOPED_TRACE(bars.szName);
        CKData kd = bars.make();
        ASSERT_GT(kd.GetSize(), 400);
        for (const TechKind& kind : AllKinds()) {
            SCOPED_TRACE(kind.szName);
            const bool bRSI = std::string(kind.szName) == "RSI";
            const std::vector<LineValues> cold = Walk(kind, kd, Way::Cold, [](CTechnique&) {});
            for (Way way : {Way::CallerRule, Way::FilledCache}) {
                SCOPED_TRACE(way == Way::CallerRule ? "walked up" : "filled in one call");
                const std::vector<LineValues> walked = Walk(kind, kd, way, [](CTechnique&) {});
                for (std::size_t i = 0; i < cold.size(); ++i)
                    for (std::size_t k = 0; k < static_cast<std::size_t>(cold[i].nLines); ++k) {
                        const double dCold = cold[i].adValue[k];
                        if (!cold[i].abHave[k] || !walked[i].abHave[k] || !(dCold == 0.0 || (bRSI && dCold == 100.0)))
                            continue;
                        ++exact[kind.szName];
                        const double dWalked = walked[i].adValue[k];
                        EXPECT_TRUE(dWalked == dCold && std::signbit(dWalked) == std::signbit(dCold))
                            << "bar " << i << " line " << k + 1 << ": " << dWalked << " for " << dCold;
                    }
            }
        }
    }
    for (const std::string& name : meets)
        EXPECT_GT(exact[name], 10) << name << " met no exact figure: the bars do not show what the test is for";
}

template <typename T>
ParamSetter Params(std::function<void(T&)> set)
{
    return [set](CTechnique& t) { set(dynamic_cast<T&>(t)); };
}

TEST(UpwardWalk, OtherParametersEveryWayGiveTheDirectValues)
{
    struct Case {
        const char* szKind;
        const char* szParams;
        ParamSetter setup;
    };
    const std::vector<Case> cases = {
        {"MA", "1, 3, 7, 40", Params<CMA>([](CMA& t) { tech::SetPeriods(t.m_adwPeriods, {1, 3, 7, 40}); })},
        {"VOLUME", "2, 9", Params<CVOLUME>([](CVOLUME& t) { tech::SetPeriods(t.m_adwPeriods, {2, 9}); })},
        {"RSI", "1, 2, 9, 30", Params<CRSI>([](CRSI& t) { tech::SetPeriods(t.m_adwPeriods, {1, 2, 9, 30}); })},
        {"DMI", "5 and 9", Params<CDMI>([](CDMI& t) { t.m_nPeriod = 5, t.m_nADXPeriod = 9; })},
        {"DMI", "1 and 1", Params<CDMI>([](CDMI& t) { t.m_nPeriod = 1, t.m_nADXPeriod = 1; })},
        {"KDJ", "5, 2, 4", Params<CKDJ>([](CKDJ& t) { t.m_nPeriod = 5, t.m_nKSmooth = 2, t.m_nDSmooth = 4; })},
        {"BOLL", "10", Params<CBOLL>([](CBOLL& t) { t.m_nPeriod = 10; })},
        {"MACD", "5, 35, 4",
         Params<CMACD>([](CMACD& t) { t.m_nShortPeriod = 5, t.m_nLongPeriod = 35, t.m_nSignalPeriod = 4; })},
        {"CR", "12 with 3, 5, 7, 9", Params<CCR>([](CCR& t) {
             t.m_nPeriod = 12, t.m_nMAPeriod1 = 3, t.m_nMAPeriod2 = 5, t.m_nMAPeriod3 = 7, t.m_nMAPeriod4 = 9;
         })},
        {"BRAR", "10", Params<CARBR>([](CARBR& t) { t.m_nPeriod = 10; })},
        {"R", "5", Params<CR>([](CR& t) { t.m_nPeriod = 5; })},
    };
    CKData kd = EdgeBars(480, 73, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.szKind) + " " + c.szParams);
        bool bFound = false;
        for (const TechKind& kind : AllKinds()) {
            if (std::string(kind.szName) != c.szKind)
                continue;
            bFound = true;
            ExpectEveryWayAgrees(kind, kd, c.setup);
        }
        EXPECT_TRUE(bFound);
    }
}

} // namespace
