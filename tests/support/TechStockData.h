// The stock data some indicators read besides their bars, for the tests and benchmarks that treat
// the classes alike: daily fund-flow records matched to the bars by date, and a finance record.
// Header-only.
#pragma once

#include "core/QuoteRecords.h"
#include "outside/tallybase/Tallybase.h"

#include <array>
#include <cstdint>

namespace techtest {

// A fund-flow record of a day: net flows N1..N5 and the further values R1..R5 of the investor
// classes retail .. super-institution.
inline amount_day_data_t MakeFlowRecord(DWORD dwDate, const std::array<double, 5>& net,
                                        const std::array<double, 5>& strength)
{
    amount_day_data_t r{};
    r.m_date = dwDate;
    for (std::size_t k = 0; k < 5; ++k) {
        r.m_fNetInflow[k] = static_cast<float>(net[k]);
        r.m_fStrength[k] = static_cast<float>(strength[k]);
    }
    return r;
}

// One record for the date of every bar except every nGapEvery-th one (bars 3, 3 + n, ..), with
// net flows between -5,000,000 and 5,000,000 and further values between 0 and 1, the same for
// the same bars.
inline CFundFlowData FundFlowFor(const CKData& kd, int nGapEvery = 7)
{
    CFundFlowData records;
    std::uint32_t state = 2463534242u;
    auto next = [&] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return (state & 0xFFFFFF) / double(0x1000000);
    };
    for (int i = 0; i < kd.GetSize(); ++i) {
        std::array<double, 5> net{}, strength{};
        for (std::size_t k = 0; k < 5; ++k) {
            net[k] = (next() - 0.5) * 1.0e7;
            strength[k] = next();
        }
        if (nGapEvery > 0 && i % nGapEvery == 3)
            continue;
        records.Add(MakeFlowRecord(kd[i].m_date, net, strength));
    }
    return records;
}

// A finance record with earnings of 0.5 per share (March report), net assets of 4 per share and
// 80,000,000 A shares with 20,000,000 B shares.
inline stockfinance_t SampleFinance()
{
    stockfinance_t f{};
    f.m_dwReportDate = 20240331u;
    f.m_fEps = 0.5f;
    f.m_fNetAssetsPerShare = 4.0f;
    f.m_fAShares = 80000000.0f;
    f.m_fBShares = 20000000.0f;
    return f;
}

// An indicator with the stock data it reads: fund-flow records of its bars (FundFlowFor) and the
// sample finance record, made when it is constructed and kept beside it.
template <typename T>
struct WithStockData {
    explicit WithStockData(CKData* pKData) : finance(SampleFinance()), tech(pKData)
    {
        if (pKData)
            fundFlow = FundFlowFor(*pKData);
        tech.m_pFundFlow = &fundFlow;
        tech.m_pFinance = &finance;
    }

    CFundFlowData fundFlow;
    stockfinance_t finance;
    T tech; // last, so that it goes before the data it borrows
};

} // namespace techtest
