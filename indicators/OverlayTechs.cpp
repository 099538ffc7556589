// Sections: CKLine; the moving-average rules; CMA and CMA2; CVOLUME.
#include "indicators/OverlayTechs.h"

#include "indicators/TechMath.h"

#include <algorithm>
#include <limits>

namespace {

// --- The moving-average rules shared by CMA and CMA2 -------------------------------------------

// The main price of a bar (CKData::MaindataAt: the record's close, read here in place) as a term
// of the simple average: not a number when it is no price, so that a window holding it has no
// value, as CKData::GetMA refuses it.
double AveragedPrice(const kdata_t& bar)
{
    const float f = bar.m_fClose;
    return std::isfinite(f) && f > 0.0f ? double(f) : std::numeric_limits<double>::quiet_NaN();
}

// The window of n terms term(b) summed afresh to end at bar nIndex. Inline, so that a loop's own
// copy of the window stays in registers.
template <typename Term>
[[gnu::always_inline]] inline void ResumWindow(tech::CPeriodWalks::WindowSum_t& w, int n, int nIndex, Term&& term)
{
    w.dSum = 0.0;
    w.nBad = w.nSteps = 0;
    for (int b = nIndex - n + 1; b <= nIndex; ++b) {
        const double d = term(b);
        const bool bFinite = std::isfinite(d);
        w.dSum += bFinite ? d : 0.0;
        w.nBad += int(!bFinite);
    }
    w.nBar = nIndex;
}

// The window of the bar before moved to end at nIndex: the new bar in, the oldest out; every few
// hundred steps summed afresh instead, so that rounding cannot build up along a long walk.
template <typename Term>
[[gnu::always_inline]] inline void StepWindow(tech::CPeriodWalks::WindowSum_t& w, int n, int nIndex, Term&& term)
{
    if (w.nSteps >= 512) {
        ResumWindow(w, n, nIndex, term);
        return;
    }
    const double dIn = term(nIndex), dOut = term(nIndex - n);
    const bool bIn = std::isfinite(dIn), bOut = std::isfinite(dOut);
    // One addition on the running sum per step: the walk waits on it from bar to bar.
    if (bIn && bOut) {
        w.dSum += dIn - dOut;
    } else {
        w.dSum += (bIn ? dIn : 0.0) - (bOut ? dOut : 0.0);
        w.nBad += int(!bIn) - int(!bOut);
    }
    ++w.nSteps;
    w.nBar = nIndex;
}

// The mean of the window's terms, not a number while a term of it is not finite (a direct sum
// would be no number).
inline double MeanOf(const tech::CPeriodWalks::WindowSum_t& w, int n)
{
    return w.nBad == 0 ? w.dSum / n : std::numeric_limits<double>::quiet_NaN();
}

// The mean of term(b) over the n bars ending at nIndex (nIndex + 1 >= n): one step from the
// window of the bar before, else summed afresh.
template <typename Term>
[[gnu::always_inline]] inline double WindowMean(tech::CPeriodWalks::WindowSum_t& w, int n, int nIndex, Term&& term)
{
    if (w.nBar >= 0 && w.nBar == nIndex - 1)
        StepWindow(w, n, nIndex, term);
    else if (w.nBar != nIndex)
        ResumWindow(w, n, nIndex, term);
    return MeanOf(w, n);
}

// The mean of the period's window ending at nIndex (nIndex + 1 >= the period) as a line of bars
// up to nLastBar gives it: not a number where the window has none. A walk upward, asking for the
// bar after the window it holds, takes the means of the next kAhead bars in one loop, which the
// following questions read (WalkedMean); any other question computes its window. Out of line: it
// runs once per kAhead bars of a walk.
template <typename Term>
[[gnu::noinline]] double MeanAhead(tech::CPeriodWalks::Walk& walk, int nIndex, int nLastBar, Term term)
{
    constexpr int kMask = tech::CPeriodWalks::kAhead - 1;
    const int n = walk.nPeriod;
    if (walk.window.nBar < 0 || walk.window.nBar != nIndex - 1)
        return WindowMean(walk.window, n, nIndex, term);
    // The window's state in a local copy, which the stores of the means cannot touch.
    tech::CPeriodWalks::WindowSum_t w = walk.window;
    const int nEnd = std::min(nLastBar, nIndex + kMask);
    for (int b = nIndex; b <= nEnd; ++b) {
        StepWindow(w, n, b, term);
        walk.adAhead[static_cast<std::size_t>(b & kMask)] = MeanOf(w, n);
    }
    walk.window = w;
    walk.nAheadFirst = nIndex;
    walk.nAheadEnd = nEnd;
    return walk.adAhead[static_cast<std::size_t>(nIndex & kMask)];
}

// The mean MeanAhead gives, read from the means taken ahead when they hold the bar.
template <typename Term>
inline double WalkedMean(tech::CPeriodWalks::Walk& walk, int nIndex, int nLastBar, Term&& term)
{
    if (nIndex >= walk.nAheadFirst && nIndex <= walk.nAheadEnd)
        return walk.adAhead[static_cast<std::size_t>(nIndex & (tech::CPeriodWalks::kAhead - 1))];
    return MeanAhead(walk, nIndex, nLastBar, term);
}

// The exponential average of one period at bar nIndex, E(0) = P(0) and
// E(i) = 2·P(i)/(N + 1) + (N - 1)·E(i - 1)/(N + 1): walked from the bar the period's walk last
// reached (the same steps as from bar 0, so the same value), from bar 0 when it stands beyond.
double WalkedEma(const kdata_t* pBars, int nIndex, int nPeriod, tech::CPeriodWalks::Walk& walk)
{
    if (walk.nEmaBar > 0 && nIndex == walk.nEmaBar - 1)
        return walk.dEmaBefore;
    if (walk.nEmaBar < 0 || walk.nEmaBar > nIndex) {
        walk.nEmaBar = 0;
        walk.dEma = pBars[0].m_fClose;
    }
    for (int i = walk.nEmaBar + 1; i <= nIndex; ++i) {
        walk.dEmaBefore = walk.dEma;
        walk.dEma = tech::EmaStep(walk.dEma, pBars[i].m_fClose, nPeriod);
    }
    walk.nEmaBar = nIndex;
    return walk.dEma;
}

// The average of one period at a bar of the bars up to nLastBar: simple (type 1) or exponential
// (type 2). The simple one keeps its window sum in the period's walk; no value when a bar of the
// window has no price. With
// bUseLast *pdValue holds E(nIndex - 1) and one step is taken from it, provided that bar has a
// value: after a bar without price the average has none, and the caller's variable holds an
// older one. Otherwise the average is computed cold.
inline BOOL MovingAverage(const kdata_t* pBars, int nLastBar, int nType, double* pdValue, int nIndex, int nPeriod,
                          BOOL bUseLast, tech::CPeriodWalks::Walk& walk)
{
    if (nPeriod <= 0 || nIndex + 1 < nPeriod)
        return FALSE;
    if (nType == 1)
        return tech::Emit(pdValue, WalkedMean(walk, nIndex, nLastBar, [pBars](int b) { return AveragedPrice(pBars[b]); }));
    // The first bar of the line has no value before it to step from.
    if (bUseLast && pdValue && nIndex + 1 > nPeriod && std::isfinite(WalkedEma(pBars, nIndex - 1, nPeriod, walk)))
        return tech::Emit(pdValue, tech::EmaStep(*pdValue, pBars[nIndex].m_fClose, nPeriod));
    return tech::Emit(pdValue, WalkedEma(pBars, nIndex, nPeriod, walk));
}

// The 5 > 10 > 20 (state 1) or 5 < 10 < 20 (state 2) arrangement of three averages.
BOOL Arrangement(const CKData* pKData, int nIndex, int nMinIndex, bool bOfClose, int* pnState)
{
    ASSERT(pnState);
    *pnState = 0;
    if (!pKData || nIndex <= nMinIndex || nIndex >= pKData->GetSize())
        return FALSE;
    double adMA[3] = {};
    const int anDays[3] = {5, 10, 20};
    for (int k = 0; k < 3; ++k) {
        const BOOL bOk = bOfClose ? pKData->GetMACLOSE(&adMA[k], nIndex, anDays[k])
                                  : pKData->GetMA(&adMA[k], nIndex, anDays[k]);
        if (!bOk)
            return FALSE;
    }
    if (adMA[0] > adMA[1] && adMA[1] > adMA[2])
        *pnState = 1;
    else if (adMA[0] < adMA[1] && adMA[1] < adMA[2])
        *pnState = 2;
    return *pnState != 0;
}

} // namespace

tech::CPeriodWalks::Walk& tech::CPeriodWalks::Add(int nPeriod)
{
    Walk& w = m_aWalks.emplace_back();
    w.nPeriod = nPeriod;
    return w;
}

// --- CKLine -------------------------------------------------------------------------------------

CKLine::CKLine(CKData* pKData) : CTechnique(pKData)
{
}

BOOL CKLine::CheckParams()
{
    return TRUE;
}

BOOL CKLine::GetPriceRange(int nStart, int nEnd, double* pdMin, double* pdMax, int* pnLowIndex, int* pnHighIndex)
{
    const int nCount = BarCount();
    if (!m_pKData || nStart < 0 || nStart >= nCount || nEnd < 0 || nEnd >= nCount)
        return FALSE;
    // Without a bar read the range is 0 .. 1, padded below.
    double dLow = 0.0, dHigh = 1.0;
    int nLow = -1, nHigh = -1;
    for (int i = nStart; i <= nEnd; ++i) {
        const kdata_t& bar = Bar(i);
        if (std::isfinite(bar.m_fLow) && (nLow < 0 || bar.m_fLow < dLow)) {
            dLow = bar.m_fLow;
            nLow = i;
        }
        if (std::isfinite(bar.m_fHigh) && (nHigh < 0 || bar.m_fHigh > dHigh)) {
            dHigh = bar.m_fHigh;
            nHigh = i;
        }
    }
    double dMin = dLow - std::fabs(dLow) * 0.01;
    if (dMin <= 0.0)
        dMin = 0.0;
    double dMax = dHigh + std::fabs(dHigh) * 0.01;
    if (dMax - dMin < 0.03)
        dMax = dMin + 0.03;
    if (pdMin)
        *pdMin = dMin;
    if (pdMax)
        *pdMax = dMax;
    if (pnLowIndex)
        *pnLowIndex = nLow;
    if (pnHighIndex)
        *pnHighIndex = nHigh;
    return TRUE;
}

// --- CMA and CMA2 -------------------------------------------------------------------------------

CMABase::CMABase(CKData* pKData, std::initializer_list<DWORD> defaultPeriods, int nArrangeAfter, bool bOfClose)
    : CTechnique(pKData), m_adwDefaultPeriods(defaultPeriods), m_nArrangeAfter(nArrangeAfter),
      m_bArrangeOfClose(bOfClose)
{
    CMABase::LoadDefaultParams();
}

void CMABase::ReleaseCache()
{
    CTechnique::ReleaseCache();
    m_walks.Clear();
}

void CMABase::LoadDefaultParams()
{
    m_nMAType = 1;
    m_adwPeriods.RemoveAll();
    for (DWORD dw : m_adwDefaultPeriods)
        m_adwPeriods.Add(dw);
    m_nStrongBuyIntensity = 15;
    m_nStrongSellIntensity = -15;
    m_nBuyIntensity = 10;
    m_nSellIntensity = -10;
}

int CMABase::SignalAt(int nIndex, int* pnReason)
{
    const int n = SignalByPeriodCross(m_adwPeriods, nIndex, m_nStrongBuyIntensity, m_nStrongSellIntensity, pnReason);
    return n != 0 ? n : SignalByPeriodOrder(m_adwPeriods, nIndex, m_nBuyIntensity, m_nSellIntensity, pnReason);
}

BOOL CMABase::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    // The walk of every period's line upward over the bars, as ComputeForPeriod gives it with
    // bUseLast once the line has computed; the parameters are checked and the period's walk found
    // once per line instead of at every bar.
    LoadDefaultsIfInvalid();
    CRangeAccumulator range;
    if (m_pKData && m_adwPeriods.GetSize() > 0 && ClipRange(nStart, nEnd)) {
        const kdata_t* pBars = m_pKData->GetData();
        const int nLastBar = BarCount() - 1;
        for (int k = 0; k < m_adwPeriods.GetSize(); ++k) {
            const int nPeriod = static_cast<int>(m_adwPeriods[k]);
            tech::CPeriodWalks::Walk& walk = m_walks.Of(nPeriod);
            if (m_nMAType == 1) {
                // The window in a local copy, which the compiler keeps in registers.
                tech::CPeriodWalks::WindowSum_t w = walk.window;
                for (int i = std::max(nStart, nPeriod - 1); i <= nEnd; ++i) {
                    const double dMean = WindowMean(w, nPeriod, i, [pBars](int b) { return AveragedPrice(pBars[b]); });
                    if (std::isfinite(dMean))
                        range.Add<1>(&dMean);
                }
                walk.window = w;
                continue;
            }
            double dValue = 0.0;
            bool bComputed = false;
            for (int i = nStart; i <= nEnd; ++i) {
                if (MovingAverage(pBars, nLastBar, m_nMAType, &dValue, i, nPeriod, bComputed, walk)) {
                    range.Add<1>(&dValue);
                    bComputed = true;
                }
            }
        }
    }
    return range.Finish(pdMin, pdMax);
}

BOOL CMABase::ComputeForPeriod(double* pdValue, int nIndex, int nPeriod, BOOL bUseLast)
{
    // Walking up, the simple average was taken ahead: read without a call, so that the read needs
    // no frame.
    if (const double* pd = m_walks.AheadAt(nPeriod, nIndex);
        pd && m_nMAType == 1 && nIndex < BarCount() && CheckParams())
        return tech::Emit(pdValue, *pd);
    return ComputeAverage(pdValue, nIndex, nPeriod, bUseLast);
}

BOOL CMABase::ComputeAverage(double* pdValue, int nIndex, int nPeriod, BOOL bUseLast)
{
    return PrepareCompute(nIndex) &&
           MovingAverage(m_pKData->GetData(), BarCount() - 1, m_nMAType, pdValue, nIndex, nPeriod, bUseLast,
                         m_walks.Of(nPeriod));
}

BOOL CMABase::GetMAArrangement(int nIndex, int* pnState)
{
    return Arrangement(m_pKData, nIndex, m_nArrangeAfter, m_bArrangeOfClose, pnState);
}

CMA::CMA(CKData* pKData) : CMABase(pKData, {5, 10, 20, 60}, 20, true)
{
}

CMA2::CMA2(CKData* pKData) : CMABase(pKData, {5, 10, 20, 60, 120, 250}, 30, false)
{
}

// --- CVOLUME ------------------------------------------------------------------------------------

CVOLUME::CVOLUME(CKData* pKData) : CTechnique(pKData)
{
    CVOLUME::LoadDefaultParams();
}

void CVOLUME::ReleaseCache()
{
    CTechnique::ReleaseCache();
    m_walks.Clear();
}

void CVOLUME::LoadDefaultParams()
{
    tech::SetPeriods(m_adwPeriods, {5, 10});
    m_nStrongBuyIntensity = 15;
    m_nStrongSellIntensity = -15;
    m_nBuyIntensity = 10;
    m_nSellIntensity = -10;
}

int CVOLUME::SignalAt(int nIndex, int* pnReason)
{
    SetReason(pnReason, REASON_NONE);
    if (!PrepareCompute(nIndex))
        return 0;
    int nReason = REASON_NONE;
    const int n = SignalByPeriodOrder(m_adwPeriods, nIndex, m_nBuyIntensity, m_nSellIntensity, &nReason);
    // Volume averages rising while the price makes a new low (or falling at a new high).
    if (nReason == REASON_RISING && m_pKData->IsNewValue(nIndex, FALSE, 115)) {
        SetReason(pnReason, REASON_BOTTOM_DIVERGENCE);
        return m_nStrongBuyIntensity;
    }
    if (nReason == REASON_FALLING && m_pKData->IsNewValue(nIndex, TRUE, 115)) {
        SetReason(pnReason, REASON_TOP_DIVERGENCE);
        return m_nStrongSellIntensity;
    }
    SetReason(pnReason, nReason);
    return n;
}

BOOL CVOLUME::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    const int nCount = BarCount();
    if (!m_pKData || nStart < 0 || nStart >= nCount || nEnd < 0 || nEnd >= nCount)
        return FALSE;
    double dLargest = 1.0;
    for (int i = nStart; i <= nEnd; ++i)
        if (std::isfinite(Bar(i).m_fVolume))
            dLargest = std::max(dLargest, static_cast<double>(Bar(i).m_fVolume));
    if (pdMin)
        *pdMin = 0.0;
    if (pdMax)
        *pdMax = std::max(dLargest + 1.0, 3.0);
    return TRUE;
}

BOOL CVOLUME::ComputeForPeriod(double* pdValue, int nIndex, int nPeriod, BOOL bUseLast)
{
    // Walking up, the mean was taken ahead: read without a call, so that the read needs no frame.
    if (const double* pd = m_walks.AheadAt(nPeriod, nIndex); pd && nIndex < BarCount() && CheckParams())
        return tech::Emit(pdValue, *pd);
    return ComputeMean(pdValue, nIndex, nPeriod);
}

BOOL CVOLUME::ComputeMean(double* pdValue, int nIndex, int nPeriod)
{
    if (!PrepareCompute(nIndex) || nPeriod <= 0 || nIndex + 1 < nPeriod)
        return FALSE;
    const kdata_t* pBars = m_pKData->GetData();
    return tech::Emit(pdValue, WalkedMean(m_walks.Of(nPeriod), nIndex, BarCount() - 1,
                                          [pBars](int b) { return double(pBars[b].m_fVolume); }));
}
