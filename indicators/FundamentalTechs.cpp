// Sections: SYLSJL; HSLZJLX; CCKK; DPSM; ZLZC.
#include "indicators/FundamentalTechs.h"

#include "core/QuoteMath.h"
#include "indicators/FundFlowTechnique.h"
#include "indicators/TechMath.h"

#include <algorithm>

// --- SYLSJL -------------------------------------------------------------------------------------

CSYLSJL::CSYLSJL(CKData* pKData) : CTechnique(pKData)
{
}

BOOL CSYLSJL::CheckParams()
{
    return TRUE;
}

BOOL CSYLSJL::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    if (!ClipRange(nStart, nEnd))
        return FALSE;
    CRangeAccumulator range;
    if (m_pKData && HasRatios()) {
        const Ratios ratios = RatiosOf();
        std::array<double, 2> v{};
        for (int i = nStart; i <= nEnd; ++i)
            if (CachedLinesAt<2>(i, v.data()) || (LinesAt(i, ratios, v), StoreComputed<2>(i, v.data())))
                range.Add<2>(v.data());
    }
    return range.Finish(pdMin, pdMax);
}

bool CSYLSJL::HasRatios() const
{
    if (!m_pFinance)
        return false;
    return std::fabs(m_pFinance->m_fNetAssetsPerShare) >= 0.000001 && std::fabs(m_pFinance->m_fEps) >= 0.000001;
}

CSYLSJL::Ratios CSYLSJL::RatiosOf() const
{
    // The P/E of a price of 1 is the reciprocal of the annualised earnings; earnings too small to
    // divide by give no P/E at any price.
    Ratios ratios;
    if (!CalcPERatio(&ratios.dPerEarnings, 1.0f, *m_pFinance))
        ratios.dPerEarnings = 0.0;
    ratios.dNetAssets = m_pFinance->m_fNetAssetsPerShare;
    return ratios;
}

void CSYLSJL::LinesAt(int nIndex, const Ratios& ratios, std::array<double, 2>& v) const
{
    // A close that is no price has no P/E: 0. A close that is not finite leaves P/B without a
    // value, and the bar without one.
    const double dClose = Bar(nIndex).m_fClose;
    v = {tech::IfAbove(dClose, QUOTE_EPSILON, dClose * ratios.dPerEarnings, 0.0), 10.0 * dClose / ratios.dNetAssets};
}

BOOL CSYLSJL::ComputeLines2(double* p1, double* p2, int nIndex, BOOL /*bUseLast*/)
{
    if (!PrepareCompute(nIndex) || !HasRatios())
        return FALSE;
    return ComputeCached<2>(nIndex, {p1, p2}, [&](std::array<double, 2>& v) {
        LinesAt(nIndex, RatiosOf(), v);
        return TRUE;
    });
}

// --- HSLZJLX ------------------------------------------------------------------------------------

CHSLZJLX::CHSLZJLX(CKData* pKData) : CTechnique(pKData)
{
}

BOOL CHSLZJLX::CheckParams()
{
    return TRUE;
}

BOOL CHSLZJLX::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    if (!ClipRange(nStart, nEnd))
        return FALSE;
    CRangeAccumulator range;
    double dPerVolume = 0.0;
    if (m_pKData && TurnoverPerVolume(&dPerVolume)) {
        std::array<double, 2> v{};
        for (int i = nStart; i <= nEnd; ++i)
            if (CachedLinesAt<2>(i, v.data()) || (LinesAt(i, dPerVolume, v) && StoreComputed<2>(i, v.data())))
                range.Add<2>(v.data());
    }
    return range.Finish(pdMin, pdMax);
}

bool CHSLZJLX::TurnoverPerVolume(double* pdPerVolume) const
{
    if (!m_pFundFlow || m_pFundFlow->GetSize() == 0 || !m_pFinance)
        return false;
    const double dShares = double(m_pFinance->m_fAShares) + m_pFinance->m_fBShares;
    // 10000 / the shares, kept for all bars instead of a division at each.
    *pdPerVolume = 10000.0 / dShares;
    return dShares > 0.0001;
}

[[gnu::always_inline]] inline bool CHSLZJLX::LinesAt(int nIndex, double dPerVolume, std::array<double, 2>& v)
{
    const int r = RecordOf(nIndex);
    if (r < 0)
        return false;
    v = {Bar(nIndex).m_fVolume * dPerVolume, 100.0 * flow::Strength(m_pFundFlow->ElementAt(r))};
    return true;
}

[[gnu::always_inline]] inline int CHSLZJLX::RecordOf(int nIndex)
{
    // Bars met upward come in date order, though a repaint skips the bars it finds cached and
    // comes back only to those without a record: the record after the place of the date found
    // last is tried first, then those after it in steps that double. The place is kept whether
    // or not the date had a record.
    const int nCount = m_pFundFlow->GetSize();
    const amount_day_data_t* pRecords = m_pFundFlow->GetData();
    const DWORD dwDate = Bar(nIndex).m_date;
    auto before = [dwDate](const amount_day_data_t& r) { return r.m_date < dwDate; };
    int nLow = 0, nHigh = nCount;
    const int h = m_nRecordHint;
    if (h >= 0 && h <= nCount && (h == 0 || before(pRecords[h - 1]))) {
        nLow = h;
        int nStep = 1;
        for (; nLow + nStep <= nCount && before(pRecords[nLow + nStep - 1]); nStep *= 2)
            nLow += nStep;
        nHigh = std::min(nCount, nLow + nStep);
    }
    const int nPlace = static_cast<int>(std::partition_point(pRecords + nLow, pRecords + nHigh, before) - pRecords);
    const bool bFound = nPlace < nCount && pRecords[nPlace].m_date == dwDate;
    m_nRecordHint = bFound ? nPlace + 1 : nPlace;
    return bFound ? nPlace : -1;
}

BOOL CHSLZJLX::ComputeLines2(double* p1, double* p2, int nIndex, BOOL /*bUseLast*/)
{
    double dPerVolume = 0.0;
    if (!PrepareCompute(nIndex) || !TurnoverPerVolume(&dPerVolume))
        return FALSE;
    return ComputeCached<2>(nIndex, {p1, p2}, [&](std::array<double, 2>& v) { return LinesAt(nIndex, dPerVolume, v); });
}

// --- CCKK ---------------------------------------------------------------------------------------

namespace {

// Thresholds of the anomaly pattern: the ratio's move, K's move and the ratio's ceiling.
constexpr double kRatioMove = 10.0;
constexpr double kKMove = 6.0;
constexpr double kRatioCeiling = 110.0;
constexpr double kFlat = 0.0001;

} // namespace

CCCKK::CCCKK(CKData* pKData) : CTechnique(pKData)
{
    CCCKK::LoadDefaultParams();
}

void CCCKK::LoadDefaultParams()
{
    m_nCRPeriod = 26;
    m_nMAPeriod1 = 10;
    m_nMAPeriod2 = 20;
    m_nMAPeriod3 = 40;
    m_nMAPeriod4 = 62;
    m_nCRBuyIntensity = 10;
    m_nCRSellIntensity = -10;
    m_nKDPeriod = 9;
    m_nKSmooth = 3;
    m_nDSmooth = 3;
    m_nKDBuyIntensity = 10;
    m_nKDSellIntensity = -10;
}

BOOL CCCKK::CheckParams()
{
    return IsPeriod(m_nCRPeriod) && IsPeriod(m_nMAPeriod1) && IsPeriod(m_nMAPeriod2) && IsPeriod(m_nMAPeriod3) &&
           IsPeriod(m_nMAPeriod4) && IsIntensity(m_nCRBuyIntensity) && IsIntensity(m_nCRSellIntensity) &&
           IsPeriod(m_nKDPeriod) && IsPeriod(m_nKSmooth) && IsPeriod(m_nDSmooth) && IsIntensity(m_nKDBuyIntensity) &&
           IsIntensity(m_nKDSellIntensity);
}

void CCCKK::CopyParamsFrom(const CCCKK& other)
{
    m_nCRPeriod = other.m_nCRPeriod;
    m_nMAPeriod1 = other.m_nMAPeriod1;
    m_nMAPeriod2 = other.m_nMAPeriod2;
    m_nMAPeriod3 = other.m_nMAPeriod3;
    m_nMAPeriod4 = other.m_nMAPeriod4;
    m_nCRBuyIntensity = other.m_nCRBuyIntensity;
    m_nCRSellIntensity = other.m_nCRSellIntensity;
    m_nKDPeriod = other.m_nKDPeriod;
    m_nKSmooth = other.m_nKSmooth;
    m_nDSmooth = other.m_nDSmooth;
    m_nKDBuyIntensity = other.m_nKDBuyIntensity;
    m_nKDSellIntensity = other.m_nKDSellIntensity;
}

BOOL CCCKK::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    if (!ClipRange(nStart, nEnd))
        return FALSE;
    CRangeAccumulator range;
    if (m_pKData) {
        LoadDefaultsIfInvalid();
        std::array<double, 3> v{};
        for (int i = nStart; i <= nEnd; ++i)
            if (CachedLinesAt<3>(i, v.data()) || (LinesAt(i, v) && StoreComputed<3>(i, v.data())))
                range.Add<3>(v.data());
    }
    return range.Finish(pdMin, pdMax);
}

BOOL CCCKK::ComputeMidRatio(double* pdValue, int nIndex, BOOL /*bUnused*/)
{
    if (!PrepareCompute(nIndex))
        return FALSE;
    const MidSums sums = MidSumsOver(nIndex);
    return sums.dDown >= kFlat && tech::Emit(pdValue, 100.0 * sums.dUp / sums.dDown);
}

namespace {

// The terms of bar i: how far its high rose above the mid price of the bar before and how far its
// low fell below it. The bars before bar 1 add nothing, which cuts the window at bar 1. A term is
// 0 or more (0 also for a difference that is not a number), so that their sum is finite exactly
// when each of them is; it is picked without a jump, as the bars rise and fall in no order a
// predictor could learn.
[[gnu::always_inline]] inline std::array<double, 2> MidTerms(const kdata_t* pBars, int i)
{
    if (i < 1)
        return {0.0, 0.0};
    const double dMid = (double(pBars[i - 1].m_fHigh) + pBars[i - 1].m_fLow) / 2.0;
    const double dRose = pBars[i].m_fHigh - dMid, dFell = dMid - pBars[i].m_fLow;
    return {tech::IfAbove(dRose, 0.0, dRose, 0.0), tech::IfAbove(dFell, 0.0, dFell, 0.0)};
}

// The highest high and the lowest low of the bars nFirst..nLast, highs and lows that are not
// numbers passed over (none at all gives the lowest and the largest double). Compared as the
// floats they are, in two runs side by side: extremes do not round, so the runs put together give
// what one scan in doubles gives, and each run waits on half the compares.
[[gnu::always_inline]] inline std::array<double, 2> ScanExtremes(const kdata_t* pBars, int nFirst, int nLast)
{
    float fHigh0 = -std::numeric_limits<float>::infinity(), fHigh1 = fHigh0;
    float fLow0 = std::numeric_limits<float>::infinity(), fLow1 = fLow0;
    int i = nFirst;
    for (; i < nLast; i += 2) {
        fHigh0 = std::max(fHigh0, pBars[i].m_fHigh);
        fHigh1 = std::max(fHigh1, pBars[i + 1].m_fHigh);
        fLow0 = std::min(fLow0, pBars[i].m_fLow);
        fLow1 = std::min(fLow1, pBars[i + 1].m_fLow);
    }
    if (i == nLast) {
        fHigh0 = std::max(fHigh0, pBars[i].m_fHigh);
        fLow0 = std::min(fLow0, pBars[i].m_fLow);
    }
    const float fHigh = std::max(fHigh0, fHigh1), fLow = std::min(fLow0, fLow1);
    return {std::isinf(fHigh) && fHigh < 0.0f ? std::numeric_limits<double>::lowest() : double(fHigh),
            std::isinf(fLow) && fLow > 0.0f ? std::numeric_limits<double>::max() : double(fLow)};
}

} // namespace

CCCKK::MidSums CCCKK::MidSumsOver(int nBar) const
{
    const kdata_t* pBars = m_pKData->GetData();
    MidSums s;
    for (int i = nBar - m_nCRPeriod + 1; i <= nBar; ++i) {
        const auto t = MidTerms(pBars, i);
        s.nBad += std::isfinite(t[0] + t[1]) ? 0 : 1;
        s.dUp += t[0];
        s.dDown += t[1];
    }
    return s;
}

[[gnu::always_inline]] inline BOOL CCCKK::RsvAt(int j, double* pdRsv)
{
    const int n = m_nKDPeriod;
    if (j + 1 < n)
        return FALSE;
    const kdata_t* pBars = m_pKData->GetData();
    // A short window is scanned: a few compares cost less than the running extremes' queues,
    // whose pops follow the prices in no order a predictor could learn.
    constexpr int kScanBars = 16;
    double dHigh = 0.0, dLow = 0.0;
    if (n <= kScanBars) {
        const auto extremes = ScanExtremes(pBars, j - n + 1, j);
        dHigh = extremes[0];
        dLow = extremes[1];
    } else {
        dHigh = m_highs.At(j, n, [pBars](int b) { return double(pBars[b].m_fHigh); });
        dLow = m_lows.At(j, n, [pBars](int b) { return double(pBars[b].m_fLow); });
    }
    if (dHigh - dLow < kFlat)
        return tech::Emit(pdRsv, 100.0);
    return tech::Emit(pdRsv, (pBars[j].m_fClose - dLow) * 100.0 / (dHigh - dLow));
}

void CCCKK::ReleaseCache()
{
    CTechnique::ReleaseCache();
    m_walk = Walk();
    // Fresh windows: a reset one would take bar 0 for the step after its last bar.
    m_highs = tech::CWindowMax();
    m_lows = tech::CWindowMin();
}

void CCCKK::RsvRing::Start(int p)
{
    *this = RsvRing();
    adRsv.assign(static_cast<std::size_t>(p), 0.0);
    q = double(p - 1) / p;
    dPerQ = 1.0 / q;
    dPerP = 1.0 / p;
    dStartWeight = std::pow(q, p);
    dNewestWeight = std::pow(q, p - 1);
}

[[gnu::always_inline]] inline double CCCKK::RsvRing::Push(double dRsv)
{
    const double dLeft = adRsv[nNext];
    adRsv[nNext] = dRsv;
    if (++nNext == adRsv.size())
        nNext = 0;
    if (nCount < adRsv.size())
        ++nCount;
    return dLeft;
}

[[gnu::always_inline]] inline void CCCKK::RsvRing::Reweigh()
{
    dWeighted = 0.0;
    nSteps = 0;
    std::size_t nAt = nNext;
    for (std::size_t t = 0; t < nCount; ++t) {
        nAt = (nAt == 0 ? adRsv.size() : nAt) - 1;
        dWeighted = q * dWeighted + adRsv[nAt];
    }
}

void CCCKK::RsvRing::Resum()
{
    const double p = static_cast<double>(adRsv.size());
    dK = 50.0;
    std::size_t nAt = nNext;
    for (std::size_t t = 0; t < nCount; ++t) {
        nAt = (nAt == 0 ? adRsv.size() : nAt) - 1;
        dK = ((p - 1) * dK + adRsv[nAt]) / p;
    }
    Reweigh();
}

[[gnu::always_inline]] inline void CCCKK::TakeRsv(int nBar)
{
    RsvRing& r = m_walk.rsv;
    double dRsv = 0.0;
    if (!RsvAt(nBar, &dRsv))
        return; // no RSV here: K stays
    const int p = m_nKSmooth;
    const bool bFull = r.nCount == r.adRsv.size();
    const double dLeft = r.Push(dRsv);
    if (!bFull || p == 1) {
        r.Resum(); // the first RSVs of a walk, or K the RSV itself
        return;
    }
    // With all p RSVs, K = 50·q^p + W/p, q = (p - 1)/p, W = Σ q^k·RSV with k = p - 1 for the
    // newest down to 0 for the oldest: a step lets the oldest go, lowers every k by one (W/q) and
    // adds the newest. W is weighed afresh every p steps, before the divisions by q can have
    // grown the rounding by more than e.
    if (r.nSteps < p) {
        r.dWeighted = (r.dWeighted - dLeft) * r.dPerQ + r.dNewestWeight * dRsv;
        ++r.nSteps;
    } else {
        r.Reweigh();
    }
    r.dK = 50.0 * r.dStartWeight + r.dWeighted * r.dPerP;
}

[[gnu::always_inline]] inline void CCCKK::StepRatio(int nBar)
{
    Walk& w = m_walk;
    w.dRatioBefore = w.dRatio;
    w.bRatioBefore = w.bRatio;
    // One step of the sums: the new bar's terms in, the leaving bar's out. Afresh, oldest first,
    // while a term that is not finite is held (the sums are then what a direct sum gives), and
    // every few hundred steps, so that rounding cannot build up along a long walk.
    const kdata_t* pBars = m_pKData->GetData();
    const auto in = MidTerms(pBars, nBar), out = MidTerms(pBars, nBar - m_nCRPeriod);
    if (w.sums.nBad == 0 && w.nSumSteps < 512 && std::isfinite(in[0] + in[1] + out[0] + out[1])) {
        w.sums.dUp += in[0] - out[0];
        w.sums.dDown += in[1] - out[1];
        ++w.nSumSteps;
    } else {
        w.sums = MidSumsOver(nBar);
        w.nSumSteps = 0;
    }
    w.dRatio = 100.0 * w.sums.dUp / w.sums.dDown;
    w.bRatio = w.sums.dDown >= kFlat && std::isfinite(w.dRatio);
}

void CCCKK::RestartWalk(int nIndex)
{
    Walk& w = m_walk;
    w = Walk();
    w.nCRPeriod = m_nCRPeriod;
    w.nKDPeriod = m_nKDPeriod;
    w.nKSmooth = m_nKSmooth;
    // The walk at the bar before, as a direct computation gives it, then one step: the sums
    // there, and the p newest RSVs at bars nIndex - 1, nIndex - 2, .. 1, pushed oldest first.
    w.sums = MidSumsOver(nIndex - 1);
    w.nSumSteps = 512; // the step sums afresh
    w.dRatio = 100.0 * w.sums.dUp / w.sums.dDown;
    w.bRatio = w.sums.dDown >= kFlat && std::isfinite(w.dRatio);
    const int p = m_nKSmooth;
    w.rsv.Start(p);
    std::vector<double> adNewestFirst;
    double dRsv = 0.0;
    for (int i = nIndex - 1; i >= 1 && i + 1 >= m_nKDPeriod && static_cast<int>(adNewestFirst.size()) < p; --i)
        if (RsvAt(i, &dRsv))
            adNewestFirst.push_back(dRsv);
    for (auto it = adNewestFirst.rbegin(); it != adNewestFirst.rend(); ++it)
        w.rsv.Push(*it);
    w.rsv.Resum();
    w.nBar = nIndex - 1;
}

[[gnu::always_inline]] inline void CCCKK::MoveWalkTo(int nIndex)
{
    Walk& w = m_walk;
    const bool bSame = w.nCRPeriod == m_nCRPeriod && w.nKDPeriod == m_nKDPeriod && w.nKSmooth == m_nKSmooth;
    if (bSame && w.nBar == nIndex)
        return;
    if (!bSame || w.nBar != nIndex - 1)
        RestartWalk(nIndex);
    StepRatio(nIndex);
    w.dKBefore = w.rsv.dK;
    TakeRsv(nIndex);
    w.nBar = nIndex;
}

[[gnu::always_inline]] inline bool CCCKK::LinesAt(int nIndex, std::array<double, 3>& v)
{
    if (nIndex < 2)
        return false;
    MoveWalkTo(nIndex);
    const Walk& w = m_walk;
    if (!w.bRatioBefore || !w.bRatio)
        return false;
    // The ratio and K at the bar and at the bar before; the signal's tests combined without
    // branching: how the ratio and K moved is a coin toss to a predictor.
    const double c = w.dRatio, g = w.dRatioBefore, k = w.rsv.dK, kp = w.dKBefore;
    const bool bFlat = (std::fabs(c) < kFlat) | (std::fabs(k) < kFlat) | (std::fabs(k - kp) < kFlat);
    const bool bRatioMoved = (c - g > kRatioMove) | ((g - c > 0.0) & (g - c < kRatioMove));
    const bool bKMoved = ((kp - k > 0.0) & (kp - k < kKMove)) | (k - kp > kKMove);
    const bool bApart = (k - kp) * (c - g) < 0.0;
    const bool bPattern = !bFlat & bRatioMoved & bKMoved & (c < kRatioCeiling) & bApart;
    v = {2.0 * bPattern - 1.0, c, k};
    return true;
}

BOOL CCCKK::ComputeLines3(double* p1, double* p2, double* p3, int nIndex, BOOL /*bUseLast*/)
{
    if (!PrepareCompute(nIndex))
        return FALSE;
    return ComputeCached<3>(nIndex, {p1, p2, p3}, [&](std::array<double, 3>& v) { return LinesAt(nIndex, v); });
}

// --- DPSM ---------------------------------------------------------------------------------------

CDPSM::CDPSM(CKData* pKData) : CTechnique(pKData)
{
    CDPSM::LoadDefaultParams();
}

void CDPSM::LoadDefaultParams()
{
    m_nAmountPeriod = 10;
    m_nClosePeriod = 5;
    m_nEMAPeriod = 12;
    m_nAmountWeight = 1;
}

BOOL CDPSM::CheckParams()
{
    return IsPeriod(m_nAmountPeriod) && IsPeriod(m_nClosePeriod) && IsPeriod(m_nEMAPeriod);
}

CDPSM::LineSteps::LineSteps(int N, int nClosePeriod)
    : line1(trend::CSmoothing::Of(1.0, N - 1.0, N + 1.0)), line2(trend::CSmoothing::Ema(N)), dPerClose(1.0 / nClosePeriod)
{
}

int CDPSM::FirstBar() const
{
    // A weight outside 1..m_nAmountPeriod does not smooth: 0 never takes an amount in, and a
    // negative one makes the smoothing grow without bound.
    if (m_nAmountWeight < 1 || m_nAmountPeriod < m_nAmountWeight)
        return -1;
    return std::max({m_nClosePeriod, m_nAmountPeriod - 1, m_nEMAPeriod - 1});
}

BOOL CDPSM::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    if (!ClipRange(nStart, nEnd))
        return FALSE;
    CRangeAccumulator range;
    if (m_pKData) {
        LoadDefaultsIfInvalid();
        const LineSteps steps(m_nEMAPeriod, m_nClosePeriod);
        std::array<double, 2> v{};
        bool bBefore = false; // v holds the lines at the bar before
        for (int i = FirstBar() < 0 ? nEnd + 1 : std::max(nStart, FirstBar()); i <= nEnd; ++i) {
            if (CachedLinesAt<2>(i, v.data()))
                bBefore = true;
            else
                bBefore = LinesAt(i, bBefore, steps, v) && StoreComputed<2>(i, v.data());
            if (bBefore)
                range.Add<2>(v.data());
        }
    }
    return range.Finish(pdMin, pdMax);
}

double CDPSM::SmoothedAmount(int j) const
{
    // Amounts that are not numbers are passed over: the smoothing keeps its value there.
    const int P = m_nAmountPeriod, w = m_nAmountWeight;
    const int s = tech::WarmupStart(j, double(P - w) / P, 0);
    double dAmount = 0.0;
    bool bStarted = false;
    for (int i = s; i <= j; ++i) {
        const double d = Bar(i).m_fAmount;
        if (!std::isfinite(d))
            continue;
        dAmount = bStarted ? (d * w + (P - w) * dAmount) / P : d;
        bStarted = true;
    }
    return dAmount;
}

void CDPSM::ReleaseCache()
{
    CTechnique::ReleaseCache();
    m_amountWalk = AmountWalk();
    m_closes = tech::CWindowSum();
}

[[gnu::always_inline]] inline double CDPSM::WalkedAmount(int j)
{
    AmountWalk& a = m_amountWalk;
    const int P = m_nAmountPeriod, w = m_nAmountWeight;
    if (a.P != P || a.w != w) {
        a = AmountWalk();
        a.P = P;
        a.w = w;
        a.q = double(P - w) / P;
        a.dTake = double(w) / P;
        a.k = tech::DecayBars(a.q);
        a.adPow.resize(static_cast<std::size_t>(a.k) + 2);
        for (std::size_t n = 0; n < a.adPow.size(); ++n)
            a.adPow[n] = std::pow(a.q, static_cast<double>(n));
    }
    const kdata_t* pBars = m_pKData->GetData();
    auto amount = [pBars](int i) { return static_cast<double>(pBars[i].m_fAmount); };
    auto pow = [&](int n) { return a.adPow[std::min(static_cast<std::size_t>(n), a.adPow.size() - 1)]; };
    const int nFirst = std::max(0, j - (a.k - 1));
    if (a.nBar == j - 1 && j > 0) {
        // The amount that comes in and those that leave are put together before the running
        // sum takes them, so that a step waits on one product and one sum.
        double dIn = amount(j);
        for (; a.nFirst < nFirst; ++a.nFirst)
            dIn -= pow(j - a.nFirst) * amount(a.nFirst);
        a.dSum = a.q * a.dSum + dIn;
    } else {
        a.dSum = 0.0;
        for (int i = nFirst; i <= j; ++i)
            a.dSum = a.q * a.dSum + amount(i);
        a.nFirst = nFirst;
    }
    if (!std::isfinite(a.dSum)) {
        a.nBar = -1;
        return SmoothedAmount(j);
    }
    a.nBar = j;
    // The first amount of the window set the smoothing to itself, every later one took w/P.
    return a.dTake * a.dSum + pow(j - nFirst + 1) * amount(nFirst);
}

[[gnu::always_inline]] inline BOOL CDPSM::LifeValueAt(int j, const LineSteps& steps, double* pdG, bool bWalking)
{
    const kdata_t* pBars = m_pKData->GetData();
    auto close = [pBars](int i) { return static_cast<double>(pBars[i].m_fClose); };
    const double dClose5 = (bWalking ? m_closes.At(j - 1, m_nClosePeriod, close)
                                     : tech::SumOver(j - m_nClosePeriod, j - 1, close)) *
                           steps.dPerClose;
    if (!(dClose5 >= 0.0001))
        return FALSE;
    // G = 2 × (A / 1000) / (10 × C5), with its constants put together: one division a bar.
    const double dAmount = bWalking ? WalkedAmount(j) : SmoothedAmount(j);
    return tech::Emit(pdG, dAmount * (2.0 / 1000.0 / 10.0) / dClose5);
}

std::array<double, 2> CDPSM::LineSteps::Step(const std::array<double, 2>& before, double g, double dClose) const
{
    return {line1.Step(before[0], g), line2.Step(before[1], dClose)};
}

[[gnu::always_inline]] inline bool CDPSM::LinesAt(int nIndex, bool bStep, const LineSteps& steps,
                                                  std::array<double, 2>& v)
{
    const double dClose = Bar(nIndex).m_fClose;
    double dG = 0.0;
    if (!LifeValueAt(nIndex, steps, &dG, bStep) || !std::isfinite(dClose))
        return false;
    if (!bStep)
        return ColdLinesAt(nIndex, dG, steps, v);
    v = steps.Step(v, dG, dClose);
    return true;
}

bool CDPSM::ColdLinesAt(int nIndex, double dG, const LineSteps& steps, std::array<double, 2>& v)
{
    // Both averages from the start bar of their warm-up, not before the first bar that has a G;
    // bars without one (or without a close) are passed over.
    const int N = m_nEMAPeriod;
    bool bStarted = false;
    std::array<double, 2> adCold{};
    for (int j = tech::WarmupStart(nIndex, double(N - 1) / (N + 1), m_nClosePeriod); j <= nIndex; ++j) {
        double g = dG;
        const double c = Bar(j).m_fClose;
        if ((j < nIndex && !LifeValueAt(j, steps, &g)) || !std::isfinite(c))
            continue;
        adCold = bStarted ? steps.Step(adCold, g, c) : std::array<double, 2>{g / 2.0, c};
        bStarted = true;
    }
    if (bStarted)
        v = adCold;
    return bStarted;
}

BOOL CDPSM::ComputeLines2(double* p1, double* p2, int nIndex, BOOL bUseLast)
{
    if (!PrepareCompute(nIndex))
        return FALSE;
    const int nFirst = FirstBar();
    if (nFirst < 0 || nIndex < nFirst)
        return FALSE;
    return ComputeCached<2>(nIndex, {p1, p2}, [&](std::array<double, 2>& v) {
        const bool bStep = bUseLast && p1 && p2 && HasValueBefore(nIndex, 2);
        if (bStep)
            v = {*p1, *p2};
        return LinesAt(nIndex, bStep, LineSteps(m_nEMAPeriod, m_nClosePeriod), v);
    });
}

// --- ZLZC ---------------------------------------------------------------------------------------

CZLZC::CZLZC(CKData* pKData) : CTechnique(pKData)
{
}
