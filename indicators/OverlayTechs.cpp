// Sections: CKLine; the moving-average rules; CMA and CMA2; CVOLUME.
#include "indicators/OverlayTechs.h"

#include "indicators/TechMath.h"

#include <algorithm>
#include <limits>

namespace {

// The window of a period ending at a bar: the sum of its finite terms, and the count of those
// that are not (the window has no mean while it holds one).
struct WindowSum_t {
    int nBar = -1;  // -1 for none
    int nSteps = 0; // steps since the window was last summed afresh
    int nBad = 0;
    double dSum = 0.0;
};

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
[[gnu::always_inline]] inline void ResumWindow(WindowSum_t& w, int n, int nIndex, Term&& term)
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
[[gnu::always_inline]] inline void StepWindow(WindowSum_t& w, int n, int nIndex, Term&& term)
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
inline double MeanOf(const WindowSum_t& w, int n)
{
    return w.nBad == 0 ? w.dSum / n : std::numeric_limits<double>::quiet_NaN();
}

// The mean of term(b) over the n bars ending at nIndex (nIndex + 1 >= n): one step from the
// window of the bar before, else summed afresh.
template <typename Term>
[[gnu::always_inline]] inline double WindowMean(WindowSum_t& w, int n, int nIndex, Term&& term)
{
    if (w.nBar >= 0 && w.nBar == nIndex - 1)
        StepWindow(w, n, nIndex, term);
    else if (w.nBar != nIndex)
        ResumWindow(w, n, nIndex, term);
    return MeanOf(w, n);
}

// The means of term(b) over the n bars ending at bars nFrom..nTo, from bar n - 1 on, in one walk.
template <typename Term>
void FillWindowMeans(double* pdLine, int nFrom, int nTo, int n, Term&& term)
{
    WindowSum_t w;
    for (int i = std::max(nFrom, n - 1); i <= nTo; ++i)
        pdLine[i] = WindowMean(w, n, i, term);
}

// The averages of one period at bars nFrom..nTo: simple (type 1, no value where a bar of the
// window has no price), or exponential (type 2) at every bar, nFrom and nTo aside,
// E(0) = P(0) and E(i) = 2·P(i)/(N + 1) + (N - 1)·E(i - 1)/(N + 1), from bar N - 1 on.
void FillAverages(double* pdLine, const kdata_t* pBars, int nBars, int nType, int nPeriod, int nFrom, int nTo)
{
    if (nType == 1) {
        FillWindowMeans(pdLine, nFrom, nTo, nPeriod, [pBars](int b) { return AveragedPrice(pBars[b]); });
        return;
    }
    double dEma = nBars > 0 ? double(pBars[0].m_fClose) : 0.0;
    for (int i = 0; i < nBars; ++i) {
        if (i > 0)
            dEma = tech::EmaStep(dEma, pBars[i].m_fClose, nPeriod);
        if (i + 1 >= nPeriod)
            pdLine[i] = dEma;
    }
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

tech::CPeriodLines::Line& tech::CPeriodLines::Add(int nPeriod, int nKind, int nBars)
{
    auto it = std::find_if(m_aLines.begin(), m_aLines.end(),
                           [&](const Line& l) { return l.nPeriod == nPeriod && l.nKind == nKind; });
    Line& l = it != m_aLines.end() ? *it : m_aLines.emplace_back();
    l.nPeriod = nPeriod;
    l.nKind = nKind;
    l.nBars = std::max(0, nBars);
    l.adValues.assign(static_cast<std::size_t>(l.nBars), std::numeric_limits<double>::quiet_NaN());
    l.abMade.assign(static_cast<std::size_t>((l.nBars + kPiece - 1) / kPiece), 0);
    l.bWhole = false;
    return l;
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
    m_lines.Clear();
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
    LoadDefaultsIfInvalid();
    CRangeAccumulator range;
    if (m_pKData && m_adwPeriods.GetSize() > 0 && ClipRange(nStart, nEnd)) {
        for (int k = 0; k < m_adwPeriods.GetSize(); ++k) {
            const int nPeriod = static_cast<int>(m_adwPeriods[k]);
            if (nPeriod <= 0)
                continue;
            const double* pd = LineOf(nPeriod, nStart, nEnd);
            for (int i = std::max(nStart, nPeriod - 1); i <= nEnd; ++i)
                if (std::isfinite(pd[i]))
                    range.Add<1>(&pd[i]);
        }
    }
    return range.Finish(pdMin, pdMax);
}

BOOL CMABase::ComputeForPeriod(double* pdValue, int nIndex, int nPeriod, BOOL /*bUseLast*/)
{
    if (!PrepareCompute(nIndex) || nPeriod <= 0 || nIndex + 1 < nPeriod)
        return FALSE;
    return tech::Emit(pdValue, LineOf(nPeriod, nIndex, nIndex)[nIndex]);
}

const double* CMABase::PeriodLine(int nPeriod, int nFirst, int nLast)
{
    LoadDefaultsIfInvalid();
    return m_pKData && nPeriod > 0 && ClipRange(nFirst, nLast) ? LineOf(nPeriod, nFirst, nLast) : nullptr;
}

const double* CMABase::LineOf(int nPeriod, int nFirst, int nLast)
{
    const kdata_t* pBars = m_pKData->GetData();
    const int nBars = BarCount();
    const auto fill = [&](double* pd, int nFrom, int nTo) {
        FillAverages(pd, pBars, nBars, m_nMAType, nPeriod, nFrom, nTo);
    };
    // The exponential average steps from bar 0: its line is made whole at once.
    if (m_nMAType != 1)
        return m_lines.Whole(nPeriod, m_nMAType, nBars, fill);
    return m_lines.Of(nPeriod, m_nMAType, nBars, nFirst, nLast, fill);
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
    m_lines.Clear();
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

BOOL CVOLUME::ComputeForPeriod(double* pdValue, int nIndex, int nPeriod, BOOL /*bUseLast*/)
{
    if (!PrepareCompute(nIndex) || nPeriod <= 0 || nIndex + 1 < nPeriod)
        return FALSE;
    return tech::Emit(pdValue, LineOf(nPeriod, nIndex, nIndex)[nIndex]);
}

const double* CVOLUME::PeriodLine(int nPeriod, int nFirst, int nLast)
{
    LoadDefaultsIfInvalid();
    return m_pKData && nPeriod > 0 && ClipRange(nFirst, nLast) ? LineOf(nPeriod, nFirst, nLast) : nullptr;
}

const double* CVOLUME::LineOf(int nPeriod, int nFirst, int nLast)
{
    const kdata_t* pBars = m_pKData->GetData();
    return m_lines.Of(nPeriod, 0, BarCount(), nFirst, nLast, [&](double* pd, int nFrom, int nTo) {
        FillWindowMeans(pd, nFrom, nTo, nPeriod, [pBars](int b) { return double(pBars[b].m_fVolume); });
    });
}
