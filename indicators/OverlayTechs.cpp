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

// The average of one period at a bar: simple (type 1) or exponential (type 2). The simple one
// keeps its window sum in the period's walk; no value when a bar of the window has no price. With
// bUseLast *pdValue holds E(nIndex - 1) and one step is taken from it, provided that bar has a
// value: after a bar without price the average has none, and the caller's variable holds an
// older one. Otherwise the average is computed cold.
BOOL MovingAverage(const CKData& kd, int nType, double* pdValue, int nIndex, int nPeriod, BOOL bUseLast,
                   tech::CPeriodWalks::Walk& walk)
{
    if (nPeriod <= 0 || nIndex + 1 < nPeriod)
        return FALSE;
    const kdata_t* pBars = kd.GetData();
    if (nType == 1) {
        const double dSum = walk.sum.At(nIndex, nPeriod, [pBars](int b) { return AveragedPrice(pBars[b]); });
        return tech::Emit(pdValue, dSum / nPeriod);
    }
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

BOOL CMABase::CheckParams()
{
    return (m_nMAType == 1 || m_nMAType == 2) && IsPeriodList(m_adwPeriods) && IsIntensity(m_nStrongBuyIntensity) &&
           IsIntensity(m_nStrongSellIntensity) && IsIntensity(m_nBuyIntensity) && IsIntensity(m_nSellIntensity);
}

int CMABase::SignalAt(int nIndex, int* pnReason)
{
    const int n = SignalByPeriodCross(m_adwPeriods, nIndex, m_nStrongBuyIntensity, m_nStrongSellIntensity, pnReason);
    return n != 0 ? n : SignalByPeriodOrder(m_adwPeriods, nIndex, m_nBuyIntensity, m_nSellIntensity, pnReason);
}

BOOL CMABase::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    return PeriodLineRange(nStart, nEnd, pdMin, pdMax, m_adwPeriods);
}

BOOL CMABase::ComputeForPeriod(double* pdValue, int nIndex, int nPeriod, BOOL bUseLast)
{
    return PrepareCompute(nIndex) &&
           MovingAverage(*m_pKData, m_nMAType, pdValue, nIndex, nPeriod, bUseLast, m_walks.Of(nPeriod));
}

BOOL CMABase::GetMAArrangement(int nIndex, int* pnState)
{
    return Arrangement(m_pKData, nIndex, m_nArrangeAfter, m_bArrangeOfClose, pnState);
}

CMA::CMA(CKData* pKData) : CMABase(pKData, {5, 10, 20, 60}, 20, true)
{
}

BOOL CMA::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    return PeriodLineRangeOf(*this, nStart, nEnd, pdMin, pdMax, m_adwPeriods);
}

CMA2::CMA2(CKData* pKData) : CMABase(pKData, {5, 10, 20, 60, 120, 250}, 30, false)
{
}

BOOL CMA2::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    return PeriodLineRangeOf(*this, nStart, nEnd, pdMin, pdMax, m_adwPeriods);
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

BOOL CVOLUME::CheckParams()
{
    return IsPeriodList(m_adwPeriods) && IsIntensity(m_nStrongBuyIntensity) && IsIntensity(m_nStrongSellIntensity) &&
           IsIntensity(m_nBuyIntensity) && IsIntensity(m_nSellIntensity);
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
    if (!PrepareCompute(nIndex) || nPeriod <= 0 || nIndex + 1 < nPeriod)
        return FALSE;
    const kdata_t* pBars = m_pKData->GetData();
    const double dSum = m_walks.Of(nPeriod).sum.At(nIndex, nPeriod, [pBars](int b) { return double(pBars[b].m_fVolume); });
    return tech::Emit(pdValue, dSum / nPeriod);
}
