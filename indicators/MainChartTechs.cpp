// Sections: CBBI; CBOLL; CPV; CSAR; CMIKE.
#include "indicators/MainChartTechs.h"

#include "indicators/TechMath.h"

#include <algorithm>
#include <limits>

namespace {

// The mean close of the n bars ending at nLast (which must lie inside the bars) from a running
// sum and 1 / n, not a number where a close of the window is not a price (what CKData::GetMA
// refuses).
[[gnu::always_inline]] inline double MeanClose(tech::CWindowSum& sum, const kdata_t* pBars, int nLast, int n,
                                               double dInverse)
{
    return sum.At(nLast, n, [pBars](int b) {
               const float f = pBars[b].m_fClose;
               return std::isfinite(f) && f > 0.0f ? double(f) : std::numeric_limits<double>::quiet_NaN();
           }) *
           dInverse;
}

// A close that CKData::GetMA averages: finite and above 0.
inline bool IsPrice(float f)
{
    return (f > 0.0f) & (f <= std::numeric_limits<float>::max());
}

// Compared element by element: std::array's operator== may call memcmp for every bar.
inline bool SamePeriods(const std::array<int, 4>& a, const std::array<int, 4>& b)
{
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2] && a[3] == b[3];
}

// Running sums are summed afresh after this many steps, so that rounding cannot build up along a
// long walk.
constexpr int kStepsBeforeResum = 512;

} // namespace

struct CMainChartFill {
    // The value range of the N lines over nStart..nEnd, as the walk of LineRangeOf gives it, in one
    // loop: a bar's cached lines, else compute(i, values), stored when the bar has a value; the
    // bars before t.FirstBar() have none. The loop is written here rather than through a shared
    // one so that the running state compute keeps, and the extremes met, stay in registers.
    template <int N, class T, class Compute>
    static BOOL Range(T& t, int nStart, int nEnd, double* pdMin, double* pdMax, Compute&& compute)
    {
        if (!t.ClipRange(nStart, nEnd))
            return FALSE;
        if (nStart <= nEnd)
            t.LoadDefaultsIfInvalid();
        typename T::CRangeAccumulator range;
        std::array<double, N> v{};
        for (int i = std::max(nStart, t.FirstBar()); i <= nEnd; ++i)
            if (t.template CachedLinesAt<N>(i, v.data()) ||
                (compute(i, v.data()) && t.template StoreComputed<N>(i, v.data())))
                range.template Add<N>(v.data());
        // Finished on a copy: the one the loop adds to never has its address taken.
        typename T::CRangeAccumulator met = range;
        return met.Finish(pdMin, pdMax);
    }
};

// --- CBBI ---------------------------------------------------------------------------------------

CBBI::CBBI(CKData* pKData) : CTechnique(pKData)
{
    CBBI::LoadDefaultParams();
}

void CBBI::LoadDefaultParams()
{
    m_nPeriod1 = 3;
    m_nPeriod2 = 6;
    m_nPeriod3 = 12;
    m_nPeriod4 = 24;
    m_nBuyIntensity = 10;
    m_nSellIntensity = -10;
}

BOOL CBBI::CheckParams()
{
    return IsPeriod(m_nPeriod1) && IsPeriod(m_nPeriod2) && IsPeriod(m_nPeriod3) && IsPeriod(m_nPeriod4) &&
           IsIntensity(m_nBuyIntensity) && IsIntensity(m_nSellIntensity);
}

BOOL CBBI::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    LoadDefaultsIfInvalid();
    const std::array<int, 4> anPeriod = Periods();
    const kdata_t* pBars = m_pKData ? m_pKData->GetData() : nullptr;
    CMeans means = MeansFor(anPeriod);
    const BOOL bAny = CMainChartFill::Range<1>(*this, nStart, nEnd, pdMin, pdMax,
                                               [&](int i, double* v) { return LineAt(means, pBars, anPeriod, i, v[0]); });
    m_means = means;
    return bAny;
}

BOOL CBBI::ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast)
{
    if (!PrepareCompute(nIndex))
        return FALSE;
    return ComputeCached<1>(nIndex, {pdValue}, [&](std::array<double, 1>& v) {
        if (nIndex < FirstBar())
            return FALSE;
        const std::array<int, 4> anPeriod = Periods();
        m_means = MeansFor(anPeriod);
        return LineAt(m_means, m_pKData->GetData(), anPeriod, nIndex, v[0]);
    });
}

int CBBI::FirstBar() const
{
    return std::max(std::max(m_nPeriod1, m_nPeriod2), std::max(m_nPeriod3, m_nPeriod4)) - 1;
}

CBBI::CMeans CBBI::MeansFor(const std::array<int, 4>& anPeriod) const
{
    return SamePeriods(anPeriod, m_means.anPeriod) ? m_means : CMeans();
}

[[gnu::always_inline]] inline BOOL CBBI::LineAt(CMeans& means, const kdata_t* pBars, const std::array<int, 4>& anPeriod,
                                                int nIndex, double& dValue)
{
    if (nIndex == means.nLast + 1 && means.nSteps < kStepsBeforeResum) {
        // The windows of the bar before hold prices only: the close that comes in is checked.
        const kdata_t* pBar = pBars + nIndex;
        const float fIn = pBar->m_fClose;
        if (!IsPrice(fIn)) {
            means.nLast = -1;
            return FALSE;
        }
        // Written out, so that the sums stay in registers along a fill; the bars that leave are
        // found at fixed distances from the bar that comes in.
        means.adSum[0] += double(fIn) - double(pBar[-anPeriod[0]].m_fClose);
        means.adSum[1] += double(fIn) - double(pBar[-anPeriod[1]].m_fClose);
        means.adSum[2] += double(fIn) - double(pBar[-anPeriod[2]].m_fClose);
        means.adSum[3] += double(fIn) - double(pBar[-anPeriod[3]].m_fClose);
        ++means.nSteps;
        means.nLast = nIndex;
    } else if (nIndex != means.nLast) {
        means = SumAfresh(pBars, anPeriod, nIndex);
        if (means.nLast < 0)
            return FALSE;
    }
    dValue = (means.adSum[0] * means.adInverse[0] + means.adSum[1] * means.adInverse[1] +
              means.adSum[2] * means.adInverse[2] + means.adSum[3] * means.adInverse[3]) /
             4.0;
    return TRUE;
}

// The windows at nIndex summed directly; none (nLast -1) where a close of them is not a price.
CBBI::CMeans CBBI::SumAfresh(const kdata_t* pBars, const std::array<int, 4>& anPeriod, int nIndex)
{
    CMeans means;
    bool bPrices = true;
    auto sum = [&](int n) {
        double dSum = 0.0;
        for (int b = nIndex - n + 1; b <= nIndex; ++b) {
            const float f = pBars[b].m_fClose;
            bPrices = bPrices && IsPrice(f);
            dSum += f;
        }
        return dSum;
    };
    means.adSum = {sum(anPeriod[0]), sum(anPeriod[1]), sum(anPeriod[2]), sum(anPeriod[3])};
    means.adInverse = {1.0 / anPeriod[0], 1.0 / anPeriod[1], 1.0 / anPeriod[2], 1.0 / anPeriod[3]};
    if (bPrices) {
        means.anPeriod = anPeriod;
        means.nLast = nIndex;
    }
    return means;
}

void CBBI::ReleaseCache()
{
    CTechnique::ReleaseCache();
    m_means = CMeans();
}

int CBBI::SignalAt(int nIndex, int* pnReason)
{
    SetReason(pnReason, REASON_NONE);
    double dLow = 0.0, dHigh = 0.0, dBefore = 0.0, dNow = 0.0;
    if (nIndex < 1 || !GetPriceBand(nIndex, 0, 0.4, 0.6, &dLow, &dHigh, nullptr) ||
        !ComputeLines1(&dBefore, nIndex - 1, FALSE) || !ComputeLines1(&dNow, nIndex, FALSE))
        return 0;
    const kdata_t& prev = Bar(nIndex - 1);
    const kdata_t& bar = Bar(nIndex);
    const bool bBuy = bar.m_fClose < dLow && dBefore > prev.m_fLow && dNow < bar.m_fLow;
    const bool bSell = bar.m_fClose > dHigh && dBefore < prev.m_fHigh && dNow > bar.m_fHigh;
    return PickSignal(bBuy, m_nBuyIntensity, REASON_GOLDEN_CROSS, bSell, m_nSellIntensity, REASON_DEAD_CROSS, pnReason);
}

// --- CBOLL --------------------------------------------------------------------------------------

CBOLL::CBOLL(CKData* pKData) : CTechnique(pKData)
{
    CBOLL::LoadDefaultParams();
}

void CBOLL::LoadDefaultParams()
{
    m_dUpperFactor = 2.0;
    m_dLowerFactor = 2.0;
    m_nPeriod = 20;
    m_nBuyIntensity = 10;
    m_nSellIntensity = -10;
}

BOOL CBOLL::CheckParams()
{
    return IsFactor(m_dUpperFactor) && IsFactor(m_dLowerFactor) && IsPeriod(m_nPeriod) &&
           IsIntensity(m_nBuyIntensity) && IsIntensity(m_nSellIntensity);
}

int CBOLL::FirstBar() const
{
    // A period of 1 has no values.
    return m_nPeriod < 2 ? std::numeric_limits<int>::max() : m_nPeriod - 1;
}

BOOL CBOLL::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    // The running windows copied for the loop and back after it, so that they are the loop's own.
    tech::CWindowSum closes = WindowSum(0);
    CSquaresWindow squares = m_squares;
    const BOOL bAny = CMainChartFill::Range<3>(*this, nStart, nEnd, pdMin, pdMax,
                                              [&](int i, double* v) { return LinesAt(closes, squares, i, v); });
    WindowSum(0) = closes;
    m_squares = squares;
    return bAny;
}

BOOL CBOLL::ComputeLines3(double* p1, double* p2, double* p3, int nIndex, BOOL bUseLast)
{
    if (!PrepareCompute(nIndex) || m_nPeriod < 2)
        return FALSE;
    return ComputeCached<3>(nIndex, {p1, p2, p3},
                            [&](std::array<double, 3>& v) { return LinesAt(WindowSum(0), m_squares, nIndex, v.data()); });
}

[[gnu::always_inline]] inline BOOL CBOLL::LinesAt(tech::CWindowSum& closes, CSquaresWindow& squares, int nIndex,
                                                  double* v) const
{
    const int N = m_nPeriod;
    if (N < 2 || nIndex + 1 < N)
        return FALSE;
    const kdata_t* pBars = m_pKData->GetData();
    const double dMiddle = MeanClose(closes, pBars, nIndex, N, squares.Inverse(N));
    if (!std::isfinite(dMiddle))
        return FALSE;
    const double dSquares =
        squares.At(nIndex, N, dMiddle, [pBars](int b) { return static_cast<double>(pBars[b].m_fClose); });
    const double dDeviation = std::sqrt(dSquares * squares.InverseLess());
    v[0] = dMiddle;
    v[1] = dMiddle + m_dUpperFactor * dDeviation;
    v[2] = dMiddle - m_dLowerFactor * dDeviation;
    return TRUE;
}

template <typename F>
[[gnu::always_inline]] inline double CBOLL::CSquaresWindow::At(int nLast, int n, double dMean, F&& price)
{
    if (nLast == m_nLast + 1 && n == m_nWindow && m_nSteps < n) {
        const double dIn = price(nLast) - m_dAnchor;
        const double dOut = price(nLast - n) - m_dAnchor;
        m_dSum += dIn;
        m_dSum -= dOut;
        m_dSquares += dIn * dIn;
        m_dSquares -= dOut * dOut;
        ++m_nSteps;
    } else if (nLast != m_nLast || n != m_nWindow) {
        m_dAnchor = dMean;
        m_dSum = m_dSquares = 0.0;
        for (int b = nLast - n + 1; b <= nLast; ++b) {
            const double d = price(b) - m_dAnchor;
            m_dSum += d;
            m_dSquares += d * d;
        }
        m_dFreshSquares = m_dSquares;
        m_dFreshRoot = std::sqrt(n * m_dFreshSquares);
        m_dHalfInverseRoot = 0.5 / m_dFreshRoot;
        m_dInverse = 1.0 / n;
        m_dInverseLess = 1.0 / (n - 1);
        m_nSteps = 0;
    }
    m_nLast = nLast;
    m_nWindow = n;
    const double dSquares = m_dSquares - m_dSum * m_dSum * m_dInverse;
    // A bound of the rounding: every addition since the fresh sum rounded a partial sum of terms
    // of the fresh window and the current one, whose offsets sum to at most the fresh root plus
    // dRoot, the square root of n times the current squares.
    const double dOps = 2.0 * m_nSteps + n;
    const double dSquaresMet = m_dFreshSquares + std::fabs(m_dSquares);
    const double dMeanOffset = 2.0 * std::fabs(m_dSum) * m_dInverse;
    auto bound = [&](double dRoot) {
        return 4.0 * std::numeric_limits<double>::epsilon() *
               (dOps * dSquaresMet + dMeanOffset * dOps * (m_dFreshRoot + dRoot) + dSquaresMet);
    };
    // Taken when the bound is below 1e-11 of it (a far smaller error than the lines may carry).
    // The root is first estimated from above without taking it, (a + r^2) / 2r >= sqrt(a) for the
    // fresh root r, widened far beyond its rounding: where the estimate passes, so would the root.
    const double dRootSquared = n * std::fabs(m_dSquares);
    const double dRootAbove = (dRootSquared + m_dFreshRoot * m_dFreshRoot) * m_dHalfInverseRoot * (1.0 + 1e-9);
    if (dSquares >= bound(dRootAbove) * 1e11 || dSquares >= bound(std::sqrt(dRootSquared)) * 1e11)
        return dSquares;
    return tech::SumOver(nLast - n + 1, nLast, [&](int b) {
        const double d = price(b) - dMean;
        return d * d;
    });
}

void CBOLL::ReleaseCache()
{
    CTechnique::ReleaseCache();
    m_squares = CSquaresWindow();
}

int CBOLL::SignalAt(int nIndex, int* pnReason)
{
    SetReason(pnReason, REASON_NONE);
    double dMiddle = 0.0, dUpper = 0.0, dLower = 0.0;
    if (!ComputeLines3(&dMiddle, &dUpper, &dLower, nIndex, FALSE))
        return 0;
    const double dClose = Bar(nIndex).m_fClose;
    return PickSignal(dClose < dLower, m_nBuyIntensity, REASON_BELOW_BAND,
                      dClose > dUpper, m_nSellIntensity, REASON_ABOVE_BAND, pnReason);
}

// --- CPV ----------------------------------------------------------------------------------------

CPV::CPV(CKData* pKData) : CTechnique(pKData)
{
}

BOOL CPV::CheckParams()
{
    return TRUE;
}

int CPV::FirstBar() const
{
    return 0;
}

BOOL CPV::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    const kdata_t* pBars = m_pKData ? m_pKData->GetData() : nullptr;
    return CMainChartFill::Range<1>(*this, nStart, nEnd, pdMin, pdMax,
                                    [pBars](int i, double* v) { return LineAt(pBars[i], v[0]); });
}

BOOL CPV::ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast)
{
    if (!PrepareCompute(nIndex))
        return FALSE;
    return ComputeCached<1>(nIndex, {pdValue}, [&](std::array<double, 1>& v) { return LineAt(Bar(nIndex), v[0]); });
}

[[gnu::always_inline]] inline BOOL CPV::LineAt(const kdata_t& bar, double& dValue)
{
    // A bar without trading has no value (and so is never cached).
    if (!(bar.m_fVolume > 0.0001f) || !(bar.m_fAmount > 0.0001f))
        return FALSE;
    const double dLow = bar.m_fLow, dHigh = bar.m_fHigh;
    double g = static_cast<double>(bar.m_fAmount) / bar.m_fVolume;
    int k = 0;
    for (; dLow > g && k < 10; ++k)
        g *= 10.0;
    for (; dHigh < g && k < 20; ++k)
        g /= 10.0;
    dValue = dLow > g ? (dLow + dHigh + bar.m_fOpen + bar.m_fClose) / 4.0 : g;
    return TRUE;
}

// --- CSAR ---------------------------------------------------------------------------------------

namespace {

// The running state of SAR as it is cached, one element per cache line.
enum SarSlot { kSarValue, kSarTrend, kSarReversal, kSarAccel, kSarHighest, kSarLowest };
// Values of the reversal slot: a restart is due in the opposite direction (a crossing) or in the
// initial direction (a start that could not be placed).
constexpr double kCrossed = 1.0;
constexpr double kStartPending = 2.0;

// The highest high and the lowest low of the bars nFirst..nLast (nFirst <= nLast), values that
// are not numbers passed over, with maxsd and minsd rather than a jump per bar: restarts come at
// every crossing, and which bar holds an extreme follows no pattern a predictor could learn.
inline void ExtremesOf(const kdata_t* pBars, int nFirst, int nLast, double& dHigh, double& dLow)
{
    dHigh = std::numeric_limits<double>::lowest();
    dLow = std::numeric_limits<double>::max();
    for (int b = nFirst; b <= nLast; ++b) {
        dHigh = std::max(dHigh, double(pBars[b].m_fHigh));
        dLow = std::min(dLow, double(pBars[b].m_fLow));
    }
}

} // namespace

CSAR::CSAR(CKData* pKData) : CTechnique(pKData)
{
    CSAR::LoadDefaultParams();
    m_nTrend = 1;
    m_bReversal = FALSE;
    m_dAccel = 0.02;
    m_dHighest = -1.0;
    m_dLowest = -1.0;
}

void CSAR::LoadDefaultParams()
{
    m_nPeriod = 4;
    m_nInitialTrend = 1;
    m_dAccelStep = 0.02;
    m_dAccelMax = 0.2;
    m_nBuyIntensity = 10;
    m_nSellIntensity = -10;
}

BOOL CSAR::CheckParams()
{
    return IsPeriod(m_nPeriod) && m_nInitialTrend >= 0 && IsFactor(m_dAccelStep) && IsFactor(m_dAccelMax) &&
           IsIntensity(m_nBuyIntensity) && IsIntensity(m_nSellIntensity);
}

int CSAR::FirstBar() const
{
    return m_nPeriod - 1;
}

BOOL CSAR::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    // The state of the bar before, while the loop computes bar after bar. It stays in registers:
    // what is not inline gets copies of it.
    State st{};
    int nStateBar = -1;
    BOOL bValue = FALSE;
    const kdata_t* pBars = m_pKData ? m_pKData->GetData() : nullptr;
    const BOOL bAny = CMainChartFill::Range<1>(*this, nStart, nEnd, pdMin, pdMax, [&](int i, double* v) {
        if (nStateBar >= 0 && nStateBar == i - 1) {
            bValue = StepKept(pBars, i, st);
        } else {
            State stAt{};
            bValue = StateAt(i, stAt);
            st = stAt;
        }
        nStateBar = i;
        v[0] = st[kSarValue];
        return bValue;
    });
    if (nStateBar >= 0) {
        m_last = st;
        m_nLastBar = nStateBar;
        m_bLastValue = bValue;
        if (bValue)
            Publish(m_last);
    }
    return bAny;
}

[[gnu::always_inline]] inline BOOL CSAR::Restart(const kdata_t* pBars, int i, State& st, bool bFlip) const
{
    // The extremes of the last N bars, the acceleration back to its step, and the line at the
    // extreme opposite to the direction.
    if (!std::isfinite(pBars[i].m_fHigh) || !std::isfinite(pBars[i].m_fLow))
        return FALSE;
    const int N = m_nPeriod;
    const double dTrend = bFlip ? (st[kSarTrend] != 0.0 ? 0.0 : 1.0) : double(m_nInitialTrend);
    st[kSarTrend] = dTrend;
    ExtremesOf(pBars, i - N + 1, i, st[kSarHighest], st[kSarLowest]);
    st[kSarAccel] = m_dAccelStep;
    st[kSarReversal] = 0.0;
    st[kSarValue] = dTrend != 0.0 ? st[kSarLowest] : st[kSarHighest];
    return TRUE;
}

BOOL CSAR::Seed(State& st) const
{
    st = {0.0, double(m_nInitialTrend), 0.0, m_dAccelStep, -1.0, -1.0};
    if (Restart(m_pKData->GetData(), m_nPeriod - 1, st, false))
        return TRUE;
    st[kSarReversal] = kStartPending;
    return FALSE;
}

[[gnu::always_inline]] inline BOOL CSAR::Step(const kdata_t* pBars, int i, State& st) const
{
    // Both ways check the bars before they change the state.
    if (st[kSarReversal] != 0.0)
        return Restart(pBars, i, st, st[kSarReversal] == kCrossed);
    const kdata_t& prev = pBars[i - 1];
    const kdata_t& bar = pBars[i];
    if (!std::isfinite(prev.m_fHigh) || !std::isfinite(prev.m_fLow) || !std::isfinite(bar.m_fHigh) ||
        !std::isfinite(bar.m_fLow))
        return FALSE;
    double& dSar = st[kSarValue];
    double& dAccel = st[kSarAccel];
    // The step uses the acceleration as it stood before this bar and the previous bar's extreme,
    // then raises the acceleration when that bar made a new extreme of the run. New extremes and
    // crossings come in no order a branch predictor could learn: both are selected without a jump.
    const double dRaised = std::min(dAccel + m_dAccelStep, m_dAccelMax);
    if (st[kSarTrend] != 0.0) {
        const double dHigh = prev.m_fHigh;
        dSar += dAccel * (dHigh - dSar);
        dAccel = tech::IfAbove(dHigh, st[kSarHighest], dRaised, dAccel);
        st[kSarHighest] = std::max(st[kSarHighest], dHigh);
        st[kSarReversal] = tech::IfAbove(dSar, bar.m_fLow, kCrossed, 0.0);
    } else {
        const double dLow = prev.m_fLow;
        dSar -= dAccel * (dSar - dLow);
        dAccel = tech::IfAbove(st[kSarLowest], dLow, dRaised, dAccel);
        st[kSarLowest] = std::min(st[kSarLowest], dLow);
        st[kSarReversal] = tech::IfAbove(bar.m_fHigh, dSar, kCrossed, 0.0);
    }
    return TRUE;
}

[[gnu::always_inline]] inline void CSAR::KeepFirst(int i, const State& st)
{
    if (i != m_nWalked + 1 || i >= m_nKeepBars)
        return;
    m_nWalked = i;
    const int nSince = i - (m_nPeriod - 1);
    if (nSince % kStateEvery == 0)
        m_aKept[static_cast<std::size_t>(nSince / kStateEvery)] = st;
}

[[gnu::always_inline]] inline BOOL CSAR::StepKept(const kdata_t* pBars, int i, State& st)
{
    const BOOL bValue = Step(pBars, i, st);
    KeepFirst(i, st);
    return bValue;
}

void CSAR::Publish(const State& st)
{
    m_nTrend = static_cast<int>(st[kSarTrend]);
    m_bReversal = st[kSarReversal] == kCrossed;
    m_dAccel = st[kSarAccel];
    m_dHighest = st[kSarHighest];
    m_dLowest = st[kSarLowest];
}

BOOL CSAR::StateAt(int nIndex, State& st)
{
    const int nStart = m_nPeriod - 1;
    if (nIndex < nStart)
        return FALSE;
    if (m_nKeptPeriod != m_nPeriod) {
        m_nKeptPeriod = m_nPeriod;
        m_nKeepBars = BarCount();
        m_aKept.assign(static_cast<std::size_t>(std::max(0, m_nKeepBars - nStart) / kStateEvery + 1), State{});
        m_nWalked = -1;
        m_nLastBar = -1;
    }
    BOOL bValue = m_bLastValue;
    if (nIndex == m_nLastBar) {
        st = m_last;
    } else {
        int i = nStart + 1;
        // The state of the bar before, when one was kept: bar 0 has none to step from.
        if (m_nLastBar >= nStart && nIndex - 1 == m_nLastBar) {
            st = m_last;
            i = nIndex;
        } else if (const int nFrom = std::min(nIndex - 1, m_nWalked); nFrom >= nStart) {
            const int nKept = (nFrom - nStart) / kStateEvery;
            st = m_aKept[static_cast<std::size_t>(nKept)];
            i = nStart + nKept * kStateEvery + 1;
        } else {
            // A walk from the first bar of the line, which caches every value it passes.
            bValue = Seed(st);
            KeepFirst(nStart, st);
            if (bValue && nIndex > nStart)
                WriteCache(nStart, &st[kSarValue], nullptr, nullptr, nullptr, nullptr, nullptr);
        }
        const kdata_t* pBars = m_pKData->GetData();
        for (; i <= nIndex; ++i) {
            bValue = StepKept(pBars, i, st);
            if (bValue && i < nIndex)
                WriteCache(i, &st[kSarValue], nullptr, nullptr, nullptr, nullptr, nullptr);
        }
        m_last = st;
        m_nLastBar = nIndex;
        m_bLastValue = bValue;
    }
    if (bValue)
        Publish(st);
    return bValue;
}

void CSAR::ReleaseCache()
{
    CTechnique::ReleaseCache();
    std::vector<State>().swap(m_aKept);
    m_nKeptPeriod = 0;
    m_nKeepBars = 0;
    m_nWalked = -1;
    m_nLastBar = -1;
}

BOOL CSAR::ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast)
{
    if (!PrepareCompute(nIndex) || nIndex + 1 < m_nPeriod)
        return FALSE;
    return ComputeCached<1>(nIndex, {pdValue}, [&](std::array<double, 1>& v) {
        State adState{};
        if (!StateAt(nIndex, adState))
            return FALSE;
        v[0] = adState[kSarValue];
        return TRUE;
    });
}

int CSAR::SignalAt(int nIndex, int* pnReason)
{
    SetReason(pnReason, REASON_NONE);
    State adState{};
    if (!PrepareCompute(nIndex) || nIndex + 1 < m_nPeriod || !StateAt(nIndex, adState) ||
        adState[kSarReversal] != kCrossed)
        return 0;
    if (adState[kSarTrend] == 0.0) {
        SetReason(pnReason, REASON_RISING);
        return m_nBuyIntensity;
    }
    SetReason(pnReason, REASON_FALLING);
    return m_nSellIntensity;
}

// --- CMIKE --------------------------------------------------------------------------------------

CMIKE::CMIKE(CKData* pKData) : CTechnique(pKData)
{
    CMIKE::LoadDefaultParams();
}

void CMIKE::LoadDefaultParams()
{
    m_nPeriod = 12;
}

BOOL CMIKE::CheckParams()
{
    return IsPeriod(m_nPeriod);
}

int CMIKE::FirstBar() const
{
    return m_nPeriod - 1;
}

BOOL CMIKE::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    Lags lags = m_lags;
    // The windows moved out for the loop and back after it, so that they are the loop's own.
    CBlockExtreme<true> highs = std::move(m_highs);
    CBlockExtreme<false> lows = std::move(m_lows);
    tech::CWindowSum& typicals = WindowSum(0);
    const BOOL bAny = CMainChartFill::Range<6>(*this, nStart, nEnd, pdMin, pdMax, [&](int i, double* v) {
        if (i + 1 < m_nPeriod)
            return FALSE;
        MoveLagsTo(lags, highs, lows, typicals, i);
        LinesOf(lags, v);
        return TRUE;
    });
    m_lags = lags;
    m_highs = std::move(highs);
    m_lows = std::move(lows);
    return bAny;
}

BOOL CMIKE::ComputeLines6(double* p1, double* p2, double* p3, double* p4, double* p5, double* p6, int nIndex,
                          BOOL bUseLast)
{
    if (!PrepareCompute(nIndex) || nIndex + 1 < m_nPeriod)
        return FALSE;
    return ComputeCached<6>(nIndex, {p1, p2, p3, p4, p5, p6}, [&](std::array<double, 6>& v) {
        MoveLagsTo(m_lags, m_highs, m_lows, WindowSum(0), nIndex);
        LinesOf(m_lags, v.data());
        return TRUE;
    });
}

[[gnu::always_inline]] inline void CMIKE::LinesOf(const Lags& g, double* v)
{
    // Every line weighs its terms of j = 0, 1, 2 by 1/2, 1/3 and 1/6, and each term blends the
    // extremes of lags j, j + 1 and j + 2 by the same weights: summed up, the lags 0..4 of the
    // extremes weigh 1/4, 1/3, 5/18, 1/9 and 1/36, and the typical prices of lags 1..3 1/2, 1/3
    // and 1/6. So the lines are sums of three blends, with no division at a bar.
    constexpr double kLag[5] = {1.0 / 4.0, 1.0 / 3.0, 5.0 / 18.0, 1.0 / 9.0, 1.0 / 36.0};
    const double H = g.adHH[0] * kLag[0] + g.adHH[1] * kLag[1] + g.adHH[2] * kLag[2] + g.adHH[3] * kLag[3] +
                     g.adHH[4] * kLag[4];
    const double L = g.adLL[0] * kLag[0] + g.adLL[1] * kLag[1] + g.adLL[2] * kLag[2] + g.adLL[3] * kLag[3] +
                     g.adLL[4] * kLag[4];
    const double T = g.adTyp[1] * (1.0 / 2.0) + g.adTyp[2] * (1.0 / 3.0) + g.adTyp[3] * (1.0 / 6.0);
    v[0] = 2.0 * H - L; // STOR
    v[1] = T + H - L;   // MIDR
    v[2] = 2.0 * T - L; // WEKR
    v[3] = 2.0 * T - H; // WEKS
    v[4] = T - H + L;   // MIDS
    v[5] = 2.0 * L - H; // STOS
    // A window whose highs or lows are none of them numbers has no extreme (its scan stays at
    // the lowest or the largest double): the bar has no value rather than lines near ±1e308.
    constexpr double kNoHigh = std::numeric_limits<double>::lowest(), kNoLow = std::numeric_limits<double>::max();
    const bool bNone = (g.adHH[0] == kNoHigh) | (g.adHH[1] == kNoHigh) | (g.adHH[2] == kNoHigh) |
                       (g.adHH[3] == kNoHigh) | (g.adHH[4] == kNoHigh) | (g.adLL[0] == kNoLow) |
                       (g.adLL[1] == kNoLow) | (g.adLL[2] == kNoLow) | (g.adLL[3] == kNoLow) | (g.adLL[4] == kNoLow);
    if (bNone)
        v[0] = std::numeric_limits<double>::quiet_NaN();
}

[[gnu::always_inline]] inline void CMIKE::MoveLagsTo(Lags& g, CBlockExtreme<true>& highs, CBlockExtreme<false>& lows,
                                                     tech::CWindowSum& typicals, int nIndex) const
{
    const int N = m_nPeriod;
    const kdata_t* pBars = m_pKData->GetData();
    auto typical = [pBars](int i) { return (double(pBars[i].m_fHigh) + pBars[i].m_fLow + pBars[i].m_fClose) / 3.0; };
    if (g.nBar == nIndex && g.nPeriod == N)
        return;
    if (g.nBar == nIndex - 1 && g.nPeriod == N) {
        // One bar on: the windows of the bar before move one lag back, the newest come from the
        // running windows. Bars before bar 0 are passed over (the extremes) or add nothing (the
        // typical sum), which cuts the windows at bar 0.
        // Moved one by one, so that a fill keeps the lags in registers.
        g.adHH[4] = g.adHH[3];
        g.adHH[3] = g.adHH[2];
        g.adHH[2] = g.adHH[1];
        g.adHH[1] = g.adHH[0];
        g.adLL[4] = g.adLL[3];
        g.adLL[3] = g.adLL[2];
        g.adLL[2] = g.adLL[1];
        g.adLL[1] = g.adLL[0];
        g.adTyp[3] = g.adTyp[2];
        g.adTyp[2] = g.adTyp[1];
        constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
        g.adHH[0] = highs.At(nIndex, N, [pBars](int b) { return b < 0 ? kNaN : double(pBars[b].m_fHigh); });
        g.adLL[0] = lows.At(nIndex, N, [pBars](int b) { return b < 0 ? kNaN : double(pBars[b].m_fLow); });
        const int nLast = nIndex - 1;
        g.adTyp[1] = nLast < 0 ? 0.0
                               : typicals.At(nLast, N, [&](int b) { return b < 0 ? 0.0 : typical(b); }) /
                                     std::min(N, nLast + 1);
    } else {
        // Windows of N bars ending k bars back, cut at bar 0; an empty window gives 0.
        auto first = [&](int k) { return std::max(0, nIndex - k - N + 1); };
        for (int k = 0; k < 5; ++k) {
            g.adHH[k] = tech::HighestHigh(pBars, first(k), nIndex - k);
            g.adLL[k] = tech::LowestLow(pBars, first(k), nIndex - k);
        }
        for (int k = 1; k <= 3; ++k) {
            const int nLast = nIndex - k;
            g.adTyp[k] = nLast < 0 ? 0.0 : tech::SumOver(first(k), nLast, typical) / (nLast - first(k) + 1);
        }
    }
    g.nBar = nIndex;
    g.nPeriod = N;
}

void CMIKE::ReleaseCache()
{
    CTechnique::ReleaseCache();
    m_lags = Lags();
    m_highs = CBlockExtreme<true>();
    m_lows = CBlockExtreme<false>();
}

template <bool bMax>
template <typename F>
[[gnu::always_inline]] inline double CMIKE::CBlockExtreme<bMax>::At(int nLast, int n, F&& value)
{
    if (nLast == m_nLast + 1 && n == m_nWindow) {
        // The block goes on, or a new one starts at nLast.
        const bool bNewBlock = m_nPos == n - 1;
        m_nPos = bNewBlock ? 0 : m_nPos + 1;
        m_dHead = Better(bNewBlock ? kNone : m_dHead, value(nLast));
        m_nLast = nLast;
        if (m_nPos == n - 1)
            TakeSuffixes(nLast, value);
    } else if (nLast != m_nLast || n != m_nWindow) {
        // Afresh: nLast ends a block.
        m_nWindow = n;
        m_nLast = nLast;
        m_nPos = n - 1;
        m_adTail.assign(static_cast<std::size_t>(n) + 1, kNone);
        TakeSuffixes(nLast, value);
        m_dHead = m_adTail[0];
    }
    return Better(m_adTail[static_cast<std::size_t>(m_nPos) + 1], m_dHead);
}

template <bool bMax>
template <typename F>
void CMIKE::CBlockExtreme<bMax>::TakeSuffixes(int nLast, F&& value)
{
    double dExtreme = kNone;
    for (int j = m_nWindow - 1; j >= 0; --j) {
        dExtreme = Better(dExtreme, value(nLast - m_nWindow + 1 + j));
        m_adTail[static_cast<std::size_t>(j)] = dExtreme;
    }
}
