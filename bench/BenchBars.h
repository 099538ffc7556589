// The day bars the chart benchmarks draw: SH600000 on a random walk around 10, the same bars in
// every run (a fixed xorshift seed).
#pragma once

#include "core/StockKey.h"
#include "outside/tallybase/Tallybase.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace bench {

class CWalkBars {
public:
    // The next bar of the walk, dated nDate (YYYYMMDD).
    kdata_t Next(DWORD nDate)
    {
        kdata_t b{};
        b.m_dwMarket = MARKET_SHSE;
        std::memcpy(b.m_szCode, "600000", 6);
        b.m_date = nDate;
        const double o = m_dClose * (1 + (Uniform() - 0.5) * 0.02);
        m_dClose = std::max(1.0, m_dClose * (1 + (Uniform() - 0.5) * 0.05));
        b.m_fOpen = static_cast<float>(o);
        b.m_fClose = static_cast<float>(m_dClose);
        b.m_fHigh = static_cast<float>(std::max(o, m_dClose) * 1.01);
        b.m_fLow = static_cast<float>(std::min(o, m_dClose) * 0.99);
        b.m_fVolume = static_cast<float>(50000 + Uniform() * 100000);
        b.m_fAmount = b.m_fVolume * b.m_fClose;
        return b;
    }

private:
    // 0 <= u < 1.
    double Uniform()
    {
        m_uState ^= m_uState << 13;
        m_uState ^= m_uState >> 17;
        m_uState ^= m_uState << 5;
        return (m_uState & 0xFFFFFF) / double(0x1000000);
    }

    std::uint32_t m_uState = 12345;
    double m_dClose = 10;
};

} // namespace bench
