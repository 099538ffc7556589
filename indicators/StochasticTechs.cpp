// Sections: the stochastic rules shared by KDJ and KD; CKDJ; CKD; CR; CRSI; CDMI; CARBR; CCR.
#include "indicators/StochasticTechs.h"

#include "indicators/TechMath.h"

#include <algorithm>

namespace {


// --- The stochastic rules shared by KDJ and KD --------------------------------------------------

// Raw stochastic value of bar b over N bars; FALSE when fewer than N bars end at b.
bool Rsv(const kdata_t* pBars, int b, int N, double& dRsv)
{
    if (b + 1 < N)
        return false;
    const double dHigh = tech::HighestHigh(pBars, b - N + 1, b);
    const double dLow = tech::LowestLow(pBars, b - N + 1, b);
    dRsv = dHigh - dLow < 0.0001 ? 100.0 : (pBars[b].m_fClose - dLow) * 100.0 / (dHigh - dLow);
    return true;
}

// Smoothing of period M: ((M - 1)·previous + x)/M.
double Smooth(double dPrev, double dX, int M)
{
    return (M - 1) * dPrev / M + dX / M;
}

// K and D at nIndex: one step from the previous K and D when given, else cold from K = D = 50
// at the warm-up start, stepping at every bar that has an RSV.
bool StochasticAt(const kdata_t* pBars, int nIndex, int N, int M1, int M2, const double* pdPrevK,
                  const double* pdPrevD, double& dK, double& dD)
{
    double dRsv = 0.0;
    if (!Rsv(pBars, nIndex, N, dRsv))
        return false;
    if (pdPrevK && pdPrevD && nIndex > 0) {
        dK = Smooth(*pdPrevK, dRsv, M1);
        dD = Smooth(*pdPrevD, dK, M2);
        return true;
    }
    dK = dD = 50.0;
    for (int b = tech::WarmupStart(nIndex, double(M1 - 1) / M1, double(M2 - 1) / M2, 0); b <= nIndex; ++b) {
        if (!Rsv(pBars, b, N, dRsv))
            continue;
        dK = Smooth(dK, dRsv, M1);
        dD = Smooth(dD, dK, M2);
    }
    return true;
}

} // namespace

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
    return LineRange3(nStart, nEnd, pdMin, pdMax);
}

BOOL CKDJ::ComputeLines3(double* p1, double* p2, double* p3, int nIndex, BOOL bUseLast)
{
    if (!PrepareCompute(nIndex) || nIndex + 1 < m_nPeriod)
        return FALSE;
    const bool bStep = bUseLast && HasValueBefore(nIndex, 3);
    return ComputeCached<3>(nIndex, {p1, p2, p3}, [&](std::array<double, 3>& v) {
        double dK = 0.0, dD = 0.0;
        if (!StochasticAt(m_pKData->GetData(), nIndex, m_nPeriod, m_nKSmooth, m_nDSmooth, bStep ? p1 : nullptr,
                          bStep ? p2 : nullptr, dK, dD))
            return FALSE;
        v = {dK, dD, m_nJMode == 1 ? 3.0 * dK - 2.0 * dD : 3.0 * dD - 2.0 * dK};
        return TRUE;
    });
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
    return LineRange2(nStart, nEnd, pdMin, pdMax);
}

BOOL CKD::ComputeLines2(double* p1, double* p2, int nIndex, BOOL bUseLast)
{
    if (!PrepareCompute(nIndex) || nIndex + 1 < m_nPeriod)
        return FALSE;
    const bool bStep = bUseLast && HasValueBefore(nIndex, 2);
    return ComputeCached<2>(nIndex, {p1, p2}, [&](std::array<double, 2>& v) {
        return StochasticAt(m_pKData->GetData(), nIndex, m_nPeriod, m_nKSmooth, m_nDSmooth, bStep ? p1 : nullptr,
                            bStep ? p2 : nullptr, v[0], v[1]);
    });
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
        const double dHigh = tech::HighestHigh(pBars, nIndex - m_nPeriod + 1, nIndex);
        const double dLow = tech::LowestLow(pBars, nIndex - m_nPeriod + 1, nIndex);
        v[0] = dHigh - dLow < 0.0001 ? 100.0 : (dHigh - pBars[nIndex].m_fClose) * 100.0 / (dHigh - dLow);
        return TRUE;
    });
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

BOOL CRSI::CheckParams()
{
    return IsPeriodList(m_adwPeriods) && IsIntensity(m_nBuyIntensity) && IsIntensity(m_nStrongBuyIntensity) &&
           IsIntensity(m_nStrongSellIntensity);
}

BOOL CRSI::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    if (pdMin)
        *pdMin = 0.0;
    if (pdMax)
        *pdMax = 100.0;
    return TRUE;
}

BOOL CRSI::ComputeForPeriod(double* pdValue, int nIndex, int nPeriod, BOOL bUseLast)
{
    const int N = nPeriod;
    if (!PrepareCompute(nIndex) || N < 1 || nIndex < N)
        return FALSE;
    const kdata_t* pBars = m_pKData->GetData();
    double dRise = 0.0, dChange = 0.0;
    bool bAny = false;
    for (int b = tech::WarmupStart(nIndex, double(N - 1) / N, 0) + 1; b <= nIndex; ++b) {
        const double dDelta = double(pBars[b].m_fClose) - pBars[b - 1].m_fClose;
        const double U = std::max(dDelta, 0.0), Z = std::fabs(dDelta);
        dRise = bAny ? (U + (N - 1) * dRise) / N : U;
        dChange = bAny ? (Z + (N - 1) * dChange) / N : Z;
        bAny = true;
    }
    if (!(std::fabs(dChange) >= 0.0001))
        return FALSE;
    return tech::Emit(pdValue, 100.0 * dRise / dChange);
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

DirectionalMove SmoothedMove(const kdata_t* pBars, int e, int N)
{
    auto raw = [&](int b, double& dTR, double& dUp, double& dDown) {
        const kdata_t& bar = pBars[b];
        const kdata_t& prev = pBars[b - 1];
        dTR = std::max({std::fabs(double(bar.m_fHigh) - prev.m_fClose), double(bar.m_fHigh) - bar.m_fLow,
                        std::fabs(double(prev.m_fClose) - bar.m_fLow)});
        dUp = double(bar.m_fHigh) - prev.m_fHigh;
        dDown = double(prev.m_fLow) - bar.m_fLow;
    };
    const int s = tech::WarmupStart(e, double(N - 1) / (N + 1), 1);
    double dTR = 0.0, dUp = 0.0, dDown = 0.0;
    raw(s, dTR, dUp, dDown);
    // Seeded with the raw differences of the start bar, whatever their sign.
    DirectionalMove m = {2.0 * dTR / (N + 1), 2.0 * dUp / (N + 1), 2.0 * dDown / (N + 1)};
    for (int b = s; b <= e; ++b) {
        raw(b, dTR, dUp, dDown);
        const double dPlusDM = dUp > 0.0 && dUp > dDown ? dUp : 0.0;
        const double dMinusDM = dDown > 0.0 && dDown > dUp ? dDown : 0.0;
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
    return LineRange4(nStart, nEnd, pdMin, pdMax);
}

BOOL CDMI::ComputeLines4(double* p1, double* p2, double* p3, double* p4, int nIndex, BOOL bUseLast)
{
    if (!PrepareCompute(nIndex) || nIndex < m_nPeriod || nIndex < m_nADXPeriod)
        return FALSE;
    return ComputeCached<4>(nIndex, {p1, p2, p3, p4}, [&](std::array<double, 4>& v) {
        const kdata_t* pBars = m_pKData->GetData();
        const int N = m_nPeriod, M = m_nADXPeriod;
        const DirectionalMove now = SmoothedMove(pBars, nIndex, N);
        // A bar without range has no direction: no value rather than 0/0.
        if (!(std::fabs(now.dTR) >= 0.0001))
            return FALSE;
        double dADX = 0.0, dADXR = 0.0;
        bool bAny = false;
        for (int j = tech::WarmupStart(nIndex, double(M - 1) / (M + 1), 1); j <= nIndex; ++j) {
            const DirectionalMove m = j == nIndex ? now : SmoothedMove(pBars, j, N);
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
        return TRUE;
    });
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
    return LineRange2(nStart, nEnd, pdMin, pdMax);
}

BOOL CARBR::ComputeLines2(double* p1, double* p2, int nIndex, BOOL bUseLast)
{
    if (!PrepareCompute(nIndex) || nIndex < m_nPeriod)
        return FALSE;
    return ComputeCached<2>(nIndex, {p1, p2}, [&](std::array<double, 2>& v) {
        const kdata_t* pBars = m_pKData->GetData();
        double dUp = 0.0, dDown = 0.0, dStrong = 0.0, dWeak = 0.0;
        for (int b = nIndex - m_nPeriod + 1; b <= nIndex; ++b) {
            const kdata_t& bar = pBars[b];
            const double dPrevClose = pBars[b - 1].m_fClose;
            dUp += double(bar.m_fHigh) - bar.m_fOpen;
            dDown += double(bar.m_fOpen) - bar.m_fLow;
            dStrong += std::max(bar.m_fHigh - dPrevClose, 0.0);
            dWeak += std::max(dPrevClose - bar.m_fLow, 0.0);
        }
        if (!(dDown >= 0.0001) || !(dWeak >= 0.0001))
            return FALSE;
        v = {dUp * 100.0 / dDown, dStrong * 100.0 / dWeak};
        return TRUE;
    });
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

BOOL CCR::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    return LineRange5(nStart, nEnd, pdMin, pdMax);
}

BOOL CCR::ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast)
{
    if (!PrepareCompute(nIndex) || nIndex < m_nPeriod)
        return FALSE;
    return ComputeCached<1>(nIndex, {pdValue}, [&](std::array<double, 1>& v) {
        const kdata_t* pBars = m_pKData->GetData();
        double dUp = 0.0, dDown = 0.0;
        for (int b = nIndex - m_nPeriod + 1; b <= nIndex; ++b) {
            const kdata_t& prev = pBars[b - 1];
            const double dMid = (double(prev.m_fLow) + prev.m_fHigh + prev.m_fOpen + prev.m_fClose) / 4.0;
            dUp += std::max(pBars[b].m_fHigh - dMid, 0.0);
            dDown += std::max(dMid - pBars[b].m_fLow, 0.0);
        }
        if (!(dDown >= 0.0001))
            return FALSE;
        v[0] = dUp * 100.0 / dDown;
        return TRUE;
    });
}

BOOL CCR::ComputeLines5(double* p1, double* p2, double* p3, double* p4, double* p5, int nIndex, BOOL bUseLast)
{
    if (!PrepareCompute(nIndex))
        return FALSE;
    const int anPeriods[4] = {m_nMAPeriod1, m_nMAPeriod2, m_nMAPeriod3, m_nMAPeriod4};
    const int nLongest = *std::max_element(anPeriods, anPeriods + 4);
    if (nIndex + 1 < m_nPeriod + nLongest)
        return FALSE;
    return ComputeCached<5>(nIndex, {p1, p2, p3, p4, p5}, [&](std::array<double, 5>& v) {
        if (!ComputeLines1(&v[0], nIndex, FALSE))
            return FALSE;
        // Walking down over the bars where CR has a value, nIndex first.
        double adSum[4] = {};
        int nMet = 0;
        for (int j = nIndex; j >= m_nPeriod && nMet < nLongest + 1; --j) {
            double d = 0.0;
            if (!ComputeLines1(&d, j, FALSE))
                continue;
            ++nMet;
            for (int k = 0; k < 4; ++k)
                if (nMet <= anPeriods[k])
                    adSum[k] += d;
        }
        if (nMet < nLongest + 1)
            return FALSE;
        for (int k = 0; k < 4; ++k)
            v[static_cast<std::size_t>(k) + 1] = adSum[k] / anPeriods[k];
        return TRUE;
    });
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
