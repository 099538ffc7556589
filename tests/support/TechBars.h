// Bar series for the indicator tests: hand-written bars, bars from closes, and a deterministic
// random walk. Fields are floats as the records hold them; references in the tests read them
// back from the series so that they see the same rounding.
#pragma once

#include "outside/tallybase/Tallybase.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace techtest {

struct Ohlcv {
    double o, h, l, c, v, a;
};

inline kdata_t MakeBar(int i, const Ohlcv& b)
{
    kdata_t bar{};
    bar.m_dwMarket = 0x45534853;
    bar.m_szCode[0] = '6';
    bar.m_date = 20000101u + static_cast<DWORD>(i);
    bar.m_fOpen = static_cast<float>(b.o);
    bar.m_fHigh = static_cast<float>(b.h);
    bar.m_fLow = static_cast<float>(b.l);
    bar.m_fClose = static_cast<float>(b.c);
    bar.m_fVolume = static_cast<float>(b.v);
    bar.m_fAmount = static_cast<float>(b.a);
    return bar;
}

inline CKData MakeKData(const std::vector<Ohlcv>& bars)
{
    CKData kd;
    for (std::size_t i = 0; i < bars.size(); ++i)
        kd.Add(MakeBar(static_cast<int>(i), bars[i]));
    return kd;
}

// Bars closing at the given prices, opening at the close, high and low 0.5 away, volume 1000.
inline CKData FromCloses(const std::vector<double>& closes, double dVolume = 1000.0)
{
    std::vector<Ohlcv> bars;
    for (double c : closes)
        bars.push_back({c, c + 0.5, c - 0.5, c, dVolume, dVolume * c});
    return MakeKData(bars);
}

// n bars of a random walk around 10 with volumes between 20,000 and 120,000, the same for the
// same seed.
inline CKData RandomBars(int n, std::uint32_t seed = 1)
{
    std::uint32_t state = seed * 2654435761u + 1u;
    auto next = [&] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return (state & 0xFFFFFF) / double(0x1000000);
    };
    std::vector<Ohlcv> bars;
    double c = 10.0;
    for (int i = 0; i < n; ++i) {
        const double o = c * (1.0 + (next() - 0.5) * 0.02);
        c = std::max(1.0, c * (1.0 + (next() - 0.5) * 0.06));
        const double h = std::max(o, c) * (1.0 + next() * 0.02);
        const double l = std::min(o, c) * (1.0 - next() * 0.02);
        const double v = 20000.0 + next() * 100000.0;
        bars.push_back({o, h, l, c, v, v * (h + l) / 2.0});
    }
    return MakeKData(bars);
}

// Fields of bar i as doubles.
inline double O(const CKData& kd, int i) { return kd[i].m_fOpen; }
inline double H(const CKData& kd, int i) { return kd[i].m_fHigh; }
inline double L(const CKData& kd, int i) { return kd[i].m_fLow; }
inline double C(const CKData& kd, int i) { return kd[i].m_fClose; }
inline double V(const CKData& kd, int i) { return kd[i].m_fVolume; }

} // namespace techtest
