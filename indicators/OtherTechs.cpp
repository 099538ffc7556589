// Sections: REI; DMKI; PCNT; HLC; CDP; ASI; ATR; CYO (with the value DCYO shares); DCYO; DPER.
#include "indicators/OtherTechs.h"

#include "indicators/TechMath.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <limits>

// A whole range computed in one loop, giving what the walk of LineRangeOf gives: the parameters
// are checked once, a bar already cached answers its values, the others value(i, pdValues)
// computes from bar nFirst on (FALSE: no value) and they are stored as every computation stores.
// The classes keep their running state where their own per-bar computation keeps it, so that a
// later computation at any bar carries on from it or starts afresh as it would have.
struct COtherFill {
    template <int N, class T, class Value>
    static BOOL Lines(T& t, int nStart, int nEnd, double* pdMin, double* pdMax, int nFirst, Value&& value)
    {
        if (!t.ClipRange(nStart, nEnd))
            return FALSE;
        typename T::CRangeAccumulator range;
        t.template FillLines<N>(std::max(nStart, nFirst), nEnd, range,
                                [&](int i, std::array<double, N>& v, bool) { return value(i, v.data()); });
        return range.Finish(pdMin, pdMax);
    }

    // A two-line class whose line 2 averages line 1: line 1 over the range in one loop as above,
    // then the walk of LineRangeOf, whose average reads line 1 back from the cache.
    template <class T, class Value>
    static BOOL LineThenAverage(T& t, int nStart, int nEnd, double* pdMin, double* pdMax, int nFirst, Value&& value)
    {
        Lines<1>(t, nStart, nEnd, nullptr, nullptr, nFirst, value);
        return T::template LineRangeOf<2>(t, nStart, nEnd, pdMin, pdMax);
    }
};

namespace {

// d when bKeep, else 0, by masking its bits rather than branching: the outcomes these selections
// depend on come in no order that a branch predictor could learn.
double KeptIf(bool bKeep, double d)
{
    const std::uint64_t uKeep = 0 - static_cast<std::uint64_t>(bKeep);
    return std::bit_cast<double>(std::bit_cast<std::uint64_t>(d) & uKeep);
}

// d when above 0, else 0 (a NaN too), as std::max(0.0, d) gives, with a compare-and-mask rather than
// the jump the compiler makes of std::max here.
double PositivePart(double d)
{
    return tech::IfAbove(d, 0.0, d, 0.0);
}

} // namespace

// --- REI ----------------------------------------------------------------------------------------

// The one-loop fills of the classes REI, DMKI, PCNT, HLC and ATR, giving what the walk of
// LineRangeOf gives: the parameters are checked once, a bar already cached answers its values, the
// others are computed and stored as every computation stores them. The range's extremes are met
// in a copy that nothing outside the loop sees, so that they stay in registers while the stores
// of the cache go to memory.
struct CWindowFill {
    // The N lines of the bars from nFirst on, compute(i, values) giving those of a bar (FALSE: no
    // value). Computed a block of bars at a time, then stored unless cached: the computation's
    // loop keeps its running state in registers, which the stores of the cache would send to
    // memory at every bar. A bar without value is kept as not a number, which the store refuses
    // as it refuses every value that is not finite. A bar already cached is computed all the same
    // (the classes' running state steps over it), and answers its cached values.
    template <int N, class T, class Compute>
    [[gnu::always_inline]] static BOOL Lines(T& t, int nStart, int nEnd, double* pdMin, double* pdMax, int nFirst,
                                             Compute&& compute)
    {
        if (!t.ClipRange(nStart, nEnd))
            return FALSE;
        constexpr int kBlock = 256;
        std::array<std::array<double, N>, kBlock> aValues{};
        typename T::CRangeAccumulator range;
        double dMin = range.dMin, dMax = range.dMax;
        bool bAny = false;
        for (int nFrom = std::max(nStart, nFirst); nFrom <= nEnd; nFrom += kBlock) {
            const int nCount = std::min(kBlock, nEnd - nFrom + 1);
            for (int k = 0; k < nCount; ++k) {
                std::array<double, N>& v = aValues[static_cast<std::size_t>(k)];
                if (!compute(nFrom + k, v.data()))
                    v[0] = std::numeric_limits<double>::quiet_NaN();
            }
            for (int k = 0; k < nCount; ++k) {
                double* pd = aValues[static_cast<std::size_t>(k)].data();
                if (!t.template CachedLinesAt<N>(nFrom + k, pd) && !t.template StoreComputed<N>(nFrom + k, pd))
                    continue;
                [&]<int... n>(std::integer_sequence<int, n...>) {
                    ((dMin = std::min(dMin, pd[n])), ...);
                    ((dMax = std::max(dMax, pd[n])), ...);
                }(std::make_integer_sequence<int, N>{});
                bAny = true;
            }
        }
        range.dMin = dMin;
        range.dMax = dMax;
        range.bAny = bAny;
        return range.Finish(pdMin, pdMax);
    }

    // A line from bar nFirst on, line1(i, dValue) computing it at a bar (FALSE: no value), and its
    // mean over the last nAvgPeriod bars where it computes as line 2, both as LineRangeOf<2> walks
    // and caches them; in blocks as above. The line's values before the range come from T's own
    // ComputeLines1, as the first average of a walk reads them.
    template <class T, class Line1>
    [[gnu::always_inline]] static BOOL LineAndAverage(T& t, int nStart, int nEnd, double* pdMin, double* pdMax,
                                                      int nFirst, int nAvgPeriod, Line1&& line1)
    {
        if (!t.ClipRange(nStart, nEnd))
            return FALSE;
        const int nFrom = std::max(nStart, nFirst);
        // The values met before the first bar, newest first, then pushed oldest first.
        std::vector<double> adBefore;
        for (int j = nFrom - 1; j >= 0 && static_cast<int>(adBefore.size()) + 1 < nAvgPeriod; --j) {
            double d = 0.0;
            if (t.T::ComputeLines1(&d, j, FALSE))
                adBefore.push_back(d);
        }
        tech::CRecentValues recent;
        recent.Start(nAvgPeriod, &nAvgPeriod, 1);
        for (auto it = adBefore.rbegin(); it != adBefore.rend(); ++it)
            recent.Push(*it);
        constexpr int kBlock = 256;
        std::array<double, kBlock> adLine{};
        typename T::CRangeAccumulator range;
        double dMin = range.dMin, dMax = range.dMax;
        bool bAny = false;
        for (int nBlock = nFrom; nBlock <= nEnd; nBlock += kBlock) {
            const int nCount = std::min(kBlock, nEnd - nBlock + 1);
            for (int k = 0; k < nCount; ++k) {
                double& d = adLine[static_cast<std::size_t>(k)];
                if (!line1(nBlock + k, d))
                    d = std::numeric_limits<double>::quiet_NaN();
            }
            for (int k = 0; k < nCount; ++k) {
                const int i = nBlock + k;
                std::array<double, 2> v{};
                if (t.template CachedLinesAt<2>(i, v.data())) {
                    recent.Push(v[0]);
                } else {
                    if (!t.template CachedLinesAt<1>(i, v.data())) {
                        v[0] = adLine[static_cast<std::size_t>(k)];
                        if (!t.template StoreComputed<1>(i, v.data()))
                            continue; // no line here, and no average either
                    }
                    recent.Push(v[0]);
                    if (recent.Count() < nAvgPeriod || i + 1 < nAvgPeriod)
                        continue;
                    v[1] = recent.Sum(0) / nAvgPeriod;
                    if (!t.template StoreComputed<2>(i, v.data()))
                        continue;
                }
                dMin = std::min(std::min(dMin, v[0]), v[1]);
                dMax = std::max(std::max(dMax, v[0]), v[1]);
                bAny = true;
            }
        }
        range.dMin = dMin;
        range.dMax = dMax;
        range.bAny = bAny;
        return range.Finish(pdMin, pdMax);
    }
};

CREI::CREI(CKData* pKData) : CPeriodSignalTechnique(pKData, 8)
{
}

namespace {

// What bar i (which needs the eight bars before it) adds to REI's two sums: the moves of its high
// and low over two bars, left out of the first sum when the bar stands clear above or below the
// bars before it, and their magnitudes.
[[gnu::always_inline]] inline std::array<double, 2> ReiTermsAt(const kdata_t* p, int i)
{
    const double d1 = double(p[i].m_fHigh) - p[i - 2].m_fHigh;
    const double d2 = double(p[i].m_fLow) - p[i - 2].m_fLow;
    // Every comparison is made (& rather than &&): the outcome is a data-dependent coin toss
    // that a branch would mispredict.
    const bool bAbove = (p[i - 7].m_fClose > p[i - 2].m_fHigh) & (p[i - 8].m_fClose > p[i - 2].m_fHigh) &
                        (p[i - 5].m_fLow > p[i].m_fHigh) & (p[i - 6].m_fLow > p[i].m_fHigh);
    const bool bBelow = (p[i - 7].m_fClose < p[i - 2].m_fLow) & (p[i - 8].m_fClose < p[i - 2].m_fLow) &
                        (p[i - 5].m_fHigh < p[i].m_fLow) & (p[i - 6].m_fHigh < p[i].m_fLow);
    return {KeptIf(!(bAbove | bBelow), d1 + d2), std::fabs(d1) + std::fabs(d2)};
}

} // namespace

// Inline in the fill's loop, so that its copy of the window sums stays in registers.
[[gnu::always_inline]] inline bool CREI::ValueAt(int nIndex, tech::CWindowSums<2>& sums, double& dValue)
{
    const kdata_t* p = m_pKData->GetData();
    const std::array<double, 2> ad = sums.At(m_terms, nIndex, m_nPeriod, [p](int i) { return ReiTermsAt(p, i); });
    if (!(std::fabs(ad[1]) >= 0.0001))
        return false;
    dValue = ad[0] / ad[1];
    return true;
}

BOOL CREI::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    LoadDefaultsIfInvalid();
    tech::CWindowSums<2> sums = m_sums;
    tech::CWindowSums<2>::Fit(m_terms, m_nPeriod);
    const BOOL bAny = CWindowFill::Lines<1>(*this, nStart, nEnd, pdMin, pdMax, m_nPeriod + 7,
                                            [&](int i, double* v) { return ValueAt(i, sums, v[0]); });
    m_sums = sums;
    return bAny;
}

void CREI::ReleaseCache()
{
    CPeriodSignalTechnique::ReleaseCache();
    m_sums.Reset();
    tech::CWindowSums<2>::Ring().swap(m_terms);
}

BOOL CREI::ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast)
{
    // Every bar of the window needs the eight bars before it.
    if (!PrepareCompute(nIndex) || nIndex < m_nPeriod + 7)
        return FALSE;
    return ComputeCached<1>(nIndex, {pdValue}, [&](std::array<double, 1>& v) {
        tech::CWindowSums<2>::Fit(m_terms, m_nPeriod);
        return ValueAt(nIndex, m_sums, v[0]);
    });
}

int CREI::SignalAt(int nIndex, int* pnReason)
{
    SetReason(pnReason, REASON_NONE);
    double dBefore = 0.0, dNow = 0.0;
    if (nIndex < 1 || !ComputeLines1(&dBefore, nIndex - 1, FALSE) || !ComputeLines1(&dNow, nIndex, FALSE))
        return 0;
    return PickSignal(dBefore < -0.6 && dNow > -0.6, m_nBuyIntensity, REASON_RISING,
                      dBefore > 0.6 && dNow < 0.6, m_nSellIntensity, REASON_FALLING, pnReason);
}

// --- DMKI ---------------------------------------------------------------------------------------

CDMKI::CDMKI(CKData* pKData) : CPeriodSignalTechnique(pKData, 13)
{
}

namespace {

// The rise of the high and the fall of the low of bar b from the bar before, 0 for none.
[[gnu::always_inline]] inline std::array<double, 2> DmkiTermsAt(const kdata_t* p, int b)
{
    return {PositivePart(double(p[b].m_fHigh) - p[b - 1].m_fHigh), PositivePart(double(p[b - 1].m_fLow) - p[b].m_fLow)};
}

} // namespace

// Inline in the fill's loop, so that its copy of the window sums stays in registers.
[[gnu::always_inline]] inline bool CDMKI::ValueAt(int nIndex, tech::CWindowSums<2>& sums, double& dValue)
{
    const kdata_t* p = m_pKData->GetData();
    const std::array<double, 2> ad = sums.At(m_terms, nIndex, m_nPeriod, [p](int b) { return DmkiTermsAt(p, b); });
    if (!(std::fabs(ad[0] + ad[1]) >= 0.0001))
        return false;
    dValue = ad[0] / (ad[0] + ad[1]);
    return true;
}

BOOL CDMKI::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    LoadDefaultsIfInvalid();
    tech::CWindowSums<2> sums = m_sums;
    tech::CWindowSums<2>::Fit(m_terms, m_nPeriod);
    const BOOL bAny = CWindowFill::Lines<1>(*this, nStart, nEnd, pdMin, pdMax, m_nPeriod,
                                            [&](int i, double* v) { return ValueAt(i, sums, v[0]); });
    m_sums = sums;
    return bAny;
}

void CDMKI::ReleaseCache()
{
    CPeriodSignalTechnique::ReleaseCache();
    m_sums.Reset();
    tech::CWindowSums<2>::Ring().swap(m_terms);
}

BOOL CDMKI::ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast)
{
    if (!PrepareCompute(nIndex) || nIndex < m_nPeriod)
        return FALSE;
    return ComputeCached<1>(nIndex, {pdValue}, [&](std::array<double, 1>& v) {
        tech::CWindowSums<2>::Fit(m_terms, m_nPeriod);
        return ValueAt(nIndex, m_sums, v[0]);
    });
}

int CDMKI::SignalAt(int nIndex, int* pnReason)
{
    SetReason(pnReason, REASON_NONE);
    double dLine = 0.0;
    if (!ComputeLines1(&dLine, nIndex, FALSE))
        return 0;
    return PickSignal(dLine < 0.3, m_nBuyIntensity, REASON_LOW_ZONE,
                      dLine > 0.7, m_nSellIntensity, REASON_HIGH_ZONE, pnReason);
}

// --- PCNT ---------------------------------------------------------------------------------------

CPCNT::CPCNT(CKData* pKData) : CTechnique(pKData)
{
    CPCNT::LoadDefaultParams();
}

void CPCNT::LoadDefaultParams()
{
    m_nAvgPeriod = 6;
    m_nBuyIntensity = 10;
    m_nSellIntensity = -10;
}

BOOL CPCNT::CheckParams()
{
    return IsPeriod(m_nAvgPeriod) && IsIntensity(m_nBuyIntensity) && IsIntensity(m_nSellIntensity);
}

bool CPCNT::ValueAt(int nIndex, double& dValue) const
{
    const kdata_t* p = m_pKData->GetData();
    const double dBefore = p[nIndex - 1].m_fClose, dNow = p[nIndex].m_fClose;
    if (!(dBefore > 0.0) || !(dNow > 0.0))
        return false;
    dValue = (dNow - dBefore) * 100.0 / dBefore;
    return true;
}

BOOL CPCNT::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    LoadDefaultsIfInvalid();
    return CWindowFill::LineAndAverage(*this, nStart, nEnd, pdMin, pdMax, 1, m_nAvgPeriod,
                                       [this](int i, double& d) { return ValueAt(i, d); });
}

BOOL CPCNT::ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast)
{
    if (!PrepareCompute(nIndex) || nIndex < 1)
        return FALSE;
    return ComputeCached<1>(nIndex, {pdValue}, [&](std::array<double, 1>& v) { return ValueAt(nIndex, v[0]); });
}

BOOL CPCNT::ComputeLines2(double* p1, double* p2, int nIndex, BOOL bUseLast)
{
    return PrepareCompute(nIndex) && LineWithAverageBy(p1, p2, nIndex, m_nAvgPeriod, [this](double* pd, int i) {
               return CPCNT::ComputeLines1(pd, i, FALSE);
           });
}

int CPCNT::SignalAt(int nIndex, int* pnReason)
{
    LoadDefaultsIfInvalid();
    return SignalByBandCross(nIndex, m_nAvgPeriod, 0.5, 0.5, m_nBuyIntensity, m_nSellIntensity, pnReason);
}

// --- HLC ----------------------------------------------------------------------------------------

CHLC::CHLC(CKData* pKData) : CAveragedLineTechnique(pKData, 12, 6)
{
}

// Inline in the fill's loop, so that its copy of the window sum stays in registers.
[[gnu::always_inline]] inline double CHLC::ValueAt(int nIndex, tech::CWindowSums<1>& sum)
{
    const kdata_t* p = m_pKData->GetData();
    return sum.At(m_prices, nIndex, m_nPeriod, [p](int b) {
        return std::array<double, 1>{(double(p[b].m_fLow) + p[b].m_fHigh + 2.0 * p[b].m_fClose) / 4.0};
    })[0] / m_nPeriod;
}

BOOL CHLC::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    LoadDefaultsIfInvalid();
    // A fresh copy of the sum, which starts afresh at the fill's first bar: the line's values
    // before the range step the class's own.
    tech::CWindowSums<1> sum;
    tech::CWindowSums<1>::Fit(m_prices, m_nPeriod);
    const BOOL bAny = CWindowFill::LineAndAverage(*this, nStart, nEnd, pdMin, pdMax, m_nPeriod - 1, m_nAvgPeriod,
                                                  [&](int i, double& d) {
                                                      d = ValueAt(i, sum);
                                                      return true;
                                                  });
    m_sum = sum;
    return bAny;
}

BOOL CHLC::ComputeLines2(double* p1, double* p2, int nIndex, BOOL bUseLast)
{
    return PrepareCompute(nIndex) && LineWithAverageBy(p1, p2, nIndex, m_nAvgPeriod, [this](double* pd, int i) {
               return CHLC::ComputeLines1(pd, i, FALSE);
           });
}

void CHLC::ReleaseCache()
{
    CAveragedLineTechnique::ReleaseCache();
    m_sum.Reset();
    tech::CWindowSums<1>::Ring().swap(m_prices);
}

BOOL CHLC::ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast)
{
    if (!PrepareCompute(nIndex) || nIndex + 1 < m_nPeriod)
        return FALSE;
    return ComputeCached<1>(nIndex, {pdValue}, [&](std::array<double, 1>& v) {
        tech::CWindowSums<1>::Fit(m_prices, m_nPeriod);
        v[0] = ValueAt(nIndex, m_sum);
        return TRUE;
    });
}

int CHLC::SignalAt(int nIndex, int* pnReason)
{
    SetReason(pnReason, REASON_NONE);
    if (!PrepareCompute(nIndex))
        return 0;
    // Only the band's existence matters: its levels play no part.
    double dLine = 0.0;
    if (!GetValueBand(nIndex, m_nPeriod + m_nAvgPeriod, 360, 0.4, 0.6, nullptr, nullptr, nullptr) ||
        !ComputeLines1(&dLine, nIndex, FALSE))
        return 0;
    return SignalByLineCross(nIndex, m_nBuyIntensity, m_nSellIntensity, pnReason);
}

// --- CDP ----------------------------------------------------------------------------------------

CCDP::CCDP(CKData* pKData) : CTechnique(pKData)
{
}

BOOL CCDP::CheckParams()
{
    return TRUE;
}

BOOL CCDP::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    return LineRangeOf<4>(*this, nStart, nEnd, pdMin, pdMax);
}

BOOL CCDP::ComputeLines4(double* p1, double* p2, double* p3, double* p4, int nIndex, BOOL bUseLast)
{
    if (!PrepareCompute(nIndex) || nIndex < 1)
        return FALSE;
    return ComputeCached<4>(nIndex, {p1, p2, p3, p4}, [&](std::array<double, 4>& v) {
        const kdata_t& prev = Bar(nIndex - 1);
        const double dHigh = prev.m_fHigh, dLow = prev.m_fLow;
        const double dCDP = (dHigh + dLow + 2.0 * prev.m_fClose) / 4.0;
        v = {dCDP + (dHigh - dLow), 2.0 * dCDP - dLow, dCDP - (dHigh - dLow), 2.0 * dCDP - dHigh};
        return TRUE;
    });
}

// --- ASI ----------------------------------------------------------------------------------------

CASI::CASI(CKData* pKData) : CPeriodSignalTechnique(pKData, 6)
{
}

void CASI::ReleaseCache()
{
    CPeriodSignalTechnique::ReleaseCache();
    m_swings.Clear();
    m_sum.Reset();
}

namespace {

// The swing index of bar b against the bar before, or false when the bar does not qualify. Inline
// in the fill's loop.
[[gnu::always_inline]] inline bool SwingIndexAt(const kdata_t& bar, const kdata_t& prev, double& dSI)
{
    const double C = bar.m_fClose, O = bar.m_fOpen, Cp = prev.m_fClose, Op = prev.m_fOpen;
    const double A = std::fabs(bar.m_fHigh - Cp), B = std::fabs(bar.m_fLow - Cp);
    const double X = std::fabs(double(bar.m_fHigh) - prev.m_fLow), D = std::fabs(Cp - Op);
    // The swing terms divide by these moves; a bar where one is 0 does not qualify.
    if (!(A >= 0.0001) || !(B >= 0.0001) || !(D >= 0.0001) || !(std::fabs(C - O) >= 0.0001))
        return false;
    // R = A + 1/(2B) + 1/(4D) when A is the largest move, B + 1/(2A) + 1/(4D) when B is, else
    // X + 1/(4D): the largest move, plus 1/(2·min(A, B)) unless X is the largest alone, plus
    // 1/(4D). Which move is largest is a coin toss from bar to bar: it is not branched on. X not a
    // number makes R none, a bar that does not qualify.
    if (std::isnan(X))
        return false;
    const double dMax = std::max(A, B), dMin = std::min(A, B);
    // SI = 50·(1/(2·(C - O)) + (C - Cp) + (Cp - Op))·max(A, B)/(3·R), with R taken over the common
    // denominator 8·min(A, B)·D of its fractions and the whole over one division: divisions are
    // what a bar costs.
    const double dDenominator = 8.0 * dMin * D;
    const double dNumeratorR = std::max(dMax, X) * dDenominator + tech::IfAtLeast(dMax, X, 4.0 * D, 0.0) + 2.0 * dMin;
    const double dBody = C - O;
    dSI = 50.0 * (1.0 + 2.0 * dBody * ((C - Cp) + (Cp - Op))) * dMax * dDenominator / (6.0 * dBody * dNumeratorR);
    return true;
}

} // namespace

// Inline in the fill's loop, so that its copy of the sum stays in registers.
[[gnu::always_inline]] inline bool CASI::ValueAt(int nIndex, tech::CWindowSum& sum, double& dValue)
{
    const int N = m_nPeriod;
    double dSI = 0.0;
    if (m_swings.nBar == nIndex - 1 && m_swings.Fits(N)) {
        // The walk passed the bar before: this bar joins the window when it qualifies, and the one
        // met N qualifying bars before leaves it (numbers from 0 down hold 0).
        if (SwingIndexAt(Bar(nIndex), Bar(nIndex - 1), dSI)) {
            const int nMet = sum.Last() + 1;
            m_swings[nMet] = dSI;
            sum.At(nMet, N, [this](int q) { return m_swings[q]; });
        }
        m_swings.nBar = nIndex;
        if (sum.Last() < N)
            return false;
        dValue = sum.Held()[0];
        return true;
    }
    // Walking back from nIndex over the first N bars that qualify; they are kept for the steps
    // to the bars after, numbered from 1 for the oldest.
    std::vector<double> adMet; // newest first
    adMet.reserve(static_cast<std::size_t>(N));
    double dSum = 0.0;
    for (int b = nIndex; b >= 1 && static_cast<int>(adMet.size()) < N; --b) {
        if (!SwingIndexAt(Bar(b), Bar(b - 1), dSI))
            continue;
        dSum += dSI;
        adMet.push_back(dSI);
    }
    m_swings.Start(N);
    int nMet = 0;
    for (auto it = adMet.rbegin(); it != adMet.rend(); ++it)
        m_swings[++nMet] = *it;
    m_swings.nBar = nIndex;
    sum.Take(nMet, N, {dSum});
    if (nMet < N)
        return false;
    dValue = dSum;
    return true;
}

BOOL CASI::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    LoadDefaultsIfInvalid();
    tech::CWindowSum sum = m_sum;
    const BOOL bAny = COtherFill::Lines<1>(*this, nStart, nEnd, pdMin, pdMax, m_nPeriod,
                                           [&](int i, double* v) { return ValueAt(i, sum, v[0]); });
    m_sum = sum;
    return bAny;
}

BOOL CASI::ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast)
{
    if (!PrepareCompute(nIndex) || nIndex < m_nPeriod)
        return FALSE;
    return ComputeCached<1>(nIndex, {pdValue}, [&](std::array<double, 1>& v) { return ValueAt(nIndex, m_sum, v[0]); });
}

int CASI::SignalAt(int nIndex, int* pnReason)
{
    SetReason(pnReason, REASON_NONE);
    if (!PrepareCompute(nIndex))
        return 0;
    // The band's range computes and caches the last 120 bars for the divergence tests.
    if (!GetValueBand(nIndex, m_nPeriod, 120, 0.3, 0.7, nullptr, nullptr, nullptr))
        return 0;
    return PickSignal(IsBottomDivergence(nIndex, 1), m_nBuyIntensity, REASON_BOTTOM_DIVERGENCE,
                      IsTopDivergence(nIndex, 1), m_nSellIntensity, REASON_TOP_DIVERGENCE, pnReason);
}

// --- ATR ----------------------------------------------------------------------------------------

CATR::CATR(CKData* pKData) : CPeriodSignalTechnique(pKData, 14)
{
}

// Inline in the fill's loop, so that its copy of the window sum stays in registers.
[[gnu::always_inline]] inline double CATR::ValueAt(int nIndex, tech::CWindowSums<1>& sum)
{
    const kdata_t* p = m_pKData->GetData();
    return sum.At(m_ranges, nIndex, m_nPeriod, [p](int b) {
        // The true range; the largest of three taken pairwise, which compiles to no jump.
        const double H = p[b].m_fHigh, L = p[b].m_fLow, Cp = p[b - 1].m_fClose;
        return std::array<double, 1>{std::max(std::max(H - L, std::fabs(Cp - H)), std::fabs(Cp - L))};
    })[0] / m_nPeriod;
}

BOOL CATR::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    LoadDefaultsIfInvalid();
    tech::CWindowSums<1> sum = m_sum;
    tech::CWindowSums<1>::Fit(m_ranges, m_nPeriod);
    const BOOL bAny = CWindowFill::Lines<1>(*this, nStart, nEnd, pdMin, pdMax, m_nPeriod, [&](int i, double* v) {
        v[0] = ValueAt(i, sum);
        return true;
    });
    m_sum = sum;
    return bAny;
}

void CATR::ReleaseCache()
{
    CPeriodSignalTechnique::ReleaseCache();
    m_sum.Reset();
    tech::CWindowSums<1>::Ring().swap(m_ranges);
}

BOOL CATR::ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast)
{
    if (!PrepareCompute(nIndex) || nIndex < m_nPeriod)
        return FALSE;
    return ComputeCached<1>(nIndex, {pdValue}, [&](std::array<double, 1>& v) {
        tech::CWindowSums<1>::Fit(m_ranges, m_nPeriod);
        v[0] = ValueAt(nIndex, m_sum);
        return TRUE;
    });
}

int CATR::SignalAt(int nIndex, int* pnReason)
{
    SetReason(pnReason, REASON_NONE);
    if (!PrepareCompute(nIndex))
        return 0;
    double dLow = 0.0, dHigh = 0.0, dLine = 0.0;
    if (!GetValueBand(nIndex, m_nPeriod, 120, 0.3, 0.7, &dLow, &dHigh, nullptr) ||
        !ComputeLines1(&dLine, nIndex, FALSE))
        return 0;
    // A wide range relative to the last 120 bars is read as a buy.
    return PickSignal(dLine > dHigh, m_nBuyIntensity, REASON_LOW_ZONE,
                      dLine < dLow, m_nSellIntensity, REASON_HIGH_ZONE, pnReason);
}

// --- CYO ----------------------------------------------------------------------------------------

namespace {

// The reciprocal of the close of bar b, or not a number where the close is not positive.
double InverseClose(const kdata_t* p, int b)
{
    const double d = p[b].m_fClose;
    return d > 0.0 ? 1.0 / d : std::numeric_limits<double>::quiet_NaN();
}

// CYO at nIndex, which must lie at or after the largest period: the weighted ratios in percent,
// 100 where the reference price is not positive. The main price is the close. inverse(b) gives
// InverseClose(p, b), which a fill keeps for the bars it passed: a ratio is then a product instead
// of a division. Inline in the fills' loops, whose bars wait on the value from bar to bar: the
// weights' reciprocal does not wait on the ratios.
template <class Inverse>
[[gnu::always_inline]] inline double CyoAt(const kdata_t* p, int nIndex, const CSPDWordArray& adwPeriods,
                                           Inverse&& inverse)
{
    double dSum = 0.0, dWeights = 0.0;
    const double dNow = p[nIndex].m_fClose * 100.0;
    const DWORD* pdwPeriods = adwPeriods.GetData();
    for (int k = 0; k < adwPeriods.GetSize(); ++k) {
        const double dInverse = inverse(nIndex - static_cast<int>(pdwPeriods[k]));
        dSum += (k + 1) * (dInverse >= 0.0 ? dNow * dInverse : 100.0);
        dWeights += k + 1;
    }
    return dSum * (1.0 / dWeights);
}

double CyoAt(const kdata_t* p, int nIndex, const CSPDWordArray& adwPeriods)
{
    return CyoAt(p, nIndex, adwPeriods, [p](int b) { return InverseClose(p, b); });
}

// The reciprocals of the closes of the newest bars a fill passed, by bar, in a ring above the
// longest period: each bar divides once, for its own close.
class CInverseCloses {
public:
    CInverseCloses(const kdata_t* p, int nLongest)
        : m_p(p), m_adRing(std::bit_ceil(static_cast<std::size_t>(nLongest) + 1)), m_nLongest(nLongest)
    {
    }
    // The reciprocals up to bar i, which must be at least the longest period.
    void Reach(int i)
    {
        for (int b = std::max(m_nNext, i - m_nLongest); b <= i; ++b)
            (*this)[b] = InverseClose(m_p, b);
        m_nNext = i + 1;
    }
    double& operator[](int b) { return m_adRing[static_cast<std::size_t>(b) & (m_adRing.size() - 1)]; }

private:
    const kdata_t* m_p;
    std::vector<double> m_adRing;
    int m_nLongest;
    int m_nNext = 0; // the first bar whose reciprocal the ring lacks
};

} // namespace

// Bars of a class whose line 2 is the mean of line 1 over the last M bars where line 1 computes,
// filled in one loop with what the walk of LineRangeOf gives: a bar cached with both lines
// answers them, a bar whose line 1 is cached takes it, the others line(i, dValue) computes from
// bar nFirst on (false: no value). Line 1 is stored alone where its average has too few values.
// The values before the first bar that its average takes in are those of the class's own
// computation.
struct CLineAverageFill {
    template <class T, class Line>
    static void Fill(T& t, int nStart, int nEnd, int nFirst, int M, typename T::CRangeAccumulator& range, Line&& line)
    {
        const int nFrom = std::max(nStart, nFirst);
        std::vector<double> adBefore; // newest first
        for (int j = nFrom - 1; j >= nFirst && static_cast<int>(adBefore.size()) + 1 < M; --j) {
            double d = 0.0;
            if (t.T::ComputeLines1(&d, j, FALSE))
                adBefore.push_back(d);
        }
        CMean mean(M);
        const double dOverM = 1.0 / M; // the mean's division out of the way of the sum it divides
        for (auto it = adBefore.rbegin(); it != adBefore.rend(); ++it)
            mean.Push(*it);
        for (int i = nFrom; i <= nEnd; ++i) {
            // Line 2 is only ever stored together with line 1.
            std::array<double, 2> v{};
            const bool bStored = t.template CachedLinesAt<1>(i, v.data());
            if (bStored && t.template CachedLinesAt<2>(i, v.data())) {
                mean.Push(v[0]);
                range.template Add<2>(v.data());
                continue;
            }
            if (!bStored && !(line(i, v[0]) && std::isfinite(v[0]))) {
                t.template StoreComputed<1>(i, v.data()); // refused: a bar without value
                continue;
            }
            mean.Push(v[0]);
            v[1] = mean.dSum * dOverM;
            if (mean.Full() && t.template StoreComputed<2>(i, v.data()))
                range.template Add<2>(v.data());
            else if (!bStored)
                t.template StoreComputed<1>(i, v.data());
        }
    }

    // The whole range, for the class's GetValueRange once its parameters are checked.
    template <class T, class Line>
    static BOOL Range(T& t, int nStart, int nEnd, double* pdMin, double* pdMax, int nFirst, int M, Line&& line)
    {
        if (!t.ClipRange(nStart, nEnd))
            return FALSE;
        typename T::CRangeAccumulator range;
        Fill(t, nStart, nEnd, nFirst, M, range, line);
        return range.Finish(pdMin, pdMax);
    }

private:
    // The newest M values of line 1 (all finite) in a ring by their number and their running sum,
    // which the fill's loop keeps in registers; numbers before the first hold 0. The sum is taken
    // afresh every 512 steps, so that rounding cannot build up along a long fill.
    struct CMean {
        explicit CMean(int n) : adRing(std::bit_ceil(static_cast<std::size_t>(n))), nOver(static_cast<std::size_t>(n))
        {
        }
        void Push(double d)
        {
            const std::size_t uMask = adRing.size() - 1;
            const double dOut = adRing[(nMet - nOver) & uMask];
            adRing[nMet++ & uMask] = d;
            tech::StepRecentSum(dSum, nNonZero, d, dOut);
            if (++nSteps >= 512) {
                dSum = 0.0;
                for (std::size_t q = nMet - nOver; q != nMet; ++q)
                    dSum += adRing[q & uMask];
                nSteps = 0;
            }
        }
        bool Full() const { return nMet >= nOver; }

        std::vector<double> adRing;
        std::size_t nOver;
        std::size_t nMet = 0;
        int nSteps = 0;
        int nNonZero = 0; // values in the ring that are not 0
        double dSum = 0.0;
    };
};

CCYO::CCYO(CKData* pKData) : CPeriodListTechnique(pKData)
{
}

BOOL CCYO::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    LoadDefaultsIfInvalid();
    const kdata_t* p = m_pKData ? m_pKData->GetData() : nullptr;
    CInverseCloses inverses(p, LongestPeriod());
    return CLineAverageFill::Range(*this, nStart, nEnd, pdMin, pdMax, LongestPeriod(), m_nAvgPeriod,
                                   [&](int i, double& d) {
                                       inverses.Reach(i);
                                       d = CyoAt(p, i, m_adwPeriods, [&](int b) { return inverses[b]; });
                                       return true;
                                   });
}

BOOL CCYO::ComputeLines2(double* p1, double* p2, int nIndex, BOOL bUseLast)
{
    return PrepareCompute(nIndex) && LineWithAverageBy(p1, p2, nIndex, m_nAvgPeriod, [this](double* pd, int i) {
               return CCYO::ComputeLines1(pd, i, FALSE);
           });
}

BOOL CCYO::ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast)
{
    if (!PrepareCompute(nIndex) || nIndex < LongestPeriod())
        return FALSE;
    return ComputeCached<1>(nIndex, {pdValue}, [&](std::array<double, 1>& v) {
        v[0] = CyoAt(m_pKData->GetData(), nIndex, m_adwPeriods);
        return TRUE;
    });
}

int CCYO::SignalAt(int nIndex, int* pnReason)
{
    return SignalFromBar2(nIndex, 0.2, 0.6, pnReason);
}

// --- DCYO ---------------------------------------------------------------------------------------

CDCYO::CDCYO(CKData* pKData) : CPeriodListTechnique(pKData)
{
}

// Inline in the fill's loop, so that its copy of the window sum stays in registers.
template <class Inverse>
[[gnu::always_inline]] inline double CDCYO::ValueAt(int nIndex, tech::CWindowSum& sum, Inverse&& inverse)
{
    const kdata_t* p = m_pKData->GetData();
    const int M = m_nAvgPeriod;
    // Along a walk this bar's value joins the sum and the one M bars before leaves it; anywhere
    // else the window's values are computed afresh.
    return sum.At(m_cyo, nIndex, M, [&](int b) { return CyoAt(p, b, m_adwPeriods, inverse); }) * (1.0 / M);
}

BOOL CDCYO::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    LoadDefaultsIfInvalid();
    tech::CWindowSum::Fit(m_cyo, m_nAvgPeriod);
    const int nFirst = LongestPeriod() + m_nAvgPeriod - 1;
    // The reciprocals reach back over the CYO values of a whole window, for a fresh one.
    CInverseCloses inverses(m_pKData ? m_pKData->GetData() : nullptr, nFirst);
    // The fill's own copy of the sum, taken at its first bar: the values before the range that
    // the first averages take in are computed before it, and may have moved the sum.
    tech::CWindowSum sum;
    bool bTaken = false;
    const BOOL bAny = CLineAverageFill::Range(*this, nStart, nEnd, pdMin, pdMax, nFirst, m_nAvgPeriod,
                                              [&](int i, double& d) {
                                                  if (!bTaken)
                                                      sum = m_sum, bTaken = true;
                                                  inverses.Reach(i);
                                                  d = ValueAt(i, sum, [&](int b) { return inverses[b]; });
                                                  return true;
                                              });
    if (bTaken)
        m_sum = sum;
    return bAny;
}

BOOL CDCYO::ComputeLines2(double* p1, double* p2, int nIndex, BOOL bUseLast)
{
    return PrepareCompute(nIndex) && LineWithAverageBy(p1, p2, nIndex, m_nAvgPeriod, [this](double* pd, int i) {
               return CDCYO::ComputeLines1(pd, i, FALSE);
           });
}

BOOL CDCYO::ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast)
{
    // Every bar of the average needs the history of the longest period.
    if (!PrepareCompute(nIndex) || nIndex - m_nAvgPeriod + 1 < LongestPeriod())
        return FALSE;
    return ComputeCached<1>(nIndex, {pdValue}, [&](std::array<double, 1>& v) {
        const kdata_t* p = m_pKData->GetData();
        tech::CWindowSum::Fit(m_cyo, m_nAvgPeriod);
        v[0] = ValueAt(nIndex, m_sum, [p](int b) { return InverseClose(p, b); });
        return TRUE;
    });
}

void CDCYO::ReleaseCache()
{
    CPeriodListTechnique::ReleaseCache();
    tech::CWindowSum::Ring().swap(m_cyo);
    m_sum.Reset();
}

int CDCYO::SignalAt(int nIndex, int* pnReason)
{
    return SignalFromBar2(nIndex, 0.45, 0.55, pnReason);
}

// --- DPER ---------------------------------------------------------------------------------------

CDPER::CDPER(CKData* pKData) : CTechnique(pKData)
{
    CDPER::LoadDefaultParams();
}

void CDPER::LoadDefaultParams()
{
    m_nPeriod = 30;
    m_nAvgPeriod = 6;
    m_nMAPeriod = 12;
    m_nBuyIntensity = 10;
    m_nSellIntensity = -10;
}

BOOL CDPER::CheckParams()
{
    return IsPeriod(m_nPeriod) && IsPeriod(m_nAvgPeriod) && IsPeriod(m_nMAPeriod) && IsIntensity(m_nBuyIntensity) &&
           IsIntensity(m_nSellIntensity);
}

BOOL CDPER::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    if (pdMin)
        *pdMin = 0.0;
    if (pdMax)
        *pdMax = 100.0;
    return TRUE;
}

namespace {

// How many of the values lie below d (a value that is not a number is not). The comparisons go
// two at a time, each giving a mask of all ones (-1) for a value below, in two counts side by
// side, so that each need not wait for the one before.
int CountBelow(const std::vector<double>& ad, double d)
{
    const double* pd = ad.data();
    const std::size_t nSize = ad.size();
    std::size_t k = 0;
    int n = 0;
#if defined(__SSE2__) && defined(__x86_64__)
    const __m128d vd = _mm_set1_pd(d);
    __m128i n0 = _mm_setzero_si128(), n1 = _mm_setzero_si128();
    for (; k + 4 <= nSize; k += 4) {
        n0 = _mm_sub_epi64(n0, _mm_castpd_si128(_mm_cmplt_pd(_mm_loadu_pd(pd + k), vd)));
        n1 = _mm_sub_epi64(n1, _mm_castpd_si128(_mm_cmplt_pd(_mm_loadu_pd(pd + k + 2), vd)));
    }
    const __m128i nBoth = _mm_add_epi64(n0, n1);
    n = static_cast<int>(_mm_cvtsi128_si64(nBoth) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(nBoth, nBoth)));
#endif
    for (; k < nSize; ++k)
        n += pd[k] < d;
    return n;
}

} // namespace

void CDPER::ReleaseCache()
{
    CTechnique::ReleaseCache();
    std::vector<double>().swap(m_adDetrended);
    m_nDetrendedBar = -1;
    m_mean.Reset();
}

[[gnu::noinline]] void CDPER::Detrend(int nIndex)
{
    const int nMean = 2 * m_nMAPeriod;
    auto close = [p = m_pKData->GetData()](int b) { return static_cast<double>(p[b].m_fClose); };
    m_adDetrended.assign(static_cast<std::size_t>(m_nPeriod) + 1, 0.0);
    m_nDetrendedMean = nMean;
    m_nDetrendedNext = 0;
    for (int b = nIndex - m_nPeriod; b < nIndex; ++b)
        m_adDetrended[m_nDetrendedNext++] = b < nMean ? 0.0 : close(b) - tech::MeanOver(b - 1, nMean, close);
}

// Inline in the fill's loop.
[[gnu::always_inline]] inline double CDPER::ValueAt(int nIndex, tech::CWindowSum& mean)
{
    const int nMean = 2 * m_nMAPeriod;
    const std::size_t nRing = static_cast<std::size_t>(m_nPeriod) + 1;
    auto close = [p = m_pKData->GetData()](int b) { return static_cast<double>(p[b].m_fClose); };
    // The price less the mean of the 2Q prices before it; 0 while fewer than 2Q bars precede.
    // This bar's mean steps the window sum of the bar before along an upward walk.
    const double dNow = nIndex < nMean ? 0.0 : close(nIndex) - mean.At(nIndex - 1, nMean, close) / nMean;
    // Not the bar after the one the walk passed: the N bars before are detrended afresh.
    if (m_nDetrendedBar != nIndex - 1 || m_nDetrendedMean != nMean || m_adDetrended.size() != nRing)
        Detrend(nIndex);
    // This bar takes the slot of the oldest.
    m_adDetrended[m_nDetrendedNext] = dNow;
    m_nDetrendedNext = m_nDetrendedNext + 1 == nRing ? 0 : m_nDetrendedNext + 1;
    m_nDetrendedBar = nIndex;
    // The ring holds the bars nIndex - N .. nIndex; this bar's own value is not below itself.
    return 100.0 * CountBelow(m_adDetrended, dNow) / m_nPeriod;
}

BOOL CDPER::ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast)
{
    if (!PrepareCompute(nIndex) || nIndex + 1 < m_nMAPeriod + m_nPeriod)
        return FALSE;
    return ComputeCached<1>(nIndex, {pdValue}, [&](std::array<double, 1>& v) {
        v[0] = ValueAt(nIndex, m_mean);
        return TRUE;
    });
}

BOOL CDPER::ComputeLines2(double* p1, double* p2, int nIndex, BOOL bUseLast)
{
    if (!PrepareCompute(nIndex))
        return FALSE;
    std::array<double, 2> v{};
    if (CachedLinesAt<2>(nIndex, v.data())) {
        if (p1)
            *p1 = v[0];
        if (p2)
            *p2 = v[1];
        return TRUE;
    }
    // An upward walk met a bar not cached after one that is: a block of bars from here on is filled
    // in one loop, so that the walk's next computations read the cache.
    if (bUseLast && nIndex >= 1 && CachedLinesAt<2>(nIndex - 1, v.data())) {
        CRangeAccumulator range;
        const int nEnd = std::min(nIndex + kBlock - 1, BarCount() - 1);
        CLineAverageFill::Fill(*this, nIndex, nEnd, m_nMAPeriod + m_nPeriod - 1, m_nAvgPeriod, range,
                               [this](int i, double& d) {
                                   d = ValueAt(i, m_mean);
                                   return true;
                               });
    }
    return LineWithAverageBy(p1, p2, nIndex, m_nAvgPeriod, [this](double* pd, int i) {
        return CDPER::ComputeLines1(pd, i, FALSE);
    });
}

int CDPER::SignalAt(int nIndex, int* pnReason)
{
    SetReason(pnReason, REASON_NONE);
    if (nIndex < 2)
        return 0;
    LoadDefaultsIfInvalid();
    return SignalByBandCross(nIndex, m_nMAPeriod + m_nAvgPeriod + m_nPeriod, 0.15, 0.7, m_nBuyIntensity,
                             m_nSellIntensity, pnReason);
}
