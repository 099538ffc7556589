// Every indicator class that computes lines, with the line computation that yields all of them,
// for the tests and benchmarks that treat the classes alike (bad input, the bUseLast walk, time
// per bar). The classes that read fund-flow or finance data get their own (TechStockData.h).
// Header-only: it needs nothing but the indicator headers.
#pragma once

#include "indicators/FundFlowTechs.h"
#include "indicators/MacdTechs.h"
#include "indicators/MainChartTechs.h"
#include "indicators/MomentumTechs.h"
#include "indicators/OtherTechs.h"
#include "indicators/OverlayTechs.h"
#include "indicators/FundamentalTechs.h"
#include "indicators/StochasticTechs.h"
#include "indicators/VolumeFlowTechs.h"
#include "indicators/VolumeTrendTechs.h"
#include "tests/support/TechStockData.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace techtest {

// How a cold value relates to the value reached by walking up with bUseLast.
enum class ColdStart {
    Exact,  // the same computation either way
    Window, // a cold value starts where its exponential weights fell below 0.001
};

struct TechKind {
    const char* szName;
    std::shared_ptr<CTechnique> (*pfnCreate)(CKData* pKData);
    int nLines; // lines of its widest line computation; 0: one line per period of m_adwPeriods
    ColdStart coldStart;
};

// Values of every line at one bar; bHave[k] tells whether line k computed.
struct LineValues {
    std::array<double, 6> adValue{};
    std::array<bool, 6> abHave{};
    int nLines = 0;
};

template <typename T>
std::shared_ptr<CTechnique> Make(CKData* pKData)
{
    return std::make_shared<T>(pKData);
}

// The same for a class that reads fund-flow or finance data: it owns data made for its bars.
template <typename T>
std::shared_ptr<CTechnique> MakeWithStockData(CKData* pKData)
{
    auto pHolder = std::make_shared<WithStockData<T>>(pKData);
    return std::shared_ptr<CTechnique>(pHolder, &pHolder->tech);
}

inline const CSPDWordArray* PeriodsOf(CTechnique& t)
{
    if (auto* p = dynamic_cast<CMABase*>(&t))
        return &p->m_adwPeriods;
    if (auto* p = dynamic_cast<CVOLUME*>(&t))
        return &p->m_adwPeriods;
    if (auto* p = dynamic_cast<CRSI*>(&t))
        return &p->m_adwPeriods;
    return nullptr;
}

inline const std::vector<TechKind>& AllKinds()
{
    using C = ColdStart;
    static const std::vector<TechKind> kinds = {
        {"MA", Make<CMA>, 0, C::Exact},          {"MA2", Make<CMA2>, 0, C::Exact},
        {"VOLUME", Make<CVOLUME>, 0, C::Exact},  {"MACD", Make<CMACD>, 4, C::Window},
        {"VMACD", Make<CVMACD>, 4, C::Window},   {"PSY", Make<CPSY>, 1, C::Exact},
        {"DMA", Make<CDMA>, 2, C::Exact},        {"TRIX", Make<CTRIX>, 2, C::Exact},
        {"BBI", Make<CBBI>, 1, C::Exact},        {"BOLL", Make<CBOLL>, 3, C::Exact},
        {"PV", Make<CPV>, 1, C::Exact},          {"SAR", Make<CSAR>, 1, C::Exact},
        {"MIKE", Make<CMIKE>, 6, C::Exact},      {"KDJ", Make<CKDJ>, 3, C::Window},
        {"KD", Make<CKD>, 2, C::Window},         {"R", Make<CR>, 1, C::Exact},
        {"RSI", Make<CRSI>, 0, C::Exact},        {"DMI", Make<CDMI>, 4, C::Exact},
        {"BRAR", Make<CARBR>, 2, C::Exact},      {"CR", Make<CCR>, 5, C::Exact},
        {"BIAS", Make<CBIAS>, 1, C::Exact},      {"3-6BIAS", Make<C36BIAS>, 1, C::Exact},
        {"MTM", Make<CMTM>, 2, C::Exact},        {"ROC", Make<CROC>, 2, C::Exact},
        {"CCI", Make<CCCI>, 2, C::Exact},        {"CV", Make<CCV>, 1, C::Exact},
        {"OSC", Make<COSC>, 2, C::Exact},        {"UOS", Make<CUOS>, 2, C::Exact},
        {"MAOSC", Make<CMAOSC>, 2, C::Exact},    {"DPO", Make<CDPO>, 2, C::Exact},
        {"KST", Make<CKST>, 2, C::Exact},        {"NVI", Make<CNVI>, 2, C::Exact},
        {"PVI", Make<CPVI>, 2, C::Exact},        {"OBV", Make<COBV>, 1, C::Exact},
        {"MOBV", Make<CMOBV>, 3, C::Exact},      {"VR", Make<CVR>, 1, C::Exact},
        {"VROC", Make<CVROC>, 2, C::Exact},      {"MFI", Make<CMFI>, 1, C::Exact},
        {"WVAD", Make<CWVAD>, 1, C::Exact},      {"EMV", Make<CEMV>, 2, C::Exact},
        {"VRSI", Make<CVRSI>, 1, C::Exact},      {"NVRSI", Make<CNVRSI>, 1, C::Exact},
        {"A/D", Make<CAD>, 1, C::Exact},         {"CI", Make<CCI>, 1, C::Exact},
        {"MASS", Make<CMASS>, 2, C::Exact},      {"REI", Make<CREI>, 1, C::Exact},
        {"DMKI", Make<CDMKI>, 1, C::Exact},      {"PCNT", Make<CPCNT>, 2, C::Exact},
        {"HLC", Make<CHLC>, 2, C::Exact},        {"CDP", Make<CCDP>, 4, C::Exact},
        {"ASI", Make<CASI>, 1, C::Exact},        {"ATR", Make<CATR>, 1, C::Exact},
        {"CYO", Make<CCYO>, 2, C::Exact},        {"DCYO", Make<CDCYO>, 2, C::Exact},
        {"DPER", Make<CDPER>, 2, C::Exact},
        {"ZJL", MakeWithStockData<CZJL>, 3, C::Exact},         {"ZJQD", MakeWithStockData<CZJQD>, 3, C::Exact},
        {"ZJX", MakeWithStockData<CZJX>, 2, C::Exact},         {"DDLD", MakeWithStockData<CDDLD>, 4, C::Exact},
        {"ZJTD", MakeWithStockData<CZJTD>, 3, C::Exact},       {"ZJC", MakeWithStockData<CZJC>, 1, C::Exact},
        {"ZLCMJZD", MakeWithStockData<CZLCMJZD>, 1, C::Exact}, {"DKBY", MakeWithStockData<CDKBY>, 2, C::Exact},
        {"CJJGX", MakeWithStockData<CCJJGX>, 2, C::Exact},     {"JGX", MakeWithStockData<CJGX>, 2, C::Exact},
        {"DHX", MakeWithStockData<CDHX>, 2, C::Exact},         {"ZHX", MakeWithStockData<CZHX>, 2, C::Exact},
        {"SHX", MakeWithStockData<CSHX>, 2, C::Exact},         {"SYLSJL", MakeWithStockData<CSYLSJL>, 2, C::Exact},
        {"HSLZJLX", MakeWithStockData<CHSLZJLX>, 2, C::Exact}, {"CCKK", Make<CCCKK>, 3, C::Exact},
        {"DPSM", Make<CDPSM>, 2, C::Window},
    };
    return kinds;
}

// Computes every line of t at bar i. With bUseLast, io holds the values of bar i - 1 computed
// by this function just before (a period line steps only when it computed there).
inline void ComputeEveryLine(CTechnique& t, const TechKind& kind, int i, BOOL bUseLast, LineValues& io)
{
    std::array<double, 6>& v = io.adValue;
    if (kind.nLines == 0) {
        const CSPDWordArray& periods = *PeriodsOf(t);
        io.nLines = std::min(periods.GetSize(), 6);
        for (int k = 0; k < io.nLines; ++k) {
            const std::size_t s = static_cast<std::size_t>(k);
            io.abHave[s] = t.ComputeForPeriod(&v[s], i, static_cast<int>(periods[k]), bUseLast && io.abHave[s]);
        }
        return;
    }
    io.nLines = kind.nLines;
    BOOL bOk = FALSE;
    switch (kind.nLines) {
    case 1:
        bOk = t.ComputeLines1(&v[0], i, bUseLast);
        break;
    case 2:
        bOk = t.ComputeLines2(&v[0], &v[1], i, bUseLast);
        break;
    case 3:
        bOk = t.ComputeLines3(&v[0], &v[1], &v[2], i, bUseLast);
        break;
    case 4:
        bOk = t.ComputeLines4(&v[0], &v[1], &v[2], &v[3], i, bUseLast);
        break;
    case 5:
        bOk = t.ComputeLines5(&v[0], &v[1], &v[2], &v[3], &v[4], i, bUseLast);
        break;
    default:
        bOk = t.ComputeLines6(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], i, bUseLast);
        break;
    }
    io.abHave.fill(false);
    for (int k = 0; k < kind.nLines; ++k)
        io.abHave[static_cast<std::size_t>(k)] = bOk;
}

} // namespace techtest
