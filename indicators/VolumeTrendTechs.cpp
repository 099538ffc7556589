// Sections: the volume index shared by NVI and PVI; CNVI; CPVI; COBV; CMOBV.
#include "indicators/VolumeTrendTechs.h"

#include "indicators/TechMath.h"

#include <algorithm>
#include <limits>

namespace {

// --- The volume index shared by NVI and PVI -----------------------------------------------------

enum class VolumeMove { Fell, Rose };

BOOL SeedVolumeIndex(int, std::array<double, 2>& v)
{
    v = {100.0, 100.0};
    return TRUE;
}

// Index and its average at bar i > 0 from their values at i - 1: the index follows the price on
// the bars whose volume moved the given way.
BOOL StepVolumeIndex(const CKData& kd, int i, VolumeMove move, int N, std::array<double, 2>& v)
{
    const double dVolumeBefore = kd.ElementAt(i - 1).m_fVolume, dVolume = kd.ElementAt(i).m_fVolume;
    const double dBefore = kd.MaindataAt(i - 1), dNow = kd.MaindataAt(i);
    const bool bMoved = move == VolumeMove::Fell ? dVolumeBefore > dVolume : dVolumeBefore < dVolume;
    if (bMoved && dBefore > 0.0001 && dNow > 0.0001)
        v[0] = v[0] * dNow / dBefore;
    v[1] = tech::EmaStep(v[1], v[0], N);
    return TRUE;
}

} // namespace

// --- CNVI ---------------------------------------------------------------------------------------

CNVI::CNVI(CKData* pKData) : CPeriodSignalTechnique(pKData, 25)
{
}

BOOL CNVI::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    return LineRangeOf<2>(*this, nStart, nEnd, pdMin, pdMax);
}

BOOL CNVI::ComputeLines2(double* p1, double* p2, int nIndex, BOOL bUseLast)
{
    if (!PrepareCompute(nIndex) || nIndex + 1 < m_nPeriod)
        return FALSE;
    return ComputeRunning<2>(nIndex, {p1, p2}, bUseLast, SeedVolumeIndex, [&](int i, std::array<double, 2>& v) {
        return StepVolumeIndex(*m_pKData, i, VolumeMove::Fell, m_nPeriod, v);
    });
}

int CNVI::SignalAt(int nIndex, int* pnReason)
{
    FillCache(0, -1, FALSE);
    return SignalByLineCross(nIndex, m_nBuyIntensity, m_nSellIntensity, pnReason);
}

// --- CPVI ---------------------------------------------------------------------------------------

CPVI::CPVI(CKData* pKData) : CPeriodSignalTechnique(pKData, 25)
{
}

BOOL CPVI::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    return LineRangeOf<2>(*this, nStart, nEnd, pdMin, pdMax);
}

BOOL CPVI::ComputeLines2(double* p1, double* p2, int nIndex, BOOL bUseLast)
{
    if (!PrepareCompute(nIndex) || nIndex + 1 < m_nPeriod)
        return FALSE;
    return ComputeRunning<2>(nIndex, {p1, p2}, bUseLast, SeedVolumeIndex, [&](int i, std::array<double, 2>& v) {
        return StepVolumeIndex(*m_pKData, i, VolumeMove::Rose, m_nPeriod, v);
    });
}

int CPVI::SignalAt(int nIndex, int* pnReason)
{
    FillCache(0, -1, FALSE);
    return SignalByLineCross(nIndex, m_nBuyIntensity, m_nSellIntensity, pnReason);
}

// --- COBV ---------------------------------------------------------------------------------------

COBV::COBV(CKData* pKData) : CTechnique(pKData)
{
    COBV::LoadDefaultParams();
}

void COBV::LoadDefaultParams()
{
    m_nBuyIntensity = 10;
    m_nSellIntensity = -10;
}

BOOL COBV::CheckParams()
{
    return IsIntensity(m_nBuyIntensity) && IsIntensity(m_nSellIntensity);
}

BOOL COBV::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    return LineRange1(nStart, nEnd, pdMin, pdMax);
}

BOOL COBV::StepObv(int i, double& dObv) const
{
    const double dVolume = Bar(i).m_fVolume, dNow = Price(i), dBefore = Price(i - 1);
    if (!std::isfinite(dVolume) || !std::isfinite(dNow) || !std::isfinite(dBefore))
        return FALSE;
    if (dNow > dBefore)
        dObv += dVolume;
    else if (dNow < dBefore)
        dObv -= dVolume;
    return TRUE;
}

BOOL COBV::ComputeLines1(double* pdValue, int nIndex, BOOL bUseLast)
{
    if (!PrepareCompute(nIndex))
        return FALSE;
    auto seed = [&](int, std::array<double, 1>& v) {
        const double dVolume = Bar(0).m_fVolume;
        v[0] = std::isfinite(dVolume) ? dVolume : 0.0;
        return std::isfinite(dVolume);
    };
    return ComputeRunning<1>(nIndex, {pdValue}, bUseLast, seed,
                             [&](int i, std::array<double, 1>& v) { return StepObv(i, v[0]); });
}

int COBV::SignalAt(int nIndex, int* pnReason)
{
    SetReason(pnReason, REASON_NONE);
    FillCache(0, -1, FALSE);
    return PickSignal(IsBottomDivergence(nIndex, 1), m_nBuyIntensity, REASON_BOTTOM_DIVERGENCE,
                      IsTopDivergence(nIndex, 1), m_nSellIntensity, REASON_TOP_DIVERGENCE, pnReason);
}

// --- CMOBV --------------------------------------------------------------------------------------

CMOBV::CMOBV(CKData* pKData) : COBV(pKData)
{
    CMOBV::LoadDefaultParams();
}

void CMOBV::ReleaseCache()
{
    COBV::ReleaseCache();
    m_shortWindow.Reset();
    m_longWindow.Reset();
}

void CMOBV::LoadDefaultParams()
{
    COBV::LoadDefaultParams();
    m_nShortPeriod = 12;
    m_nLongPeriod = 26;
    m_nCrossBuyIntensity = 10;
    m_nCrossSellIntensity = -10;
}

BOOL CMOBV::CheckParams()
{
    return COBV::CheckParams() && IsPeriod(m_nShortPeriod) && IsPeriod(m_nLongPeriod) &&
           IsIntensity(m_nCrossBuyIntensity) && IsIntensity(m_nCrossSellIntensity);
}

BOOL CMOBV::GetValueRange(int nStart, int nEnd, double* pdMin, double* pdMax)
{
    return LineRangeOf<3>(*this, nStart, nEnd, pdMin, pdMax);
}

BOOL CMOBV::ComputeLines3(double* p1, double* p2, double* p3, int nIndex, BOOL bUseLast)
{
    if (!PrepareCompute(nIndex) || nIndex + 1 < std::max(m_nShortPeriod, m_nLongPeriod))
        return FALSE;
    return ComputeCached<3>(nIndex, {p1, p2, p3}, [&](std::array<double, 3>& v) {
        double dObv = 0.0;
        if (bUseLast && p1 && HasValueBefore(nIndex, 3)) {
            dObv = *p1;
            if (!StepObv(nIndex, dObv))
                return FALSE;
        } else if (!COBV::ComputeLines1(&dObv, nIndex, FALSE)) {
            return FALSE;
        }
        // OBV at the bars of the windows (the OBV line's cache, else its computation), none where
        // a bar has none. Walking up, the windows ask only for nIndex.
        auto obv = [&](int j) {
            double d = 0.0;
            if (j == nIndex)
                d = dObv;
            else if (!ReadCache(j, &d, nullptr, nullptr, nullptr, nullptr, nullptr) && !COBV::ComputeLines1(&d, j, FALSE))
                d = std::numeric_limits<double>::quiet_NaN();
            return std::array<double, 1>{d};
        };
        const double dShort = m_shortWindow.At(nIndex, m_nShortPeriod, obv)[0];
        const double dLong = m_longWindow.At(nIndex, m_nLongPeriod, obv)[0];
        v = {dObv, dShort / m_nShortPeriod, dLong / m_nLongPeriod};
        return TRUE;
    });
}

int CMOBV::SignalAt(int nIndex, int* pnReason)
{
    SetReason(pnReason, REASON_NONE);
    if (!PrepareCompute(nIndex))
        return 0;
    FillCache(0, -1, FALSE);
    double dMiddle = 0.0;
    if (!GetPriceBand(nIndex, std::max(m_nShortPeriod, m_nLongPeriod), 0.5, 0.5, &dMiddle, nullptr, nullptr))
        return 0;
    const double dPrice = Price(nIndex);
    const bool bBuy = dPrice < dMiddle && (IsGoldenCross(nIndex, 1, 2) || IsGoldenCross(nIndex, 2, 3));
    const bool bSell = dPrice > dMiddle && (IsDeadCross(nIndex, 1, 2) || IsDeadCross(nIndex, 2, 3));
    return PickSignal(bBuy, m_nCrossBuyIntensity, REASON_GOLDEN_CROSS, bSell, m_nCrossSellIntensity, REASON_DEAD_CROSS,
                      pnReason);
}
