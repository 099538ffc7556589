// Sections: CMACD; CVMACD; CPSY; CDMA; CTRIX.
#include "indicators/MacdTechs.h"

#include "indicators/TechMath.h"

#include <algorithm>
#include <bit>
#include <limits>

// --- CMACD --------------------------------------------------------------------------------------

namespace {

// One step of MACD from the lines of the bar before (short EMA, long EMA, DIF, DEA) with the input
// x of the bar.
void StepMacd(std::array<double, 4>& v, double x, int S, int L, int G)
{
    v[0] = tech::EmaStep(v[0], x, S);
    v[1] = tech::EmaStep(v[1], x, L);
    v[2] = v[0] - v[1];
    v[3] = tech::EmaStep(v[3], v[2], G);
}

} // namespace

CMACD::CMACD(CKData* pKData) : CMACD(pKData, Input::Price)
{
}

CMACD::CMACD(CKData* pKData, Input input) : CTechnique(pKData), m_input(input)
{
    CMACD::LoadDefaultParams();
}

int CMACD::FirstBar() const
{
    return m_input == Input::Price ? 0 : std::max({m_nShortPeriod, m_nLongPeriod, m_nSignalPeriod}) - 1;
}

void CMACD::ReleaseCache()
{
    CTechnique::ReleaseCache();
    m_nFilledBars = -1;
}

void CMACD::LoadDefaultParams()
{
    m_nShortPeriod = 12;
    m_nLongPeriod = 26;
    m_nSignalPeriod = 9;
    m_nStrongBuyIntensity = 15;
    m_nStrongSellIntensity = -15;
    m_nBuyIntensity = 10;
    m_nSellIntensity = -10;
}

BOOL CMACD::CheckParams()
{
    return IsPeriod(m_nShortPeriod) && IsPeriod(m_nLongPeriod) && IsPeriod(m_nSignalPeriod) &&
           IsIntensity(m_nStrongBuyIntensity) && IsIntensity(m_nStrongSellIntensity) && IsIntensity(m_nBuyIntensity) &&
           IsIntensity(m_nSellIntensity);
}

BOOL CMACD::ComputeLines4(double* p1, double* p2, double* p3, double* p4, int nIndex, BOOL bUseLast)
{
    return PrepareCompute(nIndex) && ComputeMacd(p1, p2, p3, p4, nIndex, bUseLast);
}

BOOL CMACD::KeptLines(int nLines, int nFirst, int nLast, int* pnStart, std::array<const double*, 6>* papdLines)
{
    if (nLines != 4 || !m_pKData || nFirst < 0 || nLast >= BarCount())
        return FALSE;
    LoadDefaultsIfInvalid();
    *pnStart = std::max(nFirst, FirstBar());
    return KeptLinesFrom(4, *pnStart, nLast, papdLines);
}

std::array<double, 4> CMACD::ColdLines(const kdata_t* pBars, int nIndex) const
{
    const int S = m_nShortPeriod, L = m_nLongPeriod, G = m_nSignalPeriod;
    // Both averages start at the value of the start bar, where DIF and DEA are 0.
    const int s = tech::WarmupStart(nIndex, double(S - 1) / (S + 1), double(L - 1) / (L + 1), 0);
    std::array<double, 4> v = {InputAt(pBars, s), InputAt(pBars, s), 0.0, 0.0};
    for (int i = s + 1; i <= nIndex; ++i)
        StepMacd(v, InputAt(pBars, i), S, L, G);
    return v;
}

BOOL CMACD::ComputeMacd(double* p1, double* p2, double* p3, double* p4, int nIndex, BOOL bUseLast)
{
    return ComputeCached<4>(nIndex, {p1, p2, p3, p4}, [&](std::array<double, 4>& v) {
        const kdata_t* pBars = m_pKData->GetData();
        if (bUseLast && p1 && p2 && p4 && HasValueBefore(nIndex, 4)) {
            v = {*p1, *p2, *p1 - *p2, *p4};
            StepMacd(v, InputAt(pBars, nIndex), m_nShortPeriod, m_nLongPeriod, m_nSignalPeriod);
        } else {
            v = ColdLines(pBars, nIndex);
        }
        return TRUE;
    });
}

BOOL CMACD::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    const int nCount = BarCount();
    if (!m_pKData || nStart < 0 || nStart >= nCount || nEnd < 0 || nEnd >= nCount)
        return FALSE;
    LoadDefaultsIfInvalid();
    const kdata_t* pBars = m_pKData->GetData();
    // The extremes of each bar's three values first, then of the bars: one compare a bar on the
    // path from bar to bar rather than three. Ties keep the earlier value either way.
    double dMin = std::numeric_limits<double>::infinity(), dMax = -std::numeric_limits<double>::infinity();
    bool bAny = false;
    std::array<double, 4> v{};
    bool bStep = false; // v holds the lines of bar i - 1
    for (int i = std::max(nStart, FirstBar()); i <= nEnd; ++i) {
        if (!CachedLinesAt<4>(i, v.data())) {
            if (bStep)
                StepMacd(v, InputAt(pBars, i), m_nShortPeriod, m_nLongPeriod, m_nSignalPeriod);
            else
                v = ColdLines(pBars, i);
            bStep = StoreComputed<4>(i, v.data());
            if (!bStep)
                continue;
        }
        bStep = true;
        const double dHist = 2.0 * (v[2] - v[3]);
        dMin = std::min(dMin, std::min(std::min(v[2], v[3]), dHist));
        dMax = std::max(dMax, std::max(std::max(v[2], v[3]), dHist));
        bAny = true;
    }
    if (!bAny)
        dMin = dMax = 0.0;
    tech::PadRangeOffZero(dMin, dMax);
    if (pdMin)
        *pdMin = dMin;
    if (pdMax)
        *pdMax = dMax;
    return TRUE;
}

int CMACD::SignalAt(int nIndex, int* pnReason)
{
    SetReason(pnReason, REASON_NONE);
    if (!PrepareCompute(nIndex))
        return 0;
    // Filled once for the bars held: a walk over the signals would otherwise read every bar again
    // at every bar.
    if (m_nFilledBars != BarCount()) {
        FillCache(0, -1, FALSE);
        m_nFilledBars = BarCount();
    }
    double dLow = 0.0, dHigh = 0.0;
    const int nMinBars = std::max({m_nShortPeriod, m_nLongPeriod, m_nSignalPeriod});
    double v[4] = {};
    if (!GetValueBand(nIndex, nMinBars, 120, 0.309, 0.682, &dLow, &dHigh, nullptr) ||
        !ComputeLines4(&v[0], &v[1], &v[2], &v[3], nIndex, FALSE))
        return 0;
    const double dDif = v[2], dDea = v[3];
    if (IsBottomDivergence(nIndex, 3, 4)) {
        SetReason(pnReason, REASON_BOTTOM_DIVERGENCE);
        return m_nStrongBuyIntensity;
    }
    if (IsTopDivergence(nIndex, 3, 4)) {
        SetReason(pnReason, REASON_TOP_DIVERGENCE);
        return m_nStrongSellIntensity;
    }
    return PickSignal(dDif < dLow && dDea < dLow, m_nBuyIntensity, REASON_GOLDEN_CROSS,
                      dDif > dHigh && dDea > dHigh, m_nSellIntensity, REASON_DEAD_CROSS, pnReason);
}

// --- CVMACD -------------------------------------------------------------------------------------

CVMACD::CVMACD(CKData* pKData) : CMACD(pKData, Input::Volume)
{
}

BOOL CVMACD::ComputeLines4(double* p1, double* p2, double* p3, double* p4, int nIndex, BOOL bUseLast)
{
    return PrepareCompute(nIndex) && nIndex >= FirstBar() && ComputeMacd(p1, p2, p3, p4, nIndex, bUseLast);
}

// --- CPSY ---------------------------------------------------------------------------------------

namespace {

// 1 when the price of bar b rose from the bar before, else 0. Rises come at random, so this is a
// comparison the compiler keeps free of branches, not a choice between two values.
int Rose(const kdata_t* pBars, int b)
{
    return pBars[b].m_fClose > pBars[b - 1].m_fClose;
}

} // namespace

// The rising bars of the window of N bars ending at nIndex (of nIndex bars while fewer precede),
// counted in c: from the window of the bar before, bar nIndex comes in and bar nIndex - N leaves
// once the window is N bars long.
inline void CPSY::StepRises(RiseCount_t& c, const kdata_t* pBars, int nIndex, int N)
{
    c.nRises += Rose(pBars, nIndex) - (nIndex > N ? Rose(pBars, nIndex - N) : 0);
    c.nBar = nIndex;
}

// The same from any count: one step from the window of the bar before, else counted afresh; and
// the share of the rising bars in percent.
inline double CPSY::CountRises(RiseCount_t& c, const kdata_t* pBars, int nIndex, int N, const double* pdShares)
{
    if (c.nBar == nIndex - 1 && c.nPeriod == N) {
        StepRises(c, pBars, nIndex, N);
    } else {
        c.nRises = 0;
        for (int b = std::max(1, nIndex - N + 1); b <= nIndex; ++b)
            c.nRises += Rose(pBars, b);
        c.nPeriod = N;
        c.nBar = nIndex;
    }
    return ShareOf(c, N, pdShares);
}

inline double CPSY::ShareOf(const RiseCount_t& c, int N, const double* pdShares)
{
    const int nBars = std::min(N, c.nBar); // the window: bars c.nBar - nBars + 1 .. c.nBar
    // A full window's share is looked up: the same quotient, without a division at every bar.
    return nBars == N ? pdShares[c.nRises] : 100.0 * c.nRises / nBars;
}

const double* CPSY::SharesOf(int N)
{
    if (m_adShares.size() != static_cast<std::size_t>(N) + 1) {
        m_adShares.resize(static_cast<std::size_t>(N) + 1);
        for (int r = 0; r <= N; ++r)
            m_adShares[static_cast<std::size_t>(r)] = 100.0 * r / N;
    }
    return m_adShares.data();
}

CPSY::CPSY(CKData* pKData) : CPeriodSignalTechnique(pKData, 12)
{
}

BOOL CPSY::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    if (pdMin)
        *pdMin = 0.0;
    if (pdMax)
        *pdMax = 100.0;
    return TRUE;
}

void CPSY::ReleaseCache()
{
    CTechnique::ReleaseCache();
    m_rises = RiseCount_t();
}

void CPSY::StoreAhead(const kdata_t* pBars, int nIndex)
{
    // The count in a local copy, which the stores of the values cannot touch.
    RiseCount_t c = m_rises;
    const int N = m_nPeriod;
    const double* pdShares = SharesOf(N);
    const int nEnd = std::min(BarCount() - 1, nIndex + kAhead);
    for (int b = nIndex + 1; b <= nEnd; ++b) {
        StepRises(c, pBars, b, N);
        const double d = ShareOf(c, N, pdShares);
        double dCached = 0.0;
        if (!CachedLinesAt<1>(b, &dCached))
            StoreComputed<1>(b, &d);
    }
    m_rises = c;
}

BOOL CPSY::ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast)
{
    if (!PrepareCompute(nIndex) || nIndex == 0)
        return FALSE;
    return ComputeCached<1>(nIndex, {pdValue}, [&](std::array<double, 1>& v) {
        const kdata_t* pBars = m_pKData->GetData();
        const bool bWalkingUp = bUseLast && m_rises.nBar == nIndex - 1 && m_rises.nPeriod == m_nPeriod;
        v[0] = CountRises(m_rises, pBars, nIndex, m_nPeriod, SharesOf(m_nPeriod));
        // Walking up, the bars ahead are computed in one loop, and the walk reads them cached.
        if (bWalkingUp)
            StoreAhead(pBars, nIndex);
        return TRUE;
    });
}

int CPSY::SignalAt(int nIndex, int* pnReason)
{
    SetReason(pnReason, REASON_NONE);
    double dBefore = 0.0, dNow = 0.0;
    if (nIndex < 1 || !ComputeLines1(&dBefore, nIndex - 1, FALSE) || !ComputeLines1(&dNow, nIndex, FALSE))
        return 0;
    return PickSignal(dNow < 30.0 && dNow >= dBefore, m_nBuyIntensity, REASON_LOW_ZONE,
                      dNow > 70.0 && dNow <= dBefore, m_nSellIntensity, REASON_HIGH_ZONE, pnReason);
}

// --- CDMA ---------------------------------------------------------------------------------------

CDMA::CDMA(CKData* pKData) : CTechnique(pKData)
{
    CDMA::LoadDefaultParams();
}

void CDMA::LoadDefaultParams()
{
    m_nShortPeriod = 10;
    m_nLongPeriod = 50;
    m_nAvgPeriod = 10;
}

BOOL CDMA::CheckParams()
{
    return IsPeriod(m_nShortPeriod) && IsPeriod(m_nLongPeriod) && IsPeriod(m_nAvgPeriod);
}

namespace {

// DMA from the sums of the closes over the short and the long period.
double DmaOf(double dShortSum, int S, double dLongSum, int L)
{
    return dShortSum / S - dLongSum / L;
}

} // namespace

// Inline, so that the value range's loop keeps the walk's step in one piece.
[[gnu::always_inline]] inline bool CDMA::WalkLines(DmaWalk_t& w, int nIndex, std::array<double, 2>& v)
{
    const int S = m_nShortPeriod, L = m_nLongPeriod, M = m_nAvgPeriod;
    const kdata_t* pBars = m_pKData->GetData();
    double dLeaving = 0.0; // DMA of the bar that leaves the average's window
    if (w.nBar >= 0 && w.nBar == nIndex - 1 && w.nSteps < 512 && w.nShort == S && w.nLong == L && w.nAvg == M) {
        const double dClose = pBars[nIndex].m_fClose;
        w.dShortSum += dClose - pBars[nIndex - S].m_fClose;
        w.dLongSum += dClose - pBars[nIndex - L].m_fClose;
        dLeaving = m_adDma[static_cast<std::size_t>(nIndex - M) & (m_adDma.size() - 1)];
        ++w.nSteps;
    } else {
        w = RestartWalk(nIndex);
    }
    const double dDma = DmaOf(w.dShortSum, S, w.dLongSum, L);
    w.dDmaSum += dDma - dLeaving;
    m_adDma[static_cast<std::size_t>(nIndex) & (m_adDma.size() - 1)] = dDma;
    w.nBar = nIndex;
    v = {dDma, w.dDmaSum / M};
    if (std::isfinite(v[0]) && std::isfinite(v[1]))
        return true;
    w.nBar = -1;
    return false;
}

CDMA::DmaWalk_t CDMA::RestartWalk(int nIndex)
{
    const int S = m_nShortPeriod, L = m_nLongPeriod, M = m_nAvgPeriod;
    const kdata_t* pBars = m_pKData->GetData();
    auto close = [pBars](int i) { return static_cast<double>(pBars[i].m_fClose); };
    DmaWalk_t w;
    w.nShort = S, w.nLong = L, w.nAvg = M;
    m_adDma.assign(std::bit_ceil(static_cast<std::size_t>(M) + 1), 0.0);
    w.dShortSum = tech::SumOver(nIndex - S + 1, nIndex, close);
    w.dLongSum = tech::SumOver(nIndex - L + 1, nIndex, close);
    for (int b = nIndex - M + 1; b < nIndex; ++b) {
        const double d = DmaOf(tech::SumOver(b - S + 1, b, close), S, tech::SumOver(b - L + 1, b, close), L);
        m_adDma[static_cast<std::size_t>(b) & (m_adDma.size() - 1)] = d;
        w.dDmaSum += d;
    }
    return w;
}

BOOL CDMA::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    // The walk of LineRange2: every bar's cached lines, else its computed ones stored.
    if (!ClipRange(nStart, nEnd))
        return FALSE;
    CRangeAccumulator range;
    if (m_pKData && nStart <= nEnd) {
        LoadDefaultsIfInvalid();
        const int nFirst = std::max(m_nShortPeriod, m_nLongPeriod) + m_nAvgPeriod - 1;
        std::array<double, 2> v{};
        // The walk in a local copy, which the compiler keeps in registers.
        DmaWalk_t w = m_walk;
        for (int i = std::max(nStart, nFirst); i <= nEnd; ++i)
            if (CachedLinesAt<2>(i, v.data()) || (WalkLines(w, i, v) && StoreComputed<2>(i, v.data())))
                range.Add<2>(v.data());
        m_walk = w;
    }
    return range.Finish(pdMin, pdMax);
}

BOOL CDMA::ComputeLines2(double* p1, double* p2, int nIndex, BOOL bUseLast)
{
    if (!PrepareCompute(nIndex) || nIndex + 1 < m_nShortPeriod + m_nAvgPeriod ||
        nIndex + 1 < m_nLongPeriod + m_nAvgPeriod)
        return FALSE;
    return ComputeCached<2>(nIndex, {p1, p2}, [&](std::array<double, 2>& v) { return WalkLines(m_walk, nIndex, v); });
}

void CDMA::ReleaseCache()
{
    CTechnique::ReleaseCache();
    m_walk = DmaWalk_t();
    m_adDma.clear();
}

// --- CTRIX --------------------------------------------------------------------------------------

CTRIX::CTRIX(CKData* pKData) : CTechnique(pKData)
{
    CTRIX::LoadDefaultParams();
}

void CTRIX::LoadDefaultParams()
{
    m_nPeriod = 12;
    m_nAvgPeriod = 9;
}

BOOL CTRIX::CheckParams()
{
    return IsPeriod(m_nPeriod) && IsPeriod(m_nAvgPeriod);
}

// Inline, so that the value range's loop keeps the step in one piece. Each average takes
// E = 2·x/(N + 1) + (N - 1)·E/(N + 1) with the two weights worked out before the loop: a division
// in the step would hold up every bar after it.
[[gnu::always_inline]] inline void CTRIX::StepWalk(TripleWalk_t& w, const kdata_t* pBars, int N)
{
    const double dTake = 2.0 / (N + 1), dKeep = double(N - 1) / (N + 1);
    ++w.nBar;
    w.bHadBefore = w.bHave;
    w.dBefore = w.adAverage[2];
    const double dPrice = pBars[w.nBar].m_fClose;
    w.bHave = std::isfinite(dPrice);
    if (w.bHave) {
        w.adAverage[0] = dTake * dPrice + dKeep * w.adAverage[0];
        w.adAverage[1] = dTake * w.adAverage[0] + dKeep * w.adAverage[1];
        w.adAverage[2] = dTake * w.adAverage[1] + dKeep * w.adAverage[2];
    }
}

inline bool CTRIX::TrixOfWalk(const TripleWalk_t& w, double* pdValue)
{
    if (!w.bHave || !w.bHadBefore || std::fabs(w.dBefore) < 0.0001)
        return false;
    *pdValue = 100.0 * (w.adAverage[2] - w.dBefore) / w.dBefore;
    return true;
}

BOOL CTRIX::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    // The walk of LineRange2 over ComputeLines2 (bar 0 has no TRIX): every bar's cached lines,
    // else its computed ones stored, line 1 alone while fewer than M values of TRIX were met.
    if (!ClipRange(nStart, nEnd))
        return FALSE;
    CRangeAccumulator range;
    const int nFirst = std::max(nStart, 1);
    if (m_pKData && nFirst <= nEnd) {
        LoadDefaultsIfInvalid();
        const int M = m_nAvgPeriod;
        // The values of TRIX at the last M - 1 bars before the range where it computes.
        std::vector<double> adBefore; // newest first
        for (int j = nFirst - 1; j >= 1 && static_cast<int>(adBefore.size()) < M - 1; --j) {
            double d = 0.0;
            if (ComputeLines1(&d, j, FALSE))
                adBefore.push_back(d);
        }
        tech::CRecentValues recent;
        recent.Start(M, &M, 1);
        for (auto it = adBefore.rbegin(); it != adBefore.rend(); ++it)
            recent.Push(*it);
        WalkTo(nFirst - 1);
        const kdata_t* pBars = m_pKData->GetData();
        std::array<double, 2> v{};
        // The walk in a local copy, which the compiler keeps in registers.
        TripleWalk_t w = m_walk;
        for (int i = nFirst; i <= nEnd; ++i) {
            StepWalk(w, pBars, m_nPeriod);
            double dTrix = 0.0;
            const bool bTrix = TrixOfWalk(w, &dTrix);
            if (bTrix)
                recent.Push(dTrix);
            if (CachedLinesAt<2>(i, v.data())) {
                range.Add<2>(v.data());
            } else if (bTrix) {
                v = {dTrix, recent.Sum(0) / M};
                if (recent.Count() < M)
                    StoreComputed<1>(i, v.data());
                else if (StoreComputed<2>(i, v.data()))
                    range.Add<2>(v.data());
            }
        }
        m_walk = w;
    }
    return range.Finish(pdMin, pdMax);
}

void CTRIX::ReleaseCache()
{
    CTechnique::ReleaseCache();
    m_walk = TripleWalk_t();
}

void CTRIX::WalkTo(int nIndex)
{
    TripleWalk_t& w = m_walk;
    if (w.nBar < 0 || w.nBar > nIndex) {
        const double dPrice = Price(0);
        w = TripleWalk_t();
        w.nBar = 0;
        w.bHave = std::isfinite(dPrice);
        w.adAverage.fill(w.bHave ? dPrice : 0.0);
    }
    const kdata_t* pBars = m_pKData->GetData();
    // The bar the walk stands on was stored by its own computation (bar 0 has no TRIX).
    for (bool bPassing = false; w.nBar < nIndex; bPassing = true) {
        double dTrix = 0.0;
        if (bPassing && TrixOfWalk(w, &dTrix))
            WriteCache(w.nBar, &dTrix, nullptr, nullptr, nullptr, nullptr, nullptr);
        StepWalk(w, pBars, m_nPeriod);
    }
}

BOOL CTRIX::ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast)
{
    if (!PrepareCompute(nIndex) || nIndex < 1)
        return FALSE;
    return ComputeCached<1>(nIndex, {pdValue}, [&](std::array<double, 1>& v) {
        WalkTo(nIndex);
        return TrixOfWalk(m_walk, &v[0]);
    });
}

BOOL CTRIX::ComputeLines2(double* p1, double* p2, int nIndex, BOOL bUseLast)
{
    return PrepareCompute(nIndex) && ComputeWithAverage(p1, p2, nIndex, bUseLast, m_nAvgPeriod);
}
