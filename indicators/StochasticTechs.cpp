// Sections: the stochastic rules shared by KDJ and KD; CKDJ; CKD; CR; CRSI; CDMI; CARBR; CCR.
#include "indicators/StochasticTechs.h"

#include "indicators/TechMath.h"

#include <algorithm>
#include <bit>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// std::max(d, 0.0), a value that is not a number staying one, without a branch on the sign: the
// compilers branch on a comparison with a constant, which mispredicts on half the bars of prices
// that rise and fall at random.
inline double PositivePart(double d)
{
#if defined(__SSE2__)
    return _mm_cvtsd_f64(_mm_max_sd(_mm_setzero_pd(), _mm_set_sd(d)));
#else
    return std::max(d, 0.0);
#endif
}

// --- The stochastic rules shared by KDJ and KD --------------------------------------------------

// The value of a flat window, and where the close lies in the range otherwise: measured from the
// low for RSV, from the high for R.
double StochasticRatio(double dFromEdge, double dHigh, double dLow)
{
    return dHigh - dLow < 0.0001 ? 100.0 : dFromEdge * 100.0 / (dHigh - dLow);
}

// Raw stochastic value of bar b over N bars; FALSE when fewer than N bars end at b.
bool Rsv(const kdata_t* pBars, int b, int N, double& dRsv)
{
    if (b + 1 < N)
        return false;
    const double dHigh = tech::HighestHigh(pBars, b - N + 1, b);
    const double dLow = tech::LowestLow(pBars, b - N + 1, b);
    dRsv = StochasticRatio(pBars[b].m_fClose - dLow, dHigh, dLow);
    return true;
}

// Smoothing of period M: ((M - 1)·previous + x)/M.
double Smooth(double dPrev, double dX, int M)
{
    return (M - 1) * dPrev / M + dX / M;
}

// K and D at nIndex (which has an RSV) cold: from K = D = 50 at the warm-up start, stepping at
// every bar that has an RSV.
void StochasticCold(const kdata_t* pBars, int nIndex, int N, int M1, int M2, double& dK, double& dD)
{
    dK = dD = 50.0;
    double dRsv = 0.0;
    for (int b = tech::WarmupStart(nIndex, double(M1 - 1) / M1, double(M2 - 1) / M2, 0); b <= nIndex; ++b) {
        if (!Rsv(pBars, b, N, dRsv))
            continue;
        dK = Smooth(dK, dRsv, M1);
        dD = Smooth(dD, dK, M2);
    }
}

// K and D at nIndex, which has an RSV: with bStep one step from the K and D of the bar before,
// which dK and dD hold, the RSV from the walk's window; else cold.
inline void StochasticAt(const kdata_t* pBars, int nIndex, int N, int M1, int M2, const StochasticWeights& w,
                         bool bStep, CBarRangeWindow& range, double& dK, double& dD)
{
    if (!bStep) {
        StochasticCold(pBars, nIndex, N, M1, M2, dK, dD);
        return;
    }
    double dHigh = 0.0, dLow = 0.0;
    range.At(pBars, nIndex, N, dHigh, dLow);
    dK = w.dKeepK * dK + w.dTakeK * StochasticRatio(pBars[nIndex].m_fClose - dLow, dHigh, dLow);
    dD = w.dKeepD * dD + w.dTakeD * dK;
}

} // namespace

// --- CBarRangeWindow ----------------------------------------------------------------------------

template <bool bMax>
void CBarRangeWindow::Side<bMax>::Start(const kdata_t* pBars, int nLast, int n)
{
    // The window itself is the block before; the current block is empty.
    adTail.assign(static_cast<std::size_t>(n) + 1, kNone);
    adHead.assign(static_cast<std::size_t>(n), 0.0);
    for (int k = n - 1; k >= 0; --k) {
        const kdata_t& bar = pBars[nLast - n + 1 + k];
        adTail[static_cast<std::size_t>(k)] =
            Extreme(adTail[static_cast<std::size_t>(k) + 1], bMax ? bar.m_fHigh : bar.m_fLow);
    }
    dHead = kNone;
    dValue = adTail[0];
}

template <bool bMax>
void CBarRangeWindow::Side<bMax>::Rotate()
{
    for (std::size_t k = adHead.size(); k-- > 0;)
        adTail[k] = Extreme(adTail[k + 1], adHead[k]);
    dHead = kNone;
}

// Both sides made here, for the steps inlined elsewhere.
template struct CBarRangeWindow::Side<true>;
template struct CBarRangeWindow::Side<false>;

void CBarRangeWindow::Restart(const kdata_t* pBars, int nLast, int n)
{
    m_high.Start(pBars, nLast, n);
    m_low.Start(pBars, nLast, n);
    m_nWindow = n;
    m_nHead = 0;
}

// --- CKDJ ---------------------------------------------------------------------------------------

CKDJ::CKDJ(CKData* pKData) : CTechnique(pKData)
{
    CKDJ::LoadDefaultParams();
}

void CKDJ::LoadDefaultParams()
{
    m_nPeriod = 9;
    m_nKSmooth = 3;
    m_nDSmooth = 3;
    m_nJMode = 1;
    m_nBuyIntensity = 10;
    m_nSellIntensity = -10;
}

BOOL CKDJ::CheckParams()
{
    return IsPeriod(m_nPeriod) && IsPeriod(m_nKSmooth) && IsPeriod(m_nDSmooth) && IsPeriod(m_nJMode) &&
           IsIntensity(m_nBuyIntensity) && IsIntensity(m_nSellIntensity);
}

BOOL CKDJ::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    if (!ClipRange(nStart, nEnd))
        return FALSE;
    CRangeAccumulator range;
    if (nStart <= nEnd)
        LoadDefaultsIfInvalid();
    // The whole range in one loop, the parameters checked once, as the line computation walks
    // it: each bar is its cached lines, or one step from the bar before once the walk has a value
    // there, else cold.
    const StochasticWeights w(m_nKSmooth, m_nDSmooth);
    FillLines<3>(std::max(nStart, m_nPeriod - 1), nEnd, range,
                 [&](int i, std::array<double, 3>& v, bool bStep) { return ComputeAt(i, w, bStep, v); });
    return range.Finish(pdMin, pdMax);
}

inline bool CKDJ::ComputeAt(int nIndex, const StochasticWeights& w, bool bStep, std::array<double, 3>& v)
{
    double dK = v[0], dD = v[1];
    StochasticAt(m_pKData->GetData(), nIndex, m_nPeriod, m_nKSmooth, m_nDSmooth, w, bStep, m_range, dK, dD);
    v = {dK, dD, m_nJMode == 1 ? 3.0 * dK - 2.0 * dD : 3.0 * dD - 2.0 * dK};
    return true;
}

BOOL CKDJ::ComputeLines3(double* p1, double* p2, double* p3, int nIndex, BOOL bUseLast)
{
    if (!PrepareCompute(nIndex) || nIndex + 1 < m_nPeriod)
        return FALSE;
    return ComputeCached<3>(nIndex, {p1, p2, p3}, [&](std::array<double, 3>& v) {
        const bool bStep = bUseLast && p1 && p2 && HasValueBefore(nIndex, 3);
        v = {bStep ? *p1 : 0.0, bStep ? *p2 : 0.0, 0.0};
        return ComputeAt(nIndex, StochasticWeights(m_nKSmooth, m_nDSmooth), bStep, v);
    });
}

BOOL CKDJ::KeptLines(int nLines, int nFirst, int nLast, int* pnStart, std::array<const double*, 6>* papdLines)
{
    if (nLines != 3 || !m_pKData || nFirst < 0 || nLast >= BarCount())
        return FALSE;
    // As ComputeLines3 checks the parameters and the first bar.
    LoadDefaultsIfInvalid();
    *pnStart = std::max(nFirst, m_nPeriod - 1);
    return KeptLinesFrom(3, *pnStart, nLast, papdLines);
}

void CKDJ::ReleaseCache()
{
    CTechnique::ReleaseCache();
    m_range.Reset();
}

int CKDJ::SignalAt(int nIndex, int* pnReason)
{
    SetReason(pnReason, REASON_NONE);
    double dK = 0.0, dD = 0.0;
    if (!FillCache(0, -1, FALSE) || !ComputeLines3(&dK, &dD, nullptr, nIndex, FALSE))
        return 0;
    const bool bBuy = dK < 25.0 && dD < 25.0 && IsGoldenCross(nIndex, 1, 2);
    const bool bSell = dK > 75.0 && dD > 75.0 && IsDeadCross(nIndex, 1, 2);
    return PickSignal(bBuy, m_nBuyIntensity, REASON_GOLDEN_CROSS, bSell, m_nSellIntensity, REASON_DEAD_CROSS, pnReason);
}

// --- CKD ----------------------------------------------------------------------------------------

CKD::CKD(CKData* pKData) : CTechnique(pKData)
{
    CKD::LoadDefaultParams();
}

void CKD::LoadDefaultParams()
{
    m_nPeriod = 9;
    m_nKSmooth = 3;
    m_nDSmooth = 3;
    m_nBuyIntensity = 10;
    m_nSellIntensity = -10;
}

BOOL CKD::CheckParams()
{
    return IsPeriod(m_nPeriod) && IsPeriod(m_nKSmooth) && IsPeriod(m_nDSmooth) && IsIntensity(m_nBuyIntensity) &&
           IsIntensity(m_nSellIntensity);
}

BOOL CKD::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    if (!ClipRange(nStart, nEnd))
        return FALSE;
    CRangeAccumulator range;
    if (nStart <= nEnd)
        LoadDefaultsIfInvalid();
    // As KDJ's.
    const StochasticWeights w(m_nKSmooth, m_nDSmooth);
    FillLines<2>(std::max(nStart, m_nPeriod - 1), nEnd, range,
                 [&](int i, std::array<double, 2>& v, bool bStep) { return ComputeAt(i, w, bStep, v); });
    return range.Finish(pdMin, pdMax);
}

inline bool CKD::ComputeAt(int nIndex, const StochasticWeights& w, bool bStep, std::array<double, 2>& v)
{
    StochasticAt(m_pKData->GetData(), nIndex, m_nPeriod, m_nKSmooth, m_nDSmooth, w, bStep, m_range, v[0], v[1]);
    return true;
}

BOOL CKD::ComputeLines2(double* p1, double* p2, int nIndex, BOOL bUseLast)
{
    if (!PrepareCompute(nIndex) || nIndex + 1 < m_nPeriod)
        return FALSE;
    return ComputeCached<2>(nIndex, {p1, p2}, [&](std::array<double, 2>& v) {
        const bool bStep = bUseLast && p1 && p2 && HasValueBefore(nIndex, 2);
        v = {bStep ? *p1 : 0.0, bStep ? *p2 : 0.0};
        return ComputeAt(nIndex, StochasticWeights(m_nKSmooth, m_nDSmooth), bStep, v);
    });
}

void CKD::ReleaseCache()
{
    CTechnique::ReleaseCache();
    m_range.Reset();
}

int CKD::SignalAt(int nIndex, int* pnReason)
{
    SetReason(pnReason, REASON_NONE);
    double dK = 0.0, dD = 0.0;
    if (!FillCache(0, -1, FALSE) || !ComputeLines2(&dK, &dD, nIndex, FALSE))
        return 0;
    const bool bBuy = dK < 25.0 && dD < 25.0 && IsGoldenCross(nIndex, 1, 2);
    const bool bSell = dK > 75.0 && dD > 75.0 && IsDeadCross(nIndex, 1, 2);
    return PickSignal(bBuy, m_nBuyIntensity, REASON_GOLDEN_CROSS, bSell, m_nSellIntensity, REASON_DEAD_CROSS, pnReason);
}

// --- CR -----------------------------------------------------------------------------------------

CR::CR(CKData* pKData) : CTechnique(pKData)
{
    CR::LoadDefaultParams();
}

void CR::LoadDefaultParams()
{
    m_nPeriod = 20;
}

BOOL CR::CheckParams()
{
    return IsPeriod(m_nPeriod);
}

BOOL CR::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    if (pdMin)
        *pdMin = 0.0;
    if (pdMax)
        *pdMax = 100.0;
    return TRUE;
}

BOOL CR::ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast)
{
    if (!PrepareCompute(nIndex) || nIndex + 1 < m_nPeriod)
        return FALSE;
    return ComputeCached<1>(nIndex, {pdValue}, [&](std::array<double, 1>& v) {
        const kdata_t* pBars = m_pKData->GetData();
        double dHigh = 0.0, dLow = 0.0;
        m_range.At(pBars, nIndex, m_nPeriod, dHigh, dLow);
        v[0] = StochasticRatio(dHigh - pBars[nIndex].m_fClose, dHigh, dLow);
        return TRUE;
    });
}

void CR::ReleaseCache()
{
    CTechnique::ReleaseCache();
    m_range.Reset();
}

// --- CRSI ---------------------------------------------------------------------------------------

CRSI::CRSI(CKData* pKData) : CTechnique(pKData)
{
    CRSI::LoadDefaultParams();
}

void CRSI::LoadDefaultParams()
{
    tech::SetPeriods(m_adwPeriods, {6, 12, 24});
    m_nBuyIntensity = 10;
    m_nStrongBuyIntensity = 15;
    m_nStrongSellIntensity = -15;
}

BOOL CRSI::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    if (pdMin)
        *pdMin = 0.0;
    if (pdMax)
        *pdMax = 100.0;
    return TRUE;
}

void CRSI::ReleaseCache()
{
    CTechnique::ReleaseCache();
    m_aWalks.clear();
}

inline CRSI::Walk& CRSI::WalkOf(int N)
{
    for (Walk& w : m_aWalks)
        if (w.N == N)
            return w;
    return AddWalk(N);
}

CRSI::Walk& CRSI::AddWalk(int N)
{
    Walk& w = m_aWalks.emplace_back();
    w.N = N;
    const double dW = double(N - 1) / N;
    w.dKeep = dW;
    w.dTake = 1.0 / N;
    w.k = tech::DecayBars(dW);
    // The oldest change of a window is at most k - 1 bars back: every power a step reads is here.
    w.adPow.resize(static_cast<std::size_t>(w.k) + 1);
    for (std::size_t n = 0; n < w.adPow.size(); ++n)
        w.adPow[n] = std::pow(dW, static_cast<double>(n));
    return w;
}

namespace {

double CloseChange(const kdata_t* pBars, int b)
{
    return double(pBars[b].m_fClose) - pBars[b - 1].m_fClose;
}

// 100·rise/change, with bRise and bFall telling whether the window's changes hold a rise and a
// fall: without a fall every change is a rise and RSI is 100, without a rise 0, whatever rounding
// the two averages met on their ways.
inline double RsiOf(bool bRise, bool bFall, double dRise, double dChange)
{
    if (!bFall)
        return 100.0;
    return bRise ? 100.0 * dRise / dChange : 0.0;
}

} // namespace

inline bool CRSI::StepWalk(const Walk& w, Sums& s, const kdata_t* pBars, int nBar)
{
    const double d = CloseChange(pBars, nBar);
    double dRiseIn = PositivePart(d), dChangeIn = std::fabs(d);
    s.nRises += int(d > 0.0);
    s.nFalls += int(d < 0.0);
    for (const int nFirst = std::max(0, nBar - (w.k - 1)) + 1; s.nFirst < nFirst; ++s.nFirst) {
        const double dGone = CloseChange(pBars, s.nFirst), dWeight = w.adPow[static_cast<std::size_t>(nBar - s.nFirst)];
        dRiseIn -= dWeight * PositivePart(dGone);
        dChangeIn -= dWeight * std::fabs(dGone);
        s.nRises -= int(dGone > 0.0);
        s.nFalls -= int(dGone < 0.0);
    }
    // What the bar brings and what leaves with the oldest change are netted first: the walk then
    // waits on one multiplication and one addition from bar to bar.
    s.dRise = w.dKeep * s.dRise + dRiseIn;
    s.dChange = w.dKeep * s.dChange + dChangeIn;
    // A change that is not a number would stay in the sums after it left the window.
    s.nBar = std::isfinite(s.dRise + s.dChange) ? nBar : -1;
    return s.nBar == nBar;
}

void CRSI::StartWalk(Walk& w, const kdata_t* pBars, int nBar)
{
    // Summed afresh from the oldest change of the window, which no step lets leave. A window
    // without changes (period 1) holds empty sums at nBar.
    Sums& s = w.sums;
    s = Sums{nBar, std::max(0, nBar - (w.k - 1)) + 1, 0, 0, 0.0, 0.0};
    for (int b = s.nFirst; b <= nBar; ++b)
        StepWalk(w, s, pBars, b);
}

inline double CRSI::ValueOf(const Walk& w, const Sums& s, const kdata_t* pBars, int nBar)
{
    // The first change of the window set the averages to itself, every later one took 1/N:
    // sum/N + w^(changes)·first change.
    if (s.nFirst > nBar)
        return std::numeric_limits<double>::quiet_NaN(); // no change walked
    const double dFirst = CloseChange(pBars, s.nFirst);
    const double dWeight = w.adPow[static_cast<std::size_t>(nBar - s.nFirst + 1)];
    const double dChange = s.dChange * w.dTake + dWeight * std::fabs(dFirst);
    if (!(std::fabs(dChange) >= 0.0001))
        return std::numeric_limits<double>::quiet_NaN();
    return RsiOf(s.nRises > 0, s.nFalls > 0, s.dRise * w.dTake + dWeight * PositivePart(dFirst), dChange);
}

bool CRSI::WalkAhead(Walk& w, const kdata_t* pBars, int nBar)
{
    if (w.sums.nBar != nBar - 1)
        return false;
    constexpr int kRing = Walk::kAhead;
    const int nLast = std::min({BarCount() - 1, nBar + std::max(0, nBar - w.nStart - 1), nBar + kRing - 1});
    // The sums stepped in a local copy, which the stores of the values cannot touch.
    Sums s = w.sums;
    double* pdAhead = w.adAhead.data();
    for (int b = nBar; b <= nLast && StepWalk(w, s, pBars, b); ++b) {
        pdAhead[static_cast<std::size_t>(b) & (kRing - 1)] = ValueOf(w, s, pBars, b);
        w.nAheadEnd = b;
    }
    w.sums = s;
    return w.nAheadEnd >= nBar;
}

BOOL CRSI::ComputeForPeriod(double* pdValue, int nIndex, int nPeriod, BOOL bUseLast)
{
    const int N = nPeriod;
    if (!PrepareCompute(nIndex) || N < 1 || nIndex < N)
        return FALSE;
    // Walking up inside the bars already stepped: the value the walk met at this bar. This is
    // most calls of a walk, so it stays small; stepping and starting are out of line.
    for (Walk& w : m_aWalks)
        if (w.N == N) {
            if (w.nAt != nIndex - 1 || nIndex > w.nAheadEnd)
                break;
            w.nAt = nIndex;
            return tech::Emit(pdValue, w.adAhead[static_cast<std::size_t>(nIndex) & (Walk::kAhead - 1)]);
        }
    return ComputeStepping(pdValue, nIndex, N);
}

BOOL CRSI::ComputeStepping(double* pdValue, int nIndex, int N)
{
    const kdata_t* pBars = m_pKData->GetData();
    Walk& w = WalkOf(N);
    if (w.nAt == nIndex - 1 && WalkAhead(w, pBars, nIndex)) {
        w.nAt = nIndex;
        return tech::Emit(pdValue, w.adAhead[static_cast<std::size_t>(nIndex) & (Walk::kAhead - 1)]);
    }
    // Cold: the averages walked over the window; the sums are kept for the bar after.
    StartWalk(w, pBars, nIndex);
    w.nAt = w.nStart = w.nAheadEnd = nIndex;
    double dRise = 0.0, dChange = 0.0;
    bool bAny = false, bRise = false, bFall = false;
    for (int b = tech::WarmupStart(nIndex, double(N - 1) / N, 0) + 1; b <= nIndex; ++b) {
        const double dDelta = CloseChange(pBars, b);
        const double U = PositivePart(dDelta), Z = std::fabs(dDelta);
        dRise = bAny ? (U + (N - 1) * dRise) / N : U;
        dChange = bAny ? (Z + (N - 1) * dChange) / N : Z;
        bAny = true;
        bRise = bRise || dDelta > 0.0;
        bFall = bFall || dDelta < 0.0;
    }
    if (!(std::fabs(dChange) >= 0.0001))
        return FALSE;
    return tech::Emit(pdValue, RsiOf(bRise, bFall, dRise, dChange));
}

int CRSI::SignalAt(int nIndex, int* pnReason)
{
    SetReason(pnReason, REASON_NONE);
    if (!PrepareCompute(nIndex) || nIndex < 1)
        return 0;
    int nCross = REASON_NONE;
    SignalByPeriodCross(m_adwPeriods, nIndex, m_nStrongBuyIntensity, m_nStrongSellIntensity, &nCross);
    for (int k = 0; k < m_adwPeriods.GetSize(); ++k) {
        const int nPeriod = static_cast<int>(m_adwPeriods[k]);
        double dBefore = 0.0, dNow = 0.0;
        if (!ComputeForPeriod(&dBefore, nIndex - 1, nPeriod, FALSE) || !ComputeForPeriod(&dNow, nIndex, nPeriod, FALSE))
            return 0;
        if (dNow < 20.0) {
            SetReason(pnReason, REASON_LOW_ZONE);
            return m_nBuyIntensity;
        }
        if (dNow < 40.0 && nCross == REASON_GOLDEN_CROSS) {
            SetReason(pnReason, REASON_GOLDEN_CROSS);
            return m_nStrongBuyIntensity;
        }
        if (dNow > 60.0 && nCross == REASON_DEAD_CROSS) {
            SetReason(pnReason, REASON_DEAD_CROSS);
            return m_nStrongSellIntensity;
        }
    }
    return 0;
}

// --- CDMI ---------------------------------------------------------------------------------------

namespace {

// Smoothed true range and directional moves at bar e (e >= 1), each by the weight 2/(N + 1) from
// the warm-up start, where the values before are taken from that bar's raw values.
struct DirectionalMove {
    double dTR, dPlus, dMinus;
};

// kN is the warm-up length of the weight (N - 1)/(N + 1) (tech::DecayBars), which the caller
// takes once for all the bars it asks.
DirectionalMove SmoothedMove(const kdata_t* pBars, int e, int N, int kN)
{
    auto raw = [&](int b, double& dTR, double& dUp, double& dDown) {
        const kdata_t& bar = pBars[b];
        const kdata_t& prev = pBars[b - 1];
        dTR = std::max({std::fabs(double(bar.m_fHigh) - prev.m_fClose), double(bar.m_fHigh) - bar.m_fLow,
                        std::fabs(double(prev.m_fClose) - bar.m_fLow)});
        dUp = double(bar.m_fHigh) - prev.m_fHigh;
        dDown = double(prev.m_fLow) - bar.m_fLow;
    };
    const int s = std::max(1, e - (kN - 1));
    double dTR = 0.0, dUp = 0.0, dDown = 0.0;
    raw(s, dTR, dUp, dDown);
    // Seeded with the raw differences of the start bar, whatever their sign.
    DirectionalMove m = {2.0 * dTR / (N + 1), 2.0 * dUp / (N + 1), 2.0 * dDown / (N + 1)};
    for (int b = s; b <= e; ++b) {
        raw(b, dTR, dUp, dDown);
        const double dPlusDM = dUp > PositivePart(dDown) ? dUp : 0.0;
        const double dMinusDM = dDown > PositivePart(dUp) ? dDown : 0.0;
        m.dTR = tech::EmaStep(m.dTR, dTR, N);
        m.dPlus = tech::EmaStep(m.dPlus, dPlusDM, N);
        m.dMinus = tech::EmaStep(m.dMinus, dMinusDM, N);
    }
    return m;
}

} // namespace

CDMI::CDMI(CKData* pKData) : CTechnique(pKData)
{
    CDMI::LoadDefaultParams();
}

void CDMI::LoadDefaultParams()
{
    m_nPeriod = 14;
    m_nADXPeriod = 6;
}

BOOL CDMI::CheckParams()
{
    return IsPeriod(m_nPeriod) && IsPeriod(m_nADXPeriod);
}

BOOL CDMI::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    if (!ClipRange(nStart, nEnd))
        return FALSE;
    CRangeAccumulator range;
    if (nStart <= nEnd)
        LoadDefaultsIfInvalid();
    // The whole range in one loop, the parameters checked once; each bar is its cached lines or
    // the computation's, which steps the walk from the bar before.
    Sums s = m_walk.sums;
    FillLines<4>(std::max({nStart, m_nPeriod, m_nADXPeriod}), nEnd, range,
                 [&](int i, std::array<double, 4>& v, bool) { return ComputeAt(i, s, v); });
    m_walk.sums = s;
    return range.Finish(pdMin, pdMax);
}

void CDMI::ReleaseCache()
{
    CTechnique::ReleaseCache();
    m_walk = Walk();
}

inline CDMI::RawMove CDMI::RawMoveAt(const kdata_t* pBars, int b)
{
    const kdata_t& bar = pBars[b];
    const kdata_t& prev = pBars[b - 1];
    RawMove r{};
    r.dTR = std::max({std::fabs(double(bar.m_fHigh) - prev.m_fClose), double(bar.m_fHigh) - bar.m_fLow,
                      std::fabs(double(prev.m_fClose) - bar.m_fLow)});
    r.dUp = double(bar.m_fHigh) - prev.m_fHigh;
    r.dDown = double(prev.m_fLow) - bar.m_fLow;
    // dH > 0 and dH > dL as one comparison, picked without a jump: up and down moves come in no
    // order a branch predictor could learn.
    r.dPlusDM = tech::IfAbove(r.dUp, PositivePart(r.dDown), r.dUp, 0.0);
    r.dMinusDM = tech::IfAbove(r.dDown, PositivePart(r.dUp), r.dDown, 0.0);
    return r;
}

// Inline in the fill's loop, so that its copy of the sums stays in registers.
[[gnu::always_inline]] inline bool CDMI::StepWalk(Sums& s, int nBar, std::array<double, 4>& v)
{
    Walk& w = m_walk;
    // Each bar's raw values are taken once, when it comes in; the ring keeps them until it leaves.
    const RawMove& r = w.aRaw[static_cast<std::size_t>(nBar) & w.nRawMask] = RawMoveAt(m_pKData->GetData(), nBar);
    double dTRIn = r.dTR, dPlusIn = r.dPlusDM, dMinusIn = r.dMinusDM;
    s.nPlus += int(r.dPlusDM != 0.0);
    s.nMinus += int(r.dMinusDM != 0.0);
    const int nStart = std::max(1, nBar - (w.kN - 1));
    for (; s.nStart < nStart; ++s.nStart) {
        // The bar that left the window, by the weight it had reached.
        const RawMove& gone = w.aRaw[static_cast<std::size_t>(s.nStart) & w.nRawMask];
        const double dGone = w.adPowN[static_cast<std::size_t>(nBar - s.nStart)];
        dTRIn -= dGone * gone.dTR;
        dPlusIn -= dGone * gone.dPlusDM;
        dMinusIn -= dGone * gone.dMinusDM;
        s.nPlus -= int(gone.dPlusDM != 0.0);
        s.nMinus -= int(gone.dMinusDM != 0.0);
    }
    // What the bar brings and what leaves are netted first: the walk then waits on one
    // multiplication and one addition from bar to bar.
    s.dTR = w.dWN * s.dTR + dTRIn;
    s.dPlus = s.nPlus > 0 ? w.dWN * s.dPlus + dPlusIn : 0.0;
    s.dMinus = s.nMinus > 0 ? w.dWN * s.dMinus + dMinusIn : 0.0;
    // Seeded with the raw differences of the start bar, whatever their sign.
    const RawMove& seed = w.aRaw[static_cast<std::size_t>(s.nStart) & w.nRawMask];
    const double dSeed = w.adPowN[static_cast<std::size_t>(nBar - s.nStart + 1)];
    const double dTR = w.dCN * (s.dTR + dSeed * seed.dTR);
    const bool bValue = std::fabs(dTR) >= 0.0001;
    // One division for both lines.
    const double dPerTR = w.dCN * 100.0 / dTR;
    const double dPlus = s.dPlus + dSeed * seed.dUp, dMinus = s.dMinus + dSeed * seed.dDown;
    const double dPlusDI = dPlus * dPerTR;
    const double dMinusDI = dMinus * dPerTR;

    // The ADX window: bars from its warm-up start on; those without DX do not count.
    const int nFirst = std::max(1, nBar - (w.kM - 1));
    for (; s.nDX > 0 && w.aDX[s.nFront].first < nFirst; s.nFront = (s.nFront + 1) & w.nDXMask, --s.nDX) {
        const double d = w.aDX[s.nFront].second;
        s.dU -= w.adPow[s.nDX - 1] * d;
        s.dV -= w.adAgedPow[s.nDX - 1] * d;
    }
    if (bValue && std::fabs(dPlusDI + dMinusDI) >= 0.0001) {
        // The true range (positive where the lines have a value) cancels out of DX: it need not
        // wait for the division above.
        const double dDX = 100.0 * std::fabs(dPlus - dMinus) / (dPlus + dMinus);
        s.dV = w.dWM * (s.dV + s.dU);
        s.dU = w.dWM * s.dU + dDX;
        w.aDX[(s.nFront + s.nDX) & w.nDXMask] = {nBar, dDX};
        ++s.nDX;
    }
    // A raw value that is not finite would stay in the sums after its bar left the window: the
    // next bar is then built afresh.
    s.nBar = std::isfinite(s.dTR + s.dPlus + s.dMinus + s.dU + s.dV) ? nBar : -1;
    if (!bValue)
        return false;
    double dADX = 0.0, dADXR = 0.0;
    if (s.nDX > 0) {
        const double c = w.dCM;
        const double d0 = w.aDX[s.nFront].second;
        const double dPowN = w.adPow[s.nDX];
        // The smoothings started at the first DX with 2·DX/(M + 1) and 2·ADX/(M + 1).
        dADX = c * (s.dU + dPowN * d0);
        dADXR = c * c * (s.dV + s.dU + d0 * dPowN * (double(s.nDX) + 1.0 + w.dWM));
    }
    v = {dPlusDI, dMinusDI, dADX, dADXR};
    return true;
}

// The state at nBar, walked from the start of the smoothing window of the first bar of its ADX
// window.
void CDMI::BuildWalk(int nBar)
{
    m_walk = Walk();
    Walk& w = m_walk;
    w.N = m_nPeriod;
    w.M = m_nADXPeriod;
    const double dW = double(w.N - 1) / (w.N + 1), dWM = double(w.M - 1) / (w.M + 1);
    w.dWN = dW;
    w.dCN = 2.0 / (w.N + 1);
    w.dWM = dWM;
    w.dCM = 2.0 / (w.M + 1);
    w.kN = tech::DecayBars(dW);
    w.kM = tech::DecayBars(dWM);
    // A window's bars are at most k back: every power a step reads is in the tables. They are
    // products rather than calls of pow, which a cold start at every fill would feel; a few
    // dozen roundings stay far inside the precision the lines need.
    w.adPowN.resize(static_cast<std::size_t>(w.kN) + 2);
    w.adPowN[0] = 1.0;
    for (std::size_t n = 1; n < w.adPowN.size(); ++n)
        w.adPowN[n] = w.adPowN[n - 1] * dW;
    w.aRaw.assign(std::bit_ceil(static_cast<std::size_t>(w.kN) + 1), RawMove{});
    w.nRawMask = w.aRaw.size() - 1;
    w.adPow.resize(static_cast<std::size_t>(w.kM) + 2);
    w.adAgedPow.resize(w.adPow.size());
    for (std::size_t n = 0; n < w.adPow.size(); ++n) {
        w.adPow[n] = n == 0 ? 1.0 : w.adPow[n - 1] * dWM;
        w.adAgedPow[n] = double(n) * w.adPow[n];
    }
    w.aDX.assign(std::bit_ceil(static_cast<std::size_t>(w.kM) + 1), {0, 0.0});
    w.nDXMask = w.aDX.size() - 1;
    const int nFirst = std::max(1, nBar - (w.kM - 1));
    Sums& s = w.sums;
    s.nStart = std::max(1, nFirst - (w.kN - 1));
    std::array<double, 4> v{};
    for (int b = s.nStart; b <= nBar; ++b) {
        if (b == nFirst) {
            // Bars before the ADX window (whose smoothing windows were not whole) do not count.
            s.nFront = s.nDX = 0;
            s.dU = s.dV = 0.0;
        }
        StepWalk(s, b, v);
    }
}

[[gnu::always_inline]] inline bool CDMI::ComputeAt(int nIndex, Sums& s, std::array<double, 4>& v)
{
    if (s.nBar == nIndex - 1 && m_walk.N == m_nPeriod && m_walk.M == m_nADXPeriod)
        return StepWalk(s, nIndex, v); // walking up: one step of the kept sums
    const bool bValue = ComputeCold(nIndex, v);
    s = m_walk.sums;
    return bValue;
}

bool CDMI::ComputeCold(int nIndex, std::array<double, 4>& v)
{
    const int N = m_nPeriod, M = m_nADXPeriod;
    // Every smoothing walked from its own start; the state is built for the bars after.
    BuildWalk(nIndex);
    const kdata_t* pBars = m_pKData->GetData();
    const int kN = m_walk.kN;
    const DirectionalMove now = SmoothedMove(pBars, nIndex, N, kN);
    // A bar without range has no direction: no value rather than 0/0.
    if (!(std::fabs(now.dTR) >= 0.0001))
        return false;
    double dADX = 0.0, dADXR = 0.0;
    bool bAny = false;
    for (int j = std::max(1, nIndex - (m_walk.kM - 1)); j <= nIndex; ++j) {
        const DirectionalMove m = j == nIndex ? now : SmoothedMove(pBars, j, N, kN);
        if (!(std::fabs(m.dTR) >= 0.0001))
            continue;
        const double dPlusDI = m.dPlus * 100.0 / m.dTR, dMinusDI = m.dMinus * 100.0 / m.dTR;
        if (!(std::fabs(dPlusDI + dMinusDI) >= 0.0001))
            continue;
        const double dDX = 100.0 * std::fabs(dPlusDI - dMinusDI) / (dPlusDI + dMinusDI);
        if (!bAny) {
            dADX = tech::EmaStep(2.0 * dDX / (M + 1), dDX, M);
            dADXR = tech::EmaStep(2.0 * dADX / (M + 1), dADX, M);
        } else {
            dADX = tech::EmaStep(dADX, dDX, M);
            dADXR = tech::EmaStep(dADXR, dADX, M);
        }
        bAny = true;
    }
    v = {now.dPlus * 100.0 / now.dTR, now.dMinus * 100.0 / now.dTR, dADX, dADXR};
    return true;
}

BOOL CDMI::ComputeLines4(double* p1, double* p2, double* p3, double* p4, int nIndex, BOOL bUseLast)
{
    if (!PrepareCompute(nIndex) || nIndex < m_nPeriod || nIndex < m_nADXPeriod)
        return FALSE;
    return ComputeCached<4>(nIndex, {p1, p2, p3, p4},
                            [&](std::array<double, 4>& v) { return ComputeAt(nIndex, m_walk.sums, v); });
}

// --- CARBR --------------------------------------------------------------------------------------

CARBR::CARBR(CKData* pKData) : CTechnique(pKData)
{
    CARBR::LoadDefaultParams();
}

void CARBR::LoadDefaultParams()
{
    m_nPeriod = 26;
    m_nStrongBuyIntensity = 15;
    m_nStrongSellIntensity = -15;
    m_nBuyIntensity = 10;
    m_nSellIntensity = -10;
}

BOOL CARBR::CheckParams()
{
    return IsPeriod(m_nPeriod) && IsIntensity(m_nStrongBuyIntensity) && IsIntensity(m_nStrongSellIntensity) &&
           IsIntensity(m_nBuyIntensity) && IsIntensity(m_nSellIntensity);
}

BOOL CARBR::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    if (!ClipRange(nStart, nEnd))
        return FALSE;
    CRangeAccumulator range;
    if (nStart <= nEnd)
        LoadDefaultsIfInvalid();
    // The whole range in one loop, the parameters checked once; the sums step from bar to bar,
    // in a copy the loop keeps in registers.
    Sums sums = m_aSums;
    FillLines<2>(std::max(nStart, m_nPeriod), nEnd, range,
                 [&](int i, std::array<double, 2>& v, bool) { return ComputeAt(i, sums, v); });
    m_aSums = sums;
    return range.Finish(pdMin, pdMax);
}

void CARBR::ReleaseCache()
{
    CTechnique::ReleaseCache();
    m_aSums.Reset();
}

[[gnu::always_inline]] inline bool CARBR::ComputeAt(int nIndex, Sums& s, std::array<double, 2>& v)
{
    const kdata_t* pBars = m_pKData->GetData();
    const int N = m_nPeriod;
    const auto [dUp, dDown, dStrong, dWeak] = s.At(nIndex, N, [pBars](int b) {
        const kdata_t& bar = pBars[b];
        const double dPrevClose = pBars[b - 1].m_fClose;
        return Sums::Terms{double(bar.m_fHigh) - bar.m_fOpen, double(bar.m_fOpen) - bar.m_fLow,
                           PositivePart(bar.m_fHigh - dPrevClose), PositivePart(dPrevClose - bar.m_fLow)};
    });
    if (!(dDown >= 0.0001) || !(dWeak >= 0.0001))
        return false;
    v = {dUp * 100.0 / dDown, dStrong * 100.0 / dWeak};
    return true;
}

BOOL CARBR::ComputeLines2(double* p1, double* p2, int nIndex, BOOL bUseLast)
{
    if (!PrepareCompute(nIndex) || nIndex < m_nPeriod)
        return FALSE;
    return ComputeCached<2>(nIndex, {p1, p2}, [&](std::array<double, 2>& v) { return ComputeMissed(nIndex, v); });
}

bool CARBR::ComputeMissed(int nIndex, std::array<double, 2>& v)
{
    return ComputeAt(nIndex, m_aSums, v);
}

int CARBR::SignalAt(int nIndex, int* pnReason)
{
    SetReason(pnReason, REASON_NONE);
    double dAR = 0.0, dBR = 0.0;
    if (!ComputeLines2(&dAR, &dBR, nIndex, FALSE))
        return 0;
    int nCross = REASON_NONE;
    SignalByLineCross(nIndex, m_nStrongBuyIntensity, m_nStrongSellIntensity, &nCross);
    if ((dAR < 50.0 || dBR < 50.0) && nCross == REASON_GOLDEN_CROSS) {
        SetReason(pnReason, REASON_GOLDEN_CROSS);
        return m_nStrongBuyIntensity;
    }
    if ((dAR > 180.0 || dBR > 300.0) && nCross == REASON_DEAD_CROSS) {
        SetReason(pnReason, REASON_DEAD_CROSS);
        return m_nStrongSellIntensity;
    }
    return PickSignal(dAR < 50.0, m_nBuyIntensity, REASON_LOW_ZONE,
                      dAR > 200.0, m_nSellIntensity, REASON_HIGH_ZONE, pnReason);
}

// --- CCR ----------------------------------------------------------------------------------------

CCR::CCR(CKData* pKData) : CTechnique(pKData)
{
    CCR::LoadDefaultParams();
}

void CCR::LoadDefaultParams()
{
    m_nPeriod = 26;
    m_nMAPeriod1 = 10;
    m_nMAPeriod2 = 20;
    m_nMAPeriod3 = 40;
    m_nMAPeriod4 = 62;
    m_nBuyIntensity = 10;
    m_nSellIntensity = -10;
}

BOOL CCR::CheckParams()
{
    return IsPeriod(m_nPeriod) && IsPeriod(m_nMAPeriod1) && IsPeriod(m_nMAPeriod2) && IsPeriod(m_nMAPeriod3) &&
           IsPeriod(m_nMAPeriod4) && IsIntensity(m_nBuyIntensity) && IsIntensity(m_nSellIntensity);
}

void CCR::ReleaseCache()
{
    CTechnique::ReleaseCache();
    m_sums.Reset();
    m_crMet = tech::CRecentValues();
}

CCR::Averages CCR::AveragesOf() const
{
    Averages a = {{m_nMAPeriod1, m_nMAPeriod2, m_nMAPeriod3, m_nMAPeriod4}, 0, {}};
    a.nLongest = *std::max_element(a.anPeriods, a.anPeriods + 4);
    for (int k = 0; k < 4; ++k)
        a.adScale[k] = 1.0 / a.anPeriods[k];
    return a;
}

BOOL CCR::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    if (!ClipRange(nStart, nEnd))
        return FALSE;
    CRangeAccumulator range;
    if (nStart <= nEnd)
        LoadDefaultsIfInvalid();
    // The whole range in one loop, the parameters checked once; the sums and the CR values met
    // step from bar to bar, the sums in copies the loop keeps out of the object.
    const Averages a = AveragesOf();
    Sums sums = m_sums;
    FillLines<5>(std::max(nStart, m_nPeriod + a.nLongest - 1), nEnd, range,
                 [&](int i, std::array<double, 5>& v, bool) { return ComputeAt(i, a, sums, v); });
    m_sums = sums;
    return range.Finish(pdMin, pdMax);
}

[[gnu::always_inline]] inline bool CCR::CrAt(int nIndex, Sums& s, double& dCR)
{
    const kdata_t* pBars = m_pKData->GetData();
    const auto [dUp, dDown] = s.At(nIndex, m_nPeriod, [pBars](int b) {
        const kdata_t& prev = pBars[b - 1];
        const double dMid = (double(prev.m_fLow) + prev.m_fHigh + prev.m_fOpen + prev.m_fClose) / 4.0;
        return Sums::Terms{PositivePart(pBars[b].m_fHigh - dMid), PositivePart(dMid - pBars[b].m_fLow)};
    });
    if (!(dDown >= 0.0001))
        return false;
    dCR = dUp * 100.0 / dDown;
    return std::isfinite(dCR);
}

BOOL CCR::ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast)
{
    if (!PrepareCompute(nIndex) || nIndex < m_nPeriod)
        return FALSE;
    return ComputeCached<1>(nIndex, {pdValue},
                            [&](std::array<double, 1>& v) { return CrAt(nIndex, m_sums, v[0]); });
}

BOOL CCR::ComputeLines5(double* p1, double* p2, double* p3, double* p4, double* p5, int nIndex, BOOL bUseLast)
{
    if (!PrepareCompute(nIndex))
        return FALSE;
    if (nIndex + 1 < m_nPeriod + std::max({m_nMAPeriod1, m_nMAPeriod2, m_nMAPeriod3, m_nMAPeriod4}))
        return FALSE;
    return ComputeCached<5>(nIndex, {p1, p2, p3, p4, p5}, [&](std::array<double, 5>& v) {
        return ComputeAt(nIndex, AveragesOf(), m_sums, v);
    });
}

[[gnu::always_inline]] inline bool CCR::ComputeAt(int nIndex, const Averages& a, Sums& s, std::array<double, 5>& v)
{
    tech::CRecentValues& met = m_crMet;
    if (met.nBar != nIndex - 1 || !std::equal(a.anPeriods, a.anPeriods + 4, m_anCrMetPeriods))
        return ComputeCold(nIndex, a, v);
    // Walking up: the CR values met so far are kept, and this bar adds its own, taken from the
    // walk's sums rather than through the line's own computation.
    met.nBar = nIndex;
    if (!CrAt(nIndex, s, v[0]))
        return false;
    met.Push(v[0]);
    if (met.Count() < a.nLongest + 1) {
        // The line alone is cached wherever it has a value.
        WriteCache(nIndex, &v[0], nullptr, nullptr, nullptr, nullptr, nullptr);
        return false;
    }
    for (std::size_t k = 0; k < 4; ++k)
        v[k + 1] = met.Sum(k) * a.adScale[k];
    return true;
}

bool CCR::ComputeCold(int nIndex, const Averages& a, std::array<double, 5>& v)
{
    tech::CRecentValues& met = m_crMet;
    // The CR values of the bars where it has one, newest first, from nIndex down until the
    // averages have all they need. The bars that would do when every one has a value are
    // computed upward, so that the window sums step from bar to bar; the rest downward.
    const int nLongest = a.nLongest;
    const int nLow = std::max(m_nPeriod, nIndex - nLongest);
    std::vector<double> adMet;
    double d = 0.0;
    bool bValue = false;
    for (int j = nLow; j <= nIndex; ++j)
        if ((bValue = ComputeLines1(&d, j, FALSE)))
            adMet.push_back(d);
    if (!bValue) {
        met.nBar = -1;
        return false;
    }
    v[0] = d;
    std::reverse(adMet.begin(), adMet.end());
    for (int j = nLow - 1; j >= m_nPeriod && static_cast<int>(adMet.size()) < nLongest + 1; --j)
        if (ComputeLines1(&d, j, FALSE))
            adMet.push_back(d);
    double adSum[4] = {};
    const int nMet = static_cast<int>(adMet.size());
    for (int k = 0; k < 4; ++k)
        for (int j = 0; j < a.anPeriods[k] && j < nMet; ++j)
            adSum[k] += adMet[static_cast<std::size_t>(j)];
    met.Start(nLongest + 1, a.anPeriods, 4);
    std::copy(a.anPeriods, a.anPeriods + 4, m_anCrMetPeriods);
    for (auto it = adMet.rbegin(); it != adMet.rend(); ++it)
        met.Push(*it);
    met.nBar = nIndex;
    if (nMet < nLongest + 1)
        return false;
    for (int k = 0; k < 4; ++k)
        v[static_cast<std::size_t>(k) + 1] = adSum[k] / a.anPeriods[k];
    return true;
}

int CCR::SignalAt(int nIndex, int* pnReason)
{
    SetReason(pnReason, REASON_NONE);
    double dCR = 0.0;
    if (!ComputeLines1(&dCR, nIndex, FALSE))
        return 0;
    return PickSignal(dCR < 40.0, m_nBuyIntensity, REASON_LOW_ZONE,
                      dCR > 300.0, m_nSellIntensity, REASON_HIGH_ZONE, pnReason);
}
