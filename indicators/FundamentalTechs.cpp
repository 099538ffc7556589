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
        std::array<double, 2> v{};
        for (int i = nStart; i <= nEnd; ++i)
            if (CachedLinesAt<2>(i, v.data()) || (LinesAt(i, v), StoreComputed<2>(i, v.data())))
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

void CSYLSJL::LinesAt(int nIndex, std::array<double, 2>& v) const
{
    const float fClose = Bar(nIndex).m_fClose;
    double dPE = 0.0;
    if (!CalcPERatio(&dPE, fClose, *m_pFinance))
        dPE = 0.0;
    v = {dPE, 10.0 * fClose / m_pFinance->m_fNetAssetsPerShare};
}

BOOL CSYLSJL::ComputeLines2(double* p1, double* p2, int nIndex, BOOL /*bUseLast*/)
{
    if (!PrepareCompute(nIndex) || !HasRatios())
        return FALSE;
    return ComputeCached<2>(nIndex, {p1, p2}, [&](std::array<double, 2>& v) {
        LinesAt(nIndex, v);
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
    double dShares = 0.0;
    if (m_pKData && SharesOf(&dShares)) {
        std::array<double, 2> v{};
        for (int i = nStart; i <= nEnd; ++i)
            if (CachedLinesAt<2>(i, v.data()) || (LinesAt(i, dShares, v) && StoreComputed<2>(i, v.data())))
                range.Add<2>(v.data());
    }
    return range.Finish(pdMin, pdMax);
}

bool CHSLZJLX::SharesOf(double* pdShares) const
{
    if (!m_pFundFlow || m_pFundFlow->GetSize() == 0 || !m_pFinance)
        return false;
    *pdShares = double(m_pFinance->m_fAShares) + m_pFinance->m_fBShares;
    return *pdShares > 0.0001;
}

bool CHSLZJLX::LinesAt(int nIndex, double dShares, std::array<double, 2>& v)
{
    const int r = RecordOf(nIndex);
    if (r < 0)
        return false;
    v = {Bar(nIndex).m_fVolume * 10000.0 / dShares, 100.0 * flow::Strength(m_pFundFlow->ElementAt(r))};
    return true;
}

int CHSLZJLX::RecordOf(int nIndex)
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
    double dShares = 0.0;
    if (!PrepareCompute(nIndex) || !SharesOf(&dShares))
        return FALSE;
    return ComputeCached<2>(nIndex, {p1, p2}, [&](std::array<double, 2>& v) { return LinesAt(nIndex, dShares, v); });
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
    return MidRatioAt(nIndex, pdValue);
}

std::array<double, 2> CCCKK::MidSumsAt(int nBar)
{
    // The terms of bar i: how far its high rose above the mid price of the bar before and how
    // far its low fell below it. The bars before bar 1 add nothing, which cuts the window at bar
    // 1 like the direct sum.
    const kdata_t* pBars = m_pKData->GetData();
    auto terms = [pBars](int i) {
        if (i < 1)
            return std::array<double, 2>{0.0, 0.0};
        const double dMid = (double(pBars[i - 1].m_fHigh) + pBars[i - 1].m_fLow) / 2.0;
        return std::array<double, 2>{std::max(0.0, pBars[i].m_fHigh - dMid), std::max(0.0, dMid - pBars[i].m_fLow)};
    };
    auto finite = [](const std::array<double, 2>& t) { return std::isfinite(t[0]) && std::isfinite(t[1]); };
    const int n = m_nCRPeriod;
    MidSums& s = m_midSums;
    if (nBar == s.nBar + 1 && n == s.nPeriod && s.nBad == 0 && s.nSteps < 512) {
        const auto in = terms(nBar), out = terms(nBar - n);
        if (finite(in) && finite(out)) {
            s.dUp += in[0] - out[0];
            s.dDown += in[1] - out[1];
            ++s.nSteps;
            s.nBar = nBar;
            return {s.dUp, s.dDown};
        }
    } else if (nBar == s.nBar && n == s.nPeriod) {
        return {s.dUp, s.dDown};
    }
    // Afresh, oldest first: at the first bar of a walk, while a term that is not finite is held
    // (the sums are then what a direct sum gives), and every few hundred steps, so that rounding
    // cannot build up along a long walk.
    s = MidSums{nBar, n, 0, 0, 0.0, 0.0};
    for (int i = nBar - n + 1; i <= nBar; ++i) {
        const auto t = terms(i);
        s.nBad += finite(t) ? 0 : 1;
        s.dUp += t[0];
        s.dDown += t[1];
    }
    return {s.dUp, s.dDown};
}

BOOL CCCKK::MidRatioAt(int nIndex, double* pdValue)
{
    // A walk asks for each bar twice (as the bar and as the bar before the next one).
    RatioAt& last = m_lastRatio;
    if (last.nBar != nIndex || last.nPeriod != m_nCRPeriod) {
        const auto sums = MidSumsAt(nIndex);
        last.nBar = nIndex;
        last.nPeriod = m_nCRPeriod;
        last.dValue = 100.0 * sums[0] / sums[1];
        last.bValue = sums[1] >= kFlat && std::isfinite(last.dValue);
    }
    if (!last.bValue)
        return FALSE;
    if (pdValue)
        *pdValue = last.dValue;
    return TRUE;
}

BOOL CCCKK::RsvAt(int j, double* pdRsv)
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
        dHigh = tech::HighestHigh(pBars, j - n + 1, j);
        dLow = tech::LowestLow(pBars, j - n + 1, j);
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
    m_rsvWalk = RsvWalk();
    m_lastRatio = RatioAt();
    m_midSums = MidSums();
    // Fresh windows: a reset one would take bar 0 for the step after its last bar.
    m_highs = tech::CWindowMax();
    m_lows = tech::CWindowMin();
}

void CCCKK::MoveRsvWalkTo(int j)
{
    RsvWalk& w = m_rsvWalk;
    const int p = m_nKSmooth;
    const bool bSame = w.nKDPeriod == m_nKDPeriod && w.adRsv.size() == static_cast<std::size_t>(p);
    if (bSame && w.nBar == j)
        return;
    double dRsv = 0.0;
    if (bSame && w.nBar == j - 1) {
        w.nBar = j;
        if (j < 1 || !RsvAt(j, &dRsv))
            return; // no RSV here: K stays
        const bool bFull = w.nCount == w.adRsv.size();
        const double dLeft = w.Push(dRsv);
        // With all p RSVs, K = 50·q^p + W/p, q = (p - 1)/p, W = Σ q^k·RSV with k = p - 1 for the
        // newest down to 0 for the oldest: a step lets the oldest go, lowers every k by one (W/q)
        // and adds the newest. Summed afresh every p steps, before the divisions by q can have
        // grown the rounding by more than e.
        if (bFull && p > 1 && w.nSteps < p) {
            w.dWeighted = (w.dWeighted - dLeft) * w.dPerQ + w.dNewestWeight * dRsv;
            w.dK = 50.0 * w.dStartWeight + w.dWeighted * w.dPerP;
            ++w.nSteps;
            return;
        }
    } else {
        // Afresh: the p newest RSVs at bars j, j - 1, .. 1, pushed oldest first.
        w = RsvWalk();
        w.adRsv.assign(static_cast<std::size_t>(p), 0.0);
        w.nKDPeriod = m_nKDPeriod;
        w.q = double(p - 1) / p;
        w.dPerQ = 1.0 / w.q;
        w.dPerP = 1.0 / p;
        w.dStartWeight = std::pow(w.q, p);
        w.dNewestWeight = std::pow(w.q, p - 1);
        std::vector<double> adNewestFirst;
        for (int i = j; i >= 1 && i + 1 >= m_nKDPeriod && static_cast<int>(adNewestFirst.size()) < p; --i)
            if (RsvAt(i, &dRsv))
                adNewestFirst.push_back(dRsv);
        for (auto it = adNewestFirst.rbegin(); it != adNewestFirst.rend(); ++it)
            w.Push(*it);
        w.nBar = j;
    }
    // K from 50 over the RSVs kept, the newest first; W the same way.
    w.dK = 50.0;
    w.dWeighted = 0.0;
    w.nSteps = 0;
    std::size_t nAt = w.nNext;
    for (std::size_t t = 0; t < w.nCount; ++t) {
        nAt = (nAt == 0 ? w.adRsv.size() : nAt) - 1;
        w.dK = ((p - 1) * w.dK + w.adRsv[nAt]) / p;
        w.dWeighted = w.q * w.dWeighted + w.adRsv[nAt];
    }
}

double CCCKK::RsvWalk::Push(double dRsv)
{
    const double dLeft = adRsv[nNext];
    adRsv[nNext] = dRsv;
    if (++nNext == adRsv.size())
        nNext = 0;
    if (nCount < adRsv.size())
        ++nCount;
    return dLeft;
}

double CCCKK::SmoothedK(int nFrom)
{
    MoveRsvWalkTo(nFrom);
    return m_rsvWalk.dK;
}

bool CCCKK::LinesAt(int nIndex, std::array<double, 3>& v)
{
    // The ratio at the bar before is computed afresh: line 1 of the cache holds the signal
    // there. The bar before first, so that the running sums take one step per bar upward.
    double c = 0.0, g = 0.0;
    if (!MidRatioAt(nIndex - 1, &g) || !MidRatioAt(nIndex, &c))
        return false;
    const double kp = SmoothedK(nIndex - 1);
    const double k = SmoothedK(nIndex);
    // The tests combined without branching: how the ratio and K moved is a coin toss to a
    // predictor.
    const bool bFlat = (std::fabs(c) < kFlat) | (std::fabs(k) < kFlat) | (std::fabs(k - kp) < kFlat);
    const bool bRatioMoved = (c - g > kRatioMove) | ((g - c > 0.0) & (g - c < kRatioMove));
    const bool bKMoved = ((kp - k > 0.0) & (kp - k < kKMove)) | (k - kp > kKMove);
    const bool bApart = (k - kp) * (c - g) < 0.0;
    const bool bPattern = !bFlat & bRatioMoved & bKMoved & (c < kRatioCeiling) & bApart;
    v = {bPattern ? 1.0 : -1.0, c, k};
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

double CDPSM::WalkedAmount(int j)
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

BOOL CDPSM::LifeValueAt(int j, const LineSteps& steps, double* pdG, bool bWalking)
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

bool CDPSM::LinesAt(int nIndex, bool bStep, const LineSteps& steps, std::array<double, 2>& v)
{
    auto step = [&steps](const std::array<double, 2>& before, double g, double dClose) {
        return std::array<double, 2>{steps.line1.Step(before[0], g), steps.line2.Step(before[1], dClose)};
    };
    const double dClose = Bar(nIndex).m_fClose;
    double dG = 0.0;
    if (!LifeValueAt(nIndex, steps, &dG, bStep) || !std::isfinite(dClose))
        return false;
    if (bStep) {
        v = step(v, dG, dClose);
        return true;
    }
    // Cold: both averages from the start bar of their warm-up, not before the first bar that
    // has a G; bars without one (or without a close) are passed over.
    const int N = m_nEMAPeriod;
    bool bStarted = false;
    std::array<double, 2> adCold{};
    for (int j = tech::WarmupStart(nIndex, double(N - 1) / (N + 1), m_nClosePeriod); j <= nIndex; ++j) {
        double g = dG;
        const double c = Bar(j).m_fClose;
        if ((j < nIndex && !LifeValueAt(j, steps, &g)) || !std::isfinite(c))
            continue;
        adCold = bStarted ? step(adCold, g, c) : std::array<double, 2>{g / 2.0, c};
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
