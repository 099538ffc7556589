// Sections: shared sums, OSC and ROC values; what a walk keeps; BIAS; 3-6BIAS; MTM; ROC; CCI;
// CV; OSC; UOS; MAOSC; DPO; KST.
#include "indicators/MomentumTechs.h"

#include "indicators/TechMath.h"

#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// --- Shared sums, OSC and ROC values ------------------------------------------------------------

// The sum of the price over the n bars ending at nLast, whose window is kept in sum: one step from
// the bar before along a walk, summed afresh anywhere else.
[[gnu::always_inline]] inline double PriceSum(const CKData& kd, tech::CWindowSum& sum, int nLast, int n)
{
    // The windows lie inside the bars: the closes are read straight from them.
    const kdata_t* pBars = kd.GetData();
    return sum.At(nLast, n, [pBars](int b) { return static_cast<double>(pBars[b].m_fClose); });
}

[[gnu::always_inline]] inline double MeanPrice(const CKData& kd, tech::CWindowSum& sum, int nLast, int n)
{
    return PriceSum(kd, sum, nLast, n) / n;
}

// The price sum of OSC's window of N bars at nIndex into dSum, kept in sum; FALSE where OSC of
// period N has no value (too few bars, or a mean below its floor).
[[gnu::always_inline]] inline bool OscSumAt(const CKData& kd, int nIndex, int N, tech::CWindowSum& sum, double& dSum)
{
    if (nIndex + 1 < N)
        return false;
    dSum = PriceSum(kd, sum, nIndex, N);
    // The mean's floor compared on the sum: the bar's one division is the ratio's.
    return dSum >= 0.0001 * N;
}

// OSC of period N at nIndex, dNow being the price at nIndex: the price over its N-bar mean, whose
// window sum is kept in sum.
[[gnu::always_inline]] inline bool OscAt(const CKData& kd, int nIndex, double dNow, int N, tech::CWindowSum& sum,
                                         double& dValue)
{
    double dSum = 0.0;
    if (!OscSumAt(kd, nIndex, N, sum, dSum))
        return false;
    dValue = dNow * N / dSum;
    return true;
}

// The price N bars before nIndex into dThen, where ROC of period N has a value at nIndex, dNow being
// the price at nIndex.
[[gnu::always_inline]] inline bool RocBaseAt(const CKData& kd, int nIndex, double dNow, int N, double& dThen)
{
    if (nIndex < N)
        return false;
    dThen = kd.GetData()[nIndex - N].m_fClose;
    return dThen > 0.0 && dNow > 0.0;
}

// ROC of period N at nIndex in percent, dNow being the price at nIndex.
[[gnu::always_inline]] inline bool RocAt(const CKData& kd, int nIndex, double dNow, int N, double& dValue)
{
    double dThen = 0.0;
    if (!RocBaseAt(kd, nIndex, dNow, N, dThen))
        return false;
    dValue = (dNow - dThen) * 100.0 / dThen;
    return true;
}

// A sum of quotients a/b kept as one fraction, so that a few of them cost one division: adding
// a/b makes num/den into (num·b + a·den)/(den·b). With b the window sums or prices of a bar the
// products stay far inside the doubles for a few quotients; a caller sums longer lists in parts.
struct CQuotientSum {
    double dNum = 0.0;
    double dDen = 1.0;

    void Add(double a, double b)
    {
        dNum = dNum * b + a * dDen;
        dDen *= b;
    }
    // The sum divided by dScale.
    double Over(double dScale) const { return dNum / (dDen * dScale); }
};

// The sum of |pd[i] - dMean| over the n values from pd on, two values an instruction in two
// interleaved parts, so that each addition need not wait for the one before it.
inline double AbsDeviationSum(const double* pd, int n, double dMean)
{
    int i = 0;
    double dSum = 0.0;
#if defined(__SSE2__)
    const __m128d mean = _mm_set1_pd(dMean);
    const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffff));
    __m128d a = _mm_setzero_pd(), b = _mm_setzero_pd();
    for (; i + 4 <= n; i += 4) {
        a = _mm_add_pd(a, _mm_and_pd(magnitude, _mm_sub_pd(_mm_loadu_pd(pd + i), mean)));
        b = _mm_add_pd(b, _mm_and_pd(magnitude, _mm_sub_pd(_mm_loadu_pd(pd + i + 2), mean)));
    }
    a = _mm_add_pd(a, b);
    dSum = _mm_cvtsd_f64(_mm_add_sd(a, _mm_unpackhi_pd(a, a)));
#endif
    for (; i < n; ++i)
        dSum += std::fabs(pd[i] - dMean);
    return dSum;
}

} // namespace

// --- What a walk keeps --------------------------------------------------------------------------

void CLineMeanWalk::Start(int n)
{
    m_adValue.assign(static_cast<std::size_t>(n), 0.0);
    m_nNext = m_nCount = m_nSteps = m_nNonZero = 0;
    m_dSum = 0.0;
    m_dPerValue = 1.0 / n;
    nBar = -1;
}

// --- BIAS ---------------------------------------------------------------------------------------

CBIAS::CBIAS(CKData* pKData) : CMomentumWalk(pKData, 10)
{
}

BOOL CBIAS::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    return FillLine<&CBIAS::LineAt>(nStart, nEnd, pdMin, pdMax);
}

[[gnu::always_inline]] inline bool CBIAS::LineAt(CMomentumWindows& aw, int nIndex, double& dValue)
{
    if (nIndex + 1 < m_nPeriod)
        return false;
    const int N = m_nPeriod;
    const double dSum = PriceSum(*m_pKData, aw[0], nIndex, N);
    // (P - MA)·100/MA with the sum in place of the mean, its floor too: one division on the way to
    // the value.
    dValue = dSum > 0.0001 * N ? (Price(nIndex) * N - dSum) * 100.0 / dSum : 0.0;
    return std::isfinite(dSum);
}

BOOL CBIAS::ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast)
{
    if (!PrepareCompute(nIndex) || nIndex + 1 < m_nPeriod)
        return FALSE;
    return ComputeLine<&CBIAS::LineAt>(pdValue, nIndex);
}

int CBIAS::SignalAt(int nIndex, int* pnReason)
{
    SetReason(pnReason, REASON_NONE);
    double dBias = 0.0;
    if (!ComputeLines1(&dBias, nIndex, FALSE))
        return 0;
    return PickSignal(dBias < -10.0, m_nBuyIntensity, REASON_LOW_ZONE,
                      dBias > 5.0, m_nSellIntensity, REASON_HIGH_ZONE, pnReason);
}

// --- 3-6BIAS ------------------------------------------------------------------------------------

C36BIAS::C36BIAS(CKData* pKData) : CMomentumWalk(pKData)
{
    C36BIAS::LoadDefaultParams();
}

void C36BIAS::LoadDefaultParams()
{
    m_nBuyIntensity = 10;
    m_nSellIntensity = -10;
}

BOOL C36BIAS::CheckParams()
{
    return IsIntensity(m_nBuyIntensity) && IsIntensity(m_nSellIntensity);
}

BOOL C36BIAS::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    return FillLine<&C36BIAS::LineAt, false>(nStart, nEnd, pdMin, pdMax);
}

[[gnu::always_inline]] inline bool C36BIAS::LineAt(CMomentumWindows& aw, int nIndex, double& dValue)
{
    if (nIndex < 5)
        return false;
    // The six closes straight from the bars; both sums run from the oldest bar of their window.
    const kdata_t* p = m_pKData->GetData() + (nIndex - 5);
    const double dSum3 = static_cast<double>(p[3].m_fClose) + p[4].m_fClose + p[5].m_fClose;
    const double dSum6 = static_cast<double>(p[0].m_fClose) + p[1].m_fClose + p[2].m_fClose + p[3].m_fClose +
                         p[4].m_fClose + p[5].m_fClose;
    // dSum3/3 - dSum6/6 over one denominator, 2·dSum3 being exact.
    dValue = (2.0 * dSum3 - dSum6) / 6;
    return true;
}

BOOL C36BIAS::ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast)
{
    if (!PrepareCompute(nIndex) || nIndex < 5)
        return FALSE;
    return ComputeLine<&C36BIAS::LineAt>(pdValue, nIndex);
}

int C36BIAS::SignalAt(int nIndex, int* pnReason)
{
    SetReason(pnReason, REASON_NONE);
    double dLow = 0.0, dHigh = 0.0, dLine = 0.0;
    if (!GetValueBand(nIndex, 6, 40, 0.02, 0.98, &dLow, &dHigh, nullptr) || !ComputeLines1(&dLine, nIndex, FALSE))
        return 0;
    return PickSignal(dLine < dLow, m_nBuyIntensity, REASON_LOW_ZONE,
                      dLine > dHigh, m_nSellIntensity, REASON_HIGH_ZONE, pnReason);
}

// --- MTM ----------------------------------------------------------------------------------------

CMTM::CMTM(CKData* pKData) : CMomentumWalk(pKData, 10, 10)
{
}

BOOL CMTM::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    return FillAveraged<&CMTM::LineAt, false>(nStart, nEnd, pdMin, pdMax, m_nAvgPeriod);
}

[[gnu::always_inline]] inline bool CMTM::LineAt(CMomentumWindows& aw, int nIndex, double& dValue)
{
    if (nIndex < m_nPeriod)
        return false;
    const double dThen = Price(nIndex - m_nPeriod);
    if (!(dThen > 0.0))
        return false;
    dValue = Price(nIndex) * 100.0 / dThen;
    return true;
}

BOOL CMTM::ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast)
{
    if (!PrepareCompute(nIndex) || nIndex < m_nPeriod)
        return FALSE;
    return ComputeLine<&CMTM::LineAt>(pdValue, nIndex);
}

BOOL CMTM::ComputeLines2(double* p1, double* p2, int nIndex, BOOL bUseLast)
{
    return PrepareCompute(nIndex) && ComputeAveraged<&CMTM::LineAt>(p1, p2, nIndex, m_nAvgPeriod);
}

int CMTM::SignalAt(int nIndex, int* pnReason)
{
    LoadDefaultsIfInvalid();
    return SignalByZoneCross(nIndex, m_nPeriod + m_nAvgPeriod, 0.3, 0.6, m_nBuyIntensity, m_nSellIntensity, pnReason);
}

// --- ROC ----------------------------------------------------------------------------------------

CROC::CROC(CKData* pKData) : CMomentumWalk(pKData, 10, 10)
{
}

BOOL CROC::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    return FillAveraged<&CROC::LineAt, false>(nStart, nEnd, pdMin, pdMax, m_nAvgPeriod);
}

[[gnu::always_inline]] inline bool CROC::LineAt(CMomentumWindows& aw, int nIndex, double& dValue)
{
    return RocAt(*m_pKData, nIndex, Price(nIndex), m_nPeriod, dValue);
}

BOOL CROC::ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast)
{
    if (!PrepareCompute(nIndex) || nIndex < m_nPeriod)
        return FALSE;
    return ComputeLine<&CROC::LineAt>(pdValue, nIndex);
}

BOOL CROC::ComputeLines2(double* p1, double* p2, int nIndex, BOOL bUseLast)
{
    return PrepareCompute(nIndex) && ComputeAveraged<&CROC::LineAt>(p1, p2, nIndex, m_nAvgPeriod);
}

int CROC::SignalAt(int nIndex, int* pnReason)
{
    LoadDefaultsIfInvalid();
    return SignalByZoneCross(nIndex, m_nPeriod + m_nAvgPeriod, 0.309, 0.6, m_nBuyIntensity, m_nSellIntensity,
                             pnReason);
}

// --- CCI ----------------------------------------------------------------------------------------

CCCI::CCCI(CKData* pKData) : CMomentumWalk(pKData)
{
    CCCI::LoadDefaultParams();
}

void CCCI::LoadDefaultParams()
{
    m_nPeriod = 14;
    m_dFactor = 0.015;
    m_nAvgPeriod = 10;
    m_nBuyIntensity = 10;
    m_nSellIntensity = -10;
}

BOOL CCCI::CheckParams()
{
    return IsPeriod(m_nPeriod) && IsFactor(m_dFactor) && IsPeriod(m_nAvgPeriod) && IsIntensity(m_nBuyIntensity) &&
           IsIntensity(m_nSellIntensity);
}

BOOL CCCI::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    return FillAveraged<&CCCI::LineAt>(nStart, nEnd, pdMin, pdMax, m_nAvgPeriod);
}

void CCCI::ReleaseCache()
{
    CMomentumWalk::ReleaseCache();
    m_typical.Clear();
}

[[gnu::always_inline]] inline bool CCCI::LineAt(CMomentumWindows& aw, int nIndex, double& dValue)
{
    const int N = m_nPeriod;
    if (nIndex + 1 < N)
        return false;
    const kdata_t* pBars = m_pKData->GetData();
    // The typical price counts the close twice.
    auto typical = [pBars](int i) { return (2.0 * pBars[i].m_fClose + pBars[i].m_fHigh + pBars[i].m_fLow) / 4.0; };
    // The typical prices of the window, kept by bar: walking up, the bar adds its own; anywhere else
    // the window's are computed afresh.
    CWindowTerms& tp = m_typical;
    if (tp.nBar == nIndex - 1 && tp.Fits(N)) {
        tp.Push(typical(nIndex));
    } else {
        tp.Start(N);
        for (int i = nIndex - N + 1; i <= nIndex; ++i)
            tp.Push(typical(i));
    }
    tp.nBar = nIndex;
    const double* pdWindow = tp.Window();
    // Both means by one reciprocal: the divisions would wait on each other within the bar.
    const double dMean = aw[0].At(nIndex, N, typical) * tp.PerTerm();
    // The deviation is taken from the mean of this bar: no running sum holds it, the window is
    // summed at every bar.
    const double dDeviation = AbsDeviationSum(pdWindow, N, dMean) * tp.PerTerm();
    if (!(dDeviation >= 0.0001))
        return false;
    dValue = (pdWindow[N - 1] - dMean) / (m_dFactor * dDeviation);
    return true;
}

BOOL CCCI::ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast)
{
    if (!PrepareCompute(nIndex) || nIndex + 1 < m_nPeriod)
        return FALSE;
    return ComputeLine<&CCCI::LineAt>(pdValue, nIndex);
}

BOOL CCCI::ComputeLines2(double* p1, double* p2, int nIndex, BOOL bUseLast)
{
    return PrepareCompute(nIndex) && ComputeAveraged<&CCCI::LineAt>(p1, p2, nIndex, m_nAvgPeriod);
}

int CCCI::SignalAt(int nIndex, int* pnReason)
{
    SetReason(pnReason, REASON_NONE);
    double dCCI = 0.0;
    if (!ComputeLines1(&dCCI, nIndex, FALSE))
        return 0;
    int nCross = REASON_NONE;
    SignalByLineCross(nIndex, m_nBuyIntensity, m_nSellIntensity, &nCross);
    return PickSignal(dCCI < -100.0 && nCross == REASON_GOLDEN_CROSS, m_nBuyIntensity, REASON_GOLDEN_CROSS,
                      dCCI > 100.0 && nCross == REASON_DEAD_CROSS, m_nSellIntensity, REASON_DEAD_CROSS, pnReason);
}

// --- CV -----------------------------------------------------------------------------------------

CCV::CCV(CKData* pKData) : CMomentumWalk(pKData)
{
    CCV::LoadDefaultParams();
}

void CCV::LoadDefaultParams()
{
    m_nPeriod = 10;
    m_nShiftPeriod = 10;
    m_nBuyIntensity = 10;
    m_nSellIntensity = -10;
}

BOOL CCV::CheckParams()
{
    return IsPeriod(m_nPeriod) && IsPeriod(m_nShiftPeriod) && IsIntensity(m_nBuyIntensity) &&
           IsIntensity(m_nSellIntensity);
}

BOOL CCV::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    return FillLine<&CCV::LineAt>(nStart, nEnd, pdMin, pdMax);
}

[[gnu::always_inline]] inline bool CCV::LineAt(CMomentumWindows& aw, int nIndex, double& dValue)
{
    const int N = m_nPeriod;
    if (nIndex + 2 < N + m_nShiftPeriod)
        return false;
    const kdata_t* pBars = m_pKData->GetData();
    auto range = [pBars](int i) { return double(pBars[i].m_fHigh) - pBars[i].m_fLow; };
    // Two windows, each stepping along a walk; the ratio of the means is that of the sums.
    const double dNow = aw[0].At(nIndex, N, range);
    const double dThen = aw[1].At(nIndex - m_nShiftPeriod + 1, N, range);
    if (!(std::fabs(dThen) >= 0.0001 * N))
        return false;
    dValue = (dNow - dThen) * 100.0 / dThen;
    return true;
}

BOOL CCV::ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast)
{
    if (!PrepareCompute(nIndex) || nIndex + 2 < m_nPeriod + m_nShiftPeriod)
        return FALSE;
    return ComputeLine<&CCV::LineAt>(pdValue, nIndex);
}

int CCV::SignalAt(int nIndex, int* pnReason)
{
    SetReason(pnReason, REASON_NONE);
    double a = 0.0, b = 0.0, c = 0.0;
    if (nIndex < 2 || !ComputeLines1(&a, nIndex - 2, FALSE) || !ComputeLines1(&b, nIndex - 1, FALSE) ||
        !ComputeLines1(&c, nIndex, FALSE))
        return 0;
    return PickSignal(a < 0.0 && b < 0.0 && c < 0.0 && a >= b && c > b, m_nBuyIntensity, REASON_LOW_ZONE,
                      a > 0.0 && b > 0.0 && c > 0.0 && a <= b && c < b, m_nSellIntensity, REASON_HIGH_ZONE, pnReason);
}

// --- OSC ----------------------------------------------------------------------------------------

COSC::COSC(CKData* pKData) : CMomentumWalk(pKData, 10, 6)
{
}

BOOL COSC::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    return FillAveraged<&COSC::LineAt>(nStart, nEnd, pdMin, pdMax, m_nAvgPeriod);
}

[[gnu::always_inline]] inline bool COSC::LineAt(CMomentumWindows& aw, int nIndex, double& dValue)
{
    return OscAt(*m_pKData, nIndex, Price(nIndex), m_nPeriod, aw[0], dValue);
}

BOOL COSC::ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast)
{
    if (!PrepareCompute(nIndex) || nIndex + 1 < m_nPeriod)
        return FALSE;
    return ComputeLine<&COSC::LineAt>(pdValue, nIndex);
}

BOOL COSC::ComputeLines2(double* p1, double* p2, int nIndex, BOOL bUseLast)
{
    return PrepareCompute(nIndex) && ComputeAveraged<&COSC::LineAt>(p1, p2, nIndex, m_nAvgPeriod);
}

int COSC::SignalAt(int nIndex, int* pnReason)
{
    LoadDefaultsIfInvalid();
    return SignalByBandCross(nIndex, m_nPeriod + m_nAvgPeriod, 0.3, 0.6, m_nBuyIntensity, m_nSellIntensity, pnReason);
}

// --- UOS ----------------------------------------------------------------------------------------

CUOS::CUOS(CKData* pKData) : CMomentumWalk(pKData)
{
    CUOS::LoadDefaultParams();
}

void CUOS::LoadDefaultParams()
{
    m_nPeriod1 = 7;
    m_nPeriod2 = 14;
    m_nPeriod3 = 28;
    m_nAvgPeriod = 6;
    m_nBuyIntensity = 10;
    m_nSellIntensity = -10;
}

BOOL CUOS::CheckParams()
{
    return IsPeriod(m_nPeriod1) && IsPeriod(m_nPeriod2) && IsPeriod(m_nPeriod3) && IsPeriod(m_nAvgPeriod) &&
           IsIntensity(m_nBuyIntensity) && IsIntensity(m_nSellIntensity);
}

BOOL CUOS::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    return FillAveraged<&CUOS::LineAt>(nStart, nEnd, pdMin, pdMax, m_nAvgPeriod);
}

[[gnu::always_inline]] inline bool CUOS::LineAt(CMomentumWindows& aw, int nIndex, double& dValue)
{
    const CKData& kd = *m_pKData;
    double adSum[3] = {};
    if (!OscSumAt(kd, nIndex, m_nPeriod1, aw[0], adSum[0]) || !OscSumAt(kd, nIndex, m_nPeriod2, aw[1], adSum[1]) ||
        !OscSumAt(kd, nIndex, m_nPeriod3, aw[2], adSum[2]))
        return false;
    // P·(N1/S1 + N2/S2 + N3/S3)/3, the three ratios and the mean of them by one division.
    CQuotientSum q;
    q.Add(m_nPeriod1, adSum[0]);
    q.Add(m_nPeriod2, adSum[1]);
    q.Add(m_nPeriod3, adSum[2]);
    dValue = Price(nIndex) * q.Over(3.0);
    return true;
}

BOOL CUOS::ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast)
{
    return PrepareCompute(nIndex) && ComputeLine<&CUOS::LineAt>(pdValue, nIndex);
}

BOOL CUOS::ComputeLines2(double* p1, double* p2, int nIndex, BOOL bUseLast)
{
    return PrepareCompute(nIndex) && ComputeAveraged<&CUOS::LineAt>(p1, p2, nIndex, m_nAvgPeriod);
}

int CUOS::SignalAt(int nIndex, int* pnReason)
{
    LoadDefaultsIfInvalid();
    const int nLongest = std::max({m_nPeriod1, m_nPeriod2, m_nPeriod3});
    return SignalByBandCross(nIndex, nLongest + m_nAvgPeriod, 0.4, 0.6, m_nBuyIntensity, m_nSellIntensity, pnReason);
}

// --- MAOSC --------------------------------------------------------------------------------------

CMAOSC::CMAOSC(CKData* pKData) : CMomentumWalk(pKData)
{
    CMAOSC::LoadDefaultParams();
}

void CMAOSC::LoadDefaultParams()
{
    m_nShortPeriod = 6;
    m_nLongPeriod = 12;
    m_nAvgPeriod = 6;
    m_nBuyIntensity = 10;
    m_nSellIntensity = -10;
}

BOOL CMAOSC::CheckParams()
{
    return IsPeriod(m_nShortPeriod) && IsPeriod(m_nLongPeriod) && IsPeriod(m_nAvgPeriod) &&
           IsIntensity(m_nBuyIntensity) && IsIntensity(m_nSellIntensity);
}

BOOL CMAOSC::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    return FillAveraged<&CMAOSC::LineAt>(nStart, nEnd, pdMin, pdMax, m_nAvgPeriod);
}

[[gnu::always_inline]] inline bool CMAOSC::LineAt(CMomentumWindows& aw, int nIndex, double& dValue)
{
    if (nIndex + 1 < std::max(m_nShortPeriod, m_nLongPeriod))
        return false;
    // SumS/S - SumL/L over one denominator.
    const int S = m_nShortPeriod, L = m_nLongPeriod;
    dValue = (PriceSum(*m_pKData, aw[0], nIndex, S) * L - PriceSum(*m_pKData, aw[1], nIndex, L) * S) /
             (static_cast<double>(S) * L);
    return true;
}

BOOL CMAOSC::ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast)
{
    if (!PrepareCompute(nIndex) || nIndex + 1 < std::max(m_nShortPeriod, m_nLongPeriod))
        return FALSE;
    return ComputeLine<&CMAOSC::LineAt>(pdValue, nIndex);
}

BOOL CMAOSC::ComputeLines2(double* p1, double* p2, int nIndex, BOOL bUseLast)
{
    return PrepareCompute(nIndex) && ComputeAveraged<&CMAOSC::LineAt>(p1, p2, nIndex, m_nAvgPeriod);
}

int CMAOSC::SignalAt(int nIndex, int* pnReason)
{
    LoadDefaultsIfInvalid();
    const int nLongest = std::max(m_nShortPeriod, m_nLongPeriod);
    return SignalByBandCross(nIndex, nLongest + m_nAvgPeriod, 0.4, 0.5, m_nBuyIntensity, m_nSellIntensity, pnReason);
}

// --- DPO ----------------------------------------------------------------------------------------

CDPO::CDPO(CKData* pKData) : CMomentumWalk(pKData, 10, 6)
{
}

BOOL CDPO::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    return FillAveraged<&CDPO::LineAt>(nStart, nEnd, pdMin, pdMax, m_nAvgPeriod);
}

[[gnu::always_inline]] inline bool CDPO::LineAt(CMomentumWindows& aw, int nIndex, double& dValue)
{
    if (nIndex < 3 * m_nPeriod - 2)
        return false;
    dValue = Price(nIndex) - MeanPrice(*m_pKData, aw[0], nIndex - m_nPeriod + 1, 2 * m_nPeriod);
    return true;
}

BOOL CDPO::ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast)
{
    if (!PrepareCompute(nIndex) || nIndex < 3 * m_nPeriod - 2)
        return FALSE;
    return ComputeLine<&CDPO::LineAt>(pdValue, nIndex);
}

BOOL CDPO::ComputeLines2(double* p1, double* p2, int nIndex, BOOL bUseLast)
{
    return PrepareCompute(nIndex) && ComputeAveraged<&CDPO::LineAt>(p1, p2, nIndex, m_nAvgPeriod);
}

int CDPO::SignalAt(int nIndex, int* pnReason)
{
    LoadDefaultsIfInvalid();
    return SignalByBandCross(nIndex, 3 * m_nPeriod + m_nAvgPeriod, 0.2, 0.7, m_nBuyIntensity, m_nSellIntensity,
                             pnReason);
}

// --- KST ----------------------------------------------------------------------------------------

CKST::CKST(CKData* pKData) : CMomentumWalk(pKData)
{
}

BOOL CKST::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    return FillAveraged<&CKST::LineAt>(nStart, nEnd, pdMin, pdMax, m_nAvgPeriod);
}

[[gnu::always_inline]] inline bool CKST::LineAt(CMomentumWindows& aw, int nIndex, double& dValue)
{
    const CKData& kd = *m_pKData;
    const double dNow = Price(nIndex);
    const DWORD* pdwPeriod = m_adwPeriods.GetData();
    const int nCount = m_adwPeriods.GetSize();
    // The weights 1 + 2 + .. + k.
    const double dWeights = nCount * (nCount + 1) / 2;
    // Σ k·(P - P(tk))/P(tk) over the weights, as fractions of four ROCs each: one division for
    // four periods.
    double dSum = 0.0;
    CQuotientSum q;
    for (int k = 0; k < nCount; ++k) {
        double dThen = 0.0;
        if (!RocBaseAt(kd, nIndex, dNow, static_cast<int>(pdwPeriod[k]), dThen))
            return false;
        q.Add((k + 1) * (dNow - dThen), dThen);
        if (k % 4 == 3 || k + 1 == nCount) {
            dSum += q.Over(dWeights);
            q = CQuotientSum();
        }
    }
    dValue = dSum * 100.0;
    return true;
}

BOOL CKST::ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast)
{
    if (!PrepareCompute(nIndex) || nIndex < LongestPeriod())
        return FALSE;
    return ComputeLine<&CKST::LineAt>(pdValue, nIndex);
}

BOOL CKST::ComputeLines2(double* p1, double* p2, int nIndex, BOOL bUseLast)
{
    return PrepareCompute(nIndex) && ComputeAveraged<&CKST::LineAt>(p1, p2, nIndex, m_nAvgPeriod);
}

int CKST::SignalAt(int nIndex, int* pnReason)
{
    return SignalFromBar2(nIndex, 0.2, 0.6, pnReason);
}
